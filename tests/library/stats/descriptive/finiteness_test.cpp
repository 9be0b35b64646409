// NaN and infinity tests on real and complex values and containers.
#include "stats/descriptive/finiteness.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

using namespace vornaMath;

namespace {

using cx = std::complex<double>;
using vornaTest::kInf;
using vornaTest::kNaN;

// The inf field stands for "not finite", so a row that sets nan must set inf as well.
struct RealCase {
  double x;
  bool nan, inf;
};

// The number of rows must stay even: the mask test folds them into 2 x n/2 and then reads n
// elements. With 11 rows the matrix would hold only 10. The largest and smallest doubles are there
// because they border on overflow and zero yet are finite.
const RealCase kRealCases[] = {
    {kNaN, true, true},
    {-kNaN, true, true},
    {kInf, false, true},
    {-kInf, false, true},
    {std::numeric_limits<double>::max(), false, false},
    {std::numeric_limits<double>::lowest(), false, false},
    {std::numeric_limits<double>::denorm_min(), false, false},
    {0.0, false, false},
    {-0.0, false, false},
    {-3.5, false, false},
};

// One NaN part makes the whole value NaN, and one part that is not finite makes it not finite.
struct ComplexCase {
  cx z;
  bool nan, inf;
};

// Infinity paired with NaN appears in both orders, so neither part may hide the other.
const ComplexCase kComplexCases[] = {
    {{1, kNaN}, true, true},    {{kInf, 1}, false, true},  {{kInf, kNaN}, true, true},
    {{kNaN, kInf}, true, true}, {{1, -kInf}, false, true}, {{-2, 3}, false, false},
    {{0, 0}, false, false},
};

// Not finite covers NaN too: callers test NaN first to tell the two apart.
TEST(NanTests, ScalarsClassifyNaNAndNonFinite) {
  for (const RealCase& c : kRealCases) {
    EXPECT_EQ(vornaIsNan(c.x), c.nan) << c.x;
    EXPECT_EQ(vornaIsInf(c.x), c.inf) << c.x;
  }
  for (const ComplexCase& c : kComplexCases) {
    EXPECT_EQ(vornaIsNan(c.z), c.nan) << c.z;
    EXPECT_EQ(vornaIsInf(c.z), c.inf) << c.z;
  }
}

// Masks hold exactly 0 or 1 in each element's own place, column and matrix alike.
TEST(NanTests, MasksMarkEachElementInPlace) {
  const arma::uword n = std::size(kRealCases);
  arma::Col<double> column(n);
  for (arma::uword i = 0; i < n; ++i)
    column(i) = kRealCases[i].x;
  // Reshaping keeps column-major order, so element i of the matrix is element i of the column, and
  // one index serves both masks; element 4 lands in row 0, column 2.
  const arma::Mat<double> matrix = arma::reshape(arma::Mat<double>(column), 2, n / 2);
  const arma::Col<unsigned long long> nanColumn = vornaIsNan(column);
  const arma::Col<unsigned long long> infColumn = vornaIsInf(column);
  const arma::Mat<unsigned long long> nanMatrix = vornaIsNan(matrix);
  const arma::Mat<unsigned long long> infMatrix = vornaIsInf(matrix);
  // The linear index used below would not notice a mask of the wrong shape, so the extents are
  // checked separately.
  ASSERT_EQ(nanMatrix.n_rows, 2u);
  ASSERT_EQ(infMatrix.n_cols, n / 2);
  for (arma::uword i = 0; i < n; ++i) {
    EXPECT_EQ(nanColumn(i), kRealCases[i].nan ? 1u : 0u) << i;
    EXPECT_EQ(infColumn(i), kRealCases[i].inf ? 1u : 0u) << i;
    EXPECT_EQ(nanMatrix(i), kRealCases[i].nan ? 1u : 0u) << i;
    EXPECT_EQ(infMatrix(i), kRealCases[i].inf ? 1u : 0u) << i;
  }

  const arma::uword m = std::size(kComplexCases);
  arma::Col<cx> complexColumn(m);
  for (arma::uword i = 0; i < m; ++i)
    complexColumn(i) = kComplexCases[i].z;
  // st() transposes without conjugating, which keeps the signs of the infinite parts; the result
  // is a single row and works for any number of cases.
  const arma::Mat<cx> complexMatrix = complexColumn.st();
  const arma::Col<unsigned long long> cNan = vornaIsNan(complexColumn);
  const arma::Col<unsigned long long> cInf = vornaIsInf(complexColumn);
  const arma::Mat<unsigned long long> cNanMatrix = vornaIsNan(complexMatrix);
  const arma::Mat<unsigned long long> cInfMatrix = vornaIsInf(complexMatrix);
  ASSERT_EQ(cNanMatrix.n_rows, 1u);
  for (arma::uword i = 0; i < m; ++i) {
    EXPECT_EQ(cNan(i), kComplexCases[i].nan ? 1u : 0u) << i;
    EXPECT_EQ(cInf(i), kComplexCases[i].inf ? 1u : 0u) << i;
    EXPECT_EQ(cNanMatrix(i), kComplexCases[i].nan ? 1u : 0u) << i;
    EXPECT_EQ(cInfMatrix(i), kComplexCases[i].inf ? 1u : 0u) << i;
  }
}

TEST(NanTests, EmptyArgumentsGiveMasksOfTheSameShape) {
  EXPECT_EQ(vornaIsNan(arma::Col<double>()).n_elem, 0u);
  EXPECT_EQ(vornaIsInf(arma::Col<cx>()).n_elem, 0u);
  // All three shapes hold no elements, so an element count could not tell 0 x 5 from 3 x 0; rows
  // and columns are compared one by one.
  struct {
    arma::uword rows, cols;
  } const shapes[] = {{0, 5}, {3, 0}, {0, 0}};
  for (const auto& s : shapes) {
    // Real and complex inputs go through both tests, as each pairing must keep the extents.
    const arma::Mat<unsigned long long> masks[] = {vornaIsNan(arma::Mat<double>(s.rows, s.cols)),
                                                   vornaIsInf(arma::Mat<double>(s.rows, s.cols)),
                                                   vornaIsNan(arma::Mat<cx>(s.rows, s.cols)),
                                                   vornaIsInf(arma::Mat<cx>(s.rows, s.cols))};
    for (const auto& mask : masks) {
      EXPECT_EQ(mask.n_rows, s.rows);
      EXPECT_EQ(mask.n_cols, s.cols);
    }
  }
}

} // namespace
