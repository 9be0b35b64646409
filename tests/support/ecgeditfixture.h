#pragma once
// For the tests of ECG editing in the graphics view: a main window in the ECG analysis whose
// finished run left an ECG trace with its seven event lists (one event per beat and list) and the
// four parameter series (RR interval, T-wave amplitude, QT and PQ interval), shown by the finish
// handler; or, as the R-wave stage leaves it, the R list and the RR series alone. Helpers read the
// R list and the RR series back and aim the view at an event.

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"
#include "finishedanalysis.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include <QtGui/QUndoStack>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRubberBand>

#include <armadillo>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vornaTest {

// The graphics view as a press at time t on `trace` leaves it: the event at or before t and the
// nearest one.
inline void pressViewAt(QVornaMainWindow::QVornaGraphicsView& view,
                        vornaData::vornaDataTrace& trace, double t) {
  view.cursorTime = t;
  view.leftEventIndex = trace.FindLeftEventIndex(&view.leftEventListIndex, t);
  view.nearestEventIndex = trace.FindNearestEventIndex(&view.nearestEventListIndex, t);
}

class EcgEditWindow {
public:
  static constexpr int kEcg = 0;
  static constexpr int kRr = 1;
  static constexpr int kTwa = 2;
  static constexpr int kQt = 3;
  static constexpr int kPq = 4;
  static constexpr double kBaseline = 0.05; // baseline level of every beat (mV)

  // The window in ECG analysis and the recorded ECG trace (default: 20 s of zeros at 100 Hz).
  vornaData::vornaDataTrace* startEcg(arma::vec& samples, double rate) {
    window = mainWindow();
    window->resize(1280, 800);
    window->setAnalysisType(QVorna::ECG, true);
    if (samples.is_empty())
      samples = arma::vec(2000, arma::fill::zeros);
    auto* ecg = new vornaData::vornaDataTrace();
    ecg->Name = vornaIo::vornaString(std::string("ECG"));
    ecg->SampleRate = rate;
    ecg->Data = samples;
    ecg->NumberOfSamples = double(samples.n_elem);
    return ecg;
  }
  // Each R wave's interval to the next (ms); the last has none (NaN).
  static arma::vec intervalsOf(const arma::vec& r) {
    arma::vec rr(r.n_elem);
    rr.fill(std::numeric_limits<double>::quiet_NaN());
    for (arma::uword i = 0; i + 1 < r.n_elem; ++i)
      rr(i) = (r(i + 1) - r(i)) * 1000.0;
    return rr;
  }

  // R waves at rTimes (s) on an ECG of the given samples (default: 20 s of zeros at 100 Hz).
  explicit EcgEditWindow(const std::vector<double>& rTimes, arma::vec samples = {},
                         double rate = 100.0) {
    auto* ds = new vornaData::vornaDataSet();
    vornaData::vornaDataTrace* ecg = startEcg(samples, rate);
    // List order: R, P onset, Q onset, S, T maximum, baseline, T offset; kinds 0..4, 6, 5.
    const double offsets[7] = {0.0, -0.15, -0.05, 0.04, 0.25, -0.2, 0.35};
    const int kinds[7] = {0, 1, 2, 3, 4, 6, 5};
    ecg->EventLists.resize(7);
    for (int l = 0; l < 7; ++l) {
      vornaData::vornaEventList& list = ecg->EventLists[size_t(l)];
      for (double r : rTimes) {
        vornaData::vornaEvent e;
        e.EventTime = r + offsets[l];
        e.EventCode = kinds[l];
        e.EventMarked = true;
        if (l == 5)
          e.EventValueB = kBaseline;
        list.Events.push_back(e);
      }
      list.LinkedTraceIndex = kRr;
      list.Active = l == 0;
    }
    ds->dataTraces.push_back(ecg);
    const arma::vec r(rTimes);
    const arma::vec rr = intervalsOf(r);
    arma::vec twa(r.n_elem);
    for (arma::uword i = 0; i < r.n_elem; ++i) {
      const auto k = arma::uword((r(i) + offsets[4]) * rate);
      twa(i) = (k < samples.n_elem ? samples(k) : 0.0) - kBaseline;
    }
    const arma::vec qt(r.n_elem, arma::fill::value((offsets[6] - offsets[2]) * 1000.0));
    const arma::vec pq(r.n_elem, arma::fill::value((offsets[2] - offsets[1]) * 1000.0));
    const char* names[4] = {"RR interval", "T-wave amp.", "QT-interval", "PQ-interval"};
    const arma::vec* values[4] = {&rr, &twa, &qt, &pq};
    for (int k = 0; k < 4; ++k) {
      auto* t = new vornaData::vornaDataTrace();
      t->Name = vornaIo::vornaString(std::string(names[k]));
      t->Equidistant = false;
      t->SampleRate = 1.0;
      t->Time = r;
      t->Data = *values[k];
      t->NumberOfSamples = double(r.n_elem);
      ds->dataTraces.push_back(t);
    }
    for (size_t k = 0; k < ds->dataTraces.size(); ++k)
      ds->traceRoles.push_back(0);
    show(ds);
  }

  // The data set as the R-wave stage leaves it, made by the stage's own code: the ECG with its
  // one R list (the last R wave set missing, as it has no interval) and the RR trace, at the
  // stage where the user edits the R waves.
  struct AfterRWaveStage {};
  EcgEditWindow(AfterRWaveStage, const std::vector<double>& rTimes, arma::vec samples = {},
                double rate = 100.0) {
    auto* ds = new vornaData::vornaDataSet();
    vornaData::vornaDataTrace* ecg = startEcg(samples, rate);
    ds->dataTraces.push_back(ecg);
    ds->traceRoles.push_back(0);
    const arma::vec r(rTimes);
    const arma::vec rr = intervalsOf(r);
    QVornaDataProcessing::QVornaAnalysisThread::attachRWaves(ds, ecg, r, rr);
    show(ds);
    window->currentStage = 1;
  }

  vornaData::vornaDataTrace& trace(int k) {
    return *window->doc->dataSets.front()->dataTraces[size_t(k)];
  }
  std::vector<vornaData::vornaEvent>& events(int list = 0) {
    return trace(kEcg).EventLists[size_t(list)].Events;
  }
  std::vector<double> rTimes() {
    std::vector<double> t;
    for (const vornaData::vornaEvent& e : events())
      t.push_back(e.EventTime);
    return t;
  }
  std::vector<double> rr() { return arma::conv_to<std::vector<double>>::from(trace(kRr).Data); }
  std::vector<double> rrTimes() {
    return arma::conv_to<std::vector<double>>::from(trace(kRr).Time);
  }
  // The view as a press at time t leaves it: the event at or before t and the nearest one.
  void pressAt(double t) { pressViewAt(*view, trace(kEcg), t); }
  // Aims at event `index` of `list` as a right press on its marker does.
  void pickEvent(int list, int index) {
    view->leftEventListIndex = list;
    view->leftEventIndex = index;
  }
  QUndoStack& edits() { return *window->editUndoStack; }

  // Shows the window with the graphics view on start..end s.
  void showRange(double start, double end) {
    window->show();
    QApplication::processEvents();
    window->doc->graphicsScales->tMin = start;
    window->doc->graphicsScales->tMax = end;
    view->updateVisibleRange(true);
  }
  // The viewport pixel of time t (s) and amplitude v on the axes of `signal`.
  QPoint pixelAt(int signal, double t, double v) {
    const auto& s = *window->doc->graphicsAxesSettings[signal];
    const auto& scales = *window->doc->graphicsScales;
    const double x = s.plotRect.x() + (t - scales.tMin) / scales.timePerUnit;
    const double y = s.plotRect.bottom() - (v - s.yMin) / s.amplitudePerUnit;
    return view->mapFromScene(QPointF(x, y));
  }
  // The main window's rubber band over t0..t1 s and the amplitudes v0..v1 of `signal`, which
  // becomes the current signal, as a drag leaves it.
  void selectBand(int signal, double t0, double t1, double v0, double v1) {
    view->currentSignalIndex = signal;
    window->rubberBand->setGeometry(QRect(pixelAt(signal, t0, v1), pixelAt(signal, t1, v0)));
    window->rubberBand->show();
    view->rubberBandActive = true;
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;

private:
  void show(vornaData::vornaDataSet* ds) {
    vornaTest::finishAnalysis(*window, ds, QStringLiteral("ecg.bdf"));
    view = window->graphicsView;
    view->currentSignalIndex = kEcg;
  }
};

// NaN-aware equality of two series.
inline bool sameSeries(const std::vector<double>& a, const std::vector<double>& b,
                       double tolerance = 1e-9) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && !(std::abs(a[i] - b[i]) <= tolerance))
      return false;
  return true;
}

// Sixteen beats of a synthetic ECG, 750 to 950 ms apart, a little noise on them.
inline SyntheticEcg sixteenBeats() {
  SyntheticEcgOptions options;
  options.ibisMs = randomIbis(16, 750, 950, 60, 7);
  options.noiseMv = 0.01;
  return makeSyntheticEcg(options);
}

// The panels of an ECG run drawn as a recording gives them: QT and PQ intervals that wander by a
// few milliseconds from beat to beat, as measured ones do, and each panel's unit beside its name.
inline void wanderIntervals(EcgEditWindow& w) {
  w.trace(EcgEditWindow::kEcg).Unit = vornaIo::vornaString(std::string("mV"));
  for (arma::uword i = 0; i < w.trace(EcgEditWindow::kQt).Data.n_elem; ++i) {
    w.trace(EcgEditWindow::kQt).Data(i) = 392.0 + 6.0 * std::sin(0.9 * double(i));
    w.trace(EcgEditWindow::kPq).Data(i) = 151.0 + 3.0 * std::cos(1.3 * double(i));
  }
}
inline void labelPanelUnits(EcgEditWindow& w) {
  const char* units[] = {"mV", "ms", "mV", "ms", "ms"};
  for (size_t k = 0; k < w.view->axesList.size() && k < 5; ++k) {
    w.view->axesList[k]->settings->yLabelText = QLatin1String(units[k]);
    w.view->axesList[k]->updateAll();
  }
}

} // namespace vornaTest
