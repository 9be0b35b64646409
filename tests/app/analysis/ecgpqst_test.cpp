// ECG stage 2: beats averaged by IBI range and the P, Q, S and T marks of every beat, measured
// against the synthetic ECG's known positions and against hand-built beats for the fallbacks.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "syntheticecg.h"
#include "taskresponder.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Event lists of the ECG trace after the stage, by what they hold.
enum List { RList = 0, POnset, QOnset, S, TPeak, Baseline, TOffset };

class EcgPqst : public ::testing::Test {
public:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    doc.dataSets.append(new vornaData::vornaDataSet);
    // Predefined settings unless a test asks for the dialog.
    thread.studyDefinition.ECG_PQSTPromptForSettingsStatus = false;
  }

  vornaData::vornaDataSet& ds() { return *doc.dataSets[0]; }
  vornaData::vornaDataTrace& trace(int i) { return *ds().dataTraces[static_cast<size_t>(i)]; }

  // The data set as stage 1 leaves it: the ECG with its R list, and the RR trace of the R times
  // (seconds) with the IBIs in ms, NaN for the last beat.
  void load(const arma::vec& x, double fs, const std::vector<double>& rTimes) {
    auto* ecg = new vornaData::vornaDataTrace;
    ecg->Name = vornaIo::vornaString("ECG");
    ecg->SampleRate = fs;
    ecg->Data = x;
    ecg->DataCalc = x;
    ecg->NumberOfSamples = static_cast<double>(x.n_elem);
    ecg->EventLists.resize(1);
    ecg->EventLists[0].LinkedTraceIndex = 1;
    ecg->EventLists[0].Active = true;
    auto* rr = new vornaData::vornaDataTrace;
    rr->Name = vornaIo::vornaString("RR interval");
    rr->Equidistant = false;
    rr->Editable = true;
    rr->Time = arma::vec(rTimes);
    rr->Data = arma::vec(rTimes.size());
    for (size_t k = 0; k < rTimes.size(); ++k) {
      vornaData::vornaEvent e;
      e.EventTime = rTimes[k];
      ecg->EventLists[0].Events.push_back(e);
      rr->Data(k) = k + 1 < rTimes.size() ? (rTimes[k + 1] - rTimes[k]) * 1000.0 : kNaN;
    }
    rr->DataCalc = rr->Data;
    for (vornaData::vornaDataTrace* t : ds().dataTraces)
      delete t;
    ds().traceRoles.clear();
    ds().dataTraces = {ecg, rr};
  }
  // The synthetic ECG with its R waves on the highest sample near each, as the R-wave
  // detection finds them.
  void load(const vornaTest::SyntheticEcg& e) {
    std::vector<double> times;
    for (int r : e.rSamples()) {
      const auto from = static_cast<arma::uword>(r - 2);
      times.push_back(static_cast<double>(from + e.samples.subvec(from, from + 4).index_max()) /
                      e.sampleRate);
    }
    load(e.samples, e.sampleRate, times);
  }

  QString run() {
    bool stopped = false;
    const QString result = thread.detectPqstWaves(&stopped);
    EXPECT_FALSE(stopped);
    return result;
  }
  double eventTime(int list, int beat) {
    return trace(0)
        .EventLists[static_cast<size_t>(list)]
        .Events[static_cast<size_t>(beat)]
        .EventTime;
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
};

// The bends of x'' and the steepest T descent that the marks rest on are faint: noise of a few
// tenths of a microvolt already moves them (the engine's input is low-pass filtered).
vornaTest::SyntheticEcg syntheticBeats(int beats, double sampleRate = 400.0,
                                       double noiseMv = 0.0002) {
  vornaTest::SyntheticEcgOptions o;
  o.sampleRate = sampleRate;
  o.ibisMs = vornaTest::randomIbis(beats - 1, 640.0, 1300.0, 80.0, 11);
  o.noiseMv = noiseMv;
  o.seed = 5;
  return vornaTest::makeSyntheticEcg(o);
}

TEST_F(EcgPqst, MarksLieWithinTenMillisecondsOfTheSyntheticEcg) {
  const auto e = syntheticBeats(80);
  load(e);
  ASSERT_EQ(run(), QString());
  const int n = static_cast<int>(e.rPeak.size());
  ASSERT_EQ(trace(0).EventLists.size(), 7u);
  ASSERT_EQ(ds().dataTraces.size(), 5u);
  for (int k = 0; k + 1 < n; ++k) {
    SCOPED_TRACE(k);
    const size_t i = static_cast<size_t>(k);
    EXPECT_NEAR(eventTime(POnset, k), e.pOnset[i], 0.010);
    EXPECT_NEAR(eventTime(QOnset, k), e.qOnset[i], 0.010);
    EXPECT_NEAR(eventTime(S, k), e.sTrough[i], 0.010);
    EXPECT_NEAR(eventTime(TPeak, k), e.tPeak[i], 0.010);
    EXPECT_NEAR(eventTime(TOffset, k), e.tOffset[i], 0.010);
    EXPECT_NEAR(eventTime(RList, k), e.rPeak[i], 0.0025);
    // R stays on the sample stage 1 found (r / fs * fs may lie just below r).
    EXPECT_EQ(eventTime(RList, k), trace(1).Time(i));
    const vornaData::vornaEvent& b = trace(0).EventLists[Baseline].Events[i];
    EXPECT_EQ(b.EventTime, eventTime(POnset, k));
    EXPECT_EQ(b.EventValueA, eventTime(TOffset, k));
    EXPECT_NEAR(b.EventValueB, 0.0, 0.005) << "the P-Q segment is flat";
    EXPECT_FALSE(b.EventExcluded);
    EXPECT_NEAR(trace(2).Data(i), 0.30, 0.01) << "T-wave amplitude, mV";
    EXPECT_NEAR(trace(3).Data(i), (eventTime(TOffset, k) - eventTime(QOnset, k)) * 1000, 1e-9);
    EXPECT_NEAR(trace(4).Data(i), (eventTime(QOnset, k) - eventTime(POnset, k)) * 1000, 1e-9);
  }
  // The last beat has no IBI: only its R peak is marked.
  const size_t last = static_cast<size_t>(n - 1);
  EXPECT_NEAR(eventTime(RList, n - 1), e.rPeak[last], 0.0025);
  for (int list : {POnset, QOnset, S, TPeak, Baseline, TOffset})
    EXPECT_TRUE(std::isnan(eventTime(list, n - 1))) << list;
  for (int t : {2, 3, 4})
    EXPECT_TRUE(std::isnan(trace(t).Data(last))) << t;
  EXPECT_TRUE(trace(0).EventLists[RList].Events[last].EventExcluded);
}

TEST_F(EcgPqst, ListsAndTracesTakeTheirKindsNamesAndLooks) {
  load(syntheticBeats(10));
  ASSERT_EQ(run(), QString());
  const struct {
    int kind;
    bool active;
    double height;
    int styleA, styleB, maxShown;
  } want[7] = {{0, false, 0.9, 0, 0, 80}, {1, true, 0.1, 1, 0, 20}, {2, true, 0.1, 1, 0, 20},
               {3, true, 0.1, 1, 0, 20},  {4, true, 0.1, 1, 0, 20}, {6, true, 0.9, 0, 1, 20},
               {5, true, 0.1, 1, 0, 20}};
  for (int l = 0; l < 7; ++l) {
    SCOPED_TRACE(l);
    const vornaData::vornaEventList& list = trace(0).EventLists[static_cast<size_t>(l)];
    ASSERT_EQ(list.Events.size(), 10u);
    EXPECT_EQ(list.Events[3].EventCode, want[l].kind);
    EXPECT_TRUE(list.Events[3].EventMarked);
    EXPECT_EQ(list.LinkedTraceIndex, 1);
    EXPECT_EQ(list.Active, want[l].active);
    EXPECT_EQ(list.DisplayFactor, want[l].height);
    EXPECT_EQ(list.ListWordA, want[l].styleA);
    EXPECT_EQ(list.ListWordB, want[l].styleB);
    EXPECT_EQ(list.MarkerCount, want[l].maxShown);
  }
  EXPECT_EQ(trace(0).CurveMode, 4);
  EXPECT_EQ(trace(0).MaxMarkers, 10);
  EXPECT_FALSE(trace(1).Editable);
  const char* names[3] = {"T-wave amp.", "QT-interval", "PQ-interval"};
  const char* units[3] = {"mV", "ms", "ms"};
  for (int t = 2; t < 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(trace(t).Name.toQString(), QString::fromLatin1(names[t - 2]));
    EXPECT_EQ(trace(t).Unit.toQString(), QString::fromLatin1(units[t - 2]));
    EXPECT_FALSE(trace(t).Equidistant);
    EXPECT_TRUE(std::isnan(trace(t).SampleRate));
    EXPECT_TRUE(trace(t).Editable);
    EXPECT_EQ(trace(t).NumberOfSamples, 10.0);
    EXPECT_TRUE(arma::approx_equal(trace(t).Time, trace(1).Time, "absdiff", 1e-12));
    ASSERT_EQ(trace(t).DataCalc.n_elem, trace(t).Data.n_elem);
    for (arma::uword i = 0; i < trace(t).Data.n_elem; ++i)
      EXPECT_TRUE(vornaTest::within(trace(t).DataCalc(i), trace(t).Data(i), {})) << i;
  }
  // A second run replaces its own traces instead of stacking more.
  ASSERT_EQ(run(), QString());
  EXPECT_EQ(ds().dataTraces.size(), 5u);
  EXPECT_EQ(trace(0).EventLists.size(), 7u);
}

// The T-wave amplitude is a difference of ECG samples: its axis names the ECG trace's unit, so a
// recording in µV shows its 300 µV T waves as µV.
TEST_F(EcgPqst, TheTWaveAmplitudeIsInTheEcgTracesUnit) {
  const struct {
    const char* ecgUnit;
    const char* shown;
    double scale; // of the synthetic ECG, which is in mV
  } cases[] = {
      {"mV", "mV", 1.0}, {"uV", "uV", 1000.0}, {"\u00b5V", "\u00b5V", 1000.0}, {"", "mV", 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ecgUnit);
    vornaTest::SyntheticEcg e = syntheticBeats(10);
    e.samples *= c.scale;
    load(e);
    trace(0).Unit = vornaIo::vornaString(QString::fromUtf8(c.ecgUnit));
    ASSERT_EQ(run(), QString());
    ASSERT_EQ(ds().dataTraces.size(), 5u);
    EXPECT_EQ(trace(2).Name.toQString(), QStringLiteral("T-wave amp."));
    EXPECT_EQ(trace(2).Unit.toQString(), QString::fromUtf8(c.shown));
    EXPECT_NEAR(trace(2).Data(3), 0.30 * c.scale, 0.01 * c.scale);
  }
}

// Settings that move the Q and T marks; fixed offsets land within a sample (truncation).
TEST_F(EcgPqst, SettingsPlaceTheQAndTMarksAsAsked) {
  const double fs = 1000.0;
  const auto e = syntheticBeats(12, fs, 0.0); // x'' is too faint at 1000 Hz for noise
  const struct {
    const char* what;
    bool useQFixed, referenceR, referenceQMin, signal, tp;
    double qOffset;                                 // ms
    std::function<double(EcgPqst&, size_t)> qOnset; // expected Q onset, s
    double tolerance;                               // s
  } cases[] = {
      {"fixed from R: 20 samples before R at 1000 Hz", true, true, false, false, false, -20.0,
       [](EcgPqst& f, size_t k) { return f.eventTime(RList, int(k)) - 0.020; }, 1e-9},
      {"fixed from the Q trough", true, false, true, false, false, -5.0,
       [&](EcgPqst&, size_t k) { return e.qTrough[k] - 0.005; }, 0.004},
      {"fixed with neither reference named: from the Q trough, as the page shows Q-Min", true,
       false, false, false, false, -5.0, [&](EcgPqst&, size_t k) { return e.qTrough[k] - 0.005; },
       0.004},
      {"not fixed: the detected onset, whatever the reference", false, false, true, false, false,
       -20.0, [&](EcgPqst&, size_t k) { return e.qOnset[k]; }, 0.010},
      {"signal method for the T offset, T-P baseline", false, false, false, true, true, 0.0,
       [&](EcgPqst&, size_t k) { return e.qOnset[k]; }, 0.010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ECG_UseQFixed = c.useQFixed;
    def.ECG_QFixedReferenceR = c.referenceR;
    def.ECG_QFixedReferenceQMin = c.referenceQMin;
    def.ECG_QFixedOffset = c.qOffset;
    def.ECG_TWaveOffsetTypeSignal = c.signal;
    def.ECG_TWaveOffsetTypeTangent = !c.signal;
    def.ECG_BaselineReferenceTP = c.tp;
    def.ECG_BaselineReferencePQ = !c.tp;
    load(e);
    ASSERT_EQ(run(), QString());
    for (size_t k = 0; k + 1 < e.rPeak.size(); ++k) {
      SCOPED_TRACE(k);
      const int beat = static_cast<int>(k);
      EXPECT_NEAR(eventTime(QOnset, beat), c.qOnset(*this, k), c.tolerance);
      // In both methods the T offset lies between the T peak and R + 70 % of RR.
      const double r = eventTime(RList, beat), rr = trace(1).Data(k) / 1000.0;
      EXPECT_GE(eventTime(TOffset, beat), eventTime(TPeak, beat));
      EXPECT_LE(eventTime(TOffset, beat), r + 0.7 * rr + 1e-9);
      if (c.tp) {
        EXPECT_NEAR(trace(0).EventLists[Baseline].Events[k].EventValueB, 0.0, 0.02);
      }
    }
  }
}

// A deep, steep trough between S and the T peak, inside the T window: the tangent is still that
// of the T wave's falling flank, so the offset lies where the synthetic T wave ends, past its
// peak, and not on the peak (where a tangent into the trough, meeting the baseline before the
// peak, would put it).
TEST_F(EcgPqst, ATroughBeforeTheTPeakLeavesTheTangentOnTheFallingFlank) {
  const double fs = 1000.0;
  auto e = syntheticBeats(12, fs, 0.0);
  for (size_t k = 0; k + 1 < e.rPeak.size(); ++k) {
    const double centre = e.rPeak[k] + 0.22 * (e.rPeak[k + 1] - e.rPeak[k]);
    const double sigma = 0.006; // s: a descent of about 50 mV/s, the T flank's about 6
    for (arma::uword i = 0; i < e.samples.n_elem; ++i) {
      const double u = (static_cast<double>(i) / fs - centre) / sigma;
      if (std::abs(u) < 8.0)
        e.samples(i) -= 0.5 * std::exp(-0.5 * u * u);
    }
  }
  load(e);
  ASSERT_EQ(run(), QString());
  for (size_t k = 0; k + 1 < e.rPeak.size(); ++k) {
    SCOPED_TRACE(k);
    const int beat = static_cast<int>(k);
    EXPECT_NEAR(eventTime(TPeak, beat), e.tPeak[k], 0.010);
    EXPECT_NEAR(eventTime(TOffset, beat), e.tOffset[k], 0.010);
    EXPECT_GT(eventTime(TOffset, beat), eventTime(TPeak, beat) + 0.02);
    EXPECT_NEAR(trace(3).Data(k), (eventTime(TOffset, beat) - eventTime(QOnset, beat)) * 1000,
                1e-9);
  }
}

TEST_F(EcgPqst, BeatsAreAveragedInElevenIbiRanges) {
  // 6 beats of 300 ms (range 0), 5 of 300.5 ms (range 1: too few), 6 of 1200 ms (range 10).
  std::vector<double> ibis(6, 300.0);
  ibis.insert(ibis.end(), 5, 300.5);
  ibis.insert(ibis.end(), 6, 1200.0);
  // R times on the 400 Hz grid, as stage 1 leaves them: their IBIs are 300 ms only up to
  // rounding (above or below), and must still count as 300 ms.
  const double fs = 400.0;
  std::vector<double> times{600 / fs};
  double samples = 600.0;
  for (double ibi : ibis) {
    samples += ibi * fs / 1000.0;
    times.push_back(ibi == 300.5 ? samples / fs : std::round(samples) / fs);
  }
  arma::vec x = arma::regspace(0.0, 1.0, 5999.0) / 100.0; // a ramp shows which samples went in
  // The last R wave carries a spike: it must not reach any average.
  x(static_cast<arma::uword>(times.back() * fs)) = 1e6;
  load(x, fs, times);
  ASSERT_EQ(run(), QString());

  const int a = 400, length = 400 + 800 + 1; // R position and window length at 400 Hz
  ASSERT_EQ(doc.ecgClassAverages.size(), 11);
  // The mean over the beats of x[R - pre .. R + post], zeros elsewhere.
  auto expected = [&](size_t first, size_t count, int pre, int post) {
    arma::vec m(length, arma::fill::zeros);
    for (size_t k = first; k < first + count; ++k) {
      const int r = static_cast<int>(std::lround(times[k] * fs));
      for (int i = -pre; i <= post; ++i)
        m(static_cast<arma::uword>(a + i)) += x(static_cast<arma::uword>(r + i)) / count;
    }
    return m;
  };
  for (int range = 0; range < 11; ++range) {
    SCOPED_TRACE(range);
    const arma::mat& avg = doc.ecgClassAverages[range];
    ASSERT_EQ(avg.n_rows, static_cast<arma::uword>(length));
    ASSERT_EQ(avg.n_cols, 1u);
    arma::vec want(length, arma::fill::zeros);
    if (range == 0)
      want = expected(0, 6, 36, 96); // 300 ms: 30 % and 80 % of it at 400 Hz
    else if (range == 10)
      want = expected(11, 6, 144, 384);
    EXPECT_TRUE(arma::approx_equal(avg.col(0), want, "absdiff", 1e-9));
  }
}

TEST_F(EcgPqst, BeatsWithoutRoomForTheirWindowAreInvalid) {
  const auto e = syntheticBeats(12);
  std::vector<double> times;
  for (int r : e.rSamples())
    times.push_back(r / e.sampleRate);
  // The first R so early that 30 % of its IBI reaches before the recording; the recording cut
  // so that 80 % of the second-to-last IBI reaches past its end.
  times[0] = 0.05;
  const double cut = times[10] + 0.5 * (times[11] - times[10]);
  const arma::vec x = e.samples.head(static_cast<arma::uword>(cut * e.sampleRate));
  load(x, e.sampleRate, times);
  ASSERT_EQ(run(), QString());
  for (int k : {0, 10}) {
    SCOPED_TRACE(k);
    const double r = eventTime(RList, k);
    for (int list : {POnset, QOnset, S, TPeak, Baseline, TOffset}) {
      EXPECT_EQ(eventTime(list, k), r) << list;
      EXPECT_TRUE(trace(0).EventLists[static_cast<size_t>(list)].Events[size_t(k)].EventExcluded);
    }
    EXPECT_EQ(trace(0).EventLists[Baseline].Events[size_t(k)].EventValueA, r);
    EXPECT_TRUE(std::isnan(trace(0).EventLists[Baseline].Events[size_t(k)].EventValueB));
    for (int t : {2, 3, 4})
      EXPECT_TRUE(std::isnan(trace(t).Data(size_t(k)))) << t;
  }
  EXPECT_FALSE(trace(0).EventLists[QOnset].Events[5].EventExcluded);
  EXPECT_FALSE(std::isnan(trace(3).Data(5)));
}

TEST_F(EcgPqst, BeatsBetweenSamplesArePlacedOnTheirSamplesInTheRrTraceToo) {
  // R times the user placed between samples (an inserted or moved beat), their IBIs the
  // intervals of those times: the stage puts each beat on its sample, in the RR trace as in the
  // R list, the intervals next to it follow, and the beats are marked as if they had been on
  // their samples. An interval set missing stays missing.
  const auto e = syntheticBeats(12);
  std::vector<double> onSamples;
  for (int r : e.rSamples())
    onSamples.push_back(r / e.sampleRate);
  load(e.samples, e.sampleRate, onSamples);
  ASSERT_EQ(run(), QString());
  const arma::vec rr = trace(1).Data;
  constexpr int kMarks[] = {POnset, QOnset, S, TPeak, TOffset};
  std::vector<std::vector<double>> marks;
  for (int list : kMarks) {
    marks.emplace_back();
    for (int k = 0; k < 12; ++k)
      marks.back().push_back(eventTime(list, k));
  }

  std::vector<double> between = onSamples;
  between[5] += 0.4 / e.sampleRate;
  between[8] += 0.7 / e.sampleRate;
  load(e.samples, e.sampleRate, between);
  trace(1).Data(7) = kNaN;
  ASSERT_EQ(run(), QString());
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const auto i = static_cast<arma::uword>(k);
    EXPECT_EQ(trace(1).Time(i), onSamples[i]);
    EXPECT_EQ(eventTime(RList, k), onSamples[i]);
    if (k == 7) {
      EXPECT_TRUE(std::isnan(trace(1).Data(i)));
      continue;
    }
    EXPECT_TRUE(vornaTest::within(trace(1).Data(i), rr(i), {})) << trace(1).Data(i);
    for (std::size_t m = 0; m < marks.size(); ++m)
      EXPECT_TRUE(vornaTest::within(eventTime(kMarks[m], k), marks[m][i], {})) << kMarks[m];
  }
}

// Piecewise-linear beats with integer slopes: the differences are exact, so the turning points
// and bends are where the kinks are. R waves every 320 samples (800 ms at 400 Hz).
arma::vec kinkedBeats(const std::vector<int>& r, int n, const std::function<double(int)>& shape) {
  arma::vec x(static_cast<arma::uword>(n), arma::fill::zeros);
  for (int peak : r)
    for (int i = std::max(0, peak - 160); i < std::min(n, peak + 160); ++i)
      x(static_cast<arma::uword>(i)) += shape(i - peak);
  return x;
}

TEST_F(EcgPqst, FallbacksOfTheQAndSMarksAndTheTOffset) {
  const double fs = 400.0;
  std::vector<int> r;
  std::vector<double> times;
  for (int k = 0; k < 8; ++k) {
    r.push_back(400 + 320 * k);
    times.push_back(r.back() / fs);
  }
  const int n = r.back() + 400;
  const struct {
    const char* what;
    std::function<double(int)> shape; // around R at 0, samples -160 .. 159
    int qOnset, s;                    // expected, samples from R
    bool flatT;                       // a flat T window: the offset falls back to R + 70 % of RR
  } cases[] = {
      // A rise all through the segment up to R: no slope turn before R, so the Q onset lies
      // 20 ms (8 samples) before R; S is the next turn, where the next rise starts.
      {"no turning point before R", [](int i) { return i <= 0 ? 160.0 + i : 0.0; }, -8, 160, true},
      // A lone spike: the trough is the sample before it, with no bend before it, and nothing
      // turns after the spike, so S lies 20 ms after R.
      {"no bend before the trough, no turn after R", [](int i) { return i == 0 ? 1.0 : 0.0; }, -1,
       8, true},
      // A straight descent into a Q trough 10 samples before R: the trough is the onset.
      {"straight descent into the trough",
       [](int i) {
         return std::abs(i + 10) - 150.0 + (std::abs(i) < 10 ? 5.0 * (10 - std::abs(i)) : 0.0);
       },
       -10, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(kinkedBeats(r, n, c.shape), fs, times);
    ASSERT_EQ(run(), QString());
    for (int k = 1; k < 6; ++k) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(eventTime(QOnset, k), (r[size_t(k)] + c.qOnset) / fs);
      EXPECT_DOUBLE_EQ(eventTime(S, k), (r[size_t(k)] + c.s) / fs);
      if (c.flatT) {
        EXPECT_DOUBLE_EQ(eventTime(TOffset, k), (r[size_t(k)] + 224) / fs) << "70 % of 320";
      }
      EXPECT_FALSE(std::isnan(trace(3).Data(size_t(k))));
    }
  }
}

TEST_F(EcgPqst, WithoutRWavesTheListsAndTracesAreEmpty) {
  load(arma::vec(4000, arma::fill::zeros), 400.0, {});
  ASSERT_EQ(run(), QString());
  ASSERT_EQ(trace(0).EventLists.size(), 7u);
  for (const auto& list : trace(0).EventLists)
    EXPECT_TRUE(list.Events.empty());
  ASSERT_EQ(ds().dataTraces.size(), 5u);
  for (int t : {2, 3, 4})
    EXPECT_EQ(trace(t).Data.n_elem, 0u);
  ASSERT_EQ(doc.ecgClassAverages.size(), 11);
  EXPECT_TRUE(doc.ecgClassAverages[4].is_zero());

  // Without the RR trace of stage 1 there is nothing to measure: a message, nothing changed.
  for (size_t t = 1; t < ds().dataTraces.size(); ++t)
    delete ds().dataTraces[t];
  ds().dataTraces.resize(1);
  auto* ecg = ds().dataTraces[0];
  ecg->EventLists.resize(1);
  ecg->EventLists[0].LinkedTraceIndex = 1;
  const QString error = run();
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ecg->EventLists.size(), 1u);
}

TEST_F(EcgPqst, TheDialogsAnswerSteersOrCancelsTheDetection) {
  const auto e = syntheticBeats(10);
  load(e);
  thread.studyDefinition.ECG_PQSTPromptForSettingsStatus = true;
  responder.on("ECG_ConfigurePQSTWaveDetection", [this] {
    thread.pqstDetection = PQSTWaveDetectionReply{};
    thread.pqstDetection.useQFixed = true;
    thread.pqstDetection.qFixedReferenceR = true;
    thread.pqstDetection.qFixedOffset = -40.0;
    thread.pqstDetection.usePFixed = true;
    thread.pqstDetection.pFixedOffset = -40.0;
  });
  ASSERT_EQ(run(), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"ClearUndoStacks", "ECG_ConfigurePQSTWaveDetection"}));
  EXPECT_DOUBLE_EQ(eventTime(QOnset, 3), eventTime(RList, 3) - 16 / 400.0);
  EXPECT_FALSE(thread.pqstDetectionCanceled);

  // Canceled: the averages are rebuilt, the data set is left as it was.
  load(e);
  doc.ecgClassAverages.clear();
  responder.on("ECG_ConfigurePQSTWaveDetection", [this] { thread.pqstDetection.cancelled = true; });
  ASSERT_EQ(run(), QString());
  EXPECT_TRUE(thread.pqstDetectionCanceled);
  EXPECT_TRUE(channel.logLines.contains("P-,Q-,S-, und T-wave detection canceled by user."));
  EXPECT_EQ(trace(0).EventLists.size(), 1u);
  EXPECT_EQ(ds().dataTraces.size(), 2u);
  EXPECT_EQ(doc.ecgClassAverages.size(), 11);
}

TEST_F(EcgPqst, AStopEndsTheStageAfterTheAveraging) {
  load(syntheticBeats(10));
  int progressCount = 0;
  QObject::connect(&thread, &QVornaAnalysisThread::progress, [&] { ++progressCount; });
  channel.stopMutex.lock();
  bool stopped = false;
  EXPECT_EQ(thread.detectPqstWaves(&stopped), QString());
  channel.stopMutex.unlock();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(progressCount, 1);
  EXPECT_EQ(doc.ecgClassAverages.size(), 11);
  EXPECT_EQ(trace(0).EventLists.size(), 1u) << "no marks after a stop";
  // Unstopped, every pause point reports progress.
  progressCount = 0;
  ASSERT_EQ(run(), QString());
  EXPECT_EQ(progressCount, 3);
}

} // namespace
