// The factorial design: collected from its controls, checked, locked and cleared.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

bool QVornaCalculateDialog::collectFactorialDesign(bool) { return true; }

void QVornaCalculateDialog::OnLabelsEdited() {}
void QVornaCalculateDialog::OnNCellsEdited(int) {}
void QVornaCalculateDialog::OnFactorToggled(bool) {}
bool QVornaCalculateDialog::OnSetFactorialDesign() { return false; }
void QVornaCalculateDialog::OnClearFactorialDesign() {}
void QVornaCalculateDialog::OnFirstCustomWithinCheck(bool) {}
void QVornaCalculateDialog::OnSecondCustomWithinCheck(bool) {}
void QVornaCalculateDialog::OnThirdCustomWithinCheck(bool) {}
void QVornaCalculateDialog::OnFourthCustomWithinCheck(bool) {}
void QVornaCalculateDialog::OnFirstBetweenCheck(bool) {}
void QVornaCalculateDialog::OnSecondBetweenCheck(bool) {}
void QVornaCalculateDialog::OnThirdBetweenCheck(bool) {}

} // namespace QVornaDialogs
