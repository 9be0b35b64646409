#pragma once
// Element-wise functions of complex data. Each returns a new container of the argument's shape;
// abs_c, real and imag give real results. No function raises for a value. arg z is
// atan2(y, x) in [-pi, pi]: the sign of a zero imaginary part picks the side of the negative
// real axis (log_c(-1 + 0i) = pi i, log_c(-1 - 0i) = -pi i).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMatrix {

// ln|z| + i arg z; log_c(0) is -infinity + 0i. The modulus neither overflows nor underflows
// for finite parts (|1e200| is 1e200).
VORNA_EXPORT std::complex<double> log_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c log_c(const Vector_c& a);
VORNA_EXPORT Matrix_c log_c(const Matrix_c& a);
// log_c(z) / ln 10 in both parts.
VORNA_EXPORT std::complex<double> log10_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c log10_c(const Vector_c& a);
VORNA_EXPORT Matrix_c log10_c(const Matrix_c& a);

// e^x cos y + i e^x sin y; e^(+infinity + 0i) has a NaN imaginary part (infinity times 0).
VORNA_EXPORT std::complex<double> exp_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c exp_c(const Vector_c& a);
VORNA_EXPORT Matrix_c exp_c(const Matrix_c& a);

// Principal square root, sine and cosine of the C library.
VORNA_EXPORT Vector_c sqrt_c(const Vector_c& a);
VORNA_EXPORT Matrix_c sqrt_c(const Matrix_c& a);
VORNA_EXPORT std::complex<double> sin_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c sin_c(const Vector_c& a);
VORNA_EXPORT Matrix_c sin_c(const Matrix_c& a);
VORNA_EXPORT Vector_c cos_c(const Vector_c& a);
VORNA_EXPORT Matrix_c cos_c(const Matrix_c& a);

// Modulus |z|, and z / |z| (NaN + NaN i at 0). Neither overflows nor underflows for finite parts.
VORNA_EXPORT double abs_c(const std::complex<double>& z);
VORNA_EXPORT Vector_d abs_c(const Vector_c& a);
VORNA_EXPORT Matrix_d abs_c(const Matrix_c& a);
VORNA_EXPORT std::complex<double> sign_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c sign_c(const Vector_c& a);
VORNA_EXPORT Matrix_c sign_c(const Matrix_c& a);

// asin z = -i log(i z + sqrt(1 - z^2)), acos z = -i log(z + i sqrt(1 - z^2)),
// atan z = (i/2) log((i + z) / (i - z)), with the principal log and sqrt. On the branch cuts
// these formulas decide the side (asin_c(2) = pi/2 - 1.3170i, acos_c(2) = +1.3170i), which
// may differ from the C library's casin/cacos/catan.
VORNA_EXPORT std::complex<double> asin_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c asin_c(const Vector_c& a);
VORNA_EXPORT Matrix_c asin_c(const Matrix_c& a);
VORNA_EXPORT std::complex<double> acos_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c acos_c(const Vector_c& a);
VORNA_EXPORT Matrix_c acos_c(const Matrix_c& a);
VORNA_EXPORT std::complex<double> atan_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c atan_c(const Vector_c& a);
VORNA_EXPORT Matrix_c atan_c(const Matrix_c& a);

// The exponential integral E1(z), principal branch. On the negative real axis the sign of a
// zero imaginary part picks the side from x = -38 up (E1(-1 + 0i) = -1.8951 - pi i,
// E1(-1 - 0i) = -1.8951 + pi i); further out both zeros give the -pi i side. E1(0) is
// +infinity; a NaN part gives NaN + NaN i. Relative accuracy about 1e-12.
VORNA_EXPORT std::complex<double> expint_c(const std::complex<double>& z);
VORNA_EXPORT Vector_c expint_c(const Vector_c& a);
VORNA_EXPORT Matrix_c expint_c(const Matrix_c& a);

VORNA_EXPORT double real(const std::complex<double>& z);
VORNA_EXPORT Vector_d real(const Vector_c& a);
VORNA_EXPORT Matrix_d real(const Matrix_c& a);
VORNA_EXPORT double imag(const std::complex<double>& z);
VORNA_EXPORT Vector_d imag(const Vector_c& a);
VORNA_EXPORT Matrix_d imag(const Matrix_c& a);
// Conjugate, element-wise (no transposition); trans_c of a scalar is its conjugate.
VORNA_EXPORT Vector_c conj(const Vector_c& a);
VORNA_EXPORT Matrix_c conj(const Matrix_c& a);
VORNA_EXPORT std::complex<double> trans_c(const std::complex<double>& z);

} // namespace vornaMatrix
