#pragma once
// `<=` between two columns or two matrices, for library code only (no library source uses it
// at present; the comparison tests cover it). It is defined inline here rather than exported: a
// program that includes only matrix/comparisons.h keeps armadillo's own `<=` for these operands.
// Rules as in matrix/comparisons.h: mask of the left operand's shape, NaN gives 0, a right
// operand that is too small raises std::out_of_range.

#include "matrix/detail/elementwise.h"

namespace vornaMatrix::detail {
inline unsigned long long lessEqual(double x, double y) { return x <= y; }
inline unsigned long long lessEqualF(float x, float y) { return x <= y; }
} // namespace vornaMatrix::detail

inline Vector_b operator<=(const Vector_d& a, const Vector_d& b) {
  return vornaMatrix::detail::zip<Vector_b>(a, b, vornaMatrix::detail::lessEqual);
}
inline Vector_b operator<=(const Vector_f& a, const Vector_f& b) {
  return vornaMatrix::detail::zip<Vector_b>(a, b, vornaMatrix::detail::lessEqualF);
}
inline Matrix_b operator<=(const Matrix_d& a, const Matrix_d& b) {
  return vornaMatrix::detail::zip<Matrix_b>(a, b, vornaMatrix::detail::lessEqual);
}
inline Matrix_b operator<=(const Matrix_f& a, const Matrix_f& b) {
  return vornaMatrix::detail::zip<Matrix_b>(a, b, vornaMatrix::detail::lessEqualF);
}
