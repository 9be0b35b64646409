// Reading parts of 3-D and 4-D arrays, and building arrays of given extents.
#include "matrix/multiarray.h"

#include "matrix/detail/strided.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vornaMatrix {
namespace {

template <class V, class A> V line(const A& a, int dimA, int idxA, int dimB, int idxB) {
  int free = 0;
  if (dimA == 1 && dimB == 2)
    free = 3;
  else if (dimA == 1 && dimB == 3)
    free = 2;
  else if (dimA == 2 && dimB == 3)
    free = 1;
  else
    return V();

  // Fixed indices are checked in every build: a line is short, and the caller's index must
  // never make us read outside the array.
  const auto* shape = a.shape();
  const auto* base = a.index_bases();
  const auto* strides = a.strides();
  if (idxA < 0 || static_cast<std::size_t>(idxA) >= shape[dimA - 1] || idxB < 0 ||
      static_cast<std::size_t>(idxB) >= shape[dimB - 1])
    throw std::out_of_range("Matrix3dColumn: index outside the array");

  long long index[3] = {base[0], base[1], base[2]};
  index[dimA - 1] += idxA;
  index[dimB - 1] += idxB;
  const auto* start =
      a.origin() + index[0] * strides[0] + index[1] * strides[1] + index[2] * strides[2];
  const long long step = strides[free - 1];
  V out(shape[free - 1]);
  for (arma::uword k = 0; k < out.n_elem; ++k)
    out[k] = start[static_cast<long long>(k) * step];
  return out;
}

} // namespace

Vector_d Matrix3dColumn(Matrix3d_d& a, int dimA, int idxA, int dimB, int idxB) {
  return line<Vector_d>(a, dimA, idxA, dimB, idxB);
}

Vector_f Matrix3dColumn(Matrix3d_f& a, int dimA, int idxA, int dimB, int idxB) {
  return line<Vector_f>(a, dimA, idxA, dimB, idxB);
}

namespace {

template <class T> using View4 = detail::Strided<T>;
using detail::placedArray;
using detail::placedMatrix;
using detail::remaining3;
using detail::remaining4;
using detail::remainingPair;

template <class A> auto viewOf(A& a) { return detail::stridedOf(a); }

// The indices each dimension of the result takes from the source: every index by default.
using Picks = std::array<std::vector<long long>, 4>;

template <class T> Picks allOf(const View4<T>& src) {
  Picks picks;
  for (std::size_t d = 0; d < 4; ++d) {
    picks[d].resize(static_cast<std::size_t>(src.e[d]));
    for (long long i = 0; i < src.e[d]; ++i)
      picks[d][static_cast<std::size_t>(i)] = i;
  }
  return picks;
}

template <class T>
void pick(Picks* picks, const View4<T>& src, int dim, const std::vector<int>& list,
          const char* what) {
  auto& p = (*picks)[static_cast<std::size_t>(dim)];
  p.clear();
  for (const int index : list) {
    if (index < 0 || index >= src.e[static_cast<std::size_t>(dim)])
      throw std::out_of_range(std::string(what) + ": index outside the array");
    p.push_back(index);
  }
}

template <class T>
void fix(Picks* picks, const View4<T>& src, int dim, int index, const char* what) {
  pick(picks, src, dim, std::vector<int>{index}, what);
}

std::array<long long, 4> extentsOf(const Picks& picks) {
  return {static_cast<long long>(picks[0].size()), static_cast<long long>(picks[1].size()),
          static_cast<long long>(picks[2].size()), static_cast<long long>(picks[3].size())};
}

// dst(i, j, k, l) = src(picks[0][i], picks[1][j], picks[2][k], picks[3][l]) over the extents of
// the picks, first index innermost. Source offsets are computed once per dimension.
template <class D, class S>
void gather(const View4<D>& dst, const View4<S>& src, const Picks& picks) {
  std::array<std::vector<long long>, 4> off;
  for (std::size_t d = 0; d < 4; ++d)
    for (const long long p : picks[d])
      off[d].push_back(p * src.s[d]);
  for (std::size_t l = 0; l < off[3].size(); ++l)
    for (std::size_t k = 0; k < off[2].size(); ++k)
      for (std::size_t j = 0; j < off[1].size(); ++j) {
        const S* from = src.base + off[3][l] + off[2][k] + off[1][j];
        D* to = dst.base + static_cast<long long>(l) * dst.s[3] +
                static_cast<long long>(k) * dst.s[2] + static_cast<long long>(j) * dst.s[1];
        for (std::size_t i = 0; i < off[0].size(); ++i)
          to[static_cast<long long>(i) * dst.s[0]] = from[off[0][i]];
      }
}

template <class M, class A> M plane3(A& a, int dim, int idx) {
  if (dim < 1 || dim > 3)
    return M();
  const auto src = viewOf(a);
  Picks picks = allOf(src);
  fix(&picks, src, dim - 1, idx, "Matrix3dPlane");
  const auto rc = remaining3(dim - 1);
  const auto e = extentsOf(picks);
  M out(static_cast<arma::uword>(e[static_cast<std::size_t>(rc[0])]),
        static_cast<arma::uword>(e[static_cast<std::size_t>(rc[1])]));
  gather(placedMatrix(out, rc[0], rc[1]), src, picks);
  return out;
}

template <class M, class A> M plane4(A& a, int dimA, int idxA, int dimB, int idxB) {
  std::array<int, 2> rc{};
  if (!remainingPair(dimA, dimB, &rc))
    return M();
  const auto src = viewOf(a);
  Picks picks = allOf(src);
  fix(&picks, src, dimA - 1, idxA, "Matrix4dPlane");
  fix(&picks, src, dimB - 1, idxB, "Matrix4dPlane");
  const auto e = extentsOf(picks);
  M out(static_cast<arma::uword>(e[static_cast<std::size_t>(rc[0])]),
        static_cast<arma::uword>(e[static_cast<std::size_t>(rc[1])]));
  gather(placedMatrix(out, rc[0], rc[1]), src, picks);
  return out;
}

template <class Out, class A> void stack(Out* out, A& a, int dim, int idx) {
  if (dim < 1 || dim > 4)
    return;
  const auto src = viewOf(a);
  Picks picks = allOf(src);
  fix(&picks, src, dim - 1, idx, "Matrix4dStack");
  const auto rd = remaining4(dim - 1);
  const auto e = extentsOf(picks);
  out->resize(boost::extents[e[static_cast<std::size_t>(rd[0])]][e[static_cast<std::size_t>(rd[1])]]
                            [e[static_cast<std::size_t>(rd[2])]]);
  gather(placedArray(*out, rd), src, picks);
}

// Gathers into a column-major temporary first, so that out may be the source itself.
template <class A> void subArray(A* out, A& a, const Picks& picks) {
  const auto e = extentsOf(picks);
  A result(boost::extents[e[0]][e[1]][e[2]][e[3]], boost::fortran_storage_order());
  gather(viewOf(result), viewOf(a), picks);
  out->resize(boost::extents[e[0]][e[1]][e[2]][e[3]]);
  gather(viewOf(*out), viewOf(result), allOf(viewOf(result)));
}

template <class A>
void index4(A* out, A& a, int dim, const std::vector<int>& list, const char* what) {
  if (dim < 1 || dim > 4)
    return;
  const auto src = viewOf(a);
  Picks picks = allOf(src);
  pick(&picks, src, dim - 1, list, what);
  subArray(out, a, picks);
}

template <class A>
void index4(A* out, A& a, int dimA, const std::vector<int>& listA, int dimB,
            const std::vector<int>& listB, const char* what) {
  std::array<int, 2> unused{};
  if (!remainingPair(dimA, dimB, &unused))
    return;
  const auto src = viewOf(a);
  Picks picks = allOf(src);
  pick(&picks, src, dimA - 1, listA, what);
  pick(&picks, src, dimB - 1, listB, what);
  subArray(out, a, picks);
}

template <std::size_t N>
boost::array<long long, N> checkedExtents(const boost::array<long long, N>& extents,
                                          const char* what) {
  for (const long long e : extents)
    if (e < 0)
      throw std::length_error(std::string(what) + ": negative extent");
  return extents;
}

template <class A, class T>
void filled(A* out, const boost::array<long long, A::dimensionality>& e, T value,
            const char* what) {
  out->resize(checkedExtents(e, what));
  std::fill_n(out->data(), out->num_elements(), value);
}

} // namespace

Matrix_d Matrix3dPlane(Matrix3d_d& a, int dim, int idx) { return plane3<Matrix_d>(a, dim, idx); }

Matrix_f Matrix3dPlane(Matrix3d_f& a, int dim, int idx) { return plane3<Matrix_f>(a, dim, idx); }

Matrix_d Matrix4dPlane(Matrix4d_d& a, int dimA, int idxA, int dimB, int idxB) {
  return plane4<Matrix_d>(a, dimA, idxA, dimB, idxB);
}

Matrix_f Matrix4dPlane(Matrix4d_f& a, int dimA, int idxA, int dimB, int idxB) {
  return plane4<Matrix_f>(a, dimA, idxA, dimB, idxB);
}

void Matrix4dStack(Matrix3d_d* out, Matrix4d_d& a, int dim, int idx) { stack(out, a, dim, idx); }

void Matrix4dStack(Matrix3d_f* out, Matrix4d_f& a, int dim, int idx) { stack(out, a, dim, idx); }

void MIndex4d_d(Matrix4d_d* out, Matrix4d_d& a, int dim, std::vector<int> list) {
  index4(out, a, dim, list, "MIndex4d_d");
}

void MIndex4d_f(Matrix4d_f* out, Matrix4d_f& a, int dim, std::vector<int> list) {
  index4(out, a, dim, list, "MIndex4d_f");
}

void MIndex4d_d(Matrix4d_d* out, Matrix4d_d& a, int dimA, std::vector<int> listA, int dimB,
                std::vector<int> listB) {
  index4(out, a, dimA, listA, dimB, listB, "MIndex4d_d");
}

void MIndex4d_f(Matrix4d_f* out, Matrix4d_f& a, int dimA, std::vector<int> listA, int dimB,
                std::vector<int> listB) {
  index4(out, a, dimA, listA, dimB, listB, "MIndex4d_f");
}

void ZeroMatrix3d(Matrix3d_d* out, boost::array<long long, 3> extents) {
  filled(out, extents, 0.0, "ZeroMatrix3d");
}

void ZeroMatrix3d(Matrix3d_f* out, boost::array<long long, 3> extents) {
  filled(out, extents, 0.0f, "ZeroMatrix3d");
}

void ZeroMatrix4d(Matrix4d_d* out, boost::array<long long, 4> extents) {
  filled(out, extents, 0.0, "ZeroMatrix4d");
}

void ZeroMatrix4d(Matrix4d_f* out, boost::array<long long, 4> extents) {
  filled(out, extents, 0.0f, "ZeroMatrix4d");
}

void ScalarMatrix3d(Matrix3d_d* out, boost::array<long long, 3> extents, double value) {
  filled(out, extents, value, "ScalarMatrix3d");
}

void ScalarMatrix3d(Matrix3d_f* out, boost::array<long long, 3> extents, float value) {
  filled(out, extents, value, "ScalarMatrix3d");
}

void ScalarMatrix4d(Matrix4d_d* out, boost::array<long long, 4> extents, double value) {
  filled(out, extents, value, "ScalarMatrix4d");
}

void ScalarMatrix4d(Matrix4d_f* out, boost::array<long long, 4> extents, double value) {
  filled(out, extents, static_cast<float>(value), "ScalarMatrix4d");
}

} // namespace vornaMatrix
