// Least-squares and multiple linear regression, backward elimination and covariance.
#include "stats/regression/regression.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

struct FitCase {
  const char* name;
  int rows, cols;
  std::vector<double> x;
  int responses;
  std::vector<double> y;
  std::vector<std::vector<double>> stats;
};

struct CovCase {
  const char* name;
  int rows, cols;
  std::vector<double> x, cov, corr;
};

#include "regression_fixtures.inc"

// Coefficients, errors and t values to 1e-9 relative; p values to 1e-12 absolute plus 1e-7
// relative (the two-sided p value is formed from the cumulative probability, so values near 0
// carry its absolute rounding); the counter exactly.
void expectStatistics(const Matrix_d& got, const std::vector<double>& expected,
                      const std::string& what) {
  ASSERT_EQ(got.n_cols, 5u) << what;
  ASSERT_EQ(got.n_elem, expected.size()) << what;
  const arma::uword p = got.n_rows;
  for (arma::uword c = 0; c < 5; ++c)
    for (arma::uword r = 0; r < p; ++r) {
      const double want = expected[c * p + r];
      const std::string where = what + " row " + std::to_string(r) + " col " + std::to_string(c);
      if (c < 3)
        EXPECT_TRUE(vornaTest::nearRel(got(r, c), want, 1e-9))
            << where << ": " << got(r, c) << " vs " << want;
      else if (c == 3)
        EXPECT_TRUE(vornaTest::close(got(r, c), want, vornaTest::relTol(1e-7, 1e-12))) << where;
      else
        EXPECT_EQ(got(r, c), want) << where;
    }
}

TEST(MultipleLinearRegression, MatchesStatsmodels) {
  for (const FitCase& c : kFitCases) {
    Matrix_d X = vornaTest::columnMajor(c.x, c.rows, c.cols);
    Matrix_d Y = vornaTest::columnMajor(c.y, c.rows, c.responses);
    const Matrix_d xBefore = X, yBefore = Y;
    const std::vector<Matrix_d> all = MultipleLinearRegression(X, Y);
    ASSERT_EQ(all.size(), c.stats.size()) << c.name;
    for (int j = 0; j < c.responses; ++j) {
      const std::string what = std::string(c.name) + " response " + std::to_string(j);
      expectStatistics(all[j], c.stats[j], what + " (all responses)");
      Vector_d y = Y.col(j);
      Matrix_d stats;
      const Vector_d b = MultipleLinearRegression(&stats, X, y);
      expectStatistics(stats, c.stats[j], what);
      EXPECT_TRUE(arma::approx_equal(b, stats.col(0), "absdiff", 0.0)) << what;
    }
    EXPECT_TRUE(arma::approx_equal(X, xBefore, "absdiff", 0.0)) << c.name;
    EXPECT_TRUE(arma::approx_equal(Y, yBefore, "absdiff", 0.0)) << c.name;
  }
}

// A close fit's p values are far below 1e-16, where the two-sided p formed as 2 min(P, 1 - P) gave
// 0; R's values to 1e-9 relative:
//   Rscript -e 'x <- 1:10; y <- 2 + 3 * x + 0.001 * c(1, -2, 0.5, 1.5, -1, 0.3, -0.7, 2, -1.2,
//     0.4); s <- summary(lm(y ~ x))$coefficients; sprintf("%.17g", s[, c(3, 4)])'
TEST(MultipleLinearRegression, CloseFitKeepsTheDigitsOfTinyPValues) {
  Matrix_d X = arma::regspace<Vector_d>(1, 10);
  const Vector_d noise{1, -2, 0.5, 1.5, -1, 0.3, -0.7, 2, -1.2, 0.4};
  Vector_d y = 2.0 + 3.0 * arma::regspace<Vector_d>(1, 10) + 0.001 * noise;
  Matrix_d stats;
  MultipleLinearRegression(&stats, X, y);
  ASSERT_EQ(stats.n_rows, 2u);
  const double t[] = {2167.2888937772236, 20171.608702531881};
  const double p[] = {2.3008108468626341e-24, 4.0859562524809042e-32};
  for (arma::uword k = 0; k < 2; ++k) {
    EXPECT_TRUE(vornaTest::nearRel(stats(k, 2), t[k], 1e-9)) << k << ": " << stats(k, 2);
    EXPECT_TRUE(vornaTest::nearRel(stats(k, 3), p[k], 1e-9)) << k << ": " << stats(k, 3);
  }
}

// A first column of exact ones is the constant term; anything else gets one put in front.
TEST(MultipleLinearRegression, ExactLineAndTheConstantColumn) {
  struct Case {
    const char* name;
    Matrix_d X;
    std::vector<double> coefficients;
  } cases[] = {
      {"x alone", Vector_d{1, 2, 3, 4, 6}, {2, 3}},
      {"own constant", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}}, {2, 3}},
      {"almost constant first column", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1.0000001, 6}}, {2, 0, 3}},
  };
  for (Case& c : cases) {
    Vector_d y{5, 8, 11, 14, 20};
    Matrix_d stats;
    const Vector_d b = MultipleLinearRegression(&stats, c.X, y);
    ASSERT_EQ(stats.n_rows, c.coefficients.size()) << c.name;
    for (arma::uword k = 0; k < b.n_elem; ++k) {
      EXPECT_NEAR(b[k], c.coefficients[k], 1e-6) << c.name << " coefficient " << k;
      if (c.coefficients[k] != 0) {
        EXPECT_NEAR(stats(k, 3), 0.0, 1e-12) << c.name << " p value " << k;
      }
    }
    EXPECT_TRUE(arma::all(stats.col(4) == 1.0)) << c.name;
  }
}

TEST(MultipleLinearRegression, UnsolvableDesignsAndMismatchedResponses) {
  const char* const failed = "lapack::dgels failed in MultipleLinearRegression!";
  struct Case {
    const char* name;
    Matrix_d X;
  } cases[] = {
      {"collinear predictors", {{1, 2}, {2, 4}, {3, 6}, {4, 8}}},
      {"constant predictor beside the added constant", {{2, 5}, {2, 1}, {2, 3}, {2, 0}}},
      // The second column is 3 x the first as rounded: R's last diagonal element comes out as
      // 2e-16, not zero, so only a rank test independent of the kernels' rounding catches it.
      {"collinear up to rounding",
       {{0.1, 0.30000000000000004},
        {0.2, 0.6000000000000001},
        {0.3, 0.8999999999999999},
        {0.7, 2.0999999999999996}}},
      {"more coefficients than observations",
       {{1, 2, 3, 4, 5}, {2, 1, 0, 3, 3}, {0, 0, 1, 1, 2}, {5, 1, 2, 2, 0}}},
  };
  for (Case& c : cases) {
    Vector_d y{1, 2, 3, 5};
    Matrix_d Y = arma::join_rows(y, 2.0 * y);
    Matrix_d stats;
    try {
      MultipleLinearRegression(&stats, c.X, y);
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const char* text) {
      EXPECT_STREQ(text, failed) << c.name;
    }
    try {
      MultipleLinearRegression(c.X, Y);
      ADD_FAILURE() << c.name << " (all responses): nothing thrown";
    } catch (const char* text) {
      EXPECT_STREQ(text, failed) << c.name;
    }
  }

  Matrix_d X = Vector_d{1, 2, 3};
  Vector_d shortY{1, 2};
  Matrix_d stats;
  EXPECT_THROW(MultipleLinearRegression(&stats, X, shortY), std::logic_error);
  Matrix_d longY(4, 2, arma::fill::ones);
  EXPECT_THROW(MultipleLinearRegression(X, longY), std::logic_error);
  Matrix_d noResponses(3, 0);
  EXPECT_TRUE(MultipleLinearRegression(X, noResponses).empty());
}

// As many observations as coefficients: an exact fit with no degrees of freedom left; the
// statistics are not finite and are returned as they are.
TEST(MultipleLinearRegression, NoDegreesOfFreedomLeft) {
  Matrix_d X = Vector_d{1, 3};
  Vector_d y{1, 5};
  Matrix_d stats;
  const Vector_d b = MultipleLinearRegression(&stats, X, y);
  EXPECT_NEAR(b[0], -1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  // SSE / 0: the standard errors are infinite (or NaN when SSE is exactly 0).
  EXPECT_FALSE(std::isfinite(stats(0, 1)));
  EXPECT_FALSE(std::isfinite(stats(1, 1)));
  EXPECT_TRUE(arma::all(stats.col(4) == 1.0));
}

// The query is LAPACK's own, so it is held to what LAPACK documents rather than to a formula of
// ours: at least the solver's stated minimum max(1, MN + max(MN, NRHS)) with MN = min(M, N) (and
// the stricter MN + max(M, N, NRHS) the fit itself never goes below); and a fit on those sizes,
// whose solver workspace comes from this query, runs and gives the least-squares solution: its
// residuals are orthogonal to every column of the design (to rounding, about 1e-15 here).
TEST(MultipleLinearRegression, WorkspaceQueryCoversTheMinimum) {
  struct Case {
    int m, n, nrhs;
  } cases[] = {{30, 4, 1}, {100, 5, 3}, {6, 6, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n) + ", " + std::to_string(c.nrhs));
    const int lwork = MultipleLinearRegressionWorkspaceQuery('N', c.m, c.n, c.nrhs, c.m, c.m);
    const int mn = std::min(c.m, c.n);
    EXPECT_GE(lwork, std::max(1, mn + std::max(mn, c.nrhs)));
    EXPECT_GE(lwork, std::min(c.m, c.n) + std::max({c.m, c.n, c.nrhs}));

    // Well-spread values in [-0.5, 0.5) from an integer hash; a constant first column keeps the
    // design at n columns.
    const auto irregular = [](int k) {
      std::uint32_t h = static_cast<std::uint32_t>(k) * 2654435761u;
      h ^= h >> 15;
      h *= 2246822519u;
      h ^= h >> 13;
      return h / 4294967296.0 - 0.5;
    };
    Matrix_d X(c.m, c.n), Y(c.m, c.nrhs);
    for (int i = 0; i < c.m; ++i) {
      X(i, 0) = 1.0;
      for (int j = 1; j < c.n; ++j)
        X(i, j) = irregular(1000 * i + j);
      for (int r = 0; r < c.nrhs; ++r)
        Y(i, r) = irregular(1000 * i + 500 + r);
    }
    const std::vector<Matrix_d> stats = MultipleLinearRegression(X, Y);
    ASSERT_EQ(stats.size(), static_cast<std::size_t>(c.nrhs));
    for (int r = 0; r < c.nrhs; ++r) {
      const Vector_d b = stats[r].col(0);
      ASSERT_EQ(b.n_elem, static_cast<arma::uword>(c.n));
      const Vector_d residual = Y.col(r) - X * b;
      EXPECT_LE(arma::abs(X.t() * residual).max(), 1e-12 * c.m) << "response " << r;
    }
  }
}

// Reference: statsmodels refits on the predictors kept at p <= 0.05. Covers responses that keep
// two of four predictors, none, all, one without the constant (the refit brings its own
// constant, reported in row 0), and one that drops a predictor again in a second refit (its row
// keeps the first refit's values), with and without a constant column in X.
TEST(HierarchicalMultipleLinearRegression, MatchesBackwardEliminationWithStatsmodels) {
  for (const FitCase& c : kHierarchicalCases) {
    Matrix_d X = vornaTest::columnMajor(c.x, c.rows, c.cols);
    Matrix_d Y = vornaTest::columnMajor(c.y, c.rows, c.responses);
    const std::vector<Matrix_d> stats = HierarchicalMultipleLinearRegression(X, Y, 0.05);
    ASSERT_EQ(stats.size(), c.stats.size()) << c.name;
    for (int j = 0; j < c.responses; ++j)
      expectStatistics(stats[j], c.stats[j],
                       std::string(c.name) + " response " + std::to_string(j));
  }
}

TEST(HierarchicalMultipleLinearRegression, AllSignificantLeavesTheFullFit) {
  const FitCase& c = kHierarchicalCases[0];
  Matrix_d X = vornaTest::columnMajor(c.x, c.rows, c.cols);
  Matrix_d Y =
      vornaTest::columnMajor(c.y, c.rows, c.responses).eval().col(2); // every p value below 1e-6
  const std::vector<Matrix_d> full = MultipleLinearRegression(X, Y);
  ASSERT_TRUE(arma::all(full[0].col(3) <= 0.05));
  const std::vector<Matrix_d> kept = HierarchicalMultipleLinearRegression(X, Y, 0.05);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(arma::approx_equal(kept[0], full[0], "absdiff", 0.0));

  // Nothing significant at a level of 0: nothing to refit either.
  const std::vector<Matrix_d> none = HierarchicalMultipleLinearRegression(X, Y, -1.0);
  EXPECT_TRUE(arma::approx_equal(none[0], full[0], "absdiff", 0.0));
}

TEST(LeastSqrRegression, SlopeOfTheLeastSquaresLine) {
  struct Case {
    const char* name;
    Vector_d x, y;
    double slope;
  } cases[] = {
      {"exact line", {1, 2, 3}, {2, 4, 6}, 2},
      {"noisy", {0, 1, 2, 3}, {1, 2, 2, 4}, 0.9},
      {"longer y read at x's positions", {1, 2}, {1, 3, 100}, 2},
      {"no values", Vector_d(), Vector_d(), vornaTest::kNaN},
      {"constant x", {2, 2, 2}, {1, 2, 3}, vornaTest::kNaN},
  };
  for (Case& c : cases)
    EXPECT_TRUE(vornaTest::nearRel(LeastSqrRegression(c.x, c.y), c.slope, 1e-14)) << c.name;
  Vector_d x{1, 2, 3}, y{1, 2};
  vornaTest::expectIndexOutOfBounds([&] { LeastSqrRegression(x, y); });
}

// Against numpy.cov / numpy.corrcoef (columns as variables) to 1e-13 relative.
TEST(Covariance, MatchesNumpy) {
  for (const CovCase& c : kCovCases) {
    const Matrix_d X = vornaTest::columnMajor(c.x, c.rows, c.cols);
    const Matrix_d cov = CovarianceMatrix(X);
    const Matrix_d corr = CorrCoef(X);
    ASSERT_EQ(cov.n_rows, static_cast<arma::uword>(c.cols)) << c.name;
    ASSERT_EQ(corr.n_cols, static_cast<arma::uword>(c.cols)) << c.name;
    for (arma::uword i = 0; i < cov.n_elem; ++i) {
      EXPECT_TRUE(vornaTest::nearRel(cov(i), c.cov[i], 1e-13) || std::fabs(cov(i)) < 1e-15)
          << c.name << " covariance " << i << ": " << cov(i) << " vs " << c.cov[i];
      EXPECT_NEAR(corr(i), c.corr[i], 1e-13) << c.name << " correlation " << i;
    }
  }
}

TEST(Covariance, SmallCasesAndSingleObservation) {
  const Matrix_d pair{{1, 2}, {2, 4}, {3, 6}};
  EXPECT_TRUE(
      arma::approx_equal(CovarianceMatrix(pair), Matrix_d{{1, 2}, {2, 4}}, "absdiff", 1e-15));
  EXPECT_TRUE(
      arma::approx_equal(CorrCoef(pair), Matrix_d(2, 2, arma::fill::ones), "absdiff", 1e-15));
  EXPECT_NEAR(CorrCoef(Vector_d{1, 2, 3}, Vector_d{3, 2, 1}), -1.0, 1e-15);
  EXPECT_NEAR(CorrCoef(Vector_d{1, 2, 3}, Vector_d{2, 4, 6, 99}), 1.0, 1e-15);
  vornaTest::expectIndexOutOfBounds([] { CorrCoef(Vector_d{1, 2, 3}, Vector_d{1, 2}); });

  const Matrix_d one{{1, 2, 3}};
  EXPECT_TRUE(CovarianceMatrix(one).has_nan());
  EXPECT_EQ(CovarianceMatrix(one).n_rows, 3u);
}

} // namespace
