/*
 * Gives tests one table of the main window's dialogs and a main window laid out over the whole
 * free screen area. Each table row pairs a readable name with a function that takes a window and
 * returns the dialog, so a test can loop over the rows with a window of its own. The window helper
 * clears the stored settings first, then shows the window, measures its frame and resizes it to
 * fit. It also hands back the area it used, so that dialogs can be compared with it.
 */
#pragma once
// Every dialog of the main window, as the program reaches it.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornadontaskmeagaindialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "dialogs/studyfilterblocks.h"
#include "mainwindow/qvornamain.h"
#include "vornamainwindowtest.h"

#include <QtCore/QRect>
#include <QtCore/QSettings>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace vornaTest {

// How the program reaches each dialog: the window's own, built on first use where it is so.
struct FitDialogRow {
  // Readable name for failure messages; it is not the dialog's object name or window title.
  const char* what;
  // Returns a plain pointer read from the window's members. The caller must not delete it, and
  // must not use it once the window is gone.
  std::function<QDialog*(QVornaMainWindow::QVornaMain&)> open;
};

// The functions capture nothing and touch a window only when called, so the table can be built
// before any window exists and used with several. Converting each result to QDialog* needs the
// complete dialog classes, hence the long list of includes: a new row needs its dialog's header
// too.
inline std::vector<FitDialogRow> fitDialogRows() {
  using namespace QVornaDialogs;
  // Some rows reach a dialog inside another, such as "Filter's design" through filtDialog. Opening
  // such a row therefore uses the outer dialog first.
  return {
      {"Configure study",
       [](QVornaMainWindow::QVornaMain& w) { return w.configureStudyDialog.get(); }},
      {"Configure study's filter design",
       [](QVornaMainWindow::QVornaMain& w) { return w.configureStudyDialog->filterDialog; }},
      {"Calculate", [](QVornaMainWindow::QVornaMain& w) { return w.calculateDialog.get(); }},
      {"Calculate's export list",
       [](QVornaMainWindow::QVornaMain& w) { return w.calculateDialog->exportListDialog; }},
      {"Options", [](QVornaMainWindow::QVornaMain& w) { return w.globalOptionsDialog.get(); }},
      {"Installation error",
       [](QVornaMainWindow::QVornaMain& w) { return w.installationErrorDialog.get(); }},
      {"Job done", [](QVornaMainWindow::QVornaMain& w) { return w.jobDoneDialog.get(); }},
      {"R-wave detection",
       [](QVornaMainWindow::QVornaMain& w) { return w.rWaveDetectionDialog.get(); }},
      {"PQST-wave detection",
       [](QVornaMainWindow::QVornaMain& w) { return w.pqstWaveDetectionDialog.get(); }},
      {"Mirror channel group",
       [](QVornaMainWindow::QVornaMain& w) { return w.mirrorChannelGroupDialog.get(); }},
      {"Interrupt ICA", [](QVornaMainWindow::QVornaMain& w) { return w.interruptIcaDialog.get(); }},
      {"Raw tools", [](QVornaMainWindow::QVornaMain& w) { return w.rawToolsDialog.get(); }},
      {"Epochs", [](QVornaMainWindow::QVornaMain& w) { return w.epochsDialog.get(); }},
      {"Ocular correction", [](QVornaMainWindow::QVornaMain& w) { return w.occularDialog.get(); }},
      {"Optimization", [](QVornaMainWindow::QVornaMain& w) { return w.optimizationDialog.get(); }},
      {"Import sessions",
       [](QVornaMainWindow::QVornaMain& w) { return w.importSessionsDialog.get(); }},
      {"Delete data", [](QVornaMainWindow::QVornaMain& w) { return w.deleteDataDialog.get(); }},
      {"Timing editor", [](QVornaMainWindow::QVornaMain& w) { return w.timingEditorDialog.get(); }},
      {"Decomposition",
       [](QVornaMainWindow::QVornaMain& w) { return w.decompositionDialog.get(); }},
      {"Batch options", [](QVornaMainWindow::QVornaMain& w) { return w.batchOptionsDialog.get(); }},
      {"Filter", [](QVornaMainWindow::QVornaMain& w) { return w.filtDialog.get(); }},
      {"Filter's design",
       [](QVornaMainWindow::QVornaMain& w) { return w.filtDialog->configDialog; }},
      {"Low-pass filter",
       [](QVornaMainWindow::QVornaMain& w) { return w.lowPassFiltDialog.get(); }},
      {"Low-pass filter's design",
       [](QVornaMainWindow::QVornaMain& w) { return w.lowPassFiltDialog->configDialog; }},
      {"Artefact parameters",
       [](QVornaMainWindow::QVornaMain& w) { return w.artefactParametersDialog.get(); }},
      {"Don't ask me again",
       [](QVornaMainWindow::QVornaMain& w) { return w.dontAskMeAgainDialog.get(); }},
      {"Import signals",
       [](QVornaMainWindow::QVornaMain& w) { return w.importSignalsDialog.data(); }},
      {"Statistics", [](QVornaMainWindow::QVornaMain& w) { return w.statsDialog.data(); }},
      {"Edit artefacts", [](QVornaMainWindow::QVornaMain& w) { return w.editAemDialog.data(); }},
  };
}

// A main window over the whole free area of its screen, frame and all, as a user keeps it on a
// small desktop, with no dialog geometry stored; `free` is that area.
inline std::unique_ptr<QVornaMainWindow::QVornaMain> windowOverTheFreeArea(QRect* free) {
  // The two names select the settings store. clear() removes every key in it, not only the
  // geometry, and sync() writes that out before the window is created, so nothing old can be read
  // back while it is being built.
  QSettings memory(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
  memory.clear();
  memory.sync();
  auto window = mainWindow();
  *free = window->screen()->availableGeometry();
  // The window system adds the frame only when the window is shown, and its size is known after
  // events have run. Measured earlier, the frame would come out as zero.
  window->show();
  QApplication::processEvents();
  // Width and height that the frame adds to the window's content. With a frame of 2 by 32, a free
  // area of 1920 by 1040 leaves a content size of 1918 by 1008.
  const QSize frame = window->frameGeometry().size() - window->size();
  // move() places the outer corner, frame included, while resize() sets the content without the
  // frame. That is why the frame is subtracted from the size but not from the position.
  window->move(free->topLeft());
  window->resize(free->size() - frame);
  // Lets the move and resize take effect before the caller reads any geometry.
  QApplication::processEvents();
  return window;
}

} // namespace vornaTest
