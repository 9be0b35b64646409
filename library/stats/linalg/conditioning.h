#pragma once
// Singularity tests for the library's linear solves that do not depend on the machine's BLAS
// kernels: a matrix counts as singular by its condition, not by whether one pivot happens to
// round to exactly zero (which changes with the kernels OpenBLAS picks for the processor).

#include "matrix/matrixtypes.h"
#include "stats/linalg/detail/lapack.h"

#include <vector>

namespace vornaMath::conditioning {

// Reciprocal condition numbers below n x eps mark an n x n system as singular: the 1-norm
// condition estimate is within a factor n of the 2-norm one, and numpy's rank rule declares a
// matrix rank deficient once sigma_min <= n x eps x sigma_max.
double singularRcond(arma::uword n);

enum class LuStatus { ok, singular, illegalArgument };

// Factors the square matrix a in place as P L U (dgetrf) and checks LAPACK's 1-norm reciprocal
// condition estimate (dgecon) against singularRcond. `pivots` receives the row interchanges.
// An empty matrix is ok.
LuStatus luFactor(Matrix_d& a, std::vector<vornaLapack::lapack_int>& pivots);

// X with A X = B (A square, B with A's row count) by LU with partial pivoting. Throws `failure`
// as const char* when A is singular in luFactor's sense or LAPACK rejects an argument.
Matrix_d luSolve(Matrix_d a, Matrix_d b, const char* failure);

// Whether a least-squares design of `rows` observations whose QR factorisation has the p x p
// upper-triangular factor r is rank deficient by numpy's rule: the smallest singular value of r
// (those of the design itself) is at most max(rows, p) x eps x the largest. A zero factor is
// deficient; a non-finite one too (its singular values cannot be computed).
bool rankDeficient(const Matrix_d& r, arma::uword rows);

} // namespace vornaMath::conditioning
