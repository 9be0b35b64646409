#pragma once
// Comparisons that turn columns and matrices into 0/1 masks of the LEFT operand's shape, the
// logic that combines masks, and counting. Real elements compare by IEEE rules: a NaN on either
// side makes >, >=, <, <= and == yield 0 and != yield 1. Complex elements are equal when both
// parts are equal. A right container that is too small raises std::out_of_range
// "Mat::operator(): index out of bounds"; a larger one contributes its top-left block. Masks
// read any nonzero element as true.
//
// The operators are global and non-template, so for these exact container types they take
// precedence over armadillo's relational templates and return evaluated masks. `<=` between
// two containers is library-internal: see matrix/detail/lessequal.h.
// Code inside a namespace that declares an operator of the same symbol (as vornaData does for
// dates) does not see these by unqualified lookup and silently gets armadillo's; bring them in
// with a using-declaration (`using ::operator<;`).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

VORNA_EXPORT Vector_b operator>(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_b operator>(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Matrix_b operator>(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_b operator>(const Matrix_f& a, const Matrix_f& b);
VORNA_EXPORT Vector_b operator>=(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_b operator>=(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Matrix_b operator>=(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_b operator>=(const Matrix_f& a, const Matrix_f& b);
VORNA_EXPORT Vector_b operator<(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_b operator<(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Matrix_b operator<(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_b operator<(const Matrix_f& a, const Matrix_f& b);
VORNA_EXPORT Vector_b operator==(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_b operator==(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Vector_b operator==(const Vector_c& a, const Vector_c& b);
VORNA_EXPORT Matrix_b operator==(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_b operator==(const Matrix_f& a, const Matrix_f& b);
VORNA_EXPORT Matrix_b operator==(const Matrix_c& a, const Matrix_c& b);
VORNA_EXPORT Vector_b operator!=(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_b operator!=(const Vector_f& a, const Vector_f& b);
VORNA_EXPORT Matrix_b operator!=(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_b operator!=(const Matrix_f& a, const Matrix_f& b);

VORNA_EXPORT Vector_b operator>(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator>(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_b operator>(const Vector_i& a, const int& s);
VORNA_EXPORT Matrix_b operator>(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator>(const Matrix_f& a, const float& s);
VORNA_EXPORT Vector_b operator>=(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator>=(const Vector_f& a, const float& s);
VORNA_EXPORT Matrix_b operator>=(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator>=(const Matrix_f& a, const float& s);
VORNA_EXPORT Vector_b operator<(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator<(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_b operator<(const Vector_i& a, const int& s);
VORNA_EXPORT Matrix_b operator<(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator<(const Matrix_f& a, const float& s);
// Same result as operator<(const Matrix_d&, const double&).
VORNA_EXPORT Matrix_b lt(const Matrix_d& a, const double& s);
VORNA_EXPORT Vector_b operator<=(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator<=(const Vector_f& a, const float& s);
VORNA_EXPORT Matrix_b operator<=(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator<=(const Matrix_f& a, const float& s);
VORNA_EXPORT Vector_b operator==(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator==(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_b operator==(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Matrix_b operator==(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator==(const Matrix_f& a, const float& s);
VORNA_EXPORT Matrix_b operator==(const Matrix_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_b operator!=(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_b operator!=(const Vector_f& a, const float& s);
VORNA_EXPORT Vector_b operator!=(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Matrix_b operator!=(const Matrix_d& a, const double& s);
VORNA_EXPORT Matrix_b operator!=(const Matrix_f& a, const float& s);
VORNA_EXPORT Matrix_b operator!=(const Matrix_c& a, const std::complex<double>& s);

// The scalar is truncated toward zero first, so 2.9 matches the elements equal to 2. A NaN
// scalar, or one whose integer part lies outside the int range, matches nothing.
VORNA_EXPORT Vector_b operator==(const std::vector<int>& v, const double& s);

VORNA_EXPORT Vector_b operator!(const Vector_b& a);
VORNA_EXPORT Matrix_b operator!(const Matrix_b& a);
// The right element is read only where the left one does not decide the outcome (left nonzero
// for &&, left zero for ||), so a short right operand raises only if such a position lies
// beyond its end.
VORNA_EXPORT Vector_b operator&&(const Vector_b& a, const Vector_b& b);
VORNA_EXPORT Matrix_b operator&&(const Matrix_b& a, const Matrix_b& b);
VORNA_EXPORT Vector_b operator||(const Vector_b& a, const Vector_b& b);
VORNA_EXPORT Matrix_b operator||(const Matrix_b& a, const Matrix_b& b);

namespace vornaMatrix {

// The number of elements not equal to 0.0 (NaN counts, -0.0 does not).
VORNA_EXPORT double sum_b(const Vector_d& v);
// Column sums for dim 1, row sums for any other dim. Raw element values are added (an element
// holding 3 adds 3).
VORNA_EXPORT Vector_d sum_b(const Matrix_b& m, int dim);

} // namespace vornaMatrix
