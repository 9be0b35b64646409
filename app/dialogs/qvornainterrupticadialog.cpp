// Lets the user interrupt a running ICA (stand-in).
#include "dialogs/qvornainterrupticadialog.h"

namespace QVornaDialogs {

QVornaInterruptICADialog::QVornaInterruptICADialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaInterruptICADialog"));
  setWindowTitle(tr("Interrupt ICA"));
}

} // namespace QVornaDialogs
