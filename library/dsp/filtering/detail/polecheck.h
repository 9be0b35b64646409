#pragma once
// The direct-form filters' guard against unstable denominators: a pole outside the unit circle
// makes the output grow without bound (to 1e110 over a recording), and that must be an error,
// not a result.

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace vornaMath::detail {

// Poles further than this beyond the unit circle make a filter unstable. Poles on the circle
// (integrators such as a = [1, -1], resonators) stay allowed, and so does the rounding of the
// coefficients around them. A pole repeated on the circle (a double integrator) moves off it by
// about sqrt(eps) when its coefficients are rounded, so it counts as outside.
constexpr double kPoleRadiusTolerance = 1e-9;

inline double conjugate(double v) { return v; }
inline std::complex<double> conjugate(const std::complex<double>& v) { return std::conj(v); }

// Whether every root of a(0) + a(1) z^-1 + ... + a(n-1) z^-(n-1) (a(0) != 0) lies within
// 1 + tolerance of the origin (tolerance 0: strictly inside the circle). Schur-Cohn step-down on
// the polynomial with its roots scaled by 1 / (1 + tolerance): every reflection coefficient below
// 1 in modulus. O(n^2) on the order; non-finite coefficients are not judged (the filter spreads
// them as it would anyway).
template <class T>
bool polesWithinUnitCircle(const T* a, std::size_t n, double tolerance = kPoleRadiusTolerance) {
  std::vector<T> c(a, a + n);
  for (const T& v : c)
    if (!std::isfinite(std::abs(v)))
      return true;
  while (!c.empty() && c.back() == T(0.0)) // trailing zeros are poles at the origin
    c.pop_back();
  const double shrink = 1.0 / (1.0 + tolerance);
  double scale = 1.0;
  const T first = c.empty() ? T(1.0) : c[0];
  for (T& v : c) {
    v = v / first * scale;
    scale *= shrink;
  }
  for (std::size_t degree = c.size(); degree > 1; --degree) {
    const std::size_t p = degree - 1;
    const T k = c[p];
    const double k2 = std::norm(k);
    if (!(k2 < 1.0))
      return false;
    std::vector<T> lower(p);
    for (std::size_t j = 0; j < p; ++j)
      lower[j] = (c[j] - k * conjugate(c[p - j])) / (1.0 - k2);
    c.swap(lower);
  }
  return true;
}

} // namespace vornaMath::detail
