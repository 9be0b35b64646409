// Euclidean norms of columns and the 2-norm of matrices.
#include "stats/linalg/norms.h"

#include "core/vornafatal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornaMath {
namespace {

double normsSquaredModulus(double x) { return x * x; }
double normsSquaredModulus(const std::complex<double>& z) {
  return z.real() * z.real() + z.imag() * z.imag();
}
double largestPart(double x) { return std::fabs(x); }
// Takes the larger part instead of the modulus, because squaring to get the modulus could itself
// overflow.
double largestPart(const std::complex<double>& z) {
  return std::max(std::fabs(z.real()), std::fabs(z.imag()));
}
double scaledSquare(double x, double scale) { return (x / scale) * (x / scale); }
// With scale from largestPart neither quotient exceeds 1 in magnitude, so an element adds at most
// 2.
double scaledSquare(const std::complex<double>& z, double scale) {
  return scaledSquare(z.real(), scale) + scaledSquare(z.imag(), scale);
}

// The plain sum of squares is exact enough wherever it neither overflows nor underflows; only
// then are the elements rescaled by the largest part.
template <class T> double euclidean(const arma::Col<T>& v) {
  const T* p = v.memptr();
  const arma::uword n = v.n_elem;
  double sum = 0.0;
  for (arma::uword i = 0; i < n; ++i)
    sum += normsSquaredModulus(p[i]);
  // A NaN sum ends here as NaN. An infinite sum, or one below the smallest normal double, goes on
  // to the scaled pass: (3e200, 4e200) overflows when squared, but scale 4e200 gives 0.5625 + 1 =
  // 1.5625, and 4e200 * 1.25 = 5e200.
  if (std::isnan(sum) || (std::isfinite(sum) && sum >= std::numeric_limits<double>::min()))
    return std::sqrt(sum);
  double scale = 0.0;
  for (arma::uword i = 0; i < n; ++i)
    scale = std::max(scale, largestPart(p[i]));
  // Dividing by this scale would give 0 / 0 or infinity / infinity, both NaN. Zero also covers the
  // empty column.
  if (scale == 0.0 || std::isinf(scale))
    return scale;
  double scaled = 0.0;
  for (arma::uword i = 0; i < n; ++i)
    scaled += scaledSquare(p[i], scale);
  return scale * std::sqrt(scaled);
}

template <class T> double largestSingularValue(const arma::Mat<T>& a) {
  if (a.is_empty())
    return std::numeric_limits<double>::lowest();
  // Tested before infinity so that NaN wins when a matrix holds both.
  if (a.has_nan())
    return std::numeric_limits<double>::quiet_NaN();
  if (a.has_inf())
    return std::numeric_limits<double>::infinity();
  arma::Col<double> s;
  if (!arma::svd(s, a))
    vornaIo::throwText("MatrixNorm: the singular value decomposition did not converge");
  // NaN singular values are skipped; if no other value remained, the result would be the same
  // lowest double as for an empty matrix.
  double largest = std::numeric_limits<double>::lowest();
  for (double value : s)
    if (!std::isnan(value))
      largest = std::max(largest, value);
  return largest;
}

} // namespace

double VectorNorm(arma::Col<double> v) { return euclidean(v); }
double VectorNorm(arma::Col<std::complex<double>> v) { return euclidean(v); }
double MatrixNorm(arma::Mat<double> a) { return largestSingularValue(a); }
double MatrixNorm(arma::Mat<std::complex<double>> a) { return largestSingularValue(a); }

} // namespace vornaMath
