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
void QVornaCalculateDialog::OnAlpha1P1Button() {}
void QVornaCalculateDialog::OnAlpha1P05Button() {}
void QVornaCalculateDialog::OnAlpha1P01Button() {}
void QVornaCalculateDialog::OnAlpha1P001Button() {}
void QVornaCalculateDialog::OnAlpha2P1Button() {}
void QVornaCalculateDialog::OnAlpha2P05Button() {}
void QVornaCalculateDialog::OnAlpha2P01Button() {}
void QVornaCalculateDialog::OnAlpha2P001Button() {}
void QVornaCalculateDialog::OnCalculateThreadFinished() {}
void QVornaCalculateDialog::OnCalculateThreadError(QString) {}
void QVornaCalculateDialog::OnCalculateProgress() {}
void QVornaCalculateDialog::OnCalculateUpdateLog(bool, bool) {}
void QVornaCalculateDialog::OnCalculateUpdateLogFilePath() {}
void QVornaCalculateDialog::OnTextFileWritten() {}
void QVornaCalculateDialog::OnRTextFileWritten() {}
void QVornaCalculateDialog::OnRunANOVA() {}
void QVornaCalculateDialog::OnRunANOVAWithPermutations() {}
void QVornaCalculateDialog::OnRunTTest() {}
void QVornaCalculateDialog::OnRunTTestWithPermutations() {}
void QVornaCalculateDialog::OnANOVAThreadFinished() {}
void QVornaCalculateDialog::OnANOVAFinished() {}
void QVornaCalculateDialog::OnANOVACanceled() {}
void QVornaCalculateDialog::OnANOVAProgress() {}
void QVornaCalculateDialog::OnANOVAUpdateLog(bool, bool) {}
void QVornaCalculateDialog::OnANOVAUpdateLogFilePath() {}

} // namespace QVornaDialogs
