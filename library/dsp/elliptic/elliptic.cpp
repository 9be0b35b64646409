// Digital elliptic (Cauer) IIR design and its order estimate.
#include "dsp/elliptic/elliptic.h"

#include "core/vornafatal.h"
#include "dsp/elliptic/ellipticfunctions.h"
#include "dsp/iir/analogtransforms.h"
#include "dsp/iir/statespace.h"
#include "dsp/iir/transmissionzeros.h"
#include "fdm/fdm.h"
#include "matrix/complexfunctions.h"
#include "matrix/conversions.h"
#include "matrix/reductions.h"
#include "stats/polynomials/cplxpair.h"
#include "stats/polynomials/polynomials.h"

#include <cmath>
#include <complex>
#include <limits>

namespace vornaMath {

namespace {

using cx = std::complex<double>;

constexpr double kEllipticPi = 3.141592653589793;
// Serves as Landen tolerance, conjugate-pairing tolerance and stopping bound of the mean in
// EllipticIntegral.
constexpr double kEps = 2.220446049250313e-16;
const cx kJ(0.0, 1.0);

// The product of a list, starting from its first element: an empty list raises armadillo's
// index error unless it is the (empty) zero list of the first-order prototype, whose product
// counts as 1.
cx productFromFirst(const Vector_c& v, bool emptyIsOne) {
  if (v.n_elem == 0 && emptyIsOne)
    return cx(1.0, 0.0);
  cx p = v(0);
  for (arma::uword i = 1; i < v.n_elem; ++i)
    p *= v(i);
  return p;
}

Vector_c withConjugates(const Vector_c& v) { return arma::join_cols(v, arma::conj(v)); }

} // namespace

// The design stays in state-space form from the prototype to the digital filter; polynomials are
// formed only at the end, a from the matrix A and b from the transmission zeros and their gain.
Vector_d Elliptic(Vector_d* a, int n, double Rp, double Rs, Vector_d Wn, int type) {
  // Prewarping for the bilinear map at fs = 2 (the factor 4 is 2 fs).
  Vector_d u(Wn.n_elem, arma::fill::zeros);
  // An edge of 0.5 becomes 4 tan(pi/4) = 4 rad/s, which the bilinear map brings back to 0.5.
  for (arma::uword i = 0; i < Wn.n_elem; ++i)
    u(i) = 4.0 * fdm_tan(Wn(i) * kEllipticPi * 0.5);
  double Wo = 0.0;
  double Bw = 0.0;
  if (type == 1 || type == 3) {
    Wn = u;
    Wo = u(0);
  } else if (type == 2 || type == 4) {
    // The lower edge must come first, or the bandwidth turns negative. Warped edges 2 and 8 give
    // Bw = 6 and the geometric centre Wo = 4.
    Bw = u(1) - u(0);
    Wo = fdm_sqrt(u(0) * u(1));
    Wn(0) = Wo;
  }

  Vector_c p;
  double k = 0.0;
  const Vector_c z = EllipAnProtoType(&p, &k, n, Rp, Rs);

  Vector_d B, C;
  double D = 0.0;
  Matrix_d A = ZeroPoleToStateSpace(&B, &C, &D, z, p, k);
  Vector_d Bt, Ct;
  double Dt = 0.0;
  A = LowPass2Type(&Bt, &Ct, &Dt, A, B, C, D, type, Wo, Bw);
  A = TransBilinear(&B, &C, &D, A, Bt, Ct, Dt, 2.0);

  *a = vornaMatrix::real(RootsToPolynomial(vornaMatrix::complexFromDoubleMat(A)));

  double gain = 0.0;
  const Vector_c zz = TZero(&gain, A, B, C, D);
  const Vector_d b = vornaMatrix::real(Vector_c(RootsToPolynomial(zz) * cx(gain, 0.0)));
  if (b.n_elem >= a->n_elem)
    return b;
  // Zeros go in front so that the last entries of b and a belong to the same power of z.
  return arma::join_cols(Vector_d(a->n_elem - b.n_elem, arma::fill::zeros), b);
}

Vector_c EllipAnProtoType(Vector_c* p, double* k, int n, double Rp, double Rs) {
  if (Rp == 0.0)
    vornaIo::vornaFatal("Passband ripple cannot be zero. Use CHEBY2 or BUTTER if no passband "
                        "ripple is desired.");
  if (Rp >= Rs)
    vornaIo::vornaFatal("Stopband attenuation must be greater than passband ripple.");
  double H0 = 0.0;
  const Vector_c z = EllipAnProtoType2(p, &H0, n, Rp, Rs);
  const cx pz = productFromFirst(z, n == 1);
  const cx pp = productFromFirst(*p, false);
  // At s = 0 the response has magnitude k |prod z / prod p|, so this choice of k makes it H0.
  // Taking the magnitude drops the sign and any rounding residue in the imaginary part.
  const cx q = H0 * pp / pz;
  *k = fdm_sqrt(q.real() * q.real() + q.imag() * q.imag());
  return z;
}

Vector_c EllipAnProtoType2(Vector_c* p, double* H0, int n, double Rp, double Rs) {
  // For Rp = 1 and Rs = 40: Gp = 0.891, ep = 0.509, es = 99.995 and k1 = 0.00509.
  const double Gp = fdm_pow(10.0, -Rp / 20.0);
  const double ep = fdm_sqrt(fdm_pow(10.0, Rp / 10.0) - 1.0);
  const double es = fdm_sqrt(fdm_pow(10.0, Rs / 10.0) - 1.0);
  const double k1 = ep / es;
  // Selectivity: the modulus for which an order-n filter with discrimination k1 exists.
  const double ks = EllipDeg(n, k1, kEps);

  // One entry per conjugate pair: n = 5 gives L = 2 and u = 0.2, 0.6. The real pole of an odd
  // order is handled separately as p0.
  const int L = static_cast<int>(std::floor(0.5 * n));
  Vector_c u(L > 0 ? L : 0);
  for (int i = 1; i <= L; ++i)
    u(i - 1) = cx((2.0 * i - 1.0) / n, 0.0);

  // For these u, zeta lies between 0 and 1, so the zeros fall on the imaginary axis beyond the
  // stop-band edge 1/ks.
  const Vector_c zeta = CDE(u, ks, kEps);
  Vector_c z(zeta.n_elem);
  for (arma::uword i = 0; i < z.n_elem; ++i)
    z(i) = kJ / (ks * zeta(i));

  // v0 is the shift that moves the poles off the imaginary axis; it follows from the ripple
  // through ep.
  const cx v0 = -kJ * ASNE(Vector_c{kJ / ep}, k1, kEps)(0) / static_cast<double>(n);
  Vector_c pu = CDE(Vector_c(u - kJ * v0), ks, kEps);
  for (arma::uword i = 0; i < pu.n_elem; ++i)
    pu(i) *= kJ;
  const cx p0 = kJ * SNE(Vector_c{kJ * v0}, ks, kEps)(0);

  z = Cplxpair(withConjugates(z), kEps);
  *p = Cplxpair(withConjugates(pu), kEps);
  // Joined only after the pairing, since withConjugates would have duplicated a real pole.
  if (n % 2 == 1)
    *p = arma::join_cols(*p, Vector_c{p0});
  *H0 = fdm_pow(Gp, 1.0 - (n % 2));
  return z;
}

int EllipOrder(Vector_d* Wn, Vector_d Wp, Vector_d Ws, double Rp, double Rs,
               vornaIo::vornaString opt) {
  // Kept because the band-stop branch may overwrite Wp with digital edges.
  const Vector_d given = Wp;
  // NaN edges compare false and so count as high-pass (band-pass).
  const int kind = 2 * (static_cast<int>(Wp.n_elem) - 1) + (Wp(0) < Ws(0) ? 1 : 2);
  if (Wp.n_elem > 2)
    vornaIo::vornaFatal("EllipOrder: Wp must hold one edge (low-pass, high-pass) or two "
                        "(band-pass, band-stop).");

  Vector_d WPA = Wp;
  Vector_d WSA = Ws;
  // The factor 4 used in Elliptic is not needed here: only edge ratios are formed, so a common
  // scale cancels.
  if (opt.narrow == "z") {
    WPA = arma::tan(kEllipticPi * Wp / 2.0);
    WSA = arma::tan(kEllipticPi * Ws / 2.0);
  }
  int order = 0;
  switch (kind) {
  case 1:
    order = FindEllipOrder(Vector_d{WSA(0) / WPA(0)}, Rp, Rs);
    break;
  case 2:
    order = FindEllipOrder(Vector_d{WPA(0) / WSA(0)}, Rp, Rs);
    break;
  case 4: {
    // Pass edges 1 and 2 with stop edges 0.5 and 4 give 3.5 and -3.5; FindEllipOrder discards the
    // sign.
    const Vector_d WA = (arma::square(WSA) - WPA(0) * WPA(1)) / (WSA * (WPA(0) - WPA(1)));
    order = FindEllipOrder(WA, Rp, Rs);
    break;
  }
  default: {
    // Band-stop: the edges are mapped to an equivalent analog low-pass (or high-pass) pair on
    // the digital edges themselves.
    if (opt.narrow == "s") {
      Wp = 2.0 * arma::atan(Wp) / kEllipticPi;
      Ws = 2.0 * arma::atan(Ws) / kEllipticPi;
    }
    // This c makes both pass edges map to the same magnitude, so wp below needs only Wp(1). Edges
    // 0.25 and 0.75 give c = 0 up to rounding and wp = 1.
    const double c = fdm_sin(kEllipticPi * (Wp(0) + Wp(1))) /
                     (fdm_sin(kEllipticPi * Wp(0)) + fdm_sin(kEllipticPi * Wp(1)));
    const double ws0 = fdm_sin(kEllipticPi * Ws(0)) / (fdm_cos(kEllipticPi * Ws(0)) - c);
    const double ws1 = fdm_sin(kEllipticPi * Ws(1)) / (fdm_cos(kEllipticPi * Ws(1)) - c);
    // The stop edge nearer to the pass band is the stricter requirement.
    const double wsMin = std::min(std::abs(ws0), std::abs(ws1));
    const double wp = std::abs(fdm_sin(kEllipticPi * Wp(1)) / (fdm_cos(kEllipticPi * Wp(1)) - c));
    Vector_d unused;
    // One-edge calls never reach this branch, so the recursion is one level deep.
    order = EllipOrder(&unused, Vector_d{wp}, Vector_d{wsMin}, Rp, Rs, "s");
    break;
  }
  }
  *Wn = given;
  return order;
}

int FindEllipOrder(Vector_d WA, double Rp, double Rs) {
  const double wa = vornaMatrix::min_d(Vector_d(arma::abs(WA)));
  const double ep = fdm_sqrt(fdm_pow(10.0, 0.1 * Rp) - 1.0);
  const double es = fdm_sqrt(fdm_pow(10.0, 0.1 * Rs) - 1.0);
  const double k = 1.0 / wa;
  const double kk = fdm_pow(k, 2.0);
  // Entry 0 is K and entry 1 the complementary K'. If wa is below 1, kk exceeds 1 and
  // EllipticIntegral reports the range error.
  const Vector_d capk = EllipticIntegral(Vector_d{kk, 1.0 - kk});
  const double k1 = ep / es;
  const double kk1 = fdm_pow(k1, 2.0);
  const Vector_d capk1 = EllipticIntegral(Vector_d{kk1, 1.0 - kk1});
  // A kk1 too small to change 1 makes K' infinite; this must be caught before the conversion to
  // int.
  if (1.0 - kk1 == 1.0)
    vornaIo::vornaFatal("(EllipOrder) attenuation too strenuous, estimated order is infinite.");
  if (kk == 1.0)
    vornaIo::vornaFatal("(EllipOrder) band edges too close, estimated order is infinite.");
  // For wa = 2, Rp = 1 and Rs = 40 the quotient is about 3.32, so the order is 4.
  return static_cast<int>(std::ceil(capk(0) * capk1(1) / (capk(1) * capk1(0))));
}

Vector_d EllipticIntegral(Vector_d m) {
  if (m.n_elem == 0)
    return m;
  if (arma::any(m < 0.0) || arma::any(m > 1.0))
    vornaIo::vornaFatal("M must be in the range 0 <= M <= 1.");
  Vector_d a0(m.n_elem, arma::fill::ones);
  Vector_d b0 = arma::sqrt(1.0 - m);
  Vector_d a1;
  double scale = 1.0;
  double mm = 0.0;
  // The mean converges quadratically; for m = 1 (b0 = 0) w1 halves each pass, so the loop ends
  // after 52 passes. An all-NaN w1 has no maximum (the reduction answers -DBL_MAX) and ends it.
  do {
    a1 = (a0 + b0) * 0.5;
    // Needs the old a0 and b0, which is why both are replaced only at the end of the pass.
    const Vector_d b1 = arma::sqrt(a0 % b0);
    const Vector_d c1 = (a0 - b0) * 0.5;
    scale *= 2.0;
    const Vector_d w1 = scale * arma::square(c1);
    mm = vornaMatrix::max_d(w1);
    a0 = a1;
    b0 = b1;
  } while (mm > kEps);
  Vector_d K = kEllipticPi / (2.0 * a1);
  // For m = 1 the loop leaves a small but non-zero mean, hence a finite K that has to be replaced.
  for (arma::uword i = 0; i < m.n_elem; ++i)
    if (m(i) == 1.0)
      K(i) = std::numeric_limits<double>::infinity();
  return K;
}

} // namespace vornaMath
