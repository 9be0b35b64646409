#pragma once
// Dense linear algebra besides the SVD: inverse, linear solves and constructors of diagonal and
// band matrices (eigenvalue problems are in stats/linalg/eigen.h, included here for convenience).
// Inputs taken by value are private copies; the caller's objects never change. Failures throw
// their message as const char* (vornaIo::throwText).

#include "matrix/matrixtypes.h"
#include "stats/linalg/eigen.h"
#include "vorna_export.h"

namespace vornaMath {

// LU-based inverse (dgetrf, dgetri). A non-square matrix throws, and so does a singular one: an
// exactly zero pivot or a reciprocal 1-norm condition estimate (dgecon) below n x eps, so that
// the verdict does not hang on the rounding of the machine's BLAS kernels. An empty matrix gives
// an empty inverse.
VORNA_EXPORT arma::Mat<double> Inverse(arma::Mat<double> a);

// X (n x p) with A X = B for A n x n and B with n rows and p >= 1 columns, by Gaussian
// elimination with partial pivoting. A singular A throws (singular as for Inverse: reciprocal
// condition estimate below n x eps). An empty A raises armadillo's
// element-access error, too few columns of A or rows of B its sub-matrix error.
VORNA_EXPORT arma::Mat<double> GaussianElimination(arma::Mat<double> a, arma::Mat<double> b);

// Band matrix builder: the m x n matrix whose diagonal d(k) (0 main, positive above, negative
// below; whole numbers) holds column k of B. Where m >= n diagonal t takes B(i + t, k) on row i,
// otherwise B(i, k). A later column wins where offsets repeat. B needs min(m, n) rows.
VORNA_EXPORT arma::Mat<double> spdiags(const arma::Mat<double>& b, const arma::Col<double>& d,
                                       const int& m, const int& n);

// LAPACK general band layout of the n x n matrix A with kl extra rows for LU fill-in (as dgbtrf
// expects, leading dimension n): AB(kl + ku + i - j, j) = A(i, j) within the band. ku and kl are
// read from the last non-zero of A's first row and first column (0 when none). The band must
// fit: 2 kl + ku + 1 <= n.
VORNA_EXPORT arma::Mat<double> lapackBandedStorage(const arma::Mat<double>& a);

} // namespace vornaMath
