// The workspace reset: back to a program with no data loaded, unless a worker thread still runs.
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QMutexLocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QStatusBar>

namespace QVornaMainWindow {

namespace {

bool askToStop(QWidget* parent, const QString& road, const QString& text) {
  return QVornaUi::showMessage(parent, QMessageBox::Question, road,
                               text + QStringLiteral("\n") +
                                   QVornaMain::tr("Do you really wish to stop?"),
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace

bool QVornaMain::NewVorna(bool clearLog) {
  return resetWorkspace(clearLog, triggeringActionText(actionNewVorna->iconText()));
}

QString QVornaMain::triggeringActionText(const QString& fallback) const {
  return QVornaUi::actionTitle(sender(), fallback);
}

bool QVornaMain::mayResetWorkspace(const QString& road, const QString& alsoEnds) {
  if (calculateDialog.ifBuilt() && calculateDialog->rThread.isRunning()) {
    if (askToStop(this, road, tr("A statistical analysis is still running.")))
      OnStopAnova();
    return false;
  }
  if (calculateDialog.ifBuilt() && calculateDialog->calculatorThread.isRunning()) {
    if (askToStop(this, road, tr("A calculation is still running.")))
      OnStopCalculation();
    return false;
  }
  if (analysisThread.isRunning()) {
    if (askToStop(this, road,
                  batchRunning ? tr("Batch processing is still running.")
                               : tr("An analysis is still running.")))
      OnStopAnalysis();
    return false;
  }
  return mayDiscardUnsavedEdits(road, alsoEnds);
}

bool QVornaMain::resetWorkspace(bool clearLog, const QString& road, const QString& alsoEnds) {
  if (!mayResetWorkspace(road, alsoEnds))
    return false;

  // The next job brings its own settings into the thread again.
  analysisThread.selection = ImportSignalsSelection();
  analysisThread.studyDefinition = QVornaData::QVornaDef();
  if (clearLog && QVLog)
    QVLog->clear();
  if (editUndoStack)
    editUndoStack->clear();
  if (navigationUndoStack)
    navigationUndoStack->clear();
  forgetUnsavedEdits();
  {
    QMutexLocker lock(&analysisJobs.mutex);
    while (!analysisJobs.jobs.empty())
      analysisJobs.jobs.erase(analysisJobs.jobs.begin()); // from the first to the last
    analysisJobs.jobFiles.clear();
    analysisJobs.jobsStarted = 0;
    analysisJobs.currentStage = 0;
    analysisJobs.shownDataSets = 0;
    analysisJobs.readFailed = false;
    analysisJobs.readFailure.clear();
  }
  jobFiles.clear();
  workspaceReopenings.clear();
  workspaceStyles.clear();
  if (navigator) {
    navigator->clearDataSetLists();
    navigator->workspaceAmplitudes.reset();
    navigator->workspaceChannel.reset();
    // No display window, trigger, cursor or channel of the last file stays on show.
    navigator->resetToEmpty();
  }
  currentStage = 0;
  currentJobIndex = 0;
  dataSetCount = 0;
  // A new, empty properties view with new delegates.
  replacePropertiesView();
  if (graphicsView) {
    graphicsView->clearScene();
    graphicsView->setNavigationBlocked(false);
  }
  if (doc)
    doc->reset();
  // An opening of the results view starts with a set of its own; none of the last one's
  // records is kept, drawn or counted.
  ownedResultsSignalSets.clear();
  // The calculate dialog may stay on screen: its list names no data set of the last workspace.
  if (QVornaDialogs::QVornaCalculateDialog* dialog = calculateDialog.ifBuilt())
    dialog->showOpenedDataSets(false);
  if (graphicsView) {
    graphicsView->refreshScene();
    // A spline edit in progress is abandoned.
    graphicsView->OnSplineCancel();
  }
  resetDisplayViews();
  // An empty window is an untitled workspace: the title no longer names the last file, and a
  // save cannot write the empty state over the workspace that was open. A workspace being read
  // resets the window through its mode switch and keeps its own name.
  if (!workspaceReading())
    setCurrentWorkspaceFile(*this, QString());
  // Nor does a line the status bar showed for it (a tip the pointer left on the way included).
  statusBar()->clearMessage();
  updateControlsForState(0, true, false, false);
  return true;
}

void QVornaMain::OnOpenDataFile() {
  const int analysis = currentAnalysisType();
  // Epochs and averages add to what is loaded; anything else starts afresh, never while the
  // analysis thread still writes the data.
  if (analysis != QVorna::VIEWEPOCH && analysis != QVorna::VIEWAVERAGE && !NewVorna(true))
    return;
  if (openDataFileButton)
    openDataFileButton->setDefaultAction(actionOpenDataFile);
  openDataFile(QString(), true, false, 23);
}

void QVornaMain::OnStopCalculation() {
  // Only a running calculation can be stopped: a held mutex without a run would refuse every
  // later statistics request. A second request is absorbed by the first.
  if (!calculateDialog.ifBuilt() || !calculateDialog->calculatorThread.isRunning())
    return;
  calculateDialog->calculatorThread.requestInterruption();
  if (calculationStopRequested)
    return;
  calculationStopRequested = true;
  calculationStopMutex.lock();
}

void QVornaMain::OnStopAnova() {
  if (!calculateDialog.ifBuilt() || !calculateDialog->rThread.isRunning())
    return;
  calculateDialog->rThread.requestInterruption();
  if (anovaStopRequested)
    return;
  anovaStopRequested = true;
  anovaStopMutex.lock();
}

void QVornaMain::releaseCalculationStop() {
  if (!calculationStopRequested)
    return;
  calculationStopRequested = false;
  calculationStopMutex.unlock();
}

void QVornaMain::releaseAnovaStop() {
  if (!anovaStopRequested)
    return;
  anovaStopRequested = false;
  anovaStopMutex.unlock();
}

} // namespace QVornaMainWindow
