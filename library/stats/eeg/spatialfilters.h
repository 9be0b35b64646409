#pragma once
// Spatial filters over the sensors of a recording: each sensor's signal combined with those of
// the other sensors, weighted by a Gaussian of the distance between them. Data blocks are
// sensors x samples; filter matrices sensors x sensors.

#include "dsp/fir/filtersets.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// The low-pass filter when the set's kind contains "lowpass" (case-sensitive), else the
// high-pass filter. `in` may be the same object as `out`.
VORNA_EXPORT void SpatFilt(Matrix_d& in, Matrix_d& out, vornaFileTypes::vornaSpatFilterSet set);
// out = W in with W(i, j) = exp(-M(i, j)^2 / (2 sigma^2)), rows of W not normalised: with a zero
// distance matrix every sensor receives the sum over all sensors. Sizes that do not fit raise
// armadillo's "matrix multiplication" error, after which out holds W.
VORNA_EXPORT void LowPassSpatFilt(Matrix_d& in, Matrix_d& out,
                                  vornaFileTypes::vornaSpatFilterSet set);
// out = W in - in: the weighted neighbourhood minus the sensor's own signal.
VORNA_EXPORT void HighPassSpatFilt(Matrix_d& in, Matrix_d& out,
                                   vornaFileTypes::vornaSpatFilterSet set);

// n x n cosines of the angles between the n position vectors (rows of positions, any number of
// coordinates), by the law of cosines; only the directions from the origin matter. Not clamped
// to [-1, 1]; a position at the origin gives non-finite entries in its row and column.
VORNA_EXPORT Matrix_d CalcInvCosPhiMat(Matrix_d& positions);

} // namespace vornaMath
