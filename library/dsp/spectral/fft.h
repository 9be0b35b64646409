#pragma once
// Discrete Fourier transform of real columns and its inverse, phase angles and phase
// unwrapping. Convention, N the transform length: X[k] = sum_j x[j] exp(-2 pi i j k / N),
// unscaled, all N bins; the inverse carries the 1/N.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <valarray>

namespace vornaMath {

// The exponent p with 2^(p-1) < |x| <= 2^p; 0 for x = 0, INT_MIN for a NaN or infinite x.
VORNA_EXPORT int nextpow2(double x);

// atan2(imag, real) in radians, element by element.
VORNA_EXPORT double angle(std::complex<double> z);
VORNA_EXPORT Vector_d angle(Vector_c z);
VORNA_EXPORT Matrix_d angle(Matrix_c z);

// In-place forward transform (unscaled) and inverse (scaled by 1/N) of any length; a length of
// 0 or 1 is left as it is.
VORNA_EXPORT void vorna_fft(std::valarray<std::complex<double>>& x);
VORNA_EXPORT void vorna_ifft(std::valarray<std::complex<double>>& x);

// Forward transform of x zero-padded or cut to nfft points; nfft = -1 takes the next power of
// two at or above the length of x (1 for an empty x). own selects the library's transform,
// otherwise the outside real-input routine. nOut receives the length used. A length below -1
// gives an empty spectrum on the own path.
VORNA_EXPORT Vector_c fft(int* nOut, const Vector_d& x, const int& nfft, bool own = true);
VORNA_EXPORT Vector_c fft(const Vector_d& x, const int& nfft, bool own = true);

// Real part of the inverse transform of X padded or cut to nfft bins, as fft above.
VORNA_EXPORT Vector_d ifft(int* nOut, const Vector_c& X, const int& nfft, bool own = true);
VORNA_EXPORT Vector_d ifft(const Vector_c& X, const int& nfft, bool own = true);

// Phase unwrapping: jumps of at least tol (radians) between neighbours are moved by multiples
// of 2 pi so that no step exceeds pi; the first value stays. The matrix form unwraps each
// column on its own; the scalar form returns p.
VORNA_EXPORT double unwrap(double p, double tol);
VORNA_EXPORT Vector_d unwrap(Vector_d p, double tol);
VORNA_EXPORT Matrix_d unwrap(Matrix_d P, double tol);

// Unwrapped phase of a response h on the frequencies w: the part at negative frequencies is
// unwrapped from the frequency nearest zero downwards, the rest upwards on its own.
VORNA_EXPORT Vector_d UnwrapPhase(Vector_c h, Vector_d w);

} // namespace vornaMath
