// Slots of the study dialog whose edits only show that a change is pending: they enable Apply;
// the values are read when Apply or OK writes the pages into the definition.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/studyepochwindow.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace QVornaDialogs {

using StudyDialog = QVornaConfigureStudyDialog;

void StudyDialog::OnECGChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGLowPassFilterCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGHighPassFilterCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGStopBandFilterCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGPassBandFilterCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGRPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGRUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECG_invertSignal(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGDifferentiateSignal(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGRefractoryPeriod(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGSlopeCriterionWidth(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGSlopeCriterionHeight(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGSampleWindowSize(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGSampleWindowStart(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGPqstPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGPqstUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGUseQFixed(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGQFixedReferenceQMin(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGQFixedReferenceR(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGQFixedOffset(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGBaselineReferencePQ(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGBaselineReferenceTP(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGBaselineReferenceShift(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGUsePFixed(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGPFixedOffset(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGTOffsetTypeTangent(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGTOffsetTypeSignal(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAAnalysisSampleRate(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDACalibrateCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDACalibrateSlopeSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDACalibrateInterceptSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDADecompositionMethodCombo(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAoptimizationStepsSpin(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAOptimizationGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDALowPassGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAoptimizeAutomaticallyRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAoptimizationEditStartValuesButton(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAoptimizationStartValueTableWidget(QTableWidgetItem*) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnEDAoptimizeManuallyRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAdecompositionDistSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAdecompositionTau1Spin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAdecompositionTau2Spin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDASmoothingPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDASmoothingUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDADecompositionUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAOptimizationPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnEDAOptimizationUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFSampleRateSpin(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFilterPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFSubdivideEventsCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFArtefactsUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFilterKeepIntermediateFilesCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFPreTrigEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFPostTrigEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFCapCombo(const QString&) { buttonApply->setEnabled(true); }
// A section ticked on offers the sensors its configuration marks in the boxes that show none.
void StudyDialog::OnERPERFHorizontalGroup(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFLHEOGEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFRHEOGEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFVerticalGroup(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFLVEOGGroup(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFLVEOGTopEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFLVEOGBottomEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFRVEOGGroup(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFRVEOGTopEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFRVEOGBottomEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGLeftTopEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGLeftBottomEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGRightTopEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGRightBottomEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGRefEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularPromptForSettings(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularUseTheSettings(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularDoCorrection(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularDoNotCorrect(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrAlgorithmCombo(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrICAAutoRejectComponents(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrICARejectComponentsManually(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnERPERFEyeCorrICAAutoRejectTrials(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrICARejectTrialsManually(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrICAAutoRejectChannels(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFEyeCorrICARejectChannelsManually(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGRefStandard(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFREOGRefSpecial(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFRadialGroup(bool) {
  buttonApply->setEnabled(true);
  offerMarkedSensors();
}
void StudyDialog::OnERPERFOccularCalibWithAllTrials(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularUseCalibTrials(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularUseCalibFromDatabase(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularREOGCalibTrials(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFOccularHVEOGCalibTrials(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFIgnoreRAAACalibrationTrials(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseAllEventsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseOnlyEventsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseOnlyEventsEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFSubtractBaselineGroup(bool) {
  buttonApply->setEnabled(true);
  refreshStudyEpochWindow(*this);
}
void StudyDialog::OnERPERFBaselineStartEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFBaselineEndEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFNPartsEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseTotalIntervalArtefactsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseOnlyArtefactsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseOnlyPreTrigEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFUseOnlyPostTrigEdit(int) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFCalcWithoutARCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFCalcWithARCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadChanCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadChanStdFacEdit(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadChanParamAbsCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadChanParamStdCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadChanParamTransCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadTrialsCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadTrialsStdFacEdit(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadTrialsParamAbsCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadTrialsParamStdCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFFindBadTrialsParamTransCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdStdExponentSpin(double) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnERPERFAutomaticThresholdStdFacSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdAbsoluteCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdMaxStdCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdGradientCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdMinStdCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAutomaticThresholdFlatCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFAvgSaveAppCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFSkipStepIfFileExistsCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFContinueWithNextFileIfErrorCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFContinueWithNextFileAfterCheck(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFContinueWithNextFileAfterCombo(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnERPERFLowPassSpatFiltGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFLowPassSpatFiltSigmaSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFHighPassSpatFiltGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnERPERFHighPassSpatFiltSigmaSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGFilterPromptForSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnECGFilterUseTheSettingsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLETrialDefinitionRadioDataBaseTiming(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnSTARTLETrialDefinitionRadioTimingfile(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEmarkerTagEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLELowpass1CutoffSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEHighpassCutoffSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEStopbandCenterCombo(const QString& mains) {
  buttonApply->setEnabled(true);
  moveStartleStopBand(mains);
}
void StudyDialog::OnSTARTLELowpass2CutoffSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLETotalWindowSizeSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEOnsetPositionSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEBaselineWindowSizeSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLEResponseWindowSizeSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLENormalizationGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLENormalizationTypeCombo(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLENormalizationAllTrialsRefRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLENormalizationSelectedRefRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSTARTLENormalizationSelectedRefEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnEMGChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnEMGAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisSamplingAdoptFromFileRadio(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisSamplingRateSetToRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisRoundToPrecisionSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisValuesOfInterestEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisValuesToIgnoreEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisMinLengthEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisMaxLengthEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisRelativeNPartsEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisAbsoluteSegmentsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisRelativeSegmentsRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisParametericAdjustPretriggerCheck(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisParametericAdjustPretriggerEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisSaveTimingFilesRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisSaveInDatabaseRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisTimingTagGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisTimingTag(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisModifyTimingTagInput(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisModifyTimingTagOutput(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERconditionTableitemChanged(QTableWidgetItem*) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERlineTableitemChanged(QTableWidgetItem*) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisModifySourceTimingFilesRadio(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisModifySourceDatabaseRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnMARKERAnalysisModifyTargetTimingFilesRadio(bool) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERAnalysisModifyTargetDatabaseRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnICGDzDtChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnICGZ0ChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnICGAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESPThoraxChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESPAbdomenChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESPAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESPCALIBThoraxChannelLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnRESPCALIBAbdomenChannelLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnRESPCALIBAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnPULSEChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnPULSEAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnBPChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnBPAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnCO2ChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCO2AnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnACCELChannelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnACCELAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALSourceSignalNameEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALSourceChannelLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnSPECTRALAnalysisSamplingRateSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALSourceAnalysis(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALSaveImageFiles(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALTimingTag(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALTimingFiles(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALTimingMarkerTables(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALVLEndFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALVLStartFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALLEndFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALLStartFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALHEndFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALHStartFreq(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALWelchWindowDefaultOverlap(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALWelchWindowSize(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALWelchWindowCustomOverlap(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnSPECTRALWelchWindowCustomOverlapPercent(double) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnSPECTRALHighPassGroup(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnCROSSSPECTRALSourceSignal1LabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnCROSSSPECTRALSourceSignal1SRSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnCROSSSPECTRALSourceSignal2LabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnCROSSSPECTRALSourceSignal2SRSpin(double) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSStorageTypeCombo(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlDriverCombo(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlServerAdressEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlServerPortEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlUserNameEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlPasswordEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlDataBaseNameEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqlDatabaseNameEditAbsoluteFilePath(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnRESULTSSqlDatabaseNameEditStudyFolder(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnRESULTSSqlDataBaseNameRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqliteAbsoluteFilePathRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnRESULTSSqliteFileInStudyFolderRadio(bool) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_EcgLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_EdaLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_StartleLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnCHANNELNAMING_EmgLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_IcgLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_RespThoLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnCHANNELNAMING_RespAbdLabelEdit(const QString&) {
  buttonApply->setEnabled(true);
}
void StudyDialog::OnCHANNELNAMING_PulseLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_BpLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_Co2LabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_AccelLabelEdit(const QString&) { buttonApply->setEnabled(true); }
void StudyDialog::OnCHANNELNAMING_Z0LabelEdit(const QString&) { buttonApply->setEnabled(true); }

// Line-based and condition-based modification exclude each other; both may be off.
void StudyDialog::OnMARKERlineBasedGroup(bool on) {
  if (on)
    MARKERconditionBasedGroup->setChecked(false);
  buttonApply->setEnabled(true);
}
void StudyDialog::OnMARKERconditionBasedGroup(bool on) {
  if (on)
    MARKERlineBasedGroup->setChecked(false);
  buttonApply->setEnabled(true);
}
void StudyDialog::OnERPERFStopForThresholdRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_automaticThresholdRadio->setChecked(false);
}
// The automatic threshold's settings are editable only while it is chosen.
void StudyDialog::OnERPERFAutomaticThresholdRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_stopForThresholdRadio->setChecked(false);
  ERPERF_automaticThresholdWidget->setEnabled(on);
}
void StudyDialog::OnERPERFOccularPromptForSettingsRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_occularUseTheSettingsRadio->setChecked(false);
}
void StudyDialog::OnERPERFOccularUseTheSettingsRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_occularPromptForSettingsRadio->setChecked(false);
}
void StudyDialog::OnERPERFEpochsPromptForSettingsRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_epochsUseTheSettingsRadio->setChecked(false);
}
void StudyDialog::OnERPERFEpochsUseTheSettingsRadio(bool on) {
  buttonApply->setEnabled(true);
  if (on)
    ERPERF_epochsPromptForSettingsRadio->setChecked(false);
}

} // namespace QVornaDialogs
