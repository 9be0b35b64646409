// Continuous decomposition: parameter clamping, the criterion, the tonic fit, the driver's
// downsampling and its refusal of signals it cannot analyse, a signal without variation as its
// own tonic part, and recovery of known Bateman responses.
#include "dsp/filtering/convolution.h"
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edakernels.h"
#include "stats/polynomials/piecewisepolynomial.h"
#include "synthetic_eda.h"

#include "vornatest.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace EdaDecomp;

namespace {

// 5 minutes at 10 Hz with responses of time constants 1 s and 3.75 s (the start values).
const edaTest::Recording& shortRecording() {
  static const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 10.0, 25.0, 1.0, 3.75, 0.002, 0.002, 7);
  return rec;
}

// Each known response has a kept response whose onset lies within `tol` s and whose amplitude
// is within 5 %, and no other kept response is larger than 0.1 µS (the last 2 s, where the
// signal is padded with its last value, aside).
void expectRecovered(const edaTest::Recording& rec, const arma::Col<double>& onsets,
                     const arma::Col<double>& amplitudes, double tol) {
  ASSERT_EQ(onsets.n_elem, amplitudes.n_elem);
  std::vector<bool> matched(onsets.n_elem, false);
  for (const edaTest::Response& r : rec.responses) {
    const arma::uword k = arma::abs(onsets - r.onset).index_min();
    EXPECT_LE(std::fabs(onsets(k) - r.onset), tol + 1e-9) << "response at " << r.onset;
    EXPECT_NEAR(amplitudes(k) / r.amplitude, 1.0, 0.05) << "response at " << r.onset;
    matched[k] = true;
  }
  for (arma::uword k = 0; k < onsets.n_elem; ++k)
    if (!matched[k] && onsets(k) < rec.time(rec.time.n_elem - 1) - 2.0) {
      EXPECT_LT(amplitudes(k), 0.1) << "spurious response at " << onsets(k);
    }
}

// The recording sampled at `rate` Hz, analysed once with the start time constants 1 s and 3.75 s.
EdaDecompDataset analysedAtStart(const edaTest::Recording& rec, double rate) {
  EdaDecompDataset ds = edaTest::datasetFor(rec, rate);
  arma::Col<double> p;
  SDeconvolutionAnalysis(&p, &ds, arma::Col<double>{1.0, 3.75}, true);
  return ds;
}

} // namespace

TEST(EdaSDeconvolution, ClampsTheTimeConstants) {
  struct Case {
    std::vector<double> x, evaluated;
  };
  for (const Case& c : {Case{{0.0005, 25.0}, {0.001, 20.0}}, Case{{12.0, 30.0}, {10.0, 20.0}},
                        Case{{5.0, 2.0}, {2.0, 5.0}}, Case{{3.0, 3.005}, {3.0, 3.015}},
                        Case{{1.0, 3.75, 7.0}, {1.0, 3.75, 7.0}}}) {
    EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
    arma::Col<double> p;
    SDeconvolutionAnalysis(&p, &ds, arma::Col<double>(c.x), true);
    vornaTest::expectColumn(p, c.evaluated, 1e-12, ::testing::PrintToString(c.x));
    vornaTest::expectColumn(ds.continuousTau, {c.evaluated[0], c.evaluated[1]}, 1e-12, "stored");
  }
  // The evaluated parameters may be the proposed point itself.
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  arma::Col<double> same{5.0, 2.0};
  SDeconvolutionAnalysis(&same, &ds, same, true);
  vornaTest::expectColumn(same, {2.0, 5.0}, 0.0, "in place");
  arma::Col<double> p;
  EXPECT_ANY_THROW(SDeconvolutionAnalysis(&p, &ds, arma::Col<double>{1.0}, true));
}

TEST(EdaSDeconvolution, CriterionIsDiscretenessPlusFiveNegativity) {
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  arma::Col<double> p;
  const double criterion = SDeconvolutionAnalysis(&p, &ds, arma::Col<double>{0.8, 4.0}, true);
  EXPECT_DOUBLE_EQ(criterion, ds.errorDiscreteness(0) + 5.0 * ds.errorNegativity);
  EXPECT_EQ(ds.errorCompound, criterion);
  EXPECT_EQ(ds.errorDiscreteness(1), 0.0);
  EXPECT_EQ(ds.errorDeviation(1), 0.0);
  EXPECT_TRUE(arma::approx_equal(ds.phasicDriverCopy, ds.phasicDriver, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(ds.phasicData, ds.data - ds.tonicData, "absdiff", 1e-15));
  // The fit error compares the signal with its phasic part: the mean square of the tonic part.
  EXPECT_NEAR(ds.errorMse, arma::mean(arma::square(ds.tonicData)), 1e-12);
  EXPECT_DOUBLE_EQ(ds.errorChi2, std::sqrt(ds.errorMse) / ds.measurementError);
  ASSERT_EQ(ds.phasicDriver.n_elem, ds.data.n_elem);
  EXPECT_NEAR(arma::accu(ds.kernel), 1.0, 1e-12);

  // Neither the measurement error nor the flag changes the criterion.
  EdaDecompDataset other = edaTest::datasetFor(shortRecording(), 10.0);
  other.measurementError *= 7.0;
  EXPECT_EQ(SDeconvolutionAnalysis(&p, &other, arma::Col<double>{0.8, 4.0}, false), criterion);
  EXPECT_TRUE(arma::approx_equal(other.phasicDriver, ds.phasicDriver, "absdiff", 0.0));
}

TEST(EdaSDeconvolution, RecoversResponsesWithTheirTimeConstants) {
  // Without downsampling (3000 samples): driver peaks one sample after each onset.
  EdaDecompDataset ds = edaTest::datasetFor(shortRecording(), 10.0);
  vornaIo::vornaString message("untouched");
  const arma::Col<double> start = ContinuousDecompositionAnalysis(&message, &ds, 0);
  EXPECT_EQ(message.narrow, "untouched");
  vornaTest::expectColumn(start, {1.0, 3.75}, 0.0, "start time constants");
  EXPECT_EQ(ds.data.n_elem, 3000u);
  EXPECT_EQ(ds.segmentWidth, 12.0);
  EXPECT_EQ(ds.minimumDist0, 0.0);
  DeconvApplyContinuous(&ds);
  expectRecovered(shortRecording(), ds.onsetTimes, ds.amplitudes, 0.1);
  EXPECT_TRUE(arma::approx_equal(ds.onsetTimes, ds.impulsePeakTimes, "absdiff", 0.0));
  EXPECT_TRUE(arma::all(ds.amplitudes >= 0.001));
  EXPECT_TRUE(arma::all(ds.impulseOnsetTimes <= ds.impulsePeakTimes));
  EXPECT_TRUE(arma::all(ds.responsePeakTimes >= ds.impulseOnsetTimes));
}

TEST(EdaSDeconvolution, DownsampledDriverAndFullRateReapplication) {
  // 5 minutes at 100 Hz: 30000 samples, analysed at 5 Hz (factor 20) and re-applied at 100 Hz.
  // At 100 Hz the impulse threshold (10 x 0.001 / max(kernel)) passes responses of 0.5 µS and
  // more; smaller ones count as tonic there.
  const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 100.0, 25.0, 1.0, 3.75, 0.002, 0.001, 21, 0.5);
  EdaDecompDataset ds = edaTest::datasetFor(rec, 100.0);
  ContinuousDecompositionAnalysis(nullptr, &ds, 0);
  EXPECT_EQ(ds.data.n_elem, 1500u);
  EXPECT_DOUBLE_EQ(ds.sampleRate, 5.0);
  EXPECT_EQ(ds.inputData.n_elem, 30000u);
  EXPECT_EQ(ds.inputSampleRate, 100.0);
  DeconvApplyContinuous(&ds);
  EXPECT_EQ(ds.data.n_elem, 30000u);
  EXPECT_EQ(ds.phasicDriver.n_elem, 30000u);
  expectRecovered(rec, ds.onsetTimes, ds.amplitudes, 0.2); // one sample at 5 Hz
}

TEST(EdaSDeconvolution, FullRateDivisionStaysBoundedAtOneKilohertz) {
  // At 1 kHz the first kernel sample is about 3e-7: a tail cut at 1e-5 would make the division
  // grow exponentially along the recording (by e^16 per minute).
  const edaTest::Recording rec =
      edaTest::makeRecording(90.0, 1000.0, 20.0, 1.0, 3.75, 0.001, 0.0, 3);
  EdaDecompDataset ds = analysedAtStart(rec, 1000.0);
  // The tail is kept down to a tenth of the first sample.
  EXPECT_LT(ds.kernel(ds.kernel.n_elem - 1), 0.11 * ds.kernel(0));
  EXPECT_LT(arma::abs(ds.deconvolvedDriver).max(), 50.0);
  EXPECT_TRUE(ds.phasicDriver.is_finite());
  // The driver peaks at the known onsets.
  for (const edaTest::Response& r : rec.responses) {
    const arma::uword from = static_cast<arma::uword>((r.onset - 1.0) * 1000.0);
    const arma::uword peak = from + ds.phasicDriver.subvec(from, from + 2000).index_max();
    EXPECT_NEAR(ds.time(peak), r.onset, 0.005) << r.onset;
  }
}

TEST(EdaContinuousDriver, ChoosesTheDecimationFactor) {
  struct Case {
    double rate;
    arma::uword samples, analysed;
    double analysedRate;
  };
  // (The fade-in needs more than 11 s of signal, so the boundary cases run at 10 Hz.)
  for (const Case& c :
       {Case{10.0, 3000, 3000, 10.0}, Case{10.0, 3001, 1501, 5.0}, Case{1000.0, 60000, 2400, 40.0},
        Case{1000.0, 600000, 2400, 4.0}, Case{1000.0, 3200000, 12800, 4.0},
        Case{999.6, 60000, 2400, 999.6 / 25.0}, Case{6.0, 10000, 10000, 6.0}}) {
    EdaDecompDataset ds;
    ds.sampleRate = c.rate;
    ds.time = arma::regspace<arma::Col<double>>(0, static_cast<double>(c.samples) - 1) / c.rate;
    // A slow wave: enough shape for the analysis, whatever the length.
    ds.data = 2.0 + 0.2 * arma::sin(ds.time / 20.0);
    ds.measurementError = 0.01;
    ContinuousDecompositionAnalysis(nullptr, &ds, 0);
    EXPECT_EQ(ds.data.n_elem, c.analysed) << c.samples << " at " << c.rate;
    EXPECT_EQ(ds.time.n_elem, c.analysed);
    EXPECT_DOUBLE_EQ(ds.sampleRate, c.analysedRate) << c.samples << " at " << c.rate;
    EXPECT_EQ(ds.inputData.n_elem, c.samples);
    EXPECT_EQ(ds.inputSampleRate, c.rate);
  }
}

namespace {

// A data set as the engine fills it from `x` at `rate` Hz.
EdaDecompDataset signalAt(const arma::Col<double>& x, double rate) {
  EdaDecompDataset ds;
  ds.data = x;
  ds.time = arma::linspace<arma::Col<double>>(0.0, (static_cast<double>(x.n_elem) - 1.0) / rate,
                                              x.n_elem);
  ds.sampleRate = rate;
  ds.measurementError = 0.01;
  ds.dist0 = 0.0;
  return ds;
}

arma::Col<double> constant(double seconds, double rate, double value) {
  return arma::Col<double>(static_cast<arma::uword>(std::llround(seconds * rate)),
                           arma::fill::value(value));
}

// 2 + 0.2 sin(t / 2) µS: a signal with some shape, starting at 2 µS.
arma::Col<double> wave(arma::uword samples, double rate) {
  const arma::Col<double> t =
      arma::regspace<arma::Col<double>>(0.0, static_cast<double>(samples) - 1.0) / rate;
  return 2.0 + 0.2 * arma::sin(t / 2.0);
}

// The needed length (s) that the refusal of a short signal names.
double neededSeconds(const std::string& text) {
  const std::string lead = "needs at least ";
  const std::size_t at = text.find(lead);
  return at == std::string::npos ? -1.0 : std::stod(text.substr(at + lead.size()));
}

} // namespace

TEST(EdaContinuousDriver, RefusesSignalsItCannotAnalyseWithTheReasonAndLeavesThemAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string tooShort = "The EDA signal is too short for the continuous decomposition: ";
  const std::string noNumbers = "The EDA signal holds no valid samples (all are NaN or infinite): "
                                "it is not a skin-conductance signal that can be decomposed.";
  arma::Col<double> mixed = constant(60.0, 16.0, nan);
  mixed.head(100).fill(-inf);
  struct Case {
    const char* name;
    arma::Col<double> data;
    double rate;
    std::string text;
  };
  const Case cases[] = {
      // 7.9 s of a constant negative test signal at the analysis rate: the fade-in in front of
      // the signal peaks at about 11.3 s, after its end.
      {"short, flat and negative", constant(7.9, 16.0, -1.5), 16.0,
       tooShort + "it lasts 7.9 s, the decomposition needs at least 11.7 s."},
      {"short and flat", constant(7.9, 16.0, 2.0), 16.0,
       tooShort + "it lasts 7.9 s, the decomposition needs at least 11.7 s."},
      {"one sample", constant(1.0 / 16.0, 16.0, 2.0), 16.0,
       tooShort + "it lasts 0.1 s, the decomposition needs at least 11.7 s."},
      // Downsampled to 250 Hz for the analysis.
      {"short at 1 kHz", wave(7900, 1000.0), 1000.0,
       tooShort + "it lasts 7.9 s, the decomposition needs at least 11.7 s."},
      // Starting at 0, the signal gets no fade-in: the slowest impulse response the analysis
      // accepts (10 s and 20 s, peaking at 13.9 s) must peak inside the signal itself.
      {"flat at zero", constant(12.0, 16.0, 0.0), 16.0,
       tooShort + "it lasts 12.0 s, the decomposition needs at least 14.0 s."},
      {"empty", arma::Col<double>(), 16.0,
       "The EDA signal holds no samples: there is nothing to decompose."},
      {"no rate", constant(60.0, 16.0, 2.0), 0.0,
       "The EDA signal has no valid sample rate: the decomposition needs a positive one."},
      {"all NaN", constant(60.0, 16.0, nan), 16.0, noNumbers},
      {"NaN and infinite", mixed, 16.0, noNumbers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdaDecompDataset ds = signalAt(c.data, c.rate);
    if (c.rate == 0.0)
      ds.time = arma::regspace<arma::Col<double>>(0.0, static_cast<double>(c.data.n_elem) - 1.0);
    EXPECT_EQ(ContinuousDecompositionProblem(ds).narrow, c.text);
    try {
      ContinuousDecompositionAnalysis(nullptr, &ds, 0);
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
    // Nothing of the data set changed.
    EXPECT_EQ(ds.data.n_elem, c.data.n_elem);
    EXPECT_EQ(ds.sampleRate, c.rate);
    EXPECT_TRUE(ds.inputData.is_empty());
    EXPECT_TRUE(ds.continuousTau.is_empty());
    EXPECT_TRUE(ds.phasicDriver.is_empty());
    EXPECT_TRUE(ds.kernel.is_empty());
  }
}

TEST(EdaContinuousDriver, TheShortestSignalItAcceptsRunsAndOneSampleLessIsRefused) {
  // The check is exact: at the shortest accepted length the driver, the slowest time constants
  // the analysis accepts and the full-rate re-application all run; one sample less would fail
  // in the analysis, and its refusal names no more than the accepted length.
  struct Case {
    double rate;
    bool fromZero; // starting at 0 µS (no fade-in)
  };
  for (const Case& c : {Case{4.0, false}, Case{16.0, false}, Case{16.0, true}, Case{1000.0, false},
                        Case{1000.0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz" << (c.fromZero ? ", from 0" : ""));
    const auto signal = [&](arma::uword n) {
      arma::Col<double> x = wave(n, c.rate);
      if (c.fromZero)
        x(0) = 0.0;
      return signalAt(x, c.rate);
    };
    const auto accepted = [&](arma::uword n) {
      return ContinuousDecompositionProblem(signal(n)).narrow.empty();
    };
    arma::uword lo = static_cast<arma::uword>(5.0 * c.rate);
    arma::uword hi = static_cast<arma::uword>(20.0 * c.rate);
    ASSERT_FALSE(accepted(lo));
    ASSERT_TRUE(accepted(hi));
    while (hi - lo > 1) {
      const arma::uword mid = lo + (hi - lo) / 2;
      (accepted(mid) ? hi : lo) = mid;
    }
    const arma::uword shortest = hi;
    const double needed =
        neededSeconds(ContinuousDecompositionProblem(signal(shortest - 1)).narrow);
    EXPECT_GE(needed, static_cast<double>(shortest) / c.rate - 1e-9);
    EXPECT_LT(needed, static_cast<double>(shortest) / c.rate + 0.1);

    // The start constants, the slowest ones, and the re-application with the start constants.
    const auto analyseAll = [](EdaDecompDataset* ds) {
      arma::Col<double> p;
      SDeconvolutionAnalysis(&p, ds, arma::Col<double>{1.0, 3.75}, true);
      SDeconvolutionAnalysis(&p, ds, arma::Col<double>{10.0, 20.0}, true);
    };
    EdaDecompDataset ds = signal(shortest);
    EXPECT_NO_THROW(ContinuousDecompositionAnalysis(nullptr, &ds, 0));
    EXPECT_NO_THROW(analyseAll(&ds));
    ds.continuousTau = arma::Col<double>{1.0, 3.75};
    EXPECT_NO_THROW(DeconvApplyContinuous(&ds));
    EXPECT_EQ(ds.phasicDriver.n_elem, shortest);
    if (c.rate < 1000.0) {
      // Without downsampling the analysis itself shows the shorter signal failing.
      EdaDecompDataset shorter = signal(shortest - 1);
      EXPECT_ANY_THROW(analyseAll(&shorter));
    }
  }
}

TEST(EdaSDecoInterImpulseFit, GridLevelsAndCorrection) {
  // 62 s at 10 Hz, no significant maxima: every sample after time 0 counts as inter-impulse.
  EdaDecompDataset ds;
  ds.sampleRate = 10.0;
  ds.time = arma::regspace<arma::Col<double>>(0, 619) / 10.0;
  ds.data = 3.0 + 0.01 * ds.time;
  ds.minimumDist0 = 0.0;
  const arma::Col<double> kernel{0.5, 0.3, 0.2};
  const arma::Col<double> driver(620, arma::fill::value(1.0));
  arma::Col<double> tonicData;
  const arma::Col<double> tonic = SDecoInterImpulseFit(&tonicData, &ds, driver, kernel,
                                                       arma::Mat<double>(), arma::Col<double>());
  vornaTest::expectColumn(ds.groundTimes, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 61.9},
                          1e-12, "grid");
  EXPECT_EQ(ds.interImpulseTimes.n_elem, 619u);
  EXPECT_EQ(ds.interImpulseTimes(0), 0.1);
  // The driver's mean (1) lies below the signal everywhere: no correction.
  EXPECT_TRUE(arma::all(ds.groundLevels == 1.0));
  EXPECT_TRUE(arma::approx_equal(ds.groundLevels, ds.initialGroundLevels, "absdiff", 0.0));
  EXPECT_TRUE(
      arma::approx_equal(tonic, arma::Col<double>(620, arma::fill::value(1.0)), "absdiff", 1e-12));
  EXPECT_TRUE(arma::approx_equal(tonicData, tonic, "absdiff", 1e-12));

  // A signal that dips 0.3 below the tonic level inside the grid interval 20 .. 25 s lowers
  // both its levels by 0.3; the signal nearest each grid time caps the level there.
  EdaDecompDataset dip = ds;
  dip.data.fill(1.5);
  dip.data.subvec(221, 229).fill(0.7);
  SDecoInterImpulseFit(&tonicData, &dip, driver, kernel, arma::Mat<double>(), arma::Col<double>());
  EXPECT_NEAR(dip.groundLevels(4), 0.7, 1e-12);
  EXPECT_NEAR(dip.groundLevels(5), 0.7, 1e-12);
  EXPECT_EQ(dip.initialGroundLevels(4), 1.0);
  EXPECT_LE(arma::max(tonicData - dip.data), 1e-12);
}

TEST(EdaSDecoInterImpulseFit, CorrectedTonicEqualsTheFullRecomputation) {
  // The correction updates the tonic data where the two changed levels move the interpolant;
  // the result must equal the tonic rebuilt from the final levels.
  const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 20.0, 15.0, 1.0, 3.75, 0.003, 0.003, 5);
  EdaDecompDataset ds = analysedAtStart(rec, 20.0);
  ASSERT_GE(arma::accu(ds.groundLevels != ds.initialGroundLevels), 2u) << "no correction ran";
  const arma::Col<double> driver = vornaMath::PPVal(ds.continuousTonicPolynomial, ds.time);
  const arma::uword nK = ds.kernel.n_elem, n = ds.time.n_elem;
  arma::Col<double> x(nK + n);
  x.head(nK).fill(driver(0));
  x.tail(n) = driver;
  const arma::Col<double> tonic = vornaMath::Convolute(x, ds.kernel).subvec(nK - 1, nK + n - 2);
  EXPECT_LT(arma::abs(driver - ds.tonicDriver).max(), 1e-12);
  EXPECT_LT(arma::abs(tonic - ds.tonicData).max(), 1e-10);
}

TEST(EdaSDecoInterImpulseFit, LongQuietStretchesOfAnHourAtOneKilohertz) {
  // Three impulses early in a 60-minute recording at 1 kHz: the stretch after the last one,
  // nearly 3.6 million samples, is inter-impulse.
  EdaDecompDataset ds = edaTest::risingHourAtOneKilohertz();
  const arma::Col<double> driver = 2.0 + 0.0001 * ds.time;
  const arma::Mat<double> pairs{{1000, 3000}, {4000, 6000}, {7000, 9000}};
  arma::Col<double> tonicData;
  const arma::Col<double> tonic =
      SDecoInterImpulseFit(&tonicData, &ds, driver, arma::Col<double>{0.6, 0.4}, pairs,
                           arma::Col<double>{2000, 5000, 8000});
  EXPECT_EQ(ds.interImpulseTimes.n_elem, 1u + 1001u + (3599000u - 9000u + 1u));
  EXPECT_EQ(tonic.n_elem, 3600000u);
  EXPECT_NEAR(tonic(1800000), 2.0 + 0.18, 1e-6);
}

TEST(EdaContinuousDriver, ASignalWithoutVariationIsItsOwnTonicPart) {
  // A sensor held at one value, exactly or up to the rounding a filter leaves: the analysis and
  // the full-rate re-application give the signal as the tonic part and a phasic driver of zeros,
  // for the start constants and the slowest ones, at the analysis rate and downsampled from
  // 1 kHz. The fade-in in front of the signal must not show up as a response at its start.
  arma::Col<double> rounded = constant(62.0, 16.0, 3.39508);
  for (arma::uword k = 1; k < rounded.n_elem; k += 2)
    rounded(k) = std::nextafter(rounded(k), 4.0);
  struct Case {
    const char* name;
    arma::Col<double> data;
    double rate;
  };
  const Case cases[] = {
      {"skin conductance", constant(62.0, 16.0, 3.39508), 16.0},
      // The level a low-pass filter leaves of a recorded one (four steps of rounding below it).
      {"filtered", constant(61.9375, 16.0, 3.3950807293901857), 16.0},
      {"rounded", rounded, 16.0},
      {"below zero", constant(62.0, 16.0, -1.5), 16.0},
      {"at 1 kHz", constant(40.0, 1000.0, 2.0), 1000.0},
  };
  for (const Case& c : cases)
    for (const arma::Col<double>& tau : {arma::Col<double>{1.0, 3.75}, arma::Col<double>{10, 20}}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", tau " << tau(0) << " " << tau(1));
      EdaDecompDataset ds = signalAt(c.data, c.rate);
      ds.continuousStartTau = tau;
      ASSERT_NO_THROW(ContinuousDecompositionAnalysis(nullptr, &ds, 0));
      EXPECT_EQ(arma::abs(ds.phasicDriver).max(), 0.0);
      EXPECT_EQ(ds.errorNegativity, 0.0);
      ds.continuousTau = tau;
      ASSERT_NO_THROW(DeconvApplyContinuous(&ds));
      ASSERT_EQ(ds.tonicData.n_elem, c.data.n_elem);
      EXPECT_LE(arma::abs(ds.tonicData - c.data).max(), 1e-12 * std::abs(c.data(0)));
      EXPECT_EQ(arma::abs(ds.phasicDriver).max(), 0.0);
      EXPECT_TRUE(ds.amplitudes.is_empty()) << ds.amplitudes.t();
    }
}
