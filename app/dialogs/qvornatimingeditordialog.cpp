// Edits timing files (stand-in).
#include "dialogs/qvornatimingeditordialog.h"

namespace QVornaDialogs {

QVornaTimingEditorDialog::QVornaTimingEditorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaTimingEditorDialog"));
  setWindowTitle(tr("Timing editor"));
}

} // namespace QVornaDialogs
