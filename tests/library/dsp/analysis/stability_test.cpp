// Stability tests (polynomial, first-order, reflection coefficients) and filter norms.
#include "dsp/analysis/stability.h"

#include "dsp/filtering/filtering.h"
#include "stats/polynomials/polynomials.h"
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

struct StabilityCase {
  const char* what;
  std::vector<double> a;
  bool stable;
};
struct NormCase {
  const char* what;
  std::vector<double> b, a;
  double l2, infGrid, infDense;
};

#include "stability_fixtures.inc"

using vornaTest::kNaN;

// The polynomial 1 + a1 z^-1 + ... rebuilt from its reflection coefficients by step-up
// recursion, the inverse of the step-down under test.
Vector_d stepUp(const Vector_c& k) {
  Vector_c a{1.0};
  for (arma::uword m = 0; m < k.n_elem; ++m) {
    Vector_c next(a.n_elem + 1, arma::fill::zeros);
    next.head(a.n_elem) = a;
    for (arma::uword i = 1; i <= a.n_elem; ++i)
      next(i) += k(m) * std::conj(a(a.n_elem - i));
    a = next;
  }
  return arma::real(a);
}

TEST(SignalUtilsIsStable, TrimsNormalisesAndDecidesSmallCases) {
  const struct {
    std::vector<double> a;
    bool stable;
  } cases[] = {
      {{0, 0, 2, 1, 0}, true},       // trimmed to [2, 1], then [1, 0.5]
      {{3}, true},                   // a constant has no poles
      {{1, -1}, false},              // |a1| = 1 is not below 1
      {{1, 0.999}, true},            //
      {{1, kNaN}, false},            // a NaN first-order coefficient is not stable
      {{1, 0, 0.25}, true},          // k = [0, 0.25]: a zero second coefficient is legal
      {{1, -3, 0.5}, false},         // k = [-2, 0.5] although |a(last)| < 1
      {{1, -1.5, 0.7, -0.1}, true},  // roots 0.5, 0.724 and 0.276
      {{-4, 6, -2.8, 0.4}, true},    // the same scaled by -4
      {{1, 0, 0, 0, 0.9999}, true},  // four roots of modulus 0.99997
      {{1, 0, 0, 0, 1.0001}, false}, //
      {{1, -2, 1}, false},           // double root on the unit circle
  };
  for (const auto& c : cases)
    EXPECT_EQ(SignalUtilsIsStable(Vector_d(c.a)), c.stable) << Vector_d(c.a).t();
}

TEST(SignalUtilsIsStable, AgreesWithTheRootsOfRandomPolynomials) {
  for (const StabilityCase& c : kStabilityCases)
    EXPECT_EQ(SignalUtilsIsStable(Vector_d(c.a)), c.stable) << c.what;
}

TEST(SignalUtilsIsStable, RefusesAPolynomialWithoutNonZeroCoefficient) {
  for (const Vector_d& a : {Vector_d{0.0, 0.0}, Vector_d()})
    EXPECT_EQ(fatalText([&] { SignalUtilsIsStable(a); }), "All zeros in SignalUtilsIsStable!");
}

TEST(SignalUtilsIsPolystable, AnswersFalseInsteadOfFailing) {
  EXPECT_TRUE(SignalUtilsIsPolystable(Vector_d{0.5}));        // no reflection coefficients
  EXPECT_FALSE(SignalUtilsIsPolystable(Vector_d{0, 1, 0.5})); // zero leading coefficient
  EXPECT_FALSE(SignalUtilsIsPolystable(Vector_d{1, 0.5, 1})); // |a(last)| >= 1
  EXPECT_FALSE(SignalUtilsIsPolystable(Vector_d{1, 2, 0.5, 0.25}));
  EXPECT_FALSE(SignalUtilsIsPolystable(Vector_d{1, kNaN, 0.5}));
  vornaTest::expectIndexOutOfBounds([] { SignalUtilsIsPolystable(Vector_d()); });
}

TEST(SignalUtilsIsFirstOrderStable, IsStrictlyInsideTheUnitInterval) {
  EXPECT_TRUE(SignalUtilsIsFirstOrderStable(0.5));
  EXPECT_TRUE(SignalUtilsIsFirstOrderStable(-0.999));
  EXPECT_FALSE(SignalUtilsIsFirstOrderStable(1.0));
  EXPECT_FALSE(SignalUtilsIsFirstOrderStable(-1.5));
  EXPECT_FALSE(SignalUtilsIsFirstOrderStable(kNaN));
}

TEST(PolynomialReflectionCoefficients, GivesTheKnownCoefficientsAndZeroLagValue) {
  // tolerance: 1e-14 relative
  for (const Vector_d& a : {Vector_d{1, -0.9, 0.2}, Vector_d{2, -1.8, 0.4}}) {
    double r0 = 0.0;
    const Vector_c k = PolynomialReflectionCoefficients(&r0, a, 1.0);
    vornaTest::expectColumn(Vector_d(arma::real(k)), {-0.75, 0.2}, 1e-14, "k");
    EXPECT_TRUE(arma::all(arma::imag(k) == 0.0));
    EXPECT_NEAR(r0, 50.0 / 21.0, 1e-14);
  }
  double r0 = 0.0;
  const Vector_c k = PolynomialReflectionCoefficients(&r0, Vector_d{1, 0.5}, 1.0);
  vornaTest::expectColumn(Vector_d(arma::real(k)), {0.5}, 1e-15, "first order");
  EXPECT_NEAR(r0, 4.0 / 3.0, 1e-15);
  EXPECT_TRUE(PolynomialReflectionCoefficients(&r0, Vector_d{3.0}, 7.0).is_empty());
  EXPECT_EQ(r0, 7.0);
  EXPECT_TRUE(PolynomialReflectionCoefficients(&r0, Vector_d(), 2.0).is_empty());
  EXPECT_EQ(r0, 2.0);
}

TEST(PolynomialReflectionCoefficients, StepUpRebuildsTheNormalisedPolynomial) {
  // tolerance: 1e-10 absolute on the rebuilt coefficients
  int checked = 0;
  for (const StabilityCase& c : kStabilityCases) {
    if (!c.stable || c.a.front() == 0.0 || c.a.back() == 0.0)
      continue;
    const Vector_d a(c.a);
    const Vector_c k = PolynomialReflectionCoefficients(a, 1.0);
    EXPECT_LT(arma::abs(stepUp(k) - a / a(0)).max(), 1e-10) << c.what;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(PolynomialReflectionCoefficients, ZeroLagValueIsThePowerOfTheAllPoleResponse) {
  // An all-pole model 1/a driven by white noise of variance efinal has the zero-lag
  // autocorrelation efinal * sum h^2 (h its impulse response). tolerance: 1e-9 relative.
  int checked = 0;
  for (const StabilityCase& c : kStabilityCases) {
    if (!c.stable || c.a.front() == 0.0 || c.a.back() == 0.0)
      continue;
    const Vector_d a = Vector_d(c.a) / c.a.front();
    Vector_d impulse(20000, arma::fill::zeros);
    impulse(0) = 1.0;
    const Vector_d h = Filter(Vector_d{1.0}, a, impulse);
    if (std::fabs(h(h.n_elem - 1)) > 1e-12)
      continue; // too slow to decay in this length
    double r0 = 0.0;
    PolynomialReflectionCoefficients(&r0, a, 2.5);
    EXPECT_TRUE(vornaTest::nearRel(r0, 2.5 * arma::dot(h, h), 1e-9)) << c.what;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(PolynomialReflectionCoefficients, NaNFinalErrorLeavesTheLowerErrorsAtZero) {
  double r0 = -1.0;
  PolynomialReflectionCoefficients(&r0, Vector_d{1, -0.9, 0.2}, kNaN);
  EXPECT_EQ(r0, 0.0);
  PolynomialReflectionCoefficients(&r0, Vector_d{1, 0.5}, kNaN);
  EXPECT_TRUE(std::isnan(r0));
}

TEST(PolynomialReflectionCoefficients, RefusesAZeroLeadingCoefficient) {
  EXPECT_EQ(fatalText([] {
              PolynomialReflectionCoefficients(Vector_d{0, 1, 0.5}, 1.0);
            }),
            "Signal error in  PolynomialReflectionCoefficients!");
}

TEST(LevinsonRecursion, StepsDownOneDegree) {
  cd e(-7.0, 0.0);
  cd k;
  const Vector_c out = LevinsonRecursion(&e, &k, Vector_c{1.0, 0.5, 0.25}, cd(kNaN, 0.0));
  ASSERT_EQ(out.n_elem, 2u);
  EXPECT_EQ(out(0), cd(1.0, 0.0));
  EXPECT_NEAR(out(1).real(), 0.4, 1e-15);
  EXPECT_EQ(k, cd(0.25, 0.0));
  EXPECT_EQ(e, cd(-7.0, 0.0)); // a NaN efinal leaves e as it was
  LevinsonRecursion(&e, Vector_c{1.0, 0.5, 0.25}, cd(1.0, 0.0));
  EXPECT_NEAR(e.real(), 1.0 / 0.9375, 1e-15);

  // Complex coefficients: out(i) = (c(i) - k conj(c(m-2-i))) / (1 - |k|^2).
  const cd kk(0.3, 0.4);
  const Vector_c c3 = LevinsonRecursion(&e, Vector_c{1.0, cd(0.2, -0.1), cd(0.1, 0.3), kk}, 1.0);
  const cd d = 1.0 - std::norm(kk);
  EXPECT_LT(std::abs(c3(1) - (cd(0.2, -0.1) - kk * cd(0.1, -0.3)) / d), 1e-15);
  EXPECT_LT(std::abs(c3(2) - (cd(0.1, 0.3) - kk * cd(0.2, 0.1)) / d), 1e-15);
}

TEST(LevinsonRecursion, RefusesAUnitReflectionAndShortPolynomials) {
  cd e;
  cd k;
  EXPECT_EQ(fatalText([&] {
              LevinsonRecursion(&e, &k, Vector_c{1.0, 0.5, 1.0}, 2.0);
            }),
            "Invalid parameter in LevinsonRecursion!");
  EXPECT_EQ(k, cd(1.0, 0.0));
  for (const Vector_c& a : {Vector_c(), Vector_c{1.0}, Vector_c{1.0, 0.5}})
    EXPECT_THROW(LevinsonRecursion(&e, &k, a, 1.0), std::out_of_range) << a.n_elem;
}

TEST(FilterNorm, MatchesImpulseResponseEnergyAndFrequencyResponsePeak) {
  // tolerances: L2 1e-7 relative (truncation at 1e-8); inf 1e-10 relative on the same 1024
  // points and 1e-3 relative against a dense grid of 2^18 points.
  for (const NormCase& c : kNormCases) {
    const Vector_d b(c.b);
    const Vector_d a(c.a);
    EXPECT_TRUE(vornaTest::nearRel(FilterNorm(b, a, "L2", -1), c.l2, 1e-7)) << c.what;
    const double inf = FilterNorm(b, a, "inf", -1);
    EXPECT_TRUE(vornaTest::nearRel(inf, c.infGrid, 1e-10)) << c.what;
    EXPECT_TRUE(vornaTest::nearRel(inf, c.infDense, 1e-3)) << c.what;
  }
}

TEST(FilterNorm, KnownValues) {
  EXPECT_NEAR(FilterNorm(Vector_d{1.0}, Vector_d{1.0, -0.5}, "L2", -1), std::sqrt(4.0 / 3.0), 1e-8);
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{1.0, 1.0}, Vector_d{1.0}, "L2", -1), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{1.0, 1.0}, Vector_d{1.0}, "inf", -1), 2.0);
  // A FIR filter's single denominator coefficient is its gain.
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{1.0, 1.0}, Vector_d{4.0, 0.0}, "L2", -1),
                   std::sqrt(2.0) / 4.0);
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{1.0, 1.0}, Vector_d{-4.0}, "inf", -1), 0.5);
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{3.0, 4.0}, Vector_d(), "L2", -1), 5.0); // no denominator
  EXPECT_DOUBLE_EQ(FilterNorm(Vector_d{3.0, 4.0}, Vector_d(), "inf", -1), 7.0);
  // A looser tolerance cuts the response earlier: 13 samples of 0.5^n instead of all.
  EXPECT_NEAR(FilterNorm(Vector_d{1.0}, Vector_d{1.0, -0.5}, "L2", 5e-5),
              std::sqrt((1.0 - std::pow(0.25, 13)) / 0.75), 1e-15);
}

TEST(FilterNorm, ErrorTexts) {
  const struct {
    Vector_d b, a;
    const char* kind;
    const char* text;
  } cases[] = {
      {{1.0}, {1.0, 2.0}, "inf", "Error in FilterNorm: filter is unstable!"},
      {{1.0}, {1.0, 2.0}, "L2", "Error in FilterNorm: filter is unstable!"},
      {{1.0}, {1.0, 2.0}, "bogus", "Error in FilterNorm: filter is unstable!"},
      {{1.0}, {1.0, -0.5}, "INF", "Error in FilterNorm: unknown norm kind!"},
      {{1.0}, {1.0, -0.5}, "l2", "Error in FilterNorm: unknown norm kind!"},
      {{1.0, 1.0}, {1.0}, "", "Error in FilterNorm: unknown norm kind!"},
      {{1.0, 1.0}, {0.0, 0.0}, "L2", "Error in FilterNorm: a(0) is zero!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fatalText([&] { FilterNorm(c.b, c.a, c.kind, -1); }), c.text) << c.kind;
}

} // namespace

namespace {

TEST(FilterNorm, L2RefusesRootsThatRoundingPutsOnTheUnitCircle) {
  // Two conjugate pairs of modulus 1 - 1e-15: stable by the reflection coefficients, while the
  // computed roots reach modulus 1 + 9e-16.
  const Vector_d a{1.0, 2.5453822511065276, 3.4736521726354486, 2.5453822511065232,
                   0.99999999999999645};
  ASSERT_TRUE(SignalUtilsIsStable(a));
  if (arma::abs(PolynomialRoots(a)).max() < 1.0)
    GTEST_SKIP() << "this eigen-solver keeps the roots inside the circle";
  EXPECT_EQ(fatalText([&] { FilterNorm(Vector_d{1.0}, a, "L2", -1); }),
            "Numerical precision og filter is unstable!");
}

} // namespace
