// Digital Butterworth IIR design and its order estimate.
#include "dsp/iir/butterworth.h"

#include "core/vornafatal.h"
#include "dsp/iir/analogtransforms.h"
#include "dsp/iir/statespace.h"
#include "fdm/fdm.h"
#include "stats/polynomials/polynomials.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

constexpr double kButterworthPi = 3.14159265358979323846;

// Order estimate's own band classes (never returned).
enum BandClass { kLowPass = 1, kHighPass = 2, kBandStop = 3, kBandPass = 4 };

// The digital zeros of a design and the frequency (rad, pi = Nyquist) of its unit gain.
arma::Col<cplx> digitalZeros(double* reference, int type, int n, double wn) {
  // Undoes the prewarping u = 4 tan(pi f / 2) done in Butterworth, so wn here is the warped
  // frequency and not a fraction of Nyquist. For wn = 4 the angle is 2 atan(1) = pi / 2.
  const double w0 = 2.0 * fdm_atan2(wn, 4.0);
  const arma::uword un = n > 0 ? static_cast<arma::uword>(n) : 0;
  arma::Col<cplx> r;
  *reference = 0.0;
  switch (type) {
  case 1:
    r.set_size(un);
    r.fill(cplx(-1.0, 0.0));
    break;
  case 2:
    // A band-pass blocks both zero frequency and Nyquist, so n zeros sit at each, and unit gain is
    // taken at the centre instead.
    r.set_size(2 * un);
    r.head(un).fill(cplx(1.0, 0.0));
    r.tail(un).fill(cplx(-1.0, 0.0));
    *reference = w0;
    break;
  case 3:
    r.set_size(un);
    r.fill(cplx(1.0, 0.0));
    *reference = kButterworthPi;
    break;
  case 4:
    r.set_size(2 * un);
    for (arma::uword k = 0; k < r.n_elem; ++k) {
      // The alternating sign puts conjugate zeros on the unit circle at +w0 and -w0, n of each,
      // which keeps the numerator coefficients real. The reference stays at zero frequency, which
      // a band-stop passes.
      const double w = w0 * fdm_pow(-1.0, static_cast<double>(k));
      r(k) = cplx(fdm_cos(w), fdm_sin(w));
    }
    break;
  default:
    break;
  }
  return r;
}

} // namespace

// Edges are fractions of Nyquist. They are prewarped, the stop edges are mapped onto a low-pass
// prototype whose pass edge is 1, and the order follows from the tightest stop edge. The matching
// natural frequency is then mapped back to the band type and unwarped into *wn. The signs of rp
// and rs are ignored.
int ButterOrder(arma::Col<double>* wn, arma::Col<double> wp, arma::Col<double> ws, double rp,
                double rs) {
  rp = std::fabs(rp);
  rs = std::fabs(rs);
  // Empty edge lists end in armadillo's index error here.
  const int d = wp(0) < ws(0) ? 0 : 1;
  if (wp.n_elem > 2) {
    wn->reset();
    throw std::out_of_range("ButterOrder: at most two pass-band edges");
  }
  // One edge gives 1 or 2 and two edges give 3 or 4, the higher number when the pass band does not
  // start below the stop edge. For example, wp = (0.2, 0.8) with ws = (0.3, 0.7) gives 3, a
  // band-stop.
  const int cls = 2 * static_cast<int>(wp.n_elem) - 1 + d;

  arma::Col<double> WP(wp.n_elem), WS(ws.n_elem);
  for (arma::uword i = 0; i < wp.n_elem; ++i)
    WP(i) = std::tan(kButterworthPi * wp(i) * 0.5);
  for (arma::uword i = 0; i < ws.n_elem; ++i)
    WS(i) = fdm_tan(kButterworthPi * ws(i) * 0.5);

  // A ws shorter than wp ends in armadillo's index error.
  arma::Col<double> WA(wp.n_elem);
  for (arma::uword i = 0; i < wp.n_elem; ++i) {
    const double s = WS(i);
    switch (cls) {
    case kLowPass:
      WA(i) = s / WP(i);
      break;
    case kHighPass:
      WA(i) = WP(i) / s;
      break;
    case kBandStop:
      WA(i) = s * (WP(0) - WP(1)) / (s * s - WP(0) * WP(1));
      break;
    default:
      WA(i) = (s * s - WP(0) * WP(1)) / (s * (WP(0) - WP(1)));
      break;
    }
  }
  // The smallest magnitude is the stop edge nearest the pass band; an order that satisfies it
  // satisfies the other edge too.
  double R = 1e10;
  for (const double v : WA)
    if (std::fabs(v) < R)
      R = std::fabs(v);

  const double stop = fdm_pow(10.0, 0.1 * rs) - 1.0;
  const double pass = fdm_pow(10.0, 0.1 * rp) - 1.0;
  // With rp = 1, rs = 20 and R = 2, stop is 99 and pass about 0.259, so the quotient is about 4.29
  // and the order 5.
  const double exact = std::ceil(std::log10(stop / pass) / (2.0 * std::log10(R)));
  // A stop edge on a pass edge (R = 1) or a zero ripple asks for an infinite order.
  if (!std::isfinite(exact) || exact > INT_MAX || exact < INT_MIN)
    vornaIo::throwText("ButterOrder: no finite order meets the requirements (a pass-band edge "
                       "equals a stop-band edge, or the ripple is zero)!");
  const int order = static_cast<int>(exact);

  // Rounding the order up leaves slack. This choice meets the stop-band attenuation exactly at R
  // and gives the slack to the pass band.
  const double W0 = R / fdm_pow(stop, 1.0 / (2.0 * std::abs(order)));
  arma::Col<double> WN;
  switch (cls) {
  case kLowPass:
    WN = arma::Col<double>{W0 * WP(0)};
    break;
  case kHighPass:
    WN = arma::Col<double>{WP(0) / W0};
    break;
  case kBandStop: {
    const double dw = WP(1) - WP(0);
    const double s = std::sqrt(dw * dw + 4.0 * W0 * W0 * WP(0) * WP(1));
    WN = arma::Col<double>{(dw + s) / (2.0 * W0), (dw - s) / (2.0 * W0)};
    break;
  }
  default: {
    const double dw = WP(1) - WP(0);
    const double s = fdm_sqrt(W0 * W0 / 4.0 * dw * dw + WP(0) * WP(1));
    WN = arma::Col<double>{W0 * dw / 2.0 + s, -W0 * dw / 2.0 + s};
    break;
  }
  }
  // The band-stop formula yields one negative root, whose magnitude is the edge. Ascending order
  // matters because Butterworth takes the bandwidth as u(1) - u(0).
  if (WN.n_elem == 2) {
    WN = arma::abs(WN);
    if (WN(0) > WN(1))
      std::swap(WN(0), WN(1));
  }

  wn->set_size(WN.n_elem);
  for (arma::uword i = 0; i < WN.n_elem; ++i)
    (*wn)(i) = 2.0 * fdm_atan(WN(i)) / kButterworthPi;
  return order;
}

// The denominator is carried through the state-space chain: prototype, band transform, bilinear
// map, then the polynomial of the resulting state matrix. The numerator is built afterwards from
// the known positions of the digital zeros.
arma::Col<double> Butterworth(arma::Col<double>* a, int n, arma::Col<double> wn, int type) {
  if (type < 1 || type > 4)
    vornaIo::throwText("Butterworth: the filter type must be 1 (low-pass), 2 (band-pass), 3 "
                       "(high-pass) or 4 (band-stop)!");
  if (n < 1)
    throw std::out_of_range("Butterworth: the order must be at least 1");

  arma::Col<double> u(wn.n_elem);
  // The factor 4 is 2 fs for the rate 2.0 passed to TransBilinear, and digitalZeros divides by the
  // same 4. All three must change together, or the edges shift.
  for (arma::uword i = 0; i < wn.n_elem; ++i)
    u(i) = 4.0 * fdm_tan(kButterworthPi * wn(i) * 0.5);
  // Too few edges end in armadillo's index error.
  double Wo = 0.0;
  double Bw = 0.0;
  if (type == 1 || type == 3) {
    Wo = u(0);
  } else {
    Bw = u(1) - u(0);
    Wo = fdm_sqrt(u(0) * u(1));
  }

  arma::Col<cplx> p;
  double k = 0.0;
  const arma::Col<cplx> z = ButterAnProtoType(&p, &k, n);
  arma::Col<double> B, C;
  double D = 0.0;
  arma::Mat<double> A = ZeroPoleToStateSpace(&B, &C, &D, z, p, k);
  arma::Col<double> Bt, Ct;
  double Dt = 0.0;
  A = LowPass2Type(&Bt, &Ct, &Dt, A, B, C, D, type, Wo, Bw);
  arma::Col<double> Bd, Cd;
  double Dd = 0.0;
  const arma::Mat<double> Ad = TransBilinear(&Bd, &Cd, &Dd, A, Bt, Ct, Dt, 2.0);

  *a = arma::real(RootsToPolynomial(
      arma::Mat<cplx>(Ad, arma::Mat<double>(Ad.n_rows, Ad.n_cols, arma::fill::zeros))));
  // *a must already be set, because the numerator is scaled against it. Wo is passed in its
  // prewarped form.
  return arma::real(ButterNumerator(type, n, Wo, *a));
}

arma::Col<cplx> ButterAnProtoType(arma::Col<cplx>* p, double* k, int n) {
  if (n < 1)
    throw std::out_of_range("ButterAnProtoType: the order must be at least 1");
  const arma::uword half = static_cast<arma::uword>(n / 2);
  arma::Col<cplx> poles(half * 2 + static_cast<arma::uword>(n % 2));
  for (arma::uword j = 0; j < half; ++j) {
    const double t = 1.0 + 2.0 * static_cast<double>(j);
    // The angles lie between pi / 2 and pi, so every pole is in the left half-plane. For n = 2 the
    // angle is 3 pi / 4 and the pair is about -0.707 +/- 0.707i.
    const double theta = kButterworthPi * t / (2.0 * n) + 1.5707963267948966;
    const cplx q = std::exp(cplx(0.0, theta));
    poles(2 * j) = q;
    poles(2 * j + 1) = std::conj(q);
  }
  if (n % 2 == 1)
    poles(poles.n_elem - 1) = cplx(-1.0, 0.0);

  // The product of the negated poles makes the prototype's gain 1 at zero frequency. Conjugate
  // pairs make it real, so taking the real part drops only rounding.
  cplx gain = -poles(0);
  for (arma::uword i = 1; i < poles.n_elem; ++i)
    gain *= -poles(i);
  *p = poles;
  *k = gain.real();
  return arma::Col<cplx>();
}

arma::Col<cplx> ButterNumerator(int type, int n, double wn, arma::Col<double> den) {
  double w = 0.0;
  const arma::Col<cplx> r = digitalZeros(&w, type, n, wn);
  const arma::Col<cplx> q = RootsToPolynomial(r);
  cplx sDen(0.0, 0.0);
  cplx sQ(0.0, 0.0);
  // A den shorter than q ends in armadillo's index error.
  for (arma::uword k = 0; k < q.n_elem; ++k) {
    // Summing with these factors evaluates both polynomials at exp(i w), the point where the gain
    // must be 1.
    const cplx kern = std::polar(1.0, -w * static_cast<double>(k));
    sDen += kern * den(k);
    sQ += kern * q(k);
  }
  arma::Col<cplx> b(q.n_elem);
  // The ratio sDen / sQ makes numerator and denominator equal at the reference. For type 1 with q
  // = (1, 1) and den = (1, 0) it is 1/2, giving b = (0.5, 0.5).
  for (arma::uword l = 0; l < q.n_elem; ++l)
    b(l) = cplx((q(l) * sDen / sQ).real(), 0.0);
  return b;
}

// wn is the prewarped frequency, as in ButterNumerator, and affects the zeros only for type 4.
arma::Col<cplx> ButterZeros(int type, int n, double wn) {
  double w = 0.0;
  return digitalZeros(&w, type, n, wn);
}

} // namespace vornaMath
