// Imports session files (stand-in).
#include "dialogs/qvornaimportsessionsdialog.h"

namespace QVornaDialogs {

QVornaImportSessionsDialog::QVornaImportSessionsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaImportSessionsDialog"));
  setWindowTitle(tr("Import sessions"));
}

} // namespace QVornaDialogs
