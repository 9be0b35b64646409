// Erasing chosen elements, rows or columns in place.
//
// Every list form sorts its positions once with the toolkit's stable O(n log n) sort and then
// makes a single merge pass over the object, so a long position list costs no more than a sort.

#include "matrix/erasing.h"

#include "matrix/reductions.h"
#include "matrix/sets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vornaMatrix {

namespace {

Vector_d asPositionColumn(const std::vector<int>& positions) {
  Vector_d out(positions.size());
  std::copy(positions.begin(), positions.end(), out.begin());
  return out;
}

// The distinct truncated positions in ascending order. Every one must lie in 0 .. extent - 1;
// otherwise `message` is thrown before anything changes.
std::vector<arma::uword> distinctInside(const Vector_d& positions, arma::uword extent,
                                        const char* message) {
  const Vector_d sorted = unique_d(positions);
  std::vector<arma::uword> out;
  out.reserve(sorted.n_elem);
  for (const double p : sorted) {
    // NaN fails both comparisons; -0.9 truncates to row 0.
    if (!(p > -1.0 && p < static_cast<double>(extent)))
      throw std::out_of_range(message);
    const arma::uword q = static_cast<arma::uword>(std::trunc(p));
    // 1.2 and 1.9 are distinct values but one row.
    if (out.empty() || out.back() != q)
      out.push_back(q);
  }
  return out;
}

// Rows (byRows) or columns of m not listed in `drop` (ascending, distinct, inside), in order.
void keepOthers(Matrix_d& m, const std::vector<arma::uword>& drop, bool byRows) {
  if (drop.empty())
    return;
  const arma::uword rows = m.n_rows, cols = m.n_cols;
  Matrix_d out(byRows ? rows - drop.size() : rows, byRows ? cols : cols - drop.size());
  if (byRows) {
    for (arma::uword c = 0; c < cols; ++c) {
      const double* src = m.colptr(c);
      double* dst = out.colptr(c);
      size_t j = 0;
      for (arma::uword r = 0; r < rows; ++r) {
        if (j < drop.size() && drop[j] == r)
          ++j;
        else
          *dst++ = src[r];
      }
    }
  } else {
    size_t j = 0;
    arma::uword w = 0;
    for (arma::uword c = 0; c < cols; ++c) {
      if (j < drop.size() && drop[j] == c) {
        ++j;
        continue;
      }
      if (rows > 0)
        std::memcpy(out.colptr(w), m.colptr(c), rows * sizeof(double));
      ++w;
    }
  }
  m.steal_mem(out);
}

// Positions sorted ascending, truncated toward zero; NaN (sorted last) addresses nothing and is
// left out. Truncation keeps the order, so the list stays non-decreasing.
std::vector<long long> truncatedAscending(const Vector_d& positions) {
  const Vector_d sorted = sort_d(positions);
  std::vector<long long> out;
  out.reserve(sorted.n_elem);
  for (const double x : sorted) {
    if (std::isnan(x))
      break;
    out.push_back(static_cast<long long>(std::trunc(std::clamp(x, -4e18, 4e18))));
  }
  return out;
}

// Compacts p[0 .. n) in place, dropping the elements at the listed positions (ascending).
// Positions behind the cursor (negative or repeated) and beyond n are passed over, so each
// position inside removes exactly its own element. Returns the new length.
template <class T> arma::uword compact(T* p, arma::uword n, const std::vector<long long>& drop) {
  size_t i = 0;
  arma::uword w = 0;
  for (arma::uword l = 0; l < n; ++l) {
    const long long at = static_cast<long long>(l);
    while (i < drop.size() && drop[i] < at)
      ++i;
    if (i < drop.size() && drop[i] == at)
      continue;
    p[w++] = p[l];
  }
  return w;
}

template <class V> void eraseListed(V& v, const Vector_d& positions) {
  if (v.n_elem == 0 || positions.n_elem == 0)
    return;
  v.resize(compact(v.memptr(), v.n_elem, truncatedAscending(positions)));
}

template <class V> void eraseOne(V& v, int position) {
  if (position < 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (v.n_elem == 0)
    throw std::logic_error("arma::memory::acquire(): requested size is too large");
  // Past the end would otherwise silently drop the last element.
  if (static_cast<arma::uword>(position) >= v.n_elem)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  v.shed_row(static_cast<arma::uword>(position));
}

} // namespace

void EraseRow(Matrix_d& m, const int& row) {
  if (row < 0 || static_cast<arma::uword>(row) >= m.n_rows)
    throw std::out_of_range("Mat::row(): index out of bounds");
  keepOthers(m, {static_cast<arma::uword>(row)}, true);
}

void EraseColumn(Matrix_d& m, const int& column) {
  if (column < 0 || static_cast<arma::uword>(column) >= m.n_cols)
    throw std::out_of_range("Mat::shed_col(): index out of bounds");
  m.shed_col(static_cast<arma::uword>(column));
}

void EraseRows(Matrix_d& m, const Vector_d& positions) {
  keepOthers(m, distinctInside(positions, m.n_rows, "Mat::row(): index out of bounds"), true);
}

void EraseRows(Matrix_d& m, const std::vector<int>& positions) {
  EraseRows(m, asPositionColumn(positions));
}

void EraseColumns(Matrix_d& m, const Vector_d& positions) {
  keepOthers(m, distinctInside(positions, m.n_cols, "Mat::col(): index out of bounds"), false);
}

void EraseColumns(Matrix_d& m, const std::vector<int>& positions) {
  EraseColumns(m, asPositionColumn(positions));
}

void EraseElement(Vector_d& v, int position) { eraseOne(v, position); }
void EraseElement(Vector_c& v, int position) { eraseOne(v, position); }

void EraseElements(Vector_d& v, const Vector_d& positions) { eraseListed(v, positions); }
void EraseElements(Vector_d& v, const std::vector<int>& positions) {
  eraseListed(v, asPositionColumn(positions));
}
void EraseElements(Vector_c& v, const Vector_d& positions) { eraseListed(v, positions); }
void EraseElements(Vector_c& v, const std::vector<int>& positions) {
  eraseListed(v, asPositionColumn(positions));
}

void EraseElements(std::vector<int>& list, const std::vector<int>& positions) {
  if (list.empty() || positions.empty())
    return;
  list.resize(compact(list.data(), list.size(), truncatedAscending(asPositionColumn(positions))));
}

} // namespace vornaMatrix
