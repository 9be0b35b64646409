#pragma once
// Impulse response of a digital filter b / a and an estimate of how many samples it needs:
// FIR filters their length, unstable filters until the largest pole has grown by 10^6, stable
// filters until the dominant pole (scaled by its multiplicity) has decayed to a tolerance, and
// at least 5 periods of any pole on the unit circle.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMath {

// n samples of the response to a unit impulse (zero initial state); t receives the sample times
// 0, 1/fs, ..., (n-1)/fs (s when fs is in Hz). n = -1 takes 6 x FilterImpulseResponseLength at
// tolerance 5e-5 (throws when that exceeds the int range); fs = -1 means 1.
VORNA_EXPORT Vector_d FilterImpulseResponse(Vector_d* t, Vector_d b, Vector_d a, int n, double fs);

// Estimated response length in samples, never below len(b) + len(a) - 1; len(b) when a is
// [1, 0, ...]. tol is the level a stable response must decay to. An empty a throws
// std::out_of_range. Lengths beyond the int range are clamped to it.
VORNA_EXPORT int FilterImpulseResponseLength(Vector_d b, Vector_d a, double tol);

// Length for poles none of which lies beyond magnitude 1.0001; delay is the position of the
// first non-zero numerator coefficient minus 1. Without any pole the result is 0.
VORNA_EXPORT int FilterImpulseResponseLengthStable(Vector_c poles, double tol, int delay);

// trunc(6 / log10(rho)), rho the largest pole magnitude above 1.
VORNA_EXPORT int FilterImpulseResponseLengthUnstable(Vector_c poles);

// The multiplicity count of the pole at output place index of PolesMultiplicities (reordered).
VORNA_EXPORT double Multiplicity(Vector_c poles, int index, double tol);

// Groups poles that lie within tol x |reference| of each other (within tol when some pole is
// 0): each group of k poles gets the multiplicities 1..k in consecutive output places, and
// positions (resized and overwritten) receives the input position of the pole at each place.
// With reorder the poles are first sorted by decreasing magnitude (stable). The reference of a
// group always belongs to it, so a tolerance <= 0 or NaN poles still end the grouping.
VORNA_EXPORT Vector_d PolesMultiplicities(std::vector<int>* positions, Vector_c poles, double tol,
                                          bool reorder);

} // namespace vornaMath
