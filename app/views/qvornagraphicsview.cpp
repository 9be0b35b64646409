// The graphics view of peripheral signals (stand-in): zoom slots, scene clear and refresh,
// navigation switch, spline path.
#include "views/qvornagraphicsview.h"

#include "docks/qvornapropertiesview.h"

#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QScrollBar>

namespace QVornaMainWindow {

QVornaGraphicsView::QVornaGraphicsView(QWidget* parent) : QGraphicsView(parent) {
  setScene(new QGraphicsScene(this));
  splinePath = scene()->addPath(QPainterPath());
  splinePath->hide();
}

void QVornaGraphicsView::clearScene() {
  for (QGraphicsItem* item : scene()->items())
    if (item != splinePath && !item->parentItem())
      delete item;
}

void QVornaGraphicsView::refreshScene() {
  ++sceneRefreshes;
  viewport()->update();
}

void QVornaGraphicsView::setNavigationBlocked(bool blocked) {
  navigationBlocked = blocked;
  if (timeToolBar)
    timeToolBar->setEnabled(!blocked);
  if (timeScrollBar)
    timeScrollBar->setEnabled(!blocked);
}

} // namespace QVornaMainWindow
