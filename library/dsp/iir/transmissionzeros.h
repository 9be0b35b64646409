#pragma once
// Transmission zeros and gain of a single-input single-output state-space system, as the
// generalised eigenvalues of a pencil built from the compound matrix [B A; D C'].

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// Householder vector u for x with pivot position j: for real x, I - beta u u' maps x onto a
// multiple of the j-th unit vector. When ||x|| <= zeps, *negligible is 1.0, *beta = ||x||^2 and
// x comes back unchanged; otherwise *negligible is 0.0.
VORNA_EXPORT arma::Col<std::complex<double>>
Housh(double* beta, double* negligible, arma::Col<std::complex<double>> x, int j, double zeps);

// Row compression of the direct-term block (rows n .. n+p-1) of the compound matrix S of a
// system with m inputs, n states and p outputs; ro and sigma set the block height and the number
// of leading input columns reflected first (sigma >= 2). Sets *mu = p and *nu = n. Returns S as
// it stands when p = 0 or when the pivot column's block is a single non-negligible row; any
// other block (a negligible direct term, several output rows, no inputs) throws.
VORNA_EXPORT arma::Mat<double> TZReduce(int* mu, int* nu, arma::Mat<double> S, int m, int n, int p,
                                        double zeps, int ro, int sigma);

// The transmission zeros of (A, B, C, D), with *gain the direct term. A is n x n, B and C have
// n entries. Without states, or without B while C is given, there are no zeros. A direct term
// of at most 10 eps ||A||_F (a strictly proper system) throws TZReduce's error.
VORNA_EXPORT arma::Col<std::complex<double>>
TZero(double* gain, arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C, double D);

} // namespace vornaMath
