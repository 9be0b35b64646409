#pragma once
// The steady state of a transposed direct form II filter for a constant input of 1, in closed
// form. A general LU solve of the companion system is ill-conditioned for poles near z = 1 (any
// EEG high-pass or band-pass at recording rates), and its last digits then follow the BLAS
// kernels; the closed form uses fixed-order scalar arithmetic only.

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace vornaMath::detail {

// Neumaier's compensated sum of v(0), v(stride), ...: a(1) of a long denominator nearly cancels,
// and plain summation would add n rounding errors to the very number the singularity test reads.
inline double compensatedSum(const double* v, std::size_t count, std::size_t stride) {
  double sum = 0.0, compensation = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = v[i * stride];
    const double t = sum + x;
    compensation += std::abs(sum) >= std::abs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  return sum + compensation;
}

inline double compensatedSum(const double* v, std::size_t count) {
  return compensatedSum(v, count, 1);
}

inline std::complex<double> compensatedSum(const std::complex<double>* v, std::size_t count) {
  // A complex array is laid out as interleaved real and imaginary doubles.
  const double* parts = reinterpret_cast<const double*>(v);
  return {compensatedSum(parts, count, 2), compensatedSum(parts + 1, count, 2)};
}

// zi with zi(k) = sum over j > k of (b(j) - a(j) G), G = sum(b) / sum(a) the gain at z = 1, for
// n + 1 coefficients each, already divided by a(0). Empty when a(z) vanishes at z = 1 to working
// precision, |sum a| <= eps x sum |a| (a pole at z = 1: no steady state exists). Stable filters
// at recording rates stay well above that bound; only designs whose rounded coefficients put a
// pole on or outside the unit circle near z = 1 reach it. Non-finite coefficients pass through
// to non-finite states, as the filtering itself would give.
template <class T> std::optional<std::vector<T>> steadyState(const T* b, const T* a, int n) {
  const std::size_t count = static_cast<std::size_t>(n) + 1;
  const T sumA = compensatedSum(a, count);
  double magnitude = 0.0;
  for (std::size_t j = 0; j < count; ++j)
    magnitude += std::abs(a[j]);
  if (std::isfinite(magnitude) &&
      std::abs(sumA) <= std::numeric_limits<double>::epsilon() * magnitude)
    return std::nullopt;
  const T gain = compensatedSum(b, count) / sumA;
  std::vector<T> zi(static_cast<std::size_t>(n));
  T tail{};
  for (int k = n - 1; k >= 0; --k) {
    tail += b[k + 1] - a[k + 1] * gain;
    zi[static_cast<std::size_t>(k)] = tail;
  }
  return zi;
}

} // namespace vornaMath::detail
