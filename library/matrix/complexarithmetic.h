#pragma once
// Element-wise arithmetic on complex columns and matrices. Shapes follow the real forms: the
// FIRST container sizes the result and a second container that is too small raises
// std::out_of_range "Mat::operator(): index out of bounds". Products and quotients keep the
// infinities that the naive formulas lose (an infinite value times a nonzero value stays
// infinite; a nonzero value over zero is infinite), independent of compiler flags.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMatrix {

VORNA_EXPORT Vector_c times_c(const Vector_c& a, const Vector_c& b);
VORNA_EXPORT Matrix_c times_c(const Matrix_c& a, const Matrix_c& b);
VORNA_EXPORT Vector_c scalardivide_c(const Vector_c& a, const Vector_c& b);
VORNA_EXPORT Matrix_c scalardivide_c(const Matrix_c& a, const Matrix_c& b);

VORNA_EXPORT Vector_c times_c(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c times_c(const std::complex<double>& s, const Vector_c& a);
VORNA_EXPORT Matrix_c times_c(const Matrix_c& a, const std::complex<double>& s);
VORNA_EXPORT Matrix_c times_c(const std::complex<double>& s, const Matrix_c& a);
// a(i) / s
VORNA_EXPORT Vector_c scalardivide_c(const Vector_c& a, const std::complex<double>& s);
// s / a(i)
VORNA_EXPORT Vector_c scalardivide_c(const std::complex<double>& s, const Vector_c& a);
VORNA_EXPORT Matrix_c scalardivide_c(const Matrix_c& a, const std::complex<double>& s);
VORNA_EXPORT Matrix_c scalardivide_c(const std::complex<double>& s, const Matrix_c& a);

VORNA_EXPORT Vector_c plus_c(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c plus_c(const std::complex<double>& s, const Vector_c& a);
VORNA_EXPORT Vector_c minus_c(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c minus_c(const std::complex<double>& s, const Vector_c& a);

// Squared modulus re * re + im * im, without scaling (1e200 gives +infinity).
VORNA_EXPORT double timesconj_c(const std::complex<double>& z);
VORNA_EXPORT Vector_d timesconj_c(const Vector_c& a);
VORNA_EXPORT Matrix_d timesconj_c(const Matrix_c& a);

} // namespace vornaMatrix

VORNA_EXPORT Vector_c operator+(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c operator+(const std::complex<double>& s, const Vector_c& a);
VORNA_EXPORT Vector_c operator-(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c operator-(const std::complex<double>& s, const Vector_c& a);
