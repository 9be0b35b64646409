// The calculate dialog's slots without a body of their own.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::OnCalcDifferences() {}
void QVornaCalculateDialog::OnCalcAverages() {}
void QVornaCalculateDialog::OnCalcCustomDifference() {}
void QVornaCalculateDialog::OnRunANOVA() {}
void QVornaCalculateDialog::OnRunANOVAWithPermutations() {}
void QVornaCalculateDialog::OnRunTTest() {}
void QVornaCalculateDialog::OnRunTTestWithPermutations() {}
void QVornaCalculateDialog::OnANOVAThreadFinished() {}

} // namespace QVornaDialogs
