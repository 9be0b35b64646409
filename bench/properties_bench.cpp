// "Set for all" in the properties dock: switching the low-pass on for 16 signals whose visible
// window holds 120,000 samples each (1000 Hz, 120 s shown of 130 s). One switch designs the
// 10th-order Butterworth of every trace, filters each window forwards and backwards, recomputes
// the amplitude ranges and redraws the curves. Aim: under 0.3 s. Prints the figures; scipy's
// filtfilt of the same work is timed by properties_scipy_timing.py.
#include "benchguiapp.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSignals = 16;
constexpr double kRate = 1000.0;
constexpr double kSeconds = 130.0;
constexpr double kShown = 120.0;

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  window.setAnalysisType(QVorna::ECG, false);
  auto* ds = new vornaData::vornaDataSet;
  const arma::vec t = arma::regspace(0.0, 1.0, kSeconds * kRate - 1.0) / kRate;
  for (int k = 0; k < kSignals; ++k) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = vornaIo::vornaString(QStringLiteral("signal %1").arg(k));
    trace->SampleRate = kRate;
    trace->Data = arma::sin(2.0 * M_PI * (0.5 + k) * t) + 0.3 * arma::sin(2.0 * M_PI * 60.0 * t);
    trace->NumberOfSamples = double(trace->Data.n_elem);
    ds->dataTraces.push_back(trace);
    ds->traceRoles.push_back(0);
  }
  window.doc->dataSets.append(ds);
  window.doc->importSelections.append(new ImportSignalsSelection());
  {
    QMutexLocker lock(&window.analysisJobs.mutex);
    window.analysisJobs.jobs.push_back(window.jobDispatcher->newJob());
    window.analysisJobs.jobFiles << QStringLiteral("bench.bdf");
    window.analysisJobs.jobsStarted = 1;
    window.analysisJobs.shownDataSets = 0;
  }
  window.OnAnalysisThreadFinished();
  window.jobDispatcher->postponedAnalysisTimer().stop();
  window.doc->graphicsScales->tMin = 5.0;
  window.doc->graphicsScales->tMax = 5.0 + kShown;
  window.setActionCheck(QStringLiteral("SetForAll"), true, true);
  QVornaDockWidgets::QVornaPropertiesView* view = window.QVornaPropertiesWnd->propertiesView;
  QStandardItem* lowPass = view->findValueItem(1, 3, 0);
  QStandardItem* cutOff = view->findValueItem(1, 3, 1);
  if (!lowPass || !cutOff) {
    std::fprintf(stderr, "the signal tree was not built\n");
    return 1;
  }
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    // Each run starts without coefficients, so the switch designs them again.
    for (vornaData::vornaDataTrace* trace : ds->dataTraces) {
      trace->LowPassB.reset();
      trace->LowPassA.reset();
    }
    QElapsedTimer clock;
    clock.start();
    lowPass->setCheckState(Qt::Checked);
    times.push_back(double(clock.nsecsElapsed()) * 1e-9);
    lowPass->setCheckState(Qt::Unchecked);
  }
  std::sort(times.begin(), times.end());
  const vornaData::vornaDataTrace& first = *ds->dataTraces.front();
  std::printf("set for all, low-pass on: %d signals x %.0f visible samples, cut-off %.0f Hz\n",
              kSignals, kShown * kRate, cutOff->data(Qt::DisplayRole).toDouble());
  std::printf("  median %.3f s, best %.3f s (aim: under 0.3 s); coefficients %llu\n",
              times[times.size() / 2], times.front(),
              static_cast<unsigned long long>(first.LowPassB.n_elem));
  return times[times.size() / 2] < 0.3 ? 0 : 2;
}
