// The interval dock on 20 averages of 128 channels x 1000 points: one step of the first-point spin
// box (intervals, table and every data set's view matrix recomputed; the repaint is deferred),
// "all" (999 one-point intervals with their rectangles) and 10000 fixed rectangles. Prints the
// median milliseconds of several runs of each; no view is painted.

#include "benchguiapp.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kDataSets = 20;
constexpr int kChannels = 128;
constexpr int kPoints = 1000;
constexpr int kRuns = 9;

double medianMs(const std::function<void(int)>& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    // The program's event loop polishes new items between two changes; without it the scene's
    // list of unpolished items grows and every removal searches it.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    work(run);
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QVornaMainWindow::QVornaDoc doc;
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 10.0);
  for (int d = 0; d < kDataSets; ++d) {
    auto* set = new vornaData::vornaDataSet;
    for (int c = 0; c < kChannels; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 1000.0;
      trace->Data.set_size(kPoints);
      for (double& x : trace->Data)
        x = noise(random);
      trace->DataCalc = trace->Data;
      set->dataTraces.push_back(trace);
    }
    set->globalPower = arma::vec(kPoints, arma::fill::zeros);
    doc.dataSets.append(set);
  }
  QVornaDockWidgets::QVornaNavigator navigator;
  navigator.TriggerPoint = 1;
  navigator.MinTime = 1;
  navigator.MaxTime = kPoints;
  QVornaDockWidgets::QVornaIntervalManager dock;
  dock.links.doc = &doc;
  dock.links.navigator = &navigator;
  dock.resize(600, 450);
  dock.UpdatesBlocked = false;
  dock.setNumberOfPoints(kPoints);
  dock.NIntervalSpin->setValue(10);
  dock.OnNIntervalsSpinEditingFinished();

  const double step = medianMs([&](int run) { dock.OnMinTime3dValueChanged(run % 2); });
  const double all = medianMs([&](int) {
    dock.setMinTime3d(1, false);
    dock.OnCreateAllIntervalButton();
  });
  const int allItems = int(dock.IntervalRectItems.size());
  const double fixed = medianMs([&](int) {
    dock.NViewIntervals = 10000;
    dock.IntervalLength = 1;
    dock.rebuildIntervalItems();
  });
  const int fixedItems = int(dock.IntervalRectItems.size());
  std::printf("intervaldock: %d data sets x %d channels x %d points\n", kDataSets, kChannels,
              kPoints);
  std::printf("  one first-point step: %.2f ms (target < 16 ms)\n", step);
  std::printf("  all (%d rectangles): %.1f ms (target < 300 ms)\n", allItems, all);
  std::printf("  10000 fixed rectangles (%d): %.1f ms (target < 300 ms)\n", fixedItems, fixed);
  return 0;
}
