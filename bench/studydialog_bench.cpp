// The study configuration dialog's form: setupUi on a fresh dialog, offscreen, with the
// program's resources, and the whole dialog's construction (form, item data, tabs, wiring). The
// first build pays for loading the pictures and fonts once; the figures are the best of five
// builds that follow. Then opening the dialog on the study defaults (target under 100 ms) and
// applying them to a study file in a temporary folder.

#include "benchguiapp.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaoptionsform.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Milliseconds of one setupUi on a fresh dialog (creating and destroying the dialog untimed).
double oneSetupMs(int& widgets) {
  auto dialog = std::make_unique<QDialog>();
  Ui::QVornaOptions ui;
  QElapsedTimer clock;
  clock.start();
  ui.setupUi(dialog.get());
  const double ms = clock.nsecsElapsed() / 1e6;
  widgets = static_cast<int>(dialog->findChildren<QWidget*>().size());
  return ms;
}

// Milliseconds of constructing the dialog without a main window (destroying it untimed).
double oneConstructionMs() {
  QElapsedTimer clock;
  clock.start();
  auto dialog = std::make_unique<QVornaDialogs::QVornaConfigureStudyDialog>(nullptr);
  return clock.nsecsElapsed() / 1e6;
}

// Milliseconds of opening the dialog on the study defaults and of applying them to a file.
struct FillApplyMs {
  double fill = 1e300;
  double apply = 1e300;
};
FillApplyMs fillAndApplyMs(int rounds) {
  FillApplyMs best;
  QTemporaryDir folder;
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  const QVornaData::QVornaDef defaults(folder.filePath(QStringLiteral("qvornadef.ini")));
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer clock;
    clock.start();
    dialog.setDefinition(folder.path(), defaults);
    best.fill = std::min(best.fill, clock.nsecsElapsed() / 1e6);
    clock.restart();
    dialog.applyToDefinition();
    best.apply = std::min(best.apply, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  int widgets = 0;
  const double first = oneSetupMs(widgets);
  double best = 1e300;
  for (int i = 0; i < 5; ++i)
    best = std::min(best, oneSetupMs(widgets));
  std::printf("study options form: %d widgets\n", widgets);
  std::printf("study options form, first setupUi: %.2f ms\n", first);
  std::printf("study options form setupUi, best of 5: %.2f ms (target < 150 ms)\n", best);
  // The main window's colour actions are absent here: their rows say so once per build.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  double construction = 1e300;
  for (int i = 0; i < 5; ++i)
    construction = std::min(construction, oneConstructionMs());
  std::printf("study dialog construction, best of 5: %.2f ms (target < 150 ms)\n", construction);
  const FillApplyMs visit = fillAndApplyMs(5);
  std::printf("study dialog setDefinition of the defaults, best of 5: %.2f ms (target < 100 ms)\n",
              visit.fill);
  std::printf("study dialog apply to the study file, best of 5: %.2f ms\n", visit.apply);
  return 0;
}
