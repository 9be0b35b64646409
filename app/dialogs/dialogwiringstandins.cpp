// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "dialogs/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"

// QVornaCalculateDialog --------------------------------------------------------------------------
void QVornaDialogs::QVornaCalculateDialog::createWiringStandIns() {
  actionSetFactorialDesign = QVornaWidgets::standInAction(this, "actionSetFactorialDesign", false);
  actionOpenFactorialDesign =
      QVornaWidgets::standInAction(this, "actionOpenFactorialDesign", false);
  actionOpenRecentFactorialDesign =
      QVornaWidgets::standInAction(this, "actionOpenRecentFactorialDesign", false);
  actionOpenRecentCalculation =
      QVornaWidgets::standInAction(this, "actionOpenRecentCalculation", false);
  actionSaveFactorialDesign =
      QVornaWidgets::standInAction(this, "actionSaveFactorialDesign", false);
  actionSaveFactorialDesignAs =
      QVornaWidgets::standInAction(this, "actionSaveFactorialDesignAs", false);
  actionClearFactorialDesign =
      QVornaWidgets::standInAction(this, "actionClearFactorialDesign", false);
  FirstCustomWithinCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "FirstCustomWithinCheck");
  SecondCustomWithinCheck =
      QVornaWidgets::standInWidget<QCheckBox>(this, "SecondCustomWithinCheck");
  ThirdCustomWithinCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "ThirdCustomWithinCheck");
  FourthCustomWithinCheck =
      QVornaWidgets::standInWidget<QCheckBox>(this, "FourthCustomWithinCheck");
  FirstBetweenCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "FirstBetweenCheck");
  SecondBetweenCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "SecondBetweenCheck");
  ThirdBetweenCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "ThirdBetweenCheck");
  actionAutoGetSensorGroups =
      QVornaWidgets::standInAction(this, "actionAutoGetSensorGroups", false);
  actionAutoGetIntervals = QVornaWidgets::standInAction(this, "actionAutoGetIntervals", false);
  AllSensorsAndTimePointRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "AllSensorsAndTimePointRadio");
  AllSensorsAndTimePointRadio->setAutoExclusive(false);
  CALCULATE_LowPassGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "CALCULATE_LowPassGroup");
  CALCULATE_LowPassGroup->setCheckable(true);
  CALCULATE_HighPassGroup =
      QVornaWidgets::standInWidget<QGroupBox>(this, "CALCULATE_HighPassGroup");
  CALCULATE_HighPassGroup->setCheckable(true);
  CALCULATE_StopbandGroup =
      QVornaWidgets::standInWidget<QGroupBox>(this, "CALCULATE_StopbandGroup");
  CALCULATE_StopbandGroup->setCheckable(true);
  CALCULATE_PassBandGroup =
      QVornaWidgets::standInWidget<QGroupBox>(this, "CALCULATE_PassBandGroup");
  CALCULATE_PassBandGroup->setCheckable(true);
  CALCULATE_LowPassConfigureButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "CALCULATE_LowPassConfigureButton");
  CALCULATE_HighPassConfigureButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "CALCULATE_HighPassConfigureButton");
  CALCULATE_StopbandConfigureButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "CALCULATE_StopbandConfigureButton");
  CALCULATE_PassbandConfigureButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "CALCULATE_PassbandConfigureButton");
  calibrateGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "calibrateGroup");
  calibrateGroup->setCheckable(true);
  averagesGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "averagesGroup");
  averagesGroup->setCheckable(true);
  differencesGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "differencesGroup");
  differencesGroup->setCheckable(true);
  normalizeGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "normalizeGroup");
  normalizeGroup->setCheckable(true);
  SpatFiltGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "SpatFiltGroup");
  SpatFiltGroup->setCheckable(true);
  gradientGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "gradientGroup");
  gradientGroup->setCheckable(true);
  sensorgroupGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "sensorgroupGroup");
  sensorgroupGroup->setCheckable(true);
  sensorgroupAverageRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "sensorgroupAverageRadio");
  sensorgroupAverageRadio->setAutoExclusive(false);
  sensorgroupGlobalPowerRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "sensorgroupGlobalPowerRadio");
  sensorgroupGlobalPowerRadio->setAutoExclusive(false);
  sensorgroupRootMeanSquareRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "sensorgroupRootMeanSquareRadio");
  sensorgroupRootMeanSquareRadio->setAutoExclusive(false);
  intervalGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "intervalGroup");
  intervalGroup->setCheckable(true);
  intervalValueAverageRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueAverageRadio");
  intervalValueAverageRadio->setAutoExclusive(false);
  intervalValueSumRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueSumRadio");
  intervalValueSumRadio->setAutoExclusive(false);
  intervalValueCountRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueCountRadio");
  intervalValueCountRadio->setAutoExclusive(false);
  intervalValueMaximumRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueMaximumRadio");
  intervalValueMaximumRadio->setAutoExclusive(false);
  intervalValueMinimumRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueMinimumRadio");
  intervalValueMinimumRadio->setAutoExclusive(false);
  intervalValueFirstRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueFirstRadio");
  intervalValueFirstRadio->setAutoExclusive(false);
  intervalValueStdRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueStdRadio");
  intervalValueStdRadio->setAutoExclusive(false);
  intervalValueRmssdRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalValueRmssdRadio");
  intervalValueRmssdRadio->setAutoExclusive(false);
  frequenciesGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "frequenciesGroup");
  frequenciesGroup->setCheckable(true);
  frequenciesValueAverageRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueAverageRadio");
  frequenciesValueAverageRadio->setAutoExclusive(false);
  frequenciesValueSumRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueSumRadio");
  frequenciesValueSumRadio->setAutoExclusive(false);
  frequenciesValueCountRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueCountRadio");
  frequenciesValueCountRadio->setAutoExclusive(false);
  frequenciesValueMaximumRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueMaximumRadio");
  frequenciesValueMaximumRadio->setAutoExclusive(false);
  frequenciesValueMinimumRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueMinimumRadio");
  frequenciesValueMinimumRadio->setAutoExclusive(false);
  frequenciesValueFirstRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueFirstRadio");
  frequenciesValueFirstRadio->setAutoExclusive(false);
  frequenciesValueStdRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueStdRadio");
  frequenciesValueStdRadio->setAutoExclusive(false);
  frequenciesValueRmssdRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "frequenciesValueRmssdRadio");
  frequenciesValueRmssdRadio->setAutoExclusive(false);
  intervalsDockWidgetRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "intervalsDockWidgetRadio");
  intervalsDockWidgetRadio->setAutoExclusive(false);
  timingFilesRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "timingFilesRadio");
  timingFilesRadio->setAutoExclusive(false);
  markerTablesRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "markerTablesRadio");
  markerTablesRadio->setAutoExclusive(false);
  markerTagEdit = QVornaWidgets::standInWidget<QComboBox>(this, "markerTagEdit");
  erperfDataGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "erperfDataGroup");
  databaseDataGroup = QVornaWidgets::standInWidget<QGroupBox>(this, "databaseDataGroup");
  DATAIN_openedDataSetsRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "DATAIN_openedDataSetsRadio");
  DATAIN_openedDataSetsRadio->setAutoExclusive(false);
  DATAIN_datasetsInBatchRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "DATAIN_datasetsInBatchRadio");
  DATAIN_datasetsInBatchRadio->setAutoExclusive(false);
  DATAIN_filesInFolderRadio =
      QVornaWidgets::standInWidget<QRadioButton>(this, "DATAIN_filesInFolderRadio");
  DATAIN_filesInFolderRadio->setAutoExclusive(false);
  DATAIN_filesInFolderBrowseButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "DATAIN_filesInFolderBrowseButton");
  DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio = QVornaWidgets::standInWidget<QRadioButton>(
      this, "DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio");
  DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->setAutoExclusive(false);
  DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio");
  DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->setAutoExclusive(false);
  DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio");
  DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->setAutoExclusive(false);
  DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio = QVornaWidgets::standInWidget<QRadioButton>(
      this, "DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio");
  DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio->setAutoExclusive(false);
  DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio");
  DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio->setAutoExclusive(false);
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio");
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio->setAutoExclusive(false);
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio");
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio->setAutoExclusive(false);
  DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio");
  DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio->setAutoExclusive(false);
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio");
  DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio->setAutoExclusive(false);
  DATAOUT_SelectedValueExportSaveToTextRadio = QVornaWidgets::standInWidget<QRadioButton>(
      this, "DATAOUT_SelectedValueExportSaveToTextRadio");
  DATAOUT_SelectedValueExportSaveToTextRadio->setAutoExclusive(false);
  DATAOUT_SelectedValueExportSaveToFactorialDesignRadio =
      QVornaWidgets::standInWidget<QRadioButton>(
          this, "DATAOUT_SelectedValueExportSaveToFactorialDesignRadio");
  DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setAutoExclusive(false);
  DATAOUT_SelectedValueExportStoreAtBrowseButton = QVornaWidgets::standInWidget<QToolButton>(
      this, "DATAOUT_SelectedValueExportStoreAtBrowseButton");
  DATAOUT_SelectedValueExportTextFileBrowseButton = QVornaWidgets::standInWidget<QToolButton>(
      this, "DATAOUT_SelectedValueExportTextFileBrowseButton");
  actionClearCalculation = QVornaWidgets::standInAction(this, "actionClearCalculation", false);
  actionOpenCalculation = QVornaWidgets::standInAction(this, "actionOpenCalculation", false);
  actionSaveCalculation = QVornaWidgets::standInAction(this, "actionSaveCalculation", false);
  actionSetCalculation = QVornaWidgets::standInAction(this, "actionSetCalculation", false);
  actionRunCalculation = QVornaWidgets::standInAction(this, "actionRunCalculation", false);
  selectClusteFileButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "selectClusteFileButton");
  minNeighboursSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "minNeighboursSpin");
  maxDistNeighboursSpin =
      QVornaWidgets::standInWidget<QDoubleSpinBox>(this, "maxDistNeighboursSpin");
  alpha1P1Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha1P1Button");
  alpha1P05Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha1P05Button");
  alpha1P01Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha1P01Button");
  alpha1P001Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha1P001Button");
  alpha2P1Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha2P1Button");
  alpha2P05Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha2P05Button");
  alpha2P01Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha2P01Button");
  alpha2P001Button = QVornaWidgets::standInWidget<QToolButton>(this, "alpha2P001Button");
}

void QVornaDialogs::QVornaCalculateDialog::OnSetFactorialDesign() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSetFactorialDesign");
}
void QVornaDialogs::QVornaCalculateDialog::OnOpenFactorialDesign() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnOpenFactorialDesign");
}
void QVornaDialogs::QVornaCalculateDialog::OnOpenRecentFactorialDesign() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnOpenRecentFactorialDesign");
}
void QVornaDialogs::QVornaCalculateDialog::OnOpenRecentCalculation() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnOpenRecentCalculation");
}
void QVornaDialogs::QVornaCalculateDialog::OnSaveFactorialDesign() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSaveFactorialDesign");
}
void QVornaDialogs::QVornaCalculateDialog::OnSaveFactorialDesignAs() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSaveFactorialDesignAs");
}
void QVornaDialogs::QVornaCalculateDialog::OnClearFactorialDesign() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnClearFactorialDesign");
}
void QVornaDialogs::QVornaCalculateDialog::OnFirstCustomWithinCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFirstCustomWithinCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSecondCustomWithinCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSecondCustomWithinCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnThirdCustomWithinCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnThirdCustomWithinCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFourthCustomWithinCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFourthCustomWithinCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFirstBetweenCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFirstBetweenCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSecondBetweenCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSecondBetweenCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnThirdBetweenCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnThirdBetweenCheck", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnAutoGetSensorGroups() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAutoGetSensorGroups");
}
void QVornaDialogs::QVornaCalculateDialog::OnAutoGetIntervals() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAutoGetIntervals");
}
void QVornaDialogs::QVornaCalculateDialog::OnAllSensorsAndTimePoints(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAllSensorsAndTimePoints", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnLowPassGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnLowPassGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnHighPassGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnHighPassGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnStopbandGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnStopbandGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnPassbandGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnPassbandGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnLowPassConfigure() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnLowPassConfigure");
}
void QVornaDialogs::QVornaCalculateDialog::OnHighPassConfigure() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnHighPassConfigure");
}
void QVornaDialogs::QVornaCalculateDialog::OnStopbandConfigure() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnStopbandConfigure");
}
void QVornaDialogs::QVornaCalculateDialog::OnPassbandConfigure() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnPassbandConfigure");
}
void QVornaDialogs::QVornaCalculateDialog::OnMultiplyGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnMultiplyGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnAverageGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAverageGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnDifferenceGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnDifferenceGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnNormalizeGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnNormalizeGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSpatFiltGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSpatFiltGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnGradientGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnGradientGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSensorGroupsGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSensorGroupsGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSensorGroupsGroupAverage(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSensorGroupsGroupAverage", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSensorGroupsGroupGlobalPower(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSensorGroupsGroupGlobalPower",
                                   {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnSensorGroupsGroupRMS(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSensorGroupsGroupRMS", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsGroup(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsGroup", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsAvg(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsAvg", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsSum(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsSum", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsCount(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsCount", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsMax(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsMax", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsMin(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsMin", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsFirst(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsFirst", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsStd(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsStd", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsRmssd(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsRmssd", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessAvg(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessAvg", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessSum(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessSum", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessCount(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessCount", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessMax(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessMax", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessMin(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessMin", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessFirst(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessFirst", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessStd(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessStd", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnFrequenciessRmssd(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFrequenciessRmssd", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsFromDockWidget(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsFromDockWidget", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsFromTimingFiles(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsFromTimingFiles", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsFromMarkerTable(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsFromMarkerTable", {checked});
}
void QVornaDialogs::QVornaCalculateDialog::OnIntervalsMarkerEditTag(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnIntervalsMarkerEditTag", {text});
}
void QVornaDialogs::QVornaCalculateDialog::OnDataInType() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnDataInType");
}
void QVornaDialogs::QVornaCalculateDialog::OnFilesInFolderBrowse() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnFilesInFolderBrowse");
}
void QVornaDialogs::QVornaCalculateDialog::OnDataOutTypeSingleDatasets() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnDataOutTypeSingleDatasets");
}
void QVornaDialogs::QVornaCalculateDialog::OnDataOutTypeMultipleDatasets() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnDataOutTypeMultipleDatasets");
}
void QVornaDialogs::QVornaCalculateDialog::OnDataOutTypeSelectedValues() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnDataOutTypeSelectedValues");
}
void QVornaDialogs::QVornaCalculateDialog::OnSaveToDifferentFolderBrowse() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSaveToDifferentFolderBrowse");
}
void QVornaDialogs::QVornaCalculateDialog::OnTextFileOutBrowseButton() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnTextFileOutBrowseButton");
}
void QVornaDialogs::QVornaCalculateDialog::OnCalcDifferences() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnCalcDifferences");
}
void QVornaDialogs::QVornaCalculateDialog::OnCalcAverages() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnCalcAverages");
}
void QVornaDialogs::QVornaCalculateDialog::OnClearCalculation() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnClearCalculation");
}
void QVornaDialogs::QVornaCalculateDialog::OnOpenCalculation() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnOpenCalculation");
}
void QVornaDialogs::QVornaCalculateDialog::OnSaveCalculation() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSaveCalculation");
}
void QVornaDialogs::QVornaCalculateDialog::OnSetCalculation() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSetCalculation");
}
void QVornaDialogs::QVornaCalculateDialog::OnRunANOVA() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnRunANOVA");
}
void QVornaDialogs::QVornaCalculateDialog::OnRunANOVAWithPermutations() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnRunANOVAWithPermutations");
}
void QVornaDialogs::QVornaCalculateDialog::OnRunTTest() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnRunTTest");
}
void QVornaDialogs::QVornaCalculateDialog::OnRunTTestWithPermutations() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnRunTTestWithPermutations");
}
void QVornaDialogs::QVornaCalculateDialog::OnSelectClusterFile() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnSelectClusterFile");
}
void QVornaDialogs::QVornaCalculateDialog::OnMinNeighboursSpin(int value) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnMinNeighboursSpin", {value});
}
void QVornaDialogs::QVornaCalculateDialog::OnMaxDistNeighboursSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnMaxDistNeighboursSpin", {value});
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha1P1Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha1P1Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha1P05Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha1P05Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha1P01Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha1P01Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha1P001Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha1P001Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha2P1Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha2P1Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha2P05Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha2P05Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha2P01Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha2P01Button");
}
void QVornaDialogs::QVornaCalculateDialog::OnAlpha2P001Button() {
  QVornaWidgets::recordStandInCall("QVornaCalculateDialog::OnAlpha2P001Button");
}

// QVornaStatsDialog ------------------------------------------------------------------------------
void QVornaDialogs::QVornaStatsDialog::createWiringStandIns() {
  actionOpenRSession = QVornaWidgets::standInAction(this, "actionOpenRSession", false);
  actionCopyRCode = QVornaWidgets::standInAction(this, "actionCopyRCode", false);
  actionRerunANOVA = QVornaWidgets::standInAction(this, "actionRerunANOVA", false);
  actionChangeDesign = QVornaWidgets::standInAction(this, "actionChangeDesign", false);
  actionANOVAGraphs = QVornaWidgets::standInAction(this, "actionANOVAGraphs", false);
  actionANOVAPostHocs = QVornaWidgets::standInAction(this, "actionANOVAPostHocs", false);
}

void QVornaDialogs::QVornaStatsDialog::OnOpenRSession() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnOpenRSession");
}
void QVornaDialogs::QVornaStatsDialog::OnCopyRCode() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnCopyRCode");
}
void QVornaDialogs::QVornaStatsDialog::OnReRunANOVA() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnReRunANOVA");
}
void QVornaDialogs::QVornaStatsDialog::OnChangeDesign() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnChangeDesign");
}
void QVornaDialogs::QVornaStatsDialog::OnGraphs() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnGraphs");
}
void QVornaDialogs::QVornaStatsDialog::OnPostHoc() {
  QVornaWidgets::recordStandInCall("QVornaStatsDialog::OnPostHoc");
}
