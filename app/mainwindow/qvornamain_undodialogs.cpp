// Undo and redo, the dialogs the Tools and Calculate menus open, the ERP/ERF averages and
// differences, and the dock refresh when a dock floats or docks again.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QDockWidget>

namespace QVornaMainWindow {

void QVornaMain::OnUndo() {
  if (graphicsView)
    graphicsView->undoEdit();
}

void QVornaMain::OnRedo() {
  if (graphicsView)
    graphicsView->redoEdit();
}

void QVornaMain::OnRawTools_ReduceAndDecimate() {
  if (rawToolsDialog)
    QVornaUi::execDialog(rawToolsDialog);
}

void QVornaMain::OnImportSessionsFiles() {
  // Its own exec: it keeps its geometry, and tests drive it as a user does.
  if (importSessionsDialog)
    importSessionsDialog->exec();
}

namespace {

// Calculation types of the calculate dialog.
constexpr int kAverageCalculation = 4;
constexpr int kDifferenceCalculation = 5;

void showValueExportOnly(QVornaDialogs::QVornaCalculateDialog* dialog, int calculationType) {
  dialog->setCalculationType(calculationType);
  dialog->setValueExportTabVisible(true);
  dialog->setPermutationTestTabVisible(false);
  dialog->setFactorialDesignTabVisible(false);
  dialog->setClusterLevelTabVisible(false);
  dialog->updateTabs();
}

} // namespace

void QVornaMain::OnERPERFAverages() {
  if (!doc || doc->dataSets.isEmpty() || !calculateDialog ||
      !calculateDialog->takeOverFor(kAverageCalculation))
    return;
  showValueExportOnly(calculateDialog, kAverageCalculation);
  calculateDialog->showModeless();
}

void QVornaMain::OnERPERFDifferences() {
  if (!doc || doc->dataSets.isEmpty() || !calculateDialog ||
      !calculateDialog->takeOverFor(kDifferenceCalculation))
    return;
  showValueExportOnly(calculateDialog, kDifferenceCalculation);
  if (QVornaUi::execDialog(calculateDialog) != QDialog::Accepted)
    return;
  // A difference is a value export of its own: no statistic follows it.
  calculateDialog->followUpAnova = false;
  calculateDialog->followUpAnovaWithPermutations = false;
  calculateDialog->followUpTTest = false;
  calculateDialog->followUpTTestWithPermutations = false;
  calculateDialog->followUpClusterLevel = false;
  calculateDialog->followUpSourceLocalization = false;
  calculateDialog->OnRunCalculation();
}

void QVornaMain::refreshDock(QDockWidget* dock, bool fitContent) {
  if (!dock)
    return;
  QCoreApplication::processEvents();
  dock->updateGeometry();
  if (fitContent) {
    if (QWidget* content = dockForm(dock)) {
      const QSize hint = content->sizeHint();
      if (hint.width() >= 0 && hint.height() >= 0)
        dock->setMinimumSize(hint);
    }
    dock->adjustSize();
  } else {
    dock->setMinimumSize(50, 30);
  }
  dock->update();
  QCoreApplication::processEvents();
}

QString QVornaMain::fileNameOfPath(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace QVornaMainWindow
