#pragma once
// Discrete decomposition of skin conductance: a first deconvolution for the tonic fit, a
// non-negative long division of the tonic-free signal, one phasic component per impulse, the
// criterion; the driver that downsamples and runs it, and the full-rate re-application.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

namespace EdaDecomp {

struct EdaDecompDataset;

// Tonic fit of the discrete analysis on the first-pass driver (extended axis timeExt, pair
// matrix L and significant maxima M of its segmentation): ground levels on a grid of
// tonicGridWidth seconds (or one constant level), a cubic spline, levels lowered where the
// signal comes closer than minimumDist0, then raised by dist0, the smallest distance of signal
// and tonic, which is returned. Writes tonicLevel, detrendedData and the grid fields.
VORNA_EXPORT double InterImpulseFit(EdaDecompDataset* dataset, arma::Col<double> driver,
                                    arma::Col<double> timeExt, arma::Mat<double> L,
                                    arma::Col<double> M);

// One discrete analysis for x = [tau1, tau2, dist0]; *parameters receives x, then its clamped
// values (the third replaced by the fitted dist0 when that is taken). Returns the compound
// criterion (smaller is better). The flag is not consulted.
VORNA_EXPORT double DeconvolutionAnalysis(arma::Col<double>* parameters, EdaDecompDataset* dataset,
                                          const arma::Col<double>& x, bool flag);

// Saves the signal, decimates signals of more than 3000 samples as the continuous driver does,
// and runs the analysis from [discreteTau, dist0]; returns the evaluated parameters. The
// message and the option are not used.
VORNA_EXPORT arma::Col<double> DiscreteDecompositionAnalysis(vornaIo::vornaString* message,
                                                             EdaDecompDataset* dataset, int option);

// Restores the saved signal, reruns the analysis with [discreteTau, dist0] and derives the
// unshifted tonic results; methodName becomes "nndeco".
VORNA_EXPORT void DeconvApplyDiscrete(EdaDecompDataset* dataset);

} // namespace EdaDecomp
