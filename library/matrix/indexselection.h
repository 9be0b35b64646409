#pragma once
// Selecting rows, columns and elements by position or mask, and members of a list of columns.
// Every member returns a new object and leaves its arguments unchanged.
//
// Positions are 0-based; a position column holds them as doubles truncated toward zero (-0.5 and
// 0.9 give 0; -1.0 and NaN address no element). A mask's set positions are its nonzero elements
// in increasing order, linear and column-major for a matrix.
//
// Range rules, per function:
//  raising  - a position outside the input throws std::out_of_range with armadillo's text for the
//             accessor ("Mat::row(): index out of bounds", "Mat::col(): index out of bounds");
//  trusting - the caller keeps every position inside the input; checked builds (VORNA_CHECKED)
//             throw std::out_of_range instead of reading outside.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// Raising. One row per position, in list order (repeats repeat the row); positions x m.n_cols.
VORNA_EXPORT Matrix_d MRowIndex_d(Matrix_d m, const Vector_d& pos);
VORNA_EXPORT Matrix_d MRowIndex_d(Matrix_d m, const std::vector<int>& idx);
// Raising. One column per position; m.n_rows x positions.
VORNA_EXPORT Matrix_d MColumnIndex_d(Matrix_d m, const Vector_d& pos);
VORNA_EXPORT Matrix_d MColumnIndex_d(Matrix_d m, const std::vector<int>& idx);

// Trusting. Element k is v at position k.
VORNA_EXPORT Vector_c VIndex_c(const Vector_c& v, const Vector_d& pos);
VORNA_EXPORT Vector_c VIndex_c(const Vector_c& v, const std::vector<int>& idx);
VORNA_EXPORT Vector_c VIndex_c(const Vector_c& v, std::vector<int>& idx);

// One element per set mask position, in increasing order. VBoolIndex_d gives 0.0 for a set
// position at or beyond v's length; the others are trusting.
VORNA_EXPORT Vector_d VBoolIndex_d(const Vector_d& v, const Vector_b& mask);
VORNA_EXPORT Vector_c VBoolIndex_c(const Vector_c& v, const Vector_b& mask);
VORNA_EXPORT Vector_f VBoolIndex_f(const Vector_f& v, const Vector_b& mask);
VORNA_EXPORT Vector_b VBoolIndex_b(const Vector_b& v, const Vector_b& mask);
VORNA_EXPORT Vector_i VBoolIndex_i(const Vector_i& v, const Vector_b& mask);
// Trusting; the mask addresses m's column-major storage linearly.
VORNA_EXPORT Vector_d MBoolIndex_d(const Matrix_d& m, const Vector_b& mask);
VORNA_EXPORT Vector_f MBoolIndex_f(const Matrix_f& m, const Vector_b& mask);
VORNA_EXPORT Vector_d MBoolIndex_d(const Matrix_d& m, const Matrix_b& mask);
VORNA_EXPORT Vector_f MBoolIndex_f(const Matrix_f& m, const Matrix_b& mask);

// The elements that are not 0, NaN included, in storage order.
VORNA_EXPORT Vector_d nonzeros(Vector_d v);
VORNA_EXPORT Vector_d nonzeros(Matrix_d m);

// Trusting. Copies of the listed columns, in list order / in increasing set-position order.
VORNA_EXPORT std::vector<Vector_d> StdVecVIndex_d(const std::vector<Vector_d>& list,
                                                  const std::vector<int>& idx);
VORNA_EXPORT std::vector<Vector_d> StdVecVBoolIndex_d(const std::vector<Vector_d>& list,
                                                      const Vector_b& mask);

} // namespace vornaMatrix
