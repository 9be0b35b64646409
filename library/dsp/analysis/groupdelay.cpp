// Group delay of a digital filter in samples, and the linear-phase test.
#include "dsp/analysis/groupdelay.h"

#include "core/vornafatal.h"
#include "dsp/analysis/coefficients.h"
#include "dsp/analysis/secondordersections.h"
#include "dsp/analysis/stability.h"
#include "dsp/filtering/convolution.h"
#include "dsp/spectral/fft.h"
#include "matrix/find.h"
#include "matrix/reductions.h"

#include <cmath>
#include <stdexcept>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

constexpr double kPi = 3.141592653589793;
constexpr double kGroupdelayTwoPi = 6.283185307179586;
constexpr double kCoefficientTolerance = 8.881784197001252e-16; // 2^-50
constexpr double kEpsTwoThirds = 3.666852862501036e-11;         // eps^(2/3)

// Both methods call this before n becomes an unsigned count and a divisor; a negative n would
// otherwise turn into a huge length.
void checkPoints(int n) {
  if (n < 1)
    vornaIo::throwText("Error in FilterGroupDelay: the number of points must be at least 1!");
}

// The test is exact: -0.0 counts as zero, while a tiny coefficient or NaN counts as non-zero and
// keeps the higher-degree formula in GrpSection.
bool nonZero(const cplx& q) { return q.real() != 0.0 || q.imag() != 0.0; }

} // namespace

Vector_d FilterGroupDelay(Vector_d b, Vector_d a, int n, double fs, Vector_d /*f*/,
                          vornaIo::vornaString opt) {
  const bool normalised = fs == -1.0;
  if (normalised)
    fs = 1.0;
  const bool whole = opt.narrow == "whole";
  if (a.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
  // The comparison has no tolerance, so a = [1, 0, 0] takes the transform method, while [2] or [1,
  // 1e-20] goes through second-order sections.
  const bool fir = a(0) == 1.0 && arma::all(a.tail(a.n_elem - 1) == 0.0);
  Vector_d den;
  const Vector_d num = EqTfLength(&den, b, a);
  Vector_d w;
  return fir ? GroupDelay1(&w, num, den, n, fs, normalised, whole)
             : GroupDelay2(&w, num, den, n, fs, normalised, whole);
}

Vector_d GroupDelay1(Vector_d* w, Vector_d b, Vector_d a, int n, double /*fs*/, bool /*normalised*/,
                     bool whole) {
  checkPoints(n);
  const double span = whole ? kGroupdelayTwoPi : kPi;
  // The half circle covers n of the bins of a 2n-point transform, the whole circle all bins of an
  // n-point one. For n = 4 on the half circle the step is pi/4, which is the bin spacing of 8
  // points.
  const arma::uword g = whole ? 1 : 2;
  const arma::uword points = static_cast<arma::uword>(n);
  *w = arma::regspace<Vector_d>(0.0, static_cast<double>(n) - 1.0) * span / n;

  // Re(FFT(i c_i) / FFT(c_i)) is the delay of c = b * reversed a; the reversal adds na - 1.
  const double na = static_cast<double>(a.n_elem);
  // With b = [1, 2, 1] and a = [1, 0, 0], c is [0, 0, 1, 2, 1]. At w = 0 its delay is (2 + 6 + 4)
  // / 4 = 3, and taking off na - 1 = 2 leaves 1, the delay of b.
  Vector_d c = Convolute(b, arma::flipud(a));
  Vector_d cr = c;
  for (arma::uword i = 0; i < cr.n_elem; ++i)
    cr(i) *= static_cast<double>(i);
  // Transform length: a multiple of g n that holds all of c, so that grid point k falls on bin
  // k m exactly (the transform is exact for any length).
  const arma::uword m = std::max<arma::uword>(1, (c.n_elem + g * points - 1) / (g * points));
  // For n = 4 on the half circle and 11 values in c, m = (11 + 7) / 8 = 2 and the length is 16.
  // Grid point k is then bin 2k, at the frequency 2 pi 2k / 16 = k pi / 4.
  const int length = static_cast<int>(g * points * m);
  const Vector_c fc = fft(c, length, true);
  const Vector_c fcr = fft(cr, length, true);
  Vector_d delay(points);
  for (arma::uword k = 0; k < points; ++k)
    delay(k) = (fcr(k * m) / fc(k * m)).real() - (na - 1.0);

  // A symmetric or antisymmetric filter has one delay at all frequencies. Filling it in removes
  // rounding noise and replaces the quotient at bins where the response vanishes, such as w = pi
  // for [1, 1]. The tolerance 0 asks for exact symmetry.
  if (SignalUtilsIsLinPhase(b, a, 0.0)) {
    const std::vector<int> first = vornaMatrix::find(b, 1, true);
    const std::vector<int> last = vornaMatrix::find(b, 1, false);
    const double leading = first.empty() ? 0.0 : static_cast<double>(first[0]);
    // The delay is half the span between the outer non-zero coefficients plus the leading zeros.
    // Counting from 0, [0, 1, 2, 1, 0] has its ends at 1 and 3, so cut = 3 and the delay is 1 + 1
    // = 2. An all-zero b gives cut = 1 and delay 0.
    const double cut = first.empty() || vornaMatrix::max_d(arma::abs(b)) == 0.0
                           ? 1.0
                           : static_cast<double>(last[0] - first[0] + 1);
    delay.fill((cut - 1.0) * 0.5 + leading);
  }
  return delay;
}

Vector_d GroupDelay2(Vector_d* w, Vector_d b, Vector_d a, int n, double /*fs*/, bool /*normalised*/,
                     bool whole) {
  checkPoints(n);
  const double span = whole ? kGroupdelayTwoPi : kPi;
  *w = arma::regspace<Vector_d>(0.0, static_cast<double>(n) - 1.0) / n * span;
  // These four columns depend only on the grid, so they are computed once and reused for each
  // section's numerator and denominator.
  const Vector_d cosw = arma::cos(*w);
  const Vector_d sinw = arma::sin(*w);
  const Vector_d cos2w = arma::cos(2.0 * *w);
  const Vector_d sin2w = arma::sin(2.0 * *w);
  Vector_d delay(static_cast<arma::uword>(n), arma::fill::zeros);
  // The conversion drops the overall gain, which does no harm here: a constant real factor does
  // not change the slope of the phase. The cast is needed because GrpSection takes complex
  // coefficients.
  const Matrix_c sos = arma::conv_to<Matrix_c>::from(TransferFcnToSecondOrderSection(b, a));
  for (arma::uword l = 0; l < sos.n_rows; ++l) {
    const Vector_c numerator = sos(l, arma::span(0, 2)).st();
    const Vector_c denominator = sos(l, arma::span(3, 5)).st();
    // Phases of cascaded factors add, so their delays add too; a factor in the denominator counts
    // with the opposite sign.
    delay += GrpSection(numerator, 1.0, cosw, sinw, cos2w, sin2w);
    delay -= GrpSection(denominator, 1.0, cosw, sinw, cos2w, sin2w);
  }
  return delay;
}

// Writes the polynomial as z^-N P(z) with N = 1 or 2, so the delay is N - Re(z P'(z) / P(z)) on
// the unit circle. N and the quotient are both multiplied by scale.
Vector_d GrpSection(Vector_c q, double scale, Vector_d cosw, Vector_d sinw, Vector_d cos2w,
                    Vector_d sin2w) {
  if (q.n_elem < 3)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::uword count = cosw.n_elem;
  if (sinw.n_elem != count || cos2w.n_elem != count || sin2w.n_elem != count)
    throw std::logic_error("GrpSection: the trigonometric columns differ in length");
  Vector_d delay(count, arma::fill::zeros);
  const Vector_d re = arma::real(q);
  const Vector_d im = arma::imag(q);
  const bool realCoefficients = arma::all(im == 0.0);
  const double a0 = re(0), a1 = re(1), a2 = re(2);
  const double b0 = im(0), b1 = im(1), b2 = im(2);
  const double s = scale;

  // Only q0 is left, a constant without delay.
  if (!nonZero(q(1)) && !nonZero(q(2)))
    return delay;

  if (!nonZero(q(2))) {
    // P(z) = q0 z + q1; a real zero at z = 1 or z = -1 has the constant delay 1/2.
    if (realCoefficients && (std::fabs(a0 - a1) < kCoefficientTolerance ||
                             std::fabs(a0 + a1) < kCoefficientTolerance)) {
      // Without this shortcut [1, 1, 0] would meet P = 0 at w = pi, where the quotient below is
      // undefined, although the delay is 1/2 everywhere else.
      delay.fill(0.5 * s);
      return delay;
    }
    // k0, kc1 and ks1 are the coefficients of |P|^2 written as a sum in 1, cos w and sin w.
    const double k0 = a0 * a0 + b0 * b0 + a1 * a1 + b1 * b1;
    const double kc1 = 2.0 * (a0 * a1 + b0 * b1);
    const double ks1 = 2.0 * (a0 * b1 - a1 * b0);
    for (arma::uword i = 0; i < count; ++i) {
      const double c1 = cosw(i), s1 = sinw(i);
      const double reP = a0 * c1 - b0 * s1 + a1;
      const double imP = a0 * s1 + b0 * c1 + b1;
      // r and -im_ are the real and imaginary parts of scale x z P'(z). For q = [1, 0.5, 0] at w =
      // 0, reP = 1.5, r = 1 and d = 2.25, so the delay is 1 - 1.5 / 2.25 = 1/3.
      const double r = s * (a0 * c1 - b0 * s1);
      const double im_ = -s * (a0 * s1 + b0 * c1);
      const double d = k0 + kc1 * c1 + ks1 * s1;
      // A zero on the unit circle leaves the points where |P| vanishes at 0.
      if (std::fabs(d) > kEpsTwoThirds)
        delay(i) = s - (reP * r - imP * im_) / d;
    }
    return delay;
  }

  // P(z) = q0 z^2 + q1 z + q2; real (anti)symmetric sections have the constant delay 1.
  const Vector_d flipped = arma::flipud(re);
  // This also covers conjugate zeros on the unit circle: [1, 0, 1] vanishes at w = pi/2, where d
  // would be 0.
  if (realCoefficients && (arma::all(arma::abs(re - flipped) < kCoefficientTolerance) ||
                           arma::all(arma::abs(re + flipped) < kCoefficientTolerance))) {
    delay.fill(s);
    return delay;
  }
  // The same expansion of |P|^2 as for first order, now with terms in cos 2w and sin 2w from the
  // product of q0 and q2.
  const double k0 = (a0 * a0 + b0 * b0) + (a1 * a1 + b1 * b1) + (a2 * a2 + b2 * b2);
  const double kc1 = 2.0 * (a0 * a1 + b0 * b1 + a1 * a2 + b1 * b2);
  const double ks1 = 2.0 * (a0 * b1 - a1 * b0 + a1 * b2 - a2 * b1);
  const double kc2 = 2.0 * (a0 * a2 + b0 * b2);
  const double ks2 = 2.0 * (a0 * b2 - a2 * b0);
  for (arma::uword i = 0; i < count; ++i) {
    const double c1 = cosw(i), s1 = sinw(i), c2 = cos2w(i), s2 = sin2w(i);
    const double reP = a0 * c2 - b0 * s2 + a1 * c1 - b1 * s1 + a2;
    const double imP = a0 * s2 + b0 * c2 + b1 * c1 + a1 * s1 + b2;
    // Here z P'(z) = 2 q0 z^2 + q1 z. For q = [1, 0.5, 0.25] at w = 0, reP = 1.75, r = 2.5 and d =
    // 3.0625, giving 2 - 4.375 / 3.0625 = 4/7.
    const double r = s * (2.0 * a0 * c2 - 2.0 * b0 * s2 - b1 * s1 + a1 * c1);
    const double im_ = -s * (2.0 * a0 * s2 + 2.0 * b0 * c2 + a1 * s1 + b1 * c1);
    const double d = k0 + kc1 * c1 + ks1 * s1 + kc2 * c2 + ks2 * s2;
    delay(i) = 2.0 * s - (reP * r - imP * im_) / d;
  }
  return delay;
}

bool SignalUtilsIsLinPhase(Vector_d b, Vector_d a, double tol) {
  if (SignalUtilsIsFir(b, a))
    return SignalUtilsDetermineIfLinPhase(b, tol);
  // Symmetric or antisymmetric denominator coefficients put the poles in reciprocal pairs, so they
  // cannot all lie inside the unit circle. A stable recursive filter is therefore ruled out
  // without looking at b.
  if (SignalUtilsIsStable(a))
    return false;
  return SignalUtilsDetermineIfLinPhase(b, tol) && SignalUtilsDetermineIfLinPhase(a, tol);
}

bool SignalUtilsDetermineIfLinPhase(Vector_d x, double tol) {
  // NaN asks for the default tolerance; 0 is kept as it is, which GroupDelay1 relies on for its
  // exact test.
  if (std::isnan(tol))
    tol = kEpsTwoThirds;
  if (x.n_elem == 1)
    return true;
  return SignalUtilsSymmetryTest(x, true, tol).narrow != "none";
}

} // namespace vornaMath
