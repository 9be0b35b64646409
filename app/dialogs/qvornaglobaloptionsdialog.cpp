// The application preferences dialog as the main window creates it.
#include "dialogs/qvornaglobaloptionsdialog.h"

#include "mainwindow/qvornamain.h"

#include <QtWidgets/QLineEdit>

namespace QVornaDialogs {

QVornaGlobalOptionsDialog::QVornaGlobalOptionsDialog(QVornaMainWindow::QVornaMain* window,
                                                     Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaGlobalOptionsDialog"));
  PathResourceEdit = new QLineEdit(this);
  PathResourceEdit->setObjectName(QStringLiteral("PathResourceEdit"));
}

} // namespace QVornaDialogs
