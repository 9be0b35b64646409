#pragma once
// Reading parts of 3-D and 4-D arrays into armadillo containers or smaller arrays, and building
// arrays of given extents. Arrays are column-major with index base 0 (the toolkit's convention);
// dimension numbers count index positions from 1, indices within a dimension from 0. Source
// arrays are only read.
//
// Fixed indices and list entries are checked in every build: one outside its extent throws
// std::out_of_range naming the function, before any output is touched, so nothing is ever read
// outside an array. Arrays filled through a pointer are resized first (ranges from 0, keeping
// their storage order) and then written whole.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <boost/array.hpp>

#include <vector>

namespace vornaMatrix {

// The line of a along the dimension that the pair (dimA, dimB) leaves free, in increasing index
// order: (1, 2) gives a(idxA, idxB, k), (1, 3) a(idxA, k, idxB), (2, 3) a(k, idxA, idxB). Any
// other pair (reversed, repeated, outside 1..3) gives an empty column.
VORNA_EXPORT Vector_d Matrix3dColumn(Matrix3d_d& a, int dimA, int idxA, int dimB, int idxB);
VORNA_EXPORT Vector_f Matrix3dColumn(Matrix3d_f& a, int dimA, int idxA, int dimB, int idxB);

// The plane at index idx of dimension dim (1-3); the remaining dimensions give rows and columns
// in increasing order (dim 2: E1 x E3, element (i, j) = a(i, idx, j)). Any other dim gives 0 x 0.
VORNA_EXPORT Matrix_d Matrix3dPlane(Matrix3d_d& a, int dim, int idx);
VORNA_EXPORT Matrix_f Matrix3dPlane(Matrix3d_f& a, int dim, int idx);

// The plane at idxA of dimA and idxB of dimB; dimA < dimB within 1..4, else 0 x 0. The remaining
// dimensions give rows and columns in increasing order ((2, 4): E1 x E3, a(i, idxA, j, idxB)).
VORNA_EXPORT Matrix_d Matrix4dPlane(Matrix4d_d& a, int dimA, int idxA, int dimB, int idxB);
VORNA_EXPORT Matrix_f Matrix4dPlane(Matrix4d_f& a, int dimA, int idxA, int dimB, int idxB);

// *out becomes the 3-D block at index idx of dimension dim (1-4), the remaining extents in
// increasing order. Any other dim leaves *out untouched.
VORNA_EXPORT void Matrix4dStack(Matrix3d_d* out, Matrix4d_d& a, int dim, int idx);
VORNA_EXPORT void Matrix4dStack(Matrix3d_f* out, Matrix4d_f& a, int dim, int idx);

// *out becomes a with dimension dim (1-4) replaced by the listed indices, in list order (repeats
// and reordering allowed; an empty list gives extent 0). Any other dim leaves *out untouched.
// out may be &a.
VORNA_EXPORT void MIndex4d_d(Matrix4d_d* out, Matrix4d_d& a, int dim, std::vector<int> list);
VORNA_EXPORT void MIndex4d_f(Matrix4d_f* out, Matrix4d_f& a, int dim, std::vector<int> list);
// As above for two dimensions at once; dimA < dimB within 1..4, else *out is left untouched.
VORNA_EXPORT void MIndex4d_d(Matrix4d_d* out, Matrix4d_d& a, int dimA, std::vector<int> listA,
                             int dimB, std::vector<int> listB);
VORNA_EXPORT void MIndex4d_f(Matrix4d_f* out, Matrix4d_f& a, int dimA, std::vector<int> listA,
                             int dimB, std::vector<int> listB);

// *out gets the extents (ranges from 0) and every element 0 or value. A negative extent throws
// std::length_error. The float ScalarMatrix4d rounds value to the nearest float once.
VORNA_EXPORT void ZeroMatrix3d(Matrix3d_d* out, boost::array<long long, 3> extents);
VORNA_EXPORT void ZeroMatrix3d(Matrix3d_f* out, boost::array<long long, 3> extents);
VORNA_EXPORT void ZeroMatrix4d(Matrix4d_d* out, boost::array<long long, 4> extents);
VORNA_EXPORT void ZeroMatrix4d(Matrix4d_f* out, boost::array<long long, 4> extents);
VORNA_EXPORT void ScalarMatrix3d(Matrix3d_d* out, boost::array<long long, 3> extents, double value);
VORNA_EXPORT void ScalarMatrix3d(Matrix3d_f* out, boost::array<long long, 3> extents, float value);
VORNA_EXPORT void ScalarMatrix4d(Matrix4d_d* out, boost::array<long long, 4> extents, double value);
VORNA_EXPORT void ScalarMatrix4d(Matrix4d_f* out, boost::array<long long, 4> extents, double value);

} // namespace vornaMatrix
