// Widget of the mapper dock: its form with the 3D viewer and the busy bar.
#include "docks/qvornamapper.h"

#include "viewer3d/qvornaglviewer.h"

namespace QVornaDockWidgets {

QVornaMapper::QVornaMapper(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  ui.setupUi(this);
  glViewer = ui.pQGL;
  ui.isBusy3dProgressBar->hide();
}

void QVornaMapper::startBusy() {
  ui.isBusy3dProgressBar->setValue(1);
  ui.isBusy3dProgressBar->show();
}

void QVornaMapper::setBusyValue(int value) { ui.isBusy3dProgressBar->setValue(value); }

void QVornaMapper::hideBusy() { ui.isBusy3dProgressBar->hide(); }

} // namespace QVornaDockWidgets
