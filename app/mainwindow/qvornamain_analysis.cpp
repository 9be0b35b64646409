// Main window side of the analysis thread: queuing jobs, its log lines, log path and progress in
// the log dock, pause and stop, resume and save runs, and the answers to the thread's GUI tasks.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "docks/qvornalogger.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "plot/qvornafigureplotarea.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include <QtGui/QUndoStack>

#include <memory>

namespace QVornaMainWindow {

namespace {

// The distances between successive trigger positions over the trigger numbers, saved as a
// 400 x 200 JPG image at path. Fewer than two positions have no distance to show: the log says
// so and no image is written, rather than an empty figure. Returns false when the image could
// not be written.
bool saveTriggerTimingPlot(QWidget* parent, const QList<int>& positions, const QString& path) {
  if (positions.size() < 2) {
    qCInfo(logCategory).noquote()
        << QVornaMain::tr(
               "Trigger timing: too few triggers for a plot (%1; it needs at least two).")
               .arg(positions.size());
    return true;
  }
  auto figure = std::make_unique<QVornaPlot::QVornaFigure>(parent);
  figure->setGeometry(0, 0, 400, 200);
  QVornaPlot::QVornaAxes* axes = figure->addAxes();
  const auto n = static_cast<arma::uword>(positions.size() - 1);
  Vector_d distances(n);
  for (arma::uword i = 0; i < n; ++i)
    distances[i] = static_cast<double>(positions.at(static_cast<qsizetype>(i) + 1)) -
                   positions.at(static_cast<qsizetype>(i));
  const Vector_d numbers = arma::linspace<Vector_d>(1.0, static_cast<double>(n), n);
  axes->plot(numbers, distances, Qt::black, Qt::SolidLine, 0, false, 0, 5, Qt::black, false,
             QString());
  axes->setYLabel(QVornaMain::tr("Trigger distance [pts]"));
  axes->setXLabel(QVornaMain::tr("Trigger#"));
  axes->setTitle(QVornaMain::tr("Trigger timing"));
  figure->plotArea->update();
  return figure->save(path, QStringLiteral("JPG"));
}

} // namespace

using QVornaDataProcessing::AnalysisJobDispatcher;
using QVornaDataProcessing::QVornaAnalysisThread;

void QVornaMain::connectAnalysisThread() {
  analysisThread.jobQueue = &analysisJobs;
  analysisThread.document = doc;
  jobDispatcher = new AnalysisJobDispatcher(analysisThread, analysisJobs, guiTasks, this);
  // One timer for postponed jobs: the one the dispatcher runs, which close and teardown stop.
  if (postponedAnalysisTimer != &jobDispatcher->postponedAnalysisTimer())
    delete postponedAnalysisTimer.data();
  postponedAnalysisTimer = &jobDispatcher->postponedAnalysisTimer();
  // The thread's own signals and the resume and save actions are rows of the connection table.
  connect(jobDispatcher, &AnalysisJobDispatcher::controlsForState, this,
          &QVornaMain::updateControlsForState);
  connect(jobDispatcher, &AnalysisJobDispatcher::progressReset, this, [this] {
    QVLog->logProgressBar->setValue(0);
    QVLog->logProgressBar->show();
  });
  connect(actionStopPreProcessing, &QAction::triggered, this, &QVornaMain::OnStopAnalysis);
  createEditAemDialog();
}

void QVornaMain::OnAnalysisProgress() {
  // A batch's bar counts its stages (an ERP/ERF batch's job restarts it for every file): a
  // stage's own ticks would move it round and round.
  if (batchRunning && currentAnalysisType() != QVorna::ERPERF)
    return;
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
  // A batch file's lines are kept for the summary, which names the error line of a failed file.
  if (batchRunning)
    batchFileLog << lines;
  // The worker's lines are HTML with its texts escaped; the calculate dialog hands the
  // calculator's lines on the same way. The dock keeps each in the program's log file too.
  for (const QString& line : lines)
    QVLog->appendWorkerLine(line, false);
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

std::unique_ptr<AnalysisJob> QVornaMain::newAnalysisJob() {
  std::unique_ptr<AnalysisJob> job = jobDispatcher->newJob();
  job->logger = QVLog;
  job->graphicsView = graphicsView;
  job->studyFolder = studyFolder;
  job->analysisType = currentAnalysisType();
  job->dataFormat = currentDataFormat();
  job->lastStage = lastStageIndex();
  job->currentStage = currentStage;
  job->studyDefinition = doc->studyDefinition;
  if (QVornaApplication* app = vornaApp(); app && app->settings)
    job->appSettings = *app->settings;
  job->saveEdited = false;
  return job;
}

namespace {
bool batchRuns(AnalysisJobQueue& queue) {
  QMutexLocker lock(&queue.mutex);
  return queue.batchRunning;
}

// A job that goes on (resumed, or saving its editing) works with the study as it is now: the
// user may have set up the results database or the filters since its start.
void takeStudyDefinition(AnalysisJobQueue& queue, const QVornaData::QVornaDef& definition) {
  QMutexLocker lock(&queue.mutex);
  for (const std::unique_ptr<AnalysisJob>& job : queue.jobs)
    job->studyDefinition = definition;
}
} // namespace

void QVornaMain::pushBackFileToAnalyse(const QString& OpenFilePath, int overrideAnalysis) {
  Q_UNUSED(overrideAnalysis); // the job always takes the current analysis type
  std::unique_ptr<AnalysisJob> job = newAnalysisJob();
  job->importSelection = currentImportSelection;
  job->interactive = currentImportSelection.interactive;
  const bool erperf = job->analysisType == QVorna::ERPERF;
  if (currentDataFormat() == QVorna::DRIMS) {
    int index = 0;
    int firstEntries = static_cast<int>(currentImportSelection.channels.size());
    {
      QMutexLocker lock(&analysisJobs.mutex);
      index = static_cast<int>(analysisJobs.jobs.size());
      if (index > 0)
        firstEntries = static_cast<int>(analysisJobs.jobs.front()->importSelection.channels.size());
    }
    const auto signalCount = [this](int i) {
      QMutexLocker lock(&doc->documentMutex);
      const vornaData::vornaDataSet* ds = doc->dataSets.value(i, nullptr);
      return ds ? static_cast<int>(ds->signalList.SignalNames.size()) : -1;
    };
    const bool direct =
        index == 0 ? signalCount(0) == firstEntries : signalCount(index) == signalCount(0);
    if (direct) {
      // An average file the data set describes whole: read it here, no thread run.
      {
        QMutexLocker lock(&analysisJobs.mutex);
        analysisJobs.jobs.push_back(std::move(job));
        analysisJobs.jobFiles << OpenFilePath;
      }
      doc->loadAverageData(0);
      // Laid out as a finished run would be.
      finishCalledDirectly = true;
      OnAnalysisThreadFinished();
      finishCalledDirectly = false;
      return;
    }
  }
  jobDispatcher->queueJob(std::move(job), OpenFilePath, !batchRuns(analysisJobs) || erperf);
}

void QVornaMain::pushBackToolsAnalysis(int toolsType, int formatType) {
  Q_UNUSED(formatType); // the job takes the current data format
  std::unique_ptr<AnalysisJob> job = newAnalysisJob();
  job->lastStage = 1;
  job->currentStage = 0;
  job->interactive = false;
  jobDispatcher->queueJob(std::move(job), QString(),
                          !batchRuns(analysisJobs) || toolsType == QVorna::ERPERF);
}

void QVornaMain::OnResumeAnalysis() {
  // The dispatcher moves the queue's stage on. A batch run steps the progress bar over all its
  // stages and files; only ERP/ERF stages, which count their own progress, start it again.
  takeStudyDefinition(analysisJobs, doc->studyDefinition);
  jobDispatcher->resume(!batchRunning || currentAnalysisType() == QVorna::ERPERF);
}

void QVornaMain::OnSaveData() {
  bool queued = false;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    queued = !analysisJobs.jobs.empty();
  }
  // Without a job there is nothing the save could store: said, where it would do nothing.
  if (!queued) {
    QVornaUi::showMessage(this, QMessageBox::Information,
                          QVornaUi::actionTitle(sender(), actionSaveData->text()),
                          tr("There are no edited data to save: open a recording first."));
    return;
  }
  takeStudyDefinition(analysisJobs, doc->studyDefinition);
  jobDispatcher->saveData();
}

void QVornaMain::runParameterDialog(QDialog* dialog, bool& canceled,
                                    const std::function<void()>& execForAnalysis) {
  // A window that is closing asks nothing more: the run ends as cancelled.
  if (!dialog || closingWindow) {
    canceled = true;
    return;
  }
  // While it runs, closing the window rejects it (closeEvent): the dialog's own handler then
  // hands the cancelled reply over and this dispatcher releases the worker, once.
  openParameterDialog = dialog;
  execForAnalysis();
  openParameterDialog = nullptr;
}

void QVornaMain::OnAnalysisWaitingForGuiTask() {
  // Locked by hand: the interactive editing task returns with the mutex still held.
  guiTasks.taskMutex.lock();
  const QString name = guiTasks.taskName;
  QVornaAnalysisThread& t = analysisThread;
  if (name == QLatin1String("InitWaitCursor")) {
    setCursor(Qt::WaitCursor);
  } else if (name == QLatin1String("EndWaitCursor")) {
    setCursor(Qt::ArrowCursor);
  } else if (name == QLatin1String("SetWindowTitle")) {
    setWindowTitle(guiTasks.taskText);
  } else if (name == QLatin1String("EnsureLogVisible")) {
    ensureDockVisible();
  } else if (name == QLatin1String("ERPERF_InitICAInterrupt")) {
    if (interruptIcaDialog) {
      interruptIcaDialog->abortRequested = false;
      interruptIcaDialog->show();
    }
    t.icaInterruptRequested = false;
  } else if (name == QLatin1String("ERPERF_EndICAInterrupt")) {
    if (interruptIcaDialog) {
      interruptIcaDialog->hide();
      interruptIcaDialog->abortRequested = false;
    }
    t.icaInterruptRequested = false;
  } else if (name == QLatin1String("ERPERF_CheckInterruptICA")) {
    t.icaInterruptRequested = interruptIcaDialog && interruptIcaDialog->abortRequested;
  } else if (name == QLatin1String("ClearUndoStacks")) {
    // The edits stay in the data the next stage goes on with, unsaved until the job stores them.
    if (editUndoStack && !editUndoStack->isClean())
      clearedEditsUnsaved = true;
    if (editUndoStack)
      editUndoStack->clear();
    if (navigationUndoStack)
      navigationUndoStack->clear();
  } else if (name == QLatin1String("ERPERF_PlotTriggerTiming")) {
    QList<int> positions;
    if (doc) {
      QMutexLocker lock(&doc->documentMutex);
      positions = doc->triggerPositions;
    }
    // The run goes on without its picture; the log says why it is missing.
    if (!saveTriggerTimingPlot(this, positions, guiTasks.taskText))
      qCCritical(logCategory) << "The trigger timing plot could not be written to"
                              << guiTasks.taskText;
  } else if (name == QLatin1String("ERPERF_ClearData")) {
    clearErpErfData();
  } else if (name == QLatin1String("ECG_ConfigureFilter")) {
    runParameterDialog(filtDialog, t.ecgFilterCanceled,
                       [this] { filtDialog->configureAndExec(QVorna::ECG); });
  } else if (name == QLatin1String("ERPERF_ConfigureFilter")) {
    runParameterDialog(filtDialog, t.erpFilterCanceled,
                       [this] { filtDialog->configureAndExec(QVorna::ERPERF); });
  } else if (name == QLatin1String("EDA_ConfigureFilter")) {
    runParameterDialog(lowPassFiltDialog, t.edaFilterCanceled,
                       [this] { lowPassFiltDialog->configureAndExec(); });
  } else if (name == QLatin1String("ECG_ConfigureRWaveDetection")) {
    // The reply goes to the thread whole; a dialog that cannot run answers cancelled.
    bool canceled = false;
    runParameterDialog(rWaveDetectionDialog, canceled,
                       [&] { t.rWaveDetection = rWaveDetectionDialog->execForAnalysis(); });
    if (canceled)
      t.rWaveDetection.canceled = true;
  } else if (name == QLatin1String("ECG_ConfigurePQSTWaveDetection")) {
    bool canceled = false;
    runParameterDialog(pqstWaveDetectionDialog, canceled,
                       [&] { t.pqstDetection = pqstWaveDetectionDialog->execForAnalysis(); });
    if (canceled)
      t.pqstDetection.cancelled = true;
  } else if (name == QLatin1String("EDA_ConfigureDecomposition")) {
    runParameterDialog(decompositionDialog, t.edaDecompositionCanceled,
                       [this] { decompositionDialog->execForAnalysis(); });
  } else if (name == QLatin1String("EDA_ConfigureOptimization")) {
    runParameterDialog(optimizationDialog, t.edaOptimizationCanceled,
                       [this] { optimizationDialog->execForAnalysis(); });
  } else if (name == QLatin1String("ERPERF_ConfigureEpochs")) {
    runParameterDialog(epochsDialog, t.epochsCanceled, [this] { epochsDialog->execForAnalysis(); });
  } else if (name == QLatin1String("ERPERF_ConfigureOccular")) {
    runParameterDialog(occularDialog, t.ocularCanceled,
                       [this] { occularDialog->execForAnalysis(); });
  } else if (name == QLatin1String("ERPERF_ConfigureArtefactParams")) {
    runParameterDialog(artefactParametersDialog, t.artefactParametersCanceled,
                       [this] { artefactParametersDialog->execForAnalysis(); });
  } else if (name == QLatin1String("ERPERF_DoEditAEM") ||
             name == QLatin1String("ERPERF_DoEditAEMSilent") ||
             name == QLatin1String("ERPERF_EditAEMUpdateEConfig")) {
    if (!runAemEditingTask(name))
      return; // the dialog's accept or cancel releases the worker
  } else if (name == QLatin1String("VIEWRESULTS_InitDatabaseListControls")) {
    fillDatabaseSignalList(true);
  } else if (name == QLatin1String("VIEWRESULTS_UpdateSignalList")) {
    fillDatabaseSignalList(false);
  } else if (isQuestionTask(name)) {
    answerQuestionTask(name);
  } else {
    qCWarning(logCategory) << "analysis task not handled:" << name;
  }
  // Every task is answered exactly once, so the worker never waits for ever.
  guiTasks.taskDone = true;
  guiTasks.taskMutex.unlock();
  guiTasks.taskCondition.wakeAll();
}

} // namespace QVornaMainWindow
