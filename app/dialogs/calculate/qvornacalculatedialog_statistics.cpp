// Statistics hand-off: the end of a statistics run unlocks the design and tells the main window;
// the statistics thread's progress and log use the calculator's slots; the alpha buttons.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "docks/qvornalogger.h"

#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

namespace {

// Undoes the lock the design collection sets before a statistics run, with the log's bar.
void unlockDesign(QVornaCalculateDialog& dialog) {
  if (dialog.factorialDesign.CalculatePermutationsStatus && dialog.links.logger)
    dialog.links.logger->logProgressBar->hide();
  dialog.unlockFactorialDesign();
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
