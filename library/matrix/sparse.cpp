// Sparse-matrix assignment, threshold masks, mask positions and debug printers.
#include "matrix/sparse.h"

#include <stdexcept>

namespace vornaMatrix {

namespace {

[[noreturn]] void sparseOutOfBounds() {
  throw std::out_of_range("SpMat::operator(): out of bounds");
}

} // namespace

void MIndexAssign_d(SparseMatrix_d* dest, const std::vector<int>& positions, const double& value) {
  const long long rows = static_cast<long long>(dest->n_rows);
  const long long cols = static_cast<long long>(dest->n_cols);
  for (const int p : positions) {
    // A negative position is outside even when its column would come out in range.
    if (p < 0 || rows == 0 || p / rows >= cols)
      sparseOutOfBounds();
    dest->at(static_cast<arma::uword>(p % rows), static_cast<arma::uword>(p / rows)) = value;
  }
}

void MBoolIndexAssign_d(SparseMatrix_d* dest, const Matrix_b& mask, const double& value) {
  for (arma::uword c = 0; c < mask.n_cols; ++c)
    for (arma::uword r = 0; r < mask.n_rows; ++r) {
      if (mask(r, c) == 0)
        continue;
      if (r >= dest->n_rows || c >= dest->n_cols)
        sparseOutOfBounds();
      dest->at(r, c) = value;
    }
}

std::vector<int> find(const SparseMatrix_b& mask) {
  std::vector<int> out;
  out.reserve(mask.n_nonzero);
  for (auto it = mask.begin(); it != mask.end(); ++it)
    out.push_back(static_cast<int>(it.row() + mask.n_rows * it.col()));
  return out;
}

} // namespace vornaMatrix

SparseMatrix_b operator>(const SparseMatrix_d& m, const double& threshold) {
  std::vector<arma::uword> places;
  places.reserve(2 * m.n_nonzero);
  for (auto it = m.begin(); it != m.end(); ++it)
    if (*it > threshold) {
      places.push_back(it.row());
      places.push_back(it.col());
    }
  const arma::uword count = places.size() / 2;
  if (count == 0)
    return SparseMatrix_b(m.n_rows, m.n_cols);
  const arma::umat locations(places.data(), 2, count, false, true);
  return SparseMatrix_b(locations, arma::Col<unsigned long long>(count, arma::fill::ones), m.n_rows,
                        m.n_cols, false, false);
}

namespace vornaIo {

namespace {

template <class Sp, class Print>
const vornaDebug& printSparse(const vornaDebug& d, const Sp& m, const char* header, Print value) {
  d << header;
  for (auto it = m.begin(); it != m.end(); ++it) {
    const vornaDebug line = d.nospace();
    line << "( " << static_cast<int>(it.row()) << " , " << static_cast<int>(it.col()) << " ): ";
    value(line, *it);
    line << "\n";
  }
  return d;
}

} // namespace

const vornaDebug& operator<<(const vornaDebug& d, SparseMatrix_b m) {
  return printSparse(d, m, "SparseMatrix_b = \n", [](const vornaDebug& line, unsigned long long v) {
    line << static_cast<int>(static_cast<unsigned int>(v));
  });
}

const vornaDebug& operator<<(const vornaDebug& d, SparseMatrix_d m) {
  return printSparse(d, m, "SparseMatrix_d = \n",
                     [](const vornaDebug& line, double v) { line << v; });
}

} // namespace vornaIo
