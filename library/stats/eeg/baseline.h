#pragma once
// Baseline correction: the mean of each signal over the sample interval first ... last
// (counted from 1, both included, clamped to 1 ... n) is subtracted from every sample of that
// signal. Matrices hold one signal per row (channels x samples). With subtract false the data
// comes back unchanged and the interval is not examined. An interval that is empty after
// clamping raises std::out_of_range "Col::subvec(): indices out of bounds or incorrectly
// used"; a matrix without rows is returned unchanged.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMath {

VORNA_EXPORT arma::Col<double> CalcBaseline(arma::Col<double> signal, int first, int last,
                                            bool subtract);
VORNA_EXPORT arma::Mat<double> CalcBaseline(arma::Mat<double> m, int first, int last,
                                            bool subtract);
// Sums in single precision, divides in double and subtracts the baseline rounded to float.
VORNA_EXPORT arma::Mat<float> CalcBaseline(arma::Mat<float> m, int first, int last, bool subtract);

// Wavelet layers (one channels x samples matrix per frequency, layer i at startFreq +
// i * freqStep). With scale set each layer is first multiplied by its frequency (divided by
// 1/f rounded to float); the baseline is always subtracted. endFreq is not used. Layers are
// replaced one by one, so a failing layer leaves the earlier ones corrected.
VORNA_EXPORT void CalcWaveBaseline(std::vector<arma::Mat<float>>& layers, int first, int last,
                                   bool scale, double startFreq, double endFreq, double freqStep);

} // namespace vornaMath
