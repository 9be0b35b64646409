#pragma once
// The rectangle of one interval or frequency range on its manager's strip. Custom rectangles are
// dragged whole or by either edge: the row of the manager's table and the label follow every
// step, and the release hands the table to the manager.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtWidgets/QGraphicsRectItem>

class QGraphicsSimpleTextItem;
class QTableWidget;

namespace QVornaDockWidgets {

class QVornaNavigator;
class QVornaSpanManager;
class QVornaIntervalManager;
class QVornaFrequencyManager;

class QVornaSpanRectItem : public QGraphicsRectItem {
public:
  QVornaSpanRectItem(QGraphicsItem* parent, int rowIndex, float restZValue, QTableWidget* table,
                     QVornaSpanManager* manager, QVornaNavigator* navigator);
  ~QVornaSpanRectItem() override = default;
  void setLabel(QGraphicsSimpleTextItem* textLabel) { label = textLabel; }

  int rowIndex = 0;
  float restZValue = -1.0F;
  bool dragging = false;
  QPointF pressScenePos;
  QPointF lastScenePos;
  QRectF savedRect;
  QPointF savedLabelPos;
  QTableWidget* table = nullptr;
  QVornaSpanManager* manager = nullptr;
  bool nearEdge = false;
  bool nearLeftEdge = false;
  bool nearRightEdge = false;
  QGraphicsSimpleTextItem* label = nullptr;
  QVornaNavigator* navigator = nullptr;

  // Pixels per point of the manager's strip (its view's width over its point count).
  double pixelsPerPoint() const;
  // The first point whose left boundary is nearest to x, within 1 ... N.
  int startPointAt(double x) const;
  // The last point inside a right edge at x (the point boundary nearest to x, minus one).
  int endPointAt(double x) const;

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
  void edgeTest(double x);
  // The rectangle of the current mode for a mouse at scene x.
  QRectF draggedRect(double x);
  void liveUpdate(const QRectF& rect);
};

// A time interval of the interval manager.
class QVornaIntervalRectItem : public QVornaSpanRectItem {
public:
  using QVornaSpanRectItem::QVornaSpanRectItem;
};

// A frequency range of the frequency-range manager.
class QVornaRangeRectItem : public QVornaSpanRectItem {
public:
  using QVornaSpanRectItem::QVornaSpanRectItem;
};

} // namespace QVornaDockWidgets
