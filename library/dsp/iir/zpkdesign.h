#pragma once
// IIR designs in zero-pole-gain form. The transfer-function coefficients of a high order (or of
// poles crowded near z = 1) lose the design when multiplied out in double precision, while the
// zeros and poles themselves stay exact to rounding: filters run from these through second-order
// sections. Edges as in butterworth.h and elliptic.h: fractions of the Nyquist frequency, type
// codes 1 low-pass, 2 band-pass, 3 high-pass, 4 band-stop.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// The analog low-pass prototype z, p, k moved to `type` at the edge (or centre) Wo with the
// bandwidth Bw (rad/s): returns the zeros, writes the poles and gain. Conjugate pairs stay
// exact pairs. Any other type code hands the prototype on unchanged.
VORNA_EXPORT Vector_c AnalogZeroPoleToType(Vector_c* pt, double* kt, const Vector_c& z,
                                           const Vector_c& p, double k, int type, double Wo,
                                           double Bw);

// The bilinear map s = 2 fs (z - 1) / (z + 1) of an analog zero-pole-gain system; zeros at
// infinity land on z = -1, so the result has as many zeros as poles.
VORNA_EXPORT Vector_c BilinearZeroPole(Vector_c* pd, double* kd, const Vector_c& z,
                                       const Vector_c& p, double k, double fs);

// The zeros, poles and gain of Butterworth(a, n, wn, type).
VORNA_EXPORT Vector_c ButterworthZeroPole(Vector_c* p, double* k, int n, const Vector_d& wn,
                                          int type);

// The zeros, poles and gain of Elliptic(a, n, Rp, Rs, Wn, type).
VORNA_EXPORT Vector_c EllipticZeroPole(Vector_c* p, double* k, int n, double Rp, double Rs,
                                       const Vector_d& Wn, int type);

} // namespace vornaMath
