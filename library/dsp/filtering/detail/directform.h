#pragma once
// Shared steps of the direct-form filters, inside the library only: coefficient preparation and
// the platform kernel passes over raw arrays (so callers chain states without copying signals).

#include <armadillo>

namespace vornaMath::directform {

struct Prepared {
  int order = 0;    // max(len(b), len(a)) - 1
  bool fir = false; // the caller's a was (1, 0, ..., 0) exactly: no feedback terms to compute
};

// Pads the shorter of b and a with trailing zeros and divides both by a(0) unless it is 1.
// Both empty: armadillo's index error; a(0) = 0: the text "First coefficient of A must be
// non-zero.".
Prepared prepare(arma::Col<double>& b, arma::Col<double>& a);

// The library's own loop (not the platform kernel) over prepared coefficients, from the state z
// (exactly `order` values, updated); recursive false skips the a terms. y may be x itself.
void ownLoop(const arma::Col<double>& b, const arma::Col<double>& a, bool recursive,
             const arma::Col<double>& x, arma::Col<double>& z, arma::Col<double>& y);

// Throws `message` (a literal) when a pole of a lies beyond the unit circle (detail/polecheck.h);
// FIR filters pass.
void requireStable(const Prepared& p, const arma::Col<double>& a, const char* message);

// FilterM(zf, b, a, x, -1) and Filter(b, a, x) from rest without the stability guard, for
// callers that run a recursion over a finite input on purpose: polynomial division, and the
// impulse response of any design (an unstable one included, so that it can be shown).
arma::Col<double> unguardedFilterM(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                                   const arma::Col<double>& x);
arma::Col<double> unguardedFilter(const arma::Col<double>& b, const arma::Col<double>& a,
                                  const arma::Col<double>& x);

// The texts of requireStable, one per entry point.
#define VORNA_UNSTABLE_FILTER_TEXT(function)                                                       \
  "Error in " function ": the filter is unstable (a pole lies outside the unit circle)!"

// One kernel pass over n contiguous samples (any n: longer runs are cut into pieces whose state
// is chained). z holds `order` values in and out; y may equal x.
void pass(const Prepared& p, bool reverse, const double* x, arma::uword n, const double* a,
          const double* b, double* z, double* y, int option);

} // namespace vornaMath::directform
