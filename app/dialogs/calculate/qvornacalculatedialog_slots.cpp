// The calculate dialog's slots without a body of their own.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::OnCalcDifferences() {}
void QVornaCalculateDialog::OnCalcAverages() {}
void QVornaCalculateDialog::OnDataBaseEcgDataButton() {}
void QVornaCalculateDialog::OnDataBaseEdaDataButton() {}
void QVornaCalculateDialog::OnDataBasePulseDataButton() {}
void QVornaCalculateDialog::OnDataBaseRespDataButton() {}
void QVornaCalculateDialog::OnDataBaseSpectralDataButton() {}
void QVornaCalculateDialog::OnDataBaseEmgDataButton() {}
void QVornaCalculateDialog::OnDataBaseStartleDataButton() {}
void QVornaCalculateDialog::OnDataBaseCrossspectralDataButton() {}
void QVornaCalculateDialog::OnDataBaseIcgDataButton() {}
void QVornaCalculateDialog::OnDataBaseBpDataButton() {}
void QVornaCalculateDialog::OnDataBaseAccelDataButton() {}
void QVornaCalculateDialog::OnDataBaseTempDataButton() {}
void QVornaCalculateDialog::OnCalcCustomDifference() {}
void QVornaCalculateDialog::OnANOVAThreadFinished() {}

} // namespace QVornaDialogs
