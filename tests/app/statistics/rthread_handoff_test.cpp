// The calculate dialog's hand-off to the statistics thread: the task and design the thread gets,
// the design file on disk, the permutation bar, the unlock on the end of a run, a re-run that
// waits for the previous thread, and the single ANOVA's results delivered in the GUI thread
// before the end of the run.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QProgressBar>

#include <atomic>
#include <semaphore>

namespace rthreadhandofftest {

using QVornaDataProcessing::QVornaRThread;
using QVornaDataProcessing::QVornaRThreadDriver;
using QVornaDialogs::QVornaCalculateDialog;

class StatisticsHandOff : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    window = vornaTest::mainWindow();
    window->studyFolder = folder.path();
    dialog = window->calculateDialog;
    dialog->factorialDesign.DesignFile = folder.filePath(QStringLiteral("RDesign.txt"));
    dialog->factorialDesign.StatisticsBackend = QStringLiteral("VORNA");
    dialog->factorialDesign.AllSensorsAndTimePointsStatus = true; // keeps the dialog open
    bar()->hide();
    started = std::make_unique<QSignalSpy>(&dialog->rThread, &QThread::started);
    // The request ends canceled at once unless a test says otherwise.
    dialog->rThread.work = [](QVornaRThreadDriver& driver) { Q_EMIT driver.anovaCanceled(); };
  }
  void TearDown() override {
    dialog->rThread.exit(0);
    dialog->rThread.wait();
    started.reset();
    window.reset();
  }
  QProgressBar* bar() { return window->QVLog->logProgressBar; }
  // Waits for the run and delivers its queued signals.
  void finishRun() {
    ASSERT_TRUE(dialog->rThread.wait(30000));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // The permutation switch as the design file on disk holds it.
  bool storedPermutationSwitch() {
    FactorialDesign stored;
    EXPECT_TRUE(stored.readDesignFile(dialog->factorialDesign.DesignFile));
    return stored.CalculatePermutationsStatus;
  }
  QTemporaryDir folder;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  std::unique_ptr<QSignalSpy> started;
};

// Without a study folder nothing is written (the files would land in the working folder) and
// nothing starts.
TEST_F(StatisticsHandOff, WithoutAStudyFolderTheRunIsRefused) {
  window->studyFolder.clear();
  dialog->factorialDesign.DesignFile = QStringLiteral("RDesign.txt");
  const bool hadOne = QFileInfo::exists(QStringLiteral("RDesign.txt"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->OnRunANOVAWithPermutations();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No study folder is selected")));
  EXPECT_FALSE(dialog->rThread.isRunning());
  EXPECT_EQ(started->count(), 0);
  if (!hadOne) {
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("RDesign.txt")));
  }
}

TEST_F(StatisticsHandOff, EachSlotSetsTypeAndPermutationSwitchInThreadAndFile) {
  struct Case {
    void (QVornaCalculateDialog::*slot)();
    int type;
    bool permutations;
  };
  const Case cases[] = {{&QVornaCalculateDialog::OnRunANOVA, 1, false},
                        {&QVornaCalculateDialog::OnRunANOVAWithPermutations, 2, true},
                        {&QVornaCalculateDialog::OnRunTTest, 7, false},
                        {&QVornaCalculateDialog::OnRunTTestWithPermutations, 8, true}};
  FactorialDesign received;
  dialog->rThread.work = [&received](QVornaRThreadDriver& driver) {
    received = *driver.design;
    Q_EMIT driver.anovaCanceled();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each request starts from the other switch.
    dialog->factorialDesign.CalculatePermutationsStatus = !c.permutations;
    dialog->factorialDesign.NPermutations = 1000;
    (dialog->*c.slot)();
    finishRun();
    EXPECT_EQ(dialog->rThread.task->calculationType, c.type);
    EXPECT_EQ(dialog->rThread.task->studyFolder, folder.path());
    EXPECT_EQ(dialog->rThread.calculateDialog, dialog);
    EXPECT_EQ(dialog->rThread.anovaStopMutex, &window->anovaStopMutex);
    EXPECT_EQ(dialog->rThread.guiTaskMutex, &window->guiTasks.taskMutex);
    EXPECT_EQ(received.CalculatePermutationsStatus, c.permutations);
    EXPECT_EQ(received.AnalysisType, window->currentAnalysisType());
    EXPECT_EQ(received.DataFormat, window->currentDataFormat());
    EXPECT_EQ(storedPermutationSwitch(), c.permutations);
  }
  EXPECT_EQ(started->count(), 4);
}

TEST_F(StatisticsHandOff, TTestAfterPermutationDesignShowsNoBarWithPermutationsRunsTo1000) {
  dialog->factorialDesign.CalculatePermutationsStatus = true;
  dialog->factorialDesign.NPermutations = 1000;
  // Held until the bar has been looked at: the end of the run hides it again.
  std::binary_semaphore release(0);
  dialog->rThread.work = [&release](QVornaRThreadDriver& driver) {
    release.acquire();
    Q_EMIT driver.anovaCanceled();
  };
  dialog->OnRunTTest();
  EXPECT_TRUE(bar()->isHidden());
  release.release();
  finishRun();
  EXPECT_FALSE(storedPermutationSwitch());

  bar()->setValue(17);
  dialog->OnRunTTestWithPermutations();
  EXPECT_FALSE(bar()->isHidden());
  EXPECT_EQ(bar()->value(), 0);
  EXPECT_EQ(bar()->maximum(), 1000);
  EXPECT_TRUE(storedPermutationSwitch());
  release.release();
  finishRun();
  EXPECT_TRUE(bar()->isHidden());
}

TEST_F(StatisticsHandOff, CanceledAndFinishedUnlockEverythingAndTellTheMainWindow) {
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish);
    dialog->rThread.work = [finish](QVornaRThreadDriver& driver) {
      if (finish)
        Q_EMIT driver.anovaFinished();
      else
        Q_EMIT driver.anovaCanceled();
    };
    dialog->setFactorialDesignControlsEnabled(false);
    dialog->closeButton->setEnabled(false);
    dialog->statisticsBackendGroup->setEnabled(false);
    dialog->rPackageGroup->setEnabled(false);
    QSignalSpy finished(dialog, &QVornaCalculateDialog::ANOVAFinished);
    QSignalSpy canceled(dialog, &QVornaCalculateDialog::ANOVACanceled);
    dialog->OnRunANOVAWithPermutations();
    finishRun();
    EXPECT_EQ(finished.count(), finish ? 1 : 0);
    EXPECT_EQ(canceled.count(), finish ? 0 : 1);
    for (QAction* action :
         {window->actionOpenFactorialDesign, window->actionOpenRecentFactorialDesign,
          window->actionSaveFactorialDesign, window->actionSaveFactorialDesignAs,
          window->actionClearFactorialDesign})
      EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             dialog->BetweenFactorsGroup, dialog->CustomWithinFactorsGroup,
             dialog->StandardWithinFactorsGroup, dialog->NSubjectsLabel, dialog->NSubjectsSpin,
             dialog->CurrentFileEdit, dialog->closeButton, dialog->statisticsBackendGroup,
             dialog->rPackageGroup})
      EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(bar()->isHidden());
  }
}

TEST_F(StatisticsHandOff, SingleAnovaClosesTheDialogAPointwiseOneLeavesItOpen) {
  for (const bool pointwise : {true, false}) {
    SCOPED_TRACE(pointwise);
    dialog->factorialDesign.AllSensorsAndTimePointsStatus = pointwise;
    dialog->show();
    dialog->OnRunANOVA();
    EXPECT_EQ(dialog->isVisible(), pointwise);
    finishRun();
  }
  EXPECT_EQ(started->count(), 2);
}

TEST_F(StatisticsHandOff, ReRunWaitsForTheFinishingThread) {
  // The first request keeps serving its loop until the statistics dialog ends it.
  std::atomic<int> runs{0};
  dialog->rThread.work = [&runs](QVornaRThreadDriver& driver) {
    if (++runs == 1) {
      QEventLoop loop;
      loop.exec();
    }
    Q_EMIT driver.anovaCanceled();
  };
  dialog->OnRunANOVA();
  // The thread may start between the count and the wait: the count is read again after it.
  ASSERT_TRUE(started->count() == 1 || started->wait(30000) || started->count() == 1);
  // The statistics dialog's re-run: end the loop, run again at once.
  dialog->rThread.OnFinishANOVAThread();
  dialog->OnRunANOVA();
  finishRun();
  EXPECT_EQ(started->count(), 2);
  EXPECT_EQ(runs.load(), 2);
}

// Rerun ANOVA in the statistics dialog repeats the last ANOVA. Before one ran (its design names
// no result file) it says so once, stays open and starts nothing, so no log line about a file
// without a name follows; after one it hides and runs again.
TEST_F(StatisticsHandOff, RerunWithoutADesignSaysSoAndStartsNothing) {
  QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
  ASSERT_NE(stats, nullptr);
  for (const QString& resultFile :
       {QString(), QStringLiteral("0"), folder.filePath(QStringLiteral("qvornastatslog.html"))}) {
    SCOPED_TRACE(resultFile.toStdString());
    dialog->factorialDesign.ResultFile = resultFile;
    const bool ran = !resultFile.isEmpty() && resultFile != QStringLiteral("0");
    const qsizetype startsBefore = started->count();
    stats->show();
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionRerunANOVA->trigger();
    if (ran) {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
      EXPECT_FALSE(stats->isVisible());
      finishRun();
      EXPECT_EQ(started->count(), startsBefore + 1);
      continue;
    }
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("There is no ANOVA design to rerun! Run an "
                                                      "ANOVA first (Tools > ERP/ERF tools > "
                                                      "ANOVA).")});
    EXPECT_TRUE(stats->isVisible());
    EXPECT_FALSE(dialog->rThread.isRunning());
    EXPECT_EQ(started->count(), startsBefore);
    EXPECT_FALSE(
        window->QVLog->logEdit->toPlainText().contains(QStringLiteral("cannot be opened")));
  }
  stats->hide();
}

TEST_F(StatisticsHandOff, SingleAnovaResultsArriveInTheGuiThreadBeforeItsEnd) {
  QStringList order;
  QVornaDataProcessing::AnovaResults taken;
  QThread* receivingThread = nullptr;
  dialog->rThread.takeAnovaResults = [&](const QVornaDataProcessing::AnovaResults& results) {
    order << QStringLiteral("results");
    taken = results;
    receivingThread = QThread::currentThread();
  };
  QObject::connect(dialog, &QVornaCalculateDialog::ANOVAFinished, dialog,
                   [&order] { order << QStringLiteral("finished"); });
  dialog->factorialDesign.AllSensorsAndTimePointsStatus = false;
  dialog->rThread.work = [](QVornaRThreadDriver& driver) {
    driver.nSubjects = 2;
    driver.nWithinCells = 2;
    driver.nWithinFactors = 1;
    driver.nFactors = 1;
    // Entry w x nSubjects + s: subject s in cell w.
    for (const double value : {1.0, 2.0, 3.0, 4.0})
      driver.cellMatrices.append(arma::Mat<double>(1, 1, arma::fill::value(value)));
    driver.betweenCellSubjects = {{0, 1}};
    Q_EMIT driver.anovaFinished();
    // Changed after the end: the GUI holds its own copy.
    driver.nSubjects = 99;
  };
  dialog->OnRunANOVA();
  finishRun();
  EXPECT_EQ(order, (QStringList{QStringLiteral("results"), QStringLiteral("finished")}));
  EXPECT_EQ(receivingThread, QCoreApplication::instance()->thread());
  EXPECT_EQ(taken.nSubjects, 2);
  EXPECT_EQ(taken.nWithinCells, 2);
  EXPECT_EQ(taken.groupIndices, (std::vector<std::vector<int>>{{0, 1}}));
  ASSERT_EQ(taken.data.n_rows, 2u);
  ASSERT_EQ(taken.data.n_cols, 2u);
  EXPECT_DOUBLE_EQ(taken.data(1, 0), 2.0); // subject 2, cell 1
  EXPECT_DOUBLE_EQ(taken.data(0, 1), 3.0); // subject 1, cell 2
  EXPECT_EQ(taken.nRows, 1);
  EXPECT_EQ(taken.nColumns, 1);
}

} // namespace rthreadhandofftest
