// Transposes, and cutting a long column into a stack of equally sized pages.
#include "matrix/transposition.h"

#include <algorithm>
#include <stdexcept>

namespace vornaMatrix {

namespace {

template <class M, class V> std::vector<M> pagesOf(const V& x, int rows, int cols, int p) {
  std::vector<M> pages;
  if (p <= 0)
    return pages;
  if (rows < 0 || cols < 0)
    throw std::logic_error("Mat::init(): requested size is too large");
  const arma::uword r = static_cast<arma::uword>(rows);
  const arma::uword c = static_cast<arma::uword>(cols);
  const arma::uword perPage = r * c;
  pages.reserve(static_cast<size_t>(p));
  for (arma::uword k = 0; k < static_cast<arma::uword>(p); ++k) {
    pages.emplace_back(r, c, arma::fill::zeros);
    const arma::uword start = k * perPage;
    if (start < x.n_elem)
      std::copy_n(x.memptr() + start, std::min(perPage, x.n_elem - start), pages.back().memptr());
  }
  return pages;
}

} // namespace

Matrix_d trans_d(const Matrix_d& a) { return a.t(); }

Matrix_c trans_c(const Matrix_c& a) { return a.st(); }

std::vector<Matrix_d> reshape(const Vector_d& x, const int& rows, const int& cols, const int& p) {
  return pagesOf<Matrix_d>(x, rows, cols, p);
}

std::vector<Matrix_c> reshape(const Vector_c& x, const int& rows, const int& cols, const int& p) {
  return pagesOf<Matrix_c>(x, rows, cols, p);
}

} // namespace vornaMatrix
