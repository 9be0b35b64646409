// The main window's slots that open its options dialogs and bring back the central widget.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "mainwindow/qvornamain.h"

#include <QtWidgets/QTabWidget>

namespace QVornaMainWindow {

void QVornaMain::OnPreferences() {
  if (globalOptionsDialog)
    globalOptionsDialog->exec();
}

void QVornaMain::OnToolsOptions() {
  if (configureStudyDialog)
    configureStudyDialog->show();
}

void QVornaMain::OnShowCentralWidget() {
  if (centralTabWidget)
    centralTabWidget->show();
}

} // namespace QVornaMainWindow
