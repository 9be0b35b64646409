#pragma once
// The items of a spline edit in the graphics view: the two square handles that reshape the cubic
// drawn over the edited stretch, and the Accept and Reject buttons placed under the selection.
// Dragging a handle only moves the drawing; the signal changes when the edit is accepted.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsRectItem>

namespace vornaData {
class vornaEventList;
}

namespace QVornaPlot {

class QVornaGraphicsAxes;

class QVornaGraphicsSplineControlPointItem : public QGraphicsRectItem {
public:
  enum { Type = QGraphicsItem::UserType + 26 };

  explicit QVornaGraphicsSplineControlPointItem(QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsSplineControlPointItem() override;
  QVornaGraphicsSplineControlPointItem(const QVornaGraphicsSplineControlPointItem&) = delete;
  QVornaGraphicsSplineControlPointItem&
  operator=(const QVornaGraphicsSplineControlPointItem&) = delete;

  int type() const override { return Type; }

  void setControlPointData(QVornaMainWindow::QVornaDoc* document, QVornaGraphicsAxes* axes,
                           int signalIndex, QVornaMainWindow::QVornaGraphicsView* view);

  int signalIndex = -1;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaGraphicsAxes* axes = nullptr;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  bool bound = false;
  std::vector<vornaData::vornaEventList>* eventLists = nullptr;
  QPointF positionAtPress;
  QPointF pressPoint; // parent coordinates
  QRectF rectAtPress;
  bool ready = false; // one drag per placement by the curves step

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
  bool pressed = false;
};

// A pixmap button of the spline edit: grey at rest, coloured under the mouse, darker while
// pressed. A release over it ends the edit through the view: "Accept" applies the spline,
// "Reject" discards it; other role names only track the hover.
class QVornaGraphicsSplineAcceptItem : public QGraphicsPixmapItem {
public:
  enum { Type = QGraphicsItem::UserType + 39 };

  explicit QVornaGraphicsSplineAcceptItem(const QString& role, QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsSplineAcceptItem() override;
  QVornaGraphicsSplineAcceptItem(const QVornaGraphicsSplineAcceptItem&) = delete;
  QVornaGraphicsSplineAcceptItem& operator=(const QVornaGraphicsSplineAcceptItem&) = delete;

  int type() const override { return Type; }
  // The resource of this role's picture in a state: "gray", "" (hovered) or "down".
  QString pixmapName(const QString& state) const;
  void showState(const QString& state);

  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  QString roleName;
  bool hovered = false;

protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace QVornaPlot
