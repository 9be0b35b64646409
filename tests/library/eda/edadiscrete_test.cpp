// Discrete decomposition: parameter clamping and dist0, the inter-impulse tonic fit, the
// driver's downsampling, the re-application, and recovery of known Bateman responses.
#include "eda/edadecompdataset.h"
#include "eda/edadiscrete.h"
#include "synthetic_eda.h"

#include "vornatest.h"

#include <cmath>

using namespace EdaDecomp;

namespace {

// 5 minutes at 10 Hz with responses of time constants 0.5 s and 30 s (the start values).
const edaTest::Recording& shortRecording() {
  static const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 10.0, 25.0, 0.5, 30.0, 0.0, 0.002, 7);
  return rec;
}

EdaDecompDataset analysed(const arma::Col<double>& x, bool updateDist0 = true, double dist0 = 0.0) {
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  ds.updateDist0 = updateDist0;
  ds.dist0 = dist0;
  arma::Col<double> p;
  DeconvolutionAnalysis(&p, &ds, x, true);
  ds.resultParameters = p;
  return ds;
}

} // namespace

TEST(EdaDeconvolution, ClampsTheParameters) {
  // tau1 is capped at 2, then the pair is swapped; the gap of 0.005 is widened by 0.01.
  EdaDecompDataset a = analysed({3.0, 0.5, 0.2});
  vornaTest::expectColumn(a.discreteTau, {0.5, 2.0}, 1e-12, "capped and swapped");
  EdaDecompDataset b = analysed({1.0, 1.005, 0.2});
  vornaTest::expectColumn(b.discreteTau, {1.0, 1.015}, 1e-12, "gap");
  EdaDecompDataset c = analysed({0.0001, 500.0, 0.2});
  vornaTest::expectColumn(c.discreteTau, {0.001, 100.0}, 1e-12, "bounds");
  arma::Col<double> p;
  EXPECT_ANY_THROW(DeconvolutionAnalysis(&p, &c, arma::Col<double>{0.5, 30.0}, true));
}

TEST(EdaDeconvolution, FittedDist0ReplacesTheGivenOne) {
  // A dist0 field of 0 on entry takes the fit even when updating is off.
  EdaDecompDataset fresh = analysed({0.5, 30.0, 0.5}, false, 0.0);
  EXPECT_EQ(fresh.resultParameters(2), fresh.dist0);
  EXPECT_NE(fresh.dist0, 0.5);
  // Otherwise, with updating off, the clamped proposal stays: 5 is capped at dataMinimum.
  EdaDecompDataset kept = analysed({0.5, 30.0, 5.0}, false, 0.3);
  EXPECT_EQ(kept.resultParameters(2), kept.dataMinimum);
  EXPECT_EQ(kept.dist0, kept.dataMinimum);
  EdaDecompDataset low = analysed({0.5, 30.0, -1.0}, false, 0.3);
  EXPECT_EQ(low.dist0, low.minimumDist0);
}

TEST(EdaDeconvolution, SignalStartingAtZeroFailsClearly) {
  // No fade-in for a first sample of 0, but the tonic-free signal does not start at 0: the
  // long division needs both prefixes equally long.
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  ds.data(0) = 0.0;
  arma::Col<double> p;
  try {
    DeconvolutionAnalysis(&p, &ds, arma::Col<double>{0.5, 30.0, 0.0}, true);
    ADD_FAILURE() << "expected a failure";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("fade-in"), std::string::npos) << e.what();
  }
}

TEST(EdaDeconvolution, ResultsAreConsistent) {
  EdaDecompDataset ds = analysed({0.5, 30.0, 0.0});
  const arma::uword n = ds.data.n_elem;
  for (const arma::Col<double>* c :
       {&ds.phasicDriver, &ds.remainder, &ds.phasicData, &ds.driverRaw,
        &ds.correctedDeconvolvedDriver, &ds.initialDeconvolvedDriver, &ds.tonicLevel})
    EXPECT_EQ(c->n_elem, n);
  EXPECT_TRUE(arma::all(ds.tonicLevel >= 0.0));
  EXPECT_TRUE(arma::approx_equal(ds.detrendedData, ds.data - ds.tonicLevel, "absdiff", 1e-15));
  EXPECT_NEAR(arma::accu(ds.kernel), 1.0, 1e-12);
  EXPECT_TRUE(arma::all(ds.kernel > 0.0));
  // The phasic part is the last running sum, the sum of every component.
  ASSERT_FALSE(ds.cumulativeComponents.empty());
  EXPECT_TRUE(arma::approx_equal(ds.cumulativeComponents.back(), ds.phasicData, "absdiff", 0.0));
  EXPECT_EQ(ds.cumulativeComponents.size(), ds.components.size() + 1);
  // Impulses whose segment starts in the prefix are listed apart, with the running sum before
  // each.
  const std::size_t pre = ds.preStartComponents.size();
  EXPECT_EQ(ds.preStartOnsetIndices.n_elem, pre);
  EXPECT_EQ(ds.preStartCumulative.size(), pre);
  EXPECT_TRUE(arma::all(ds.preStartOnsetIndices < static_cast<double>(ds.prefixTime.n_elem)));
  // The prefix: nP samples before the first signal sample, spaced by the sample period.
  const arma::uword nP = ds.prefixTime.n_elem;
  ASSERT_GT(nP, 0u);
  EXPECT_NEAR(ds.prefixTime(0), ds.time(0) - static_cast<double>(nP) * 0.1, 1e-9);
  EXPECT_EQ(ds.prefixData.n_elem, nP);
  for (std::size_t i = 0; i < ds.components.size(); ++i) {
    EXPECT_EQ(ds.amplitudes(i), ds.components[i].max());
    EXPECT_EQ(ds.componentPeakTimes(i),
              ds.time(static_cast<arma::uword>(ds.componentPeakIndices(i))));
    EXPECT_EQ(ds.onsetTimes(i), ds.time(static_cast<arma::uword>(ds.onsetIndices[i])));
    EXPECT_EQ(ds.impulsePeakTimes(i), ds.time(static_cast<arma::uword>(ds.impulseMaxima[i])));
  }
  // The criterion from its parts, per second of signal.
  const double expected = (ds.errorDeviation(0) + ds.errorDeviation(1)) *
                          (ds.errorDiscreteness(0) + ds.errorDiscreteness(1)) * ds.errorChi2 *
                          (0.25 * static_cast<double>(ds.components.size() + pre) + 10.0) /
                          ds.time(n - 1);
  EXPECT_DOUBLE_EQ(ds.errorCompound, expected);
}

TEST(EdaDeconvolution, RecoversResponsesWithTheirTimeConstants) {
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  const arma::Col<double> p = DiscreteDecompositionAnalysis(nullptr, &ds, 0);
  EXPECT_EQ(ds.data.n_elem, 3000u); // 3000 samples are analysed as they are
  EXPECT_EQ(p(2), ds.dist0);
  ds.discreteTau = p.head(2);
  DeconvApplyDiscrete(&ds);
  // Each known response: a kept impulse peaking one sample after its onset, and a component
  // of the known amplitude.
  for (const edaTest::Response& r : shortRecording().responses) {
    const arma::uword k = arma::abs(ds.impulsePeakTimes - r.onset).index_min();
    EXPECT_NEAR(ds.impulsePeakTimes(k), r.onset, 0.1 + 1e-9) << r.onset;
    EXPECT_NEAR(ds.amplitudes(k) / r.amplitude, 1.0, 0.05) << r.onset;
  }
  // Everything else is small.
  EXPECT_EQ(arma::accu(ds.amplitudes > 0.05), shortRecording().responses.size());
}

TEST(EdaDeconvolution, DownsampledDriverThenFullRateReapplication) {
  // 12000 samples at 1000 Hz: factor 4 leaves 3000 samples (not below 3000), factor 5 2400.
  const edaTest::Recording rec =
      edaTest::makeRecording(12.0, 1000.0, 100.0, 0.5, 30.0, 0.0, 0.0, 1);
  EdaDecompDataset ds = edaTest::datasetFor(rec, 1000.0);
  ds.data += EdaDecomp::Bateman(rec.time, 2.0, 0.6, 0.5, 30.0);
  const arma::Col<double> p = DiscreteDecompositionAnalysis(nullptr, &ds, 0);
  EXPECT_EQ(ds.data.n_elem, 2400u);
  EXPECT_DOUBLE_EQ(ds.sampleRate, 200.0);
  EXPECT_EQ(ds.inputData.n_elem, 12000u);
  ASSERT_EQ(p.n_elem, 3u);
  ds.discreteTau = p.head(2);
  ds.dist0 = p(2);
  DeconvApplyDiscrete(&ds);
  EXPECT_EQ(ds.data.n_elem, 12000u);
  EXPECT_EQ(ds.methodName.narrow, "nndeco");
  EXPECT_TRUE(arma::approx_equal(ds.tonicData + ds.dist0, ds.tonicLevel, "absdiff", 1e-12));
  EXPECT_TRUE(
      arma::approx_equal(ds.groundLevels, ds.discreteGroundLevels - ds.dist0, "absdiff", 1e-15));
  const arma::uword last = ds.tonicPolynomial.coefs.n_cols - 1;
  EXPECT_TRUE(arma::approx_equal(ds.shiftedTonicPolynomial.coefs.col(last),
                                 ds.tonicPolynomial.coefs.col(last) - ds.dist0, "absdiff", 1e-15));
  const arma::uword k = arma::abs(ds.impulsePeakTimes - 2.0).index_min();
  EXPECT_NEAR(ds.impulsePeakTimes(k), 2.0, 0.005);
}

TEST(EdaDeconvolution, RecoversResponsesAfterDownsampling) {
  // 5 minutes at 100 Hz: the driver analyses 1500 samples at 5 Hz, the re-application 30000.
  const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 100.0, 25.0, 0.5, 30.0, 0.0, 0.001, 21, 0.5);
  EdaDecompDataset ds = edaTest::datasetFor(rec, 100.0);
  const arma::Col<double> p = DiscreteDecompositionAnalysis(nullptr, &ds, 0);
  EXPECT_EQ(ds.data.n_elem, 1500u);
  ds.discreteTau = p.head(2);
  ds.dist0 = p(2);
  DeconvApplyDiscrete(&ds);
  for (const edaTest::Response& r : rec.responses) {
    const arma::uword k = arma::abs(ds.impulsePeakTimes - r.onset).index_min();
    EXPECT_NEAR(ds.impulsePeakTimes(k), r.onset, 0.2 + 1e-9) << r.onset; // a sample at 5 Hz
    EXPECT_NEAR(ds.amplitudes(k) / r.amplitude, 1.0, 0.05) << r.onset;
  }
}

TEST(EdaDeconvolution, FitsAWholeMinuteAtTheAnalysisRate) {
  // A minute at 16 Hz (the EDA engine's analysis rate): a tonic level and responses of the start
  // constants at known onsets, the last 8 s before the end. Each is found, with its amplitude.
  // Then one sample far below its neighbours (as the resampler's damaged end left one): the
  // non-negative division sizes every response so that no later sample is overdrawn, so that
  // sample caps each response whose tail reaches it, and the later responses are lost.
  const double rate = 16.0;
  edaTest::Recording rec;
  rec.time = arma::regspace<arma::Col<double>>(0, 959) / rate;
  rec.data = arma::Col<double>(960, arma::fill::value(3.4));
  const double onsets[] = {3.0, 11.0, 20.0, 35.0, 41.0, 52.0};
  const double amplitudes[] = {0.4, 0.25, 0.6, 0.3, 0.5, 0.35};
  for (int k = 0; k < 6; ++k)
    rec.data += Bateman(rec.time, onsets[k], amplitudes[k], 0.5, 30.0);
  const auto decompose = [&](const arma::Col<double>& data) {
    edaTest::Recording r = rec;
    r.data = data;
    EdaDecompDataset ds = edaTest::datasetFor(r, rate);
    const arma::Col<double> p = DiscreteDecompositionAnalysis(nullptr, &ds, 0);
    ds.discreteTau = p.head(2);
    ds.dist0 = p(2);
    DeconvApplyDiscrete(&ds);
    return ds;
  };
  // The amplitude of the component found within a sample of `onset`; 0 when there is none.
  const auto foundAt = [&](const EdaDecompDataset& ds, double onset) {
    const arma::uvec near = arma::find(arma::abs(ds.impulsePeakTimes - onset) < 1.0 / rate + 1e-9);
    return near.is_empty() ? 0.0 : arma::Col<double>(ds.amplitudes.elem(near)).max();
  };
  const EdaDecompDataset ds = decompose(rec.data);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(foundAt(ds, onsets[k]) / amplitudes[k], 1.0, 0.15) << onsets[k];
  EXPECT_GT(ds.phasicDriver.tail(160).max(), 0.1) << "the last 10 s";

  arma::Col<double> dip = rec.data;
  dip(959) -= 0.9;
  const EdaDecompDataset capped = decompose(dip);
  int lost = 0;
  for (int k = 0; k < 6; ++k)
    lost += foundAt(capped, onsets[k]) < 0.5 * amplitudes[k];
  EXPECT_GT(lost, 0);
}

TEST(EdaInterImpulseFit, GridWithAShortLastInterval) {
  // 150 s at 10 Hz with G = 60: 0, 60, 120, 150 becomes 0, 60, 105, 150.
  EdaDecompDataset ds;
  ds.sampleRate = 10.0;
  ds.time = arma::regspace<arma::Col<double>>(0, 1500) / 10.0;
  ds.data = arma::Col<double>(1501, arma::fill::value(5.0));
  const arma::Col<double> driver(1501, arma::fill::value(1.0));
  const double dist0 =
      InterImpulseFit(&ds, driver, ds.time, arma::Mat<double>(), arma::Col<double>());
  vornaTest::expectColumn(ds.groundTimes, {0.0, 60.0, 105.0, 150.0}, 1e-12, "grid");
  // Every positive time is inter-impulse; the tonic of 1 is raised by the distance 4.
  EXPECT_EQ(ds.interImpulseTimes.n_elem, 1500u);
  EXPECT_NEAR(dist0, 4.0, 1e-12);
  EXPECT_TRUE(arma::approx_equal(ds.tonicLevel, ds.data, "absdiff", 1e-12));
  vornaTest::expectColumn(ds.initialGroundLevels, {1, 1, 1, 1}, 1e-12, "initial");
  vornaTest::expectColumn(ds.discreteGroundLevels, {5, 5, 5, 5}, 1e-12, "raised");
}

TEST(EdaInterImpulseFit, LimitedRisesAndConstantTonic) {
  // 120 s at 10 Hz, G = 60: grid 0, 60, 120. Driver medians per window: 1, 3, 2.
  EdaDecompDataset ds;
  ds.sampleRate = 10.0;
  ds.time = arma::regspace<arma::Col<double>>(0, 1200) / 10.0;
  ds.data = arma::Col<double>(1201, arma::fill::value(10.0));
  arma::Col<double> driver(1201, arma::fill::value(1.0));
  driver.elem(arma::find(ds.time > 40.0)).fill(3.0);
  driver.elem(arma::find(ds.time > 80.0)).fill(2.0);
  ds.limitTonicIncrease = true;
  const double dist0 =
      InterImpulseFit(&ds, driver, ds.time, arma::Mat<double>(), arma::Col<double>());
  vornaTest::expectColumn(ds.initialGroundLevels, {1, 3, 2}, 0.0, "initial");
  vornaTest::expectColumn(arma::Col<double>(ds.discreteGroundLevels - dist0), {1, 2, 2}, 1e-12,
                          "limited");
  EXPECT_TRUE(arma::approx_equal(ds.detrendedData, ds.data - ds.tonicLevel, "absdiff", 0.0));

  ds.constantTonic = true;
  ds.limitTonicIncrease = false;
  const double d0 = InterImpulseFit(&ds, driver, ds.time, arma::Mat<double>(), arma::Col<double>());
  const double mean = arma::mean(driver.tail(1200));
  vornaTest::expectColumn(ds.groundTimes, {60.0}, 0.0, "one point at half the duration");
  vornaTest::expectColumn(ds.initialGroundLevels, {mean}, 1e-12, "mean level");
  EXPECT_NEAR(d0, 10.0 - mean, 1e-12);
  EXPECT_TRUE(arma::all(arma::abs(ds.tonicLevel - 10.0) < 1e-12));
  ASSERT_EQ(ds.tonicPolynomial.coefs.n_rows, 1u);
  ASSERT_EQ(ds.tonicPolynomial.coefs.n_cols, 1u);
  EXPECT_NEAR(ds.tonicPolynomial.coefs(0, 0), 10.0, 1e-12);
  EXPECT_TRUE(ds.tonicPolynomial.breaks.is_empty());
}

TEST(EdaInterImpulseFit, TonicNeverNegative) {
  EdaDecompDataset ds;
  ds.sampleRate = 10.0;
  ds.time = arma::regspace<arma::Col<double>>(0, 1500) / 10.0;
  ds.data = arma::Col<double>(1501, arma::fill::value(0.5));
  ds.data.subvec(700, 800).fill(-3.0); // a dip far below zero pulls the tonic down
  const arma::Col<double> driver(1501, arma::fill::value(0.2));
  InterImpulseFit(&ds, driver, ds.time, arma::Mat<double>(), arma::Col<double>());
  EXPECT_TRUE(arma::all(ds.tonicLevel >= 0.0));
  const arma::uvec clipped = arma::find(ds.tonicLevel == 0.0);
  ASSERT_FALSE(clipped.is_empty());
  EXPECT_TRUE(arma::approx_equal(arma::Col<double>(ds.detrendedData.elem(clipped)),
                                 arma::Col<double>(ds.data.elem(clipped)), "absdiff", 0.0));
}

TEST(EdaInterImpulseFit, LongQuietStretchesOfAnHourAtOneKilohertz) {
  // Three impulses early in a 60-minute recording at 1 kHz: the run after the last one holds
  // nearly 3.6 million samples.
  EdaDecompDataset ds = edaTest::risingHourAtOneKilohertz();
  const arma::Col<double> driver = 2.0 + 0.0001 * ds.time;
  const arma::Mat<double> L{{1000, 3000}, {4000, 6000}, {7000, 9000}};
  InterImpulseFit(&ds, driver, ds.time, L, arma::Col<double>{2000, 5000, 8000});
  EXPECT_EQ(ds.interImpulseTimes.n_elem, 1u + 1000u + (3599000u - 9000u + 1u));
  EXPECT_EQ(ds.tonicLevel.n_elem, 3600000u);
}
