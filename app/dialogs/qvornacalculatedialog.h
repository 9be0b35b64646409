#pragma once
// The calculate dialog. For now a stand-in with what the main window asks of it: its calculator
// and statistics threads (tested for running, stopped at teardown), its sample rate, and the
// calculation type, tabs, follow-up flags and buttons the statistics launchers set.

#include "dialogs/calculate/factorialdesign.h"
#include "widgets/standins.h"

#include "statistics/qvornarthread.h"

#include "mainwindow/componentlinks.h"
#include <QtCore/QThread>
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class QTabWidget;

namespace QVornaDialogs {

class QVornaCalculateDialog : public QDialog {
  Q_OBJECT

public:
  explicit QVornaCalculateDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // What its filter-configuration page works with (the navigator); the page comes with the
  // dialog's own area.
  QVornaMainWindow::ComponentLinks filterPageLinks;
  // What its export list dialog works with (main window and document).
  QVornaMainWindow::ComponentLinks exportListLinks;
  ~QVornaCalculateDialog() override;

  QThread calculatorThread;
  QVornaDataProcessing::QVornaRThread rThread; // the statistics thread
  double sampleRate = 0.0;                     // Hz; 0 until data are shown
  bool stopCalculationRequested = false;
  bool stopAnovaRequested = false;

  // 0 value export, 1 ANOVA, 2 ANOVA with permutations, 3 cluster level, 7 t-test, 8 t-test with
  // permutations, 9 source localization.
  void setCalculationType(int type);
  int calculationType = 0;
  void setValueExportTabVisible(bool visible) { valueExportTabVisible = visible; }
  void setFactorialDesignTabVisible(bool visible) { factorialDesignTabVisible = visible; }
  void setPermutationTestTabVisible(bool visible) { permutationTestTabVisible = visible; }
  void setClusterLevelTabVisible(bool visible) { clusterLevelTabVisible = visible; }
  // The tab widget holds, in this order, the tabs whose flags are set.
  void updateTabs();
  void showModeless();
  // Mode 1: the cluster-level neighbourhood from the neighbour count.
  void updateSensorNeighbourhood(int mode);
  int neighbourhoodUpdates = 0;

  // Which statistics run follows a finished value export (the ready signal it then emits).
  bool followUpAnova = false;
  bool followUpAnovaWithPermutations = false;
  bool followUpTTest = false;
  bool followUpTTestWithPermutations = false;
  bool followUpClusterLevel = false;
  bool followUpSourceLocalization = false;

  FactorialDesign factorialDesign;

  // True shows the export and cancel-export buttons and hides the close button; false the
  // reverse.
  void setValueExportButtonsVisible(bool visible);
  // Runs the dialog modally between restoring and storing its geometry and active tab.
  int exec() override;

  QPushButton* closeButton = nullptr;
  QPushButton* exportValuesButton = nullptr;
  QPushButton* cancelValueExportButton = nullptr;
  QPushButton* runAnovaButton = nullptr;
  QPushButton* findClustersButton = nullptr;
  QGroupBox* FOIGroup = nullptr;
  QTabWidget* tabs = nullptr;
  int calculationsStarted = 0; // value exports started by OnRunCalculation

public Q_SLOTS:
  // Collects the settings and starts the value export.
  void OnRunCalculation();

Q_SIGNALS:
  void ANOVAFinished();
  void ANOVACanceled();

private:
  bool valueExportTabVisible = false;
  bool factorialDesignTabVisible = false;
  bool permutationTestTabVisible = false;
  bool clusterLevelTabVisible = false;
  QWidget* valueExportTab = nullptr;
  QWidget* factorialDesignTab = nullptr;
  QWidget* permutationTestTab = nullptr;
  QWidget* clusterLevelTab = nullptr;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QAction* actionSetFactorialDesign = nullptr;
  QAction* actionOpenFactorialDesign = nullptr;
  QAction* actionOpenRecentFactorialDesign = nullptr;
  QAction* actionOpenRecentCalculation = nullptr;
  QAction* actionSaveFactorialDesign = nullptr;
  QAction* actionSaveFactorialDesignAs = nullptr;
  QAction* actionClearFactorialDesign = nullptr;
  QCheckBox* FirstCustomWithinCheck = nullptr;
  QCheckBox* SecondCustomWithinCheck = nullptr;
  QCheckBox* ThirdCustomWithinCheck = nullptr;
  QCheckBox* FourthCustomWithinCheck = nullptr;
  QCheckBox* FirstBetweenCheck = nullptr;
  QCheckBox* SecondBetweenCheck = nullptr;
  QCheckBox* ThirdBetweenCheck = nullptr;
  QAction* actionAutoGetSensorGroups = nullptr;
  QAction* actionAutoGetIntervals = nullptr;
  QRadioButton* AllSensorsAndTimePointRadio = nullptr;
  QGroupBox* CALCULATE_LowPassGroup = nullptr;
  QGroupBox* CALCULATE_HighPassGroup = nullptr;
  QGroupBox* CALCULATE_StopbandGroup = nullptr;
  QGroupBox* CALCULATE_PassBandGroup = nullptr;
  QToolButton* CALCULATE_LowPassConfigureButton = nullptr;
  QToolButton* CALCULATE_HighPassConfigureButton = nullptr;
  QToolButton* CALCULATE_StopbandConfigureButton = nullptr;
  QToolButton* CALCULATE_PassbandConfigureButton = nullptr;
  QGroupBox* calibrateGroup = nullptr;
  QGroupBox* averagesGroup = nullptr;
  QGroupBox* differencesGroup = nullptr;
  QGroupBox* normalizeGroup = nullptr;
  QGroupBox* SpatFiltGroup = nullptr;
  QGroupBox* gradientGroup = nullptr;
  QGroupBox* sensorgroupGroup = nullptr;
  QRadioButton* sensorgroupAverageRadio = nullptr;
  QRadioButton* sensorgroupGlobalPowerRadio = nullptr;
  QRadioButton* sensorgroupRootMeanSquareRadio = nullptr;
  QGroupBox* intervalGroup = nullptr;
  QRadioButton* intervalValueAverageRadio = nullptr;
  QRadioButton* intervalValueSumRadio = nullptr;
  QRadioButton* intervalValueCountRadio = nullptr;
  QRadioButton* intervalValueMaximumRadio = nullptr;
  QRadioButton* intervalValueMinimumRadio = nullptr;
  QRadioButton* intervalValueFirstRadio = nullptr;
  QRadioButton* intervalValueStdRadio = nullptr;
  QRadioButton* intervalValueRmssdRadio = nullptr;
  QGroupBox* frequenciesGroup = nullptr;
  QRadioButton* frequenciesValueAverageRadio = nullptr;
  QRadioButton* frequenciesValueSumRadio = nullptr;
  QRadioButton* frequenciesValueCountRadio = nullptr;
  QRadioButton* frequenciesValueMaximumRadio = nullptr;
  QRadioButton* frequenciesValueMinimumRadio = nullptr;
  QRadioButton* frequenciesValueFirstRadio = nullptr;
  QRadioButton* frequenciesValueStdRadio = nullptr;
  QRadioButton* frequenciesValueRmssdRadio = nullptr;
  QRadioButton* intervalsDockWidgetRadio = nullptr;
  QRadioButton* timingFilesRadio = nullptr;
  QRadioButton* markerTablesRadio = nullptr;
  QComboBox* markerTagEdit = nullptr;
  QGroupBox* erperfDataGroup = nullptr;
  QGroupBox* databaseDataGroup = nullptr;
  QRadioButton* DATAIN_openedDataSetsRadio = nullptr;
  QRadioButton* DATAIN_datasetsInBatchRadio = nullptr;
  QRadioButton* DATAIN_filesInFolderRadio = nullptr;
  QToolButton* DATAIN_filesInFolderBrowseButton = nullptr;
  QRadioButton* DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio = nullptr;
  QRadioButton* DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio = nullptr;
  QRadioButton* DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio = nullptr;
  QRadioButton* DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio = nullptr;
  QRadioButton* DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio = nullptr;
  QRadioButton* DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio = nullptr;
  QRadioButton* DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio = nullptr;
  QRadioButton* DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio = nullptr;
  QRadioButton* DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio = nullptr;
  QRadioButton* DATAOUT_SelectedValueExportSaveToTextRadio = nullptr;
  QRadioButton* DATAOUT_SelectedValueExportSaveToFactorialDesignRadio = nullptr;
  QToolButton* DATAOUT_SelectedValueExportStoreAtBrowseButton = nullptr;
  QToolButton* DATAOUT_SelectedValueExportTextFileBrowseButton = nullptr;
  QAction* actionClearCalculation = nullptr;
  QAction* actionOpenCalculation = nullptr;
  QAction* actionSaveCalculation = nullptr;
  QAction* actionSetCalculation = nullptr;
  QAction* actionRunCalculation = nullptr;
  QToolButton* selectClusteFileButton = nullptr;
  QSpinBox* minNeighboursSpin = nullptr;
  QDoubleSpinBox* maxDistNeighboursSpin = nullptr;
  QToolButton* alpha1P1Button = nullptr;
  QToolButton* alpha1P05Button = nullptr;
  QToolButton* alpha1P01Button = nullptr;
  QToolButton* alpha1P001Button = nullptr;
  QToolButton* alpha2P1Button = nullptr;
  QToolButton* alpha2P05Button = nullptr;
  QToolButton* alpha2P01Button = nullptr;
  QToolButton* alpha2P001Button = nullptr;
public Q_SLOTS:
  void OnSetFactorialDesign();
  void OnOpenFactorialDesign();
  void OnOpenRecentFactorialDesign();
  void OnOpenRecentCalculation();
  void OnSaveFactorialDesign();
  void OnSaveFactorialDesignAs();
  void OnClearFactorialDesign();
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
  void OnLowPassGroup(bool checked);
  void OnHighPassGroup(bool checked);
  void OnStopbandGroup(bool checked);
  void OnPassbandGroup(bool checked);
  void OnLowPassConfigure();
  void OnHighPassConfigure();
  void OnStopbandConfigure();
  void OnPassbandConfigure();
  void OnMultiplyGroup(bool checked);
  void OnAverageGroup(bool checked);
  void OnDifferenceGroup(bool checked);
  void OnNormalizeGroup(bool checked);
  void OnSpatFiltGroup(bool checked);
  void OnGradientGroup(bool checked);
  void OnSensorGroupsGroup(bool checked);
  void OnSensorGroupsGroupAverage(bool checked);
  void OnSensorGroupsGroupGlobalPower(bool checked);
  void OnSensorGroupsGroupRMS(bool checked);
  void OnIntervalsGroup(bool checked);
  void OnIntervalsAvg(bool checked);
  void OnIntervalsSum(bool checked);
  void OnIntervalsCount(bool checked);
  void OnIntervalsMax(bool checked);
  void OnIntervalsMin(bool checked);
  void OnIntervalsFirst(bool checked);
  void OnIntervalsStd(bool checked);
  void OnIntervalsRmssd(bool checked);
  void OnFrequenciessAvg(bool checked);
  void OnFrequenciessSum(bool checked);
  void OnFrequenciessCount(bool checked);
  void OnFrequenciessMax(bool checked);
  void OnFrequenciessMin(bool checked);
  void OnFrequenciessFirst(bool checked);
  void OnFrequenciessStd(bool checked);
  void OnFrequenciessRmssd(bool checked);
  void OnIntervalsFromDockWidget(bool checked);
  void OnIntervalsFromTimingFiles(bool checked);
  void OnIntervalsFromMarkerTable(bool checked);
  void OnIntervalsMarkerEditTag(const QString& text);
  void OnDataInType();
  void OnFilesInFolderBrowse();
  void OnDataOutTypeSingleDatasets();
  void OnDataOutTypeMultipleDatasets();
  void OnDataOutTypeSelectedValues();
  void OnSaveToDifferentFolderBrowse();
  void OnTextFileOutBrowseButton();
  void OnCalcDifferences();
  void OnCalcAverages();
  void OnClearCalculation();
  void OnOpenCalculation();
  void OnSaveCalculation();
  void OnSetCalculation();
  void OnRunANOVA();
  void OnRunANOVAWithPermutations();
  void OnRunTTest();
  void OnRunTTestWithPermutations();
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
Q_SIGNALS:
  void reopenAnovaDlg();
  // A finished value export hands its values on to the statistics run that follows it.
  void calculateReadyForAnova();
  void calculateReadyForAnovaWithPermutations();
  void calculateReadyForTTest();
  void calculateReadyForTTestWithPermutations();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDialogs
