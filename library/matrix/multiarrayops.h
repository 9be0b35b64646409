#pragma once
// Operations on 3-D and 4-D arrays: writing planes and stacks, element-wise powers, and sums,
// means, standard deviations and index sums along a dimension.
//
// Arrays are column-major with index base 0 (the toolkit's convention; arrays these functions
// build or resize keep that order). Dimension numbers count index positions from 1. A reduction
// along dimension d yields the remaining extents in increasing order: a 3-D array gives a
// matrix (rows over the lower remaining dimension), a 4-D array a 3-D array.
//
// Fixed indices, listed positions, slice positions and the shapes of assigned planes, stacks and
// targets are the caller's to keep right; checked builds (VORNA_CHECKED) throw std::out_of_range
// where one is wrong, release builds trust them.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// m goes to the plane at `index` of dimension `dim` (1-3); m's rows run over the lower remaining
// dimension. Any other dim writes nothing.
VORNA_EXPORT void Matrix3dPlaneAssign(Matrix3d_d* a, int dim, int index, const Matrix_d& m);
VORNA_EXPORT void Matrix3dPlaneAssign(Matrix3d_f* a, int dim, int index, const Matrix_f& m);
// m goes to the plane at indexA of dimA and indexB of dimB; dimA < dimB, else nothing is written.
VORNA_EXPORT void Matrix4dPlaneAssign(Matrix4d_d* a, int dimA, int indexA, int dimB, int indexB,
                                      const Matrix_d& m);
VORNA_EXPORT void Matrix4dPlaneAssign(Matrix4d_f* a, int dimA, int indexA, int dimB, int indexB,
                                      const Matrix_f& m);
// s goes to the stack at `index` of dimension `dim` (1-4); any other dim writes nothing.
VORNA_EXPORT void Matrix4dStackAssign(Matrix4d_d* a, int dim, int index, const Matrix3d_d& s);
VORNA_EXPORT void Matrix4dStackAssign(Matrix4d_f* a, int dim, int index, const Matrix3d_f& s);

// fdm_pow of every element and p (no exponent is special-cased). x is only read.
VORNA_EXPORT Matrix3d_d pow_d(Matrix3d_d& x, const double& p);
VORNA_EXPORT Matrix4d_d pow_d(const Matrix4d_d& x, const double& p);

// Sums in increasing index order; an empty reduced dimension gives 0. A dim other than 1 or 2
// (3-D), or 1, 2 or 3 (4-D), means the last dimension.
VORNA_EXPORT Matrix_d sum_d(const Matrix3d_d& x, const int& dim);
VORNA_EXPORT void sum_d(Matrix3d_d* out, const Matrix4d_d& x, const int& dim);

// Sum divided by the reduced extent (0/0 = NaN when it is empty). A dim outside 1..3 (3-D) or
// 1..4 (4-D) leaves *out unchanged. mean_f adds and divides in float. x is only read.
VORNA_EXPORT void mean_d(Matrix_d* out, Matrix3d_d& x, int dim);
VORNA_EXPORT void mean_d(Matrix3d_d* out, Matrix4d_d& x, int dim);
VORNA_EXPORT void mean_f(Matrix3d_f* out, Matrix4d_f& x, int dim);

// Sample standard deviation (divisor n-1, running-mean update) of every line along dim (1-3);
// a line of fewer than two elements gives NaN. Any other dim leaves *out unchanged.
VORNA_EXPORT void stddev_d(Matrix_d* out, Matrix3d_d& x, int dim);

// Sums over the listed positions of dim, in list order (repeats count each time; an empty list
// gives zeros). A dim other than 1 or 2 (3-D), or 1, 2 or 3 (4-D), means the last dimension.
VORNA_EXPORT Matrix_d indexsum_d(const Matrix3d_d& x, const std::vector<int>& idx, const int& dim);
VORNA_EXPORT void indexsum_d(Matrix3d_d* out, const Matrix4d_d& x, const std::vector<int>& idx,
                             const int& dim);
// Writes through an existing view of the remaining extents; any strides and index bases of the
// view and of x are honoured.
VORNA_EXPORT void indexsum_d(boost::detail::multi_array::multi_array_view<double, 3>* out,
                             const Matrix4d_d& x, const std::vector<int>& idx, const int& dim);

// Result (r, c) is the sum over k < idxB.size() of x at idxA[k] on dimA and idxB[k] on dimB, the
// remaining dimensions giving rows and columns in increasing order. dimA < dimB, else an empty
// 0 x 0 matrix. idxA must be at least as long as idxB.
VORNA_EXPORT Matrix_d index2sum_d(const Matrix4d_d& x, const std::vector<int>& idxA,
                                  const int& dimA, const std::vector<int>& idxB, const int& dimB);

// As the 4-D indexsum_d, written into position `slice` of dimension dim of *out (whose other
// extents are x's); the rest of *out is untouched. The weighted form stores weight * sum.
VORNA_EXPORT void indexslicesum_d(Matrix4d_d* out, const int& slice, const Matrix4d_d& x,
                                  const std::vector<int>& idx, const int& dim);
VORNA_EXPORT void indexsliceweightedsum_d(Matrix4d_d* out, const int& slice, const Matrix4d_d& x,
                                          const std::vector<int>& idx, const int& dim,
                                          const double& weight);

} // namespace vornaMatrix
