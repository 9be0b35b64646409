// The graphics view's R-wave editing step: an ECG analysis after its R-wave detection (stage 1)
// with 1 h of synthetic ECG at 1000 Hz, its seven event lists and four beat series, shown in the
// main window's graphics view with windows of 6 s and 600 s. One step is one edit from the view
// (insert an R wave, delete an R wave) or its undo or redo from the Edit menu, each to the next
// painted frame of the view. Aim: within one 16 ms frame a step. Prints the figures; "--rounds N"
// sets the repeats, window sizes (s) named on the command line replace the two.

#include "benchguiapp.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"
#include "finishedanalysis.h"
#include "mainwindow/qvornamain.h"
#include "paintcounter.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/applicationsettings.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QMutexLocker>
#include <QtGui/QAction>
#include <QtGui/QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 1000.0;
constexpr double kSeconds = 3600.0;
constexpr int kEcg = 0;
constexpr int kRr = 1;

// The main window as the ECG analysis leaves it after the R-wave detection: the ECG with its R,
// P, Q, S, T-maximum, baseline and T-offset lists and the RR, T-wave amplitude, QT and PQ series,
// shown by the finish handler; the analysis then waits at stage 1.
std::unique_ptr<QVornaMainWindow::QVornaMain> ecgWindow(const vornaTest::SyntheticEcg& ecg) {
  auto window = std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
  window->resize(1920, 1080);
  window->setAnalysisType(QVorna::ECG, true);
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->Name = vornaIo::vornaString(std::string("ECG"));
  trace->SampleRate = ecg.sampleRate;
  trace->Data = ecg.samples;
  trace->NumberOfSamples = double(ecg.samples.n_elem);
  const std::vector<double>* marks[7] = {&ecg.rPeak, &ecg.pOnset,  &ecg.qOnset, &ecg.sTrough,
                                         &ecg.tPeak, &ecg.qTrough, &ecg.tOffset};
  const int kinds[7] = {0, 1, 2, 3, 4, 6, 5};
  trace->EventLists.resize(7);
  for (int l = 0; l < 7; ++l) {
    vornaData::vornaEventList& list = trace->EventLists[size_t(l)];
    for (const double t : *marks[l]) {
      vornaData::vornaEvent e;
      e.EventTime = t;
      e.EventCode = kinds[l];
      e.EventMarked = true;
      list.Events.push_back(e);
    }
    list.LinkedTraceIndex = kRr;
    list.Active = l == 0;
  }
  ds->dataTraces.push_back(trace);
  const arma::vec r(ecg.rPeak);
  const arma::uword beats = r.n_elem;
  arma::vec rr(beats, arma::fill::value(std::numeric_limits<double>::quiet_NaN()));
  arma::vec twa(beats), qt(beats), pq(beats);
  for (arma::uword i = 0; i < beats; ++i) {
    if (i + 1 < beats)
      rr(i) = (r(i + 1) - r(i)) * 1000.0;
    const auto k = arma::uword(ecg.tPeak[i] * ecg.sampleRate);
    twa(i) = k < ecg.samples.n_elem ? ecg.samples(k) : 0.0;
    qt(i) = (ecg.tOffset[i] - ecg.qOnset[i]) * 1000.0;
    pq(i) = (ecg.qOnset[i] - ecg.pOnset[i]) * 1000.0;
  }
  const char* names[4] = {"RR interval", "T-wave amp.", "QT-interval", "PQ-interval"};
  const arma::vec* values[4] = {&rr, &twa, &qt, &pq};
  for (int k = 0; k < 4; ++k) {
    auto* t = new vornaData::vornaDataTrace();
    t->Name = vornaIo::vornaString(std::string(names[k]));
    t->Equidistant = false;
    t->SampleRate = 1.0;
    t->Time = r;
    t->Data = *values[k];
    t->NumberOfSamples = double(beats);
    ds->dataTraces.push_back(t);
  }
  for (size_t k = 0; k < ds->dataTraces.size(); ++k)
    ds->traceRoles.push_back(0);
  vornaTest::finishAnalysis(*window, ds, QStringLiteral("ecg.bdf"));
  window->currentStage = 1;
  window->graphicsView->currentSignalIndex = kEcg;
  return window;
}

struct Figures {
  std::vector<double> times;
  std::vector<double> edits; // the action alone, before the event loop runs
  double editMedian() {
    std::sort(edits.begin(), edits.end());
    return edits.empty() ? 0.0 : edits[edits.size() / 2];
  }
  double median() {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
  }
  double best() {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times.front();
  }
};

// One step: the action, then the event loop until the view has painted.
void timedStep(Figures& figures, PaintCounter& counter, const std::function<void()>& step) {
  QElapsedTimer clock;
  clock.start();
  const int before = counter.paints;
  step();
  figures.edits.push_back(double(clock.nsecsElapsed()) * 1e-6);
  QCoreApplication::processEvents();
  // The update request may come a round of the event loop later.
  for (int round = 0; round < 20 && counter.paints == before; ++round)
    QCoreApplication::processEvents();
  figures.times.push_back(double(clock.nsecsElapsed()) * 1e-6);
  if (counter.paints == before)
    std::printf("  (no paint after a step)\n");
}

} // namespace

int main(int argc, char** argv) {
  // The platform the environment names (xcb under xvfb-run draws through the OpenGL viewport),
  // else offscreen.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  BenchGuiApp gui(argc, argv, platform && *platform ? platform : "offscreen");
  std::vector<double> sizes;
  int rounds = 10;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--rounds" && a + 1 < argc)
      rounds = std::max(3, std::atoi(argv[++a]));
    else if (std::atof(argv[a]) > 0.0)
      sizes.push_back(std::atof(argv[a]));
  }
  if (sizes.empty())
    sizes = {6.0, 600.0};

  vornaTest::SyntheticEcgOptions options;
  options.sampleRate = kRate;
  options.noiseMv = 0.02;
  options.ibisMs = vornaTest::randomIbisFilling(kSeconds, options, 650.0, 1000.0, 40.0, 7);
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  auto window = ecgWindow(ecg);
  window->show();
  QCoreApplication::processEvents();
  QVornaMainWindow::QVornaGraphicsView* view = window->graphicsView;
  QVornaMainWindow::QVornaDoc* doc = window->doc;
  vornaData::vornaDataTrace& trace = *doc->dataSets.front()->dataTraces[kEcg];
  std::printf("graphics view R-wave edits, %s platform, %s viewport, ECG %.0f Hz x %.0f s, "
              "%zu R waves, %zu traces shown\n",
              qPrintable(QGuiApplication::platformName()),
              view->openGLViewport ? "OpenGL" : "raster", kRate, kSeconds, ecg.rPeak.size(),
              view->axesList.size());

  PaintCounter counter;
  view->viewport()->installEventFilter(&counter);
  QAction* undo = window->actionUndo;
  QAction* redo = window->actionRedo;
  for (const double size : sizes) {
    // Aims the view as a press at time t does.
    auto pressAt = [&](double t) {
      view->cursorTime = t;
      view->leftEventIndex = trace.FindLeftEventIndex(&view->leftEventListIndex, t);
      view->nearestEventIndex = trace.FindNearestEventIndex(&view->nearestEventListIndex, t);
    };
    const char* names[6] = {"insert R wave", "  its undo", "  its redo",
                            "delete R wave", "  its undo", "  its redo"};
    Figures figures[6];
    for (int round = 0; round < rounds; ++round) {
      // A window somewhere in the middle of the hour, a new one each round.
      const double start = 600.0 + round * std::max(size, 60.0);
      doc->graphicsScales->tMin = start;
      doc->graphicsScales->tMax = start + size;
      view->updateVisibleRange(true);
      view->viewport()->repaint();
      QCoreApplication::processEvents();
      const double middle = start + size / 2.0;
      auto& r = trace.EventLists.front().Events;
      const auto at = std::lower_bound(r.begin(), r.end(), middle,
                                       [](const vornaData::vornaEvent& e, double t) {
                                         return e.EventTime < t;
                                       }) -
                      r.begin();
      const double between = (r[size_t(at)].EventTime + r[size_t(at) + 1].EventTime) / 2.0;
      const double onR = r[size_t(at)].EventTime;
      timedStep(figures[0], counter, [&] {
        pressAt(between);
        view->OnInsert();
      });
      const size_t detected = ecg.rPeak.size();
      if (r.size() != detected + 1)
        std::printf("  (the insertion did not take place)\n");
      timedStep(figures[1], counter, [&] { undo->trigger(); });
      timedStep(figures[2], counter, [&] { redo->trigger(); });
      undo->trigger(); // back to the detected R waves, untimed
      QCoreApplication::processEvents();
      timedStep(figures[3], counter, [&] {
        pressAt(onR);
        view->OnDelete();
      });
      if (r.size() != detected - 1)
        std::printf("  (the deletion did not take place)\n");
      timedStep(figures[4], counter, [&] { undo->trigger(); });
      timedStep(figures[5], counter, [&] { redo->trigger(); });
      undo->trigger();
      QCoreApplication::processEvents();
    }
    if (trace.EventLists.front().Events.size() != ecg.rPeak.size())
      std::printf("  (the R list did not return to its detected length)\n");
    for (int c = 0; c < 6; ++c)
      std::printf("window %5.0f s: %-14s %.1f ms median, %.1f ms best (aim < 16 ms); the edit "
                  "alone %.1f ms median\n",
                  size, names[c], figures[c].median(), figures[c].best(), figures[c].editMedian());
  }
  view->viewport()->removeEventFilter(&counter);
  window->editUndoStack->clear();
  return 0;
}
