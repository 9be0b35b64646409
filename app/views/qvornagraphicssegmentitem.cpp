// The segment rectangle item: its own shape, and presses left to the items below it.
#include "views/qvornagraphicssegmentitem.h"

#include <QtWidgets/QGraphicsSceneMouseEvent>

namespace QVornaPlot {

QVornaGraphicsSegmentItem::QVornaGraphicsSegmentItem(QGraphicsItem* parent)
    : QGraphicsRectItem(parent) {}

QVornaGraphicsSegmentItem::~QVornaGraphicsSegmentItem() = default;

void QVornaGraphicsSegmentItem::bind(QVornaMainWindow::QVornaGraphicsView* view_,
                                     QVornaMainWindow::QVornaDoc* document_, int signalIndex_,
                                     int slotIndex, QVornaGraphicsAxes* axes_) {
  view = view_;
  document = document_;
  signalIndex = signalIndex_;
  slot = slotIndex;
  axes = axes_;
  bound = true;
  prepareGeometryChange();
}

QPainterPath QVornaGraphicsSegmentItem::shape() const { return QGraphicsRectItem::shape(); }

QRectF QVornaGraphicsSegmentItem::boundingRect() const { return shape().boundingRect(); }

// Segments only show where they are: a press is not theirs to keep.
void QVornaGraphicsSegmentItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  event->ignore();
}
void QVornaGraphicsSegmentItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) { event->ignore(); }
void QVornaGraphicsSegmentItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  event->ignore();
}

} // namespace QVornaPlot
