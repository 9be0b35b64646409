#pragma once
// The calculator thread of the calculate dialog: runs one calculation job (input, the steps the
// study definition switches on, the value export) and reports progress, log lines, errors and its
// end by signals; questions and messages go to the GUI thread as named tasks of the main
// window's task channel. One object per dialog, started once per job.

#include "analysis/guitaskchannel.h"
#include "formats/timingset.h"
#include "formats/waveletheader.h"
#include "statistics/calculationjob.h"
#include "statistics/calculatorsessionrecords.h"
#include "statistics/ttest.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <armadillo>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSqlDatabase;
class QTextStream;

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDialogs {
class QVornaCalculateDialog;
}

namespace QVornaDataProcessing {

// The names a values table gives its rows and columns: the sensor groups by their number
// (counted from 1), the intervals by their first and last point.
inline QString valueTableGroupName(qsizetype number) {
  return QStringLiteral("Group") + QString::number(number);
}
// The name the user gave group `number` in the sensor-group dock (`names` in the dock's column
// order); a group without one is numbered as above.
inline QString valueTableGroupName(const QStringList& names, qsizetype number) {
  const QString name = names.value(number - 1).trimmed();
  return name.isEmpty() ? valueTableGroupName(number) : name;
}
inline QString valueTableIntervalName(const vornaData::vornaInterval& interval) {
  return QStringLiteral("Pts") + QString::number(interval.begin) + QLatin1Char('-') +
         QString::number(interval.end);
}

class QVornaCalculatorThread : public QThread {
  Q_OBJECT

public:
  // One step of the dispatch; `body` is null for a step that this build does not carry yet.
  struct CalculationStep {
    QString name;
    void (QVornaCalculatorThread::*body)() = nullptr;
  };

  QVornaCalculatorThread();
  // Neither stops nor waits: the owner ends a run before it destroys the thread.
  ~QVornaCalculatorThread() override;

  // Copies the job and caches its shared pointers; only while no run is active.
  void setCalculation(const CalculationJob& calculation);
  // Empties the ECG and EDA records of a previous run.
  void clearSessionRecords();

  // The log frame of a run.
  void writeLogHeader(const QDateTime& start);
  // Holds the run while another thread keeps the pause mutex; logs the pause once.
  void checkPause();
  // Ends the run silently (a thrown stop text) while another thread holds the stop mutex.
  void checkStop();
  void writeLogEnd();

  // Tells the user that a results-database statement failed and waits until the box is closed.
  void reportSqlError(const QString& error, const QString& statement);

  // The stages of a run.
  void readInputData();
  void runCalculationSteps();
  void exportValues();
  // The one output of the value export: what the job's data-out choice asks for, where its type
  // writes that output. Only a value export writes data sets over or beside its input files (and
  // over them only with the user's consent); the statistics take the selected-values outputs.
  using ValueExport = CalculationOutput;
  ValueExport chosenValueExport() const;
  // The statistic the interval step computes for file data (one: the first set in the order
  // average, median, sum, count, maximum, minimum, std, rmssd, first) by its short name ("avg",
  // "med", "sum", "count", "max", "min", "std", "rmssd", "first"); empty when none is set.
  static QString fileIntervalStatisticName(const std::array<bool, 9>& set);
  // The steps the dispatch runs for the current settings, in order.
  QList<CalculationStep> plannedCalculationSteps() const;

  // The steps of file data built here.
  void calcFileIntervalStatistics();
  // An ANOVA job refused before anything is read (source, design, the values its cells need),
  // and after the input its files checked against the design, each file's cell logged.
  void checkAnovaJob();
  void checkAnovaFiles();
  // A t-test job refused before anything is read (source, the sensor groups and intervals its
  // cells need); after the steps, tTestCells filled from the cell values.
  void checkTTestJob();
  void collectTTestValues();

  // --- Steps on evoked data and their average-file and design-file outputs -------------------
  void baselineCorrectDataSets();
  void calibrateDataSets();
  void lowPassFilterDataSets();
  void highPassFilterDataSets();
  void stopBandFilterDataSets();
  void passBandFilterDataSets();
  void differentiateDataSets();
  // The derivative the settings ask for (1 or 2, logged), 0 for none.
  int chosenDerivativeOrder();
  void calcFileDifferences();
  // The file name of each pair's difference (the pair's two names, minuend first), distinct
  // within the job (clashes numbered, logged).
  QStringList pairDifferenceNames(const QList<QStringList>& pairs);
  void averageDataSets();
  // "subtract condition (.at?) N1 from (.at?) N2 for all files": every input of condition N2
  // minus its partner of condition N1 (the same name otherwise, in the same folder).
  void subtractConditions();
  // "by condition": one average per condition named, of the inputs that carry it.
  void averageConditions(const QStringList& files);
  // The condition a file name carries as a number: the token after its last ".at" (as the
  // design's pairing reads it) where that is a decimal number, -1 for none (s1.at.ar,
  // s1.at2-1.ar).
  static int fileCondition(const QString& fileName);
  // The name with the number of its condition segment replaced by `condition` (empty for a name
  // that carries none).
  static QString withCondition(const QString& fileName, int condition);
  // The conditions a text names, in order and each once: a token names condition N as "N",
  // "atN" or "atN.ext" (with or without a leading dot). Tokens that name none go to *invalid.
  static QList<int> namedConditions(const QString& text, QStringList* invalid);
  // The file name of the average of `files`: "avg-" and the names' character pattern where the
  // names differ only in digits at the same places (a subject code, a condition), else what all
  // names begin and end with, joined by one '#'.
  static QString averageFileName(const QStringList& files);
  // The inputs of a difference or average step: (index into fileMatrices, path) of each
  // selected opened data set, or of each file of the job's list; `what` names them for messages.
  QList<std::pair<qsizetype, QString>> stepInputs(QString* what) const;
  // Saves one difference under `name` in "STATS" with the header of input `input` (`path`);
  // false after logging why it was not written.
  bool saveDifference(const arma::Mat<double>& difference, qsizetype input, const QString& path,
                      const QString& name, qsizetype number);
  // An output asked for that was not written: its reason in red in the log, and told at the
  // end of the run in place of "done.".
  void reportUnwritten(const QString& reason);
  // A log line of plain text in red.
  static QString redLine(const QString& text);
  // Each input of a difference step left without its partner, told as unwritten with the count
  // of the differences the step wrote.
  void reportUnpaired(const QStringList& unpaired, qsizetype written);
  QStringList unwrittenOutputs;
  // Ends the run in place of "done." when an output asked for was not written, with each reason
  // in the log and in one message; false if all were.
  bool endWithUnwrittenOutputs();
  // The message of a run that stopped on `text` after outputs were left out: those follow it.
  QString withUnwrittenOutputs(const QString& text) const;
  // The differences and averages this run wrote into "STATS", told once at its end with the
  // folder they are in: the pointwise ANOVA's maps go to "stats", a name that differs by case.
  qsizetype statisticsFilesWritten = 0;
  void tellStatisticsFolder();
  // The difference and average modes whose files this program does not make: refused before
  // anything is read, each said in red and told.
  void refuseUnbuiltModes();
  // Why a step found no input in `what` (nothing selected, an empty list).
  QString noInputReason() const;
  // Pairwise differences of the step's inputs (1 - 2, 3 - 4, ...).
  void subtractPairs();
  // The chosen reference file less each other input, or each other input less the reference.
  void subtractReference();
  // One average per consecutive block of `size` files, or per position within the blocks.
  void averageBlocks(const QStringList& files, int size, bool byPosition);
  // One average per within cell of the factorial design over its subjects.
  void averageDesignCells(const QStringList& files);
  // Averages each group of files into "STATS" under a name of its own (the averaged names'
  // pattern, numbered with `tag` where two groups or a file of the job share it); `labels` name
  // the groups in the log and in what is told.
  void writeGroupAverages(const QList<QStringList>& groups, const QStringList& labels,
                          const QString& tag);
  void writeProcessedAverageFiles(ValueExport mode);
  void writeFactorialDesignFiles();
  // One zero-phase filter kind ("LowPass" ...) with its stored coefficient texts.
  void filterDataSets(const QString& kind, const QString& name, const QString& numerator,
                      const QString& denominator);
  // The red block of an output that could not be written, with its own second line.
  void logUnwritableOutput(const QString& secondLine);
  // The files an output of the job must not replace: the opened data sets and the job's list
  // (clean paths).
  QSet<QString> jobFilePaths() const;
  // Averages `inputs` into `path` (weighted by trial numbers or not); on failure logs the red
  // block with the merge's own text and returns that text, simplified (none on success).
  std::optional<QString> mergeAverage(const QStringList& inputs, const QString& path,
                                      bool weighted);
  // Where difference and average files go: the study folder's "STATS", made when missing.
  QString statisticsOutputFolder() const;
  // Per wavelet file of the batch, its own header: the frequency axis of its bins.
  std::vector<vornaFileTypes::vornaWaveletHeader> waveletHeaders;
  // --- end of the steps on evoked data ------------------------------------------------------

  // Results-database source: the run's own connection (opened once per run, the reason of a
  // failed open in databaseOpenError), the registered sessions, one session's marker segments,
  // the rows per session and modality, and the steps on those rows.
  bool openResultsDatabase();
  QStringList readRegisteredSessions(QStringList* sessionNumbers, QStringList* files);
  vornaFileTypes::vornaTimingSet readMarkerTable(bool* found, const QString& subject,
                                                 const QString& session);
  void readDatabaseInput();
  // The fit values of a session's EDA analysis of one source channel; false when it has none.
  struct EdaFit {
    double tau1 = 0.0, tau2 = 0.0, dist0 = 0.0;
    QString fitType;
  };
  bool readEdaFit(const QString& subject, const QString& session, const QString& channel,
                  EdaFit* fit);
  // Parts of the last database read that some sessions lack (no rows, no EDA analysis of the
  // chosen channel), with the number of those sessions; the log's end counts them.
  struct PartMissingInSessions {
    QString name;
    QString channel;
    QString lacking; // what those sessions have not: "ECG rows", "EDA analysis"
    qsizetype sessions = 0;
  };
  QList<PartMissingInSessions> partsMissingInSessions;
  // " (the results database holds <part> <what> of "A", "B")", from the table's source channels:
  // a refusal for a channel the database does not hold says which it does.
  QString heldChannelsNote(const QString& table, const QString& part, const QString& what);
  // Where the source channel of a part is chosen, for the refusals that name a channel.
  static QString sourceChannelChoiceNote();
  // Parts (ECG, EDA, startle) of the last database read that found nothing in any session, each
  // with its reason: left out of the export while the others are written; the run's end tells.
  struct SkippedPart {
    QString name;
    QString reason;
  };
  QList<SkippedPart> skippedParts;
  // A column asked for that holds no value (NULL in every row) in sessions that have rows of its
  // part: exported as "nan", as stored, and told once at the log's end (and in the box of parts
  // left out, when there is one); the sessions are named where only some have it empty.
  struct EmptyColumn {
    QString part;   // "ECG", "EDA", "startle"
    QString column; // "EDA_SCL_EF"
    QString channel;
    qsizetype sessions = 0; // the sessions in which it holds no value
    qsizetype withRows = 0; // the sessions with rows of its part
  };
  QList<EmptyColumn> emptyColumns;
  // What the log's end and the box say of an empty column.
  static QString emptyColumnNote(const EmptyColumn& column);
  // For a column that its analysis never fills, where that analysis keeps the signal instead;
  // empty for every other column.
  static QString unfilledColumnNote(const QString& column);
  void calcDatabaseCalibration();
  void calcDatabaseDerivatives();
  void calcDatabaseIntervalValues();
  // The timing file beside a session's data file: its extension (of the file name, not of a
  // folder) replaced by "t", or ".t" appended when it has none.
  static QString timingFilePath(const QString& sessionFile);
  // That timing file as the job looks for it: a relative name lies in the study folder.
  static QString sessionTimingFile(const QString& sessionFile, const QString& studyFolder);
  QString sessionTimingFile(const QString& sessionFile) const;
  // What the sessions' timing files gave.
  struct SessionTiming {
    qsizetype usable = 0;  // sessions with timing data
    qsizetype refused = 0; // files refused, each with its reason in the log
    qsizetype empty = 0;   // files found that hold no segment
    qsizetype missing = 0; // files not found
    QString firstMissing;  // the first of them looked for
  };
  // Ends the job when intervals were asked for and no session had any timing data, saying why.
  void requireSessionTiming(const SessionTiming& timing);
  QString databaseOpenError;

  // Posts one task to the GUI and sleeps until the GUI has answered it. `fill` writes the
  // arguments and `read` takes the answer, both under the task mutex.
  template <class Fill, class Read> void postGuiTask(const QString& name, Fill fill, Read read);
  // Teardown: abandons the task the thread waits for and wakes it, so the thread can end.
  void wakeGuiTaskWaiter();

  // Replaces the run when set, for tests that need a thread of their own making.
  std::function<void(QVornaCalculatorThread&)> work;
  int runEventLoop() { return exec(); }
  // The cluster-level analysis (message and stopped flag out); the run of a cluster-level job.
  std::function<int(QVornaCalculatorThread&, QString* message, bool* stopped)> clusterLevelAnalysis;

  // The text a user's stop ends a run with.
  static QString stopText() { return QStringLiteral("Calculation stopped on user request!"); }
  // The results-database connection of a run; closed at the end of every run.
  static QString databaseConnectionName() {
    // Not the analysis thread's name: both threads may work at the same time.
    return QStringLiteral("VORNAdbConnectionCalculator");
  }

  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QString* sharedLogFilePath = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QString logFilePath;
  QStringList subjects;
  QStringList sessions;
  QStringList sessionFiles;
  std::unique_ptr<CalculationJob> job;
  QVornaDialogs::QVornaCalculateDialog* dialog = nullptr;
  std::unique_ptr<QSqlDatabase> database;
  // Stay with the thread for the statistics thread and the export.
  std::unique_ptr<QList<arma::Mat<double>>> fileMatrices;
  // The sampling rate (Hz) of each of fileMatrices as its input gives it; 0 when unknown. A
  // filter ticked but never designed is designed at it.
  QList<double> fileRates;
  std::unique_ptr<QList<arma::Mat<double>>> cellValues;
  std::unique_ptr<std::vector<std::vector<arma::Mat<float>>>> waveletMatrices;
  // A t-test's values: one cell per sensor group and interval, one value per file.
  QList<QVornaDataProcessing::TTestCell> tTestCells;
  // The names of the files whose values they are, in the values' order (the order of the
  // subject codes where they ordered the files).
  QStringList tTestFileNames;
  arma::Mat<double> cellTable;
  QStringList sensorGroupNames;
  QStringList intervalNames;
  QMutex* taskMutex = nullptr;
  QString* fileDialogFilter = nullptr;
  QString* fileDialogDirectory = nullptr;
  QString* taskName = nullptr;
  QString* taskText = nullptr;
  QWaitCondition* taskWaitCondition = nullptr;
  bool* taskDone = nullptr;
  QString* sqlErrorText = nullptr;
  QMutex* pauseMutex = nullptr;
  QMutex* stopMutex = nullptr;
  QList<EcgSessionRecord> ecgRecords;
  QList<EdaSessionRecord> edaRecords;
  QList<StartleSessionRecord> startleRecords;
  QList<vornaFileTypes::vornaTimingSet> timingSets;

  // Cluster-level analysis (calculation type 3): the neighbourhood, the search, the steps of one
  // pass (qvornacalculatorthread_cluster*.cpp) and the results the GUI thread takes afterwards.
  struct ClusterRecord {
    std::vector<int> pointIndices; // column-major in the mask; runs in ascending run number
    int firstPoint = 0;            // the seed run's first column
    int endPoint = 0;              // just past the seed run's last column
    double mass = 0.0;
    int pointCount = 0;
  };
  struct ClusterPass;
  // Distances (column i: every sensor to sensor i) of positions with three columns.
  static arma::mat sensorDistances(const arma::mat& positions);
  static arma::sp_mat computeSensorNeighbourhood(int* count, arma::mat& neighbours,
                                                 arma::mat& distances, const arma::mat& positions,
                                                 double maxDistance);
  // Connected kept runs (at least nLag points) over the neighbourhood; labels = lowest kept run
  // number; ordered by point count, ties by the lower seed run.
  static std::vector<ClusterRecord> findClusters(arma::mat& labels,
                                                 const arma::Mat<arma::u64>& mask,
                                                 const arma::sp_mat& zeroTemplate,
                                                 const arma::sp_mat& neighbours, int nLag);
  int runClusterLevelAnalysis(QString* message, bool* stopped);
  bool prepareClusterPass(ClusterPass& pass, int r, QString* message);
  bool determineFirstLevelThreshold(ClusterPass& pass, QString* message);
  bool findFirstLevelClusters(ClusterPass& pass, QString* message);
  void saveFirstLevelClusters(ClusterPass& pass);
  bool buildPermutationDistribution(ClusterPass& pass, QString* message, bool* stopped);
  bool processSurvivingClusters(ClusterPass& pass, QString* message);
  void writeClusterReport(ClusterPass& pass);
  void handOverClusterResults(const ClusterPass& pass);
  void showClusterMessage(const QString& text, QString* message);
  // Set by a pass with survivors, taken by the dialog when the thread has finished.
  arma::mat clusterSumMatrix;
  arma::mat clusterGroupMatrix;
  bool clusterResultsReady = false;
  // The time-zero point, counted from 1 as the navigator's trigger point, which is taken without
  // it (tests set it).
  std::optional<int> clusterTriggerPoint;
  int clusterWorkers = 0; // permutation readers; 0: one per usable processor

Q_SIGNALS:
  void threadFinished();
  void threadError(QString message);
  void progress();
  void updateLog(bool decodeHtml, bool breakLines);
  void updateLogFilePath();
  void textFileWritten();
  void rTextFileWritten();
  void waitingForGuiTask();

protected:
  void run() override;

private:
  // Appends lines to the job's log under the log mutex, then emits updateLog(true, false).
  void appendLog(const QStringList& lines);
  // The study definition the steps read, in place.
  const QVornaData::QVornaDef& settings() const;
  // Whether the evoked data are the job's file list: the batch's files or the chosen folder's,
  // which the dialog hands over alike.
  static bool readsFileList(const QVornaData::QVornaDef& d) {
    return d.CALCULATE_DataInERPERFDatasetsInBatch || d.CALCULATE_DataInERPERFFilesInFolder;
  }
  // The stages of a run between the log header and the end (the guarded part).
  void runGuarded();
  // The job's design order checked against its inputs; the file list put into that order.
  void applyDesignOrder();
  // The opened data set that takes the design's place `place` (the place itself without an
  // order).
  qsizetype openedDataSetIndex(qsizetype place) const;
  // The name (last path component) of the input at the design's place `place`; empty where
  // there is none.
  QString inputFileName(qsizetype place) const;
  void readOpenedDataSets();
  void readAverageFiles();
  void readWaveletFiles();
  void writeResultsTextFile();
  // The tables of the results text file; each returns the number of rows it wrote.
  qsizetype writeDatabaseValuesTable(QTextStream& out);
  qsizetype writeDatabaseSamplesTable(QTextStream& out);
  qsizetype writeFileValuesTable(QTextStream& out);
  // The file name of data set `index` of a file job, for the export and for messages.
  QString fileDataSetName(qsizetype index) const;
  // Every interval and sensor group the reduction will use fits every data set (else throws).
  void checkIntervalsAndGroupsFit() const;
  // Logs the red block of an output file that cannot be opened.
  void logUnwritableFile();

  bool guiTaskAbandoned = false; // under the task mutex
  // A step ended the job without a result and has said why (no export, no log end follows).
  bool endedWithoutResult = false;
};

template <class Fill, class Read>
void QVornaCalculatorThread::postGuiTask(const QString& name, Fill fill, Read read) {
  QMutexLocker lock(taskMutex);
  *taskName = name;
  if (taskDone)
    *taskDone = false;
  fill();
  Q_EMIT waitingForGuiTask();
  waitForGuiTaskAnswer(taskMutex, taskWaitCondition, taskDone, &guiTaskAbandoned);
  if (!guiTaskAbandoned)
    read();
}

} // namespace QVornaDataProcessing
