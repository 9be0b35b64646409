#pragma once
// Library-internal: 3-D/4-D arrays, their views and matrices addressed on one 4-D index space
// through explicit strides, whatever their storage order and index bases. Dimensions a source
// lacks take extent 1 and stride 0; a stride of 0 on a larger extent folds that dimension onto
// one element, which is how reductions accumulate. Also the dimensions left when some are fixed.

#include <array>
#include <cstddef>
#include <type_traits>

namespace vornaMatrix::detail {

template <class T> struct Strided {
  T* base = nullptr; // the element with all indices 0, relative to the index bases
  std::array<long long, 4> e{1, 1, 1, 1};
  std::array<long long, 4> s{0, 0, 0, 0};

  T& operator()(long long i, long long j, long long k, long long l) const {
    return base[i * s[0] + j * s[1] + k * s[2] + l * s[3]];
  }
};

// Any boost array or view.
template <class A> auto stridedOf(A& a) {
  using T = std::remove_pointer_t<decltype(a.origin())>;
  Strided<T> v;
  v.base = a.origin();
  for (std::size_t d = 0; d < A::dimensionality; ++d) {
    v.e[d] = static_cast<long long>(a.shape()[d]);
    v.s[d] = a.strides()[d];
    v.base += a.index_bases()[d] * a.strides()[d];
  }
  return v;
}

// A column-major matrix whose rows run over dimension `rowDim` and columns over `colDim`
// (0-based).
template <class M> auto placedMatrix(M& m, int rowDim, int colDim) {
  using T = std::remove_pointer_t<decltype(m.memptr())>;
  Strided<T> v;
  v.base = m.memptr();
  v.e[static_cast<std::size_t>(rowDim)] = static_cast<long long>(m.n_rows);
  v.s[static_cast<std::size_t>(rowDim)] = 1;
  v.e[static_cast<std::size_t>(colDim)] = static_cast<long long>(m.n_cols);
  v.s[static_cast<std::size_t>(colDim)] = static_cast<long long>(m.n_rows);
  return v;
}

// A 3-D array (or view) whose three dimensions lie on `dims` (0-based) of the 4-D index space.
template <class A> auto placedArray(A& a, const std::array<int, 3>& dims) {
  const auto own = stridedOf(a);
  std::remove_const_t<decltype(own)> v;
  v.base = own.base;
  for (std::size_t d = 0; d < 3; ++d) {
    v.e[static_cast<std::size_t>(dims[d])] = own.e[d];
    v.s[static_cast<std::size_t>(dims[d])] = own.s[d];
  }
  return v;
}

// The two dimensions (0-based, increasing) left by fixing dimension `fixed` of a 3-D array.
inline std::array<int, 2> remaining3(int fixed) {
  if (fixed == 0)
    return {1, 2};
  if (fixed == 1)
    return {0, 2};
  return {0, 1};
}

// The three dimensions (0-based, increasing) left by fixing dimension `fixed` of a 4-D array.
inline std::array<int, 3> remaining4(int fixed) {
  std::array<int, 3> out{};
  std::size_t n = 0;
  for (int d = 0; d < 4; ++d)
    if (d != fixed)
      out[n++] = d;
  return out;
}

// The two dimensions (0-based, increasing) left by fixing the pair (dimA, dimB) of a 4-D array,
// named from 1; false, *out untouched, unless the pair is named in increasing order inside 1..4.
inline bool remainingPair(int dimA, int dimB, std::array<int, 2>* out) {
  if (dimA < 1 || dimB > 4 || dimA >= dimB)
    return false;
  std::size_t n = 0;
  for (int d = 0; d < 4; ++d)
    if (d != dimA - 1 && d != dimB - 1)
      (*out)[n++] = d;
  return true;
}

} // namespace vornaMatrix::detail
