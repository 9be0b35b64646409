#pragma once
// FIR order check of the least-squares design and the Kaiser-window order estimate.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// The order to design with: N itself, or N + 1 when N is odd, the last band edge fEnd is the
// Nyquist frequency (exactly 1) and the last desired amplitude is non-zero (a symmetric filter
// of even length has a zero there). N < 1 sets msg->narrow to "Filter order must be a real,
// positive integer." and returns N; msg->narrow is cleared otherwise. `flag` is not consulted.
// An empty A throws std::out_of_range.
VORNA_EXPORT int FirChk(vornaIo::vornaString* msg, int N, double fEnd, Vector_d A, int flag);

// Kaiser's order and beta estimates for a transition from e1(0) to e2(0) (same units as fs), a
// pass-band ripple rp and a stop-band attenuation rs (both dB). Only kind 1 with the window name
// "kaiser" (case-sensitive) estimates: it writes *beta = (beta), *first = 2000, *second = 500
// and returns the order. Any other kind or name leaves the outputs untouched and returns 0. A
// transition width that gives no finite order (zero width) returns 0 as well.
VORNA_EXPORT int FirOrder(Vector_d* beta, int* first, int* second, double fs, Vector_d e1,
                          Vector_d e2, double rp, double rs, int kind, vornaIo::vornaString window);

} // namespace vornaMath
