#pragma once
// Continuous decomposition of skin conductance: deconvolution of the signal with the Bateman
// impulse response into a driver, a tonic driver fitted between impulses, the phasic rest and
// its criterion; the driver that downsamples and runs it, and the re-application at full rate
// that lists the phasic responses.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

namespace EdaDecomp {

struct EdaDecompDataset;

// Tonic driver (returned) and tonic data (*tonicData) from the driver samples between the
// significant impulses: ground levels on a grid of continuousTonicGridWidth seconds, a
// shape-preserving interpolant, convolution with the kernel, and levels lowered wherever the
// tonic data rise above the signal. pairs: significant maxima x 2 (minimum before, after);
// only the length of `maxima` is used.
VORNA_EXPORT arma::Col<double>
SDecoInterImpulseFit(arma::Col<double>* tonicData, EdaDecompDataset* dataset,
                     arma::Col<double> driver, arma::Col<double> kernel, arma::Mat<double> pairs,
                     arma::Col<double> maxima);

// One continuous analysis for x = [tau1, tau2, ...]; *parameters receives x, then its clamped
// values. Returns discreteness + 5 x negativity of the phasic driver (smaller is better). The
// flag is not consulted.
VORNA_EXPORT double SDeconvolutionAnalysis(arma::Col<double>* parameters, EdaDecompDataset* dataset,
                                           const arma::Col<double>& x, bool flag);

// Why the continuous decomposition cannot analyse the signal of `dataset` (data, time and
// sampleRate as the engine fills them), in words for the user; empty when it can. The signal
// needs samples, a positive rate and a number among its samples; on the axis the downsampling
// leaves and at the full rate of the re-application, it must last past the peak of the fade-in
// the analysis puts in front of it (about 11.3 s), and fade-in and signal past the peak of the
// slowest impulse response the analysis accepts (time constants 10 s and 20 s: about 13.9 s;
// it matters for a signal starting at 0, which gets no fade-in). The text of a short signal
// names the length it needs.
VORNA_EXPORT vornaIo::vornaString ContinuousDecompositionProblem(const EdaDecompDataset& dataset);

// Saves the signal, decimates signals of more than 3000 samples by a divisor of the rounded
// rate (keeping at least 4 Hz), and runs the analysis from continuousStartTau; returns the
// clamped time constants. A signal it cannot analyse (ContinuousDecompositionProblem) throws
// std::invalid_argument with that text before the data set changes. The message and the
// integer are not used.
VORNA_EXPORT arma::Col<double> ContinuousDecompositionAnalysis(vornaIo::vornaString* message,
                                                               EdaDecompDataset* dataset, int);

// Restores the saved signal, reruns the analysis with continuousTau and lists the phasic
// responses of the new phasic driver (those whose response peaks below 0.001 are dropped).
VORNA_EXPORT void DeconvApplyContinuous(EdaDecompDataset* dataset);

} // namespace EdaDecomp
