#pragma once
// Element-wise arithmetic on real columns and matrices, with each other and with scalars.
// Where two containers meet, the FIRST one sizes the result; shapes are not compared up front.
// A second operand with fewer elements (matrices: fewer rows or fewer columns) raises
// std::out_of_range "Mat::operator(): index out of bounds"; a larger one is read only over the
// first operand's rows and columns (its top-left block). Divisors are never tested: division
// by zero gives the IEEE infinities or NaN.
//
// The operators are global and non-template, so for these exact container types they take
// precedence over armadillo's expression templates and return evaluated containers.
// Code inside a namespace that declares an operator of the same symbol (as vornaData does for
// dates) does not see these by unqualified lookup and silently gets armadillo's; bring them in
// with a using-declaration (`using ::operator<;`).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

VORNA_EXPORT Vector_d times_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Matrix_d times_d(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Vector_f times_f(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Matrix_f times_f(const Matrix_f& a, const Matrix_f& b);
VORNA_EXPORT Vector_d scalardivide_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Matrix_d scalardivide_d(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Vector_f scalardivide_f(const Vector_f& a, const Vector_f& b);

VORNA_EXPORT Vector_d times_d(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d times_d(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d times_d(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_d times_d(const double& s, const Matrix_d& a);
// a(i) / s
VORNA_EXPORT Vector_d scalardivide_d(const Vector_d& a, const double& s);
// s / a(i)
VORNA_EXPORT Vector_d scalardivide_d(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d scalardivide_d(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_d scalardivide_d(const double& s, const Matrix_d& a);
VORNA_EXPORT Vector_f scalardivide_f(const Vector_f& a, const float& s);
VORNA_EXPORT Matrix_f scalardivide_f(const Matrix_f& a, const float& s);

// v[i] + s for every element, in order.
VORNA_EXPORT std::vector<int> cppspplus(const std::vector<int>& v, const int& s);

} // namespace vornaMatrix

VORNA_EXPORT Vector_d operator*(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d operator*(const double& s, const Matrix_d& a);
VORNA_EXPORT Vector_d operator/(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d operator/(const double& s, const Matrix_d& a);
VORNA_EXPORT Vector_d operator+(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d operator+(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d operator+(const Matrix_d& a, const double& s);
VORNA_EXPORT Vector_d operator-(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d operator-(const double& s, const Vector_d& a);
VORNA_EXPORT Matrix_d operator-(const Matrix_d& a, const double& s);

VORNA_EXPORT Vector_f operator*(const float& s, const Vector_f& a);
VORNA_EXPORT Vector_f operator/(const float& s, const Vector_f& a);
VORNA_EXPORT Vector_f operator+(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_f operator+(const float& s, const Vector_f& a);
VORNA_EXPORT Vector_f operator-(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_f operator-(const float& s, const Vector_f& a);

// Floored remainder x - floor(x / y) * y with x the left and y the right operand (the sign
// follows the divisor: (-1) % 3 is 2). Never armadillo's element-wise product. A zero or
// infinite divisor, or an infinite dividend, gives NaN.
VORNA_EXPORT Vector_d operator%(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d operator%(const double& s, const Vector_d& a);
VORNA_EXPORT Vector_f operator%(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_f operator%(const float& s, const Vector_f& a);

// Integer columns and index lists shifted by an int. The operand is only read: the result is
// a new column or list (the non-const references are kept for the established signatures).
// Sums that leave the int range wrap around in two's complement.
VORNA_EXPORT Vector_i operator+(Vector_i& a, const int& s);
VORNA_EXPORT Vector_i operator+(const int& s, Vector_i& a);
VORNA_EXPORT Vector_i operator-(Vector_i& a, const int& s);
VORNA_EXPORT Vector_i operator-(const int& s, Vector_i& a);
VORNA_EXPORT std::vector<int> operator+(std::vector<int>& v, const int& s);
VORNA_EXPORT std::vector<int> operator+(const int& s, std::vector<int>& v);
VORNA_EXPORT std::vector<int> operator-(std::vector<int>& v, const int& s);
VORNA_EXPORT std::vector<int> operator-(const int& s, std::vector<int>& v);
