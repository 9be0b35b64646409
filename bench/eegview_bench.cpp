// The EEG view's repaint and the opening of a recording into it. Offscreen, a 1920 x 1080 view,
// 64 channels stacked. (1) refreshPixmap of pages of 10, 60 and 600 s at 2048 Hz (synthetic
// view columns in the document), with the panels' decimation and drawing every sample; a 10 s
// page is held to one 60 Hz frame (16 ms), as is every longer page once the traces' min/max
// levels are built (their build time is printed too). (2) openDataFile of a 64 ch x 2048 Hz x 600 s
// BDF (written here) until the view holds its first image with curves, the 100 ms deferred repaint
// of the stacked arrangement included ("first picture", held to 0.3 s), and until the levels,
// built meanwhile on their own thread, are ready ("levels ready"). (3) The whole 600 s of (1) on
// one page right after its set-up: the first picture, drawn coarsely from the samples while the
// levels are built, and the picture drawn again from them once they are ready (checked against
// the picture of levels built first). One run; prints the figures.

#include "benchbdf.h"
#include "benchguiapp.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/eeglabellayouts.h"
#include "views/eegtracepyramid.h"
#include "views/qvornaeegaxesdatapainter.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 64;
constexpr int kRate = 2048; // Hz

// Best of `rounds` repaints into the cached image, in ms.
double bestRepaint(QVornaMainWindow::QVornaEEGView& view, int rounds) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer clock;
    clock.start();
    view.refreshPixmap(nullptr, false);
    best = std::min(best, double(clock.nsecsElapsed()) * 1e-6);
  }
  return best;
}

// The document holds `seconds` of 64 channels of noise as the shown samples the panels draw.
void loadRecording(QVornaMainWindow::QVornaMain& window, int seconds) {
  window.NewVorna(true);
  auto* ds = new vornaData::vornaDataSet;
  const int n = seconds * kRate;
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 20.0); // uV
  for (int c = 0; c < kChannels; ++c) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = kRate;
    trace->Data.zeros(16); // the panels read the shown samples; a stub keeps memory low
    ds->dataTraces.push_back(trace);
  }
  // The stub's own matrices, as a loaded data set has them: the navigator's baseline fills them.
  ds->avgMat.zeros(kChannels, 16);
  ds->baselineMat = ds->avgMat;
  ds->pointCount = n;
  ds->totalPointCount = n;
  ds->sampleRate = kRate;
  window.doc->dataSets.append(ds);
  window.dataSetCount = 1;
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  window.setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  view.setupAfterAnalysis(0, QString(), false, true, false);
  // The shown samples after the set-up, which computes its columns from the (stub) samples.
  for (vornaData::vornaDataTrace* trace : ds->dataTraces) {
    trace->DataCalc.set_size(n);
    for (double& v : trace->DataCalc)
      v = noise(random);
  }
  view.resizeTimer->stop();
  view.hasData = true;
}

// The page: the recording's first `seconds`.
void showPage(QVornaMainWindow::QVornaMain& window, int seconds) {
  QVornaDockWidgets::QVornaNavigator& navigator = *window.navigator;
  navigator.MinTime = 1;
  navigator.MaxTime = seconds * kRate;
  navigator.MinAmp = -60.0F;
  navigator.MaxAmp = 60.0F;
}

} // namespace

int main(int argc, char** argv) {
  const BenchGuiApp gui(argc, argv);

  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  window.setDataFormat(QVorna::BDF, false);
  window.setAnalysisType(QVorna::VIEWRAW, false);
  window.actionSensorformatDefault->setChecked(true);
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  QWidget* container = window.eegViewContainer;
  container->resize(1920, 1080);
  container->show();
  QCoreApplication::processEvents();

  // Arguments, for profiling one part: "--pages-only" skips the opening, "--opening-only" the
  // pages, "--decimated-only" the
  // every-sample drawing, "--walk" the traces' levels, "--recording S" the recording's length in
  // seconds (else the longest page: a whole-file page), "--painter-text" the labels shaped anew on
  // every repaint, "--hash" a checksum of each page's picture (to check that a change keeps the
  // picture), numbers choose the page lengths in seconds.
  bool opening = true;
  bool pagesToo = true;
  bool decimatedOnly = false;
  int recordingSeconds = 0;
  bool walkOnly = false; // "--walk": the panels walk every page's samples, without the levels
  bool hashes = false;
  std::vector<int> pages;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--pages-only")
      opening = false;
    else if (std::string(argv[i]) == "--opening-only")
      pagesToo = false;
    else if (std::string(argv[i]) == "--decimated-only")
      decimatedOnly = true;
    else if (std::string(argv[i]) == "--walk")
      walkOnly = true;
    else if (std::string(argv[i]) == "--hash")
      hashes = true;
    else if (std::string(argv[i]) == "--painter-text")
      QVornaMainWindow::EegLabelLayouts::setEnabled(false);
    else if (std::string(argv[i]) == "--recording" && i + 1 < argc)
      recordingSeconds = std::atoi(argv[++i]);
    else if (const int seconds = std::atoi(argv[i]); seconds > 0)
      pages.push_back(seconds);
  }
  if (pages.empty())
    pages = {10, 60, 600};
  recordingSeconds = std::max(recordingSeconds, *std::max_element(pages.begin(), pages.end()));

  // The opening first, on a fresh window as a user meets it.
  if (opening) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vorna_bench_eegview.bdf").string();
    benchBdf::writeRecording(path);
    const auto drawn = [&] {
      QMutexLocker lock(&window.analysisJobs.mutex);
      return !window.analysisThread.isRunning() && window.analysisJobs.shownDataSets == 1 &&
             view.hasData && !view.resizeTimer->isActive() && !view.cachedImage.isNull();
    };
    // Every trace's levels taken in from their thread.
    const auto levelsIn = [&] {
      return !view.tracePyramids->building() && view.tracePyramids->backgroundBuilds() >= kChannels;
    };
    QElapsedTimer clock;
    clock.start();
    window.openDataFile(QString::fromStdString(path), false, true, 23);
    const auto shown = [&] {
      QMutexLocker lock(&window.analysisJobs.mutex);
      return window.analysisJobs.shownDataSets == 1;
    };
    double shownSeconds = -1.0;
    double openSeconds = -1.0;
    double levelsSeconds = -1.0;
    int refreshesAtFirst = 0;
    while (clock.elapsed() < 60000 && (openSeconds < 0.0 || levelsSeconds < 0.0)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      const double now = double(clock.nsecsElapsed()) * 1e-9;
      if (shownSeconds < 0.0 && shown())
        shownSeconds = now;
      if (openSeconds < 0.0 && drawn()) {
        openSeconds = now;
        refreshesAtFirst = view.refreshes;
      }
      if (shownSeconds >= 0.0 && levelsSeconds < 0.0 && levelsIn())
        levelsSeconds = now;
      QThread::usleep(100);
    }
    std::filesystem::remove(path);
    if (openSeconds < 0.0) {
      std::fprintf(stderr, "the recording was not drawn within 60 s\n");
      return 1;
    }
    const QVornaDockWidgets::QVornaNavigator& navigator = *window.navigator;
    std::printf("openDataFile 64 ch x 2048 Hz x 600 s BDF to the first image with curves (100 ms "
                "deferred repaint included): %.4f s\n",
                openSeconds);
    std::printf("data set set up in the view (first repaint done): %.4f s\n", shownSeconds);
    const vornaData::vornaDataSet* opened = window.doc->dataSets.value(0, nullptr);
    if (opened && !opened->dataTraces.empty() && opened->dataTraces.front())
      std::printf("  samples held per trace (the window read): %llu\n",
                  static_cast<unsigned long long>(opened->dataTraces.front()->DataCalc.n_elem));
    std::printf("first picture: %.4f s (page of %.1f s, %d repaints)\n", openSeconds,
                double(navigator.MaxTime - navigator.MinTime + 1) / kRate, refreshesAtFirst);
    if (levelsSeconds < 0.0)
      std::printf("levels ready: none (their build did not end in time)\n");
    else
      std::printf("levels ready: %.4f s (%d traces; %d repaints)\n", levelsSeconds,
                  view.tracePyramids->backgroundBuilds(), view.refreshes);
  }

  window.NewVorna(true);
  loadRecording(window, recordingSeconds);
  {
    // The whole recording on one page, as set up after an opening: the first picture drawn from
    // the samples while the levels are built on their own thread, then drawn again from them.
    showPage(window, recordingSeconds);
    const int arrivals = view.traceLevelsArrivals;
    QElapsedTimer clock;
    clock.start();
    view.prepareTracePyramids(0);
    view.refreshPixmap(nullptr, false);
    const double firstMs = double(clock.nsecsElapsed()) * 1e-6;
    const bool fromSamples = view.tracePyramids->building();
    while (view.traceLevelsArrivals == arrivals && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(100);
    }
    const double refinedMs = double(clock.nsecsElapsed()) * 1e-6;
    const QImage refined = view.cachedImage.copy();
    view.tracePyramids->clear();
    std::vector<const double*> values;
    std::vector<long long> counts;
    for (const vornaData::vornaDataTrace* trace : window.doc->dataSets.first()->dataTraces) {
      values.push_back(trace->DataCalc.memptr());
      counts.push_back(static_cast<long long>(trace->DataCalc.n_elem));
    }
    view.tracePyramids->update(values, counts);
    view.refreshPixmap(nullptr, false);
    std::printf("whole-recording page of %d s, first picture: %.2f ms (%s)\n", recordingSeconds,
                firstMs, fromSamples ? "from the samples, the levels being built" : "from levels");
    std::printf("whole-recording page of %d s, levels ready and drawn again: %.2f ms (%s the "
                "picture of levels built first)\n",
                recordingSeconds, refinedMs, view.cachedImage == refined ? "the same as" : "NOT");
  }
  if (!pagesToo)
    return 0;
  // The traces' min/max levels, built from the shown samples in one go on all cores (as a
  // repaint of a long page does after the samples changed); the repaints below draw from them.
  // Best of three builds.
  std::vector<const double*> traceValues;
  std::vector<long long> traceCounts;
  for (const vornaData::vornaDataTrace* trace : window.doc->dataSets.first()->dataTraces) {
    traceValues.push_back(trace->DataCalc.memptr());
    traceCounts.push_back(static_cast<long long>(trace->DataCalc.n_elem));
  }
  double buildMs = 1e300;
  for (int round = 0; round < 3; ++round) {
    view.tracePyramids->clear();
    QElapsedTimer build;
    build.start();
    view.tracePyramids->update(traceValues, traceCounts);
    buildMs = std::min(buildMs, double(build.nsecsElapsed()) * 1e-6);
  }
  const double sampleBytes = double(kChannels) * recordingSeconds * kRate * 8.0;
  std::printf("min/max levels of 64 ch x %d s at 2048 Hz, %d threads: %.2f ms, %.1f MB (%.3f of "
              "the samples)\n",
              recordingSeconds, QThread::idealThreadCount(), buildMs,
              double(view.tracePyramids->bytes()) / 1e6,
              double(view.tracePyramids->bytes()) / sampleBytes);
  if (walkOnly)
    for (QVornaMainWindow::QVornaEEGViewAxes& axes : view.channelAxes)
      axes.tracePyramids = nullptr;
  for (const int seconds : pages) {
    showPage(window, seconds);
    for (const bool everySample : {false, true}) {
      if (everySample && decimatedOnly)
        continue;
      QVornaMainWindow::QVornaEEGAxesDataPainter::setDecimationEnabled(!everySample);
      const int rounds = everySample ? (seconds >= 600 ? 3 : 10) : (decimatedOnly ? 100 : 20);
      const double ms = bestRepaint(view, rounds);
      std::printf("refreshPixmap 64 ch stacked, %3d s page of %d s at 2048 Hz, %s: %8.2f ms\n",
                  seconds, recordingSeconds, everySample ? "every sample" : "decimated   ", ms);
      if (hashes) {
        // FNV-1a over the picture's pixels.
        std::uint64_t h = 1469598103934665603ULL;
        const QImage& picture = view.cachedImage;
        for (int y = 0; y < picture.height(); ++y) {
          const uchar* row = picture.constScanLine(y);
          for (qsizetype b = 0; b < qsizetype(picture.width()) * 4; ++b)
            h = (h ^ row[b]) * 1099511628211ULL;
        }
        std::printf("  picture %dx%d checksum %016llx\n", picture.width(), picture.height(),
                    static_cast<unsigned long long>(h));
      }
    }
  }
  return 0;
}
