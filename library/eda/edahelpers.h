#pragma once
// Index, divisor and error helpers of the decomposition: time-to-sample lookups on a rising time
// axis, the divisors of a sample rate, and the error measures the analyses combine into their
// criteria. Positions are 0-based.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace EdaDecomp {

struct EdaDecompDataset;

// Position of the sample of the rising axis t nearest to `time` (a tie goes to the later
// sample); *out receives t there. An empty t, a NaN time or an all-NaN t throws
// "Bad time vector in TimeIdx!".
VORNA_EXPORT int TimeIdx(double* out, arma::Col<double> t, double time);

// The positions from the sample nearest t1 to the one nearest t2, empty when that runs
// backwards. No length limit.
VORNA_EXPORT arma::Col<double> SubrangeIdx(arma::Col<double> t, double t1, double t2);

// Sum over the runs of samples with |x| > threshold of (run length in s)^exponent, per second
// of signal; 0 without a run.
VORNA_EXPORT double SuccNZ(const arma::Col<double>& signal, const double& threshold,
                           const double& exponent, const double& sr);

// The divisors of x strictly between 1 and x, ascending; empty for a prime or x < 4.
VORNA_EXPORT arma::Col<double> divisors(double x);

// All non-empty subsets of v by position: the singles in order, then the pairs, ...
VORNA_EXPORT std::vector<arma::Col<double>> powerset(arma::Col<double> v);

// "MSE", "RMSE", "adjR2" (with npar fitted parameters) or "Chi2" (SSE over the data set's
// measurementError) of the fit to the data. Any other type throws
// "FitError: unknown error type.".
VORNA_EXPORT double FitError(EdaDecompDataset* dataset, const arma::Col<double>& data,
                             const arma::Col<double>& fit, const int& npar,
                             const vornaIo::vornaString& type);

// Mean cost of the samples against bounds (lo, hi): 0 at zero, rising linearly to 1 at either
// bound, 1 beyond.
VORNA_EXPORT double DevError(const arma::Col<double>& signal, const arma::Col<double>& bounds);

} // namespace EdaDecomp
