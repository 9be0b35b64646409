// The application preferences dialog as the main window creates it.
#include "dialogs/qvornaglobaloptionsdialog.h"

#include "mainwindow/qvornamain.h"

namespace QVornaDialogs {

QVornaGlobalOptionsDialog::QVornaGlobalOptionsDialog(QVornaMainWindow::QVornaMain* window,
                                                     Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  setObjectName(QStringLiteral("QVornaGlobalOptionsDialog"));
}

} // namespace QVornaDialogs
