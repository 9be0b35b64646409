// Conversions between shapes, element types, standard containers, masks and complex.
#include "matrix/conversions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace vornaMatrix;

namespace {

using cplx = std::complex<double>;
using vornaTest::kInf;
using vornaTest::kNaN;

template <typename eT> std::vector<eT> elementsOf(const arma::Mat<eT>& m) {
  return std::vector<eT>(m.begin(), m.end());
}

// v as a one-column and a one-row matrix: n x 1 and 1 x n with v's elements in order.
template <typename eT>
void expectColumnAndRow(const arma::Mat<eT>& column, const arma::Mat<eT>& row,
                        const arma::Col<eT>& v) {
  EXPECT_EQ(column.n_rows, v.n_elem);
  EXPECT_EQ(column.n_cols, 1u);
  EXPECT_EQ(row.n_rows, 1u);
  EXPECT_EQ(row.n_cols, v.n_elem);
  EXPECT_EQ(elementsOf<eT>(column), elementsOf<eT>(v));
  EXPECT_EQ(elementsOf<eT>(row), elementsOf<eT>(v));
}

} // namespace

TEST(Conversions, ColumnAndRowMatricesKeepOrderAndTakeEmptyShapes) {
  const std::vector<Vector_d> inputs = {Vector_d(), Vector_d{1.5, -2.0, 3.25}};
  for (const Vector_d& v : inputs) {
    SCOPED_TRACE(v.n_elem);
    expectColumnAndRow(columnMatrixFromVector_d(v), rowMatrixFromVector_d(v), v);
    const Vector_c vc = complexFromDoubleVec(v);
    expectColumnAndRow(columnMatrixFromVector_c(vc), rowMatrixFromVector_c(vc), vc);
  }
}

TEST(Conversions, MatrixToColumnRunsColumnMajor) {
  const Matrix_d m{{1, 2}, {3, 4}};
  const std::vector<double> expected{1, 3, 2, 4};
  EXPECT_EQ(elementsOf<double>(asVector(m)), expected);
  EXPECT_EQ(elementsOf<double>(cppspData_d(m)), expected);

  const Matrix_f mf{{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(elementsOf<float>(cppspData_f(mf)), (std::vector<float>{1, 4, 2, 5, 3, 6}));

  const Matrix_c mc{{cplx(1, 1), cplx(2, -2)}, {cplx(3, 0), cplx(0, 4)}};
  EXPECT_EQ(elementsOf<cplx>(asVector(mc)),
            (std::vector<cplx>{cplx(1, 1), cplx(3, 0), cplx(2, -2), cplx(0, 4)}));

  for (const auto& [rows, cols] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << rows << " x " << cols);
    EXPECT_EQ(asVector(Matrix_d(rows, cols)).n_elem, 0u);
    EXPECT_EQ(asVector(Matrix_c(rows, cols)).n_elem, 0u);
    EXPECT_EQ(cppspData_d(Matrix_d(rows, cols)).n_elem, 0u);
    EXPECT_EQ(cppspData_f(Matrix_f(rows, cols)).n_elem, 0u);
    EXPECT_TRUE(isempty(Matrix_d(rows, cols)));
  }
  EXPECT_FALSE(isempty(Matrix_d(1, 1)));
}

TEST(Conversions, StandardContainersRoundTripEveryValue) {
  const std::vector<double> values{0.0, -0.0, 1e-310, -7.5, kInf, 1e308};
  const Vector_d v = DVectorFromStdVec(values);
  EXPECT_EQ(elementsOf<double>(v), values);
  EXPECT_EQ(elementsOf<double>(fromStdDoubleVec(values)), values);
  EXPECT_EQ(StdVecFromDVector(v), values);
  EXPECT_TRUE(std::signbit(v(1)));
  EXPECT_TRUE(std::isnan(DVectorFromStdVec({kNaN})(0)));
  EXPECT_TRUE(StdVecFromDVector(Vector_d()).empty());

  const std::vector<cplx> cvalues{cplx(1, -1), cplx(0, kInf), cplx(-3, 0.5)};
  Vector_c vc = fromStdComplexVec(cvalues);
  EXPECT_EQ(elementsOf<cplx>(vc), cvalues);

  const Vector_c& cref = vc;
  const std::valarray<cplx> fromMutable = ValarrayFromVector(vc);
  const std::valarray<cplx> fromConst = ValarrayFromVector(cref);
  ASSERT_EQ(fromMutable.size(), cvalues.size());
  ASSERT_EQ(fromConst.size(), cvalues.size());
  for (std::size_t i = 0; i < cvalues.size(); ++i) {
    EXPECT_EQ(fromMutable[i], cvalues[i]);
    EXPECT_EQ(fromConst[i], cvalues[i]);
  }
  std::valarray<cplx> va = fromConst;
  const std::valarray<cplx>& vaRef = va;
  EXPECT_EQ(elementsOf<cplx>(VectorFromValarray(va)), cvalues);
  EXPECT_EQ(elementsOf<cplx>(VectorFromValarray(vaRef)), cvalues);
  EXPECT_EQ(VectorFromValarray(std::valarray<cplx>()).n_elem, 0u);
}

TEST(Conversions, BoolVectorKeepsEachFlagInPlace) {
  std::vector<bool> flags(40);
  for (std::size_t i = 0; i < flags.size(); ++i)
    flags[i] = (i % 3 == 0) || i == 39;
  const Vector_b mask = BVectorFromStdVec(flags);
  ASSERT_EQ(mask.n_elem, 40u);
  for (std::size_t i = 0; i < flags.size(); ++i)
    EXPECT_EQ(mask(i), flags[i] ? 1u : 0u) << "element " << i;
  EXPECT_EQ(BVectorFromStdVec({}).n_elem, 0u);
}

TEST(Conversions, ToIntTruncatesTowardZeroAndSaturates) {
  struct Case {
    double in;
    int out;
  };
  // Beyond the int range and NaN are this library's own choice: saturation, and INT_MIN for NaN
  // so that a missing value never addresses a real element.
  const Case cases[] = {{2.9, 2},
                        {-2.9, -2},
                        {0.5, 0},
                        {-0.5, 0},
                        {7.0, 7},
                        {2147483647.9, INT_MAX},
                        {-2147483648.9, INT_MIN},
                        {3e9, INT_MAX},
                        {-3e9, INT_MIN},
                        {kInf, INT_MAX},
                        {-kInf, INT_MIN},
                        {kNaN, INT_MIN}};
  Vector_d in(std::size(cases));
  std::vector<int> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    in(i) = cases[i].in;
    expected.push_back(cases[i].out);
  }
  EXPECT_EQ(toStdIntVec(in), expected);
  EXPECT_TRUE(toStdIntVec(Vector_d()).empty());
}

TEST(Conversions, MasksBecomeOneWhereverNonzero) {
  const Vector_b mask{0, 1, 7, 0, 18446744073709551615ull};
  EXPECT_EQ(elementsOf<double>(doubleFromBoolVec(mask)), (std::vector<double>{0, 1, 1, 0, 1}));

  Matrix_b m(2, 3);
  m = {{0, 7, 1}, {2, 0, 0}};
  const Matrix_d d = doubleFromBoolMat(m);
  ASSERT_EQ(d.n_rows, 2u);
  ASSERT_EQ(d.n_cols, 3u);
  EXPECT_EQ(elementsOf<double>(d), (std::vector<double>{0, 1, 1, 0, 1, 0}));
  EXPECT_EQ(doubleFromBoolMat(Matrix_b(0, 4)).n_cols, 4u);

  EXPECT_EQ(doubleFromBool(true), 1.0);
  EXPECT_EQ(doubleFromBool(false), 0.0);
}

TEST(Conversions, RealToComplexKeepsShapeWithZeroImaginaryParts) {
  const Matrix_d m{{1, kNaN, -kInf}, {-0.5, 4, 0}};
  const Matrix_c c = complexFromDoubleMat(m);
  ASSERT_EQ(c.n_rows, 2u);
  ASSERT_EQ(c.n_cols, 3u);
  for (arma::uword k = 0; k < m.n_elem; ++k) {
    EXPECT_EQ(c(k).imag(), 0.0);
    if (std::isnan(m(k)))
      EXPECT_TRUE(std::isnan(c(k).real()));
    else
      EXPECT_EQ(c(k).real(), m(k));
  }
  const Vector_c v = complexFromDoubleVec(Vector_d{2, -3});
  EXPECT_EQ(elementsOf<cplx>(v), (std::vector<cplx>{cplx(2, 0), cplx(-3, 0)}));
  EXPECT_EQ(complexFromDoubleMat(Matrix_d(3, 0)).n_rows, 3u);
}
