// Least-squares regressions through LAPACK with their statistics, covariance and correlation.
#include "stats/regression/regression.h"

#include "core/vornafatal.h"
#include "stats/distributions/distributions.h"
#include "stats/linalg/conditioning.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vornaMath {
namespace {

const char* const kSolveFailed = "lapack::dgels failed in MultipleLinearRegression!";

bool firstColumnIsConstant(const Matrix_d& X) { return X.n_cols > 0 && arma::all(X.col(0) == 1.0); }

Matrix_d designMatrix(const Matrix_d& X) {
  if (firstColumnIsConstant(X))
    return X;
  return arma::join_rows(Matrix_d(X.n_rows, 1, arma::fill::ones), X);
}

void requireResponseRows(const char* function, arma::uword responseRows, arma::uword n) {
  if (responseRows != n)
    throw std::logic_error(std::string(function) + ": the response has " +
                           std::to_string(responseRows) + " rows, the design " + std::to_string(n));
}

struct LeastSquares {
  Matrix_d solution;   // p x columns of Y
  Matrix_d xtxInverse; // (D'D)^-1, p x p
};

// Solves min |D b - Y| for every column of Y by QR (dgels). (D'D)^-1 comes from the triangular
// factor, R^-1 R^-T, which keeps the condition number of D instead of squaring it.
LeastSquares regressionSolve(const Matrix_d& D, const Matrix_d& Y, int lwork) {
  const int n = static_cast<int>(D.n_rows);
  const int p = static_cast<int>(D.n_cols);
  const int nrhs = static_cast<int>(Y.n_cols);
  if (p > n || n == 0) // the solution would not fit the right-hand side's rows
    vornaIo::throwText(kSolveFailed);
  Matrix_d a = D;
  Matrix_d b = Y;
  const int lda = n;
  const int ldb = n;
  lwork = std::max(lwork, std::max(1, std::min(n, p) + std::max({n, p, nrhs})));
  arma::Col<double> work(static_cast<arma::uword>(lwork));
  int info = 0;
  dgels_("N", &n, &p, &nrhs, a.memptr(), &lda, b.memptr(), &ldb, work.memptr(), &lwork, &info, 1);
  if (info != 0)
    vornaIo::throwText(kSolveFailed);

  const Matrix_d r = arma::trimatu(a.submat(0, 0, p - 1, p - 1));
  // dgels fails only on an exactly zero diagonal of R, which depends on the rounding of the BLAS
  // kernels; a rank-deficient design gives meaningless coefficients, so judge the rank itself.
  if (conditioning::rankDeficient(r, D.n_rows))
    vornaIo::throwText(kSolveFailed);

  LeastSquares ls;
  ls.solution = b.rows(0, p - 1);
  Matrix_d rInverse;
  if (!arma::inv(rInverse, arma::trimatu(r)))
    vornaIo::throwText(kSolveFailed);
  ls.xtxInverse = rInverse * rInverse.t();
  return ls;
}

Matrix_d statistics(const Matrix_d& D, const Matrix_d& xtxInverse, const Vector_d& b,
                    const Vector_d& y) {
  const arma::uword p = D.n_cols;
  const int df = static_cast<int>(D.n_rows) - static_cast<int>(p);
  const Vector_d residuals = y - D * b;
  const double mse = arma::dot(residuals, residuals) / df;
  const Vector_d se = arma::sqrt(mse * xtxInverse.diag());
  const Vector_d t = b / se;

  Matrix_d stats(p, 5);
  stats.col(0) = b;
  stats.col(1) = se;
  stats.col(2) = t;
  // Two-sided: twice the tail beyond |t|, formed as a tail so that small p keep their digits
  // (1 - the cdf keeps none below about 1e-16). NaN stays NaN.
  for (arma::uword k = 0; k < p; ++k)
    stats(k, 3) = std::isnan(t[k]) ? t[k] : 2.0 * TUpperTail(std::fabs(t[k]), df);
  stats.col(4).ones();
  return stats;
}

// Position of each row of a fit on X's columns: row k is column k of X when X brings its own
// constant, else row 0 is the added constant (-1) and row k column k - 1.
std::vector<int> predictorsOfRows(const Matrix_d& X, const std::vector<int>& columns) {
  std::vector<int> rows;
  if (!firstColumnIsConstant(X))
    rows.push_back(-1);
  rows.insert(rows.end(), columns.begin(), columns.end());
  return rows;
}

} // namespace

int MultipleLinearRegressionWorkspaceQuery(char trans, int m, int n, int nrhs, int lda, int ldb) {
  double work = 0.0;
  const int lwork = -1;
  int info = 0;
  dgels_(&trans, &m, &n, &nrhs, nullptr, &lda, nullptr, &ldb, &work, &lwork, &info, 1);
  return static_cast<int>(work);
}

Vector_d MultipleLinearRegression(Matrix_d* stats, Matrix_d& X, Vector_d& y) {
  const Matrix_d D = designMatrix(X);
  requireResponseRows("MultipleLinearRegression", y.n_elem, D.n_rows);
  const LeastSquares ls = regressionSolve(D, y, 64 * static_cast<int>(D.n_cols));
  const Vector_d b = ls.solution.col(0);
  *stats = statistics(D, ls.xtxInverse, b, y);
  return b;
}

std::vector<Matrix_d> MultipleLinearRegression(Matrix_d& X, Matrix_d& Y) {
  const Matrix_d D = designMatrix(X);
  requireResponseRows("MultipleLinearRegression", Y.n_rows, D.n_rows);
  std::vector<Matrix_d> result;
  if (Y.n_cols == 0)
    return result;
  const int n = static_cast<int>(D.n_rows);
  const int p = static_cast<int>(D.n_cols);
  if (p > n) // the solver would reject the sizes
    vornaIo::throwText(kSolveFailed);
  const int lwork = MultipleLinearRegressionWorkspaceQuery('N', n, p, static_cast<int>(Y.n_cols),
                                                           std::max(n, 1), std::max(n, 1));
  const LeastSquares ls = regressionSolve(D, Y, lwork);
  result.reserve(Y.n_cols);
  for (arma::uword j = 0; j < Y.n_cols; ++j)
    result.push_back(statistics(D, ls.xtxInverse, ls.solution.col(j), Y.col(j)));
  return result;
}

std::vector<Matrix_d> HierarchicalMultipleLinearRegression(Matrix_d& X, Matrix_d& Y, double alpha) {
  std::vector<Matrix_d> result = MultipleLinearRegression(X, Y);
  std::vector<int> allColumns(X.n_cols);
  for (arma::uword c = 0; c < X.n_cols; ++c)
    allColumns[c] = static_cast<int>(c);
  // Row of the response's statistics that belongs to each predictor: the added constant (-1)
  // and X's own constant column are both the constant term, row 0.
  const bool ownConstant = firstColumnIsConstant(X);
  auto rowOf = [ownConstant](int predictor) {
    return predictor < 0 ? 0 : predictor + (ownConstant ? 0 : 1);
  };

  for (arma::uword j = 0; j < result.size(); ++j) {
    Matrix_d& stats = result[j];
    Matrix_d latest = stats;
    std::vector<int> latestPredictors = predictorsOfRows(X, allColumns);
    Vector_d y = Y.col(j);
    for (int refit = 0; refit < 4; ++refit) {
      std::vector<int> kept;
      int significant = 0;
      for (arma::uword r = 0; r < latest.n_rows; ++r)
        if (latest(r, 3) <= alpha) {
          ++significant;
          if (latestPredictors[r] >= 0)
            kept.push_back(latestPredictors[r]);
        }
      if (significant == 0 || significant == static_cast<int>(latest.n_rows))
        break;
      std::sort(kept.begin(), kept.end());
      // A refit always has a constant term: when only that term lost its significance the refit
      // would repeat the latest fit.
      std::vector<int> latestColumns;
      for (int predictor : latestPredictors)
        if (predictor >= 0)
          latestColumns.push_back(predictor);
      if (kept == latestColumns)
        break;

      Matrix_d xs(X.n_rows, kept.size());
      for (std::size_t c = 0; c < kept.size(); ++c)
        xs.col(c) = X.col(kept[c]);
      Matrix_d refitStats;
      MultipleLinearRegression(&refitStats, xs, y);
      std::vector<int> refitPredictors = predictorsOfRows(xs, kept);
      for (arma::uword r = 0; r < refitStats.n_rows; ++r) {
        const arma::uword row = static_cast<arma::uword>(rowOf(refitPredictors[r]));
        stats.submat(row, 0, row, 3) = refitStats.submat(r, 0, r, 3);
        stats(row, 4) += 1.0;
      }
      latest = refitStats;
      latestPredictors = refitPredictors;
    }
  }
  return result;
}

double LeastSqrRegression(Vector_d& x, Vector_d& y) {
  const arma::uword n = x.n_elem;
  double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
  for (arma::uword i = 0; i < n; ++i) {
    const double yi = y(i);
    sx += x[i];
    sy += yi;
    sxy += x[i] * yi;
    sxx += x[i] * x[i];
  }
  const double dn = static_cast<double>(n);
  return (dn * sxy - sx * sy) / (dn * sxx - sx * sx);
}

Matrix_d CovarianceMatrix(Matrix_d X) {
  const double n = static_cast<double>(X.n_rows);
  X.each_row() -= arma::mean(X, 0);
  return X.t() * X * (1.0 / (n - 1.0));
}

Matrix_d CorrCoef(Matrix_d X) {
  const Matrix_d c = CovarianceMatrix(std::move(X));
  Matrix_d r(c.n_rows, c.n_cols);
  for (arma::uword j = 0; j < c.n_cols; ++j)
    for (arma::uword i = 0; i < c.n_rows; ++i)
      r(i, j) = c(i, j) / std::sqrt(c(i, i) * c(j, j));
  return r;
}

double CorrCoef(Vector_d a, Vector_d b) {
  Matrix_d pair(a.n_elem, 2);
  for (arma::uword i = 0; i < a.n_elem; ++i) {
    pair(i, 0) = a[i];
    pair(i, 1) = b(i);
  }
  return CorrCoef(std::move(pair))(0, 1);
}

} // namespace vornaMath
