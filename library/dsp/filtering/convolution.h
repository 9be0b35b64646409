#pragma once
// Column operations built on the direct-form and zero-phase filters: full convolution,
// polynomial division, linear interpolation and decimation by an integer factor, and a
// zero-phase moving average.

#include "vorna_export.h"

#include "core/vornastring.h"

#include <armadillo>

namespace vornaMath {

// Full linear convolution: len(u) + len(v) - 1 values (the product of the two polynomials).
// Long finite inputs are convolved by FFT, which agrees with the direct sum to rounding.
VORNA_EXPORT arma::Col<double> Convolute(const arma::Col<double>& u, const arma::Col<double>& v);

// Polynomial division y / a (highest power first): returns the quotient q, *r the remainder, so
// that y = Convolute(a, q) + r. a(0) = 0 throws "First coefficient of A must be non-zero.".
VORNA_EXPORT arma::Col<double> Deconvolute(arma::Col<double>* r, const arma::Col<double>& y,
                                           const arma::Col<double>& a);

// k x len(x) samples: each sample followed by k - 1 linear steps towards the next one; the last
// sample is followed by k - 1 NaN values (nothing to interpolate towards).
VORNA_EXPORT arma::Col<double> Interpolate(arma::Col<double> x, int k);

// method "step": every k-th sample from the first (ceil(len / k) values); "mean": the means of
// consecutive blocks of k samples, an incomplete last block dropped; any other text (compared
// exactly): an empty column. k below 1 throws "Decimate: the factor must be at least 1.".
VORNA_EXPORT arma::Col<double> Decimate(arma::Col<double> x, int k, vornaIo::vornaString method);

// Zero-phase moving average of window n (n >= 2): effectively triangular weights over 2n - 1
// samples centred on each sample; the ends are extended by repeating the edge samples.
VORNA_EXPORT arma::Col<double> MovingAverage(const arma::Col<double>& x, int n);

} // namespace vornaMath
