// Main-window slots that the connection table wires and whose components are not built yet: they
// record their calls. The selection types already reach the 3D view.
#include "mainwindow/qvornamain.h"

#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "widgets/standins.h"

namespace QVornaMainWindow {

void QVornaMain::setViewSelectionType(int type) {
  if (viewSet3d)
    viewSet3d->ui.QVorna3dViewer->setSelectionType(type);
}

void QVornaMain::OnValueExport() { QVornaWidgets::recordStandInCall("QVornaMain::OnValueExport"); }
void QVornaMain::OnDeleteDataAndSegments() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnDeleteDataAndSegments");
}
void QVornaMain::OnTimingEditor() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnTimingEditor");
}
void QVornaMain::OnClearHelpBrowserCache() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnClearHelpBrowserCache");
}
void QVornaMain::FileNew() { QVornaWidgets::recordStandInCall("QVornaMain::FileNew"); }
void QVornaMain::FileOpen() { QVornaWidgets::recordStandInCall("QVornaMain::FileOpen"); }
void QVornaMain::FileImport() { QVornaWidgets::recordStandInCall("QVornaMain::FileImport"); }
void QVornaMain::FileSave() { QVornaWidgets::recordStandInCall("QVornaMain::FileSave"); }
void QVornaMain::FileSaveAs() { QVornaWidgets::recordStandInCall("QVornaMain::FileSaveAs"); }
void QVornaMain::OpenVorna() { QVornaWidgets::recordStandInCall("QVornaMain::OpenVorna"); }
void QVornaMain::SaveVorna() { QVornaWidgets::recordStandInCall("QVornaMain::SaveVorna"); }
void QVornaMain::SaveVornaAs() { QVornaWidgets::recordStandInCall("QVornaMain::SaveVornaAs"); }
void QVornaMain::OnSelectStudyFolder() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSelectStudyFolder");
}
void QVornaMain::OnSelectHistoryStudyFolder(const QString& str) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSelectHistoryStudyFolder", {str});
}
void QVornaMain::OnStudyFolderEditTextChanged(const QString& str) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnStudyFolderEditTextChanged", {str});
}
void QVornaMain::OnStudyFolderCurrentIndexChanged(int i) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnStudyFolderCurrentIndexChanged", {i});
}
void QVornaMain::OnEditDefautlVcfg() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnEditDefautlVcfg");
}
void QVornaMain::OnConfigureStudy() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnConfigureStudy");
}
void QVornaMain::OnNewStudy() { QVornaWidgets::recordStandInCall("QVornaMain::OnNewStudy"); }
void QVornaMain::OnShowStudyLog() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnShowStudyLog");
}
void QVornaMain::OnResetStudyDefinition() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnResetStudyDefinition");
}
void QVornaMain::OnUpdateStudyDefinition() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnUpdateStudyDefinition");
}
void QVornaMain::OnAddToChannelLabels() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnAddToChannelLabels");
}
void QVornaMain::OnAddToOptionalChannelLabels() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnAddToOptionalChannelLabels");
}
void QVornaMain::OnRemoveFromChannelLabels() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnRemoveFromChannelLabels");
}
void QVornaMain::OnRemoveFromOptionalChannelLabels() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnRemoveFromOptionalChannelLabels");
}

} // namespace QVornaMainWindow
