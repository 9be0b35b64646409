// Elliptic integrals, Jacobi functions, Landen transforms and the degree equation.
#include "dsp/elliptic/ellipticfunctions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vornaMath;
using cd = std::complex<double>;

namespace {

struct IntegralCase {
  double k, K, Kprime;
};
struct JacobiCase {
  double k;
  cd u, sn, cd_;
};
struct DegreeCase {
  int n;
  double k1, k;
};

#include "ellipticfunctions_fixtures.inc"

const double kEps = 2.220446049250313e-16;
using vornaTest::kInf;
const double kHalfPi = 1.5707963267948966;

double quarterRatio(double k) {
  double Kp = 0.0;
  const double K = EllipIntegral1(&Kp, k, kEps);
  return Kp / K;
}

} // namespace

TEST(LandenTrans, EndsByToleranceOrByCount) {
  // v(n+1) = (v(n) / (1 + sqrt(1 - v(n)^2)))^2 from k = 0.5: values to 15 digits.
  const std::vector<double> half = {0.0717967697244908, 0.00129202623999478, 4.17e-7, 4.35e-14,
                                    4.74e-28};
  struct Case {
    const char* what;
    double k, tol;
    int count;
    std::size_t length;
  } cases[] = {
      {"tolerance eps runs until a modulus is below it", 0.5, kEps, 5, 5},
      {"tolerance 1e-3 stops after the first modulus below it", 0.5, 1e-3, 5, 3},
      {"tolerance of 1 or more counts steps", 0.5, 2.0, 5, 5},
      {"two counted steps", 0.5, 2.0, 2, 2},
      {"zero count gives no steps", 0.5, 2.0, 0, 0},
      {"a modulus already below the tolerance gives no steps", 1e-20, kEps, 5, 0},
  };
  for (const Case& c : cases) {
    const Vector_d v = LandenTrans(c.k, c.tol, c.count);
    ASSERT_EQ(v.n_elem, c.length) << c.what;
    // The first two to 15 digits (relative 1e-14), the rest as the three digits listed.
    for (arma::uword i = 0; i < v.n_elem; ++i)
      EXPECT_NEAR(v(i), half[i], half[i] * (i < 2 ? 1e-14 : 1e-2)) << c.what << " [" << i << "]";
  }
}

TEST(LandenTrans, ZeroAndUnitModulusGiveOneZero) {
  for (double k : {0.0, 1.0}) {
    const Vector_d v = LandenTrans(k, kEps, 5);
    ASSERT_EQ(v.n_elem, 1u) << k;
    EXPECT_EQ(v(0), 0.0) << k;
  }
}

TEST(EllipIntegral1, MatchesReferenceOverTheWholeModulusRange) {
  // Relative 1e-13; 1e-10 where a Landen product starts from a modulus near 1 (K for k > 0.99,
  // K' for k < 0.01), whose complement 1 - k^2 loses digits to cancellation.
  for (const IntegralCase& c : kIntegralCases) {
    double Kp = 0.0;
    const double K = EllipIntegral1(&Kp, c.k, kEps);
    const double tol = c.k > 0.99 || c.k < 0.01 ? 1e-10 : 1e-13;
    EXPECT_TRUE(vornaTest::nearRel(K, c.K, tol)) << "k = " << c.k << ": K " << K << " vs " << c.K;
    EXPECT_TRUE(vornaTest::nearRel(Kp, c.Kprime, tol))
        << "k = " << c.k << ": K' " << Kp << " vs " << c.Kprime;
  }
}

TEST(EllipIntegral1, EndsOfTheRangeAreInfinite) {
  double Kp = 0.0;
  EXPECT_DOUBLE_EQ(EllipIntegral1(&Kp, 0.0, kEps), kHalfPi);
  EXPECT_EQ(Kp, kInf);
  EXPECT_EQ(EllipIntegral1(&Kp, 1.0, kEps), kInf);
  EXPECT_DOUBLE_EQ(Kp, kHalfPi);
}

TEST(JacobiFunctions, SnAndCdOfComplexArgumentsMatchReference) {
  // |error| <= 1e-11 * max(1, |value|): arguments up to 0.8 K'/K from the poles' line.
  for (const JacobiCase& c : kJacobiCases) {
    const Vector_c sn = SNE(Vector_c{c.u}, c.k, kEps);
    const Vector_c cdv = CDE(Vector_c{c.u}, c.k, kEps);
    EXPECT_LE(std::abs(sn(0) - c.sn), 1e-11 * std::max(1.0, std::abs(c.sn)))
        << "sn, k = " << c.k << ", u = " << c.u << ": " << sn(0) << " vs " << c.sn;
    EXPECT_LE(std::abs(cdv(0) - c.cd_), 1e-11 * std::max(1.0, std::abs(c.cd_)))
        << "cd, k = " << c.k << ", u = " << c.u << ": " << cdv(0) << " vs " << c.cd_;
  }
}

TEST(JacobiFunctions, QuarterPeriodValues) {
  // sn(K) = 1, cd(0) = 1, cd(K) = 0 for every modulus below 1, absolute 1e-14.
  for (double k : {0.0, 1e-9, 0.3, 0.9, 0.999999}) {
    const Vector_c u = {cd(0.0, 0.0), cd(1.0, 0.0)};
    const Vector_c sn = SNE(u, k, kEps);
    const Vector_c cdv = CDE(u, k, kEps);
    EXPECT_LE(std::abs(sn(1) - 1.0), 1e-14) << k;
    EXPECT_LE(std::abs(sn(0)), 1e-14) << k;
    EXPECT_LE(std::abs(cdv(0) - 1.0), 1e-14) << k;
    EXPECT_LE(std::abs(cdv(1)), 1e-14) << k;
  }
}

TEST(JacobiFunctions, InversesRecoverArgumentsInTheFundamentalRectangle) {
  // ACDE returns Re u in [0, 2] and ASNE Re u in [-1, 1]; where the argument lies inside those
  // strips it comes back, absolute 1e-9. Every result maps back onto w.
  for (const JacobiCase& c : kJacobiCases) {
    const double R = quarterRatio(c.k);
    const Vector_c w = CDE(Vector_c{c.u}, c.k, kEps);
    const Vector_c u = ACDE(w, c.k, kEps);
    EXPECT_LE(std::abs(u(0).real()), 2.0) << c.u;
    EXPECT_LE(std::abs(u(0).imag()), R * (1.0 + 1e-12)) << c.u;
    EXPECT_LE(std::abs(CDE(u, c.k, kEps)(0) - w(0)), 1e-9 * std::max(1.0, std::abs(w(0)))) << c.u;
    if (c.u.real() > 0.0 && c.u.real() < 2.0) {
      EXPECT_LE(std::abs(u(0) - c.u), 1e-9) << "ACDE, k = " << c.k << ", u = " << c.u;
    }

    const Vector_c s = SNE(Vector_c{c.u}, c.k, kEps);
    const Vector_c v = ASNE(s, c.k, kEps);
    EXPECT_LE(std::abs(SNE(v, c.k, kEps)(0) - s(0)), 1e-9 * std::max(1.0, std::abs(s(0)))) << c.u;
    if (c.u.real() > -1.0 && c.u.real() < 1.0) {
      EXPECT_LE(std::abs(v(0) - c.u), 1e-9) << "ASNE, k = " << c.k << ", u = " << c.u;
    }
  }
}

TEST(JacobiFunctions, UnitModulusIsRefused) {
  const Vector_c u = {cd(0.5, 0.0)};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"SNE", [&] { SNE(u, 1.0, kEps); }},
      {"CDE", [&] { CDE(u, 1.0, kEps); }},
      {"ACDE", [&] { ACDE(u, 1.0, kEps); }},
      {"ASNE", [&] { ASNE(u, 1.0, kEps); }},
  };
  for (const auto& [name, call] : calls)
    EXPECT_EQ(vornaTest::fatalText(call), "k may not be equal to 1") << name;
}

TEST(EllipDeg, SolvesTheDegreeEquation) {
  // Reference: K'(k)/K(k) = K'(k1) / (N K(k1)) solved numerically. The nome series (k1 < 1e-6)
  // holds relative 1e-13. The sn product runs at k1' = sqrt(1 - k1^2), whose complement the
  // Landen steps recompute as 1 - k1'^2, losing digits as eps / k1^2: relative
  // 1e-13 + 0.1 eps / k1^2 there.
  for (const DegreeCase& c : kDegreeCases) {
    const double tol = 1e-13 + (c.k1 < 1e-6 ? 0.0 : 0.1 * kEps / (c.k1 * c.k1));
    const double k = EllipDeg(c.n, c.k1, kEps);
    EXPECT_TRUE(vornaTest::nearRel(k, c.k, tol))
        << "N = " << c.n << ", k1 = " << c.k1 << ": " << k << " vs " << c.k;
  }
}

TEST(EllipDeg, OrderTwoHasTheClosedForm) {
  // For N = 2 the degree equation gives k = 2 sqrt(k1) / (1 + k1): 0.2 / 1.01 at k1 = 0.01,
  // to 13 digits.
  EXPECT_NEAR(EllipDeg(2, 0.01, kEps), 0.2 / 1.01, 1e-13);
}

TEST(EllipDeg, SwitchesToTheNomeSeriesBelowOneMillionth) {
  // Order 2 has the closed form 2 sqrt(k1) / (1 + k1) = 0.001999998 at k1 = 1e-6. Just below
  // the threshold the nome series gives it to 12 digits; at the threshold the sn product gives
  // 0.00200004244862, off by 2e-5 relative through the cancellation in 1 - k1'^2.
  const double below = EllipDeg(2, std::nextafter(1e-6, 0.0), kEps);
  EXPECT_TRUE(vornaTest::nearRel(below, 2e-3 / (1.0 + 1e-6), 1e-12)) << below;
  EXPECT_NEAR(EllipDeg(2, 1e-6, kEps), 0.00200004244862, 1e-14);
}

TEST(EllipDeg, OrderOneGivesTheDiscrimination) {
  // No sn factors: the empty product counts as 1 and k = k1 (relative 1e-10: 1 - (1 - k1^2)
  // cancels digits).
  for (double k1 : {1e-3, 0.05, 0.4})
    EXPECT_TRUE(vornaTest::nearRel(EllipDeg(1, k1, kEps), k1, 1e-10)) << k1;
}

TEST(EllipDeg, OrderZeroRaisesTheIndexError) {
  vornaTest::expectIndexOutOfBounds([] { EllipDeg(0, 0.01, kEps); });
}

TEST(EllipDeg2, DegreeOneReturnsTheModulus) {
  // k = (theta2 / theta3)^2 of its own nome; seven terms of each series, relative 1e-12 (K' of
  // a small k carries the cancellation in 1 - k'^2).
  for (double k : {0.05, 0.3, 0.8, 0.95})
    EXPECT_TRUE(vornaTest::nearRel(EllipDeg2(1.0, k, kEps, 7), k, 1e-12))
        << k << ": " << EllipDeg2(1.0, k, kEps, 7);
}

TEST(SymRem, ReducesIntoTheSymmetricInterval) {
  struct Case {
    const char* what;
    std::vector<double> x;
    double y;
    std::vector<double> expected;
  } cases[] = {
      {"period 4, half-period entries stay", {3, 2, -3, 5, -2}, 4.0, {-1, 2, 1, 1, -2}},
      {"fractional period", {0.7, -1.6, 0.25, 10.5}, 1.0, {-0.3, 0.4, 0.25, 0.5}},
  };
  for (const Case& c : cases) {
    const Vector_d z = SymRem(Vector_d(c.x), c.y);
    ASSERT_EQ(z.n_elem, c.expected.size()) << c.what;
    for (arma::uword i = 0; i < z.n_elem; ++i)
      EXPECT_NEAR(z(i), c.expected[i], 1e-15) << c.what << " [" << i << "]";
  }
}
