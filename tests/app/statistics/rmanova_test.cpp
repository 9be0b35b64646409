// The program's repeated-measures ANOVA against base R's aov (every stratum), statsmodels,
// mne's f_mway_rm and scipy: within, between, mixed and a 10-level factor; no sphericity
// correction; the factor model and its refusals; degenerate F; the contrast path of two-level
// designs against the general one; the permutation runs and the shuffle's uniformity.
#include "statistics/qvornarthreaddriver.h"

#include "anovacases.h"

#include "system/random15.h"

#include <QtCore/QMutex>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>

namespace {

using QVornaDataProcessing::QVornaRThreadDriver;
namespace S = QVornaDataProcessing;

// Directory that holds both reference files, the one written from R and the one written from the
// Python tools.
const std::string kFixtures = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL).toStdString();

// A map with a single point, for tests where the arrangement of the cells matters and the shape of
// the map does not.
arma::Mat<double> one(double v) { return arma::Mat<double>(1, 1, arma::fill::value(v)); }

// Reads the reference file anew on each call. The optional map receives number lists kept beside
// the cases, under keys such as "sphericity 2"; callers that want the cases alone leave it null.
std::vector<vornaTest::AnovaCase>
referenceCases(std::map<std::string, std::vector<double>>* extra = nullptr) {
  return vornaTest::readAnovaCases(kFixtures + "/rmanova_reference.txt", extra);
}

// Cell matrices of 1 x 2 points: the case's value, and 3 x value - 2 (SS nine times, F the same).
void fill(QVornaRThreadDriver& driver, const vornaTest::AnovaCase& c) {
  // The design expects one matrix per subject and within cell, with subjects running fastest, so
  // the values of a case must be listed in that order.
  driver.design =
      std::make_unique<FactorialDesign>(vornaTest::anovaDesign(c.within, c.groups, c.subjects));
  // The list is appended to below, so matrices left from an earlier fill would shift every cell
  // index.
  driver.cellMatrices.clear();
  for (double v : c.values)
    driver.cellMatrices << arma::Mat<double>{{v, 3.0 * v - 2.0}};
}

// The statistics of the effect named by its factor numbers ("1x3").
const std::vector<arma::Mat<double>>& effect(const QVornaRThreadDriver& d,
                                             const std::string& name) {
  // Effects are grouped by order, o = 0 for main effects and o = 1 for two-factor interactions.
  // effectFactorNumbers and effectStatistics are indexed alike, so a match in the first gives the
  // place in the second.
  for (std::size_t o = 0; o < d.effectFactorNumbers.size(); ++o)
    for (std::size_t e = 0; e < d.effectFactorNumbers[o].size(); ++e) {
      // The numbers are joined in their stored order: factors 1 and 3 give "1x3", and a request
      // for "3x1" would match nothing.
      std::string n;
      for (double f : d.effectFactorNumbers[o][e][0])
        n += (n.empty() ? "" : "x") + std::to_string(static_cast<int>(f));
      if (n == name)
        return d.effectStatistics[o][e];
    }
  // The function returns a reference and has nothing to refer to here. GoogleTest reports the
  // exception as a failure of the running test.
  throw std::runtime_error("no effect " + name);
}

// The tolerance is relative above 1 and absolute below it. With 1e-8, an expected 250 may be off
// by 2.5e-6, while an expected 0.001 may be off by 1e-8, so that an expected value of zero does
// not demand exact equality.
void expectRelative(double got, double want, double tolerance, const char* what) {
  EXPECT_NEAR(got, want, tolerance * std::max(1.0, std::abs(want))) << what;
}

// The defaults ask for a plain analysis. With withPermutations = 1, index 0 is the observed run
// and index k is the k-th permuted run. The cancel flag is dropped, so callers see only the return
// value and the message.
bool analyse(QVornaRThreadDriver& d, QString* message, int withPermutations = 0, int index = -1) {
  bool canceled = false;
  return d.calcRepeatedMeasuresANOVA(message, &canceled, withPermutations, index);
}

TEST(RepeatedMeasuresAnova, EveryStratumEqualsR) {
  const auto cases = referenceCases();
  // Without this count a missing or shortened file would let the loop below pass with nothing
  // compared.
  ASSERT_EQ(cases.size(), 7u);
  for (const vornaTest::AnovaCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVornaRThreadDriver d;
    fill(d, c);
    QString message;
    ASSERT_TRUE(analyse(d, &message)) << message.toStdString();
    // The loop over the reference looks up only the effects it lists, so an extra effect from the
    // driver would go unnoticed. Counting over all orders closes that gap.
    std::size_t effects = 0;
    for (const auto& order : d.effectStatistics)
      effects += order.size();
    EXPECT_EQ(effects, c.effects.size());
    for (const auto& [name, r] : c.effects) {
      SCOPED_TRACE(name);
      const auto& st = effect(d, name);
      for (arma::uword point = 0; point < 2; ++point) {
        // The constant -2 cancels in every deviation and the factor 3 enters squared, so an SS of
        // 2.5 at the first point is 22.5 at the second. F is a ratio of two such values and keeps
        // its size. The second point also shows whether the points of a map are kept apart.
        const double scale = point == 0 ? 1.0 : 9.0; // sums of squares of 3 x value - 2
        expectRelative(st[S::SS](point), r[0] * scale, 1e-8, "SS");
        // Degrees of freedom are whole numbers without a sphericity correction, so they are
        // compared exactly. They are stored per point like the other statistics.
        EXPECT_EQ(st[S::Df](point), r[1]);
        expectRelative(st[S::MS](point), r[2] * scale, 1e-8, "MS");
        expectRelative(st[S::ErrorSS](point), r[3] * scale, 1e-8, "ErrorSS");
        EXPECT_EQ(st[S::ErrorDf](point), r[4]);
        expectRelative(st[S::ErrorMS](point), r[5] * scale, 1e-8, "ErrorMS");
        expectRelative(st[S::F](point), r[6], 1e-8, "F");
        EXPECT_NEAR(st[S::P](point), r[7], 1e-8) << "p";
      }
    }
  }
}

TEST(RepeatedMeasuresAnova, FAndPEqualStatsmodelsMneAndScipy) {
  // The peers file names its case on each row, so the cases are indexed by name first.
  std::map<std::string, vornaTest::AnovaCase> cases;
  for (const auto& c : referenceCases())
    cases[c.name] = c;
  std::ifstream peers(kFixtures + "/rmanova_python_reference.txt");
  int rows = 0;
  for (std::string line; std::getline(peers, line);) {
    std::istringstream in(line);
    // A row holds a leading word that is not used, the tool, the case, the effect, F and p. A row
    // without a known case name ends the test, because cases.at throws.
    std::string word, tool, name, effectName;
    double f = 0.0, p = 0.0;
    in >> word >> tool >> name >> effectName >> f >> p;
    SCOPED_TRACE(line);
    QVornaRThreadDriver d;
    fill(d, cases.at(name));
    QString message;
    ASSERT_TRUE(analyse(d, &message));
    const auto& st = effect(d, effectName);
    // Only the first point is compared, since it holds the case's values unscaled.
    expectRelative(st[S::F](0), f, 1e-8, "F");
    EXPECT_NEAR(st[S::P](0), p, 1e-8);
    ++rows;
  }
  // A file that cannot be opened yields no rows and no failed comparison; this count makes that
  // visible.
  EXPECT_EQ(rows, 19);
}

TEST(RepeatedMeasuresAnova, WithinEffectsAreNotCorrectedForSphericity) {
  std::map<std::string, std::vector<double>> extra;
  const auto cases = referenceCases(&extra);
  const auto& sphericity = extra.at("sphericity 2"); // p, G-G p, H-F p, G-G eps, H-F eps
  // An epsilon of 1 would mean that the correction changes nothing. The data must depart clearly
  // from sphericity, or the corrected and uncorrected p could not be told apart below.
  ASSERT_LT(sphericity[3], 0.7);
  for (const auto& c : cases)
    if (c.name == "within2x4") {
      QVornaRThreadDriver d;
      fill(d, c);
      QString message;
      ASSERT_TRUE(analyse(d, &message));
      const double p = effect(d, "2")[S::P](0);
      EXPECT_NEAR(p, sphericity[0], 1e-8);
      // The p value has to match the uncorrected reference and also lie well away from the
      // Greenhouse-Geisser one, so a correction applied by mistake cannot pass.
      EXPECT_GT(std::abs(p - sphericity[1]), 0.03);
      // Four levels give 3 degrees of freedom. A correction would multiply them by epsilon, which
      // is under 0.7 here, and leave less than 2.1.
      EXPECT_EQ(effect(d, "2")[S::Df](0), 3.0); // degrees of freedom as they are
      // Leaving here keeps the failure after the loop for the situation where the case is not in
      // the file.
      return;
    }
  FAIL() << "no case within2x4";
}

TEST(RepeatedMeasuresAnova, FactorModelFromTheDesign) {
  QVornaRThreadDriver d;
  FactorialDesign design;
  // The design is filled by hand because it mixes sensor groups, intervals and two between
  // factors. Its numbers must agree: 3 sensor groups x 2 intervals are 6 within cells, and 6
  // subjects x 6 cells need the 36 matrices added below.
  design.NSubjects = 6;
  design.SensorGroupsStatus = true;
  design.NSensorGroups = 3;
  design.SensorGroupLabels = {"left", "mid", "right"};
  design.IntervalsStatus = true;
  design.NIntervals = 2;
  design.NNetWithinFactors = 2;
  design.NWithinCells = 6;
  design.NNetBetweenFactors = 2;
  design.FirstBetweenName = "group";
  design.FirstBetweenNCells = 2;
  // This factor numbers its groups from 0 and the next one from 1, so both conventions pass
  // through the same analysis.
  design.FirstBetweenGroupIndices = {0, 0, 0, 1, 1, 1};
  design.SecondBetweenName = "site";
  design.SecondBetweenNCells = 3;
  design.SecondBetweenGroupIndices = {1, 2, 3, 1, 2, 3};
  d.design = std::make_unique<FactorialDesign>(design);
  // Each matrix is constant with its own value, so a value found in the cell array identifies the
  // matrix it came from.
  for (int i = 0; i < 36; ++i)
    d.cellMatrices << arma::Mat<double>(2, 3, arma::fill::value(std::sin(i * 1.3)));
  QString message;
  ASSERT_TRUE(analyse(d, &message)) << message.toStdString();

  // Sensor groups come before intervals, which fixes the factor numbers: 1 for sensor groups and 2
  // for intervals.
  ASSERT_EQ(d.withinFactors.size(), 2);
  EXPECT_EQ(d.withinFactors[0].name, "sensorgroup");
  EXPECT_EQ(d.withinFactors[0].nLevels, 3);
  EXPECT_EQ(d.withinFactors[0].levelNames, QStringList({"left", "mid", "right"}));
  EXPECT_EQ(d.withinFactors[1].name, "interval");
  EXPECT_EQ(d.withinFactors[1].kind, 4);
  // One column per within cell, one row per factor, with the last factor running fastest. Cell 3,
  // counted from 0, is therefore sensor group 2 in interval 2.
  EXPECT_TRUE(arma::approx_equal(
      d.withinDesign, arma::Mat<double>{{1, 1, 2, 2, 3, 3}, {1, 2, 1, 2, 1, 2}}, "absdiff", 0.0));
  // The 2 x 3 between cells hold one subject each, in cell order. That is why the table of cells
  // and the table of subject levels below contain the same numbers in this design.
  EXPECT_TRUE(arma::approx_equal(d.betweenDesign,
                                 arma::Mat<double>{{1, 1, 1, 2, 2, 2}, {1, 2, 3, 1, 2, 3}}.t(),
                                 "absdiff", 0.0));
  // Groups from 0 become groups from 1; a factor numbered from 1 keeps its numbers.
  EXPECT_TRUE(arma::approx_equal(d.subjectLevels,
                                 arma::Mat<double>{{1, 1, 1, 2, 2, 2}, {1, 2, 3, 1, 2, 3}}.t(),
                                 "absdiff", 0.0));
  // Subjects are counted from 0 in these lists, while the factor levels are counted from 1.
  EXPECT_EQ(d.betweenCellSubjects, (std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {4}, {5}}));
  EXPECT_TRUE(d.mixedDesign);
  EXPECT_FALSE(d.withinOnlyDesign || d.betweenOnlyDesign);
  EXPECT_EQ(d.nRows, 2);
  EXPECT_EQ(d.nColumns, 3);
  EXPECT_EQ(d.nFactors, 4);
  // Subject s in within cell w is cell matrix w x N + s, and only there.
  EXPECT_EQ((*d.cellArray)[1][2][4][1], d.cellMatrices[6 + 4](1, 2));
  // The axes are row, column, subject and within cell: 2 x 3 x 6 x 6 = 216 values.
  EXPECT_EQ(d.cellArray->num_elements(), 2u * 3 * 6 * 6);
  // Within cell 5 covers matrices 5 x 6 + 0 to 5 x 6 + 5, that is 30 to 35, summed over all six
  // subjects.
  EXPECT_EQ((*d.withinCellTotals)[0][0][5], arma::accu(arma::regspace(30, 35).transform(
                                                [](double i) { return std::sin(i * 1.3); })));
  // Effects of order 1 are the factors in number order; the last order holds one effect.
  ASSERT_EQ(d.effectFactorNumbers.size(), 4u);
  // Within factors are numbered before between factors, so 1 and 2 are sensor group and interval,
  // and 3 and 4 are group and site.
  for (int e = 0; e < 4; ++e)
    EXPECT_EQ(d.effectFactorNumbers[0][e][0](0), e + 1);
  ASSERT_EQ(d.effectFactorNumbers[3].size(), 1u);
  EXPECT_EQ(d.effectFactorNumbers[3][0][0].n_elem, 4u);
  // After the tests slot 0 stays empty and every statistic has the map's shape.
  for (const auto& order : d.effectStatistics)
    for (const auto& st : order) {
      EXPECT_TRUE(st[0].is_empty());
      for (int s = 1; s < S::kEffectStatisticSlots; ++s)
        EXPECT_EQ(st[s].n_elem, 6u);
    }
}

TEST(RepeatedMeasuresAnova, IntervalsAloneComeFirstThenCustomFactors) {
  QVornaRThreadDriver d;
  // The helper sets up one custom factor with three levels. The interval factor is added by hand,
  // so the factor count and the cell count must be raised with it: 3 x 2 = 6 cells, and with 4
  // subjects 24 matrices.
  FactorialDesign design = vornaTest::anovaDesign({3}, {}, 4);
  design.IntervalsStatus = true;
  design.NIntervals = 2;
  design.NNetWithinFactors = 2;
  design.NWithinCells = 6;
  d.design = std::make_unique<FactorialDesign>(design);
  for (int i = 0; i < 24; ++i)
    d.cellMatrices << one(std::cos(i * 0.7));
  QString message;
  ASSERT_TRUE(analyse(d, &message)) << message.toStdString();
  // The order decides the factor numbers, so the interval is factor 1 here although the custom
  // factor was set first.
  ASSERT_EQ(d.withinFactors.size(), 2);
  EXPECT_EQ(d.withinFactors[0].name, "interval");
  EXPECT_EQ(d.withinFactors[1].name, "A");
  EXPECT_TRUE(d.withinOnlyDesign);
}

TEST(RepeatedMeasuresAnova, RefusesDesignsItCannotAnalyse) {
  struct Case {
    const char* what;
    std::vector<int> within;
    std::vector<std::vector<int>> groups;
    int subjects;
    // A count of 0 or more overrides the complete number of matrices, to build a list that is too
    // short.
    int matrices; // -1: subjects x within cells
    // A null message marks the case whose group list is replaced in the loop; its expected text
    // stands at the comparison.
    const char* message;
  };
  // Each case is built to get past the checks it is not about. The first has groups of 4 and 6 on
  // both factors. In the third only G2 is unequal, 5 to 3, but its cells hold 2, 2, 3 and 1
  // subjects where proportional ones would hold 2.5 and 1.5. In the fourth both factors are
  // balanced, yet nobody combines group 1 with group 2.
  const Case cases[] = {
      {"two factors with unequal groups",
       {},
       {{1, 1, 2, 2, 2, 1, 1, 2, 2, 2}, {1, 2, 1, 1, 1, 2, 2, 2, 2, 2}},
       10,
       -1,
       "Unequal group sizes on more than one factor are not supported!"},
      {"one subject",
       {2},
       {},
       1,
       -1,
       "Cannot calculate repeated measures ANOVA with less than 2 subjects!"},
      {"cells not proportional to the groups",
       {2},
       {{1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 2, 2, 1, 1, 1, 2}},
       8,
       -1,
       "Between cell sizes that are not proportional to the group sizes are not supported!"},
      {"an empty between cell",
       {},
       {{1, 1, 2, 2}, {1, 1, 2, 2}},
       4,
       -1,
       "No subject is in the between cell G1 = 1, G2 = 2!"},
      {"an empty group of one factor",
       {2},
       {{1, 1, 3, 3}},
       4,
       -1,
       "No subject is in the between cell G1 = 2!"},
      {"a group beyond the factor's levels", {2}, {{1, 2, 1, 2}}, 4, -1, nullptr},
      {"a group list of another length",
       {2},
       {{1, 2, 1}},
       4,
       -1,
       "Between factor G1 gives groups for 3 subjects, but the design has 4!"},
      {"too few cell matrices",
       {3},
       {},
       4,
       11,
       "The ANOVA needs 12 cell matrices (4 subjects x 3 within cells), but has 11!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVornaRThreadDriver d;
    FactorialDesign design = vornaTest::anovaDesign(c.within, c.groups, c.subjects);
    // The helper has already fixed two levels from the list {1, 2, 1, 2}. Replacing the list
    // afterwards leaves that count in place, so group 5 lies outside it. The message counts
    // subjects from 1, hence subject 3 for index 2.
    if (!c.message) // group 2 on a factor said to have one level... no: 5 on a two-level one
      design.FirstBetweenGroupIndices = {1, 2, 5, 2};
    d.design = std::make_unique<FactorialDesign>(design);
    // A design without within factors still needs one matrix per subject, so the cell count is
    // taken as at least 1: the first case gets 10 x 1 matrices.
    const int n = c.matrices >= 0 ? c.matrices : c.subjects * std::max(design.NWithinCells, 1);
    for (int i = 0; i < n; ++i)
      d.cellMatrices << one(std::sin(i + 0.5));
    // The exact comparison below fails if a refusal appends to the text or leaves the old one
    // standing.
    QString message = "earlier text";
    EXPECT_FALSE(analyse(d, &message));
    EXPECT_EQ(message.toStdString(),
              c.message ? c.message
                        : "Subject 3 is in group 5 of between factor G1, which has 2 groups!");
  }
}

TEST(RepeatedMeasuresAnova, ZeroErrorGivesInfiniteFAndRoundingGivesNoNegativeF) {
  // Subject offset plus condition effect exactly: no error at all (every sum is exact in binary).
  QVornaRThreadDriver d;
  // Subjects score 0 to 3 in the first condition and 4 to 7 in the second, so each difference is
  // exactly 4. The condition has an SS of 32 and the error has 0, which makes F a positive number
  // over zero and not 0/0.
  d.design = std::make_unique<FactorialDesign>(vornaTest::anovaDesign({2}, {}, 4));
  for (int w = 0; w < 2; ++w)
    for (int s = 0; s < 4; ++s)
      d.cellMatrices << one(double(s + 4 * w));
  QString message;
  ASSERT_TRUE(analyse(d, &message));
  EXPECT_EQ(effect(d, "1")[S::ErrorMS](0), 0.0);
  EXPECT_EQ(effect(d, "1")[S::F](0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(effect(d, "1")[S::P](0), 0.0);

  // No condition effect at all: the effect's SS is only rounding, which was about half the time
  // below zero (F < 0); a sum of squares within rounding is 0 now, so F 0 and p 1.
  QVornaRThreadDriver flat;
  flat.design = std::make_unique<FactorialDesign>(vornaTest::anovaDesign({3}, {}, 5));
  // The 400 points differ only by a constant that is not exact in binary, so each gives the same
  // analysis with its own rounding.
  arma::Mat<double> points(1, 400);
  for (arma::uword p = 0; p < points.n_elem; ++p)
    points(p) = 0.1 * p + 1.0 / 3.0;
  // For a fixed w, (7s + 3w) % 5 runs through 0 to 4 once: 0, 2, 4, 1, 3 for w = 0 and 3, 0, 2, 4,
  // 1 for w = 1. The condition means are therefore equal in theory, while the subjects' patterns
  // differ and keep the error above zero.
  for (int w = 0; w < 3; ++w)
    for (int s = 0; s < 5; ++s)
      flat.cellMatrices << arma::Mat<double>(points + 0.7 * s + 0.01 * ((s * 7 + w * 3) % 5));
  ASSERT_TRUE(analyse(flat, &message));
  int zero = 0;
  const auto& st = effect(flat, "1");
  for (arma::uword p = 0; p < st[S::F].n_elem; ++p) {
    // This comparison also fails for a NaN, so a 0/0 would not slip through.
    EXPECT_GE(st[S::F](p), 0.0) << p;
    EXPECT_GE(st[S::SS](p), 0.0) << p;
    EXPECT_GT(st[S::ErrorSS](p), 0.0) << p;
    if (st[S::F](p) == 0.0) {
      ++zero;
      EXPECT_EQ(st[S::P](p), 1.0);
    }
  }
  // At least one point must reach F = 0, otherwise the check of p = 1 above would not have run at
  // all.
  EXPECT_GT(zero, 0);
}

TEST(RepeatedMeasuresAnova, TenLevelCellCodesStayDistinctAndOrdered) {
  // Digit codes would join levels (1, 11) and (11, 1); mixed-radix indices keep them apart.
  QVornaRThreadDriver d;
  // Two within factors of 12 levels give 144 cells; with 6 subjects in two groups of 3 that makes
  // 864 matrices.
  d.design =
      std::make_unique<FactorialDesign>(vornaTest::anovaDesign({12, 12}, {{1, 1, 1, 2, 2, 2}}, 6));
  for (int i = 0; i < 6 * 144; ++i)
    d.cellMatrices << one(std::sin(i * 0.37));
  QString message;
  ASSERT_TRUE(analyse(d, &message)) << message.toStdString();
  // Effect 1x2 (within): code of within cell w is w; 1x2x3 (mixed): 288 cells, in level order.
  EXPECT_TRUE(arma::approx_equal(d.effectCellCodes[1][0].row(0),
                                 arma::regspace<arma::rowvec>(0, 143), "absdiff", 0.0));
  // 12 x 12 x 2 = 288 different codes. Counting distinct ones shows that no two cells share a
  // code.
  EXPECT_EQ(d.effectCellCodeList[2][0].n_elem, 288u);
  EXPECT_EQ(d.effectCellCount[2][0], 288.0);
  // Rows are between cells and columns are within cells. The group runs fastest, so the code is 24
  // x (first level - 1) + 2 x (second level - 1) + (group - 1), from 0 up to 264 + 22 + 1 = 287.
  EXPECT_EQ(d.effectCellCodes[2][0](1, 0), 1.0); // within (1, 1), group 2
  EXPECT_EQ(d.effectCellCodes[2][0](0, 1), 2.0); // within (1, 2), group 1
  // 11 x 11 = 121 for the interaction of two 12-level factors.
  EXPECT_EQ(d.effectDf[1][0], 121.0);
  // The error term multiplies the within part by the subjects less the groups, 6 - 2 = 4.
  EXPECT_EQ(d.errorDf[2][0], 121.0 * 4);
}

TEST(RepeatedMeasuresAnova, SingleAnovaFinishesOnceAndLogsARefusal) {
  for (int subjects : {8, 1}) {
    SCOPED_TRACE(subjects);
    QVornaRThreadDriver d;
    const auto c = referenceCases().front();
    fill(d, c);
    // With 8 subjects the analysis runs; with 1 the same driver meets a refusal.
    d.design->NSubjects = subjects;
    QMutex mutex;
    QStringList lines;
    d.logMutex = &mutex;
    d.logLines = &lines;
    int finished = 0, canceledSignals = 0;
    // Connections to a lambda without a context object run directly in the emitting thread, so the
    // counters are up to date once the signal has been emitted.
    QObject::connect(&d, &QVornaRThreadDriver::anovaFinished, [&] { ++finished; });
    QObject::connect(&d, &QVornaRThreadDriver::anovaCanceled, [&] { ++canceledSignals; });
    QString message;
    bool canceled = false;
    // A refusal still counts as a finished run: the result is true and the finished signal comes
    // once. Callers learn of the refusal from the message log, where it stands between two rules
    // of dashes.
    EXPECT_TRUE(d.runSingleANOVA(&message, &canceled));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(canceledSignals, 0);
    if (subjects == 8) {
      EXPECT_TRUE(lines.isEmpty());
      EXPECT_NEAR(effect(d, "1")[S::F](0), c.effects.at("1")[6], 1e-8 * c.effects.at("1")[6]);
    } else {
      EXPECT_EQ(lines, QStringList({QString(73, '-'),
                                    "Cannot calculate repeated measures ANOVA with less than 2 "
                                    "subjects!",
                                    QString(73, '-')}));
    }
  }
}

// Two-level within designs are analysed by their contrasts; the general path gives the same
// statistics up to rounding. Random data with subject offsets and cell effects, maps of several
// gathered chunks and an odd last point; 32 cells (two sensor groups before four custom
// factors) take the transform of any size.
TEST(RepeatedMeasuresAnova, TwoLevelContrastsGiveTheGeneralPathsStatistics) {
  struct Case {
    std::vector<int> within;
    int subjects, rows, columns;
    bool sensorGroups = false;
  };
  const Case cases[] = {
      {{2}, 5, 3, 7}, {{2, 2}, 20, 17, 31}, {{2, 2, 2}, 6, 9, 11}, {{2, 2, 2, 2}, 3, 4, 5, true}};
  std::mt19937 generator(94);
  std::normal_distribution<double> normal;
  // Under "both" a pair passes if it meets either bound, so the absolute bound serves values near
  // zero and the relative one serves large sums of squares.
  const auto close = [](const arma::Mat<double>& a, const arma::Mat<double>& b) {
    return a.n_elem == b.n_elem && arma::approx_equal(a, b, "both", 1e-10, 1e-9);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.within.size());
    QVornaRThreadDriver contrast, general;
    // This flag is the only difference between the two drivers; data, design and seed are the
    // same.
    general.useContrastPath = false;
    // Must equal subjects x within cells of the finished design. The last case has 3 x 2 x 16 = 96
    // matrices.
    int cells = c.subjects * (c.sensorGroups ? 2 : 1);
    for (int levels : c.within)
      cells *= levels;
    // One offset per subject, added to all of that subject's cells. It belongs in the subject sum
    // of squares and has to cancel from the within effects and their errors.
    std::vector<double> offsets(static_cast<std::size_t>(c.subjects));
    for (double& o : offsets)
      o = 3.0 * normal(generator);
    QList<arma::Mat<double>> data;
    for (int i = 0; i < cells; ++i) {
      arma::Mat<double> m(c.rows, c.columns);
      // Integer arithmetic picks the cell effect: i / subjects is the within cell w, and w % 3
      // gives 0, 0.4 or 0.8, so cell 4 gets 0.4.
      for (double& v : m)
        v = normal(generator) + offsets[static_cast<std::size_t>(i % c.subjects)] +
            0.4 * (i / c.subjects % 3);
      data << m;
    }
    for (QVornaRThreadDriver* d : {&contrast, &general}) {
      d->design =
          std::make_unique<FactorialDesign>(vornaTest::anovaDesign(c.within, {}, c.subjects));
      // The helper knows only the custom factors, so the sensor group factor and its doubling of
      // the cells, from 16 to 32, are entered here.
      if (c.sensorGroups) {
        d->design->SensorGroupsStatus = true;
        d->design->NSensorGroups = 2;
        d->design->NNetWithinFactors += 1;
        d->design->NWithinCells *= 2;
      }
      d->cellMatrices = data;
      d->permutationSeed = 7;
      QString message;
      ASSERT_TRUE(analyse(*d, &message, 1, 0)) << message.toStdString();
    }
    // Both lists are indexed together below, so their sizes have to agree first.
    ASSERT_EQ(contrast.effectStatistics.size(), general.effectStatistics.size());
    for (std::size_t o = 0; o < general.effectStatistics.size(); ++o)
      for (std::size_t e = 0; e < general.effectStatistics[o].size(); ++e)
        for (int s = 1; s < S::kEffectStatisticSlots; ++s)
          EXPECT_TRUE(close(contrast.effectStatistics[o][e][s], general.effectStatistics[o][e][s]))
              << o << " " << e << " " << s;
    // The totals are summed in the same order: equal to the last bit.
    EXPECT_TRUE(arma::approx_equal(contrast.grandTotal, general.grandTotal, "absdiff", 0.0));
    EXPECT_TRUE(arma::approx_equal(contrast.subjectSS, general.subjectSS, "absdiff", 0.0));
    EXPECT_TRUE(
        std::equal(contrast.withinCellTotals->data(),
                   contrast.withinCellTotals->data() + contrast.withinCellTotals->num_elements(),
                   general.withinCellTotals->data()));
    EXPECT_TRUE(std::equal(contrast.subjectTotals->data(),
                           contrast.subjectTotals->data() + contrast.subjectTotals->num_elements(),
                           general.subjectTotals->data()));

    // Permutation runs: a run for the result files holds the same F as a full run, the float
    // cells of wavelet data the same as their doubles.
    std::vector<int> order(static_cast<std::size_t>(cells));
    // order[i] is the index of the matrix that takes cell position i. The same order goes to both
    // drivers.
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), generator);
    QList<arma::Mat<double>> rounded;
    contrast.frequencyCellData.clear();
    // One entry per cell, each with a list per frequency; there is a single frequency, hence index
    // 0. The floats are widened back to double because the original doubles would differ from them
    // by the float rounding and could not match exactly.
    for (const arma::Mat<double>& m : data) {
      contrast.frequencyCellData.push_back({arma::conv_to<arma::Mat<float>>::from(m)});
      rounded << arma::conv_to<arma::Mat<double>>::from(contrast.frequencyCellData.back()[0]);
    }
    // The first flag of a run asks for p, the last one restricts it to what the result files need.
    // Here full and reference hold all statistics, while the other three leave out SS and p.
    S::EffectStatisticsList full, written, reference, wavelet, waveletReference;
    QList<arma::Mat<double>> scratch;
    contrast.computePermutationRun(data, order, true, &full);
    contrast.computePermutationRun(data, order, false, &written, true);
    general.computePermutationRun(data, order, true, &reference);
    contrast.computeFrequencyPermutationRun(0, order, false, &wavelet, &scratch, true);
    contrast.computePermutationRun(rounded, order, false, &waveletReference, true);
    EXPECT_TRUE(scratch.isEmpty()); // the floats are read as they are
    for (std::size_t o = 0; o < reference.size(); ++o)
      for (std::size_t e = 0; e < reference[o].size(); ++e) {
        for (int s = 1; s < S::kEffectStatisticSlots; ++s)
          EXPECT_TRUE(close(full[o][e][s], reference[o][e][s])) << o << " " << e << " " << s;
        EXPECT_TRUE(arma::approx_equal(written[o][e][S::F], full[o][e][S::F], "absdiff", 0.0));
        EXPECT_TRUE(
            arma::approx_equal(wavelet[o][e][S::F], waveletReference[o][e][S::F], "absdiff", 0.0));
        // A product of two-level factors has 1 degree of freedom whatever its order, and its error
        // has one less than the number of subjects, 19 for the case with 20.
        EXPECT_EQ(written[o][e][S::Df](0), 1.0);
        EXPECT_EQ(written[o][e][S::ErrorDf](0), c.subjects - 1.0);
        EXPECT_TRUE(written[o][e][S::SS].is_empty());
        EXPECT_TRUE(written[o][e][S::P].is_empty());
      }
  }
}

// A batch of permutation runs reads each chunk of the data once for all its runs: every run's
// maps equal those of the run computed alone, to the last bit, for double cells and for the
// float cells of wavelet data; designs off the contrast path give the general path's maps. Maps
// of several chunks with an odd last point.
TEST(RepeatedMeasuresAnova, ABatchOfPermutationRunsGivesEachRunsOwnMaps) {
  struct Case {
    std::vector<int> within;
    int subjects, rows, columns;
    bool pValues;
  };
  // The three-level factor in the last case cannot be expressed by one two-level contrast, so that
  // design takes the general path.
  const Case cases[] = {
      {{2, 2}, 20, 19, 31, false}, {{2, 2, 2}, 6, 9, 11, true}, {{3, 2}, 5, 4, 7, true}};
  std::mt19937 generator(4094);
  std::normal_distribution<double> normal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.within.size());
    int cells = c.subjects;
    for (int levels : c.within)
      cells *= levels;
    QList<arma::Mat<double>> data;
    QVornaRThreadDriver d;
    for (int i = 0; i < cells; ++i) {
      arma::Mat<double> m(c.rows, c.columns);
      // Values rise by 0.3 per within cell through the integer division, so the effects are not
      // pure noise.
      for (double& v : m)
        v = normal(generator) + 0.3 * (i / c.subjects);
      data << m;
      d.frequencyCellData.push_back({arma::conv_to<arma::Mat<float>>::from(m)});
    }
    d.design = std::make_unique<FactorialDesign>(vornaTest::anovaDesign(c.within, {}, c.subjects));
    d.cellMatrices = data;
    d.permutationSeed = 11;
    QString message;
    ASSERT_TRUE(analyse(d, &message, 1, 0)) << message.toStdString();

    std::vector<std::vector<int>> orders(5, std::vector<int>(static_cast<std::size_t>(cells)));
    for (std::vector<int>& order : orders) {
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), generator);
    }
    std::vector<const std::vector<int>*> orderList;
    std::vector<S::EffectStatisticsList> batch(orders.size()), floatBatch(orders.size());
    std::vector<S::EffectStatisticsList*> out, floatOut;
    // The result vectors have their full size before the addresses are taken and are not resized
    // later, so the pointers stay valid. Position r stands for the same run in all the lists.
    for (std::size_t r = 0; r < orders.size(); ++r) {
      orderList.push_back(&orders[r]);
      out.push_back(&batch[r]);
      floatOut.push_back(&floatBatch[r]);
    }
    QList<arma::Mat<double>> scratch;
    d.computePermutationRuns(data, orderList, c.pValues, out);
    d.computeFrequencyPermutationRuns(0, orderList, c.pValues, floatOut, &scratch);
    for (std::size_t r = 0; r < orders.size(); ++r) {
      S::EffectStatisticsList alone, floatAlone;
      // The single runs use the reduced form too, so that they fill the same slots as the batch.
      d.computePermutationRun(data, orders[r], c.pValues, &alone, true);
      d.computeFrequencyPermutationRun(0, orders[r], c.pValues, &floatAlone, &scratch, true);
      for (std::size_t o = 0; o < alone.size(); ++o)
        for (std::size_t e = 0; e < alone[o].size(); ++e) {
          for (const int s : {S::Df, S::ErrorDf, S::F, S::P}) {
            EXPECT_TRUE(arma::approx_equal(batch[r][o][e][s], alone[o][e][s], "absdiff", 0.0))
                << r << " " << o << " " << e << " " << s;
            EXPECT_TRUE(
                arma::approx_equal(floatBatch[r][o][e][s], floatAlone[o][e][s], "absdiff", 0.0))
                << r << " " << o << " " << e << " " << s;
          }
          EXPECT_EQ(batch[r][o][e][S::F].n_rows, static_cast<arma::uword>(c.rows));
          // The comparison above cannot show a p that is missing from both sides, so its presence
          // is checked against the request.
          EXPECT_EQ(batch[r][o][e][S::P].is_empty(), !c.pValues);
        }
    }
    // The first run against a full analysis of its reordered cells on the general path.
    QVornaRThreadDriver general;
    general.useContrastPath = false;
    general.design = std::make_unique<FactorialDesign>(*d.design);
    // Here the matrices themselves are put in the permuted order and analysed as they stand, which
    // tests the meaning of the order independently of the permutation code.
    for (const int i : orders[0])
      general.cellMatrices << data[i];
    ASSERT_TRUE(analyse(general, &message)) << message.toStdString();
    for (std::size_t o = 0; o < batch[0].size(); ++o)
      for (std::size_t e = 0; e < batch[0][o].size(); ++e)
        EXPECT_TRUE(arma::approx_equal(batch[0][o][e][S::F], general.effectStatistics[o][e][S::F],
                                       "both", 1e-10, 1e-9))
            << o << " " << e;
  }
}

// Permutation runs ---------------------------------------------------------------------------

QVornaRThreadDriver* mixedDriver(QVornaRThreadDriver& d, bool pFiles = false) {
  // The groups have 3 and 4 subjects; unequal sizes on a single between factor are accepted. 2 x 3
  // within cells x 7 subjects are the 42 matrices below.
  FactorialDesign design = vornaTest::anovaDesign({2, 3}, {{1, 1, 2, 2, 1, 2, 2}}, 7);
  design.SavePermutationPFiles = pFiles;
  d.design = std::make_unique<FactorialDesign>(design);
  for (int i = 0; i < 42; ++i)
    d.cellMatrices << arma::Mat<double>{{std::sin(i * 1.7), std::cos(i * 0.3) + i % 5},
                                        {0.1 * i, std::sin(i) * i}};
  d.permutationSeed = 12345;
  return &d;
}

TEST(RepeatedMeasuresAnovaPermutations, ObservedRunStartsFromTheIdentity) {
  QVornaRThreadDriver d;
  mixedDriver(d);
  QString message;
  ASSERT_TRUE(analyse(d, &message, 1, 0));
  std::vector<int> identity(42);
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(d.permutationIndices, identity);
  ASSERT_TRUE(analyse(d, &message, 1, 1));
  const std::vector<int> first = d.permutationIndices;
  EXPECT_NE(first, identity);
  ASSERT_TRUE(analyse(d, &message, 1, 2));
  EXPECT_NE(d.permutationIndices, first); // shuffled further, from the first order
  // Sorting must give back 0 to 41, so no cell is lost or used twice however many shuffles have
  // been added up.
  std::vector<int> sorted = d.permutationIndices;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, identity);
  // Run 0 resets the order, so a driver can start a new series after permuted runs.
  ASSERT_TRUE(analyse(d, &message, 1, 0));
  EXPECT_EQ(d.permutationIndices, identity);
}

TEST(RepeatedMeasuresAnovaPermutations, PermutedRunEqualsAnAnalysisOfTheReorderedCells) {
  QVornaRThreadDriver d;
  // Permuted runs leave p open without this option, and the loop below compares all statistics
  // including p.
  mixedDriver(d, true);
  QString message;
  ASSERT_TRUE(analyse(d, &message, 1, 0));
  // Kept across the three runs on purpose: each run has to overwrite what the previous one left in
  // it.
  S::EffectStatisticsList worker;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(analyse(d, &message, 1, k));
    QVornaRThreadDriver fresh;
    mixedDriver(fresh);
    // The reordered cells replace the ones the helper has just added. The cells of d stay in their
    // original order; only its indices change.
    fresh.cellMatrices.clear();
    for (int i : d.permutationIndices)
      fresh.cellMatrices << d.cellMatrices[i];
    ASSERT_TRUE(analyse(fresh, &message));
    // A worker with its own statistics gets the same maps from the same order.
    d.computePermutationRun(d.cellMatrices, d.permutationIndices, true, &worker);
    // Subject 3 in within cell 4 is position 4 x 7 + 3 = 31, and the matrix there is the one the
    // order names for position 31.
    EXPECT_EQ((*d.cellArray)[1][1][3][4], d.cellMatrices[d.permutationIndices[4 * 7 + 3]](1, 1));
    for (std::size_t o = 0; o < d.effectStatistics.size(); ++o)
      for (std::size_t e = 0; e < d.effectStatistics[o].size(); ++e)
        for (int s = 1; s < S::kEffectStatisticSlots; ++s) {
          EXPECT_TRUE(arma::approx_equal(d.effectStatistics[o][e][s],
                                         fresh.effectStatistics[o][e][s], "reldiff", 1e-12))
              << o << " " << e << " " << s;
          EXPECT_TRUE(
              arma::approx_equal(d.effectStatistics[o][e][s], worker[o][e][s], "absdiff", 0.0));
        }
  }
}

TEST(RepeatedMeasuresAnovaPermutations, PIsLeftOpenUnlessPermutationPFilesAreSaved) {
  for (bool pFiles : {false, true}) {
    QVornaRThreadDriver d;
    mixedDriver(d, pFiles);
    QString message;
    ASSERT_TRUE(analyse(d, &message, 1, 0));
    // The observed run computes p with either setting; the option matters from run 1 on.
    EXPECT_TRUE(d.effectStatistics[0][0][S::P].is_finite());
    ASSERT_TRUE(analyse(d, &message, 1, 1));
    EXPECT_EQ(d.effectStatistics[0][0][S::P].is_finite(), pFiles);
    EXPECT_TRUE(d.effectStatistics[0][0][S::F].is_finite());
  }
}

TEST(RepeatedMeasuresAnovaPermutations, SameSeedSameOrdersAndTheSeedIsLoggedOnce) {
  std::vector<std::vector<int>> orders[2];
  for (auto& series : orders) {
    QVornaRThreadDriver d;
    mixedDriver(d);
    QMutex mutex;
    QStringList lines;
    d.logMutex = &mutex;
    d.logLines = &lines;
    QString message;
    ASSERT_TRUE(analyse(d, &message, 1, 0));
    for (int k = 1; k <= 5; ++k) {
      ASSERT_TRUE(analyse(d, &message, 1, k));
      // Each order builds on the one before, so equal series mean that the whole sequence of draws
      // was repeated.
      series.push_back(d.permutationIndices);
    }
    EXPECT_EQ(lines, QStringList({"permutation seed: 12345"}));
  }
  EXPECT_EQ(orders[0], orders[1]);
}

TEST(RepeatedMeasuresAnovaPermutations, TwoCellsAreKeptOrSwapped) {
  QVornaRThreadDriver d;
  d.design = std::make_unique<FactorialDesign>(vornaTest::anovaDesign({}, {{1, 2}}, 2));
  d.cellMatrices << one(1.0) << one(2.0);
  d.permutationSeed = 7;
  QString message;
  ASSERT_TRUE(analyse(d, &message, 1, 0));
  int swapped = 0;
  for (int k = 1; k <= 200; ++k) {
    ASSERT_TRUE(analyse(d, &message, 1, k));
    // Two entries have just two possible orders, and any other content is an error.
    const bool swap = (d.permutationIndices == std::vector<int>{1, 0});
    ASSERT_TRUE(swap || (d.permutationIndices == std::vector<int>{0, 1}));
    EXPECT_EQ((*d.cellArray)[0][0][0][0], swap ? 2.0 : 1.0);
    swapped += d.permutationIndices[0]; // the order is cumulative: count the swapped states
  }
  // If both orders are equally likely, 100 of 200 runs are expected to be swapped, with a standard
  // deviation of about 7. The limits are more than five deviations away.
  EXPECT_GT(swapped, 60);
  EXPECT_LT(swapped, 140);
}

// Chi-square over 100 equal bins, against its 1 % point for 99 degrees of freedom.
double chiSquare(const std::vector<int>& counts) {
  double total = 0.0, sum = 0.0;
  for (int c : counts)
    total += c;
  // 20000 counts in 100 bins give 200 per bin; a bin with 220 then adds 20 x 20 / 200 = 2 to the
  // sum. The counts must not all be zero, or this divides by zero.
  const double expected = total / counts.size();
  for (int c : counts)
    sum += (c - expected) * (c - expected) / expected;
  return sum;
}
// Even uniform draws exceed this value for one seed in a hundred, so the tests that use it fix
// their seeds.
constexpr double kChiSquare99At1Percent = 134.642;

TEST(RepeatedMeasuresAnovaPermutations, ShuffleMovesTheLastEntryUniformly) {
  // The last step alone decides where the originally last entry lands, so its position shows a
  // biased draw directly (the remainder of a 15-bit value puts it in the first 2768 of 6000
  // positions a fifth more often).
  vornaSys::srandom15(2024);
  QVornaRThreadDriver d;
  std::vector<int> last(100, 0);
  for (int shuffle = 0; shuffle < 20000; ++shuffle) {
    // Each shuffle starts again from the identity, because entry 5999 has to stand last before it.
    // Carrying the order over would mix the positions of earlier shuffles.
    d.permutationIndices.resize(6000);
    std::iota(d.permutationIndices.begin(), d.permutationIndices.end(), 0);
    d.permutationSeed = 2024 + shuffle; // only the first shuffle of the driver seeds
    d.shufflePermutationIndices();
    const auto at = std::find(d.permutationIndices.begin(), d.permutationIndices.end(), 5999);
    // 60 neighbouring positions share a bin, so position 5999 falls into bin 99. A lost entry
    // would give position 6000 and a bin past the end, so this relies on the shuffle keeping all
    // entries.
    ++last[(at - d.permutationIndices.begin()) / 60];
  }
  EXPECT_LT(chiSquare(last), kChiSquare99At1Percent);
}

TEST(RepeatedMeasuresAnovaPermutations, DrawsAboveFifteenBitsReachEveryIndex) {
  vornaSys::srandom15(99);
  // The first bound fits in 15 bits, whose largest value is 32767. The other two do not, so a
  // single 15-bit draw could not reach their upper indices.
  for (int bound : {6000, 40000, 1000003}) {
    SCOPED_TRACE(bound);
    std::vector<int> bins(100, 0);
    int top = 0;
    for (int i = 0; i < 200000; ++i) {
      const int j = QVornaRThreadDriver::uniformIndex(bound);
      // The range is asserted before j is used to choose a bin, since a value outside it would
      // index past the vector.
      ASSERT_GE(j, 0);
      ASSERT_LT(j, bound);
      top = std::max(top, j);
      // Scales j to 0 to 99: 39999 out of 40000 gives 99. The product is widened so that a larger
      // bound would not overflow int.
      ++bins[static_cast<long long>(j) * 100 / bound];
    }
    EXPECT_LT(chiSquare(bins), kChiSquare99At1Percent);
    // The highest draw must lie in the top hundredth, above 39600 for a bound of 40000.
    EXPECT_GT(top, bound - bound / 100);
  }
  // With a bound of 1, index 0 is the only valid result.
  EXPECT_EQ(QVornaRThreadDriver::uniformIndex(1), 0);
}

} // namespace
