#pragma once
// Digital elliptic (Cauer) IIR design, equiripple in pass-band and stop-band, and its order
// estimate. Digital edges are fractions of the Nyquist frequency (1 = fs/2); analog ones
// (prototype, order estimate with "s") are angular frequencies in rad/s. Rp is the largest
// pass-band ripple and Rs the smallest stop-band attenuation, both in dB with Rs > Rp > 0.
// Filter type codes of Elliptic: 1 low-pass, 2 band-pass, 3 high-pass, 4 band-stop.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Order-n design; returns b and writes a (equal lengths: n + 1 for low-/high-pass, 2n + 1 for
// band-pass/-stop; a(0) = 1). Wn: one edge for types 1 and 3, two (lower first) for 2 and 4.
// Any other type code digitises the prototype itself (pass-band edge 1 rad/s before the
// bilinear map at fs = 2). Order 1 is designed as well (one real prototype pole, no zeros).
VORNA_EXPORT Vector_d Elliptic(Vector_d* a, int n, double Rp, double Rs, Vector_d Wn, int type);

// Analog low-pass prototype (pass-band edge 1 rad/s): returns the zeros, writes the poles and
// the gain. Throws "Passband ripple cannot be zero. ..." for Rp = 0 and "Stopband attenuation
// must be greater than passband ripple." for Rp >= Rs.
VORNA_EXPORT Vector_c EllipAnProtoType(Vector_c* p, double* k, int n, double Rp, double Rs);

// The prototype's zeros (conjugate pairs), poles (pairs, then the real pole of an odd order)
// and the gain factor *H0 at zero frequency (10^(-Rp/20) for an even order, 1 for an odd one).
VORNA_EXPORT Vector_c EllipAnProtoType2(Vector_c* p, double* H0, int n, double Rp, double Rs);

// The smallest order that meets the requirements; *Wn receives the pass-band edges Wp as
// given. Wp and Ws: one edge each (low-pass when Wp < Ws, else high-pass) or two each, lower
// first (band-stop when Wp(0) < Ws(0), else band-pass). opt "z": digital edges; "s": analog
// edges in rad/s (any other text acts as "s", except that band-stop edges are then taken as
// digital). More than two pass-band edges throw "EllipOrder: Wp must hold one edge (low-pass,
// high-pass) or two (band-pass, band-stop).".
VORNA_EXPORT int EllipOrder(Vector_d* Wn, Vector_d Wp, Vector_d Ws, double Rp, double Rs,
                            vornaIo::vornaString opt);

// The order for the analog low-pass ratio(s) WA = stop edge / pass edge (the smallest |WA|
// counts).
VORNA_EXPORT int FindEllipOrder(Vector_d WA, double Rp, double Rs);

// K(m) element-wise for parameters m = k^2 in [0, 1] by the arithmetic-geometric mean; K(1) is
// +inf. A parameter outside [0, 1] throws "M must be in the range 0 <= M <= 1.".
VORNA_EXPORT Vector_d EllipticIntegral(Vector_d m);

} // namespace vornaMath
