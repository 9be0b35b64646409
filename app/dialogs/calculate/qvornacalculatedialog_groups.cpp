// Sensor groups, intervals and the cluster-level neighbourhood.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::updateSensorNeighbourhood(int) {}

void QVornaCalculateDialog::OnSensorGroupsGroup(bool) {}
void QVornaCalculateDialog::OnIntervalsFromTimingFiles(bool) {}
void QVornaCalculateDialog::OnIntervalsFromMarkerTable(bool) {}
void QVornaCalculateDialog::OnMinNeighboursSpin(int) {}
void QVornaCalculateDialog::OnMaxDistNeighboursSpin(double) {}
void QVornaCalculateDialog::OnAutoGetSensorGroups() {}
void QVornaCalculateDialog::OnAutoGetIntervals() {}

} // namespace QVornaDialogs
