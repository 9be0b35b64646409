#pragma once
// Euclidean norms of columns and the 2-norm (largest singular value) of matrices.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// The square root of the sum of squared moduli, the one singular value of the column seen as an
// n x 1 matrix; 0 for an empty column. Neither overflows nor underflows for finite elements;
// any NaN gives NaN, otherwise an infinite element gives +infinity.
VORNA_EXPORT double VectorNorm(arma::Col<double> v);
VORNA_EXPORT double VectorNorm(arma::Col<std::complex<double>> v);

// The largest singular value (LAPACK gesdd). An empty matrix has none and gives the lowest
// finite double, -1.7976931348623157e308. A NaN element gives NaN, otherwise an infinite element
// gives +infinity. A decomposition that does not converge throws its message as const char*.
VORNA_EXPORT double MatrixNorm(arma::Mat<double> a);
VORNA_EXPORT double MatrixNorm(arma::Mat<std::complex<double>> a);

} // namespace vornaMath
