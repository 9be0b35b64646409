#pragma once
// Generalised cosine windows (Hann, Hamming, Blackman, flat-top) in symmetric and periodic form,
// the Kaiser window and the modified Bessel function of the first kind it is built on. Every
// window is a column of double.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// GenCosWin(n, "hamming", "symmetric"): the default window of the window-method FIR design and
// of the Welch estimator.
VORNA_EXPORT Vector_d hamming(int n);

// n weights of the window `name` ("hann", "hamming", "blackman", "flattopwin"); `form` is
// "symmetric" or "periodic" (the symmetric window of n + 1 points without its last point).
// n <= 0 or another form gives an empty column; n = 1 gives (1) whatever name and form say.
// Names and forms are compared case-sensitively with the narrow text; an unknown name gives an
// empty column too.
VORNA_EXPORT Vector_d GenCosWin(int n, vornaIo::vornaString name, vornaIo::vornaString form);

// The symmetric window of n points: its first half from the formula, the rest mirrored, so the
// result equals its own reversal exactly. n = 1 divides by n - 1 = 0 and gives (NaN).
VORNA_EXPORT Vector_d GenCosWinSymmetricWindow(int n, vornaIo::vornaString name);

// The first m values a0 - a1 cos(2 pi x) + a2 cos(4 pi x) - a3 cos(6 pi x) + a4 cos(8 pi x) at
// x = k / (n - 1), k = 0 .. m-1.
VORNA_EXPORT Vector_d GenCosWinCalcWindow(int m, int n, vornaIo::vornaString name);

// Length check run by the windows before they build anything: returns n; n = 0 sets *w empty
// and n = 1 sets *w = (1), both with *trivial = true; otherwise *trivial = false and *w is
// untouched. n < 0 throws "Order cannot be less than zero.".
VORNA_EXPORT int CheckWindowOrder(Vector_d* w, bool* trivial, int n);

// Kaiser window of n points with shape parameter beta (-1 stands for the default 0.5),
// symmetric and normalised to 1 at the centre. n < 0 throws "Order cannot be less than zero.".
VORNA_EXPORT Vector_d kaiser(int n, double beta);

// I_nu(x) for every element (modified Bessel function of the first kind, integer order), from
// an extended-precision evaluation; negative x gives (-1)^nu I_nu(|x|). With expFlag each value
// is multiplied by exp(|x|). A value beyond the double range throws std::overflow_error.
// *errorCode is never written.
VORNA_EXPORT Vector_d besseli(int* errorCode, int nu, Vector_d x, bool expFlag);
VORNA_EXPORT double besseli(int* errorCode, int nu, double x, bool expFlag);

} // namespace vornaMath
