#pragma once
// The statistics thread's driver: one object per statistics request, created, filled and run in
// the statistics thread. Its engines are the program's own repeated-measures ANOVA (one table, or
// whole sensors x time-points maps) and the pointwise ANOVA with permutation series and result
// files. Every ANOVA quantity is an nRows x nColumns matrix, one value per data point.

#include "dialogs/calculate/factorialdesign.h"
#include "matrix/matrixtypes.h"
#include "statistics/anovaresulttable.h"
#include "statistics/ttest.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QAbstractSocket>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationSettings;
class QMutex;
class QProcess;
class QTcpSocket;
class QThread;
class QWaitCondition;

namespace QVornaData {
class QVornaDef;
}

namespace QVornaMainWindow {
class QVornaMain;
class QVornaDoc;
} // namespace QVornaMainWindow

namespace QVornaRServe {
class RSession;
class Rconnection;
class RserveSession;
struct ServedBy;
} // namespace QVornaRServe
namespace QVornaDialogs {
class QVornaStatsDialog;
}
namespace QVornaDockWidgets {
class QVornaLogger;
}

namespace QVornaDataProcessing {

// One factor of the ANOVA's model.
struct AnovaFactor {
  QString name;
  int nLevels = -1;
  QStringList levelNames;
  std::vector<int> subjectGroups; // between factors: the level of every subject, in subject order
  int kind = 4;                   // kept for the result readers; the ANOVA never reads it
};

// Slots of one effect's statistics vector (nine matrices, slot 0 unused).
enum EffectStatistic {
  SS = 1,
  Df = 2,
  MS = 3,
  ErrorSS = 4,
  ErrorDf = 5,
  ErrorMS = 6,
  F = 7,
  P = 8
};
inline constexpr int kEffectStatisticSlots = 9;

// [effect order - 1][effect][slot]; effects of one order in the lexicographic order of their
// factor numbers.
using EffectStatisticsList = std::vector<std::vector<std::vector<arma::Mat<double>>>>;
// [order - 1][effect][slot][frequency bin]
using FrequencyEffectStatisticsList =
    std::vector<std::vector<std::vector<std::vector<arma::Mat<double>>>>>;

class QVornaRThreadDriver : public QObject {
  Q_OBJECT

public:
  explicit QVornaRThreadDriver(QObject* parent = nullptr);
  ~QVornaRThreadDriver() override;

  // The whole request: the pointwise ANOVA when the design asks for all sensors and time points,
  // otherwise one ANOVA table. Reports through the log, the GUI-task channel and the signals.
  void run();
  bool runSingleANOVA(QString* message, bool* canceled);

  // The repeated-measures ANOVA on cellMatrices. withPermutations 0 with permutationIndex -1: one
  // analysis; 1 with 0: the observed run of a permutation series (the cell order becomes the
  // identity); 1 with k >= 1: permutation k (the cell order is shuffled further and the cells
  // reassigned; the factor model of the last set-up run is kept). False with a text in *message
  // when the design or data cannot be analysed. P (slot 8) is left NaN on permutation runs unless
  // the design saves p files.
  bool calcRepeatedMeasuresANOVA(QString* message, bool* canceled, int withPermutations,
                                 int permutationIndex);
  // Appends the effects of one order (1 .. nFactors, ascending from 1) to the effect bookkeeping,
  // effectStatistics and effectFactorNumbers.
  void calcEffectSumsOfSquares(int order);

  // Permutation series on several threads. The driver thread draws the orders in sequence with
  // shufflePermutationIndices (the same orders a one-thread series draws) and hands a copy of each
  // to a worker, which computes the run with computePermutationRun into its own statistics.
  // computePermutationRun reads only the factor model and effect bookkeeping of the last set-up
  // run and the given cells: several threads may call it at once while the driver thread waits.
  // With the design's "permute only conditions within subjects" each subject's entries are drawn
  // anew among its own within cells (withinSubjectExchange of a uniform index), else the whole
  // order is shuffled further.
  void shufflePermutationIndices();
  // Exchanges of conditions within subjects: every subject's cell matrices permuted among its
  // own within cells, the subject (and so its between group) kept. There are
  // (nWithinCells!)^nSubjects, the identity included; the count is exact up to `cap` and cap + 1
  // beyond it. Exchange `index` (0 .. count - 1, 0 the identity) is the cell order whose entry
  // w x nSubjects + s is subject s's cell matrix of within cell pi_s(w), where pi_s is the
  // (index / (nWithinCells!)^s mod nWithinCells!)-th permutation of the cells in lexicographic
  // order.
  static std::int64_t withinSubjectExchangeCount(int subjects, int withinCells, std::int64_t cap);
  static std::vector<int> withinSubjectExchange(std::int64_t index, int subjects, int withinCells);
  // The runs of the design's permutation series: the observed run and the permutations, as many
  // as asked, or, when the within-subject exchanges are no more than that, each of them once.
  struct PermutationSeriesPlan {
    int runs = 1;
    bool withinSubjects = false;
    bool enumerated = false;    // every exchange once: run k is exchange k
    std::int64_t exchanges = 0; // within subjects: their number, up to the runs asked + 1
  };
  PermutationSeriesPlan permutationSeriesPlan() const;
  // The request's lines on a series: the permutation type, the exchanges when every one is run,
  // and the runs ("N runs: the observed data and N - 1 permutations").
  QStringList permutationSeriesHeader() const;
  // "N runs: the observed data and N - 1 permutations" ("1 run: the observed data alone").
  static QString runsText(int runs);
  // With writtenSlotsOnly the statistics may hold only what the result files read: Df,
  // ErrorDf, F and, with withPValues, P; the other slots may be left empty.
  void computePermutationRun(const QList<arma::Mat<double>>& cells, const std::vector<int>& order,
                             bool withPValues, EffectStatisticsList* statistics,
                             bool writtenSlotsOnly = false) const;
  // The same for wavelet data: frequency bin `bin` of frequencyCellData. Designs of two-level
  // within factors read the floats; others convert the bin's cells into *scratch first.
  void computeFrequencyPermutationRun(int bin, const std::vector<int>& order, bool withPValues,
                                      EffectStatisticsList* statistics,
                                      QList<arma::Mat<double>>* scratch,
                                      bool writtenSlotsOnly = false) const;
  // The unbiased draw behind the shuffle: uniform in 0 .. bound - 1 (bound 1 .. 2^30) from the
  // calling thread's 15-bit generator, two draws per value above 2^15.
  static int uniformIndex(int bound);

  // The pointwise ANOVA over all data points, with its permutation series and result files.
  bool runPointwiseANOVA(QString* message, bool* canceled);
  // Blocks while the GUI holds the pause mutex; logs the pause once.
  void checkPause();
  // Wavelet data: one frequency bin of frequencyCellData into cellMatrices, and a copy of the
  // bin's effectStatistics into frequencyEffectStatistics.
  void loadFrequencyData(int bin);
  void storeFrequencyResults(int bin);
  // Result files of one run (statistics maps, then cell averages); false with *message set when a
  // folder or file could not be written.
  bool writePointwiseAverageResults(bool permutationRun, int permutation, bool writeCellAverages,
                                    bool writePMaps, QString* message);
  bool writePointwiseWaveletResults(bool permutationRun, int permutation, bool writeCellAverages,
                                    bool writePMaps, QString* message);

  // Appends lines to logLines under logMutex, then emits updateLog.
  void appendLog(const QStringList& lines, bool htmlDecode, bool breakLines);
  // The GUI-task hand-shake: posts `name` and sleeps until the GUI has done the task.
  void runGuiTask(const QString& name);

  // Set before run from the thread and its task.
  std::unique_ptr<FactorialDesign> design;
  QList<arma::Mat<double>> cellMatrices; // cell w x nSubjects + s: subject s in within cell w
  // Wavelet data: per design cell (same order), per frequency bin, one matrix of the cell shape.
  std::vector<std::vector<arma::Mat<float>>> frequencyCellData;
  QMutex* logMutex = nullptr;
  QStringList* logLines = nullptr;
  QMutex* calculationPauseMutex = nullptr;
  QMutex* anovaStopMutex = nullptr;
  QMutex* taskMutex = nullptr;
  QString* taskName = nullptr;
  QWaitCondition* taskWaitCondition = nullptr;
  bool* taskDone = nullptr; // set by the GUI when it has answered; guards against early wakes
  QVornaMainWindow::QVornaDoc* document = nullptr;
  // The request's settings (see RTask); null: the document's study definition.
  std::shared_ptr<const QVornaData::QVornaDef> settings;
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
  // Seed of the permutation shuffle: set it before a series to repeat one (tests); otherwise
  // the first shuffle of the request takes it from the clock. The seed is logged.
  std::optional<std::uint32_t> permutationSeed;

  // Factor model and data layout, rebuilt by every set-up run.
  QList<AnovaFactor> withinFactors;
  QList<AnovaFactor> betweenFactors;
  arma::Mat<double> withinDesign;  // nWithinFactors x within cells: level of factor k in cell j
  arma::Mat<double> betweenDesign; // between cells x nBetweenFactors
  arma::Mat<double> subjectLevels; // nSubjects x nBetweenFactors, levels from 1
  std::vector<std::vector<int>> betweenCellSubjects; // per row of betweenDesign, ascending
  std::vector<int> permutationIndices;               // cell order of a permutation series
  int nWithinFactors = 0;
  int nBetweenFactors = 0;
  int nSubjects = 0;
  int nWithinCells = 0;
  int nFactors = 0;
  int nRows = 0;
  int nColumns = 0;
  bool betweenOnlyDesign = false;
  bool withinOnlyDesign = false;
  bool mixedDesign = false;
  // [nRows][nColumns][nSubjects][nWithinCells], first index fastest.
  std::unique_ptr<boost::multi_array<double, 4>> cellArray;
  std::unique_ptr<boost::multi_array<double, 3>> withinCellTotals; // [nRows][nColumns][cells]
  std::unique_ptr<boost::multi_array<double, 3>> subjectTotals;    // [nRows][nColumns][subjects]
  arma::Mat<double> grandTotal;
  arma::Mat<double> correctionTerm; // grandTotal^2 / (nSubjects x nWithinCells)
  arma::Mat<double> subjectSS;      // between designs: left as the between-subject error SS

  // Effect bookkeeping, per order [order - 1] and effect.
  std::vector<arma::Mat<double>> effectCombinations; // one effect per row, factor numbers
  std::vector<std::vector<arma::Mat<double>>> effectWithinDesign;
  std::vector<std::vector<arma::Mat<double>>> effectBetweenCells;
  std::vector<std::vector<arma::Mat<double>>> effectSubjectLevels;
  std::vector<std::vector<std::vector<std::vector<int>>>> effectCellSubjects;
  // Cell codes: mixed-radix indices of the level lists (within levels first), so their order is
  // the lexicographic order of the levels whatever the level counts.
  std::vector<std::vector<arma::Mat<double>>> effectCellCodes;
  std::vector<std::vector<arma::Col<double>>> effectCellCodeList;
  std::vector<std::vector<bool>> effectIsBetween;
  std::vector<std::vector<bool>> effectIsWithin;
  std::vector<std::vector<bool>> effectIsMixed;
  std::vector<std::vector<double>> effectSubjectCount;
  std::vector<std::vector<double>> effectWithinCellCount;
  std::vector<std::vector<double>> effectWithinLevelCount;
  std::vector<std::vector<double>> effectBetweenLevelCount;
  std::vector<std::vector<double>> effectCellCount;
  std::vector<std::vector<double>> effectDf;
  std::vector<std::vector<double>> errorDf;

  // Results of the last ANOVA call.
  EffectStatisticsList effectStatistics;
  // [order - 1][effect]: nine columns, the first holding the effect's factor numbers ascending.
  std::vector<std::vector<std::vector<arma::Col<double>>>> effectFactorNumbers;

  // Wavelet runs: every bin's statistics of the current run, and the number of bins.
  FrequencyEffectStatisticsList frequencyEffectStatistics;
  int nFrequencies = 0;
  // The cell order of every frequency bin of the run being written (one entry for averaged
  // data); empty, or an empty entry, for the identity. The cell averages read the cells so.
  std::vector<std::vector<int>> runPermutationIndices;
  // Worker threads of a permutation series; 0 for one per core.
  int permutationThreads = 0;
  // Runs of the last pointwise request whose files are written (the observed run included).
  int pointwiseRunsWritten = 0;
  // Designs of two-level within factors only are analysed by their contrasts (the same
  // statistics up to rounding, several times faster); false keeps them on the general path.
  // Read by the set-up run.
  bool useContrastPath = true;

Q_SIGNALS:
  void progress();
  // The permutations of a t-test done so far, out of the design's NPermutations: sent on each
  // percent (and at the last), not per permutation, which would flood the GUI thread's queue.
  void permutationProgress(int done);
  // A pointwise series makes fewer runs than asked (every exchange within subjects once): the
  // progress counts to this many.
  void permutationRunsPlanned(int runs);
  void updateLog(bool htmlDecode, bool breakLines);
  void waitingForGuiTask();
  void anovaFinished();
  void anovaCanceled();
  // A pointwise series ended with all its runs written: what it made and where, for a box.
  void pointwiseSeriesEnded(const QString& text);
  void threadError(const QString& text);
  // The request's end, its backend and its messages (the statistics thread wires these).
  void updateLogFilePath();
  void newThreadMessage(const QString& message);
  void statsDialogTaskFinished(const QString& taskType);

public:
  // Starts the backend the design names and sets engineStarted when it is ready; the program's
  // own engines need nothing started.
  void startREngine();
  // Ends the backend; nothing for the program's own engines.
  void endVornaREngine();
  bool engineStarted = false;
  // The t-tests (calculation types 7 and 8): the request's type, the t-test page's type and
  // number of subjects, and the calculator's values, one cell per sensor group and interval. The
  // request runs on the program's own engine whatever backend the design names, and appends its
  // document to the design's ResultFile; returns whether it ended finished.
  int calculationType = 0;
  TTestKind tTestKind = TTestKind::OneSample;
  int tTestSubjects = 0;
  QList<TTestCell> tTestCells;
  QStringList tTestFileNames; // the files of the cells' values, in their order
  bool isTTestRequest() const { return calculationType == 7 || calculationType == 8; }
  bool runTTestWithDocument(QString* message, bool* canceled);
  // The single ANOVA of a request with its result document appended to the design's ResultFile;
  // a document that cannot be written is logged and ends the request canceled. Returns whether
  // the request ended finished.
  bool runSingleANOVAWithDocument(QString* message, bool* canceled);
  QString utilFolder; // the resource folder whose "Styles/Windows.css" styles the document
  // Holds while the statistics dialog may still ask for work: ended by the statistics thread's
  // exit(0). Test hook: when set, called instead of running the loop.
  std::function<void()> serveStatsDialog;
  // Set while the request serves the statistics dialog (its work is done); null: not told.
  std::atomic<bool>* servingStatsDialog = nullptr;
  // The R session of an R backend: set by its start-up (the Rserve connection) or by the engine
  // program (its embedded R); not owned. The ANOVA script and the graph commands run on it.
  QVornaRServe::RSession* rSession = nullptr;

  // The Rserve backend: its connection and session (from the start-up to endVornaREngine), the
  // process running the configured start command, the package check's verdict, the server's
  // port (127.0.0.1), and the settings whose start command is run (null: the main window's;
  // with neither, no command).
  std::unique_ptr<QVornaRServe::Rconnection> rConnection;
  std::unique_ptr<QVornaRServe::RserveSession> rserveSession;
  std::unique_ptr<QProcess> rserveProcess;
  bool missingRPackage = false;
  int rservePort = 6311;
  const ApplicationSettings* rserveSettings = nullptr;
  // The server this request's start command started (none when one was running already, which
  // is left alone): shut down when the backend ends or the driver goes.
  std::unique_ptr<QVornaRServe::ServedBy> startedRserve;

private:
  // The end of a request after its result document's write: a document that could not be
  // written is said once, in red in the log (the message cleared), and ends the request
  // canceled, since a finished one would show the previous run's document as this one's; else
  // the request ends finished. Returns whether it ended finished.
  bool endWithResultDocument(bool written, const QString& writeError, QString* message);

  void startRserveEngine();
  void endRserveEngine();
  // Whether the command could be run (it may still have started nothing).
  bool runRserveStartCommand(const ApplicationSettings* appSettings);
  // Shuts down startedRserve over rConnection (then closed), signals it if it does not end;
  // `log`: say in the log when it could not be stopped.
  void stopStartedRserve(bool log);

  // The statistics dialog's R tasks, run while the thread serves the dialog: "RGraph" over
  // Rserve is evaluated statement by statement, reported "RGraphReady" when all went through.
public Q_SLOTS:
  void OnNewStatsDialogTask(QStringList cmdList, QString taskType);

private:
  // The statistics dialog's R requests to this driver and its clipboard answer, made by both R
  // backends' start-ups and undone by their ends.
  void connectStatsDialog();
  void disconnectStatsDialog();
  QList<QMetaObject::Connection> statsDialogWires;

  struct RunPlan;
  void buildRunPlan();
  // writtenSlotsOnly: a run whose SS, MS, ErrorSS and ErrorMS are dropped unread (the general
  // path computes them anyway: the error terms need them).
  void computeRun(const std::vector<const double*>& planes, bool withPValues, bool writtenSlotsOnly,
                  EffectStatisticsList* statistics, arma::Mat<double>* subjectSSOut,
                  arma::Mat<double>* grandTotalOut, boost::multi_array<double, 3>* cellTotalsOut,
                  boost::multi_array<double, 3>* subjectTotalsOut) const;
  template <typename T>
  void computeContrastRun(const std::vector<const T*>& planes, bool withPValues,
                          bool writtenSlotsOnly, EffectStatisticsList* statistics,
                          arma::Mat<double>* subjectSSOut, arma::Mat<double>* grandTotalOut,
                          boost::multi_array<double, 3>* cellTotalsOut,
                          boost::multi_array<double, 3>* subjectTotalsOut) const;
  bool wantsPValues(int withPermutations, int permutationIndex) const;

  // What computeRun needs of the bookkeeping, built once per set-up run.
  std::unique_ptr<RunPlan> runPlan;
  bool permutationSeeded = false; // the shuffle is seeded once per request

  // Batches of permutation runs: orders[r] into *statistics[r], the slots a run for the result
  // files holds (as computePermutationRun with writtenSlotsOnly; Df and ErrorDf one value each).
  // Designs on the contrast path gather each chunk of the data once for the whole batch; others
  // compute run by run. Every run's maps equal those of a run computed alone.
public:
  void computePermutationRuns(const QList<arma::Mat<double>>& cells,
                              const std::vector<const std::vector<int>*>& orders, bool withPValues,
                              const std::vector<EffectStatisticsList*>& statistics) const;
  void computeFrequencyPermutationRuns(int bin, const std::vector<const std::vector<int>*>& orders,
                                       bool withPValues,
                                       const std::vector<EffectStatisticsList*>& statistics,
                                       QList<arma::Mat<double>>* scratch) const;

private:
  template <typename T>
  void computeContrastRuns(const std::vector<const T*>& cells,
                           const std::vector<const std::vector<int>*>& orders, bool withPValues,
                           const std::vector<EffectStatisticsList*>& statistics) const;

  // The R backends' single ANOVA: the script and its read-back on rSession, and the engine
  // program that hosts R for "embeddedR", reached over a local connection.
public:
  // The design's ANOVA in R: the statements run on rSession, the kept ones become the command
  // history (log, ".Rhistory" beside the design file, rCommandHistory), the tables are read back
  // into anovaResultTables. False with *errorMessage set at the first failure; a factor name that
  // is no syntactic R name fails before anything is sent.
  bool runANOVAInR(QString* errorMessage);
  // Header, script and result document: what "RviaRserve" and the engine program both do. False
  // only when the document could not be written (logged; *message cleared).
  bool runANOVAInRWithDocument(QString* message);
  // runSingleANOVA for the two R backends.
  bool runSingleANOVAOnRBackend(QString* message, bool* canceled);
  // The engine part of OnNewStatsDialogTask: the commands joined with one blank, no line end,
  // sent only while the engine is connected.
  void sendEngineCommands(const QStringList& commands);
  QList<AnovaResultTable> anovaResultTables;
  QStringList rCommandHistory; // kept statements of the last script run
  std::unique_ptr<QTcpSocket> engineSocket;
  std::unique_ptr<QProcess> engineProcess;
  quint16 enginePort = 2899;
  // Empty: "qvornarengine" in the program's folder.
  QString engineProgram;
  int engineProgress = 0;
  bool copyRCodePending = false;
  QString htmlLogPath;
  QString lastEngineReply;
  QString sentEngineCommands; // the dialog's R code last sent, for the log of R's refusal
  QString studyFolder;
  QMutex* logFilePathMutex = nullptr;
  QString* logFilePath = nullptr;
  QVornaDockWidgets::QVornaLogger* logDock = nullptr;
  QVornaDialogs::QVornaStatsDialog* statsDialog = nullptr;
  QThread* statisticsThread = nullptr; // the thread whose loop a socket error ends

public Q_SLOTS:
  void OnREngineMessage();
  void OnSocketError(QAbstractSocket::SocketError socketError);
  void OnSignalCopyRCode();

Q_SIGNALS:
  void clipBoardRCommands(const QString& text);

private:
  void startEngineProgram();
  void endEngineProgram();
  bool runSingleANOVAInEngine(QString* message);
  QList<QMetaObject::Connection> engineWires;
};

} // namespace QVornaDataProcessing
