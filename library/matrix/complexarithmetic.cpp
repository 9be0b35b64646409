// Element-wise arithmetic of complex columns and matrices.
#include "matrix/complexarithmetic.h"

#include "matrix/detail/elementwise.h"

#include <cmath>
#include <limits>

using vornaMatrix::detail::mapEach;
using vornaMatrix::detail::zip;

namespace {

using cplx = std::complex<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();

// An infinite part becomes +-1, any other part +-0, keeping the sign.
double unitIfInfinite(double x) { return std::copysign(std::isinf(x) ? 1.0 : 0.0, x); }
// Clears a NaN part to a zero of the same sign, so that it cannot spoil a recomputed product whose
// other parts still carry a direction.
double zeroIfNan(double x) { return std::isnan(x) ? std::copysign(0.0, x) : x; }

// The textbook product, recomputed on the direction of the infinities when it came out as
// NaN + NaN i although an operand is infinite or a partial product overflowed.
cplx complexarithmeticMultiply(const cplx& x, const cplx& y) {
  // The parts are copied because the repairs below overwrite them. The four partial products are
  // kept separately, since their overflow can no longer be told from re and im once these are NaN.
  double a = x.real(), b = x.imag(), c = y.real(), d = y.imag();
  const double ac = a * c, bd = b * d, ad = a * d, bc = b * c;
  double re = ac - bd;
  double im = ad + bc;
  // One NaN part is left alone: if the other part is infinite, the value already counts as
  // infinite.
  if (!(std::isnan(re) && std::isnan(im)))
    return {re, im};
  bool recompute = false;
  // For (inf + NaN i) * (1 + 1i) both parts come out NaN. Here a becomes 1 and b, being NaN and
  // not infinite, becomes a zero, so the recomputation gives inf + inf i.
  if (std::isinf(a) || std::isinf(b)) {
    a = unitIfInfinite(a);
    b = unitIfInfinite(b);
    c = zeroIfNan(c);
    d = zeroIfNan(d);
    recompute = true;
  }
  // Not an else branch: with both operands infinite, the first block leaves the infinite c or d
  // untouched, so this one still sees it.
  if (std::isinf(c) || std::isinf(d)) {
    c = unitIfInfinite(c);
    d = unitIfInfinite(d);
    a = zeroIfNan(a);
    b = zeroIfNan(b);
    recompute = true;
  }
  // Covers operands without an infinity whose products overflow beside a NaN, such as (1e200 + NaN
  // i) * (1e200 + 1i), which becomes inf + inf i.
  if (!recompute && (std::isinf(ac) || std::isinf(bd) || std::isinf(ad) || std::isinf(bc))) {
    a = zeroIfNan(a);
    b = zeroIfNan(b);
    c = zeroIfNan(c);
    d = zeroIfNan(d);
    recompute = true;
  }
  if (recompute) {
    // Only the sign of the bracket matters. A bracket of 0 gives NaN, so infinity times zero stays
    // NaN.
    re = kInf * (a * c - b * d);
    im = kInf * (a * d + b * c);
  }
  return {re, im};
}

// Smith's quotient: scaling by the larger divisor part keeps quotients of large finite values
// (1e300) from overflowing in between. NaN + NaN i results are then repaired for a zero
// divisor, an infinite numerator and an infinite divisor.
cplx complexarithmeticDivide(const cplx& x, const cplx& y) {
  double a = x.real(), b = x.imag(), c = y.real(), d = y.imag();
  double re, im;
  // The ratio r stays within -1 to 1 for finite, nonzero divisors. For (1 + 2i) / (3 + 4i) the
  // second branch runs: r = 0.75, den = 6.25, result 0.44 + 0.08i. A zero divisor takes the first
  // branch, where 0 / 0 makes everything NaN and leads to the repairs.
  if (std::fabs(c) >= std::fabs(d)) {
    const double r = d / c;
    const double den = c + d * r;
    re = (a + b * r) / den;
    im = (b - a * r) / den;
  } else {
    const double r = c / d;
    const double den = c * r + d;
    re = (a * r + b) / den;
    im = (b * r - a) / den;
  }
  if (!(std::isnan(re) && std::isnan(im)))
    return {re, im};
  if (c == 0.0 && d == 0.0 && (!std::isnan(a) || !std::isnan(b))) {
    // The sign of the zero in c picks the direction, so 1 / (-0.0 + 0i) has real part -inf. Zero
    // over zero remains NaN, as inf * 0 is NaN.
    re = std::copysign(kInf, c) * a;
    im = std::copysign(kInf, c) * b;
  } else if ((std::isinf(a) || std::isinf(b)) && std::isfinite(c) && std::isfinite(d)) {
    a = unitIfInfinite(a);
    b = unitIfInfinite(b);
    re = kInf * (a * c + b * d);
    im = kInf * (b * c - a * d);
  } else if ((std::isinf(c) || std::isinf(d)) && std::isfinite(a) && std::isfinite(b)) {
    // A finite value over an infinite one becomes a signed zero: (1 + 1i) / (inf + inf i) gives 0
    // + 0i. Infinite over infinite matches no branch and stays NaN.
    c = unitIfInfinite(c);
    d = unitIfInfinite(d);
    re = 0.0 * (a * c + b * d);
    im = 0.0 * (b * c - a * d);
  }
  return {re, im};
}

// Parts as small as 1e-200 underflow to 0 when squared, so a zero result does not prove that z is
// zero.
double squaredModulus(const cplx& z) { return z.real() * z.real() + z.imag() * z.imag(); }

} // namespace

namespace vornaMatrix {

Vector_c times_c(const Vector_c& a, const Vector_c& b) {
  return zip<Vector_c>(a, b, complexarithmeticMultiply);
}
Matrix_c times_c(const Matrix_c& a, const Matrix_c& b) {
  return zip<Matrix_c>(a, b, complexarithmeticMultiply);
}
Vector_c scalardivide_c(const Vector_c& a, const Vector_c& b) {
  return zip<Vector_c>(a, b, complexarithmeticDivide);
}
Matrix_c scalardivide_c(const Matrix_c& a, const Matrix_c& b) {
  return zip<Matrix_c>(a, b, complexarithmeticDivide);
}

// s may refer to an element of a: a is only read, and the result is a separate container.
Vector_c times_c(const Vector_c& a, const cplx& s) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return complexarithmeticMultiply(x, s); });
}
Vector_c times_c(const cplx& s, const Vector_c& a) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return complexarithmeticMultiply(s, x); });
}
Matrix_c times_c(const Matrix_c& a, const cplx& s) {
  return mapEach<Matrix_c>(a, [&s](const cplx& x) { return complexarithmeticMultiply(x, s); });
}
Matrix_c times_c(const cplx& s, const Matrix_c& a) {
  return mapEach<Matrix_c>(a, [&s](const cplx& x) { return complexarithmeticMultiply(s, x); });
}

Vector_c scalardivide_c(const Vector_c& a, const cplx& s) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return complexarithmeticDivide(x, s); });
}
// The element is the divisor here: s = 1 over {0, 2} gives {inf + NaN i, 0.5}.
Vector_c scalardivide_c(const cplx& s, const Vector_c& a) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return complexarithmeticDivide(s, x); });
}
Matrix_c scalardivide_c(const Matrix_c& a, const cplx& s) {
  return mapEach<Matrix_c>(a, [&s](const cplx& x) { return complexarithmeticDivide(x, s); });
}
Matrix_c scalardivide_c(const cplx& s, const Matrix_c& a) {
  return mapEach<Matrix_c>(a, [&s](const cplx& x) { return complexarithmeticDivide(s, x); });
}

// Sums and differences work on each part alone and need no repair step; inf - inf makes only its
// own part NaN.
Vector_c plus_c(const Vector_c& a, const cplx& s) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return x + s; });
}
Vector_c plus_c(const cplx& s, const Vector_c& a) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return s + x; });
}
Vector_c minus_c(const Vector_c& a, const cplx& s) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return x - s; });
}
Vector_c minus_c(const cplx& s, const Vector_c& a) {
  return mapEach<Vector_c>(a, [&s](const cplx& x) { return s - x; });
}

double timesconj_c(const cplx& z) { return squaredModulus(z); }
Vector_d timesconj_c(const Vector_c& a) { return mapEach<Vector_d>(a, squaredModulus); }
Matrix_d timesconj_c(const Matrix_c& a) { return mapEach<Matrix_d>(a, squaredModulus); }

} // namespace vornaMatrix

// The global operators forward to the named functions, so a change to plus_c or minus_c reaches
// both spellings.
Vector_c operator+(const Vector_c& a, const std::complex<double>& s) {
  return vornaMatrix::plus_c(a, s);
}
Vector_c operator+(const std::complex<double>& s, const Vector_c& a) {
  return vornaMatrix::plus_c(s, a);
}
Vector_c operator-(const Vector_c& a, const std::complex<double>& s) {
  return vornaMatrix::minus_c(a, s);
}
Vector_c operator-(const std::complex<double>& s, const Vector_c& a) {
  return vornaMatrix::minus_c(s, a);
}
