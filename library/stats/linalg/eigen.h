#pragma once
// The real Schur factorisation, the symmetric matrix square root built on it, and standard and
// generalised eigenvalues. Square-matrix functions take n from the row count and require an
// n x n matrix. Inputs taken by value are private copies; the caller's objects never change.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// Real Schur factorisation A = Z T Z' (dgees); returns Z and stores T in *t. The eigenvalues'
// real parts are sorted ascending and the columns of Z and the rows and columns of T follow
// them, so a symmetric A gives a diagonal T with ascending eigenvalues. On failure (including
// an empty, non-square or non-finite A) *failed is set to true, *message receives the failure
// text and *t is not written; on success neither *failed nor *message is touched.
VORNA_EXPORT arma::Mat<double> SchurFactorization(bool* failed, vornaIo::vornaString* message,
                                                  arma::Mat<double>* t, arma::Mat<double> a);

// X = Z diag(sqrt(diag(T))) Z' from the Schur factorisation: the principal square root of a
// symmetric matrix. Eigenvalues that are negative only by round-off (within 10 n eps times the
// largest magnitude) count as zero, so a positive semi-definite matrix has a real root. When
// every imaginary part of X is zero, *isReal is set to true and *real receives the symmetrised
// real root; otherwise neither is written. A failed factorisation throws its text. An empty
// matrix has the empty root.
VORNA_EXPORT arma::Mat<std::complex<double>> MatrixSquareRoot(bool* isReal, arma::Mat<double>* real,
                                                              arma::Mat<double> a);

} // namespace vornaMath

namespace vornaMatrix {

// The n eigenvalues of A (dgeev), in LAPACK's order: a complex-conjugate pair sits in
// consecutive places, positive imaginary part first. Throws when A is not square, holds NaN or
// infinite values or the QR algorithm does not converge.
VORNA_EXPORT arma::Col<std::complex<double>> eig_d(arma::Mat<double> a);

// The n generalised eigenvalues alpha / beta of the pair (A, B) (dggev); an infinite eigenvalue
// (beta = 0) has non-finite parts. Throws as above for either matrix.
VORNA_EXPORT arma::Col<std::complex<double>> eig_d(arma::Mat<double> a, arma::Mat<double> b);

} // namespace vornaMatrix
