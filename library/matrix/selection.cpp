// Selecting and assigning elements by position, and searching columns for extrema.
#include "matrix/selection.h"

#include "core/vornacheck.h"

#include <limits>
#include <stdexcept>

namespace vornaMatrix {
namespace {

[[noreturn]] void selectionOutOfBounds() {
  throw std::out_of_range("Mat::operator(): index out of bounds");
}

// A negative position is outside too.
inline bool inside(int p, arma::uword n) { return p >= 0 && static_cast<arma::uword>(p) < n; }

// A floating-point position is inside when its truncation toward zero is; NaN never is.
inline bool inside(double x, arma::uword n) { return x > -1.0 && x < static_cast<double>(n); }

inline arma::uword at(int p) { return static_cast<arma::uword>(p); }
inline arma::uword at(double x) { return static_cast<arma::uword>(static_cast<int>(x)); }

// Trusting selection with one position list: element k of the result is v at position k.
template <class Out, class In, class Positions>
Out selectionPick(const In& v, const Positions& pos, arma::uword count,
                  [[maybe_unused]] const char* what) {
  Out out(count, arma::fill::zeros);
  [[maybe_unused]] const arma::uword n = v.n_elem;
  for (arma::uword k = 0; k < count; ++k) {
    const auto p = pos[k];
    VORNA_CHECK_INDEX(inside(p, n), what);
    out[k] = v[at(p)];
  }
  return out;
}

// Raising selection by a row list and a column list, row list in the outer loop.
template <class M, class Rows, class Cols>
M pickRowsCols(const M& m, const Rows& rows, arma::uword nRows, const Cols& cols,
               arma::uword nCols) {
  M out(nRows, nCols, arma::fill::zeros);
  for (arma::uword i = 0; i < nRows; ++i) {
    for (arma::uword j = 0; j < nCols; ++j) {
      const auto r = rows[i];
      const auto c = cols[j];
      if (!inside(r, m.n_rows) || !inside(c, m.n_cols))
        selectionOutOfBounds();
      out(i, j) = m(at(r), at(c));
    }
  }
  return out;
}

// Raising; every row of the result is v at the column positions.
template <class Cols>
Matrix_d pickVectorRows(const Vector_d& v, arma::uword nRows, const Cols& cols, arma::uword nCols) {
  Matrix_d out(nRows, nCols, arma::fill::zeros);
  for (arma::uword i = 0; i < nRows; ++i) {
    for (arma::uword j = 0; j < nCols; ++j) {
      const auto c = cols[j];
      if (!inside(c, v.n_elem))
        selectionOutOfBounds();
      out(i, j) = v[at(c)];
    }
  }
  return out;
}

template <class V> void assignByPositions(V* dst, const Vector_d& pos, const V& values) {
  for (arma::uword i = 0; i < values.n_elem; ++i) {
    if (i >= pos.n_elem)
      selectionOutOfBounds();
    const double p = pos[i];
    if (!inside(p, dst->n_elem))
      selectionOutOfBounds();
    (*dst)[at(p)] = values[i];
  }
}

template <class M, class Rows, class Cols>
void assignRowsCols(M* dst, const Rows& rows, arma::uword nRows, const Cols& cols,
                    arma::uword nCols, const M& src) {
  for (arma::uword i = 0; i < nRows; ++i) {
    for (arma::uword j = 0; j < nCols; ++j) {
      if (i >= src.n_rows || j >= src.n_cols)
        selectionOutOfBounds();
      const auto r = rows[i];
      const auto c = cols[j];
      if (!inside(r, dst->n_rows) || !inside(c, dst->n_cols))
        selectionOutOfBounds();
      (*dst)(at(r), at(c)) = src(i, j);
    }
  }
}

} // namespace

Vector_d VIndex_d(const Vector_d& v, std::vector<int>& idx) {
  Vector_d out(idx.size(), arma::fill::zeros);
  for (std::size_t k = 0; k < idx.size(); ++k) {
    if (inside(idx[k], v.n_elem))
      out[k] = v[at(idx[k])];
  }
  return out;
}

Vector_d VIndex_d(const Vector_d& v, const std::vector<int>& idx) {
  return selectionPick<Vector_d>(v, idx, idx.size(), "VIndex_d: position outside the column");
}

Vector_i VIndex_i(const Vector_i& v, const std::vector<int>& idx) {
  return selectionPick<Vector_i>(v, idx, idx.size(), "VIndex_i: position outside the column");
}

Vector_b VIndex_b(const Vector_b& v, const std::vector<int>& idx) {
  return selectionPick<Vector_b>(v, idx, idx.size(), "VIndex_b: position outside the column");
}

Vector_f VIndex_f(const Vector_f& v, const std::vector<int>& idx) {
  return selectionPick<Vector_f>(v, idx, idx.size(), "VIndex_f: position outside the column");
}

Vector_d VIndex_d(const Vector_d& v, const Vector_d& pos) {
  return selectionPick<Vector_d>(v, pos, pos.n_elem, "VIndex_d: position outside the column");
}

Vector_d VIndex_d(const Vector_d& v, const Vector_i& pos) {
  return selectionPick<Vector_d>(v, pos, pos.n_elem, "VIndex_d: position outside the column");
}

Vector_f VIndex_f(const Vector_f& v, const Vector_f& pos) {
  // Float positions widen exactly to double before truncation.
  const Vector_d widened = arma::conv_to<Vector_d>::from(pos);
  return selectionPick<Vector_f>(v, widened, widened.n_elem,
                                 "VIndex_f: position outside the column");
}

Matrix_d VIndex_d(const Vector_d& v, const Matrix_d& pos) {
  Matrix_d out(pos.n_rows, pos.n_cols, arma::fill::zeros);
  [[maybe_unused]] const arma::uword n = v.n_elem;
  for (arma::uword k = 0; k < pos.n_elem; ++k) {
    VORNA_CHECK_INDEX(inside(pos[k], n), "VIndex_d: position outside the column");
    out[k] = v[at(pos[k])];
  }
  return out;
}

Vector_d MIndex_d(const Matrix_d& m, const std::vector<int>& idx) {
  return selectionPick<Vector_d>(m, idx, idx.size(), "MIndex_d: position outside the matrix");
}

Vector_b MIndex_b(const Matrix_b& m, const std::vector<int>& idx) {
  return selectionPick<Vector_b>(m, idx, idx.size(), "MIndex_b: position outside the matrix");
}

Vector_f MIndex_f(const Matrix_f& m, const std::vector<int>& idx) {
  return selectionPick<Vector_f>(m, idx, idx.size(), "MIndex_f: position outside the matrix");
}

Matrix_d MIndex_d(const Matrix_d& m, const std::vector<int>& rows, const std::vector<int>& cols) {
  return pickRowsCols(m, rows, rows.size(), cols, cols.size());
}

Matrix_d MIndex_d(const Matrix_d& m, const Vector_d& rows, const Vector_d& cols) {
  return pickRowsCols(m, rows, rows.n_elem, cols, cols.n_elem);
}

Matrix_c MIndex_c(const Matrix_c& m, const Vector_d& rows, const Vector_d& cols) {
  return pickRowsCols(m, rows, rows.n_elem, cols, cols.n_elem);
}

Matrix_d MVectorIndex_d(const Vector_d& v, const std::vector<int>& rows,
                        const std::vector<int>& cols) {
  return pickVectorRows(v, rows.size(), cols, cols.size());
}

Matrix_d MVectorIndex_d(const Vector_d& v, const Vector_d& rows, const Vector_d& cols) {
  return pickVectorRows(v, rows.n_elem, cols, cols.n_elem);
}

std::vector<int> StdVecIndex(const std::vector<int>& v, const std::vector<int>& idx) {
  std::vector<int> out(idx.size(), 0);
  for (std::size_t k = 0; k < idx.size(); ++k) {
    if (inside(idx[k], v.size()))
      out[k] = v[at(idx[k])];
  }
  return out;
}

std::vector<int> StdVecIndex(const std::vector<int>& v, std::vector<int>& idx) {
  return StdVecIndex(v, static_cast<const std::vector<int>&>(idx));
}

void VIndexAssign_d(Vector_d* dst, const Vector_d& pos, const Vector_d& values) {
  assignByPositions(dst, pos, values);
}

void VIndexAssign_f(Vector_f* dst, const Vector_d& pos, const Vector_f& values) {
  assignByPositions(dst, pos, values);
}

void VIndexAssign_f(Vector_f* dst, const std::vector<int>& idx, const Vector_f& values) {
  for (arma::uword i = 0; i < values.n_elem; ++i) {
    VORNA_CHECK_INDEX(i < idx.size(), "VIndexAssign_f: fewer positions than values");
    const int p = idx[i];
    if (!inside(p, dst->n_elem))
      selectionOutOfBounds();
    (*dst)[at(p)] = values[i];
  }
}

void MIndexAssign_d(Matrix_d* dst, const Vector_d& rows, const Vector_d& cols,
                    const Matrix_d& src) {
  assignRowsCols(dst, rows, rows.n_elem, cols, cols.n_elem, src);
}

void MIndexAssign_c(Matrix_c* dst, const Vector_d& rows, const Vector_d& cols,
                    const Matrix_c& src) {
  assignRowsCols(dst, rows, rows.n_elem, cols, cols.n_elem, src);
}

void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& rows, const std::vector<int>& cols,
                    const Matrix_d& src) {
  assignRowsCols(dst, rows, rows.size(), cols, cols.size(), src);
}

void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& idx, const Matrix_d& src) {
  VORNA_CHECK_INDEX(idx.size() >= src.n_elem, "MIndexAssign_d: fewer positions than elements");
  for (arma::uword k = 0; k < src.n_elem; ++k) {
    VORNA_CHECK_INDEX(inside(idx[k], dst->n_elem), "MIndexAssign_d: position outside the matrix");
    (*dst)[at(idx[k])] = src[k];
  }
}

void StdVecIndexAssign(std::vector<int>* dst, const std::vector<int>& idx,
                       const std::vector<int>& values) {
  for (std::size_t i = 0; i < idx.size(); ++i) {
    if (!inside(idx[i], dst->size()))
      continue;
    VORNA_CHECK_INDEX(i < values.size(), "StdVecIndexAssign: fewer values than positions");
    (*dst)[at(idx[i])] = values[i];
  }
}

std::vector<int> findMaxima(const Vector_d& v) {
  std::vector<int> out;
  const arma::uword n = v.n_elem;
  for (arma::uword i = 0; i + 2 < n; ++i) {
    if (v[i] < v[i + 1] && v[i + 1] > v[i + 2])
      out.push_back(static_cast<int>(i + 1));
  }
  return out;
}

std::vector<int> findMinima(const Vector_d& v) {
  std::vector<int> out;
  const arma::uword n = v.n_elem;
  for (arma::uword i = 0; i + 2 < n; ++i) {
    if (v[i] > v[i + 1] && v[i + 1] < v[i + 2])
      out.push_back(static_cast<int>(i + 1));
  }
  return out;
}

int FindMinMaxAndTimeLimit(int* last, double* minValue, int* minIndex, double* maxValue,
                           int* maxIndex, const Vector_d& values, const Vector_d& times,
                           const double& from, const double& to) {
  const int n = static_cast<int>(times.n_elem);
  *last = n - 1;
  *minValue = std::numeric_limits<double>::max();
  *maxValue = -std::numeric_limits<double>::max();

  auto nothingInside = [&]() {
    *maxValue = 0.0;
    *maxIndex = -1;
    *minValue = 0.0;
    *minIndex = -1;
    *last = 1;
    return -1;
  };

  if (n == 0)
    return nothingInside();

  int first = 0;
  bool started = false;
  for (int i = 0; i < n; ++i) {
    const double t = times[static_cast<arma::uword>(i)];
    if (t < from)
      continue;
    if (t <= to) {
      if (!inside(i, values.n_elem))
        selectionOutOfBounds();
      const double value = values[static_cast<arma::uword>(i)];
      if (value > *maxValue) {
        *maxValue = value;
        *maxIndex = i;
      }
      if (value < *minValue) {
        *minValue = value;
        *minIndex = i;
      }
      if (!started) {
        first = i;
        started = true;
      }
    } else {
      // Past the window (or a NaN time): the run, if any, has ended.
      if (!started)
        return nothingInside();
      *last = i - 1;
      return first;
    }
  }
  return first;
}

int FindFirstBefore(std::vector<int> list, int value) {
  int walked = 0;
  while (walked < static_cast<int>(list.size()) && list[static_cast<std::size_t>(walked)] < value)
    ++walked;
  return walked - 1;
}

int FindFirstAfter(std::vector<int> list, int value) {
  const int n = static_cast<int>(list.size());
  if (n == 0)
    return -1;
  for (int k = n - 1; k >= 0; --k) {
    if (list[static_cast<std::size_t>(k)] <= value)
      return k == n - 1 ? -1 : k + 1;
  }
  return 0;
}

} // namespace vornaMatrix
