// Reduces and decimates raw recordings (stand-in).
#include "dialogs/qvornarawtoolsdialog.h"

namespace QVornaDialogs {

QVornaRawToolsDialog::QVornaRawToolsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaRawToolsDialog"));
  setWindowTitle(tr("Reduce and decimate"));
}

} // namespace QVornaDialogs
