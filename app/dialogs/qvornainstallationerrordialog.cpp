// The installation-error dialog.
#include "dialogs/qvornainstallationerrordialog.h"

namespace QVornaDialogs {

QVornaInstallationErrorDialog::QVornaInstallationErrorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaInstallationErrorDialog"));
}

} // namespace QVornaDialogs
