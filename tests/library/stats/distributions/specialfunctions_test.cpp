// Gamma, beta, error and related special functions against scipy.special.
#include "stats/distributions/specialfunctions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace vornaMath;

namespace {

using vornaTest::close;
using vornaTest::kInf;
using vornaTest::kNaN;

#include "specialfunctions_fixtures.inc"

// Against scipy.special.gammaln to 1e-13 relative on both sides of every switch point.
TEST(GammaLog, MatchesScipyAcrossAllRanges) {
  for (const auto& c : kGammaLogCases)
    EXPECT_TRUE(close(GammaLog(c[0]), c[1], 1e-13)) << "x = " << c[0];
}

TEST(GammaLog, SpecialArgumentsAndContainerForms) {
  EXPECT_EQ(GammaLog(0.0), kInf);
  EXPECT_EQ(GammaLog(-1.0), 0.0);
  EXPECT_EQ(GammaLog(kNaN), 0.0);
  EXPECT_NEAR(GammaLog(1.0), 0.0, 1e-16);
  EXPECT_NEAR(GammaLog(2.0), 0.0, 1e-16);
  EXPECT_NEAR(GammaLog(0.5), std::log(std::sqrt(M_PI)), 1e-15);

  const arma::Mat<double> m = {{0.5, 3.0, -2.0}, {12.5, 0.0, 1.5}};
  const arma::Mat<double> gm = GammaLog(m);
  ASSERT_EQ(gm.n_rows, 2u);
  ASSERT_EQ(gm.n_cols, 3u);
  for (arma::uword i = 0; i < m.n_elem; ++i)
    EXPECT_EQ(gm[i], GammaLog(m[i])) << "element " << i;

  const arma::Col<double> v = {4.25, 1e-3, kNaN};
  const arma::Col<double> gv = GammaLog(v);
  ASSERT_EQ(gv.n_elem, 3u);
  for (arma::uword i = 0; i < v.n_elem; ++i)
    EXPECT_EQ(gv[i], GammaLog(v[i])) << "element " << i;

  EXPECT_TRUE(GammaLog(arma::Col<double>()).is_empty());
  const arma::Mat<double> empty = GammaLog(arma::Mat<double>(0, 4));
  EXPECT_EQ(empty.n_rows, 0u);
  EXPECT_EQ(empty.n_cols, 4u);
}

TEST(BetaLog, IsTheSumOfGammaLogs) {
  EXPECT_NEAR(BetaLog(2.0, 3.0), std::log(1.0 / 12.0), 1e-15);
  EXPECT_NEAR(BetaLog(0.5, 0.5), std::log(M_PI), 1e-15);
}

// Both tails against scipy.special.gammainc/gammaincc. The tail that is formed as 1 - other
// carries the other's absolute rounding (1e-15); exp(a ln x - x - ln Gamma) loses about
// a * 1e-16 relative to cancellation, so shapes of 1e4 get 1e-11.
TEST(GammaIncomplete, MatchesScipyOnBothSidesOfTheSwitch) {
  for (const auto& c : kGammaIncCases) {
    const double rel = c[1] > 1000.0 ? 1e-11 : c[1] > 50.0 ? 1e-12 : 1e-13;
    EXPECT_TRUE(close(GammaIncomplete(c[0], c[1], "lower"), c[2], rel, 1e-15))
        << "lower x = " << c[0] << " a = " << c[1];
    EXPECT_TRUE(close(GammaIncomplete(c[0], c[1], "upper"), c[3], rel, 1e-15))
        << "upper x = " << c[0] << " a = " << c[1];
  }
}

TEST(GammaIncomplete, BoundaryRulesAndTailText) {
  struct Case {
    double x, a;
    const char* tail;
    double expected;
  };
  const Case cases[] = {
      {0.0, 0.0, "lower", 1.0},   {0.0, 0.0, "upper", 0.0},   {0.0, 2.0, "lower", 0.0},
      {0.0, 2.0, "upper", 1.0},   {5.0, 0.0, "lower", 1.0},   {5.0, 0.0, "upper", 0.0},
      {kNaN, 2.0, "lower", kNaN}, {3.0, kNaN, "lower", kNaN}, {0.0, kNaN, "lower", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(close(GammaIncomplete(c.x, c.a, c.tail), c.expected, 0.0))
        << c.x << ", " << c.a << ", " << c.tail;

  // Only the exact text "lower" selects the lower tail.
  for (const char* tail : {"Lower", "LOWER", "", "upper ", "anything"})
    EXPECT_EQ(GammaIncomplete(1.0, 2.0, tail), GammaIncomplete(1.0, 2.0, "upper")) << tail;
}

TEST(GammaIncomplete, NegativeShapeThrowsItsText) {
  EXPECT_EQ(vornaTest::fatalText([] { GammaIncomplete(1.0, -1.0, "lower"); }),
            "A must be non-negative.");
}

// Shapes above 2^20 go through a normal approximation: P(a, a) of the gamma distribution is
// about 0.5 + 1/(3 sqrt(2 pi a)), and P(a, a + 2 sqrt(a)) near Phi(2).
TEST(GammaIncomplete, HugeShapesUseTheNormalLimit) {
  const double a = 4e6;
  EXPECT_NEAR(GammaIncomplete(a, a, "lower"), 0.5 + 1.0 / (3.0 * std::sqrt(2.0 * M_PI * a)), 1e-6);
  EXPECT_NEAR(GammaIncomplete(a + 2.0 * std::sqrt(a), a, "lower"), 0.97724986805182079, 1e-3);
  EXPECT_TRUE(std::isnan(GammaIncomplete(kNaN, a, "lower")));
}

// Against scipy.special.betainc; wide shapes lose a little more to ln Gamma's cancellation.
TEST(BetaIncomplete, MatchesScipy) {
  for (const auto& c : kBetaIncCases) {
    const double rel = c[1] + c[2] > 250.0 ? 1e-11 : 1e-13;
    EXPECT_TRUE(close(BetaIncomplete(c[0], c[1], c[2]), c[3], rel, 1e-15))
        << "x = " << c[0] << " a = " << c[1] << " b = " << c[2];
  }
}

TEST(BetaIncomplete, EndpointsSymmetryAndInvalidArguments) {
  for (double a : {0.5, 2.0, 17.0}) {
    EXPECT_EQ(BetaIncomplete(0.0, a, 3.0), 0.0);
    EXPECT_EQ(BetaIncomplete(1.0, a, 3.0), 1.0);
    EXPECT_NEAR(BetaIncomplete(0.5, a, a), 0.5, 1e-15) << a;
  }
  for (double x : {-0.1, 1.1, kNaN})
    EXPECT_TRUE(std::isnan(BetaIncomplete(x, 2.0, 3.0))) << x;
  EXPECT_TRUE(std::isnan(BetaIncomplete(0.5, 0.0, 3.0)));
  EXPECT_TRUE(std::isnan(BetaIncomplete(0.5, 2.0, -1.0)));
}

// With 1e7 for both shapes the continued fraction needs more than its 1000 steps; the normal
// approximation takes over: I_x(a, a) at the mean is 1/2, one standard deviation
// (sqrt(1 / (8 a))) above it Phi(1).
TEST(BetaIncomplete, FallsBackWhenTheContinuedFractionFails) {
  const double a = 1e7;
  EXPECT_TRUE(std::isnan(BetaCoreFunction(0.5, a, a)));
  EXPECT_NEAR(BetaIncomplete(0.5, a, a), 0.5, 1e-12);
  EXPECT_NEAR(BetaIncomplete(0.5 + std::sqrt(1.0 / (8.0 * a)), a, a), 0.8413447460685429, 1e-6);
}

// erf, erfc and the scaled erfc against scipy to 1e-13 relative, across both switch points and
// into the far tails (erfc underflows to 0 where scipy's does).
TEST(ErrorFcnCore, MatchesScipyForAllThreeKinds) {
  for (const auto& c : kErfCases) {
    EXPECT_TRUE(close(ErrorFcnCore(c[0], 0), c[1], 1e-13)) << "erf " << c[0];
    EXPECT_TRUE(close(ErrorFcnCore(c[0], 1), c[2], 1e-13)) << "erfc " << c[0];
    EXPECT_TRUE(close(ErrorFcnCore(c[0], 2), c[3], 1e-13)) << "erfcx " << c[0];
    EXPECT_EQ(ErrorFcn(c[0]), ErrorFcnCore(c[0], 1));
  }
}

TEST(ErrorFcnCore, LimitsOddnessAndContinuity) {
  EXPECT_EQ(ErrorFcnCore(kInf, 0), 1.0);
  EXPECT_EQ(ErrorFcnCore(-kInf, 0), -1.0);
  EXPECT_EQ(ErrorFcn(kInf), 0.0);
  EXPECT_EQ(ErrorFcn(-kInf), 2.0);
  EXPECT_EQ(ErrorFcn(0.0), 1.0);
  EXPECT_EQ(ErrorFcnCore(kInf, 2), 0.0);
  for (int kind = 0; kind < 3; ++kind)
    EXPECT_TRUE(std::isnan(ErrorFcnCore(kNaN, kind))) << kind;

  for (double x = 0.01; x < 30.0; x *= 1.37)
    EXPECT_EQ(ErrorFcnCore(-x, 0), -ErrorFcnCore(x, 0)) << x;

  const double s = 0.46875;
  const double above = std::nextafter(s, 1.0);
  for (int kind = 0; kind < 3; ++kind)
    EXPECT_NEAR(ErrorFcnCore(s, kind), ErrorFcnCore(above, kind), 1e-15) << kind;
}

// Against scipy.special.erfcinv to 1e-13 relative. Near y = 2 the inverse is as good as y's own
// rounding over the slope of erfc, 2/sqrt(pi) exp(-x^2), allows.
TEST(ErrorInvFcn, MatchesScipyAndInvertsErfc) {
  for (const auto& c : kErfcInvCases) {
    const double slope = 1.1283791670955126 * std::exp(-c[1] * c[1]);
    EXPECT_NEAR(ErrorInvFcn(c[0]), c[1], 1e-13 * std::fabs(c[1]) + 2.2e-16 * c[0] / slope)
        << "y = " << c[0];
  }

  // erfc(erfcinv(y)) = y over (0, 2), log-spaced toward both ends, to 1e-14 relative plus
  // erfc's own conditioning: rounding x by eps changes erfc(x) by about 2 x^2 eps relative.
  for (double d = 1e-300; d < 1.0; d *= 3.7) {
    for (double y : {d, 2.0 - d}) {
      if (y <= 0.0 || y >= 2.0)
        continue;
      const double x = ErrorInvFcn(y);
      EXPECT_TRUE(close(ErrorFcn(x), y, 1e-14 + 4.4e-16 * x * x)) << "y = " << y;
    }
  }
}

TEST(ErrorInvFcn, EndpointsAndOutOfRange) {
  EXPECT_EQ(ErrorInvFcn(1.0), 0.0);
  EXPECT_EQ(ErrorInvFcn(0.0), kInf);
  EXPECT_EQ(ErrorInvFcn(2.0), -kInf);
  for (double y : {-0.1, 2.1, kNaN, -kInf, kInf})
    EXPECT_TRUE(std::isnan(ErrorInvFcn(y))) << y;
}

TEST(Log1p, AccurateNearZeroAndFollowsLnElsewhere) {
  for (const auto& c : kLog1pCases)
    EXPECT_TRUE(close(vornaMath::log1p(c[0]), c[1], 1e-15)) << "x = " << c[0];
  EXPECT_EQ(vornaMath::log1p(1e-20), 1e-20);
  EXPECT_EQ(vornaMath::log1p(-1.0), -kInf);
  EXPECT_EQ(vornaMath::log1p(kInf), kInf);
  EXPECT_TRUE(std::isnan(vornaMath::log1p(-2.0)));
  EXPECT_TRUE(std::isnan(vornaMath::log1p(kNaN)));
}

TEST(Fix, RoundsTowardZeroKeepingTheSign) {
  const std::array<std::array<double, 2>, 7> cases = {{{-2.7, -2.0},
                                                       {2.7, 2.0},
                                                       {-0.5, -0.0},
                                                       {3.0, 3.0},
                                                       {4503599627370497.0, 4503599627370497.0},
                                                       {kInf, kInf},
                                                       {-kInf, -kInf}}};
  for (const auto& c : cases) {
    EXPECT_EQ(fix(c[0]), c[1]) << c[0];
    EXPECT_EQ(std::signbit(fix(c[0])), std::signbit(c[1])) << c[0];
  }
  EXPECT_TRUE(std::isnan(fix(kNaN)));
}

TEST(Factorial, FactorialsAndBinomialCoefficients) {
  EXPECT_EQ(factorial(0), 1.0);
  EXPECT_EQ(factorial(1), 1.0);
  EXPECT_EQ(factorial(5), 120.0);
  EXPECT_EQ(factorial(20), 2432902008176640000.0);
  EXPECT_EQ(factorial(-3), -3.0);
  EXPECT_EQ(factorial(171), kInf);

  struct Case {
    int n, k;
    double expected;
  };
  const Case cases[] = {
      {5, 2, 10.0}, {5, 0, 1.0}, {5, 5, 1.0}, {10, 3, 120.0}, {30, 15, 155117520.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(vornaMatrix::nchoosek(c.n, c.k), c.expected, 1e-14 * c.expected)
        << c.n << " choose " << c.k;
  // The factorials overflow past 170.
  EXPECT_FALSE(std::isfinite(vornaMatrix::nchoosek(200, 3)));
}

} // namespace
