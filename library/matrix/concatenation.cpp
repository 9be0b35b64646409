// Horizontal and vertical joining of scalars, vectors and matrices, and tiling.
#include "matrix/concatenation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

namespace vornaMatrix {

namespace {

// One operand of a vector join: a scalar or a whole column.
template <typename eT> struct Piece {
  // Points at the operand's own memory and copies nothing, so a Piece is valid only while the
  // scalar or column it was made from lives.
  const eT* data;
  arma::uword length;
  // Both constructors are implicit on purpose: they let a braced list such as {s1, a, s2} turn
  // into Pieces. Making them explicit would break each joined call that mixes scalars and columns.
  Piece(const eT& s) : data(&s), length(1) {}
  Piece(const arma::Col<eT>& v) : data(v.memptr()), length(v.n_elem) {}
};

// Sums the lengths first so that the result is allocated once, then copies the pieces end to end.
// For 1, [2 3], 4 the total is 1 + 2 + 1 = 4 and the pieces start at positions 0, 1 and 3.
template <typename eT> arma::Col<eT> joined(std::initializer_list<Piece<eT>> pieces) {
  arma::uword total = 0;
  for (const Piece<eT>& p : pieces)
    total += p.length;
  arma::Col<eT> r(total, arma::fill::zeros);
  // std::copy returns the position after the last element written, so out moves on by each piece's
  // length. An empty piece leaves it where it was.
  eT* out = r.memptr();
  for (const Piece<eT>& p : pieces)
    out = std::copy(p.data, p.data + p.length, out);
  return r;
}

// Copies v to r from position `at` through a sub-vector view, which rejects an empty v with
// armadillo's "Col::subvec()" bounds error: the forms documented to need a non-empty operand.
template <typename eT> void copyNonEmpty(arma::Col<eT>& r, arma::uword at, const arma::Col<eT>& v) {
  // With an empty v the end position is at - 1. That lies before the start, or wraps to the
  // largest uword when at is 0, and both fail the bounds check.
  r.subvec(at, at + v.n_elem - 1) = v;
}

// Truncation toward zero; values past the 64-bit range saturate and a negative value keeps its
// sign bits, so every nonzero value stays a set mask element. NaN is 0.
unsigned long long maskValue(double s) {
  // Must come first: NaN fails each comparison below and would reach a cast whose result is
  // undefined.
  if (std::isnan(s))
    return 0;
  const double t = std::trunc(s);
  // The bound is 2^64, which a double holds exactly. It does not fit in 64 bits itself, hence >=
  // and not >.
  if (t >= 18446744073709551616.0)
    return ULLONG_MAX;
  // -0.5 truncates to -0.0, which passes this test and gives 0.
  if (t >= 0)
    return static_cast<unsigned long long>(t);
  if (t <= -9223372036854775808.0)
    return static_cast<unsigned long long>(LLONG_MIN);
  // A negative double cannot be cast straight to an unsigned type, so it goes through the signed
  // one: -2.7 becomes -2 and then 18446744073709551614.
  return static_cast<unsigned long long>(static_cast<long long>(t));
}

// Stacks a over b. With keepEmpty false an empty operand is dropped and the other returned as a
// single row; if both are empty, the first test returns b as 1 x 0. With keepEmpty true the result
// keeps two rows whatever the lengths.
template <typename eT>
arma::Mat<eT> rowsOf(const arma::Col<eT>& a, const arma::Col<eT>& b, bool keepEmpty) {
  if (!keepEmpty) {
    if (a.is_empty())
      return arma::Mat<eT>(b.st());
    if (b.is_empty())
      return arma::Mat<eT>(a.st());
  }
  // The width comes from a alone, so a b of another length fails when row 1 is assigned.
  arma::Mat<eT> r(2, a.n_elem, arma::fill::zeros);
  // st() is the plain transpose; t() would conjugate complex elements.
  r.row(0) = a.st();
  r.row(1) = b.st();
  return r;
}

// Takes pointers because an initializer_list copies its elements, and whole columns would be
// copied with it. The list must not be empty, since its first entry is dereferenced to get the row
// count.
template <typename eT>
arma::Mat<eT> columnsOf(std::initializer_list<const arma::Col<eT>*> columns) {
  const arma::Col<eT>& first = **columns.begin();
  arma::Mat<eT> r(first.n_elem, columns.size(), arma::fill::zeros);
  arma::uword j = 0;
  // A column whose length differs from the first one's fails in this assignment. Two columns of
  // length 3 give a 3 x 2 matrix.
  for (const arma::Col<eT>* c : columns)
    r.col(j++) = *c;
  return r;
}

} // namespace

Vector_d horzcat_d(const double& s, const Vector_d& a) { return joined<double>({s, a}); }
Vector_d horzcat_d(const Vector_d& a, const double& s) { return joined<double>({a, s}); }
// Gives the same longer column as horzcat_d with these arguments; a scalar and a vector are not
// stacked as rows.
Vector_d vertcat_d(const double& s, const Vector_d& a) { return joined<double>({s, a}); }
Vector_d vertcat_d(const Vector_d& a, const double& s) { return joined<double>({a, s}); }
Vector_d horzcat_d(const double& s1, const double& s2, const Vector_d& a) {
  return joined<double>({s1, s2, a});
}
Vector_d horzcat_d(const Vector_d& a, const double& s1, const double& s2) {
  return joined<double>({a, s1, s2});
}
Vector_d horzcat_d(const double& s1, const Vector_d& a, const double& s2) {
  return joined<double>({s1, a, s2});
}
Vector_d horzcat_d(const Vector_d& a, const Vector_d& b) { return joined<double>({a, b}); }
Vector_d horzcat_d(const Vector_d& a, const double& s, const Vector_d& b) {
  return joined<double>({a, s, b});
}
Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const double& s) {
  return joined<double>({a, b, s});
}
Vector_d horzcat_d(const double& s, const Vector_d& a, const Vector_d& b) {
  return joined<double>({s, a, b});
}
Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const Vector_d& c) {
  return joined<double>({a, b, c});
}
Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const Vector_d& c, const Vector_d& d) {
  return joined<double>({a, b, c, d});
}

using cplx = std::complex<double>;

Vector_c horzcat_c(const cplx& s, const Vector_c& a) { return joined<cplx>({s, a}); }
Vector_c horzcat_c(const Vector_c& a, const cplx& s) { return joined<cplx>({a, s}); }
Vector_c horzcat_c(const Vector_c& a, const cplx& s1, const cplx& s2) {
  return joined<cplx>({a, s1, s2});
}
Vector_c horzcat_c(const cplx& s1, const Vector_c& a, const cplx& s2) {
  return joined<cplx>({s1, a, s2});
}
Vector_c horzcat_c(const Vector_c& a, const Vector_c& b) { return joined<cplx>({a, b}); }

// Uses the checked copy and not joined, which would accept an empty operand without an error.
Vector_f horzcat_f(const Vector_f& a, const Vector_f& b) {
  Vector_f r(a.n_elem + b.n_elem, arma::fill::zeros);
  copyNonEmpty(r, 0, a);
  copyNonEmpty(r, a.n_elem, b);
  return r;
}

Vector_b horzcat_b(const Vector_b& a, const double& s) {
  Vector_b r(a.n_elem + 1, arma::fill::zeros);
  copyNonEmpty(r, 0, a);
  r(a.n_elem) = maskValue(s);
  return r;
}

Vector_b horzcat_b(const double& s, const Vector_b& a) {
  Vector_b r(a.n_elem + 1, arma::fill::zeros);
  r(0) = maskValue(s);
  // Starts at 1 because slot 0 holds the scalar.
  copyNonEmpty(r, 1, a);
  return r;
}

// Goes through joined, so unlike the scalar forms it accepts empty masks. Values are not reduced
// to 0 or 1.
Vector_b horzcat_b(const Vector_b& a, const Vector_b& b) {
  return joined<unsigned long long>({a, b});
}

Matrix_d vertcat_d(const Vector_d& a, const Vector_d& b) { return rowsOf(a, b, false); }
Matrix_c vertcat_c(const Vector_c& a, const Vector_c& b) { return rowsOf(a, b, false); }
// Passing true is what sets this form apart: an empty a beside [1 2] is a size error here, where
// vertcat_d gives a 1 x 2 matrix.
Matrix_f vertcat_f(const Vector_f& a, const Vector_f& b) { return rowsOf(a, b, true); }

Matrix_d vertcat_d(const Vector_d& a, const Matrix_d& M) { return arma::join_cols(a, M); }
Matrix_d vertcat_d(const Matrix_d& M, const Vector_d& a) { return arma::join_cols(M, a); }

Matrix_d vertcat_d(const Matrix_d& M, const Matrix_d& N) { return arma::join_cols(M, N); }
Matrix_c vertcat_c(const Matrix_c& M, const Matrix_c& N) { return arma::join_cols(M, N); }
Matrix_f vertcat_f(const Matrix_f& M, const Matrix_f& N) { return arma::join_cols(M, N); }
Matrix_d horzcat_d(const Matrix_d& M, const Matrix_d& N) { return arma::join_rows(M, N); }
Matrix_f horzcat_f(const Matrix_f& M, const Matrix_f& N) { return arma::join_rows(M, N); }
Matrix_c horzcat_c(const Matrix_c& M, const Matrix_c& N) { return arma::join_rows(M, N); }
// The vector counts as an n x 1 matrix, so a 3 x 2 M with a vector of length 3 gives 3 x 3.
Matrix_d horzcat_d(const Matrix_d& M, const Vector_d& a) { return arma::join_rows(M, a); }
Matrix_d horzcat_d(const Vector_d& a, const Matrix_d& M) { return arma::join_rows(a, M); }

Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b) {
  return columnsOf<double>({&a, &b});
}
Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b, const Vector_d& c) {
  return columnsOf<double>({&a, &b, &c});
}
Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b, const Vector_d& c,
                                const Vector_d& d) {
  return columnsOf<double>({&a, &b, &c, &d});
}
Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b) {
  return columnsOf<cplx>({&a, &b});
}
Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b, const Vector_c& c) {
  return columnsOf<cplx>({&a, &b, &c});
}
Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b, const Vector_c& c,
                                const Vector_c& d) {
  return columnsOf<cplx>({&a, &b, &c, &d});
}

Matrix_d repmat(const Matrix_d& M, const int& p, const int& q) {
  // Extents in 64 bits: a product past INT_MAX is a real (if huge) size, not a wrapped one. A
  // negative count keeps its sign and so becomes a size armadillo rejects.
  const long long rows = static_cast<long long>(p) * static_cast<long long>(M.n_rows);
  const long long cols = static_cast<long long>(q) * static_cast<long long>(M.n_cols);
  Matrix_d r(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols), arma::fill::zeros);
  const arma::uword r0 = M.n_rows;
  const arma::uword c0 = M.n_cols;
  // The counts are clamped before the unsigned cast. With p = -1 and an M without rows the extent
  // is 0 and is accepted, so an unclamped -1 would make this loop run on a huge count.
  for (arma::uword i = 0; i < static_cast<arma::uword>(std::max(p, 0)); ++i)
    for (arma::uword j = 0; j < static_cast<arma::uword>(std::max(q, 0)); ++j)
      r.submat(i * r0, j * c0, (i + 1) * r0 - 1, (j + 1) * c0 - 1) = M;
  return r;
}

} // namespace vornaMatrix
