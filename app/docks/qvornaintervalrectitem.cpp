// Interval and range rectangles: hover feedback, whole and edge drags, live table updates.
#include "docks/qvornaintervalrectitem.h"

#include "docks/qvornaintervalmanagerbase.h"

#include <QtGui/QCursor>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneHoverEvent>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

QVornaSpanRectItem::QVornaSpanRectItem(QGraphicsItem* parent, int row, float rest,
                                       QTableWidget* itemTable, QVornaSpanManager* itemManager,
                                       QVornaNavigator* itemNavigator)
    : QGraphicsRectItem(parent), rowIndex(row), restZValue(rest), table(itemTable),
      manager(itemManager), navigator(itemNavigator) {}

// The fallback of 1.0, also used when the view has zero width, keeps the result positive, because
// startPointAt and endPointAt divide by it. A view 800 pixels wide with 200 points gives 4 pixels
// per point.
double QVornaSpanRectItem::pixelsPerPoint() const {
  if (!manager || !manager->form.graphView)
    return 1.0;
  const float v = float(manager->form.graphView->width()) / float(std::max(manager->pointCount, 1));
  return v > 0.0F ? double(v) : 1.0;
}

// Point p covers the pixels from p * v to (p + 1) * v, with v from pixelsPerPoint(). At v = 4, a
// rectangle from x = 40 to 80 starts at point 10 and, by endPointAt, ends at 80 / 4 - 1 = 19.
int QVornaSpanRectItem::startPointAt(double x) const {
  const int n = manager ? manager->pointCount : 1;
  // std::clamp needs ordered bounds, so an empty strip still counts as one point.
  return std::clamp(int(std::lround(x / pixelsPerPoint())), 1, std::max(n, 1));
}

int QVornaSpanRectItem::endPointAt(double x) const {
  const int n = manager ? manager->pointCount : 1;
  return std::clamp(int(std::lround(x / pixelsPerPoint())) - 1, 1, std::max(n, 1));
}

// Columns 0 and 1 of the row hold the first and last point; a cell without an item is skipped.
void QVornaSpanRectItem::liveUpdate(const QRectF& r) {
  const int start = startPointAt(r.x());
  const int end = endPointAt(r.x() + r.width());
  if (table) {
    if (QTableWidgetItem* c0 = table->item(rowIndex, 0))
      c0->setText(QString::number(start));
    if (QTableWidgetItem* c1 = table->item(rowIndex, 1))
      c1->setText(QString::number(end));
  }
  if (isSelected() && label && manager)
    label->setText(manager->spanText(start, end));
}

// The flags set here choose the mode of the next drag. The scene x is compared directly with
// savedRect, so the item's origin must lie at scene x = 0.
void QVornaSpanRectItem::edgeTest(double x) {
  const QRectF& s = savedRect;
  // The left edge is tested first and wins where both 4-pixel zones overlap, in rectangles
  // narrower than 8 pixels.
  if (std::abs(x - s.x()) < 4.0) {
    nearEdge = nearLeftEdge = true;
    nearRightEdge = false;
    setCursor(Qt::SizeHorCursor);
  } else if (std::abs(x - (s.x() + s.width())) < 4.0) {
    nearEdge = nearRightEdge = true;
    nearLeftEdge = false;
    setCursor(Qt::SizeHorCursor);
  } else {
    nearEdge = nearLeftEdge = nearRightEdge = false;
    setCursor(Qt::PointingHandCursor);
  }
}

void QVornaSpanRectItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsRectItem::hoverEnterEvent(event);
  edgeTest(event->scenePos().x());
}

void QVornaSpanRectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsRectItem::hoverMoveEvent(event);
  edgeTest(event->scenePos().x());
}

void QVornaSpanRectItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
  // draggedRect still reads the edge flags during a drag, so leaving the item must not reset them.
  if (dragging)
    return;
  QGraphicsRectItem::hoverLeaveEvent(event);
  setCursor(Qt::ArrowCursor);
  nearEdge = nearLeftEdge = nearRightEdge = false;
}

void QVornaSpanRectItem::focusInEvent(QFocusEvent* event) {
  QGraphicsRectItem::focusInEvent(event);
  setAcceptHoverEvents(true);
  setZValue(1.0);
  if (label)
    label->setZValue(2.0);
}

void QVornaSpanRectItem::focusOutEvent(QFocusEvent* event) {
  QGraphicsRectItem::focusOutEvent(event);
  setAcceptHoverEvents(false);
  setZValue(double(restZValue));
  if (label)
    label->setZValue(-0.5);
}

void QVornaSpanRectItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // The base class updates the selection, so it runs before isSelected() is asked.
  QGraphicsRectItem::mousePressEvent(event);
  if (!isSelected())
    return;
  dragging = true;
  pressScenePos = event->scenePos();
  // Each step of the drag is computed from this rectangle and the press position, so rounding does
  // not add up.
  savedRect = rect();
  if (label)
    savedLabelPos = label->pos();
}

QRectF QVornaSpanRectItem::draggedRect(double x) {
  const double x0 = savedRect.x();
  const double y0 = savedRect.y();
  const double w0 = savedRect.width();
  const double h0 = savedRect.height();
  const double right = scene() ? scene()->sceneRect().right() : x0 + w0;
  // An edge stops one point before the other edge.
  const double v = pixelsPerPoint();
  lastScenePos = QPointF(x, lastScenePos.y());
  double d = double(float(x - pressScenePos.x()));
  if (nearLeftEdge) {
    // With x0 = 10 and d = -12 the edge would land at -2; d becomes -8 and the edge stops at 2.
    if (x0 + d < 1.0)
      d = double(float(2.0 - x0));
    // With w0 = 40 and v = 4, d is at most 36, which leaves a width of 4.
    d = std::min(d, w0 - v);
    return QRectF(x0 + d, y0, w0 - d, h0);
  }
  if (nearRightEdge) {
    // With a scene ending at 800 and a right edge at 760, d = 50 is cut to 39, so the edge stops
    // at 799.
    if (x0 + w0 + d > right)
      d = double(float(right - x0 - w0 - 1.0));
    d = std::max(d, v - w0);
    return QRectF(x0, y0, w0 + d, h0);
  }
  // A whole drag keeps the width; if both limits are passed, the left one decides.
  if (x0 + d < 1.0)
    d = double(float(2.0 - x0));
  else if (x0 + d + w0 > right)
    d = double(float(right - x0 - w0 - 1.0));
  return QRectF(x0 + d, y0, w0, h0);
}

void QVornaSpanRectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!isSelected() || !dragging)
    return;
  // Whole and right-edge drags are limited by the scene's right border, so they need a scene; a
  // left-edge drag does not.
  if (!nearLeftEdge && !nearRightEdge && !scene())
    return;
  if (nearRightEdge && !scene())
    return;
  lastScenePos = event->scenePos();
  setCursor(nearEdge ? Qt::SizeHorCursor : Qt::PointingHandCursor);
  const QRectF r = draggedRect(event->scenePos().x());
  setRect(r);
  // The label keeps its distance to the left edge, which a right-edge drag does not move.
  if (label && !nearRightEdge)
    label->setPos(savedLabelPos.x() + (r.x() - savedRect.x()), savedLabelPos.y());
  liveUpdate(r);
}

void QVornaSpanRectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsRectItem::mouseReleaseEvent(event);
  if (!isSelected() || !dragging || !scene())
    return;
  lastScenePos = event->scenePos();
  if (nearEdge)
    setCursor(Qt::SizeHorCursor);
  const QRectF r = draggedRect(event->scenePos().x());
  savedRect =
      QRectF(std::trunc(r.x()), std::trunc(r.y()), std::trunc(r.width()), std::trunc(r.height()));
  setRect(savedRect);
  liveUpdate(savedRect);
  // The table must already hold the final points from liveUpdate when the manager takes it over.
  if (manager)
    manager->commitTable();
  dragging = false;
  if (isSelected() && label && manager)
    label->setText(manager->spanText(startPointAt(savedRect.x()),
                                     endPointAt(savedRect.x() + savedRect.width())));
}

} // namespace QVornaDockWidgets
