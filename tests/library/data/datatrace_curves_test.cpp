// Data traces: derived curves (filtered, differentiated, spectra) against scipy.
#include "data/datatrace.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using vornaData::vornaDataTrace;

namespace {

// The expected columns are held by reference, so the vectors they name must outlive the table of
// cases. freq, amp and phase are compared only when spectrum is set.
struct CurveCase {
  const char* name;
  double t0, t1;
  int baselineBegin, baselineEnd; // -1: no baseline
  bool lowPass, highPass, differentiate, spectrum;
  const std::vector<double>& calc;
  const std::vector<double>& freq;
  const std::vector<double>& amp;
  const std::vector<double>& phase;
};

#include "datatrace_curves_fixture.inc"

arma::Col<double> col(const std::vector<double>& v) { return arma::Col<double>(v); }

// Both filters get their coefficients here, but neither runs until its Active flag is set, so each
// case chooses its own steps.
vornaDataTrace fixtureTrace() {
  vornaDataTrace t;
  t.SampleRate = kFixtureRate;
  t.Data = col(kFixtureData);
  t.LowPassB = col(kLowB);
  t.LowPassA = col(kLowA);
  t.HighPassB = col(kHighB);
  t.HighPassA = col(kHighA);
  return t;
}

// 0, 1, 4, 9, ...: the first difference is 1, 3, 5, ..., so a window shows where it was taken.
vornaDataTrace squaresTrace(int n, double rate) {
  vornaDataTrace t;
  t.SampleRate = rate;
  // With a difference of 2i + 1 at position i, a value tells which sample it came from.
  t.Data.set_size(static_cast<arma::uword>(n));
  for (int i = 0; i < n; ++i)
    t.Data[static_cast<arma::uword>(i)] = static_cast<double>(i) * i;
  return t;
}

// First and last positions (from 0) where DataCalc differs from Data.
std::pair<int, int> changedRange(const vornaDataTrace& t) {
  // Stays (-1, -1) when nothing changed. It finds the whole window for a differentiated squares
  // trace because 2i + 1 never equals i^2 for a whole number i.
  int first = -1, last = -1;
  for (arma::uword i = 0; i < t.Data.n_elem; ++i)
    if (t.DataCalc[i] != t.Data[i]) {
      if (first < 0)
        first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  return {first, last};
}

} // namespace

// Reference: scipy filtfilt (odd extension over 3 x order samples), numpy fft and unwrap.
// Filtered samples agree to 1e-9 relative; spectra to 1e-9 relative (phase in degrees).
TEST(DataTraceCurves, WindowCurvesMatchTheReferenceValues) {
  // Every case starts from a fresh trace, so no flag, baseline or spectrum is carried over from
  // the case before.
  for (const CurveCase& c : kCurveCases) {
    vornaDataTrace t = fixtureTrace();
    if (c.baselineBegin >= 0) {
      t.BaselineActive = true;
      t.BaselineBegin = c.baselineBegin;
      t.BaselineEnd = c.baselineEnd;
    }
    t.LowPassActive = c.lowPass;
    t.HighPassActive = c.highPass;
    t.Differentiate = c.differentiate;
    t.CalcSpectrum = c.spectrum;
    t.updateCalculations(c.t0, c.t1);
    const std::string what = c.name;
    // The whole column is compared, so samples outside the window are checked as well as the
    // processed ones.
    vornaTest::expectColumn(t.DataCalc, c.calc, 1e-9, what + " DataCalc");
    if (!c.spectrum) {
      // A new trace has an empty spectrum, and with the flag off the call must leave it so.
      EXPECT_EQ(t.SpectrumAmplitude.n_elem, 0u) << what;
      continue;
    }
    vornaTest::expectColumn(t.SpectrumFrequencies, c.freq, 1e-12, what + " frequencies");
    vornaTest::expectColumn(t.SpectrumAmplitude, c.amp, 1e-9, what + " amplitude");
    vornaTest::expectColumn(t.SpectrumPhase, c.phase, 1e-9, what + " phase");
  }
}

TEST(DataTraceCurves, WindowIsTheVisibleRangePlusFiftySamplesEachSide) {
  // At 100 samples per second, 1.0 to 2.0 s is positions 100 to 200, widened to 50 to 250. Times
  // past the end are first cut to position 999, and the margin then reaches back to 949. For 1.125
  // s, 112.5 rounds to 113 and gives 63; rounding half to even would give 62.
  const struct {
    const char* what;
    double t0, t1;
    int first, last; // processed positions, from 0
  } cases[] = {
      {"inside the trace", 1.0, 2.0, 50, 250},
      {"end before start", 2.0, 1.0, 50, 250},
      {"both negative: whole trace", -1.0, -1.0, 0, 999},
      {"negative end: to the last sample", 9.0, -1.0, 850, 999},
      {"margin cut at the start", 0.2, 0.3, 0, 80},
      {"times past the end", 20.0, 30.0, 949, 999},
      {"rounding half away from zero", 1.125, 2.375, 63, 288},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = squaresTrace(1000, 100.0);
    t.Differentiate = true;
    t.updateCalculations(c.t0, c.t1);
    const auto [first, last] = changedRange(t);
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(last, c.last) << c.what;
    // Inside the window the per-sample difference, its last element repeated.
    EXPECT_EQ(t.DataCalc[static_cast<arma::uword>(c.first)], 2.0 * c.first + 1.0) << c.what;
    // The last position has no successor inside the window, so it repeats the value before it,
    // 2(last - 1) + 1 = 2 last - 1.
    EXPECT_EQ(t.DataCalc[static_cast<arma::uword>(c.last)], 2.0 * c.last - 1.0) << c.what;
  }
}

// The differences are per sample and not divided by the sample interval. A single sample has no
// neighbour and gives 0.
TEST(DataTraceCurves, DifferenceRepeatsItsLastElement) {
  const struct {
    std::vector<double> data;
    std::vector<double> expected;
  } cases[] = {{{1, 2, 4, 7}, {1, 2, 3, 3}}, {{5, 3}, {-2, -2}}, {{5}, {0}}};
  for (const auto& c : cases) {
    vornaDataTrace t;
    // A new trace has a NaN rate, with which the difference would be skipped.
    t.SampleRate = 1.0;
    t.Data = col(c.data);
    t.Differentiate = true;
    t.updateCalculations(-1.0, -1.0);
    vornaTest::expectColumn(t.DataCalc, c.expected, 0.0, "difference");
  }
}

TEST(DataTraceCurves, BaselineComesFromTheRawSamplesInsideTheWindow) {
  // The range counts samples from 1 and may be given backwards: 502 and 501 are positions 501 and
  // 500. A range outside the window is moved to its nearest edge, so the baseline is then a single
  // sample.
  const struct {
    const char* what;
    int begin, end;
    double baseline;
  } cases[] = {
      {"range before the window shrinks to its first sample", 1, 10, 450.0 * 450.0},
      {"range inside the window", 502, 501, (501.0 * 501.0 + 500.0 * 500.0) / 2.0},
      {"range after the window shrinks to its last sample", 990, 995, 650.0 * 650.0},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = squaresTrace(1000, 100.0);
    t.BaselineActive = true;
    t.BaselineBegin = c.begin;
    t.BaselineEnd = c.end;
    t.updateCalculations(5.0, 6.0); // positions 450 .. 650
    EXPECT_DOUBLE_EQ(t.Baseline, c.baseline) << c.what;
    EXPECT_DOUBLE_EQ(t.DataCalc[500], 250000.0 - c.baseline) << c.what;
    // Position 449 lies just before the window and must keep its raw value.
    EXPECT_EQ(t.DataCalc[449], t.Data[449]) << c.what;
  }
}

TEST(DataTraceCurves, SpectrumSizesFollowTheNextPowerOfTwo) {
  // 300 samples go up to 512, and 256 is already a power of two. 150000 would need 262144 but is
  // held to 131072.
  const struct {
    int window;
    arma::uword nfft;
  } cases[] = {{300, 512}, {256, 256}, {1, 1}, {150000, 131072}};
  for (const auto& c : cases) {
    vornaDataTrace t = squaresTrace(c.window, 250.0);
    t.CalcSpectrum = true;
    t.updateCalculations(-1.0, -1.0);
    // The phase has a value for every transform point, while frequencies and amplitude cover just
    // the nfft / 2 + 1 bins from 0 to half the rate.
    EXPECT_EQ(t.SpectrumPhase.n_elem, c.nfft) << c.window;
    ASSERT_EQ(t.SpectrumFrequencies.n_elem, c.nfft / 2 + 1) << c.window;
    EXPECT_EQ(t.SpectrumAmplitude.n_elem, c.nfft / 2 + 1) << c.window;
    EXPECT_EQ(t.SpectrumFrequencies[0], 0.0);
    // With one point the only bin is frequency 0, so there is no bin at half the rate to check.
    if (c.nfft > 1) {
      EXPECT_NEAR(t.SpectrumFrequencies[c.nfft / 2], 125.0, 1e-12);
    }
    // The spectrum does not change the window.
    EXPECT_TRUE(arma::approx_equal(t.DataCalc, t.Data, "absdiff", 0.0));
  }
}

TEST(DataTraceCurves, SpectrumAmplitudeIsTwiceTheUnscaledBinMagnitude) {
  // 64 samples of a cosine of amplitude 1 in bin 4: |X(4)| = 32, doubled 64; DC 0.
  vornaDataTrace t;
  // 64 samples at a rate of 64 make the bins 1 apart, so bin 4 is frequency 4.
  t.SampleRate = 64.0;
  t.Data = arma::cos(2.0 * M_PI * 4.0 * arma::regspace<arma::Col<double>>(0.0, 63.0) / 64.0);
  t.CalcSpectrum = true;
  t.updateCalculations(-1.0, -1.0);
  ASSERT_EQ(t.SpectrumAmplitude.n_elem, 33u);
  EXPECT_NEAR(t.SpectrumAmplitude[4], 64.0, 1e-10);
  EXPECT_NEAR(t.SpectrumAmplitude[0], 0.0, 1e-10);
  EXPECT_NEAR(t.SpectrumFrequencies[4], 4.0, 1e-12);
}

TEST(DataTraceCurves, WithoutAUsableRateDataCalcIsThePlainCopyAndTheSpectrumIsKept) {
  // NaN fails every ordered comparison, so it stands beside zero and negative rates as a case of
  // its own.
  for (double rate : {0.0, -1.0, std::nan("")}) {
    vornaDataTrace t = squaresTrace(20, rate);
    t.Differentiate = true;
    t.CalcSpectrum = true;
    t.SpectrumAmplitude = {7.0};
    // A wrong length to begin with: the copy must resize DataCalc to the 20 raw samples even
    // though the later steps are skipped.
    t.DataCalc = {1.0};
    t.updateCalculations(-1.0, -1.0);
    EXPECT_TRUE(arma::approx_equal(t.DataCalc, t.Data, "absdiff", 0.0)) << rate;
    vornaTest::expectColumn(t.SpectrumAmplitude, {7.0}, 0.0, "spectrum kept");
  }
}

TEST(DataTraceCurves, SpectrumOffKeepsThePreviousSpectrum) {
  vornaDataTrace t = squaresTrace(100, 10.0);
  // Old values stay when the spectrum is switched off, so their presence doesn't mean that they
  // belong to the current samples.
  t.SpectrumPhase = {1.0, 2.0};
  t.updateCalculations(-1.0, -1.0);
  vornaTest::expectColumn(t.SpectrumPhase, {1.0, 2.0}, 0.0, "phase kept");
}

TEST(DataTraceCurves, FilterFailureLeavesThePlainCopyAndReachesTheCaller) {
  vornaDataTrace t = squaresTrace(100, 10.0);
  t.BaselineActive = true;
  // Samples 1 to 5 are 0, 1, 4, 9 and 16, with mean 6. Had the baseline step reached DataCalc
  // before the filter failed, the final comparison would show it.
  t.BaselineBegin = 1;
  t.BaselineEnd = 5;
  t.LowPassActive = true;
  t.LowPassB = {1.0, 1.0};
  t.LowPassA = {0.0, 1.0}; // a(0) = 0 cannot be normalised
  // Zeros differ from the samples, so a match afterwards proves the copy was made during the
  // failing call.
  t.DataCalc.zeros(100);
  bool thrown = false;
  try {
    t.updateCalculations(-1.0, -1.0);
  } catch (const char*) {
    thrown = true;
  } catch (const std::exception&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(arma::approx_equal(t.DataCalc, t.Data, "absdiff", 0.0));
}
