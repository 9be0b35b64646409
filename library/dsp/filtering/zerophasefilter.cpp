#include "dsp/filtering/zerophasefilter.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/directform.h"
#include "dsp/filtering/filtering.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

[[noreturn]] void orderZero() {
  throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
}

// The state that keeps the output at 1 for an input that has been 1 forever, for coefficients
// already divided by a(0): M zi = r with M = I + [a(1..n) in column 0] - superdiagonal,
// r(i) = b(i+1) - a(i+1) b(0).
std::vector<double> steadyState(const arma::Col<double>& b, const arma::Col<double>& a, int n) {
  std::vector<double> m(static_cast<std::size_t>(n) * n, 0.0); // column-major n x n
  std::vector<double> r(n);
  for (int i = 0; i < n; ++i) {
    m[i + static_cast<std::size_t>(i) * n] = 1.0;
    if (i + 1 < n)
      m[i + static_cast<std::size_t>(i + 1) * n] = -1.0;
    r[i] = b(i + 1) - a(i + 1) * b(0);
  }
  for (int i = 0; i < n; ++i)
    m[i] = a(i + 1) + (i == 0 ? 1.0 : 0.0);
  std::vector<vornaLapack::lapack_int> pivots(n);
  const vornaLapack::lapack_int one = 1;
  vornaLapack::lapack_int info = 0;
  dgesv_(&n, &one, m.data(), &n, pivots.data(), r.data(), &n, &info);
  if (info != 0)
    vornaIo::throwText("Error in FBFilterM: lapack call dgesv_ failed!");
  return r;
}

} // namespace

arma::Col<double> FBFilterM(arma::Col<double> b, arma::Col<double> a, arma::Col<double>& x) {
  if (std::max(a.n_elem, b.n_elem) <= 1)
    orderZero();
  const directform::Prepared p = directform::prepare(b, a);
  const int n = p.order;
  const arma::uword len = x.n_elem;
  if (len == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::uword nfact = 3 * static_cast<arma::uword>(n);
  if (len <= nfact)
    vornaIo::throwText(
        "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
        "samples!");
  const std::vector<double> zi = steadyState(b, a, n);

  const double* xp = x.memptr();
  const double* ap = a.memptr();
  const double* bp = b.memptr();
  std::vector<double> edge(nfact);
  std::vector<double> z(n);
  auto startFrom = [&](double level) {
    for (int i = 0; i < n; ++i)
      z[i] = zi[i] * level;
  };

  // Forward over the start extension x(nfact) .. x(1) reflected through x(0): only its final
  // state is needed.
  for (arma::uword j = 0; j < nfact; ++j)
    edge[j] = 2.0 * xp[0] - xp[nfact - j];
  startFrom(edge[0]);
  directform::pass(p, false, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);

  arma::Col<double> y(len, arma::fill::none);
  directform::pass(p, false, xp, len, ap, bp, z.data(), y.memptr(), -1);

  // Forward over the end extension x(L-2) .. x(L-1-nfact) reflected through x(L-1).
  for (arma::uword j = 0; j < nfact; ++j)
    edge[j] = 2.0 * xp[len - 1] - xp[len - 2 - j];
  directform::pass(p, false, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);

  // Backward over the end extension's output, then over the signal's own output in place; the
  // backward pass over the start extension would be cut off, so it is not run.
  startFrom(edge[nfact - 1]);
  directform::pass(p, true, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);
  directform::pass(p, true, y.memptr(), len, ap, bp, z.data(), y.memptr(), -1);
  return y;
}

arma::Col<double> FBFilter(arma::Col<double>& b, arma::Col<double>& a, arma::Col<double>& x) {
  const long long nfilt = static_cast<long long>(std::max(a.n_elem, b.n_elem));
  const long long nfact = 3 * nfilt - 3;
  const long long len = static_cast<long long>(x.n_elem);
  if (len < nfact)
    vornaIo::throwText("Input data too short in FBFilter!");
  if (nfact <= 0)
    orderZero();
  const arma::uword m = static_cast<arma::uword>(nfact);
  const arma::uword l = x.n_elem;
  arma::Col<double> ext(l + 2 * m);
  for (arma::uword j = 0; j < m; ++j) {
    ext(j) = 2.0 * x(0) - x(m - 1 - j);
    ext(m + l + j) = 2.0 * x(l - 1) - x(l - 1 - j);
  }
  ext.subvec(m, m + l - 1) = x;
  arma::Col<double> y = Filter(b, a, ext);
  y = arma::flipud(y);
  y = Filter(b, a, y);
  y = arma::flipud(y);
  // The caller's x becomes the extended signal only once filtering has succeeded.
  x = std::move(ext);
  return y.subvec(m, m + l - 1);
}

} // namespace vornaMath
