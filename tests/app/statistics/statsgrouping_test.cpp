// Cell statistics of the in-program graphs: the worked example, labels, refusals, error-bar
// types against R's aggregate and qt, row selection, and the panel arrays of three and four
// grouping factors.
#include "statistics/statsgrouping.h"

#include "dialogs/calculate/factorialdesign.h"
#include "statistics/qvornarthreaddriver.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace {

namespace S = QVornaDataProcessing;
using S::CellSelector;
using S::DataFrame;

const std::string kCellStatsFixtures = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL).toStdString();

// Columns subject, A, B, dv; A's levels are named low and high.
DataFrame workedCellExample() {
  DataFrame frame;
  frame.columnNames = {"subject", "A", "B", "dv"};
  frame.columnLevels = {{}, {"low", "high"}, {}, {}};
  // The cells hold 2 and 4 for (low, 1), 4 and 8 for (low, 2), 6 and 8 for (high, 1). No row has
  // (high, 2), so the example also covers an empty cell. The tests below rely on this row order
  // when they change single values.
  frame.values = {{1, 1, 1, 2.0}, {1, 1, 2, 4.0}, {1, 2, 1, 6.0},
                  {2, 1, 1, 4.0}, {2, 1, 2, 8.0}, {2, 2, 1, 8.0}};
  return frame;
}

// Gathers what one call of calcGroupedMeans returns and fills, so that a test can check the
// values, labels and refusal together.
struct GroupedCells {
  arma::mat means, upper, lower;
  QStringList vert, horz;
  bool error = false;
  QString text;
};

GroupedCells groupCells(const DataFrame& frame, const QStringList& vert, const QStringList& horz,
                        int type, const QList<CellSelector>& selectors = {}) {
  GroupedCells g;
  // The members g.vert and g.horz receive the level labels, whereas the parameters vert and horz
  // name the columns to group by.
  g.means = S::calcGroupedMeans(frame, g.error, g.text, g.upper, g.lower, g.vert, g.horz, vert,
                                horz, type, 1.0, selectors);
  return g;
}

void expectCellMatrix(const arma::mat& got, const arma::mat& want) {
  // A failed ASSERT leaves this helper but not the calling test. The sizes must agree first,
  // because the loop below runs through both matrices with one linear index, column by column: in
  // a 2 x 2 matrix, k = 2 is row 0, column 1.
  ASSERT_EQ(got.n_rows, want.n_rows);
  ASSERT_EQ(got.n_cols, want.n_cols);
  for (arma::uword k = 0; k < got.n_elem; ++k)
    EXPECT_TRUE(vornaTest::nearRel(got(k), want(k), 1e-12)) << k << ": " << got(k);
}

TEST(CellStatistics, WorkedExample) {
  const GroupedCells g = groupCells(workedCellExample(), {"A"}, {"B"}, 1);
  ASSERT_FALSE(g.error) << g.text.toStdString();
  // Type 1 is the standard deviation with n - 1: 2 and 4 around 3 give sqrt(2 / 1), 4 and 8 around
  // 6 give sqrt(8 / 1).
  const double r2 = std::sqrt(2.0), r8 = std::sqrt(8.0);
  // Rows are the levels of A, columns those of B. The cell without data reads 0 in the means and
  // in both bounds, so a 0 here does not tell an empty cell from a true mean of 0.
  expectCellMatrix(g.means, {{3, 6}, {7, 0}});
  expectCellMatrix(g.upper, {{3 + r2, 6 + r8}, {7 + r2, 0}});
  expectCellMatrix(g.lower, {{3 - r2, 6 - r8}, {7 - r2, 0}});
  EXPECT_EQ(g.vert, QStringList({"low", "high"}));
  // B has no level names, so its numbers serve as labels.
  EXPECT_EQ(g.horz, QStringList({"1", "2"}));
}

TEST(CellStatistics, TwoVerticalFactorsJoinTheirLabels) {
  GroupedCells g = groupCells(workedCellExample(), {"A", "B"}, {}, 0);
  ASSERT_FALSE(g.error);
  // Vertical factors alone give one column with a row for each combination that occurs: high-2 has
  // no data and gets no row, unlike the empty cell of the crossed table above.
  expectCellMatrix(g.means, arma::mat({3, 6, 7}).t());
  EXPECT_EQ(g.vert, QStringList({"low-1", "low-2", "high-1"}));
  EXPECT_TRUE(g.horz.isEmpty());
  // Labels are appended, not replaced.
  g.means = S::calcGroupedMeans(workedCellExample(), g.error, g.text, g.upper, g.lower, g.vert,
                                g.horz, {"A", "B"}, {}, 0, 1.0, {});
  // Three labels from the first call and three from the second, so a caller that reuses its lists
  // must clear them first.
  EXPECT_EQ(g.vert.size(), 6);
}

TEST(CellStatistics, Refusals) {
  DataFrame nine = workedCellExample();
  // 9 is the highest level number accepted; the next frame puts 10 in the same column to cross the
  // limit.
  nine.values(0, 2) = 9;
  DataFrame ten = workedCellExample();
  ten.values(5, 2) = 10;
  DataFrame noSubject = workedCellExample();
  // Column names are compared with case. The renamed column may be used as a factor, but the table
  // then lacks the subject column the calculation needs, and that is what the message reports.
  noSubject.columnNames[0] = "Subject";
  DataFrame missingLevel = workedCellExample();
  // Row 3, column 1 is a level of A, not a measured value: a gap in a grouping column is refused,
  // while a gap in dv is left out of the mean.
  missingLevel.values(3, 1) = std::nan("");
  struct Case {
    const char* what;
    DataFrame frame;
    QStringList vert, horz;
    QString text; // empty: accepted
  } cases[] = {
      {"level 9", nine, {"A"}, {"B"}, {}},
      {"level 10", ten, {"A"}, {"B"}, "factors with more than 9 gradations are not supported!"},
      {"subject vertical",
       workedCellExample(),
       {"subject"},
       {},
       "explicit collapsing by subject is not allowed!"},
      {"subject horizontal",
       workedCellExample(),
       {"A"},
       {"subject"},
       "explicit collapsing by subject is not allowed!"},
      {"Subject is a factor", noSubject, {"Subject"}, {}, "unknown grouping variable: subject"},
      {"first unknown", workedCellExample(), {"X"}, {"Y"}, "unknown grouping variable: X"},
      {"horizontal unknown", workedCellExample(), {"A"}, {"b"}, "unknown grouping variable: b"},
      {"missing level", missingLevel, {"A"}, {"B"}, "missing value in grouping variable: A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupedCells g;
    // Filled beforehand so that the checks below can tell an output that was emptied from one that
    // was left alone.
    g.vert = {"kept"};
    g.upper = arma::mat(2, 2, arma::fill::ones);
    g.means = S::calcGroupedMeans(c.frame, g.error, g.text, g.upper, g.lower, g.vert, g.horz,
                                  c.vert, c.horz, 0, 1.0, {});
    EXPECT_EQ(g.error, !c.text.isEmpty());
    EXPECT_EQ(g.text, c.text);
    // An accepted frame fills its outputs, so the checks below hold for refusals alone: the
    // matrices are emptied, the labels stay as they were.
    if (c.text.isEmpty())
      continue;
    EXPECT_TRUE(g.means.is_empty() && g.upper.is_empty() && g.lower.is_empty());
    EXPECT_EQ(g.vert, QStringList({"kept"}));
  }
}

TEST(CellStatistics, MissingValuesAndSingleRows) {
  DataFrame frame = workedCellExample();
  frame.values(3, 3) = std::nan(""); // cell (low, 1) keeps one known value: 2
  const GroupedCells g = groupCells(frame, {"A"}, {"B"}, 2);
  ASSERT_FALSE(g.error);
  EXPECT_EQ(g.means(0, 0), 2.0);
  // One value leaves no degrees of freedom for a confidence interval, so the bounds are NaN
  // although the mean is known.
  EXPECT_TRUE(std::isnan(g.upper(0, 0)) && std::isnan(g.lower(0, 0)));
  // t(0.975, 1) = 12.7062...
  EXPECT_NEAR(g.upper(0, 1) - g.means(0, 1), 12.706204736174707 * std::sqrt(8.0) / std::sqrt(2.0),
              1e-9);
}

TEST(CellStatistics, SelectorsRestrictTheRows) {
  const DataFrame frame = workedCellExample();
  // A row must meet both selectors: B = 1 and subject = 2 leave the values 4 for low and 8 for
  // high.
  const GroupedCells g = groupCells(frame, {"A"}, {}, 0, {{"B", 1}, {"subject", 2}});
  ASSERT_FALSE(g.error);
  expectCellMatrix(g.means, arma::mat({4, 8}).t());
  // A selection that matches no row is no error; it gives a matrix of no rows and one column, and
  // no labels.
  const GroupedCells none = groupCells(frame, {"A"}, {"B"}, 0, {{"B", 3}});
  EXPECT_FALSE(none.error);
  EXPECT_EQ(none.means.n_rows, 0u);
  EXPECT_EQ(none.means.n_cols, 1u);
  EXPECT_TRUE(none.vert.isEmpty() && none.horz.isEmpty());
  EXPECT_EQ(S::selectCellRows(frame, {{"A", 2}}).n_rows, 2u);
}

// Every cell of a random three-factor table, all three error-bar types, against R.
TEST(CellStatistics, ArraysMatchAggregate) {
  DataFrame frame;
  QString error;
  ASSERT_TRUE(S::readDataFrame(&frame, &error,
                               QString::fromStdString(kCellStatsFixtures + "/cellstats_data.txt")));
  // The graph code gives numeric factor columns their level names before grouping.
  for (const char* name : {"A", "B", "C"}) {
    const qsizetype c = frame.columnNames.indexOf(name);
    frame.columnLevels[c] =
        name == std::string("B") ? QStringList{"1", "2", "3"} : QStringList{"1", "2"};
  }
  std::ifstream in(kCellStatsFixtures + "/cellstats_reference.txt");
  std::string header;
  // The header line has to be taken off first, or the numeric reads below would fail at once.
  std::getline(in, header);
  struct Want {
    // The half widths are stored in the order of the type codes, so half[type] picks the one to
    // compare.
    double mean, half[3];
  };
  std::map<std::tuple<int, int, int>, Want> want;
  int a, b, c;
  double mean, se, sd, ci;
  while (in >> a >> b >> c >> mean >> se >> sd >> ci)
    want[{a, b, c}] = {mean, {se, sd, ci}};
  // The loop above also stops at text it cannot parse, and repeated keys overwrite each other; 2 *
  // 3 * 2 = 12 distinct cells show that the whole reference was read.
  ASSERT_EQ(want.size(), 12u);

  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    bool failed = false;
    // The arrays start without elements and the call gives them their shape.
    boost::multi_array<double, 3> m(boost::extents[0][0][0], boost::fortran_storage_order());
    auto up = m, low = m;
    QStringList vert, horz, layer;
    S::fillGroupingArrays3d(frame, &failed, &error, &m, &up, &low, &vert, &horz, &layer, "A", "B",
                            "C", type, 1.0);
    ASSERT_FALSE(failed) << error.toStdString();
    ASSERT_EQ(m.shape()[0] * m.shape()[1] * m.shape()[2], 12u);
    EXPECT_EQ(horz, QStringList({"1", "2", "3"}));
    EXPECT_EQ(layer, QStringList({"1", "2"}));
    for (const auto& [key, w] : want) {
      // The reference counts levels from 1, the arrays from 0.
      const auto [i, j, l] = key;
      EXPECT_TRUE(vornaTest::nearRel(m[i - 1][j - 1][l - 1], w.mean, 1e-8));
      // The distance from the mean is compared rather than the bound, so the relative tolerance
      // applies to the half width itself.
      EXPECT_TRUE(vornaTest::nearRel(up[i - 1][j - 1][l - 1] - w.mean, w.half[type], 1e-8));
      EXPECT_TRUE(vornaTest::nearRel(w.mean - low[i - 1][j - 1][l - 1], w.half[type], 1e-8));
    }
  }
}

TEST(GroupingArrays, FourFactorsPanelOrderAndLabels) {
  // subject, V, H, L (2 levels), S (3 levels), dv = 100 L + 10 S + V: every panel says where it is.
  DataFrame frame;
  frame.columnNames = {"subject", "V", "H", "L", "S", "dv"};
  frame.columnLevels = {{}, {"v1", "v2"}, {"h1"}, {"l1", "l2"}, {"s1", "s2", "s3"}, {}};
  // Each combination gets a single row, so a cell's mean is its dv exactly: L = 2, S = 3, V = 1
  // gives 231.
  std::vector<arma::rowvec> rows;
  for (int l = 1; l <= 2; ++l)
    for (int s = 1; s <= 3; ++s)
      for (int v = 1; v <= 2; ++v)
        rows.push_back({1, double(v), 1, double(l), double(s), 100.0 * l + 10.0 * s + v});
  frame.values.set_size(rows.size(), 6);
  for (size_t r = 0; r < rows.size(); ++r)
    frame.values.row(r) = rows[r];

  bool failed = false;
  QString error;
  boost::multi_array<double, 4> m(boost::extents[0][0][0][0], boost::fortran_storage_order());
  auto up = m, low = m;
  QStringList vert, horz, layer, stack;
  S::fillGroupingArrays4d(frame, &failed, &error, &m, &up, &low, &vert, &horz, &layer, &stack, "V",
                          "H", "L", "S", 0, 1.0);
  ASSERT_FALSE(failed) << error.toStdString();
  EXPECT_EQ(vert, QStringList({"v1", "v2"}));
  EXPECT_EQ(horz, QStringList({"h1"}));
  EXPECT_EQ(layer, QStringList({"l1", "l2"}));
  EXPECT_EQ(stack, QStringList({"s1", "s2", "s3"}));
  // The indices follow the order vertical, horizontal, layer, stack. The digits of a value show a
  // swapped pair: m[0][0][1][2] must be 200 + 30 + 1 = 231.
  for (int l = 0; l < 2; ++l)
    for (int s = 0; s < 3; ++s)
      for (int v = 0; v < 2; ++v)
        EXPECT_EQ(m[v][0][l][s], 100.0 * (l + 1) + 10.0 * (s + 1) + v + 1);

  // A missing factor is named by its role; the arrays are emptied.
  const struct {
    // The names stand in the order of the roles. The last case differs from the column S in case
    // alone and must still be refused.
    QString names[4];
    const char* text;
  } missing[] = {{{"X", "H", "L", "S"}, "vert grouping factor not found"},
                 {{"V", "X", "L", "S"}, "horz grouping factor not found"},
                 {{"V", "H", "X", "S"}, "layer grouping factor not found"},
                 {{"V", "H", "L", "s"}, "stack grouping factor not found"}};
  for (const auto& c : missing) {
    // Reset for each case, so that a true afterwards comes from this call and not from the one
    // before.
    failed = false;
    S::fillGroupingArrays4d(frame, &failed, &error, &m, &up, &low, &vert, &horz, &layer, &stack,
                            c.names[0], c.names[1], c.names[2], c.names[3], 0, 1.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, QString::fromLatin1(c.text));
    EXPECT_EQ(m.num_elements(), 0u);
  }
}

TEST(GroupingArrays, LevelsBeyondTheLabelsAreCut) {
  // V holds three levels but names two: the plane keeps its two rows.
  DataFrame frame = workedCellExample();
  // Names, levels and values are all replaced together, so nothing of the worked example remains.
  frame.columnNames = {"subject", "V", "L", "dv"};
  frame.columnLevels = {{}, {"a", "b"}, {"x"}, {}};
  frame.values = {{1, 1, 1, 1.0}, {1, 2, 1, 2.0}, {1, 3, 1, 3.0}};
  bool failed = false;
  QString error;
  boost::multi_array<double, 3> m(boost::extents[0][0][0], boost::fortran_storage_order());
  auto up = m, low = m;
  QStringList vert, horz, layer;
  // V serves as both the vertical and the horizontal factor, so only cells with equal indices can
  // have data.
  S::fillGroupingArrays3d(frame, &failed, &error, &m, &up, &low, &vert, &horz, &layer, "V", "V",
                          "L", 0, 1.0);
  ASSERT_FALSE(failed);
  ASSERT_EQ(m.shape()[0], 2u);
  EXPECT_EQ(m[0][0][0], 1.0);
  // The diagonal holds the values of levels 1 and 2; the third row of the table, with V = 3, has
  // no place in the plane.
  EXPECT_EQ(m[1][1][0], 2.0);
  // No row can have V = 2 and V = 1 at once, so this cell is empty and reads 0.
  EXPECT_EQ(m[1][0][0], 0.0);
}

TEST(GroupingLookups, FactorIndexAndDesignCells) {
  // G occurs twice to show that the first match counts; the lookup respects case and gives -1 for
  // an unknown name or an empty list.
  QList<S::AnovaFactor> factors(3);
  factors[0].name = "G";
  factors[1].name = "A";
  factors[2].name = "G";
  EXPECT_EQ(S::indexOfAnovaFactor(factors, "G"), 0);
  EXPECT_EQ(S::indexOfAnovaFactor(factors, "A"), 1);
  EXPECT_EQ(S::indexOfAnovaFactor(factors, "g"), -1);
  EXPECT_EQ(S::indexOfAnovaFactor({}, "G"), -1);

  FactorialDesign design;
  design.NIntervals = 4;
  design.NSensorGroups = 3;
  design.SecondCustomWithinName = "Condition";
  design.SecondCustomWithinNCells = 5;
  design.FirstBetweenName = "Group";
  design.FirstBetweenNCells = 2;
  // The names interval and sensorgroup take their counts from NIntervals and NSensorGroups; the
  // other factors are found by the names set above.
  EXPECT_EQ(design.nCellsOfFactor("interval"), 4);
  EXPECT_EQ(design.nCellsOfFactor("sensorgroup"), 3);
  EXPECT_EQ(design.nCellsOfFactor("Condition"), 5);
  EXPECT_EQ(design.nCellsOfFactor("Group"), 2);
  // The lookup respects case, and an unknown name gives 0 cells, not -1 as the index lookup does.
  EXPECT_EQ(design.nCellsOfFactor("group"), 0);
}

} // namespace
