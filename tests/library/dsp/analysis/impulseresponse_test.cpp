// Impulse responses and the length estimate for stable and unstable filters.
#include "dsp/analysis/impulseresponse.h"

#include "dsp/filtering/filtering.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace vornaMath;
using cd = std::complex<double>;

namespace {

struct LengthCase {
  const char* what;
  std::vector<double> b, a;
  double tol;
  int length;
};
struct ResponseCase {
  const char* what;
  std::vector<double> b, a, h;
};

#include "impulseresponse_fixtures.inc"

using vornaTest::kNaN;

TEST(FilterImpulseResponseLength, FollowsTheDocumentedRuleOnSmallFilters) {
  const struct {
    std::vector<double> b, a;
    int length;
  } cases[] = {
      {{1, 2, 3}, {1}, 3},        // FIR: its own length
      {{1, 2, 3}, {1, 0, 0}, 3},  //
      {{1}, {1, -0.5}, 13},       // trunc(14.29 - 1)
      {{0, 0, 1}, {1, -0.5}, 15}, // delay 1: trunc(14.29 + 1)
      {{0, 0, 0}, {1, -0.5}, 14}, // no non-zero numerator coefficient: delay 0
      {{1}, {1, -1}, 10},         // pole at 1 taken as -1: 5 periods of 2
      {{1}, {1, 1}, 10},          // pole at -1
      {{1}, {1, -2}, 19},         // unstable: trunc(6 / log10 2)
      {{1, 2}, {2}, 2},           // no poles at all: len(b) + len(a) - 1
      {{1, 2, 3}, {0, 0, 4}, 5},  // leading zeros of a give no poles either
      {{1}, {1, -1, 0.25}, 27},   // double pole 0.5: twice the decay, minus 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(FilterImpulseResponseLength(Vector_d(c.b), Vector_d(c.a), 5e-5), c.length)
        << Vector_d(c.b).t() << Vector_d(c.a).t();
}

TEST(FilterImpulseResponseLength, AgreesWithAnIndependentEstimateFromTheRoots) {
  for (const LengthCase& c : kLengthCases)
    EXPECT_EQ(FilterImpulseResponseLength(Vector_d(c.b), Vector_d(c.a), c.tol), c.length) << c.what;
}

TEST(FilterImpulseResponseLength, ExtremeTolerancesGiveDefinedLengths) {
  // tol 0 never decays: clamped to the int range. A negative tol has no logarithm: the floor
  // len(b) + len(a) - 1 remains.
  EXPECT_EQ(FilterImpulseResponseLength(Vector_d{1.0}, Vector_d{1.0, -0.5}, 0.0), INT_MAX);
  EXPECT_EQ(FilterImpulseResponseLength(Vector_d{1.0}, Vector_d{1.0, -0.5}, -1.0), 2);
  EXPECT_EQ(FilterImpulseResponseLength(Vector_d{1.0}, Vector_d{1.0, -0.5}, 10.0), 2);
}

TEST(FilterImpulseResponseLength, RefusesAnEmptyDenominator) {
  vornaTest::expectIndexOutOfBounds(
      [] { FilterImpulseResponseLength(Vector_d{1.0}, Vector_d(), 5e-5); });
}

TEST(FilterImpulseResponseLengthStable, WithoutPolesIsZero) {
  EXPECT_EQ(FilterImpulseResponseLengthStable(Vector_c(), 5e-5, -1), 0);
  EXPECT_EQ(FilterImpulseResponseLengthStable(Vector_c{cd(0.5, 0.0)}, 5e-5, -1), 13);
  // Poles on the unit circle only: 5 of the longest period, the delay not added.
  EXPECT_EQ(FilterImpulseResponseLengthStable(
                Vector_c{std::polar(1.0, 0.5), std::polar(1.0, -0.5), cd(-1.0, 0.0)}, 5e-5, 3),
            62);
}

TEST(FilterImpulseResponseLengthUnstable, UsesTheLargestPoleBeyondTheCircle) {
  EXPECT_EQ(FilterImpulseResponseLengthUnstable(Vector_c{cd(0.5, 0), cd(2.0, 0), cd(-1.5, 0)}), 19);
  EXPECT_EQ(FilterImpulseResponseLengthUnstable(Vector_c{cd(0, 1.1), cd(0, -1.1)}), 144);
}

TEST(PolesMultiplicities, GroupsAroundTheSecondPoleOfTheMagnitudeOrder) {
  const struct {
    std::vector<cd> poles;
    double tol;
    bool reorder;
    std::vector<double> mult;
    std::vector<int> positions;
    double multiplicityOfIndex0;
  } cases[] = {
      {{0.5, 0.5, 0.2}, 0.001, true, {1, 2, 1}, {0, 1, 2}, 2},
      {{0.9, 0.5, 0.5}, 0.001, true, {1, 2, 1}, {1, 2, 0}, 2},
      {{0.2, 0.9, 0.5}, 0.001, true, {1, 1, 1}, {2, 0, 1}, 1},
      {{0.2, 0.9, 0.5}, 0.001, false, {1, 1, 1}, {1, 2, 0}, 1},
      {{0.3, 0.3, 0.3}, 0.001, true, {1, 2, 3}, {0, 1, 2}, 3},
      // A pole at the origin makes the tolerance absolute: 0.0005 joins 0.
      {{0.0, 0.0005, 0.8}, 0.001, true, {1, 2, 1}, {1, 0, 2}, 2},
      {{cd(0.5, 0.5), cd(0.5, -0.5), cd(0.5, 0.5)}, 0.001, true, {1, 1, 2}, {1, 0, 2}, 2},
      // Tolerances that group nothing still end: every pole its own group.
      {{0.5, 0.5, 0.5}, 0.0, true, {1, 1, 1}, {1, 2, 0}, 1},
      {{0.5, 0.5, 0.5}, -1.0, true, {1, 1, 1}, {1, 2, 0}, 1},
      // A NaN reference makes the relative limit NaN: it groups alone.
      {{0.5, kNaN, 0.5}, 0.001, false, {1, 1, 2}, {1, 0, 2}, 2},
  };
  for (const auto& c : cases) {
    const Vector_c poles(c.poles);
    std::vector<int> positions{7, 7, 7, 7, 7};
    const Vector_d mult = PolesMultiplicities(&positions, poles, c.tol, c.reorder);
    vornaTest::expectColumn(mult, c.mult, 0.0, "multiplicities");
    EXPECT_EQ(positions, c.positions) << poles.t();
    EXPECT_EQ(Multiplicity(poles, 0, c.tol), c.multiplicityOfIndex0) << poles.t();
  }
}

TEST(PolesMultiplicities, EmptyAndSinglePoleLists) {
  std::vector<int> positions{4, 5};
  EXPECT_TRUE(PolesMultiplicities(&positions, Vector_c(), 0.001, true).is_empty());
  EXPECT_TRUE(positions.empty());
  const Vector_d one = PolesMultiplicities(&positions, Vector_c{cd(0.4, 0.0)}, 0.001, true);
  vornaTest::expectColumn(one, {1.0}, 0.0, "single pole");
  EXPECT_EQ(positions, std::vector<int>{0});
}

TEST(FilterImpulseResponse, MatchesDirectFiltering) {
  // tolerance: 1e-12 relative (1e-15 absolute near zero crossings)
  for (const ResponseCase& c : kResponseCases) {
    Vector_d t;
    const Vector_d h = FilterImpulseResponse(&t, Vector_d(c.b), Vector_d(c.a), 40, -1.0);
    ASSERT_EQ(h.n_elem, c.h.size()) << c.what;
    for (size_t i = 0; i < c.h.size(); ++i)
      EXPECT_NEAR(h(i), c.h[i], 1e-12 * std::fabs(c.h[i]) + 1e-15) << c.what << " [" << i << "]";
    EXPECT_EQ(t(39), 39.0);
  }
}

// A filter without feedback gives its coefficients without running the filter loop over the
// impulse's zeros; the result must be the loop's bit for bit, signed zeros included: filter
// lengths 1, 7, 8, 63, 64, 65 with positive, negative and signed-zero taps, all-negative taps
// (whose tail is -0), non-finite taps (the loop decides), and odd response lengths shorter and
// longer than the filter.
TEST(FilterImpulseResponse, FirShortcutEqualsTheFilterLoopBitForBit) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const arma::uword taps : {1u, 7u, 8u, 63u, 64u, 65u}) {
    for (int kind = 0; kind < 4; ++kind) {
      Vector_d b(taps);
      for (arma::uword i = 0; i < taps; ++i)
        b(i) = std::sin(1.7 * double(i) + 0.3) * (i % 3 == 0 ? 1.0 : -2.0);
      if (kind == 1) // zeros of both signs, also on the last tap
        for (arma::uword i = 0; i < taps; i += 2)
          b(i) = (i / 2) % 2 ? -0.0 : 0.0;
      if (kind == 2) { // every tap negative, some of them -0
        b = -arma::abs(b) - 0.5;
        b(taps - 1) = -0.0;
        b(taps / 2) = -0.0;
      }
      if (kind == 3)
        b(taps / 2) = (taps % 2) ? inf : kNaN;
      for (const arma::uword count :
           {arma::uword{1}, arma::uword{3}, taps, taps + 1, 6 * taps + 1}) {
        Vector_d t;
        const Vector_d h = FilterImpulseResponse(&t, b, Vector_d{1.0}, int(count), -1.0);
        Vector_d x(count, arma::fill::zeros);
        x(0) = 1.0;
        const Vector_d loop = Filter(b, Vector_d{1.0}, x);
        ASSERT_EQ(h.n_elem, count);
        EXPECT_EQ(std::memcmp(h.memptr(), loop.memptr(), count * sizeof(double)), 0)
            << taps << " taps, kind " << kind << ", " << count << " samples";
      }
    }
  }
}

TEST(FilterImpulseResponse, AutomaticLengthAndTimeAxis) {
  Vector_d t;
  Vector_d h = FilterImpulseResponse(&t, Vector_d{1.0}, Vector_d{1.0, -0.5}, -1, -1.0);
  ASSERT_EQ(h.n_elem, 78u); // 6 x 13
  ASSERT_EQ(t.n_elem, 78u);
  EXPECT_DOUBLE_EQ(h(10), std::pow(0.5, 10));
  EXPECT_EQ(t(77), 77.0);

  h = FilterImpulseResponse(&t, Vector_d{1.0, 1.0}, Vector_d{1.0}, 4, 250.0);
  vornaTest::expectColumn(t, {0.0, 0.004, 0.008, 0.012}, 1e-15, "time axis at 250 Hz");
  vornaTest::expectColumn(h, {1.0, 1.0, 0.0, 0.0}, 0.0, "FIR response");

  h = FilterImpulseResponse(&t, Vector_d{1.0, 2.0, 3.0}, Vector_d{1.0}, -1, 1000.0);
  EXPECT_EQ(h.n_elem, 18u);

  h = FilterImpulseResponse(&t, Vector_d{1.0}, Vector_d{1.0, -0.5}, 0, -1.0);
  EXPECT_TRUE(h.is_empty());
  EXPECT_TRUE(t.is_empty());
}

} // namespace
