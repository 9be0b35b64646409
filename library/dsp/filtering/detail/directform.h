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

// One kernel pass over n contiguous samples (any n: longer runs are cut into pieces whose state
// is chained). z holds `order` values in and out; y may equal x.
void pass(const Prepared& p, bool reverse, const double* x, arma::uword n, const double* a,
          const double* b, double* z, double* y, int option);

} // namespace vornaMath::directform
