#pragma once
// Digital Butterworth IIR design and order estimation. Edges are normalised frequencies in
// (0, 1), 1 = Nyquist. Filter type codes: 1 low-pass, 2 band-pass, 3 high-pass, 4 band-stop.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// Smallest order meeting pass-band ripple rp and stop-band attenuation rs (dB, signs ignored)
// for pass edge(s) wp and stop edge(s) ws; *wn receives the natural (-3 dB) frequencies to pass
// to Butterworth. The band type follows from the edges: one edge low-pass (wp < ws) or
// high-pass, two edges band-stop (wp(0) < ws(0)) or band-pass. A pass edge equal to a stop edge
// has no finite order and throws.
VORNA_EXPORT int ButterOrder(arma::Col<double>* wn, arma::Col<double> wp, arma::Col<double> ws,
                             double rp, double rs);

// Order-n design; returns b and writes a (equal lengths, a(0) = 1). wn: one edge for types 1
// and 3, two (lower first) for types 2 and 4. Other type codes throw.
VORNA_EXPORT arma::Col<double> Butterworth(arma::Col<double>* a, int n, arma::Col<double> wn,
                                           int type);

// Analog low-pass prototype of order n (cut-off 1 rad/s): returns the (empty) zeros, writes the
// poles and the gain.
VORNA_EXPORT arma::Col<std::complex<double>> ButterAnProtoType(arma::Col<std::complex<double>>* p,
                                                               double* k, int n);

// Numerator of the design with the digital zeros of `type`, scaled to unit gain against den at
// the reference frequency (DC, centre or Nyquist). wn is the prewarped analog frequency
// (rad/s) the design used.
VORNA_EXPORT arma::Col<std::complex<double>> ButterNumerator(int type, int n, double wn,
                                                             arma::Col<double> den);

// The digital zeros of a design of `type` and order n; empty for unknown types.
VORNA_EXPORT arma::Col<std::complex<double>> ButterZeros(int type, int n, double wn);

} // namespace vornaMath
