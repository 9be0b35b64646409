// The study configuration dialog as the main window creates it.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"

namespace QVornaDialogs {

QVornaConfigureStudyDialog::QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* window,
                                                       Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  setObjectName(QStringLiteral("QVornaConfigureStudyDialog"));
}

} // namespace QVornaDialogs
