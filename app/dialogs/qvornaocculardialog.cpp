// Ocular correction parameters (stand-in).
#include "dialogs/qvornaocculardialog.h"

namespace QVornaDialogs {

QVornaOccularDialog::QVornaOccularDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaOccularDialog"));
  setWindowTitle(tr("Ocular correction"));
}

} // namespace QVornaDialogs
