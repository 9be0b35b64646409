// Analysis thread: job hand-over, the GUI-task hand-shake, pause and stop checkpoints, SQL error
// reports and the analysis log header.
#include "analysis/qvornaanalysisthread.h"

#include "analysis/analysisjobqueue.h"
#include "analysis/sqlerrorreport.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSysInfo>
#include <QtNetwork/QHostInfo>
#include <QtSql/QSqlDatabase>

namespace QVornaDataProcessing {

// The application pointer is taken once here, so it stays null if the thread object is built
// before the application object.
QVornaAnalysisThread::QVornaAnalysisThread(QObject* parent)
    : QThread(parent), application(QCoreApplication::instance()) {}

// Neither stops nor waits: the main window ends the run before it destroys the thread.
QVornaAnalysisThread::~QVornaAnalysisThread() = default;

// Settings are copied, but the mutexes, the wait condition and the text and log pointers stay
// shared with the job's owner and must outlive the run. No lock guards these assignments, so call
// this only while the thread is not running.
void QVornaAnalysisThread::setJob(const AnalysisJob& job) {
  analysisType = job.analysisType;
  dataFormat = job.dataFormat;
  stage = job.currentStage;
  lastStage = job.lastStage;
  studyFolder = job.studyFolder;
  studyDefinition = job.studyDefinition;
  appSettings = job.appSettings;
  selection = job.importSelection;
  graphicsView = job.graphicsView;
  logger = job.logger;
  pauseMutex = job.pauseMutex;
  stopMutex = job.stopMutex;
  logMutex = job.logMutex;
  logFilePathMutex = job.logFilePathMutex;
  sqlErrorText = job.sqlErrorText;
  taskMutex = job.taskMutex;
  taskName = job.taskName;
  taskText = job.taskText;
  taskReply = job.taskReply;
  taskAnswer = job.taskAnswer;
  resumeChoice = job.resumeChoice;
  taskCondition = job.taskCondition;
  taskDone = job.taskDone;
  fileDialogFilter = job.fileDialogFilter;
  fileDialogDirectory = job.fileDialogDirectory;
  logLines = job.logLines;
  logFilePath = job.logFilePath;
  interactive = job.interactive;
  saveEdited = job.saveEdited;
  undoneStage = job.undoneStage;
}

void QVornaAnalysisThread::setFileList(const QStringList& files) { fileList = files; }

void QVornaAnalysisThread::postGuiTask(const QString& name) {
  // Empty callbacks suit a task without arguments or answer; the call still sleeps until the GUI
  // has replied.
  postGuiTask(
      name, [] {}, [] {});
}

bool QVornaAnalysisThread::waitForGuiTask(const QString& name) {
  postGuiTask(name);
  // Locked only after the post has returned, because the post takes this same mutex itself.
  QMutexLocker lock(taskMutex);
  return !guiTaskAbandoned;
}

void QVornaAnalysisThread::wakeGuiTaskWaiter() {
  // Before the first job there is neither a mutex nor a condition to wake.
  if (!taskMutex)
    return;
  QMutexLocker lock(taskMutex);
  // Set under the mutex and before the wake, so the woken worker sees it and skips reading an
  // answer that never came.
  guiTaskAbandoned = true;
  taskCondition->wakeAll();
}

void QVornaAnalysisThread::appendLog(const QStringList& lines) {
  {
    // The inner scope frees the log mutex before updateLog is emitted, so a directly connected
    // slot can lock it.
    QMutexLocker lock(logMutex);
    *logLines << lines;
  }
  // The last line with content wins: "---" has 3 dashes in 3 characters and is skipped, "a-b" has
  // 1 in 3 and is kept.
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty() && line.count(QLatin1Char('-')) != line.size())
      lastLogLine = line;
  Q_EMIT updateLog();
}

bool QVornaAnalysisThread::batchRunning() const {
  if (!jobQueue)
    return false;
  QMutexLocker lock(&jobQueue->mutex);
  return jobQueue->batchRunning;
}

int QVornaAnalysisThread::batchIndex() const {
  if (!jobQueue)
    return 0;
  QMutexLocker lock(&jobQueue->mutex);
  return jobQueue->batchIndex;
}

// A thread without the GUI's pause or stop mutex (no job handed over yet, or a test's own
// thread) can be neither paused nor stopped.
void QVornaAnalysisThread::checkPause() {
  waitWhilePaused(pauseMutex, [this] { appendLog({tr("analysis paused... \n")}); });
}

bool QVornaAnalysisThread::stopPressed() const {
  if (!stopMutex)
    return false;
  // The attempt never blocks: failure means the mutex is held, which is the stop signal.
  if (!stopMutex->tryLock())
    return true;
  // Released at once, or the GUI could not take it to signal a stop and the next test here would
  // fail on our own lock.
  stopMutex->unlock();
  return false;
}

void QVornaAnalysisThread::reportSqlError(const QString& errorText, const QString& statement) {
  const QString text =
      sqlErrorReport(QStringLiteral("=== SQL ERROR ==="), database.get(), errorText, statement);
  // A batch run returns before the dialog, so it does not sleep waiting for a user.
  if (batchRunning())
    return;
  refusalShown = true;
  // Capturing the local text by reference works because the post runs the callback before it
  // returns.
  postGuiTask(
      QStringLiteral("SQLError"), [&] { *sqlErrorText = text; }, [] {});
}

// At stage 0 a batch's first file (index 0) gets the full header and a later one only a separator;
// later stages write nothing.
void QVornaAnalysisThread::writeLogHeader(const QDateTime& start) {
  const bool batch = batchRunning();
  if (batch && batchIndex() > 0 && stage == 0) {
    QStringList dots;
    // 37 dashes joined by 36 spaces make 73 characters, as wide as the solid rule of the full
    // header.
    for (int i = 0; i < 37; ++i)
      dots << QStringLiteral("-");
    appendLog({dots.join(QLatin1Char(' '))});
    return;
  }
  if (stage != 0)
    return;
  const QStringList types = analysisTypeNames();
  const QStringList formats = dataFormatNames();
  QStringList lines;
  lines << QString(73, QLatin1Char('-'));
  lines << start.toString(QStringLiteral("<b> dd.MM.yyyy, hh:mm:ss</b>, ")) +
               tr("  VORNA (Qt version) 2.1 ") + types.value(analysisType) +
               (batch ? tr(" batch processing log:") : tr(" analysis log:"));
  QString source;
  if (analysisType == QVorna::VIEWRESULTS)
    source =
        tr("loading signals from a ") + studyDefinition.RESULTS_Sql_Driver + tr(" database on a ");
  else
    source = tr("using ") + formats.value(dataFormat) + tr(" datafiles on a ");
  // The word size is that of the running build: a 32-bit build on a 64-bit system logs 32.
  source +=
      QString::number(QSysInfo::WordSize) + tr("-bit ") +
      (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? tr("little endian ") : tr("big endian ")) +
      tr("host (") + QHostInfo::localHostName() + tr(") running ") + QSysInfo::prettyProductName();
  lines << source;
  appendLog(lines);
}

void QVornaAnalysisThread::closeDatabase() {
  if (database) {
    // The connection object must go before its name is removed, as Qt warns about a connection
    // still in use otherwise.
    database.reset();
    QSqlDatabase::removeDatabase(databaseConnectionName());
  } else if (QSqlDatabase::contains(databaseConnectionName())) {
    QSqlDatabase::removeDatabase(databaseConnectionName());
  }
}

void QVornaAnalysisThread::setResultsSaved(bool saved) {
  if (document)
    document->resultsSaved = saved;
}

} // namespace QVornaDataProcessing
