#pragma once
// Forward-backward (zero-phase) filtering of one column: the phase shifts of the two passes
// cancel, the magnitude response applies twice, and the output has no delay against the input.

#include "vorna_export.h"

#include <armadillo>

namespace vornaMath {

// Both edges are extended by point reflection over 3 x order samples and each pass starts in the
// steady state of its first sample, so neither end shows a start-up transient. b and a are
// padded to one length and divided by a(0). Thrown texts: "First coefficient of A must be
// non-zero.", "Input data too short in FBFilterM: the signal needs more than 3 x (filter order)
// samples!", "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!",
// "Error in FBFilterM: lapack call dgesv_ failed!" (no steady state: a pole at z = 1).
// Order 0 raises armadillo's "Col::subvec(): indices out of bounds or incorrectly used", an
// empty x its "Mat::operator(): index out of bounds". x is not modified.
VORNA_EXPORT arma::Col<double> FBFilterM(arma::Col<double> b, arma::Col<double> a,
                                         arma::Col<double>& x);

// FBFilterM on every column of x (samples x channels) at once: the result equals FBFilterM(b, a,
// x.col(c)) in each column c bit for bit, at a fraction of the time, since the columns run side
// by side through the recursion. The same checks and texts as FBFilterM, made before anything
// is computed; zero columns pass once the filter is valid. x is not modified.
VORNA_EXPORT arma::Mat<double> FBFilterMColumns(arma::Col<double> b, arma::Col<double> a,
                                                const arma::Mat<double>& x);
// The same in place: x holds the result; on a thrown error x is untouched. Needs no second
// recording-sized matrix.
VORNA_EXPORT void FBFilterMColumnsInPlace(arma::Col<double> b, arma::Col<double> a,
                                          arma::Mat<double>& x);

// FBFilterM on every row of x (signals x samples, as the data matrices of a calculation hold
// them) in place: row r becomes FBFilterM(b, a, x.row(r).t()) bit for bit, with the checks and
// texts of FBFilterMColumnsInPlace for rows of x.n_cols samples; on a thrown error x is
// untouched. The signals of one sample lie side by side in memory, so they run through the
// recursion together without a transposed copy.
VORNA_EXPORT void FBFilterMRowsInPlace(arma::Col<double> b, arma::Col<double> a,
                                       arma::Mat<double>& x);

// The older form: reflects 3 x (max(len(b), len(a)) - 1) samples at each end (edge samples
// repeated), filters from rest with Filter forwards and backwards, and returns the middle part.
// On success x is replaced by the extended signal; b and a are not modified. A signal shorter
// than the extension throws "Input data too short in FBFilter!", an unstable denominator
// "Error in FBFilter: the filter is unstable (a pole lies outside the unit circle)!".
VORNA_EXPORT arma::Col<double> FBFilter(arma::Col<double>& b, arma::Col<double>& a,
                                        arma::Col<double>& x);

} // namespace vornaMath
