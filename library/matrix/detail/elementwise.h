#pragma once
// Library-internal passes shared by the element-wise arithmetic and functions, the comparisons
// and the mask logic. The first operand sizes the result; a second container only has to cover it
// (extra rows, columns or elements are never read). A second operand that is too small raises the
// same std::out_of_range text as armadillo's checked element access, so callers see one error
// whichever position is reached first. Loops walk storage order (column by column).

#include "matrix/matrixtypes.h"

#include <stdexcept>

namespace vornaMatrix::detail {

[[noreturn]] inline void throwIndexOutOfBounds() {
  throw std::out_of_range("Mat::operator(): index out of bounds");
}

// True when every (row, column) position of `first` also exists in `second`.
template <typename A, typename B>
bool covers(const arma::Mat<A>& first, const arma::Mat<B>& second) {
  return second.n_rows >= first.n_rows && second.n_cols >= first.n_cols;
}

// result(i, j) = op(a(i, j), b(i, j)); Out is the column or matrix type of the result.
template <typename Out, typename A, typename B, typename Op>
Out zip(const arma::Mat<A>& a, const arma::Mat<B>& b, Op op) {
  Out r;
  r.set_size(a.n_rows, a.n_cols);
  if (a.n_elem == 0)
    return r;
  if (!covers(a, b))
    throwIndexOutOfBounds();
  using R = typename Out::elem_type;
  for (arma::uword j = 0; j < a.n_cols; ++j) {
    const A* ca = a.colptr(j);
    const B* cb = b.colptr(j);
    R* cr = r.colptr(j);
    for (arma::uword i = 0; i < a.n_rows; ++i)
      cr[i] = static_cast<R>(op(ca[i], cb[i]));
  }
  return r;
}

// result(i) = op(a(i)) over all elements in storage order; Out has a's shape.
template <typename Out, typename A, typename Op> Out mapEach(const arma::Mat<A>& a, Op op) {
  Out r;
  r.set_size(a.n_rows, a.n_cols);
  using R = typename Out::elem_type;
  const A* pa = a.memptr();
  R* pr = r.memptr();
  for (arma::uword k = 0; k < a.n_elem; ++k)
    pr[k] = static_cast<R>(op(pa[k]));
  return r;
}

// mapEach into a container of a's own type.
template <typename C, typename Op> C mapped(const C& a, Op op) { return mapEach<C>(a, op); }

} // namespace vornaMatrix::detail
