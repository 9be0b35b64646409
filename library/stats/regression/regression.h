#pragma once
// Ordinary least-squares regressions with their statistics, covariance and correlation.
//
// Every fit yields a statistics matrix, one row per coefficient and five columns: coefficient,
// standard error, t value, two-sided p value (t distribution with n - p degrees of freedom) and
// a counter that starts at 1 and rises each time a hierarchical refit rewrites the row. Row 0 is
// the constant term, row k column k of the design matrix D. D is the predictor matrix X (one row
// per observation) with a column of ones put in front unless X's first column is exactly 1
// everywhere. Exactly p observations give infinite or NaN errors and p values; they are returned,
// not reported.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMath {

// The optimal workspace length LAPACK's least-squares solver reports for these sizes.
VORNA_EXPORT int MultipleLinearRegressionWorkspaceQuery(char trans, int m, int n, int nrhs, int lda,
                                                        int ldb);

// The p coefficients of y on D; *stats receives the p x 5 statistics. A response whose length
// differs from X's row count throws std::logic_error; a design the solver cannot use throws
// "lapack::dgels failed in MultipleLinearRegression!" as const char*: fewer observations than
// coefficients, or rank deficient by numpy's rule (smallest singular value of D at most
// max(n, p) x eps x the largest, judged on the triangular factor of D's QR decomposition).
VORNA_EXPORT Vector_d MultipleLinearRegression(Matrix_d* stats, Matrix_d& X, Vector_d& y);
// One statistics matrix per column of Y, all responses solved at once.
VORNA_EXPORT std::vector<Matrix_d> MultipleLinearRegression(Matrix_d& X, Matrix_d& Y);
// Backward elimination at level alpha: each response is refitted (at most four times) on the
// predictors whose p value is at most alpha until all or none of them are. Refitted rows take the
// refit's values and count up in column 5; dropped rows keep the values of the last fit that
// contained them. Every refit has a constant term; its row is row 0 whether or not the constant
// was kept, and a refit that would repeat the latest fit is not made.
VORNA_EXPORT std::vector<Matrix_d> HierarchicalMultipleLinearRegression(Matrix_d& X, Matrix_d& Y,
                                                                        double alpha);

// Slope of the least-squares line of y on x (y read at x's positions); NaN for an empty x.
VORNA_EXPORT double LeastSqrRegression(Vector_d& x, Vector_d& y);

// Covariance of the columns (variables) of X over its rows (observations), divisor n - 1.
VORNA_EXPORT Matrix_d CovarianceMatrix(Matrix_d X);
// Correlation of the columns of X.
VORNA_EXPORT Matrix_d CorrCoef(Matrix_d X);
// Correlation of a and b (b read at a's positions).
VORNA_EXPORT double CorrCoef(Vector_d a, Vector_d b);

} // namespace vornaMath
