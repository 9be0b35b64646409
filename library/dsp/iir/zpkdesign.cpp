// IIR designs in zero-pole-gain form: analog frequency transformations and the bilinear map on
// zeros and poles, without multiplying out polynomials.
#include "dsp/iir/zpkdesign.h"

#include "core/vornafatal.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/iir/butterworth.h"
#include "fdm/fdm.h"

#include <complex>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

constexpr double kZpkdesignPi = 3.14159265358979323846;

// The empty product is 1, so a prototype without finite zeros adds no factor to the gains below.
cplx product(const Vector_c& v, const cplx& shift) {
  cplx r(1.0, 0.0);
  for (const cplx& x : v)
    r *= shift - x;
  return r;
}

// Both roots of s^2 - 2 c s + wo^2 = 0 for each root r of the prototype, c = r * half: the
// band transformations. Conjugate inputs give conjugate outputs, since every operation is
// mirrored.
Vector_c bandRoots(const Vector_c& r, double wo, double half, bool invert) {
  // The roots from r(i) sit at i and r.n_elem + i, and their product is wo^2. For r = -1, wo = 2
  // and half = 2.5 without invert, c = -2.5 and s = 1.5, giving -1 and -4.
  Vector_c out(2 * r.n_elem);
  for (arma::uword i = 0; i < r.n_elem; ++i) {
    const cplx c = invert ? half / r(i) : r(i) * half;
    const cplx s = std::sqrt(c * c - wo * wo);
    out(i) = c + s;
    out(r.n_elem + i) = c - s;
  }
  return out;
}

// The prewarped edge (or centre) and bandwidth the designs transform to, as Butterworth and
// Elliptic compute them (bilinear map at fs = 2, so 2 fs = 4). Too few edges throw.
void edges(double* Wo, double* Bw, const Vector_d& wn, int type) {
  // An edge of 0.5 maps to 4 tan(pi/4) = 4. The factor 4 must agree with the sampling rate 2.0
  // that the designs pass to BilinearZeroPole.
  Vector_d u(wn.n_elem);
  for (arma::uword i = 0; i < wn.n_elem; ++i)
    u(i) = 4.0 * fdm_tan(kZpkdesignPi * wn(i) * 0.5);
  *Wo = 0.0;
  *Bw = 0.0;
  const arma::uword needed = type == 1 || type == 3 ? 1 : type == 2 || type == 4 ? 2 : 0;
  if (u.n_elem < needed)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (type == 1 || type == 3) {
    *Wo = u(0);
  } else if (type == 2 || type == 4) {
    *Bw = u(1) - u(0);
    *Wo = fdm_sqrt(u(0) * u(1));
  }
}

} // namespace

// Substitutes for s in the prototype root by root. Excess poles stand for zeros at infinity, and
// the substitution decides where those land and how the gain changes.
Vector_c AnalogZeroPoleToType(Vector_c* pt, double* kt, const Vector_c& z, const Vector_c& p,
                              double k, int type, double Wo, double Bw) {
  const arma::uword degree = p.n_elem >= z.n_elem ? p.n_elem - z.n_elem : 0;
  switch (type) {
  // Scaling every root by Wo would change the DC gain by Wo^-degree, so k makes up for it: two
  // excess poles with Wo = 4 multiply k by 16.
  case 1: {
    *pt = p * Wo;
    *kt = k * std::pow(Wo, static_cast<double>(degree));
    return z * Wo;
  }
  // Each excess pole becomes two poles and one zero at the origin; the other zero stays at
  // infinity.
  case 2: {
    *pt = bandRoots(p, Wo, 0.5 * Bw, false);
    *kt = k * std::pow(Bw, static_cast<double>(degree));
    return arma::join_cols(bandRoots(z, Wo, 0.5 * Bw, false), Vector_c(degree, arma::fill::zeros));
  }
  // With s replaced by Wo/s, each factor leaves a constant -z or -p, whose quotient corrects the
  // gain, and infinite zeros move to the origin.
  case 3: {
    *pt = Wo / p;
    *kt = k * (product(z, 0.0) / product(p, 0.0)).real();
    return arma::join_cols(Vector_c(Wo / z), Vector_c(degree, arma::fill::zeros));
  }
  case 4: {
    *pt = bandRoots(p, Wo, 0.5 * Bw, true);
    *kt = k * (product(z, 0.0) / product(p, 0.0)).real();
    // Infinite prototype zeros land on +jWo and -jWo, one pair per excess pole, so zeros and poles
    // end up equal in number.
    Vector_c notch(2 * degree);
    for (arma::uword i = 0; i < degree; ++i) {
      notch(2 * i) = cplx(0.0, Wo);
      notch(2 * i + 1) = cplx(0.0, -Wo);
    }
    return arma::join_cols(bandRoots(z, Wo, 0.5 * Bw, true), notch);
  }
  // Other codes pass the prototype through unscaled.
  default:
    *pt = p;
    *kt = k;
    return z;
  }
}

// Substituting s = f2(z-1)/(z+1) turns each factor (s - r) into (f2 - r)(z - mapped r)/(z + 1).
// The f2 - r constants go into the gain, and the uncancelled z + 1 factors become zeros at -1.
Vector_c BilinearZeroPole(Vector_c* pd, double* kd, const Vector_c& z, const Vector_c& p, double k,
                          double fs) {
  const double f2 = 2.0 * fs;
  const auto map = [f2](const Vector_c& v) {
    Vector_c out(v.n_elem);
    for (arma::uword i = 0; i < v.n_elem; ++i)
      out(i) = (f2 + v(i)) / (f2 - v(i));
    return out;
  };
  const arma::uword degree = p.n_elem >= z.n_elem ? p.n_elem - z.n_elem : 0;
  *pd = map(p);
  *kd = k * (product(z, f2) / product(p, f2)).real();
  return arma::join_cols(map(z), Vector_c(degree, arma::fill::value(cplx(-1.0, 0.0))));
}

// For n = 1, wn = 0.5 and type 1, the pole moves from -1 to -4 to 0 and the gain from 1 to 4 to
// 0.5, giving 0.5(z+1)/z with unit gain at z = 1.
Vector_c ButterworthZeroPole(Vector_c* p, double* k, int n, const Vector_d& wn, int type) {
  if (type < 1 || type > 4)
    vornaIo::throwText("Butterworth: the filter type must be 1 (low-pass), 2 (band-pass), 3 "
                       "(high-pass) or 4 (band-stop)!");
  if (n < 1)
    throw std::out_of_range("Butterworth: the order must be at least 1");
  double Wo = 0.0, Bw = 0.0;
  edges(&Wo, &Bw, wn, type);
  Vector_c ap;
  double ak = 0.0;
  const Vector_c az = ButterAnProtoType(&ap, &ak, n);
  Vector_c tp;
  double tk = 0.0;
  const Vector_c tz = AnalogZeroPoleToType(&tp, &tk, az, ap, ak, type, Wo, Bw);
  return BilinearZeroPole(p, k, tz, tp, tk, 2.0);
}

// Takes the same path as ButterworthZeroPole with a different prototype; its finite zeros are
// carried through both maps along with the poles.
Vector_c EllipticZeroPole(Vector_c* p, double* k, int n, double Rp, double Rs, const Vector_d& Wn,
                          int type) {
  double Wo = 0.0, Bw = 0.0;
  edges(&Wo, &Bw, Wn, type);
  Vector_c ap;
  double ak = 0.0;
  const Vector_c az = EllipAnProtoType(&ap, &ak, n, Rp, Rs);
  Vector_c tp;
  double tk = 0.0;
  const Vector_c tz = AnalogZeroPoleToType(&tp, &tk, az, ap, ak, type, Wo, Bw);
  return BilinearZeroPole(p, k, tz, tp, tk, 2.0);
}

} // namespace vornaMath
