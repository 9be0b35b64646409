// Normal, gamma, beta, t and F distributions against scipy.stats.
#include "stats/distributions/distributions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace vornaMath;

namespace {

using vornaTest::close;
using vornaTest::kInf;
using vornaTest::kNaN;

#include "distributions_fixtures.inc"
#include "upper_tail_reference.inc"

// Rows of {arguments..., expected} for a function that must give exactly `expected` (NaN for
// NaN, same infinity for an infinity).
struct Exact {
  const char* what;
  double got;
  double expected;
};

void expectExact(const std::vector<Exact>& cases) {
  for (const Exact& c : cases)
    EXPECT_TRUE(close(c.got, c.expected, 0.0)) << c.what;
}

// Quantiles are found from p itself, so near p = 1 they carry p's own rounding (1.1e-16) and
// the cdf's (1.1e-16) divided by the density: the tolerance allows that much on top of `rel`.
double quantileTolerance(double q, double density, double rel) {
  return rel * std::fabs(q) + 2.2e-16 / density;
}

// Densities and far-tail probabilities against scipy.stats, down to z = -37 (about 6e-300), to
// 1e-13 relative plus the tail's conditioning: rounding z by eps changes exp(-z^2/2) by about
// z^2 eps. Quantiles to 1e-13 relative plus p's rounding.
TEST(NormalDistribution, MatchesScipy) {
  for (const auto& c : kNormCases) {
    const double z = (c[0] - c[1]) / c[2];
    const double rel = 1e-13 + 4.4e-16 * z * z;
    EXPECT_TRUE(close(NormProbDensFcn(c[0], c[1], c[2]), c[3], rel)) << "pdf " << c[0];
    EXPECT_TRUE(close(NormCumDistFcn(c[0], c[1], c[2]), c[4], rel)) << "cdf " << c[0];
  }
  for (const auto& c : kNormQuantiles) {
    const double tol = quantileTolerance(c[3], NormProbDensFcn(c[3], c[1], c[2]), 1e-13);
    EXPECT_NEAR(NormInvCumDistFcn(c[0], c[1], c[2]), c[3], tol + 1e-14 * c[2]) << "ppf " << c[0];
  }
}

TEST(NormalDistribution, EdgeValues) {
  EXPECT_NEAR(NormInvCumDistFcn(0.975, 0, 1), 1.959964, 5e-7);
  expectExact({
      {"cdf at the mean", NormCumDistFcn(3.5, 3.5, 2.0), 0.5},
      {"cdf, sigma 0", NormCumDistFcn(1.0, 0.0, 0.0), kNaN},
      {"cdf, sigma NaN", NormCumDistFcn(1.0, 0.0, kNaN), kNaN},
      {"cdf at +inf", NormCumDistFcn(kInf, 0.0, 1.0), 1.0},
      {"cdf at -inf", NormCumDistFcn(-kInf, 0.0, 1.0), 0.0},
      {"ppf, sigma -1", NormInvCumDistFcn(0.5, 0.0, -1.0), kNaN},
      {"ppf of 0", NormInvCumDistFcn(0.0, 1.0, 2.0), -kInf},
      {"ppf of 1", NormInvCumDistFcn(1.0, 1.0, 2.0), kInf},
      {"ppf of -0.1", NormInvCumDistFcn(-0.1, 0.0, 1.0), kNaN},
      {"ppf of 1.1", NormInvCumDistFcn(1.1, 0.0, 1.0), kNaN},
      {"ppf of NaN", NormInvCumDistFcn(kNaN, 0.0, 1.0), kNaN},
  });
}

TEST(NormalDistribution, ColumnDensityEqualsScalarForm) {
  const arma::Col<double> x = {-3.0, 0.0, 0.5, 2.75, kNaN, kInf};
  const arma::Col<double> d = NormProbDensFcn(x, 0.5, 1.5);
  ASSERT_EQ(d.n_elem, x.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    EXPECT_TRUE(close(d[i], NormProbDensFcn(x[i], 0.5, 1.5), 0.0)) << i;
  EXPECT_TRUE(NormProbDensFcn(arma::Col<double>(), 0.0, 1.0).is_empty());
}

// pdf and cdf to 1e-12 relative; quantiles (Newton to eps^0.75) to 1e-10 relative plus p's
// rounding, from p = 1e-12 to 1 - 1e-9 and shapes from 0.3 to 140.
TEST(GammaDistribution, MatchesScipy) {
  for (const auto& c : kGammaCases) {
    EXPECT_TRUE(close(GammaProbDensFcn(c[0], c[1], c[2]), c[3], 1e-12))
        << "pdf x = " << c[0] << " a = " << c[1];
    EXPECT_TRUE(close(GammaCumDistFcn(c[0], c[1], c[2]), c[4], 1e-12, 1e-15))
        << "cdf x = " << c[0] << " a = " << c[1];
  }
  for (const auto& c : kGammaQuantiles)
    EXPECT_NEAR(GammaInvCumDistFcn(c[0], c[1], c[2]), c[3],
                quantileTolerance(c[3], GammaProbDensFcn(c[3], c[1], c[2]), 1e-10))
        << "ppf p = " << c[0] << " a = " << c[1];
  for (const auto& c : kChiSquareCases)
    EXPECT_TRUE(close(ChiSquareCumDistFcn(c[0], c[1]), c[2], 1e-12, 1e-15))
        << "chi2 cdf x = " << c[0] << " df = " << c[1];
  for (const auto& c : kChiSquareQuantiles)
    EXPECT_NEAR(ChiSquareInvCumDistFcn(c[0], c[1]), c[2],
                quantileTolerance(c[2], GammaProbDensFcn(c[2], c[1] / 2.0, 2.0), 1e-10))
        << "chi2 ppf p = " << c[0] << " df = " << c[1];
}

TEST(GammaDistribution, EdgeValuesAndInvalidParameters) {
  expectExact({
      {"chi2 cdf below 0", ChiSquareCumDistFcn(-3.0, 4.0), 0.0},
      {"chi2 cdf at +inf", ChiSquareCumDistFcn(kInf, 4.0), 1.0},
      {"chi2 cdf of NaN", ChiSquareCumDistFcn(kNaN, 4.0), kNaN},
      {"chi2 cdf, df 0", ChiSquareCumDistFcn(2.0, 0.0), kNaN},
      {"chi2 ppf, df -1", ChiSquareInvCumDistFcn(0.5, -1.0), kNaN},
      {"pdf below 0", GammaProbDensFcn(-1.0, 2.0, 1.0), 0.0},
      {"pdf at +inf", GammaProbDensFcn(kInf, 2.0, 1.0), 0.0},
      {"pdf at 0, shape 1", GammaProbDensFcn(0.0, 1.0, 2.0), 0.5},
      {"pdf at 0, shape 3", GammaProbDensFcn(0.0, 3.0, 2.0), 0.0},
      {"pdf, scale 0", GammaProbDensFcn(1.0, 2.0, 0.0), kNaN},
      {"pdf, shape -2", GammaProbDensFcn(1.0, -2.0, 1.0), kNaN},
      {"cdf, shape 0", GammaCumDistFcn(1.0, 0.0, 1.0), kNaN},
      {"cdf, shape 0, x <= 0", GammaCumDistFcn(-1.0, 0.0, 1.0), 0.0},
      {"cdf, shape 0, x +inf", GammaCumDistFcn(kInf, 0.0, 1.0), kNaN},
      {"cdf, scale -1", GammaCumDistFcn(1.0, 2.0, -1.0), kNaN},
      {"ppf of 0", GammaInvCumDistFcn(0.0, 2.0, 1.0), 0.0},
      {"ppf of 1", GammaInvCumDistFcn(1.0, 2.0, 1.0), kInf},
      {"ppf of 1.5", GammaInvCumDistFcn(1.5, 2.0, 1.0), kNaN},
      {"ppf of -0.5", GammaInvCumDistFcn(-0.5, 2.0, 1.0), kNaN},
      {"ppf of NaN", GammaInvCumDistFcn(kNaN, 2.0, 1.0), kNaN},
      {"ppf, shape 0", GammaInvCumDistFcn(0.5, 0.0, 1.0), kNaN},
  });
}

// Inverting the cdf returns x to 1e-10 relative.
TEST(GammaDistribution, QuantileInvertsTheCdf) {
  for (double a : {0.2, 1.0, 3.5, 60.0})
    for (double x : {0.01, 0.8, 4.0, 90.0}) {
      const double p = GammaCumDistFcn(x, a, 1.5);
      if (p <= 0.0 || p >= 1.0)
        continue;
      EXPECT_TRUE(close(GammaInvCumDistFcn(p, a, 1.5), x, 1e-10)) << "a = " << a << " x = " << x;
    }
}

// pdf and cdf to 1e-12 relative; quantiles to 1e-11 relative.
TEST(BetaDistribution, MatchesScipy) {
  for (const auto& c : kBetaCases) {
    EXPECT_TRUE(close(BetaProbDensFcn(c[0], c[1], c[2]), c[3], 1e-12))
        << "pdf x = " << c[0] << " a = " << c[1] << " b = " << c[2];
    EXPECT_TRUE(close(BetaCumDistFcn(c[0], c[1], c[2]), c[4], 1e-12, 1e-15))
        << "cdf x = " << c[0] << " a = " << c[1] << " b = " << c[2];
  }
  for (const auto& c : kBetaQuantiles)
    EXPECT_TRUE(close(BetaInvCumDistFcn(c[0], c[1], c[2]), c[3], 1e-11))
        << "ppf p = " << c[0] << " a = " << c[1] << " b = " << c[2];
}

TEST(BetaDistribution, EdgeValuesAndInvalidParameters) {
  expectExact({
      {"pdf above 1", BetaProbDensFcn(1.5, 2.0, 2.0), 0.0},
      {"pdf below 0", BetaProbDensFcn(-0.5, 2.0, 2.0), 0.0},
      {"pdf, a = 0", BetaProbDensFcn(0.5, 0.0, 2.0), kNaN},
      {"cdf at 1, a = 0", BetaCumDistFcn(1.0, 0.0, 2.0), 1.0},
      {"cdf at 0.5, a = 0", BetaCumDistFcn(0.5, 0.0, 2.0), kNaN},
      {"cdf above 1", BetaCumDistFcn(3.0, 2.0, 2.0), 1.0},
      {"cdf below 0", BetaCumDistFcn(-1.0, 2.0, 2.0), 0.0},
      {"cdf of NaN", BetaCumDistFcn(kNaN, 2.0, 2.0), 0.0},
      {"ppf of 0", BetaInvCumDistFcn(0.0, 2.0, 3.0), 0.0},
      {"ppf of 1", BetaInvCumDistFcn(1.0, 2.0, 3.0), 1.0},
      {"ppf of 1, b = 0", BetaInvCumDistFcn(1.0, 2.0, 0.0), 1.0},
      {"ppf of 0.5, b = 0", BetaInvCumDistFcn(0.5, 2.0, 0.0), kNaN},
      {"ppf of -0.1", BetaInvCumDistFcn(-0.1, 2.0, 3.0), kNaN},
      {"ppf of 1.2", BetaInvCumDistFcn(1.2, 2.0, 3.0), kNaN},
      {"ppf of NaN", BetaInvCumDistFcn(kNaN, 2.0, 3.0), kNaN},
  });
  EXPECT_NEAR(BetaInvCumDistFcn(0.5, 2.0, 2.0), 0.5, 1e-15);
  EXPECT_NEAR(BetaProbDensFcn(0.0, 1.0, 3.0), 3.0, 1e-15);
  EXPECT_NEAR(BetaProbDensFcn(1.0, 2.0, 1.0), 2.0, 1e-15);
}

// cdf to 1e-12 relative (also with an infinite number of degrees of freedom on either side).
// Quantiles to 1e-10 relative.
TEST(FDistribution, MatchesScipy) {
  for (const auto& c : kFCases)
    EXPECT_TRUE(close(FCumDistFcn(c[0], c[1], c[2]), c[3], 1e-12, 1e-15))
        << "cdf x = " << c[0] << " df = " << c[1] << ", " << c[2];
  for (const auto& c : kFQuantiles)
    EXPECT_TRUE(close(FInvCumDistFcn(c[0], c[1], c[2]), c[3], 1e-10))
        << "ppf p = " << c[0] << " df = " << c[1] << ", " << c[2];
}

// Far into both tails, where a quantile formed from 1 - p loses p's digits: 1e-9 relative
// against 50-digit values, for p from 1e-12 to 1 - 1e-8 and lopsided degrees of freedom.
TEST(FDistribution, QuantileKeepsItsDigitsInBothTails) {
  for (const auto& c : kFTailQuantiles)
    EXPECT_TRUE(close(FInvCumDistFcn(c[0], c[1], c[2]), c[3], 1e-9))
        << "ppf p = " << c[0] << " df = " << c[1] << ", " << c[2];
}

// The p-value of an F test is the upper tail as a tail of its own: 1e-9 relative to R's
// pf(lower.tail = FALSE) from p near 1 down to 1e-300, where 1 - FCumDistFcn keeps no digit below
// about 1e-16 (F = 165.32 on 3 and 45 gave 0 for R's 2.6e-24). Shapes from 0.25 to 1000.
TEST(FDistribution, UpperTailKeepsItsDigitsDownTo1e300) {
  ASSERT_GT(kFUpperTails.size(), 80u);
  for (const auto& c : kFUpperTails)
    EXPECT_TRUE(close(FUpperTail(c[0], c[1], c[2]), c[3], 1e-9, 0.0))
        << "x = " << c[0] << " df = " << c[1] << ", " << c[2] << ": "
        << FUpperTail(c[0], c[1], c[2]) << " for " << c[3];
  expectExact({
      {"upper tail at -inf", FUpperTail(-kInf, 3.0, 10.0), 1.0},
      {"upper tail at 0", FUpperTail(0.0, 3.0, 10.0), 1.0},
      {"upper tail at +inf", FUpperTail(kInf, 3.0, 10.0), 0.0},
      {"upper tail of NaN", FUpperTail(kNaN, 3.0, 10.0), kNaN},
      {"upper tail, df1 0", FUpperTail(1.0, 0.0, 10.0), kNaN},
      {"upper tail, df2 NaN", FUpperTail(1.0, 3.0, kNaN), kNaN},
      {"upper tail at 1, both df infinite", FUpperTail(1.0, kInf, kInf), 0.0},
      {"upper tail at 0.5, both df infinite", FUpperTail(0.5, kInf, kInf), 1.0},
      {"upper tail beyond the doubles", FUpperTail(1e308, 3.0, 45.0), 0.0},
  });
  // Where 1 - the cdf is exact enough, both agree; so do the limits of infinite df.
  for (double x : {0.01, 0.3, 1.0, 2.5, 7.0})
    for (const auto& [d1, d2] : std::vector<std::pair<double, double>>{
             {3.0, 45.0}, {1.0, 15.0}, {3.0, kInf}, {kInf, 12.0}}) {
      EXPECT_TRUE(close(FUpperTail(x, d1, d2), 1.0 - FCumDistFcn(x, d1, d2), 1e-12, 1e-15))
          << "x = " << x << " df = " << d1 << ", " << d2;
    }
}

TEST(FDistribution, EdgeValuesAndInvalidParameters) {
  EXPECT_NEAR(FInvCumDistFcn(0.95, 3, 10), 3.708, 5e-4);
  expectExact({
      {"cdf at -inf", FCumDistFcn(-kInf, 3.0, 10.0), 0.0},
      {"cdf at +inf", FCumDistFcn(kInf, 3.0, 10.0), 1.0},
      {"cdf at 0", FCumDistFcn(0.0, 3.0, 10.0), 0.0},
      {"cdf at 1, both df infinite", FCumDistFcn(1.0, kInf, kInf), 1.0},
      {"cdf at 0.5, both df infinite", FCumDistFcn(0.5, kInf, kInf), 0.0},
      {"cdf of NaN", FCumDistFcn(kNaN, 3.0, 10.0), kNaN},
      {"cdf, df1 0", FCumDistFcn(1.0, 0.0, 10.0), kNaN},
      {"cdf, df2 NaN", FCumDistFcn(1.0, 3.0, kNaN), kNaN},
      {"cdf at +inf, df2 -1", FCumDistFcn(kInf, 3.0, -1.0), kNaN},
      {"ppf of 0", FInvCumDistFcn(0.0, 3.0, 10.0), 0.0},
      {"ppf of 1", FInvCumDistFcn(1.0, 3.0, 10.0), kInf},
      {"ppf of 1.5", FInvCumDistFcn(1.5, 3.0, 10.0), 0.0},
      {"ppf of -0.5", FInvCumDistFcn(-0.5, 3.0, 10.0), 0.0},
      {"ppf of -inf", FInvCumDistFcn(-kInf, 3.0, 10.0), 0.0},
      {"ppf of NaN", FInvCumDistFcn(kNaN, 3.0, 10.0), kNaN},
      {"ppf, df2 0", FInvCumDistFcn(0.5, 3.0, 0.0), kNaN},
  });
}

TEST(FDistribution, ContainerFormsEqualScalarFormAndCheckBounds) {
  const arma::Col<double> x = {0.2, 1.0, kNaN, 7.5, -1.0};
  const arma::Col<double> d1 = {1.0, 3.0, 4.0, 12.0, 2.0, 99.0};
  const arma::Col<double> d2 = {5.0, 10.0, 8.0, 0.0, 30.0};

  const arma::Col<double> same = FCumDistFcn(x, 3.0, 10.0);
  const arma::Col<double> each = FCumDistFcn(x, d1, d2);
  const arma::Col<double> p = {0.0, 0.3, 0.95, 1.0, 2.0};
  const arma::Col<double> q = FInvCumDistFcn(p, 3.0, 10.0);
  ASSERT_EQ(same.n_elem, x.n_elem);
  ASSERT_EQ(each.n_elem, x.n_elem);
  ASSERT_EQ(q.n_elem, p.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    EXPECT_TRUE(close(same[i], FCumDistFcn(x[i], 3.0, 10.0), 0.0)) << i;
    EXPECT_TRUE(close(each[i], FCumDistFcn(x[i], d1[i], d2[i]), 0.0)) << i;
    EXPECT_TRUE(close(q[i], FInvCumDistFcn(p[i], 3.0, 10.0), 0.0)) << i;
  }

  const arma::Mat<double> mx = {{0.5, 2.0, 4.0}, {1.0, 0.1, kInf}};
  const arma::Mat<double> m1 = {{1.0, 2.0, 3.0, 9.0}, {4.0, 5.0, 6.0, 9.0}};
  const arma::Mat<double> m2 = {{10.0, 20.0, 30.0}, {40.0, 50.0, 60.0}, {1.0, 1.0, 1.0}};
  const arma::Mat<double> mr = FCumDistFcn(mx, m1, m2);
  ASSERT_EQ(mr.n_rows, 2u);
  ASSERT_EQ(mr.n_cols, 3u);
  for (arma::uword i = 0; i < 2; ++i)
    for (arma::uword j = 0; j < 3; ++j)
      EXPECT_TRUE(close(mr(i, j), FCumDistFcn(mx(i, j), m1(i, j), m2(i, j)), 0.0)) << i << j;

  vornaTest::expectIndexOutOfBounds([&] { FCumDistFcn(x, arma::Col<double>{1.0, 2.0}, d2); });
  vornaTest::expectIndexOutOfBounds(
      [&] { FCumDistFcn(mx, arma::Mat<double>(2, 2, arma::fill::ones), m2); });
  vornaTest::expectIndexOutOfBounds(
      [&] { FCumDistFcn(mx, m1, arma::Mat<double>(1, 3, arma::fill::ones)); });

  EXPECT_TRUE(FCumDistFcn(arma::Col<double>(), 3.0, 10.0).is_empty());
  EXPECT_TRUE(
      FCumDistFcn(arma::Col<double>(), arma::Col<double>(), arma::Col<double>()).is_empty());
  EXPECT_TRUE(FInvCumDistFcn(arma::Col<double>(), 3.0, 10.0).is_empty());
}

TEST(FValueCheck, DividesElementwiseAndFlagsNegativeQuotients) {
  bool negative = false;
  arma::Mat<double> r =
      FValueCheck(&negative, arma::Mat<double>{{2.0, -1.0}}, arma::Mat<double>{{1.0, 1.0}});
  EXPECT_TRUE(negative);
  ASSERT_EQ(r.n_rows, 1u);
  ASSERT_EQ(r.n_cols, 2u);
  EXPECT_EQ(r(0, 0), 2.0);
  EXPECT_EQ(r(0, 1), -1.0);

  // The flag is reset on entry; a zero denominator's inf and NaN are no negative quotients.
  negative = true;
  r = FValueCheck(&negative, arma::Mat<double>{{3.0, 0.0}, {1.0, 4.0}},
                  arma::Mat<double>{{0.0, 0.0}, {2.0, 8.0}});
  EXPECT_FALSE(negative);
  EXPECT_EQ(r(0, 0), kInf);
  EXPECT_TRUE(std::isnan(r(0, 1)));
  EXPECT_EQ(r(1, 0), 0.5);
  EXPECT_EQ(r(1, 1), 0.5);

  vornaTest::expectIndexOutOfBounds([&] {
    FValueCheck(&negative, arma::Mat<double>(2, 3, arma::fill::ones),
                arma::Mat<double>(2, 2, arma::fill::ones));
  });
}

// cdf to 1e-12 relative up to 1000 degrees of freedom; ln Gamma's cancellation in the
// incomplete beta costs about df * 1e-16, so 100,000 get 1e-10. Above 10,000,000 the normal
// limit with its 1/df term takes over, to 1e-9. Quantiles to 1e-10 relative.
TEST(TDistribution, MatchesScipy) {
  for (const auto& c : kTCases) {
    const int df = static_cast<int>(c[1]);
    const double rel = c[1] > 1e7 ? 1e-9 : c[1] > 1000.0 ? 1e-10 : 1e-12;
    EXPECT_TRUE(close(TCumDistFcn(c[0], df), c[2], rel, 1e-15)) << "x = " << c[0] << " df = " << df;
  }
  for (const auto& c : kTQuantiles)
    EXPECT_TRUE(close(TInvCumDistFcn(c[0], c[1]), c[2], 1e-10, 1e-15))
        << "ppf p = " << c[0] << " df = " << c[1];
}

TEST(TDistribution, EdgeValuesAndLargeDegreesOfFreedom) {
  EXPECT_NEAR(TCumDistFcn(-2, 3), 0.0697, 5e-5);
  EXPECT_NEAR(TInvCumDistFcn(0.975, 10), 2.228, 5e-4);
  EXPECT_NEAR(TInvCumDistFcn(0.975, 1), 12.71, 5e-3);
  EXPECT_NEAR(TInvCumDistFcn(0.975, 5000), 1.960, 5e-4);
  // One degree of freedom is the Cauchy distribution.
  EXPECT_NEAR(TCumDistFcn(1.0, 1), 0.75, 1e-15);
  // Very many degrees of freedom approach the normal distribution instead of giving NaN.
  EXPECT_NEAR(TCumDistFcn(1.0, 20000000), NormCumDistFcn(1.0, 0.0, 1.0), 1e-8);
  EXPECT_NEAR(TCumDistFcn(-1.0, 2147483647), NormCumDistFcn(-1.0, 0.0, 1.0), 1e-10);
  expectExact({
      {"cdf at 0, df -5", TCumDistFcn(0.0, -5), 0.5},
      {"cdf at 0, huge df", TCumDistFcn(0.0, 2000000000), 0.5},
      {"cdf at +inf", TCumDistFcn(kInf, 10), 1.0},
      {"cdf at -inf", TCumDistFcn(-kInf, 10), 0.0},
      {"cdf at +inf, huge df", TCumDistFcn(kInf, 20000000), 1.0},
      {"cdf of NaN", TCumDistFcn(kNaN, 3), kNaN},
      {"cdf, df 0", TCumDistFcn(1.0, 0), kNaN},
      {"ppf of 0", TInvCumDistFcn(0.0, 10.0), -kInf},
      {"ppf of 1", TInvCumDistFcn(1.0, 10.0), kInf},
      {"ppf of 0.5", TInvCumDistFcn(0.5, 10.0), 0.0},
      {"ppf of 1.5", TInvCumDistFcn(1.5, 10.0), kNaN},
      {"ppf of -0.1, df 1", TInvCumDistFcn(-0.1, 1.0), kNaN},
      {"ppf of NaN", TInvCumDistFcn(kNaN, 10.0), kNaN},
      {"ppf, df NaN", TInvCumDistFcn(0.9, kNaN), kNaN},
      {"ppf, df -2", TInvCumDistFcn(0.9, -2.0), kNaN},
  });
}

// The upper tail of t as a tail of its own, 1e-9 relative to R's pt(lower.tail = FALSE) down to
// 1e-300 (below -|x| it is 1 minus the tail beyond |x|); its edges are 1 - TCumDistFcn's.
TEST(TDistribution, UpperTailKeepsItsDigitsDownTo1e300) {
  ASSERT_GT(kTUpperTails.size(), 50u);
  for (const auto& c : kTUpperTails) {
    const int df = static_cast<int>(c[1]);
    EXPECT_TRUE(close(TUpperTail(c[0], df), c[2], 1e-9, 0.0))
        << "x = " << c[0] << " df = " << df << ": " << TUpperTail(c[0], df) << " for " << c[2];
  }
  EXPECT_NEAR(TUpperTail(-2, 3), 1.0 - 0.0697, 5e-5);
  // The normal limit with its 1/df term above 10,000,000 degrees of freedom, in the tail too
  // (its 1/df^2 term is 3e-9 of the tail at 9):
  // Rscript -e 'sprintf("%.17g", pt(c(9, -3), 20000000, lower.tail = FALSE))'
  EXPECT_TRUE(close(TUpperTail(9.0, 20000000), 1.1286832405947316e-19, 1e-8, 0.0));
  EXPECT_TRUE(close(TUpperTail(-3.0, 20000000), 0.9986501003064262, 1e-12, 0.0));
  expectExact({
      {"upper tail at 0, df -5", TUpperTail(0.0, -5), 0.5},
      {"upper tail at +inf", TUpperTail(kInf, 10), 0.0},
      {"upper tail at -inf", TUpperTail(-kInf, 10), 1.0},
      {"upper tail at +inf, df 1", TUpperTail(kInf, 1), 0.0},
      {"upper tail at +inf, huge df", TUpperTail(kInf, 20000000), 0.0},
      {"upper tail of NaN", TUpperTail(kNaN, 3), kNaN},
      {"upper tail, df 0", TUpperTail(1.0, 0), kNaN},
  });
}

TEST(TDistribution, ColumnFormsEqualScalarForm) {
  const arma::Col<double> x = {-3.0, 0.0, 0.4, kNaN, kInf};
  const arma::Col<double> c = TCumDistFcn(x, 7);
  const arma::Col<double> p = {0.0, 0.02, 0.5, 0.975, 1.3};
  const arma::Col<double> q = TInvCumDistFcn(p, 7.0);
  ASSERT_EQ(c.n_elem, x.n_elem);
  ASSERT_EQ(q.n_elem, p.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    EXPECT_TRUE(close(c[i], TCumDistFcn(x[i], 7), 0.0)) << i;
    EXPECT_TRUE(close(q[i], TInvCumDistFcn(p[i], 7.0), 0.0)) << i;
  }
  EXPECT_TRUE(TCumDistFcn(arma::Col<double>(), 7).is_empty());
  EXPECT_TRUE(TInvCumDistFcn(arma::Col<double>(), 7.0).is_empty());
}

} // namespace
