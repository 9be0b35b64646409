// Matrix products through BLAS and element-wise powers.
#include "matrix/products.h"

#include "fdm/fdm.h"
#include "matrix/detail/elementwise.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace vornaMatrix {
namespace {

// Takes the sizes as the product sees them, so a caller that transposes an operand passes its rows
// and columns swapped.
[[noreturn]] void incompatible(arma::uword ar, arma::uword ac, arma::uword br, arma::uword bc) {
  std::ostringstream text;
  text << "matrix multiplication: incompatible matrix dimensions: " << ar << "x" << ac << " and "
       << br << "x" << bc;
  throw std::logic_error(text.str());
}

using detail::mapped;

// The exponents 1, 2 and 3 are served without a power function; squares round before the
// third factor.
template <class C, class P, class Pow> C raised(const C& a, const P& p, Pow power) {
  using T = typename C::elem_type;
  // These are exact comparisons: an exponent a rounding error away from 2 goes to the power
  // function.
  if (p == P(1))
    return a;
  if (p == P(2))
    return mapped(a, [](const T& x) { return x * x; });
  if (p == P(3))
    return mapped(a, [](const T& x) { return (x * x) * x; });
  return mapped(a, [&](const T& x) { return power(x, p); });
}

double fdmPower(double x, double p) { return fdm_pow(x, p); }
float floatPower(float x, float p) { return std::pow(x, p); }
// pow_c is overloaded, so its bare name could not be deduced as raised's Pow argument; this
// wrapper picks the scalar form.
std::complex<double> complexPower(const std::complex<double>& z, double p) { return pow_c(z, p); }

} // namespace

Matrix_d mtimes_d(Matrix_d& a, Matrix_d& b) {
  // Checked ahead of the product so that a mismatch carries this module's message instead of
  // Armadillo's.
  if (a.n_cols != b.n_rows)
    incompatible(a.n_rows, a.n_cols, b.n_rows, b.n_cols);
  return a * b;
}

Matrix_d mtimestransa_d(Matrix_d& a, Matrix_d& b) {
  if (a.n_rows != b.n_rows)
    incompatible(a.n_cols, a.n_rows, b.n_rows, b.n_cols);
  // The transposition is folded into the BLAS call; a is not copied.
  return a.t() * b;
}

// The by-value parameters are named objects, so they bind to the non-const references of mtimes_d
// even when the caller passes temporaries.
Matrix_d mtimescpy_d(Matrix_d a, Matrix_d b) { return mtimes_d(a, b); }

Vector_d pow_d(const Vector_d& a, const double& p) { return raised(a, p, fdmPower); }
Matrix_d pow_d(const Matrix_d& a, const double& p) { return raised(a, p, fdmPower); }

Vector_d pow_d(const double& s, const Vector_d& e) {
  return mapped(e, [&](double x) { return fdm_pow(s, x); });
}

Matrix_d pow_d(const double& s, const Matrix_d& e) {
  return mapped(e, [&](double x) { return fdm_pow(s, x); });
}

Vector_f pow_f(const Vector_f& a, const float& p) { return raised(a, p, floatPower); }
Matrix_f pow_f(const Matrix_f& a, const float& p) { return raised(a, p, floatPower); }

Vector_c pow_c(const Vector_c& a, const double& p) { return raised(a, p, complexPower); }
Matrix_c pow_c(const Matrix_c& a, const double& p) { return raised(a, p, complexPower); }

std::complex<double> pow_c(const std::complex<double>& z, const double& p) {
  const double x = z.real();
  const double y = z.imag();
  // Keeps positive reals free of the rounding of exp, cos and sin. An imaginary part of -0.0
  // matches too, and comes back as +0.0.
  if (y == 0.0 && x > 0.0)
    return {std::pow(x, p), 0.0};
  // hypot avoids the overflow that squaring large parts would cause.
  const double logModulus = std::log(std::hypot(x, y)); // -infinity at 0
  const double angle = p * std::atan2(y, x);
  // The modulus is |z|^p. For z = 4i and p = 0.5 it is 2 and the angle is pi/4, giving about 1.414
  // + 1.414i.
  const double modulus = std::exp(p * logModulus);
  return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

} // namespace vornaMatrix
