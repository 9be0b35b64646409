// Epoch extraction parameters (stand-in).
#include "dialogs/qvornaepochsdialog.h"

namespace QVornaDialogs {

QVornaEpochsDialog::QVornaEpochsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaEpochsDialog"));
  setWindowTitle(tr("Epochs"));
}

} // namespace QVornaDialogs
