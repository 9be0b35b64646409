// Reversing, reshaping and diagonals: rearranging elements without computing.
#include "matrix/reshaping.h"

#include "core/vornacheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace vornaMatrix {
namespace {

// Builds rearranged copies of columns and matrices and leaves the inputs untouched. The public
// functions select an element type and forward to the templates in the anonymous namespace, which
// reverse order, refill a new shape, or read and write a diagonal. Those templates rely on
// column-major storage, where each column is one contiguous run. Only reshaping and diagonal
// extraction can be asked for an impossible size, and they test for it before copying. The horzcat
// functions use no template and fill a column directly from their arguments.
template <class V> V reversed(const V& v) {
  const arma::uword n = v.n_elem;
  V out(n);
  // n - 1 - i is unsigned but is evaluated only while i < n, so it cannot wrap, even for an empty
  // column.
  for (arma::uword i = 0; i < n; ++i)
    out[i] = v[n - 1 - i];
  return out;
}

template <class M> M rowsReversed(const M& m) {
  const arma::uword rows = m.n_rows;
  M out(rows, m.n_cols);
  for (arma::uword j = 0; j < m.n_cols; ++j) {
    const auto* in = m.colptr(j);
    auto* o = out.colptr(j);
    // Each column is reversed on its own, which moves whole rows: with three rows, output row 0
    // comes from input row 2.
    for (arma::uword i = 0; i < rows; ++i)
      o[i] = in[rows - 1 - i];
  }
  return out;
}

template <class M> M colsReversed(const M& m) {
  const arma::uword cols = m.n_cols;
  M out(m.n_rows, cols);
  // Columns are contiguous, so each is copied as a block. With three columns, output column 0
  // takes input column 2.
  for (arma::uword j = 0; j < cols; ++j)
    std::copy_n(m.colptr(cols - 1 - j), m.n_rows, out.colptr(j));
  return out;
}

// In may be a column or a matrix, since only memptr and n_elem are used. M appears only in the
// return type, so callers must name it. `what` is marked maybe_unused for builds in which the
// check macro drops its arguments.
template <class M, class In>
M reshaped(const In& in, int rows, int cols, [[maybe_unused]] const char* what) {
  // Must come before the casts below, which would turn a negative dimension into a huge unsigned
  // one.
  VORNA_CHECK_INDEX(rows >= 0 && cols >= 0, what);
  // The zero fill provides the tail when the copy below is shorter than the output.
  M out(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols), arma::fill::zeros);
  // Surplus input is allowed: {1, 2, 3, 4, 5, 6} as 2 x 2 gives columns (1, 2) and (3, 4), and 5
  // and 6 are dropped.
  VORNA_CHECK_INDEX(out.n_elem <= in.n_elem, what);
  // Release builds never read past the input: a short input leaves the tail zero.
  std::copy_n(in.memptr(), std::min(out.n_elem, in.n_elem), out.memptr());
  return out;
}

template <class V, class M> V diagonalOf(const M& m, int k) {
  // k is widened before the absolute value is taken, because negating INT_MIN does not fit in an
  // int.
  const std::int64_t offset = std::llabs(static_cast<long long>(k));
  // Signed arithmetic lets an offset that is too large show up as a negative length instead of
  // wrapping. A length of exactly 0 passes and gives an empty column.
  const std::int64_t length = static_cast<std::int64_t>(std::min(m.n_rows, m.n_cols)) - offset;
  if (length < 0)
    throw std::logic_error("arma::memory::acquire(): requested size is too large");
  V out(static_cast<arma::uword>(length));
  const auto o = static_cast<arma::uword>(offset);
  // i + o stays below min(rows, cols) because i < length, so both index orders are in range. For a
  // 4 x 4 matrix and k = -1 the three elements are m(1, 0), m(2, 1) and m(3, 2).
  for (arma::uword i = 0; i < out.n_elem; ++i)
    out[i] = k >= 0 ? m(i, i + o) : m(i + o, i);
  return out;
}

template <class M, class V> M matrixWithDiagonal(const V& v, int k) {
  const auto offset = static_cast<arma::uword>(std::llabs(static_cast<long long>(k)));
  // The side grows by |k| so that all of v fits on the shifted diagonal: {7, 8} with k = 1 gives a
  // 3 x 3 matrix holding 7 at (0, 1) and 8 at (1, 2). diagonalOf with the same k reads v back.
  const arma::uword side = v.n_elem + offset;
  M out(side, side, arma::fill::zeros);
  for (arma::uword i = 0; i < v.n_elem; ++i) {
    if (k >= 0)
      out(i, i + offset) = v[i];
    else
      out(i + offset, i) = v[i];
  }
  return out;
}

} // namespace

Vector_d flip_d(const Vector_d& v) { return reversed(v); }
Vector_f flip_f(const Vector_f& v) { return reversed(v); }
Vector_c flip_c(const Vector_c& v) { return reversed(v); }
Vector_d fliplr_d(const Vector_d& v) { return reversed(v); }
Vector_f fliplr_f(const Vector_f& v) { return reversed(v); }
Vector_c fliplr_c(const Vector_c& v) { return reversed(v); }

Matrix_d flipud_d(const Matrix_d& m) { return rowsReversed(m); }
Matrix_f flipud_f(const Matrix_f& m) { return rowsReversed(m); }
Matrix_c flipud_c(const Matrix_c& m) { return rowsReversed(m); }
Matrix_d fliplr_d(const Matrix_d& m) { return colsReversed(m); }
Matrix_f fliplr_f(const Matrix_f& m) { return colsReversed(m); }
Matrix_c fliplr_c(const Matrix_c& m) { return colsReversed(m); }

Matrix_d reshape(const Vector_d& v, const int& rows, const int& cols) {
  return reshaped<Matrix_d>(v, rows, cols, "reshape: rows x cols exceeds the column's length");
}

// Elements are taken down the columns, not along the rows: a 2 x 3 matrix with columns (1, 2), (3,
// 4), (5, 6) becomes 3 x 2 with columns (1, 2, 3) and (4, 5, 6).
Matrix_d reshape(const Matrix_d& m, const int& rows, const int& cols) {
  return reshaped<Matrix_d>(m, rows, cols, "reshape: rows x cols exceeds the matrix's size");
}

Matrix_c reshape(const Vector_c& v, const int& rows, const int& cols) {
  return reshaped<Matrix_c>(v, rows, cols, "reshape: rows x cols exceeds the column's length");
}

Matrix_c reshape(const Matrix_c& m, const int& rows, const int& cols) {
  return reshaped<Matrix_c>(m, rows, cols, "reshape: rows x cols exceeds the matrix's size");
}

// The argument type decides the direction of diag_d and diag_c: a matrix has its diagonal
// extracted, a column is placed on the diagonal of a new matrix.
Vector_d diag_d(const Matrix_d& m, int k) { return diagonalOf<Vector_d>(m, k); }
Vector_c diag_c(const Matrix_c& m, int k) { return diagonalOf<Vector_c>(m, k); }
Matrix_d diag_d(const Vector_d& v, int k) { return matrixWithDiagonal<Matrix_d>(v, k); }
Matrix_c diag_c(const Vector_c& v, int k) { return matrixWithDiagonal<Matrix_c>(v, k); }

// The braces matter here and in the overloads below: they pass the arguments as elements, whereas
// Vector_d(a, b) would treat two values as dimensions.
Vector_d horzcat_d(const double& a, const double& b) { return Vector_d{a, b}; }
Vector_d horzcat_d(const double& a, const double& b, const double& c) { return Vector_d{a, b, c}; }
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d) {
  return Vector_d{a, b, c, d};
}
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                   const double& e) {
  return Vector_d{a, b, c, d, e};
}
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                   const double& e, const double& f) {
  return Vector_d{a, b, c, d, e, f};
}
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                   const double& e, const double& f, const double& g) {
  return Vector_d{a, b, c, d, e, f, g};
}
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                   const double& e, const double& f, const double& g, const double& h) {
  return Vector_d{a, b, c, d, e, f, g, h};
}
Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                   const double& e, const double& f, const double& g, const double& h,
                   const double& i) {
  return Vector_d{a, b, c, d, e, f, g, h, i};
}

// The complex overloads take two to six values, the real ones above two to nine; a longer list
// needs a new overload.
Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b) {
  return Vector_c{a, b};
}
Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                   const std::complex<double>& c) {
  return Vector_c{a, b, c};
}
Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                   const std::complex<double>& c, const std::complex<double>& d) {
  return Vector_c{a, b, c, d};
}
Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                   const std::complex<double>& c, const std::complex<double>& d,
                   const std::complex<double>& e) {
  return Vector_c{a, b, c, d, e};
}
Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                   const std::complex<double>& c, const std::complex<double>& d,
                   const std::complex<double>& e, const std::complex<double>& f) {
  return Vector_c{a, b, c, d, e, f};
}

} // namespace vornaMatrix
