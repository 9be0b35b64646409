#pragma once
// Numeric kernels of the skin-conductance decomposition: the Bateman impulse response, its
// Gauss-blurred area-normalised form, edge-padded smoothing, non-negative long division, and a
// fast polynomial division for long divisors. Times in s; positions 0-based.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

namespace EdaDecomp {

// The bi-exponential response amplitude * (exp(-x/tau2) - exp(-x/tau1)) scaled so that its peak
// equals the amplitude, at x = t - onset for t > onset (0 elsewhere). An amplitude of 0 or below
// gives the normalised form, whose area is one sample period. tau1 = 0 gives a single
// exponential. Throws "tau1 or tau2 < 0!" or "tau1 == tau2!".
VORNA_EXPORT arma::Col<double> Bateman(arma::Col<double> t, double onset, double amplitude,
                                       double tau1, double tau2);

// The normalised Bateman response blurred by a Gaussian of width sigma (s) whose peak is the
// amplitude; sigma <= 0, or fewer than two samples (no spacing to take a rate from), gives the
// unblurred normalised response.
VORNA_EXPORT arma::Col<double> BatemanGauss(arma::Col<double> t, double onset, double amplitude,
                                            double tau1, double tau2, double sigma);

// The signal convolved with a normalised window of 2 * floor(width / 2) + 1 samples ("hamming",
// "mean", "gauss" or "expl"), the ends padded with the edge values; same length as the signal.
// A width below 2 (a one-sample window) returns the signal unchanged. Any other type throws
// "Unknown type".
VORNA_EXPORT arma::Col<double> Smooth(const arma::Col<double>& signal, const int& width,
                                      const vornaIo::vornaString& type);

// Non-negative long division of a by b (b at least as long as a): each step takes the largest
// multiple of b, shifted to position i, that drives no remaining sample below zero.
// a = Convolute(q, b) over a's length + remainder; q has a's length and is never negative.
// With a finite dividend and a divisor within (0, 1] (a normalised response) each step touches
// only the samples whose value its subtraction changes, which makes the cost linear in a's
// length; the results are those of LongDivDirect bit for bit.
VORNA_EXPORT arma::Col<double> LongDiv(arma::Col<double>* remainder, const arma::Col<double>& a,
                                       const arma::Col<double>& b);

namespace detail {

// The division as defined: every step with a positive quotient subtracts the shifted divisor
// from the whole rest of the remainder (steps x length).
VORNA_EXPORT arma::Col<double>
LongDivDirect(arma::Col<double>* remainder, const arma::Col<double>& a, const arma::Col<double>& b);

// Polynomial division y / a with vornaMath::Deconvolute's results (quotient of ny - na + 1
// samples; remainder of ny samples, zero over the quotient's range), the quotient solved by
// halves with the earlier half's contribution to the later one added by FFT convolution: the
// direct recursion costs na multiply-adds per sample, which dominates the decomposition of
// long recordings. Short or non-finite input goes to vornaMath::Deconvolute.
VORNA_EXPORT arma::Col<double> FastDeconvolute(arma::Col<double>* remainder,
                                               const arma::Col<double>& y,
                                               const arma::Col<double>& a);

} // namespace detail

} // namespace EdaDecomp
