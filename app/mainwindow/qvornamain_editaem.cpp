// Main window side of the artefact-editing tasks: the dialog started for the worker, and its
// accept or cancel ending the task that keeps the worker waiting.
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "mainwindow/qvornamain.h"

namespace QVornaMainWindow {

void QVornaMain::createEditAemDialog() {
  if (editAemDialog)
    return;
  editAemDialog = new QVornaDialogs::QVornaEditAEMDialog(this);
  // Connected here, once: a connection per task would end a later task several times over.
  connect(editAemDialog, &QDialog::accepted, this, &QVornaMain::acceptEditAEM);
  connect(editAemDialog, &QDialog::rejected, this, &QVornaMain::cancelEditAEM);
}

bool QVornaMain::runAemEditingTask(const QString& name) {
  QVornaDataProcessing::QVornaAnalysisThread& t = analysisThread;
  const QString path = guiTasks.taskText;
  const auto noDataSetShown = [this] {
    dataSetCount = 0;
    QMutexLocker lock(&analysisJobs.mutex);
    analysisJobs.shownDataSets = 0;
  };
  if (name != QLatin1String("ERPERF_DoEditAEM")) {
    // The configuration check goes on whatever it reports; an automatic editing that wrote no
    // weights fails the stage, which must not average a weights file of an earlier run.
    const bool configurationCheck = name == QLatin1String("ERPERF_EditAEMUpdateEConfig");
    const QString error = editAemDialog
                              ? editAemDialog->startEditing(path, true, configurationCheck)
                              : tr("AEM file could not be opened for reading!");
    t.aemEditingCanceled = false;
    if (!configurationCheck && !error.isEmpty()) {
      t.aemErrorText = error;
      t.aemEditingFailed = true;
    }
    noDataSetShown();
    return true;
  }
  const QString error = editAemDialog ? editAemDialog->startEditing(path, false, false)
                                      : tr("AEM file could not be opened for reading!");
  if (!error.isEmpty()) {
    t.aemErrorText = error;
    t.aemEditingCanceled = false;
    t.aemEditingFailed = true;
    noDataSetShown();
    return true;
  }
  // The dialog shows its data set while the user edits.
  dataSetCount = 1;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    analysisJobs.shownDataSets = 1;
  }
  aemEditingPending = true;
  return false;
}

void QVornaMain::endAemEditingTask(bool canceled, bool storeGeometry) {
  // Only the open task is ended: a second accept, or one without a task, must not unlock a
  // mutex this thread does not hold nor release a worker twice.
  if (!aemEditingPending)
    return;
  aemEditingPending = false;
  if (storeGeometry && editAemDialog)
    QVornaDialogs::saveDialogGeometry(*editAemDialog,
                                      QVornaDialogs::QVornaEditAEMDialog::geometryKey());
  dataSetCount = 0;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    analysisJobs.shownDataSets = 0;
  }
  analysisThread.aemEditingCanceled = canceled;
  analysisThread.aemEditingFailed = false;
  guiTasks.taskDone = true;
  guiTasks.taskMutex.unlock();
  guiTasks.taskCondition.wakeAll();
}

void QVornaMain::acceptEditAEM() { endAemEditingTask(false, true); }

void QVornaMain::cancelEditAEM() { endAemEditingTask(true, true); }

} // namespace QVornaMainWindow
