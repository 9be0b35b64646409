// The startle engine's entry and stage 0 on a synthetic EMG: the four derived traces and their
// display links, the marker pulses, the filter chain (the 100 Hz low-pass against
// scipy.signal.butter), the log lines, filter groups that hold no design, a missing marker tag,
// the wait cursor, a stop between the filter steps, and the notch of a study dialog design
// confirmed without an edit.
#include "../study/memorycredentialstore.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/startlescore.h"
#include "analysis/startletrialtag.h"
#include "analysisthreadtest.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dsp/filtering/sectionfilter.h"
#include "pagedesign.h"
#include "progressstop.h"
#include "startlefixture.h"
#include "syntheticemg.h"
#include "taskresponder.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <cmath>
#include <complex>

namespace {

using QVornaDataProcessing::StartleScore;
using QVornaDataProcessing::startleTrialList;
using QVornaDataProcessing::StartleTrialList;
using QVornaDataProcessing::startleValue;
namespace ref = vornaTest::startle;

class EngineThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::runEngine;
};

arma::vec filtered(const std::vector<double>& b, const std::vector<double>& a, arma::vec x) {
  return vornaMath::FBFilterDesign(arma::vec(b), arma::vec(a), {}, x);
}

class StartleDriver : public testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::STARTLE;
    thread.selection.dataSetIndex = 0;
    thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("startle");
    ref::storeFilters(thread.studyDefinition);
    options.onsets = {2.0, 5.0, 8.5, 12.0, 15.25, 19.9921875};
    options.burstsMv = {0.5, 0.0, 1.0, 0.3, 0.8, 0.0};
    emg = vornaTest::makeSyntheticEmg(options);
    ref::putEmg(doc, emg, options.sampleRate);
    ref::putTrials(doc, "startle", options.onsets);
  }
  void TearDown() override { doc.clearDataSets(); }
  QString stage(int index) {
    stopped = false;
    return thread.runEngine(&stopped, index, 0);
  }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  vornaData::vornaDataTrace& trace(std::size_t i) { return *dataSet().dataTraces.at(i); }
  QStringList log() const { return channel.logLines; }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  EngineThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  vornaTest::SyntheticEmgOptions options;
  arma::vec emg;
  bool stopped = false;
};

TEST_F(StartleDriver, TheEmgCurvesKeepTheRecordingsUnit) {
  // The graphics view labels each axis with its trace's unit: an EMG recorded in microvolts
  // stays in microvolts through filtering, rectifying and smoothing.
  trace(0).Unit = vornaIo::vornaString(QStringLiteral("uV"));
  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(dataSet().dataTraces.size(), 5u);
  EXPECT_EQ(trace(0).Unit.toQString(), QStringLiteral("uV"));
  EXPECT_EQ(trace(1).Unit.toQString(), QStringLiteral("[]"));
  for (std::size_t i = 2; i < 5; ++i)
    EXPECT_EQ(trace(i).Unit.toQString(), QStringLiteral("[uV]")) << trace(i).Name.narrow;
}

TEST_F(StartleDriver, StageZeroBuildsTheFourTracesAndScoresEveryTrial) {
  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(dataSet().dataTraces.size(), 5u);

  const struct {
    const char* name;
    const char* unit;
    int stretch;
    bool showsOnset, showsThreshold;
    int scoreTrace, partnerTrace;
  } traces[] = {{"EMG1", "", 1, false, false, -1, -1},
                {"Marker", "[]", 1, false, false, -1, -1},
                {"EMG (f)", "[mV]", 1, true, false, 4, 3},
                {"EMG (f,r)", "[mV]", 1, false, true, 4, 2},
                {"EMG (f,r,s)", "[mV]", 4, false, false, -1, -1}};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& want = traces[i];
    const vornaData::vornaDataTrace& t = trace(i);
    SCOPED_TRACE(want.name);
    EXPECT_EQ(t.Name.toQString(), QString::fromLatin1(want.name));
    EXPECT_EQ(t.Unit.toQString(), QString::fromLatin1(want.unit));
    EXPECT_EQ(t.CurveMode, want.stretch);
    EXPECT_EQ(t.ShowStartleResponse, want.showsOnset);
    EXPECT_EQ(t.ShowStartleWindow, want.showsThreshold);
    EXPECT_EQ(t.StartleTraceIndex, want.scoreTrace);
    EXPECT_EQ(t.StartleTraceIndexB, want.partnerTrace);
    EXPECT_EQ(t.SampleRate, 1000.0);
    EXPECT_EQ(t.Data.n_elem, emg.n_elem);
    EXPECT_EQ(t.NumberOfSamples, static_cast<double>(emg.n_elem));
    EXPECT_TRUE(vornaTest::allClose(t.DataCalc, t.Data, vornaTest::absTol(0.0)));
    EXPECT_EQ(t.Visible, i != 0); // the recorded EMG leaves the graphics view
  }
  EXPECT_TRUE(vornaTest::allClose(trace(0).Data, emg, vornaTest::absTol(0.0)));

  // 21 samples of 1.0 from trunc(t fs); the pulse of the last trial is cut at the end.
  const arma::vec& marker = trace(1).Data;
  EXPECT_EQ(marker(1999), 0.0);
  EXPECT_TRUE(arma::all(marker.subvec(2000, 2020) == 1.0));
  EXPECT_EQ(marker(2021), 0.0);
  EXPECT_TRUE(arma::all(marker.tail(8) == 1.0));
  EXPECT_EQ(marker(marker.n_elem - 9), 0.0);
  double pulses = 0.0;
  for (const double t : options.onsets)
    pulses += std::min(19999.0, std::trunc((t + 0.02) * 1000.0)) - std::trunc(t * 1000.0) + 1.0;
  EXPECT_EQ(arma::accu(marker), pulses);

  // Low-pass skipped at 1000 Hz (500 is not above 520); high-pass, notch; rectified, then the
  // first-order 100 Hz Butterworth or the smoothing low-pass.
  const arma::vec f = filtered(ref::kStopBand50B, ref::kStopBand50A,
                               filtered(ref::kHighPass28B, ref::kHighPass28A, emg));
  EXPECT_TRUE(vornaTest::allClose(trace(2).Data, f, vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(trace(3).Data,
                                  filtered(ref::kLowPass100B, ref::kLowPass100A, arma::abs(f)),
                                  vornaTest::absTol(1e-9)));
  EXPECT_TRUE(vornaTest::allClose(trace(4).Data,
                                  filtered(ref::kLowPass15B, ref::kLowPass15A, arma::abs(f)),
                                  vornaTest::absTol(1e-12)));

  // The filter lines name the edges the designs meet (the pass edges the settings give), not
  // their stop edges; the last trial, stored invalid, is named with why. The stored designs cut
  // off at their stop edges, short of the attenuation their settings ask: the log says so.
  const QStringList lines{
      QStringLiteral("preparing data traces ... "),
      QStringLiteral("30hz highpass: the design misses what was asked: stop edge 28 Hz is at -3.0 "
                     "dB, 22.0 dB short of the 25.0 dB asked."),
      QStringLiteral("49-51hz stopband: the design misses what was asked: stop edge 49.5 Hz is at "
                     "-3.0 dB, 22.0 dB short of the 25.0 dB asked; stop edge 50.5 Hz is at -18.8 "
                     "dB, 6.2 dB short of the 25.0 dB asked."),
      QStringLiteral("13hz lowpass: the design misses what was asked: stop edge 15.9 Hz is at -3.0 "
                     "dB, 2.0 dB short of the 5.0 dB asked."),
      QStringLiteral("filtering highpass 30Hz..."),
      QStringLiteral("filtering notch 50Hz (49-51Hz)..."),
      QStringLiteral("rectifying ..."),
      QStringLiteral("filtering lowpass 13Hz..."),
      QStringLiteral("initializing scoring windows ..."),
      QStringLiteral("<span style=\"color:#ff0000\">## probe 6 of \"startle\" in the timing file  "
                     "at 19.9922 s is stored as invalid, without amplitudes: its response window "
                     "(20.0122 to 20.1622 s) ends after the recording's end at 20 s (trial index "
                     "5).<br></span>")};
  EXPECT_EQ(log(), lines);

  // Responders peak inside their bursts, the onset before the peak; the burst sizes keep their
  // order; the last trial's response window runs past the recording.
  const auto& scores = trace(4).StartleTrials;
  ASSERT_EQ(scores.size(), 6u);
  const auto v = [&](std::size_t i, StartleScore s) {
    return QVornaDataProcessing::startleValue(scores[i], s);
  };
  for (const std::size_t i : {0u, 2u, 3u, 4u}) {
    SCOPED_TRACE(i);
    const double t = options.onsets[i];
    EXPECT_GT(v(i, StartleScore::ResponseLatency), t + options.latencyS);
    EXPECT_LT(v(i, StartleScore::ResponseLatency), t + options.latencyS + options.durationS);
    EXPECT_GE(v(i, StartleScore::OnsetLatency), t + 0.02);
    EXPECT_LE(v(i, StartleScore::OnsetLatency), v(i, StartleScore::ResponseLatency));
    EXPECT_GT(v(i, StartleScore::ResponseAmplitude), v(i, StartleScore::ResponseThresholdLevel));
    EXPECT_FALSE(QVornaDataProcessing::startleFlag(scores[i], StartleScore::IsInvalid));
  }
  EXPECT_GT(v(2, StartleScore::ResponseAmplitude), v(4, StartleScore::ResponseAmplitude));
  EXPECT_GT(v(4, StartleScore::ResponseAmplitude), v(0, StartleScore::ResponseAmplitude));
  EXPECT_GT(v(0, StartleScore::ResponseAmplitude), v(3, StartleScore::ResponseAmplitude));
  EXPECT_GT(v(3, StartleScore::ResponseAmplitude), 5.0 * v(1, StartleScore::ResponseAmplitude));
  EXPECT_TRUE(QVornaDataProcessing::startleFlag(scores[5], StartleScore::IsInvalid));
  EXPECT_EQ(trace(4).StartleTrialsOriginal.size(), 6u);
}

TEST_F(StartleDriver, TheLowPassRunsFirstWhenHalfTheRateExceedsItsStopEdge) {
  options.sampleRate = 2000.0;
  emg = vornaTest::makeSyntheticEmg(options);
  ref::putEmg(doc, emg, options.sampleRate);
  ASSERT_EQ(stage(0), QString());
  EXPECT_EQ(log().filter(QStringLiteral("filtering ")).mid(0, 3),
            (QStringList{QStringLiteral("filtering lowpass 500Hz..."),
                         QStringLiteral("filtering highpass 30Hz..."),
                         QStringLiteral("filtering notch 50Hz (49-51Hz)...")}));
  const arma::vec f =
      filtered(ref::kStopBand50B, ref::kStopBand50A,
               filtered(ref::kHighPass28B, ref::kHighPass28A,
                        filtered(ref::kLowPass520At2000B, ref::kLowPass520At2000A, emg)));
  EXPECT_TRUE(vornaTest::allClose(trace(2).Data, f, vornaTest::absTol(1e-12)));
}

// Designs stored on the page at its 1000 Hz filter an EMG of another rate as the other pages'
// filters do: each is designed anew at the EMG's rate from its settings and the log says so with
// both rates; one whose edges the EMG's rate cannot hold refuses the stage naming both rates,
// before any trace changes.
TEST_F(StartleDriver, ADesignStoredAtAnotherRateIsMadeAnewAtTheEmgsRateOrRefused) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def = QVornaData::QVornaDef();
  def.STARTLE_MarkerTag = QStringLiteral("startle");
  const QString group = QStringLiteral("STARTLE");
  const QStringList kinds{QStringLiteral("HighPass"), QStringLiteral("StopBand"),
                          QStringLiteral("LowPass2")};
  for (const QString& kind : kinds)
    ASSERT_TRUE(vornaTest::storePageDesign(def, group, kind, 1000.0).error.isEmpty());
  // The low-pass (stop edge 520 Hz) cannot be designed at 1000 Hz: never designed, it is
  // designed from its settings at the EMG's rate.
  options.sampleRate = 2000.0;
  emg = vornaTest::makeSyntheticEmg(options);
  ref::putEmg(doc, emg, options.sampleRate);
  ASSERT_EQ(stage(0), QString()) << log().join('\n').toStdString();

  const auto at2000 = [&](const char* kind) {
    const QVornaDialogs::AppliedFilter made = QVornaDialogs::settingsDesign(
        QVornaDialogs::readStoredFilter(def, group, QLatin1String(kind)), 2000.0);
    EXPECT_TRUE(made.error.isEmpty()) << made.error.toStdString();
    return made.design;
  };
  const QStringList notes =
      log().filter(QStringLiteral("was designed at 1000 Hz; the data are sampled at 2000 Hz: "
                                  "designed anew at 2000 Hz with the same edges"));
  ASSERT_EQ(notes.size(), 3) << log().join('\n').toStdString();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(notes[i].endsWith(
        (QStringLiteral(" as ") + at2000(kinds[i].toLatin1().constData()).typeStr + u'.')
            .toHtmlEscaped()))
        << notes[i].toStdString();
  const arma::vec f =
      at2000("StopBand").filtered(at2000("HighPass").filtered(at2000("LowPass").filtered(emg)));
  EXPECT_TRUE(vornaTest::allClose(trace(2).Data, f, vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(trace(4).Data, at2000("LowPass2").filtered(arma::abs(f)),
                                  vornaTest::absTol(1e-12)));

  // At 100 Hz the notch's pass edge 51 Hz lies above the Nyquist frequency.
  options.sampleRate = 100.0;
  ref::putEmg(doc, vornaTest::makeSyntheticEmg(options), options.sampleRate);
  channel.logLines.clear();
  const QString refused = stage(0);
  EXPECT_TRUE(refused.startsWith(QStringLiteral("The stored band-stop filter (")))
      << refused.toStdString();
  EXPECT_TRUE(refused.contains(QStringLiteral(
      "was designed at 1000 Hz and cannot be applied to data sampled at 100 Hz, nor designed "
      "anew at 100 Hz: its edge 51 Hz does not lie between 0 Hz and the Nyquist frequency 50 Hz")))
      << refused.toStdString();
  EXPECT_TRUE(refused.contains(QStringLiteral("\"3. filter stopband center frequency [Hz]:\"")))
      << refused.toStdString();
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
}

// Every probe without amplitudes is named in the log by its place in the timing file, with why:
// one whose window reaches out of the recording is stored invalid, one that starts outside it is
// left out; the probes between keep their places and are not named.
TEST_F(StartleDriver, EachProbeLeftOutOrStoredInvalidIsNamedWithWhy) {
  // 20 s of EMG: 0.02 s (baseline before the start), 25 s (past the end), 2 s and 5 s (whole),
  // 19.9 s (response window past the end).
  ref::putTrials(doc, "startle", {0.02, 25.0, 2.0, 5.0, 19.9});
  doc.timingSet.filePath = vornaIo::vornaString(QStringLiteral("/data/ABC00702.t"));
  ASSERT_EQ(stage(0), QString());
  const QString where = QStringLiteral("of \"startle\" in the timing file /data/ABC00702.t");
  const QStringList named = log().filter(QStringLiteral("## probe"));
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">## ");
  const QString end = QStringLiteral("<br></span>");
  EXPECT_EQ(named,
            (QStringList{red + QStringLiteral("probe 2 ") + where +
                             QStringLiteral(" starts at 25 s, outside the recording (0 to 20 s): "
                                            "left out, nothing is stored for it (trial index 1).") +
                             end,
                         red + QStringLiteral("probe 1 ") + where +
                             QStringLiteral(" at 0.02 s is stored as invalid, without amplitudes: "
                                            "its baseline window (-0.03 to 0.02 s) starts before "
                                            "the recording (trial index 0).") +
                             end,
                         red + QStringLiteral("probe 5 ") + where +
                             QStringLiteral(" at 19.9 s is stored as invalid, without amplitudes: "
                                            "its response window (19.92 to 20.07 s) ends after "
                                            "the recording's end at 20 s (trial index 4).") +
                             end}))
      << log().join('\n').toStdString();
  const auto& scores = trace(4).StartleTrials;
  ASSERT_EQ(scores.size(), 4u);
  const bool invalid[] = {true, false, false, true};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(QVornaDataProcessing::startleFlag(scores[i], StartleScore::IsInvalid), invalid[i])
        << i;
  EXPECT_EQ(doc.startleProbeIndices, (std::vector<int>{0, 2, 3, 4}));
}

// A filter group without a usable design (never designed, or coefficients that describe no
// filter) is designed from its settings at the EMG's rate and the log says so; when its settings
// cannot be designed either, the stage ends before any trace changes, naming the reason and the
// study dialog's row to design it with.
TEST_F(StartleDriver, AFilterGroupWithoutADesignIsDesignedFromItsSettingsOrEndsTheStage) {
  options.sampleRate = 2000.0; // the low-pass group is in use too
  emg = vornaTest::makeSyntheticEmg(options);
  const struct {
    QString QVornaData::QVornaDef::*num;
    QString QVornaData::QVornaDef::*den;
    int QVornaData::QVornaDef::*order;
    const char* kind; // as the log names it
    const char* name; // the filter and the study dialog's row of its design button
    const char* row;
  } groups[] = {
      {&QVornaData::QVornaDef::STARTLE_FilterLowPassNum,
       &QVornaData::QVornaDef::STARTLE_FilterLowPassDen,
       &QVornaData::QVornaDef::STARTLE_FilterLowPassOrder, "lowpass", "low-pass",
       "1. filter lowpass (if required) cutoff [Hz]:"},
      {&QVornaData::QVornaDef::STARTLE_FilterHighPassNum,
       &QVornaData::QVornaDef::STARTLE_FilterHighPassDen,
       &QVornaData::QVornaDef::STARTLE_FilterHighPassOrder, "highpass", "high-pass",
       "2. filter highpass cutoff [Hz]:"},
      {&QVornaData::QVornaDef::STARTLE_FilterStopBandNum,
       &QVornaData::QVornaDef::STARTLE_FilterStopBandDen,
       &QVornaData::QVornaDef::STARTLE_FilterStopBandOrder, "stopband", "band-stop",
       "3. filter stopband center frequency [Hz]:"},
      {&QVornaData::QVornaDef::STARTLE_FilterLowPass2Num,
       &QVornaData::QVornaDef::STARTLE_FilterLowPass2Den,
       &QVornaData::QVornaDef::STARTLE_FilterLowPass2Order, "lowpass2", "low-pass",
       "5. smoothing (lowpass) cutoff [Hz]:"},
  };
  const struct {
    const char* name;
    QString num, den;
  } defects[] = {{"never designed", QStringLiteral("INVALID"), QStringLiteral("INVALID")},
                 {"empty denominator", QStringLiteral("1 1"), QStringLiteral("  ")},
                 {"a(0) = 0", QStringLiteral("1 1"), QStringLiteral("0 1")}};
  // A word that is no number is no 0: the stage is refused naming the setting that holds it.
  const struct {
    const char* name;
    QString num, den;
    const char* part;
    const char* word;
  } garbled[] = {{"a(0) a word that is no number", QStringLiteral("1"), QStringLiteral("x 1"),
                  "denominator", "x"},
                 {"a numerator word with a comma", QStringLiteral("0,5 0.5"), QStringLiteral("1"),
                  "numerator", "0,5"}};
  // Stage 0 with one group's texts replaced: refused, the EMG alone and unchanged.
  const auto refusedWith = [&](const auto& g, const QString& num, const QString& den) {
    ref::putEmg(doc, emg, options.sampleRate);
    ref::storeFilters(thread.studyDefinition);
    thread.studyDefinition.*g.num = num;
    thread.studyDefinition.*g.den = den;
    const QString refusal = stage(0);
    EXPECT_EQ(dataSet().dataTraces.size(), 1u);
    EXPECT_TRUE(vornaTest::allClose(trace(0).Data, emg, vornaTest::absTol(0.0)));
    return refusal;
  };
  const char* const storedNames[] = {"low-pass", "high-pass", "band-stop", "smoothing low-pass"};
  for (std::size_t i = 0; i < std::size(groups); ++i) {
    for (const auto& d : garbled) {
      SCOPED_TRACE(std::string(groups[i].name) + ": " + d.name);
      EXPECT_EQ(
          refusedWith(groups[i], d.num, d.den),
          QStringLiteral("the stored %1 %2 of STARTLE holds \"%3\", not a number: design "
                         "the filter again")
              .arg(QLatin1String(storedNames[i]), QLatin1String(d.part), QLatin1String(d.word)));
    }
  }
  for (const auto& g : groups) {
    for (const auto& d : defects) {
      SCOPED_TRACE(std::string(g.name) + ": " + d.name);
      ref::putEmg(doc, emg, options.sampleRate);
      ref::storeFilters(thread.studyDefinition);
      thread.studyDefinition.*g.num = d.num;
      thread.studyDefinition.*g.den = d.den;
      channel.logLines.clear();
      EXPECT_EQ(stage(0), QString());
      EXPECT_EQ(dataSet().dataTraces.size(), 5u);
      EXPECT_EQ(log().filter(QStringLiteral("filter has no coefficients")).size(), 1)
          << log().join(u'\n').toStdString();
      EXPECT_EQ(log()
                    .filter(QStringLiteral("STARTLE ") + QLatin1String(g.kind) +
                            QStringLiteral(" filter has no coefficients: designed from its "
                                           "settings at 2000 Hz ("))
                    .size(),
                1);

      // Settings no design takes: the stage ends and the EMG stays as it was.
      ref::putEmg(doc, emg, options.sampleRate);
      const int order = thread.studyDefinition.*g.order;
      thread.studyDefinition.*g.order = 0;
      EXPECT_EQ(stage(0), QStringLiteral("Startle filters not fully configured: The ") +
                              QLatin1String(g.name) +
                              QStringLiteral(" filter has no design and cannot be designed from "
                                             "its settings at 2000 Hz: its order 0 is outside 1 "
                                             "... 80. Design it under Settings > Configure study "
                                             "> STARTLE, group \"Preprocessing\", with the "
                                             "\"configure details\" button of \"") +
                              QLatin1String(g.row) +
                              QStringLiteral("\", then press Apply or Ok and start the analysis "
                                             "again."));
      EXPECT_EQ(dataSet().dataTraces.size(), 1u);
      EXPECT_TRUE(vornaTest::allClose(trace(0).Data, emg, vornaTest::absTol(0.0)));
      thread.studyDefinition.*g.order = order;
    }
  }
  // A new study's filters: at its analysis rate of 1000 Hz the three that run are designed from
  // their settings, each said in the log.
  {
    const QVornaData::QVornaDef defaults;
    options.sampleRate = defaults.STARTLE_AnalysisSamplingRate;
    ref::putEmg(doc, vornaTest::makeSyntheticEmg(options), options.sampleRate);
    for (const auto& g : groups) {
      thread.studyDefinition.*g.num = defaults.*g.num;
      thread.studyDefinition.*g.den = defaults.*g.den;
    }
    channel.logLines.clear();
    EXPECT_EQ(stage(0), QString());
    QStringList designed;
    for (const QString& line : log())
      if (line.contains(QStringLiteral("filter has no coefficients")))
        designed << line.section(QLatin1Char(' '), 0, 1);
    EXPECT_EQ(designed, (QStringList{"STARTLE highpass", "STARTLE stopband", "STARTLE lowpass2"}));
    EXPECT_EQ(dataSet().dataTraces.size(), 5u);
  }

  // At 1000 Hz the low-pass does not run, so its group is not looked at.
  options.sampleRate = 1000.0;
  ref::putEmg(doc, vornaTest::makeSyntheticEmg(options), options.sampleRate);
  ref::storeFilters(thread.studyDefinition);
  thread.studyDefinition.STARTLE_FilterLowPassNum = QStringLiteral("INVALID");
  EXPECT_EQ(stage(0), QString());

  // At 200 Hz and below there is no 100 Hz low-pass for the onset detection.
  options.sampleRate = 200.0;
  ref::putEmg(doc, vornaTest::makeSyntheticEmg(options), options.sampleRate);
  EXPECT_EQ(stage(0), QStringLiteral("the EMG sampled at 200 Hz cannot be low-passed at 100 Hz: "
                                     "the sampling rate must exceed 200 Hz."));
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
}

// The study dialog's "configure details" of the notch, confirmed without an edit, designs a new
// study's edges (pass 49/51 Hz, stop 49.5/50.5 Hz) as scipy does: the mains frequency its page
// names is damped by at least the stop attenuation asked, and the run logs that same centre.
TEST_F(StartleDriver, ANotchConfirmedWithoutAnEditRunsAtTheCentreShown) {
  vornaTest::ScopedMemoryStore secrets;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QVornaData::QVornaDef def = thread.studyDefinition;
  def.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  QVornaDialogs::QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), def);
  ASSERT_EQ(dialog.STARTLEAnalysisSamplingRateSpin->value(), 1000);
  vornaTest::ModalAnswerer ok(QStringLiteral("QVornaFilterConfig"), [](QWidget& w) {
    auto& design = static_cast<QVornaDialogs::QVornaFiltConfigDialog&>(w);
    const bool designed = QTest::qWaitFor([&] { return design.ui.okButton->isEnabled(); }, 5000);
    QTest::mouseClick(designed ? design.ui.okButton : design.ui.cancelButton, Qt::LeftButton);
  });
  dialog.OnSTARTLEStopbandDetailsButton();
  ASSERT_EQ(ok.answered, 1);
  EXPECT_EQ(dialog.STARTLE_StopBandFPass->text().toStdString(), "FPass: 49/51");
  EXPECT_EQ(dialog.STARTLE_StopBandFStop->text().toStdString(), "FStop: 49.5/50.5");
  EXPECT_EQ(dialog.STARTLEStopbandCenterCombo->currentText().toStdString(), "50");
  ASSERT_TRUE(dialog.applyToDefinition());
  thread.studyDefinition = dialog.workingDefinition;
  const QVornaData::QVornaDef& stored = thread.studyDefinition;
  const auto numbers = [](const QString& text) {
    std::vector<double> v;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      v.push_back(word.toDouble());
    return arma::vec(v);
  };
  const arma::vec b = numbers(stored.STARTLE_FilterStopBandNum);
  const arma::vec a = numbers(stored.STARTLE_FilterStopBandDen);
  EXPECT_TRUE(vornaTest::allClose(b, arma::vec(ref::kDefaultNotchB), vornaTest::absTol(1e-9)));
  EXPECT_TRUE(vornaTest::allClose(a, arma::vec(ref::kDefaultNotchA), vornaTest::absTol(1e-9)));
  EXPECT_TRUE(vornaTest::allClose(numbers(stored.STARTLE_FilterStopBandWn),
                                  arma::vec(ref::kDefaultNotchWn), vornaTest::absTol(1e-12)));
  // |H| at 50 Hz of the stored coefficients: z = exp(-j 2 pi 50 / 1000) in powers of z^-1.
  const auto damping = [&](double hz) {
    std::complex<double> num = 0.0, den = 0.0;
    for (arma::uword k = 0; k < b.n_elem; ++k)
      num += b(k) * std::polar(1.0, -2.0 * arma::datum::pi * hz / 1000.0 * double(k));
    for (arma::uword k = 0; k < a.n_elem; ++k)
      den += a(k) * std::polar(1.0, -2.0 * arma::datum::pi * hz / 1000.0 * double(k));
    return -20.0 * std::log10(std::abs(num / den));
  };
  EXPECT_GE(damping(50.0), double(stored.STARTLE_FilterStopBandRStop));
  EXPECT_NEAR(damping(50.0), ref::kDefaultNotchDampingDb[1], 0.5);
  ASSERT_EQ(stage(0), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("filtering notch 50Hz (49-51Hz)...")))
      << log().join('\n').toStdString();
}

// A new study's four filters at an EMG rate equal to its analysis rate: designed with each
// "configure details" button confirmed without an edit, or never designed (each designed from
// its settings at the run), the stage gives the same filtered EMG and the same scores, to the
// last bit.
TEST_F(StartleDriver, FiltersDesignedOnThePageOrNeverGiveTheSameScores) {
  vornaTest::ScopedMemoryStore secrets;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  options.sampleRate = 2000.0; // the low-pass runs too
  emg = vornaTest::makeSyntheticEmg(options);
  QVornaData::QVornaDef fresh;
  fresh.STARTLE_MarkerTag = QStringLiteral("startle");
  fresh.STARTLE_AnalysisSamplingRate = 2000;
  fresh.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));

  struct Run {
    std::vector<arma::vec> traces;
    std::vector<vornaData::vornaStartleTrial> scores;
    QStringList designed; // the log's lines of designs made at the run
  };
  const auto run = [&](const QVornaData::QVornaDef& def) {
    Run r;
    thread.studyDefinition = def;
    ref::putEmg(doc, emg, options.sampleRate);
    channel.logLines.clear();
    EXPECT_EQ(stage(0), QString());
    for (std::size_t i = 0; i < dataSet().dataTraces.size(); ++i)
      r.traces.push_back(trace(i).Data);
    if (dataSet().dataTraces.size() == 5u)
      r.scores = trace(4).StartleTrials;
    r.designed = log().filter(QStringLiteral("filter has no coefficients"));
    return r;
  };
  const Run never = run(fresh);
  EXPECT_EQ(never.designed.size(), 4) << never.designed.join(u'\n').toStdString();

  QVornaDialogs::QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), fresh);
  vornaTest::ModalAnswerer ok([](QWidget& w) {
    auto* design = qobject_cast<QVornaDialogs::QVornaFiltConfigDialog*>(&w);
    if (!design)
      return;
    const bool designed = QTest::qWaitFor([&] { return design->ui.okButton->isEnabled(); }, 5000);
    QTest::mouseClick(designed ? design->ui.okButton : design->ui.cancelButton, Qt::LeftButton);
  });
  ok.start();
  dialog.OnSTARTLELowpass1DetailsButton();
  dialog.OnSTARTLEHighpassDetailsButton();
  dialog.OnSTARTLEStopbandDetailsButton();
  dialog.OnSTARTLELowpass2DetailsButton();
  ASSERT_EQ(ok.answered, 4);
  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaData::QVornaDef& designed = dialog.workingDefinition;
  for (const QString* num :
       {&designed.STARTLE_FilterLowPassNum, &designed.STARTLE_FilterHighPassNum,
        &designed.STARTLE_FilterStopBandNum, &designed.STARTLE_FilterLowPass2Num})
    ASSERT_NE(*num, QStringLiteral("INVALID"));
  const Run onThePage = run(designed);
  EXPECT_TRUE(onThePage.designed.isEmpty()) << onThePage.designed.join(u'\n').toStdString();

  ASSERT_EQ(never.traces.size(), 5u);
  ASSERT_EQ(onThePage.traces.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(vornaTest::allClose(never.traces[i], onThePage.traces[i], vornaTest::absTol(0.0)))
        << "trace " << i;
  ASSERT_EQ(never.scores.size(), options.onsets.size());
  ASSERT_EQ(onThePage.scores.size(), never.scores.size());
  for (std::size_t i = 0; i < never.scores.size(); ++i) {
    SCOPED_TRACE(i);
    const vornaData::vornaStartleTrial& x = never.scores[i];
    const vornaData::vornaStartleTrial& y = onThePage.scores[i];
    for (std::size_t k = 0; k < x.StartleValues.size(); ++k)
      EXPECT_TRUE(vornaTest::sameValue(x.StartleValues[k], y.StartleValues[k])) << k;
    EXPECT_TRUE(vornaTest::sameValue(x.StartleReservedA, y.StartleReservedA));
    EXPECT_TRUE(vornaTest::sameValue(x.StartleReservedB, y.StartleReservedB));
    EXPECT_EQ(x.StartleFlag, y.StartleFlag);
    EXPECT_EQ(x.StartleNumber, y.StartleNumber);
  }
}

// A tag the timing definition does not hold is refused with the tags it holds and where the
// STARTLE analysis's tag is set, by the scoring stage and the save alike; the unset tag of the
// study's defaults reads the marker analysis's "default" where the file holds it. An empty tag the
// file holds scores nothing.
TEST_F(StartleDriver, AMissingMarkerTagIsNamedWithTheTagsHeldAndWhereItIsSet) {
  const QString where = QStringLiteral(" The tag of the STARTLE analysis is set under Settings > "
                                       "Configure study > STARTLE, \"Trial definition\", "
                                       "\"tag:\".");
  const auto refusal = [&](const QString& tag, const QString& holds) {
    return QStringLiteral("Specified MARKER tag (") + tag +
           QStringLiteral(") could not be found in the timing definition... ") + holds + where;
  };
  const struct {
    QString tag;
    QString message;
  } cases[] = {
      {QStringLiteral("INVALID"),
       refusal(QString(), QStringLiteral("The timing definition holds the tag \"startle\"."))},
      {QStringLiteral("probe"),
       refusal(QStringLiteral("probe"),
               QStringLiteral("The timing definition holds the tag \"startle\"."))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag.toStdString());
    thread.studyDefinition.STARTLE_MarkerTag = c.tag;
    EXPECT_EQ(stage(0), c.message);
    EXPECT_EQ(dataSet().dataTraces.size(), 1u);
  }
  // The marker analysis's file beside the recording, read with the study's defaults.
  const QString file = QStringLiteral("/study/ABC00101.t");
  {
    QMutexLocker lock(&doc.documentMutex);
    doc.timingSet.conditions["default"] = doc.timingSet.conditions["startle"];
    doc.timingSet.filePath = vornaIo::vornaString(file);
  }
  thread.studyDefinition.STARTLE_MarkerTag = QString();
  EXPECT_EQ(stage(0), QString());
  EXPECT_EQ(trace(4).StartleTrials.size(), options.onsets.size());
  doc.clearDataSets();
  ref::putEmg(doc, emg, options.sampleRate);
  // The save of trials scored under a tag that is no longer the study's.
  thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("default");
  ASSERT_EQ(stage(0), QString());
  thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("cues");
  EXPECT_EQ(stage(1), refusal(QStringLiteral("cues"), QStringLiteral("The timing file ") + file +
                                                          QStringLiteral(" holds the tags "
                                                                         "\"default\", "
                                                                         "\"startle\".")));
  doc.clearDataSets();
  ref::putEmg(doc, emg, options.sampleRate);
  {
    QMutexLocker lock(&doc.documentMutex);
    doc.timingSet = vornaFileTypes::vornaTimingSet();
  }
  thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("startle");
  EXPECT_EQ(stage(0), refusal(QStringLiteral("startle"),
                              QStringLiteral("The timing definition holds no tag.")));

  thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("probe");
  ref::putTrials(doc, "probe", {});
  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(dataSet().dataTraces.size(), 5u);
  EXPECT_TRUE(trace(4).StartleTrials.empty());
  EXPECT_EQ(arma::accu(trace(1).Data), 0.0);
}

// The study's tag unset (a new study's "INVALID", or emptied in the study dialog): the trials are
// the marker analysis's list "default", of which the stretches of code 0 between the markers are
// no probes; a list of the empty name (a hand-made file) is taken whole, and a tag that is set
// takes its list whole, "default" too. The list left in the document is the one scored.
TEST_F(StartleDriver, AnUnsetTagScoresTheMarkedSegmentsOfTheMarkerAnalysissList) {
  // The marker analysis's list: each probe (codes 1 and 2) and the stretch of code 0 after it.
  std::vector<double> marker;
  std::vector<int> codes;
  for (std::size_t k = 0; k < options.onsets.size(); ++k) {
    marker.insert(marker.end(), {options.onsets[k], options.onsets[k] + 0.05});
    codes.insert(codes.end(), {1 + static_cast<int>(k % 2), 0});
  }
  const std::vector<double> odd = {options.onsets[1], options.onsets[3]};
  // The last stretch starts after the EMG's end: left out of a run that takes them.
  const std::vector<double> inRecording(marker.begin(), marker.end() - 1);
  const struct {
    const char* tag;
    bool emptyNamedList;      // the timing also holds a list of the empty name: `odd`
    std::vector<double> want; // the onsets scored
    const char* logged;       // a log line's words, or nullptr for none about the tag
  } cases[] = {
      {"INVALID", false, options.onsets, "no STARTLE marker tag is set: the 6 marked segments"},
      {"", false, options.onsets, "its 6 stretches of code 0 between them are left out."},
      {"default", false, inRecording, nullptr},
      {"INVALID", true, odd, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.tag << (c.emptyNamedList ? "\", empty list" : "\""));
    doc.clearDataSets();
    ref::putEmg(doc, emg, options.sampleRate);
    {
      QMutexLocker lock(&doc.documentMutex);
      doc.timingSet = vornaFileTypes::vornaTimingSet();
    }
    ref::putTrials(doc, "startle", options.onsets);
    ref::putTrials(doc, "default", marker, codes);
    if (c.emptyNamedList)
      ref::putTrials(doc, "", odd);
    thread.studyDefinition.STARTLE_MarkerTag = QString::fromLatin1(c.tag);
    channel.logLines.clear();
    ASSERT_EQ(stage(0), QString());
    const auto& trials = trace(4).StartleTrials;
    ASSERT_EQ(trials.size(), c.want.size());
    for (std::size_t k = 0; k < trials.size(); ++k)
      EXPECT_EQ(startleValue(trials[k], StartleScore::StartleOnset), c.want[k]) << k;
    const QStringList told = log().filter(QStringLiteral("no STARTLE marker tag is set"));
    if (c.logged) {
      ASSERT_EQ(told.size(), 1) << log().join(u'\n').toStdString();
      EXPECT_TRUE(told.front().contains(QLatin1String(c.logged))) << told.front().toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
    const StartleTrialList list =
        startleTrialList(thread.studyDefinition.STARTLE_MarkerTag, doc.timingSet);
    QMutexLocker lock(&doc.documentMutex);
    EXPECT_EQ(doc.timingSet.conditions[list.tag.toStdString()].size(), c.want.size());
  }
}

TEST_F(StartleDriver, TheCursorBracketsTheStageAndAStopBetweenFiltersEndsIt) {
  queue.batchRunning = false;
  ASSERT_EQ(stage(0), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "EndWaitCursor"}));
  EXPECT_FALSE(stopped);

  // The stop is seen after the notch: the smoothing and scoring do not run, the cursor is left
  // to the run loop's stop path.
  ref::putEmg(doc, emg, options.sampleRate);
  responder.tasks.clear();
  channel.logLines.clear();
  vornaTest::StopAtProgress stop(thread, channel, 2);
  EXPECT_EQ(stage(0), QString());
  stop.release();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(stop.seen(), 2);
  EXPECT_EQ(responder.tasks, QStringList{"InitWaitCursor"});
  EXPECT_FALSE(log().contains(QStringLiteral("initializing scoring windows ...")));
  EXPECT_TRUE(trace(4).StartleTrials.empty());
}

} // namespace
