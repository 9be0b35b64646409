#pragma once
// Singular value decomposition and what is built on it: numerical rank and pseudo-inverse.
// An m x n input has k = min(m, n) singular values, returned in non-increasing order as LAPACK
// delivers them. Inputs are taken by value (LAPACK overwrites its copy); output matrices are
// resized and overwritten. The vornaMath forms use the divide-and-conquer drivers (?gesdd), the
// vornaMatrix::svd_d forms the QR-iteration driver (dgesvd): their values agree to rounding.
//
// A matrix holding NaN or infinite values, and a decomposition that does not converge, throw
// their message as const char* (vornaIo::throwText); no half-computed factor is returned.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// The one singular value of the column as an m x 1 matrix (its Euclidean norm); 0 when empty.
VORNA_EXPORT double SingularValueDecomposition(arma::Col<double> v);
VORNA_EXPORT double SingularValueDecomposition(arma::Col<std::complex<double>> v);

// The k singular values only.
VORNA_EXPORT arma::Col<double> SingularValueDecomposition(arma::Mat<double> a);
VORNA_EXPORT arma::Col<double> SingularValueDecomposition(arma::Mat<std::complex<double>> a);

// Full factors, A = U S VT with S m x n: *vt receives V transposed (n x n, its rows are the right
// singular vectors), *u receives U (m x m).
VORNA_EXPORT arma::Col<double>
SingularValueDecomposition(arma::Mat<double>* vt, arma::Mat<double>* u, arma::Mat<double> a);

// Economy factors, A = U diag(s) V': *v receives V itself (n x k), *u receives U (m x k).
VORNA_EXPORT arma::Col<double>
SingularValueDecompositionEcon(arma::Mat<double>* v, arma::Mat<double>* u, arma::Mat<double> a);

// Number of singular values strictly above tol. tol == -1 selects the usual relative tolerance
// max(m, n) * eps * (largest singular value); any other tol is used as given. The whole matrix
// is ranked; an empty matrix has rank 0.
VORNA_EXPORT int MatrixRank(arma::Mat<double> a, double tol);

// The n x m Moore-Penrose pseudo-inverse. Singular values at or below 1e-10 times the largest
// are treated as zero, so a zero matrix gives the n x m zero matrix.
VORNA_EXPORT arma::Mat<double> PseudoInverse(arma::Mat<double> a);

} // namespace vornaMath

namespace vornaMatrix {

// Returns S (m x n, the singular values on its diagonal, zero elsewhere); *u receives U (m x m)
// and *v receives V (n x n, not transposed), so that A = U S V'.
VORNA_EXPORT arma::Mat<double> svd_d(arma::Mat<double>* u, arma::Mat<double>* v,
                                     arma::Mat<double> a);
// The k singular values, the diagonal of S above.
VORNA_EXPORT arma::Col<double> svd_d(arma::Mat<double> a);

} // namespace vornaMatrix
