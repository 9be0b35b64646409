#pragma once
// True matrix products (through BLAS) and element-wise powers of real, float and complex data.
// Powers never raise for a value: negative bases with fractional exponents, zero bases with
// negative exponents and the like give the NaN or infinity the arithmetic gives.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMatrix {

// A (m x k) times B (k x n), m x n. Inner dimensions that disagree throw std::logic_error
// "matrix multiplication: incompatible matrix dimensions: <m>x<k> and <r>x<n>". The operands
// are only read.
VORNA_EXPORT Matrix_d mtimes_d(Matrix_d& a, Matrix_d& b);
// A transposed times B: A (k x m), B (k x n), result m x n; the sizes in a mismatch message are
// those of A transposed and B.
VORNA_EXPORT Matrix_d mtimestransa_d(Matrix_d& a, Matrix_d& b);
// As mtimes_d, on copies.
VORNA_EXPORT Matrix_d mtimescpy_d(Matrix_d a, Matrix_d b);

// Element to the power p. The exponents 1 (exact copy), 2 (x*x) and 3 ((x*x)*x) never call a
// power function, so (-2)^3 is exactly -8.
VORNA_EXPORT Vector_d pow_d(const Vector_d& a, const double& p);
VORNA_EXPORT Matrix_d pow_d(const Matrix_d& a, const double& p);
// s to the power of each element; no exponent is special.
VORNA_EXPORT Vector_d pow_d(const double& s, const Vector_d& e);
VORNA_EXPORT Matrix_d pow_d(const double& s, const Matrix_d& e);
// Single precision (powf) apart from the special exponents 1, 2, 3.
VORNA_EXPORT Vector_f pow_f(const Vector_f& a, const float& p);
VORNA_EXPORT Matrix_f pow_f(const Matrix_f& a, const float& p);
// Complex power with a real exponent: p = 1 copies, p = 2 and 3 use complex products (so
// (-1 + 0i)^2 is exactly 1 - 0i); any other p goes through the scalar form.
VORNA_EXPORT Vector_c pow_c(const Vector_c& a, const double& p);
VORNA_EXPORT Matrix_c pow_c(const Matrix_c& a, const double& p);
// exp(p log z) with the principal logarithm; a positive real z uses the real power. At z = 0
// the logarithm is -infinity: 0^0 gives NaN + NaN i, 0^p for p < 0 gives +infinity + NaN i.
VORNA_EXPORT std::complex<double> pow_c(const std::complex<double>& z, const double& p);

} // namespace vornaMatrix
