// Main window and analysis thread together: worker log lines and log path reach the log dock,
// the progress bar counts in a circle, stop and pause, every GUI task is answered once, the
// editing task waits for its dialog, the result-viewing tasks fill the database signal list, and
// the ERP/ERF display reset empties the views.
#include "aemfixture.h"
#include "analysis/erpavgfiles.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "plot/qvornafigure.h"
#include "shell/logging.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtGui/QPen>
#include <QtGui/QStandardItemModel>
#include <QtGui/QUndoCommand>
#include <QtGui/QUndoStack>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStatusBar>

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
    if (window && window->analysisThread.isRunning()) {
      window->OnPauseAnalysis(false);
      waitIdle();
    }
  }
  bool waitIdle(int ms = 10000) { return vornaTest::waitUntilIdle(*window, ms); }
  void queueJob(int stage, const QString& folder) {
    auto job = window->jobDispatcher->newJob();
    job->analysisType = QVorna::EMG;
    job->dataFormat = QVorna::BDF;
    job->currentStage = stage;
    job->lastStage = 3;
    job->studyFolder = folder;
    window->jobDispatcher->queueJob(std::move(job), QStringLiteral("x.bdf"), true);
  }
  // Posts one task from a worker thread, as a run does (the signal arrives queued), and returns
  // how often the worker was answered.
  int postFromWorker(const QString& name, const std::function<void()>& fill) {
    auto& t = window->analysisThread;
    if (!t.taskMutex) {
      auto job = window->jobDispatcher->newJob();
      t.setJob(*job);
    }
    int answered = 0;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { t.postGuiTask(name, fill, [&] { ++answered; }); }));
    worker->start();
    QElapsedTimer clock;
    clock.start();
    while (!worker->isFinished() && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return worker->wait(1000) ? answered : -1;
  }
  QStringList shownLines() {
    QStringList lines = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    return lines;
  }
  std::unique_ptr<QVornaMain> window;
};

// The dock shows the worker's lines as HTML; the program's log file holds them as the user reads
// them, one file line per shown line.
TEST_F(MainWindowAnalysis, WorkerLinesReachTheLogFileAsPlainText) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("vorna.log"));
  const QtMessageHandler before = qInstallMessageHandler(nullptr);
  initLogging(path);
  {
    QMutexLocker lock(&window->guiTasks.logMutex);
    window->guiTasks.logLines
        << QStringLiteral("<span style=\"color:#ff0000\">file &quot;a&lt;b&gt; &amp; c.bdf&quot; "
                          "not found</span>")
        << QStringLiteral("<b>x</b> &lt; 2<br>done\nnext");
  }
  window->OnAnalysisUpdateLog();
  qInstallMessageHandler(before);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList logged;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
    if (const qsizetype at = line.indexOf(QLatin1String(" LOG: ")); at >= 0)
      logged << line.mid(at + 6).section(QStringLiteral(" ("), 0, 0);
  EXPECT_EQ(logged,
            (QStringList{QStringLiteral("file \"a<b> & c.bdf\" not found"), QStringLiteral("x < 2"),
                         QStringLiteral("done"), QStringLiteral("next")}));
  EXPECT_EQ(shownLines().mid(shownLines().size() - 4), logged);
}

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

// The user sets up the results database (or anything else) while the job waits for the next
// stage: the resumed stage and a save of the editing work with the study as it is now.
TEST_F(MainWindowAnalysis, ResumedAndSavingJobsTakeTheCurrentStudyDefinition) {
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  queueJob(1, study.path());
  ASSERT_TRUE(waitIdle());
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("DATABASE");
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  window->OnResumeAnalysis();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(shownLines().contains(QStringLiteral("continue processing (stage 3) ...")));
  EXPECT_EQ(window->analysisThread.studyDefinition.RESULTS_StorageType, QStringLiteral("DATABASE"));
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    ASSERT_EQ(window->analysisJobs.jobs.size(), 1u);
    EXPECT_EQ(window->analysisJobs.jobs.front()->studyDefinition.RESULTS_Sql_FileInStudyFolder,
              QStringLiteral("results.sqlite"));
  }
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("other.sqlite");
  window->OnSaveData();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(shownLines().contains(QStringLiteral("saving/updating edited data ...")));
  EXPECT_EQ(window->analysisThread.studyDefinition.RESULTS_Sql_FileInStudyFolder,
            QStringLiteral("other.sqlite"));
}

// Without a study folder a run keeps its log on screen only: a file path would lie in the root.
TEST_F(MainWindowAnalysis, WithoutAStudyFolderNoLogFileIsWritten) {
  const bool rootHadOne = QFileInfo::exists(QStringLiteral("/qvornalog.html"));
  queueJob(1, QString());
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(shownLines().contains(QStringLiteral("continue processing (stage 2) ...")));
  EXPECT_TRUE(window->QVLog->logFilePath().isEmpty()) << window->QVLog->logFilePath().toStdString();
  if (!rootHadOne) {
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/qvornalog.html")));
  }
}

// "Save edited data" is offered after a stage only by the analyses whose save stores what was
// edited; for the others a save run would run the stage again or store nothing and say "done.",
// so it is off and its tip says why.
TEST_F(MainWindowAnalysis, SaveEditedDataIsOffWhereTheAnalysisHasNothingToSave) {
  const struct {
    int analysis;
    bool saves;
  } cases[] = {{QVorna::ECG, true},      {QVorna::EDA, true},     {QVorna::STARTLE, true},
               {QVorna::MARKER, true},   {QVorna::ERPERF, false}, {QVorna::RESP, false},
               {QVorna::SPECTRAL, false}};
  window->setDataFormat(QVorna::BDF, false);
  for (const auto& c : cases)
    for (const int state : {1, 3}) {
      SCOPED_TRACE(std::to_string(c.analysis) + " in state " + std::to_string(state));
      window->setAnalysisType(c.analysis, false);
      window->updateControlsForState(state, true, false, false);
      EXPECT_EQ(window->actionSaveData->isEnabled(), c.saves);
      EXPECT_EQ(window->actionSaveData->toolTip().contains(QStringLiteral("no edits to save")),
                !c.saves)
          << window->actionSaveData->toolTip().toStdString();
    }
}

// The control states 0 to 4: which controls the user may use, the save default of viewing types,
// the save override, states outside the table and batch runs.
TEST_F(MainWindowAnalysis, ControlStatesEnableTheirControls) {
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::ECG, false);
  QVornaMain& w = *window;
  const auto shown = [&] {
    return std::vector<bool>{w.actionNewVorna->isEnabled(),
                             w.analysisTypeToolButton->isEnabled(),
                             w.dataFormatToolButton->isEnabled(),
                             w.openDataFileButton->isEnabled(),
                             w.studyFolderCombo->isEnabled(),
                             w.studyFolderComboGrip->isEnabled(),
                             w.validStudyFolderIndicator->isEnabled(),
                             w.actionBrowseStudyFolder->isEnabled(),
                             w.actionResumeAnalysis->isEnabled(),
                             w.actionSaveData->isEnabled()};
  };
  const std::vector<bool> rows[] = {
      {true, true, true, true, true, true, true, true, false, false},
      {true, false, false, false, false, false, false, false, true, true},
      {false, false, false, false, false, false, false, false, false, false},
      {true, false, false, false, false, false, false, false, false, true},
      {true, false, false, true, false, true, true, false, false, false}};
  for (int state = 0; state < 5; ++state) {
    SCOPED_TRACE(state);
    w.updateControlsForState(state, true, false, false);
    EXPECT_EQ(shown(), rows[state]);
    EXPECT_EQ(w.controlState, state);
    // The override decides "Save edited data" in every state.
    w.updateControlsForState(state, false, true, false);
    EXPECT_FALSE(w.actionSaveData->isEnabled());
    w.updateControlsForState(state, false, true, true);
    EXPECT_TRUE(w.actionSaveData->isEnabled());
  }
  // Viewing types have nothing to save while they run.
  w.setAnalysisType(QVorna::VIEWAVERAGE, false);
  w.updateControlsForState(3, true, false, false);
  EXPECT_FALSE(w.actionSaveData->isEnabled());
  // A state outside the table is only remembered.
  const std::vector<bool> before = shown();
  w.updateControlsForState(7, true, false, false);
  EXPECT_EQ(w.controlState, 7);
  EXPECT_EQ(shown(), before);
  // During a batch run nothing changes, not even the remembered state.
  w.batchRunning = true;
  w.updateControlsForState(0, true, false, false);
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(w.controlState, 7);
  w.batchRunning = false;
  // The workspace reset makes the controls ready again.
  ASSERT_TRUE(w.NewVorna(false));
  EXPECT_EQ(shown(), rows[0]);
  EXPECT_EQ(w.controlState, 0);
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
  for (bool paused = false; !paused && clock.elapsed() < 30000; QThread::msleep(5)) {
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

// Every task name a worker may post, posted from a worker thread: each is answered once (the
// worker goes on) with what the GUI side leaves for the worker or shows.
TEST_F(MainWindowAnalysis, EveryTaskIsAnsweredOnce) {
  auto& t = window->analysisThread;
  GuiTaskChannel& c = window->guiTasks;
  std::function<void()> none = [] {};
  const QString title = QStringLiteral("Subject 7");
  std::function<void()> oneColumn = [&] {
    t.resultViewState.resultColumns = {QStringLiteral("subject")};
  };
  QTemporaryDir plotFolder;
  ASSERT_TRUE(plotFolder.isValid());
  const auto columnShown = [&] {
    const QListWidget* columns = window->QVornaDBSignalList->ui.signalList;
    return columns->count() == 1 && columns->item(0)->text() == QLatin1String("subject");
  };
  const struct Case {
    const char* name;
    std::function<void()> fill; // on the worker, under the task mutex
    std::function<bool()> done; // on the GUI thread, after the answer
    int messages;               // message boxes shown
  } cases[] = {
      {"InitWaitCursor", none, [&] { return window->cursor().shape() == Qt::WaitCursor; }, 0},
      {"EndWaitCursor", none, [&] { return window->cursor().shape() == Qt::ArrowCursor; }, 0},
      {"AskResumePreviousEditing", none, [&] { return c.resumeChoice == 2; }, 1},
      {"AskOverWritePreviousData", none, [&] { return c.taskAnswer == QMessageBox::Cancel; }, 1},
      {"SQLError", [&] { c.sqlErrorText = QStringLiteral("no such table"); }, [] { return true; },
       1},
      {"SimpleMessage", [&] { c.taskText = QStringLiteral("hello"); }, [] { return true; }, 1},
      {"FilterAutoConfigurePrompt", none, [&] { return c.taskReply == QLatin1String("Cancel"); },
       1},
      {"GetOpenFileName", [&] { c.taskText = QStringLiteral("Choose"); },
       [&] { return c.taskText.isEmpty(); }, 0},
      {"QuestionDialog", none, [&] { return c.taskText == QLatin1String("Cancel"); }, 1},
      {"SetWindowTitle", [&] { c.taskText = title; },
       [&] { return window->windowTitle() == title; }, 0},
      {"EnsureLogVisible", none, [&] { return !window->dockLog->isHidden(); }, 0},
      {"ClearUndoStacks", none, [&] { return window->editUndoStack->count() == 0; }, 0},
      {"ECG_ConfigureFilter", none, [&] { return t.ecgFilterCanceled; }, 0},
      {"ECG_ConfigureRWaveDetection", none, [&] { return t.rWaveDetection.canceled; }, 0},
      {"ECG_MessageBoxRWavesFound", [&] { c.taskText = QStringLiteral("12 R-waves"); },
       [] { return true; }, 1},
      {"ECG_ConfigurePQSTWaveDetection", none, [&] { return t.pqstDetection.cancelled; }, 0},
      {"EDA_ConfigureFilter", none, [&] { return t.edaFilterCanceled; }, 0},
      {"EDA_ConfigureDecomposition", none, [&] { return t.edaDecomposition.canceled; }, 0},
      {"EDA_ConfigureOptimization", none,
       [&] { return t.edaOptimization.choice == OptimizationReply::Canceled; }, 0},
      {"ERPERF_ConfigureFilter", none, [&] { return t.erpFilterCanceled; }, 0},
      {"ERPERF_ClearData", none, [&] { return window->doc->dataSets.isEmpty(); }, 0},
      {"ERPERF_ConfigureEpochs", none, [&] { return t.epochsCanceled; }, 0},
      {"ERPERF_ConfigureOccular", none, [&] { return t.ocularCanceled; }, 0},
      {"ERPERF_ConfigureArtefactParams", none, [&] { return t.artefactParametersCanceled; }, 0},
      {"ERPERF_PlotTriggerTiming",
       [&] {
         window->doc->triggerPositions = {10, 30};
         c.taskText = plotFolder.filePath("timing.jpg");
       },
       [&] { return QFileInfo::exists(plotFolder.filePath("timing.jpg")); }, 0},
      // No editing file: the task fails at once with the dialog's text.
      {"ERPERF_DoEditAEM", [&] { c.taskText = QStringLiteral("/nonexistent/x.AEM"); },
       [&] {
         return t.aemEditingFailed && !t.aemEditingCanceled && !window->aemEditingPending &&
                t.aemErrorText == QLatin1String("AEM file could not be opened for reading!");
       },
       0},
      // The automatic editing without an editing file fails too: no stale weights averaged.
      {"ERPERF_DoEditAEMSilent",
       [&] {
         t.aemEditingCanceled = true;
         t.aemEditingFailed = false;
         t.aemErrorText.clear();
         c.taskText = QStringLiteral("/nonexistent/x.AEM");
       },
       [&] {
         return !t.aemEditingCanceled && t.aemEditingFailed &&
                t.aemErrorText == QLatin1String("AEM file could not be opened for reading!");
       },
       0},
      {"ERPERF_EditAEMUpdateEConfig", [&] { t.aemEditingCanceled = true; },
       [&] { return !t.aemEditingCanceled; }, 0},
      {"ERPERF_InitICAInterrupt", [&] { t.icaInterruptRequested = true; },
       [&] { return !t.icaInterruptRequested; }, 0},
      {"ERPERF_EndICAInterrupt", [&] { t.icaInterruptRequested = true; },
       [&] { return !t.icaInterruptRequested; }, 0},
      {"ERPERF_CheckInterruptICA", [&] { t.icaInterruptRequested = true; },
       [&] { return !t.icaInterruptRequested; }, 0},
      {"VIEWRESULTS_InitDatabaseListControls", oneColumn, columnShown, 0},
      {"VIEWRESULTS_UpdateSignalList", oneColumn, columnShown, 0}};
  ASSERT_EQ(std::size(cases), 33u);
  int messages = 0;
  // Every box is answered with Cancel where it offers it, else with OK; no file is chosen.
  QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons buttons) {
        ++messages;
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
      });
  int files = 0;
  QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
    ++files;
    return QString();
  });
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  window->dockLog->hide();
  // The parameter dialogs are real modal dialogs: each is cancelled as it opens. No listed
  // sensor configuration, so the ocular dialog reads no file.
  window->doc->studyDefinition.SENSORCONFIGURATIONS_ConfigurationFileNames.clear();
  vornaTest::ModalAnswerer cancelDialogs([](QWidget& modal) {
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
      dialog->reject();
  });
  cancelDialogs.start();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    window->editUndoStack->push(new QUndoCommand(QStringLiteral("edit")));
    messages = 0;
    EXPECT_EQ(postFromWorker(QString::fromLatin1(row.name), row.fill), 1);
    EXPECT_TRUE(row.done());
    EXPECT_EQ(messages, row.messages);
  }
  QVornaUi::setResponder({});
  QVornaUi::setFileResponder({});
  EXPECT_EQ(files, 1);
  // No task is left holding the channel.
  EXPECT_TRUE(c.taskMutex.tryLock());
  c.taskMutex.unlock();
}

// The trigger-timing task saves the distances between successive triggers as a 400 x 200 JPG
// image and deletes its figure; one trigger is told in the log instead of an empty image; a path
// that cannot be written is logged as an error, and the worker goes on either way.
TEST_F(MainWindowAnalysis, TriggerTimingPlotIsSavedAtTheTasksPath) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  GuiTaskChannel& c = window->guiTasks;
  const QString image = folder.filePath(QStringLiteral("triggertiming.jpg"));
  window->doc->triggerPositions = {10, 30, 35};
  EXPECT_EQ(postFromWorker(QStringLiteral("ERPERF_PlotTriggerTiming"), [&] { c.taskText = image; }),
            1);
  EXPECT_TRUE(window->findChildren<QVornaPlot::QVornaFigure*>().isEmpty());
  QImageReader reader(image);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage picture = reader.read();
  ASSERT_EQ(picture.size(), QSize(400, 200));
  // Distances 20 and 5 at x = 1 and 2: one straight line from the rectangle's top-left region
  // (60, 42) down to its bottom-right region (340, 158); white away from it.
  const auto dark = [&](double x, double y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (picture.pixelColor(static_cast<int>(x) + dx, static_cast<int>(y) + dy).lightness() <
            100)
          return true;
    return false;
  };
  for (const double t : {0.1, 0.5, 0.9})
    EXPECT_TRUE(dark(60 + t * 280, 41.7 + t * 116.6)) << t;
  EXPECT_FALSE(dark(300, 60));
  EXPECT_FALSE(dark(100, 150));

  // One trigger has no distance to plot: the log says so, and no empty figure is saved.
  const QString empty = folder.filePath(QStringLiteral("one.jpg"));
  window->doc->triggerPositions = {10};
  {
    vornaTest::LogCapture log;
    EXPECT_EQ(
        postFromWorker(QStringLiteral("ERPERF_PlotTriggerTiming"), [&] { c.taskText = empty; }), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("too few triggers for a plot")))
        << log.lines.join('\n').toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(empty));

  vornaTest::CriticalLog errors;
  const QString unwritable = folder.filePath(QStringLiteral("missing/triggertiming.jpg"));
  window->doc->triggerPositions = {10, 30, 35};
  EXPECT_EQ(
      postFromWorker(QStringLiteral("ERPERF_PlotTriggerTiming"), [&] { c.taskText = unwritable; }),
      1);
  ASSERT_EQ(errors.lines().size(), 1);
  EXPECT_TRUE(errors.lines().first().contains(unwritable));
  EXPECT_TRUE(c.taskMutex.tryLock());
  c.taskMutex.unlock();
}

// The boxes a worker asks for: what the user sees and what the worker reads back.
TEST_F(MainWindowAnalysis, QuestionTasksHandTheAnswerBack) {
  GuiTaskChannel& c = window->guiTasks;
  // The boxes are titled with the road that runs the worker: here the analysis shown.
  window->setAnalysisType(QVorna::ERPERF, true);
  const struct Case {
    const char* name;
    std::function<void()> fill;
    QMessageBox::StandardButton click;
    QMessageBox::StandardButtons offered;
    const char* shownText; // start of the text and informative text
    std::function<bool()> answer;
  } cases[] = {
      // The worker's account of what is stored heads the question.
      {"AskResumePreviousEditing",
       [&] {
         c.resumeChoice = 0;
         c.taskText = QStringLiteral("Previously unfinished editing data exists.");
       },
       QMessageBox::Discard, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel,
       "Previously unfinished editing data exists.\n\nDo you wish to resume the editing",
       [&] { return c.resumeChoice == 1; }},
      {"AskResumePreviousEditing",
       [&] {
         c.resumeChoice = 1;
         c.taskText = QStringLiteral("Completed results exist.");
       },
       QMessageBox::Yes, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel,
       "Completed results exist.", [&] { return c.resumeChoice == 0; }},
      // Closed without a click: unchanged. Without an account the question claims nothing.
      {"AskResumePreviousEditing",
       [&] {
         c.resumeChoice = 1;
         c.taskText.clear();
       },
       QMessageBox::NoButton, QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel,
       "Results for this subject, file and source channel exist in the database.\n\n",
       [&] { return c.resumeChoice == 1; }},
      {"AskOverWritePreviousData", [&] { c.taskAnswer = 0; }, QMessageBox::Ok,
       QMessageBox::Ok | QMessageBox::Cancel, "Previously saved data",
       [&] { return c.taskAnswer == QMessageBox::Ok; }},
      {"FilterAutoConfigurePrompt", [&] { c.taskText = QStringLiteral("Bad filter"); },
       QMessageBox::Ok, QMessageBox::Yes | QMessageBox::Ok | QMessageBox::Cancel,
       "Bad filter\n\nThe filter configuration dialog returned invalid settings.",
       [&] { return c.taskReply == QLatin1String("AutoConfigure"); }},
      {"FilterAutoConfigurePrompt", [&] { c.taskText = QStringLiteral("Bad filter"); },
       QMessageBox::Yes, QMessageBox::Yes | QMessageBox::Ok | QMessageBox::Cancel, "Bad filter",
       [&] { return c.taskReply == QLatin1String("Manual"); }},
      {"QuestionDialog",
       [&] {
         c.taskText = QStringLiteral("Overwrite?");
         c.fileDialogDirectory = QStringLiteral("It exists.");
       },
       QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel, "Overwrite?\n\nIt exists.",
       [&] { return c.taskText == QLatin1String("Cancel"); }},
      {"QuestionDialog", [&] { c.taskText = QStringLiteral("Go on?"); }, QMessageBox::Ok,
       QMessageBox::Ok | QMessageBox::Cancel, "Go on?",
       [&] { return c.taskText == QLatin1String("Ok"); }},
      // A refusal is shown as it stands, and only acknowledged.
      {"RefusalMessage", [&] { c.taskText = QStringLiteral("Nothing was changed."); },
       QMessageBox::Ok, QMessageBox::Ok, "Nothing was changed.", [] { return true; }},
      {"SQLError", [&] { c.sqlErrorText = QStringLiteral("no such table"); }, QMessageBox::Ok,
       QMessageBox::Ok,
       "Unable to continue: an SQL query failed!\n\nThe error message was:\n\nno such table",
       [] { return true; }}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QString title;
    QString text;
    QMessageBox::StandardButtons offered;
    QVornaUi::setResponder([&](QMessageBox::Icon, const QString& t, const QString& shown,
                               QMessageBox::StandardButtons buttons) {
      title = t;
      text = shown;
      offered = buttons;
      return row.click;
    });
    EXPECT_EQ(postFromWorker(QString::fromLatin1(row.name), row.fill), 1);
    EXPECT_EQ(title, QStringLiteral("ERP/ERF analysis"));
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(row.shownText))) << text.toStdString();
    EXPECT_EQ(offered, row.offered);
    EXPECT_TRUE(row.answer());
  }
  // A batch run's boxes are the batch's.
  {
    vornaTest::BoxAnswers answers(QMessageBox::Ok);
    window->batchRunning = true;
    EXPECT_EQ(postFromWorker(QStringLiteral("SimpleMessage"),
                             [&] { c.taskText = QStringLiteral("Done."); }),
              1);
    window->batchRunning = false;
    EXPECT_EQ(answers.titles, QStringList{QStringLiteral("Run batch processing")});
  }
  QVornaUi::setResponder({});
  // The open-file dialog gets the worker's caption, folder and filter; its choice goes back.
  QStringList asked;
  QVornaUi::setFileResponder(
      [&](const QString& caption, const QString& folder, const QString& filter) {
        asked = {caption, folder, filter};
        return QStringLiteral("/study/s01.t");
      });
  EXPECT_EQ(postFromWorker(QStringLiteral("GetOpenFileName"),
                           [&] {
                             c.taskText = QStringLiteral("Timing file");
                             c.fileDialogDirectory = QStringLiteral("/study");
                             c.fileDialogFilter = QStringLiteral("*.t");
                           }),
            1);
  QVornaUi::setFileResponder({});
  EXPECT_EQ(asked, (QStringList{"Timing file", "/study", "*.t"}));
  EXPECT_EQ(c.taskText, QStringLiteral("/study/s01.t"));
}

// The editing tasks: an editing file that opens shows the dialog and keeps the worker asleep
// until the dialog is accepted or rejected; each answer releases exactly one task.
class EditingTask : public MainWindowAnalysis {
protected:
  void SetUp() override {
    MainWindowAnalysis::SetUp();
    if (!window->applicationSettings)
      window->applicationSettings = &settings;
    vornaTest::useScratchCoefficientFolders(*window->applicationSettings, "editingtask");
    // A matrix file of three channels and three trials beside its sensor configuration.
    aemFile =
        vornaTest::writeAemSet(vornaTest::scratchFile("editaem", "set"), "s01.AEM", 3, 3).aemPath;
  }
  void TearDown() override {
    // The record is this fixture's: the window must not keep it past the fixture.
    if (window && window->applicationSettings == &settings) {
      if (window->analysisThread.isRunning())
        window->cancelEditAEM();
      window.reset();
    }
    MainWindowAnalysis::TearDown();
  }
  // Runs `tasks` editing tasks of the file in the analysis thread; each answer is recorded.
  void startWorker(int tasks) {
    auto job = window->jobDispatcher->newJob();
    auto& t = window->analysisThread;
    t.setJob(*job);
    t.work = [this, tasks](QVornaDataProcessing::QVornaAnalysisThread& thread) {
      for (int i = 0; i < tasks; ++i)
        thread.postGuiTask(
            QStringLiteral("ERPERF_DoEditAEM"), [&] { *thread.taskText = aemFile; },
            [&] {
              QMutexLocker lock(&answersMutex);
              answers.push_back(thread.aemEditingCanceled);
              weightsSizes.push_back(QFileInfo(weightsFile()).size());
            });
      workerEnded = true;
    };
    t.start();
  }
  bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
  }
  std::vector<bool> recorded() {
    QMutexLocker lock(&answersMutex);
    return answers;
  }
  // A task is posted and waits for the window's answer: the window holds the task channel
  // while the user edits (locking it is refused) and has not marked the task done, the mark
  // the worker waits for.
  bool taskOpen() {
    if (window->guiTasks.taskMutex.tryLock()) {
      window->guiTasks.taskMutex.unlock();
      return false;
    }
    return window->aemEditingPending && !window->guiTasks.taskDone;
  }
  QString weightsFile() const {
    return QVornaDataProcessing::QVornaAnalysisThread::editingWeightsPath(aemFile);
  }
  ApplicationSettings settings; // the window's record where it has none
  QString aemFile;
  QMutex answersMutex;
  std::vector<bool> answers;        // the canceled flag the worker read after each task
  std::vector<qint64> weightsSizes; // the weights file's size the worker found then (0: none)
  std::atomic<bool> workerEnded = false;
};

TEST_F(EditingTask, PostedTwiceEachAnswerReleasesOnce) {
  // Answers without a task are ignored: the channel stays free.
  window->acceptEditAEM();
  window->cancelEditAEM();
  ASSERT_TRUE(window->guiTasks.taskMutex.tryLock());
  window->guiTasks.taskMutex.unlock();
  startWorker(2);
  auto* dialog = window->editAemDialog.data();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
  EXPECT_TRUE(window->aemEditingPending);
  EXPECT_EQ(window->dataSetCount, 1);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 1);
  EXPECT_EQ(dialog->aemFilePath, aemFile);
  // The user edits: the worker stays asleep. It goes on only once the window has answered the
  // task, and with every event delivered the answer is still not given.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(taskOpen());
  EXPECT_TRUE(recorded().empty());
  dialog->move(40, 50);
  dialog->accept();
  // A second answer to the same task releases nothing (and unlocks nothing).
  window->acceptEditAEM();
  window->cancelEditAEM();
  ASSERT_TRUE(waitFor([&] { return recorded().size() == 1u && dialog->isVisible(); }));
  // The dialog shows the second task, which the answers before it could not have ended.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(taskOpen());
  EXPECT_EQ(recorded().size(), 1u);
  dialog->reject();
  ASSERT_TRUE(waitFor([&] { return window->analysisThread.isFinished(); }));
  EXPECT_EQ(recorded(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(window->aemEditingPending);
  EXPECT_EQ(window->dataSetCount, 0);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 0);
  EXPECT_FALSE(window->analysisThread.aemEditingFailed);
  // The geometry went to the dialogs' store, not the application's.
  const QSettings store(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
  EXPECT_EQ(store.value(QStringLiteral("EditAEMDialogGeometry")).toByteArray(),
            dialog->saveGeometry());
  EXPECT_TRUE(window->guiTasks.taskMutex.tryLock());
  window->guiTasks.taskMutex.unlock();
}

TEST_F(EditingTask, OkReleasesTheWorkerAfterTheWholeWeightsFileAndCancelWritesNothing) {
  // The fixture has no condition file: the trial index file's failure box is answered.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QFile::remove(weightsFile());
  startWorker(2);
  auto* dialog = window->editAemDialog.data();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
  EXPECT_FALSE(dialog->okButton->isEnabled());
  QTest::mouseClick(dialog->calcApproxButton, Qt::LeftButton);
  ASSERT_TRUE(dialog->okButton->isEnabled());
  EXPECT_EQ(dialog->approximationErrors.n_elem, 3u);
  EXPECT_FALSE(QFile::exists(weightsFile()));
  QTest::mouseClick(dialog->okButton, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return recorded().size() == 1u && dialog->isVisible(); }));
  // Three channels, three trials: the counts, two blocks of nine and three trial states.
  constexpr qint64 whole = 4 + 2 * 2 * 9 + 2 * 3;
  {
    QMutexLocker lock(&answersMutex);
    EXPECT_EQ(weightsSizes, std::vector<qint64>{whole});
  }
  QVornaDataProcessing::erpAverage::EditingFile editing;
  QString error;
  ASSERT_TRUE(editing.read(weightsFile(), &error)) << error.toStdString();
  EXPECT_EQ(editing.channels, 3);
  EXPECT_EQ(editing.trials, 3);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Failed to read condition file:")));
  // The second task is cancelled: nothing is written.
  ASSERT_TRUE(QFile::remove(weightsFile()));
  QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return window->analysisThread.isFinished(); }));
  EXPECT_EQ(recorded(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(QFile::exists(weightsFile()));
}

// A user's drag of a slider: the program hears sliderMoved, as from the mouse.
void dragByHand(QSlider* slider, int position) {
  slider->setSliderDown(true);
  slider->setSliderPosition(position);
  slider->setSliderDown(false);
}

QByteArray recordBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run over a matrix whose editing record an earlier run left: OK writes over it without a
// question only where the record is what this editing writes anyway; a record this editing
// would change (its threshold or a channel threshold set by hand then) is replaced only once the
// user agrees, and "Keep editing" leaves it, and the waiting run, as they were.
TEST_F(EditingTask, AReRunAsksBeforeItReplacesAnEarlierRecordThatDiffers) {
  using QVornaDialogs::QVornaEditAEMDialog;
  // Eight channels, six trials: errors spread enough for a threshold to leave trials out.
  aemFile =
      vornaTest::writeAemSet(vornaTest::scratchFile("editaem", "rerun"), "s04.AEM", 8, 6).aemPath;
  const QString question = QStringLiteral("An editing record of an earlier run");
  QMessageBox::StandardButton answer = QMessageBox::No;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  boxes.choose = [&](const QString& text) {
    return text.startsWith(question) ? answer : QMessageBox::Ok;
  };
  const auto questions = [&] {
    return static_cast<int>(
        std::count_if(boxes.texts.begin(), boxes.texts.end(),
                      [&](const QString& t) { return t.startsWith(question); }));
  };
  // What the earlier run's user did in the dialog before OK; null: there was no earlier run.
  using HandEdit = std::function<void(QVornaEditAEMDialog&)>;
  const HandEdit none = [](QVornaEditAEMDialog& d) {
    QTest::mouseClick(d.calcApproxButton, Qt::LeftButton);
  };
  const struct {
    const char* what;
    HandEdit earlier;
    bool asked;
  } cases[] = {
      {"no earlier run", nullptr, false},
      {"an earlier run at the proposed threshold", none, false},
      {"an earlier run with a hand-set threshold",
       [](QVornaEditAEMDialog& d) {
         QTest::mouseClick(d.calcApproxButton, Qt::LeftButton);
         dragByHand(d.approxErrorThresholdSlider, d.approxErrorThresholdSlider->minimum());
       },
       true},
      {"an earlier run with a channel threshold set by hand",
       [](QVornaEditAEMDialog& d) {
         dragByHand(d.maxAbsoluteThresholdSlider, d.maxAbsoluteThresholdSlider->minimum());
         QTest::mouseClick(d.calcApproxButton, Qt::LeftButton);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QMutexLocker lock(&answersMutex);
      answers.clear();
      weightsSizes.clear();
    }
    boxes.texts.clear();
    window->QVLog->clear();
    QFile::remove(weightsFile());
    const int tasks = c.earlier ? 2 : 1;
    startWorker(tasks);
    auto* dialog = window->editAemDialog.data();
    ASSERT_NE(dialog, nullptr);
    if (c.earlier) {
      ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
      c.earlier(*dialog);
      QTest::mouseClick(dialog->okButton, Qt::LeftButton);
      ASSERT_TRUE(waitFor([&] { return recorded().size() == 1u; }));
      ASSERT_TRUE(QFile::exists(weightsFile()));
    }
    const QByteArray earlier = recordBytes(weightsFile());
    // The re-run: the dialog opens at the study's thresholds, the user approximates and OKs.
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible() && taskOpen(); }));
    // The log says what the dialog opened beside, and that OK will not pass it by silently.
    const auto logged = [&](const char* text) {
      return window->QVLog->logEdit->toPlainText().contains(QLatin1String(text));
    };
    EXPECT_EQ(logged("an editing record of an earlier run keeps"), c.earlier != nullptr);
    QTest::mouseClick(dialog->calcApproxButton, Qt::LeftButton);
    ASSERT_TRUE(dialog->okButton->isEnabled());
    answer = QMessageBox::No;
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(questions(), c.asked ? 1 : 0);
    if (c.asked) {
      // Kept: the earlier record stands whole and the run still waits on the dialog.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_TRUE(taskOpen());
      EXPECT_EQ(recordBytes(weightsFile()), earlier);
      EXPECT_TRUE(
          boxes.texts.filter(question).first().contains(QDir::toNativeSeparators(weightsFile())));
      answer = QMessageBox::Yes;
      QTest::mouseClick(dialog->okButton, Qt::LeftButton);
      EXPECT_EQ(questions(), 2);
      EXPECT_NE(recordBytes(weightsFile()), earlier);
      EXPECT_TRUE(logged("is replaced by this editing"));
    }
    ASSERT_TRUE(waitFor([&] { return window->analysisThread.isFinished(); }));
    EXPECT_EQ(recorded(), std::vector<bool>(static_cast<std::size_t>(tasks), false));
    // This editing's record, whatever stood before.
    QVornaDataProcessing::erpAverage::EditingFile editing;
    QString error;
    ASSERT_TRUE(editing.read(weightsFile(), &error)) << error.toStdString();
    EXPECT_EQ(editing.trials, 6);
    if (c.earlier && !c.asked) {
      EXPECT_EQ(recordBytes(weightsFile()), earlier);
    }
  }
}

TEST_F(EditingTask, ClosingTheWindowDuringEditingReleasesTheWorker) {
  startWorker(1);
  ASSERT_TRUE(waitFor([&] { return window->aemEditingPending; }));
  // Would deadlock if teardown took the task mutex the open task holds. The task ends as
  // canceled or abandoned (whichever the worker sees first); the worker goes on to its end.
  window.reset();
  EXPECT_TRUE(workerEnded);
  EXPECT_TRUE(recorded().empty() || recorded() == std::vector<bool>{true});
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
  // The thread is busy: the tools job waits for the timer, the window's one.
  EXPECT_TRUE(window->jobDispatcher->postponedAnalysisTimer().isActive());
  EXPECT_EQ(window->postponedAnalysisTimer.data(),
            &window->jobDispatcher->postponedAnalysisTimer());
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
    EXPECT_EQ(file.graphicsView.data(), window->graphicsView.data());
    EXPECT_EQ(window->analysisThread.graphicsView.data(), window->graphicsView.data());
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

// The two result-viewing tasks, posted by a worker as the database stage and the column listing
// do: the dock shows the thread's tables and columns, stale choices go, X keeps "time_rel" only,
// and refilling the table box sends nothing back to the thread.
TEST_F(MainWindowAnalysis, ResultViewTasksFillTheDatabaseSignalList) {
  auto& t = window->analysisThread;
  auto* dock = window->QVornaDBSignalList;
  ASSERT_NE(dock, nullptr);
  Ui::QVornaDatabaseSignalList& ui = dock->ui;
  const auto texts = [](const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text();
    return out;
  };
  // What a previous table left in the dock.
  const auto stale = [&] {
    ui.xList->clear();
    ui.xList->addItems({QStringLiteral("time_abs"), QStringLiteral("time_rel")});
    ui.xList->setEnabled(true);
    for (QListWidget* list :
         std::initializer_list<QListWidget*>{ui.yList, ui.linesList, ui.plotsList, ui.signalList})
      list->addItem(QStringLiteral("old"));
  };
  const QStringList tables{QStringLiteral("ecg"), QStringLiteral("eda"), QStringLiteral("Eda")};
  const QStringList ecgColumns{QStringLiteral("subject"),       QStringLiteral("session"),
                               QStringLiteral("sourcechannel"), QStringLiteral("time_abs"),
                               QStringLiteral("time_rel"),      QStringLiteral("ECG_HR")};
  const QStringList edaColumns{QStringLiteral("subject"), QStringLiteral("session"),
                               QStringLiteral("sourcechannel"), QStringLiteral("EDA_SCL")};
  const struct Case {
    const char* current;
    int index; // the entry selected: exact, case-sensitive match, -1 when none matches
  } cases[] = {{"eda", 1}, {"Eda", 2}, {"ECG", -1}, {"", -1}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.current);
    stale();
    dock->updatesBlocked = false; // as the end of an earlier run leaves it
    t.resultViewState = {};
    t.resultViewState.viewCommand = QStringLiteral("VIEWRESULTS_Init");
    ASSERT_EQ(postFromWorker(QStringLiteral("VIEWRESULTS_InitDatabaseListControls"),
                             [&] {
                               t.resultViewState.resultTables = tables;
                               t.resultViewState.currentResultTable =
                                   QString::fromLatin1(row.current);
                               t.resultViewState.resultColumns = ecgColumns;
                             }),
              1);
    EXPECT_TRUE(dock->updatesBlocked);
    QStringList shown;
    for (int i = 0; i < ui.sourceTableCombo->count(); ++i)
      shown << ui.sourceTableCombo->itemText(i);
    EXPECT_EQ(shown, tables);
    EXPECT_EQ(ui.sourceTableCombo->currentIndex(), row.index);
    EXPECT_EQ(texts(ui.xList), QStringList{QStringLiteral("time_rel")});
    EXPECT_FALSE(ui.xList->isEnabled());
    EXPECT_TRUE(texts(ui.yList).isEmpty());
    EXPECT_TRUE(texts(ui.linesList).isEmpty());
    EXPECT_TRUE(texts(ui.plotsList).isEmpty());
    EXPECT_EQ(texts(ui.signalList), ecgColumns);
    // The refilled box did not choose a source table for the thread.
    EXPECT_EQ(t.resultViewState.viewCommand, QStringLiteral("VIEWRESULTS_Init"));
    EXPECT_TRUE(t.resultViewState.viewSourceTable.isEmpty());
  }

  // A newly chosen table's columns: the lists are refilled, the table box and its choice stay.
  ui.sourceTableCombo->setCurrentIndex(1);
  dock->updatesBlocked = false;
  stale();
  t.resultViewState.viewCommand = QStringLiteral("VIEWRESULTS_SetSourceTable");
  ASSERT_EQ(postFromWorker(QStringLiteral("VIEWRESULTS_UpdateSignalList"),
                           [&] { t.resultViewState.resultColumns = edaColumns; }),
            1);
  EXPECT_FALSE(dock->updatesBlocked);
  EXPECT_EQ(ui.sourceTableCombo->count(), 3);
  EXPECT_EQ(ui.sourceTableCombo->currentText(), QStringLiteral("eda"));
  EXPECT_EQ(texts(ui.xList), QStringList{QStringLiteral("time_rel")});
  EXPECT_FALSE(ui.xList->isEnabled());
  EXPECT_TRUE(texts(ui.yList).isEmpty());
  EXPECT_TRUE(texts(ui.linesList).isEmpty());
  EXPECT_TRUE(texts(ui.plotsList).isEmpty());
  EXPECT_EQ(texts(ui.signalList), edaColumns);

  // A database without result tables: an empty box and only the key columns.
  stale();
  ASSERT_EQ(postFromWorker(QStringLiteral("VIEWRESULTS_InitDatabaseListControls"),
                           [&] {
                             t.resultViewState.resultTables.clear();
                             t.resultViewState.currentResultTable.clear();
                             t.resultViewState.resultColumns = edaColumns.mid(0, 3);
                           }),
            1);
  EXPECT_EQ(ui.sourceTableCombo->count(), 0);
  EXPECT_EQ(ui.sourceTableCombo->currentIndex(), -1);
  EXPECT_EQ(texts(ui.signalList), edaColumns.mid(0, 3));
  EXPECT_EQ(texts(ui.xList), QStringList{QStringLiteral("time_rel")});
}

// The end of a result-viewing job's database stage hands the dock to the user: it is enabled and
// choosing another table now reaches the thread.
// An ended analysis leaves the study, type and format controls locked: the status bar names the
// tool bar's action that unlocks them until a new workspace does; while queued files still wait,
// and when the run is canceled with state 1, the same holds only where it is true.
TEST_F(MainWindowAnalysis, EndedAnalysisSaysHowToGoOnUntilANewWorkspace) {
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  QStatusBar* bar = window->statusBar();
  const auto says = [&] {
    const QString text = bar->currentMessage();
    return text.contains(QLatin1String("\"New qvorna workspace\"")) &&
           text.contains(QLatin1String("tool bar")) && text.contains(QLatin1String("ended"));
  };
  window->updateControlsForState(0, true, false, false);
  ASSERT_FALSE(says());
  window->currentStage = 0;
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobsStarted = 1;
    window->analysisJobs.jobFiles << QString() << QString();
  }
  // A second file is still to run: nothing is said yet.
  window->OnAnalysisThreadFinished();
  window->jobDispatcher->postponedAnalysisTimer().stop();
  EXPECT_FALSE(says()) << bar->currentMessage().toStdString();
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobsStarted = 2;
  }
  window->OnAnalysisThreadFinished();
  ASSERT_FALSE(window->studyFolderCombo->isEnabled());
  EXPECT_TRUE(says()) << bar->currentMessage().toStdString();
  EXPECT_FALSE(bar->currentMessage().contains(QLatin1String("Resume analysis")));
  // A stage that waits to be resumed says so first.
  window->actionResumeAnalysis->setEnabled(true);
  window->noteWayOnAfterAnalysis(false);
  EXPECT_TRUE(bar->currentMessage().startsWith(
      QLatin1String("The stage has ended: press \"Resume analysis\" on the tool bar to go on, or "
                    "\"New qvorna workspace\"")))
      << bar->currentMessage().toStdString();
  window->actionResumeAnalysis->setEnabled(false);
  window->noteWayOnAfterAnalysis(false);
  EXPECT_TRUE(says()) << bar->currentMessage().toStdString();
  // The next applied state replaces it (a resumed run locks the controls itself).
  window->updateControlsForState(3, true, false, false);
  EXPECT_FALSE(says());
  window->OnAnalysisThreadCanceled();
  EXPECT_FALSE(window->studyFolderCombo->isEnabled());
  EXPECT_TRUE(says()) << bar->currentMessage().toStdString();
  ASSERT_TRUE(window->NewVorna(false));
  EXPECT_TRUE(window->studyFolderCombo->isEnabled());
  EXPECT_FALSE(says()) << bar->currentMessage().toStdString();
  EXPECT_TRUE(bar->currentMessage().isEmpty());
}

// A run canceled after its stage waits to be resumed; one that refused its recording (another
// recording's results hold its subject, session and channel) has ended: nothing to resume or
// save, and the status bar says how to go on.
TEST_F(MainWindowAnalysis, ARefusedRecordingEndsTheAnalysisInsteadOfWaitingForAResume) {
  window->setDataFormat(QVorna::ACQ, false);
  window->setAnalysisType(QVorna::EDA, false);
  QStatusBar* bar = window->statusBar();
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "canceled");
    window->updateControlsForState(2, true, false, false);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      window->analysisJobs.recordingRefused = refused;
    }
    window->OnAnalysisThreadCanceled();
    EXPECT_EQ(window->actionResumeAnalysis->isEnabled(), !refused);
    EXPECT_EQ(window->actionSaveData->isEnabled(), !refused);
    EXPECT_TRUE(window->actionNewVorna->isEnabled());
    EXPECT_FALSE(window->studyFolderCombo->isEnabled());
    EXPECT_EQ(bar->currentMessage().startsWith(QLatin1String("The analysis has ended")), refused)
        << bar->currentMessage().toStdString();
    QMutexLocker lock(&window->analysisJobs.mutex);
    EXPECT_FALSE(window->analysisJobs.recordingRefused) << "read once";
  }
}

TEST_F(MainWindowAnalysis, EndOfTheDatabaseStageUnblocksTheDatabaseSignalList) {
  auto* dock = window->QVornaDBSignalList;
  ASSERT_NE(dock, nullptr);
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  ResultsSignalSet results; // the document does not own its result sets
  window->doc->resultsSignalSets.append(&results);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobsStarted = 1;
    window->analysisJobs.jobFiles << QString();
  }
  window->currentStage = 0;
  window->dockDatabaseSignalList->setEnabled(false);
  dock->updatesBlocked = true;
  window->OnAnalysisThreadFinished();
  EXPECT_TRUE(window->dockDatabaseSignalList->isEnabled());
  EXPECT_FALSE(dock->updatesBlocked);
  window->doc->resultsSignalSets.clear();
}

// A result-viewing run on an SQLite results file made here: its database stage fills the dock,
// the end of the stage hands the dock to the user, choosing the other table runs the column
// listing, whose columns replace the first table's, and the update button's request comes back
// as the averages in the document's result set.
TEST_F(MainWindowAnalysis, ResultViewingRunFillsTheDatabaseSignalList) {
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  const auto makeTables = [&] {
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("resultViewFixture"));
    db.setDatabaseName(study.path() + QStringLiteral("/results.sqlite"));
    QSqlQuery q(db);
    const bool made =
        db.open() &&
        q.exec(QStringLiteral("CREATE TABLE ecg (subject_ecg INTEGER, session_ecg INTEGER, "
                              "sourcechannel_ecg TEXT, time_abs TEXT, millisecond INTEGER, "
                              "time_rel REAL, ECG_HR REAL);")) &&
        q.exec(QStringLiteral("INSERT INTO ecg (time_rel, ECG_HR) VALUES (0, 60), (0, 70), "
                              "(1, 80);")) &&
        q.exec(QStringLiteral("CREATE TABLE eda (subject_eda INTEGER, session_eda INTEGER, "
                              "sourcechannel_eda TEXT, time_abs TEXT, millisecond INTEGER, "
                              "time_rel REAL, EDA_SCL_R REAL);"));
    q = QSqlQuery();
    db.close();
    return made;
  };
  const bool made = makeTables();
  QSqlDatabase::removeDatabase(QStringLiteral("resultViewFixture"));
  ASSERT_TRUE(made);
  const QStringList keys{QStringLiteral("subject"), QStringLiteral("session"),
                         QStringLiteral("sourcechannel"), QStringLiteral("time_abs"),
                         QStringLiteral("time_rel")};
  const QMap<QString, QStringList> columns{
      {QStringLiteral("ecg"), keys + QStringList{QStringLiteral("ECG_HR")}},
      {QStringLiteral("eda"), keys + QStringList{QStringLiteral("EDA_SCL_R")}}};

  auto* dock = window->QVornaDBSignalList;
  ASSERT_NE(dock, nullptr);
  Ui::QVornaDatabaseSignalList& ui = dock->ui;
  const auto listed = [](const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text();
    return out;
  };
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  ResultsSignalSet results; // as the opening adds it; the document does not own it
  window->doc->resultsSignalSets.append(&results);
  window->analysisThread.resultViewState.viewCommand = QStringLiteral("VIEWRESULTS_Init");
  auto job = window->jobDispatcher->newJob();
  job->analysisType = QVorna::VIEWRESULTS;
  job->currentStage = 0;
  job->lastStage = window->lastStageIndex();
  job->studyFolder = study.path();
  // The study's storage: the resumed runs of the dock take the study as it is.
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  job->studyDefinition = def;
  window->jobDispatcher->queueJob(std::move(job), QString(), true);
  ASSERT_TRUE(waitIdle());

  QStringList tables;
  for (int i = 0; i < ui.sourceTableCombo->count(); ++i)
    tables << ui.sourceTableCombo->itemText(i);
  tables.sort();
  EXPECT_EQ(tables, (QStringList{QStringLiteral("ecg"), QStringLiteral("eda")}));
  const QString first = ui.sourceTableCombo->currentText();
  ASSERT_TRUE(columns.contains(first)) << first.toStdString();
  EXPECT_EQ(listed(ui.signalList), columns.value(first));
  EXPECT_EQ(listed(ui.xList), QStringList{QStringLiteral("time_rel")});
  EXPECT_FALSE(dock->updatesBlocked);
  EXPECT_TRUE(window->dockDatabaseSignalList->isEnabled());
  // Before any plot, what the user needs to make the first one can be used.
  for (QWidget* control :
       std::initializer_list<QWidget*>{dock, ui.sourceTableCombo, ui.signalList, ui.plotsList,
                                       ui.linesList, ui.yList, ui.updateButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

  const QString other =
      first == QLatin1String("ecg") ? QStringLiteral("eda") : QStringLiteral("ecg");
  ui.sourceTableCombo->setCurrentText(other);
  EXPECT_EQ(window->analysisThread.resultViewState.viewSourceTable, other);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(listed(ui.signalList), columns.value(other));
  EXPECT_EQ(ui.sourceTableCombo->currentText(), other);
  EXPECT_EQ(listed(ui.xList), QStringList{QStringLiteral("time_rel")});

  // Heart rate over the relative time: the averages reach the document's result set.
  if (other != QLatin1String("ecg")) {
    ui.sourceTableCombo->setCurrentText(QStringLiteral("ecg"));
    ASSERT_TRUE(waitIdle());
  }
  ui.yList->addItem(QStringLiteral("ECG_HR"));
  dock->OnUpdatePlot();
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(results.signalRecords.size(), 1u);
  EXPECT_TRUE(vornaTest::allClose(results.signalRecords[0]->samples,
                                  std::vector<double>{65.0, 80.0}, vornaTest::relTol(1e-12)));
  EXPECT_TRUE(window->dockDatabaseSignalList->isEnabled());
  window->doc->resultsSignalSets.clear();
}

TEST_F(MainWindowAnalysis, ErpErfResetEmptiesTheDataButKeepsTheRunsCounters) {
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  window->analysisJobs.jobsStarted = 2;
  window->analysisJobs.shownDataSets = 3;
  window->actionActivateMapper->setChecked(true);
  QSignalSpy mapper(window->actionActivateMapper, &QAction::triggered);
  auto* container = window->QVornaPropertiesWnd;
  ASSERT_NE(container, nullptr);
  container->propertiesView->model->appendRow(new QStandardItem(QStringLiteral("old")));
  // What the views show of the previous file.
  auto* eeg = window->eegView.data();
  eeg->hasData = eeg->channelZoom = eeg->panelDragEnabled = true;
  eeg->dataSetNames = QStringList{QStringLiteral("s01")};
  *eeg->channelLabels = QStringList{QStringLiteral("Fz")};
  eeg->panelCentres = {QPointF(1, 2)};
  eeg->sensorPositions = arma::mat(2, 3, arma::fill::ones);
  eeg->megSensorFlags = QByteArray("\x01\x01", 2);
  eeg->megGeometry.surfacePointMat = arma::mat(1, 1, arma::fill::ones);
  auto* navigator = window->navigator.data();
  navigator->dataSetPens.append(new QPen(Qt::red));
  navigator->dataSetColorNames << QStringLiteral("s01");
  navigator->dataSetLineStyles << 1;
  window->QVornaIntervalMan->DefIntervals = {{1, 10}};
  window->QVornaIntervalMan->VisibleIntervals->push_back({5, 6});
  window->QVFrequencyEditor->DefRanges = {{2, 3}};
  window->glViewer->m_sensorsValid = true;
  window->glViewer->sensorCount = 64;
  window->QVornaDBSignalList->ui.signalList->addItem(QStringLiteral("signal"));
  window->editUndoStack->push(new QUndoCommand(QStringLiteral("edit")));

  window->clearErpErfData();

  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  // The job that asked for the reset is still running: it stays counted as started.
  EXPECT_EQ(window->analysisJobs.jobsStarted, 2);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 0);
  EXPECT_FALSE(window->actionActivateMapper->isChecked());
  EXPECT_EQ(mapper.count(), 0);
  EXPECT_EQ(window->editUndoStack->count(), 0);
  EXPECT_EQ(container->propertiesView->model->rowCount(), 0);
  EXPECT_EQ(container->propertiesView->model->horizontalHeaderItem(0)->text(),
            QStringLiteral("property"));
  EXPECT_EQ(container->propertiesView->model->horizontalHeaderItem(1)->text(),
            QStringLiteral("value"));
  // One properties view in the dock, the one the graphics view edits through.
  EXPECT_EQ(container->findChildren<QVornaDockWidgets::QVornaPropertiesView*>().size(), 1);
  EXPECT_EQ(window->graphicsView->propertiesView.data(), container->propertiesView.data());
  EXPECT_EQ(container->propertiesView->mainWindow.data(), window.get());
  EXPECT_FALSE(eeg->hasData || eeg->channelZoom || eeg->panelDragEnabled);
  EXPECT_TRUE(eeg->dataSetNames.isEmpty());
  EXPECT_TRUE(eeg->channelLabels->isEmpty());
  EXPECT_TRUE(eeg->panelCentres.isEmpty());
  EXPECT_TRUE(eeg->sensorPositions.is_empty());
  EXPECT_TRUE(eeg->megSensorFlags.isEmpty());
  EXPECT_TRUE(eeg->megGeometry.surfacePointMat.is_empty());
  EXPECT_TRUE(navigator->dataSetPens.isEmpty());
  EXPECT_TRUE(navigator->dataSetColorNames.isEmpty());
  EXPECT_TRUE(navigator->dataSetLineStyles.isEmpty());
  EXPECT_TRUE(window->QVornaIntervalMan->DefIntervals.empty());
  EXPECT_TRUE(window->QVornaIntervalMan->VisibleIntervals->empty());
  EXPECT_FALSE(window->QVornaIntervalMan->UpdatesBlocked);
  // The range model is released with the interval model.
  EXPECT_TRUE(window->QVFrequencyEditor->DefRanges.empty());
  EXPECT_FALSE(window->QVFrequencyEditor->UpdatesBlocked);
  EXPECT_FALSE(window->glViewer->m_sensorsValid);
  EXPECT_EQ(window->glViewer->sensorCount, 0);
  EXPECT_EQ(window->glViewer->mainWindow.data(), window.get());
  EXPECT_EQ(window->QVornaDBSignalList->ui.signalList->count(), 0);

  // A second reset on the empty display leaves it empty, with one view again.
  window->clearErpErfData();
  EXPECT_EQ(container->findChildren<QVornaDockWidgets::QVornaPropertiesView*>().size(), 1);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 0);
}

} // namespace
