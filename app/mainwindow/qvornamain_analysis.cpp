// Main window side of the analysis thread: its log lines, log path and progress in the log dock,
// pause and stop, resume and save runs, and the answers to the thread's GUI tasks.
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtGui/QUndoStack>

namespace QVornaMainWindow {

using QVornaDataProcessing::AnalysisJobDispatcher;
using QVornaDataProcessing::QVornaAnalysisThread;

void QVornaMain::connectAnalysisThread() {
  analysisThread.jobQueue = &analysisJobs;
  analysisThread.document = doc;
  jobDispatcher = new AnalysisJobDispatcher(analysisThread, analysisJobs, guiTasks, this);
  connect(&analysisThread, &QVornaAnalysisThread::progress, this, &QVornaMain::OnAnalysisProgress);
  connect(&analysisThread, &QVornaAnalysisThread::updateLog, this,
          &QVornaMain::OnAnalysisUpdateLog);
  connect(&analysisThread, &QVornaAnalysisThread::updateLogFilePath, this,
          &QVornaMain::OnAnalysisUpdateLogFilePath);
  connect(&analysisThread, &QVornaAnalysisThread::waitingForGuiTask, this,
          &QVornaMain::OnAnalysisWaitingForGuiTask);
  connect(&analysisThread, &QVornaAnalysisThread::threadFinished, this,
          &QVornaMain::releaseStopRequest);
  connect(&analysisThread, &QVornaAnalysisThread::threadCanceled, this,
          &QVornaMain::releaseStopRequest);
  connect(jobDispatcher, &AnalysisJobDispatcher::progressReset, this, [this] {
    QVLog->logProgressBar->setValue(0);
    QVLog->logProgressBar->show();
  });
  connect(actionResumeAnalysis, &QAction::triggered, this, &QVornaMain::OnResumeAnalysis);
  connect(actionSaveData, &QAction::triggered, this, &QVornaMain::OnSaveData);
  connect(actionStopPreProcessing, &QAction::triggered, this, &QVornaMain::OnStopAnalysis);
}

void QVornaMain::OnAnalysisProgress() {
  QProgressBar* bar = QVLog->logProgressBar;
  // The worker does not know the total: the bar counts in a circle.
  if (bar->value() == bar->maximum())
    bar->setValue(0);
  QVLog->stepProgress();
}

void QVornaMain::OnAnalysisUpdateLog() {
  QStringList lines;
  {
    QMutexLocker lock(&guiTasks.logMutex);
    lines.swap(guiTasks.logLines);
  }
  // The worker's lines are HTML with its texts escaped.
  for (const QString& line : lines) {
    QVLog->appendHtml(line);
    qCDebug(logCategory) << "LOG: " << line;
  }
}

void QVornaMain::OnAnalysisUpdateLogFilePath() {
  QString path;
  {
    QMutexLocker lock(&guiTasks.logFilePathMutex);
    path = guiTasks.logFilePath;
  }
  QVLog->setLogFilePath(path);
}

void QVornaMain::OnPauseAnalysis(bool pause) {
  // Paired: a second pause or a resume without a pause would lock or unlock the mutex twice.
  if (pause == analysisPaused)
    return;
  analysisPaused = pause;
  if (pause)
    guiTasks.pauseMutex.lock();
  else
    guiTasks.pauseMutex.unlock();
}

void QVornaMain::OnStopAnalysis() {
  // A second request while the first is pending is absorbed: the mutex is already held.
  if (stopRequested)
    return;
  stopRequested = true;
  actionStopPreProcessing->setEnabled(false);
  guiTasks.stopMutex.lock();
}

void QVornaMain::releaseStopRequest() {
  if (!stopRequested)
    return;
  stopRequested = false;
  actionStopPreProcessing->setEnabled(true);
  guiTasks.stopMutex.unlock();
}

void QVornaMain::OnResumeAnalysis() { jobDispatcher->resume(true); }

void QVornaMain::OnSaveData() { jobDispatcher->saveData(); }

void QVornaMain::OnAnalysisWaitingForGuiTask() {
  QMutexLocker lock(&guiTasks.taskMutex);
  const QString name = guiTasks.taskName;
  QVornaAnalysisThread& t = analysisThread;
  if (name == QLatin1String("InitWaitCursor")) {
    setCursor(Qt::WaitCursor);
  } else if (name == QLatin1String("EndWaitCursor")) {
    setCursor(Qt::ArrowCursor);
  } else if (name == QLatin1String("SetWindowTitle")) {
    setWindowTitle(guiTasks.taskText);
  } else if (name == QLatin1String("ClearUndoStacks")) {
    if (editUndoStack)
      editUndoStack->clear();
    if (navigationUndoStack)
      navigationUndoStack->clear();
  } else if (name == QLatin1String("SimpleMessage") ||
             name == QLatin1String("ECG_MessageBoxRWavesFound")) {
    QVornaUi::showMessage(this, QMessageBox::Information, windowTitle(), guiTasks.taskText);
  } else if (name == QLatin1String("SQLError")) {
    QVornaUi::showMessage(this, QMessageBox::Critical, windowTitle(),
                          tr("Unable to continue: an SQL query failed!") + QStringLiteral("\n\n") +
                              tr("The error message was:\n\n") + guiTasks.sqlErrorText);
  } else if (name == QLatin1String("ECG_ConfigureFilter") ||
             name == QLatin1String("EDA_ConfigureFilter") ||
             name == QLatin1String("ERPERF_ConfigureFilter")) {
    // The analysis dialogs come with their analyses; until then a dialog task ends canceled.
    t.ecgFilterCanceled = t.edaFilterCanceled = t.erpFilterCanceled = true;
  } else if (name == QLatin1String("ECG_ConfigureRWaveDetection")) {
    t.rWaveDetectionCanceled = true;
  } else if (name == QLatin1String("ECG_ConfigurePQSTWaveDetection")) {
    t.pqstDetectionCanceled = true;
  } else if (name == QLatin1String("EDA_ConfigureDecomposition")) {
    t.edaDecompositionCanceled = true;
  } else if (name == QLatin1String("EDA_ConfigureOptimization")) {
    t.edaOptimizationCanceled = true;
  } else if (name == QLatin1String("ERPERF_ConfigureEpochs")) {
    t.epochsCanceled = true;
  } else if (name == QLatin1String("ERPERF_ConfigureOccular")) {
    t.ocularCanceled = true;
  } else if (name == QLatin1String("ERPERF_ConfigureArtefactParams")) {
    t.artefactParametersCanceled = true;
  } else if (name == QLatin1String("ERPERF_DoEditAEM") ||
             name == QLatin1String("ERPERF_DoEditAEMSilent") ||
             name == QLatin1String("ERPERF_EditAEMUpdateEConfig")) {
    t.aemEditingCanceled = true;
  } else if (name == QLatin1String("QuestionDialog") ||
             name == QLatin1String("AskOverWritePreviousData")) {
    guiTasks.taskText = QStringLiteral("Cancel");
    guiTasks.taskAnswer = QMessageBox::Cancel;
  } else if (name == QLatin1String("AskResumePreviousEditing")) {
    guiTasks.resumeChoice = 2;
  } else if (name == QLatin1String("FilterAutoConfigurePrompt")) {
    guiTasks.taskReply = QStringLiteral("Cancel");
  } else if (name == QLatin1String("GetOpenFileName")) {
    guiTasks.taskText.clear();
  } else {
    qCWarning(logCategory) << "analysis task not handled:" << name;
  }
  // Every task is answered exactly once, so the worker never waits for ever.
  guiTasks.taskDone = true;
  guiTasks.taskCondition.wakeAll();
}

} // namespace QVornaMainWindow
