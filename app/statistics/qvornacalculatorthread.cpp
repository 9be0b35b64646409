// Calculator thread: construction, the job hand-over, the task channel and the log append.
#include "statistics/qvornacalculatorthread.h"

#include "analysis/sqlerrorreport.h"
#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"

#include <QtSql/QSqlDatabase>

void bindCalculationTaskChannel(CalculationJob& job, GuiTaskChannel& channel) {
  job.taskMutex = &channel.taskMutex;
  job.taskName = &channel.taskName;
  job.taskText = &channel.taskText;
  job.taskCondition = &channel.taskCondition;
  job.taskDone = &channel.taskDone;
  job.fileDialogFilter = &channel.fileDialogFilter;
  job.fileDialogDirectory = &channel.fileDialogDirectory;
  job.sqlErrorText = &channel.sqlErrorText;
  job.calculationPauseMutex = &channel.pauseMutex;
}

namespace QVornaDataProcessing {

// The job and the value containers exist from construction on, so setCalculation can assign
// through the job pointer without a check; the database pointer starts out null.
QVornaCalculatorThread::QVornaCalculatorThread()
    : QThread(nullptr), job(std::make_unique<CalculationJob>()),
      fileMatrices(std::make_unique<QList<arma::Mat<double>>>()),
      cellValues(std::make_unique<QList<arma::Mat<double>>>()),
      waveletMatrices(std::make_unique<std::vector<std::vector<arma::Mat<float>>>>()) {}

// Defaulted here because the header only forward-declares QSqlDatabase, and its unique_ptr needs
// the complete type to delete it.
QVornaCalculatorThread::~QVornaCalculatorThread() = default;

void QVornaCalculatorThread::setCalculation(const CalculationJob& calculation) {
  *job = calculation;
  // A job without a log mutex or document leaves the earlier job's in place, so settings() can
  // still fall back to that document.
  if (job->logMutex)
    logMutex = job->logMutex;
  if (job->document)
    document = job->document;
  // From here on null pointers are copied too: a job without a task channel must not reach an
  // earlier job's.
  logFilePathMutex = job->logFilePathMutex;
  sharedLogFilePath = job->logFilePath;
  taskMutex = job->taskMutex;
  fileDialogFilter = job->fileDialogFilter;
  fileDialogDirectory = job->fileDialogDirectory;
  taskName = job->taskName;
  taskText = job->taskText;
  taskWaitCondition = job->taskCondition;
  taskDone = job->taskDone;
  sqlErrorText = job->sqlErrorText;
  pauseMutex = job->calculationPauseMutex;
  stopMutex = job->calculationStopMutex;
  // A new job may be answered again after a teardown gave up on an earlier one.
  guiTaskAbandoned = false;
}

void QVornaCalculatorThread::clearSessionRecords() {
  ecgRecords.clear();
  edaRecords.clear();
  partsMissingInSessions.clear();
  skippedParts.clear();
  emptyColumns.clear();
}

void QVornaCalculatorThread::wakeGuiTaskWaiter() {
  if (!taskMutex || !taskWaitCondition)
    return;
  QMutexLocker lock(taskMutex);
  // Set under the mutex postGuiTask holds, so the wake-up cannot slip in before the waiter sleeps;
  // postGuiTask then skips reading an answer.
  guiTaskAbandoned = true;
  taskWaitCondition->wakeAll();
}

void QVornaCalculatorThread::appendLog(const QStringList& lines) {
  if (logMutex && job->logLines) {
    QMutexLocker lock(logMutex);
    *job->logLines << lines;
  }
  // Emitted after the lock's scope has ended, so a directly connected slot can take the log mutex;
  // emitted even when no lines were stored.
  Q_EMIT updateLog(true, false);
}

// A thread without a document reads the defaults: a job is then still framed and logged.
const QVornaData::QVornaDef& QVornaCalculatorThread::settings() const {
  static const QVornaData::QVornaDef defaults;
  // The returned reference lives in the job, so it must not be kept across the next
  // setCalculation.
  if (job && job->settings)
    return *job->settings;
  return document ? document->studyDefinition : defaults;
}

void QVornaCalculatorThread::reportSqlError(const QString& error, const QString& statement) {
  const QString text = sqlErrorReport(QStringLiteral("=== SQL ERROR (Calculator Thread) ==="),
                                      database.get(), error, statement);
  // postGuiTask uses these pointers unchecked; without them the call returns at once and the error
  // is not shown.
  if (!taskMutex || !taskName || !taskWaitCondition || !sqlErrorText)
    return;
  postGuiTask(
      QStringLiteral("SQLError"), [&] { *sqlErrorText = text; }, [] {});
}

} // namespace QVornaDataProcessing
