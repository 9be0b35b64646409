#pragma once
// One marker of a detected cardiac event on a graphics axes: a line item from the axes' pool that
// the axes re-bind to whichever event of its list is visible in its slot. Pressing it starts a
// drag of the event (R waves sideways from sample to sample, the short markers in whole samples
// along the signal, baselines up and down); the release hands the offset to the axes, which
// decides and records it.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QGraphicsLineItem>

namespace vornaData {
class vornaDataTrace;
class vornaEventList;
} // namespace vornaData

namespace QVornaPlot {

class QVornaGraphicsAxes;

class QVornaGraphicsEventItem : public QGraphicsLineItem {
public:
  enum { Type = QGraphicsItem::UserType + 13 };

  explicit QVornaGraphicsEventItem(QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsEventItem() override;
  QVornaGraphicsEventItem(const QVornaGraphicsEventItem&) = delete;
  QVornaGraphicsEventItem& operator=(const QVornaGraphicsEventItem&) = delete;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
  int type() const override { return Type; }

  void setEventData(QVornaMainWindow::QVornaDoc* document, QVornaGraphicsAxes* axes, int traceIndex,
                    int eventListIndex, vornaData::vornaEventList* list,
                    QVornaMainWindow::QVornaGraphicsView* view, int slotIndex);

  // The list and the trace as the document holds them now (null when gone): the analysis may
  // rebuild a trace's lists while the pool lives.
  vornaData::vornaDataTrace* trace() const;
  vornaData::vornaEventList* list() const;
  // The offset (dx, dy) in scene units a drag from the press point to p gives this kind of
  // marker.
  QPointF dragOffset(const QPointF& p) const;
  // The list a drop of this kind edits (the kinds of T offsets and baselines are swapped with
  // their list positions), -1 for an unknown kind.
  int dragType() const;

  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaGraphicsAxes* axes = nullptr;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  bool bound = false;
  QPointF dragStartPos;
  QPointF pressPoint;
  QLineF lineAtPress;
  int slot = 0;
  vornaData::vornaEventList* eventList = nullptr; // as of the last update; see list()
  int traceIndex = -1;
  int eventListIndex = -1;
  int kind = -1;
  // Filled only for markers centred on the signal.
  int sampleIndex = -1;
  double eventTime = 0.0;
  double signalValue = 0.0;
  double halfLength = 0.0;
  bool centred = false;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
  bool dragging = false;
};

} // namespace QVornaPlot
