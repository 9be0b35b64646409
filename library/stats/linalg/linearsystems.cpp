// Inverse, Gaussian elimination and band-matrix construction through LAPACK.
#include "stats/linalg/linearsystems.h"

#include "core/vornafatal.h"
#include "stats/linalg/conditioning.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using vornaLapack::lapack_int;

constexpr const char* kSubmatError = "Mat::submat(): indices out of bounds or incorrectly used";

bool linearsystemsFitsLapack(arma::uword n) {
  return n <= static_cast<arma::uword>(std::numeric_limits<lapack_int>::max());
}

// LU factors of a in place and their row interchanges; throws the matching text when a is
// singular by its condition estimate or LAPACK rejects an argument.
std::vector<lapack_int> factor(arma::Mat<double>& a, const char* singular, const char* rejected) {
  std::vector<lapack_int> pivots;
  const vornaMath::conditioning::LuStatus status = vornaMath::conditioning::luFactor(a, pivots);
  if (status == vornaMath::conditioning::LuStatus::singular)
    vornaIo::throwText(singular);
  if (status == vornaMath::conditioning::LuStatus::illegalArgument)
    vornaIo::throwText(rejected);
  return pivots;
}

} // namespace

namespace vornaMath {

arma::Mat<double> Inverse(arma::Mat<double> a) {
  if (a.n_rows != a.n_cols)
    vornaIo::throwText("Inverse(): the matrix is not square");
  if (a.is_empty())
    return a;
  // n * n doubles of workspace must be addressable by a 32-bit LWORK too.
  if (!linearsystemsFitsLapack(a.n_elem))
    vornaIo::throwText("Inverse(): the matrix is too large for LAPACK");
  const lapack_int n = static_cast<lapack_int>(a.n_rows);
  const std::vector<lapack_int> pivots =
      factor(a, "Inverse(): the matrix is singular", "Inverse(): LAPACK rejected an argument");
  lapack_int info = 0;
  const lapack_int lwork = n * n;
  std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
  dgetri_(&n, a.memptr(), &n, pivots.data(), work.data(), &lwork, &info);
  if (info > 0)
    vornaIo::throwText("Inverse(): the matrix is singular");
  if (info < 0)
    vornaIo::throwText("Inverse(): LAPACK rejected an argument");
  return a;
}

arma::Mat<double> GaussianElimination(arma::Mat<double> a, arma::Mat<double> b) {
  if (a.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::uword n = a.n_rows;
  if (a.n_cols < n || b.n_rows < n || b.n_cols == 0)
    throw std::out_of_range(kSubmatError);
  if (!linearsystemsFitsLapack(n) || !linearsystemsFitsLapack(b.n_cols))
    vornaIo::throwText("GaussianElimination(): the system is too large for LAPACK");
  // Columns of A beyond the n-th and rows of B beyond the n-th cannot change X.
  if (a.n_cols > n)
    a.resize(n, n);
  if (b.n_rows > n)
    b.resize(n, b.n_cols);
  const std::vector<lapack_int> pivots =
      factor(a, "GaussianElimination(): the matrix is singular",
             "GaussianElimination(): LAPACK rejected an argument");
  const lapack_int order = static_cast<lapack_int>(n);
  const lapack_int rhs = static_cast<lapack_int>(b.n_cols);
  lapack_int info = 0;
  dgetrs_("N", &order, &rhs, a.memptr(), &order, pivots.data(), b.memptr(), &order, &info, 1);
  if (info != 0)
    vornaIo::throwText("GaussianElimination(): LAPACK rejected an argument");
  return b;
}

arma::Mat<double> spdiags(const arma::Mat<double>& b, const arma::Col<double>& d, const int& m,
                          const int& n) {
  if (m < 0 || n < 0)
    vornaIo::throwText("spdiags(): the matrix size is negative");
  arma::Mat<double> result(static_cast<arma::uword>(m), static_cast<arma::uword>(n),
                           arma::fill::zeros);
  for (arma::uword k = 0; k < d.n_elem; ++k) {
    const auto column = b.col(k);
    const double offset = d(k);
    if (!std::isfinite(offset) || offset != std::trunc(offset))
      vornaIo::throwText("spdiags(): a diagonal number is not a whole number");
    // Offsets beyond the matrix give an empty diagonal; clamping keeps the arithmetic in range.
    const long long t = static_cast<long long>(std::clamp(offset, -1e15, 1e15));
    const long long first = std::max(0LL, -t);
    const long long last = std::min<long long>(n - 1 - t, m - 1);
    for (long long i = first; i <= last; ++i) {
      const long long source = m >= n ? i + t : i;
      // B must reach the longest diagonal: min(m, n) rows.
      if (static_cast<arma::uword>(source) >= column.n_rows)
        throw std::out_of_range("Mat::operator(): index out of bounds");
      result(static_cast<arma::uword>(i), static_cast<arma::uword>(i + t)) =
          column(static_cast<arma::uword>(source));
    }
  }
  return result;
}

arma::Mat<double> lapackBandedStorage(const arma::Mat<double>& a) {
  // The band widths come from the first row and column alone; NaN counts as non-zero.
  const arma::Row<double> firstRow = a.row(0);
  const arma::Col<double> firstColumn = a.col(0);
  arma::uword ku = 0, kl = 0;
  for (arma::uword j = 0; j < firstRow.n_elem; ++j)
    if (!(firstRow(j) == 0.0))
      ku = j;
  for (arma::uword i = 0; i < firstColumn.n_elem; ++i)
    if (!(firstColumn(i) == 0.0))
      kl = i;
  const arma::uword rows = a.n_rows, cols = a.n_cols;
  if (2 * kl + ku + 1 > rows)
    throw std::out_of_range(kSubmatError);
  arma::Mat<double> band(rows, cols, arma::fill::zeros);
  for (arma::uword j = 0; j < cols; ++j) {
    const arma::uword first = j > ku ? j - ku : 0;
    const arma::uword last = std::min(rows - 1, j + kl);
    for (arma::uword i = first; i <= last; ++i)
      band(kl + ku + i - j, j) = a(i, j);
  }
  return band;
}

} // namespace vornaMath
