// Coefficient preparation and the kernel passes shared by the direct-form filters.
#include "dsp/filtering/detail/directform.h"

#include "core/vornafatal.h"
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
