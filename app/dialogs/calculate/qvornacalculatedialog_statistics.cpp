// Statistics hand-off: the four run slots give the statistics thread its task and a copy of the
// design and start it; the end of a statistics run unlocks the design and tells the main window;
// the statistics thread's progress and log use the calculator's slots; the alpha buttons.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "statistics/pointwiseseriesfiles.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtWidgets/QProgressBar>

#include <tuple>

namespace QVornaDialogs {

namespace {

// Undoes the lock the design collection sets before a statistics run, with the log's bar.
void unlockDesign(QVornaCalculateDialog& dialog) {
  if (dialog.factorialDesign.CalculatePermutationsStatus && dialog.links.logger)
    dialog.links.logger->logProgressBar->hide();
  dialog.unlockFactorialDesign();
}

// A re-run may come while the previous run's thread is still on its way out (its loop was just
// told to end): a task is never copied into a running thread, and starting one does nothing.
// The GUI keeps serving the thread's queued signals and tasks meanwhile. False when another
// hand-off is already waiting.
bool waitForStatisticsThread(QVornaCalculateDialog& dialog) {
  QVornaDataProcessing::QVornaRThread& thread = dialog.rThread;
  if (!thread.isRunning())
    return true;
  if (dialog.statisticsHandOffWaiting)
    return false;
  dialog.statisticsHandOffWaiting = true;
  QEventLoop loop;
  QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  if (thread.isRunning())
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread.wait();
  dialog.statisticsHandOffWaiting = false;
  return true;
}

// A pointwise series writes its runs into stats/STATS-0001 on: the folders an earlier series
// left there are named before the run and, when the user agrees, removed with everything in them
// (the cluster-level results in STATS-0001 too), so that no folder of the old series is taken
// for one of the new. False when the user keeps them or one cannot be removed: nothing starts.
bool replaceEarlierSeries(QVornaCalculateDialog& dialog, const QVornaDataProcessing::RTask& task,
                          bool permutations) {
  if (!permutations || !dialog.factorialDesign.AllSensorsAndTimePointsStatus || !dialog.links.doc)
    return true;
  const QVornaData::QVornaDef& def =
      task.settings ? *task.settings : dialog.links.doc->studyDefinition;
  const QDir stats(
      QDir(QVornaDataProcessing::pointwiseResultBase(def, task.studyFolder)).filePath("stats"));
  const QStringList earlier =
      stats.entryList({QStringLiteral("STATS-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  if (earlier.isEmpty())
    return true;
  const QString folders = earlier.size() == 1 ? earlier.front()
                                              : QVornaCalculateDialog::tr("the %1 folders %2 to %3")
                                                    .arg(earlier.size())
                                                    .arg(earlier.front(), earlier.back());
  const QString where = QDir::toNativeSeparators(QDir::cleanPath(stats.path()));
  const QMessageBox::StandardButton answer = QVornaUi::showMessage(
      &dialog, QMessageBox::Question, QVornaUi::kBoxTitle,
      QVornaCalculateDialog::tr("%1 holds %2 from an earlier permutation series. The new series "
                                "replaces them: they are removed with everything in them (the "
                                "cluster-level results too) before it starts. Replace them?")
          .arg(where, folders),
      QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  const auto log = [&dialog](const QString& text) {
    if (dialog.links.logger)
      dialog.links.logger->appendText(text, false);
  };
  if (answer != QMessageBox::Ok) {
    log(QVornaCalculateDialog::tr("The earlier series in %1 was kept: the permutation series was "
                                  "not started.")
            .arg(where));
    return false;
  }
  for (const QString& name : earlier)
    if (!QDir(stats.filePath(name)).removeRecursively()) {
      const QString text =
          QVornaCalculateDialog::tr("%1 could not be removed: the permutation series was not "
                                    "started.")
              .arg(QDir::toNativeSeparators(stats.filePath(name)));
      log(text);
      QVornaUi::showMessage(&dialog, QMessageBox::Critical, QVornaUi::kBoxTitle, text,
                            QMessageBox::Ok);
      return false;
    }
  log(QVornaCalculateDialog::tr("%1 of the earlier series removed from %2.").arg(folders, where));
  return true;
}

// The sequence the four run slots share; they differ in type and permutation switch. False when
// nothing was started.
bool runStatistics(QVornaCalculateDialog& dialog, int calculationType, bool permutations) {
  if (!waitForStatisticsThread(dialog))
    return false;
  QVornaMainWindow::QVornaMain* window = dialog.links.mainWindow;
  // The design, data and result files live in the study folder: without one they would be
  // written into whatever folder the program was started from.
  if (window && window->studyFolder.trimmed().isEmpty()) {
    QVornaUi::warnNoStudyFolder(&dialog);
    return false;
  }
  FactorialDesign& design = dialog.factorialDesign;
  QVornaDataProcessing::RTask task;
  if (window) {
    task.analysisType = window->currentAnalysisType();
    task.dataFormat = window->currentDataFormat();
    task.studyFolder = window->studyFolder;
    task.calculationPauseMutex = &window->guiTasks.pauseMutex;
    task.anovaStopMutex = &window->anovaStopMutex;
    task.guiTaskMutex = &window->guiTasks.taskMutex;
    task.guiTaskName = &window->guiTasks.taskName;
    task.guiTaskCondition = &window->guiTasks.taskCondition;
    task.guiTaskDone = &window->guiTasks.taskDone;
  }
  design.AnalysisType = task.analysisType;
  design.DataFormat = task.dataFormat;
  task.logDock = dialog.links.logger;
  task.logMutex = &dialog.logMutex;
  task.logFilePathMutex = &dialog.logFilePathMutex;
  task.logLines = &dialog.logLines;
  task.logFilePath = &dialog.logFilePath;
  task.calculationType = calculationType;
  // What the dialog showed once an entry showed it (the user's stored choices stay as they are).
  if (dialog.controlsShown)
    task.settings = dialog.shownSettings();
  // The t-test page the values were ordered by (as it stands, without a t-test run before).
  std::tie(task.tTestKind, task.tTestSubjects) = dialog.tTestRunPage.value_or(
      std::make_pair(dialog.tTestPageKind(), dialog.TTEST_NSubjectsSpin_2->value()));
  if (!replaceEarlierSeries(dialog, task, permutations)) {
    // The design the run locked is the user's again.
    dialog.OnANOVACanceled();
    return false;
  }
  dialog.rThread.document = dialog.links.doc;
  dialog.rThread.statsDialog = dialog.links.statsDialog;
  dialog.rThread.statsView = dialog.links.statsView;
  dialog.rThread.setTask(task, &dialog);
  design.CalculatePermutationsStatus = permutations;
  dialog.rThread.setDesign(design);
  // The file on disk is what the thread received, the permutation switch included.
  dialog.storeFactorialDesign(design.DesignFile);
  if (design.CalculatePermutationsStatus && dialog.links.logger) {
    QProgressBar* bar = dialog.links.logger->logProgressBar;
    bar->setValue(0);
    bar->setMaximum(design.NPermutations);
    bar->show();
  }
  dialog.rThread.start(QThread::InheritPriority);
  return true;
}

} // namespace

void QVornaCalculateDialog::OnRunANOVA() {
  if (runStatistics(*this, 1, false) && !factorialDesign.AllSensorsAndTimePointsStatus)
    reject();
}

void QVornaCalculateDialog::OnRunANOVAWithPermutations() { runStatistics(*this, 2, true); }

void QVornaCalculateDialog::OnRunTTest() { runStatistics(*this, 7, false); }

void QVornaCalculateDialog::OnRunTTestWithPermutations() { runStatistics(*this, 8, true); }

void QVornaCalculateDialog::OnANOVAFinished() {
  unlockDesign(*this);
  Q_EMIT ANOVAFinished();
}

void QVornaCalculateDialog::OnANOVACanceled() {
  unlockDesign(*this);
  Q_EMIT ANOVACanceled();
}

void QVornaCalculateDialog::OnANOVAProgress() { OnCalculateProgress(); }

void QVornaCalculateDialog::OnANOVAPermutationProgress(int done) {
  if (links.logger)
    links.logger->logProgressBar->setValue(done);
}

void QVornaCalculateDialog::OnANOVAPermutationRunsPlanned(int runs) {
  if (links.logger)
    links.logger->logProgressBar->setMaximum(runs);
}

void QVornaCalculateDialog::OnANOVAUpdateLog(bool htmlDecode, bool breakLines) {
  OnCalculateUpdateLog(htmlDecode, breakLines);
}

void QVornaCalculateDialog::OnANOVAUpdateLogFilePath() { OnCalculateUpdateLogFilePath(); }

void QVornaCalculateDialog::OnStatisticsError(const QString& text) {
  QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                        tr("The statistics ran into a problem! The error message was:") +
                            QStringLiteral("\n\n") + text,
                        QMessageBox::Ok);
}

void QVornaCalculateDialog::OnAlpha1P1Button() { alpha1Spin->setValue(0.1); }
void QVornaCalculateDialog::OnAlpha1P05Button() { alpha1Spin->setValue(0.05); }
void QVornaCalculateDialog::OnAlpha1P01Button() { alpha1Spin->setValue(0.01); }
void QVornaCalculateDialog::OnAlpha1P001Button() { alpha1Spin->setValue(0.001); }
void QVornaCalculateDialog::OnAlpha2P1Button() { alpha2Spin->setValue(0.1); }
void QVornaCalculateDialog::OnAlpha2P05Button() { alpha2Spin->setValue(0.05); }
void QVornaCalculateDialog::OnAlpha2P01Button() { alpha2Spin->setValue(0.01); }
void QVornaCalculateDialog::OnAlpha2P001Button() { alpha2Spin->setValue(0.001); }

} // namespace QVornaDialogs
