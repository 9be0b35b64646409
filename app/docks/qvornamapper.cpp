// Widget of the mapper dock: constructed by the main window form with its 3D viewer.
#include "docks/qvornamapper.h"

#include "viewer3d/qvornaglviewer.h"

#include <QtWidgets/QVBoxLayout>

namespace QVornaDockWidgets {

QVornaMapper::QVornaMapper(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  glViewer = new QVornaGLViewer(this);
  layout->addWidget(glViewer);
}

} // namespace QVornaDockWidgets
