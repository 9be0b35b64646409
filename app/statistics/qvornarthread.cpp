// The statistics thread: the task and design of a request, and its run in the worker thread.
#include "statistics/qvornarthread.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "widgets/standins.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>

// Carries one statistics request from the calculate dialog to the driver and brings its results
// back. setTask and setDesign store copies while the thread is idle; run then builds a driver in
// the worker thread, hands it those copies, the shared mutexes and log targets and the
// calculator's values, and lets it work. The thread object belongs to the thread that created it,
// so the driver's signals reach its slots and the dialog as queued calls, while one direct
// connection copies the ANOVA results before the driver is destroyed.
Q_LOGGING_CATEGORY(rThreadLog, "vorna")

namespace QVornaDataProcessing {

namespace {

// The single ANOVA's input and model as the statistics dialog's plots read them.
AnovaResults collectAnovaResults(const QVornaRThreadDriver& driver) {
  // Called from the handler of anovaFinished while the driver still exists; the result holds
  // copies, so it can outlive the driver. Negative counts are clamped to 0 and give an empty
  // matrix.
  AnovaResults results;
  const int subjects = driver.nSubjects;
  const int cells = driver.nWithinCells;
  results.data.zeros(static_cast<arma::uword>(std::max(subjects, 0)),
                     static_cast<arma::uword>(std::max(cells, 0)));
  // Entry w x nSubjects + s holds subject s in within cell w; a single ANOVA has one data point.
  for (int w = 0; w < cells; ++w)
    for (int s = 0; s < subjects; ++s) {
      // With 3 subjects, subject 1 in within cell 2 is entry 2 x 3 + 1 = 7 and goes to row 1,
      // column 2. An entry past the end of the list or an empty matrix leaves the 0 that the
      // matrix was filled with.
      const qsizetype entry = static_cast<qsizetype>(w) * subjects + s;
      if (entry < driver.cellMatrices.size() && !driver.cellMatrices[entry].is_empty())
        results.data(static_cast<arma::uword>(s), static_cast<arma::uword>(w)) =
            driver.cellMatrices[entry](0);
    }
  results.groupIndices = driver.betweenCellSubjects;
  results.withinFactors = driver.withinFactors;
  results.betweenFactors = driver.betweenFactors;
  results.withinDesign = driver.withinDesign;
  results.betweenDesign = driver.betweenDesign;
  results.nWithinFactors = driver.nWithinFactors;
  results.nBetweenFactors = driver.nBetweenFactors;
  results.nSubjects = driver.nSubjects;
  results.nWithinCells = driver.nWithinCells;
  results.nFactors = driver.nFactors;
  // The first cell's shape stands for all of them; without cells both sizes stay 0.
  if (!driver.cellMatrices.isEmpty()) {
    results.nRows = static_cast<int>(driver.cellMatrices.first().n_rows);
    results.nColumns = static_cast<int>(driver.cellMatrices.first().n_cols);
  }
  results.subjectLevels = driver.subjectLevels;
  return results;
}

} // namespace

QVornaRThread::QVornaRThread()
    : design(std::make_unique<FactorialDesign>()), task(std::make_unique<RTask>()) {}

QVornaRThread::~QVornaRThread() = default;

void QVornaRThread::setTask(const RTask& newTask, QVornaDialogs::QVornaCalculateDialog* dialog) {
  calculateDialog = dialog;
  *task = newTask;
  // The pointers are taken over as they are, so the driver later locks the same mutexes and writes
  // to the same log as the GUI does.
  logLines = task->logLines;
  logDock = task->logDock;
  logMutex = task->logMutex;
  logFilePathMutex = task->logFilePathMutex;
  logFilePath = task->logFilePath;
  calculationPauseMutex = task->calculationPauseMutex;
  anovaStopMutex = task->anovaStopMutex;
  guiTaskMutex = task->guiTaskMutex;
  guiTaskName = task->guiTaskName;
  guiTaskCondition = task->guiTaskCondition;
  guiTaskDone = task->guiTaskDone;
  // A null dialog is allowed: the main window is then passed as null, and null settings leave
  // utilFolder empty.
  const ApplicationSettings* settings =
      QVornaMainWindow::settingsRecordOf(dialog ? dialog->links.mainWindow.data() : nullptr);
  utilFolder = settings ? settings->util2dFolder : QString();
}

// Copies into the existing object, so the design pointer never changes. run copies it once more
// for the driver, which therefore works on a design of its own.
void QVornaRThread::setDesign(const FactorialDesign& newDesign) { *design = newDesign; }

void QVornaRThread::OnFinishANOVAThread() {
  QVornaWidgets::recordStandInCall("QVornaRThread::OnFinishANOVAThread");
  exit(0);
}

void QVornaRThread::OnNewThreadMessage(const QString& message) {
  // The title is the program's own, without its closing parenthesis.
  QVornaUi::showMessage(statsDialog, QMessageBox::Critical, tr("VORNA (Qt version"), message,
                        QMessageBox::Ok);
}

void QVornaRThread::run() {
  qCDebug(rThreadLog) << "virtual void QVornaDataProcessing::QVornaRThread::run()"
                      << QThread::currentThreadId();
  // Created here and not in the constructor, so that the driver lives in the worker thread and its
  // slots run there. The local owner destroys it when run returns, also when an exception leaves
  // run.
  auto owned = std::make_unique<QVornaRThreadDriver>();
  driver = owned.get();
  driver->document = document;
  driver->settings = task ? task->settings : nullptr;
  driver->mainWindow = document ? document->mainWindow : nullptr;
  driver->calculationPauseMutex = calculationPauseMutex;
  driver->anovaStopMutex = anovaStopMutex;
  driver->taskMutex = guiTaskMutex;
  driver->taskName = guiTaskName;
  driver->taskWaitCondition = guiTaskCondition;
  driver->taskDone = guiTaskDone;
  driver->logMutex = logMutex;
  driver->logLines = logLines;
  driver->utilFolder = utilFolder;
  // The engine program's start-up and connection.
  driver->studyFolder = task->studyFolder;
  driver->logFilePathMutex = logFilePathMutex;
  driver->logFilePath = logFilePath;
  driver->logDock = logDock;
  driver->statsDialog = statsDialog;
  driver->statisticsThread = this;
  driver->servingStatsDialog = &servingStatsDialog;

  // First, and direct: the results are on their way to the GUI thread before the queued end
  // of the request, so whoever shows them on that end finds them complete.
  QList<QMetaObject::Connection> wires;
  // The direct connection runs this lambda inside the driver's emit, while the model and cell
  // matrices still exist; a queued one could come too late to read them.
  wires << connect(
      driver, &QVornaRThreadDriver::anovaFinished, driver,
      [this] {
        // Pointwise requests and t-tests end with the same signal but have no single ANOVA table
        // to hand over.
        if (!takeAnovaResults || driver->design->AllSensorsAndTimePointsStatus ||
            driver->isTTestRequest())
          return;
        // The results are collected here in the worker thread and travel by value inside the
        // queued call, so the GUI side never touches the driver.
        QMetaObject::invokeMethod(
            this,
            [this, results = collectAnovaResults(*driver)] {
              // Tested again because the callback may have been cleared between the posting and
              // the delivery of this call.
              if (takeAnovaResults)
                takeAnovaResults(results);
            },
            Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  // Without a dialog the request still runs, but nobody hears its progress or end, and the
  // calculator's values further down are not loaded either.
  if (calculateDialog) {
    using QVornaDialogs::QVornaCalculateDialog;
    wires << connect(driver, &QVornaRThreadDriver::anovaFinished, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAFinished);
    wires << connect(driver, &QVornaRThreadDriver::anovaCanceled, calculateDialog,
                     &QVornaCalculateDialog::OnANOVACanceled);
    wires << connect(driver, &QVornaRThreadDriver::progress, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAProgress);
    wires << connect(driver, &QVornaRThreadDriver::permutationProgress, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAPermutationProgress);
    wires << connect(driver, &QVornaRThreadDriver::permutationRunsPlanned, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAPermutationRunsPlanned);
    wires << connect(driver, &QVornaRThreadDriver::threadError, calculateDialog,
                     &QVornaCalculateDialog::OnStatisticsError);
    // The maps of a series are files, not a document: its end is told in a box.
    QVornaCalculateDialog* dialog = calculateDialog;
    // With the dialog as context object the box opens in the dialog's thread, and the connection
    // goes when the dialog is destroyed. The lambda captures the local pointer, so a later setTask
    // cannot change which dialog it uses.
    wires << connect(driver, &QVornaRThreadDriver::pointwiseSeriesEnded, calculateDialog,
                     [dialog](const QString& text) {
                       QVornaUi::showMessage(dialog, QMessageBox::Information, QVornaUi::kBoxTitle,
                                             text, QMessageBox::Ok);
                     });
    wires << connect(driver, &QVornaRThreadDriver::updateLog, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAUpdateLog);
    wires << connect(driver, &QVornaRThreadDriver::updateLogFilePath, calculateDialog,
                     &QVornaCalculateDialog::OnANOVAUpdateLogFilePath);
  }
  wires << connect(driver, &QVornaRThreadDriver::newThreadMessage, this,
                   &QVornaRThread::OnNewThreadMessage);
  wires << connect(driver, &QVornaRThreadDriver::statsDialogTaskFinished, this,
                   &QVornaRThread::OnStatsDialogTaskFinished);
  if (driver->mainWindow)
    connect(driver, &QVornaRThreadDriver::waitingForGuiTask, driver->mainWindow,
            &QVornaMainWindow::QVornaMain::OnAnalysisWaitingForGuiTask);

  driver->design = std::make_unique<FactorialDesign>(*design);
  driver->calculationType = task->calculationType;
  driver->tTestKind = task->tTestKind;
  driver->tTestSubjects = task->tTestSubjects;
  // The values the calculator collected: whole files for the pointwise path, cell values for one
  // table; the frequency data either way.
  if (calculateDialog) {
    const QVornaCalculatorThread& calculator = calculateDialog->calculatorThread;
    // The pointwise path gets the whole file matrices, a single table the reduced cell values. A
    // null container leaves the driver's list empty.
    const auto& cells =
        design->AllSensorsAndTimePointsStatus ? calculator.fileMatrices : calculator.cellValues;
    if (cells)
      driver->cellMatrices = *cells;
    if (calculator.waveletMatrices)
      driver->frequencyCellData = *calculator.waveletMatrices;
    // The calculator's checkTTestJob empties both lists before it looks at the job type, so after
    // an ANOVA job they arrive here empty.
    driver->tTestCells = calculator.tTestCells;
    driver->tTestFileNames = calculator.tTestFileNames;
  }

  // The replacement gets the driver fully wired and filled, and must not keep the reference, since
  // the driver is gone once run returns.
  if (work)
    work(*driver);
  else
    driver->run();
  // Reset here for every request, so that the flag cannot stay set into the next one.
  servingStatsDialog = false;

  // Stops new deliveries only: calls already queued for the GUI thread still arrive, the end of
  // the request among them.
  for (const QMetaObject::Connection& wire : wires)
    disconnect(wire);
  // Cleared before the owner frees the driver at the end of this scope, so the public pointer does
  // not dangle between requests.
  driver = nullptr;
}

// Reads the thread's own design and not the driver's, because this queued call may arrive after
// the driver has been destroyed.
void QVornaRThread::OnStatsDialogTaskFinished(const QString& taskType) {
  if (taskType == QLatin1String("RGraphReady") && statsView && design)
    statsView->showSvgFile(design->SvgFile);
}

} // namespace QVornaDataProcessing
