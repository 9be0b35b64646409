#pragma once
// Window-method FIR design: band description, desired magnitudes, least-squares ideal response
// times a window, and gain normalisation. Band edges are normalised so that 1 is the Nyquist
// frequency.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Checks the band edges Wn and writes the edge pairs 0, Wn(0), Wn(0), ..., Wn(k-1), Wn(k-1), 1
// to *ff (two per band); returns the number of bands, len(Wn) + 1. With more than two bands a
// type of exactly "bandpass" is rewritten to "DC-0". An edge outside [0, 1] sets message->narrow
// to "Frequencies must fall in range between 0 and 1.", a decreasing pair to "Frequencies must
// be increasing"; then *ff and type are untouched and 0 is returned. An empty Wn throws
// armadillo's "Col::subvec(): indices out of bounds or incorrectly used".
VORNA_EXPORT int Fir1DesiredFreq(Vector_d* ff, vornaIo::vornaString* message, Vector_d Wn,
                                 vornaIo::vornaString& type);

// Desired magnitude at each edge of each band (2 * bands values), alternating between pass (1)
// and stop (0) band by band. The first band stops when the type contains "DC-0" in any letter
// case or "HIGH" once upper-cased; *firstBandPasses tells which.
VORNA_EXPORT Vector_d Fir1DesiredMag(bool* firstBandPasses, vornaIo::vornaString type, int bands);

// Unit gain at DC when the first band passes (b / sum(b)); otherwise unit gain at f0, the
// centre of the first pass band (mean of ff(2) and ff(3)), or at Nyquist when ff(3) is 1.
// `length` must equal len(b) (armadillo's "matrix multiplication" error otherwise).
VORNA_EXPORT Vector_d Fir1ScaleFilter(Vector_d b, bool firstBandPasses, Vector_d ff, int length);

// Linear-phase FIR filter of order `order` by the window method. type: 1 low-pass, 2 band-pass,
// 3 high-pass, 4 band-stop, -1 chosen by the number of edges. window: "hamming" (also for an
// empty text), "kaiser" (beta 0.5) or "user" (userWindow, order + 1 points). A filter whose last
// band passes at Nyquist needs an even order: an odd order is raised by one (order + 2
// coefficients). *den receives (1). With scale the gain is normalised (Fir1ScaleFilter).
VORNA_EXPORT Vector_d Fir1(Vector_d* den, int order, Vector_d edges, int type, bool hilbert,
                           vornaIo::vornaString window, Vector_d userWindow, bool scale);

} // namespace vornaMath
