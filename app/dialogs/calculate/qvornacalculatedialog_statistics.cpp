// Statistics hand-off: the end of a statistics run unlocks the design and tells the main window;
// the statistics thread's progress and log use the calculator's slots; the alpha buttons.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"

#include <QtGui/QAction>
#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

namespace {

// Undoes the lock the design collection sets before a statistics run.
void unlockDesign(QVornaCalculateDialog& dialog) {
  if (dialog.factorialDesign.CalculatePermutationsStatus && dialog.links.logger)
    dialog.links.logger->logProgressBar->hide();
  if (QVornaMainWindow::QVornaMain* window = dialog.links.mainWindow)
    for (QAction* action :
         {window->actionOpenFactorialDesign, window->actionOpenRecentFactorialDesign,
          window->actionSaveFactorialDesign, window->actionSaveFactorialDesignAs,
          window->actionClearFactorialDesign})
      if (action)
        action->setEnabled(true);
  for (QWidget* widget :
       {static_cast<QWidget*>(dialog.BetweenFactorsGroup),
        static_cast<QWidget*>(dialog.CustomWithinFactorsGroup),
        static_cast<QWidget*>(dialog.StandardWithinFactorsGroup),
        static_cast<QWidget*>(dialog.NSubjectsLabel), static_cast<QWidget*>(dialog.NSubjectsSpin),
        static_cast<QWidget*>(dialog.CurrentFileEdit)})
    widget->setEnabled(true);
  if (dialog.links.batchManager)
    dialog.links.batchManager->setControlsEnabled(true);
  for (QWidget* widget : {static_cast<QWidget*>(dialog.closeButton),
                          static_cast<QWidget*>(dialog.statisticsBackendGroup),
                          static_cast<QWidget*>(dialog.rPackageGroup)})
    widget->setEnabled(true);
}

} // namespace

void QVornaCalculateDialog::OnANOVAFinished() {
  unlockDesign(*this);
  Q_EMIT ANOVAFinished();
}

void QVornaCalculateDialog::OnANOVACanceled() {
  unlockDesign(*this);
  Q_EMIT ANOVACanceled();
}

void QVornaCalculateDialog::OnANOVAProgress() { OnCalculateProgress(); }

void QVornaCalculateDialog::OnANOVAUpdateLog(bool htmlDecode, bool breakLines) {
  OnCalculateUpdateLog(htmlDecode, breakLines);
}

void QVornaCalculateDialog::OnANOVAUpdateLogFilePath() { OnCalculateUpdateLogFilePath(); }

void QVornaCalculateDialog::OnAlpha1P1Button() { alpha1Spin->setValue(0.1); }
void QVornaCalculateDialog::OnAlpha1P05Button() { alpha1Spin->setValue(0.05); }
void QVornaCalculateDialog::OnAlpha1P01Button() { alpha1Spin->setValue(0.01); }
void QVornaCalculateDialog::OnAlpha1P001Button() { alpha1Spin->setValue(0.001); }
void QVornaCalculateDialog::OnAlpha2P1Button() { alpha2Spin->setValue(0.1); }
void QVornaCalculateDialog::OnAlpha2P05Button() { alpha2Spin->setValue(0.05); }
void QVornaCalculateDialog::OnAlpha2P01Button() { alpha2Spin->setValue(0.01); }
void QVornaCalculateDialog::OnAlpha2P001Button() { alpha2Spin->setValue(0.001); }

} // namespace QVornaDialogs
