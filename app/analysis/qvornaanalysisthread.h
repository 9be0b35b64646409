#pragma once
// The analysis worker thread: one per main window, reused for every job and stage. The main
// window copies a job in (setJob, setFileList) and starts it; run() processes one stage of the
// job's files, writes its log lines into the shared list, asks the GUI for dialogs through the
// task channel and ends with exactly one of threadFinished or threadCanceled.

#include "analysis/analysisjob.h"
#include "analysis/guitaskchannel.h"
#include "analysis/icaoptions.h"
#include "analysis/resultviewstate.h"
#include "analysis/startletrialtag.h"
#include "dialogs/artefactparametersreply.h"
#include "dialogs/batchoptionsreply.h"
#include "dialogs/edadecompositionreply.h"
#include "dialogs/edaoptimizationreply.h"
#include "dialogs/epochsreply.h"
#include "dialogs/importsignalsselection.h"
#include "dialogs/ocularreply.h"
#include "dialogs/pqstwavedetectionreply.h"
#include "dialogs/qvornafilterset.h"
#include "dialogs/rwavedetectionreply.h"
#include "shell/applicationsettings.h"
#include "study/qvornadef.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <armadillo>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCoreApplication;
class QSqlDatabase;
struct AnalysisJobQueue;

namespace QVornaDockWidgets {
class QVornaLogger;
}
namespace QVornaMainWindow {
class QVornaDoc;
class QVornaGraphicsView;
} // namespace QVornaMainWindow
namespace vornaData {
class vornaDataSet;
class vornaDataTrace;
class vornaNamedIntervalF;
} // namespace vornaData
namespace vornaIo {
class vornaString;
class vornaStringList;
} // namespace vornaIo
namespace vornaFileTypes {
struct vornaBiosemiHeader;
class vornaTimingSet;
} // namespace vornaFileTypes
namespace EdaDecomp {
struct EdaDecompDataset;
struct EdaDecompDeconvOptimizeHistory;
} // namespace EdaDecomp

namespace QVornaDataProcessing {

struct RecordingWindow;
class ErpStageOutputs;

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
  // event loop, a wait for the GUI); an exception it throws ends the run as an engine's does.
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
  std::unique_ptr<QSqlDatabase> database;
  int stage = 0;
  int lastStage = 0;
  QVornaData::QVornaDef studyDefinition;
  ImportSignalsSelection selection;
  int subjectNumber = 0;
  int sessionNumber = 0;
  bool saveEdited = false;
  // The job's stage whose run was undone last, -1 for none (AnalysisJob::undoneStage).
  int undoneStage = -1;
  QVornaDockWidgets::QVornaLogger* logger = nullptr;
  QPointer<QVornaMainWindow::QVornaGraphicsView> graphicsView; // null once it is gone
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

  // Infomax ICA (qvornaanalysisthread_ica.cpp). Returns the weights (ncomps x channels) of
  // `data` (channels x frames); on failure `error` is set and `message` says why, and the
  // outputs hold what the run had reached.
  Matrix_d runica(Matrix_d& sphere, Vector_d& compvars, Vector_d& bias, Vector_d& signs,
                  std::vector<double>& lrates, bool& error, QString& message, Matrix_d data,
                  IcaOptions options);
  // One progress line into the log list, or to the debug output while no job has attached one.
  void logIcaMessage(bool show, const QString& text);
  // Seeds the training's random generator; unset, the clock in seconds does. Tests and the
  // benchmark fix it to reproduce a run.
  std::function<std::uint32_t()> icaSeed;

  // The main window's job queue and counters, and its document; set once by the main window.
  AnalysisJobQueue* jobQueue = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QCoreApplication* application = nullptr;

  // --- Filter auto-configuration, recording times, batch options ------------------------------
  // Designs one low-/high-pass (band-stop/-pass) filter from edges in Hz, ripple and attenuation
  // in dB, and appends it to filterDesigns; false (with a log line) when it cannot be designed.
  // fixedOrder > 0 is the study's fixed order; otherwise an IIR family takes the least order that
  // meets the edges and a FIR one order 250.
  bool autoConfigurePassFilter(QString kind, double sampleRate, double fPass, double fStop,
                               double rPass, double rStop, QString family, int fixedOrder = 0);
  bool autoConfigureBandFilter(QString kind, double sampleRate, arma::Col<double> fPass,
                               arma::Col<double> fStop, double rPass, double rStop, QString family,
                               int fixedOrder = 0);
  // Start and end of the current recording (first data set of the document) as date-times and
  // ISO 8601 texts.
  void readRecordingDateTime(QDateTime& start, QDateTime& end, QString& startText,
                             QString& endText);
  // The seconds from the recording's start to the end of what was read (0 without a rate).
  double recordingSeconds() const;
  // The start of the current recording (*start, what its rows' times count from) and the window
  // of time_abs that holds every row its analysis stores now. Earlier rows are looked for,
  // loaded and deleted by their key alone (rows of earlier versions may lie elsewhere); the
  // window tells only another recording's rows of the same key.
  RecordingWindow readRecordingWindow(QDateTime* start);
  // Seconds from the recording's start to the first sample read (the section of the import
  // selection; 0 for the whole recording): the traces' times count from there.
  double readWindowStart() const;
  // The filter designs the engines filter with (filter dialogs or auto-configuration).
  QList<QVornaFilterSet> filterDesigns;
  void setFilterDesigns(const QList<QVornaFilterSet>& designs, bool canceled);
  // The batch options dialog's choices for the engines of a batch run.
  BatchOptionsReply batchOptions;
  void setBatchOptions(const BatchOptionsReply& reply) { batchOptions = reply; }
  // --- end of filter auto-configuration, recording times, batch options -----------------------

  // --- Filter set-up shared by the engines that filter with the study's filters ----------------
  // What one engine's set-up reads and says.
  struct FilterSetup {
    QString group; // settings group and key prefix: "ERPERF", "ECG", "EDA"
    QStringList
        kinds; // the kinds it may use, in order: "LowPass", "HighPass", "StopBand", "PassBand"
    QString dialogTask;             // the filter dialog's GUI task, e.g. "ECG_ConfigureFilter"
    bool* dialogCanceled = nullptr; // the engine's dialog-canceled flag
    QString autoFailedLog;          // logged when an automatic design fails
    QString autoFailedResult;       // the result text then
    QString autoDoneLog;            // logged when all automatic designs succeeded
  };
  // Fills filterDesigns from the filter dialog, the auto-configuration (designs from the edges at
  // `sampleRate` Hz) or the stored coefficients, as the group's prompt setting says. Prompted,
  // the dialog's hand-over is what runs: a design in it marked "INVALID" asks what to do, and
  // the auto-configuration then designs the kinds the dialog handed over, no others. Returns the
  // result text: empty to go on (the dialog-canceled flag tells a canceled dialog), else the
  // error or "Analysis cancelled by user.".
  QString setUpFilters(const FilterSetup& setup, double sampleRate);
  // Filters the trace's values with every design of filterDesigns in turn (each takes the previous
  // one's output, logged as one "filtering ( ... ) ..." line); false when the user stopped it
  // between designs (what is done so far is kept).
  bool applyFilterDesigns(vornaData::vornaDataTrace* trace, bool* stopRequested);
  // The pause and stop test between the steps of an engine's stage: true (and *stopRequested set)
  // when the user asked to stop. Emits progress.
  bool engineStopPoint(bool* stopRequested);
  // One log line per design that was not used as stored (designed anew at the data's rate).
  void logDesignNotes(const QList<QVornaFilterSet>& designs);
  // --- end of the filter set-up ------------------------------------------------------------------

  // Results database: connection and schema, earlier editing, result viewing, stored series.
  // Opens (registering on first use) the connection of this run and creates what is missing;
  // false when the caller must stop (the cause is already reported).
  bool initResultsDatabase(unsigned type);
  // Opens the connection of this run for result viewing, which only reads: nothing is created
  // (an SQLite file that is missing, a server database that is not there), and an SQLite file
  // is opened read-only. The text that says why it cannot be opened, empty when it is open (an
  // SQL failure is also reported).
  QString openResultsToView();
  // Whether earlier result rows of the recording may be replaced: the user's answer to
  // "AskOverWritePreviousData" (anything but Cancel agrees), or in batch runs, unless
  // askInBatchRuns, the batch option that allows overwriting.
  bool overwriteAgreed(bool askInBatchRuns);
  // The user answered the overwrite question with Cancel in this run: the run ends as canceled,
  // not as failed, and the stored results stay.
  bool overwriteDeclined = false;
  // Whether `rowTable` or `stateTable` holds a row of the recording's subject, session and
  // channel (`key`), whatever its time: what the overwrite of a type with one state row per key
  // replaces. False with the failed statement and its error.
  bool keyHoldsResults(const QString& rowTable, const QString& stateTable, const QVariantList& key,
                       bool* held, QString* statement, QString* error);
  // The first half of an agreed overwrite of such a type, on the save's open transaction, which
  // then inserts the new rows: deletes every row of `key` in `rowTable` and `stateTable`, so that
  // no old row stays beside the new ones. False with the failed statement and its error.
  bool removeStoredResults(const QString& rowTable, const QString& stateTable,
                           const QVariantList& key, QString* statement, QString* error);
  // Reloads the stored editing of the current recording (ECG R waves, EDA series), its key's
  // rows whatever their times; EDA rows count from `startDateTime`, or from their first row when
  // that lies outside the window the texts give. The error text, empty on success.
  QString loadPreviousEditing(int analysisType, QString startText, QString endText,
                              QDateTime startDateTime);
  // Lists the result tables and the first one's columns into resultViewState for the dock.
  QString listResultTables();
  QString runViewResults(bool* stopRequested, int stageIndex, int fileIndex);
  QString runSpectralAnalysis(bool* stopRequested, int stageIndex, int fileIndex);
  ResultViewState resultViewState;
  int* resumeChoice = nullptr;         // the GUI's answer to "AskResumePreviousEditing"
  bool batchLoadEditedRawData = false; // batch option: resume stored EDA editing

  // --- EDA time-constant optimisation -----------------------------------------------------------
  // One deconvolution analysis as the descent sees it: adjusted parameters out (may alias the
  // proposed ones), the decomposition data set, the proposed parameters, a flag passed as true;
  // returns its error, smaller is better. The library's SDeconvolutionAnalysis and
  // DeconvolutionAnalysis fit; tests pass their own.
  using EdaObjective =
      std::function<double(Vector_d*, EdaDecomp::EdaDecompDataset*, const Vector_d&, bool)>;
  // The best parameters of up to nine descent runs: from x0, then from the start lists of the
  // optimisation settings ("nndeco": discrete tau1, tau2, dist0; else continuous tau1, tau2).
  // x0 itself when runs <= 0; empty, with `canceled` set, after a stop request. The data set holds
  // the results of the returned parameters. An empty objective means the method's analysis.
  Vector_d optimizeEdaTau(EdaDecomp::EdaDecompDeconvOptimizeHistory& history,
                          EdaDecomp::EdaDecompDataset* dataset, const Vector_d& x0, int runs,
                          const vornaIo::vornaString& method, bool& canceled,
                          const EdaObjective& objective = {});
  // The start vectors of a run set: x0 first, then one per entry pair of the two lists (at most
  // eight; a text that is no number takes the study's default start of its place, logged); the
  // discrete ones take dist0 from x0's last value.
  static std::vector<Vector_d> edaStartVectors(const Vector_d& x0, bool discrete,
                                               const QStringList& tau1, const QStringList& tau2);
  // One descent run from x0: the final parameters; `history` is refilled, h halved in place when
  // an iteration gains less than errCrit. Returns the current point (without recording it) after
  // a stop request, with `canceled` set.
  Vector_d runEdaOptimization(EdaDecomp::EdaDecompDeconvOptimizeHistory& history,
                              EdaDecomp::EdaDecompDataset* dataset, const Vector_d& x0,
                              const EdaObjective& objective, Vector_d& h, double errCrit,
                              int iterLimit, double hCrit, bool& canceled);
  // The error change of a one-sided step h(i) per parameter (forward when it lowers the error,
  // else backward, else 0); e is the error at x. Returns x, with `canceled` set, after a stop.
  Vector_d estimateEdaGradient(EdaDecomp::EdaDecompDataset* dataset, const Vector_d& x, double e,
                               const EdaObjective& objective, Vector_d h, bool& canceled);
  // Doubling line search along `direction` (scaled by h) refined by a parabola; e0 is the error at
  // x. Returns the new point with its error in newError and its whole factor in step; x itself
  // with e0 and step 0 when no trial lowers the error. x unchanged, `canceled` set, after a stop.
  Vector_d findEdaStep(double& newError, int& step, EdaDecomp::EdaDecompDataset* dataset,
                       const Vector_d& x, double e0, const Vector_d& direction,
                       const EdaObjective& objective, Vector_d h, bool& canceled);
  // One line into the analysis log (taken under the log mutex), then updateLog.
  void logEdaMessage(const QString& text);
  // The optimisation settings (the dialog's answer or the study's keys); the start lists are read.
  OptimizationReply edaOptimization;
  // --- end of the EDA time-constant optimisation ------------------------------------------------

  // --- ECG engine
  // --------------------------------------------------------------------------------- Stage 2 of
  // the ECG analysis: beat averaging and P/Q/S/T-wave detection on the data set's ECG trace; the
  // result text, empty on success (*stopRequested set when the user stopped it).
  QString detectPqstWaves(bool* stopRequested);
  // The P/Q/S/T detection settings: the dialog's answer, or the study's keys without the prompt.
  PQSTWaveDetectionReply pqstDetection;
  // One stage of an ECG job (0 filtering, 1 R waves, 2 averaging and marks, 3 or a save of edited
  // data: results); the result text, empty on success or on a cancel (then a canceled flag is
  // set). *stopRequested is set when the user's stop was seen; the file index is not used.
  QString runEcgAnalysis(bool* stopRequested, int stageIndex, int fileIndex);
  // The R-wave detection dialog's answer, written by the GUI before it wakes the thread.
  RWaveDetectionReply rWaveDetection;
  // Stage 0 (filters), stage 1 (R waves and the RR-interval trace) and the save of the beat
  // parameters as result rows or a MAT file; result texts as runEcgAnalysis's.
  QString filterEcg(bool* stopRequested);
  QString detectRWaves(bool* stopRequested);
  // The R waves at `times` (s) as the ECG trace's one event list and the RR-interval trace `rr`
  // (ms, NaN after the last beat) appended to the data set; the caller holds the document mutex.
  static void attachRWaves(vornaData::vornaDataSet* ds, vornaData::vornaDataTrace* trace,
                           const arma::vec& times, const arma::vec& rr);
  QString saveEcgResults(bool* stopRequested);
  // Rows of the beat parameters (R waves x the 17 quantities of ecgBeatParameterNames) into the
  // results database, and the same quantities into the recording's MAT file.
  QString writeEcgRows(const arma::Mat<double>& parameters, bool* stopRequested);
  QString writeEcgMatFile(const arma::Mat<double>& parameters);
  // --- end of the ECG engine
  // -----------------------------------------------------------------------

  // --- EDA engine -------------------------------------------------------------------------------
  // One stage of an EDA job (0 calibration, 1 filters, 2 decomposition, 3 time-constant
  // optimisation, 4 or a save of edited data: result rows); the result text, empty on success or
  // on a cancel (then a canceled flag is set). *stopRequested is set when the user's stop was
  // seen; the file index is not used.
  QString runEdaAnalysis(bool* stopRequested, int stageIndex, int fileIndex);
  // The decomposition and optimisation settings: the dialogs' answers, or the study's keys
  // without the prompt. The decomposition settings outlive the job (the rows name its method);
  // the optimisation settings are `edaOptimization` above.
  DecompositionReply edaDecomposition;
  // The decomposition and optimisation dialogs' answers, copied while the thread waits for them.
  void setDecompositionSettings(const DecompositionReply& reply) { edaDecomposition = reply; }
  void setOptimizationSettings(const OptimizationReply& reply) { edaOptimization = reply; }
  // The parameters the last optimisation pass of the job reached (tau1, tau2 and, discrete,
  // dist0); empty until a pass ran. Finishing applies them rather than the decomposition's own.
  arma::Col<double> edaPassParameters;
  // The stages; result texts as runEdaAnalysis's.
  QString calibrateEda(bool* stopRequested);
  QString filterEda(bool* stopRequested);
  QString decomposeEda(bool* stopRequested);
  QString optimizeEda(bool* stopRequested);
  // One `eda` row per sample of the EDA trace and one `eda_analysis` row, inserted, or updated
  // after the overwrite question when the recording has rows already.
  QString saveEdaResults(bool* stopRequested);
  // Set by a stage that ends without giving the wait cursor back (an error of the filter set-up,
  // a stop, a refused connection or overwrite): the run loop's own end does that.
  bool edaLeavesCursor = false;
  // --- end of the EDA engine --------------------------------------------------------------------
  // --- Startle engine ---
  // One stage of a STARTLE job (0 conditioning and automatic scoring, any other: the result
  // rows); the result text, empty on success. *stopRequested is set when the user's stop was
  // seen between the filter steps; the file index is not used.
  QString runStartleAnalysis(bool* stopRequested, int stageIndex, int fileIndex);
  // Stage 0: the marker, filtered, rectified and smoothed EMG traces beside the recorded one and
  // the scores of the marker tag's trials.
  QString conditionStartleEmg(bool* stopRequested);
  // Stage 1: amplitudes, normalised amplitudes and one `startle` and one `startle_analysis` row
  // per trial, in one transaction with the removal of earlier rows.
  QString saveStartleResults();
  // The scores of the trials at `onsets` (s) into smoothed's StartleTrials and their copy:
  // baseline, peak and threshold on `smoothed` ("EMG (f,r,s)"), onset on `rectified`
  // ("EMG (f,r)", same rate and length). Window lengths in ms. A window that reaches outside the
  // recording, or a response window without a number, marks the trial invalid; `invalidWhy`
  // (when given) receives one text per trial: why it is invalid ("its response window (61.82 to
  // 61.97 s) ends after the recording's end at 61.893 s"), empty for a valid one.
  static void scoreStartleTrials(vornaData::vornaDataTrace& smoothed,
                                 const vornaData::vornaDataTrace& rectified,
                                 const arma::vec& onsets, double baselineMs, double responseMs,
                                 std::vector<QString>* invalidWhy = nullptr);
  // Amplitude and normalised amplitude of the first conditions.size() scores of `smoothed`
  // (conditions: the trials' condition numbers) by the study's normalisation keys.
  static void normalizeStartleAmplitudes(vornaData::vornaDataTrace& smoothed,
                                         const std::vector<int>& conditions,
                                         const QVornaData::QVornaDef& def);
  // The refusal of a marker tag the timing set does not hold: the tags it holds and where the
  // STARTLE analysis's tag is set.
  static QString startleTagRefusal(const QString& tag, const vornaFileTypes::vornaTimingSet& set);
  // Why `set` gives no probes of `tag`: its own refusal when it was refused, else the missing tag.
  static QString startleTimingRefusal(const QString& tag,
                                      const vornaFileTypes::vornaTimingSet& set);
  // The list of `set` that holds the trials for the study's startle tag.
  StartleTrialList startleTrials(const vornaFileTypes::vornaTimingSet& set) const;
  // --- end of the startle engine ---

  // --- Marker engine ---
  // One stage of a MARKER job: stage 0 builds the segments of the document's segment map (from
  // the marker channel, or by rewriting stored segments with the study's segment commands), any
  // other stage saves them to the recording's timing file or as `marker` rows. The result text is
  // empty on success; *stopRequested is set when the user's stop was seen; the file index is not
  // used.
  QString runMarkerAnalysis(bool* stopRequested, int stageIndex, int fileIndex);
  // One segment command ("collapse", "fromonset [a,b]", "fromoffset [a,b]", "add [a,b]", "leave",
  // "subdivide N", "fill D") applied to `segments`, which stay as they are; a command with none of
  // these words gives no segment. "collapse" spans its segments in time whatever their order:
  // from the earliest start to the latest end, with the condition of the segment that starts
  // first. Reads no thread state.
  static std::vector<vornaData::vornaNamedIntervalF>
  applySegmentOperation(const std::vector<vornaData::vornaNamedIntervalF>& segments,
                        const QString& command);
  // The integers of a marker value list (whitespace-separated; "0x" hexadecimal, "0b" binary, a
  // leading 0 octal). Reading stops at the first word that is no integer, which *badWord gets.
  static QList<long long> markerValueList(const QString& text, QString* badWord);
  // The timing file of a recording: its file name's suffix replaced by ".t" (appended when the
  // name has none); the folders are never touched.
  static QString markerTimingFilePath(const QString& recordingPath);
  // Holds the segments of `condition` in `set` to a recording of `seconds` (the timing set's own
  // check): the refusal naming the segment that starts at or after its end, empty when the set
  // is kept; each segment that ran past the end now ends there and is named in the log.
  QString fitMarkerSegmentsToRecording(vornaFileTypes::vornaTimingSet& set,
                                       const QString& condition, double seconds);
  // Stage-0 steps on the working copy of the segment map; false when the user stopped or
  // `error` says why it refused. Modify mode refuses a command that makes a segment its timing
  // file could not hold (one ending before its start, or before the recording, starting at or
  // after its end, or with a time that is no number), naming the input's lines and the command
  // (with its condition); a start moved before the recording is set to 0 s and an end moved past
  // it is set to its end (the length its header gives), and the log names each.
  bool extractMarkerSegments(vornaFileTypes::vornaTimingSet& working, bool* stopRequested,
                             QString* error);
  bool modifyMarkerSegments(vornaFileTypes::vornaTimingSet& working, bool* stopRequested,
                            QString* error);
  // Writes the list `list` of `set` into the set's timing file, which other writers share:
  // every other list of the file stays byte for byte. A list the file held with other segments
  // is replaced, and the log names the file, the list and the segments before and now. Unless
  // the writer is the marker modification itself (`modification`), the list that modification
  // writes (its segments were made by the user's commands) is replaced only when the user
  // answers OK to the question that says so. Empty on success, else why nothing was written.
  QString writeTimingList(vornaFileTypes::vornaTimingSet& set, const QString& list,
                          bool modification = false);
  // The list the marker modification writes: its output tag, "default" for an empty or
  // "INVALID" one.
  QString modifiedTimingList() const;
  // Stage 1: the timing file or the `marker` rows.
  QString saveMarkerTimingFile(const vornaFileTypes::vornaTimingSet& working);
  QString writeMarkerRows(bool* stopRequested);
  // "INVALID" or empty segment, input and output tags become "default".
  void applyMarkerTagDefaults();
  // Whether stage 1 writes the timing file: in modify mode the modify page's "data out" decides,
  // otherwise the standard page's storage choice.
  bool markerStoresTimingFile() const;
  // --- end of the marker engine ---

  // --- ERP/ERF stages ---------------------------------------------------------------------------
  // Where the step text of a step goes and how its exceptions are reported.
  struct ErpStepOptions {
    bool cursor = true;          // bracketed by the wait-cursor tasks (outside batch runs)
    bool logText = true;         // a non-empty step text goes to the log
    const char* guard = nullptr; // step name for the exception guard; none: exceptions pass
  };
  // Runs one step under the step protocol; its text, or the captured exception's text.
  QString runErpStep(const QString& announcement, const ErpStepOptions& options,
                     const std::function<QString(bool&)>& step);
  // Stages 1 (filters and reordering), 2 (epochs) and 3 (ocular correction); result texts.
  QString runErpStage1(bool& canceled, int fileIndex);
  QString runErpStage2(bool& canceled, int fileIndex);
  QString runErpStage3(bool& canceled, int fileIndex);
  // The last action of stages 1 to 5: "ERPERF_ClearData", the adjusted sensor configuration where
  // the stage writes one, the announcement and the reload of workingFilePath; the result text.
  QString reloadErpErfStage(int stageIndex);
  // The adjusted sensor configuration of stage 1, 3 or 5 for its output `dataPath`; empty where
  // the stage writes none (a file without the stage's suffix).
  static QString adjustedConfigPath(int stageIndex, const QString& dataPath);
  // Why the configuration could not be saved as `configPath` (the save's or the write check's
  // message), in the user's words with what to do: the stage's result text.
  static QString configNotSaved(const QString& configPath, const QString& message);
  // The end of a stage for its group of files (erpstageoutputs.h): one that did not complete
  // (a result text, or `canceled`) removes them where it changed one, and the log names them.
  void settleErpOutputs(ErpStageOutputs& outputs, const QString& result, bool canceled);
  // One stage (0 to 5) of the ERP/ERF engine for the file at fileIndex; the result text, empty on
  // success (see the step protocol in qvornaanalysisthread_erpstages.cpp). Result texts are
  // HTML log lines, their file names and messages escaped where they were built.
  QString runErpErfAnalysis(bool& canceled, int stageIndex, int fileIndex);
  // Stage 0 steps. Each returns its step text; with `skipped` set the text is a notice.
  QString TestRawFiles(bool& skipped, const QString& path);
  QString convertHistFile(bool& skipped, const QString& path);
  QString createBdfTimingFile(bool& skipped, const vornaFileTypes::vornaBiosemiHeader& header);
  // The file the next ERP/ERF step works on, and the current artefact editing matrix path.
  QString workingFilePath;
  // The recording of the current ERP/ERF file: its status markers outlive the reordering.
  QString erpRecordingPath;
  QString currentAemPath;
  // A file's name with its suffix (matched in any letter case, at the end of the name) replaced
  // by `newSuffix`; the folder is never touched. Empty when the name has none of `suffixes`.
  static QString erpOutputPath(const QString& path, const QStringList& suffixes,
                               const QString& newSuffix);
  // The sequential file a recording is reordered into ("s01.RAW" gives "s01.TAW", "s01.bdf"
  // "s01_r.TAW"); empty for a name the reordering does not take.
  static QString sequentialFilePath(const QString& recording, int dataFormat);
  // The file a design's pass over the sequential file `input` gives: the design's short text
  // before the suffix.
  static QString filterPassPath(const QString& input, const QVornaFilterSet& design);
  // Stage 1 steps. The sequential file of an EGI raw recording (headers and values bit for bit,
  // channel after channel) and of an EDF/BDF recording (kept channels, rereferenced, as floats);
  // `outputPath` receives its name. Both are written under "<name>.tmp" and renamed when whole.
  QString TransRawTaw(bool& canceled, bool& skipped, QString& outputPath, const QString& rawPath);
  QString TransBdfTaw(bool& canceled, bool& skipped, QString& outputPath, const QString& bdfPath,
                      const QStringList& keptLabels, int referenceCount,
                      const std::vector<int>& referenceIndices,
                      const std::vector<QString>& referenceNames,
                      const arma::Col<double>& referenceWeights);
  // Applies the designs in order to the sequential file `inputPath`; `outputPath` names the last
  // output. A pass that stops or fails removes its file and the chain's dummy files.
  QString FilterEegFiles(bool& canceled, bool& skipped, QString& outputPath,
                         const QString& inputPath, const QList<QVornaFilterSet>& designs);
  // Every design in turn on the float samples of a sequential file's channels, in place, blocks
  // of channels read and written once; `stopped` when the user stops between two blocks.
  QString filterFloatChannels(bool& stopped, const QString& path, qint64 headerBytes,
                              qint64 samples, int channels, const QList<QVornaFilterSet>& designs);
  // Prepares the document for reading `path` at the current stage (headers, format codes, signal
  // list, sensor configuration, selection); the header reader's message, empty on success.
  QString readDataFileHeader(const QString& path);
  // Epochs (stage 2) and ocular correction (stage 3): the settings the dialogs answer with or the
  // stages fill from the study, their setters for the dialogs, and the two steps. Both steps set
  // `canceled` and return an empty text when the user stops them at a progress point.
  EpochsReply epochSettings;
  // The rate of the sequential file stage 2 cut last (0 before one is read): the study's points,
  // meant at its data samplerate, are converted to it.
  double epochRate = 0.0;
  OcularReply ocularSettings;
  void setEpochSettings(const EpochsReply& reply, bool canceled);
  void setOcularSettings(const OcularReply& reply, bool canceled);
  // The session file the epochs of the sequential file `sequential` go to ("s01_r.TAW" gives
  // "s01_r.SES"); empty for a name without the ".TAW" suffix.
  static QString epochFilePath(const QString& sequential);
  // Cuts the filtered sequential file into trigger-locked epochs: a session file (named in
  // `sessionPath` on success) and its condition file. The event holders receive the timing
  // file's bookkeeping, reduced to the kept events.
  QString ExtractEegEpochs(bool& canceled, bool& skipped, QString& sessionPath, int& eventTotal,
                           int& typeTotal, vornaIo::vornaStringList& typeNames,
                           std::vector<int32_t>& typeCounts, const QString& recording,
                           const QString& sequential, int format);
  // Regresses the EOG predictors out of every channel of the epoch file into a corrected copy
  // (named in `correctedPath` on success), with its condition file and sensor configuration.
  QString RegressEOG(bool& canceled, bool& skipped, QString& correctedPath,
                     const QString& recording, const QString& epochPath, int predictorCount);
  // The files the correction of `epochPath` with `settings` writes; empty names where the epoch
  // file has no ".SES" suffix.
  struct OcularOutputs {
    QString corrected, condition, config, report;
  };
  static OcularOutputs ocularOutputs(const QString& epochPath, const OcularReply& settings);
  // The propagation coefficients as a text report, one block per channel (coefficient matrices
  // of the saccade or all-data model in `hierarchical`, of the blink model in `blink`); false
  // when the file cannot be opened.
  static bool writeCoefficientReport(const QString& path, const QStringList& sensorNames,
                                     const std::vector<arma::Mat<double>>& hierarchical,
                                     const std::vector<arma::Mat<double>>& blink,
                                     const OcularReply& settings);
  // --- end of ERP/ERF stages ---------------------------------------------------------------------

  // --- ERP/ERF averaging ------------------------------------------------------------------------
  // Spherical-spline interpolation of the current sensor configuration (n sensors): the series
  // parameters chosen from n, the sensor geometry, the cosines between the sensor directions and
  // the interpolation matrix G, all n x n, from the scalp-potential series table.
  int sensorCount = 0; // channels of the artefact-editing matrix, +1 in its average-reference pass
  int legendreTerms = 0;    // N, series terms
  int splineOrder = 0;      // m, kept with N for the 3D viewer
  float headRadius = 0.09f; // m
  QString sensorConfigPath;
  QString sensorConfigName;              // the cache files' configuration name
  arma::Mat<double> sensorAngles;        // n x 2: theta, phi (rad)
  arma::Mat<double> sensorPositions;     // n x 3: x, y, z (m)
  arma::Mat<double> cosineMatrix;        // n x n
  arma::Mat<double> interpolationMatrix; // n x n, G (regularised by the averaging)
  // Channel and trial counts of the editing file the averaging read last.
  int editChannelCount = 0;
  int editTrialCount = 0;
  // Finds the sensor configuration of `dataPath` for sensorCount sensors and builds G; the error
  // text, empty on success (then G is n x n).
  QString buildSplineInterpolation(const QString& dataPath);
  // G from its cache file, else from the series table and the cosines (then cached); the error
  // text (the table missing), empty on success.
  QString loadLegendreMatrices();
  // The cosine matrix from its cache file, else computed and cached.
  void loadInvCosPhiMatrix();
  // Interpolates the bad channels of every good trial of the epoch file `epochPath`, writes the
  // approximated session file (named in `workingFile`) and one average per condition. Sets
  // `canceled` and returns an empty text when the user stops it between trials.
  QString AvgApprox(bool& canceled, bool& skipped, QString& workingFile, QString epochPath,
                    bool averageReference);
  // --- end of ERP/ERF averaging ---------------------------------------------------------------
  // --- ERP/ERF stage 4 ---------------------------------------------------------------------------
  // Stages 4 (artefact parameters, editing matrices, bad channels) and 5 (editing, averaging).
  QString runErpStage4(bool& canceled, int fileIndex);
  // Stage 4's steps once its settings are settled: the matrices, the bad-channel searches, the
  // average-reference pass and the reload.
  QString runErpStage4Steps(bool& canceled, const ArtefactParametersReply& a,
                            const arma::Col<double>& timeStatus, int W);
  QString runErpStage5(bool& canceled, int fileIndex);
  // The artefact settings the dialog answers with or stage 4 fills from the study, and their
  // setter for the dialog.
  ArtefactParametersReply artefactParameters;
  void setArtefactParameters(const ArtefactParametersReply& reply, bool canceled);
  // One entry per epoch sample (pre + 1 + post), 1.0 where the artefact parameters look; throws
  // std::out_of_range when the chosen window leaves the epoch.
  static arma::Col<double> artefactTimeStatus(const ArtefactParametersReply& settings, int pre,
                                              int post);
  // The samples of that window: the epoch for the total interval, else pre + post + 1 of the
  // settings; the last sample of the parameters' baseline.
  static int artefactWindowLength(const ArtefactParametersReply& settings, int pre, int post);
  // The weights file of an editing matrix: ".aem.ar"/".AEM.AR" at the end of the file name become
  // ".AR.WE", ".aem"/".AEM" ".WE"; empty for a name without a matrix suffix. The dialog's rule.
  static QString editingWeightsPath(const QString& aemPath);
  // True when the configuration names the recording reference that the average-reference pass
  // adds as its last channel: a sensor absent from the raw file or a non-zero reference weight.
  static bool designatesRecordingReference(const vornaData::vornaSensorConfig& config);
  // Removes the bad-channel files (".<n>est", ".AEM.AWE") that an earlier run left beside the
  // session file, so that a run reads only the status files it writes itself.
  static void removeEarlierBadChannelFiles(const QString& sessionPath);
  // The outputs of an earlier editing and averaging of the epoch file that exist: the weights
  // file, its trial index file, the approximated session and approximation files and the
  // averages (the averaging names them after the epoch file), in this order, each folder + name.
  static QStringList earlierAveragingOutputs(const QString& weightsPath, const QString& epochPath);
  // The artefact parameters (largest absolute value, standard deviation, largest step) of every
  // channel in every trial of the session file into its ".AEM" file (".AEM.AR" with an average
  // reference, re-referenced over the channels the ".est" and ".AWE" files keep). Sets
  // `canceled` and returns an empty text when the user stops it between trials.
  QString CalcAutoEditMat(bool& canceled, bool& skipped, QString& aemPath,
                          const QString& sessionPath, bool averageReference, bool useTrialStatus,
                          bool useChannelStatus, arma::Col<double> timeStatus,
                          bool subtractBaseline, int baselineFirst, int baselineLast);
  // Channels bad over the whole recording (".<N>est" and ".<N+1>est" files) and channels bad per
  // trial (".AWE" file), from the selected measures of the editing matrix.
  QString FindBadChan(bool& canceled, bool& skipped, QString& logLine, const QString& aemPath,
                      int useAbs, int useStd, int useTrans, double factor);
  QString FindBadChanTrial(bool& canceled, bool& skipped, const QString& aemPath, int useAbs,
                           int useStd, int useTrans, double factor);
  // --- end of ERP/ERF stage 4 --------------------------------------------------------------------

protected:
  bool migrateEcgAnalysisTable();
  // Adds the INTEGER `column` to the state `table` when it lacks it (tables of older versions).
  bool migrateStateColumn(const QString& table, const QString& column);
  // Creates the server database the first open did not find; true only when another program
  // instance made it meanwhile and the connection is open on it.
  bool createServerDatabase(const QString& name);
  // The registration, search and polarity steps of the database stage.
  QString registerRecording(int subject, int session, const QString& fileName);
  // Refuses a recording whose subject, session and channel hold result rows of this analysis
  // that belong to another recording: rows outside the recording's window while the sessions
  // table registers another file name. Empty when there are none; *refused tells a refusal
  // from a failed look-up (whose text is the database's).
  QString recordingKeyConflict(int subject, int session, const QString& channel,
                               const QString& fileName, const RecordingWindow& window,
                               bool* refused);
  // The recording's state rows of this analysis: all of them, those whose `column` meets `done`
  // and those that meet `underWay` (conditions such as " = 1"); none without a column or state
  // table.
  struct StateRowCounts {
    qlonglong rows = 0, completed = 0, editing = 0;
  };
  QString countStateRows(int subject, int session, const QString& channel, const QString& column,
                         const QString& done, const QString& underWay, StateRowCounts* counts);
  // Whether every stored state row of the recording comes from a save that ended its analysis.
  QString storedResultsCompleted(int subject, int session, const QString& channel, bool* completed);
  // The resume question's account of the stored results: completed, editing under way, or not
  // recorded (older rows, types without a state).
  QString storedResultsDescription(int subject, int session, const QString& channel,
                                   QString* description);
  void restoreEcgPolarity(int subject, int session, const QString& channel);
  QString resultFileBranch(bool* previousEditingUsed, int subject, int session,
                           const QString& channel);
  // The dock's table and column names as the database has them (empty: not there).
  QStringList listedResultTables();
  QStringList tableColumns(const QString& table, QString* statement, QString* error);
  // Whether `table` holds a row; false with the error text when the look fails.
  bool tableHoldsRows(const QString& table, bool* holds, QString* error);
  // The words for a result table without rows.
  QString emptyTableText(const QString& table) const;

public:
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
  // For an EDA job, why its channel's rate (resampled, or its own) cannot be stored; else empty.
  QString storedEdaRateRefusal() const;
  // What refuses the read recording whatever the results database holds (an EDA rate the save
  // cannot store, a startle tag the timing file lacks): said before the database stage, which
  // registers the recording, so a refused run writes nothing.
  QString openingRefusal();
  // For an ECG, EDA or STARTLE job, why its analysed channel holds no signal of the analysis's
  // kind (the recording's status or annotation channel), naming it; else empty.
  QString analysedChannelKindRefusal() const;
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
  // Subject and session number of the data set from its file name: the one rule every analysis
  // keys and registers its recording by.
  void numberRecording(vornaData::vornaDataSet& ds);
  void appendTrace(vornaData::vornaDataSet& ds, std::unique_ptr<vornaData::vornaDataTrace> trace,
                   int entry);
  // One trace per selection entry from the rows of the data set's matrix.
  void rowsToTraces(vornaData::vornaDataSet& ds, double pointCount);
  // The section 0 to 6 s; an ERP/ERF job passes the recording's length, so that a shorter
  // recording's section (its log and the later stages) ends where the recording does. 0: 6 s.
  void useSixSecondWindow(double recordingSeconds = 0.0);
  // The document's sensor configuration keeps only the sensors the selection reads.
  void shrinkSensorConfig();
  // The status markers of erpRecordingPath on the data set's window of the reordered file (no
  // markers, and a warning, when they cannot be read).
  void carryRecordingMarkers(vornaData::vornaDataSet& ds);
  QString RunTOOLS_ReduceAndDecimate(bool* stopRequested, int stageIndex, int fileIndex);

  // --- EGI calibration files and the parametric marker ----------------------------------------
  // The ".GAIN", ".ZERO" and ".HIST" files of an EGI raw recording into the data set; returns the
  // log line of the last file that could not be read (empty when none failed).
  QString readEgiCalibration(vornaData::vornaDataSet& ds);
  // The gain/zero/history path of a raw EGI path: the ".RAW" (".TAW" for transposed files) suffix
  // replaced, in any letter case.
  static QString egiCompanionPath(const QString& rawPath, bool transposed, const QString& suffix);
  // The all-zero "Parametric Marker" trace of a parametric MARKER job, as long as the section.
  void createParametricMarker(vornaData::vornaDataSet& ds);
  QString egiCalibrationError; // the failed-read line readData returns after all reading
  // --- end of EGI calibration files and the parametric marker ---------------------------------

  void appendLog(const QStringList& lines);
  bool batchRunning() const;
  int batchIndex() const;

private:
  // The error text an engine has put into the log itself: the run loop adds only its closing
  // line instead of repeating it.
  QString engineLoggedError;
  // The closing line of a stage whose engine tells what it did and what comes next, in place of
  // the plain "done." (every run clears it).
  QString stageClosingWords;
  bool guiTaskAbandoned = false;  // under the task mutex
  bool bookkeepingLogged = false; // a short file name is told once per read
  // The run is reading its file's samples: an exception now means the run never had the data.
  bool readingData = false;
  // The run has shown the user a box with its error (an SQL error, a refused recording).
  bool refusalShown = false;
  void runStage(bool* stopRequested);
  bool anyCancelFlag() const;
  void clearCancelFlags();
  void closeDatabase();
  // The document's results-saved flag (nothing without a document).
  void setResultsSaved(bool saved);
  // Ends a run that an exception interrupted: its lines, the cursor, the connection, the counters.
  // `reason` is the exception's text, which the queue keeps when it interrupted the reading;
  // `failure` the lines' account of it without their "unable to continue" framing (HTML).
  void endAfterException(const QStringList& lines, const QString& reason, const QString& failure);
  // Tells the queue why the run ends its file without the result, as the log says it (HTML).
  void noteFailure(const QString& line);
  // The last line the run logged that says something (no dash line), for a canceled step.
  QString lastLogLine;
  // Tells the queue that the run could not read its file's samples, and why.
  void noteReadFailure(const QString& reason);
  // Tells the main window that the run was refused, with its log line `line`: it has nothing to
  // resume.
  void noteRefusal(const QString& line);
};

template <class Fill, class Read>
void QVornaAnalysisThread::postGuiTask(const QString& name, Fill fill, Read read) {
  QMutexLocker lock(taskMutex);
  *taskName = name;
  *taskDone = false;
  fill();
  Q_EMIT waitingForGuiTask();
  // Only the GUI's answer (or teardown) ends the task.
  waitForGuiTaskAnswer(taskMutex, taskCondition, taskDone, &guiTaskAbandoned);
  if (!guiTaskAbandoned)
    read();
}

} // namespace QVornaDataProcessing
