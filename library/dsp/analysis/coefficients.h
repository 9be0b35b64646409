#pragma once
// Small tests and normalisations on filter coefficient columns (b numerator, a denominator,
// element k multiplying z^-k). Non-zero means != 0.0, so a NaN counts as non-zero.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// True when a has no non-zero element after position 0 (empty, all zero or a single leading
// coefficient). b is not looked at.
VORNA_EXPORT bool SignalUtilsIsFir(Vector_d b, Vector_d a);

// x without its leading and trailing zeros; [0] when the largest magnitude (NaN skipped) is 0.
// An empty x comes back empty.
VORNA_EXPORT Vector_d SignalUtilsRemoveZeros(Vector_d x);

// "symmetric", "antisymmetric" or "none": max|b - flip(b)| <= tol, else max|b + flip(b)| <= tol.
// tol = -1 means eps^(2/3).
VORNA_EXPORT vornaIo::vornaString SignalUtilsSymmetryTest(Vector_d b, bool removeZeros, double tol);

// Brings b and a to one length and drops the zeros after the last position at which either is
// non-zero. nb and na receive the last non-zero positions minus one (nb = 0 for an all-zero b;
// na is left as the caller set it for an all-zero a). Returns b, aOut receives a.
VORNA_EXPORT Vector_d EqTfLength(Vector_d* aOut, int* nb, int* na, Vector_d b, Vector_d a);
// The same without the positions; an all-zero a is kept at the common length.
VORNA_EXPORT Vector_d EqTfLength(Vector_d* aOut, Vector_d b, Vector_d a);

} // namespace vornaMath
