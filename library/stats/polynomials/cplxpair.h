#pragma once
// Ordering of complex values into complex-conjugate pairs followed by the real values, as the
// filter design wants its zeros and poles before building sections. `tol` is relative: a value
// v is real when |Im v| <= tol |v|; two values pair when their real parts and their opposite
// imaginary parts agree within tol times their modulus. tol = 0 accepts exact values only.
//
// Complex result: pairs first, each as (v, conj(v)) with Im v > 0, the partner replaced by the
// exact conjugate; pairs grouped by equal real part, groups by ascending real part, pairs in a
// group by descending imaginary part; then the real values ascending with imaginary part 0.
// Values that cannot be paired throw "Cplxpair: complex values cannot be paired!". Matrices are
// processed column by column; a failure in any column ends the call. The real forms sort
// ascending and ignore tol.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

VORNA_EXPORT Vector_d Cplxpair(Vector_d x, double tol);
VORNA_EXPORT Matrix_d Cplxpair(Matrix_d x, double tol);
VORNA_EXPORT Vector_c Cplxpair(Vector_c x, double tol);
VORNA_EXPORT Matrix_c Cplxpair(Matrix_c x, double tol);

} // namespace vornaMath
