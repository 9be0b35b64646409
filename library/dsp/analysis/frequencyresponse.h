#pragma once
// Frequency and phase responses of a digital filter (b, a) on a regular grid or at listed
// frequencies. Frequencies are in the unit of the sampling rate fs; fs = -1 stands for 2 pi
// (radians per sample), n = -1 for the routine's default point count.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// n frequencies k fs / (2n), k = 0 .. n-1.
VORNA_EXPORT Vector_d FilterFrequencyVector(int n, double fs);
// n frequencies of the whole circle (kind 1), the half circle (kind 2) or centred on 0
// (kind 3); any other kind gives zeros.
VORNA_EXPORT Vector_d FilterFrequencyVectorFreqz(int n, double fs, int kind);

// Response of b/a at the listed frequencies w, or, with w empty, on the grid of n points
// k fs/(2n) ("onesided") or k fs/n ("twosided"). Coefficients longer than the transform are
// folded, so the grid values stay exact.
VORNA_EXPORT Vector_c FilterFrequencyResponseIIR(Vector_d b, Vector_d a, int n, double fs,
                                                 Vector_d w, vornaIo::vornaString opt);
VORNA_EXPORT Vector_c FilterFrequencyResponseFIR(Vector_d b, int n, double fs, Vector_d w,
                                                 vornaIo::vornaString opt);
// One-sided response; an FIR filter (SignalUtilsIsFir) is evaluated as b / a(0).
VORNA_EXPORT Vector_c FilterFrequencyResponse(Vector_d b, Vector_d a, int n, double fs, Vector_d w,
                                              vornaIo::vornaString opt);
// As above with n = -1 meaning 2048 and fs = -1 meaning 2 pi; wOut receives the frequencies.
VORNA_EXPORT Vector_c FilterFrequencyResponse(Vector_d* wOut, Vector_d b, Vector_d a, int n,
                                              double fs, Vector_d w, vornaIo::vornaString opt);

// h with every element of modulus <= eps^(2/3) replaced by NaN + NaN i.
VORNA_EXPORT Vector_c ModifyFResp(Vector_c h);

// Dense grid for the phase: a one-element g (a point count N) gives [N p]; a list of L
// frequencies gives L blocks of p points between neighbouring knots. p aims at 8192 points and
// doubles for opt "whole".
VORNA_EXPORT Vector_d GetInterpFrequencies(int* p, bool* whole, Vector_d g,
                                           vornaIo::vornaString opt);
// The dense frequency request of n points or of the list w; a list entirely above or below zero
// gets a zero frequency put in front (added = -1) or appended (added = 1). fs is not used.
VORNA_EXPORT Vector_d FindFreqVector(int* p, bool* whole, int* added, int n, double fs, Vector_d w,
                                     vornaIo::vornaString opt);
// Unwrapped phase of h on g, thinned to every p-th point; the last point dropped on request.
VORNA_EXPORT Vector_d ExtractPhase(Vector_d* wOut, Vector_c h, Vector_d g, bool whole, int p,
                                   Vector_d f, bool dropLast);
// Unwrapped phase (radians) at n grid points (512 for n = -1) or at the listed frequencies w.
VORNA_EXPORT Vector_d FilterPhaseResponse(Vector_d b, Vector_d a, int n, double fs, Vector_d w,
                                          vornaIo::vornaString opt);

} // namespace vornaMath
