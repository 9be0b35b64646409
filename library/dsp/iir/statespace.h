#pragma once
// State-space realisations of single-input single-output filters. A system is A (N x N), B and C
// (N entries each; C holds the output row) and D: H(s) = C (sI - A)^-1 B + D. The state matrix
// is returned, B, C and D are written through the out-parameters.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// Series connection of first- and second-order sections realising k prod(s - z) / prod(s - p).
// Zeros and poles with an infinite or NaN part are dropped first. More zeros than poles (an
// improper system) throws.
VORNA_EXPORT arma::Mat<double> ZeroPoleToStateSpace(arma::Col<double>* B, arma::Col<double>* C,
                                                    double* D, arma::Col<std::complex<double>> z,
                                                    arma::Col<std::complex<double>> p, double k);

// Controller canonical form of num/den (highest power first). Leading zeros of den are dropped;
// a numerator of higher order than the denominator throws. With den of length 1 (or both
// columns empty) the returned A is empty and B and C are not written (nor D when both are
// empty).
VORNA_EXPORT arma::Mat<double> TransferFcnToStateSpace(arma::Col<double>* B, arma::Col<double>* C,
                                                       double* D, arma::Col<double> num,
                                                       arma::Col<double> den);

} // namespace vornaMath
