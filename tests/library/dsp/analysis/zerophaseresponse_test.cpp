// Zero-phase responses: amplitude, continuous phase, gaps and sign estimates.
#include "dsp/analysis/zerophaseresponse.h"

#include "dsp/analysis/frequencyresponse.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaMath;

using vornaTest::kNaN;
using vornaTest::kPi;

#include "response_fixtures.inc"

// Takes a std::vector so that calls can pass braced lists; Armadillo expressions are converted
// first. Some expected lists contain NaN, so the comparison has to accept NaN against NaN at the
// same position.
void expectColumn(const Vector_d& actual, const std::vector<double>& expected, double tol,
                  const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(tol))) << what;
}

TEST(ZeroPhase, MatchesTheReferenceResponses) {
  // Tolerance 1e-9 (amplitudes of order 1, phases in radians, delays in samples).
  for (const ZeroPhaseCase& c : kZeroPhaseCases) {
    Vector_d w, phic;
    const Vector_d hr = ZeroPhase(&w, &phic, Vector_d(c.b), Vector_d(c.a), c.n, 500, Vector_d());
    expectColumn(hr, c.hr, 1e-9, std::string(c.name) + " amplitude");
    expectColumn(phic, c.phic, 1e-9, std::string(c.name) + " phase");
    ASSERT_EQ(w.n_elem, static_cast<arma::uword>(c.n));
    // Although 500 is passed as the sampling rate, the grid is expected in rad/sample from 0 up
    // to, but not including, pi: for n = 4 the last point is 3 pi / 4.
    EXPECT_NEAR(w(c.n - 1), (c.n - 1) * kPi / c.n, 1e-13) << c.name;
    const Vector_d delay = FilterPhaseDelay(Vector_d(c.b), Vector_d(c.a), c.n, -1, Vector_d());
    expectColumn(delay, c.delay, 1e-8, std::string(c.name) + " delay");
  }
}

TEST(ZeroPhase, SimpleSymmetricFilter) {
  // b = [1, 2, 1]: Hr = 2 + 2 cos w, phi_c = -w, phase delay 1 (NaN at w = 0), whatever fs is.
  for (double fs : {-1.0, 1000.0}) {
    Vector_d w, phic;
    const Vector_d hr = ZeroPhase(&w, &phic, Vector_d{1, 2, 1}, Vector_d{1}, 4, fs, Vector_d());
    const Vector_d omega{0, kPi / 4, kPi / 2, 3 * kPi / 4};
    expectColumn(w, arma::conv_to<std::vector<double>>::from(omega), 1e-14, "frequencies");
    expectColumn(hr, arma::conv_to<std::vector<double>>::from(Vector_d(2 + 2 * arma::cos(omega))),
                 1e-12, "amplitude");
    expectColumn(phic, arma::conv_to<std::vector<double>>::from(Vector_d(-omega)), 1e-12, "phase");
    // The delay is -phi_c / w. With phi_c = -w that is 1 sample, and at w = 0 it becomes 0 / 0,
    // hence the NaN in front.
    expectColumn(FilterPhaseDelay(Vector_d{1, 2, 1}, Vector_d{1}, 4, fs, Vector_d()),
                 {kNaN, 1, 1, 1}, 1e-12, "delay");
  }
  // A point count of -1 selects the default grid of 512 points.
  EXPECT_EQ(ZeroPhase(Vector_d{1, 2, 1}, Vector_d{1}, -1, -1).n_elem, 512u);
}

TEST(ZeroPhase, ListedFrequenciesAgreeWithTheGridForEitherGainSign) {
  // Listed frequencies on one side of 0 get a 0 put in front (or appended) and removed again.
  // Hr exp(i phi_c) always reproduces H. Above 0 a negative gain gives a negative Hr, as on the
  // grid; below 0 the phase unwrapped outwards from -0 can start a second sign run at 0, so
  // only the identity is checked there.
  const std::complex<double> i(0.0, 1.0);
  for (double gain : {1.0, -1.0}) {
    const Vector_d b = gain * Vector_d{1, 2, 1};
    for (const Vector_d& listed : {Vector_d{0.5, 1.0}, Vector_d{-1.0, -0.5}}) {
      Vector_d w, phic;
      const Vector_d hr = ZeroPhase(&w, &phic, b, Vector_d{1}, -1, -1, listed);
      // The helper frequency 0 must be gone from w as well as from hr and phic, otherwise the
      // elements would no longer line up with the listed ones.
      EXPECT_TRUE(arma::approx_equal(w, listed, "absdiff", 1e-15));
      // Computed separately at the same frequencies, h serves as the reference for the identity.
      // For gain 1 it equals exp(-iw) * (2 + 2 cos w).
      const Vector_c h = FilterFrequencyResponse(b, Vector_d{1}, -1, -1, listed, "");
      ASSERT_EQ(hr.n_elem, 2u);
      for (arma::uword k = 0; k < 2; ++k) {
        // Leaves out just the negative gain below 0; the other three combinations have a definite
        // sign for hr.
        if (listed(0) > 0 || gain > 0) {
          EXPECT_NEAR(hr(k), gain * (2 + 2 * std::cos(listed(k))), 1e-12) << gain << " " << k;
        }
        EXPECT_LT(std::abs(hr(k) * std::exp(i * phic(k)) - h(k)), 1e-12) << gain << " " << k;
      }
    }
  }
  // The grid agrees: a negative gain gives a negative amplitude from frequency 0 on.
  const Vector_d grid = ZeroPhase(Vector_d{-1, -2, -1}, Vector_d{1}, 4, -1);
  // At w = 0 the amplitude is -(2 + 2) = -4; index 2 of the 4-point grid is pi / 2, where the
  // cosine vanishes and -2 remains.
  EXPECT_NEAR(grid(0), -4, 1e-12);
  EXPECT_NEAR(grid(2), -2, 1e-12);
}

// The result holds 0, the index after each large step, and the length, so neighbouring entries
// bound one run. The limit is about 2.967 rad: in {0, 3, 0.1} the step of 3 counts and the step of
// -2.9 does not. Falling steps count by magnitude, and a difference with NaN marks nothing.
TEST(ZeroPhaseGaps, MarksStepsAboveOneHundredSeventyDegrees) {
  const struct {
    std::vector<double> phi, expected;
  } cases[] = {{{0, 3, 0.1}, {0, 1, 3}},
               {{1}, {0, 1}},
               {{0, kNaN, 5}, {0, 3}},
               {{0, -3.0, -6.0, -6.1}, {0, 1, 2, 4}}};
  for (const auto& c : cases)
    expectColumn(ZeroPhaseGaps(Vector_d(c.phi)), c.expected, 0, "gaps");
}

TEST(ZeroPhaseFindNans, MarksTheStartOfEveryNanRun) {
  const struct {
    std::vector<double> phi, expected;
  } cases[] = {{{1, kNaN, kNaN, 2, kNaN}, {1, 4}}, {{kNaN, 1}, {0}}, {{1, 2}, {}}};
  for (const auto& c : cases)
    expectColumn(ZeroPhaseFindNans(Vector_d(c.phi)), c.expected, 0, "nans");
  // Steps and NaN runs are merged into one list: 1 is the step of 3, 2 the start of the NaN run, 5
  // the length. The return to a number at index 4 adds no entry.
  expectColumn(ZeroPhaseFindPhaseJumps(Vector_d{0, 3, kNaN, kNaN, 1}), {0, 1, 2, 5}, 0, "jumps");
}

TEST(ZeroPhaseComputeContinuousPhase, SubtractsPiPerSignChange) {
  const Vector_d s{1, 1, -1, -1}, phi{0, -1, 2, 1};
  expectColumn(ZeroPhaseComputeContinuousPhase(s, phi, true), {0, -1, 2 - kPi, 1 - kPi}, 1e-15,
               "positive");
  // When the first sign is not positive, the whole phase is first shifted by pi, downwards here
  // because it starts at 0. The sign change then takes off another pi, giving 2 - 2 pi at index 2.
  expectColumn(ZeroPhaseComputeContinuousPhase(s, phi, false),
               {-kPi, -1 - kPi, 2 - 2 * kPi, 1 - 2 * kPi}, 1e-15, "negative");
  // A negative starting phase is shifted upwards instead: -1 + pi. At the sign change the shift
  // and the subtraction cancel, which leaves 2.
  expectColumn(ZeroPhaseComputeContinuousPhase(Vector_d{1, -1}, Vector_d{-1, 2}, false),
               {-1 + kPi, 2}, 1e-15, "negative start");
  EXPECT_THROW(ZeroPhaseComputeContinuousPhase(Vector_d{1, 1}, Vector_d{1, 2, 3}, true),
               std::logic_error);
}

TEST(ZeroPhaseEstimateHSign, SignsFollowTheGainAndAlternateAtJumps) {
  // The outputs start with values the first call must overwrite; sym begins as true so that the
  // first EXPECT_FALSE is meaningful.
  bool pos = false, sym = true;
  int type = -1;
  // In the third case the step from -0.1 to 3.0 exceeds 170 degrees and flips the sign. In the
  // last two the gain is 1 both times, yet pos differs, because after a leading NaN the sign of
  // the first numeric phase decides.
  const struct {
    std::vector<double> b, a, phi;
    bool pos;
    std::vector<double> s;
  } cases[] = {
      {{1, 1}, {1, -0.5}, {0, -0.2, -0.4, -0.6}, true, {1, 1, 1, 1}},
      {{-1}, {1}, {3, 3, 3}, false, {-1, -1, -1}},
      {{1}, {1}, {0, -0.1, 3.0, 2.9}, true, {1, 1, -1, -1}},
      {{1}, {1}, {kNaN, 0.5, 0.4}, true, {1, 1, 1}},     // pos from the first number
      {{1}, {1}, {kNaN, -0.5, 2.7}, false, {-1, -1, 1}}, // and its sign
  };
  for (const auto& c : cases) {
    const Vector_d s = ZeroPhaseEstimateHSign(&pos, &type, &sym, Vector_d(c.b), Vector_d(c.a),
                                              Vector_d(c.phi), false, Vector_d{8});
    expectColumn(s, c.s, 0, "signs");
    EXPECT_EQ(pos, c.pos);
    EXPECT_FALSE(sym);
  }
  const Vector_d allNan = ZeroPhaseEstimateHSign(&pos, &type, &sym, Vector_d{1}, Vector_d{1},
                                                 Vector_d{kNaN, kNaN}, false, Vector_d{2});
  // With no number to go by, every sign is NaN while pos and type fall back to true and 0. An
  // empty phase is different: it fails with an index error.
  EXPECT_TRUE(allNan.has_nan() && allNan.n_elem == 2 && pos && type == 0);
  vornaTest::expectIndexOutOfBounds([&] {
    ZeroPhaseEstimateHSign(&pos, &type, &sym, Vector_d{1}, Vector_d{1}, Vector_d(), false,
                           Vector_d{1});
  });
  // The whole circle mirrors the first half: unchanged when the centre restarts near 0 (mod pi).
  const Vector_d whole = ZeroPhaseEstimateHSign(&pos, &type, &sym, Vector_d{1}, Vector_d{1},
                                                Vector_d{0, -0.1, 0.05, 0.1}, true, Vector_d{4});
  expectColumn(whole, {1, 1, 1, 1}, 0, "whole");
  EXPECT_EQ(type, 2);
  // The step from -0.1 to 1.5 is well below 170 degrees, so the flipped second half comes from the
  // symmetry decision at the centre: 1.5 is close to pi / 2, not to a multiple of pi.
  const Vector_d flipped = ZeroPhaseEstimateHSign(&pos, &type, &sym, Vector_d{1}, Vector_d{1},
                                                  Vector_d{0, -0.1, 1.5, 1.6}, true, Vector_d{4});
  expectColumn(flipped, {1, 1, -1, -1}, 0, "whole antisymmetric");
}

TEST(ZeroPhaseProbes, SymmetryTypeAndDefaults) {
  // A NaN at the index makes the function look at the next element, and there 1.5 counts as
  // symmetric although it does not at the index itself. A NaN with nothing after it therefore runs
  // out of bounds.
  EXPECT_TRUE(ZeroPhaseIsSymmetric(Vector_d{kNaN, 1.5}, 0));
  EXPECT_TRUE(ZeroPhaseIsSymmetric(Vector_d{0.1}, 0));
  EXPECT_FALSE(ZeroPhaseIsSymmetric(Vector_d{1.5}, 0));
  // -3.0 lies about 0.14 from -pi, so it passes as a multiple of pi.
  EXPECT_TRUE(ZeroPhaseIsSymmetric(Vector_d{1.5, -3.0}, 1));
  vornaTest::expectIndexOutOfBounds([] { ZeroPhaseIsSymmetric(Vector_d{kNaN}, 0); });
  // These are the four standard linear-phase FIR types. The order is the number of taps minus one,
  // so order 4 means five taps.
  const struct {
    int order;
    bool symmetric;
    int type;
  } types[] = {{4, true, 1}, {3, true, 2}, {4, false, 3}, {3, false, 4}};
  for (const auto& t : types)
    EXPECT_EQ(ZeroPhaseDetermineType(t.order, t.symmetric), t.type);
  expectColumn(ZeroPhaseExtractNorW(Vector_d()), {512}, 0, "default");
  expectColumn(ZeroPhaseExtractNorW(Vector_d{1, 2}), {1, 2}, 0, "given");
  // Hertz are converted by 2 pi f / fs: 500 at a rate of 1000 gives pi. A rate of -1 means the
  // values are already in radians and pass through.
  expectColumn(ZeroPhaseComputeFreqV(Vector_d{500}, 1000), {kPi}, 1e-15, "hertz");
  expectColumn(ZeroPhaseComputeFreqV(Vector_d{500}, -1), {500}, 0, "radians");
}

TEST(ZeroPhaseExactZeroPhase, ClosedFormForLinearPhaseFir) {
  const Vector_d omega = kPi * arma::regspace(0, 7) / 8;
  // A leading zero tap adds one sample of delay without changing the amplitude, and a trailing
  // zero changes nothing. For [1, 0, -1] the response is 1 - exp(-2iw) = 2i sin(w) exp(-iw); the
  // factor i is the phase offset pi / 2.
  const struct {
    std::vector<double> b;
    double offset, delay;
    Vector_d hr;
  } cases[] = {
      {{1, 2, 1}, 0, 1, Vector_d(2 + 2 * arma::cos(omega))},
      {{0, 1, 2, 1}, 0, 2, Vector_d(2 + 2 * arma::cos(omega))},
      {{1, 0, -1}, kPi / 2, 1, Vector_d(2 * arma::sin(omega))},
      {{1, 1, 0}, 0, 0.5, Vector_d(2 * arma::cos(omega / 2))},
  };
  for (const auto& c : cases) {
    Vector_d w, phi, aux;
    vornaIo::vornaString text("iirfilter");
    const Vector_d hr =
        ZeroPhaseExactZeroPhase(&w, &phi, &aux, &text, Vector_d(c.b), 8, -1, Vector_d());
    EXPECT_EQ(text.narrow, "iirfilter");
    expectColumn(w, arma::conv_to<std::vector<double>>::from(omega), 1e-14, "frequencies");
    expectColumn(phi,
                 arma::conv_to<std::vector<double>>::from(Vector_d(c.offset - c.delay * omega)),
                 1e-14, "phase");
    expectColumn(hr, arma::conv_to<std::vector<double>>::from(c.hr), 1e-12, "amplitude");
  }
  // Frequencies in the unit of fs.
  Vector_d w, phi, aux;
  vornaIo::vornaString text;
  // Unlike ZeroPhase above, the grid here comes back in hertz: index 1 is 1000 / (2 * 4) = 125.
  // The phase is still computed from rad/sample, so it stays -pi / 4 there.
  ZeroPhaseExactZeroPhase(&w, &phi, &aux, &text, Vector_d{1, 2, 1}, 4, 1000, Vector_d());
  expectColumn(w, {0, 125, 250, 375}, 1e-12, "hertz");
  expectColumn(phi, {0, -kPi / 4, -kPi / 2, -3 * kPi / 4}, 1e-14, "phase in hertz grid");
}

} // namespace
