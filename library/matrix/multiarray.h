#pragma once
// Reading parts of 3-D arrays into armadillo containers. Arrays are column-major with index base
// 0 (the toolkit's convention); dimension numbers count index positions from 1.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMatrix {

// The line of a along the dimension that the pair (dimA, dimB) leaves free, in increasing index
// order: (1, 2) gives a(idxA, idxB, k), (1, 3) a(idxA, k, idxB), (2, 3) a(k, idxA, idxB). Any
// other pair (reversed, repeated, outside 1..3) gives an empty column. A fixed index outside its
// extent throws std::out_of_range. a is only read.
VORNA_EXPORT Vector_d Matrix3dColumn(Matrix3d_d& a, int dimA, int idxA, int dimB, int idxB);
VORNA_EXPORT Vector_f Matrix3dColumn(Matrix3d_f& a, int dimA, int idxA, int dimB, int idxB);

} // namespace vornaMatrix
