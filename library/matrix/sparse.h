#pragma once
// Assignment into sparse matrices, the threshold comparison into a sparse mask, the positions of
// a sparse mask, and debug printers. Linear positions are 0-based and column-major
// (row + rows * column). Writing 0 removes an element from storage, so stored elements are
// never 0 and a sparse mask stores exactly its set elements.

#include "core/vornadebug.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// Sets each listed element to `value`, in list order. A position outside the matrix (negative
// ones included; a matrix without rows has none) throws std::out_of_range
// "SpMat::operator(): out of bounds"; entries before it stay applied.
VORNA_EXPORT void MIndexAssign_d(SparseMatrix_d* dest, const std::vector<int>& positions,
                                 const double& value);
// Sets the element at every nonzero mask element, walking the mask column by column. The mask
// may be larger than the destination as long as no set element lies outside it; one that does
// throws as above, with the elements set before it kept.
VORNA_EXPORT void MBoolIndexAssign_d(SparseMatrix_d* dest, const Matrix_b& mask,
                                     const double& value);

// Linear positions of the stored elements, column-major.
VORNA_EXPORT std::vector<int> find(const SparseMatrix_b& mask);

} // namespace vornaMatrix

// 1 where a stored element exceeds the threshold. Elements the input does not store stay 0, also
// for a negative threshold; NaN never exceeds.
VORNA_EXPORT SparseMatrix_b operator>(const SparseMatrix_d& m, const double& threshold);

namespace vornaIo {

// A header ("SparseMatrix_b = \n" or "SparseMatrix_d = \n"), then one line per stored element in
// column-major order: "( " row " , " column " ): " value "\n". Mask values print as int, doubles
// in the stream's double format.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, SparseMatrix_b m);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, SparseMatrix_d m);

} // namespace vornaIo
