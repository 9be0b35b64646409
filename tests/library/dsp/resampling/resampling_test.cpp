// Resampling: rational approximations, factors, primes and polyphase filtering.
#include "dsp/resampling/resampling.h"

#include "formats/biopacheader.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Col = arma::Col<double>;

struct ResampleCase {
  const char* name;
  int p, q, n, N;
  double beta;
  unsigned filterLength;
  std::vector<double> given, y, h;
};
struct UpFirDnCase {
  const char* name;
  int p, q, n;
  std::vector<double> h, y;
};
struct RatCase {
  double x, tol;
  int num, den;
};
struct FactorCase {
  double n;
  std::vector<double> factors;
};
struct PrimesCase {
  int n;
  std::vector<double> primes;
};

#include "numbertheory_fixtures.inc"
#include "resample_fixtures.inc"

// The fixture scripts' test signal.
Col testSignal(int n) {
  Col x(n);
  for (int k = 0; k < n; ++k)
    x(k) = std::sin(0.05 * k) + 0.3 * std::cos(0.31 * k) + 0.01 * k;
  return x;
}

double maxAbs(const Col& v) { return arma::abs(v).max(); }

TEST(Resample, MatchesTheWindowedLeastSquaresReference) {
  // |difference| <= 1e-10 x max|y|; the filter to 1e-10 x max|h|.
  for (const ResampleCase& c : kResampleCases) {
    Col h;
    const Col y = vornaMath::Resample(&h, testSignal(c.n), c.p, c.q, c.N, c.beta, Col(c.given));
    const Col expected(c.y);
    ASSERT_EQ(y.n_elem, expected.n_elem) << c.name;
    EXPECT_LE(maxAbs(y - expected), 1e-10 * maxAbs(expected)) << c.name;
    EXPECT_EQ(h.n_elem, c.filterLength) << c.name;
    if (!c.h.empty()) {
      ASSERT_EQ(h.n_elem, c.h.size()) << c.name;
      EXPECT_LE(maxAbs(h - Col(c.h)), 1e-10 * maxAbs(Col(c.h))) << c.name;
    }
  }
}

TEST(Resample, FilterlessOverloadAndUnitRatio) {
  const Col x = testSignal(40);
  const ResampleCase& c = kResampleCases[3];
  const Col withFilter =
      vornaMath::Resample(nullptr, testSignal(c.n), c.p, c.q, c.N, c.beta, Col());
  const Col plain = vornaMath::Resample(testSignal(c.n), c.p, c.q, c.N, c.beta, Col());
  EXPECT_TRUE(arma::approx_equal(withFilter, plain, "absdiff", 0.0));

  // A ratio that reduces to 1/1 copies x, even when a filter is given.
  for (const auto& pq : {std::pair{4, 4}, std::pair{7, 7}}) {
    Col h{9, 9};
    const Col y = vornaMath::Resample(&h, x, pq.first, pq.second, 0, 5.0, Col{1, 2, 3});
    EXPECT_TRUE(arma::approx_equal(y, x, "absdiff", 0.0)) << pq.first;
    vornaTest::expectColumn(h, {1.0}, 0.0, "filter of a unit ratio");
  }
}

TEST(Resample, LowestTermsDecideTheFilter) {
  // 2000 -> 1000 is 1/2: 2 x 10 x 2 + 1 = 41 taps; 1000 -> 100 is 1/10: 201 taps.
  const struct {
    int p, q;
    unsigned taps;
    arma::uword length;
  } cases[] = {{1000, 2000, 41, 50}, {100, 1000, 201, 10}, {6, 4, 61, 150}};
  for (const auto& c : cases) {
    Col h;
    const Col y = vornaMath::Resample(&h, testSignal(100), c.p, c.q, 0, 5.0, Col());
    EXPECT_EQ(h.n_elem, c.taps) << c.p << "/" << c.q;
    EXPECT_EQ(y.n_elem, c.length) << c.p << "/" << c.q;
  }
}

TEST(Resample, EmptySignalGivesAnEmptyResultWithTheFilter) {
  for (const auto& pq : {std::pair{100, 1000}, std::pair{1017, 1000}, std::pair{5, 2}}) {
    Col h;
    EXPECT_EQ(vornaMath::Resample(&h, Col(), pq.first, pq.second, 0, 5.0, Col()).n_elem, 0u);
    EXPECT_GT(h.n_elem, 1u);
    EXPECT_EQ(vornaMath::ResampleM(Col(), pq.first, pq.second).n_elem, 0u);
  }
}

TEST(Resample, RejectsRatesBelowOne) {
  const Col x = testSignal(10);
  const struct {
    int p, q;
    const char* text;
  } cases[] = {{0, 3, "Resample: P must be a positive integer."},
               {-2, -3, "Resample: P must be a positive integer."},
               {3, 0, "Resample: Q must be a positive integer."}};
  for (const auto& c : cases)
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::Resample(x, c.p, c.q, 0, 5.0, Col()); }),
              c.text);
}

// The target/source rate pairs of the ECG, EDA and startle analyses.
const std::pair<int, int> kAnalysisRatios[] = {{16, 2000}, {400, 2000}, {400, 1000}, {1000, 500}};

// |y - level| within `tolerance` of the level (relative, absolute below 1).
void expectLevel(double y, double level, const std::string& what, double tolerance = 3e-3) {
  EXPECT_LE(std::fabs(y - level), tolerance * std::max(1.0, std::fabs(level))) << what;
}

TEST(ResampleM, ConstantsAndRampsKeepTheirLevelUpToBothEnds) {
  // Every output sample i lies at input sample i q / p; a constant or a ramp must read there,
  // the first and last samples included. A constant keeps its value to rounding (the designed
  // filter alone passes it 0.03 to 0.1 % low), a long ramp to its level; a ramp shorter than
  // the filter's half-length only about, its end levels fitted to a few samples.
  const struct {
    const char* name;
    double level, slope; // slope per input sample
    int n;
    double tolerance;
  } signals[] = {
      {"constant", 3.4, 0.0, 24000, 1e-12},     {"negative constant", -2.0, 0.0, 7000, 1e-12},
      {"rising ramp", 1.0, 2e-4, 24000, 1e-6},  {"falling ramp", 6.0, -1.5e-4, 20000, 1e-6},
      {"short constant", 3.4, 0.0, 300, 1e-12}, {"short ramp", 3.4, 2e-4, 300, 3e-3},
      {"two samples", 1.5, 0.0, 2, 1e-12},      {"one sample", 0.7, 0.0, 1, 1e-12}};
  for (const auto& [p, q] : kAnalysisRatios)
    for (const auto& c : signals) {
      Col x(c.n);
      for (int k = 0; k < c.n; ++k)
        x(k) = c.level + c.slope * k;
      const Col y = vornaMath::ResampleM(x, p, q);
      const std::string what =
          std::string(c.name) + " " + std::to_string(q) + " -> " + std::to_string(p);
      ASSERT_EQ(y.n_elem, static_cast<arma::uword>((arma::sword(c.n) * p + q - 1) / q)) << what;
      for (arma::uword i = 0; i < y.n_elem; ++i)
        expectLevel(y(i), c.level + c.slope * (double(i) * q / p),
                    what + " sample " + std::to_string(i), c.tolerance);
    }
}

TEST(ResampleM, AwayFromTheEndsTheResultIsResamples) {
  // Only the samples whose filter reaches beyond the signal may differ from Resample with the
  // designed filter, its phases (taps k, k + p', k + 2 p', ...) each scaled to sum to one: those
  // within the filter's half-length, 10 max(p', q') / p' input samples, of either end.
  const Col x = testSignal(6000);
  for (const auto& [p, q] :
       {std::pair{16, 2000}, {400, 2000}, {400, 1000}, {1000, 500}, {32, 41}, {25, 32}}) {
    const Col y = vornaMath::ResampleM(x, p, q);
    Col h;
    vornaMath::Resample(&h, x, p, q, 0, 5.0, Col());
    const int g = std::gcd(p, q);
    for (arma::uword k = 0; k < arma::uword(p / g); ++k) {
      const arma::uvec phase = arma::regspace<arma::uvec>(k, p / g, h.n_elem - 1);
      h.elem(phase) /= arma::accu(h.elem(phase));
    }
    const Col plain = vornaMath::Resample(x, p, q, 0, 5.0, h);
    ASSERT_EQ(y.n_elem, plain.n_elem) << p << "/" << q;
    const double reach = 10.0 * std::max(p, q) / g / (double(p) / g); // input samples
    const auto edge = static_cast<arma::uword>(std::ceil((reach + 1.0) * p / q));
    const arma::uword last = y.n_elem - 1 - edge;
    EXPECT_LE(maxAbs(y.subvec(edge, last) - plain.subvec(edge, last)), 1e-12) << p << "/" << q;
  }
}

TEST(ResampleM, RealSkinConductanceKeepsItsLevelAtBothEnds) {
  // The EDA channel of a recording (2000 Hz, 3.40 uS at the start, 3.96 at the end): the first
  // and last resampled samples against the mean of the raw samples over the 50 ms at that end.
  // (The other recordings hold the same channel, or one that drops at its very end.)
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* file : {"acq/physio-4.1.0.acq"}) {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaBiopacHeader h = vornaFileTypes::ReadBiopacHeader(
        &error, &message, vornaIo::vornaString((dir / file).string()));
    ASSERT_FALSE(error) << message.narrow;
    const Col eda =
        vornaFileTypes::ReadBiopacData(&error, &message, h, "EDA - GSR100C", 0, INFINITY);
    ASSERT_FALSE(error) << message.narrow;
    ASSERT_GT(eda.n_elem, 100000u);
    const double head = arma::mean(eda.head(100));
    const double tail = arma::mean(eda.tail(100));
    for (const auto& [p, q] : kAnalysisRatios) {
      const Col y = vornaMath::ResampleM(eda, p, q);
      const std::string what =
          std::string(file) + " " + std::to_string(q) + " -> " + std::to_string(p);
      expectLevel(y(0), head, what + " first");
      expectLevel(y(y.n_elem - 1), tail, what + " last");
      // No ringing near the ends: the first and last 10 % of a second stay near the level.
      const auto near = static_cast<arma::uword>(std::max(1, p / 10));
      for (arma::uword i = 0; i < near; ++i) {
        expectLevel(y(i), head, what + " sample " + std::to_string(i));
        expectLevel(y(y.n_elem - 1 - i), tail, what + " sample -" + std::to_string(i + 1));
      }
    }
  }
}

TEST(ResampleM, LongRecordingAtAnUnevenRatioKeepsItsLength) {
  // 10 minutes at 2000 Hz to 1017 Hz: (len - 1) x 1017 exceeds the 32-bit range.
  const int len = 2000 * 600 * 2;
  Col x(len);
  for (int k = 0; k < len; ++k)
    x(k) = std::sin(2 * M_PI * 10.0 * k / 2000.0);
  const Col y = vornaMath::ResampleM(x, 1017, 2000);
  ASSERT_EQ(y.n_elem, static_cast<arma::uword>(std::ceil(len * 1017.0 / 2000.0)));
  // A 10 Hz sine passes unchanged (pass-band ripple of the Kaiser-windowed design < 1e-3).
  for (arma::uword i : {arma::uword(20000), y.n_elem / 2, y.n_elem - 20001})
    EXPECT_NEAR(y(i), std::sin(2 * M_PI * 10.0 * i / 1017.0), 1e-3) << i;
}

TEST(UpFirDn, MatchesScipyUpfirdn) {
  for (const UpFirDnCase& c : kUpFirDnCases) {
    const Col y = vornaMath::UpFirDn(testSignal(c.n), Col(c.h), c.p, c.q, 0);
    vornaTest::expectColumn(y, c.y, 1e-13, c.name);
  }
}

TEST(UpFirDn, OutputPicksTheExactPolyphaseTap) {
  // p = 7, q = 3: output 35 meets input 15 (35 x 3 / 7) with tap 0, and tap 7 with input 14.
  Col x(20, arma::fill::zeros);
  x(15) = 1.0;
  Col h(9, arma::fill::zeros);
  h(0) = 2.0;
  Col y = vornaMath::UpFirDn(x, h, 7, 3, 0);
  ASSERT_EQ(y.n_elem, 48u); // ceil((19 x 7 + 9) / 3)
  EXPECT_EQ(y(35), 2.0);
  EXPECT_EQ(arma::accu(arma::abs(y)), 2.0);
  x.zeros();
  x(14) = 1.0;
  h.zeros();
  h(7) = 3.0;
  y = vornaMath::UpFirDn(x, h, 7, 3, 0);
  EXPECT_EQ(y(35), 3.0);
}

TEST(UpFirDn, EmptyInputsAndInvalidFactors) {
  EXPECT_EQ(vornaMath::UpFirDn(Col(), Col{1, 2}, 1, 1, 0).n_elem, 1u);
  EXPECT_EQ(vornaMath::UpFirDn(Col(), Col{1}, 3, 1, 0).n_elem, 0u);
  vornaTest::expectColumn(vornaMath::UpFirDn(Col{1, 2}, Col(), 2, 1, 0), {0, 0}, 0.0, "no taps");
  for (const auto& pq : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 2}})
    EXPECT_EQ(
        vornaTest::fatalText([&] { vornaMath::UpFirDn(Col{1}, Col{1}, pq.first, pq.second, 0); }),
        "UpFirDn: P and Q must be positive integers.");
}

TEST(Rat, ContinuedFractionsMatchOctave) {
  for (const RatCase& c : kRatCases) {
    int den = -99;
    EXPECT_EQ(vornaMath::rat(&den, c.x, c.tol), c.num) << c.x << " tol " << c.tol;
    EXPECT_EQ(den, c.den) << c.x << " tol " << c.tol;
  }
}

TEST(Rat, HalvesRoundUpwardAndBadInputIsRejected) {
  int den = 0;
  // -2.5 rounds to -2, then 1 / -0.5 = -2 exactly: -2 - 1/2 = -5/2.
  EXPECT_EQ(vornaMath::rat(&den, -2.5, 1e-12), -5);
  EXPECT_EQ(den, 2);
  EXPECT_EQ(vornaMath::rat(&den, 0.0, -1.0), 0);
  EXPECT_EQ(den, 1);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::rat(&den, bad, -1.0); }),
              "rat: x must be a finite number.");
  EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::rat(&den, 1e12, -1.0); }),
            "rat: the approximation does not fit an int.");
}

TEST(Primes, SieveMatchesOctave) {
  for (const PrimesCase& c : kPrimesCases)
    vornaTest::expectColumn(vornaMath::primes(c.n), c.primes, 0.0, std::to_string(c.n));
  for (int n : {1, 0, -5})
    EXPECT_EQ(vornaMath::primes(n).n_elem, 0u) << n;
}

TEST(Factor, PrimeFactorsMatchOctave) {
  for (const FactorCase& c : kFactorCases)
    vornaTest::expectColumn(vornaMath::factor(c.n), c.factors, 0.0, std::to_string(c.n));
}

TEST(Factor, SmallValuesAndLimits) {
  const struct {
    double n;
    std::vector<double> factors;
  } cases[] = {{1, {1}}, {0.5, {}}, {0, {}}, {2.5, {2.5}}, {3, {3}}};
  for (const auto& c : cases)
    vornaTest::expectColumn(vornaMath::factor(c.n), c.factors, 0.0, std::to_string(c.n));
  EXPECT_EQ(vornaTest::fatalText([] { vornaMath::factor(4294967297.0); }),
            "The maximum value of n allowed is 2^32.");
  for (double bad : {-1.0, std::nan("")})
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::factor(bad); }),
              "factor: n must not be negative.");
}

TEST(MaxFIRfactor, LargestRunProductBelowEleven) {
  const struct {
    int n, expected;
  } cases[] = {{12, 6},    {13, 13}, {26, 2}, {1000, 10}, {1017, 9},
               {2000, 10}, {7, 7},   {2, 2},  {1, 1},     {143, 11}};
  for (const auto& c : cases)
    EXPECT_EQ(vornaMath::MaxFIRfactor(c.n), c.expected) << c.n;
  vornaTest::expectIndexOutOfBounds([] { vornaMath::MaxFIRfactor(0); });
}

TEST(SimpleResample, IntegerRatiosInterpolateOrStep) {
  const Col x{0, 4, 8, 4};
  vornaTest::expectColumn(vornaMath::SimpleResample(x, 250, 1000),
                          {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, NAN, NAN, NAN}, 1e-15,
                          "250 -> 1000");
  vornaTest::expectColumn(vornaMath::SimpleResample(Col{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1000, 250),
                          {1, 5, 9}, 0.0, "1000 -> 250");
  vornaTest::expectColumn(vornaMath::SimpleResample(x, 500, 500), {0, 4, 8, 4}, 0.0, "equal");
  // 300 -> 200: the common divisor 100 leaves interpolation by 2 and a step of 3.
  vornaTest::expectColumn(vornaMath::SimpleResample(Col{0, 3, 6, 9, 12, 15}, 300, 200),
                          {0, 4.5, 9, 13.5}, 1e-15, "300 -> 200");
}

TEST(SimpleResample, UnevenAndInvalidRates) {
  EXPECT_EQ(vornaTest::fatalText([] {
              vornaMath::SimpleResample(Col{1, 2}, 1000, 1017);
            }),
            "Failed to resample signal: uneven old/new samplerate ratio.");
  for (const auto& r : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 10}})
    EXPECT_EQ(vornaTest::fatalText([&] {
                vornaMath::SimpleResample(Col{1, 2}, r.first, r.second);
              }),
              "SimpleResample: the sample rates must be positive.");
}

} // namespace
