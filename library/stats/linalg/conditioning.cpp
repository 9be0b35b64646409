// Condition-based singularity tests and the checked LU solve the library's solvers share.
#include "stats/linalg/conditioning.h"

#include "core/vornafatal.h"
#include "stats/linalg/svd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vornaMath::conditioning {

using vornaLapack::lapack_int;

// The max keeps the threshold above zero for n = 0; for n = 100 it is about 2.2e-14.
double singularRcond(arma::uword n) {
  return static_cast<double>(std::max<arma::uword>(n, 1)) * std::numeric_limits<double>::epsilon();
}

LuStatus luFactor(Matrix_d& a, std::vector<lapack_int>& pivots) {
  if (a.is_empty())
    return LuStatus::ok;
  const lapack_int n = static_cast<lapack_int>(a.n_rows);
  pivots.assign(static_cast<std::size_t>(n), 0);
  // The 1-norm (largest column sum) must be taken before the factors overwrite the matrix.
  const double anorm = arma::max(arma::sum(arma::abs(a), 0));
  // Returns before dgetrf, so a still holds the original matrix rather than factors.
  if (!std::isfinite(anorm))
    return LuStatus::singular;
  lapack_int info = 0;
  dgetrf_(&n, &n, a.memptr(), &n, pivots.data(), &info);
  if (info < 0)
    return LuStatus::illegalArgument;
  // A positive info reports an exactly zero pivot, so the factors cannot be used for a solve.
  if (info > 0 || anorm == 0.0)
    return LuStatus::singular;
  double rcond = 0.0;
  // dgecon requires 4n doubles and n integers of workspace.
  std::vector<double> work(4 * static_cast<std::size_t>(n));
  std::vector<lapack_int> iwork(static_cast<std::size_t>(n));
  dgecon_("1", &n, a.memptr(), &n, &anorm, &rcond, work.data(), iwork.data(), &info, 1);
  if (info < 0)
    return LuStatus::illegalArgument;
  // Catches what the pivots miss: diag(1, 1e-17) has no zero pivot, but its rcond of 1e-17 lies
  // below 4.4e-16.
  return rcond < singularRcond(a.n_rows) ? LuStatus::singular : LuStatus::ok;
}

Matrix_d luSolve(Matrix_d a, Matrix_d b, const char* failure) {
  if (a.n_rows != a.n_cols || b.n_rows != a.n_rows)
    throw std::logic_error("luSolve(): the system's sizes do not match");
  std::vector<lapack_int> pivots;
  // Runs before the test for an empty right-hand side, so a singular matrix is reported even when
  // b has no columns.
  if (luFactor(a, pivots) != LuStatus::ok)
    vornaIo::throwText(failure);
  if (a.is_empty() || b.n_cols == 0)
    return b;
  const lapack_int n = static_cast<lapack_int>(a.n_rows);
  const lapack_int nrhs = static_cast<lapack_int>(b.n_cols);
  lapack_int info = 0;
  // Needs the factors and pivots exactly as luFactor left them, and overwrites b with the
  // solution.
  dgetrs_("N", &n, &nrhs, a.memptr(), &n, pivots.data(), b.memptr(), &n, &info, 1);
  if (info != 0)
    vornaIo::throwText(failure);
  return b;
}

bool rankDeficient(const Matrix_d& r, arma::uword rows) {
  if (r.is_empty())
    return false;
  if (!r.is_finite())
    return true;
  // trimatu zeroes whatever is stored below the diagonal, so only the triangular factor is judged.
  const arma::Col<double> s = SingularValueDecomposition(Matrix_d(arma::trimatu(r)));
  const double largest = s(0);
  // Relative to the largest singular value, so rescaling the design does not change the verdict:
  // 100 rows, 3 columns and a largest value of 10 give about 2.2e-13.
  const double tolerance = static_cast<double>(std::max(rows, r.n_cols)) *
                           std::numeric_limits<double>::epsilon() * largest;
  return largest == 0.0 || s(s.n_elem - 1) <= tolerance;
}

} // namespace vornaMath::conditioning
