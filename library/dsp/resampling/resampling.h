#pragma once
// Rational-factor polyphase resampling of real signals and the small number theory it needs:
// continued-fraction approximation, primes, prime factors and the largest small FIR stage
// factor. Lengths are computed in 64-bit integers (an hour at 2000 Hz times p = 1017 exceeds
// the 32-bit range).

#include "vorna_export.h"

#include <armadillo>

namespace vornaMath {

// x resampled by p/q: ceil(len(x) p'/q') samples, p'/q' being p/q in lowest terms. With h empty
// the filter is p' x (least-squares low-pass, cut-off 1/max(p', q') of Nyquist, 2 N max(p', q')
// + 1 taps) times a Kaiser window of parameter beta; N = 0 means 10, N < 0 a zero-order hold of
// p' ones. A non-empty h is used as it is. *h_out receives the filter used ((1) when p'/q' is 1).
// p or q below 1 throws "Resample: P must be a positive integer." / "... Q ...".
VORNA_EXPORT arma::Col<double> Resample(arma::Col<double>* h_out, const arma::Col<double>& x, int p,
                                        int q, int N, double beta, arma::Col<double> h);
VORNA_EXPORT arma::Col<double> Resample(const arma::Col<double>& x, int p, int q, int N,
                                        double beta, arma::Col<double> h);

// Resample with N = 10 and beta = 5, the signal first continued at both ends by its point
// reflection over the filter's half-length (about the level of a least-squares line through the
// end's samples), so that the ends keep the signal's level and slope instead of the filter's
// start-up against zeros. Each phase of the filter (its taps k, k + p', k + 2 p', ...) is scaled
// to sum to one, so that the weights of every output sample sum to one and a constant keeps its
// value (the windowed design alone passes it 0.03 to 0.1 % low, by a different amount per
// phase). The result has the same length and, away from the ends, the samples Resample gives
// with that scaled filter.
VORNA_EXPORT arma::Col<double> ResampleM(const arma::Col<double>& x, int p, int q);

// Upsample by p (p - 1 zeros after each sample), filter with h, keep every q-th sample from the
// first; only the kept samples are computed. Length ceil(((len(x) - 1) p + len(h)) / q). The last
// argument is not used. p or q below 1 throws "UpFirDn: P and Q must be positive integers.".
VORNA_EXPORT arma::Col<double> UpFirDn(const arma::Col<double>& x, const arma::Col<double>& h,
                                       int p, int q, int);

// Continued-fraction approximation of x: returns the numerator, *den the denominator, once
// |num/den - x| <= max(tol, 2^-52); tol = -1 means 1e-6 x. x must be finite and the result must
// fit an int (thrown texts "rat: x must be a finite number." and "rat: the approximation does
// not fit an int.").
VORNA_EXPORT int rat(int* den, double x, double tol);

// x interpolated (new_rate a multiple of old_rate) or step-decimated (old_rate a multiple of
// new_rate); otherwise interpolated by new/g and step-decimated by old/g with g the greatest
// common divisor of the rates. Rates without a common divisor throw "Failed to resample signal:
// uneven old/new samplerate ratio.", rates below 1 "SimpleResample: the sample rates must be
// positive.".
VORNA_EXPORT arma::Col<double> SimpleResample(arma::Col<double> x, int old_rate, int new_rate);

// All primes <= n, ascending; empty below 2.
VORNA_EXPORT arma::Col<double> primes(int n);

// Prime factors of n with multiplicity, ascending. 1 < n < 4 gives (n), n = 1 gives (1) and
// 0 <= n < 1 an empty column. n above 2^32 throws "The maximum value of n allowed is 2^32.", a
// negative or NaN n "factor: n must not be negative.".
VORNA_EXPORT arma::Col<double> factor(double n);

// The largest product below 11 of a run of consecutive prime factors of n, or the smallest
// prime factor when that is already 11 or more (12 = 2 2 3 gives 6; 13 gives 13).
VORNA_EXPORT int MaxFIRfactor(int n);

} // namespace vornaMath
