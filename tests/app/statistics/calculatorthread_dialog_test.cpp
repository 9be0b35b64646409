// The calculate dialog's run path with the main window's docks: the job's checks, one run at a
// time with the run controls off while it lasts, the progress bar's wrap, the log on its way to
// the log dock, and a failed run that starts no statistics.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "shell/logging.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTextEdit>

#include <stdexcept>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatordialogtest {

using QVornaDataProcessing::QVornaCalculatorThread;
using QVornaDialogs::QVornaCalculateDialog;

class CalculatorDialogRun : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->doc->dataSets.append(new vornaData::vornaDataSet());
    dialog = window->calculateDialog;
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_DataInERPERFOpenedDataSets = true;
    d.CALCULATE_CalcIntervals = false;
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    started = std::make_unique<QSignalSpy>(&dialog->calculatorThread, &QThread::started);
  }
  void TearDown() override {
    dialog->calculatorThread.wait();
    // Without a study folder no log file lands in the working folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("qvornalog.html")));
    started.reset();
    window.reset();
  }
  // Runs the queued ends of the run until the dialog has handled its end.
  void finishRun() {
    ASSERT_TRUE(dialog->calculatorThread.wait(30000));
    for (int i = 0; i < 100 && !window->actionRunCalculation->isEnabled(); ++i)
      QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  std::unique_ptr<QSignalSpy> started;
};

// The ANOVA's design counts the groups: three groups against two gradations are refused.
TEST_F(CalculatorDialogRun, MoreGroupsThanGradationsIsRefusedWithBothCounts) {
  window->doc->studyDefinition.CALCULATE_CalcGroups = true;
  window->QVornaChanGroup->groupSensorIndices = {{0}, {1}, {2}};
  // A design on selected sensors: only then are the groups its factor.
  dialog->factorialDesign.SelectedSensorsAndTimePointsStatus = true;
  dialog->factorialDesign.NSensorGroups = 2;
  dialog->calculationType = 1;
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  dialog->OnRunCalculation();
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral(
      "The number of defined sensor groups (3) does not match the \nnumber of gradations of the "
      "sensor group factor (2)!")))
      << answers.texts[0].toStdString();
  EXPECT_EQ(started->count(), 0);
  // The type stays what it was.
  EXPECT_EQ(dialog->calculationType, 1);
}

// A value export takes every group and interval the docks define, whatever design was last set.
TEST_F(CalculatorDialogRun, AValueExportIgnoresTheDesignsGradations) {
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_CalcGroups = true;
  d.CALCULATE_CalcIntervals = true;
  window->QVornaChanGroup->groupSensorIndices = {{0}, {1}, {2}};
  window->QVornaIntervalMan->DefIntervals = {{1, 2}};
  dialog->factorialDesign.NSensorGroups = 2;
  dialog->factorialDesign.NIntervals = 0;
  ASSERT_EQ(dialog->calculationType, 0);
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  dialog->OnRunCalculation();
  EXPECT_TRUE(answers.texts.filter(QStringLiteral("gradations")).isEmpty())
      << answers.texts.join('|').toStdString();
  EXPECT_TRUE(answers.texts.filter(QStringLiteral("no intervals are defined")).isEmpty());
  // The thread may start between the count and the wait: the count is read again after it.
  ASSERT_TRUE(started->count() == 1 || started->wait(30000) || started->count() == 1);
  finishRun();
}

TEST_F(CalculatorDialogRun, OneRunAtATimeWithTheRunControlsOff) {
  window->OnPauseAnalysis(true); // holds the run after its input
  window->actionRunCalculation->setEnabled(true);
  dialog->OnRunCalculation();
  ASSERT_TRUE(started->wait(30000) || started->count() == 1);
  EXPECT_FALSE(window->actionRunCalculation->isEnabled());
  EXPECT_FALSE(dialog->runAnovaButton->isEnabled());
  dialog->OnRunCalculation(); // refused: the thread still has the first job
  window->OnPauseAnalysis(false);
  finishRun();
  EXPECT_EQ(started->count(), 1);
  EXPECT_TRUE(window->actionRunCalculation->isEnabled());
  EXPECT_TRUE(dialog->runAnovaButton->isEnabled());
  // The log reached the dock, the end line included.
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(QStringLiteral("done.")));
}

TEST_F(CalculatorDialogRun, ProgressWrapsToOne) {
  QProgressBar* bar = window->QVLog->logProgressBar;
  bar->setRange(0, 3);
  bar->setValue(2);
  dialog->OnCalculateProgress();
  EXPECT_EQ(bar->value(), 3);
  dialog->OnCalculateProgress();
  EXPECT_EQ(bar->value(), 1);
}

// The calculator's lines are HTML like the analysis thread's: through the dialog they read as
// they do through the main window, bold and red markup shown as formatting, a text escaped once.
TEST_F(CalculatorDialogRun, LogLinesTakeTheAnalysisThreadsWayIntoTheLog) {
  const QStringList lines = {
      QStringLiteral("<b> 28.12.2026, 09:00:00</b>,   VORNA (Qt version) 2.1 ANOVA log:"),
      QStringLiteral("<span style=\"color:#ff0000\"> warning: timing file not found or empty "
                     "tag!</span>"),
      QStringLiteral("An exception occurred: index &lt; size"),
      QStringLiteral("AnovaResult <- aov(y ~ a) & more")};
  const QStringList shown = {
      QStringLiteral(" 28.12.2026, 09:00:00,   VORNA (Qt version) 2.1 ANOVA log:"),
      QStringLiteral(" warning: timing file not found or empty tag!"),
      QStringLiteral("An exception occurred: index < size"),
      QStringLiteral("AnovaResult <- aov(y ~ a) & more")};
  QTextEdit* view = window->QVLog->logEdit;
  for (const bool decodeHtml : {true, false}) {
    SCOPED_TRACE(decodeHtml);
    view->clear();
    dialog->logLines = lines;
    dialog->OnCalculateUpdateLog(decodeHtml, false);
    EXPECT_TRUE(dialog->logLines.isEmpty());
    EXPECT_EQ(view->toPlainText(), shown.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_TRUE(view->toHtml().contains(QStringLiteral("#ff0000")));
  }
  // The analysis thread's way gives the same view.
  view->clear();
  {
    QMutexLocker lock(&window->guiTasks.logMutex);
    window->guiTasks.logLines = lines;
  }
  window->OnAnalysisUpdateLog();
  EXPECT_EQ(view->toPlainText(), shown.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// A real run with a study log: the header's bold date and the end line reach the dock and
// "qvornalog.html" without a tag or entity shown as text.
TEST_F(CalculatorDialogRun, ARunsLogReadsRightInTheDockAndTheLogFile) {
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  const QString logPath = QDir(study.path()).filePath(QStringLiteral("qvornalog.html"));
  window->QVLog->setLogFilePath(logPath);
  window->QVLog->logEdit->clear();
  window->actionRunCalculation->setEnabled(true);
  dialog->OnRunCalculation();
  finishRun();
  const QString text = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("VALUE EXPORT log:"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("done.")));
  for (const char* shownAsText : {"<b>", "</b>", "&lt;", "&amp;", "&quot;", "<span"})
    EXPECT_FALSE(text.contains(QLatin1String(shownAsText))) << shownAsText;
  QFile file(logPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString content = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(content.contains(QStringLiteral("<b> "))) << content.toStdString();
  EXPECT_FALSE(content.contains(QStringLiteral("&lt;b&gt;")));
  EXPECT_FALSE(content.contains(QStringLiteral("&amp;")));
}

// The value export's block, as the dock shows it, is in the program's log file too, as every
// analysis's lines are: one file line per shown line.
TEST_F(CalculatorDialogRun, AValueExportsLinesReachTheProgramsLogFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("vorna.log"));
  const QtMessageHandler before = qInstallMessageHandler(nullptr);
  initLogging(path);
  window->QVLog->logEdit->clear();
  window->actionRunCalculation->setEnabled(true);
  dialog->OnRunCalculation();
  finishRun();
  qInstallMessageHandler(before);
  QStringList shown = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
  shown.removeAll(QString());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList logged;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
    if (const qsizetype at = line.indexOf(QLatin1String(" LOG: ")); at >= 0)
      logged << line.mid(at + 6).remove(
          QRegularExpression(QStringLiteral(R"( \([^()]*:\d+, [^()]*\)$)")));
  ASSERT_TRUE(shown.filter(QStringLiteral("VALUE EXPORT log:")).size() == 1)
      << shown.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(shown.contains(QStringLiteral("done.")));
  for (const QString& line : shown)
    EXPECT_EQ(logged.count(line), 1) << line.toStdString();
}

TEST_F(CalculatorDialogRun, AFailedRunStartsNoStatistics) {
  dialog->setCalculationType(3);
  dialog->followUpAnova = true;
  dialog->calculatorThread.clusterLevelAnalysis = [](QVornaCalculatorThread&, QString*, bool*) {
    throw std::runtime_error("no statistics files");
    return 0;
  };
  QSignalSpy ready(dialog, &QVornaCalculateDialog::calculateReadyForAnova);
  QSignalSpy canceled(dialog, &QVornaCalculateDialog::ANOVACanceled);
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  dialog->BetweenFactorsGroup->setEnabled(false);
  dialog->OnRunCalculation();
  finishRun();
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral(
                               "The calculation ran into a problem! The error message was:")});
  EXPECT_EQ(ready.count(), 0);
  EXPECT_EQ(canceled.count(), 1);
  EXPECT_TRUE(dialog->BetweenFactorsGroup->isEnabled());

  // The same request without the failure goes on to the statistics.
  dialog->calculatorThread.clusterLevelAnalysis = [](QVornaCalculatorThread&, QString*, bool*) {
    return 1;
  };
  dialog->OnRunCalculation();
  finishRun();
  EXPECT_EQ(ready.count(), 1);
}

} // namespace calculatordialogtest
