// Element-wise functions of real columns and matrices, and random containers.
#include "matrix/elementfunctions.h"

#include "fdm/fdm.h"
#include "matrix/detail/elementwise.h"
#include "system/random15.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace vornaMatrix {
namespace {

constexpr double kElementfunctionsPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// 2^-52, the gap between 1 and the next double. sineIntegralPositive uses it as the relative size
// below which a term or a factor no longer changes the result.
constexpr double kElementfunctionsEps = std::numeric_limits<double>::epsilon();
// From 2^52 on every double is an integer.
constexpr double kIntegral = 4503599627370496.0;

using detail::mapped;

// An fdm function applied to floats: widened, evaluated in double, rounded back.
template <class C, class F> C mappedWide(const C& a, F f) {
  // The lambda holds f by reference, which is enough because mapped finishes its loop before
  // mappedWide returns. Widening is exact, so the cast back to float is the only rounding added
  // here.
  return mapped(a, [&](float x) { return static_cast<float>(f(static_cast<double>(x))); });
}

// Infinity and NaN fail the comparison just as large values do, so they take the pass-through
// branch here and in the two functions below.
double floorOf(double x) { return std::fabs(x) < kIntegral ? std::floor(x) : x; }
double ceilOf(double x) { return std::fabs(x) < kIntegral ? std::ceil(x) : x; }
double fixOf(double x) { return std::fabs(x) < kIntegral ? std::trunc(x) : x; }

double roundOf(double x) {
  // Written as a negated "less than" so that NaN also returns here; a plain >= test would let it
  // through.
  if (!(std::fabs(x) < kIntegral))
    return x;
  const double r = std::floor(x);
  // Comparing the fraction avoids floor(x + 0.5), where the largest double below 0.5 would be
  // rounded up to 1. Using ceil rather than r + 1 keeps the sign of zero: for -0.5, r is -1 and r
  // + 1 would give +0.0.
  return (x - r >= 0.5) ? std::ceil(x) : r;
}

double remOf(double a, double b) {
  if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b))
    return std::numeric_limits<double>::quiet_NaN();
  // rem(-7, 3): -7 / 3 = -2.33 truncates to -2, and -7 - 3 * -2 = -1. The quotient is rounded
  // before it is truncated, so this is not interchangeable with std::fmod: 1 / 0.1 rounds to 10,
  // while fmod counts 9 whole steps.
  const double q = fixOf(a / b);
  return a - b * q;
}

double modOf(double a, double b) {
  if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b))
    return std::numeric_limits<double>::quiet_NaN();
  // Flooring is the one difference from remOf: mod(-7, 3) takes q = -3 and gives -7 + 9 = 2.
  const double q = floorOf(a / b);
  return a - q * b;
}

double sincOf(double x) {
  // Also true for -0.0; without this exit, zero would be divided by zero.
  if (x == 0.0)
    return 1.0;
  return fdm_sin(kElementfunctionsPi * x) / (kElementfunctionsPi * x);
}

double elementfunctionsSignOf(double x) {
  if (x > 0.0)
    return 1.0;
  if (x < 0.0)
    return -1.0;
  // Reached by both zeros and by NaN, since NaN fails both comparisons.
  return 0.0;
}

// Si(t) for t > 0. Up to 2 the alternating power series sum (-1)^k t^(2k+1) / ((2k+1)(2k+1)!)
// loses nothing to cancellation; beyond, Si(t) = pi/2 + Im E1(i t), with E1 from its continued
// fraction E1(z) = e^-z / (z + 1 - 1 / (z + 3 - 4 / (z + 5 - ...))) by the modified Lentz method.
double sineIntegralPositive(double t) {
  if (t <= 2.0) {
    double power = t; // t^(2k+1) / (2k+1)!, with sign
    double sum = t;
    for (int k = 1; k < 40; ++k) {
      // power carries the factorial form without the extra division by 2k+1, which goes into term
      // only; folding it into power would spoil the next step. For t = 2 and k = 1, power becomes
      // 2 * -4/6 = -1.333 and term -0.444.
      power *= -(t * t) / ((2.0 * k) * (2.0 * k + 1.0));
      const double term = power / (2.0 * k + 1.0);
      sum += term;
      // At t = 2, the slowest case of this branch, the loop stops at k = 11.
      if (std::fabs(term) <= kElementfunctionsEps * std::fabs(sum))
        break;
    }
    return sum;
  }
  // Stands in for the zero leading term of the fraction. Dividing by epsilon lifts it to 2^-970,
  // so 1 / tiny stays finite, and in the first step a / c is negligible and c is practically b.
  const double tiny = std::numeric_limits<double>::min() / kElementfunctionsEps;
  std::complex<double> b(1.0, t);
  std::complex<double> c(1.0 / tiny, 0.0);
  std::complex<double> d = 1.0 / b;
  std::complex<double> h = d;
  // Converges in well under 100 steps for t > 2; the cap only guards against a stuck loop.
  for (int i = 2; i < 1000; ++i) {
    // The partial numerators run -1, -4, -9 for i = 2, 3, 4 while b moves through 3 + it, 5 + it,
    // 7 + it. b must advance before d and c are computed, as both use the new value.
    const double a = -static_cast<double>(i - 1) * static_cast<double>(i - 1);
    b += 2.0;
    d = 1.0 / (a * d + b);
    c = b + a / c;
    const std::complex<double> delta = c * d;
    h *= delta;
    // delta is the ratio of successive approximations, so both its distance from 1 and its
    // imaginary part must vanish.
    if (std::fabs(delta.real() - 1.0) + std::fabs(delta.imag()) <= kElementfunctionsEps)
      break;
  }
  // Multiplying by e^(-it) turns the fraction into E1(it). For large t the fraction is near -i/t,
  // so the result approaches pi/2 - cos(t)/t.
  h *= std::complex<double>(std::cos(t), -std::sin(t));
  return kHalfPi + h.imag();
}

double sineIntegral(double x) {
  // Returning x itself keeps the sign of -0.0 and passes NaN on.
  if (x == 0.0 || std::isnan(x))
    return x;
  const double t = std::fabs(x);
  // Infinity is settled here because the continued fraction would need cos and sin of it. The sign
  // is restored afterwards, as Si is odd.
  const double si = std::isinf(t) ? kHalfPi : sineIntegralPositive(t);
  return x < 0.0 ? -si : si;
}

std::atomic<std::uint32_t> randomCalls{0};

// Seeds differ for every call of the process, also within one second; the clock keeps separate
// runs apart.
void reseedRandom() {
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  // Threads share the counter but need only distinct values from it, so relaxed ordering is
  // enough. The unsigned sum may wrap without harm.
  vornaSys::srandom15(now + randomCalls.fetch_add(1, std::memory_order_relaxed));
}

double drawUnit() {
  return static_cast<double>(vornaSys::random15()) / static_cast<double>(vornaSys::kRandom15Max);
}

// Runs before the cast to arma::uword, which would turn -1 into a huge size. Zero is accepted and
// gives an empty column.
void checkCount(int n) {
  if (n < 0)
    throw std::logic_error("arma::memory::acquire(): requested size is too large");
}

void checkShape(int rows, int cols) {
  if (rows < 0 || cols < 0)
    throw std::logic_error("Mat::init(): requested size is too large");
}

// Draw k goes to (k / cols, k % cols): filled along the storage of the transposed shape, then
// transposed, so neither pass strides across columns.
template <class M> M randomMatrix(int rows, int cols) {
  // The check precedes the reseed, so a rejected call leaves the generator and the call counter
  // untouched.
  checkShape(rows, cols);
  reseedRandom();
  // For 2 x 3 this buffer is 3 x 2: draw 3 lands at its (0, 1) and, after the transpose, at (1, 0)
  // of the result.
  M transposed(static_cast<arma::uword>(cols), static_cast<arma::uword>(rows));
  auto* out = transposed.memptr();
  for (arma::uword k = 0; k < transposed.n_elem; ++k)
    out[k] = static_cast<typename M::elem_type>(drawUnit());
  return transposed.t();
}

template <class V> V randomColumn(int n) {
  checkCount(n);
  reseedRandom();
  V r(static_cast<arma::uword>(n));
  auto* out = r.memptr();
  for (arma::uword k = 0; k < r.n_elem; ++k)
    out[k] = static_cast<typename V::elem_type>(drawUnit());
  return r;
}

} // namespace

Vector_d log_d(const Vector_d& a) {
  // std::log is overloaded and cannot be passed to mapped by name, hence the lambda.
  return mapped(a, [](double x) { return std::log(x); });
}
Matrix_d log_d(const Matrix_d& a) {
  return mapped(a, [](double x) { return std::log(x); });
}
Vector_f log_f(const Vector_f& a) {
  // The float parameter selects the float overload, so nothing is widened here, unlike in
  // mappedWide.
  return mapped(a, [](float x) { return std::log(x); });
}
Matrix_f log_f(const Matrix_f& a) {
  return mapped(a, [](float x) { return std::log(x); });
}
Vector_d log10_d(const Vector_d& a) {
  return mapped(a, [](double x) { return std::log10(x); });
}
Matrix_d log10_d(const Matrix_d& a) {
  return mapped(a, [](double x) { return std::log10(x); });
}
Vector_f log10_f(const Vector_f& a) {
  return mapped(a, [](float x) { return std::log10(x); });
}
Matrix_f log10_f(const Matrix_f& a) {
  return mapped(a, [](float x) { return std::log10(x); });
}

Vector_d exp_d(const Vector_d& a) { return mapped(a, fdm_exp); }
Matrix_d exp_d(const Matrix_d& a) { return mapped(a, fdm_exp); }
// A result that fits double may exceed float: e^100 is about 2.7e43, which becomes infinity in the
// rounding back.
Vector_f exp_f(const Vector_f& a) { return mappedWide(a, fdm_exp); }
Matrix_f exp_f(const Matrix_f& a) { return mappedWide(a, fdm_exp); }

Vector_d sqrt_d(const Vector_d& a) { return mapped(a, fdm_sqrt); }
Matrix_d sqrt_d(const Matrix_d& a) { return mapped(a, fdm_sqrt); }
Vector_f sqrt_f(const Vector_f& a) { return mappedWide(a, fdm_sqrt); }
Matrix_f sqrt_f(const Matrix_f& a) { return mappedWide(a, fdm_sqrt); }

Vector_d abs_d(const Vector_d& a) {
  return mapped(a, [](double x) { return std::fabs(x); });
}
Matrix_d abs_d(const Matrix_d& a) {
  return mapped(a, [](double x) { return std::fabs(x); });
}
Vector_f abs_f(const Vector_f& a) {
  return mapped(a, [](float x) { return std::fabs(x); });
}
Matrix_f abs_f(const Matrix_f& a) {
  return mapped(a, [](float x) { return std::fabs(x); });
}

Vector_d sin_d(const Vector_d& a) { return mapped(a, fdm_sin); }
Matrix_d sin_d(const Matrix_d& a) { return mapped(a, fdm_sin); }
Vector_d cos_d(const Vector_d& a) { return mapped(a, fdm_cos); }
Matrix_d cos_d(const Matrix_d& a) { return mapped(a, fdm_cos); }
Vector_d tan_d(const Vector_d& a) { return mapped(a, fdm_tan); }
Matrix_d tan_d(const Matrix_d& a) { return mapped(a, fdm_tan); }
Vector_f sin_f(const Vector_f& a) { return mappedWide(a, fdm_sin); }
Matrix_f sin_f(const Matrix_f& a) { return mappedWide(a, fdm_sin); }
Vector_f cos_f(const Vector_f& a) { return mappedWide(a, fdm_cos); }
Matrix_f cos_f(const Matrix_f& a) { return mappedWide(a, fdm_cos); }
Vector_f tan_f(const Vector_f& a) { return mappedWide(a, fdm_tan); }
Matrix_f tan_f(const Matrix_f& a) { return mappedWide(a, fdm_tan); }
Matrix_d tanh_d(const Matrix_d& a) { return mapped(a, fdm_tanh); }

Vector_d asin_d(const Vector_d& a) { return mapped(a, fdm_asin); }
Matrix_d asin_d(const Matrix_d& a) { return mapped(a, fdm_asin); }
Vector_d acos_d(const Vector_d& a) { return mapped(a, fdm_acos); }
Matrix_d acos_d(const Matrix_d& a) { return mapped(a, fdm_acos); }
Vector_d atan_d(const Vector_d& a) { return mapped(a, fdm_atan); }
Matrix_d atan_d(const Matrix_d& a) { return mapped(a, fdm_atan); }
Vector_f asin_f(const Vector_f& a) { return mappedWide(a, fdm_asin); }
Matrix_f asin_f(const Matrix_f& a) { return mappedWide(a, fdm_asin); }
Vector_f acos_f(const Vector_f& a) { return mappedWide(a, fdm_acos); }
Matrix_f acos_f(const Matrix_f& a) { return mappedWide(a, fdm_acos); }
Vector_f atan_f(const Vector_f& a) { return mappedWide(a, fdm_atan); }
Matrix_f atan_f(const Matrix_f& a) { return mappedWide(a, fdm_atan); }

double sinc_d(const double& x) { return sincOf(x); }
// Passes the helper rather than sinc_d, whose overloads would make the name ambiguous. Scalar and
// container forms thus share one computation; the same holds for the sign, rounding and sine
// integral functions below.
Vector_d sinc_d(const Vector_d& a) { return mapped(a, sincOf); }
Matrix_d sinc_d(const Matrix_d& a) { return mapped(a, sincOf); }

double sign_d(const double& x) { return elementfunctionsSignOf(x); }
Vector_d sign_d(const Vector_d& a) { return mapped(a, elementfunctionsSignOf); }
Matrix_d sign_d(const Matrix_d& a) { return mapped(a, elementfunctionsSignOf); }

double fix_d(const double& x) { return fixOf(x); }
Vector_d fix_d(const Vector_d& a) { return mapped(a, fixOf); }
Matrix_d fix_d(const Matrix_d& a) { return mapped(a, fixOf); }
double round_d(const double& x) { return roundOf(x); }
Vector_d round_d(const Vector_d& a) { return mapped(a, roundOf); }
Matrix_d round_d(const Matrix_d& a) { return mapped(a, roundOf); }
double floor_d(const double& x) { return floorOf(x); }
Vector_d floor_d(const Vector_d& a) { return mapped(a, floorOf); }
Matrix_d floor_d(const Matrix_d& a) { return mapped(a, floorOf); }
double ceil_d(const double& x) { return ceilOf(x); }
Vector_d ceil_d(const Vector_d& a) { return mapped(a, ceilOf); }
Matrix_d ceil_d(const Matrix_d& a) { return mapped(a, ceilOf); }

double rem(const double& a, const double& b) { return remOf(a, b); }
Vector_d rem(const Vector_d& a, const double& b) {
  // b may refer to an element of a: mapped writes to a new container, so the divisor stays
  // constant during the pass.
  return mapped(a, [&](double x) { return remOf(x, b); });
}
Vector_d rem(const double& a, const Vector_d& b) {
  // Here the elements are the divisors and b gives the shape: rem(7, {2, 0, 4}) is {1, NaN, 3}.
  return mapped(b, [&](double x) { return remOf(a, x); });
}
double mod(const double& a, const double& b) { return modOf(a, b); }
Vector_d mod(const Vector_d& a, const double& b) {
  return mapped(a, [&](double x) { return modOf(x, b); });
}
Vector_d mod(const double& a, const Vector_d& b) {
  // mod(-7, {3, -3}) is {2, -1}, each result following the sign of its own divisor.
  return mapped(b, [&](double x) { return modOf(a, x); });
}

double sineint_d(const double& x) { return sineIntegral(x); }
Vector_d sineint_d(const Vector_d& a) { return mapped(a, sineIntegral); }
Matrix_d sineint_d(const Matrix_d& a) { return mapped(a, sineIntegral); }

Vector_d rand(int n) { return randomColumn<Vector_d>(n); }
Matrix_d rand(int rows, int cols) { return randomMatrix<Matrix_d>(rows, cols); }
// The quotient is computed in double and rounded to float only when stored.
Vector_f randf(int n) { return randomColumn<Vector_f>(n); }
Matrix_f randf(int rows, int cols) { return randomMatrix<Matrix_f>(rows, cols); }

} // namespace vornaMatrix
