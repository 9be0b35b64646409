// Reductions along a chosen dimension, cumulative forms and matrix norms.
#include "matrix/matrixreductions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace vornaMatrix;

using vornaTest::kInf;
using vornaTest::kNaN;

#include "matrixreductions_fixtures.inc"

// Plain toolkit matrices pick the library's overloads.
static_assert(std::is_same_v<decltype(min_d(std::declval<Matrix_d&>(), 1)), Vector_d>);
// These calls sit inside decltype, so nothing runs and no matrix is built. An ambiguous overload
// or a different return type stops the compilation.
static_assert(std::is_same_v<decltype(sum_d(std::declval<Matrix_d&>(), 1)), Vector_d>);
static_assert(std::is_same_v<decltype(sort_d(std::declval<Matrix_d&>())), Matrix_d>);
static_assert(std::is_same_v<decltype(norm_d(std::declval<Matrix_d&>(), 3)), double>);

// Strict: 1 per column, 2 per row, anything else an empty column.
TEST(StrictDimension, ExtremesAndFloatStddev) {
  // NaN loses every comparison here, so the other element of its row or column wins: column (NaN,
  // 4) gives 4 for both extremes, and row (1, NaN) gives 1.
  const Matrix_d m{{1, kNaN}, {3, 4}}; // columns (1, 3) and (NaN, 4)
  // Columns are (2, 1) and (4, 1), rows (2, 4) and (1, 1). Dividing by N - 1, column (4, 1) has
  // mean 2.5 and squared deviations 2.25 + 2.25, hence sqrt(4.5); row (2, 4) gives sqrt(2).
  const Matrix_f mf = arma::conv_to<Matrix_f>::from(Matrix_d{{2, 4}, {1, 1}});
  // The results expected when no element wins a comparison: a maximum over nothing but NaN is
  // -DBL_MAX, and a minimum without rows is DBL_MAX. Callers cannot tell these from real elements
  // of that value.
  const double low = -DBL_MAX, big = DBL_MAX;
  struct Case {
    const char* name;
    std::function<Vector_d(int)> f;
    std::vector<double> perColumn, perRow;
    double rel;
  } cases[] = {
      {"min_d", [&](int d) { return min_d(m, d); }, {1, 4}, {1, 3}, 0},
      {"max_d", [&](int d) { return max_d(m, d); }, {3, 4}, {1, 4}, 0},
      {"max_d of a NaN column",
       [&](int d) {
         return max_d(Matrix_d{{kNaN, 1}, {kNaN, 2}}, d);
       },
       {low, 2},
       {1, 2},
       0},
      {"min_d without rows",
       [&](int d) { return min_d(Matrix_d(0, 3), d); },
       {big, big, big},
       {},
       0},
      {"max_d with positions",
       [&](int d) {
         // The list starts empty, so max_d has to size it itself.
         std::vector<int> pos;
         return max_d(&pos, m, d);
       },
       {3, 4},
       {1, 4},
       0},
      {"min_f",
       [&](int d) { return arma::conv_to<Vector_d>::from(min_f(mf, d)); },
       {1, 1},
       {2, 1},
       0},
      {"max_f",
       [&](int d) { return arma::conv_to<Vector_d>::from(max_f(mf, d)); },
       {2, 4},
       {4, 1},
       0},
      {"stddev_f",
       [&](int d) { return arma::conv_to<Vector_d>::from(stddev_f(mf, d, 0)); },
       {std::sqrt(0.5), std::sqrt(4.5)},
       {std::sqrt(2.0), 0},
       1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::expectColumn(c.f(1), c.perColumn, c.rel, "dim 1");
    vornaTest::expectColumn(c.f(2), c.perRow, c.rel, "dim 2");
    for (const int other : {0, 3, -1})
      EXPECT_EQ(c.f(other).n_elem, 0u) << "dim " << other;
  }
  // The matrices in the table are square or have no rows, so this 3 x 2 one shows that dim 2 gives
  // as many elements as there are rows.
  EXPECT_EQ(max_f(Matrix_f(3, 2, arma::fill::ones), 2).n_elem, 3u);
  // Without rows the float deviation is an empty column, whereas min_d on a 0 x 3 matrix still
  // returns three values.
  EXPECT_EQ(stddev_f(Matrix_f(0, 2), 1, 0).n_elem, 0u);
  EXPECT_EQ(vornaTest::thrownMessage([&] { stddev_f(mf, 1, 2); }),
            "stddev(): parameter 'norm_type' must be 0 or 1");
  EXPECT_EQ(stddev_f(Matrix_f(2, 0), 2, 5).n_elem, 0u); // no row reached, no error
}

TEST(StrictDimension, MaximaReportTheFirstPosition) {
  // Positions count from 0. Columns (1, 4) and (5, 2) peak at rows 1 and 0; rows (1, 5) and (4, 2)
  // peak at columns 1 and 0, so both directions expect {1, 0}.
  const Matrix_d n{{1, 5}, {4, 2}};
  // Three stale entries: the two-element comparisons below hold only if max_d resizes the list as
  // well as overwriting it.
  std::vector<int> pos{9, 9, 9};
  vornaTest::expectColumn(max_d(&pos, n, 1), {4, 5}, 0, "per column");
  EXPECT_EQ(pos, (std::vector<int>{1, 0}));
  vornaTest::expectColumn(max_d(&pos, n, 2), {5, 4}, 0, "per row");
  EXPECT_EQ(pos, (std::vector<int>{1, 0}));
  // All elements are negative, so a search that started from 0 would wrongly report 0.
  vornaTest::expectColumn(max_d(&pos, Matrix_d{{-3, -1}, {-5, -2}}, 2), {-1, -2}, 0, "negative");
  // In the tie (7, 7) the first position stays. In the all-NaN row nothing beats the starting
  // value, so position 0 comes with -DBL_MAX and marks no maximum.
  vornaTest::expectColumn(max_d(&pos, Matrix_d{{7, 7}, {7, kNaN}, {kNaN, kNaN}}, 2),
                          {7, 7, -DBL_MAX}, 0, "ties and NaN");
  EXPECT_EQ(pos, (std::vector<int>{0, 0, 0}));
  vornaTest::expectColumn(max_d(&pos, Matrix_d(0, 2), 1), {-DBL_MAX, -DBL_MAX}, 0, "no rows");
  EXPECT_EQ(pos, (std::vector<int>{0, 0}));
  // An unsupported dimension leaves the caller's positions as they were, so old positions must not
  // be read together with the empty result.
  pos = {7, 8};
  EXPECT_EQ(max_d(&pos, n, 5).n_elem, 0u);
  EXPECT_EQ(pos, (std::vector<int>{7, 8}));
}

// Columns-or-rows: 1 per column, anything else per row. Relative tolerance 1e-13 against numpy.
TEST(ColumnsOrRowsDimension, SumsMeansAndMediansMatchNumpy) {
  Matrix_d m = vornaTest::columnMajor(mData, mRows, mCols);
  const Matrix_d mnan = vornaTest::columnMajor(mn, mRows, mCols);
  Matrix_f mf = arma::conv_to<Matrix_f>::from(m);
  // The digit ending these fixture names counts axes from 0: the ...0 arrays are checked against
  // dim 1 (per column) and the ...1 arrays against dim 2 (per row).
  struct Case {
    const char* name;
    std::function<Vector_d(int)> f;
    const std::vector<double>& perColumn;
    const std::vector<double>& perRow;
    // The float variants get wider tolerances because their input is narrowed to float, which
    // keeps about seven decimal digits.
    double rel;
  } cases[] = {
      {"sum_d", [&](int d) { return sum_d(m, d); }, mSum0, mSum1, 1e-13},
      {"mean_d", [&](int d) { return mean_d(m, d); }, mMean0, mMean1, 1e-13},
      {"mean_f", [&](int d) { return arma::conv_to<Vector_d>::from(mean_f(mf, d)); }, mMean0,
       mMean1, 1e-5},
      {"nanmean_d", [&](int d) { return nanmean_d(mnan, d); }, mnNanmean0, mnNanmean1, 1e-13},
      {"median_d", [&](int d) { return median_d(m, d); }, mMedian0, mMedian1, 0},
      {"median_f", [&](int d) { return arma::conv_to<Vector_d>::from(median_f(mf, d)); }, mMedian0,
       mMedian1, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::expectColumn(c.f(1), c.perColumn, c.rel, "dim 1");
    for (const int other : {2, 0, 7, -1})
      vornaTest::expectColumn(c.f(other), c.perRow, c.rel, "dim " + std::to_string(other));
  }
}

TEST(ColumnsOrRowsDimension, EmptyMatricesAndNaN) {
  Matrix_d p{{1, 2}, {3, 4}};
  vornaTest::expectColumn(sum_d(p, 1), {4, 6}, 0, "sum");
  vornaTest::expectColumn(mean_d(p, 7), {1.5, 3.5}, 0, "mean per row");
  // With no rows there is nothing to add or count: the sum is 0, but the mean is 0 / 0 and so NaN,
  // one per column.
  Matrix_d noRows(0, 2);
  vornaTest::expectColumn(mean_d(noRows, 1), {kNaN, kNaN}, 0, "mean without rows");
  vornaTest::expectColumn(sum_d(noRows, 1), {0, 0}, 0, "sum without rows");
  vornaTest::expectColumn(nanmean_d(Matrix_d{{1, kNaN}, {3, 4}}, 1), {2, 4}, 0, "nanmean");
  // A column with nothing but NaN has no elements left to average and gives NaN. Infinity is not
  // skipped, so (inf, 1) averages to inf.
  vornaTest::expectColumn(nanmean_d(Matrix_d{{kNaN, kInf}, {kNaN, 1}}, 1), {kNaN, kInf}, 0,
                          "nanmean");
  vornaTest::expectColumn(sum_d(Matrix_d{{1, kNaN}, {3, 4}}, 2), {kNaN, 7}, 0, "sum NaN");

  Matrix_d odd{{1, 2}, {3, 4}, {5, 9}};
  vornaTest::expectColumn(median_d(odd, 1), {3, 4}, 0, "median");
  Matrix_d withNaN{{1, kNaN}, {3, 4}};
  // NaN has no place in a sorted order, so the median throws where sums and means pass NaN on.
  EXPECT_EQ(vornaTest::thrownMessage([&] { median_d(withNaN, 1); }), "median(): detected NaN");
  // The double and float medians differ on empty input: median_d returns an empty column, while
  // median_f throws as soon as it has to take the median of an empty row or column. With dim 1 and
  // no columns it takes none, so it returns an empty column.
  Matrix_d noRows3(0, 3), noCols3(3, 0);
  EXPECT_EQ(median_d(noRows3, 1).n_elem, 0u);
  EXPECT_EQ(median_d(noCols3, 2).n_elem, 0u);
  Matrix_f fNoRows(0, 3), fNoCols(3, 0);
  EXPECT_EQ(vornaTest::thrownMessage([&] { median_f(fNoRows, 1); }),
            "median(): object has no elements");
  EXPECT_EQ(vornaTest::thrownMessage([&] { median_f(fNoCols, 2); }),
            "median(): object has no elements");
  EXPECT_EQ(median_f(fNoCols, 1).n_elem, 0u);
}

// Cumulative: 1 down each column, 2 along each row, anything else all zeros.
TEST(CumulativeDimension, RunningSumsInEitherDirection) {
  const Matrix_d p{{1, 2}, {3, 4}};
  const Matrix_d m = vornaTest::columnMajor(mData, mRows, mCols);
  struct Case {
    const Matrix_d& in;
    int dim;
    Matrix_d expected;
  } cases[] = {
      {p, 1, {{1, 2}, {4, 6}}},
      {p, 2, {{1, 3}, {3, 7}}},
      {p, 3, {{0, 0}, {0, 0}}},
      {p, 0, {{0, 0}, {0, 0}}},
      {m, 1, vornaTest::columnMajor(mCumsum0, mRows, mCols)},
      {m, 2, vornaTest::columnMajor(mCumsum1, mRows, mCols)},
  };
  for (const Case& c : cases) {
    // The result keeps the input's shape even for an unsupported dimension, where it is filled
    // with zeros instead of being empty.
    const Matrix_d got = cumsum_d(c.in, c.dim);
    ASSERT_EQ(got.n_rows, c.expected.n_rows);
    ASSERT_EQ(got.n_cols, c.expected.n_cols);
    EXPECT_TRUE(arma::approx_equal(got, c.expected, "reldiff", 1e-13)) << "dim " << c.dim;
  }
  // A running sum cannot recover from NaN: 1, then 1 + NaN, then NaN + 3.
  const Matrix_d nan = cumsum_d(Matrix_d{{1, kNaN, 3}}, 2);
  EXPECT_EQ(nan(0, 0), 1);
  EXPECT_TRUE(std::isnan(nan(0, 1)) && std::isnan(nan(0, 2)));
}

// Zero-based (armadillo's): 1 per row, 0 per column (a one-column matrix only), else an error.
TEST(ZeroBasedDimension, FloatSumsAndStandardDeviations) {
  const Matrix_f pf{{1, 2}, {3, 4}};
  // Row (2, 4) has mean 3 and squared deviations adding up to 2: sqrt(2 / 1) with norm 0 and
  // sqrt(2 / 2) = 1 with norm 1. Row (1, 1) gives 0 both ways.
  const Matrix_d s{{2, 4}, {1, 1}};
  const Matrix_d m = vornaTest::columnMajor(mData, mRows, mCols);
  // A per-column reduction yields a 1 x n row. That fits a column vector when n is 1, so a
  // two-column matrix fails with this message.
  const char* layout = "Mat::init(): requested size is not compatible with column vector layout";
  struct Case {
    const char* name;
    std::function<Vector_d()> f;
    std::vector<double> expected; // empty with `error` set: the call throws `error`
    const char* error;
  } cases[] = {
      {"sum_f 1", [&] { return arma::conv_to<Vector_d>::from(sum_f(pf, 1)); }, {3, 7}, nullptr},
      {"sum_f 0 one column",
       [&] {
         return arma::conv_to<Vector_d>::from(sum_f(Matrix_f(Vector_f{1, 2, 4}), 0));
       },
       {7},
       nullptr},
      {"sum_f 0", [&] { return arma::conv_to<Vector_d>::from(sum_f(pf, 0)); }, {}, layout},
      {"sum_f 2",
       [&] { return arma::conv_to<Vector_d>::from(sum_f(pf, 2)); },
       {},
       "sum(): parameter 'dim' must be 0 or 1"},
      {"sum_f -1",
       [&] { return arma::conv_to<Vector_d>::from(sum_f(pf, -1)); },
       {},
       "sum(): parameter 'dim' must be 0 or 1"},
      {"stddev_d 1 0", [&] { return stddev_d(s, 1, 0); }, {std::sqrt(2.0), 0}, nullptr},
      {"stddev_d 1 1", [&] { return stddev_d(s, 1, 1); }, {1, 0}, nullptr},
      {"stddev_d 0 one column",
       [&] {
         return stddev_d(Matrix_d(Vector_d{1, 3}), 0, 0);
       },
       {std::sqrt(2.0)},
       nullptr},
      {"stddev_d 0 empty", [&] { return stddev_d(Matrix_d(), 0, 0); }, {}, nullptr},
      {"stddev_d 0", [&] { return stddev_d(s, 0, 0); }, {}, layout},
      {"stddev_d 1 without columns", [&] { return stddev_d(Matrix_d(2, 0), 1, 0); }, {}, layout},
      {"stddev_d 1 without rows", [&] { return stddev_d(Matrix_d(0, 2), 1, 0); }, {}, nullptr},
      {"stddev_d 2",
       [&] { return stddev_d(s, 2, 0); },
       {},
       "stddev(): parameter 'dim' must be 0 or 1"},
      {"stddev_d norm 2",
       [&] { return stddev_d(s, 2, 2); },
       {},
       "stddev(): parameter 'norm_type' must be 0 or 1"},
      {"stddev_d per row vs numpy, N - 1", [&] { return stddev_d(m, 1, 0); }, mRowStd0, nullptr},
      {"stddev_d per row vs numpy, N", [&] { return stddev_d(m, 1, 1); }, mRowStd1, nullptr},
      {"stddev_d single column",
       [&] {
         // Each row holds one element, and its deviation is 0 even when that element is NaN; N - 1
         // would otherwise divide by 0.
         return stddev_d(Matrix_d(Vector_d{kNaN, 2}), 1, 0);
       },
       {0, 0},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An expected error ends the case here, as there is no result to compare. Where both arguments
    // are bad, as in "stddev_d norm 2", the norm_type message is the one expected.
    if (c.error) {
      EXPECT_EQ(vornaTest::thrownMessage(c.f), c.error);
      continue;
    }
    vornaTest::expectColumn(c.f(), c.expected, 1e-13, "result");
  }
}

// The column-sweeping row deviation must round exactly as armadillo's own row walk, including
// rows that need armadillo's overflow-safe path.
TEST(ZeroBasedDimension, RowStddevMatchesArmadilloBitForBit) {
  std::mt19937 gen(11);
  std::normal_distribution<double> noise(3.0, 2.0);
  // Widths must be at least 6, because x(3, 5) is written below. Odd and even counts are both
  // present, so a loop taking elements in pairs is tried with and without a leftover.
  for (const int cols : {7, 8, 1001}) {
    Matrix_d x(5, cols);
    for (double& v : x)
      v = noise(gen);
    // 1.7e308 + 1.7e308 exceeds DBL_MAX, about 1.8e308, although the elements themselves are
    // finite.
    x(1, 3) = 1.7e308; // a row whose plain sum overflows
    x(1, 4) = 1.7e308;
    x(2, 2) = kNaN;
    x(3, 5) = kInf;
    for (const int norm : {0, 1}) {
      const Vector_d ours = stddev_d(x, 1, norm);
      // Armadillo takes the norm type before the dimension, the reverse of stddev_d.
      const Vector_d theirs = arma::stddev(x, norm, 1);
      ASSERT_EQ(ours.n_elem, theirs.n_elem);
      // Tolerance 0 because a different order of additions can already change the last bit.
      for (arma::uword r = 0; r < ours.n_elem; ++r)
        EXPECT_TRUE(vornaTest::nearRel(ours[r], theirs[r], 0)) << cols << " columns, row " << r;
    }
  }
}

TEST(FloatStddev, PerColumnAndPerRowMatchNumpy) {
  const Matrix_f mf = arma::conv_to<Matrix_f>::from(vornaTest::columnMajor(mData, mRows, mCols));
  // In these fixture names the digit is the norm type, not an axis: 0 divides by N - 1 and 1 by N.
  vornaTest::expectColumn(stddev_f(mf, 1, 0), mfColStd0, 1e-5, "per column");
  vornaTest::expectColumn(stddev_f(mf, 2, 1), mfRowStd1, 1e-5, "per row");
}

TEST(MatrixNorms, KindsOfRealAndComplexMatrices) {
  const Matrix_d m = vornaTest::columnMajor(mData, mRows, mCols);
  Matrix_c mc(mcRows, mcCols);
  // Linear indexing runs down the columns, so mcRe and mcIm must be stored column by column.
  for (arma::uword i = 0; i < mc.n_elem; ++i)
    mc[i] = {mcRe[i], mcIm[i]};
  // Kind 1 is the largest column sum of magnitudes: {{1, -2}, {3, 4}} gives max(4, 6) = 6. A NaN
  // sum loses the comparison, which leaves 3 from column (1, 2), and without columns the starting
  // value -DBL_MAX remains. Kind 3 is the root of the summed squares, sqrt(1 + 4 + 9 + 16), and is
  // 0 when empty. Kinds 0 and 4 give 0.
  struct Case {
    const char* name;
    double got, expected, rel;
  } cases[] = {
      {"real 1", norm_d(m, 1), mNorm1, 1e-13},
      {"real 2", norm_d(m, 2), mNorm2, 1e-12},
      {"real 3", norm_d(m, 3), mNormFro, 1e-13},
      {"complex 1", norm_c(mc, 1), mcNorm1, 1e-13},
      {"complex 2", norm_c(mc, 2), mcNorm2, 1e-12},
      {"complex 3", norm_c(mc, 3), mcNormFro, 1e-13},
      {"small 1", norm_d(Matrix_d{{1, -2}, {3, 4}}, 1), 6, 0},
      {"small 3", norm_d(Matrix_d{{1, -2}, {3, 4}}, 3), std::sqrt(30.0), 1e-15},
      {"kind 4", norm_d(m, 4), 0, 0},
      {"kind 0", norm_c(mc, 0), 0, 0},
      {"empty 2", norm_d(Matrix_d(), 2), -DBL_MAX, 0},
      {"no columns 1", norm_d(Matrix_d(3, 0), 1), -DBL_MAX, 0},
      {"empty 3", norm_d(Matrix_d(), 3), 0, 0},
      {"NaN 2", norm_d(Matrix_d{{1, kNaN}}, 2), kNaN, 0},
      {"infinite 2", norm_d(Matrix_d{{1, -kInf}}, 2), kInf, 0},
      {"NaN column skipped by 1", norm_d(Matrix_d{{1, kNaN}, {2, 0}}, 1), 3, 0},
  };
  // For the "NaN 2" case to pass, nearRel has to accept NaN against NaN, which a plain == would
  // reject.
  for (const Case& c : cases)
    EXPECT_TRUE(vornaTest::nearRel(c.got, c.expected, c.rel)) << c.name << ": " << c.got;
  // A wide matrix: the Frobenius norm must not build an n_cols x n_cols product.
  const Matrix_d wide(2, 200000, arma::fill::ones);
  // The 2 x 200000 ones add up to 400000. A 200000 x 200000 product of doubles would need about
  // 320 GB.
  EXPECT_DOUBLE_EQ(norm_d(wide, 3), std::sqrt(400000.0));
}

} // namespace
