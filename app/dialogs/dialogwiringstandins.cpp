// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"

// QVornaEditAEMDialog ----------------------------------------------------------------------------
void QVornaDialogs::QVornaEditAEMDialog::createWiringStandIns() {
  absoluteCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "absoluteCheck");
  maxStdCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "maxStdCheck");
  minStdCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "minStdCheck");
  gradientCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "gradientCheck");
  flatCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "flatCheck");
  okButton = QVornaWidgets::standInWidget<QToolButton>(this, "okButton");
  stdExponentSpin = QVornaWidgets::standInWidget<QDoubleSpinBox>(this, "stdExponentSpin");
  stdFactorSpin = QVornaWidgets::standInWidget<QDoubleSpinBox>(this, "stdFactorSpin");
  applyStdExponentButton =
      QVornaWidgets::standInWidget<QToolButton>(this, "applyStdExponentButton");
  maxAbsoluteThresholdSlider =
      QVornaWidgets::standInWidget<QSlider>(this, "maxAbsoluteThresholdSlider");
  maxStdThresholdSlider = QVornaWidgets::standInWidget<QSlider>(this, "maxStdThresholdSlider");
  minStdThresholdSlider = QVornaWidgets::standInWidget<QSlider>(this, "minStdThresholdSlider");
  gradientThresholdSlider = QVornaWidgets::standInWidget<QSlider>(this, "gradientThresholdSlider");
  flatThresholdSlider = QVornaWidgets::standInWidget<QSlider>(this, "flatThresholdSlider");
  approxErrorThresholdSlider =
      QVornaWidgets::standInWidget<QSlider>(this, "approxErrorThresholdSlider");
  sortButtonReset = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonReset");
  sortButtonFlat = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonFlat");
  sortButtonMinStd = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonMinStd");
  sortButtonGradient = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonGradient");
  sortButtonMaxStd = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonMaxStd");
  sortButtonAbsolute = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonAbsolute");
  sortButtonApproxError = QVornaWidgets::standInWidget<QPushButton>(this, "sortButtonApproxError");
  calcApproxButton = QVornaWidgets::standInWidget<QToolButton>(this, "calcApproxButton");
  highlightsCheck = QVornaWidgets::standInWidget<QCheckBox>(this, "highlightsCheck");
}

void QVornaDialogs::QVornaEditAEMDialog::OnAbsoluteCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnAbsoluteCheck", {checked});
}
void QVornaDialogs::QVornaEditAEMDialog::OnMaxStdCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnMaxStdCheck", {checked});
}
void QVornaDialogs::QVornaEditAEMDialog::OnMinStdCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnMinStdCheck", {checked});
}
void QVornaDialogs::QVornaEditAEMDialog::OnGradientCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnGradientCheck", {checked});
}
void QVornaDialogs::QVornaEditAEMDialog::OnFlatCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnFlatCheck", {checked});
}
void QVornaDialogs::QVornaEditAEMDialog::OnSaveButton() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSaveButton");
}
void QVornaDialogs::QVornaEditAEMDialog::OnStdExponentSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnStdExponentSpinEditingFinished");
}
void QVornaDialogs::QVornaEditAEMDialog::OnStdFactorSpinEditingFinished() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnStdFactorSpinEditingFinished");
}
void QVornaDialogs::QVornaEditAEMDialog::OnApplyStdExponentButton() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnApplyStdExponentButton");
}
void QVornaDialogs::QVornaEditAEMDialog::OnMaxAbsoluteThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnMaxAbsoluteThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnMaxStdThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnMaxStdThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnMinStdThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnMinStdThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnGradientThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnGradientThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnFlatThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnFlatThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnApproxErrorThresholdSlider(int value) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnApproxErrorThresholdSlider", {value});
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonReset() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonReset");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonFlat() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonFlat");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonMinStd() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonMinStd");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonGradient() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonGradient");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonMaxStd() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonMaxStd");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonAbsolute() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonAbsolute");
}
void QVornaDialogs::QVornaEditAEMDialog::OnSortButtonApproxError() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnSortButtonApproxError");
}
void QVornaDialogs::QVornaEditAEMDialog::OnCalcApproxButton() {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnCalcApproxButton");
}
void QVornaDialogs::QVornaEditAEMDialog::OnHighlightsCheck(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaEditAEMDialog::OnHighlightsCheck", {checked});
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
