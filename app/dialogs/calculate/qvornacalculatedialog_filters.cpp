// The value export's four filters: their group boxes and the design dialog that configures them.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::OnLowPassGroup(bool) {}
void QVornaCalculateDialog::OnLowPassConfigure() {}
void QVornaCalculateDialog::OnHighPassGroup(bool) {}
void QVornaCalculateDialog::OnHighPassConfigure() {}
void QVornaCalculateDialog::OnStopbandGroup(bool) {}
void QVornaCalculateDialog::OnStopbandConfigure() {}
void QVornaCalculateDialog::OnPassbandGroup(bool) {}
void QVornaCalculateDialog::OnPassbandConfigure() {}

} // namespace QVornaDialogs
