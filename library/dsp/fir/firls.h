#pragma once
// Least-squares linear-phase FIR design: the amplitude response that best fits, with one weight
// per band, a desired response that is a straight line within each band and free between bands.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Returns the M = N' + 1 coefficients (N' = FirChk's order) and sets *den = (1).
// F: band edges in pairs, 0 .. 1 (1 = Nyquist), nondecreasing; A: desired amplitude at each
// edge; W: one weight per band (empty = all 1), applied as given (not squared).
// option: empty for a symmetric filter; "h"/"hilbert" (antisymmetric) or "d"/"differentiator"
// (antisymmetric, bands with non-zero amplitude weighted by 1/f^2), in any letter case.
// Failures throw their text as const char*; nothing is written to *den before the checks pass.
// A zero-width band or a negative weight is refused with a text, never answered with NaN.
VORNA_EXPORT Vector_d FirLS(Vector_d* den, int N, Vector_d F, Vector_d A, Vector_d W,
                            vornaIo::vornaString option);

} // namespace vornaMath
