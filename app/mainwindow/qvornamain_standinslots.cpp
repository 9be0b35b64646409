// Main-window slots that the connection table wires and whose components are not built yet: they
// record their calls. The selection types already reach the 3D view.
#include "mainwindow/qvornamain.h"

#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "widgets/standins.h"

namespace QVornaMainWindow {

void QVornaMain::setViewSelectionType(int type) {
  if (viewSet3d)
    viewSet3d->ui.QVorna3dViewer->setSelectionType(type);
}

void QVornaMain::OnClearHelpBrowserCache() {
  QVornaWidgets::recordStandInCall("QVornaMain::OnClearHelpBrowserCache");
}
void QVornaMain::FileOpen() { QVornaWidgets::recordStandInCall("QVornaMain::FileOpen"); }
void QVornaMain::FileImport() { QVornaWidgets::recordStandInCall("QVornaMain::FileImport"); }
void QVornaMain::FileSave() { QVornaWidgets::recordStandInCall("QVornaMain::FileSave"); }
void QVornaMain::FileSaveAs() { QVornaWidgets::recordStandInCall("QVornaMain::FileSaveAs"); }

} // namespace QVornaMainWindow
