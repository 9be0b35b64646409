// The about dialog's window.
#include "shell/qvornaaboutdialog.h"

namespace QVornaMainWindow {

QVornaAboutDialog::QVornaAboutDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaAboutDialog"));
  setWindowTitle(tr("about VORNA (Qt version)"));
}

} // namespace QVornaMainWindow
