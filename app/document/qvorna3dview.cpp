// The 3D page's view (stand-in): a graphics view with its own scene.
#include "document/qvorna3dview.h"

namespace QVornaMainWindow {

QVorna3dView::QVorna3dView(QWidget* parent) : QGraphicsView(parent) {}

void QVorna3dView::initScene() {
  if (!scene())
    setScene(new QGraphicsScene(this));
}

void QVorna3dView::removeAllItems() {
  if (scene())
    scene()->clear();
}

} // namespace QVornaMainWindow
