// Element-wise functions of complex columns and matrices.
#include "matrix/complexfunctions.h"

#include "fdm/fdm.h"
#include "matrix/detail/elementwise.h"

#include <cmath>
#include <limits>

namespace vornaMatrix {
namespace {

using cx = std::complex<double>;

constexpr double kComplexfunctionsPi = 3.141592653589793;
constexpr double kLn10 = 2.302585092994046;
constexpr double kEulerGamma = 0.5772156649015329;
constexpr double kComplexfunctionsNaN = std::numeric_limits<double>::quiet_NaN();

using detail::mapped;

// sqrt(x^2 + y^2). The plain sum overflows for parts above ~1.3e154 and underflows below
// ~1.5e-162; only then is the slower scaled hypot needed. Infinite and NaN parts keep the plain
// formula's result.
double modulus(double x, double y) {
  const double squares = x * x + y * y;
  if ((std::isinf(squares) || squares < std::numeric_limits<double>::min()) && std::isfinite(x) &&
      std::isfinite(y))
    return std::hypot(x, y);
  return fdm_sqrt(squares);
}

double absOf(const cx& z) { return modulus(z.real(), z.imag()); }

cx complexfunctionsSignOf(const cx& z) {
  const double m = modulus(z.real(), z.imag());
  return {z.real() / m, z.imag() / m};
}

cx logOf(const cx& z) {
  return {std::log(modulus(z.real(), z.imag())), fdm_atan2(z.imag(), z.real())};
}

cx log10Of(const cx& z) {
  return {std::log10(modulus(z.real(), z.imag())), fdm_atan2(z.imag(), z.real()) / kLn10};
}

cx expOf(const cx& z) {
  const double e = fdm_exp(z.real());
  return {e * fdm_cos(z.imag()), e * fdm_sin(z.imag())};
}

cx sqrtOf(const cx& z) { return std::sqrt(z); }
cx sinOf(const cx& z) { return std::sin(z); }
cx cosOf(const cx& z) { return std::cos(z); }

// -i L for L = a + ib is b - ia.
cx timesMinusI(const cx& l) { return {l.imag(), -l.real()}; }

// sqrt(1 - z^2), with z^2 formed from the parts.
cx rootOneMinusSquare(const cx& z) {
  const double x = z.real();
  const double y = z.imag();
  return std::sqrt(cx(1.0 - (x * x - y * y), 0.0 - 2.0 * x * y));
}

cx asinOf(const cx& z) {
  const cx w = rootOneMinusSquare(z);
  const cx u(-z.imag() + w.real(), z.real() + w.imag()); // i z + w
  return timesMinusI(std::log(u));
}

cx acosOf(const cx& z) {
  const cx w = rootOneMinusSquare(z);
  const cx u(z.real() - w.imag(), z.imag() + w.real()); // z + i w
  return timesMinusI(std::log(u));
}

cx atanOf(const cx& z) {
  const cx q = cx(z.real(), 1.0 + z.imag()) / cx(-z.real(), 1.0 - z.imag());
  const cx l = std::log(q);
  return {-0.5 * l.imag(), 0.5 * l.real()}; // (i/2) L
}

// Neither loop of E1 needs more than ~130 steps anywhere in the plane; the caps only stop a
// loop that cannot settle.
constexpr int kSeriesCap = 2000;
constexpr int kFractionCap = 2000;

// |y| <= P(x) marks where the power series beats the continued fraction; P is negative beyond
// about x = 3.0 and below x = -38, where only the fraction is used.
double seriesRegionBound(double x) {
  static constexpr double coefficients[] = {
      -3.602693626336023e-09, -4.81953845214096e-07,  -2.569498322115933e-05,
      -6.97379085953419e-04,  -1.019573529845792e-02, -7.811863559248197e-02,
      -0.3012432892762715,    -0.7773807325735529,    8.267661952366478};
  double r = coefficients[0];
  for (int k = 1; k < 9; ++k)
    r = x * r + coefficients[k];
  return r;
}

// E1(z) = -gamma - ln z - sum_{j>=1} (-z)^j / (j j!).
cx expintSeries(const cx& z) {
  cx s(-kEulerGamma - std::log(modulus(z.real(), z.imag())), -fdm_atan2(z.imag(), z.real()));
  cx p = z;
  cx t = z;
  int j = 1;
  for (int step = 0; step < kSeriesCap && modulus(t.real(), t.imag()) > 2.220446049250313e-16;
       ++step) {
    s += t;
    ++j;
    p = (-z * p) / static_cast<double>(j);
    t = p / static_cast<double>(j);
  }
  return s;
}

// E1(z) = e^-z (1/(z + 1/(1 + 1/(z + 2/(1 + 2/(z + ...)))))), two convergents per step.
cx expintFraction(const cx& z) {
  cx a2(0.0, 0.0);
  cx b2(1.0, 0.0);
  cx a1(1.0, 0.0);
  cx b1 = z;
  cx f = 1.0 / z;
  cx previous(std::numeric_limits<double>::infinity(), 0.0);
  int j = 2;
  for (int step = 0; step < kFractionCap; ++step) {
    const cx change = f - previous;
    if (!(modulus(change.real(), change.imag()) > 2.220446049250313e-14))
      break;
    const double k = static_cast<double>(j / 2);
    cx A = a1 + k * a2;
    cx B = b1 + k * b2;
    a2 = a1 / B;
    b2 = b1 / B;
    a1 = A / B;
    b1 = 1.0;
    previous = a1;
    const double h = 0.5 * j;
    A = z * a1 + h * a2;
    B = z * b1 + h * b2;
    a2 = a1 / B;
    b2 = 1.0 / B;
    a1 = A / B;
    b1 = 1.0;
    f = a1;
    j += 2;
  }
  const double x = z.real();
  const double y = z.imag();
  const double e = fdm_exp(-x);
  cx result = cx(e * fdm_cos(-y), e * fdm_sin(-y)) * f;
  // The fraction is continuous across the negative real axis; the principal branch is not.
  if (x < 0.0 && y == 0.0)
    result.imag(result.imag() - kComplexfunctionsPi);
  return result;
}

cx expintOf(const cx& z) {
  if (std::isnan(z.real()) || std::isnan(z.imag()))
    return {kComplexfunctionsNaN, kComplexfunctionsNaN};
  if (std::fabs(z.imag()) <= seriesRegionBound(z.real()))
    return expintSeries(z);
  return expintFraction(z);
}

} // namespace

cx log_c(const cx& z) { return logOf(z); }
Vector_c log_c(const Vector_c& a) { return mapped(a, logOf); }
Matrix_c log_c(const Matrix_c& a) { return mapped(a, logOf); }
cx log10_c(const cx& z) { return log10Of(z); }
Vector_c log10_c(const Vector_c& a) { return mapped(a, log10Of); }
Matrix_c log10_c(const Matrix_c& a) { return mapped(a, log10Of); }

cx exp_c(const cx& z) { return expOf(z); }
Vector_c exp_c(const Vector_c& a) { return mapped(a, expOf); }
Matrix_c exp_c(const Matrix_c& a) { return mapped(a, expOf); }

Vector_c sqrt_c(const Vector_c& a) { return mapped(a, sqrtOf); }
Matrix_c sqrt_c(const Matrix_c& a) { return mapped(a, sqrtOf); }
cx sin_c(const cx& z) { return sinOf(z); }
Vector_c sin_c(const Vector_c& a) { return mapped(a, sinOf); }
Matrix_c sin_c(const Matrix_c& a) { return mapped(a, sinOf); }
Vector_c cos_c(const Vector_c& a) { return mapped(a, cosOf); }
Matrix_c cos_c(const Matrix_c& a) { return mapped(a, cosOf); }

double abs_c(const cx& z) { return absOf(z); }
Vector_d abs_c(const Vector_c& a) { return detail::mapEach<Vector_d>(a, absOf); }
Matrix_d abs_c(const Matrix_c& a) { return detail::mapEach<Matrix_d>(a, absOf); }
cx sign_c(const cx& z) { return complexfunctionsSignOf(z); }
Vector_c sign_c(const Vector_c& a) { return mapped(a, complexfunctionsSignOf); }
Matrix_c sign_c(const Matrix_c& a) { return mapped(a, complexfunctionsSignOf); }

cx asin_c(const cx& z) { return asinOf(z); }
Vector_c asin_c(const Vector_c& a) { return mapped(a, asinOf); }
Matrix_c asin_c(const Matrix_c& a) { return mapped(a, asinOf); }
cx acos_c(const cx& z) { return acosOf(z); }
Vector_c acos_c(const Vector_c& a) { return mapped(a, acosOf); }
Matrix_c acos_c(const Matrix_c& a) { return mapped(a, acosOf); }
cx atan_c(const cx& z) { return atanOf(z); }
Vector_c atan_c(const Vector_c& a) { return mapped(a, atanOf); }
Matrix_c atan_c(const Matrix_c& a) { return mapped(a, atanOf); }

cx expint_c(const cx& z) { return expintOf(z); }
Vector_c expint_c(const Vector_c& a) { return mapped(a, expintOf); }
Matrix_c expint_c(const Matrix_c& a) { return mapped(a, expintOf); }

double real(const cx& z) { return z.real(); }
Vector_d real(const Vector_c& a) {
  return detail::mapEach<Vector_d>(a, [](const cx& z) { return z.real(); });
}
Matrix_d real(const Matrix_c& a) {
  return detail::mapEach<Matrix_d>(a, [](const cx& z) { return z.real(); });
}
double imag(const cx& z) { return z.imag(); }
Vector_d imag(const Vector_c& a) {
  return detail::mapEach<Vector_d>(a, [](const cx& z) { return z.imag(); });
}
Matrix_d imag(const Matrix_c& a) {
  return detail::mapEach<Matrix_d>(a, [](const cx& z) { return z.imag(); });
}
Vector_c conj(const Vector_c& a) {
  return mapped(a, [](const cx& z) { return std::conj(z); });
}
Matrix_c conj(const Matrix_c& a) {
  return mapped(a, [](const cx& z) { return std::conj(z); });
}
cx trans_c(const cx& z) { return std::conj(z); }

} // namespace vornaMatrix
