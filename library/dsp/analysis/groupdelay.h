#pragma once
// Group delay of a digital filter b / a in samples, on n points w_k = s k / n of the half circle
// (s = pi, default) or the whole circle (s = 2 pi), and the linear-phase test. FIR filters use a
// transform method (exact constant delay for linear-phase filters); all others add the
// closed-form delays of their second-order sections' numerators and subtract those of their
// denominators.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// n group delays (samples). opt "whole" selects the whole circle, any other text the half
// circle. fs (-1: normalised) and f do not change the result.
VORNA_EXPORT Vector_d FilterGroupDelay(Vector_d b, Vector_d a, int n, double fs, Vector_d f,
                                       vornaIo::vornaString opt);

// Transform method; w receives the grid. fs and normalised are not read.
VORNA_EXPORT Vector_d GroupDelay1(Vector_d* w, Vector_d b, Vector_d a, int n, double fs,
                                  bool normalised, bool whole);

// Second-order-section method; w receives the grid. fs and normalised are not read.
VORNA_EXPORT Vector_d GroupDelay2(Vector_d* w, Vector_d b, Vector_d a, int n, double fs,
                                  bool normalised, bool whole);

// scale x the group delay of q0 + q1 z^-1 + q2 z^-2 (q at least 3 complex coefficients) at the
// frequencies whose cos w, sin w, cos 2w and sin 2w are given.
VORNA_EXPORT Vector_d GrpSection(Vector_c q, double scale, Vector_d cosw, Vector_d sinw,
                                 Vector_d cos2w, Vector_d sin2w);

// FIR: whether b is symmetric or antisymmetric within tol. Stable IIR: false. Unstable IIR: b
// and a both symmetric or antisymmetric.
VORNA_EXPORT bool SignalUtilsIsLinPhase(Vector_d b, Vector_d a, double tol);

// x (leading and trailing zeros removed) symmetric or antisymmetric within tol (NaN:
// eps^(2/3)); a single element is linear phase.
VORNA_EXPORT bool SignalUtilsDetermineIfLinPhase(Vector_d x, double tol);

} // namespace vornaMath
