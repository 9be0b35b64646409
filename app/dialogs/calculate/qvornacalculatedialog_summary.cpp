// The calculate dialog's four summary lines, its data-out page and the option toggles that
// refresh them.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::updateSummaryLabels() {}

void QVornaCalculateDialog::updateDataOutPage() {}

void QVornaCalculateDialog::OnDataBaseEcgDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseEdaDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBasePulseDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseRespDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseSpectralDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseEmgDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseStartleDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseCrossspectralDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseIcgDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseBpDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseAccelDataCheck(bool) {}
void QVornaCalculateDialog::OnDataBaseTempDataCheck(bool) {}
void QVornaCalculateDialog::OnFilesInDataBaseRadio(bool) {}
void QVornaCalculateDialog::OnFilesInBatchRadio(bool) {}
void QVornaCalculateDialog::OnGradientGroup(bool) {}
void QVornaCalculateDialog::OnDifferenceGroup(bool) {}
void QVornaCalculateDialog::OnNormalizeGroup(bool) {}
void QVornaCalculateDialog::OnAverageGroup(bool) {}
void QVornaCalculateDialog::OnSpatFiltGroup(bool) {}
void QVornaCalculateDialog::OnMultiplyGroup(bool) {}
void QVornaCalculateDialog::OnSensorGroupsGroupAverage(bool) {}
void QVornaCalculateDialog::OnSensorGroupsGroupGlobalPower(bool) {}
void QVornaCalculateDialog::OnSensorGroupsGroupRMS(bool) {}
void QVornaCalculateDialog::OnIntervalsGroup(bool) {}
void QVornaCalculateDialog::OnIntervalsAvg(bool) {}
void QVornaCalculateDialog::OnIntervalsSum(bool) {}
void QVornaCalculateDialog::OnIntervalsCount(bool) {}
void QVornaCalculateDialog::OnIntervalsMax(bool) {}
void QVornaCalculateDialog::OnIntervalsMin(bool) {}
void QVornaCalculateDialog::OnIntervalsFirst(bool) {}
void QVornaCalculateDialog::OnIntervalsStd(bool) {}
void QVornaCalculateDialog::OnIntervalsRmssd(bool) {}
void QVornaCalculateDialog::OnIntervalsFromDockWidget(bool) {}
void QVornaCalculateDialog::OnIntervalsMarkerEditTag(const QString&) {}
void QVornaCalculateDialog::OnFrequenciesGroup(bool) {}
void QVornaCalculateDialog::OnFrequenciessAvg(bool) {}
void QVornaCalculateDialog::OnFrequenciessSum(bool) {}
void QVornaCalculateDialog::OnFrequenciessCount(bool) {}
void QVornaCalculateDialog::OnFrequenciessMax(bool) {}
void QVornaCalculateDialog::OnFrequenciessMin(bool) {}
void QVornaCalculateDialog::OnFrequenciessFirst(bool) {}
void QVornaCalculateDialog::OnFrequenciessStd(bool) {}
void QVornaCalculateDialog::OnFrequenciessRmssd(bool) {}
void QVornaCalculateDialog::OnDataInType() {}
void QVornaCalculateDialog::OnDataOutTypeSelectedValues() {}
void QVornaCalculateDialog::OnDataOutTypeSingleDatasets() {}
void QVornaCalculateDialog::OnDataOutTypeMultipleDatasets() {}
void QVornaCalculateDialog::OnAllSensorsAndTimePoints(bool) {}

} // namespace QVornaDialogs
