#pragma once
// One shaded segment of the document's segment map on a graphics axes: a rectangle from the
// axes' pool spanning the plot's height over the segment's visible stretch. It takes no part in
// mouse handling.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QGraphicsRectItem>

namespace QVornaPlot {

class QVornaGraphicsAxes;

class QVornaGraphicsSegmentItem : public QGraphicsRectItem {
public:
  enum { Type = QGraphicsItem::UserType + 14 };

  explicit QVornaGraphicsSegmentItem(QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsSegmentItem() override;
  QVornaGraphicsSegmentItem(const QVornaGraphicsSegmentItem&) = delete;
  QVornaGraphicsSegmentItem& operator=(const QVornaGraphicsSegmentItem&) = delete;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  int type() const override { return Type; }

  void bind(QVornaMainWindow::QVornaGraphicsView* view, QVornaMainWindow::QVornaDoc* document,
            int signalIndex, int slotIndex, QVornaGraphicsAxes* axes);

  int signalIndex = -1;
  int slot = 0;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaGraphicsAxes* axes = nullptr;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  bool bound = false;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace QVornaPlot
