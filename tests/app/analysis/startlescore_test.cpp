// Startle scoring and normalisation: the sample windows at 1000 Hz (2.0 s and 10.123 s, where
// the quotients fall just below whole numbers), the onset walk-back, equal maxima, windows
// outside the recording, and normalised amplitudes against numpy (make_startle_reference.py).
#include "analysis/qvornaanalysisthread.h"
#include "analysis/startlescore.h"
#include "startlefixture.h"

#include <cmath>

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;
using QVornaDataProcessing::StartleScore;
using vornaTest::kNaN;
namespace ref = vornaTest::startle;

double value(const vornaData::vornaStartleTrial& t, StartleScore f) {
  return QVornaDataProcessing::startleValue(t, f);
}
bool flag(const vornaData::vornaStartleTrial& t, StartleScore f) {
  return QVornaDataProcessing::startleFlag(t, f);
}

// Traces 3 ("EMG (f,r)") and 4 ("EMG (f,r,s)") of one recording at 1000 Hz.
struct Traces {
  // Peaks are taken from the smoothed trace and the walk-back to the onset runs on the rectified
  // one. The trials, their original copy and the two spare indices are read from the smoothed
  // trace after scoring.
  vornaData::vornaDataTrace smoothed, rectified;
  explicit Traces(const arma::vec& s, const arma::vec& r) {
    // At 1000 Hz sample k lies at k milliseconds, so the tests can write expected latencies as an
    // index divided by 1000.
    smoothed.SampleRate = rectified.SampleRate = 1000.0;
    smoothed.Data = s;
    rectified.Data = r;
  }
  // The default lengths give a baseline from 50 ms before the onset up to it, and a response from
  // 20 ms to 170 ms after it. For an onset of 0.1 s that is samples 50 to 100 and 120 to 270.
  void score(std::vector<double> onsets, double baselineMs = 50.0, double responseMs = 150.0,
             std::vector<QString>* why = nullptr) {
    QVornaAnalysisThread::scoreStartleTrials(smoothed, rectified, arma::vec(onsets), baselineMs,
                                             responseMs, why);
  }
};

TEST(StartleScoring, WindowsFollowTheSampleGridAt2And10point123Seconds) {
  // Ramps: a window's mean is the mean of its first and last position, its sample variance
  // n (n + 1) / 12, its maximum its last position, and the walk-back ends at floor(threshold).
  const arma::vec ramp = arma::regspace<arma::vec>(0, 11999);
  // With the ramp as both traces a sample's value equals its index, so an expected amplitude also
  // tells which sample was picked.
  Traces tr(ramp, ramp);
  tr.score({2.0, 10.123});
  ASSERT_EQ(tr.smoothed.StartleTrials.size(), 2u);
  const struct {
    // First and last sample of the baseline and response windows, both inclusive. The response at
    // 2.0 s has 151 samples, but at 10.123 s it ends at 10292, one before the nominal 10293,
    // because the quotient falls just short of the whole number.
    double onset, b0, b1, r0, r1;
  } cases[] = {{2.0, 1950, 2000, 2020, 2170}, {10.123, 10073, 10123, 10143, 10292}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& c = cases[i];
    const vornaData::vornaStartleTrial& s = tr.smoothed.StartleTrials[i];
    const double n = c.b1 - c.b0 + 1.0;
    const double mean = 0.5 * (c.b0 + c.b1);
    // For the onset at 2.0 s, n is 51 and the variance 51 * 52 / 12 = 221, so sd is about 14.87.
    // The baseline mean is 1975, which puts the onset threshold at about 2049.33.
    const double sd = std::sqrt(n * (n + 1.0) / 12.0);
    SCOPED_TRACE(c.onset);
    EXPECT_DOUBLE_EQ(value(s, StartleScore::StartleOnset), c.onset);
    EXPECT_DOUBLE_EQ(value(s, StartleScore::BaselineWindowStart), c.onset - 0.05);
    EXPECT_DOUBLE_EQ(value(s, StartleScore::BaselineWindowEnd), c.onset);
    EXPECT_DOUBLE_EQ(value(s, StartleScore::ResponseWindowStart), c.onset + 0.02);
    // The window limits are stored in seconds as computed, not moved to the sample grid: for
    // 10.123 s the end stays 10.293 although the last sample used is 10292.
    EXPECT_DOUBLE_EQ(value(s, StartleScore::ResponseWindowEnd), c.onset + 0.17);
    EXPECT_NEAR(value(s, StartleScore::BaselineAmplitude), mean, 1e-9);
    EXPECT_NEAR(value(s, StartleScore::ResponseThresholdLevel), mean + 3.0 * sd, 1e-9);
    EXPECT_NEAR(value(s, StartleScore::OnsetDetectionThresholdLevel), mean + 5.0 * sd, 1e-9);
    // The response amplitude is the peak itself, with no baseline subtracted. On a rising ramp the
    // peak is the window's last sample.
    EXPECT_DOUBLE_EQ(value(s, StartleScore::ResponseAmplitude), c.r1);
    // Latencies count from the start of the recording, not from the startle onset: 2.17 s for the
    // first trial, not 0.17 s.
    EXPECT_DOUBLE_EQ(value(s, StartleScore::ResponseLatency), c.r1 / 1000.0);
    // Walking down the ramp from 2170, sample 2050 is still above 2049.33 and 2049 is the first
    // that is not, so the onset is 2.049 s.
    EXPECT_DOUBLE_EQ(value(s, StartleScore::OnsetLatency), std::floor(mean + 5.0 * sd) / 1000.0);
    EXPECT_TRUE(flag(s, StartleScore::IsScored));
    for (const StartleScore f : {StartleScore::IsInvalid, StartleScore::IsZero,
                                 StartleScore::IsInvalidOnset, StartleScore::IsEdited})
      EXPECT_FALSE(flag(s, f));
  }
  // The response window of 10.123 s holds 150 samples: its first is 10143, not 10142.
  Traces first(arma::vec(12000, arma::fill::zeros), arma::vec(12000, arma::fill::ones));
  // The two spikes sit one sample outside either end of the window 10143 to 10292. A window too
  // wide by one sample on either side would report an amplitude of 9 instead of 0.
  first.smoothed.Data(10142) = 9.0;
  first.smoothed.Data(10293) = 9.0;
  first.score({10.123});
  EXPECT_DOUBLE_EQ(value(first.smoothed.StartleTrials[0], StartleScore::ResponseAmplitude), 0.0);
  // All samples inside the window are equal, so the earliest one is the peak and its latency
  // reveals where the window starts.
  EXPECT_DOUBLE_EQ(value(first.smoothed.StartleTrials[0], StartleScore::ResponseLatency), 10.143);
}

// The walk starts at the smoothed peak but compares rectified samples, and it stays inside the
// response window. In the first case sample 119 is zero and would end a longer walk, yet the
// expected onset is 120.
TEST(StartleScoring, OnsetWalksBackFromThePeakToTheLastSampleAtOrBelowTheThreshold) {
  // Onset 0.1 s: baseline 50..100 with a flat rectified trace (threshold 0), response 120..270,
  // the smoothed peak at 200.
  const struct {
    const char* name;
    // With zeros at 150 and 179 the walk from 200 passes 180, which is 1, and stops at 179, so the
    // earlier dip is not reached. A NaN ends it too, since no comparison with NaN is true.
    std::vector<std::pair<arma::uword, double>> rectified; // samples set in the response window
    double fill;                                           // the rest of the response window
    double onset;                                          // expected onset sample
  } cases[] = {
      {"above from the first response sample", {}, 1.0, 120},
      {"peak itself not above", {{200, 0.0}}, 1.0, 200},
      {"a dip before the peak", {{150, 0.0}, {179, 0.0}}, 1.0, 179},
      {"a value that is no number ends the walk", {{190, kNaN}}, 1.0, 190},
      {"equal to the threshold is not above", {{185, 0.0}}, 1.0, 185},
  };
  for (const auto& c : cases) {
    arma::vec s(400, arma::fill::zeros);
    s(200) = 5.0;
    arma::vec r(400, arma::fill::zeros);
    // Only the response window is filled, and subvec includes both ends. The baseline must stay at
    // zero, as mean and deviation are then both 0 and so is the threshold. The single samples are
    // set afterwards, or the fill would overwrite them.
    r.subvec(120, 270).fill(c.fill);
    for (const auto& [k, v] : c.rectified)
      r(k) = v;
    Traces tr(s, r);
    tr.score({0.1});
    const vornaData::vornaStartleTrial& score = tr.smoothed.StartleTrials.at(0);
    EXPECT_DOUBLE_EQ(value(score, StartleScore::OnsetLatency), c.onset / 1000.0) << c.name;
    EXPECT_DOUBLE_EQ(value(score, StartleScore::ResponseLatency), 0.2) << c.name;
    EXPECT_DOUBLE_EQ(value(score, StartleScore::OnsetDetectionThresholdLevel), 0.0) << c.name;
  }
}

TEST(StartleScoring, TheEarliestOfEqualMaximaIsThePeakAndNaNsAreSkipped) {
  arma::vec s(400, arma::fill::zeros);
  s(150) = 5.0;
  s(200) = 5.0;
  // The NaN comes before both maxima, so a search that took it as its first candidate would find
  // nothing larger, because comparisons with NaN are false.
  s(130) = kNaN;
  Traces tr(s, arma::vec(400, arma::fill::zeros));
  tr.score({0.1});
  const vornaData::vornaStartleTrial& score = tr.smoothed.StartleTrials.at(0);
  EXPECT_DOUBLE_EQ(value(score, StartleScore::ResponseLatency), 0.15);
  EXPECT_DOUBLE_EQ(value(score, StartleScore::ResponseAmplitude), 5.0);
  EXPECT_FALSE(flag(score, StartleScore::IsInvalid));
}

// The onsets are passed out of time order on purpose: trials and reasons must come back in the
// order given, with 0.5 s last.
TEST(StartleScoring, WindowsOutsideTheRecordingOrWithoutNumbersMarkTheTrialInvalid) {
  // 2 s of data: trials at 0.03 s (baseline before the first sample), 1.0 s (fine), 1.9 s
  // (response window past the last sample) and 0.5 s (a response window of NaN only).
  arma::vec s(2000, arma::fill::ones);
  // This covers the whole response window of the trial at 0.5 s. A single number left in it would
  // be enough for a peak, as NaNs are otherwise skipped.
  s.subvec(520, 670).fill(kNaN);
  s(1100) = 3.0;
  Traces tr(s, arma::vec(2000, arma::fill::ones));
  // Values other than -1 make the reset by the scoring visible at the end of the test.
  tr.smoothed.SpareIndexA = 4;
  tr.smoothed.SpareIndexB = 5;
  std::vector<QString> why;
  tr.score({0.03, 1.0, 1.9, 0.5}, 50.0, 150.0, &why);
  const auto& scores = tr.smoothed.StartleTrials;
  ASSERT_EQ(scores.size(), 4u);
  // Why each invalid trial measures nothing, for the log; nothing for the valid one.
  EXPECT_EQ(why, (std::vector<QString>{
                     "its baseline window (-0.02 to 0.03 s) starts before the recording", "",
                     "its response window (1.92 to 2.07 s) ends after the recording's end at 2 s",
                     "its response window (0.52 to 0.67 s) holds no number to take a peak from"}));
  // A recording too short for either window names both.
  Traces shortOne(arma::vec(60, arma::fill::ones), arma::vec(60, arma::fill::ones));
  // The vector still holds four reasons from the first scoring. Comparing it with a single entry
  // also checks that each run replaces the list and does not append to it.
  shortOne.score({0.01}, 50.0, 150.0, &why);
  EXPECT_EQ(why, std::vector<QString>{"its baseline window (-0.04 to 0.01 s) starts before the "
                                      "recording, and its response window (0.03 to 0.18 s) ends "
                                      "after the recording's end at 0.06 s"});
  const bool invalid[] = {true, false, true, true};
  // A failed response window does not discard the baseline: the trials at 1.9 s and 0.5 s are
  // invalid but keep their baseline amplitude.
  const bool baselineMeasured[] = {false, true, true, true};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(flag(scores[i], StartleScore::IsInvalid), invalid[i]);
    // Scored means that the scorer has dealt with the trial, so an invalid trial carries this flag
    // as well.
    EXPECT_TRUE(flag(scores[i], StartleScore::IsScored));
    EXPECT_EQ(std::isnan(value(scores[i], StartleScore::BaselineAmplitude)), !baselineMeasured[i]);
    // An invalid trial has no peak and no onset, as after the scorer's invalid verdict.
    for (const StartleScore f : {StartleScore::ResponseLatency, StartleScore::ResponseAmplitude,
                                 StartleScore::OnsetLatency})
      EXPECT_EQ(std::isnan(value(scores[i], f)), invalid[i]);
  }
  EXPECT_DOUBLE_EQ(value(scores[1], StartleScore::ResponseAmplitude), 3.0);
  // The window end is kept at 2.07 s although the recording ends at 2 s; it is not clipped.
  EXPECT_NEAR(value(scores[2], StartleScore::ResponseWindowEnd), 2.07, 1e-12);
  // The copy for resetting the scoring, and no trial selected in the graphics view.
  ASSERT_EQ(tr.smoothed.StartleTrialsOriginal.size(), 4u);
  EXPECT_EQ(tr.smoothed.StartleTrialsOriginal[2].StartleNumber, scores[2].StartleNumber);
  EXPECT_EQ(tr.smoothed.SpareIndexA, -1);
  EXPECT_EQ(tr.smoothed.SpareIndexB, -1);
}

TEST(StartleScoreRecord, FieldsKeepTheirSlotsAndFlagsDoNotDisturbEachOther) {
  vornaData::vornaStartleTrial t;
  // Each field gets 100 plus its enumerator's number, so the checks below tie numbers to storage:
  // 0 to 9 go to the array, 10 and 11 to the reserved members and 12 to the extra one. Reordering
  // the enumerators would break them.
  for (int f = 0; f <= static_cast<int>(StartleScore::OnsetLatency); ++f)
    QVornaDataProcessing::setStartleValue(t, static_cast<StartleScore>(f), 100.0 + f);
  EXPECT_EQ(t.StartleValues[0], 100.0);
  EXPECT_EQ(t.StartleValues[9], 109.0);
  EXPECT_EQ(t.StartleReservedA, 110.0);
  EXPECT_EQ(t.StartleReservedB, 111.0);
  EXPECT_EQ(t.StartleExtra, 112.0);
  const StartleScore flags[] = {StartleScore::IsScored, StartleScore::IsInvalid,
                                StartleScore::IsZero, StartleScore::IsInvalidOnset,
                                StartleScore::IsEdited};
  // Each round clears the flag held by the loop variable and sets the four others, so two flags
  // sharing storage would show up. The last round clears IsEdited, which leaves IsScored set for
  // the check on the copy.
  for (const StartleScore on : flags) {
    for (const StartleScore f : flags)
      QVornaDataProcessing::setStartleFlag(t, f, f != on);
    for (const StartleScore f : flags)
      EXPECT_EQ(flag(t, f), f != on) << static_cast<int>(on) << " " << static_cast<int>(f);
  }
  // Copies carry the flags but not the amplitudes of the save stage.
  const vornaData::vornaStartleTrial copy = t;
  EXPECT_TRUE(flag(copy, StartleScore::IsScored));
  EXPECT_EQ(value(copy, StartleScore::OnsetLatency), 112.0);
  EXPECT_EQ(value(copy, StartleScore::Amplitude), 0.0);
}

class StartleNormalization : public testing::Test {
protected:
  void SetUp() override {
    for (const ref::NormTrial& n : ref::kNormTrials) {
      vornaData::vornaStartleTrial t;
      QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseAmplitude, n.peak);
      QVornaDataProcessing::setStartleValue(t, StartleScore::BaselineAmplitude, n.baseline);
      QVornaDataProcessing::setStartleFlag(t, StartleScore::IsZero, n.zero);
      trace.StartleTrials.push_back(t);
      // Conditions run parallel to the trials by index, so both lists must grow and shrink
      // together.
      conditions.push_back(n.condition);
    }
  }
  std::vector<double> field(StartleScore f) const {
    std::vector<double> out;
    for (const auto& t : trace.StartleTrials)
      out.push_back(value(t, f));
    return out;
  }
  void normalize() { QVornaAnalysisThread::normalizeStartleAmplitudes(trace, conditions, def); }

  vornaData::vornaDataTrace trace;
  std::vector<int> conditions;
  // Tests change only the settings they need and rely on the defaults for the rest, among them
  // normalisation switched on and the type z-value. The definition is read at each call of
  // normalize.
  QVornaData::QVornaDef def;
};

TEST_F(StartleNormalization, ZAndTScoresMatchNumpy) {
  const struct {
    const char* name;
    // When both references are switched on, all trials win over the specific condition, as the
    // T-score case expects. The reference text then has no effect, so even one that is no number
    // does no harm.
    bool allTrials, specific;
    QString type, reference;
    const std::vector<double>& want;
  } cases[] = {
      {"all trials, z", true, false, QStringLiteral("z-value"), QStringLiteral("INVALID"),
       ref::kNormZAll},
      {"all trials, T", true, true, QStringLiteral("T-Score"), QStringLiteral("3"), ref::kNormTAll},
      {"condition 3, z", false, true, QStringLiteral("z-value"), QStringLiteral("3"),
       ref::kNormZCondition3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    def.STARTLE_NormalizeAllTrialsReferenceStatus = c.allTrials;
    def.STARTLE_NormalizeSpecificReferenceStatus = c.specific;
    def.STARTLE_NormalizeType = c.type;
    def.STARTLE_NormalizeSpecificReferenceString = c.reference;
    normalize();
    // The plain amplitudes must match exactly and be the same in all three cases, since neither
    // the type nor the reference enters into them.
    EXPECT_TRUE(vornaTest::allClose(field(StartleScore::Amplitude), ref::kNormAmplitudes,
                                    vornaTest::absTol(0.0)));
    EXPECT_TRUE(vornaTest::allClose(field(StartleScore::NormalizedAmplitude), c.want,
                                    vornaTest::relTol(1e-12, 1e-12)));
  }
}

TEST_F(StartleNormalization, WithoutAReferenceOrWithNormalizationOffEveryValueIsNaN) {
  const struct {
    const char* name;
    bool status, allTrials, specific;
    // The last text is 2^32 + 3. Cut to 32 bits it would select condition 3, which has a usable
    // reference, and the result would be numbers instead of NaN.
    QString reference;
  } cases[] = {
      {"normalisation off", false, true, false, QStringLiteral("3")},
      {"no reference chosen", true, false, false, QStringLiteral("3")},
      {"reference text no integer reads condition 0", true, false, true, QStringLiteral("3x")},
      {"one reference value has no deviation", true, false, true, QStringLiteral("2")},
      {"too large for 32 bits reads 0", true, false, true, QStringLiteral("4294967299")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker value is set again for each case, because a previous run with normalisation on
    // has overwritten it.
    for (auto& t : trace.StartleTrials)
      QVornaDataProcessing::setStartleValue(t, StartleScore::Amplitude, -7.0);
    def.STARTLE_NormalizeStatus = c.status;
    def.STARTLE_NormalizeAllTrialsReferenceStatus = c.allTrials;
    def.STARTLE_NormalizeSpecificReferenceStatus = c.specific;
    def.STARTLE_NormalizeSpecificReferenceString = c.reference;
    normalize();
    for (const double v : field(StartleScore::NormalizedAmplitude))
      EXPECT_TRUE(std::isnan(v));
    // Off leaves the amplitudes as they were; on computes them.
    EXPECT_EQ(field(StartleScore::Amplitude)[0], c.status ? 2.0 : -7.0);
  }
}

TEST_F(StartleNormalization, TwoTrialsAndAZeroTrialGiveMinusRootTwo) {
  // The reference is 1 and 3, with mean 2 and sample deviation root 2. The zero trial counts as
  // amplitude 0 despite its peak of 5, giving (0 - 2) / root 2. It stays out of the reference:
  // including its 0 would give about -0.87.
  trace.StartleTrials.resize(3);
  conditions.resize(3);
  const double peaks[] = {1.0, 3.0, 5.0};
  for (int i = 0; i < 3; ++i) {
    QVornaDataProcessing::setStartleValue(trace.StartleTrials[i], StartleScore::ResponseAmplitude,
                                          peaks[i]);
    QVornaDataProcessing::setStartleValue(trace.StartleTrials[i], StartleScore::BaselineAmplitude,
                                          0.0);
    QVornaDataProcessing::setStartleFlag(trace.StartleTrials[i], StartleScore::IsZero, i == 2);
  }
  normalize();
  EXPECT_NEAR(field(StartleScore::NormalizedAmplitude)[2], -std::sqrt(2.0), 1e-12);
  def.STARTLE_NormalizeType = QStringLiteral("Z-value"); // not exactly "z-value": T-scores
  normalize();
  // The T-score is 50 + 10 z, here about 35.86.
  EXPECT_NEAR(field(StartleScore::NormalizedAmplitude)[2], 50.0 - 10.0 * std::sqrt(2.0), 1e-12);
}

} // namespace
