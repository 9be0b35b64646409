#pragma once
// Selecting and assigning elements of columns, matrices and index lists by 0-based position, and
// searching a column for local extrema or a window of values.
//
// Range rules, per function:
//  raising  - a position outside the operand (negative included) throws std::out_of_range
//             "Mat::operator(): index out of bounds" at the first such position;
//  skipping - a position outside the operand is passed over (its result element stays 0);
//  trusting - the caller keeps every position inside the operand; checked builds
//             (VORNA_CHECKED) throw std::out_of_range instead of reading or writing outside.
// Floating-point positions are truncated toward zero (2.9 -> 2, -0.5 -> 0).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// Skipping.
VORNA_EXPORT Vector_d VIndex_d(const Vector_d& v, std::vector<int>& idx);
// Trusting.
VORNA_EXPORT Vector_d VIndex_d(const Vector_d& v, const std::vector<int>& idx);
VORNA_EXPORT Vector_i VIndex_i(const Vector_i& v, const std::vector<int>& idx);
VORNA_EXPORT Vector_b VIndex_b(const Vector_b& v, const std::vector<int>& idx);
VORNA_EXPORT Vector_f VIndex_f(const Vector_f& v, const std::vector<int>& idx);
VORNA_EXPORT Vector_d VIndex_d(const Vector_d& v, const Vector_d& pos);
VORNA_EXPORT Vector_d VIndex_d(const Vector_d& v, const Vector_i& pos);
VORNA_EXPORT Vector_f VIndex_f(const Vector_f& v, const Vector_f& pos);
// Result has the shape of pos.
VORNA_EXPORT Matrix_d VIndex_d(const Vector_d& v, const Matrix_d& pos);
// Linear positions into the column-major storage of m.
VORNA_EXPORT Vector_d MIndex_d(const Matrix_d& m, const std::vector<int>& idx);
VORNA_EXPORT Vector_b MIndex_b(const Matrix_b& m, const std::vector<int>& idx);
VORNA_EXPORT Vector_f MIndex_f(const Matrix_f& m, const std::vector<int>& idx);

// Raising. Result (i, j) = m(rows[i], cols[j]); rows.size() x cols.size().
VORNA_EXPORT Matrix_d MIndex_d(const Matrix_d& m, const std::vector<int>& rows,
                               const std::vector<int>& cols);
VORNA_EXPORT Matrix_d MIndex_d(const Matrix_d& m, const Vector_d& rows, const Vector_d& cols);
VORNA_EXPORT Matrix_c MIndex_c(const Matrix_c& m, const Vector_d& rows, const Vector_d& cols);
// Raising on v. Every row is v at the positions of cols; rows only gives the row count.
VORNA_EXPORT Matrix_d MVectorIndex_d(const Vector_d& v, const std::vector<int>& rows,
                                     const std::vector<int>& cols);
VORNA_EXPORT Matrix_d MVectorIndex_d(const Vector_d& v, const Vector_d& rows, const Vector_d& cols);

// Skipping: positions outside v leave 0.
VORNA_EXPORT std::vector<int> StdVecIndex(const std::vector<int>& v, const std::vector<int>& idx);
VORNA_EXPORT std::vector<int> StdVecIndex(const std::vector<int>& v, std::vector<int>& idx);

// Assignments write into *dst in place; a failing position leaves the earlier writes in place.
// Raising: (*dst)(pos(i)) = values(i) for every element i of values.
VORNA_EXPORT void VIndexAssign_d(Vector_d* dst, const Vector_d& pos, const Vector_d& values);
VORNA_EXPORT void VIndexAssign_f(Vector_f* dst, const Vector_d& pos, const Vector_f& values);
// Raising on dst; idx must hold at least as many positions as values has elements (trusted).
VORNA_EXPORT void VIndexAssign_f(Vector_f* dst, const std::vector<int>& idx,
                                 const Vector_f& values);
// Raising: (*dst)(rows(i), cols(j)) = src(i, j).
VORNA_EXPORT void MIndexAssign_d(Matrix_d* dst, const Vector_d& rows, const Vector_d& cols,
                                 const Matrix_d& src);
VORNA_EXPORT void MIndexAssign_c(Matrix_c* dst, const Vector_d& rows, const Vector_d& cols,
                                 const Matrix_c& src);
VORNA_EXPORT void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& rows,
                                 const std::vector<int>& cols, const Matrix_d& src);
// Trusting: linear position idx[k] of *dst receives src element k in storage order.
VORNA_EXPORT void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& idx, const Matrix_d& src);
// Skipping: (*dst)[idx[i]] = values[i] for every i of idx.
VORNA_EXPORT void StdVecIndexAssign(std::vector<int>* dst, const std::vector<int>& idx,
                                    const std::vector<int>& values);

// Positions of the strict local maxima / minima, ascending; never the first or last element, no
// plateaus, nothing at or next to a NaN.
VORNA_EXPORT std::vector<int> findMaxima(const Vector_d& v);
VORNA_EXPORT std::vector<int> findMinima(const Vector_d& v);

// Scans times for the run inside [from, to] and takes the extremes of the matching values.
// Returns the first index of the run and writes the last index, the minimum and its index, the
// maximum and its index. No time at or above `from` before one above `to` (or an empty time
// column) gives -1 with minimum and maximum 0, their indices -1 and *last = 1. Every time below
// `from` gives 0 with *last = n - 1, the extremes at +-DBL_MAX and their indices untouched.
VORNA_EXPORT int FindMinMaxAndTimeLimit(int* last, double* minValue, int* minIndex,
                                        double* maxValue, int* maxIndex, const Vector_d& values,
                                        const Vector_d& times, const double& from,
                                        const double& to);

// For an ascending list: the index of the last element below value / of the first above it,
// -1 when there is none.
VORNA_EXPORT int FindFirstBefore(std::vector<int> list, int value);
VORNA_EXPORT int FindFirstAfter(std::vector<int> list, int value);

} // namespace vornaMatrix
