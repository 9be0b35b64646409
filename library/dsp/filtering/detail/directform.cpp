// Coefficient preparation and the kernel passes shared by the direct-form filters.
#include "dsp/filtering/detail/directform.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/polecheck.h"
#include "fdm/fdm.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace vornaMath {

namespace directform {

Prepared prepare(arma::Col<double>& b, arma::Col<double>& a) {
  const arma::uword na = a.n_elem;
  const arma::uword nb = b.n_elem;
  const arma::uword len = std::max(na, nb);
  if (len == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  Prepared p;
  p.order = static_cast<int>(len - 1);
  if (na < len)
    a.resize(len); // armadillo's resize zero-fills the new elements
  if (nb < len)
    b.resize(len);
  const double a0 = a(0);
  if (a0 == 0.0)
    vornaIo::throwText("First coefficient of A must be non-zero.");
  p.fir = a0 == 1.0 && std::all_of(a.begin() + 1, a.end(), [](double v) { return v == 0.0; });
  if (!(a0 == 1.0)) { // NaN counts as different and spreads, as the division says it should
    a /= a0;
    b /= a0;
  }
  return p;
}

void ownLoop(const arma::Col<double>& b, const arma::Col<double>& a, bool recursive,
             const arma::Col<double>& x, arma::Col<double>& z, arma::Col<double>& y) {
  const arma::uword n = x.n_elem;
  const arma::uword s = z.n_elem;
  const double* bp = b.memptr();
  const double* ap = a.memptr();
  const double* xp = x.memptr();
  double* zp = z.memptr();
  double* yp = y.memptr();
  if (s == 0) {
    for (arma::uword k = 0; k < n; ++k)
      yp[k] = bp[0] * xp[k];
    return;
  }
  for (arma::uword k = 0; k < n; ++k) {
    const double xk = xp[k];
    const double yk = bp[0] * xk + zp[0];
    if (recursive) {
      for (arma::uword i = 0; i + 1 < s; ++i)
        zp[i] = bp[i + 1] * xk + zp[i + 1] - ap[i + 1] * yk;
      zp[s - 1] = bp[s] * xk - ap[s] * yk;
    } else {
      // Without the a terms an infinite output cannot turn the state into NaN (0 * inf).
      for (arma::uword i = 0; i + 1 < s; ++i)
        zp[i] = bp[i + 1] * xk + zp[i + 1];
      zp[s - 1] = bp[s] * xk;
    }
    yp[k] = yk;
  }
}

void requireStable(const Prepared& p, const arma::Col<double>& a, const char* message) {
  if (!p.fir && !detail::polesWithinUnitCircle(a.memptr(), a.n_elem))
    vornaIo::throwText(message);
}

void pass(const Prepared& p, bool reverse, const double* x, arma::uword n, const double* a,
          const double* b, double* z, double* y, int option) {
  // The kernels count in 32-bit ints; a longer signal runs in pieces with the state carried on.
  constexpr arma::uword kMaxRun = INT_MAX;
  arma::uword done = 0;
  while (done < n) {
    const arma::uword run = std::min(kMaxRun, n - done);
    const arma::uword start = reverse ? n - done - run : done;
    const int m = static_cast<int>(run);
    if (p.fir) {
      if (reverse)
        fdm_filterxrfir(x + start, m, 1, b, p.order, z, y + start, option);
      else
        fdm_filterxfir(x + start, m, 1, b, p.order, z, y + start, option);
    } else {
      if (reverse)
        fdm_filterxr(x + start, m, 1, a, b, p.order, z, y + start);
      else
        fdm_filterx(x + start, m, 1, a, b, p.order, z, y + start);
    }
    done += run;
  }
}

} // namespace directform

} // namespace vornaMath
