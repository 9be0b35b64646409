// Conversions between the toolkit's containers, standard containers and scalars.
#include "matrix/conversions.h"

#include "matrix/detail/elementwise.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vornaMatrix {

namespace {

// A single row and a single column have the same storage order, so one straight copy serves both
// shapes and only the extents differ.
template <typename eT> arma::Mat<eT> matrixOf(const arma::Col<eT>& v, bool asRow) {
  arma::Mat<eT> m(asRow ? 1 : v.n_elem, asRow ? v.n_elem : 1, arma::fill::none);
  std::copy(v.begin(), v.end(), m.begin());
  return m;
}

// Armadillo stores by column, so the matrix with rows [1 2] and [3 4] gives 1, 3, 2, 4.
template <typename eT> arma::Col<eT> columnOf(const arma::Mat<eT>& m) {
  arma::Col<eT> v(m.n_elem, arma::fill::none);
  std::copy(m.begin(), m.end(), v.begin());
  return v;
}

template <typename eT, typename Container> arma::Col<eT> conversionsColumnFrom(const Container& c) {
  arma::Col<eT> v(c.size(), arma::fill::none);
  // std::begin and std::end are needed because std::valarray has no begin or end members; this way
  // one template serves vectors and valarrays.
  std::copy(std::begin(c), std::end(c), v.begin());
  return v;
}

template <typename eT> std::valarray<eT> valarrayOf(const arma::Col<eT>& v) {
  std::valarray<eT> a(v.n_elem);
  std::copy(v.begin(), v.end(), std::begin(a));
  return a;
}

int truncateToInt(double x) {
  // NaN would fail both range tests and reach the cast, which is undefined for it.
  if (std::isnan(x))
    return INT_MIN;
  // The bounds are one past the int range on each side, because the cast drops the fraction:
  // 2147483647.9 still becomes 2147483647 and -2147483648.5 becomes -2147483648. Only values whose
  // truncated result does not fit are saturated.
  if (x >= 2147483648.0)
    return INT_MAX;
  if (x <= -2147483649.0)
    return INT_MIN;
  return static_cast<int>(x);
}

} // namespace

Matrix_d columnMatrixFromVector_d(const Vector_d& v) { return matrixOf(v, false); }
Matrix_c columnMatrixFromVector_c(const Vector_c& v) { return matrixOf(v, false); }
Matrix_d rowMatrixFromVector_d(const Vector_d& v) { return matrixOf(v, true); }
Matrix_c rowMatrixFromVector_c(const Vector_c& v) { return matrixOf(v, true); }

Vector_d asVector(const Matrix_d& m) { return columnOf(m); }
Vector_c asVector(const Matrix_c& m) { return columnOf(m); }
// Copies just as asVector does, so changing the result does not change m.
Vector_d cppspData_d(const Matrix_d& m) { return columnOf(m); }
Vector_f cppspData_f(const Matrix_f& m) { return columnOf(m); }

// std::vector<bool> packs its elements as bits, so each is read by index and written out as a
// whole mask element of 1 or 0.
Vector_b BVectorFromStdVec(const std::vector<bool>& v) {
  Vector_b r(v.size(), arma::fill::none);
  for (std::size_t i = 0; i < v.size(); ++i)
    r[i] = v[i] ? 1 : 0;
  return r;
}

Vector_d DVectorFromStdVec(const std::vector<double>& v) {
  return conversionsColumnFrom<double>(v);
}
Vector_d fromStdDoubleVec(std::vector<double> v) { return conversionsColumnFrom<double>(v); }
Vector_c fromStdComplexVec(const std::vector<std::complex<double>>& v) {
  return conversionsColumnFrom<std::complex<double>>(v);
}

std::vector<double> StdVecFromDVector(const Vector_d& v) {
  return std::vector<double>(v.begin(), v.end());
}

// The result has one entry per element, NaN included, so positions still match those in v.
std::vector<int> toStdIntVec(Vector_d v) {
  std::vector<int> r;
  r.reserve(v.n_elem);
  for (const double x : v)
    r.push_back(truncateToInt(x));
  return r;
}

// Both overloads copy, so the non-const one leaves v unchanged too.
std::valarray<std::complex<double>> ValarrayFromVector(Vector_c& v) { return valarrayOf(v); }
std::valarray<std::complex<double>> ValarrayFromVector(const Vector_c& v) { return valarrayOf(v); }
Vector_c VectorFromValarray(std::valarray<std::complex<double>>& v) {
  return conversionsColumnFrom<std::complex<double>>(v);
}
Vector_c VectorFromValarray(const std::valarray<std::complex<double>>& v) {
  return conversionsColumnFrom<std::complex<double>>(v);
}

Vector_c complexFromDoubleVec(const Vector_d& v) {
  return detail::mapEach<Vector_c>(v, [](double x) { return std::complex<double>(x, 0.0); });
}
Matrix_c complexFromDoubleMat(const Matrix_d& m) {
  return detail::mapEach<Matrix_c>(m, [](double x) { return std::complex<double>(x, 0.0); });
}

// Compares with 0 instead of converting the number, because a mask element can be any 64-bit
// value: 18446744073709551614, which horzcat_b stores for -2, must give 1.0.
Vector_d doubleFromBoolVec(const Vector_b& v) {
  return detail::mapEach<Vector_d>(v, [](unsigned long long x) { return x != 0 ? 1.0 : 0.0; });
}
Matrix_d doubleFromBoolMat(const Matrix_b& m) {
  return detail::mapEach<Matrix_d>(m, [](unsigned long long x) { return x != 0 ? 1.0 : 0.0; });
}

double doubleFromBool(const bool& b) { return b ? 1.0 : 0.0; }

// n_elem is rows times columns, so a 0 x 3 matrix is empty although it has columns.
bool isempty(const Matrix_d& m) { return m.n_elem == 0; }

} // namespace vornaMatrix
