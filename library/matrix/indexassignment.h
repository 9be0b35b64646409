#pragma once
// Writing a scalar or a source's elements into chosen elements of a column or matrix, in place.
// The destination (first argument) is never resized. Positions are 0-based; matrices are
// addressed by linear column-major position (row + n_rows * column) except by the scalar
// mask-matrix form, which pairs rows and columns. A position column holds positions as doubles,
// truncated toward zero (3.7 -> 3, -0.5 -> 0). A mask's set positions are its nonzero elements
// in increasing order. A bool written into a mask becomes 1 or 0.
//
// Range rules, per function:
//  raising  - a position outside the destination (or source), negative, NaN or beyond the int
//             range included, throws std::out_of_range "Mat::operator(): index out of bounds"
//             when the walk reaches it; earlier writes stay, later ones are not made;
//  trusting - the caller keeps every position inside its object and every list or mask long
//             enough for the walk; checked builds (VORNA_CHECKED) throw std::out_of_range instead
//             of touching memory outside.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaMatrix {

// Raising. The scalar goes to every listed position, in list order.
VORNA_EXPORT void VIndexAssign_d(Vector_d* dst, const std::vector<int>& idx, const double& value);
VORNA_EXPORT void VIndexAssign_f(Vector_f* dst, const std::vector<int>& idx, const float& value);
VORNA_EXPORT void VIndexAssign_c(Vector_c* dst, const std::vector<int>& idx,
                                 const std::complex<double>& value);
VORNA_EXPORT void VIndexAssign_b(Vector_b* dst, const std::vector<int>& idx, const bool& value);
VORNA_EXPORT void VIndexAssign_d(Vector_d* dst, const Vector_d& pos, const double& value);
VORNA_EXPORT void VIndexAssign_f(Vector_f* dst, const Vector_d& pos, const float& value);
VORNA_EXPORT void VIndexAssign_c(Vector_c* dst, const Vector_d& pos,
                                 const std::complex<double>& value);
VORNA_EXPORT void VIndexAssign_b(Vector_b* dst, const Vector_d& pos, const bool& value);

// Trusting. The value is truncated toward zero; NaN gives INT_MIN and values beyond the int
// range saturate, as in toStdIntVec.
VORNA_EXPORT void VIndexAssign_d(std::vector<int>* dst, const std::vector<int>& idx,
                                 const double& value);
// Trusting; linear positions.
VORNA_EXPORT void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& idx, const double& value);
VORNA_EXPORT void MIndexAssign_f(Matrix_f* dst, const std::vector<int>& idx, const float& value);
VORNA_EXPORT void MIndexAssign_b(Matrix_b* dst, const std::vector<int>& idx, const bool& value);

// Trusting. Source element k (column-major for a matrix) goes to position idx[k], for every
// source element; idx needs at least as many entries, the rest are unused.
VORNA_EXPORT void VIndexAssign_d(Vector_d* dst, const std::vector<int>& idx, const Vector_d& src);
VORNA_EXPORT void MIndexAssign_f(Matrix_f* dst, const std::vector<int>& idx, const Matrix_f& src);

// Trusting. src[srcIdx[k]] goes to position dstIdx[k], for every entry k of srcIdx.
VORNA_EXPORT void VIndexAssignIndex_d(Vector_d* dst, const std::vector<int>& dstIdx,
                                      const Vector_d& src, const std::vector<int>& srcIdx);
VORNA_EXPORT void VIndexAssignIndex_f(Vector_f* dst, const std::vector<int>& dstIdx,
                                      const Vector_f& src, const std::vector<int>& srcIdx);
VORNA_EXPORT void MIndexAssignIndex_d(Matrix_d* dst, const std::vector<int>& dstIdx,
                                      const Matrix_d& src, const std::vector<int>& srcIdx);
VORNA_EXPORT void MIndexAssignIndex_f(Matrix_f* dst, const std::vector<int>& dstIdx,
                                      const Matrix_f& src, const std::vector<int>& srcIdx);

// The scalar goes to every destination element whose mask element is set. The whole destination
// is walked (column by column for a matrix, the mask read at the same row and column), so a mask
// smaller than the destination raises when the walk passes its end; a larger one is read only
// as far as the destination reaches.
VORNA_EXPORT void VBoolIndexAssign_d(Vector_d* dst, const Vector_b& mask, const double& value);
VORNA_EXPORT void VBoolIndexAssign_c(Vector_c* dst, const Vector_b& mask,
                                     const std::complex<double>& value);
VORNA_EXPORT void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const double& value);

// Source element p goes to destination element p at every set mask position p. The column forms
// are raising on source and destination; the matrix forms are trusting and read a column source
// at the same linear position p (it is not consumed in order).
VORNA_EXPORT void VBoolIndexAssign_d(Vector_d* dst, const Vector_b& mask, const Vector_d& src);
VORNA_EXPORT void VBoolIndexAssign_f(Vector_f* dst, const Vector_b& mask, const Vector_f& src);
VORNA_EXPORT void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const Matrix_d& src);
VORNA_EXPORT void MBoolIndexAssign_f(Matrix_f* dst, const Matrix_b& mask, const Matrix_f& src);
VORNA_EXPORT void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const Vector_d& src);
VORNA_EXPORT void MBoolIndexAssign_f(Matrix_f* dst, const Matrix_b& mask, const Vector_f& src);

// The k-th set position of srcMask is copied to the k-th set position of dstMask, for every set
// position of srcMask. Raising on the source and destination elements; trusting on dstMask
// having at least as many set positions as srcMask (the surplus is left alone).
VORNA_EXPORT void VBoolIndexAssignBoolIndex_d(Vector_d* dst, const Vector_b& dstMask,
                                              const Vector_d& src, const Vector_b& srcMask);

// These throw vornaFatal "Not yet implemented!" and leave the destination unchanged.
VORNA_EXPORT void VBoolIndexAssignBoolIndex_f(Vector_f* dst, const Vector_b& dstMask,
                                              const Vector_f& src, const Vector_b& srcMask);
VORNA_EXPORT void MBoolIndexAssignBoolIndex_d(Matrix_d* dst, const Matrix_b& dstMask,
                                              const Vector_d& src, const Vector_b& srcMask);
VORNA_EXPORT void MBoolIndexAssignBoolIndex_f(Matrix_f* dst, const Matrix_b& dstMask,
                                              const Vector_f& src, const Vector_b& srcMask);
VORNA_EXPORT void MBoolIndexAssignBoolIndex_d(Matrix_d* dst, const Matrix_b& dstMask,
                                              const Matrix_d& src, const Matrix_b& srcMask);
VORNA_EXPORT void MBoolIndexAssignBoolIndex_f(Matrix_f* dst, const Matrix_b& dstMask,
                                              const Matrix_f& src, const Matrix_b& srcMask);

} // namespace vornaMatrix
