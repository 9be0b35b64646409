#pragma once
// Gradient-descent search of the decomposition's parameters (time constants, and dist0 for the
// discrete decomposition): one-sided difference gradients, a doubling line search with a
// parabola fit, halved step widths when progress stalls, several fixed start points.

#include "core/vornastring.h"
#include "eda/edadecompdeconvoptimizehistory.h"
#include "vorna_export.h"

#include <armadillo>

namespace EdaDecomp {

struct EdaDecompDataset;

// The error functions SDeconvolutionAnalysis and DeconvolutionAnalysis: evaluated parameters,
// data set, proposed point, flag; smaller is better.
using ErrorFunction = double (*)(arma::Col<double>*, EdaDecompDataset*, const arma::Col<double>&,
                                 bool);

// Per parameter, the error drop of a step of h(i) forward (negative), else of a step backward
// (positive), else 0. Not divided by h.
VORNA_EXPORT arma::Col<double> CgdGetGradient(EdaDecompDataset* dataset, arma::Col<double> x,
                                              double error, ErrorFunction f, arma::Col<double> h);

// Doubling search along d (unit length, scaled by h) with factors 1, 2, 4, 8, 16, refined by a
// parabola through the errors once a trial fails. Returns the chosen point; *errorOut its error,
// *stepOut its factor (0 when the first trial fails and x is kept).
VORNA_EXPORT arma::Col<double> CgdLineSearch(double* errorOut, int* stepOut,
                                             EdaDecompDataset* dataset, arma::Col<double> x,
                                             double error, arma::Col<double> d, ErrorFunction f,
                                             arma::Col<double> h);

// One descent run from x0, recorded in *history (cleared first); step widths are halved when
// the error falls by less than tol and the run ends when all are below hMin or after
// maxIter + 1 line searches. Returns the last point.
VORNA_EXPORT arma::Col<double> Cgd(EdaDecompDeconvOptimizeHistory* history,
                                   EdaDecompDataset* dataset, arma::Col<double> x0, ErrorFunction f,
                                   arma::Col<double> h, double tol, double maxIter, double hMin);

// Runs Cgd from up to `runs` fixed start points of the method ("nndeco": discrete, anything
// else: continuous) and returns the best point. runs = 0, a negative runs, or runs without any
// finite final error return x0.
VORNA_EXPORT arma::Col<double> DeconvOptimize(EdaDecompDeconvOptimizeHistory* history,
                                              EdaDecompDataset* dataset, arma::Col<double> x0,
                                              int runs, vornaIo::vornaString method);

} // namespace EdaDecomp
