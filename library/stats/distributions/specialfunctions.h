#pragma once
// Special functions behind the probability distributions: ln Gamma, ln Beta, the regularised
// incomplete gamma and beta functions, the error function family and its inverse, and small
// scalar helpers. Invalid arguments give NaN or an infinity; only GammaIncomplete throws.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// ln Gamma(x) for x >= 0 (Cody's rational approximations); 0 for x < 0 and NaN, +inf at 0.
VORNA_EXPORT double GammaLog(double x);
VORNA_EXPORT arma::Mat<double> GammaLog(arma::Mat<double> m);
VORNA_EXPORT arma::Col<double> GammaLog(arma::Col<double> v);

// ln B(a, b) = GammaLog(a) + GammaLog(b) - GammaLog(a + b).
VORNA_EXPORT double BetaLog(double a, double b);

// The continued fraction of I_x(a, b); NaN when 1000 steps do not converge.
VORNA_EXPORT double BetaCoreFunction(double x, double a, double b);

// The regularised incomplete beta function I_x(a, b). Where the continued fraction fails, a
// normal (or, near x = 1, gamma) approximation takes its place. NaN for x outside [0, 1] or
// a, b not positive.
VORNA_EXPORT double BetaIncomplete(double x, double a, double b);

// The regularised incomplete gamma function: P(a, x) when `tail` is exactly "lower", otherwise
// Q(a, x) = 1 - P(a, x). Throws "A must be non-negative." for a < 0. Shapes above 2^20 use a
// normal approximation.
VORNA_EXPORT double GammaIncomplete(double x, double a, vornaIo::vornaString tail);

// kind 0: erf(x); kind 1: erfc(x); kind 2: erfc(x) * exp(x^2) (Cody's approximations).
VORNA_EXPORT double ErrorFcnCore(double x, int kind);

// erfc(x).
VORNA_EXPORT double ErrorFcn(double x);

// The x with erfc(x) = y for 0 <= y <= 2 (+inf at 0, -inf at 2); NaN outside.
VORNA_EXPORT double ErrorInvFcn(double y);

// ln(1 + x), accurate for small x.
VORNA_EXPORT double log1p(double x);

// x rounded toward zero, keeping the sign (fix(-0.5) is -0.0).
VORNA_EXPORT double fix(double x);

// n! as a double; a negative n comes back unchanged.
VORNA_EXPORT double factorial(int n);

} // namespace vornaMath

namespace vornaMatrix {

// n! / ((n - k)! k!) from factorials in double precision: +inf or NaN once n exceeds 170.
VORNA_EXPORT double nchoosek(int n, int k);

} // namespace vornaMatrix
