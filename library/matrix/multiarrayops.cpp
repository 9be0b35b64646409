// Writing planes and stacks of 3-D/4-D arrays, powers, and reductions along a dimension.
#include "matrix/multiarrayops.h"

#include "matrix/detail/strided.h"

#include "core/vornacheck.h"
#include "fdm/fdm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace vornaMatrix {
namespace {

using detail::placedArray;
using detail::placedMatrix;
using detail::remaining3;
using detail::remaining4;
using detail::remainingPair;
using detail::Strided;
using detail::stridedOf;

// Narrows a view to one index of a 0-based dimension. The view is passed by value, so the caller's
// own stays as it was. With stride 6 and index 2 the base moves on by 12, and coordinate 0 on that
// dimension then means index 2. No bounds are tested here; callers check first.
template <class T> Strided<T> fixedAt(Strided<T> v, int dim, long long index) {
  v.base += index * v.s[dim];
  v.e[dim] = 1;
  return v;
}

// Visits every index of the extents, the first index innermost (storage order of column-major
// arrays).
template <class F> void walk(const std::array<long long, 4>& e, F f) {
  // If one extent is 0, f is never called.
  for (long long l = 0; l < e[3]; ++l)
    for (long long k = 0; k < e[2]; ++k)
      for (long long j = 0; j < e[1]; ++j)
        for (long long i = 0; i < e[0]; ++i)
          f(i, j, k, l);
}

// dst(...) += src(...) over src's extents. For every element of dst the additions come in
// increasing index order along the folded dimensions.
template <class D, class S> void accumulate(const Strided<D>& dst, const Strided<S>& src) {
  // The walk covers src's extents, not dst's. Where dst has stride 0 on a dimension, all of src's
  // indices along it land on the same element, and that is what turns this addition into a
  // reduction. dst must hold its starting values already.
  walk(src.e, [&](long long i, long long j, long long k, long long l) {
    dst(i, j, k, l) += src(i, j, k, l);
  });
}

// Elements are paired by index, so the two sides may differ in storage order. Only src's extents
// steer the loop, so callers must have matched the shapes beforehand.
template <class D, class S> void copyInto(const Strided<D>& dst, const Strided<S>& src) {
  walk(src.e, [&](long long i, long long j, long long k, long long l) {
    dst(i, j, k, l) = static_cast<D>(src(i, j, k, l));
  });
}

// Takes a 0-based dim. The zero fill is required, since sums are added into the result, and
// stddev_d relies on it for its first elements.
template <class T> Matrix_d matrixOfRemaining(const Strided<T>& x, int dim) {
  const auto rc = remaining3(dim);
  return Matrix_d(static_cast<arma::uword>(x.e[rc[0]]), static_cast<arma::uword>(x.e[rc[1]]),
                  arma::fill::zeros);
}

// Resizes *out (keeping its storage order) to the three extents of x other than `dim`, zeroed.
template <class A, class T> void resizeToRemaining(A* out, const Strided<T>& x, int dim) {
  // x carries its own extents, but a view of *out has to be built after this call, because the
  // resize can move the storage.
  const auto rd = remaining4(dim);
  out->resize(boost::extents[x.e[rd[0]]][x.e[rd[1]]][x.e[rd[2]]]);
  // A Boost resize keeps old elements where the shapes overlap; without this fill they would be
  // counted in the sums.
  std::fill_n(out->data(), out->num_elements(), typename A::element(0));
}

// Sums of x along `dim` into the zeroed dst, whose stride on `dim` is 0.
template <class D, class S> void sumAlong(const Strided<D>& dst, const Strided<S>& x, int dim) {
  // Along the higher dimensions, neighbouring additions go to different elements of dst, so the
  // plain walk in storage order is used.
  if (dim != 0) {
    accumulate(dst, x);
    return;
  }
  // Along the contiguous first dimension a running value per line avoids adding into the same
  // stored element again and again; the additions and their order are the same.
  auto lines = x.e;
  // Extent 1 makes the walk visit each line once, with the first index at 0; the inner loop then
  // covers the line. If the line is empty, its sum stays 0.
  lines[0] = 1;
  walk(lines, [&](long long, long long j, long long k, long long l) {
    D sum = 0;
    for (long long i = 0; i < x.e[0]; ++i)
      sum += x(i, j, k, l);
    dst(0, j, k, l) += sum;
  });
}

template <class D, class S>
void indexSumAlong(const Strided<D>& dst, const Strided<S>& x, const std::vector<int>& idx, int dim,
                   [[maybe_unused]] const char* what) {
  // All positions are checked before the first addition, so a bad one throws with dst as the
  // caller prepared it. The unused markers cover builds in which the check expands to nothing.
  for ([[maybe_unused]] const int p : idx)
    VORNA_CHECK_INDEX(p >= 0 && p < x.e[dim], what);
  if (dim == 0) {
    // Lines along the first dimension are contiguous: gather each line's listed elements at once
    // rather than walking the array plane by plane across its storage order. dst starts at 0.
    auto lines = x.e;
    lines[0] = 1;
    walk(lines, [&](long long, long long j, long long k, long long l) {
      D sum = 0;
      // The list order is the order of addition: positions {2, 0, 2} give x2 + x0 + x2 for each
      // line.
      for (const int p : idx)
        sum += x(p, j, k, l);
      dst(0, j, k, l) += sum;
    });
    return;
  }
  // One pass over the array per listed position. For a given element of dst the additions still
  // come in list order, as in the branch above.
  for (const int p : idx)
    accumulate(dst, fixedAt(x, dim, p));
}

// 1-based "1, 2, else last" dimension choice of the sums, as a 0-based dimension.
int dimOrLast(int dim, int dims) { return dim >= 1 && dim < dims ? dim - 1 : dims - 1; }

// Shared by the double and float forms. An unknown dim returns before it is used as a subscript,
// so it is ignored even in builds that check indices.
template <class A, class M> void planeAssign3(A* a, int dim, int index, const M& m) {
  if (dim < 1 || dim > 3)
    return;
  const auto x = stridedOf(*a);
  const auto rc = remaining3(dim - 1);
  VORNA_CHECK_INDEX(index >= 0 && index < x.e[dim - 1],
                    "Matrix3dPlaneAssign: index outside the array");
  // copyInto follows the matrix's extents, so a larger matrix would write past the plane.
  VORNA_CHECK_INDEX(static_cast<long long>(m.n_rows) == x.e[rc[0]] &&
                        static_cast<long long>(m.n_cols) == x.e[rc[1]],
                    "Matrix3dPlaneAssign: matrix does not have the plane's shape");
  // Rows and columns are laid on the two remaining dimensions: with dim 2, m(r, c) goes to a(r,
  // index, c).
  copyInto(fixedAt(x, dim - 1, index), placedMatrix(m, rc[0], rc[1]));
}

template <class A, class M>
void planeAssign4(A* a, int dimA, int indexA, int dimB, int indexB, const M& m) {
  std::array<int, 2> rc{};
  // Besides finding the remaining dimensions, this rejects pairs that are out of order or out of
  // range, so the subscripts dimA - 1 and dimB - 1 below are valid.
  if (!remainingPair(dimA, dimB, &rc))
    return;
  const auto x = stridedOf(*a);
  VORNA_CHECK_INDEX(indexA >= 0 && indexA < x.e[dimA - 1] && indexB >= 0 && indexB < x.e[dimB - 1],
                    "Matrix4dPlaneAssign: index outside the array");
  VORNA_CHECK_INDEX(static_cast<long long>(m.n_rows) == x.e[rc[0]] &&
                        static_cast<long long>(m.n_cols) == x.e[rc[1]],
                    "Matrix4dPlaneAssign: matrix does not have the plane's shape");
  // The two offsets add up, so the order of the nested calls does not matter. For the pair (2, 4),
  // m(r, c) goes to a(r, indexA, c, indexB).
  copyInto(fixedAt(fixedAt(x, dimA - 1, indexA), dimB - 1, indexB), placedMatrix(m, rc[0], rc[1]));
}

template <class A, class S> void stackAssign(A* a, int dim, int index, const S& s) {
  if (dim < 1 || dim > 4)
    return;
  const auto x = stridedOf(*a);
  const auto rd = remaining4(dim - 1);
  // Placing s on the target's remaining dimensions first lets the shape check compare both sides
  // under the same dimension numbers.
  const auto src = placedArray(s, rd);
  VORNA_CHECK_INDEX(index >= 0 && index < x.e[dim - 1],
                    "Matrix4dStackAssign: index outside the array");
  VORNA_CHECK_INDEX(src.e[rd[0]] == x.e[rd[0]] && src.e[rd[1]] == x.e[rd[1]] &&
                        src.e[rd[2]] == x.e[rd[2]],
                    "Matrix4dStackAssign: source does not have the stack's shape");
  copyInto(fixedAt(x, dim - 1, index), src);
}

// The result is column-major whatever the order of x. Elements are first copied by index, then
// raised in place over the contiguous storage, where the order of visiting is irrelevant.
template <class R, class A> R powered(const A& x, double p) {
  std::array<long long, A::dimensionality> extents{};
  std::copy_n(x.shape(), A::dimensionality, extents.begin());
  R out(extents, boost::fortran_storage_order());
  copyInto(stridedOf(out), stridedOf(x));
  double* data = out.data();
  for (std::size_t n = 0; n < out.num_elements(); ++n)
    data[n] = fdm_pow(data[n], p);
  return out;
}

template <class T, class A, class X> void mean4(A* out, X& x, int dim) {
  if (dim < 1 || dim > 4)
    return;
  const auto src = stridedOf(x);
  // The order matters: resize and zero, then take the view of *out, then sum, then divide.
  resizeToRemaining(out, src, dim - 1);
  auto dst = placedArray(*out, remaining4(dim - 1));
  sumAlong(dst, src, dim - 1);
  // The count is converted to T, so the float form divides in float and an empty dimension gives a
  // floating-point 0/0 instead of an integer division by zero.
  const T count = static_cast<T>(src.e[dim - 1]);
  T* data = out->data();
  for (std::size_t n = 0; n < out->num_elements(); ++n)
    data[n] = data[n] / count;
}

// Adds into dst without clearing it; both callers zero their target first.
void indexSum4(const Strided<double>& dst, const Matrix4d_d& x, const std::vector<int>& idx,
               int d) {
  indexSumAlong(dst, stridedOf(x), idx, d, "indexsum_d: position outside the array");
}

// The sums of one slice, computed apart from *out so that out and x may be the same array.
void sliceSum(Matrix4d_d* out, int slice, const Matrix4d_d& x, const std::vector<int>& idx, int dim,
              double weight, bool weighted) {
  // The same resolved dimension is used for summing x and for placing the slice, so a dim of 9
  // sums over the fourth dimension and writes into the fourth dimension.
  const int d = dimOrLast(dim, 4);
  const auto src = stridedOf(x);
  const auto target = stridedOf(*out);
  const auto rd = remaining4(d);
  VORNA_CHECK_INDEX(slice >= 0 && slice < target.e[d],
                    "indexslicesum_d: slice outside the target array");
  VORNA_CHECK_INDEX(target.e[rd[0]] == src.e[rd[0]] && target.e[rd[1]] == src.e[rd[1]] &&
                        target.e[rd[2]] == src.e[rd[2]],
                    "indexslicesum_d: target array does not have the source's extents");
  Matrix3d_d sums(boost::extents[src.e[rd[0]]][src.e[rd[1]]][src.e[rd[2]]],
                  boost::fortran_storage_order());
  std::fill_n(sums.data(), sums.num_elements(), 0.0);
  indexSumAlong(placedArray(sums, rd), src, idx, d, "indexslicesum_d: position outside the array");
  // The weight multiplies the finished sum once, not each term, which fixes the rounding. The
  // unweighted form skips the multiplication entirely.
  if (weighted) {
    double* data = sums.data();
    for (std::size_t n = 0; n < sums.num_elements(); ++n)
      data[n] = weight * data[n];
  }
  // Overwrites the slice, adding nothing to its old content. With dim 2, slice 1 and positions {0,
  // 3}, out(i, 1, k, l) becomes x(i, 0, k, l) + x(i, 3, k, l).
  copyInto(fixedAt(target, d, slice), placedArray(sums, rd));
}

} // namespace

void Matrix3dPlaneAssign(Matrix3d_d* a, int dim, int index, const Matrix_d& m) {
  planeAssign3(a, dim, index, m);
}

void Matrix3dPlaneAssign(Matrix3d_f* a, int dim, int index, const Matrix_f& m) {
  planeAssign3(a, dim, index, m);
}

void Matrix4dPlaneAssign(Matrix4d_d* a, int dimA, int indexA, int dimB, int indexB,
                         const Matrix_d& m) {
  planeAssign4(a, dimA, indexA, dimB, indexB, m);
}

void Matrix4dPlaneAssign(Matrix4d_f* a, int dimA, int indexA, int dimB, int indexB,
                         const Matrix_f& m) {
  planeAssign4(a, dimA, indexA, dimB, indexB, m);
}

void Matrix4dStackAssign(Matrix4d_d* a, int dim, int index, const Matrix3d_d& s) {
  stackAssign(a, dim, index, s);
}

void Matrix4dStackAssign(Matrix4d_f* a, int dim, int index, const Matrix3d_f& s) {
  stackAssign(a, dim, index, s);
}

Matrix3d_d pow_d(Matrix3d_d& x, const double& p) { return powered<Matrix3d_d>(x, p); }

Matrix4d_d pow_d(const Matrix4d_d& x, const double& p) { return powered<Matrix4d_d>(x, p); }

// dim 1 and 2 become 0 and 1; everything else, including 0 and negative values, becomes 2.
Matrix_d sum_d(const Matrix3d_d& x, const int& dim) {
  const int d = dimOrLast(dim, 3);
  const auto src = stridedOf(x);
  Matrix_d out = matrixOfRemaining(src, d);
  const auto rc = remaining3(d);
  sumAlong(placedMatrix(out, rc[0], rc[1]), src, d);
  return out;
}

void sum_d(Matrix3d_d* out, const Matrix4d_d& x, const int& dim) {
  const int d = dimOrLast(dim, 4);
  const auto src = stridedOf(x);
  // Must precede placedArray, which needs the final storage of *out.
  resizeToRemaining(out, src, d);
  sumAlong(placedArray(*out, remaining4(d)), src, d);
}

// Unlike sum_d, a dim out of range is not taken as the last dimension; the call simply returns.
void mean_d(Matrix_d* out, Matrix3d_d& x, int dim) {
  if (dim < 1 || dim > 3)
    return;
  const auto src = stridedOf(x);
  Matrix_d sums = matrixOfRemaining(src, dim - 1);
  const auto rc = remaining3(dim - 1);
  sumAlong(placedMatrix(sums, rc[0], rc[1]), src, dim - 1);
  *out = sums / static_cast<double>(src.e[dim - 1]);
}

void mean_d(Matrix3d_d* out, Matrix4d_d& x, int dim) { mean4<double>(out, x, dim); }

void mean_f(Matrix3d_f* out, Matrix4d_f& x, int dim) { mean4<float>(out, x, dim); }

void stddev_d(Matrix_d* out, Matrix3d_d& x, int dim) {
  if (dim < 1 || dim > 3)
    return;
  const int d = dim - 1;
  const auto src = stridedOf(x);
  const auto rc = remaining3(d);
  // Welford's update run for all lines at once while x is walked in storage order: every line
  // still sees its elements in increasing index order, so each result is exactly that of the
  // line taken on its own (m = x0, s = 0; for k = 2..n: dk = xk - m, m += dk/k,
  // s += (k-1) dk^2 / k; result sqrt(s / (n-1))).
  Matrix_d mean = matrixOfRemaining(src, d);
  Matrix_d squares = matrixOfRemaining(src, d);
  const auto m = placedMatrix(mean, rc[0], rc[1]);
  const auto s = placedMatrix(squares, rc[0], rc[1]);
  walk(src.e, [&](long long i, long long j, long long k, long long l) {
    const double value = src(i, j, k, l);
    const std::array<long long, 4> at{i, j, k, l};
    const long long position = at[static_cast<std::size_t>(d)];
    // m has stride 0 on d, so every element of a line refers to the same running mean; s works
    // likewise.
    double& mi = m(i, j, k, l);
    // The first element only seeds the mean. The line's squares stay at the 0 they were created
    // with.
    if (position == 0) {
      mi = value;
      return;
    }
    const double count = static_cast<double>(position + 1);
    const double delta = value - mi;
    mi = mi + delta / count;
    s(i, j, k, l) = s(i, j, k, l) + (count - 1.0) * fdm_pow(delta, 2.0) / count;
  });
  const long long n = src.e[d];
  // An empty line needs its own case: the formula would divide 0 by -1 and give -0, not NaN. A
  // single element needs none, as 0 / 0 is already NaN.
  if (n == 0) {
    squares.fill(std::numeric_limits<double>::quiet_NaN());
  } else {
    const double divisor = static_cast<double>(n - 1);
    squares.transform([divisor](double sq) { return fdm_sqrt(sq / divisor); });
  }
  *out = std::move(squares);
}

Matrix_d indexsum_d(const Matrix3d_d& x, const std::vector<int>& idx, const int& dim) {
  const int d = dimOrLast(dim, 3);
  const auto src = stridedOf(x);
  Matrix_d out = matrixOfRemaining(src, d);
  const auto rc = remaining3(d);
  indexSumAlong(placedMatrix(out, rc[0], rc[1]), src, idx, d,
                "indexsum_d: position outside the array");
  return out;
}

void indexsum_d(Matrix3d_d* out, const Matrix4d_d& x, const std::vector<int>& idx, const int& dim) {
  const int d = dimOrLast(dim, 4);
  resizeToRemaining(out, stridedOf(x), d);
  indexSum4(placedArray(*out, remaining4(d)), x, idx, d);
}

// A view cannot be resized, so its extents have to match already. It is cleared before x is read,
// so it must not share elements with x.
void indexsum_d(boost::detail::multi_array::multi_array_view<double, 3>* out, const Matrix4d_d& x,
                const std::vector<int>& idx, const int& dim) {
  const int d = dimOrLast(dim, 4);
  const auto rd = remaining4(d);
  const auto dst = placedArray(*out, rd);
  [[maybe_unused]] const auto src = stridedOf(x);
  VORNA_CHECK_INDEX(dst.e[rd[0]] == src.e[rd[0]] && dst.e[rd[1]] == src.e[rd[1]] &&
                        dst.e[rd[2]] == src.e[rd[2]],
                    "indexsum_d: view does not have the remaining extents");
  // Cleared by index, because the elements of a view need not be adjacent in memory.
  walk(dst.e, [&](long long i, long long j, long long k, long long l) { dst(i, j, k, l) = 0.0; });
  indexSum4(dst, x, idx, d);
}

// The lists are read in pairs, not crossed: idxA {0, 2} with idxB {1, 3} adds the planes at (0, 1)
// and (2, 3), two terms rather than four.
Matrix_d index2sum_d(const Matrix4d_d& x, const std::vector<int>& idxA, const int& dimA,
                     const std::vector<int>& idxB, const int& dimB) {
  std::array<int, 2> rc{};
  if (!remainingPair(dimA, dimB, &rc))
    return Matrix_d();
  const auto src = stridedOf(x);
  Matrix_d out(static_cast<arma::uword>(src.e[rc[0]]), static_cast<arma::uword>(src.e[rc[1]]),
               arma::fill::zeros);
  const auto dst = placedMatrix(out, rc[0], rc[1]);
  // Surplus entries of idxA are ignored, since the loop runs over the length of idxB.
  VORNA_CHECK_INDEX(idxA.size() >= idxB.size(), "index2sum_d: fewer positions in idxA than idxB");
  for (std::size_t k = 0; k < idxB.size(); ++k) {
    VORNA_CHECK_INDEX(idxA[k] >= 0 && idxA[k] < src.e[dimA - 1] && idxB[k] >= 0 &&
                          idxB[k] < src.e[dimB - 1],
                      "index2sum_d: position outside the array");
    accumulate(dst, fixedAt(fixedAt(src, dimA - 1, idxA[k]), dimB - 1, idxB[k]));
  }
  return out;
}

void indexslicesum_d(Matrix4d_d* out, const int& slice, const Matrix4d_d& x,
                     const std::vector<int>& idx, const int& dim) {
  // The 1.0 is a placeholder that sliceSum does not read when the flag is false.
  sliceSum(out, slice, x, idx, dim, 1.0, false);
}

void indexsliceweightedsum_d(Matrix4d_d* out, const int& slice, const Matrix4d_d& x,
                             const std::vector<int>& idx, const int& dim, const double& weight) {
  sliceSum(out, slice, x, idx, dim, weight, true);
}

} // namespace vornaMatrix
