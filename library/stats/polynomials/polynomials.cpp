// Polynomial evaluation, least-squares fitting, roots and expansion of roots.
#include "stats/polynomials/polynomials.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"
#include "matrix/reductions.h"
#include "stats/linalg/conditioning.h"
#include "stats/linalg/eigen.h"

#include <QtCore/qlogging.h>

#include <cmath>

namespace {

// The fit's failures reach the log as well as the caller, who sees the same text thrown.
[[noreturn]] void failFit(const char* message) {
  QMessageLogger().warning("%s", message);
  vornaIo::throwText(message);
}

} // namespace

namespace vornaMatrix {

Vector_d polyval_d(const Vector_d& c, const Vector_d& x) {
  Vector_d r(x.n_elem, arma::fill::zeros);
  if (c.is_empty())
    return r;
  const double* coefficients = c.memptr();
  const double* points = x.memptr();
  double* out = r.memptr();
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    double value = coefficients[0];
    for (arma::uword k = 1; k < c.n_elem; ++k)
      value = points[i] * value + coefficients[k];
    out[i] = value;
  }
  return r;
}

// Least squares through V = QR: with Z = Q' from R' Z = V', the coefficients solve R p = Z y.
Vector_d polyfit_d(const Vector_d& x, const Vector_d& y, const int& n) {
  const int m = static_cast<int>(x.n_elem);
  // Degrees below -1 fail in armadillo's size check here, -1 in the column access below.
  Matrix_d V(static_cast<arma::uword>(m), static_cast<arma::uword>(n + 1), arma::fill::ones);
  V.col(static_cast<arma::uword>(n)).fill(1.0);
  for (int k = n - 1; k >= 0; --k)
    V.col(k) = x % V.col(k + 1);
  if (y.n_elem < x.n_elem)
    failFit("Error in polyfit_d: y holds fewer values than x!");
  // LAPACK refuses a leading dimension of 0; report it without calling it.
  if (m == 0)
    failFit("Error in polyfit_d: lapack call dgeqrf failed!");

  arma::blas_int M = m, N = n + 1, lda = m, lwork = -1, info = 0;
  Matrix_d QR = V;
  Vector_d tau(static_cast<arma::uword>(n + 1), arma::fill::zeros);
  double query = 0.0;
  arma::lapack::geqrf(&M, &N, QR.memptr(), &lda, tau.memptr(), &query, &lwork, &info);
  if (info != 0)
    failFit("Error in polyfit_d: lapack call dgeqrf failed!");
  lwork = std::max<arma::blas_int>(1, static_cast<arma::blas_int>(query));
  Vector_d work(static_cast<arma::uword>(lwork));
  arma::lapack::geqrf(&M, &N, QR.memptr(), &lda, tau.memptr(), work.memptr(), &lwork, &info);
  if (info != 0)
    failFit("Error in polyfit_d: lapack call dgeqrf failed!");

  // Bounds-checked: with fewer points than coefficients the rows of R run out.
  Matrix_d R(static_cast<arma::uword>(n + 1), static_cast<arma::uword>(n + 1), arma::fill::zeros);
  for (int i = 0; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      R(i, j) = QR(i, j);
  // An exactly zero pivot in the solves below depends on the BLAS kernels' rounding; judge the
  // Vandermonde design's rank instead (too few distinct x for the degree).
  if (vornaMath::conditioning::rankDeficient(R, static_cast<arma::uword>(m)))
    failFit("Error in polyfit_d: lapack call dgesv_ failed!");

  Matrix_d Z = V.t();
  Matrix_d Rt = R.t();
  std::vector<arma::blas_int> pivots(static_cast<size_t>(n + 1));
  arma::blas_int nrhs = m, ldb = n + 1;
  arma::lapack::gesv(&N, &nrhs, Rt.memptr(), &N, pivots.data(), Z.memptr(), &ldb, &info);
  if (info != 0)
    failFit("Error in polyfit_d: lapack call dgesv_ failed!");

  Vector_d p = Z * y.head(static_cast<arma::uword>(m));
  nrhs = 1;
  arma::lapack::gesv(&N, &nrhs, R.memptr(), &N, pivots.data(), p.memptr(), &ldb, &info);
  if (info != 0)
    failFit("Error in polyfit_d: lapack call dgesv_ failed!");
  return p;
}

} // namespace vornaMatrix

namespace vornaMath {

std::vector<double> EvalPolynom(std::vector<double> c, std::vector<double> x) {
  std::vector<double> result;
  result.reserve(x.size());
  const int n = static_cast<int>(c.size()) - 1;
  for (const double xi : x) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
      sum += c[static_cast<size_t>(j)] * fdm_pow(xi, static_cast<double>(n - j));
    if (n >= 0)
      sum += c[static_cast<size_t>(n)];
    result.push_back(sum);
  }
  return result;
}

Vector_c EvalPolynom(Vector_d c, Vector_c z) {
  Vector_c r(z.n_elem, arma::fill::zeros);
  if (c.is_empty())
    return r;
  for (arma::uword i = 0; i < z.n_elem; ++i) {
    std::complex<double> value(c(0), 0.0);
    for (arma::uword k = 1; k < c.n_elem; ++k)
      value = z(i) * value + std::complex<double>(c(k), 0.0);
    r(i) = value;
  }
  return r;
}

Vector_c PolynomialRoots(Vector_d c) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(c.n_elem); ++i)
    if (c(i) != 0.0) { // NaN counts as non-zero
      if (first < 0)
        first = i;
      last = i;
    }
  if (first < 0)
    return Vector_c();

  const arma::uword zeroRoots = c.n_elem - 1 - static_cast<arma::uword>(last);
  Vector_c roots(zeroRoots, arma::fill::zeros);
  Vector_d work = c.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last));

  // A leading coefficient whose ratios overflow (tiny or NaN) takes its roots along with it.
  Vector_d d;
  while (work.n_elem > 1) {
    d = work.tail(work.n_elem - 1) / work(0);
    if (d.is_finite())
      break;
    work = work.tail(work.n_elem - 1);
  }
  if (work.n_elem <= 1)
    return roots;

  const arma::uword k = d.n_elem;
  Matrix_d companion(k, k, arma::fill::zeros);
  companion.row(0) = -d.t();
  for (arma::uword i = 1; i < k; ++i)
    companion(i, i - 1) = 1.0;
  // eig_d throws when the QR algorithm does not converge.
  return arma::join_cols(roots, vornaMatrix::eig_d(companion));
}

Vector_c RootsToPolynomial(Matrix_c a) {
  Vector_c e;
  if (a.n_rows == a.n_cols && a.n_rows == 1) {
    e = Vector_c{a(0, 0)};
  } else if (a.n_rows == a.n_cols) {
    // A 0 x 0 matrix is an invalid argument for the eigen-solver as well.
    if (a.n_rows == 0 || !arma::eig_gen(e, a))
      vornaIo::throwText("lapack::geev failed in RootsToPolynomial!");
  } else if (a.n_rows == 1) {
    e = a.row(0).st();
  } else if (a.n_cols == 1) {
    e = a.col(0);
  } else {
    vornaIo::throwText("poly:InputSize: Argument must be a vector or a square matrix.");
  }

  const arma::uword n = e.n_elem;
  Vector_c c(n + 1, arma::fill::zeros);
  c(0) = 1.0;
  // Multiply by (x - e_j); walking down keeps every update on the previous values.
  for (arma::uword j = 0; j < n; ++j)
    for (arma::uword k = j + 1; k >= 1; --k)
      c(k) -= e(j) * c(k - 1);

  std::vector<std::complex<double>> positive, negative;
  for (const auto& root : e) {
    if (root.imag() > 0)
      positive.push_back(root);
    else if (root.imag() < 0)
      negative.push_back(std::conj(root));
  }
  bool conjugatePairs = positive.size() == negative.size();
  if (conjugatePairs) {
    const Vector_c p = vornaMatrix::sort_c(Vector_c(positive));
    const Vector_c q = vornaMatrix::sort_c(Vector_c(negative));
    for (arma::uword i = 0; i < p.n_elem && conjugatePairs; ++i)
      conjugatePairs = p(i) == q(i);
  }
  if (conjugatePairs)
    for (auto& coefficient : c)
      coefficient.imag(0.0);
  return c;
}

Vector_c RootsToPolynomial(Vector_c r) { return RootsToPolynomial(Matrix_c(r)); }

Vector_c RootsToPolynomial(std::complex<double> z) {
  return RootsToPolynomial(Matrix_c(1, 1, arma::fill::value(z)));
}

} // namespace vornaMath
