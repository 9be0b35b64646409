// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "docks/qvornanavigator.h"
#include "views/qvornaeegview.h"

// QVornaNavigator --------------------------------------------------------------------------------
void QVornaDockWidgets::QVornaNavigator::createWiringStandIns() {
  navigatorChannelButton = QVornaWidgets::standInWidget<QComboBox>(this, "navigatorChannelButton");
  // The two amplitude boxes are of the decimal kind, in line with the double that
  // OnMaxAmpValueChanged and OnMinAmpValueChanged take. The time, baseline, cursor and frequency
  // boxes hold whole numbers.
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
  // The names passed for the two frequency boxes begin with a capital although the members do not.
  // Qt compares object names with case, so code that looks for one by name needs "MinFreqSpin",
  // not "minFreqSpin".
  minFreqSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "MinFreqSpin");
  maxFreqSpin = QVornaWidgets::standInWidget<QSpinBox>(this, "MaxFreqSpin");
  polarityPlusMinusButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "polarityPlusMinusButton");
  adjustRoundBottom = QVornaWidgets::standInWidget<QToolButton>(this, "adjustRoundBottom");
  adjustRoundTop = QVornaWidgets::standInWidget<QToolButton>(this, "adjustRoundTop");
}

// Like the other slots below, this hands its own name to the recorder and touches no member, so
// calling it leaves the navigator's widgets as they were. The name is a literal typed by hand:
// renaming a method does not change what is recorded, and whoever compares the records needs both
// to agree.
void QVornaDockWidgets::QVornaNavigator::updateLayout() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::updateLayout");
}
void QVornaDockWidgets::QVornaNavigator::updateDataInfo() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::updateDataInfo");
}
// Arguments travel in a braced list after the name, so a record tells which index came in and not
// just that a call was made.
void QVornaDockWidgets::QVornaNavigator::OnChannelButtonIndexChanged(int index) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnChannelButtonIndexChanged", {index});
}
void QVornaDockWidgets::QVornaNavigator::OnMaxAmpValueChanged(double d) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMaxAmpValueChanged", {d});
}
void QVornaDockWidgets::QVornaNavigator::OnMinAmpValueChanged(double d) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnMinAmpValueChanged", {d});
}
// The text is passed on as it arrives, without being parsed or checked against a range. A
// half-typed "-" is therefore recorded just like "-100", and the minimum is not compared with the
// maximum.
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
// The cursor has two slots: this one carries the text, while OnCursorSpinEditingFinished takes no
// argument. The time and baseline limits and the trigger are split in the same way.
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
// The flag is only recorded: true and false take the same path, and neither changes the button or
// converts the time boxes. OnFreqHzButton treats its flag alike.
void QVornaDockWidgets::QVornaNavigator::OnPtsMsecButton(bool updateOnly) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnPtsMsecButton", {updateOnly});
}
void QVornaDockWidgets::QVornaNavigator::OnFreqHzButton(bool updateOnly) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnFreqHzButton", {updateOnly});
}
void QVornaDockWidgets::QVornaNavigator::OnFrequencyRange(int value) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnFrequencyRange", {value});
}
// Recording the state is the whole effect; the frequency boxes and the range combo do not follow
// the check.
void QVornaDockWidgets::QVornaNavigator::On1ByFScalingCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaNavigator::On1ByFScalingCheck", {checked});
}
// This and the other editing-finished slots record the name alone. To learn the number that was
// entered, read the box itself or the text slot's record before it.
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
// The two frequency limits have no text slot here, unlike time and baseline, so their records show
// that an edit ended but not its value.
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
// The capital O in "TOp" is part of the method's name and is repeated in the recorded string.
// Connections and comparisons have to use this spelling, though the button's member is
// adjustRoundTop.
void QVornaDockWidgets::QVornaNavigator::OnAdjustRoundTOp() {
  QVornaWidgets::recordStandInCall("QVornaNavigator::OnAdjustRoundTOp");
}
