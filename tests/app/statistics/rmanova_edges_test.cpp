// The program's repeated-measures ANOVA at the edges: p-values far below 1e-16, large subject and
// DC offsets, no error variance with an effect, no variance at all. The references are the
// test's own: R's aov with Error(subject/(within)) run by Rscript on the same doubles, and
// centred closed forms in long double with R's pf for their p.
#include "statistics/qvornarthreaddriver.h"

#include "anovacases.h"
#include "vornatest.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rmanovaedgestest {

using QVornaDataProcessing::QVornaRThreadDriver;
namespace S = QVornaDataProcessing;

constexpr double kInf = std::numeric_limits<double>::infinity();

std::string exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Rscript's output of the statements, or an empty string with *skip when R is not installed.
std::string runR(const std::string& folderName, const std::string& statements, bool* skip) {
  const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
  *skip = rscript.isEmpty();
  if (*skip)
    return {};
  const std::filesystem::path script = vornaTest::scratchFile(folderName, "statements.R");
  vornaTest::writeBytes(script, statements);
  QProcess r;
  r.setWorkingDirectory(QString::fromStdString(script.parent_path().string()));
  r.start(rscript, {QStringLiteral("--vanilla"), QString::fromStdString(script.string())});
  EXPECT_TRUE(r.waitForStarted(30000));
  EXPECT_TRUE(r.waitForFinished(120000));
  EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
  return r.readAllStandardOutput().toStdString();
}

// One design: within level counts (factors A, B: numbers 1, 2), one between factor's groups
// (number 3 after two within factors) and the value of subject s in within cell w.
struct Design {
  std::string name;
  std::vector<int> within;
  std::vector<int> groups; // empty: no between factor
  int subjects;
  std::function<double(int s, int w)> value;
  bool contrastPath = true; // false: two-level designs through the general path
};

int withinCells(const Design& d) {
  int cells = 1;
  for (int levels : d.within)
    cells *= levels;
  return cells;
}

// The level (from 1) of within factor k in within cell w: the last factor varies fastest.
int levelOf(const Design& d, int k, int w) {
  int block = 1;
  for (std::size_t j = d.within.size(); j-- > static_cast<std::size_t>(k) + 1;)
    block *= d.within[j];
  return w / block % d.within[static_cast<std::size_t>(k)] + 1;
}

void analyse(QVornaRThreadDriver& driver, const Design& d) {
  driver.useContrastPath = d.contrastPath;
  std::vector<std::vector<int>> groups;
  if (!d.groups.empty())
    groups.push_back(d.groups);
  driver.design =
      std::make_unique<FactorialDesign>(vornaTest::anovaDesign(d.within, groups, d.subjects));
  driver.cellMatrices.clear();
  for (int w = 0; w < withinCells(d); ++w)
    for (int s = 0; s < d.subjects; ++s)
      driver.cellMatrices << arma::Mat<double>(1, 1, arma::fill::value(d.value(s, w)));
  QString message;
  bool canceled = false;
  ASSERT_TRUE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1))
      << message.toStdString();
}

// The statistics of the effect named by its factor numbers ("1x3").
const std::vector<arma::Mat<double>>& effect(const QVornaRThreadDriver& d,
                                             const std::string& name) {
  for (std::size_t o = 0; o < d.effectFactorNumbers.size(); ++o)
    for (std::size_t e = 0; e < d.effectFactorNumbers[o].size(); ++e) {
      std::string n;
      for (double f : d.effectFactorNumbers[o][e][0])
        n += (n.empty() ? "" : "x") + std::to_string(static_cast<int>(f));
      if (n == name)
        return d.effectStatistics[o][e];
    }
  throw std::runtime_error("no effect " + name);
}

std::vector<std::string> effectNames(const QVornaRThreadDriver& d) {
  std::vector<std::string> names;
  for (const auto& order : d.effectFactorNumbers)
    for (const auto& numbers : order) {
      std::string n;
      for (double f : numbers[0])
        n += (n.empty() ? "" : "x") + std::to_string(static_cast<int>(f));
      names.push_back(n);
    }
  return names;
}

// The design's data as R reads them, and the statements that print every effect of aov's
// strata as "design effect SS error-SS F p", effects named by factor numbers.
std::string rStatements(const Design& d, const std::filesystem::path& folder) {
  std::string table = "subject A B G y\n";
  for (int s = 0; s < d.subjects; ++s)
    for (int w = 0; w < withinCells(d); ++w)
      table += std::to_string(s + 1) + " " +
               std::to_string(d.within.size() > 0 ? levelOf(d, 0, w) : 1) + " " +
               std::to_string(d.within.size() > 1 ? levelOf(d, 1, w) : 1) + " " +
               std::to_string(d.groups.empty() ? 1 : d.groups[static_cast<std::size_t>(s)]) + " " +
               exact(d.value(s, w)) + "\n";
  vornaTest::writeBytes(folder / (d.name + ".txt"), table);
  std::string terms;
  for (std::size_t k = 0; k < d.within.size(); ++k)
    terms += std::string(k ? "*" : "") + static_cast<char>('A' + k);
  const std::string all = terms + (d.groups.empty() ? "" : terms.empty() ? "G" : "*G");
  const std::string between = std::to_string(d.within.size() + 1);
  std::string model =
      d.within.empty() ? "list(`Error: subject` = summary(aov(y ~ " + all + ", data = x)))"
                       : "summary(aov(y ~ " + all + " + Error(subject/(" + terms + ")), data = x))";
  return "x <- read.table('" + d.name +
         ".txt', header = TRUE, colClasses = c('factor', 'factor', 'factor', 'factor', "
         "'numeric'))\n"
         "s <- " +
         model +
         "\n"
         "number <- function(term) paste(sapply(strsplit(term, ':')[[1]], function(f) "
         "switch(f, A = '1', B = '2', G = '" +
         between +
         "')), collapse = 'x')\n"
         "for (stratum in names(s)) {\n"
         "  t <- s[[stratum]][[1]]; rows <- trimws(rownames(t))\n"
         "  residual <- t[rows == 'Residuals', 'Sum Sq']\n"
         "  for (i in which(rows != 'Residuals'))\n"
         "    cat('" +
         d.name +
         "', number(rows[i]), sprintf('%.17g', c(t[i, 'Sum Sq'], residual, t[i, 'F value'], "
         "t[i, 'Pr(>F)'])), '\\n')\n"
         "}\n";
}

bool relativelyClose(double got, double want, double tolerance) {
  return std::fabs(got - want) <= tolerance * std::fabs(want);
}

// Deterministic noise of subject s in cell w (one table drawn once for every design).
double noise(int s, int w) {
  static const std::vector<double> table = [] {
    std::mt19937 draws(119);
    std::normal_distribution<double> normal;
    std::vector<double> t(64 * 16);
    for (double& v : t)
      v = normal(draws);
    return t;
  }();
  return table[static_cast<std::size_t>((s % 64) * 16 + w % 16)];
}

// Regular designs against R: SS, error SS and F to 1e-9 relative, p to 1e-9 relative however
// small (far below 1e-16, where 1 - the cdf gave 0, and down to 1e-200 between groups of 300).
// One within factor of 4 levels x 16 subjects with a large effect; 2 x 2 within (the contrast
// path and the general one); 3 x 2 within x two unequal groups; between only; subjects with
// their own offsets of 1e3.
TEST(RepeatedMeasuresAnovaEdges, RegularDesignsEqualRDownToTinyP) {
  std::vector<int> unequal(12, 1), large(600, 1);
  for (int s = 7; s < 12; ++s)
    unequal[static_cast<std::size_t>(s)] = 2;
  for (int s = 250; s < 600; ++s)
    large[static_cast<std::size_t>(s)] = 2;
  const std::vector<Design> designs = {
      {"within4", {4}, {}, 16, [](int s, int w) { return 5.0 + 1.7 * w + 0.4 * noise(s, w); }},
      {"within2x2",
       {2, 2},
       {},
       12,
       [](int s, int w) { return 2.0 + 3.0 * (w / 2) + 0.5 * (w % 2) + 0.3 * noise(s, w); }},
      {"within2x2general",
       {2, 2},
       {},
       12,
       [](int s, int w) { return 2.0 + 3.0 * (w / 2) + 0.5 * (w % 2) + 0.3 * noise(s, w); },
       false},
      {"within3x2groups",
       {3, 2},
       unequal,
       12,
       [&](int s, int w) {
         return 1.0 + 2.5 * (w / 2) + 0.2 * (w % 2) + 0.6 * (s >= 7) + 0.5 * noise(s, w);
       }},
      {"between",
       {},
       large,
       600,
       [](int s, int) { return 10.0 + 3.2 * (s >= 250) + noise(s, s / 64); }},
      {"offsets",
       {4},
       {},
       16,
       [](int s, int w) { return 1000.0 * (s + 1) + 0.8 * w + 0.5 * noise(s, w); }},
  };
  const std::filesystem::path folder = vornaTest::scratchFile("rmanovaedges", "x").parent_path();
  std::string statements;
  for (const Design& d : designs)
    statements += rStatements(d, folder);
  bool skip = false;
  const std::string out = runR("rmanovaedges", statements, &skip);
  if (skip)
    GTEST_SKIP() << "Rscript (r-base-core) is not installed: scripts/setup.sh";
  std::map<std::string, std::map<std::string, std::vector<double>>> reference;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string name, effectName;
    std::vector<double> r(4);
    if (in >> name >> effectName >> r[0] >> r[1] >> r[2] >> r[3])
      reference[name][effectName] = r;
  }
  double smallest = 1.0;
  for (const Design& d : designs) {
    SCOPED_TRACE(d.name);
    QVornaRThreadDriver driver;
    analyse(driver, d);
    const auto& r = reference[d.name];
    ASSERT_EQ(r.size(), effectNames(driver).size());
    for (const std::string& name : effectNames(driver)) {
      SCOPED_TRACE(name);
      ASSERT_EQ(r.count(name), 1u);
      const std::vector<double>& want = r.at(name);
      const auto& st = effect(driver, name);
      EXPECT_TRUE(relativelyClose(st[S::SS](0), want[0], 1e-9)) << st[S::SS](0) << " " << want[0];
      EXPECT_TRUE(relativelyClose(st[S::ErrorSS](0), want[1], 1e-9))
          << st[S::ErrorSS](0) << " " << want[1];
      EXPECT_TRUE(relativelyClose(st[S::F](0), want[2], 1e-9)) << st[S::F](0) << " " << want[2];
      EXPECT_TRUE(relativelyClose(st[S::P](0), want[3], 1e-9)) << st[S::P](0) << " " << want[3];
      smallest = std::min(smallest, want[3]);
    }
  }
  EXPECT_LT(smallest, 1e-150) << "the table reaches far below what 1 - the cdf can hold";
}

// Large offsets over a spread of about 1, per subject (1e4 to 1e5) and common to all (5e4 on top):
// SS, error SS and F to 1e-9 relative of the centred closed forms in long double, and p to 1e-9
// relative of R's pf at the closed form's F. One within factor of 4 levels x 16 subjects, and
// 2 x 2 within by the contrasts (SS = (sum c)^2 / (N W), error = sum (c - mean c)^2 / W).
TEST(RepeatedMeasuresAnovaEdges, LargeOffsetsKeepTheirDigits) {
  struct Case {
    const char* what;
    std::vector<int> within;
    double common;
  };
  const Case cases[] = {{"4 levels, subject offsets", {4}, 0.0},
                        {"4 levels, subject and DC offsets", {4}, 5e4},
                        {"2 x 2, subject and DC offsets", {2, 2}, 5e4}};
  const int n = 16;
  struct Result {
    std::string what, effect;
    double f, df1, df2, p;
  };
  std::vector<Result> results;
  std::string statements = "cat(sprintf('%.17g\\n', c(";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double common = c.common;
    Design d{c.what, c.within, {}, n, [common](int s, int w) {
               return common + 1e4 * (1.0 + 9.0 * s / (n - 1.0)) + 0.4 * w + 0.6 * noise(s, w);
             }};
    QVornaRThreadDriver driver;
    analyse(driver, d);
    const int cells = withinCells(d);
    std::vector<std::vector<long double>> y(n, std::vector<long double>(cells));
    for (int s = 0; s < n; ++s)
      for (int w = 0; w < cells; ++w)
        y[s][w] = d.value(s, w);
    // {effect, SS, error SS, df1, df2}
    std::vector<std::tuple<std::string, long double, long double, double, double>> want;
    if (c.within.size() == 1) {
      long double grand = 0;
      std::vector<long double> subject(n, 0), cell(cells, 0);
      for (int s = 0; s < n; ++s)
        for (int w = 0; w < cells; ++w) {
          grand += y[s][w] / (n * cells);
          subject[s] += y[s][w] / cells;
          cell[w] += y[s][w] / n;
        }
      long double ss = 0, error = 0;
      for (int w = 0; w < cells; ++w)
        ss += n * (cell[w] - grand) * (cell[w] - grand);
      for (int s = 0; s < n; ++s)
        for (int w = 0; w < cells; ++w) {
          const long double e = y[s][w] - subject[s] - cell[w] + grand;
          error += e * e;
        }
      want.emplace_back("1", ss, error, cells - 1.0, (cells - 1.0) * (n - 1.0));
    } else {
      for (const auto& [name, signs] : std::vector<std::pair<std::string, std::vector<int>>>{
               {"1", {-1, -1, 1, 1}}, {"2", {-1, 1, -1, 1}}, {"1x2", {1, -1, -1, 1}}}) {
        std::vector<long double> contrast(n, 0);
        long double mean = 0;
        for (int s = 0; s < n; ++s) {
          for (int w = 0; w < 4; ++w)
            contrast[s] += signs[static_cast<std::size_t>(w)] * y[s][w];
          mean += contrast[s] / n;
        }
        long double error = 0;
        for (int s = 0; s < n; ++s)
          error += (contrast[s] - mean) * (contrast[s] - mean) / 4;
        want.emplace_back(name, n * mean * mean / 4, error, 1.0, n - 1.0);
      }
    }
    for (const auto& [name, ss, error, df1, df2] : want) {
      SCOPED_TRACE(name);
      const auto& st = effect(driver, name);
      const double f = static_cast<double>((ss / df1) / (error / df2));
      EXPECT_TRUE(relativelyClose(st[S::SS](0), static_cast<double>(ss), 1e-9))
          << st[S::SS](0) << " " << static_cast<double>(ss);
      EXPECT_TRUE(relativelyClose(st[S::ErrorSS](0), static_cast<double>(error), 1e-9))
          << st[S::ErrorSS](0) << " " << static_cast<double>(error);
      EXPECT_TRUE(relativelyClose(st[S::F](0), f, 1e-9)) << st[S::F](0) << " " << f;
      results.push_back({c.what, name, f, df1, df2, st[S::P](0)});
      statements += std::string(results.size() > 1 ? ", " : "") + "pf(" + exact(f) + ", " +
                    exact(df1) + ", " + exact(df2) + ", lower.tail = FALSE)";
    }
  }
  bool skip = false;
  const std::string out = runR("rmanovaedgesoffsets", statements + ")))\n", &skip);
  if (skip)
    GTEST_SKIP() << "Rscript (r-base-core) is not installed: scripts/setup.sh";
  std::istringstream in(out);
  for (const Result& r : results) {
    double p = 0.0;
    ASSERT_TRUE(static_cast<bool>(in >> p));
    EXPECT_TRUE(relativelyClose(r.p, p, 1e-9))
        << r.what << " " << r.effect << ": " << r.p << " " << p;
  }
}

// No error variance with an effect: the error SS exactly 0, F +inf, p 0 (rounding made the error
// SS -4.5e-13, F about -1e15 and p 1). Every subject 4.1, 5.3, 4.7, 6.2, also each plus its own
// offset (the same file listed for every subject), on one within factor and on 2 x 2 within
// through both paths. No variance at all: every SS 0, F and p NaN (0 / 0) instead of chance
// values from rounding (p 7e-8 at 0.1 everywhere, F -45, F 0 at 3.7).
TEST(RepeatedMeasuresAnovaEdges, NoErrorGivesInfiniteFAndNoVarianceNaN) {
  const double cell[] = {4.1, 5.3, 4.7, 6.2};
  std::vector<int> unequal(12, 1);
  for (int s = 7; s < 12; ++s)
    unequal[static_cast<std::size_t>(s)] = 2;
  const auto same = [&](int, int w) { return cell[w]; };
  const auto offset = [&](int s, int w) { return cell[w] + 0.37 * s + 10.0 * (s % 3); };
  const auto large = [&](int s, int w) { return cell[w] + 1500.0 * (s + 1) + 0.7 * s; };
  struct Case {
    Design design;
    bool effect; // true: error 0 with an effect; false: no variance at all
  };
  const Case cases[] = {
      {{"4 levels, every subject alike", {4}, {}, 16, same}, true},
      {{"4 levels, subjects with own offsets", {4}, {}, 16, offset}, true},
      {{"4 levels, subjects with large offsets", {4}, {}, 16, large}, true},
      {{"2 x 2, every subject alike", {2, 2}, {}, 16, same}, true},
      {{"2 x 2, own offsets", {2, 2}, {}, 16, offset}, true},
      {{"2 x 2, own offsets, general path", {2, 2}, {}, 16, offset, false}, true},
      {{"3 x 2 x groups at 0.1", {3, 2}, unequal, 12, [](int, int) { return 0.1; }}, false},
      {{"4 levels at 3.7", {4}, {}, 16, [](int, int) { return 3.7; }}, false},
      {{"2 x 2 at 0.1, general path", {2, 2}, {}, 8, [](int, int) { return 0.1; }, false}, false},
      {{"between only at 0.3", {}, unequal, 12, [](int, int) { return 0.3; }}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design.name);
    QVornaRThreadDriver driver;
    analyse(driver, c.design);
    const int cells = withinCells(c.design);
    double mean = 0.0;
    for (int w = 0; w < cells; ++w)
      mean += cell[w] / cells;
    for (const std::string& name : effectNames(driver)) {
      SCOPED_TRACE(name);
      const auto& st = effect(driver, name);
      if (!c.effect) {
        EXPECT_EQ(st[S::SS](0), 0.0);
        EXPECT_EQ(st[S::ErrorSS](0), 0.0);
        EXPECT_TRUE(std::isnan(st[S::F](0))) << st[S::F](0);
        EXPECT_TRUE(std::isnan(st[S::P](0))) << st[S::P](0);
        continue;
      }
      EXPECT_EQ(st[S::ErrorSS](0), 0.0);
      EXPECT_EQ(st[S::ErrorMS](0), 0.0);
      EXPECT_EQ(st[S::F](0), kInf);
      EXPECT_EQ(st[S::P](0), 0.0);
      // The effect's own SS as the closed form gives it.
      double ss = 0.0;
      if (cells == 4 && c.design.within.size() == 1) {
        for (int w = 0; w < 4; ++w)
          ss += c.design.subjects * (cell[w] - mean) * (cell[w] - mean);
      } else {
        const int a = name == "2" ? 0 : 1, b = name == "1" ? 0 : 1;
        double contrast = 0.0;
        for (int w = 0; w < 4; ++w)
          contrast += ((w / 2 * a + w % 2 * b) % 2 ? -1.0 : 1.0) * cell[w];
        ss = c.design.subjects * contrast * contrast / 4.0;
      }
      EXPECT_TRUE(relativelyClose(st[S::SS](0), ss, 1e-12)) << st[S::SS](0) << " " << ss;
    }
  }
}

// In a pointwise map (several chunks of points, an odd last one) a flat channel at 0.1 gives NaN
// at every point instead of spurious effects, a channel of one pattern for every subject (plus
// its own offset) F +inf and p 0, and every other point what the ANOVA of that point alone gives,
// to 1e-12 relative: 2 x 2 within (contrasts and the general path), 3 x 2 within x two unequal
// groups, between only.
TEST(RepeatedMeasuresAnovaEdges, PointwiseMapsKeepTheEdgesPointByPoint) {
  std::vector<int> unequal(12, 1);
  for (int s = 7; s < 12; ++s)
    unequal[static_cast<std::size_t>(s)] = 2;
  struct Case {
    const char* what;
    std::vector<int> within;
    std::vector<int> groups;
    int subjects;
    bool contrastPath;
  };
  const Case cases[] = {{"2 x 2", {2, 2}, {}, 10, true},
                        {"2 x 2, general path", {2, 2}, {}, 10, false},
                        {"3 x 2 x groups", {3, 2}, unequal, 12, true},
                        {"between only", {}, unequal, 12, true}};
  const arma::uword rows = 3, columns = 701;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Design d{c.what, c.within, c.groups, c.subjects, nullptr, c.contrastPath};
    const int cells = withinCells(d);
    std::mt19937 draws(7);
    std::normal_distribution<double> normal;
    QList<arma::Mat<double>> maps;
    for (int w = 0; w < cells; ++w)
      for (int s = 0; s < c.subjects; ++s) {
        arma::Mat<double> m(rows, columns);
        for (double& v : m)
          v = 3.0 + 0.5 * w + normal(draws);
        m.row(1).fill(0.1);                        // flat
        m.row(2).fill(1.3 * w + 0.37 * s + 100.0); // the same pattern, own offsets
        maps << m;
      }
    QVornaRThreadDriver driver;
    d.value = [&](int s, int w) { return maps[w * c.subjects + s](0, 0); };
    analyse(driver, d);
    driver.cellMatrices = maps;
    QString message;
    bool canceled = false;
    ASSERT_TRUE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1));
    for (const std::string& name : effectNames(driver)) {
      SCOPED_TRACE(name);
      const auto& st = effect(driver, name);
      bool hasWithin = false;
      for (std::size_t k = 0; k < name.size(); k += 2)
        hasWithin = hasWithin || name[k] - '0' <= static_cast<int>(c.within.size());
      for (arma::uword col = 0; col < columns; ++col) {
        EXPECT_TRUE(std::isnan(st[S::F](1, col)) && std::isnan(st[S::P](1, col))) << col;
        // The pattern row: no error within the subjects; where the pattern has no such effect
        // (the interactions of an additive pattern), no variance at all.
        if (!hasWithin)
          continue;
        EXPECT_EQ(st[S::ErrorSS](2, col), 0.0) << col;
        if (st[S::SS](2, col) > 0.0) {
          EXPECT_EQ(st[S::F](2, col), kInf) << col;
          EXPECT_EQ(st[S::P](2, col), 0.0) << col;
        } else {
          EXPECT_TRUE(std::isnan(st[S::F](2, col)) && std::isnan(st[S::P](2, col))) << col;
        }
      }
      // The main effect of the first within factor is in the pattern.
      if (name == "1") {
        EXPECT_GT(st[S::SS](2, 0), 0.0);
      }
    }
    // Regular points against the ANOVA of the point alone.
    for (arma::uword col : {arma::uword{0}, arma::uword{255}, arma::uword{512}, columns - 1}) {
      SCOPED_TRACE(col);
      QVornaRThreadDriver single;
      d.value = [&](int s, int w) { return maps[w * c.subjects + s](0, col); };
      analyse(single, d);
      for (const std::string& name : effectNames(driver)) {
        SCOPED_TRACE(name);
        for (int slot : {static_cast<int>(S::SS), static_cast<int>(S::ErrorSS),
                         static_cast<int>(S::F), static_cast<int>(S::P)}) {
          const double want = effect(single, name)[slot](0);
          EXPECT_TRUE(relativelyClose(effect(driver, name)[slot](0, col), want, 1e-12))
              << slot << ": " << effect(driver, name)[slot](0, col) << " " << want;
        }
      }
    }
  }
}

} // namespace rmanovaedgestest
