// Forward-backward (zero-phase) filtering of real columns with steady-state edges.
#include "dsp/filtering/zerophasefilter.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/directform.h"
#include "dsp/filtering/detail/steadystate.h"
#include "dsp/filtering/filtering.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

[[noreturn]] void orderZero() {
  throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
}

// The state that keeps the output at 1 for an input that has been 1 forever, for coefficients
// already divided by a(0).
std::vector<double> steadyState(const arma::Col<double>& b, const arma::Col<double>& a, int n) {
  std::optional<std::vector<double>> zi = detail::steadyState(b.memptr(), a.memptr(), n);
  if (!zi)
    vornaIo::throwText("Error in FBFilterM: lapack call dgesv_ failed!");
  return std::move(*zi);
}

} // namespace

arma::Col<double> FBFilterM(arma::Col<double> b, arma::Col<double> a, arma::Col<double>& x) {
  if (std::max(a.n_elem, b.n_elem) <= 1)
    orderZero();
  const directform::Prepared p = directform::prepare(b, a);
  directform::requireStable(p, a, VORNA_UNSTABLE_FILTER_TEXT("FBFilterM"));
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
  // Filter forwards and backwards from rest in one working buffer (the recording-sized copies
  // of filter-flip-filter-flip cost more in page faults than in arithmetic).
  arma::Col<double> bn = b, an = a;
  const directform::Prepared p = directform::prepare(bn, an);
  directform::requireStable(p, an, VORNA_UNSTABLE_FILTER_TEXT("FBFilter"));
  const bool recursive = a.n_elem > 1;
  arma::Col<double> y = ext;
  arma::Col<double> z(static_cast<arma::uword>(p.order), arma::fill::zeros);
  directform::ownLoop(bn, an, recursive, y, z, y);
  std::reverse(y.begin(), y.end());
  z.zeros();
  directform::ownLoop(bn, an, recursive, y, z, y);
  std::reverse(y.begin(), y.end());
  // The caller's x becomes the extended signal only once filtering has succeeded.
  x = std::move(ext);
  return y.subvec(m, m + l - 1);
}

} // namespace vornaMath
