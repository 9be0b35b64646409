// FIR order checks and Kaiser order and beta estimates.
#include "dsp/fir/firorder.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using namespace vornaMath;

namespace {

#include "firorder_fixtures.inc"

const char kOrderMessage[] = "Filter order must be a real, positive integer.";

TEST(FirChk, RaisesOddOrdersOnlyForANonZeroAmplitudeAtNyquist) {
  const double nan = vornaTest::kNaN;
  struct Case {
    int N;
    double fEnd;
    double lastA;
    int expected;
  } cases[] = {
      {21, 1.0, 1.0, 22}, {21, 1.0, 0.0, 21}, {21, 0.9, 1.0, 21}, {20, 1.0, 1.0, 20},
      {20, 0.5, 0.0, 20}, {1, 1.0, -0.5, 2},  {21, 1.0, nan, 22}, {21, 1.0, -0.0, 21},
  };
  for (const Case& c : cases)
    for (int flag : {0, 1}) {
      vornaIo::vornaString msg("stale");
      EXPECT_EQ(FirChk(&msg, c.N, c.fEnd, Vector_d{0.3, c.lastA}, flag), c.expected)
          << c.N << " " << c.fEnd << " " << c.lastA;
      EXPECT_TRUE(msg.narrow.empty());
    }
}

TEST(FirChk, RejectsOrdersBelowOne) {
  for (int N : {0, -3}) {
    vornaIo::vornaString msg(u"kept"); // wide half only
    EXPECT_EQ(FirChk(&msg, N, 1.0, Vector_d{1.0}, 0), N);
    EXPECT_EQ(msg.narrow, kOrderMessage);
    EXPECT_EQ(msg.wide, u"kept");
  }
  vornaIo::vornaString msg;
  EXPECT_THROW(FirChk(&msg, 4, 1.0, Vector_d(), 0), std::out_of_range);
}

// Against Kaiser's formulas evaluated in numpy (beta from scipy.signal.kaiser_beta); beta to
// relative 1e-12.
TEST(FirOrder, EstimatesKaiserOrderAndBeta) {
  for (const OrderCase& c : kOrderCases) {
    Vector_d beta;
    int first = 0, second = 0;
    const int order = FirOrder(&beta, &first, &second, c.fs, Vector_d{c.e1}, Vector_d{c.e2}, c.rp,
                               c.rs, 1, "kaiser");
    const std::string what = std::to_string(c.rp) + " dB / " + std::to_string(c.rs) + " dB";
    EXPECT_EQ(order, c.order) << what;
    ASSERT_EQ(beta.n_elem, 1u) << what;
    EXPECT_TRUE(vornaTest::nearRel(beta(0), c.beta, 1e-12)) << what << ": " << beta(0);
    EXPECT_EQ(first, 2000);
    EXPECT_EQ(second, 500);
  }
  // Worked by hand from Kaiser's estimates: 0.1 dB ripple is a deviation of
  // (10^(0.1/20) - 1) / (10^(0.1/20) + 1) = 0.00576 and 60 dB one of 10^(-60/20) = 0.001; the
  // smaller sets the attenuation A = 60 dB. The transition 1000 to 1500 Hz at 8000 Hz is
  // dw = 2 pi 500 / 8000 = 0.3927 rad, so the order is ceil((A - 8) / (2.285 dw)) =
  // ceil(52 / 0.8973) = ceil(57.95) = 58, and above 50 dB beta = 0.1102 (A - 8.7) = 0.1102 * 51.3.
  Vector_d beta;
  int first = 0, second = 0;
  EXPECT_EQ(
      FirOrder(&beta, &first, &second, 8000, Vector_d{1000}, Vector_d{1500}, 0.1, 60, 1, "kaiser"),
      58);
  EXPECT_NEAR(beta(0), 0.1102 * 51.3, 1e-3);
}

TEST(FirOrder, OtherKindsAndWindowNamesEstimateNothing) {
  struct Case {
    int kind;
    const char* window;
  } cases[] = {{2, "kaiser"}, {0, "kaiser"}, {1, "Kaiser"}, {1, "hamming"}, {1, ""}};
  for (const Case& c : cases) {
    Vector_d beta{-7.0};
    int first = 11, second = 12;
    EXPECT_EQ(FirOrder(&beta, &first, &second, 8000, Vector_d{1000}, Vector_d{1500}, 0.1, 60,
                       c.kind, c.window),
              0)
        << c.kind << " " << c.window;
    EXPECT_EQ(beta.n_elem, 1u);
    EXPECT_EQ(beta(0), -7.0);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 12);
  }
}

// A zero transition width has no finite order, and a tiny one none an int holds: the result is
// defined (0), the other outputs are set.
TEST(FirOrder, ZeroTransitionWidthReturnsZero) {
  struct Case {
    double e1, e2, rp, rs;
  } cases[] = {{1000, 1000, 0.1, 60}, {1000, 1000, 3, 5}, {1000, 1000 + 1e-9, 0.1, 60}};
  for (const Case& c : cases) {
    Vector_d beta;
    int first = 0, second = 0;
    EXPECT_EQ(FirOrder(&beta, &first, &second, 8000, Vector_d{c.e1}, Vector_d{c.e2}, c.rp, c.rs, 1,
                       "kaiser"),
              0)
        << c.e2 - c.e1;
    EXPECT_EQ(first, 2000);
  }
}

TEST(FirOrder, NegativeWidthGivesNegativeOrder) {
  Vector_d beta;
  int first = 0, second = 0;
  EXPECT_EQ(
      FirOrder(&beta, &first, &second, 8000, Vector_d{1500}, Vector_d{1000}, 0.1, 60, 1, "kaiser"),
      -57);
}

TEST(FirOrder, EmptyEdgeColumnsAreBoundsErrors) {
  Vector_d beta;
  int first = 0, second = 0;
  EXPECT_THROW(
      FirOrder(&beta, &first, &second, 8000, Vector_d(), Vector_d{1.0}, 0.1, 60, 1, "kaiser"),
      std::out_of_range);
}

} // namespace
