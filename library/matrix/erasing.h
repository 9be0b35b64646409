#pragma once
// Erasing chosen elements from a column or an index list, or chosen rows or columns from a matrix,
// in place: the object shrinks and what is kept closes up in its former order. Several positions
// come as an index list or as a position column, whose values are truncated toward zero; either
// may be unsorted and may repeat a position, which then counts once.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaMatrix {

// A row (column) outside the matrix throws std::out_of_range "Mat::row(): index out of bounds"
// ("Mat::shed_col(): index out of bounds") and leaves m unchanged. Erasing the only row leaves
// 0 x C.
VORNA_EXPORT void EraseRow(Matrix_d& m, const int& row);
VORNA_EXPORT void EraseColumn(Matrix_d& m, const int& column);

// Every listed row (column) goes. A position outside the matrix (NaN included) throws
// std::out_of_range "Mat::row(): index out of bounds" ("Mat::col(): index out of bounds") and
// leaves m unchanged. Listing every row leaves 0 x C (every column: R x 0); an empty list leaves
// m as it was.
VORNA_EXPORT void EraseRows(Matrix_d& m, const Vector_d& positions);
VORNA_EXPORT void EraseRows(Matrix_d& m, const std::vector<int>& positions);
VORNA_EXPORT void EraseColumns(Matrix_d& m, const Vector_d& positions);
VORNA_EXPORT void EraseColumns(Matrix_d& m, const std::vector<int>& positions);

// A position outside the column throws std::out_of_range "Mat::operator(): index out of bounds"
// and removes nothing; an empty column throws std::logic_error (armadillo's size error) and stays
// empty.
VORNA_EXPORT void EraseElement(Vector_d& v, int position);
VORNA_EXPORT void EraseElement(Vector_c& v, int position);

// Removes the element at every listed position inside the column; positions outside it
// (negative, beyond the end, NaN) address nothing and are ignored.
VORNA_EXPORT void EraseElements(Vector_d& v, const Vector_d& positions);
VORNA_EXPORT void EraseElements(Vector_d& v, const std::vector<int>& positions);
VORNA_EXPORT void EraseElements(Vector_c& v, const Vector_d& positions);
VORNA_EXPORT void EraseElements(Vector_c& v, const std::vector<int>& positions);
// The same for the entries of an index list.
VORNA_EXPORT void EraseElements(std::vector<int>& list, const std::vector<int>& positions);

} // namespace vornaMatrix
