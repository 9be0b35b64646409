#pragma once
// Stability of digital filter denominators and the size of a filter.
//
// Polynomials are coefficient columns in ascending powers of z^-1: element 0 multiplies z^0.
// Stability (every root strictly inside the unit circle) is decided without root finding, from
// the reflection coefficients of repeated step-down recursion: stable when each has modulus < 1.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// The denominator [1, a1]: true when |a1| < 1 (NaN: false).
VORNA_EXPORT bool SignalUtilsIsFirstOrderStable(double a1);

// a without its leading and trailing zeros, normalised to a(0) = 1, then tested. One coefficient
// is stable; two are stable when |a(1)| < 1. Throws "All zeros in SignalUtilsIsStable!" when no
// coefficient differs from 0 (an empty a included).
VORNA_EXPORT bool SignalUtilsIsStable(Vector_d a);

// Stability by reflection coefficients; any failure on the way answers false. Only an empty a
// throws (std::out_of_range).
VORNA_EXPORT bool SignalUtilsIsPolystable(Vector_d a);

// The p reflection coefficients of a polynomial of p + 1 coefficients: k(p-1) is the last
// coefficient of a / a(0), k(j) the last of the polynomial stepped down to degree j + 1. efinal
// is the prediction error of degree p; r0 receives the zero-lag value Re e(0) / (1 - |k(0)|^2).
// Fewer than 2 coefficients: empty k and r0 = efinal. A zero a(0) throws
// "Signal error in  PolynomialReflectionCoefficients!".
VORNA_EXPORT Vector_c PolynomialReflectionCoefficients(double* r0, Vector_d a, double efinal);
VORNA_EXPORT Vector_c PolynomialReflectionCoefficients(Vector_d a, double efinal);

// One step-down of a monic polynomial a (n >= 3 coefficients; a(0) is taken as 1 and not read)
// to degree n - 2. k receives the removed reflection coefficient (the last of a), e the
// prediction error efinal / (1 - |k|^2) of the lower degree; a NaN efinal leaves e unchanged.
// k exactly 1 throws "Invalid parameter in LevinsonRecursion!"; fewer than 3 coefficients throw
// std::out_of_range.
VORNA_EXPORT Vector_c LevinsonRecursion(std::complex<double>* e, std::complex<double>* k,
                                        Vector_c a, std::complex<double> efinal);
VORNA_EXPORT Vector_c LevinsonRecursion(std::complex<double>* e, Vector_c a,
                                        std::complex<double> efinal);

// The "inf" norm (peak modulus of the frequency response on 1024 points of the half circle) or
// the "L2" norm (Euclidean length of the impulse response, decayed to tol; -1 gives 1e-8) of
// b / a. Kinds are compared exactly. Throws "Error in FilterNorm: filter is unstable!" for an
// IIR filter with an unstable a, "Numerical precision og filter is unstable!" when the L2 norm
// finds a root of a on or outside the unit circle, and "Error in FilterNorm: unknown norm kind!"
// for any other kind. A FIR filter (SignalUtilsIsFir) is b / a(0): an a(0) of 0 throws
// "Error in FilterNorm: a(0) is zero!", an empty a counts as [1].
VORNA_EXPORT double FilterNorm(Vector_d b, Vector_d a, vornaIo::vornaString kind, double tol);

} // namespace vornaMath
