// The platform's elementary functions: values, domain errors, limits, exact special cases.
#include "fdm/fdm.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using vornaTest::kInf;
using vornaTest::kPi;

struct MathCase {
  const char* what;
  double got;
  double want; // NaN: the result must be NaN
  double tol;  // absolute; 0 asks for the exact value
};

TEST(fdmMath, ValuesDomainErrorsAndLimits) {
  const MathCase cases[] = {
      {"sin(pi/6)", fdm_sin(kPi / 6), 0.5, 1e-15},
      {"cos(pi/3)", fdm_cos(kPi / 3), 0.5, 1e-15},
      {"tan(pi/4)", fdm_tan(kPi / 4), 1.0, 1e-15},
      {"asin(1)", fdm_asin(1.0), kPi / 2, 0},
      {"acos(-1)", fdm_acos(-1.0), kPi, 0},
      {"atan(inf)", fdm_atan(kInf), kPi / 2, 0},
      {"sqrt(2)^2", fdm_sqrt(2.0) * fdm_sqrt(2.0), 2.0, 1e-15},
      {"exp(1)", fdm_exp(1.0), std::numbers::e, 1e-15},
      {"log(e^3)", fdm_log(fdm_exp(3.0)), 3.0, 1e-15},
      {"log(0)", fdm_log(0.0), -kInf, 0},
      {"exp(-1000)", fdm_exp(-1000.0), 0.0, 0},
      {"tanh(30)", fdm_tanh(30.0), 1.0, 0},
      {"tanh(-30)", fdm_tanh(-30.0), -1.0, 0},
      {"pow(2, 10)", fdm_pow(2.0, 10.0), 1024.0, 0},
      {"pow(9, 0.5)", fdm_pow(9.0, 0.5), 3.0, 0},
      {"pow(0, 0)", fdm_pow(0.0, 0.0), 1.0, 0},
      {"pow(-8, -1)", fdm_pow(-8.0, -1.0), -0.125, 0},
      // Domain errors give NaN rather than an exception or a clamped value.
      {"sqrt(-1)", fdm_sqrt(-1.0), NAN, 0},
      {"log(-1)", fdm_log(-1.0), NAN, 0},
      {"asin(1.5)", fdm_asin(1.5), NAN, 0},
      {"acos(-1.5)", fdm_acos(-1.5), NAN, 0},
      {"pow(-8, 1/3)", fdm_pow(-8.0, 1.0 / 3.0), NAN, 0},
      {"sin(inf)", fdm_sin(kInf), NAN, 0},
  };
  for (const MathCase& c : cases) {
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
    else if (c.tol == 0)
      EXPECT_EQ(c.got, c.want) << c.what;
    else
      EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
  }
}

// Alternating signs are built with pow(-1, k) in the filter design code; they must be exact.
TEST(fdmMath, PowerOfMinusOneIsExactlyPlusOrMinusOne) {
  for (int k = -40; k <= 40; ++k)
    EXPECT_EQ(fdm_pow(-1.0, k), (k % 2 == 0) ? 1.0 : -1.0) << "k = " << k;
  EXPECT_EQ(fdm_pow(-1.0, 9007199254740992.0), 1.0);  // 2^53, even
  EXPECT_EQ(fdm_pow(-1.0, 9007199254740991.0), -1.0); // 2^53 - 1, odd
  EXPECT_EQ(fdm_pow(-1.0, kInf), 1.0);
}

TEST(fdmMath, Atan2PicksTheQuadrantFromBothSigns) {
  struct {
    double y, x, want;
  } const cases[] = {
      {1, 1, kPi / 4},        {1, -1, 3 * kPi / 4},
      {-1, -1, -3 * kPi / 4}, {-1, 1, -kPi / 4},
      {1, 0, kPi / 2},        {-1, 0, -kPi / 2},
      {0.0, -1, kPi},         {-0.0, -1, -kPi},
      {0.0, 1, 0.0},          {2, -2 * std::sqrt(3.0), 5 * kPi / 6},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(fdm_atan2(c.y, c.x), c.want, 1e-15) << "atan2(" << c.y << ", " << c.x << ")";
  EXPECT_TRUE(std::signbit(fdm_atan2(-0.0, 1.0)));
}

} // namespace
