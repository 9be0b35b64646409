// The startle window lines and the response marker: hit areas, presses, drags and drops.
#include "views/qvornagraphicsstartleitems.h"

#include "analysis/startlescore.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsaxes.h"

#include <QtGui/QCursor>
#include <QtGui/QPainterPathStroker>
#include <QtWidgets/QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

namespace QVornaPlot {

namespace {
// Limits that may cross when the trial's windows are inconsistent: the upper one wins.
double limited(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
} // namespace

QVornaGraphicsStartleWindowLine::QVornaGraphicsStartleWindowLine(QGraphicsItem* parent)
    : QGraphicsLineItem(parent) {}

QVornaGraphicsStartleWindowLine::~QVornaGraphicsStartleWindowLine() = default;

// Each line holds its own copy of the set, so a change to the set means binding every line again.
// The role, the drag limits and the press snapshot all depend on it.
void QVornaGraphicsStartleWindowLine::setWindowData(QVornaMainWindow::QVornaDoc* document_,
                                                    QVornaGraphicsAxes* axes_, int signalIndex_,
                                                    QVornaMainWindow::QVornaGraphicsView* view_,
                                                    const LineSet& lines_) {
  document = document_;
  axes = axes_;
  signalIndex = signalIndex_;
  view = view_;
  lines = lines_;
  bound = true;
  prepareGeometryChange();
}

// The role is the line's index in the set: found in the third slot, index 2, it is ResponseStart.
// An unbound line has only null slots and is not found.
QVornaGraphicsStartleWindowLine::Role QVornaGraphicsStartleWindowLine::role() const {
  const auto it = std::find(lines.begin(), lines.end(), this);
  return it == lines.end() ? RoleCount : Role(it - lines.begin());
}

bool QVornaGraphicsStartleWindowLine::draggable() const {
  const Role r = role();
  return r != RoleCount && r != BaselineLevel && r != ResponseThreshold && r != OnsetThreshold;
}

// The same wide band as the event markers: a one-pixel line is easy to catch.
QPainterPath QVornaGraphicsStartleWindowLine::shape() const {
  const QLineF l = line();
  // A line whose ends coincide gives the stroker no direction to follow, so the base shape is
  // used.
  if (qFuzzyCompare(l.p1().x(), l.p2().x()) && qFuzzyCompare(l.p1().y(), l.p2().y()))
    return QGraphicsLineItem::shape();
  QPainterPath path;
  path.moveTo(l.p1());
  path.lineTo(l.p2());
  QPainterPathStroker stroker;
  // The width is in item units: a pen of 1 gives max(4, 100) = 100, which is 50 to each side,
  // while a pen of 120 gives 123.
  stroker.setWidth(std::max(pen().widthF() + 3.0, 100.0));
  return stroker.createStroke(path);
}

// Qt needs the bounding rectangle to enclose the shape; taking it from the shape keeps the wide
// band inside it.
QRectF QVornaGraphicsStartleWindowLine::boundingRect() const { return shape().boundingRect(); }

// The limits come from the positions all lines had at the press, so they stay fixed during the
// drag even when companion lines move along.
double QVornaGraphicsStartleWindowLine::clampedOffset(double dx) const {
  const QVornaGraphicsAxesSettings* s = axes ? axes->settings : nullptr;
  if (!s)
    return 0.0;
  // A role with no line in the set counts as lying at 0.
  auto x = [this](Role r) { return lines[r] ? lines[r]->lineAtPress.x1() : 0.0; };
  const double x0 = lineAtPress.x1();
  const double left = s->plotRect.left();
  const double right = s->plotRect.right();
  switch (role()) {
  // With the plot's left edge at 50, this line at 100, the baseline end at 200 and the response
  // start at 250, dx may run from -50 to 50.
  case BaselineStart:
    // The end line follows and may not pass the response start.
    return limited(dx, left - x0, x(ResponseStart) - x(BaselineEnd));
  case BaselineEnd:
    return limited(dx, x(BaselineStart) - x0, x(ResponseStart) - x0);
  // The right limit is measured from the response end, so that a window shifted as a whole stays
  // in the plot: with the end at 400 and the right edge at 500, dx stops at 100.
  case ResponseStart:
    return limited(dx, x(BaselineEnd) - x0, right - x(ResponseEnd));
  case ResponseEnd:
    return limited(dx, x(ResponseStart) - x0, right - x0);
  // Both onset lines stay between the response start and end as they were at the press.
  case Onset:
  case SecondOnset:
    return limited(dx, x(ResponseStart) - x0, x(ResponseEnd) - x0);
  default:
    return 0.0;
  }
}

void QVornaGraphicsStartleWindowLine::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  pressed = false;
  if (!bound || !draggable()) {
    // Ignoring the press lets Qt offer it to whatever lies beneath, so a line that can't be
    // dragged doesn't block it.
    event->ignore();
    return;
  }
  event->accept();
  pressed = true;
  pressPoint = mapToParent(event->pos());
  // Every line of the set stores its place, not just the pressed one, because clampedOffset reads
  // the neighbours' lineAtPress.
  for (QVornaGraphicsStartleWindowLine* l : lines)
    if (l) {
      l->positionAtPress = l->pos();
      l->lineAtPress = l->line();
    }
}

void QVornaGraphicsStartleWindowLine::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  // Only the horizontal part counts. It is taken from the press each time, so a drag beyond a
  // limit stops there and follows again once the cursor returns.
  const double dx = clampedOffset(mapToParent(event->pos()).x() - pressPoint.x());
  setLine(lineAtPress.translated(dx, 0.0));
  if (axes)
    axes->moveStartleCompanions(this, dx);
}

void QVornaGraphicsStartleWindowLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  pressed = false;
  const double dx = clampedOffset(mapToParent(event->pos()).x() - pressPoint.x());
  setLine(lineAtPress.translated(dx, 0.0));
  // The commit rescores and redraws every item of the set, this one included.
  if (axes)
    axes->commitStartleWindowDrag(this, dx);
}

QVornaGraphicsStartleResponseItem::QVornaGraphicsStartleResponseItem(QGraphicsItem* parent)
    : QGraphicsEllipseItem(parent) {}

QVornaGraphicsStartleResponseItem::~QVornaGraphicsStartleResponseItem() = default;

void QVornaGraphicsStartleResponseItem::setResponseData(
    QVornaMainWindow::QVornaDoc* document_, QVornaGraphicsAxes* axes_, int signalIndex_,
    QVornaMainWindow::QVornaGraphicsView* view_) {
  document = document_;
  axes = axes_;
  signalIndex = signalIndex_;
  view = view_;
  // Reset first, so that a failed lookup leaves null, which dropAt checks, and not the trials of
  // an earlier binding.
  trials = nullptr;
  if (document && !document->dataSets.isEmpty() && document->dataSets.front()) {
    const auto& traces = document->dataSets.front()->dataTraces;
    if (signalIndex >= 0 && size_t(signalIndex) < traces.size() && traces[size_t(signalIndex)])
      trials = &traces[size_t(signalIndex)]->StartleTrials;
  }
  bound = true;
  prepareGeometryChange();
  setCursor(Qt::SizeAllCursor);
}

QVornaGraphicsStartleResponseItem::Drop QVornaGraphicsStartleResponseItem::dropAt(double dx) const {
  using QVornaDataProcessing::StartleScore;
  Drop drop;
  const QVornaGraphicsAxesSettings* s = axes ? axes->settings : nullptr;
  const int trial = document ? document->currentStartleTrial : -1;
  // When anything needed is absent, the default Drop goes back, with sample -1 and dx 0.
  if (!s || !s->scales || !trials || trial < 0 || size_t(trial) >= trials->size())
    return drop;
  const vornaData::vornaStartleTrial& t = (*trials)[size_t(trial)];
  const double unit = s->scales->timePerUnit;
  const double from = QVornaDataProcessing::startleValue(t, StartleScore::ResponseWindowStart);
  const double to = QVornaDataProcessing::startleValue(t, StartleScore::ResponseWindowEnd);
  // Example: 0.01 s per unit, a peak at 1.20 s and dx = 30 give 1.50 s. If the window ends at 1.40
  // s, the time becomes 1.40 and drop.dx becomes 20.
  double time = unit * dx + peakTime;
  if (time < from)
    time = from;
  if (time > to)
    time = to;
  drop.time = time;
  drop.dx = unit != 0.0 ? (time - peakTime) / unit : 0.0;
  const auto& traces = document->dataSets.front()->dataTraces;
  const vornaData::vornaDataTrace* trace = traces[size_t(signalIndex)];
  // Truncation picks the sample at or before the time: 1.2345 s at 1000 Hz gives 1234. The range
  // is checked on the double, so NaN or a value too large for an int never reaches the cast.
  const double sample = std::trunc(time * trace->SampleRate);
  if (sample >= 0.0 && sample < double(trace->Data.n_elem))
    drop.sample = int(sample);
  return drop;
}

void QVornaGraphicsStartleResponseItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  pressed = false;
  if (!ready)
    return;
  pressed = true;
  positionAtPress = pos();
  pressPoint = event->scenePos();
  rectAtPress = rect();
  // This class only clears the flag, so a second drag needs ready to be set from outside.
  ready = false;
  setCursor(Qt::ClosedHandCursor);
}

void QVornaGraphicsStartleResponseItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  // Both points go through the parent's mapping before they are subtracted, so the difference is
  // in the units that dropAt multiplies by timePerUnit.
  const QPointF p =
      parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
  const QPointF p0 = parentItem() ? parentItem()->mapFromScene(pressPoint) : pressPoint;
  const Drop drop = dropAt(p.x() - p0.x());
  const QVornaGraphicsAxesSettings* s = axes ? axes->settings : nullptr;
  // With no sample under the drop the circle stays where it was; the last test also guards the
  // division below.
  if (drop.sample < 0 || !s || s->amplitudePerUnit == 0.0)
    return;
  const auto& data = document->dataSets.front()->dataTraces[size_t(signalIndex)]->Data;
  // The circle rides on the signal: its centre goes to the sample under it.
  const double dy = (peakAmplitude - data(arma::uword(drop.sample))) / s->amplitudePerUnit;
  // With a peak of 2.0, a sample of 1.5 and 0.01 per unit, dy is 50: a lower sample moves the
  // circle down. The horizontal part is the clamped one.
  setRect(rectAtPress.translated(drop.dx, dy));
}

void QVornaGraphicsStartleResponseItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressed)
    return;
  pressed = false;
  const QPointF d = event->scenePos() - pressPoint;
  // Here the circle takes the cursor's raw scene offset; the clamped time offset goes to the axes
  // separately, with the raw vertical offset and the sample, which may be -1.
  setRect(rectAtPress.translated(d));
  const QPointF p =
      parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
  const QPointF p0 = parentItem() ? parentItem()->mapFromScene(pressPoint) : pressPoint;
  const Drop drop = dropAt(p.x() - p0.x());
  setCursor(Qt::OpenHandCursor);
  if (axes)
    axes->commitStartleResponseDrag(this, drop.dx, d.y(), drop.sample);
}

} // namespace QVornaPlot
