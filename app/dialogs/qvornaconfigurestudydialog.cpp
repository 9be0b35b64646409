// The study configuration dialog as the main window creates it.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"

namespace QVornaDialogs {

QVornaConfigureStudyDialog::QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* window,
                                                       Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaConfigureStudyDialog"));
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGENColor() {
  averageNColor = true;
  if (mainWindow && mainWindow->glViewer)
    mainWindow->glViewer->update();
}

} // namespace QVornaDialogs
