// Positions of set mask elements, of nonzero doubles and of sign changes.
#include "matrix/find.h"

#include <cmath>
#include <stdexcept>

namespace vornaMatrix {

namespace {

// NaN != 0 is true, so NaN counts as set.
template <typename T> bool isSet(T v) { return v != T(0); }

// Walks x from either end and stops as soon as limit positions are collected. For {0, 5, 0, 7},
// count 1 gives {1} going forward and {3} going backward; count -1 backward gives {3, 1}.
template <typename T> std::vector<int> findIn(const arma::Col<T>& x, int count, bool forward) {
  const int n = static_cast<int>(x.n_elem);
  // A count below 1 becomes n, a limit that no scan can exceed. The limit is 0 only for an empty
  // column, where neither loop body runs, so testing the size after each push is enough.
  const size_t limit = count >= 1 ? static_cast<size_t>(count) : static_cast<size_t>(n);
  const T* p = x.memptr();
  std::vector<int> out;
  if (forward) {
    for (int i = 0; i < n; ++i)
      if (isSet(p[i])) {
        out.push_back(i);
        if (out.size() == limit)
          break;
      }
  } else {
    // The index has to be signed: with an unsigned one, i >= 0 would hold forever and the walk
    // would run off the front.
    for (int i = n - 1; i >= 0; --i)
      if (isSet(p[i])) {
        out.push_back(i);
        if (out.size() == limit)
          break;
      }
  }
  return out;
}

// Armadillo stores matrices column by column, so position i stands for row i % n_rows and column i
// / n_rows.
template <typename T> std::vector<int> linearFind(const arma::Mat<T>& m) {
  const int n = static_cast<int>(m.n_elem);
  const T* p = m.memptr();
  std::vector<int> out;
  for (int i = 0; i < n; ++i)
    if (isSet(p[i]))
      out.push_back(i);
  return out;
}

// Row-major listing of the set elements of m. The matrix is read in storage order and the hits
// are bucketed by row, so that wide matrices are not walked against their layout.
template <typename T>
void rowMajorFind(const arma::Mat<T>& m, std::vector<int>& rows, std::vector<int>& cols,
                  std::vector<double>* values) {
  const int nr = static_cast<int>(m.n_rows);
  const int nc = static_cast<int>(m.n_cols);
  // A counting sort by row. Hits of row r are counted in slot r + 1, so that the running sum below
  // turns slot r into the output offset where row r begins. For the rows {1, 0} and {1, 1} the
  // counts are {0, 1, 2} and the offsets {0, 1, 3}.
  std::vector<size_t> start(static_cast<size_t>(nr) + 1, 0);
  for (int c = 0; c < nc; ++c) {
    const T* col = m.colptr(c);
    for (int r = 0; r < nr; ++r)
      if (isSet(col[r]))
        ++start[static_cast<size_t>(r) + 1];
  }
  for (int r = 0; r < nr; ++r)
    start[r + 1] += start[r];
  // The last slot now holds the total. A matrix without rows still has slot 0, so this reads 0
  // instead of going past the end.
  const size_t hits = start[nr];
  rows.resize(hits);
  cols.resize(hits);
  if (values)
    values->resize(hits);
  // This pass must apply the same isSet test as the counting pass; otherwise the offsets would not
  // match the hits. Columns are visited in increasing order, which keeps the hits of one row
  // sorted by column.
  for (int c = 0; c < nc; ++c) {
    const T* col = m.colptr(c);
    for (int r = 0; r < nr; ++r)
      if (isSet(col[r])) {
        // The row's offset doubles as its write cursor and ends up at the start of the next row.
        const size_t k = start[r]++;
        rows[k] = r;
        cols[k] = c;
        if (values)
          (*values)[k] = static_cast<double>(col[r]);
      }
  }
}

// The new columns go behind what colsOut already holds, while the returned rows cover this call
// alone. If colsOut had s entries before, row k pairs with column entry s + k.
template <typename T>
std::vector<int> findAppendCols(std::vector<int>* colsOut, Vector_d* valuesOut,
                                const arma::Mat<T>& m) {
  std::vector<int> rows, cols;
  std::vector<double> values;
  rowMajorFind(m, rows, cols, valuesOut ? &values : nullptr);
  colsOut->insert(colsOut->end(), cols.begin(), cols.end());
  if (valuesOut)
    *valuesOut = arma::conv_to<Vector_d>::from(values);
  return rows;
}

Vector_d toDoubleColumn(const std::vector<int>& v) {
  Vector_d out(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = v[i];
  return out;
}

// The returned rows, the columns and the values have equal length, and entry k of each describes
// the same hit.
template <typename T>
Vector_d findReplaceCols(Vector_d* colsOut, Vector_d* valuesOut, const arma::Mat<T>& m) {
  std::vector<int> rows, cols;
  std::vector<double> values;
  rowMajorFind(m, rows, cols, valuesOut ? &values : nullptr);
  *colsOut = toDoubleColumn(cols);
  if (valuesOut)
    *valuesOut = arma::conv_to<Vector_d>::from(values);
  return toDoubleColumn(rows);
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// For {-1, 0, 2, 3} and level 0 the signs are -1, 0, 1, 1, so the result is {1, 2}: a curve that
// lands exactly on the level is reported on reaching it and again on leaving it.
std::vector<int> signChanges(const Vector_d& x, double level) {
  if (x.n_elem == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const int n = static_cast<int>(x.n_elem);
  std::vector<int> out;
  int previous = sign(x[0] - level);
  for (int i = 1; i < n; ++i) {
    const int s = sign(x[i] - level);
    if (s != previous) {
      out.push_back(i);
      previous = s;
    }
  }
  return out;
}

} // namespace

std::vector<int> find(const Vector_b& mask, int count, bool forward) {
  return findIn(mask, count, forward);
}

std::vector<int> find(const Vector_d& x, int count, bool forward) {
  return findIn(x, count, forward);
}

int findFirst(const Vector_b& mask) {
  // With count 1 the scan ends at the first hit, so the list holds one position or none.
  const auto p = findIn(mask, 1, true);
  return p.empty() ? -1 : p.front();
}

int findLast(const Vector_b& mask) {
  const auto p = findIn(mask, 1, false);
  return p.empty() ? -1 : p.front();
}

int findFirst(const Vector_d& x) {
  const auto p = findIn(x, 1, true);
  return p.empty() ? -1 : p.front();
}

int findLast(const Vector_d& x) {
  const auto p = findIn(x, 1, false);
  return p.empty() ? -1 : p.front();
}

Vector_i uBlasFind(const Vector_b& mask) {
  const auto p = findIn(mask, -1, true);
  Vector_i out(p.size());
  std::copy(p.begin(), p.end(), out.begin());
  return out;
}

std::vector<int> find(const Matrix_b& mask) { return linearFind(mask); }
std::vector<int> find(const Matrix_d& x) { return linearFind(x); }

std::vector<int> find(std::vector<int>* cols, const Matrix_b& mask) {
  return findAppendCols(cols, nullptr, mask);
}

std::vector<int> find(std::vector<int>* cols, const Matrix_d& x) {
  return findAppendCols(cols, nullptr, x);
}

std::vector<int> find(std::vector<int>* cols, Vector_d* values, const Matrix_b& mask) {
  return findAppendCols(cols, values, mask);
}

std::vector<int> find(std::vector<int>* cols, Vector_d* values, const Matrix_d& x) {
  return findAppendCols(cols, values, x);
}

Vector_d find(Vector_d* cols, const Matrix_b& mask) { return findReplaceCols(cols, nullptr, mask); }
Vector_d find(Vector_d* cols, const Matrix_d& x) { return findReplaceCols(cols, nullptr, x); }

Vector_d find(Vector_d* cols, Vector_d* values, const Matrix_b& mask) {
  return findReplaceCols(cols, values, mask);
}

Vector_d find(Vector_d* cols, Vector_d* values, const Matrix_d& x) {
  return findReplaceCols(cols, values, x);
}

std::vector<int> findNull(const Vector_d& x) { return signChanges(x, 0.0); }

std::vector<int> findCrossings(const Vector_d& x, double level) { return signChanges(x, level); }

} // namespace vornaMatrix
