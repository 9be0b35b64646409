// The calculate dialog's slots without a body of their own.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::OnCalcDifferences() {}
void QVornaCalculateDialog::OnCalcAverages() {}
void QVornaCalculateDialog::OnCalcCustomDifference() {}
void QVornaCalculateDialog::OnANOVAThreadFinished() {}

} // namespace QVornaDialogs
