// Main window and analysis thread together: worker log lines and log path reach the log dock,
// the progress bar counts in a circle, stop and pause, and every GUI task is answered once.
#include "docks/qvornalogger.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>

using QVornaMainWindow::QVornaMain;

namespace {

class MainWindowAnalysis : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    window = std::make_unique<QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
  }
  void TearDown() override {
    if (window->analysisThread.isRunning()) {
      window->OnPauseAnalysis(false);
      waitIdle();
    }
  }
  bool waitIdle(int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (!window->analysisThread.isRunning() &&
          !window->jobDispatcher->postponedAnalysisTimer().isActive())
        return true;
      QThread::msleep(2);
    }
    return false;
  }
  void queueJob(int stage, const QString& folder) {
    auto job = window->jobDispatcher->newJob();
    job->analysisType = QVorna::EMG;
    job->dataFormat = QVorna::BDF;
    job->currentStage = stage;
    job->lastStage = 3;
    job->studyFolder = folder;
    window->jobDispatcher->queueJob(std::move(job), QStringLiteral("x.bdf"), true);
  }
  QStringList shownLines() {
    QStringList lines = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    return lines;
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(MainWindowAnalysis, WorkerLinesAndLogPathReachTheDock) {
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  queueJob(1, study.path());
  EXPECT_TRUE(window->QVLog->logProgressBar->isVisibleTo(window.get()));
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(shownLines(),
            (QStringList{QStringLiteral("continue processing (stage 2) ..."),
                         QStringLiteral("done. Press RESUME ANALYSIS to continue processing.")}));
  EXPECT_EQ(window->QVLog->logFilePath(), study.path() + QStringLiteral("/qvornalog.html"));
  QFile log(window->QVLog->logFilePath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("done. Press RESUME ANALYSIS"));
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  // Resume runs the job one stage further.
  window->OnResumeAnalysis();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(shownLines().contains(QStringLiteral("continue processing (stage 3) ...")));
}

TEST_F(MainWindowAnalysis, ProgressCountsInACircle) {
  window->QVLog->logProgressBar->setMaximum(4);
  window->QVLog->logProgressBar->setValue(0);
  for (int i = 0; i < 10; ++i)
    window->OnAnalysisProgress();
  EXPECT_EQ(window->QVLog->logProgressBar->value(), 2);
}

TEST_F(MainWindowAnalysis, StopCancelsTheRunAndIsReleasedAfterIt) {
  QTemporaryDir study;
  window->OnPauseAnalysis(true);
  queueJob(1, study.path());
  window->actionStopPreProcessing->trigger();
  window->OnStopAnalysis(); // a second request is absorbed
  EXPECT_FALSE(window->actionStopPreProcessing->isEnabled());
  // The run waits at its pause checkpoint until the pause ends.
  QElapsedTimer clock;
  clock.start();
  for (bool paused = false; !paused && clock.elapsed() < 5000; QThread::msleep(5)) {
    QMutexLocker lock(&window->guiTasks.logMutex);
    paused = window->guiTasks.logLines.contains(QStringLiteral("analysis paused... \n"));
  }
  window->OnPauseAnalysis(false);
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(window->stopRequested);
  EXPECT_TRUE(window->actionStopPreProcessing->isEnabled());
  EXPECT_TRUE(window->guiTasks.stopMutex.tryLock());
  window->guiTasks.stopMutex.unlock();
  const QStringList lines = shownLines();
  EXPECT_EQ(lines.count(QStringLiteral("analysis paused... ")), 1);
  // Stopped at the end: no engine saw the stop, the run ends canceled and the counters go back.
  EXPECT_EQ(window->analysisJobs.jobsStarted, 1);
}

// Every task name the worker may post is answered, so the worker always goes on.
TEST_F(MainWindowAnalysis, EveryTaskIsAnsweredOnce) {
  const QStringList names = {"InitWaitCursor",
                             "EndWaitCursor",
                             "AskResumePreviousEditing",
                             "AskOverWritePreviousData",
                             "SQLError",
                             "SimpleMessage",
                             "FilterAutoConfigurePrompt",
                             "GetOpenFileName",
                             "QuestionDialog",
                             "SetWindowTitle",
                             "EnsureLogVisible",
                             "ClearUndoStacks",
                             "ECG_ConfigureFilter",
                             "ECG_ConfigureRWaveDetection",
                             "ECG_MessageBoxRWavesFound",
                             "ECG_ConfigurePQSTWaveDetection",
                             "EDA_ConfigureFilter",
                             "EDA_ConfigureDecomposition",
                             "EDA_ConfigureOptimization",
                             "ERPERF_ConfigureFilter",
                             "ERPERF_ClearData",
                             "ERPERF_ConfigureEpochs",
                             "ERPERF_ConfigureOccular",
                             "ERPERF_ConfigureArtefactParams",
                             "ERPERF_PlotTriggerTiming",
                             "ERPERF_DoEditAEM",
                             "ERPERF_DoEditAEMSilent",
                             "ERPERF_EditAEMUpdateEConfig",
                             "ERPERF_InitICAInterrupt",
                             "ERPERF_EndICAInterrupt",
                             "ERPERF_CheckInterruptICA",
                             "VIEWRESULTS_InitDatabaseListControls",
                             "VIEWRESULTS_UpdateSignalList"};
  ASSERT_EQ(names.size(), 33);
  QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                            QMessageBox::StandardButtons) { return QMessageBox::Ok; });
  int answered = 0;
  auto& thread = window->analysisThread;
  QThread* worker = QThread::create([&] {
    for (const QString& name : names) {
      thread.postGuiTask(
          name, [] {}, [&] { ++answered; });
    }
  });
  thread.taskMutex = &window->guiTasks.taskMutex;
  thread.taskName = &window->guiTasks.taskName;
  thread.taskCondition = &window->guiTasks.taskCondition;
  thread.taskDone = &window->guiTasks.taskDone;
  // The worker's signal is emitted from the worker thread, so it arrives queued as in a run.
  worker->start();
  QElapsedTimer clock;
  clock.start();
  while (!worker->isFinished() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(worker->wait(1000));
  delete worker;
  QVornaUi::setResponder({});
  EXPECT_EQ(answered, 33);
  EXPECT_TRUE(window->analysisThread.aemEditingCanceled);
}

TEST_F(MainWindowAnalysis, QueuedFileAndToolsJobsTakeTheCurrentChoices) {
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  window->studyFolder = study.path();
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::EMG, false);
  // A later stage, so the run needs no file; the pause holds it while the jobs are looked at.
  window->currentStage = 1;
  window->currentImportSelection.startSeconds = 2.5;
  window->currentImportSelection.interactive = true;
  window->OnPauseAnalysis(true);
  window->pushBackFileToAnalyse(QStringLiteral("/data/ABC00712.bdf"));
  EXPECT_TRUE(window->analysisThread.isRunning());
  window->analysisTypeOverridden = true;
  window->overrideAnalysisType = QVorna::TOOLS_REDUCEANDDECIMATE;
  window->pushBackToolsAnalysis(QVorna::TOOLS_REDUCEANDDECIMATE, QVorna::EGI);
  // The thread is busy: the tools job waits for the timer.
  EXPECT_TRUE(window->jobDispatcher->postponedAnalysisTimer().isActive());
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    ASSERT_EQ(window->analysisJobs.jobs.size(), 2u);
    EXPECT_EQ(window->analysisJobs.jobFiles,
              (QStringList{QStringLiteral("/data/ABC00712.bdf"), QString()}));
    EXPECT_EQ(window->analysisJobs.jobsStarted, 1);
    const AnalysisJob& file = *window->analysisJobs.jobs[0];
    EXPECT_EQ(file.analysisType, QVorna::EMG);
    EXPECT_EQ(file.dataFormat, QVorna::BDF);
    EXPECT_EQ(file.lastStage, 1);
    EXPECT_EQ(file.currentStage, 1);
    EXPECT_EQ(file.importSelection.startSeconds, 2.5);
    EXPECT_TRUE(file.interactive);
    EXPECT_EQ(file.studyFolder, study.path());
    EXPECT_FALSE(file.saveEdited);
    const AnalysisJob& tools = *window->analysisJobs.jobs[1];
    EXPECT_EQ(tools.analysisType, QVorna::TOOLS_REDUCEANDDECIMATE);
    EXPECT_EQ(tools.dataFormat, QVorna::BDF); // the current format, not the argument
    EXPECT_EQ(tools.lastStage, 1);
    EXPECT_EQ(tools.currentStage, 0);
    EXPECT_FALSE(tools.interactive);
    EXPECT_TRUE(tools.importSelection.channels.isEmpty());
  }
  // The first job's run ends canceled (its engine is not part of this build) and gives its start
  // back; without the timer it is not started again.
  window->jobDispatcher->postponedAnalysisTimer().stop();
  window->OnPauseAnalysis(false);
  ASSERT_TRUE(waitIdle());
}

TEST_F(MainWindowAnalysis, ErpErfResetEmptiesTheDataButKeepsTheRunsCounters) {
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  window->analysisJobs.jobsStarted = 2;
  window->analysisJobs.shownDataSets = 3;
  window->actionActivateMapper->setChecked(true);
  QSignalSpy mapper(window->actionActivateMapper, &QAction::triggered);
  auto* container = window->QVornaPropertiesWnd;
  ASSERT_NE(container, nullptr);
  container->propertiesView->itemModel()->appendRow(new QStandardItem(QStringLiteral("old")));

  window->clearErpErfData();

  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  // The job that asked for the reset is still running: it stays counted as started.
  EXPECT_EQ(window->analysisJobs.jobsStarted, 2);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 0);
  EXPECT_FALSE(window->actionActivateMapper->isChecked());
  EXPECT_EQ(mapper.count(), 0);
  EXPECT_EQ(container->propertiesView->itemModel()->rowCount(), 0);
  EXPECT_EQ(container->propertiesView->itemModel()->horizontalHeaderItem(0)->text(),
            QStringLiteral("property"));
  EXPECT_EQ(container->propertiesView->itemModel()->horizontalHeaderItem(1)->text(),
            QStringLiteral("value"));
}

} // namespace
