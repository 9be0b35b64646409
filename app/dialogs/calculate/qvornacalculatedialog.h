#pragma once
// The calculate dialog: one window for every calculation on finished results (value export,
// ANOVA and t-test with or without permutations, cluster level, average, difference, source
// localization). It owns the calculator and statistics threads and the log members they hand
// their lines back through, switches its form per calculation type and wires its editors.

#include "dialogs/calculate/designfilepairing.h"
#include "dialogs/calculate/factorialdesign.h"
#include "dialogs/calculate/qvornacalculatedialogform.h"
#include "mainwindow/componentlinks.h"
#include "shell/names.h"
#include "statistics/qvornacalculatorthread.h"
#include "statistics/qvornarthread.h"
#include "widgets/controlstates.h"

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QWaitCondition>
#include <QtWidgets/QDialog>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QMenu;
class QShowEvent;
class QSpinBox;
class QSqlDatabase;

namespace QVornaDataProcessing {
class HeldResultsConnection;
}

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDialogs {

class QVornaExportListDialog;
class QVornaFiltConfigDialog;

class QVornaCalculateDialog : public QDialog, public Ui::QVornaCalculateDialog {
  Q_OBJECT

public:
  // A window of its own (no parent, on top); mainWindow is only remembered.
  explicit QVornaCalculateDialog(QVornaMainWindow::QVornaMain* mainWindow);
  ~QVornaCalculateDialog() override;

  // The main window's components, handed over once (links.mainWindow is the main window,
  // links.doc its document); none is owned.
  QVornaMainWindow::ComponentLinks links;
  // What the filter-configuration pages work with (the navigator).
  QVornaMainWindow::ComponentLinks filterPageLinks;
  // What the export list dialog works with (main window and document).
  QVornaMainWindow::ComponentLinks exportListLinks;

  // Shared with the worker threads: each appends under its mutex, the log slots take out.
  QMutex logMutex;
  QStringList logLines;
  QMutex logFilePathMutex;
  QString logFilePath;
  // Travel to the statistics thread in every task; only that thread uses them.
  QMutex rThreadMutexA;
  QMutex rThreadMutexB;
  QWaitCondition rThreadWait;

  QVornaDataProcessing::QVornaRThread rThread; // the statistics thread
  QVornaDataProcessing::QVornaCalculatorThread calculatorThread;
  // Run state of the two threads: a failed calculator run starts no statistics; a hand-off
  // that waits for the previous statistics run refuses a second one meanwhile.
  bool calculationRunFailed = false;
  bool statisticsHandOffWaiting = false;

  QVornaFiltConfigDialog* filtConfigDialog = nullptr; // a child of the dialog
  QVornaExportListDialog* exportListDialog = nullptr; // a window of its own, owned

  // Exclusive across layouts, in this order: data source, selected-values output,
  // single-data-set output, multiple-data-set output, difference mode, difference reference,
  // average mode.
  QButtonGroup* dataSourceButtonGroup = nullptr;
  QButtonGroup* selectedValuesOutputButtonGroup = nullptr;
  QButtonGroup* singleDataSetOutputButtonGroup = nullptr;
  QButtonGroup* multipleDataSetOutputButtonGroup = nullptr;
  QButtonGroup* differenceModeButtonGroup = nullptr;
  QButtonGroup* differenceReferenceButtonGroup = nullptr;
  QButtonGroup* averageModeButtonGroup = nullptr;

  // Parentless menus the dialog deletes; action i stands for entry i of its list.
  QMenu* recentFactorialDesignMenu = nullptr;
  QMenu* recentCalculationMenu = nullptr;
  std::array<QAction*, 5> recentFactorialDesignActions{};
  std::array<QAction*, 5> recentCalculationActions{};
  QStringList recentFactorialDesigns;
  QStringList recentCalculations;

  // Copied by the main window when the statistics end.
  FactorialDesign factorialDesign;
  QString currentDesignFile;               // empty: no design file is current
  QSqlDatabase* resultsDatabase = nullptr; // exists only during a results-database read

  // A QVorna::CalculationType code: 0 value export, 1 ANOVA, 2 ANOVA with permutations,
  // 3 cluster level, 4 average, 5 difference, 7 t-test, 8 t-test with permutations, 9 source
  // localization.
  int calculationType = 0;
  // Which tabs the next updateTabs adds.
  bool valueExportTabVisible = true;
  bool factorialDesignTabVisible = true;
  bool permutationTestTabVisible = true;
  bool clusterLevelTabVisible = true;
  bool shownModal = false;
  // Set once an entry has shown the dialog: its controls then hold what the user saw, and a run
  // writes the output its data-out page shows (before that, the study definition's choice).
  bool controlsShown = false;
  bool fillingControls = false;
  // While set, a failed switch to evoked data goes back to database data without a message.
  bool suppressSourceMessage = true;
  bool clusterGroupsPending = false;
  // Which statistics step follows a finished calculator run.
  bool followUpAnova = false;
  bool followUpTTest = false;
  bool followUpAnovaWithPermutations = false;
  bool followUpTTestWithPermutations = false;
  bool followUpSourceLocalization = false;
  bool followUpClusterLevel = false;
  // The t-test page (type, number of subjects) the last t-test run ordered its files by: its
  // statistics request splits the values by it, whatever the page shows meanwhile.
  std::optional<std::pair<QVornaDataProcessing::TTestKind, int>> tTestRunPage;
  double sampleRate = 0.0; // Hz, of the document's first data set; 0 until data are shown

  // The filter pages' response pictures.
  QString lowPassPixmapPath;
  QString highPassPixmapPath;
  QString stopBandPixmapPath;
  QString passBandPixmapPath;
  // Sessions of the results database: parallel lists.
  QStringList sessionSubjects;
  QStringList sessionNumbers;
  QStringList sessionFiles;

  // Stores the type and sets title, buttons and the permutation switch for it.
  void setCalculationType(int type);
  // The flags take effect at the next updateTabs.
  void setValueExportTabVisible(bool visible) { valueExportTabVisible = visible; }
  void setFactorialDesignTabVisible(bool visible) { factorialDesignTabVisible = visible; }
  void setPermutationTestTabVisible(bool visible) { permutationTestTabVisible = visible; }
  void setClusterLevelTabVisible(bool visible) { clusterLevelTabVisible = visible; }
  // Rebuilds the tab widget from the four flags, then the step list.
  void updateTabs();
  // True shows the calculate and both cancel buttons and hides the close button; false hides
  // the cancel buttons and shows the close button.
  void setValueExportButtonsVisible(bool show);
  void showModeless();
  // Mode 1: the cluster-level neighbourhood from the sensor positions.
  void updateSensorNeighbourhood(int mode);
  // Enables the window's two "Automatically retrieve" actions, which only this dialog receives,
  // with tips saying what they fill and what they need.
  void offerAutoRetrieve();

  // The study definition into the controls for the current calculation type, and back; the
  // store also writes the study-definition file (and the design for the design types).
  void fillControls();
  // False when a run must not follow: the sensor-group question was cancelled or the typed
  // group table refused.
  bool storeControls();
  // The opened-data-sets list shows the document's data sets as they are now (after a new
  // workspace or another opening too); `keepSelection` keeps each data set selected that was
  // selected before, else none is.
  void showOpenedDataSets(bool keepSelection);
  // What an opening of the dialog loaded (before its fill) and the settings its controls showed
  // once it was on screen. A store writes a field from its control only where the user changed
  // what the opening showed (with the field's exclusive neighbours and the steps of a switched
  // group), or where a run takes it from a control in use (controlInUse) that shows other than
  // the study holds; every other field keeps what was loaded, so that a dialog closed unedited
  // stores exactly what it loaded and a key no page showed keeps its value. Empty before the
  // first opening: a store then takes every control.
  std::shared_ptr<QVornaData::QVornaDef> openedDefinition;
  std::shared_ptr<QVornaData::QVornaDef> openedShown;
  // Whether the user sees the control on a page this entry offers and a run takes its value: on
  // a tab shown, on a step the list lets the user open, on the part of its page in front (the
  // data-out page shows one of three), and not greyed. A greyed button of a choice the user can
  // make with another button of it counts with that choice (a choice the entry fixes).
  bool controlInUse(const QWidget* control) const;
  // The design as the opening showed it, in the form its file takes; the store writes the design
  // into the study file only when it differs.
  QByteArray openedDesign;
  // The keys whose controls the user clicked or typed into since the opening: stored from the
  // control even where the value is the one shown (a preset the user confirmed).
  QSet<QByteArray> userTouchedKeys;
  bool userEditsWatched = false;
  void rememberOpeningStart();
  void rememberOpeningShown();
  // Every control's value as the opening showed it (buttons, group boxes, spin boxes, line
  // edits, combo boxes by object name): the ANOVA's Cancel puts them all back, also those the
  // next opening does not fill.
  QVornaWidgets::ControlStates openedControls;
  void restoreOpenedControls();
  // The study definition with every choice the controls show, the baseline page included: what
  // a run takes. The study definition itself is not changed.
  std::shared_ptr<QVornaData::QVornaDef> shownSettings();
  // An ANOVA over every sensor and time point (the design page's choice once an entry showed the
  // dialog, else the design record's): its run takes neither "calc group values" nor "calc
  // interval values", whatever their ticks, and the note beside the choice says so.
  bool runOverEveryPoint() const;
  void updateDesignValueStepsNote();
  // The interval tags the marker-tag combo offers.
  QStringList readIntervalTags();
  // Results-database reads of the value export. Each read opens the dialog's own connection
  // (openResultsDatabase: true when open and `table`, unless empty, exists) and closes it at its
  // end (closeResultsDatabase); the session lists are read afresh every time.
  bool openResultsDatabase(const QString& table);
  void closeResultsDatabase();
  QStringList readRegisteredSessions(QStringList& numbers, QStringList& files);
  // The distinct source channels of ECG, EDA or STARTLE over the sessions, first occurrence first.
  QStringList readSourceChannels(QVorna::Analysis modality);
  // The marker segments of one session; needs the open connection.
  vornaFileTypes::vornaTimingSet readMarkerTimingSet(const QString& subject,
                                                     const QString& session);
  static QString databaseConnectionName() {
    return QStringLiteral("VORNAdbConnectionCalculateDialog");
  }
  std::shared_ptr<QVornaDataProcessing::HeldResultsConnection> heldResultsConnection;
  // State: writes into mergedFile the design group of studyFile with the keys of workspaceFile's
  // design group laid over it (its "NANOVAIntervals" as "NIntervals"); false when it cannot.
  static bool mergeDesignGroups(const QString& studyFile, const QString& workspaceFile,
                                const QString& mergedFile);
  // The study's design: the file of the design a statistics run last used ("RDesign.txt" in
  // the study folder) where it is newer than the study definition, else the study definition
  // (whose design group a store, a run's store and a workspace read write); empty without
  // either.
  QString studyDesignFile() const;
  // The study's design in the record and the design controls, as the next ANOVA opening shows
  // it; false (nothing changed) when the study has no design file.
  bool loadStudyDesign();
  // A workspace's design becomes the study's: the keys of its design group laid over the
  // study's design and written into the study definition's design group where they change it.
  // A workspace without design keys, or a study without a definition file, changes nothing.
  void takeWorkspaceDesign(const QString& workspaceFile);

  // The four summary lines under the calculation list.
  void updateSummaryLabels();
  // The note under the interval statistics: which of the ticked ones the job takes (evoked data
  // hold one statistic per interval, database values one row per ticked statistic).
  void updateIntervalValueNote();
  // Shows the data-out page of the chosen output, then the summaries.
  void updateDataOutPage();
  // The output the data-out page in front of the user chooses for a run of the current type.
  CalculationOutput shownOutput() const;
  // The entry's preset after a fill: every step the type does not offer (its row cannot be
  // selected) is switched off, and a data-out choice that is checked but greyed gives way to
  // one the user can see and change.
  void resetStepsNotOffered();
  // Whether the current type offers step `row` of the step list (selectable).
  bool stepOffered(int row) const;
  // The baseline page before it shows: its tick from the study (where the type offers the
  // step), its window from the study or, for a study without one, from the navigator.
  void showNavigatorBaseline();

  // The design controls into factorialDesign; with validate, checks it and reports the first
  // failure in a box. False only after a failed check.
  bool collectFactorialDesign(bool validate);
  // A non-empty path becomes the design's file; the design is written there.
  void storeFactorialDesign(const QString& path);
  // Reads the design from the file at path and shows it in the design controls.
  void loadFactorialDesign(const QString& path);
  void setCurrentDesignFile(const QString& path);
  void setCurrentCalculationFile(const QString& path);
  // The controls of each custom within factor and of each between factor, in factor order.
  struct WithinFactorControls {
    QCheckBox* check;
    QLineEdit* name;
    QSpinBox* cells;
    QLineEdit* labels;
  };
  struct BetweenFactorControls {
    QCheckBox* check;
    QLineEdit* name;
    QSpinBox* groups;
    QLineEdit* groupNames;
    QLineEdit* groupVector;
  };
  std::array<WithinFactorControls, 4> withinFactorControls() const;
  std::array<BetweenFactorControls, 3> betweenFactorControls() const;
  // Design area: the lock, the reported write and the recent list.
  // The design controls, the five design actions and the batch manager follow `enable`.
  void setFactorialDesignControlsEnabled(bool enable);
  // Lifts the lock of a set design when its statistics end.
  void unlockFactorialDesign();
  // The data files a run reads, in the order it reads them: for evoked data the opened data
  // sets, the batch list or the averages (wavelets) of the chosen folder by name; for database
  // data the batch list.
  QStringList calculationInputFiles() const;
  // Evoked data from the files of a folder (DATAIN_filesInFolderRadio) is chosen.
  bool inputFromFolder() const;
  // Which of the files a run reads goes to which subject and cell of the design as last
  // collected: by the subject codes of their names where every name has one, else by position.
  DesignFilePairing designFilePairing() const;
  // The pairing in the "Files of the design" list and its note, for the design as last
  // collected.
  void showDesignFiles();
  // The same after collecting the design, unless a run is using it.
  void collectAndShowDesignFiles();
  // The difference page's reference list: the files a run reads (name shown, path kept), the
  // chosen one kept where it is still among them.
  void fillDifferenceReferences();
  // An ANOVA job takes the pairing's order of its inputs and its note for the log.
  void applyDesignFilePairing(CalculationJob& job) const;
  // The t-test page's type and number of subjects as it shows them.
  QVornaDataProcessing::TTestKind tTestPageKind() const;
  // Which of the files a run reads goes to which subject and condition (or group) of the t-test
  // page: by the subject codes of their names where every name has one, else by position.
  DesignFilePairing tTestFilePairing() const;
  // The pairing in the t-test page's "Files of the t-test" list and its note.
  void showTTestFiles();
  // A t-test job takes the pairing's order and note, and the page it was paired by is kept for
  // the statistics request; false (the user told why) when the names refuse the pairing.
  bool applyTTestFilePairing(CalculationJob& job);
  // The controls into the study definition before a run from the dialog on screen, so that the
  // run reads what the dialog shows; false when the user declined the sensor-group question.
  bool storeControlsForRun();
  // The store asked for the sensor groups and was answered OK; the job built next does not ask
  // again.
  bool sensorGroupsAskedAtStore = false;
  // A run's store of this opening asked for the sensor groups (whatever the answer): a store no
  // run follows (the dialog closing, another entry taking it over) does not ask again.
  bool sensorGroupsAskedForRun = false;
  // The store is one for a run (storeControlsForRun): a group table it cannot set stops the run
  // with a box saying why.
  bool storingForRun = false;
  // A run follows this store (a run from the dialog on screen, or the blocking dialog accepted):
  // what the run takes from a control in use is stored as well (a fallback the page showed, a
  // field the fill does not read), so the next opening shows what the run used.
  bool runFollowsStore = false;
  // Whether this dialog's run reads the sensor groups when "calc group values" is `calcGroups`:
  // the cluster level and a pointwise ANOVA (every sensor and time point) do not.
  bool runTakesSensorGroups(bool calcGroups) const;
  // A run's refusal of a group table with a sensor in two groups (`shared` says which): the box
  // and the log line.
  void refuseSharedSensor(const QString& shared);
  // Before a main-window entry puts the dialog into `type`: a dialog on screen for another
  // calculation is only taken over when the user agrees; its settings are stored first. False:
  // leave the dialog as it is.
  bool takeOverFor(int type);
  // Checks or unchecks one of the two exclusive sensor/time-point radios, so both can be off.
  void setDesignRadioChecked(QRadioButton* radio, bool checked);
  // storeFactorialDesign with the outcome: a failed write is shown in a box and logged.
  bool writeFactorialDesign(const QString& path);
  // A path not yet listed becomes entry 0; the last entry goes, the list keeps its length.
  void addRecentFactorialDesign(const QString& path);
  void showDesignSaved();

Q_SIGNALS:
  void calculateReadyForAnova();
  void calculateReadyForAnovaWithPermutations();
  void calculateReadyForTTest();
  void calculateReadyForTTestWithPermutations();
  void ANOVAFinished();
  void ANOVACanceled();
  void reopenAnovaDlg();

public Q_SLOTS:
  // Runs the dialog modally between restoring and storing its geometry and active tab.
  int exec() override;
  // "Calculate" of a blocking entry: the store for the run that follows comes first, while the
  // dialog is on screen; a store refused (the sensor-group question cancelled, a group table
  // refused) keeps the dialog open with what the user set.
  void accept() override;
  void OnOK();
  void OnCancel();
  void OnApply();
  void OpenRecentFactorialDesign();
  void OnCalcDifferences();
  void OnCalcAverages();
  void OnDataBaseEcgDataButton();
  void OnDataBaseEdaDataButton();
  void OnDataBasePulseDataButton();
  void OnDataBaseRespDataButton();
  void OnDataBaseSpectralDataButton();
  void OnDataBaseEmgDataButton();
  void OnDataBaseStartleDataButton();
  void OnDataBaseCrossspectralDataButton();
  void OnDataBaseIcgDataButton();
  void OnDataBaseBpDataButton();
  void OnDataBaseAccelDataButton();
  void OnDataBaseTempDataButton();
  void OnDataBaseEcgDataCheck(bool checked);
  void OnDataBaseEdaDataCheck(bool checked);
  void OnDataBasePulseDataCheck(bool checked);
  void OnDataBaseRespDataCheck(bool checked);
  void OnDataBaseSpectralDataCheck(bool checked);
  void OnDataBaseEmgDataCheck(bool checked);
  void OnDataBaseStartleDataCheck(bool checked);
  void OnDataBaseCrossspectralDataCheck(bool checked);
  void OnDataBaseIcgDataCheck(bool checked);
  void OnDataBaseBpDataCheck(bool checked);
  void OnDataBaseAccelDataCheck(bool checked);
  void OnDataBaseTempDataCheck(bool checked);
  void OnFilesInDataBaseRadio(bool checked);
  void OnFilesInBatchRadio(bool checked);
  void OnLowPassGroup(bool checked);
  void OnLowPassConfigure();
  void OnHighPassGroup(bool checked);
  void OnHighPassConfigure();
  void OnStopbandGroup(bool checked);
  void OnStopbandConfigure();
  void OnPassbandGroup(bool checked);
  void OnPassbandConfigure();
  void OnGradientGroup(bool checked);
  void OnDifferenceGroup(bool checked);
  void OnNormalizeGroup(bool checked);
  void OnAverageGroup(bool checked);
  void OnSpatFiltGroup(bool checked);
  void OnMultiplyGroup(bool checked);
  void OnSensorGroupsGroup(bool checked);
  void OnSensorGroupsGroupAverage(bool checked);
  void OnSensorGroupsGroupGlobalPower(bool checked);
  void OnSensorGroupsGroupRMS(bool checked);
  void OnIntervalsGroup(bool checked);
  void OnBaselineGroup(bool checked);
  void OnIntervalsAvg(bool checked);
  void OnIntervalsSum(bool checked);
  void OnIntervalsCount(bool checked);
  void OnIntervalsMax(bool checked);
  void OnIntervalsMin(bool checked);
  void OnIntervalsFirst(bool checked);
  void OnIntervalsStd(bool checked);
  void OnIntervalsRmssd(bool checked);
  void OnIntervalsFromDockWidget(bool checked);
  void OnIntervalsFromTimingFiles(bool checked);
  void OnIntervalsFromMarkerTable(bool checked);
  void OnIntervalsMarkerEditTag(const QString& text);
  void OnFrequenciesGroup(bool checked);
  void OnFrequenciessAvg(bool checked);
  void OnFrequenciessSum(bool checked);
  void OnFrequenciessCount(bool checked);
  void OnFrequenciessMax(bool checked);
  void OnFrequenciessMin(bool checked);
  void OnFrequenciessFirst(bool checked);
  void OnFrequenciessStd(bool checked);
  void OnFrequenciessRmssd(bool checked);
  void OnLabelsEdited();
  void OnNCellsEdited(int value);
  void OnFactorToggled(bool checked);
  void OnDataInType();
  void OnDataOutTypeSelectedValues();
  void OnDataOutTypeSingleDatasets();
  void OnDataOutTypeMultipleDatasets();
  void OnClearCalculation();
  void OnOpenCalculation();
  void OnOpenRecentCalculation();
  void OnSaveCalculation();
  void OnSetCalculation();
  // Hands the calculation to the calculator thread and starts it.
  void OnRunCalculation();
  // "Calculate" of an average shown without blocking: runs it (a blocking dialog's caller runs
  // the calculation once the dialog is accepted).
  void OnCalculateButton();
  // The R package is a choice of the R backends only.
  void updateRPackageEnabled();
  void OnTextFileOutBrowseButton();
  void OnCalcCustomDifference();
  void OnFilesInFolderBrowse();
  void OnSaveToDifferentFolderBrowse();
  void OnSelectClusterFile();
  void OnMinNeighboursSpin(int value);
  void OnMaxDistNeighboursSpin(double value);
  void OnAlpha1P1Button();
  void OnAlpha1P05Button();
  void OnAlpha1P01Button();
  void OnAlpha1P001Button();
  void OnAlpha2P1Button();
  void OnAlpha2P05Button();
  void OnAlpha2P01Button();
  void OnAlpha2P001Button();
  void OnCalculateThreadFinished();
  // A finished cluster-level run's summed clusters and cluster groups, taken on the GUI thread.
  void takeClusterResults();
  void OnCalculateThreadError(QString msg);
  void OnCalculateProgress();
  void OnCalculateUpdateLog(bool decodeHtml, bool breakLines);
  void OnCalculateUpdateLogFilePath();
  void OpenRecentCalculation();
  void OnTextFileWritten();
  void OnRTextFileWritten();
  bool OnSetFactorialDesign();
  void OnOpenFactorialDesign();
  void OnOpenRecentFactorialDesign();
  void OnSaveFactorialDesign();
  void OnSaveFactorialDesignAs();
  void OnClearFactorialDesign();
  void updateRecentFactorialDesignActions();
  void updateRecentCalculationActions();
  void OnRunANOVA();
  void OnRunANOVAWithPermutations();
  void OnRunTTest();
  void OnRunTTestWithPermutations();
  void OnFirstCustomWithinCheck(bool checked);
  void OnSecondCustomWithinCheck(bool checked);
  void OnThirdCustomWithinCheck(bool checked);
  void OnFourthCustomWithinCheck(bool checked);
  void OnFirstBetweenCheck(bool checked);
  void OnSecondBetweenCheck(bool checked);
  void OnThirdBetweenCheck(bool checked);
  void OnAutoGetSensorGroups();
  void OnAutoGetIntervals();
  void OnAllSensorsAndTimePoints(bool checked);
  void OnANOVAThreadFinished();
  void OnANOVAFinished();
  void OnANOVACanceled();
  void OnANOVAProgress();
  // The log's bar (0 .. NPermutations) at the permutations done so far.
  void OnANOVAPermutationProgress(int done);
  void OnANOVAPermutationRunsPlanned(int runs);
  void OnANOVAUpdateLog(bool htmlDecode, bool breakLines);
  void OnANOVAUpdateLogFilePath();
  // A statistics run that refused or failed: its text in a box (the log has it already).
  void OnStatisticsError(const QString& text);
  // Database data: the filter, spatial-filter and sensor-group pages and the dock intervals are
  // locked, values go to a text file.
  void OnDatabaseDataGroup(bool checked);
  // Evoked data: needs a loaded data set with traces, else back to database data.
  void OnErpErfDataGroup(bool checked);
  void OnDatabaseDataFilesInBatch(bool checked);
  void OnDatabaseDataFilesInDataBase(bool checked);
  // The selectable steps and enabled pages of the current type.
  void updateCalculateListEnabled();

protected:
  void closeEvent(QCloseEvent* event) override;
  // The files of the design as they stand when the dialog comes up.
  void showEvent(QShowEvent* event) override;

private:
  void connectEditors();
};

} // namespace QVornaDialogs
