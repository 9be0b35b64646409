#pragma once
// The analysis worker thread: one per main window, reused for every job and stage. The main
// window copies a job in (setJob, setFileList) and starts it; run() processes one stage of the
// job's files, writes its log lines into the shared list, asks the GUI for dialogs through the
// task channel and ends with exactly one of threadFinished or threadCanceled.

#include "analysis/analysisjob.h"
#include "dialogs/importsignalsselection.h"
#include "shell/applicationsettings.h"
#include "study/qvornadef.h"

#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <functional>
#include <memory>

class QCoreApplication;
class QSqlDatabase;
struct AnalysisJobQueue;

namespace QVornaDockWidgets {
class QVornaLogger;
}
namespace QVornaMainWindow {
class QVornaDoc;
}
namespace vornaData {
class vornaDataSet;
class vornaDataTrace;
} // namespace vornaData
namespace vornaIo {
class vornaString;
}

namespace QVornaDataProcessing {

class QVornaAnalysisThread : public QThread {
  Q_OBJECT

public:
  explicit QVornaAnalysisThread(QObject* parent = nullptr);
  ~QVornaAnalysisThread() override;

  void setJob(const AnalysisJob& job);
  void setFileList(const QStringList& files);

  // Posts one task to the GUI and sleeps until the GUI has answered it (set `taskDone` and woken
  // the worker). `fill` writes the arguments and `read` takes the answer, both under the task
  // mutex, so the GUI never sees a half-written task and no other task overwrites the answer.
  template <class Fill, class Read> void postGuiTask(const QString& name, Fill fill, Read read);
  void postGuiTask(const QString& name);
  // A GUI task that the main window's teardown may abandon: false when it was abandoned.
  bool waitForGuiTask(const QString& name);
  // Teardown: abandons the task a worker waits for and wakes it, so the thread can end.
  void wakeGuiTaskWaiter();
  // Replaces the stage loop when set, for tests that need a thread of their own making (an idle
  // event loop, a wait for the GUI).
  std::function<void(QVornaAnalysisThread&)> work;
  // The thread's own event loop, for such bodies.
  int runEventLoop() { return exec(); }
  // Blocks while the GUI holds the pause; logs the pause once.
  void checkPause();
  // True when the user has pressed stop (the GUI holds the stop mutex).
  bool stopPressed() const;
  // Tells the user, outside batch runs, that a results-database query failed.
  void reportSqlError(const QString& errorText, const QString& statement);
  void writeLogHeader(const QDateTime& start);

  // The results-database connection the engines open; closed at the end of every run.
  static QString databaseConnectionName() { return QStringLiteral("VORNAdbConnection"); }

  int analysisType = QVorna::UnknownAnalysis;
  int dataFormat = QVorna::UnknownDataFormat;
  QString studyFolder;
  // Result viewing: the request the database signal list writes in the GUI thread before it
  // resumes the job; the table and column names are data, quoted as identifiers by the queries.
  QString viewSourceTable;
  QString viewXColumn;
  QString viewYColumn;
  QString viewLinesColumn;
  QString viewPlotsColumn;
  QString viewCommand; // "VIEWRESULTS_SetSourceTable" or "VIEWRESULTS_UpdateData"
  std::unique_ptr<QSqlDatabase> database;
  int stage = 0;
  int lastStage = 0;
  QVornaData::QVornaDef studyDefinition;
  ImportSignalsSelection selection;
  int subjectNumber = 0;
  int sessionNumber = 0;
  bool saveEdited = false;
  QVornaDockWidgets::QVornaLogger* logger = nullptr;
  QMutex* pauseMutex = nullptr;
  QMutex* stopMutex = nullptr;
  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QString* sqlErrorText = nullptr;
  QMutex* taskMutex = nullptr;
  QString* taskName = nullptr;
  QString* taskText = nullptr;
  QString* taskReply = nullptr;
  int* taskAnswer = nullptr;
  QWaitCondition* taskCondition = nullptr;
  bool* taskDone = nullptr;
  QString* fileDialogFilter = nullptr;
  QString* fileDialogDirectory = nullptr;
  ApplicationSettings appSettings;
  QStringList fileList;
  bool interactive = false;
  QStringList* logLines = nullptr;
  QString logPath;
  QString logFolder;
  QString logFileName;
  QString* logFilePath = nullptr;

  // Set by the engines or the GUI's dialog answers; every run clears them.
  bool rWaveDetectionCanceled = false;
  bool pqstDetectionCanceled = false;
  bool ecgFilterCanceled = false;
  bool edaFilterCanceled = false;
  bool edaDecompositionCanceled = false;
  bool edaOptimizationCanceled = false;
  bool erpFilterCanceled = false;
  bool epochsCanceled = false;
  bool aemEditingCanceled = false;
  bool aemEditingFailed = false;
  QString aemErrorText;
  bool ocularCanceled = false;
  // The artefact-parameters choice to calculate with average reference: BDF epoch files then
  // take their ".AEM.AR" editing file.
  bool artefactCalcWithAverageReference = false;
  bool artefactParametersCanceled = false;
  bool icaInterruptRequested = false;

  int splineCacheTags[2] = {0, 0};

  // The main window's job queue and counters, and its document; set once by the main window.
  AnalysisJobQueue* jobQueue = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QCoreApplication* application = nullptr;

Q_SIGNALS:
  void threadCanceled();
  void threadFinished();
  void progress();
  void updateLog();
  void updateLogFilePath();
  void waitingForGuiTask();

protected:
  void run() override;

  // The steps of one file at stage 0 and the engine of the job's analysis type; each returns an
  // error text, empty on success. The engines of the analysis types come with their own areas.
  virtual QString readData(int fileIndex);
  virtual QString prepareDatabaseSession(bool* previousEditingUsed, int fileIndex);
  virtual QString resampleChannels(int fileIndex);
  virtual QString runEngine(bool* stopRequested, int stageIndex, int fileIndex);
  // The ".t" timing file of a MARKER job that modifies timing definitions, into the document.
  QString readTimingFile(int fileIndex);
  // The steps of readData, run under the document's mutex; each returns an error text and sets
  // *readerFailed when the text is a reader's message.
  QString readSignals(bool* readerFailed);
  QString readChannels(vornaData::vornaDataSet& ds, bool* readerFailed);
  QString readDrimsAverage(vornaData::vornaDataSet& ds, bool* readerFailed);
  // The whole-recording paths; *done when they read the data themselves.
  QString prepareBdf(vornaData::vornaDataSet& ds, bool* readerFailed, bool* done);
  QString prepareEgi(vornaData::vornaDataSet& ds, bool* readerFailed, bool* done);
  QString completeEeg(vornaData::vornaDataSet& ds, int entries, int minimum);
  // Epoch files: the first trial as the data matrix, then the condition and editing files.
  QString readEpochs(vornaData::vornaDataSet& ds, bool* readerFailed);
  QString readTawBlock(vornaData::vornaDataSet& ds, bool* readerFailed);
  // The ".CON" file and the ".AEM" / ".AEM.AR" file of the epoch file into the first data set.
  void readConditionFile(const vornaData::vornaDataSet& ds);
  void readEditingFile(const vornaData::vornaDataSet& ds, bool bdfVariant);
  vornaData::vornaDataSet* currentDataSet() const;
  // File path, name, folder, subject and session number of the data set from a header's path.
  void fileBookkeeping(vornaData::vornaDataSet& ds, const vornaIo::vornaString& path);
  void appendTrace(vornaData::vornaDataSet& ds, std::unique_ptr<vornaData::vornaDataTrace> trace,
                   int entry);
  // One trace per selection entry from the rows of the data set's matrix.
  void rowsToTraces(vornaData::vornaDataSet& ds, double pointCount);
  void useSixSecondWindow();
  // The document's sensor configuration keeps only the sensors the selection reads.
  void shrinkSensorConfig();
  QString RunTOOLS_ReduceAndDecimate(bool* stopRequested, int stageIndex, int fileIndex);

  void appendLog(const QStringList& lines);
  bool batchRunning() const;
  int batchIndex() const;

private:
  bool guiTaskAbandoned = false;  // under the task mutex
  bool bookkeepingLogged = false; // a short file name is told once per read
  void runStage(bool* stopRequested);
  bool anyCancelFlag() const;
  void clearCancelFlags();
  void closeDatabase();
  // Ends a run that an exception interrupted: its lines, the cursor, the connection, the counters.
  void endAfterException(const QStringList& lines);
};

template <class Fill, class Read>
void QVornaAnalysisThread::postGuiTask(const QString& name, Fill fill, Read read) {
  QMutexLocker lock(taskMutex);
  *taskName = name;
  *taskDone = false;
  fill();
  Q_EMIT waitingForGuiTask();
  // A wait may end without a wake; only the GUI's answer (or teardown) ends the task.
  while (!*taskDone && !guiTaskAbandoned)
    taskCondition->wait(taskMutex);
  if (!guiTaskAbandoned)
    read();
}

} // namespace QVornaDataProcessing
