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

void QVornaMain::OnPrint3d() { QVornaWidgets::recordStandInCall("QVornaMain::OnPrint3d"); }
void QVornaMain::OnSnapShot3d() { QVornaWidgets::recordStandInCall("QVornaMain::OnSnapShot3d"); }
void QVornaMain::OnPrintCurves() { QVornaWidgets::recordStandInCall("QVornaMain::OnPrintCurves"); }
void QVornaMain::OnSnapShotCurves() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSnapShotCurves");
}
void QVornaMain::OnPrintZoomedCurve() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnPrintZoomedCurve");
}
void QVornaMain::OnSnapShotZoomedCurve() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSnapShotZoomedCurve");
}
void QVornaMain::OnSnapshot3dview() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSnapshot3dview");
}
void QVornaMain::OnPrint3dView() { QVornaWidgets::recordStandInCall("QVornaMain::OnPrint3dView"); }
void QVornaMain::OnValueExport() { QVornaWidgets::recordStandInCall("QVornaMain::OnValueExport"); }
void QVornaMain::OnERPERFDifferences() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnERPERFDifferences");
}
void QVornaMain::OnERPERFAverages() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnERPERFAverages");
}
void QVornaMain::OnRawTools_ReduceAndDecimate() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnRawTools_ReduceAndDecimate");
}
void QVornaMain::OnImportSessionsFiles() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnImportSessionsFiles");
}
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
void QVornaMain::OnSaveDataSet() { QVornaWidgets::recordStandInCall("QVornaMain::OnSaveDataSet"); }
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
void QVornaMain::OnUndo() { QVornaWidgets::recordStandInCall("QVornaMain::OnUndo"); }
void QVornaMain::OnRedo() { QVornaWidgets::recordStandInCall("QVornaMain::OnRedo"); }
void QVornaMain::OnSaveHeadModel() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnSaveHeadModel");
}
void QVornaMain::OnLoadHeadModel() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnLoadHeadModel");
}
void QVornaMain::OnFormatBackground(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatBackground", {checked});
}
void QVornaMain::OnFormatFrame(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatFrame", {checked});
}
void QVornaMain::OnFormatCursor(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatCursor", {checked});
}
void QVornaMain::OnFormatTrigger(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatTrigger", {checked});
}
void QVornaMain::OnFormatGlobalPower(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatGlobalPower", {checked});
}
void QVornaMain::OnFormatLegend(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatLegend", {checked});
}
void QVornaMain::OnFormatXTick(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatXTick", {checked});
}
void QVornaMain::OnFormatXTickLabel(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatXTickLabel", {checked});
}
void QVornaMain::OnFormatYTick(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatYTick", {checked});
}
void QVornaMain::OnFormatYTickLabel(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatYTickLabel", {checked});
}
void QVornaMain::OnFormatDataSetNames(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatDataSetNames", {checked});
}
void QVornaMain::OnFormatGrid(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatGrid", {checked});
}
void QVornaMain::OnFormatSensorNames(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatSensorNames", {checked});
}
void QVornaMain::OnFormatStep(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatStep", {checked});
}
void QVornaMain::toolActivateMapper() {
  QVornaWidgets::recordStandInCall("QVornaMain::toolActivateMapper");
}
void QVornaMain::toolDeactivateMapper() {
  QVornaWidgets::recordStandInCall("QVornaMain::toolDeactivateMapper");
}
void QVornaMain::OnFormatBaselineArea(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatBaselineArea", {checked});
}
void QVornaMain::OnFormat2dChannelGroups(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat2dChannelGroups", {checked});
}
void QVornaMain::OnFormat3dChannelGroups(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dChannelGroups", {checked});
}
void QVornaMain::OnFormat3dChannelGroupsHideRemaining(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dChannelGroupsHideRemaining", {checked});
}
void QVornaMain::OnFormat2dIntervals(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat2dIntervals", {checked});
}
void QVornaMain::OnFormat3dIntervals(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dIntervals", {checked});
}
void QVornaMain::OnShowLatencyStateChanged() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnShowLatencyStateChanged");
}
void QVornaMain::OnShowColorBarCheckStateChanged() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnShowColorBarCheckStateChanged");
}
void QVornaMain::OnFormat3dGrid(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dGrid", {checked});
}
void QVornaMain::OnFormat3dFiducials(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dFiducials", {checked});
}
void QVornaMain::OnFormat3dAxes(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat3dAxes", {checked});
}
void QVornaMain::OnFormatHeadShape(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatHeadShape", {checked});
}
void QVornaMain::OnFormatMEGSensors(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatMEGSensors", {checked});
}
void QVornaMain::OnFormatData(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatData", {checked});
}
void QVornaMain::OnFormatClipData(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatClipData", {checked});
}
void QVornaMain::OnFormatCoverBySensorDistance(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatCoverBySensorDistance", {checked});
}
void QVornaMain::OnFormatCoverNonGroupAreas(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatCoverNonGroupAreas", {checked});
}
void QVornaMain::OnFormatDataSetNames3d(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatDataSetNames3d", {checked});
}
void QVornaMain::OnFormat2dGroupAxes(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormat2dGroupAxes", {checked});
}
void QVornaMain::OnFormatNTrials(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatNTrials", {checked});
}
void QVornaMain::OnFormatTrialSelector(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatTrialSelector", {checked});
}
void QVornaMain::OnFormatCursorLabels(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatCursorLabels", {checked});
}
void QVornaMain::OnBackView() { QVornaWidgets::recordStandInCall("QVornaMain::OnBackView"); }
void QVornaMain::OnFrontView() { QVornaWidgets::recordStandInCall("QVornaMain::OnFrontView"); }
void QVornaMain::OnLeftView() { QVornaWidgets::recordStandInCall("QVornaMain::OnLeftView"); }
void QVornaMain::OnRightView() { QVornaWidgets::recordStandInCall("QVornaMain::OnRightView"); }
void QVornaMain::OnTopView() { QVornaWidgets::recordStandInCall("QVornaMain::OnTopView"); }
void QVornaMain::OnBottomView() { QVornaWidgets::recordStandInCall("QVornaMain::OnBottomView"); }
void QVornaMain::OnProjectedView(bool checked) {
  QVornaWidgets::recordStandInCall("QVornaMain::OnProjectedView", {checked});
}
void QVornaMain::OnFormatActionAxesArrTiled() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnFormatActionAxesArrTiled");
}
void QVornaMain::OnSelectionTypeRubberband() { setViewSelectionType(0); }
void QVornaMain::OnSelectionTypeHorizontal() { setViewSelectionType(1); }
void QVornaMain::OnSelectionTypeHand() { setViewSelectionType(2); }
void QVornaMain::OnSelectionTypeArrow() { setViewSelectionType(3); }
void QVornaMain::OnSelectionTypeText() { setViewSelectionType(4); }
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
void QVornaMain::OnGraphTypeSingle() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeSingle");
}
void QVornaMain::OnGraphTypeSingleInfo() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeSingleInfo");
}
void QVornaMain::OnGraphTypeAllSurf() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeAllSurf");
}
void QVornaMain::OnGraphTypeAllSurfInfo() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeAllSurfInfo");
}
void QVornaMain::OnGraphTypeColumnsAndRows() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeColumnsAndRows");
}
void QVornaMain::OnGraphTypeColumnsAndRowsInfo() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnGraphTypeColumnsAndRowsInfo");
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
