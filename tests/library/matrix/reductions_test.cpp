// Column reductions: extremes, norms, products, statistics, differences and NaN-ignoring forms.
#include "matrix/reductions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace vornaMatrix;

using vornaTest::kInf;
using vornaTest::kNaN;

#include "reductions_fixtures.inc"

Vector_d col(const std::vector<double>& v) { return Vector_d(v); }

// The library's overloads, not armadillo's templates, are picked for plain toolkit columns.
static_assert(std::is_same_v<decltype(min_d(std::declval<Vector_d&>())), double>);
// With two columns the same name must select the element-by-element form, which shows in the
// return type: Vector_d here, double for one column. The arguments are non-const lvalues because a
// generic template taking T& would then match better than a function taking const Vector_d&.
static_assert(std::is_same_v<decltype(max_d(std::declval<Vector_d&>(), std::declval<Vector_d&>())),
                             Vector_d>);
static_assert(std::is_same_v<decltype(mean_d(std::declval<Vector_d&>())), double>);
static_assert(std::is_same_v<decltype(sort_d(std::declval<Vector_d&>())), Vector_d>);
static_assert(std::is_same_v<decltype(norm_d(std::declval<Vector_d&>(), 2)), double>);

// Each search starts from DBL_MAX or -DBL_MAX with position -1, and only a strictly better element
// replaces it. For {big, big} the minimum is therefore big with position -1, since big < big is
// false, while the maximum is found at 0. {-inf, -inf} gives a maximum of -DBL_MAX at -1 for the
// same reason, and a NaN loses every comparison.
TEST(ColumnExtremes, SkipNaNKeepFirstPositionAndFallBackToStartValues) {
  const double big = DBL_MAX, low = -DBL_MAX;
  struct Case {
    std::vector<double> x;
    double min;
    int minPos;
    double max;
    int maxPos;
  } cases[] = {
      {{3, kNaN, 1, 1}, 1, 2, 3, 0},    {{}, big, -1, low, -1},
      {{kNaN, kNaN}, big, -1, low, -1}, {{-kInf, -kInf}, -kInf, 0, low, -1},
      {{big, big}, big, -1, big, 0},    {{kNaN, 2, -5, 7, 7, -5}, -5, 2, 7, 3},
  };
  for (const Case& c : cases) {
    const Vector_d x = col(c.x);
    // No case expects 99, so a call that leaves the position unwritten is caught, including where
    // -1 is the right answer.
    int minPos = 99, maxPos = 99;
    EXPECT_EQ(min_d(x), c.min);
    EXPECT_EQ(max_d(x), c.max);
    EXPECT_EQ(min_d(&minPos, x), c.min);
    EXPECT_EQ(max_d(&maxPos, x), c.max);
    EXPECT_EQ(minPos, c.minPos) << "min of case with " << c.x.size() << " elements";
    EXPECT_EQ(maxPos, c.maxPos) << "max of case with " << c.x.size() << " elements";
  }
  // The float forms start from FLT_MAX and -FLT_MAX, not from the double limits.
  EXPECT_EQ(min_f(Vector_f{std::nanf(""), 2.0f}), 2.0f);
  EXPECT_EQ(max_f(Vector_f()), -FLT_MAX);
  EXPECT_EQ(min_f(Vector_f()), FLT_MAX);
  EXPECT_EQ(max_f(Vector_f{1.0f, std::nanf(""), 4.0f}), 4.0f);
}

TEST(ColumnExtremes, OverAllElementsOfAMatrix) {
  // With only negative elements, a maximum search that started at 0 would wrongly return 0.
  const Matrix_d negative{{-4, -2}, {-3, -9}};
  EXPECT_EQ(maxall_d(negative), -2);
  EXPECT_EQ(minall_d(negative), -9);
  EXPECT_EQ(maxall_d(Matrix_d()), -DBL_MAX);
  // A 0 x 5 matrix has columns but no elements, so it must give the start value just as the 0 x 0
  // one does.
  EXPECT_EQ(minall_d(Matrix_d(0, 5)), DBL_MAX);
  EXPECT_EQ(maxall_d(Matrix_d{{kNaN, 1}, {0, kNaN}}), 1);
}

// The end e is exclusive and bounds outside the column are cut to it, so -3..10 covers all four
// elements. An empty segment returns x[s]: 2..2 gives 2 and 3..1 gives 7. A segment that holds
// only NaN, such as 1..2, is not empty and gives the start value instead.
TEST(SegmentExtremes, ClampBoundsAndReadTheStartOfAnEmptySegment) {
  const Vector_d x{5, kNaN, 2, 7};
  struct Case {
    bool max;
    int s, e;
    double expected;
  } cases[] = {
      {false, -3, 10, 2},     {true, -3, 10, 7},      {true, 2, 2, 2},  {false, 3, 1, 7},
      {true, 1, 2, -DBL_MAX}, {false, 1, 2, DBL_MAX}, {false, 0, 2, 5}, {true, 1, 3, 2},
  };
  for (const Case& c : cases) {
    const double got = c.max ? segmentmax_d(x, c.s, c.e) : segmentmin_d(x, c.s, c.e);
    EXPECT_EQ(got, c.expected) << (c.max ? "max " : "min ") << c.s << ".." << c.e;
  }
  EXPECT_TRUE(std::isnan(segmentmax_d(x, 1, 1))); // the element at s itself
  // An empty column gives NaN whatever the bounds are; the start index 9 is not reported as out of
  // range.
  EXPECT_TRUE(std::isnan(segmentmin_d(Vector_d(), 9, 3)));
  EXPECT_THROW(segmentmin_d(x, 9, 3), std::out_of_range);
  // Index 4 is the first one past the end. The start is not pulled back to the last element, so
  // reading x[s] for the empty segment throws.
  EXPECT_THROW(segmentmax_d(x, 4, 4), std::out_of_range);
}

// The element of b is taken only when it compares strictly better, so any comparison with NaN
// keeps the element of a. Position 1 stays NaN although b holds 5, and position 2 stays 3 although
// b holds NaN. Extra elements in b are ignored, but a shorter b throws.
TEST(PairwiseExtremes, FirstOperandShapesResultAndWinsTiesAndNaN) {
  const Vector_d a{1, kNaN, 3};
  vornaTest::expectColumn(max_d(a, Vector_d{2, 5, kNaN}), {2, kNaN, 3}, 0, "max");
  vornaTest::expectColumn(min_d(a, Vector_d{2, 5, kNaN}), {1, kNaN, 3}, 0, "min");
  vornaTest::expectColumn(max_d(a, Vector_d{0, 0, 9, 100}), {1, kNaN, 9}, 0, "longer b");
  EXPECT_THROW(max_d(a, Vector_d{1, 2}), std::out_of_range);
  EXPECT_THROW(min_d(a, Vector_d()), std::out_of_range);
  EXPECT_EQ(max_d(Vector_d(), Vector_d()).n_elem, 0u);

  // b with an extra row: elements are matched by (row, column), not by storage position.
  const Matrix_d ma{{1, 8}, {6, 2}};
  // Storage is column by column, so the third stored element of mb is 100 while that of ma is 8.
  // Matching by storage position would put 100 at (0, 1) instead of 8.
  const Matrix_d mb{{5, 0}, {0, 9}, {100, 100}};
  const Matrix_d mx = max_d(ma, mb);
  const Matrix_d mn = min_d(ma, mb);
  EXPECT_TRUE(arma::approx_equal(mx, Matrix_d{{5, 8}, {6, 9}}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(mn, Matrix_d{{1, 0}, {0, 2}}, "absdiff", 0.0));
  // Here b lacks a column, and in the next line a row; both must throw because a sets the range
  // that is read.
  EXPECT_THROW(max_d(ma, Matrix_d(2, 1, arma::fill::zeros)), std::out_of_range);
  EXPECT_THROW(min_d(ma, Matrix_d(1, 2, arma::fill::zeros)), std::out_of_range);
}

// Relative tolerance 1e-13 against numpy (summation order differs).
TEST(ColumnStatistics, MatchNumpyOnOddAndEvenLengths) {
  // The vectors are held by reference, which works because the fixtures live at namespace scope
  // and outlast the table.
  struct Case {
    const char* name;
    const std::vector<double>& x;
    double mean, std0, std1, median;
    const std::vector<double>& cumsum;
    const std::vector<double>& diff;
    // In the order p = 1, 2, 3, -1, which must stay the same as in ps below.
    double norms[4];
  } cases[] = {
      {"odd",
       odd,
       oddMean,
       oddStd0,
       oddStd1,
       oddMedian,
       oddCumsum,
       oddDiff,
       {oddNorm1, oddNorm2, oddNorm3, oddNormM1}},
      {"even",
       even,
       evenMean,
       evenStd0,
       evenStd1,
       evenMedian,
       evenCumsum,
       evenDiff,
       {evenNorm1, evenNorm2, evenNorm3, evenNormM1}},
  };
  const double rel = 1e-13;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector_d x = col(c.x);
    EXPECT_TRUE(vornaTest::nearRel(mean_d(x), c.mean, rel));
    // Flag 1 divides by n (numpy ddof=0); every other flag by n - 1.
    EXPECT_TRUE(vornaTest::nearRel(stddev_d(x, 1), c.std0, rel));
    EXPECT_TRUE(vornaTest::nearRel(stddev_d(x, 0), c.std1, rel));
    EXPECT_TRUE(vornaTest::nearRel(stddev_d(x, 7), c.std1, rel));
    EXPECT_TRUE(vornaTest::nearRel(median_d(x), c.median, 0));
    vornaTest::expectColumn(cumsum_d(x), c.cumsum, rel, "cumsum");
    vornaTest::expectColumn(diff_d(x, false), c.diff, 0, "diff");
    const int ps[] = {1, 2, 3, -1};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(vornaTest::nearRel(norm_d(x, ps[i]), c.norms[i], rel)) << "p = " << ps[i];
    const Vector_f xf = arma::conv_to<Vector_f>::from(x);
    // The absolute term keeps the tolerance usable when the mean is close to zero, where a purely
    // relative bound would shrink to nothing.
    EXPECT_NEAR(mean_f(xf), c.mean, 1e-5 * std::abs(c.mean) + 1e-5);
    EXPECT_NEAR(stddev_f(xf, 0), c.std1, 1e-5 * c.std1);
  }
  // Sorted, this is 1, 2, 3, 4, and an even length averages the middle pair: (2 + 3) / 2 = 2.5.
  EXPECT_TRUE(vornaTest::nearRel(median_d(Vector_d{4, 1, 3, 2}), 2.5, 0));
  EXPECT_TRUE(vornaTest::nearRel(median_d(Vector_d{3, 1, 2}), 2, 0));
}

TEST(ColumnStatistics, EmptyAndDegenerateColumns) {
  EXPECT_TRUE(std::isnan(mean_d(Vector_d())));
  EXPECT_TRUE(std::isnan(mean_d(Vector_d{1, 2, kNaN})));
  EXPECT_TRUE(std::isnan(mean_f(Vector_f())));
  EXPECT_TRUE(std::isnan(median_d(Vector_d())));
  EXPECT_TRUE(std::isnan(stddev_d(Vector_d(), 1)));
  // One element has zero spread: dividing by n gives 0 / 1 = 0, while dividing by n - 1 gives 0 /
  // 0, which is NaN in the next line.
  EXPECT_EQ(stddev_d(Vector_d{4}, 1), 0.0);
  EXPECT_TRUE(std::isnan(stddev_d(Vector_d{4}, 0)));
  // The mean is 5 and the squared deviations add up to 32, so the divisor 8 gives sqrt(4) = 2 and
  // the divisor 7 gives sqrt(32 / 7).
  EXPECT_DOUBLE_EQ(stddev_d(Vector_d{2, 4, 4, 4, 5, 5, 7, 9}, 1), 2.0);
  EXPECT_DOUBLE_EQ(stddev_d(Vector_d{2, 4, 4, 4, 5, 5, 7, 9}, 0), std::sqrt(32.0 / 7.0));
  // Only a non-finite result is required; either infinity or NaN passes.
  EXPECT_FALSE(std::isfinite(stddev_d(Vector_d{1, kInf, 3}, 0)));
  EXPECT_TRUE(std::isnan(stddev_d(Vector_d{1, kNaN, 3}, 0)));
  vornaTest::expectColumn(cumsum_d(Vector_d{1, kNaN, 3}), {1, kNaN, kNaN}, 0, "cumsum NaN");
  EXPECT_EQ(cumsum_d(Vector_d()).n_elem, 0u);
  // Welford's form keeps precision where the naive sum of squares cancels.
  EXPECT_NEAR(stddev_d(Vector_d{1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16}, 1), std::sqrt(22.5), 1e-12);
}

// A median from data holding NaN would otherwise be a number picked from the upper half.
TEST(ColumnStatistics, MedianOfDataWithNaNIsNaNAndInfinitiesOrder) {
  EXPECT_TRUE(std::isnan(median_d(Vector_d{1, kNaN, 3})));
  EXPECT_TRUE(std::isnan(median_d(Vector_d{kNaN})));
  EXPECT_EQ(median_d(Vector_d{kInf, -kInf, 5}), 5);
  // With an odd length the middle element must be returned directly: adding it to itself before
  // halving would overflow to infinity.
  EXPECT_EQ(median_d(Vector_d{DBL_MAX, 1, DBL_MAX}), DBL_MAX);
  Vector_f f{4, 1, 3, 2};
  EXPECT_FLOAT_EQ(median_f(f), 2.5f);
  Vector_f withNaN{1, std::nanf("")};
  Vector_f empty;
  // Unlike the double form, which returns NaN, the float form throws for NaN and for an empty
  // column, and the message text is part of what is tested.
  EXPECT_EQ(vornaTest::thrownMessage([&] { median_f(withNaN); }), "median(): detected NaN");
  EXPECT_EQ(vornaTest::thrownMessage([&] { median_f(empty); }), "median(): object has no elements");
}

// The sum and standard deviation drop infinities as well as NaN, but the mean drops only NaN. That
// is why {1, inf} has an infinite mean, while the sum of 1, inf, NaN, 2, -inf is 3; keeping the
// infinities would turn it into NaN.
TEST(NanIgnoringReductions, LeaveOutNaNAndForSumsInfinities) {
  const Vector_d g = col(gappy);
  EXPECT_TRUE(
      vornaTest::nearRel(nanmean_d(g), gappyNanmean, 0)); // holds +inf, which nanmean counts
  EXPECT_TRUE(vornaTest::nearRel(nansum_d(g), gappyNansum, 1e-13));
  EXPECT_TRUE(vornaTest::nearRel(nanstddev_d(g, 1), gappyNanstd0, 1e-13));
  EXPECT_TRUE(vornaTest::nearRel(nanstddev_d(g, 0), gappyNanstd1, 1e-13));
  EXPECT_EQ(nanmean_d(Vector_d{1, kNaN, 3}), 2);
  EXPECT_EQ(nanmean_d(Vector_d{1, kInf}), kInf);
  EXPECT_TRUE(std::isnan(nanmean_d(Vector_d{kNaN})));
  EXPECT_EQ(nansum_d(Vector_d{1, kInf, kNaN, 2, -kInf}), 3);
  Vector_d empty;
  EXPECT_EQ(nansum_d(empty), 0);
  // Only 2 and 4 remain, with mean 3 and squared deviations adding up to 2. The divisor counts the
  // kept elements, 2 - 1 = 1, hence sqrt(2).
  EXPECT_DOUBLE_EQ(nanstddev_d(Vector_d{2, kNaN, 4, kInf}, 0), std::sqrt(2.0));
  EXPECT_TRUE(std::isnan(nanstddev_d(Vector_d{kNaN, kNaN}, 0)));
  EXPECT_TRUE(std::isnan(nanstddev_d(Vector_d(), 1)));
}

TEST(ColumnProducts, RunInPositionOrderAndRejectEmptyColumns) {
  // The reference product covers just the first ten elements, so the fixture column must hold at
  // least that many.
  std::vector<double> head(odd.begin(), odd.begin() + 10);
  EXPECT_TRUE(vornaTest::nearRel(prod_d(col(head)), oddProd, 1e-13));
  EXPECT_EQ(prod_d(Vector_d{2, 3, 4}), 24);
  Vector_c z(cplxRe.size());
  for (size_t i = 0; i < z.n_elem; ++i)
    z[i] = {cplxRe[i], cplxIm[i]};
  const std::complex<double> p = prod_c(z);
  EXPECT_TRUE(vornaTest::nearRel(p.real(), cplxProdRe, 1e-12));
  EXPECT_TRUE(vornaTest::nearRel(p.imag(), cplxProdIm, 1e-12));
  // (inf + i inf) * 1 must stay infinite, not come out as NaN + i NaN.
  const std::complex<double> q = prod_c(Vector_c{{kInf, kInf}, {1, 0}});
  // A complex number counts as infinite when either part is, even if the other is NaN, so one
  // infinite part is enough.
  EXPECT_TRUE(std::isinf(q.real()) || std::isinf(q.imag()));
  EXPECT_EQ(vornaTest::thrownMessage([] { prod_d(Vector_d()); }),
            "Mat::operator(): index out of bounds");
  EXPECT_THROW(prod_c(Vector_c()), std::out_of_range);
}

// The flag of diff_d chooses between n - 1 values and n values with a trailing NaN. diff_f has no
// flag: it keeps the length and fills the last place with 0, so its callers can't tell that filler
// from a real zero difference.
TEST(Differences, LengthsTrailingValuesAndEmptyColumns) {
  vornaTest::expectColumn(diff_d(Vector_d{1, 4, 9}, false), {3, 5}, 0, "short");
  vornaTest::expectColumn(diff_d(Vector_d{1, 4, 9}, true), {3, 5, kNaN}, 0, "kept length");
  vornaTest::expectColumn(diff_d(Vector_d{2}, true), {kNaN}, 0, "single kept");
  EXPECT_EQ(diff_d(Vector_d{2}, false).n_elem, 0u);
  const Vector_f f = diff_f(Vector_f{1, 4, 9});
  ASSERT_EQ(f.n_elem, 3u);
  EXPECT_EQ(f[0], 3.0f);
  EXPECT_EQ(f[1], 5.0f);
  EXPECT_EQ(f[2], 0.0f);
  EXPECT_EQ(diff_f(Vector_f{7}).n_elem, 1u);
  EXPECT_EQ(diff_f(Vector_f()).n_elem, 0u);
  // An empty column has no valid length n - 1, so the short form fails on the size request,
  // whereas the kept-length form below throws out_of_range.
  EXPECT_EQ(vornaTest::thrownMessage([] { diff_d(Vector_d(), false); }),
            "arma::memory::acquire(): requested size is too large");
  EXPECT_THROW(diff_d(Vector_d(), true), std::out_of_range);
}

// RMSSD is sqrt(sum(d^2) / (n - 1)): sqrt(17) for 1, 4, 9, not sqrt(34) / 2.
TEST(Rmssd, IsTheRootOfTheMeanSquaredSuccessiveDifference) {
  // The differences are 3 and 5, so (9 + 25) / 2 = 17 under the root.
  EXPECT_DOUBLE_EQ(rmssd_d(Vector_d{1, 4, 9}), std::sqrt(17.0));
  EXPECT_TRUE(vornaTest::nearRel(rmssd_d(col(rr)), rrRmssd, 1e-13));
  // The NaN spoils two of the three differences, leaving only 3 * 3 = 9 in the sum.
  Vector_d gap{1, 4, kNaN, 9};
  // The non-finite squares are left out; the divisor stays n - 1.
  EXPECT_DOUBLE_EQ(rmssd_d(gap), std::sqrt(9.0 / 3.0));
  // One element gives no differences and a divisor of 0, so the result is 0 / 0, NaN.
  EXPECT_TRUE(std::isnan(rmssd_d(Vector_d{5})));
  EXPECT_THROW(rmssd_d(Vector_d()), std::logic_error);
}

TEST(ColumnNorms, PNormsOfRealAndComplexColumns) {
  EXPECT_DOUBLE_EQ(norm_d(Vector_d{3, -4}, 1), 7);
  EXPECT_DOUBLE_EQ(norm_d(Vector_d{3, -4}, 2), 5);
  EXPECT_EQ(norm_d(Vector_d(), 2), 0.0);
  EXPECT_EQ(norm_d(Vector_d(), 1), 0.0);
  // With p = 0 each element contributes 1, and the outer exponent 1 / p is infinite, so the sum 2
  // grows to infinity.
  EXPECT_EQ(norm_d(Vector_d{1, 2}, 0), kInf);
  // No overflow in the Euclidean norm of large values.
  EXPECT_DOUBLE_EQ(norm_d(Vector_d{3e200, 4e200}, 2), 5e200);
  Vector_c z(cplxRe.size());
  for (size_t i = 0; i < z.n_elem; ++i)
    z[i] = {cplxRe[i], cplxIm[i]};
  EXPECT_TRUE(vornaTest::nearRel(norm_c(z, 1), cplxNorm1, 1e-13));
  EXPECT_TRUE(vornaTest::nearRel(norm_c(z, 2), cplxNorm2, 1e-13));
  EXPECT_TRUE(vornaTest::nearRel(norm_c(z, 3), cplxNorm3, 1e-13));
  EXPECT_EQ(norm_c(Vector_c(), 2), 0.0);
}

// The first entry sets the shape of the mean. Later entries may be larger, and their surplus is
// ignored, but a smaller one throws. NaN is not skipped here; it spreads to its own position only.
TEST(ListMeans, ElementWiseOverColumnsAndMatrices) {
  vornaTest::expectColumn(mean_d(std::vector<Vector_d>{{1, 2}, {3, 4}}), {2, 3}, 0, "columns");
  vornaTest::expectColumn(mean_d(std::vector<Vector_d>{{1, 2}, {3, 4, 99}}), {2, 3}, 0,
                          "longer later");
  vornaTest::expectColumn(mean_d(std::vector<Vector_d>{{1, kNaN}, {3, 4}}), {2, kNaN}, 0, "NaN");
  EXPECT_EQ(mean_d(std::vector<Vector_d>{}).n_elem, 0u);
  EXPECT_THROW(mean_d(std::vector<Vector_d>{{1, 2}, {3}}), std::out_of_range);

  // The second matrix has an extra row, so elements must be paired by (row, column): (0, 1) is (2
  // + 2) / 2 = 2. Pairing by storage position would read 9 there and give 5.5.
  const Matrix_d mean = mean_d(std::vector<Matrix_d>{{{1, 2}, {3, 4}}, {{3, 2}, {1, 0}, {9, 9}}});
  EXPECT_TRUE(arma::approx_equal(mean, Matrix_d{{2, 2}, {2, 2}}, "absdiff", 0.0));
  const Matrix_d none = mean_d(std::vector<Matrix_d>{});
  EXPECT_EQ(none.n_rows, 0u);
  EXPECT_EQ(none.n_cols, 0u);
  EXPECT_THROW(mean_d(std::vector<Matrix_d>{Matrix_d(2, 2), Matrix_d(2, 1)}), std::out_of_range);
}

} // namespace
