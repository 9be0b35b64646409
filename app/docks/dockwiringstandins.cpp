// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "views/qvornaeegview.h"

// QVornaChannelGrouper ---------------------------------------------------------------------------
// Automatic clustering, generation and mirroring of groups come with their own work.
void QVornaDockWidgets::QVornaChannelGrouper::OnCreateGroupFile() {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnCreateGroupFile");
}
void QVornaDockWidgets::QVornaChannelGrouper::OnSetSphericalDistance() {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnSetSphericalDistance");
  // The next two sensors picked in the EEG view give the distance.
  if (links.eegView)
    links.eegView->startDistanceMeasure();
}
void QVornaDockWidgets::QVornaChannelGrouper::OnSphericalDistanceSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnSphericalDistanceSpin", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnMirrorSensorGroup() {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnMirrorSensorGroup");
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterMinAmpSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterMinAmpSpin", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterMaxAmpSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterMaxAmpSpin", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterMinPolarAngleSpin(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterMinPolarAngleSpin", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterMaxPolarAngleSpin(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterMaxPolarAngleSpin", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterByValueMinMaxTypeCombo(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterByValueMinMaxTypeCombo",
                                   {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterLeftRightCombo(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterLeftRightCombo", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterFrontBackCombo(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterFrontBackCombo", {value});
}
void QVornaDockWidgets::QVornaChannelGrouper::OnAutoClusterSupInfCombo(int value) {
  QVornaWidgets::recordStandInCall("QVornaChannelGrouper::OnAutoClusterSupInfCombo", {value});
}

// QVornaNavigator --------------------------------------------------------------------------------
void QVornaDockWidgets::QVornaNavigator::createWiringStandIns() {
  navigatorChannelButton = QVornaWidgets::standInWidget<QComboBox>(this, "navigatorChannelButton");
  MaxAmpSpin = QVornaWidgets::standInWidget<QDoubleSpinBox>(this, "MaxAmpSpin");
  MinAmpSpin = QVornaWidgets::standInWidget<QDoubleSpinBox>(this, "MinAmpSpin");
  minTimeSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "minTimeSpin");
  maxTimeSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "maxTimeSpin");
  minBaselineSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "minBaselineSpin");
  maxBaselineSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "maxBaselineSpin");
  cursorSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "cursorSpin");
  navigateTypeCombo = QVornaWidgets::standInWidget<QComboBox>(this, "navigateTypeCombo");
  actionAdjustMinAmp = QVornaWidgets::standInAction(this, "actionAdjustMinAmp", false);
  actionAdjustMaxAmp = QVornaWidgets::standInAction(this, "actionAdjustMaxAmp", false);
  actionAdjustAmpBoth = QVornaWidgets::standInAction(this, "actionAdjustAmpBoth", false);
  ptsMsecButton = QVornaWidgets::standInWidget<QToolButton>(this, "ptsMsecButton");
  freqHzButton = QVornaWidgets::standInWidget<QToolButton>(this, "freqHzButton");
  frequencyRangeCombo = QVornaWidgets::standInWidget<QComboBox>(this, "frequencyRangeCombo");
  wavelet1ByFScalingCheck =
      QVornaWidgets::standInWidget<QCheckBox>(this, "wavelet1ByFScalingCheck");
  minFreqSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "MinFreqSpin");
  maxFreqSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "MaxFreqSpin");
  polarityPlusMinusButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "polarityPlusMinusButton");
  adjustRoundBottom = QVornaWidgets::standInWidget<QToolButton>(this, "adjustRoundBottom");
  adjustRoundTop = QVornaWidgets::standInWidget<QToolButton>(this, "adjustRoundTop");
}

void QVornaDockWidgets::QVornaNavigator::updateLayout() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::updateLayout");
}
void QVornaDockWidgets::QVornaNavigator::updateDataInfo() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::updateDataInfo");
}
void QVornaDockWidgets::QVornaNavigator::OnChannelButtonIndexChanged(int index) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnChannelButtonIndexChanged", {index});
}
void QVornaDockWidgets::QVornaNavigator::OnMaxAmpValueChanged(double d) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxAmpValueChanged", {d});
}
void QVornaDockWidgets::QVornaNavigator::OnMinAmpValueChanged(double d) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinAmpValueChanged", {d});
}
void QVornaDockWidgets::QVornaNavigator::OnMinTimeTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinTimeTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnMaxTimeTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxTimeTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnMinBaselineTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinBaselineTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnMaxBaselineTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxBaselineTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnCursorEditTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnCursorEditTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnTriggerEditTextChanged(const QString& text) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnTriggerEditTextChanged", {text});
}
void QVornaDockWidgets::QVornaNavigator::OnNavigateTypeComboActivated(int value) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnNavigateTypeComboActivated", {value});
}
void QVornaDockWidgets::QVornaNavigator::AdjustMinAmp() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::AdjustMinAmp");
}
void QVornaDockWidgets::QVornaNavigator::AdjustMaxAmp() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::AdjustMaxAmp");
}
void QVornaDockWidgets::QVornaNavigator::OnPtsMsecButton(bool updateOnly) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnPtsMsecButton", {updateOnly});
}
void QVornaDockWidgets::QVornaNavigator::OnFreqHzButton(bool updateOnly) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnFreqHzButton", {updateOnly});
}
void QVornaDockWidgets::QVornaNavigator::OnFrequencyRange(int value) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnFrequencyRange", {value});
}
void QVornaDockWidgets::QVornaNavigator::On1ByFScalingCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::On1ByFScalingCheck", {checked});
}
void QVornaDockWidgets::QVornaNavigator::OnCursorSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnCursorSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnTriggerSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnTriggerSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMinBaselineSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinBaselineSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMaxBaselineSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxBaselineSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMinTimeSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinTimeSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMaxTimeSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxTimeSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMinFreqSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinFreqSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnMaxFreqSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxFreqSpinEditingFinished");
}
void QVornaDockWidgets::QVornaNavigator::OnPolarityPlusMinus() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnPolarityPlusMinus");
}
void QVornaDockWidgets::QVornaNavigator::OnAdjustRoundBottom() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnAdjustRoundBottom");
}
void QVornaDockWidgets::QVornaNavigator::OnAdjustRoundTOp() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnAdjustRoundTOp");
}

// QVornaIntervalManager --------------------------------------------------------------------------
void QVornaDockWidgets::QVornaIntervalManager::createWiringStandIns() {
  NIntervalSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "NIntervalSpin");
  fixedLengthRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "fixedLengthRadio");
  fixedLengthRadio->setAutoExclusive(false);
  customLengthRadio = QVornaWidgets::standInWidget<QRadioButton>(this, "customLengthRadio");
  customLengthRadio->setAutoExclusive(false);
  moreButton = QVornaWidgets::standInWidget<QToolButton>(this, "moreButton");
  moreButton->setCheckable(true);
  addCustomIntervalButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "addCustomIntervalButton");
  addCustomIntervalButton->setCheckable(true);
  removeCustomIntervalButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "removeCustomIntervalButton");
  removeCustomIntervalButton->setCheckable(true);
  create1IntervalButton = QVornaWidgets::standInWidget<QToolButton>(this, "create1IntervalButton");
  create10IntervalButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "create10IntervalButton");
  createAllIntervalButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "createAllIntervalButton");
  createTotalIntervalButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "createTotalIntervalButton");
  minTime3dSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "minTime3dSpin");
  maxTime3dSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "maxTime3dSpin");
  splitterIntervals = QVornaWidgets::standInWidget<QSplitter>(this, "splitterIntervals");
}

void QVornaDockWidgets::QVornaIntervalManager::OnOpenIntervalFile() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnOpenIntervalFile");
}
void QVornaDockWidgets::QVornaIntervalManager::OnSaveIntervalFile() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnSaveIntervalFile");
}
void QVornaDockWidgets::QVornaIntervalManager::OnCreateIntervalFile(bool Update,
                                                                    bool skipRefreshPixmap) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCreateIntervalFile",
                                   {Update, skipRefreshPixmap});
}
void QVornaDockWidgets::QVornaIntervalManager::updateViewMatrices(int index, int flag) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::updateViewMatrices", {index, flag});
}
void QVornaDockWidgets::QVornaIntervalManager::layoutControls() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::layoutControls");
}
void QVornaDockWidgets::QVornaIntervalManager::OnSetIntervalFile() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnSetIntervalFile");
}
void QVornaDockWidgets::QVornaIntervalManager::OnNIntervalsSpinValueChanged(int value) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnNIntervalsSpinValueChanged", {value});
}
void QVornaDockWidgets::QVornaIntervalManager::OnClearIntervalFile() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnClearIntervalFile");
}
void QVornaDockWidgets::QVornaIntervalManager::OnNIntervalsValueChanged(int value) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnNIntervalsValueChanged", {value});
}
void QVornaDockWidgets::QVornaIntervalManager::OnNIntervalsSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnNIntervalsSpinEditingFinished");
}
void QVornaDockWidgets::QVornaIntervalManager::OnFixedLengthRadio(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnFixedLengthRadio", {checked});
}
void QVornaDockWidgets::QVornaIntervalManager::OnCustomLengthRadio(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCustomLengthRadio", {checked});
}
void QVornaDockWidgets::QVornaIntervalManager::OnMoreIntervalButton(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnMoreIntervalButton", {checked});
}
void QVornaDockWidgets::QVornaIntervalManager::OnAddCustomIntervalButton(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnAddCustomIntervalButton", {checked});
}
void QVornaDockWidgets::QVornaIntervalManager::OnRemoveCustomIntervalButton(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnRemoveCustomIntervalButton",
                                   {checked});
}
void QVornaDockWidgets::QVornaIntervalManager::OnCreate1IntervalButton() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCreate1IntervalButton");
}
void QVornaDockWidgets::QVornaIntervalManager::OnCreate10IntervalButton() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCreate10IntervalButton");
}
void QVornaDockWidgets::QVornaIntervalManager::OnCreateAllIntervalButton() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCreateAllIntervalButton");
}
void QVornaDockWidgets::QVornaIntervalManager::OnCreateTotalIntervalButton() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnCreateTotalIntervalButton");
}
void QVornaDockWidgets::QVornaIntervalManager::OnMinTime3dValueChanged(int value) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnMinTime3dValueChanged", {value});
}
void QVornaDockWidgets::QVornaIntervalManager::OnMaxTime3dValueChanged(int value) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnMaxTime3dValueChanged", {value});
}
void QVornaDockWidgets::QVornaIntervalManager::OnMinTime3dSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnMinTime3dSpinEditingFinished");
}
void QVornaDockWidgets::QVornaIntervalManager::OnMaxTime3dSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnMaxTime3dSpinEditingFinished");
}
void QVornaDockWidgets::QVornaIntervalManager::OnSplitterMoved(int pos, int index) {
  QVornaWidgets::recordStandInCall("QVornaIntervalManager::OnSplitterMoved", {pos, index});
}
