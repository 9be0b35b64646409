// One design pass of the filter design dialog with the renders of its three plots at 800 x 600:
// design, coefficient table, test filtering, responses, view limits and the three pictures.
//   - Butterworth low pass, order 8, at 500 Hz: target under 16 ms (one frame while the user
//     turns a spin box);
//   - Kaiser band pass, order 15000, at 1000 Hz: target under 1 s, and no slower than scipy's
//     firwin, freqz, group_delay, impulse and filtfilt for the same design
//     (filterdesign_scipy_timing.py).
// Also counts the design passes one step of an edge spin box runs. Each figure is the best of
// several runs.

#include "benchguiapp.h"

#include "dialogs/qvornafiltconfigdialog.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigureplotarea.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cstdio>

namespace {

using QVornaDialogs::QVornaFiltConfigDialog;

double bestPassMs(QVornaFiltConfigDialog& dialog, int runs) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    dialog.designFilter();
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
  QVornaFiltConfigDialog dialog;
  for (QVornaPlot::QVornaFigurePlotArea* area :
       {dialog.ui.magPhasePlotArea, dialog.ui.impulsePlotArea, dialog.ui.delayPlotArea})
    area->setFixedSize(800, 600);
  dialog.resize(1200, 800);
  dialog.show();
  QCoreApplication::processEvents();

  dialog.prepareRun("LowPass", 500, {30, 40}, {3, 40}, 8, false, "butterworth (IIR)");
  const double butter = bestPassMs(dialog, 20);
  std::printf("butterworth order 8 low pass, 500 Hz:  %8.2f ms a pass (target < 16 ms)\n", butter);

  int passes = 0;
  QObject::connect(dialog.magPhaseAxes, &QVornaPlot::QVornaAxes::axesChanged, [&] { ++passes; });
  dialog.ui.FPassSpin->stepBy(1);
  const int upPasses = passes;
  passes = 0;
  dialog.ui.FStopSpin->stepBy(-1);
  std::printf("passes per spin step: %d (pass edge up), %d (stop edge down)\n", upPasses, passes);

  dialog.prepareRun("PassBand", 1000, {0.5, 1, 40, 45}, {3, 40}, 15000, false, "kaiser (FIR)");
  const double kaiser = bestPassMs(dialog, 3);
  std::printf("kaiser order 15000 band pass, 1000 Hz: %8.2f ms a pass (target < 1000 ms)\n",
              kaiser);
  std::printf("status after the kaiser pass: %s\n",
              qPrintable(dialog.ui.FilterStatusLabel->text()));
  return butter < 16.0 && kaiser < 1000.0 ? 0 : 1;
}
