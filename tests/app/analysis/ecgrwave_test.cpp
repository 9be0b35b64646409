// Stage 1 of the ECG engine: R waves of a synthetic ECG, the events and the RR-interval trace,
// the detection signal's four forms, the length limit, the dialog's cancel, a second call, a
// search that finds nothing and the predefined parameters.
#include "ecgstagetest.h"

#include "vornatest.h"

#include <stdexcept>

namespace {

using vornaTest::kNaN;

class EcgRWaves : public vornaTest::EcgStageTest {
protected:
  static RWaveDetectionReply reply(double width, double height, double refractory,
                                   bool differentiate = false, bool invert = false) {
    RWaveDetectionReply r;
    r.differentiate = differentiate;
    r.invert = invert;
    r.slopeWidth = width;
    r.slopeHeight = height;
    r.refractoryPeriod = refractory;
    return r;
  }
  // 20 s of zeros at 400 Hz with unit spikes at the given samples.
  static arma::vec spikes(std::initializer_list<arma::uword> at, arma::uword n = 8000) {
    arma::vec x(n, arma::fill::zeros);
    for (const arma::uword i : at)
      x(i) = 1.0;
    return x;
  }
  std::vector<double> eventTimes() {
    std::vector<double> out;
    if (!ecg().EventLists.empty())
      for (const auto& e : ecg().EventLists.front().Events)
        out.push_back(e.EventTime);
    return out;
  }
};

TEST_F(EcgRWaves, SyntheticEcgRWavesWithinOneSample) {
  // Two minutes, the first R wave at 0.5 s, IBIs drawn from 300 to 1300 ms, 10 uV noise.
  vornaTest::SyntheticEcgOptions o;
  o.leadInS = 0.5;
  o.noiseMv = 0.01;
  o.seed = 7;
  o.ibisMs = vornaTest::randomIbisFilling(120.0, o, 300.0, 1300.0, 1000.0, 7);
  const vornaTest::SyntheticEcg e = vornaTest::makeSyntheticEcg(o);
  const std::vector<int> rSamples = e.rSamples();
  setEcg(e.samples);
  rWaveDialogAnswers(reply(0.0375, 0.4, 0.25));
  ASSERT_EQ(stage(1), QString());
  ASSERT_EQ(ecg().EventLists.size(), 1u);
  const auto& events = ecg().EventLists.front().Events;
  ASSERT_EQ(events.size(), rSamples.size());
  for (size_t i = 0; i < events.size(); ++i)
    EXPECT_NEAR(events[i].EventTime * 400.0, static_cast<double>(rSamples[i]), 1.0 + 1e-9) << i;
  EXPECT_TRUE(log().contains(QStringLiteral("%1 R-waves found!").arg(rSamples.size())));
  EXPECT_FALSE(thread.rWaveDetectionCanceled);
}

TEST_F(EcgRWaves, EventsAndRrIntervalTrace) {
  setEcg(spikes({400, 800, 1200}));
  rWaveDialogAnswers(reply(0.0375, 0.5, 0.35));
  ASSERT_EQ(stage(1), QString());
  ASSERT_EQ(dataSet().dataTraces.size(), 2u);
  const vornaData::vornaEventList& list = ecg().EventLists.front();
  EXPECT_EQ(eventTimes(), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(list.LinkedTraceIndex, 1);
  EXPECT_TRUE(list.Active);
  EXPECT_EQ(list.MarkerCount, 80);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(list.Events[i].EventMarked);
    EXPECT_EQ(list.Events[i].EventCode, 0);
    EXPECT_EQ(list.Events[i].EventExcluded, i == 2) << i;
  }
  const vornaData::vornaDataTrace& rr = *dataSet().dataTraces[1];
  EXPECT_EQ(rr.Name.toQString(), QStringLiteral("RR interval"));
  EXPECT_EQ(rr.Unit.toQString(), QStringLiteral("ms"));
  EXPECT_TRUE(vornaTest::allClose(rr.Data, std::vector<double>{1000.0, 1000.0, kNaN},
                                  vornaTest::absTol(1e-9)));
  EXPECT_TRUE(vornaTest::allClose(rr.DataCalc, rr.Data, vornaTest::absTol(0.0)));
  EXPECT_TRUE(vornaTest::allClose(rr.Time, std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_FALSE(rr.Equidistant);
  EXPECT_TRUE(std::isnan(rr.SampleRate));
  EXPECT_EQ(rr.NumberOfSamples, 3.0);
  EXPECT_TRUE(rr.Editable);
  EXPECT_FALSE(ecg().Inverted);

  // A second call finds the R waves and changes nothing.
  channel.logLines.clear();
  ASSERT_EQ(stage(1), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("R-waves already loaded from database - skipping "
                                            "detection.")));
  EXPECT_EQ(dataSet().dataTraces.size(), 2u);
  EXPECT_EQ(responder.count(QStringLiteral("ECG_ConfigureRWaveDetection")), 1);
}

TEST_F(EcgRWaves, ASingleRWaveHasNoInterval) {
  setEcg(spikes({4000}));
  rWaveDialogAnswers(reply(0.0375, 0.5, 0.35));
  ASSERT_EQ(stage(1), QString());
  const vornaData::vornaDataTrace& rr = *dataSet().dataTraces.at(1);
  ASSERT_EQ(rr.Data.n_elem, 1u);
  EXPECT_TRUE(std::isnan(rr.Data(0)));
  EXPECT_TRUE(ecg().EventLists.front().Events.front().EventExcluded);
}

TEST_F(EcgRWaves, TwentySecondsAtLeast) {
  const struct {
    arma::uword n;
    bool canceled;
  } cases[] = {{8000, false}, {7999, true}};
  for (const auto& c : cases) {
    setEcg(spikes({400, 800}, c.n));
    thread.rWaveDetectionCanceled = false;
    channel.logLines.clear();
    rWaveDialogAnswers(reply(0.0375, 0.5, 0.35));
    EXPECT_EQ(stage(1), QString());
    EXPECT_EQ(thread.rWaveDetectionCanceled, c.canceled) << c.n;
    EXPECT_EQ(log().contains(QStringLiteral(
                  "R-wave detection canceled due to insufficient data (min 20 seconds).")),
              c.canceled);
    EXPECT_EQ(dataSet().dataTraces.size(), c.canceled ? 1u : 2u);
  }
}

TEST_F(EcgRWaves, DetectionSignalForms) {
  // A downward spike at 1.5 s and an upward one at 3 s: the plain ECG finds only the second, the
  // others start with the steepest rise after 1.5 s.
  arma::vec x(8000, arma::fill::zeros);
  x(600) = -1.0;
  x(1200) = 1.0;
  const struct {
    bool differentiate, invert;
    const char* description;
    double firstTime;
  } cases[] = {{false, false, "original signal", 3.0},
               {true, false, "differentiated signal", 1.5},
               {false, true, "inverted signal", 1.5},
               {true, true, "differentiated and inverted signal", 600 / 400.0 - 1 / 400.0}};
  for (const auto& c : cases) {
    setEcg(x);
    channel.logLines.clear();
    rWaveDialogAnswers(reply(0.01, 0.5, 0.35, c.differentiate, c.invert));
    ASSERT_EQ(stage(1), QString()) << c.description;
    EXPECT_TRUE(log().contains(QStringLiteral("running R-wave detection, using the ") +
                               QLatin1String(c.description) +
                               QStringLiteral(" with a slope criterion of width=0.01s and "
                                              "height=0.5\nand a refractory period of 0.35s ...")))
        << log().toStdString();
    ASSERT_FALSE(eventTimes().empty()) << c.description;
    EXPECT_NEAR(eventTimes().front(), c.firstTime, 1e-12) << c.description;
    EXPECT_EQ(ecg().Inverted, c.invert);
    EXPECT_TRUE(vornaTest::allClose(ecg().Data, c.invert ? arma::vec(-x) : x));
    EXPECT_TRUE(vornaTest::allClose(ecg().DataCalc, ecg().Data));
    // The last sample is never an R wave, not even of the difference's NaN.
    EXPECT_LT(eventTimes().back(), 7999 / 400.0) << c.description;
  }
}

TEST_F(EcgRWaves, RefractoryPeriodBelowOneSampleFindsAtMostOneRWave) {
  setEcg(spikes({400, 800, 1200}));
  rWaveDialogAnswers(reply(0.0375, 0.5, 0.001));
  ASSERT_EQ(stage(1), QString());
  EXPECT_LE(eventTimes().size(), 1u);
}

TEST_F(EcgRWaves, CanceledDialogAndNoRWaveLeaveTheDataSetAsItWas) {
  setEcg(spikes({400, 800}));
  RWaveDetectionReply canceled = reply(-1, -1, -1);
  canceled.canceled = true;
  rWaveDialogAnswers(canceled);
  EXPECT_EQ(stage(1), QString());
  EXPECT_TRUE(thread.rWaveDetectionCanceled);
  EXPECT_TRUE(log().contains(QStringLiteral("R-wave detection canceled by user.")));
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_TRUE(ecg().EventLists.empty());

  // Nothing rises above the height: a clear message, no half-built trace, the ECG not negated.
  thread.rWaveDetectionCanceled = false;
  channel.logLines.clear();
  const arma::vec before = -spikes({400, 800});
  setEcg(before);
  rWaveDialogAnswers(reply(0.0375, 5.0, 0.35, false, true));
  const QString result = stage(1);
  // The refusal names the channel searched: a channel of another kind shows as such.
  EXPECT_TRUE(result.startsWith(QStringLiteral("no R-waves found in \"ECG\": check the R-wave "
                                               "detection settings")))
      << result.toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("0 R-waves found!")));
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_TRUE(ecg().EventLists.empty());
  EXPECT_FALSE(ecg().Inverted);
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, before, vornaTest::absTol(0.0)));
  EXPECT_TRUE(vornaTest::allClose(ecg().DataCalc, before, vornaTest::absTol(0.0)));
}

TEST_F(EcgRWaves, PredefinedParametersFromTheSampleWindow) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_RPromptForSettingsStatus = false;
  // Window 10 s to 16 s (samples 4000 to 6399): maximum 2, mean 2/2400; h = 60 % of the span.
  def.ECG_WHeight = 60.0;
  arma::vec x = spikes({1000, 5000});
  x(5000) = 2.0;
  setEcg(x);
  ASSERT_EQ(stage(1), QString());
  const double h = (2.0 - 2.0 / 2400.0) * 0.6;
  EXPECT_TRUE(log().contains(QStringLiteral("using predefined R-wave detection settings ... ")));
  EXPECT_TRUE(log().contains(QStringLiteral("with a slope criterion of width=0.0375s and height=") +
                             QString::number(h, 'g', 6)))
      << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("and a refractory period of 0.35s ...")));
  // The unit spike does not rise by 1.2; the doubled one does.
  EXPECT_EQ(eventTimes(), std::vector<double>{12.5});
  EXPECT_TRUE(responder.tasks.isEmpty());

  // A dropout inside the window is skipped: the same height from the samples that remain.
  x.subvec(4100, 4499).fill(kNaN);
  setEcg(x);
  ASSERT_EQ(stage(1), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("and height=") +
                             QString::number((2.0 - 2.0 / 2000.0) * 0.6, 'g', 6)))
      << log().toStdString();
  EXPECT_EQ(eventTimes(), std::vector<double>{12.5});
  x.subvec(4100, 4499).zeros();

  // A window past the end of the ECG is refused by the toolkit's bound check.
  def.ECG_SampleWindowStart = 18.0;
  setEcg(x);
  EXPECT_THROW(stage(1), std::logic_error);
}

} // namespace
