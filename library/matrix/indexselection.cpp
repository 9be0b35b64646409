// Selecting rows, columns and elements by position or mask.
#include "matrix/indexselection.h"

#include "core/vornacheck.h"
#include "matrix/find.h"
#include "matrix/selection.h"

#include <limits>
#include <stdexcept>

namespace vornaMatrix {
namespace {

// As the largest value of the type it is at or above every row, column and element count, so the
// usual range tests reject it.
constexpr arma::uword kIndexselectionNowhere = std::numeric_limits<arma::uword>::max();

// An int widens with its sign, so a negative entry becomes a position beyond any size.
inline arma::uword indexselectionPositionOf(int p) {
  return static_cast<arma::uword>(static_cast<long long>(p));
}

// Truncation toward zero; -1.0 and below, NaN and values beyond the 64-bit range address nothing.
inline arma::uword indexselectionPositionOf(double x) {
  // NaN fails the first comparison and so takes this branch. The upper bound is 2^64, which a
  // double holds exactly and which is the first value a 64-bit unsigned integer cannot hold.
  if (!(x > -1.0) || !(x < 18446744073709551616.0))
    return kIndexselectionNowhere;
  // Values between -1 and 0 get here as well and truncate to 0, so -0.5 selects position 0.
  return static_cast<arma::uword>(x);
}

// Row k of the result is the row named by entry k, so the list may reorder and repeat: {2, 0, 2}
// gives three rows, the first and last equal. An empty list gives 0 rows but keeps the column
// count.
template <class Positions>
Matrix_d rowsAt(const Matrix_d& m, const Positions& pos, arma::uword count) {
  Matrix_d out(count, m.n_cols, arma::fill::zeros);
  for (arma::uword k = 0; k < count; ++k) {
    const arma::uword p = indexselectionPositionOf(pos[k]);
    // Testing here makes the exception independent of whether Armadillo's own bounds checks are
    // compiled in.
    if (p >= m.n_rows)
      throw std::out_of_range("Mat::row(): index out of bounds");
    out.row(k) = m.row(p);
  }
  return out;
}

// The column counterpart of rowsAt: an empty list gives a matrix with all rows and no columns.
template <class Positions>
Matrix_d colsAt(const Matrix_d& m, const Positions& pos, arma::uword count) {
  Matrix_d out(m.n_rows, count, arma::fill::zeros);
  for (arma::uword k = 0; k < count; ++k) {
    const arma::uword p = indexselectionPositionOf(pos[k]);
    if (p >= m.n_cols)
      throw std::out_of_range("Mat::col(): index out of bounds");
    out.col(k) = m.col(p);
  }
  return out;
}

// Trusting: element k of the result is the input's element at position k of the list.
template <class Out, class In, class Positions>
Out elementsAt(const In& v, const Positions& pos, arma::uword count,
               [[maybe_unused]] const char* what) {
  Out out(count, arma::fill::zeros);
  for (arma::uword k = 0; k < count; ++k) {
    const arma::uword p = indexselectionPositionOf(pos[k]);
    // The position is linear, so v may be a column or a matrix; a matrix is then read in
    // column-major order.
    VORNA_CHECK_INDEX(p < v.n_elem, what);
    out[k] = v[p];
  }
  return out;
}

// Out cannot be deduced from the arguments and is named by the caller, because a matrix input
// still yields a column.
template <class Out, class In>
Out maskedElements(const In& v, const std::vector<int>& set, const char* what) {
  return elementsAt<Out>(v, set, set.size(), what);
}

} // namespace

Matrix_d MRowIndex_d(Matrix_d m, const Vector_d& pos) { return rowsAt(m, pos, pos.n_elem); }
Matrix_d MRowIndex_d(Matrix_d m, const std::vector<int>& idx) { return rowsAt(m, idx, idx.size()); }
Matrix_d MColumnIndex_d(Matrix_d m, const Vector_d& pos) { return colsAt(m, pos, pos.n_elem); }
Matrix_d MColumnIndex_d(Matrix_d m, const std::vector<int>& idx) {
  return colsAt(m, idx, idx.size());
}

Vector_c VIndex_c(const Vector_c& v, const Vector_d& pos) {
  return elementsAt<Vector_c>(v, pos, pos.n_elem, "VIndex_c: position outside the column");
}
Vector_c VIndex_c(const Vector_c& v, const std::vector<int>& idx) {
  return elementsAt<Vector_c>(v, idx, idx.size(), "VIndex_c: position outside the column");
}
// Takes lists that are not const and passes them on. The cast is essential: without it the call
// would pick this same overload again and recurse without end.
Vector_c VIndex_c(const Vector_c& v, std::vector<int>& idx) {
  return VIndex_c(v, static_cast<const std::vector<int>&>(idx));
}

Vector_d VBoolIndex_d(const Vector_d& v, const Vector_b& mask) {
  // The list form held by non-const reference leaves 0.0 for positions past the end.
  std::vector<int> set = find(mask, -1, true);
  // The list has to remain a named, non-const vector, as neither a const one nor a temporary binds
  // to a non-const reference.
  return VIndex_d(v, set);
}
Vector_c VBoolIndex_c(const Vector_c& v, const Vector_b& mask) {
  return maskedElements<Vector_c>(v, find(mask, -1, true),
                                  "VBoolIndex_c: set mask position outside the column");
}
Vector_f VBoolIndex_f(const Vector_f& v, const Vector_b& mask) {
  return maskedElements<Vector_f>(v, find(mask, -1, true),
                                  "VBoolIndex_f: set mask position outside the column");
}
Vector_b VBoolIndex_b(const Vector_b& v, const Vector_b& mask) {
  return maskedElements<Vector_b>(v, find(mask, -1, true),
                                  "VBoolIndex_b: set mask position outside the column");
}
Vector_i VBoolIndex_i(const Vector_i& v, const Vector_b& mask) {
  return maskedElements<Vector_i>(v, find(mask, -1, true),
                                  "VBoolIndex_i: set mask position outside the column");
}

// The column mask runs over the matrix in storage order: with 2 rows, mask element 3 selects row
// 1, column 1. Its length need not equal n_elem as long as no set element lies beyond it.
Vector_d MBoolIndex_d(const Matrix_d& m, const Vector_b& mask) {
  return maskedElements<Vector_d>(m, find(mask, -1, true),
                                  "MBoolIndex_d: set mask position outside the matrix");
}
Vector_f MBoolIndex_f(const Matrix_f& m, const Vector_b& mask) {
  return maskedElements<Vector_f>(m, find(mask, -1, true),
                                  "MBoolIndex_f: set mask position outside the matrix");
}
// The mask is flattened with its own row count, so a mask of another shape selects by linear
// position, not by row and column.
Vector_d MBoolIndex_d(const Matrix_d& m, const Matrix_b& mask) {
  return maskedElements<Vector_d>(m, find(mask),
                                  "MBoolIndex_d: set mask position outside the matrix");
}
Vector_f MBoolIndex_f(const Matrix_f& m, const Matrix_b& mask) {
  return maskedElements<Vector_f>(m, find(mask),
                                  "MBoolIndex_f: set mask position outside the matrix");
}

// Wrapping the column in a Matrix_d selects the overload below; passing v directly would call this
// one again.
Vector_d nonzeros(Vector_d v) { return nonzeros(Matrix_d(std::move(v))); }

Vector_d nonzeros(Matrix_d m) {
  // NaN != 0, so NaN is kept.
  const std::vector<int> set = find(m);
  // The positions were found in m itself, so they are in range by construction.
  return maskedElements<Vector_d>(m, set, "nonzeros");
}

// Returns copies in the order of idx, a repeated position giving a repeated copy; the input list
// is left as it is.
std::vector<Vector_d> StdVecVIndex_d(const std::vector<Vector_d>& list,
                                     const std::vector<int>& idx) {
  std::vector<Vector_d> out;
  out.reserve(idx.size());
  for (const int p : idx) {
    VORNA_CHECK_INDEX(p >= 0 && static_cast<std::size_t>(p) < list.size(),
                      "StdVecVIndex_d: position outside the list");
    out.push_back(list[static_cast<std::size_t>(p)]);
  }
  return out;
}

// Set mask positions index the list, so the mask may be longer than the list only where its
// surplus elements are 0.
std::vector<Vector_d> StdVecVBoolIndex_d(const std::vector<Vector_d>& list, const Vector_b& mask) {
  return StdVecVIndex_d(list, find(mask, -1, true));
}

} // namespace vornaMatrix
