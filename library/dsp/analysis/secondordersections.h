#pragma once
// Conversion of a filter into a cascade of second-order sections: an L x 6 matrix, one row per
// section, columns b0, b1, b2, a0, a1, a2 (coefficients of z^0, z^-1, z^-2). Poles are ordered
// by their distance from the unit circle (complex pairs first, then real poles, nearest first);
// each pole in that order takes the nearest remaining zero, and sections are formed pair by
// pair. The sections carry unit gain; the overall gain is returned separately.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Sections of the zeros z, poles p and gain k; g receives k. ceil(np / 2) rows, or the single
// row [1, 0, 0, 1, 0, 0] without zeros and poles. More zeros than poles throws
// "Error in ZeroPolGainToSecondOrderSections: too many zeros!".
VORNA_EXPORT Matrix_d ZeroPoleGainToSecondOrderSections(double* g, Vector_c z, Vector_c p,
                                                        double k);

// Sections of b / a; the filter's gain is not in the result.
VORNA_EXPORT Matrix_d TransferFcnToSecondOrderSection(Vector_d b, Vector_d a);

// The steps of the conversion, in the order ZeroPoleGainToSecondOrderSections runs them.

// Copies of the input; direction "up", scale "none", no mirror pairs. Returns z.
VORNA_EXPORT Vector_c ZPGTSOS_ParseInput(Vector_c* poles, double* gain,
                                         vornaIo::vornaString* direction,
                                         vornaIo::vornaString* scale, bool* mirrorPairs, Vector_c z,
                                         Vector_c p, double k);

// z and p paired into conjugate pairs followed by real values (tolerance 2^-52); returns the
// paired zeros. The counts are written before the too-many-zeros test.
VORNA_EXPORT Vector_c ZPGTSOS_OrderZP(Vector_c* poles, int* nz, int* np, int* nsecs, Vector_c z,
                                      Vector_c p);

// Splits the first nz zeros and np poles into complex ones (|imaginary part| > 0) and
// real ones, keeping their order. Returns the complex zeros.
VORNA_EXPORT Vector_c ZPGTSOS_BreakConjRealZP(Vector_c* realZeros, Vector_c* complexPoles,
                                              Vector_c* realPoles, Vector_c z, int nz, Vector_c p,
                                              int np);

// Complex and real poles each sorted (stable) by distance from the unit circle; a pole at the
// origin counts as distance 1. Returns the complex poles followed by the real ones.
VORNA_EXPORT Vector_c ZPGTSOS_OrderP(Vector_c* orderedComplexPoles, Vector_c* orderedRealPoles,
                                     Vector_c complexPoles, Vector_c realPoles);

// The zeros in the order of the poles they are matched with (zero j belongs to pole j); with
// mirrorPairs, real zeros r and -r (r != 0) are kept together without a pole.
VORNA_EXPORT Vector_c ZPGTSOS_OrderZ(Vector_c complexZeros, Vector_c orderedComplexPoles,
                                     Vector_c realZeros, Vector_c orderedRealPoles,
                                     bool mirrorPairs);

// The section matrix of ordered zeros and poles.
VORNA_EXPORT Matrix_d ZPGTSOS_FormSOS(int nz, int np, Vector_c zeros, Vector_c poles, int nsecs);

// Appends, for i = first, first + 2, ... up to last, the section of zeros z(i), z(i+1) and poles
// p(i), p(i+1).
VORNA_EXPORT Matrix_d ZPGTSOS_SOSFun2(int first, int last, Vector_c z, Vector_c p, Matrix_d sos);

// Appends, for i = first, first + 2, ... up to last, the zero-less section [0, 0, 1, 1, a1, a2]
// of poles p(i), p(i+1).
VORNA_EXPORT Matrix_d ZPGTSOS_SOSFun(int first, int last, Vector_c p, Matrix_d sos);

// Appends the first-order row [1, -z1, 0, 1, -p1, 0], or [0, 1, 0, 1, -p1, 0] without a zero.
VORNA_EXPORT Matrix_d ZPGTSOS_LastPole(Vector_c z, Vector_c p, Matrix_d sos);

// Scale "none" returns sos unchanged with g = k. "inf" or "L2" scale each numerator by the norm
// of the cascade up to its section so that g times the numerators keeps the gain k.
VORNA_EXPORT Matrix_d ZPGTSOS_Scaling(double* g, Matrix_d sos, double k, int nsecs,
                                      vornaIo::vornaString scale);

} // namespace vornaMath
