/*
 * Checks polyval_d, which takes coefficients from the highest power down and evaluates the
 * polynomial at each point of a vector. One test walks a table of small cases and compares
 * exactly; the other holds a degree-eight polynomial to fixed reference values within a relative
 * tolerance. The tests share no state.
 */
#include "stats/polynomials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vornaMatrix;

namespace {

TEST(Polyval, EvaluatesHighestPowerFirstAtEveryPoint) {
  struct {
    const char* what;
    Vector_d c, x, want;
  } const cases[] = {
      {"x^2 - 3x + 2", {1, -3, 2}, {0, 1, 2, 3}, {2, 0, 0, 2}},
      {"constant", {5}, {-1, 0, 1e300}, {5, 5, 5}},
      {"linear", {2, -1}, {0.5, -4}, {0, -9}},
      {"no coefficients", {}, {1, 2, 3}, {0, 0, 0}},
      {"no points", {1, 2}, {}, {}},
      {"leading zeros", {0, 0, 1, 1}, {2, -1}, {3, 0}},
      // Horner's order: ((c0 x + c1) x + c2); the powers form would lose the 1 here.
      {"rounding order", {1, -1e16, 1}, {1e16}, {1}},
      {"NaN point",
       {1, 0},
       {std::numeric_limits<double>::quiet_NaN()},
       {std::numeric_limits<double>::quiet_NaN()}},
  };
  for (const auto& c : cases) {
    const Vector_d got = polyval_d(c.c, c.x);
    // Stops on a length mismatch, since the loop indexes want with got's positions.
    ASSERT_EQ(got.n_elem, c.want.n_elem) << c.what;
    for (arma::uword i = 0; i < got.n_elem; ++i) {
      // NaN never equals itself, so EXPECT_EQ would fail even on the right answer.
      if (std::isnan(c.want(i)))
        EXPECT_TRUE(std::isnan(got(i))) << c.what;
      else
        EXPECT_EQ(got(i), c.want(i)) << c.what << ", point " << i;
    }
  }
}

// The region polynomial of the complex exponential integral, against numpy.polyval (the same
// Horner steps), to 1e-15 relative.
TEST(Polyval, NinthOrderCoefficientsMatchNumpy) {
  const Vector_d c = {-3.602693626336023e-09, -4.81953845214096e-07,  -2.569498322115933e-05,
                      -6.97379085953419e-04,  -1.019573529845792e-02, -7.811863559248197e-02,
                      -0.3012432892762715,    -0.7773807325735529,    8.267661952366478};
  const Vector_d x = {-40, -20, 0, 1, 10};
  // At x = 0 only the last coefficient remains, 8.267661952366478; at x = 1 the nine coefficients
  // simply add up to 7.1.
  const double want[] = {-26.44387963693193, 8.755511816501809, 8.267661952366478, 7.1,
                         -310.31916250933307};
  const Vector_d got = polyval_d(c, x);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    EXPECT_NEAR(got(i), want[i], 1e-15 * std::fabs(want[i])) << x(i);
}

} // namespace
