#pragma once
// Zero-phase response of a digital filter (b, a): the real amplitude Hr with its sign and the
// continuous phase phi_c with H(w) = Hr(w) exp(i phi_c(w)), and the phase delay -phi_c(w)/w.
// Frequencies are in radians per sample (0 .. pi on the half circle) unless stated otherwise;
// a one-element frequency column stands for a number of points.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Hr at n points k pi / n (512 for n = -1) or at the listed frequencies w (radians per sample);
// wOut receives the frequencies, phiOut phi_c. Hr exp(i phi_c) reproduces H, and Hr at
// frequency 0 has the sign of the gain there. The general method runs for FIR filters too.
// fs does not enter.
VORNA_EXPORT Vector_d ZeroPhase(Vector_d* wOut, Vector_d* phiOut, Vector_d b, Vector_d a, int n,
                                double fs, Vector_d w);
VORNA_EXPORT Vector_d ZeroPhase(Vector_d b, Vector_d a, int n, double fs);

// Phase delay in samples, -phi_c / w; at w = 0 the unguarded quotient (NaN for phi_c(0) = 0).
VORNA_EXPORT Vector_d FilterPhaseDelay(Vector_d b, Vector_d a, int n, double fs, Vector_d w);

// Unwrapped phase and complex response on the dense frequency grid g; auxOut is not written.
VORNA_EXPORT Vector_d ZeroPhaseComputePhase(Vector_d b, Vector_d a, Vector_d g);
VORNA_EXPORT Vector_c ZeroPhaseComputeFResp(Vector_d* wOut, Vector_d* auxOut, Vector_d b,
                                            Vector_d a, Vector_d g);

// +1/-1 per phase value, alternating at every phase jump and NaN run; the first run takes the
// sign of the gain at frequency 0 (pos). whole mirrors the first half onto the second.
VORNA_EXPORT Vector_d ZeroPhaseEstimateHSign(bool* pos, int* type, bool* sym, Vector_d b,
                                             Vector_d a, Vector_d phi, bool whole, Vector_d g);
// Run boundaries: 0, the starts of runs after jumps above 170 degrees and of NaN runs, and the
// length of phi, ascending without repeats.
VORNA_EXPORT Vector_d ZeroPhaseFindPhaseJumps(Vector_d phi);
VORNA_EXPORT Vector_d ZeroPhaseGaps(Vector_d phi);
VORNA_EXPORT Vector_d ZeroPhaseFindNans(Vector_d phi);
// phi minus pi for every sign change of s so far; shifted by another pi when pos is false.
VORNA_EXPORT Vector_d ZeroPhaseComputeContinuousPhase(Vector_d s, Vector_d phi, bool pos);

// Closed form for an FIR filter b of linear phase; wOut in the unit of fs. auxOut and
// methodText are neither read nor written.
VORNA_EXPORT Vector_d ZeroPhaseExactZeroPhase(Vector_d* wOut, Vector_d* phiOut, Vector_d* auxOut,
                                              vornaIo::vornaString* methodText, Vector_d b, int n,
                                              double fs, Vector_d w);
// 2 pi f / fs, or f when fs is -1.
VORNA_EXPORT Vector_d ZeroPhaseComputeFreqV(Vector_d f, double fs);
// Probes whether the phase starts (and restarts at the centre of the circle) near a multiple of
// pi; centreSym steers the mirroring of the sign vector. sym = false, type = 2.
VORNA_EXPORT bool ZeroPhaseFindSym(bool* centreSym, int* type, bool* sym, Vector_d phi, Vector_d g);
VORNA_EXPORT bool ZeroPhaseIsSymmetric(Vector_d phi, int start);
// Linear-phase FIR type 1..4 from the order and whether the coefficients are symmetric.
VORNA_EXPORT int ZeroPhaseDetermineType(int order, bool symmetric);
// [512] for an empty w, else w.
VORNA_EXPORT Vector_d ZeroPhaseExtractNorW(Vector_d w);

} // namespace vornaMath
