#pragma once
// Filtering of complex-valued signals by a rational transfer function b/a with complex
// coefficients, in transposed direct form II with an explicit state of n - 1 values,
// n = max(len(b), len(a)). The shorter of b and a is padded with zeros and both are divided by
// a(0); a(0) = 0 throws "First coefficient of A must be non-zero.", a given state of any other
// length than n - 1 throws, and both coefficient columns empty raise armadillo's index error.
// With n = 1 the output is b(0)/a(0) times x and no final state is written. A pole more than 1e-9
// outside the unit circle throws "Error in CFilterM|CFilterMR|CFBFilterM: the filter is unstable
// (a pole lies outside the unit circle)!" before the signal is read.
//   CFilterM  - samples from first to last;
//   CFilterMR - samples from last to first: y[k] still belongs to x[k], and the final state is
//               the one after x[0] (the state for continuing with the preceding samples).
// `option` is handed to the FIR kernels unchanged (callers pass -1).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaFileTypes {
class vornaFilterSet;
}

namespace vornaMath {

// Initial state zi, final state written to *zf.
VORNA_EXPORT Vector_c CFilterM(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, Vector_c zi,
                               int option);
// Initial state zi (not changed), final state dropped.
VORNA_EXPORT Vector_c CFilterM(Vector_c b, Vector_c a, const Vector_c& x, Vector_c& zi, int option);
// Zero initial state, final state dropped.
VORNA_EXPORT Vector_c CFilterM(Vector_c b, Vector_c a, const Vector_c& x, int option);
// Zero initial state; *zf is resized to n - 1 values and receives the final state.
VORNA_EXPORT Vector_c CFilterM(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x, int option);

VORNA_EXPORT Vector_c CFilterMR(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x,
                                Vector_c zi, int option);
VORNA_EXPORT Vector_c CFilterMR(Vector_c b, Vector_c a, const Vector_c& x, Vector_c& zi,
                                int option);
VORNA_EXPORT Vector_c CFilterMR(Vector_c b, Vector_c a, const Vector_c& x, int option);
VORNA_EXPORT Vector_c CFilterMR(Vector_c* zf, Vector_c b, Vector_c a, const Vector_c& x,
                                int option);

// Zero-phase filtering: forwards, then backwards, each pass started in the steady state of its
// first sample, with both edges extended by point reflection over 3 x (n - 1) samples. The
// result is as long as x; x is not changed. Thrown texts besides those above: "Input data too
// short in CFBFilterM: the signal needs more than 3 x (filter order) samples!" and "Error in
// FBFilterM: lapack call dgesv_ failed!" (no steady state: a pole at z = 1). Order 0 raises
// armadillo's "Col::subvec(): indices out of bounds or incorrectly used".
VORNA_EXPORT Vector_c CFBFilterM(Vector_c b, Vector_c a, Vector_c& x);

// Filter entry point for matrices that leaves both matrices as they are.
VORNA_EXPORT void TempFilt(arma::Mat<double>& data, arma::Mat<double>& result,
                           vornaFileTypes::vornaFilterSet filter);

} // namespace vornaMath
