// Group delay of filters and of single sections against scipy.
#include "dsp/analysis/groupdelay.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;
using vornaTest::fatalText;
using cd = std::complex<double>;

namespace {

// One fixture: n points on the half circle, or on the whole one if whole is set, with one expected
// delay in samples for each point. The type has to be declared before the fixture table that is
// included below.
struct GroupDelayCase {
  const char* what;
  std::vector<double> b, a;
  int n;
  bool whole;
  std::vector<double> delay;
};

#include "groupdelay_fixtures.inc"

using vornaTest::kNaN;
using vornaTest::kPi;

// Group delay of the polynomial sum b_k z^-k at w from its definition, Re(sum k b_k e^-iwk /
// sum b_k e^-iwk).
double polynomialDelay(const std::vector<double>& b, double w) {
  cd num = 0.0;
  cd den = 0.0;
  for (size_t k = 0; k < b.size(); ++k) {
    const cd e = std::exp(cd(0.0, -w * static_cast<double>(k)));
    num += static_cast<double>(k) * b[k] * e;
    den += b[k] * e;
  }
  // For b = {1, 2, 3} at w = 0 this is (0 + 2 + 6) / 6 = 4/3. The polynomial must not vanish at w,
  // since den would then be zero.
  return (num / den).real();
}

// Shorthand for the grid form: the list of frequencies stays empty and fs defaults to -1.
Vector_d delays(const std::vector<double>& b, const std::vector<double>& a, int n,
                const char* opt = "default", double fs = -1.0) {
  return FilterGroupDelay(Vector_d(b), Vector_d(a), n, fs, Vector_d(), opt);
}

TEST(FilterGroupDelay, AgreesWithAnIndependentImplementation) {
  // tolerance: 1e-8 absolute plus 1e-8 relative
  for (const GroupDelayCase& c : kGroupDelayCases) {
    const Vector_d gd = delays(c.b, c.a, c.n, c.whole ? "whole" : "default");
    // The size check has to stop the test, because the loop below indexes gd by the fixture's
    // length.
    ASSERT_EQ(gd.n_elem, c.delay.size()) << c.what;
    for (size_t k = 0; k < c.delay.size(); ++k)
      EXPECT_NEAR(gd(k), c.delay[k], 1e-8 * (1.0 + std::fabs(c.delay[k])))
          << c.what << " at point " << k;
  }
}

// The delay is the number of leading zeros plus half the order of the symmetric or antisymmetric
// rest: {0, 1, 2, 1} gives 1 + 1 = 2. An all-zero numerator gives 0.
TEST(FilterGroupDelay, LinearPhaseFirFiltersGetTheirExactConstantDelay) {
  const struct {
    std::vector<double> b;
    double delay;
  } cases[] = {
      {{1, 2, 1}, 1.0},  {{0, 0, 1}, 2.0}, {{0, 1, 2, 1}, 2.0}, {{1, 1}, 0.5},
      {{1, 0, -1}, 1.0}, {{0, 0, 0}, 0.0}, {{3}, 0.0},
  };
  for (const auto& c : cases)
    for (int n : {1, 5, 8})
      for (const char* opt : {"default", "whole"}) {
        const Vector_d gd = delays(c.b, {1.0}, n, opt);
        ASSERT_EQ(gd.n_elem, static_cast<arma::uword>(n));
        // Equality is exact, so rounding from a transform would fail here. The constant must also
        // hold where the response vanishes, as for {1, 0, -1} at w = 0.
        EXPECT_TRUE(arma::all(gd == c.delay)) << Vector_d(c.b).t() << n << opt << gd.t();
      }
}

TEST(FilterGroupDelay, FirValuesLieOnTheRequestedGrid) {
  // n = 3 on the half circle: the points 0, pi/3 and 2 pi/3 (also when 2n is no power of two).
  // tolerance: 1e-12 absolute
  const std::vector<double> b{1, 2, 3};
  const Vector_d gd = delays(b, {1.0}, 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(gd(k), polynomialDelay(b, kPi * k / 3.0), 1e-12) << k;
  // The whole circle doubles the step: the points are 0, 2 pi/3 and 4 pi/3.
  const Vector_d wholeCircle = delays(b, {1.0}, 3, "whole");
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(wholeCircle(k), polynomialDelay(b, 2.0 * kPi * k / 3.0), 1e-12) << k;
}

TEST(FilterGroupDelay, OptionsThatDoNotChangeTheResult) {
  const std::vector<double> b{1.0};
  const std::vector<double> a{1.0, -0.5};
  const Vector_d half = delays(b, a, 4);
  // The half circle: w = 0, pi/4, pi/2, 3 pi/4; delay (0.25 - 0.5 cos w) / (1.25 - cos w) taken
  // away. tolerance: 1e-14 absolute
  for (int k = 0; k < 4; ++k) {
    // At w = 0 the expected value is -(0.25 - 0.5) / (1.25 - 1) = 1, and at pi/2 it is -0.25 /
    // 1.25 = -0.2.
    const double w = kPi * k / 4.0;
    EXPECT_NEAR(half(k), -(0.25 - 0.5 * std::cos(w)) / (1.25 - std::cos(w)), 1e-14) << k;
  }
  // Only the exact lower-case "whole" selects the whole circle; any of these spellings gives the
  // half circle without an error.
  for (const char* opt : {"", "Whole", "WHOLE", "half"})
    EXPECT_TRUE(arma::approx_equal(delays(b, a, 4, opt), half, "absdiff", 0.0)) << opt;
  // The delay is counted in samples, so the sampling rate does not scale it.
  EXPECT_TRUE(arma::approx_equal(delays(b, a, 4, "default", 48000.0), half, "absdiff", 0.0));
  // The listed frequencies have no effect either: three are passed, yet the four grid points come
  // back.
  EXPECT_TRUE(arma::approx_equal(
      FilterGroupDelay(Vector_d(b), Vector_d(a), 4, -1.0, Vector_d{1, 2, 3}, "default"), half,
      "absdiff", 0.0));
  vornaTest::expectColumn(delays(b, a, 4, "whole"), {1.0, -0.2, -1.0 / 3.0, -0.2}, 1e-14,
                          "whole circle: w = 0, pi/2, pi, 3 pi/2");
}

TEST(FilterGroupDelay, OnlyAMonicDenominatorTakesTheTransformMethod) {
  // Both methods give the same delays here; the section method reaches them too.
  const Vector_d viaTransform = delays({1, 2, 1}, {1, 0, 0}, 6);
  // The leading 2 keeps this denominator from the transform method. It is a pure gain and cannot
  // change the delay, so both results must be 1.
  const Vector_d viaSections = delays({1, 2, 1}, {2, 0}, 6);
  EXPECT_TRUE(arma::all(viaTransform == 1.0));
  EXPECT_TRUE(arma::all(viaSections == 1.0));
  // A non-symmetric numerator: the methods agree within rounding (1e-12 absolute).
  EXPECT_LT(arma::abs(delays({1, 0.5, 0.2}, {1}, 6) - delays({1, 0.5, 0.2}, {2}, 6)).max(), 1e-12);
}

// Both a FIR and a recursive denominator are tried, so that the point count is checked whichever
// method would follow.
TEST(FilterGroupDelay, RefusesNoPointsAndAnEmptyDenominator) {
  for (int n : {0, -1})
    for (const std::vector<double>& a : {std::vector<double>{1.0}, std::vector<double>{1.0, -0.5}})
      EXPECT_EQ(fatalText([&] {
                  delays({1, 2}, a, n);
                }),
                "Error in FilterGroupDelay: the number of points must be at least 1!");
  // An empty denominator fails on element access and not with the message about the number of
  // points.
  vornaTest::expectIndexOutOfBounds([] { delays({1, 2}, {}, 8); });
}

// Only the returned grids are checked here. The last argument chooses the half or the whole
// circle, and the grid is in radians per sample even though 1.0 is passed as the fifth argument.
TEST(GroupDelayMethods, ReturnTheirGrid) {
  Vector_d w;
  GroupDelay1(&w, Vector_d{1, 2, 3}, Vector_d{1, 0, 0}, 4, 1.0, true, false);
  vornaTest::expectColumn(w, {0.0, kPi / 4, kPi / 2, 3 * kPi / 4}, 1e-15, "half circle");
  GroupDelay2(&w, Vector_d{1, 2}, Vector_d{1, -0.5}, 4, 1.0, true, true);
  vornaTest::expectColumn(w, {0.0, kPi / 2, kPi, 3 * kPi / 2}, 1e-15, "whole circle");
}

TEST(GrpSection, ClosedFormSectionsAndSpecialCases) {
  const int n = 8;
  Vector_d w(n);
  for (int k = 0; k < n; ++k)
    w(k) = kPi * k / n;
  // The section takes the cosines and sines of w and 2w ready made, so all four columns must
  // belong to the same grid.
  const Vector_d c1 = arma::cos(w), s1 = arma::sin(w), c2 = arma::cos(2 * w), s2 = arma::sin(2 * w);
  // These sections have a constant delay: {1, 2, 1} is symmetric about index 1, and {0, 0, 3} is a
  // pure shift by two samples. {1, -1, 0} must give 0.5 even at w = 0, where it vanishes.
  const struct {
    Vector_c q;
    double value;
  } constants[] = {
      {{1, 2, 1}, 1.0}, {{1, 0, -1}, 1.0}, {{1, 1, 0}, 0.5}, {{1, -1, 0}, 0.5},
      {{3, 0, 0}, 0.0}, {{0, 0, 3}, 2.0},  {{0, 1, 0}, 1.0},
  };
  for (const auto& c : constants)
    for (double scale : {1.0, 2.0}) {
      // The scale multiplies the delay and not the coefficients, so a section counted twice adds
      // double its value.
      const Vector_d gd = GrpSection(c.q, scale, c1, s1, c2, s2);
      ASSERT_EQ(gd.n_elem, static_cast<arma::uword>(n));
      EXPECT_LT(arma::abs(gd - scale * c.value).max(), 1e-14) << c.q.t() << scale;
    }
  // A general complex second-order section against the definition. tolerance: 1e-12
  const Vector_c q{cd(1.0, 0.2), cd(-0.4, 0.3), cd(0.25, -0.1)};
  const Vector_d gd = GrpSection(q, 1.0, c1, s1, c2, s2);
  for (int k = 0; k < n; ++k) {
    cd num = 0.0, den = 0.0;
    for (int i = 0; i < 3; ++i) {
      const cd e = std::exp(cd(0.0, -w(k) * i));
      num += static_cast<double>(i) * q(i) * e;
      den += q(i) * e;
    }
    EXPECT_NEAR(gd(k), (num / den).real(), 1e-12) << k;
  }
}

TEST(GrpSection, ComplexZeroOnTheCircleLeavesItsPointAtZero) {
  // 1 - e^(i pi/2) z^-1 has the delay 1/2 everywhere but at w = pi/2, where |P| vanishes.
  const int n = 8;
  Vector_d w(n);
  // Steps of pi/4 go round the whole circle, which puts the zero of the section exactly on index
  // 2.
  for (int k = 0; k < n; ++k)
    w(k) = kPi * k / 4.0;
  const Vector_d gd = GrpSection(Vector_c{cd(1, 0), -std::exp(cd(0, kPi / 2)), cd(0, 0)}, 1.0,
                                 arma::cos(w), arma::sin(w), arma::cos(2 * w), arma::sin(2 * w));
  // With u = e^(i(pi/2 - w)) the delay is the real part of -u / (1 - u), which is 1/2 wherever u
  // is not 1. At index 2 the quotient has no value and the result is set to 0.
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(gd(k), k == 2 ? 0.0 : 0.5, 1e-12) << k;
}

TEST(GrpSection, RefusesShortSectionsAndUnequalColumns) {
  const Vector_d c{1.0, 0.5};
  // A section needs three coefficients; a first-order one has to be padded with a zero, as in the
  // cases above.
  vornaTest::expectIndexOutOfBounds([&] { GrpSection(Vector_c{1.0, 2.0}, 1.0, c, c, c, c); });
  EXPECT_THROW(GrpSection(Vector_c{1.0, 2.0, 0.5}, 1.0, c, c, Vector_d{1.0}, c), std::logic_error);
}

TEST(SignalUtilsLinPhase, DecidesBySymmetryForFirAndUnstableFilters) {
  EXPECT_TRUE(SignalUtilsDetermineIfLinPhase(Vector_d{5.0}, 0.0));
  // A NaN tolerance selects the default here, unlike in SignalUtilsSymmetryTest, where it matches
  // nothing.
  EXPECT_TRUE(SignalUtilsDetermineIfLinPhase(Vector_d{5.0}, kNaN));
  EXPECT_TRUE(SignalUtilsDetermineIfLinPhase(Vector_d{1, 2, 1 + 1e-12}, kNaN));
  EXPECT_FALSE(SignalUtilsDetermineIfLinPhase(Vector_d{1, 2, 1 + 1e-12}, 0.0));
  EXPECT_TRUE(SignalUtilsDetermineIfLinPhase(Vector_d{1, 0, -1}, 0.0));
  // Zeros at both ends are trimmed first, which leaves the antisymmetric {1, 0, -1}.
  EXPECT_TRUE(SignalUtilsDetermineIfLinPhase(Vector_d{0, 1, 0, -1, 0, 0}, 0.0));
  EXPECT_FALSE(SignalUtilsDetermineIfLinPhase(Vector_d{1, 2, 3}, kNaN));

  EXPECT_TRUE(SignalUtilsIsLinPhase(Vector_d{1, 2, 1}, Vector_d{1}, 0.0));
  // {1, 0} still counts as FIR, so the asymmetric numerator alone decides.
  EXPECT_FALSE(SignalUtilsIsLinPhase(Vector_d{1, 2, 3}, Vector_d{1, 0}, 0.0));
  EXPECT_FALSE(SignalUtilsIsLinPhase(Vector_d{1, 1}, Vector_d{1, -0.5}, 0.0)); // stable IIR
  // The poles lie at 2 and 0.5, so the filter is unstable and symmetry decides. Numerator and
  // denominator must both pass: the next case fails on its numerator, and the last on its
  // denominator {1, -2.5, 2}, whose poles have the magnitude sqrt(2).
  EXPECT_TRUE(SignalUtilsIsLinPhase(Vector_d{1, 1}, Vector_d{1, -2.5, 1}, 0.0));
  EXPECT_FALSE(SignalUtilsIsLinPhase(Vector_d{1, 2}, Vector_d{1, -2.5, 1}, 0.0));
  EXPECT_FALSE(SignalUtilsIsLinPhase(Vector_d{1, 1}, Vector_d{1, -2.5, 2}, 0.0));
}

} // namespace
