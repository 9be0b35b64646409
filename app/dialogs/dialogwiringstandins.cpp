// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"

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
