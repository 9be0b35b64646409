// The event marker item: hit area, press, drag and drop.
#include "views/qvornagraphicseventitem.h"

#include "analysis/ecgbeatspan.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsaxes.h"

#include <QtGui/QPainterPathStroker>
#include <QtWidgets/QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

namespace QVornaPlot {

// Lets the user catch an event marker and drag it along the time axis or, for one kind, up and
// down. A press is accepted only for an active list and an event that is not excluded, and it
// records the starting point and line. Moves and the release turn the pointer's position into an
// offset through dragOffset, which snaps by kind, and apply it to the recorded line. The release
// then hands slot, offset and drag type to the axes, which change the data. setEventData has to
// come first, as an unbound item refuses presses.
QVornaGraphicsEventItem::QVornaGraphicsEventItem(QGraphicsItem* parent)
    : QGraphicsLineItem(parent) {}

QVornaGraphicsEventItem::~QVornaGraphicsEventItem() = default;

void QVornaGraphicsEventItem::setEventData(QVornaMainWindow::QVornaDoc* document_,
                                           QVornaGraphicsAxes* axes_, int traceIndex_,
                                           int eventListIndex_, vornaData::vornaEventList* list_,
                                           QVornaMainWindow::QVornaGraphicsView* view_,
                                           int slotIndex) {
  document = document_;
  axes = axes_;
  traceIndex = traceIndex_;
  eventListIndex = eventListIndex_;
  eventList = list_;
  view = view_;
  slot = slotIndex;
  bound = true;
  prepareGeometryChange();
}

vornaData::vornaDataTrace* QVornaGraphicsEventItem::trace() const {
  if (!document || document->dataSets.isEmpty() || !document->dataSets.front())
    return nullptr;
  const auto& traces = document->dataSets.front()->dataTraces;
  return traceIndex >= 0 && size_t(traceIndex) < traces.size() ? traces[size_t(traceIndex)]
                                                               : nullptr;
}

// Looks the list up by index on each call instead of using the stored eventList pointer, and gives
// null once the index no longer fits.
vornaData::vornaEventList* QVornaGraphicsEventItem::list() const {
  vornaData::vornaDataTrace* t = trace();
  if (!t || eventListIndex < 0 || size_t(eventListIndex) >= t->EventLists.size())
    return nullptr;
  return &t->EventLists[size_t(eventListIndex)];
}

// A wide band around the line, so that a one-pixel marker is easy to catch.
QPainterPath QVornaGraphicsEventItem::shape() const {
  const QLineF l = line();
  if (qFuzzyCompare(l.p1().x(), l.p2().x()) && qFuzzyCompare(l.p1().y(), l.p2().y()))
    return QGraphicsLineItem::shape();
  QPainterPath path;
  path.moveTo(l.p1());
  path.lineTo(l.p2());
  QPainterPathStroker stroker;
  // The band is at least 100 item units wide: a pen of width 1 gives max(4, 100) = 100, 50 to each
  // side.
  stroker.setWidth(std::max(pen().widthF() + 3.0, 100.0));
  return stroker.createStroke(path);
}

// Derived from shape(), so the rectangle the scene searches by covers the whole catch band and not
// just the thin line.
QRectF QVornaGraphicsEventItem::boundingRect() const { return shape().boundingRect(); }

void QVornaGraphicsEventItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget* widget) {
  QGraphicsLineItem::paint(painter, option, widget);
}

// Kinds 5 and 6 trade numbers on their way to the commit, the others pass unchanged, and anything
// outside 0 to 6 becomes -1.
int QVornaGraphicsEventItem::dragType() const {
  if (kind < 0 || kind > 6)
    return -1;
  if (kind == 5)
    return 6;
  if (kind == 6)
    return 5;
  return kind;
}

QPointF QVornaGraphicsEventItem::dragOffset(const QPointF& p) const {
  const QPointF& p0 = pressPoint;
  // The vertical kind needs no time scale, so it is settled before the scale checks.
  if (kind == 6)
    return {0.0, p.y() - p0.y()};
  const QVornaGraphicsAxesSettings* s = axes ? axes->settings : nullptr;
  const vornaData::vornaDataTrace* t = trace();
  // Written as !(x > 0.0) so that NaN is turned down too. Without usable scales kind 0 still
  // follows the pointer, while the other kinds stay put.
  if (!s || !s->scales || !t || !(s->scales->timePerUnit > 0.0) || !(t->SampleRate > 0.0))
    return kind == 0 ? QPointF(p.x() - p0.x(), 0.0) : QPointF();
  const double unit = s->scales->timePerUnit;
  if (kind == 0) {
    // An R wave goes sideways onto the sample nearest to the pointer: the later stages and the
    // save take it from there, so it is drawn where it will stay.
    const vornaData::vornaEventList* l = list();
    const int e = axes->visibleEvent(eventListIndex, slot);
    if (!l || e < 0 || size_t(e) >= l->Events.size())
      return {p.x() - p0.x(), 0.0};
    const double from = l->Events[size_t(e)].EventTime;
    // At rate 1000 and 0.002 per unit, an event at 1.000 dragged by 3.3 units aims at 1.0066,
    // snaps to 1.007 and so moves 3.5 units.
    const double to =
        QVornaDataProcessing::nearestSampleTime(from + (p.x() - p0.x()) * unit, t->SampleRate);
    return {(to - from) / unit, 0.0};
  }
  const double n = t->SampleRate * unit; // samples per scene unit
  // Each position is cut to its sample before subtracting, which makes dx a whole number of
  // samples: with n = 2, going from 10.3 to 11.9 gives 11.5 - 10 = 1.5 units, 3 samples.
  const double dx = std::trunc(p.x() * n) / n - std::trunc(p0.x() * n) / n;
  // The short marker follows the signal, as far as the samples reach.
  double dy = 0.0;
  GraphicsSignalSource src;
  if (centred && s->source(src) && src.values && s->amplitudePerUnit != 0.0) {
    const double sample = std::trunc((eventTime + dx * unit) * t->SampleRate);
    // A higher sample gives a negative dy, which is upwards: from value 2 to 5 at 0.5 per unit, dy
    // is -6.
    if (sample >= 0.0 && sample < double(src.values->n_elem))
      dy = (signalValue - (*src.values)(arma::uword(sample))) / s->amplitudePerUnit;
  }
  return {dx, dy};
}

void QVornaGraphicsEventItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  dragging = false;
  const vornaData::vornaEventList* l = list();
  const int e = axes ? axes->visibleEvent(eventListIndex, slot) : -1;
  if (!bound || !l || !l->Active || kind < 0 || kind > 6 || e < 0 ||
      size_t(e) >= l->Events.size() || l->Events[size_t(e)].EventExcluded) {
    // An ignored press goes on to the items below, and this item then gets no moves or release for
    // it.
    event->ignore();
    return;
  }
  event->accept();
  dragging = true;
  dragStartPos = pos();
  // Kept in the parent's coordinates, as are the points that the move and the release pass to
  // dragOffset.
  pressPoint = mapToParent(event->pos());
  lineAtPress = line();
}

void QVornaGraphicsEventItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!dragging)
    return;
  const QPointF d = dragOffset(mapToParent(event->pos()));
  // Starts from the line at the press each time, so rounding to samples does not build up over
  // many moves.
  setLine(lineAtPress.translated(d));
}

void QVornaGraphicsEventItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!dragging)
    return;
  // Cleared before the commit, which places this marker anew.
  dragging = false;
  const QPointF d = dragOffset(mapToParent(event->pos()));
  setLine(lineAtPress.translated(d));
  // The commit ends with a new placement of every marker, this one included.
  if (axes)
    axes->commitEventDrag(slot, d.x(), dragType(), d.y());
}

} // namespace QVornaPlot
