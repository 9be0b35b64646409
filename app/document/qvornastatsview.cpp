// The statistics view: its scene of SVG graphs, clearing, zoom and snapshots.
#include "document/qvornastatsview.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "document/qvorna3dview.h"
#include "document/viewsnapshot.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QGraphicsSvgItem>
#include <QtWidgets/QGraphicsTextItem>

#include <cmath>

namespace QVornaMainWindow {

QVornaStatsView::QVornaStatsView(QWidget* parent)
    : QGraphicsView(parent), svgRenderer(new QSvgRenderer()) {}

QVornaStatsView::~QVornaStatsView() {
  deleteAllItems();
  delete svgRenderer;
}

void QVornaStatsView::initScene() {
  setScene(&scene);
  setSceneRect(0, 0, sceneSize.width(), sceneSize.height());
  setDragMode(QGraphicsView::RubberBandDrag);
}

void QVornaStatsView::deleteAllItems() {
  for (QGraphicsItem* item : scene.items(Qt::DescendingOrder))
    if (!item->parentItem())
      scene.removeItem(item);
  while (!svgItems.isEmpty())
    delete svgItems.takeLast();
  while (!textItems.isEmpty())
    delete textItems.takeLast();
  while (!renderers.isEmpty())
    delete renderers.takeLast();
}

void QVornaStatsView::OnPrintStatsView() {}

void QVornaStatsView::OnSnapshotStatsview() {
  saveViewSnapshot(this, SnapshotSettings::fromDialog(configDialog), "QVornaStatsView",
                   snapshotBoxTitle(sender()));
}

void QVornaStatsView::wheelEvent(QWheelEvent* event) {
  if (!zoomEnabled) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  zoomViewBy(this, std::pow(2.0, -event->angleDelta().y() / 240.0));
  event->accept();
}

void QVornaStatsView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control)
    zoomEnabled = true;
  else
    QGraphicsView::keyPressEvent(event);
}

void QVornaStatsView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control)
    zoomEnabled = false;
  else
    QGraphicsView::keyReleaseEvent(event);
}

} // namespace QVornaMainWindow
