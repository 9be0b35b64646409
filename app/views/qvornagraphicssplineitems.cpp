// The spline handles and buttons, and the axes' live reshaping of the drawn spline.
#include "views/qvornagraphicssplineitems.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include <QtGui/QCursor>
#include <QtGui/QPixmap>
#include <QtWidgets/QGraphicsLineItem>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsSceneMouseEvent>

namespace QVornaPlot {

QVornaGraphicsSplineControlPointItem::QVornaGraphicsSplineControlPointItem(QGraphicsItem* parent)
    : QGraphicsRectItem(parent) {}

QVornaGraphicsSplineControlPointItem::~QVornaGraphicsSplineControlPointItem() = default;

// Binds the handle for one placement; placeSpline calls this before it sets ready. The handle
// keeps bare pointers and takes no ownership of what they point to.
void QVornaGraphicsSplineControlPointItem::setControlPointData(
    QVornaMainWindow::QVornaDoc* document_, QVornaGraphicsAxes* axes_, int signalIndex_,
    QVornaMainWindow::QVornaGraphicsView* view_) {
  document = document_;
  axes = axes_;
  signalIndex = signalIndex_;
  view = view_;
  // Cleared first, so that a rebind with no data set, an index out of range or an empty trace slot
  // leaves null and not the list of the trace bound before.
  eventLists = nullptr;
  if (document && !document->dataSets.isEmpty() && document->dataSets.front()) {
    const auto& traces = document->dataSets.front()->dataTraces;
    if (signalIndex >= 0 && size_t(signalIndex) < traces.size() && traces[size_t(signalIndex)])
      eventLists = &traces[size_t(signalIndex)]->EventLists;
  }
  bound = true;
  prepareGeometryChange();
  setCursor(Qt::SizeAllCursor);
}

void QVornaGraphicsSplineControlPointItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Accepted even when the handle is not ready: the press then stays with this item instead of
  // reaching the items beneath, and the moves that follow do nothing because pressed is false.
  event->accept();
  pressed = false;
  if (!ready)
    return;
  pressed = true;
  positionAtPress = pos();
  pressPoint = mapToParent(event->pos());
  rectAtPress = rect();
  // Used up at the press: another press has no effect until placeSpline places the handle again
  // and sets ready.
  ready = false;
}

void QVornaGraphicsSplineControlPointItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  // The whole displacement since the press, not a step since the last move. It is applied to the
  // rectangle saved at the press, so nothing accumulates: left edge 100, pressed at 105, mouse now
  // at 125 gives 20 and a left edge of 120.
  const QPointF d = mapToParent(event->pos()) - pressPoint;
  setRect(rectAtPress.translated(d));
  // The curve is reshaped through the parent item, not through the axes field; under a parent of
  // another type only the square moves.
  if (auto* owner = dynamic_cast<QVornaGraphicsAxes*>(parentItem()))
    owner->moveSplineControlPoint(this, d.x(), d.y());
}

void QVornaGraphicsSplineControlPointItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  pressed = false;
  // Worked out again from the release point, which need not be the point of the last move event.
  const QPointF d = mapToParent(event->pos()) - pressPoint;
  setRect(rectAtPress.translated(d));
  if (auto* owner = dynamic_cast<QVornaGraphicsAxes*>(parentItem()))
    owner->moveSplineControlPoint(this, d.x(), d.y());
}

QVornaGraphicsSplineAcceptItem::QVornaGraphicsSplineAcceptItem(const QString& role,
                                                               QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent), roleName(role) {
  // The tiles are drawn larger than shown: smooth scaling keeps their letters legible.
  setTransformationMode(Qt::SmoothTransformation);
}

QVornaGraphicsSplineAcceptItem::~QVornaGraphicsSplineAcceptItem() = default;

// For the role "Accept", an empty state gives :/Resource/Accept.png and "down" gives
// :/Resource/Accept.down.png.
QString QVornaGraphicsSplineAcceptItem::pixmapName(const QString& state) const {
  return state.isEmpty() ? QStringLiteral(":/Resource/%1.png").arg(roleName)
                         : QStringLiteral(":/Resource/%1.%2.png").arg(roleName, state);
}

void QVornaGraphicsSplineAcceptItem::showState(const QString& state) {
  if (roleName == QLatin1String("Accept") || roleName == QLatin1String("Reject"))
    setPixmap(QPixmap(pixmapName(state)));
}

void QVornaGraphicsSplineAcceptItem::hoverEnterEvent(QGraphicsSceneHoverEvent* /*event*/) {
  hovered = true;
  showState(QString());
}

void QVornaGraphicsSplineAcceptItem::hoverMoveEvent(QGraphicsSceneHoverEvent* /*event*/) {}

void QVornaGraphicsSplineAcceptItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* /*event*/) {
  hovered = false;
  showState(QStringLiteral("gray"));
}

void QVornaGraphicsSplineAcceptItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Accepting makes this item the mouse grabber, so the release is delivered here wherever the
  // cursor is by then.
  event->accept();
  showState(QStringLiteral("down"));
}

void QVornaGraphicsSplineAcceptItem::mouseMoveEvent(QGraphicsSceneMouseEvent* /*event*/) {}

void QVornaGraphicsSplineAcceptItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/) {
  // The hover flag, kept by the enter and leave events, decides whether the release counts as a
  // click; without it the button only goes back to grey.
  if (!hovered) {
    showState(QStringLiteral("gray"));
    return;
  }
  showState(QString());
  if (!view)
    return;
  if (roleName == QLatin1String("Accept"))
    view->OnSplineAccept();
  else if (roleName == QLatin1String("Reject"))
    view->OnSplineCancel();
}

// Reshapes the drawn curve during a drag. Only the dragged handle's offset and scene point change;
// the other keeps its last ones, and both feed the redrawn cubic. No sample is written.
void QVornaGraphicsAxes::moveSplineControlPoint(QGraphicsItem* handle, double dx, double dy) {
  if (!settings || !scales)
    return;
  // Maps time and amplitude to scene units. With left 50, tMin 10 and 0.02 s per unit, time 12
  // lands at 50 + 2 / 0.02 = 150. Amplitude is subtracted from the bottom because scene y grows
  // downwards.
  auto scene = [this](QPointF c) {
    return QPointF(settings->plotRect.left() + (c.x() - scales->tMin) / scales->timePerUnit,
                   settings->plotRect.bottom() -
                       (c.y() - settings->yMin) / settings->amplitudePerUnit);
  };
  if (handle && handle == splineControlItem1) {
    // Replaces the previous offset, since dx and dy already count from the press. It is stored
    // because placeSpline adds it again, so a redraw keeps the dragged shape.
    splineDragOffset1 = QPointF(dx, dy);
    splineControlScene1 = scene(splineControlPoint1) + splineDragOffset1;
  } else if (handle && handle == splineControlItem2) {
    splineDragOffset2 = QPointF(dx, dy);
    splineControlScene2 = scene(splineControlPoint2) + splineDragOffset2;
  }
  QPainterPath path;
  path.moveTo(splineStartPoint);
  path.cubicTo(splineControlScene1, splineControlScene2, splineEndPoint);
  splinePathItem->setPath(path);
  splineHandleLine1->setLine(QLineF(splineStartPoint, splineControlScene1));
  splineHandleLine2->setLine(QLineF(splineControlScene2, splineEndPoint));
}

// Hides the items without deleting them or resetting the drag offsets; placeSpline shows the same
// items again. All five must exist.
void QVornaGraphicsAxes::hideSplineItems() {
  splinePathItem->hide();
  splineHandleLine1->hide();
  splineHandleLine2->hide();
  splineControlItem1->hide();
  splineControlItem2->hide();
}

void QVornaGraphicsAxes::placeSpline(const double* y, int n, double rate, QPainterPath& path) {
  // The curve runs from the first edited sample to the one after the last: samples 10 to 19 give a
  // = 10 and e = 20.
  const int a = splineFirstSample;
  const int e = splineLastSample + 1;
  // The end point needs a real sample at e. With n = 20 and a last edited sample of 19, e is 20,
  // and the method returns with the items and the path untouched.
  if (a < 0 || e >= n || a >= e)
    return;
  auto scene = [this](QPointF c) {
    return QPointF(settings->plotRect.left() + (c.x() - scales->tMin) / scales->timePerUnit,
                   settings->plotRect.bottom() -
                       (c.y() - settings->yMin) / settings->amplitudePerUnit);
  };
  splineStartPoint = scene(QPointF(a / rate, y[a]));
  splineEndPoint = scene(QPointF(e / rate, y[e]));
  // The control point is in time and amplitude, the drag offset in scene units, so the offset can
  // only be added after the mapping.
  splineControlScene1 = scene(splineControlPoint1) + splineDragOffset1;
  splineControlScene2 = scene(splineControlPoint2) + splineDragOffset2;
  // Only the translation of the axes' scene transform is carried over to the items, no scale or
  // rotation.
  const QTransform shift = QTransform::fromTranslate(sceneTransform().dx(), sceneTransform().dy());
  QPainterPath spline;
  spline.moveTo(splineStartPoint);
  spline.cubicTo(splineControlScene1, splineControlScene2, splineEndPoint);
  splinePathItem->resetTransform();
  splinePathItem->setTransform(shift);
  splinePathItem->setPath(spline);
  splinePathItem->setPen(settings->curvePen);
  splinePathItem->show();
  // A pen of width 0 is cosmetic in Qt: one pixel wide at any zoom.
  splineHandlePen = QPen(QColor(Qt::red), 0);
  const double s = settings->markerSize;
  const double ratio = aspectRatio;
  // Centres a handle on its control point. With marker size 1, ratio 2 and a centre of (100, 80),
  // the rectangle starts at (90, 60) and is 20 wide and 40 high.
  auto place = [&](QVornaGraphicsSplineControlPointItem* item, QPointF c) {
    item->resetTransform();
    item->setTransform(shift);
    // A square on screen: the scene's vertical unit is the aspect ratio times the horizontal.
    item->setRect(QRectF(int(c.x() - 10.0 * s), int(c.y() - 10.0 * s * ratio), 20.0 * s,
                         int(20.0 * s * ratio)));
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setControlPointData(document, this, settings->signalIndex,
                              qobject_cast<QVornaMainWindow::QVornaGraphicsView*>(view));
    item->setPen(splineHandlePen);
    // Arms the handle for one drag, after it has been bound and positioned.
    item->ready = true;
    item->show();
  };
  place(splineControlItem1, splineControlScene1);
  place(splineControlItem2, splineControlScene2);
  const std::pair<QGraphicsLineItem*, QLineF> handles[] = {
      {splineHandleLine1, QLineF(splineStartPoint, splineControlScene1)},
      {splineHandleLine2, QLineF(splineControlScene2, splineEndPoint)}};
  for (const auto& [item, line] : handles) {
    item->resetTransform();
    item->setTransform(shift);
    item->setLine(line);
    item->setPen(splineHandlePen);
    item->show();
  }
  // The caller's path is in item coordinates, hence the mapping. Moving it to the spline's end
  // leaves a gap over the edited stretch, which the spline item fills, and the curve goes on from
  // there.
  path.moveTo(sceneToItem.map(splineEndPoint));
}

} // namespace QVornaPlot
