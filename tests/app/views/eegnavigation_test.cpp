// The EEG view's navigation through its bars: visible channels, and the time window of a
// continuous recording moved and resized through FirstVisiblePointScroll and
// NVisiblePointsSpin. Every window the view holds must equal the library reader's samples of
// the same stretch; a window that cannot be read leaves the previous one.
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "views/eegtracepyramid.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "widgets/qvornapushlabel.h"

#include "eegwindowfixture.h"
#include "matfile.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include "shell/names.h"
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using QVornaMainWindow::QVornaEEGView;

// Every case twice: the view holding its window as doubles (a short window), and as the floats a
// long one is held in (every window here).
class EegNavigation : public testing::TestWithParam<bool> {
protected:
  static bool floats() { return GetParam(); }
  // How far a sample may lie from the reader's: none as doubles, a float's rounding of the
  // largest one as floats.
  static double tolerance(const arma::Mat<double>& want) {
    return floats() ? 1e-7 * std::max(1.0, arma::abs(want).max()) : 0.0;
  }
  static bool near(const arma::Col<double>& got, const arma::Col<double>& want, double within) {
    return got.n_elem == want.n_elem && (got.is_empty() || arma::abs(got - want).max() <= within);
  }
  void SetUp() override {
    QVornaEEGView::floatWindowSamples = floats() ? 1 : QVornaEEGView::kFloatWindowSamples;
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
    view().resize(800, 600);
  }
  void TearDown() override {
    window->doc->reset();
    QVornaEEGView::floatWindowSamples = QVornaEEGView::kFloatWindowSamples;
  }
  QVornaEEGView& view() { return *window->eegView; }
  QScrollBar& timeScroll() { return *view().horzNavigator->FirstVisiblePointScroll; }
  QScrollBar& channelScroll() { return *view().vertNavigator->FirstVisibleChannelScroll; }
  QDoubleSpinBox& secondsSpin() { return *view().vertNavigator->NVisiblePointsSpin; }
  QDoubleSpinBox& channelSpin() { return *view().vertNavigator->NVisibleChannelsSpin; }
  vornaData::vornaDataSet& shown() { return *window->doc->dataSets.first(); }

  // Puts the data set into the document and sets the view up as after an analysis.
  void show(std::unique_ptr<vornaData::vornaDataSet> ds) {
    ASSERT_TRUE(ds);
    window->doc->dataSets.append(ds.release());
    window->dataSetCount = 1;
    view().setupAfterAnalysis(0, QString(), false, true, false);
    view().arrangeAxes();
    view().resizeTimer->stop();
    view().hasData = true;
  }
  // A recording-less data set of `channels` traces of `samples` samples at `rate` Hz.
  void showSynthetic(int channels, int samples, double rate) {
    auto ds = std::make_unique<vornaData::vornaDataSet>();
    for (int c = 0; c < channels; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = rate;
      trace->Data.zeros(arma::uword(samples));
      trace->DataCalc = trace->Data;
      ds->dataTraces.push_back(trace);
    }
    ds->updateAvgMat();
    ds->baselineMat = ds->avgMat;
    ds->pointCount = ds->totalPointCount = samples;
    show(std::move(ds));
  }
  // A 16-channel 2048 Hz BDF of `seconds` shown in a view on screen, its first 10 s, at an
  // amplitude range that shows its curves.
  void showDrawnRecording(const char* name, int seconds) {
    const std::string path = vornaTest::scratchFile("eegnavigation", name).string();
    ASSERT_TRUE(vornaTest::writeLibraryBdf(path, seconds, 2048, 16));
    QWidget* container = window->eegViewContainer;
    container->resize(800, 600);
    container->show();
    show(vornaTest::edfBdfWindowDataSet(path, 10 * 2048));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().resizeTimer->isActive(); }, 2000));
    window->navigator->MinAmp = -250.0F;
    window->navigator->MaxAmp = 250.0F;
  }
  // Types `seconds` into the spin box and ends the editing as Enter does.
  void typeSeconds(double seconds) {
    secondsSpin().setFocus();
    secondsSpin().selectAll();
    QTest::keyClicks(&secondsSpin(), QString::number(seconds));
    QTest::keyClick(&secondsSpin(), Qt::Key_Enter);
  }
  // The held window equals the library reader's stretch; the global power is its mean square.
  void expectWindowIsTheRecording(const char* where) {
    vornaData::vornaDataSet& ds = shown();
    const int first = view().firstVisiblePoint;
    const int n = QVornaMainWindow::heldColumns(ds);
    ASSERT_EQ(ds.pointCount, n) << where;
    const arma::Mat<double> want = vornaTest::edfBdfBlock(ds, first, n);
    ASSERT_EQ(want.n_cols, arma::uword(n)) << where;
    // The samples are the traces' own; a window the view read holds no matrices of them (the
    // loaded one may).
    if (view().windowChanges > 0) {
      EXPECT_EQ(ds.avgMat.n_elem, 0u) << where;
      EXPECT_EQ(ds.baselineMat.n_elem, 0u) << where;
    } else {
      EXPECT_TRUE(arma::approx_equal(ds.avgMat, want, "absdiff", 0.0)) << where;
      EXPECT_TRUE(arma::approx_equal(ds.baselineMat, want, "absdiff", 0.0)) << where;
    }
    const double within = tolerance(want);
    for (std::size_t c = 0; c < ds.dataTraces.size(); ++c) {
      const vornaData::vornaDataTrace& trace = *ds.dataTraces[c];
      // A window the view read holds it in one form only.
      if (view().windowChanges > 0) {
        EXPECT_EQ(trace.holdsFloatWindow(), floats()) << where;
      }
      ASSERT_TRUE(near(trace.recorded().column(), want.row(c).t(), within))
          << where << ": first " << first << ", " << n << " samples, trace " << c;
      ASSERT_TRUE(near(trace.shown().column(), want.row(c).t(), within))
          << where << ", trace " << c;
    }
    EXPECT_NEAR(ds.dataTraces.back()->recorded()[arma::uword(n - 1)],
                want(want.n_rows - 1, arma::uword(n - 1)), within)
        << where;
    const arma::Col<double> power = arma::mean(arma::square(want), 0).t();
    EXPECT_TRUE(
        arma::approx_equal(ds.globalPower, power, "both", 1e-6 * within, floats() ? 1e-6 : 1e-12))
        << where;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_P(EegNavigation, VisibleChannelsPlaceThePanelsAndRangeTheScrollBar) {
  struct Case {
    int channels, visible, maximum, single, page;
    float labelScale;
  };
  for (const Case& c : {Case{64, 16, 48, 1, 4, 10.0F}, Case{128, 32, 96, 1, 9, 8.125F},
                        Case{8, 8, 0, 1, 2, 10.0F}}) {
    window->doc->reset();
    showSynthetic(c.channels, 256, 128.0);
    channelSpin().setValue(c.visible);
    Q_EMIT channelSpin().editingFinished();
    EXPECT_EQ(view().visibleChannelCount, c.visible);
    EXPECT_EQ(channelScroll().minimum(), 0);
    EXPECT_EQ(channelScroll().maximum(), c.maximum) << c.channels;
    EXPECT_EQ(channelScroll().singleStep(), c.single) << c.channels;
    EXPECT_EQ(channelScroll().pageStep(), c.page) << c.channels;
    EXPECT_FLOAT_EQ(view().labelScale, c.labelScale) << c.channels;
  }
  window->doc->reset();
  showSynthetic(64, 256, 128.0);
  channelSpin().setValue(16);
  Q_EMIT channelSpin().editingFinished();
  const QList<QPointF>& y = view().panelCentres;
  EXPECT_NEAR(y[0].y(), 0.421875, 1e-6);
  EXPECT_NEAR(y[15].y(), -0.421875, 1e-6);
  EXPECT_LT(y[16].y(), -0.45);
  channelScroll().setValue(8);
  EXPECT_EQ(view().firstVisibleChannel, 8);
  EXPECT_NEAR(view().panelCentres[8].y(), 0.421875, 1e-6);
  view().OnFirstVisibleChanChanged(64);
  view().OnFirstVisibleChanChanged(-1);
  EXPECT_EQ(view().firstVisibleChannel, 8);

  // While the apply link is open a new value waits for the end of the editing.
  view().vertNavigator->NVisibleChanApplyLink->setStateSilent(0);
  channelSpin().setValue(32);
  EXPECT_EQ(view().visibleChannelCount, 16);
  Q_EMIT channelSpin().editingFinished();
  EXPECT_EQ(view().visibleChannelCount, 32);
  view().vertNavigator->NVisibleChanApplyLink->setStateSilent(1);
  channelSpin().setValue(8);
  EXPECT_EQ(view().visibleChannelCount, 8);
}

TEST_P(EegNavigation, ScrollingAndResizingTheRecordingHoldsTheReadersSamples) {
  const std::string path = vornaTest::scratchFile("eegnavigation", "twenty.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(path, 20, 512, 6));
  show(vornaTest::edfBdfWindowDataSet(path, 2560)); // 5 s held
  EXPECT_EQ(timeScroll().maximum(), 20 * 512 - 2560);
  expectWindowIsTheRecording("start");

  typeSeconds(10); // grows 2560 -> 5120 at its end
  EXPECT_EQ(shown().sampleMatrix().n_cols, 5120u);
  EXPECT_EQ(timeScroll().maximum(), 20 * 512 - 5120);
  EXPECT_EQ(timeScroll().pageStep(), 5120);
  EXPECT_EQ(timeScroll().singleStep(), 51);
  EXPECT_EQ(window->navigator->NPoints, 5120);
  expectWindowIsTheRecording("grown");

  // Later by less than a window, earlier, by exactly a window to the very end, and back.
  for (const int v : {300, 1000, 700, 0, 5120, 17}) {
    timeScroll().setValue(v);
    EXPECT_EQ(view().firstVisiblePoint, v);
    expectWindowIsTheRecording(("moved to " + std::to_string(v)).c_str());
  }
  // The status signal's codes mark their bits where they lie.
  const arma::Mat<unsigned long long>& marks = shown().markerMat;
  ASSERT_EQ(marks.n_rows, 8u);
  ASSERT_EQ(marks.n_cols, 5120u);
  EXPECT_EQ(marks(0, 512 + 512 / 3 - 17), 0u); // second 1: code 2
  EXPECT_EQ(marks(1, 512 + 512 / 3 - 17), 1u);
  EXPECT_EQ(marks(0, 4 * 512 + 512 / 3 - 17), 1u); // second 4: code 5
  EXPECT_EQ(marks(2, 4 * 512 + 512 / 3 - 17), 1u);
  EXPECT_EQ(arma::accu(marks), 14u) << "codes 1 ... 5 twice: 1, 1, 2, 1, 2 bits";

  timeScroll().setValue(4000);
  typeSeconds(5); // shrinks to its first 2560 samples
  EXPECT_EQ(view().firstVisiblePoint, 4000);
  EXPECT_EQ(timeScroll().maximum(), 20 * 512 - 2560);
  expectWindowIsTheRecording("shrunk");
  typeSeconds(20); // the whole recording: the window starts at 0 instead of past the end
  EXPECT_EQ(view().firstVisiblePoint, 0);
  EXPECT_EQ(timeScroll().value(), 0);
  expectWindowIsTheRecording("whole");
}

// A longer window and back: each window holds what its own length needs, the longer ones'
// blocks and the levels of their samples given back, and a window shown again is drawn as it
// was the first time, from the file's samples.
TEST_P(EegNavigation, AShorterWindowGivesTheLongerOnesMemoryBack) {
  showDrawnRecording("long.bdf", 120);
  // Away and back: the window read whole, its event marks from the file.
  timeScroll().setValue(20 * 2048);
  timeScroll().setValue(0);
  const auto held = [&] {
    view().refreshPixmap(nullptr, false);
    return view().heldSampleBytes();
  };
  const std::size_t start = held();
  ASSERT_GT(start, std::size_t(17 * 10 * 2048 * 8));
  std::map<int, QImage> pictures; // each window's first picture
  std::size_t longest = 0;
  // Long windows are drawn from the levels of their samples, 10 s from the samples.
  for (const int seconds : {60, 10, 120, 60, 30, 10}) {
    typeSeconds(seconds);
    ASSERT_EQ(shown().pointCount, seconds * 2048) << seconds;
    const std::size_t now = held();
    longest = std::max(longest, now);
    // In proportion to the window; as floats the levels are no longer small beside the samples.
    const std::size_t levelBytes = view().tracePyramids ? view().tracePyramids->bytes() : 0;
    EXPECT_LE(double(now), double(start) * seconds / 10.0 * 1.05 + (floats() ? levelBytes : 0))
        << seconds << " s";
    // As doubles the samples twice (the traces' Data and DataCalc), no more; the levels under 3
    // bytes a sample; per column the event marks and the global power.
    const std::size_t samples = shown().dataTraces.size() * std::size_t(seconds) * 2048;
    const std::size_t levels = view().tracePyramids ? view().tracePyramids->bytes() : 0;
    const std::size_t perColumn = (shown().markerMat.n_rows + 1) * sizeof(double);
    EXPECT_LE(levels, 3 * samples) << seconds << " s";
    // Held as floats: the samples and their levels within twice the window's samples as
    // floats, and per column the event marks and the global power.
    if (floats())
      EXPECT_LE(now, 2 * sizeof(float) * samples + perColumn * std::size_t(seconds) * 2048 +
                         (std::size_t(1) << 16))
          << seconds << " s";
    else
      EXPECT_LE(now, 2 * sizeof(double) * samples + levels +
                         perColumn * std::size_t(seconds) * 2048 + (std::size_t(1) << 16))
          << seconds << " s";
    for (std::size_t c = 0; c < shown().dataTraces.size(); ++c) {
      const vornaData::vornaDataTrace& trace = *shown().dataTraces[c];
      ASSERT_EQ(trace.sampleCount(), arma::uword(seconds * 2048));
      ASSERT_TRUE(
          arma::approx_equal(trace.shown().column(), trace.recorded().column(), "absdiff", 0.0));
    }
    if (const auto seen = pictures.find(seconds); seen != pictures.end())
      EXPECT_EQ(view().cachedImage, seen->second) << seconds << " s again";
    else
      pictures[seconds] = view().cachedImage.copy();
  }
  const QImage& first = pictures.at(10);
  QImage plain = first.copy();
  plain.fill(first.pixel(0, 0));
  EXPECT_NE(first, plain) << "a picture with curves";
  EXPECT_GT(longest, 10 * start);
  EXPECT_LE(held(), start + start / 20);
  expectWindowIsTheRecording("back to 10 s");
}

// A long window held as floats is drawn as the same window held as doubles: from the levels of
// its samples, to within a float's rounding of a sample (a pixel here and there).
TEST_P(EegNavigation, AWindowOfFloatsIsDrawnAsTheSameWindowOfDoubles) {
  if (!floats())
    GTEST_SKIP() << "compares the two forms once";
  showDrawnRecording("forms.bdf", 90);
  const auto picture = [&](int seconds, bool asFloats) {
    QVornaEEGView::floatWindowSamples = asFloats ? 1 : QVornaEEGView::kFloatWindowSamples;
    typeSeconds(10);
    typeSeconds(seconds);
    EXPECT_EQ(shown().dataTraces.front()->holdsFloatWindow(), asFloats);
    view().refreshPixmap(nullptr, false);
    return view().cachedImage.copy();
  };
  for (const int seconds : {60, 20}) {
    const QImage fromFloats = picture(seconds, true);
    const QImage fromDoubles = picture(seconds, false);
    ASSERT_EQ(fromFloats.size(), fromDoubles.size());
    QImage plain = fromDoubles.copy();
    plain.fill(fromDoubles.pixel(0, 0));
    ASSERT_NE(fromDoubles, plain) << "a picture with curves";
    qsizetype differ = 0;
    for (int y = 0; y < fromFloats.height(); ++y)
      for (int x = 0; x < fromFloats.width(); ++x)
        differ += fromFloats.pixel(x, y) != fromDoubles.pixel(x, y);
    EXPECT_LE(differ, qsizetype(fromFloats.width()) * fromFloats.height() / 1000)
        << seconds << " s";
  }
}

// While a long window is read the view goes on drawing the old one, says how far the reading
// got, and refuses another change until it is done.
TEST_P(EegNavigation, ALongWindowIsReadWhileTheOldOneIsStillDrawn) {
  if (!floats())
    GTEST_SKIP() << "long windows are read as floats";
  const std::string path = vornaTest::scratchFile("eegnavigation", "meanwhile.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(path, 60, 2048, 16));
  window->eegViewContainer->resize(800, 600);
  window->eegViewContainer->show();
  show(vornaTest::edfBdfWindowDataSet(path, 10 * 2048));
  const int before = QVornaMainWindow::heldColumns(shown());
  const int pumpMs = QVornaEEGView::windowReadingPumpMs;
  QVornaEEGView::windowReadingPumpMs = 0;
  int seen = 0;
  int heldMeanwhile = 0;
  QString said;
  QString refusal;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!view().readingWindow || seen++ > 0)
      return;
    heldMeanwhile = QVornaMainWindow::heldColumns(shown());
    view().refreshPixmap(nullptr, false); // drawn from the old window's samples
    said = window->statusBar()->currentMessage();
    if (!view().changeTimeWindow(0, 2048, QVornaMainWindow::EegWindow::Caller::Growth, &refusal))
      return;
    refusal = QStringLiteral("(taken)");
  });
  window->statusBar()->showMessage(QStringLiteral("a hint"));
  tick.start(0);
  {
    const QSignalBlocker quiet(secondsSpin());
    secondsSpin().setValue(50);
  }
  view().OnNVisiblePointsEditingFinished();
  tick.stop();
  QVornaEEGView::windowReadingPumpMs = pumpMs;
  EXPECT_GT(seen, 0) << "events handled during the read";
  EXPECT_EQ(heldMeanwhile, before) << "the old window held until the new one is read";
  EXPECT_TRUE(said.startsWith(QStringLiteral("Reading the time window: "))) << said.toStdString();
  EXPECT_EQ(refusal.toStdString(), "another time window is still being read");
  EXPECT_FALSE(view().readingWindow);
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("a hint"))
      << "the line it covered";
  expectWindowIsTheRecording("after a read that let events through");
  EXPECT_EQ(shown().pointCount, 50 * 2048);
}

// With the baseline box checked every new window's traces are corrected over its own first
// second and its global power is their mean square; no second matrix of them is held.
TEST_P(EegNavigation, ACheckedBaselineCorrectsEveryNewWindow) {
  const std::string path = vornaTest::scratchFile("eegnavigation", "baseline.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(path, 40, 512, 4));
  show(vornaTest::edfBdfWindowDataSet(path, 5 * 512));
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  nav.MinBaseline = 1;
  nav.MaxBaseline = 512;
  nav.calcBaselineCheck->setCheckState(Qt::Checked);
  nav.OnCalcBaselineStateChanged(Qt::Checked);
  for (const int seconds : {20, 5, 30}) {
    typeSeconds(seconds);
    timeScroll().setValue(3 * 512);
    vornaData::vornaDataSet& ds = shown();
    const auto n = arma::uword(seconds * 512);
    ASSERT_EQ(ds.pointCount, int(n)) << seconds << " s";
    EXPECT_EQ(ds.baselineMat.n_elem, 0u) << seconds << " s";
    const arma::Mat<double> want = vornaTest::edfBdfBlock(ds, view().firstVisiblePoint, int(n));
    arma::Mat<double> corrected(want.n_rows, n);
    const double within = tolerance(want);
    for (std::size_t c = 0; c < ds.dataTraces.size(); ++c) {
      const arma::Row<double> raw = want.row(c);
      corrected.row(c) = raw - arma::mean(raw.head(512));
      ASSERT_TRUE(near(ds.dataTraces[c]->recorded().column(), raw.t(), within));
      ASSERT_TRUE(near(ds.dataTraces[c]->shown().column(), corrected.row(c).t(), within + 1e-9))
          << seconds << " s, trace " << c;
    }
    EXPECT_GT(arma::abs(corrected - want).max(), 1e-6) << "a baseline that moves the traces";
    const arma::Col<double> power = arma::mean(arma::square(corrected), 0).t();
    EXPECT_TRUE(
        arma::approx_equal(ds.globalPower, power, "both", 1e-6 * within, floats() ? 1e-5 : 1e-9))
        << seconds << " s";
    // The amplitude limits taken from the data are the corrected samples' extremes (the trigger
    // channel left out), to the boxes' decimals.
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const vornaData::vornaDataTrace* trace : ds.dataTraces)
      if (trace->Name.toQString().trimmed() != QLatin1String("Status")) {
        const arma::Col<double> x = trace->shown().column();
        lowest = std::min(lowest, x.min());
        highest = std::max(highest, x.max());
      }
    nav.AdjustMinAmp();
    nav.AdjustMaxAmp();
    const double step = std::pow(10.0, -nav.MinAmpSpin->decimals());
    EXPECT_NEAR(nav.MinAmpSpin->value(), lowest, step + within) << seconds << " s";
    EXPECT_NEAR(nav.MaxAmpSpin->value(), highest, step + within) << seconds << " s";
  }
}

TEST_P(EegNavigation, AWindowThatCannotBeReadRestoresThePreviousOne) {
  const std::string path = vornaTest::scratchFile("eegnavigation", "restore.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(path, 20, 512, 4));
  show(vornaTest::edfBdfWindowDataSet(path, 2560));
  timeScroll().setValue(1000);
  const arma::Mat<double> held = shown().sampleMatrix();
  const arma::Col<double> power = shown().globalPower;
  const int changes = view().windowChanges;
  shown().biosemiHeader->filePath = vornaIo::vornaString("/nonexistent/restore.bdf");
  for (const int v : {1500, 9000}) { // a partial and a complete move
    timeScroll().setValue(v);
    EXPECT_EQ(view().firstVisiblePoint, 1000);
    EXPECT_EQ(timeScroll().value(), 1000);
    EXPECT_TRUE(arma::approx_equal(shown().sampleMatrix(), held, "absdiff", 0.0));
    EXPECT_TRUE(arma::approx_equal(shown().globalPower, power, "absdiff", 0.0));
    EXPECT_TRUE(view().hasData) << "the view stays ready";
  }
  typeSeconds(8);
  EXPECT_EQ(shown().sampleMatrix().n_cols, 2560u);
  EXPECT_EQ(shown().pointCount, 2560);
  EXPECT_DOUBLE_EQ(secondsSpin().value(), 5.0);
  EXPECT_EQ(view().windowChanges, changes);
  EXPECT_TRUE(view().hasData);
  // The file back: the view moves again.
  shown().biosemiHeader->filePath = vornaIo::vornaString(path.c_str());
  timeScroll().setValue(1500);
  EXPECT_EQ(view().firstVisiblePoint, 1500);
  expectWindowIsTheRecording("after the failures");
}

// A TAW recording (channel-major, two of its three channels loaded) scrolls to the library
// reader's samples, and its event times mark the window sample nearest to them, across
// midnight.
TEST_P(EegNavigation, TawWindowsAndTheirEventMarks) {
  window->setDataFormat(QVorna::EGI, false);
  const std::string path = vornaTest::scratchFile("eegnavigation", "night.taw").string();
  vornaTest::writeBytes(path, vornaTest::tawImage(3, 5000, 250));
  auto ds = vornaTest::tawWindowDataSet(path, {0, 2}, 1000);
  ASSERT_TRUE(ds);
  // 23:59:50 + 15.002 s (sample 3750.5: the earlier one) and + 12 s (sample 3000).
  vornaData::vornaDateTime late = ds->rawEgisHeader->startDateTime;
  late.setDate(2024, 5, 7);
  late.setTime(0, 0, 5, 2);
  vornaData::vornaDateTime early = ds->rawEgisHeader->startDateTime;
  early.setDate(2024, 5, 7);
  early.setTime(0, 0, 2, 0);
  ds->eventHistory = {{},
                      {vornaFileTypes::vornaTriggerBit(early, vornaIo::vornaString("a"))},
                      {vornaFileTypes::vornaTriggerBit(late, vornaIo::vornaString("b"))}};
  show(std::move(ds));
  vornaFileTypes::vornaRawEgisHeader header = *shown().rawEgisHeader;
  const auto expectMark = [&](arma::uword row, int sample, int v) {
    const arma::Mat<unsigned long long>& marks = shown().markerMat;
    const bool inside = v <= sample && sample < v + 1000;
    EXPECT_EQ(arma::accu(marks.row(row)), inside ? 1u : 0u) << "row " << row << " at " << v;
    if (inside) {
      EXPECT_EQ(marks(row, arma::uword(sample - v)), 1u) << "row " << row << " at " << v;
    }
  };
  for (const int v : {2500, 2900, 2200, 3900}) {
    timeScroll().setValue(v);
    arma::Mat<double> all;
    vornaIo::vornaString message;
    vornaFileTypes::ReadTawBlockData(&message, all, header, v, v + 1000);
    ASSERT_EQ(all.n_cols, 1000u);
    EXPECT_TRUE(
        arma::approx_equal(shown().sampleMatrix(), all.rows(arma::uvec{0, 2}), "absdiff", 0.0))
        << v;
    ASSERT_EQ(shown().markerMat.n_cols, 1000u);
    expectMark(1, 3000, v);
    expectMark(2, 3750, v);
  }
}

// Epoch viewing counts trials: the bars only pass the first trial and the trial count to the
// trial-window loader, nothing is read as samples.
TEST_P(EegNavigation, TrialWindowTakesTheBarsValuesAsTrials) {
  window->setDataFormat(QVorna::EGI, false);
  window->setAnalysisType(QVorna::VIEWEPOCH, false);
  showSynthetic(4, 100, 250.0);
  const int changes = view().windowChanges;
  timeScroll().setMaximum(20);
  timeScroll().setValue(3);
  EXPECT_EQ(view().firstVisiblePoint, 3);
  secondsSpin().setMaximum(20);
  typeSeconds(7);
  EXPECT_EQ(view().visiblePointCount, 7) << "a count of trials, not seconds x rate";
  EXPECT_EQ(view().windowChanges, changes);
  EXPECT_EQ(shown().sampleMatrix().n_cols, 100u);
}

TEST_P(EegNavigation, RealEdfRecordingsScrollToTheReadersSamples) {
  VORNA_REQUIRE_TESTDATA(dir);
  show(vornaTest::edfBdfWindowDataSet((dir / "edf/test.edf").string(), 1024)); // 2 s of 6
  const arma::Mat<double> reference = vornaTest::readMatData(dir / "edf/test_edf_eeglab.mat");
  ASSERT_EQ(reference.n_cols, 3072u);
  for (const int v : {100, 900, 2048, 1500, 0}) {
    timeScroll().setValue(v);
    expectWindowIsTheRecording(("test.edf at " + std::to_string(v)).c_str());
    // And the independent reader's values (single precision in the reference file).
    // (The reference leaves out the annotation signal, the file's last.)
    const arma::Mat<double> want = reference.cols(arma::uword(v), arma::uword(v + 1023));
    EXPECT_TRUE(arma::approx_equal(shown().sampleMatrix().rows(0, want.n_rows - 1), want, "both",
                                   1e-6, 1e-6))
        << v;
  }
  window->doc->reset();
  show(vornaTest::edfBdfWindowDataSet((dir / "edf/test_uneven_samp.edf").string(), 2000));
  const int total = shown().totalPointCount;
  for (const int v : {1, 1999, 5000, total - 2000, 3}) {
    timeScroll().setValue(v);
    expectWindowIsTheRecording(("test_uneven_samp.edf at " + std::to_string(v)).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Held, EegNavigation, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& held) {
                           return held.param ? "AsFloats" : "AsDoubles";
                         });

} // namespace
