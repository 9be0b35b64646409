// Reductions and element operations on multi-dimensional arrays against numpy.
#include "matrix/multiarrayops.h"

#include "vornatest.h"

#include "fdm/fdm.h"

#include <gtest/gtest.h>
#include <span>

#include <cmath>
#include <limits>
#include <numeric>

namespace {

#include "multiarrayops_fixtures.inc"

using Extents3 = std::array<long, 3>;
using Extents4 = std::array<long, 4>;

using vornaTest::kNaN;

// Column-major arrays filled from storage-order data.
Matrix3d_d array3(const Extents3& e, const double* data) {
  Matrix3d_d a(boost::extents[e[0]][e[1]][e[2]], boost::fortran_storage_order());
  // The element count comes from the extents, so data must point to at least e[0] * e[1] * e[2]
  // values.
  std::copy_n(data, a.num_elements(), a.data());
  return a;
}

Matrix4d_d array4(const Extents4& e, const double* data) {
  Matrix4d_d a(boost::extents[e[0]][e[1]][e[2]][e[3]], boost::fortran_storage_order());
  std::copy_n(data, a.num_elements(), a.data());
  return a;
}

// Values 0, 1, 2, ... in storage order.
Matrix3d_d ramp3(const Extents3& e) {
  std::vector<double> v(static_cast<std::size_t>(e[0] * e[1] * e[2]));
  // The first index varies fastest, so element (i, j, k) holds i + e[0] * j + e[0] * e[1] * k. For
  // 2x3x4 that is i + 2j + 6k, which the tests use to work out expected sums by hand.
  std::iota(v.begin(), v.end(), 0.0);
  return array3(e, v.data());
}

Matrix4d_d ramp4(const Extents4& e) {
  std::vector<double> v(static_cast<std::size_t>(e[0] * e[1] * e[2] * e[3]));
  std::iota(v.begin(), v.end(), 0.0);
  // array4 copies the values, so the local vector may end with this function.
  return array4(e, v.data());
}

// Relative tolerance 1e-12 against numpy (its summation order differs from ours).
void expectNear(const double* got, const double* expected, std::size_t n, const char* what) {
  // Both spans get the same length n, so a wrong shape cannot show up here. Callers check the
  // shape first, which also keeps the reads inside the expected data.
  EXPECT_TRUE(
      vornaTest::allClose(std::span(got, n), std::span(expected, n), vornaTest::relAboveOne(1e-12)))
      << what << " (storage order)";
}

// The extents are converted to long so that they compare directly with vectors of long.
std::vector<long> shape(const Matrix3d_d& a) { return {a.shape(), a.shape() + 3}; }

// The three extents differ, so reducing along the wrong dimension changes the shape of the result.
const Extents3 kE3{3, 4, 2};
// Extents repeat here, but dropping any one dimension still leaves a distinct shape: 3x2x3, 2x2x3,
// 2x3x3 or 2x3x2.
const Extents4 kE4{2, 3, 2, 3};

} // namespace

TEST(MultiArrayOps, ThreeDimensionalReductionsAlongEachDimensionMatchNumpy) {
  Matrix3d_d x = array3(kE3, kX3);
  // rows and cols are the two remaining extents in ascending dimension order: reducing 3x4x2 along
  // dimension 2 leaves 3x2.
  struct Case {
    int dim;
    arma::uword rows, cols;
    const double *sum, *mean, *std;
  };
  const Case cases[] = {{1, 4, 2, kX3Sum1, kX3Mean1, kX3Std1},
                        {2, 3, 2, kX3Sum2, kX3Mean2, kX3Std2},
                        {3, 3, 4, kX3Sum3, kX3Mean3, kX3Std3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dim);
    const Matrix_d sum = vornaMatrix::sum_d(x, c.dim);
    ASSERT_EQ(sum.n_rows, c.rows);
    ASSERT_EQ(sum.n_cols, c.cols);
    expectNear(sum.memptr(), c.sum, sum.n_elem, "sum");
    Matrix_d mean, std;
    vornaMatrix::mean_d(&mean, x, c.dim);
    vornaMatrix::stddev_d(&std, x, c.dim);
    // The sum's shape has just been checked against the table, so it serves as the reference for
    // the other two.
    ASSERT_EQ(arma::size(mean), arma::size(sum));
    ASSERT_EQ(arma::size(std), arma::size(sum));
    expectNear(mean.memptr(), c.mean, mean.n_elem, "mean");
    expectNear(std.memptr(), c.std, std.n_elem, "stddev");
  }
  // Reading x left it as it was.
  expectNear(x.data(), kX3, x.num_elements(), "source");
}

TEST(MultiArrayOps, FourDimensionalReductionsAlongEachDimensionMatchNumpy) {
  Matrix4d_d x = array4(kE4, kX4);
  // The tables are indexed with dim - 1, since dimensions count from 1.
  const double* sums[] = {kX4Sum1, kX4Sum2, kX4Sum3, kX4Sum4};
  const double* means[] = {kX4Mean1, kX4Mean2, kX4Mean3, kX4Mean4};
  const double* indexSums[] = {kX4IndexSum1, kX4IndexSum2, kX4IndexSum3, kX4IndexSum4};
  for (int dim = 1; dim <= 4; ++dim) {
    SCOPED_TRACE(dim);
    // Collects the extents of all dimensions but the reduced one, in order; for dim 2 of 2x3x2x3
    // this gives 2, 2, 3.
    std::vector<long> expectedShape;
    for (int d = 0; d < 4; ++d)
      if (d != dim - 1)
        expectedShape.push_back(kE4[static_cast<std::size_t>(d)]);
    const long extent = kE4[static_cast<std::size_t>(dim - 1)];
    // The remainder keeps positions within the extent: an extent of 3 gives {2, 0, 2} and an
    // extent of 2 gives {0, 0, 0}. Either way a position is repeated and has to be counted each
    // time.
    const std::vector<int> idx{static_cast<int>(2 % extent), 0, static_cast<int>(2 % extent)};

    // Outputs start with stale content and a wrong shape: they are resized and overwritten.
    Matrix3d_d sum = ramp3({5, 1, 2}), mean = ramp3({1, 1, 1}), indexSum = ramp3({2, 2, 2});
    vornaMatrix::sum_d(&sum, x, dim);
    vornaMatrix::mean_d(&mean, x, dim);
    vornaMatrix::indexsum_d(&indexSum, x, idx, dim);
    ASSERT_EQ(shape(sum), expectedShape);
    ASSERT_EQ(shape(mean), expectedShape);
    ASSERT_EQ(shape(indexSum), expectedShape);
    expectNear(sum.data(), sums[dim - 1], sum.num_elements(), "sum");
    expectNear(mean.data(), means[dim - 1], mean.num_elements(), "mean");
    expectNear(indexSum.data(), indexSums[dim - 1], indexSum.num_elements(), "indexsum");

    // The literal extents must stay equal to kE4, because the transform writes one float for every
    // element of x.
    Matrix4d_f xf(boost::extents[2][3][2][3], boost::fortran_storage_order());
    std::transform(x.data(), x.data() + x.num_elements(), xf.data(),
                   [](double v) { return static_cast<float>(v); });
    Matrix3d_f meanF(boost::extents[0][0][0], boost::fortran_storage_order());
    vornaMatrix::mean_f(&meanF, xf, dim);
    ASSERT_EQ(meanF.num_elements(), mean.num_elements());
    // The float means are held against the same double-precision references, hence the wider
    // absolute tolerance of 1e-5.
    for (std::size_t i = 0; i < meanF.num_elements(); ++i)
      EXPECT_NEAR(meanF.data()[i], means[dim - 1][i], 1e-5) << "mean_f, position " << i;
  }
}

TEST(MultiArrayOps, DimensionArgumentsOutsideTheRangeFollowEachFunctionsRule) {
  // 2 x 3 x 4 holding 0 .. 23 in storage order.
  Matrix3d_d x = ramp3({2, 3, 4});
  // Neighbours in storage differ in the first index, so the first line along dimension 1 is 0, 1.
  const Matrix_d along1 = vornaMatrix::sum_d(x, 1);
  EXPECT_EQ(arma::size(along1), arma::size(3, 4));
  EXPECT_EQ(along1(0, 0), 0.0 + 1.0);
  const Matrix_d along3 = vornaMatrix::sum_d(x, 3);
  EXPECT_EQ(arma::size(along3), arma::size(2, 3));
  // Steps along dimension 3 skip 2 * 3 = 6 stored values, which gives 0, 6, 12 and 18.
  EXPECT_EQ(along3(0, 0), 0.0 + 6.0 + 12.0 + 18.0);
  // Sums and index sums take any other number as the last dimension ...
  for (int dim : {0, 7, -1})
    EXPECT_TRUE(arma::approx_equal(vornaMatrix::sum_d(x, dim), along3, "absdiff", 0.0));
  // Listing all four positions of the last dimension once must equal the plain sum. The values are
  // small integers, so the sums are exact and a tolerance of 0 works.
  EXPECT_TRUE(
      arma::approx_equal(vornaMatrix::indexsum_d(x, {0, 1, 2, 3}, 9), along3, "absdiff", 0.0));
  Matrix4d_d x4 = ramp4({2, 2, 2, 2});
  Matrix3d_d last, other;
  vornaMatrix::sum_d(&last, x4, 4);
  vornaMatrix::sum_d(&other, x4, 0);
  EXPECT_TRUE(std::equal(last.data(), last.data() + 8, other.data()));

  // ... means and standard deviations leave the output untouched.
  const Matrix_d sentinel(2, 2, arma::fill::value(-5.0));
  // For a three-dimensional array 4 is already outside the range, whereas the four-dimensional
  // functions accept it.
  for (int dim : {0, 4, 7}) {
    // The 2x2 sentinel has a shape that no reduction of this 2x3x4 array produces, so a mere
    // resize would also make the comparison fail.
    Matrix_d mean = sentinel, std = sentinel;
    vornaMatrix::mean_d(&mean, x, dim);
    vornaMatrix::stddev_d(&std, x, dim);
    EXPECT_TRUE(arma::approx_equal(mean, sentinel, "absdiff", 0.0)) << dim;
    EXPECT_TRUE(arma::approx_equal(std, sentinel, "absdiff", 0.0)) << dim;
  }
  // The output holds 0 and 1 in a 1x1x2 shape. Checking both the shape and the second value shows
  // that it was neither resized nor refilled.
  Matrix3d_d mean4 = ramp3({1, 1, 2});
  vornaMatrix::mean_d(&mean4, x4, 5);
  EXPECT_EQ(shape(mean4), (std::vector<long>{1, 1, 2}));
  EXPECT_EQ(mean4.data()[1], 1.0);
}

TEST(MultiArrayOps, ShortAndEmptyDimensionsGiveZeroSumsAndNaNStatistics) {
  // Dimension 1 has no elements, but the other two still define six lines of length zero.
  Matrix3d_d empty(boost::extents[0][2][3], boost::fortran_storage_order());
  const Matrix_d sum = vornaMatrix::sum_d(empty, 1);
  EXPECT_EQ(arma::size(sum), arma::size(2, 3));
  EXPECT_TRUE(arma::all(arma::vectorise(sum) == 0.0));
  // Both outputs start empty, so the calls have to size them even though there is nothing to read.
  Matrix_d mean, std;
  vornaMatrix::mean_d(&mean, empty, 1);
  vornaMatrix::stddev_d(&std, empty, 1);
  EXPECT_EQ(arma::size(mean), arma::size(2, 3));
  // All six entries are NaN, since the mean of no elements is 0/0.
  EXPECT_EQ(arma::find_nan(mean).eval().n_elem, 6u);
  EXPECT_EQ(arma::find_nan(std).eval().n_elem, 6u);

  // A remaining extent of 0 gives an empty result of the right shape.
  Matrix_d along2 = vornaMatrix::sum_d(empty, 2);
  EXPECT_EQ(arma::size(along2), arma::size(0, 3));

  // One element per line: the sample deviation is 0/0.
  Matrix3d_d single = ramp3({2, 1, 3});
  // std still holds the 2x3 NaN result from above and is written again here.
  vornaMatrix::stddev_d(&std, single, 2);
  EXPECT_EQ(arma::size(std), arma::size(2, 3));
  EXPECT_EQ(arma::find_nan(std).eval().n_elem, 6u);

  // NaN propagates into its own line only.
  Matrix3d_d withNaN = ramp3({2, 2, 2});
  withNaN[1][0][1] = kNaN;
  // Line (1, 0) contains the NaN, while line (0, 0) adds the untouched values 0 and 4.
  const Matrix_d s3 = vornaMatrix::sum_d(withNaN, 3);
  EXPECT_TRUE(std::isnan(s3(1, 0)));
  EXPECT_EQ(s3(0, 0), 0.0 + 4.0);
}

TEST(MultiArrayOps, StandardDeviationIsTheSampleValueAlongEveryDimension) {
  // The line 2, 4, 4, 4, 5, 5, 7, 9 (sample deviation sqrt(32/7)) laid along each dimension.
  const double line[] = {2, 4, 4, 4, 5, 5, 7, 9};
  for (int dim = 1; dim <= 3; ++dim) {
    // The two other extents stay 2, so there are four lines in total, one with the data and three
    // constant.
    Extents3 e{2, 2, 2};
    e[static_cast<std::size_t>(dim - 1)] = 8;
    Matrix3d_d x(boost::extents[e[0]][e[1]][e[2]], boost::fortran_storage_order());
    std::fill_n(x.data(), x.num_elements(), 1.0e6); // constant lines elsewhere: deviation 0
    for (long k = 0; k < 8; ++k) {
      // The entry for the tested dimension is replaced by k; the other two entries fix which line
      // receives the data. For dim 2 the line runs through (1, k, 1).
      std::array<long, 3> at{1, 0, 1};
      at[static_cast<std::size_t>(dim - 1)] = k;
      x(at) = line[k];
    }
    Matrix_d std;
    vornaMatrix::stddev_d(&std, x, dim);
    // Must hold before std(r, c) is read below.
    ASSERT_EQ(std.n_elem, 4u);
    // The line sits at remaining indices (lower, higher) = (1, 0), (1, 1) or (0, 1).
    const arma::uword r = dim == 1 ? 0 : 1, c = dim == 3 ? 0 : 1;
    EXPECT_NEAR(std(r, c), std::sqrt(32.0 / 7.0), 1e-14) << dim;
    // Subtracting the one non-zero entry from the total leaves exactly 0 only if the three
    // constant lines gave exactly 0.
    EXPECT_EQ(arma::accu(std) - std(r, c), 0.0) << dim;
  }
}

TEST(MultiArrayOps, IndexSumsAddListedPositionsInListOrder) {
  Matrix3d_d x = array3(kE3, kX3);
  // Position 1 is listed twice, so each entry is x(i, 1, k) + x(i, 3, k) + x(i, 1, k).
  const Matrix_d picked = vornaMatrix::indexsum_d(x, {1, 3, 1}, 2);
  ASSERT_EQ(arma::size(picked), arma::size(3, 2));
  expectNear(picked.memptr(), kX3IndexSum2, picked.n_elem, "indexsum");

  // An empty list still gives the full 4x2 shape, with each entry an empty sum.
  const Matrix_d none = vornaMatrix::indexsum_d(x, {}, 1);
  EXPECT_EQ(arma::size(none), arma::size(4, 2));
  EXPECT_TRUE(arma::all(arma::vectorise(none) == 0.0));
  // Adding the same element twice is exact in floating point, so equality can be tested without a
  // tolerance.
  const Matrix_d twice = vornaMatrix::indexsum_d(x, {1, 1}, 3);
  for (long i = 0; i < 3; ++i)
    for (long j = 0; j < 4; ++j)
      EXPECT_EQ(twice(i, j), x[i][j][1] + x[i][j][1]);

  // Pairs of positions on two dimensions, and the pairs that give an empty result.
  Matrix4d_d x4 = array4(kE4, kX4);
  // The lists are read in step, giving the pairs (2, 1), (0, 1) and (1, 0). The second list ends
  // after three entries, so the surplus 99 in the first is never used as a position, although
  // dimension 2 has only three.
  const Matrix_d pairs = vornaMatrix::index2sum_d(x4, {2, 0, 1, 99}, 2, {1, 1, 0}, 4);
  ASSERT_EQ(arma::size(pairs), arma::size(2, 2));
  expectNear(pairs.memptr(), kX4PairSum24, pairs.n_elem, "index2sum");
  // Dimension numbers must be ascending and different: the pair (3, 1) here and the pair (2, 2)
  // below both give a 0x0 result.
  EXPECT_EQ(arma::size(vornaMatrix::index2sum_d(x4, {0}, 3, {0}, 1)), arma::size(0, 0));
  EXPECT_EQ(arma::size(vornaMatrix::index2sum_d(x4, {0}, 2, {0}, 2)), arma::size(0, 0));
  // Dimensions 2 and 4 remain, so the shape is 3x3 even when there is nothing to add.
  const Matrix_d noPairs = vornaMatrix::index2sum_d(x4, {}, 1, {}, 3);
  EXPECT_EQ(arma::size(noPairs), arma::size(3, 3));
  EXPECT_TRUE(arma::all(arma::vectorise(noPairs) == 0.0));
}

TEST(MultiArrayOps, IndexSumIntoAViewHonoursStridesAndIndexBases) {
  const Matrix4d_d x = array4(kE4, kX4);
  // The source carries index bases of its own; positions count from its first element.
  Matrix4d_d shifted = x;
  // Reindexing changes only the valid index range, not the values, so position 0 along dimension 1
  // is now index 3.
  shifted.reindex(std::array<long, 4>{3, -1, 0, 2});
  // Along dimension 3 the remaining extents are 2 x 3 x 3. The view takes every other element
  // of a larger, row-major array with index bases 1, -2, 5; nothing outside it may change.
  using range = boost::multi_array_types::index_range;
  using extent = boost::multi_array_types::extent_range;
  // The extents are 5x4x6, which makes 120 elements, all set to a marker value that the final
  // count looks for.
  Matrix3d_d big(boost::extents[extent(1, 6)][extent(-2, 2)][extent(5, 11)]);
  std::fill_n(big.data(), big.num_elements(), -7.0);
  // The ranges select indices 1, 3 by -2, -1, 0 by 5, 7, 9. That is the 2x3x3 shape the result
  // needs; a view cannot be resized, so it has to fit beforehand.
  auto view = big[boost::indices[range(1, 5, 2)][range(-2, 1)][range(5, 11, 2)]];
  vornaMatrix::indexsum_d(&view, shifted, {0, 1}, 3);
  for (long i = 0; i < 2; ++i)
    for (long j = 0; j < 3; ++j)
      for (long l = 0; l < 3; ++l)
        EXPECT_EQ(big[1 + 2 * i][-2 + j][5 + 2 * l], x[i][j][0][l] + x[i][j][1][l]);
  // Of the 120 elements 18 belong to the view, so 102 markers must remain. The count relies on no
  // computed sum being exactly -7.
  EXPECT_EQ(std::count(big.data(), big.data() + big.num_elements(), -7.0),
            static_cast<long>(big.num_elements() - 18));
}

TEST(MultiArrayOps, SliceSumsWriteOnlyTheirSlice) {
  Matrix4d_d x = ramp4({2, 3, 2, 2});
  struct Case {
    int dim;
    Extents4 outExtents;
    std::vector<int> idx;
  };
  // Each output has the source's extents except along the summed dimension, where it is longer.
  // The sources 2x3x2x2 and outputs such as 2x3x5x2 therefore need to agree in the other three
  // dimensions only.
  const Case cases[] = {{1, {3, 3, 2, 2}, {1, 0}},
                        {2, {2, 4, 2, 2}, {2, 2}},
                        {3, {2, 3, 5, 2}, {1}},
                        {4, {2, 3, 2, 3}, {0, 1}},
                        {0, {2, 3, 2, 3}, {1}}}; // any other number: the last dimension
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dim);
    // Turns the dimension number into a zero-based one; 0 and 4 both end up at 3, the last
    // dimension.
    const int d = c.dim >= 1 && c.dim <= 3 ? c.dim - 1 : 3;
    // The slice counts positions in the output, not in the source: for dimension 3 it is 4,
    // although the source has only positions 0 and 1 there.
    const int slice = static_cast<int>(c.outExtents[static_cast<std::size_t>(d)]) - 1;
    Matrix4d_d out(
        boost::extents[c.outExtents[0]][c.outExtents[1]][c.outExtents[2]][c.outExtents[3]],
        boost::fortran_storage_order());
    std::fill_n(out.data(), out.num_elements(), -1.0);
    // Copied after the fill, so both outputs start with -1 everywhere.
    Matrix4d_d weighted = out;
    vornaMatrix::indexslicesum_d(&out, slice, x, c.idx, c.dim);
    vornaMatrix::indexsliceweightedsum_d(&weighted, slice, x, c.idx, c.dim, 0.5);
    for (long i = 0; i < c.outExtents[0]; ++i)
      for (long j = 0; j < c.outExtents[1]; ++j)
        for (long k = 0; k < c.outExtents[2]; ++k)
          for (long l = 0; l < c.outExtents[3]; ++l) {
            std::array<long, 4> at{i, j, k, l};
            // Elements off the slice must still have the fill value.
            if (at[static_cast<std::size_t>(d)] != slice) {
              EXPECT_EQ(out(at), -1.0);
              EXPECT_EQ(weighted(at), -1.0);
              continue;
            }
            // The old -1 takes no part in the sum, so the slice is overwritten and not added to.
            // For dimension 3 with list {1}, the element at i = j = l = 0 becomes x(0, 0, 1, 0) =
            // 6, and 3 with the weight 0.5.
            double expected = 0.0;
            for (int p : c.idx) {
              std::array<long, 4> from = at;
              // The position p applies to the source, while the three other indices are shared
              // with the output. A repeated position, as in {2, 2}, is added twice.
              from[static_cast<std::size_t>(d)] = p;
              expected += x(from);
            }
            EXPECT_EQ(out(at), expected);
            EXPECT_EQ(weighted(at), 0.5 * expected);
          }
  }
}

TEST(MultiArrayOps, PlaneAndStackAssignmentsLandOnTheirPlaneOnly) {
  // 3-D planes: m's rows over the lower remaining dimension.
  for (int dim = 1; dim <= 3; ++dim) {
    SCOPED_TRACE(dim);
    Matrix3d_d a = ramp3({2, 3, 4});
    Matrix3d_d before = a;
    // The matrix shape follows the two remaining extents of 2x3x4: 3x4, 2x4 or 2x3 for dimension
    // 1, 2 or 3.
    const auto rows = dim == 1 ? 3u : 2u, cols = dim == 3 ? 3u : 4u;
    // Values start at 100, above the array's own 0 to 23, so a written element cannot be mistaken
    // for an old one.
    const Matrix_d m = arma::reshape(arma::regspace(100.0, 100.0 + rows * cols - 1), rows, cols);
    vornaMatrix::Matrix3dPlaneAssign(&a, dim, 1, m);
    for (long i = 0; i < 2; ++i)
      for (long j = 0; j < 3; ++j)
        for (long k = 0; k < 4; ++k) {
          std::array<long, 3> at{i, j, k};
          if (at[static_cast<std::size_t>(dim - 1)] != 1) {
            EXPECT_EQ(a(at), before(at));
            continue;
          }
          // Rows and columns of m follow the remaining indices in ascending order: (j, k), (i, k)
          // or (i, j).
          const long r = dim == 1 ? j : i, c = dim == 3 ? j : k;
          EXPECT_EQ(a(at), m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)));
        }
  }
  Matrix3d_f af(boost::extents[2][2][2], boost::fortran_storage_order());
  std::fill_n(af.data(), 8, 0.0f);
  // With dimension 2 fixed at 0, m(r, c) lands at (r, 0, c), so the 3 in row 1, column 0 appears
  // at (1, 0, 0).
  vornaMatrix::Matrix3dPlaneAssign(&af, 2, 0, Matrix_f{{1.0f, 2.0f}, {3.0f, 4.0f}});
  EXPECT_EQ(af[1][0][0], 3.0f);
  EXPECT_EQ(af[0][0][1], 2.0f);
  // 4 is not a dimension of this array, so no 9 may appear.
  vornaMatrix::Matrix3dPlaneAssign(&af, 4, 0, Matrix_f{{9.0f, 9.0f}, {9.0f, 9.0f}});
  EXPECT_EQ(std::count(af.data(), af.data() + 8, 9.0f), 0);

  // 4-D planes: (2, 4) with indexA 1, indexB 0 lands at (r, 1, c, 0); a reversed pair writes
  // nothing.
  Matrix4d_d a4(boost::extents[2][3][4][2], boost::fortran_storage_order());
  std::fill_n(a4.data(), a4.num_elements(), 0.0);
  // The values 1 to 8 contain no zero, so counting the zeros left in a4 tells how many elements
  // were written.
  const Matrix_d m = arma::reshape(arma::regspace(1.0, 8.0), 2, 4);
  vornaMatrix::Matrix4dPlaneAssign(&a4, 4, 0, 2, 1, m);
  EXPECT_EQ(std::count(a4.data(), a4.data() + a4.num_elements(), 0.0), 48);
  vornaMatrix::Matrix4dPlaneAssign(&a4, 2, 1, 4, 0, m);
  for (arma::uword r = 0; r < 2; ++r)
    for (arma::uword c = 0; c < 4; ++c)
      EXPECT_EQ(a4[r][1][c][0], m(r, c));
  // The array has 2 * 3 * 4 * 2 = 48 elements, and the plane replaced eight of them.
  EXPECT_EQ(std::count(a4.data(), a4.data() + a4.num_elements(), 0.0), 40);

  Matrix4d_f a4f(boost::extents[2][2][2][2], boost::fortran_storage_order());
  std::fill_n(a4f.data(), 16, 0.0f);
  // Dimensions 1 and 3 are fixed at 1 and 0, which leaves m(r, c) at (1, r, 0, c).
  vornaMatrix::Matrix4dPlaneAssign(&a4f, 1, 1, 3, 0, Matrix_f{{1.0f, 2.0f}, {3.0f, 4.0f}});
  EXPECT_EQ(a4f[1][1][0][0], 3.0f);
  EXPECT_EQ(a4f[1][0][0][1], 2.0f);

  // Stacks: every element of the 3-D source goes to its place.
  const Matrix3d_d s = ramp3({2, 3, 4});
  for (int dim = 1; dim <= 4; ++dim) {
    SCOPED_TRACE(dim);
    // Opens a gap in the source's extents by shifting the later ones up, then puts 3 there. For
    // dim 2, {2, 3, 4, 0} becomes {2, 3, 3, 4}. The loop runs downwards so that no extent is
    // overwritten before it has been moved.
    Extents4 e{2, 3, 4, 0};
    for (int d = 3; d > dim - 1; --d)
      e[static_cast<std::size_t>(d)] = e[static_cast<std::size_t>(d - 1)];
    e[static_cast<std::size_t>(dim - 1)] = 3;
    Matrix4d_d a(boost::extents[e[0]][e[1]][e[2]][e[3]], boost::fortran_storage_order());
    std::fill_n(a.data(), a.num_elements(), -1.0);
    vornaMatrix::Matrix4dStackAssign(&a, dim, 2, s);
    for (long i = 0; i < 2; ++i)
      for (long j = 0; j < 3; ++j)
        for (long k = 0; k < 4; ++k) {
          std::array<long, 4> at{};
          const long own[3] = {i, j, k};
          // Builds the four-dimensional index from the stack position 2 and the source's own
          // indices. n advances only when an own index is used, so these keep their order around
          // the inserted one.
          for (int d = 0, n = 0; d < 4; ++d)
            at[static_cast<std::size_t>(d)] = d == dim - 1 ? 2 : own[n++];
          EXPECT_EQ(a(at), s[i][j][k]);
        }
    // The array has 72 elements and the stack fills 24. The source holds 0 to 23, never -1, so the
    // count is exact.
    EXPECT_EQ(std::count(a.data(), a.data() + a.num_elements(), -1.0), 48);
    // Position 0 is still unfilled, so a write through this out-of-range dimension would lower the
    // count.
    vornaMatrix::Matrix4dStackAssign(&a, 5, 0, s);
    EXPECT_EQ(std::count(a.data(), a.data() + a.num_elements(), -1.0), 48);
  }
  Matrix4d_f a4s(boost::extents[2][2][2][2], boost::fortran_storage_order());
  std::fill_n(a4s.data(), 16, 0.0f);
  Matrix3d_f sf(boost::extents[2][2][2], boost::fortran_storage_order());
  std::iota(sf.data(), sf.data() + 8, 1.0f);
  // Dimension 3 is fixed at 1, which puts sf(i, j, k) at (i, j, 1, k). The values 1 to 8 leave
  // exactly eight zeros elsewhere.
  vornaMatrix::Matrix4dStackAssign(&a4s, 3, 1, sf);
  EXPECT_EQ(a4s[1][0][1][1], sf[1][0][1]);
  EXPECT_EQ(std::count(a4s.data(), a4s.data() + 16, 0.0f), 8);
}

TEST(MultiArrayOps, PowersKeepTheExtentsAndUseTheKernelPowerForEveryExponent) {
  Matrix3d_d x = array3(kE3, kX3);
  const Matrix3d_d cubed = vornaMatrix::pow_d(x, 3.0);
  EXPECT_EQ(shape(cubed), (std::vector<long>{3, 4, 2}));
  expectNear(cubed.data(), kX3Pow, cubed.num_elements(), "pow 3");
  for (double p : {1.0, 2.0, 0.5, -1.0}) {
    const Matrix3d_d r = vornaMatrix::pow_d(x, p);
    for (std::size_t i = 0; i < x.num_elements(); ++i) {
      // The reference is the library's own power function, so results must agree exactly and not
      // just closely. NaN needs its own branch because it never equals itself.
      const double expected = fdm_pow(x.data()[i], p);
      if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(r.data()[i]));
      else
        EXPECT_EQ(r.data()[i], expected) << p;
    }
  }
  const Matrix4d_d x4 = ramp4({2, 1, 3, 2});
  const Matrix4d_d squared = vornaMatrix::pow_d(x4, 2.0);
  EXPECT_EQ(squared.shape()[2], 3u);
  // In the 2x1x3x2 ramp the strides are 1, 2, 2 and 6, so this element is 1 + 2 * 2 + 6 = 11.
  EXPECT_EQ(squared[1][0][2][1], 11.0 * 11.0);
  // Results are column-major whatever the source's order.
  Matrix3d_d cOrder(boost::extents[2][2][2]);
  std::iota(cOrder.data(), cOrder.data() + 8, 1.0);
  const Matrix3d_d fromC = vornaMatrix::pow_d(cOrder, 1.0);
  // A first stride of 1 means the first index varies fastest; in the row-major source it is 4.
  EXPECT_EQ(fromC.strides()[0], 1);
  // The row-major source holds 4 at (0, 1, 1). Copying raw memory into column-major order would
  // put 7 there, so elements have to be matched by index.
  EXPECT_EQ(fromC[0][1][1], cOrder[0][1][1]);
}

#if defined(VORNA_CHECKED) && VORNA_CHECKED
TEST(MultiArrayOps, CheckedBuildsRejectPositionsAndShapesOutsideTheArrays) {
  Matrix3d_d x = ramp3({2, 3, 4});
  Matrix4d_d x4 = ramp4({2, 3, 2, 2});
  Matrix3d_d out3;
  Matrix4d_d out4 = x4;
  // Dimension 2 has extent 3, so position 3 is one past its end; the next call tries a negative
  // position.
  EXPECT_THROW(vornaMatrix::indexsum_d(x, {0, 3}, 2), std::out_of_range);
  EXPECT_THROW(vornaMatrix::indexsum_d(x, {-1}, 1), std::out_of_range);
  EXPECT_THROW(vornaMatrix::indexsum_d(&out3, x4, {2}, 4), std::out_of_range);
  // The second list is longer than the first, so its last entry has no partner. A longer first
  // list is accepted, as the index2sum test above shows.
  EXPECT_THROW(vornaMatrix::index2sum_d(x4, {0}, 1, {0, 1}, 2), std::out_of_range);
  EXPECT_THROW(vornaMatrix::index2sum_d(x4, {0, 2}, 1, {0, 1}, 2), std::out_of_range);
  // The slice is checked against the output, whose last dimension has positions 0 and 1 only.
  EXPECT_THROW(vornaMatrix::indexslicesum_d(&out4, 2, x4, {0}, 4), std::out_of_range);
  // The output's third extent is 1 where the source has 2, a mismatch in a dimension that is not
  // summed.
  Matrix4d_d narrow = ramp4({2, 3, 1, 2});
  EXPECT_THROW(vornaMatrix::indexslicesum_d(&narrow, 0, x4, {0}, 4), std::out_of_range);
  EXPECT_THROW(vornaMatrix::Matrix3dPlaneAssign(&x, 1, 2, Matrix_d(3, 4)), std::out_of_range);
  // The plane across dimension 1 is 3x4, so a 4x3 matrix is rejected although it has the same
  // number of elements.
  EXPECT_THROW(vornaMatrix::Matrix3dPlaneAssign(&x, 1, 0, Matrix_d(4, 3)), std::out_of_range);
  // The matrix has the right 2x2 shape; it is index 3 in dimension 2, whose extent is 3, that is
  // out of range.
  EXPECT_THROW(vornaMatrix::Matrix4dPlaneAssign(&x4, 1, 0, 2, 3, Matrix_d(2, 2)),
               std::out_of_range);
  // Without dimension 3 the target leaves 2x3x2, which the 2x3x3 source does not match.
  EXPECT_THROW(vornaMatrix::Matrix4dStackAssign(&x4, 3, 0, ramp3({2, 3, 3})), std::out_of_range);
  using range = boost::multi_array_types::index_range;
  Matrix3d_d big = ramp3({4, 4, 4});
  // The view is 2x3x1, while summing along dimension 3 needs 2x3x2. A plain array would be
  // resized, but a view refers to fixed storage.
  auto view = big[boost::indices[range(0, 2)][range(0, 3)][range(0, 1)]];
  EXPECT_THROW(vornaMatrix::indexsum_d(&view, x4, {0}, 3), std::out_of_range);
}
#endif
