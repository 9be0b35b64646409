// The low-pass filter of the preprocessing (stand-in).
#include "dialogs/qvornalowpassfiltdialog.h"

namespace QVornaDialogs {

QVornaLowPassFiltDialog::QVornaLowPassFiltDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaLowPassFiltDialog"));
  setWindowTitle(tr("Low-pass filter"));
}

} // namespace QVornaDialogs
