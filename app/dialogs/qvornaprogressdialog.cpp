// The small progress window of long GUI-thread work (stand-in).
#include "dialogs/qvornaprogressdialog.h"

namespace QVornaDialogs {

QVornaProgressDialog::QVornaProgressDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaProgressDialog"));
  setWindowTitle(tr("Progress"));
}

} // namespace QVornaDialogs
