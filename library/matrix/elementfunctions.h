#pragma once
// Element-wise functions of real data and random columns and matrices. Each returns a new
// container of the argument's shape. No function raises for a value: outside a function's
// domain the result is NaN (log of a negative number, sqrt(-1), asin(2)); log(0) is -infinity.
// Float forms of the fdm functions widen each element to double and round the result back.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMatrix {

// Natural and base-10 logarithms; the float forms compute in float.
VORNA_EXPORT Vector_d log_d(const Vector_d& a);
VORNA_EXPORT Matrix_d log_d(const Matrix_d& a);
VORNA_EXPORT Vector_f log_f(const Vector_f& a);
VORNA_EXPORT Matrix_f log_f(const Matrix_f& a);
VORNA_EXPORT Vector_d log10_d(const Vector_d& a);
VORNA_EXPORT Matrix_d log10_d(const Matrix_d& a);
VORNA_EXPORT Vector_f log10_f(const Vector_f& a);
VORNA_EXPORT Matrix_f log10_f(const Matrix_f& a);

VORNA_EXPORT Vector_d exp_d(const Vector_d& a);
VORNA_EXPORT Matrix_d exp_d(const Matrix_d& a);
VORNA_EXPORT Vector_f exp_f(const Vector_f& a);
VORNA_EXPORT Matrix_f exp_f(const Matrix_f& a);

VORNA_EXPORT Vector_d sqrt_d(const Vector_d& a);
VORNA_EXPORT Matrix_d sqrt_d(const Matrix_d& a);
VORNA_EXPORT Vector_f sqrt_f(const Vector_f& a);
VORNA_EXPORT Matrix_f sqrt_f(const Matrix_f& a);

// Sign bit cleared: abs(-0.0) is +0.0, NaN stays NaN.
VORNA_EXPORT Vector_d abs_d(const Vector_d& a);
VORNA_EXPORT Matrix_d abs_d(const Matrix_d& a);
VORNA_EXPORT Vector_f abs_f(const Vector_f& a);
VORNA_EXPORT Matrix_f abs_f(const Matrix_f& a);

// Angles in radians.
VORNA_EXPORT Vector_d sin_d(const Vector_d& a);
VORNA_EXPORT Matrix_d sin_d(const Matrix_d& a);
VORNA_EXPORT Vector_d cos_d(const Vector_d& a);
VORNA_EXPORT Matrix_d cos_d(const Matrix_d& a);
VORNA_EXPORT Vector_d tan_d(const Vector_d& a);
VORNA_EXPORT Matrix_d tan_d(const Matrix_d& a);
VORNA_EXPORT Vector_f sin_f(const Vector_f& a);
VORNA_EXPORT Matrix_f sin_f(const Matrix_f& a);
VORNA_EXPORT Vector_f cos_f(const Vector_f& a);
VORNA_EXPORT Matrix_f cos_f(const Matrix_f& a);
VORNA_EXPORT Vector_f tan_f(const Vector_f& a);
VORNA_EXPORT Matrix_f tan_f(const Matrix_f& a);
VORNA_EXPORT Matrix_d tanh_d(const Matrix_d& a);

VORNA_EXPORT Vector_d asin_d(const Vector_d& a);
VORNA_EXPORT Matrix_d asin_d(const Matrix_d& a);
VORNA_EXPORT Vector_d acos_d(const Vector_d& a);
VORNA_EXPORT Matrix_d acos_d(const Matrix_d& a);
VORNA_EXPORT Vector_d atan_d(const Vector_d& a);
VORNA_EXPORT Matrix_d atan_d(const Matrix_d& a);
VORNA_EXPORT Vector_f asin_f(const Vector_f& a);
VORNA_EXPORT Matrix_f asin_f(const Matrix_f& a);
VORNA_EXPORT Vector_f acos_f(const Vector_f& a);
VORNA_EXPORT Matrix_f acos_f(const Matrix_f& a);
VORNA_EXPORT Vector_f atan_f(const Vector_f& a);
VORNA_EXPORT Matrix_f atan_f(const Matrix_f& a);

// Normalised sinc, sin(pi x) / (pi x), and 1 at x = 0.
VORNA_EXPORT double sinc_d(const double& x);
VORNA_EXPORT Vector_d sinc_d(const Vector_d& a);
VORNA_EXPORT Matrix_d sinc_d(const Matrix_d& a);

// 1 for x > 0, -1 for x < 0, +0.0 for either zero and for NaN.
VORNA_EXPORT double sign_d(const double& x);
VORNA_EXPORT Vector_d sign_d(const Vector_d& a);
VORNA_EXPORT Matrix_d sign_d(const Matrix_d& a);

// Roundings. A zero result keeps the sign of x (ceil_d(-0.3) is -0.0); |x| >= 2^52, infinities
// and NaN come back unchanged. round_d takes halves upward for both signs: 2.5 -> 3,
// -2.5 -> -2, -0.5 -> -0.0.
VORNA_EXPORT double fix_d(const double& x);
VORNA_EXPORT Vector_d fix_d(const Vector_d& a);
VORNA_EXPORT Matrix_d fix_d(const Matrix_d& a);
VORNA_EXPORT double round_d(const double& x);
VORNA_EXPORT Vector_d round_d(const Vector_d& a);
VORNA_EXPORT Matrix_d round_d(const Matrix_d& a);
VORNA_EXPORT double floor_d(const double& x);
VORNA_EXPORT Vector_d floor_d(const Vector_d& a);
VORNA_EXPORT Matrix_d floor_d(const Matrix_d& a);
VORNA_EXPORT double ceil_d(const double& x);
VORNA_EXPORT Vector_d ceil_d(const Vector_d& a);
VORNA_EXPORT Matrix_d ceil_d(const Matrix_d& a);

// Remainder after division truncated toward zero (sign of a) and modulus after floored
// division (sign of b). A zero or infinite divisor, an infinite dividend or a NaN gives NaN.
// The column forms divide each element by the scalar, or the scalar by each element.
VORNA_EXPORT double rem(const double& a, const double& b);
VORNA_EXPORT Vector_d rem(const Vector_d& a, const double& b);
VORNA_EXPORT Vector_d rem(const double& a, const Vector_d& b);
VORNA_EXPORT double mod(const double& a, const double& b);
VORNA_EXPORT Vector_d mod(const Vector_d& a, const double& b);
VORNA_EXPORT Vector_d mod(const double& a, const Vector_d& b);

// The sine integral Si(x), the integral of sin(t)/t from 0 to x; Si(+-infinity) = +-pi/2.
VORNA_EXPORT double sineint_d(const double& x);
VORNA_EXPORT Vector_d sineint_d(const Vector_d& a);
VORNA_EXPORT Matrix_d sineint_d(const Matrix_d& a);

// Values k / 32767 for k drawn uniformly from 0..32767, so both 0 and 1 occur. Matrices are
// filled row by row. Every call reseeds the calling thread's generator (vornaSys::random15)
// from the clock and a process-wide call counter: calls within one second still differ, and the
// thread's earlier sequence does not continue afterwards. A negative size throws
// std::logic_error.
VORNA_EXPORT Vector_d rand(int n);
VORNA_EXPORT Matrix_d rand(int rows, int cols);
VORNA_EXPORT Vector_f randf(int n);
VORNA_EXPORT Matrix_f randf(int rows, int cols);

} // namespace vornaMatrix
