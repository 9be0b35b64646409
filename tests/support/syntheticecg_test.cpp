// The synthetic ECG's marks must be where its header says: the ECG tests measure against them.
#include "syntheticecg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vornaTest::makeSyntheticEcg;
using vornaTest::SyntheticEcgOptions;

// A fine grid (10 kHz) shows the closed forms without sampling error.
vornaTest::SyntheticEcg fineBeats() {
  SyntheticEcgOptions o;
  o.sampleRate = 10000.0;
  o.ibisMs = {800.0, 1000.0, 640.0, 1300.0};
  return makeSyntheticEcg(o);
}

int sampleOf(double t, double fs) { return static_cast<int>(std::lround(t * fs)); }

TEST(SyntheticEcg, MarksMatchTheWaveformOnAFineGrid) {
  const auto e = fineBeats();
  const double fs = e.sampleRate;
  const arma::vec& x = e.samples;
  const arma::vec d1 = arma::diff(x);
  const arma::vec d2 = arma::diff(d1);
  for (std::size_t k = 0; k < e.rPeak.size(); ++k) {
    SCOPED_TRACE(k);
    const int r = sampleOf(e.rPeak[k], fs);
    // R is the beat's maximum within +-100 ms.
    EXPECT_NEAR(
        static_cast<double>(r - 1000 + static_cast<int>(x.subvec(r - 1000, r + 1000).index_max())),
        r, 1.0);
    // S is the first trough after R; the R tail pulls it by at most 3 ms.
    const int s = r + static_cast<int>(x.subvec(r, r + 600).index_min());
    EXPECT_NEAR(s / fs, e.sTrough[k], 0.003);
    // Q onset: the deepest bend before the Q trough.
    const int q = sampleOf(e.qTrough[k], fs);
    const int qOn = q - 400 + static_cast<int>(d2.subvec(q - 400, q).index_min()) + 1;
    EXPECT_NEAR(qOn / fs, e.qOnset[k], 0.002);
    // T peak and the tangent at the steepest descent of T meeting zero.
    const int t = sampleOf(e.tPeak[k], fs);
    EXPECT_NEAR((t - 1000 + static_cast<int>(x.subvec(t - 1000, t + 1000).index_max())) / fs,
                e.tPeak[k], 0.001);
    const int j = t + static_cast<int>(d1.subvec(t, t + 3000).index_min());
    const double slope = d1(j) * fs;
    EXPECT_NEAR(j / fs - x(j) / slope, e.tOffset[k], 0.003);
    // Marks in physiological order, and no overlap into the next beat.
    EXPECT_LT(e.pOnset[k], e.pPeak[k]);
    EXPECT_LT(e.pPeak[k], e.qOnset[k]);
    EXPECT_LT(e.qOnset[k], e.qTrough[k]);
    EXPECT_LT(e.tPeak[k], e.tOffset[k]);
    if (k + 1 < e.rPeak.size()) {
      EXPECT_LT(e.tOffset[k], e.pOnset[k + 1]);
    }
  }
}

TEST(SyntheticEcg, NoiseWanderAndGainAreAsAsked) {
  SyntheticEcgOptions o;
  o.ibisMs = {1000.0};
  o.leadInS = 60.0; // a long flat stretch before the first beat
  const auto clean = makeSyntheticEcg(o);
  o.noiseMv = 0.01;
  o.seed = 7;
  const auto noisy = makeSyntheticEcg(o);
  const arma::vec diff = noisy.samples.head(50 * 400) - clean.samples.head(50 * 400);
  EXPECT_NEAR(arma::stddev(diff), 0.01, 0.0005);
  EXPECT_NEAR(arma::mean(diff), 0.0, 0.0005);
  EXPECT_EQ(makeSyntheticEcg(o).samples(123), noisy.samples(123)) << "one seed, one stream";

  o.noiseMv = 0.0;
  o.gain = -1.0;
  EXPECT_TRUE(arma::approx_equal(makeSyntheticEcg(o).samples, -clean.samples, "absdiff", 1e-12));
  o.gain = 1.0;
  o.wanderMv = 0.5;
  const arma::vec wander = makeSyntheticEcg(o).samples - clean.samples;
  EXPECT_NEAR(wander.max(), 0.5, 1e-6);
  EXPECT_NEAR(wander(400), 0.5, 1e-9) << "0.25 Hz: a quarter period after 1 s";
}

TEST(SyntheticEcg, RandomIbisStayInRangeAndStep) {
  const std::vector<double> ibis = vornaTest::randomIbis(2000, 300.0, 1300.0, 80.0, 3);
  ASSERT_EQ(ibis.size(), 2000u);
  double lo = 1e9, hi = 0.0;
  for (std::size_t i = 0; i < ibis.size(); ++i) {
    EXPECT_GE(ibis[i], 300.0);
    EXPECT_LE(ibis[i], 1300.0);
    if (i > 0) {
      EXPECT_LE(std::abs(ibis[i] - ibis[i - 1]), 80.0 + 1e-9);
    }
    lo = std::min(lo, ibis[i]);
    hi = std::max(hi, ibis[i]);
  }
  EXPECT_LT(lo, 400.0) << "the walk reaches both ends";
  EXPECT_GT(hi, 1200.0);
}

TEST(SyntheticEcg, IbisFillingARecordingFitAndLeaveLessThanOneIbi) {
  const struct {
    double seconds, lo, hi, step;
  } cases[] = {
      {120.0, 300.0, 1300.0, 1000.0}, {30.0, 600.0, 1100.0, 60.0}, {1.5, 300.0, 900.0, 50.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    SyntheticEcgOptions o;
    o.leadInS = 0.5;
    o.ibisMs = vornaTest::randomIbisFilling(c.seconds, o, c.lo, c.hi, c.step, 9);
    // The first draws of the same stream, as many as fit.
    const std::vector<double> walk =
        vornaTest::randomIbis(static_cast<int>(o.ibisMs.size()) + 1, c.lo, c.hi, c.step, 9);
    double total = o.leadInS + o.tailS;
    for (std::size_t i = 0; i < o.ibisMs.size(); ++i) {
      EXPECT_EQ(o.ibisMs[i], walk[i]);
      total += o.ibisMs[i] / 1000.0;
    }
    EXPECT_LE(total, c.seconds);
    EXPECT_GT(total + walk.back() / 1000.0, c.seconds);
    EXPECT_LE(static_cast<double>(makeSyntheticEcg(o).samples.n_elem), c.seconds * o.sampleRate);
  }
  SyntheticEcgOptions o;
  EXPECT_TRUE(vornaTest::randomIbisFilling(1.9, o, 300.0, 900.0, 50.0, 9).empty());
}

} // namespace
