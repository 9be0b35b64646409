// Jacobi elliptic functions, their inverses and the complete elliptic integral (Landen).
#include "dsp/elliptic/ellipticfunctions.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"
#include "matrix/complexfunctions.h"
#include "matrix/elementfunctions.h"

#include <complex>
#include <limits>

namespace vornaMath {

namespace {

using cx = std::complex<double>;

constexpr double kEllipticfunctionsPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
// Below kMin (and above sqrt(1 - kMin^2)) the Landen product loses to the logarithmic
// approximation of the integral.
constexpr double kMin = 1e-6;
constexpr double kEllipticfunctionsEps = 2.220446049250313e-16;

double sq(double x) { return fdm_pow(x, 2.0); }

double landenStep(double k) { return sq(k / (1.0 + fdm_sqrt(1.0 - sq(k)))); }

double landenProduct(double k, double tol) {
  const Vector_d v = LandenTrans(k, tol, 5);
  double p = 1.0;
  for (arma::uword i = 0; i < v.n_elem; ++i)
    p *= 1.0 + v(i);
  return kHalfPi * p;
}

// Ascending Landen transformation from the circular function w at modulus 0 up to modulus k.
Vector_c ascend(Vector_c w, double k, double tol) {
  const Vector_d v = LandenTrans(k, tol, 5);
  for (arma::uword n = v.n_elem; n-- > 0;) {
    const double vn = v(n);
    for (arma::uword i = 0; i < w.n_elem; ++i)
      w(i) = (1.0 + vn) * w(i) / (1.0 + vn * w(i) * w(i));
  }
  return w;
}

void refuseUnitModulus(double k) {
  if (k == 1.0)
    vornaIo::vornaFatal("k may not be equal to 1");
}

} // namespace

Vector_d LandenTrans(double k, double tol, int count) {
  if (k == 0.0 || k == 1.0)
    return Vector_d{0.0};
  Vector_d v;
  if (tol < 1.0) {
    // A modulus above 1 gives NaN here, which ends the loop.
    while (k > tol) {
      k = landenStep(k);
      v.resize(v.n_elem + 1);
      v(v.n_elem - 1) = k;
    }
  } else {
    v.set_size(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
      k = landenStep(k);
      v(i) = k;
    }
  }
  return v;
}

double EllipIntegral1(double* Kprime, double k, double tol) {
  const double kMax = fdm_sqrt(1.0 - sq(kMin));
  const double inf = std::numeric_limits<double>::infinity();
  double K;
  if (k == 1.0) {
    K = inf;
  } else if (k > kMax) {
    const double kp = fdm_sqrt(1.0 - sq(k));
    const double L = -fdm_log(kp / 4.0);
    K = L + (L - 1.0) * sq(kp) / 4.0;
  } else {
    K = landenProduct(k, tol);
  }
  if (k == 0.0) {
    *Kprime = inf;
    return K;
  }
  if (k < kMin) {
    const double L = -fdm_log(k / 4.0);
    *Kprime = L + (L - 1.0) * sq(k) / 4.0;
  } else {
    *Kprime = landenProduct(fdm_sqrt(1.0 - sq(k)), tol);
  }
  return K;
}

Vector_c SNE(Vector_c u, double k, double tol) {
  refuseUnitModulus(k);
  return ascend(vornaMatrix::sin_c(Vector_c(u * cx(kHalfPi, 0.0))), k, tol);
}

Vector_c CDE(Vector_c u, double k, double tol) {
  refuseUnitModulus(k);
  return ascend(vornaMatrix::cos_c(Vector_c(u * cx(kHalfPi, 0.0))), k, tol);
}

Vector_c ACDE(Vector_c w, double k, double tol) {
  refuseUnitModulus(k);
  const Vector_d v = LandenTrans(k, tol, 5);
  // Descending transformation: each step uses the modulus that precedes v(n).
  double prev = k;
  for (arma::uword n = 0; n < v.n_elem; ++n) {
    const Vector_c root = vornaMatrix::sqrt_c(Vector_c(1.0 - sq(prev) * (w % w)));
    w = (w / (1.0 + root)) * cx(2.0 / (1.0 + v(n)), 0.0);
    prev = v(n);
  }
  Vector_c u = vornaMatrix::acos_c(w) * cx(kTwoOverPi, 0.0);
  for (arma::uword i = 0; i < w.n_elem; ++i)
    if (w(i) == cx(1.0, 0.0))
      u(i) = 0.0;
  double Kp = 0.0;
  const double K = EllipIntegral1(&Kp, k, tol);
  const double R = Kp / K;
  const Vector_d re = SymRem(vornaMatrix::real(u), 4.0);
  const Vector_d im = SymRem(vornaMatrix::imag(u), 2.0 * R);
  return arma::cx_vec(re, im);
}

Vector_c ASNE(Vector_c w, double k, double tol) {
  refuseUnitModulus(k);
  // sn(u K) = cd((1 - u) K).
  return 1.0 - ACDE(std::move(w), k, tol);
}

double EllipDeg(int N, double k1, double tol) {
  if (k1 < kMin)
    return EllipDeg2(1.0 / N, k1, tol, 7);
  const int L = N / 2;
  Vector_c u(L > 0 ? L : 0);
  for (int i = 1; i <= L; ++i)
    u(i - 1) = cx((2.0 * i - 1.0) / N, 0.0);
  const double k1p = fdm_sqrt(1.0 - sq(k1));
  const Vector_d sn = vornaMatrix::real(SNE(u, k1p, kEllipticfunctionsEps));
  // Order 1 has no sn factors: the empty product is 1 and the selectivity equals k1. Other
  // orders without factors keep the index error of the product's first element.
  double P = 1.0;
  if (N != 1) {
    P = sn(0);
    for (arma::uword i = 1; i < sn.n_elem; ++i)
      P *= sn(i);
  }
  const double t = sq(fdm_pow(k1p, N) * fdm_pow(P, 4.0));
  return fdm_sqrt(1.0 - t);
}

double EllipDeg2(double degree, double k, double tol, int M) {
  double Kp = 0.0;
  const double K = EllipIntegral1(&Kp, k, tol);
  const double q = fdm_pow(fdm_exp(-kEllipticfunctionsPi * Kp / K), degree);
  double Sa = 0.0;
  double Sb = 0.0;
  for (int m = 1; m <= M; ++m) {
    Sb += fdm_pow(q, static_cast<double>(m) * (m + 1));
    Sa += fdm_pow(q, static_cast<double>(m) * m);
  }
  return 4.0 * fdm_sqrt(q) * sq((1.0 + Sb) / (1.0 + 2.0 * Sa));
}

Vector_d SymRem(Vector_d x, double y) {
  Vector_d z = vornaMatrix::rem(x, y);
  for (arma::uword i = 0; i < z.n_elem; ++i)
    if (std::abs(z(i)) > y / 2.0)
      z(i) -= y * vornaMatrix::sign_d(z(i));
  return z;
}

} // namespace vornaMath
