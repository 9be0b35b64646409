// Workspace reset and close: refusing while a worker runs (the box helper answers), the reset
// itself, the close texts, the settings an accepted close writes, and a teardown that never hangs.
#include "analysis/analysisjob.h"
#include "analysis/analysisjobdispatcher.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/factorialdesign.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/actionkeys.h"
#include "rserveserver.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "statistics/qvornarthread.h"
#include "statistics/qvornarthreaddriver.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicssplineitems.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaaxespropertiesdelegate.h"
#include "widgets/qvornadatasetpropertiesdelegate.h"

#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QPen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>

#include <atomic>

namespace {

using QVornaMainWindow::QVornaMain;

// Starts a thread's event loop and waits until it runs.
void startIdleLoop(QThread& thread) {
  // The analysis thread runs a job's stage when started; here it only has to be running.
  if (auto* analysis = dynamic_cast<QVornaDataProcessing::QVornaAnalysisThread*>(&thread))
    analysis->work = [](QVornaDataProcessing::QVornaAnalysisThread& t) { t.runEventLoop(); };
  // So does the calculator, which would otherwise run (and end) a calculation.
  if (auto* calculator = dynamic_cast<QVornaDataProcessing::QVornaCalculatorThread*>(&thread))
    calculator->work = [](QVornaDataProcessing::QVornaCalculatorThread& t) { t.runEventLoop(); };
  // And the statistics thread, whose request would end at once without a design.
  if (auto* statistics = dynamic_cast<QVornaDataProcessing::QVornaRThread*>(&thread))
    statistics->work = [](QVornaDataProcessing::QVornaRThreadDriver&) {
      // QThread::quit() ends every QEventLoop running in its thread, so a local loop is enough
      // here: stopLoop() can end it even though the work never enters the thread's own exec().
      QEventLoop loop;
      loop.exec();
    };
  // Calling this for a thread that is already running is harmless, because QThread::start() does
  // nothing then. The close test below relies on that when its case is the analysis thread itself.
  thread.start();
  QElapsedTimer timer;
  timer.start();
  // The wait gives up after 30 seconds without reporting anything, so a thread that did not start
  // shows up only in the caller's own checks.
  while (!thread.isRunning() && timer.elapsed() < 30000)
    QThread::msleep(1);
}

// Counterpart of startIdleLoop(). quit() only asks the loop to end, so wait() must follow before
// the thread may be started again or its window destroyed. On a thread that has already finished
// both calls are harmless and wait() returns true at once.
void stopLoop(QThread& thread) {
  thread.quit();
  EXPECT_TRUE(thread.wait(10000)) << "the worker's loop did not end";
}

// Each case keeps one worker alive, asks for a reset and answers Cancel. The log line, the queued
// file and the data set entry put in beforehand are counted only after all the cases, so a reset
// that slipped through in any of them would show.
TEST(WorkspaceReset, WhileAWorkerRunsItAsksAndResetsNothing) {
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::ECG, true);
  window->QVLog->appendHtml(QStringLiteral("log line"));
  window->jobFiles = {QStringLiteral("a.bdf")};
  // A null entry is enough, since only the size of the list is checked. It is taken out again at
  // the end of the test.
  window->doc->dataSets.append(nullptr);
  // The batch flag is needed because the last two cases use the same thread: batchRunning alone
  // decides whether the question speaks of an analysis or of batch processing.
  struct Case {
    QThread* thread;
    bool batch;
    QString text;
  };
  const Case cases[] = {
      {&window->calculateDialog->rThread, false,
       QStringLiteral("A statistical analysis is still running.")},
      {&window->calculateDialog->calculatorThread, false,
       QStringLiteral("A calculation is still running.")},
      {&window->analysisThread, false, QStringLiteral("An analysis is still running.")},
      {&window->analysisThread, true, QStringLiteral("Batch processing is still running.")},
  };
  for (const Case& c : cases) {
    window->batchRunning = c.batch;
    startIdleLoop(*c.thread);
    {
      // The helper lives for one case only, so its list of texts starts empty each time: the
      // direct reset makes it one entry long and the layout change two.
      vornaTest::BoxAnswers answers(QMessageBox::Cancel);
      EXPECT_FALSE(window->NewVorna(true));
      ASSERT_EQ(answers.texts.size(), 1);
      EXPECT_TRUE(answers.texts[0].startsWith(c.text)) << answers.texts[0].toStdString();
      EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Do you really wish to stop?")));
      // A layout change that must clear the data (it puts the other view in front) does not
      // happen while they cannot be cleared.
      window->actionDesktopLayoutVIEWAVERAGE->trigger();
      EXPECT_EQ(window->guiMode, QVorna::ECGMode);
      EXPECT_EQ(answers.texts.size(), 2);
      // Each question is titled with the action that asked for the reset.
      EXPECT_EQ(answers.titles, QStringList({QStringLiteral("New qvorna workspace"),
                                             QStringLiteral("Desktop layout: VIEW AVERAGE")}));
    }
    stopLoop(*c.thread);
  }
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QStringLiteral("log line"));
  EXPECT_EQ(window->jobFiles.size(), 1);
  EXPECT_EQ(window->doc->dataSets.size(), 1);

  // Ok turns into the stop request of that thread.
  startIdleLoop(window->calculateDialog->calculatorThread);
  {
    vornaTest::BoxAnswers answers(QMessageBox::Ok);
    EXPECT_FALSE(window->NewVorna(true));
  }
  // Even with Ok the reset above returned false: the thread has only been asked to stop and is
  // still running. The flag has to be read before stopLoop(), because a finished QThread no longer
  // reports an interruption request. The idle loop does not look at the flag, so it still has to
  // be ended by hand.
  EXPECT_TRUE(window->calculateDialog->calculatorThread.isInterruptionRequested());
  stopLoop(window->calculateDialog->calculatorThread);
  window->doc->dataSets.clear();
}

// From every analysis, every entry that switches to another (the Settings menu's and the tool bar
// chooser's) while the analysis still runs, or while unsaved work is held, asks once; Cancel
// leaves the analysis that runs shown: the menu's check, the tool bar's button, the GUI mode.
TEST(AnalysisSwitch, CancelledFromEveryAnalysisKeepsItShown) {
  // The table is indexed by the analysis constants, so entry QVorna::ECG belongs to ECG. Each
  // entry holds pointers to members of the window, action for the menu and twin for the tool bar,
  // which is why they are applied with the .* operator below.
  const auto keys = QVornaMainWindow::actionKeyTable();
  for (int from = QVorna::ECG; from <= QVorna::VIEWWAVELET; ++from) {
    // One window serves all the switches away from one analysis. As each of them is cancelled, the
    // next starts from the same state; a switch that went through would also upset the checks
    // after it.
    auto window = vornaTest::mainWindow();
    QVornaMain& w = *window;
    w.setAnalysisType(from, true);
    // The two reasons for asking are tried one after the other and never together: the loop is
    // stopped before the unsaved edit is noted, so a question in the second pass can only come
    // from the edit.
    for (const bool running : {true, false}) {
      if (running)
        startIdleLoop(w.analysisThread);
      else
        w.noteUnsavedEdit(QVornaMain::EditedStartleScores);
      for (int to = QVorna::ECG; to <= QVorna::VIEWWAVELET; ++to)
        for (const bool toolBar : {false, true}) {
          if (to == from)
            continue;
          QAction* entry = w.*(toolBar ? keys[std::size_t(to)].twin : keys[std::size_t(to)].action);
          SCOPED_TRACE(w.analysisActionText(from).toStdString() + " to " +
                       (toolBar ? "tool bar > " : "Settings > Analysis > ") +
                       entry->iconText().toStdString() +
                       (running ? ", running" : ", unsaved work"));
          // A new helper for each switch makes the count below mean one question per trigger, not
          // a running total.
          vornaTest::BoxAnswers answers(QMessageBox::Cancel);
          entry->trigger();
          EXPECT_EQ(answers.texts.size(), 1);
          EXPECT_EQ(w.currentAnalysisType(), from);
          EXPECT_EQ(w.guiMode, from);
          EXPECT_TRUE((w.*(keys[std::size_t(from)].action))->isChecked());
          // The tool button shows its default action, so this must still be the twin of the
          // analysis that was left running, not the entry just triggered.
          EXPECT_EQ(w.analysisTypeToolButton->defaultAction(), w.*(keys[std::size_t(from)].twin));
        }
      if (running)
        stopLoop(w.analysisThread);
      else
        w.forgetUnsavedEdits();
    }
    // Takes out the idle loop that startIdleLoop() put in, before the window goes at the end of
    // this pass.
    w.analysisThread.work = {};
  }
}

TEST(WorkspaceReset, IdleItEmptiesQueueDocumentAndLog) {
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::ECG, true);
  window->QVLog->appendHtml(QStringLiteral("log line"));
  window->jobFiles = {QStringLiteral("a.bdf"), QStringLiteral("b.bdf")};
  window->currentStage = 3;
  window->currentJobIndex = 1;
  window->actionActivateMapper->setChecked(true);
  window->actionSave->setEnabled(true);
  // Cancel is the answer that would block a reset. Both resets succeeding with no text collected
  // therefore shows that an idle window does not ask at all.
  vornaTest::BoxAnswers answers(QMessageBox::Cancel);
  // The argument decides about the log: with false the line stays, while the call without an
  // argument below empties it. The queue, stage and document are looked at only after both calls.
  EXPECT_TRUE(window->NewVorna(false));
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QStringLiteral("log line"));
  EXPECT_TRUE(window->NewVorna());
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().isEmpty());
  EXPECT_TRUE(window->jobFiles.isEmpty());
  EXPECT_EQ(window->currentStage, 0);
  EXPECT_EQ(window->currentJobIndex, 0);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_FALSE(window->actionActivateMapper->isChecked());
  EXPECT_FALSE(window->actionSave->isEnabled());
  EXPECT_TRUE(window->actionNew->isEnabled());
  EXPECT_EQ(window->guiMode, QVorna::ECGMode);
  EXPECT_TRUE(window->actionAnalysisTypeECG->isChecked());
}

// Which roads through the menus empty the log dock: File > New workspace, a switch of the
// analysis or the desktop layout and File > Open data file all start it afresh (the lines stay in
// the log file); only the program's own resets keep it (see above).
TEST(WorkspaceReset, EveryRoadThroughTheMenusStartsTheLogDockAfresh) {
  // Each road names itself for the failure trace, carries the action to trigger and says whether
  // the log line should survive it. A new way through the menus needs only another row.
  const struct {
    const char* road;
    std::function<void(QVornaMainWindow::QVornaMain&)> take;
    bool kept;
  } roads[] = {
      {"File > New workspace", [](auto& w) { w.actionNewVorna->trigger(); }, false},
      {"Settings > Analysis > EDA", [](auto& w) { w.actionAnalysisTypeEDA->trigger(); }, false},
      {"View > Desktop layout > ERP/ERF", [](auto& w) { w.actionDesktopLayoutERPERF->trigger(); },
       false},
      {"File > Open data file, the chooser cancelled",
       [](auto& w) { w.actionOpenDataFile->trigger(); }, false},
  };
  // An empty path stands for a cancelled chooser, so the open road gets as far as the dialog
  // without loading a file. The responder is shared by the whole program, so the earlier one is
  // kept and put back after the loop.
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [](const QString&, const QString&, const QString&) { return QString(); });
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    // Every road gets its own window in ECG mode, so that the EDA and ERP/ERF entries are real
    // switches and no road sees a log already emptied by the one before.
    auto window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::ECG, true);
    window->QVLog->appendHtml(QStringLiteral("log line"));
    vornaTest::BoxAnswers answers(QMessageBox::Cancel);
    r.take(*window);
    EXPECT_EQ(window->QVLog->logEdit->toPlainText().contains(QStringLiteral("log line")), r.kept);
  }
  QVornaUi::setFileResponder(previous);
}

// Fills each place that can hold data of the old workspace with a value that differs from its
// empty state, resets once, and then checks each place. A new member that must not outlive a reset
// belongs in both halves.
TEST(WorkspaceReset, EmptiesTheViewsDocksQueueAndTheThreadsCopies) {
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::ECG, true);
  // The flag is set to the opposite of what a fresh definition holds, so the later comparison
  // proves a reset whichever way the default goes.
  const bool defaultDecomposition = QVornaData::QVornaDef().EDA_DecompositionStatus;
  window->analysisThread.studyDefinition.EDA_DecompositionStatus = !defaultDecomposition;
  window->analysisThread.selection.segmentIndex = 4;
  window->analysisJobs.jobs.push_back(std::make_unique<AnalysisJob>());
  window->analysisJobs.jobFiles = {QStringLiteral("a.bdf")};
  window->analysisJobs.jobsStarted = 1;
  auto* navigator = window->navigator.data();
  navigator->dataSetPens.append(new QPen(Qt::red));
  navigator->dataSetColorNames = {QStringLiteral("set 1")};
  navigator->dataSetColors = {Qt::red};
  navigator->dataSetDarkColors = {Qt::blue};
  window->QVornaIntervalMan->DefIntervals = {{1, 10}};
  window->QVornaIntervalMan->VisibleIntervals->push_back({5, 8});
  window->QVornaDBSignalList->ui.yList->addItem(QStringLiteral("column"));
  window->QVornaDBSignalList->ui.sourceTableCombo->addItem(QStringLiteral("table"));
  auto* eeg = window->eegView.data();
  eeg->hasData = eeg->channelZoom = eeg->panelDragEnabled = true;
  *eeg->channelLabels = {QStringLiteral("Cz")};
  eeg->sensorPositions.zeros(1, 3);
  eeg->megGeometry.surfacePointMat.zeros(2, 2);
  auto* graphics = window->graphicsView.data();
  auto* shown = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  // 1000 samples at 100 per second make a ten-second trace, which gives buildScene() something to
  // draw axes for. Without it the later check for an empty axes list would prove little.
  trace->SampleRate = 100;
  trace->Data = arma::vec(1000, arma::fill::zeros);
  shown->dataTraces.push_back(trace);
  window->doc->dataSets.append(shown);
  graphics->buildScene();
  // These items belong to the view and not to the data, so they must remain in the scene: the
  // count after the reset is exactly four, neither zero nor more.
  const qsizetype ownItems = 4; // the shade, the selection outline and the two spline buttons
  graphics->setNavigationBlocked(true);
  graphics->splineEditActive = true;
  graphics->splineAcceptItem->show();
  // Only growth is checked later, not a fixed number, so the reset may refresh the scene more than
  // once.
  const int refreshes = graphics->sceneRefreshes;
  auto* viewer = window->glViewer.data();
  viewer->sensorFilePath = QStringLiteral("/study/cap.vcfg");
  viewer->m_sensorsValid = true;
  viewer->sensorCount = 64;
  viewer->m_sensorVertexList = {{1}, {2}};

  ASSERT_TRUE(window->NewVorna(true));
  EXPECT_EQ(window->analysisThread.studyDefinition.EDA_DecompositionStatus, defaultDecomposition);
  // The index was 4 before; after the reset it is -1, not 0, since 0 would be a valid index.
  EXPECT_EQ(window->analysisThread.selection.segmentIndex, -1);
  EXPECT_TRUE(window->analysisJobs.jobs.empty());
  EXPECT_TRUE(window->analysisJobs.jobFiles.isEmpty());
  EXPECT_EQ(window->analysisJobs.jobsStarted, 0);
  EXPECT_TRUE(navigator->dataSetPens.isEmpty());
  EXPECT_TRUE(navigator->dataSetColorNames.isEmpty());
  EXPECT_TRUE(navigator->dataSetColors.isEmpty());
  EXPECT_EQ(navigator->dataSetDarkColors.size(), 1); // the second colours stay
  EXPECT_TRUE(window->QVornaIntervalMan->DefIntervals.empty());
  EXPECT_TRUE(window->QVornaIntervalMan->VisibleIntervals->empty());
  EXPECT_FALSE(window->QVornaIntervalMan->UpdatesBlocked);
  EXPECT_EQ(window->QVornaDBSignalList->ui.yList->count(), 0);
  EXPECT_EQ(window->QVornaDBSignalList->ui.sourceTableCombo->count(), 0);
  // One check covers the three flags: it fails if any of them is still set.
  EXPECT_FALSE(eeg->hasData || eeg->channelZoom || eeg->panelDragEnabled);
  EXPECT_TRUE(eeg->channelLabels->isEmpty());
  EXPECT_TRUE(eeg->sensorPositions.is_empty());
  EXPECT_TRUE(eeg->megGeometry.surfacePointMat.is_empty());
  EXPECT_TRUE(graphics->axesList.empty());
  EXPECT_EQ(graphics->timeAxes, nullptr);
  EXPECT_EQ(graphics->scene()->items().size(), ownItems);
  EXPECT_FALSE(graphics->navigationBlocked);
  EXPECT_TRUE(window->timeToolBar->isEnabled());
  EXPECT_FALSE(graphics->splineEditActive);
  EXPECT_FALSE(graphics->splineAcceptItem->isVisible());
  EXPECT_GT(graphics->sceneRefreshes, refreshes);
  // The pointer is fetched after the reset because the reset replaces this view; one taken earlier
  // would refer to the old object. The next checks make sure that the new view is linked with the
  // graphics view and the window again.
  auto* properties = window->QVornaPropertiesWnd->propertiesView.data();
  EXPECT_EQ(graphics->propertiesView.data(), properties);
  EXPECT_EQ(properties->mainWindow.data(), window.get());
  EXPECT_EQ(properties->graphicsView.data(), graphics);
  // The new view hears of the active signal and of edited items.
  QComboBox* combo = window->QVornaPropertiesWnd->activeSignalCombo;
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(properties->activeSignalCombo.data(), combo);
  properties->mode = 1;
  properties->updatesSuppressed = false;
  // The document is empty now, so neither name matches a trace. Choosing the second entry must
  // then give the graphics view index 1, the position of EDA in the combo.
  combo->addItems({QStringLiteral("ECG"), QStringLiteral("EDA")});
  combo->setCurrentIndex(1);
  EXPECT_EQ(graphics->currentSignalIndex, 1); // no trace of that name: the combo's index
  EXPECT_TRUE(viewer->sensorFilePath.isEmpty());
  EXPECT_FALSE(viewer->m_sensorsValid);
  EXPECT_EQ(viewer->sensorCount, 0);
  EXPECT_TRUE(viewer->m_sensorVertexList.empty());
  EXPECT_EQ(viewer->mainWindow.data(), window.get()); // handed back after the views reset
}

// The analysis thread runs in every case, so in the first two there are two running workers and
// the text must name the other one. This fixes the order of the checks: calculator, statistics,
// analysis.
TEST(CloseWindow, RefusedWithTheTextOfTheFirstRunningWorker) {
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::ECG, true);
  struct Case {
    QThread* thread;
    QString text;
  };
  const Case cases[] = {
      {&window->calculateDialog->calculatorThread,
       QStringLiteral("A calculation is still running - please wait until it has finished\nbefore "
                      "closing VORNA!")},
      {&window->calculateDialog->rThread,
       QStringLiteral("A statistical analysis is still running - please wait until it has "
                      "finished\nbefore closing VORNA!")},
      {&window->analysisThread, QStringLiteral("An analysis is still running - please wait until "
                                               "it has finished\nbefore closing VORNA!")},
  };
  for (const Case& c : cases) {
    // The store is emptied for each case, so the list of keys at the end shows what a refused
    // close wrote in this case alone.
    vornaTest::clearSettingsStore();
    startIdleLoop(*c.thread);
    startIdleLoop(window->analysisThread); // the first one in the order is the one named
    vornaTest::BoxAnswers answers(QMessageBox::Ok);
    // An event is accepted when it is built, so a false isAccepted() after sendEvent() means that
    // the window refused it. sendEvent() returns only after the handler has run.
    QCloseEvent event;
    QCoreApplication::sendEvent(window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(answers.texts, QStringList{c.text});
    EXPECT_EQ(answers.titles, QStringList{QStringLiteral("Exit")});
    // In the last case both calls stop the same thread; the second finds it finished and passes at
    // once.
    stopLoop(*c.thread);
    stopLoop(window->analysisThread);
    QSettings store(QString::fromLatin1(kSettingsOrganisation),
                    QString::fromLatin1(kSettingsApplication));
    // Only the resource root the test preset.
    EXPECT_EQ(store.allKeys(), QStringList{QStringLiteral("Folders/DataDir")});
  }
}

// An R request whose ANOVA is done only serves the statistics dialog: File > Exit is not refused,
// it ends the request, and the Rserve the request started ends with it.
TEST(CloseWindow, ExitEndsARequestServingTheStatisticsDialogAndItsRserve) {
  // The server, the settings and the process number are declared outside the inner block because
  // the worker uses the first two by reference and the checks after the block need the server and
  // the number. The window, and the thread with it, goes first.
  vornaTest::RserveServer server; // started by the request's command
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  ApplicationSettings settings;
  settings.startRserveCommand = server.startCommand();
  int pid = 0;
  {
    auto window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::ECG, true);
    QVornaDataProcessing::QVornaRThread& rThread = window->calculateDialog->rThread;
    FactorialDesign d;
    d.StatisticsBackend = QStringLiteral("RviaRserve");
    d.RPackage = QStringLiteral("base(aov)");
    d.DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
    // No data: R refuses the script, the document shows why, and the dialog is served.
    d.DataFile = QDir(study.path()).filePath(QStringLiteral("missing/RExport.txt"));
    d.ResultFile = QDir(study.path()).filePath(QStringLiteral("qvornastatslog.html"));
    d.FirstBetweenStatus = true;
    d.FirstBetweenName = QStringLiteral("G");
    d.NNetBetweenFactors = 1;
    // The design and the work are set before start(), so the worker does not read them while they
    // change.
    rThread.setDesign(d);
    rThread.work = [&](QVornaDataProcessing::QVornaRThreadDriver& driver) {
      driver.rserveSettings = &settings;
      driver.rservePort = server.port();
      driver.run();
    };
    rThread.start();
    QElapsedTimer waited;
    waited.start();
    // Events are processed while waiting, so that the window can serve what the worker asks of it.
    // The loop also ends when the thread ends early or after 60 seconds, and the assertion below
    // then fails instead of hanging.
    while (!rThread.servingStatsDialog && rThread.isRunning() && waited.elapsed() < 60000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    ASSERT_TRUE(rThread.servingStatsDialog);
    pid = server.pid();
    // Proves that the process was alive before the exit; otherwise the last check, that it is
    // gone, would also pass if it had never run.
    ASSERT_TRUE(vornaTest::RserveServer::processRunning(pid));

    vornaTest::BoxAnswers answers(QMessageBox::Ok);
    window->actionExit->trigger();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
    // Nothing here calls quit(), so the thread can end in time only because the close made it end.
    EXPECT_TRUE(rThread.wait(30000)) << "the request did not end with the close";
  }
  EXPECT_FALSE(server.listening());
  EXPECT_FALSE(vornaTest::RserveServer::processRunning(pid));
}

// The same situation as in the refused close, a running analysis, but with terminationRequested
// set: the close is accepted without a box and the run is told to stop. The flag is atomic because
// the worker writes it and the test reads it.
TEST(CloseWindow, ATerminationStopsARunningAnalysisInsteadOfAsking) {
  std::atomic<bool> sawStop{false};
  {
    auto window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::VIEWRAW, true);
    // A run reading a file: it ends at its next stop check.
    window->analysisThread.work = [&sawStop](QVornaDataProcessing::QVornaAnalysisThread& t) {
      QElapsedTimer waited;
      waited.start();
      // The limit of ten seconds keeps a stop that never arrives from blocking the teardown;
      // sawStop then stays false and the last check fails.
      while (!t.stopPressed() && waited.elapsed() < 10000)
        QThread::msleep(5);
      sawStop = t.stopPressed();
    };
    // No job is set in this test, so the window's stop mutex is given to the thread directly, and
    // before start().
    window->analysisThread.stopMutex = &window->guiTasks.stopMutex;
    window->analysisThread.start();
    window->terminationRequested = true;
    vornaTest::BoxAnswers answers(QMessageBox::Ok);
    QCloseEvent event;
    QCoreApplication::sendEvent(window.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
  } // the teardown waits for the run's end
  EXPECT_TRUE(sawStop);
}

TEST(CloseWindow, AcceptedCloseWritesTheWindowStateAndTheApplicationSettings) {
  auto window = vornaTest::mainWindow();
  // The window and the record point at each other: the close reaches the record through the
  // window, and the record reaches the size and the folder history through its own pointer.
  ApplicationSettings record;
  record.mainWindow = window.get();
  window->applicationSettings = &record;
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  window->studyFolderCombo->addItem(QStringLiteral("/data/study"));
  window->resize(900, 600);
  // The position in the combo is also the index into the stored history, so it must be found
  // (findText() gives -1 otherwise) and lie below 8 before it is used on the array at the end.
  const int history = window->studyFolderCombo->findText(QStringLiteral("/data/study"));
  ASSERT_GE(history, 0);
  ASSERT_LT(history, 8);
  // Both flags are set to the opposite of what is expected after the close, so the checks below
  // can pass only if the close changed them.
  window->eegView->fullRedraw = true;
  window->QVornaIntervalMan->UpdatesBlocked = false;
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  QCloseEvent event;
  QCoreApplication::sendEvent(window.get(), &event);
  EXPECT_TRUE(event.isAccepted());
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_FALSE(window->eegView->fullRedraw);
  EXPECT_TRUE(window->QVornaIntervalMan->UpdatesBlocked);
  EXPECT_TRUE(window->glViewer->mainWindow.isNull());
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  EXPECT_FALSE(store.value(QStringLiteral("VIEWAVERAGEMode/VornaVIEWAVERAGEModeState"))
                   .toByteArray()
                   .isEmpty());
  EXPECT_TRUE(store.contains(QStringLiteral("VIEWAVERAGEMode/3dFormat/VIEWAVERAGEMode_ShowAxes")));
  // The application settings: the window's size and the study-folder history as the close left
  // them.
  EXPECT_EQ(store.value(QStringLiteral("size")).toSize(), QSize(900, 600));
  // A second, fresh record is read so that the value compared comes from the store and not from
  // the record the window has just filled.
  ApplicationSettings readBack;
  readBack.read();
  EXPECT_EQ(readBack.histStudyFolder[static_cast<std::size_t>(history)],
            QStringLiteral("/data/study"));
}

// The worker blocks in waitForGuiTask() while the test never processes the task, so only the
// teardown can release it. The call then returns false, which sets gaveUp; if the worker were not
// woken, the block could not be left in good order.
TEST(Teardown, WakesAWorkerWaitingForTheGui) {
  std::atomic<bool> gaveUp{false};
  {
    auto window = vornaTest::mainWindow();
    window->analysisThread.work = [&gaveUp](QVornaDataProcessing::QVornaAnalysisThread& thread) {
      gaveUp = !thread.waitForGuiTask(QStringLiteral("EnsureLogVisible"));
    };
    // The job carries the window's task channel, as a queued job would.
    window->analysisThread.setJob(*window->jobDispatcher->newJob());
    window->analysisThread.start();
    // Waiting for the post makes sure that the worker has reached its request before the window is
    // destroyed; otherwise the teardown could come before there is anything to wake.
    ASSERT_TRUE(vornaTest::waitUntilTaskPosted(*window, QStringLiteral("EnsureLogVisible")));
  } // the window goes; its teardown must not wait for ever
  EXPECT_TRUE(gaveUp);
}

} // namespace

namespace {

TEST(WorkspaceReset, ReplacesThePropertiesViewAndItsDelegatesEachTime) {
  auto window = vornaTest::mainWindow();
  auto* container = window->QVornaPropertiesWnd;
  // QPointer turns null when its object is destroyed, which is how the test sees that the old view
  // and both delegates are really gone and not just replaced.
  QPointer<QVornaDockWidgets::QVornaPropertiesView> first = container->propertiesView;
  QPointer<QObject> axes = window->axesPropertiesDelegate.data();
  QPointer<QObject> dataSets = window->dataSetPropertiesDelegate.data();
  ASSERT_TRUE(first && axes && dataSets);
  first->model->appendRow(new QStandardItem(QStringLiteral("old")));
  EXPECT_TRUE(window->NewVorna(true));
  // Objects given to deleteLater() go only when their deferred delete event is handled. No event
  // loop runs here, so these events are sent by hand before the pointers are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(container->propertiesView, nullptr);
  EXPECT_EQ(container->propertiesView->model->rowCount(), 0);
  EXPECT_EQ(container->propertiesView->model->horizontalHeaderItem(1)->text(),
            QStringLiteral("value"));
  EXPECT_TRUE(axes.isNull());
  EXPECT_TRUE(dataSets.isNull());
  EXPECT_NE(window->axesPropertiesDelegate, nullptr);
  // One pair of delegates at a time, however many resets.
  window->NewVorna(true);
  window->NewVorna(true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(
      window->findChildren<QVornaWidgets::QVornaAxesPropertiesDelegate*>(Qt::FindDirectChildrenOnly)
          .size(),
      1);
  EXPECT_EQ(container->propertiesView->header()->defaultSectionSize(), 120);
}

// Counts the calls of the file chooser through three tries. With averages shown it opens and the
// data set stays (1); with a running thread and Cancel it does not open (still 1); once the thread
// has stopped it opens again and the data sets are gone (2).
TEST(OpenDataFile, KeepsAveragesAndOpensNothingWhileTheResetIsDeclined) {
  auto window = vornaTest::mainWindow();
  vornaTest::TemporaryStudy study(*window);
  QStringList asked;
  const auto previous =
      QVornaUi::setFileResponder([&asked](const QString& caption, const QString&, const QString&) {
        asked << caption;
        return QString();
      });
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  window->doc->dataSets.append(new vornaData::vornaDataSet);
  window->actionOpenDataFile->trigger();
  EXPECT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_EQ(asked.size(), 1);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  startIdleLoop(window->analysisThread);
  {
    vornaTest::BoxAnswers answers(QMessageBox::Cancel);
    window->actionOpenDataFile->trigger();
    EXPECT_EQ(answers.texts.size(), 1);
  }
  EXPECT_EQ(asked.size(), 1); // no file dialog while the thread runs
  stopLoop(window->analysisThread);
  window->actionOpenDataFile->trigger();
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_EQ(asked.size(), 2);
  // The responder holds a reference to the local list of captions, so it must be replaced before
  // the test returns.
  QVornaUi::setFileResponder(previous);
}

// The list mixes a null entry with a real data set, and the selections hold a null too, so
// clearing has to cope with empty entries in both lists. The study definition in the same document
// must come through unchanged.
TEST(Document, ClearDataSetsFreesDataAndSelectionsOnly) {
  auto window = vornaTest::mainWindow();
  window->doc->dataSets.append(nullptr);
  window->doc->dataSets.append(new vornaData::vornaDataSet);
  window->doc->importSelections.append(nullptr);
  window->doc->studyDefinition.EDA_DecompositionStatus = true;
  window->doc->clearDataSets();
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_TRUE(window->doc->importSelections.isEmpty());
  EXPECT_TRUE(window->doc->studyDefinition.EDA_DecompositionStatus);
}

} // namespace
