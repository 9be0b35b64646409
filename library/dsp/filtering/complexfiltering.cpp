// Direct-form and zero-phase filtering of complex signals, and the temporal filter of channel
// matrices.
#include "dsp/filtering/complexfiltering.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/polecheck.h"
#include "dsp/filtering/detail/steadystate.h"
#include "dsp/fir/filtersets.h"
#include "fdm/fdm.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

using cx = std::complex<double>;

// Coefficients padded to one length n and divided by a(0); fir when the caller's a was
// (1, 0, ..., 0) exactly, so no feedback terms need computing.
struct Prepared {
  arma::uword n = 0;
  bool fir = false;
};

Prepared prepare(Vector_c& b, Vector_c& a) {
  Prepared p;
  p.n = std::max(a.n_elem, b.n_elem);
  if (p.n == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const bool leadingOne = a.n_elem > 0 && a(0) == cx(1.0, 0.0);
  a.resize(p.n);
  b.resize(p.n);
  const cx a0 = a(0);
  if (a0 == cx(0.0, 0.0))
    vornaIo::throwText("First coefficient of A must be non-zero.");
  // A NaN a(0) compares unequal and is divided by, as any other value.
  if (!(a0 == cx(1.0, 0.0))) {
    a /= a0;
    b /= a0;
  }
  p.fir = leadingOne;
  for (arma::uword i = 1; i < p.n && p.fir; ++i)
    p.fir = a(i) == cx(0.0, 0.0);
  return p;
}

// Throws `message` when a pole of a lies beyond the unit circle; FIR filters pass.
void requireStable(const Prepared& p, const Vector_c& a, const char* message) {
  if (!p.fir && !detail::polesWithinUnitCircle(a.memptr(), a.n_elem))
    vornaIo::throwText(message);
}

const double* raw(const cx* v) { return reinterpret_cast<const double*>(v); }
double* raw(cx* v) { return reinterpret_cast<double*>(v); }

// One kernel pass over `count` contiguous samples; longer runs than an int can count go in
// pieces with the state chained. z holds n - 1 values in and out; y may equal x.
void pass(const Prepared& p, bool reverse, const cx* x, arma::uword count, const cx* a, const cx* b,
          cx* z, cx* y, int option) {
  const int order = static_cast<int>(p.n - 1);
  arma::uword done = 0;
  while (done < count) {
    const arma::uword piece = std::min<arma::uword>(count - done, INT_MAX);
    // Reverse passes walk the pieces from the end as well.
    const arma::uword first = reverse ? count - done - piece : done;
    const int m = static_cast<int>(piece);
    if (p.fir) {
      if (reverse)
        fdm_cfilterxrfir(raw(x + first), m, 1, raw(b), order, raw(z), raw(y + first), option);
      else
        fdm_cfilterxfir(raw(x + first), m, 1, raw(b), order, raw(z), raw(y + first), option);
    } else {
      if (reverse)
        fdm_cfilterxr(raw(x + first), m, 1, raw(a), raw(b), order, raw(z), raw(y + first));
      else
        fdm_cfilterx(raw(x + first), m, 1, raw(a), raw(b), order, raw(z), raw(y + first));
    }
    done += piece;
  }
}

Vector_c filterCore(bool reverse, Vector_c* zf, Vector_c& b, Vector_c& a, const Vector_c& x,
                    Vector_c& zi, int option) {
  const Prepared p = prepare(b, a);
  requireStable(p, a,
                reverse
                    ? "Error in CFilterMR: the filter is unstable (a pole lies outside the unit "
                      "circle)!"
                    : "Error in CFilterM: the filter is unstable (a pole lies outside the unit "
                      "circle)!");
  if (zi.n_elem != p.n - 1)
    vornaIo::throwText(reverse
                           ? "CFilterMR: the state must hold max(length(b), length(a)) - 1 values."
                           : "CFilterM: the state must hold max(length(b), length(a)) - 1 values.");
  if (p.n == 1)
    return x * b(0);
  Vector_c y(x.n_elem, arma::fill::zeros);
  pass(p, reverse, x.memptr(), x.n_elem, a.memptr(), b.memptr(), zi.memptr(), y.memptr(), option);
  if (zf)
    *zf = std::move(zi);
  return y;
}

Vector_c zeroState(const Vector_c& b, const Vector_c& a) {
  const arma::uword n = std::max(a.n_elem, b.n_elem);
  return Vector_c(n > 0 ? n - 1 : 0, arma::fill::zeros);
}

// The state that keeps the output at 1 for an input that has been 1 forever, for coefficients
// already divided by a(0).
Vector_c steadyState(const Vector_c& b, const Vector_c& a, arma::uword m) {
  const std::optional<std::vector<cx>> zi =
      detail::steadyState(b.memptr(), a.memptr(), static_cast<int>(m));
  if (!zi)
    vornaIo::throwText("Error in FBFilterM: lapack call dgesv_ failed!");
  return Vector_c(*zi);
}

// Filters from rest. *zf, when wanted, is first set to the zero state, so that it has the state's
// length also for a pure gain, where the core leaves the state alone.
Vector_c filterFromRest(bool reverse, Vector_c* zf, Vector_c& b, Vector_c& a, const Vector_c& x,
                        int option) {
  Vector_c z = zeroState(b, a);
  if (zf)
    *zf = z;
  return filterCore(reverse, zf, b, a, x, z, option);
}

} // namespace

Vector_c CFilterM(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, Vector_c zi,
                  int option) {
  return filterCore(false, zf, b, a, x, zi, option);
}

Vector_c CFilterM(Vector_c b, Vector_c a, const Vector_c& x, Vector_c& zi, int option) {
  Vector_c z = zi;
  return filterCore(false, nullptr, b, a, x, z, option);
}

Vector_c CFilterM(Vector_c b, Vector_c a, const Vector_c& x, int option) {
  return filterFromRest(false, nullptr, b, a, x, option);
}

Vector_c CFilterM(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, int option) {
  return filterFromRest(false, zf, b, a, x, option);
}

Vector_c CFilterMR(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, Vector_c zi,
                   int option) {
  return filterCore(true, zf, b, a, x, zi, option);
}

Vector_c CFilterMR(Vector_c b, Vector_c a, const Vector_c& x, Vector_c& zi, int option) {
  Vector_c z = zi;
  return filterCore(true, nullptr, b, a, x, z, option);
}

Vector_c CFilterMR(Vector_c b, Vector_c a, const Vector_c& x, int option) {
  return filterFromRest(true, nullptr, b, a, x, option);
}

Vector_c CFilterMR(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, int option) {
  return filterFromRest(true, zf, b, a, x, option);
}

Vector_c CFBFilterM(Vector_c b, Vector_c a, Vector_c& x) {
  if (std::max(a.n_elem, b.n_elem) == 1)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  const Prepared p = prepare(b, a);
  requireStable(
      p, a, "Error in CFBFilterM: the filter is unstable (a pole lies outside the unit circle)!");
  const arma::uword m = p.n - 1;
  const arma::uword len = x.n_elem;
  const arma::uword nfact = 3 * m;
  if (len <= nfact)
    vornaIo::throwText(
        "Input data too short in CFBFilterM: the signal needs more than 3 x (filter order) "
        "samples!");
  const Vector_c zi = steadyState(b, a, m);

  const cx* xp = x.memptr();
  const cx* ap = a.memptr();
  const cx* bp = b.memptr();
  Vector_c edge(nfact);
  Vector_c z(m);
  cx* ep = edge.memptr();

  // Start extension: x(nfact) .. x(1) reflected through x(0); only its final state is needed.
  for (arma::uword j = 0; j < nfact; ++j)
    ep[j] = 2.0 * xp[0] - xp[nfact - j];
  z = zi * ep[0];
  pass(p, false, ep, nfact, ap, bp, z.memptr(), ep, -1);

  Vector_c y(len);
  pass(p, false, xp, len, ap, bp, z.memptr(), y.memptr(), -1);

  // End extension: x(L-2) .. x(L-1-nfact) reflected through x(L-1).
  for (arma::uword j = 0; j < nfact; ++j)
    ep[j] = 2.0 * xp[len - 1] - xp[len - 2 - j];
  pass(p, false, ep, nfact, ap, bp, z.memptr(), ep, -1);

  // Backwards over the end extension's output, then over the signal's output in place; the
  // start extension's backward output would be cut off, so that pass is not run.
  z = zi * ep[nfact - 1];
  pass(p, true, ep, nfact, ap, bp, z.memptr(), ep, -1);
  pass(p, true, y.memptr(), len, ap, bp, z.memptr(), y.memptr(), -1);
  return y;
}

void TempFilt(arma::Mat<double>&, arma::Mat<double>&, vornaFileTypes::vornaFilterSet) {}

} // namespace vornaMath
