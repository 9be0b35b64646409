// Stability tests of filter denominators (reflection coefficients) and filter norms.
#include "dsp/analysis/stability.h"

#include "core/vornafatal.h"
#include "dsp/analysis/coefficients.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/analysis/impulseresponse.h"
#include "matrix/complexfunctions.h"
#include "matrix/find.h"
#include "matrix/reductions.h"
#include "stats/descriptive/finiteness.h"
#include "stats/polynomials/polynomials.h"

#include "fdm/fdm.h"

#include <cmath>
#include <stdexcept>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

// Decides whether a filter denominator has all its roots inside the unit circle, and measures the
// size of a filter. The stability test trims and normalises the coefficients, answers one or two
// of them directly, and hands longer polynomials to the reflection coefficients. Those come from
// stepping the polynomial down one degree at a time with LevinsonRecursion. FilterNorm runs the
// same test on non-FIR filters before it measures them. The functions share no state and work on
// their own copies of the vectors.
double modulus(const cplx& z) { return fdm_sqrt(z.real() * z.real() + z.imag() * z.imag()); }

} // namespace

bool SignalUtilsIsFirstOrderStable(double a1) { return std::fabs(a1) < 1.0; }

bool SignalUtilsIsStable(Vector_d a) {
  const std::vector<int> last = vornaMatrix::find(a, 1, false);
  if (last.empty())
    vornaIo::throwText("All zeros in SignalUtilsIsStable!");
  const std::vector<int> first = vornaMatrix::find(a, 1, true);
  // Both indices come from the untrimmed a, so they are found before it is cut. [0, 2, 1, 0]
  // becomes [2, 1] here and [1, 0.5] after the division, which is stable because 0.5 < 1.
  a = Vector_d(a.subvec(first[0], last[0]));
  a /= a(0);
  if (a.n_elem == 1)
    return true;
  if (a.n_elem == 2)
    return SignalUtilsIsFirstOrderStable(a(1));
  return SignalUtilsIsPolystable(a);
}

bool SignalUtilsIsPolystable(Vector_d a) {
  if (a.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
  // With a(0) = 1 the last coefficient is, up to sign, the product of all roots, so a modulus of 1
  // or more puts at least one root on or outside the circle. [1, 1.5, 0.5] passes this test, but
  // its reflection coefficients are 1 and 0.5, so the root at -1 is caught below.
  if (std::fabs(a(a.n_elem - 1)) >= 1.0)
    return false;
  try {
    const Vector_c k = PolynomialReflectionCoefficients(a, 0.0);
    // NaN is rejected first, so the answer does not depend on how the maximum treats it.
    if (arma::any(vornaIsNan(k)))
      return false;
    // An empty k gives the lowest finite double: a single coefficient is stable.
    return vornaMatrix::max_d(vornaMatrix::abs_c(k)) < 1.0;
  } catch (...) {
    return false;
  }
}

Vector_c PolynomialReflectionCoefficients(double* r0, Vector_d a, double efinal) {
  if (a.n_elem < 2) {
    *r0 = efinal;
    return Vector_c();
  }
  if (a(0) == 0.0)
    vornaIo::throwText("Signal error in  PolynomialReflectionCoefficients!");
  a /= a(0);
  const arma::uword p = a.n_elem - 1;
  Vector_c k(p, arma::fill::zeros);
  Vector_c e(p, arma::fill::zeros);
  e(p - 1) = efinal;
  k(p - 1) = a(p);
  Vector_c w = arma::conv_to<Vector_c>::from(a);
  // Runs from the highest degree down because each step needs the polynomial and error of the one
  // before. After the step w has degree j + 1. The index is signed since p = 1 starts it at -1,
  // which must skip the loop.
  for (arma::sword j = static_cast<arma::sword>(p) - 2; j >= 0; --j) {
    w = LevinsonRecursion(&e(j), w, e(j + 1));
    k(j) = w(w.n_elem - 1);
  }
  const double k0 = modulus(k(0));
  *r0 = e(0).real() / (1.0 - k0 * k0);
  return k;
}

Vector_c PolynomialReflectionCoefficients(Vector_d a, double efinal) {
  double r0 = 0.0;
  return PolynomialReflectionCoefficients(&r0, std::move(a), efinal);
}

Vector_c LevinsonRecursion(cplx* e, cplx* k, Vector_c a, cplx efinal) {
  // Two coefficients would step down to the constant 1; no caller needs that, so it is refused
  // like the shorter inputs.
  if (a.n_elem < 3)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  const Vector_c c = a.subvec(1, a.n_elem - 1);
  const arma::uword m = c.n_elem;
  const cplx kk = c(m - 1);
  *k = kk;
  if (kk == cplx(1.0, 0.0))
    vornaIo::throwText("Invalid parameter in LevinsonRecursion!");
  const double mk = modulus(kk);
  const cplx d(1.0 - mk * mk, 0.0);
  Vector_c out(m, arma::fill::zeros);
  out(0) = 1.0;
  // Undoes one Levinson order update. For a = [1, 1.5, 0.5], kk is 0.5 and d is 0.75, so the new
  // coefficient is (1.5 - 0.5 * 1.5) / 0.75 = 1 and the result is [1, 1].
  for (arma::uword i = 0; i + 1 < m; ++i)
    out(i + 1) = (c(i) - kk * std::conj(c(m - 2 - i))) / d;
  if (!std::isnan(efinal.real()) && !std::isnan(efinal.imag()))
    *e = efinal / (1.0 - kk * std::conj(kk));
  return out;
}

Vector_c LevinsonRecursion(cplx* e, Vector_c a, cplx efinal) {
  cplx k;
  return LevinsonRecursion(e, &k, std::move(a), efinal);
}

double FilterNorm(Vector_d b, Vector_d a, vornaIo::vornaString kind, double tol) {
  const double tolerance = tol == -1.0 ? 1e-8 : tol;
  const bool fir = SignalUtilsIsFir(b, a);
  // Testing fir first keeps an empty a of a FIR filter away from the all-zeros throw in
  // SignalUtilsIsStable.
  if (!fir && !SignalUtilsIsStable(a))
    vornaIo::throwText("Error in FilterNorm: filter is unstable!");
  // A FIR filter's denominator is its single gain a(0) (none: 1); the numerator carries it here,
  // so both norms see b / a(0).
  if (fir) {
    if (!a.is_empty()) {
      if (a(0) == 0.0)
        vornaIo::throwText("Error in FilterNorm: a(0) is zero!");
      b /= a(0);
    }
    a = Vector_d{1.0};
  }
  if (kind.narrow == "inf") {
    const Vector_c h =
        FilterFrequencyResponse(b, a, 1024, -1.0, Vector_d(), vornaIo::vornaString("onesided"));
    return vornaMatrix::max_d(vornaMatrix::abs_c(h));
  }
  if (kind.narrow == "L2") {
    // The impulse response of a FIR filter is b itself, so no truncation is needed: b = [3, 4]
    // with a = [2] was scaled to [1.5, 2] and gives 2.5.
    if (fir)
      return vornaMatrix::norm_d(b, 2);
    const Vector_c poles = PolynomialRoots(a);
    if (!poles.is_empty() && vornaMatrix::max_d(vornaMatrix::abs_c(poles)) >= 1.0)
      vornaIo::throwText("Numerical precision og filter is unstable!");
    // An IIR response does not end, so it is cut where it has decayed to the tolerance; the pole
    // check above ensures that it decays.
    const int n = FilterImpulseResponseLength(b, a, tolerance);
    Vector_d t;
    return vornaMatrix::norm_d(FilterImpulseResponse(&t, b, a, n, -1.0), 2);
  }
  vornaIo::throwText("Error in FilterNorm: unknown norm kind!");
}

} // namespace vornaMath
