// The axes model: construction, setters, linked axes, the line and text lists, the wheel zoom
// and the geometry helpers. Limits, ticks and layout are in qvornaaxes_limits.cpp, the bar entry
// points in qvornabarplot.cpp and the painting steps in qvornaaxes_paint.cpp.
#include "plot/qvornaaxes.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace QVornaPlot {

QVornaAxes::QVornaAxes(QWidget* area)
    : QObject(nullptr), plotArea(area), arrowBrush(QColor(0, 0, 0), Qt::SolidPattern),
      title(QStringLiteral("title")),
      gridPen(QBrush(Qt::gray), 0, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin),
      axisPen(QColor(0, 0, 0)),
      labelPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
      titlePen(labelPen), labelFont(QStringLiteral("Sans Serif"), 7, QFont::Normal, false),
      titleFont(QStringLiteral("Sans Serif"), 9, QFont::Normal, false),
      legendFont(QStringLiteral("Sans Serif"), 7, QFont::Normal, false),
      backgroundBrush(QColor(255, 255, 255), Qt::SolidPattern) {
  // Room for tick labels, axis labels and the title when a caller switches to margins without
  // setting them first.
  margins = {60.0f, 40.0f, 40.0f, 50.0f};
  const float w = area ? float(area->width()) : 0.0f;
  const float h = area ? float(area->height()) : 0.0f;
  pixelRect = {w * position.left, h * position.top, w * position.width, h * position.height};
  rect = QRectF(pixelRect.x, pixelRect.y, pixelRect.width, pixelRect.height);
}

QVornaAxes::~QVornaAxes() { clear(); }

void QVornaAxes::setPosition(float left, float top, float width, float height) {
  position = {left, top, width, height};
}

void QVornaAxes::setMargins(int left, int top, int right, int bottom) {
  margins = {float(left), float(top), float(right), float(bottom)};
}

void QVornaAxes::setXLim(double min, double max) {
  xScale.min = min;
  xScale.max = max;
  ticksDirty = true;
  for (QVornaAxes* other : std::as_const(linkedAxes)) {
    other->xScale.min = min;
    other->xScale.max = max;
    other->ticksDirty = true;
  }
}

void QVornaAxes::setYLim(double min, double max) {
  yScale.min = min;
  yScale.max = max;
  ticksDirty = true;
}

void QVornaAxes::setY2Lim(double min, double max) {
  y2Scale.min = min;
  y2Scale.max = max;
  ticksDirty = true;
}

void QVornaAxes::setXLimManual(int flag) {
  xScale.manualLimits = flag;
  ticksDirty = true;
}

void QVornaAxes::setYLimManual(int flag) {
  yScale.manualLimits = flag;
  ticksDirty = true;
}

void QVornaAxes::setY2LimManual(int flag) {
  y2Scale.manualLimits = flag;
  ticksDirty = true;
}

void QVornaAxes::setXTickLabels(const Vector_d& positions, const QStringList& labels) {
  xTickPositions = positions;
  xTickLabels = labels;
}

void QVornaAxes::setYTickLabels(const Vector_d& positions, const QStringList& labels) {
  yTickPositions = positions;
  yTickLabels = labels;
}

void QVornaAxes::invalidate() {
  ticksDirty = true;
  limitsDirty = true;
}

void QVornaAxes::addLinkedAxes(QVornaAxes* other) {
  if (!other || linkedAxes.contains(other))
    return;
  linkedAxes.append(other);
  // Linked axes are often deleted one by one (a dialog clearing its plot area); a dangling
  // entry would be written to by the next setXLim or zoom.
  connect(other, &QObject::destroyed, this, [this, other] { linkedAxes.removeAll(other); });
}

void QVornaAxes::removeLinkedAxes(QVornaAxes* other) {
  if (linkedAxes.removeOne(other))
    disconnect(other, &QObject::destroyed, this, nullptr);
}

void QVornaAxes::clear() {
  lines.clear();
  bars.clear();
  texts.clear();
}

void QVornaAxes::plot(const Vector_d& x, const Vector_d& y, const QColor& colour, int style,
                      int width, bool markers, int markerStyle, int markerSize,
                      const QColor& markerColour, bool legend, const QString& label) {
  lines.append(QVornaAxesLine(x, y, colour, style, width, markers, markerStyle, markerSize,
                              markerColour, legend, label, 1));
  updateLimitsAndTicks();
  if (plotArea)
    plotArea->update();
}

void QVornaAxes::addLine(const QVornaAxesLine& line) {
  lines.append(line);
  if (line.yAxis == 2)
    hideRightAxis = 0;
}

// Indices outside the lists are ignored rather than written past.
void QVornaAxes::setLine(int index, const QVornaAxesLine& line) {
  if (index >= 0 && index < lines.size())
    lines[index] = line;
}

void QVornaAxes::setLineData(int index, const Vector_d& x, const Vector_d& y) {
  if (index < 0 || index >= lines.size())
    return;
  lines[index].x = x;
  lines[index].y = y;
}

void QVornaAxes::removeLinesFrom(int n) {
  if (n < 0)
    return;
  while (lines.size() > n)
    lines.removeLast();
}

void QVornaAxes::text(double x, double y, const QString& content) {
  texts.append(QVornaAxesText(x, y, content));
}

void QVornaAxes::addText(const QVornaAxesText& annotation) { texts.append(annotation); }

void QVornaAxes::removeTextsFrom(int n) {
  if (n < 0)
    return;
  while (texts.size() > n)
    texts.removeLast();
}

namespace {

// Brings min..max inside lo..hi (NaN bounds take part in no comparison). A result that would end
// inverted or empty gives the bounds themselves, or, with one bound missing, the proposal's range
// from the bound that was hit.
void clampToBounds(double lo, double hi, double& min, double& max, bool keepRange) {
  const double range = max - min;
  if (!(min < max) && std::isfinite(lo) && std::isfinite(hi)) {
    const double middle = (lo + hi) / 2;
    min = middle - range / 2;
    max = middle + range / 2;
  }
  bool hitLow = false;
  bool hitHigh = false;
  if (min < lo) {
    hitLow = true;
    if (max > hi) {
      hitHigh = true;
      min = lo;
      max = keepRange ? lo + range : hi;
    } else {
      min = lo;
      if (keepRange)
        max = lo + range;
    }
  } else if (max > hi) {
    hitHigh = true;
    max = hi;
    if (keepRange)
      min = hi - range;
  }
  if ((hitLow || hitHigh) && !(min < max)) {
    if (lo < hi) {
      min = lo;
      max = hi;
    } else if (hitLow && range > 0) {
      max = lo + range;
    } else if (hitHigh && range > 0) {
      min = hi - range;
    }
  }
}

// The proposal of zooming min..max by factor f about the fraction c of the range: the value under
// the cursor stays where it is.
void zoomAbout(double& min, double& max, double c, double factor, bool zoomIn) {
  const double range = max - min;
  const double anchor = min + c * range;
  const double newRange = zoomIn ? range / factor : range * factor;
  min = anchor - c * newRange;
  max = anchor + (1 - c) * newRange;
}

} // namespace

void QVornaAxes::clampXToZoomBounds(double& min, double& max, bool keepRange) const {
  clampToBounds(xZoomMin, xZoomMax, min, max, keepRange);
}

void QVornaAxes::clampYToZoomBounds(double& min, double& max, bool keepRange) const {
  clampToBounds(yZoomMin, yZoomMax, min, max, keepRange);
}

void QVornaAxes::wheelEvent(QWheelEvent* event) {
  if (zoomReady && rect.contains(event->position()))
    wheelZoom(event);
}

void QVornaAxes::wheelZoom(QWheelEvent* event) {
  if (zoomMode < 0 || zoomMode > 2)
    return;
  zoomReady = false;
  // High-resolution wheels and touchpads send fractions of a notch: they add up to a whole notch
  // before anything zooms (a fraction on its own would give a factor below 1 and zoom the wrong
  // way, or 0 and collapse the limits). A change of direction starts afresh.
  const int delta = event->angleDelta().y();
  if ((pendingWheelDelta > 0 && delta < 0) || (pendingWheelDelta < 0 && delta > 0))
    pendingWheelDelta = 0;
  pendingWheelDelta += delta;
  if (std::abs(pendingWheelDelta) < 120) {
    zoomReady = true;
    return;
  }
  const double steps = (pendingWheelDelta / 8) / 15.0;
  pendingWheelDelta = 0;
  const double factor = 1.5 * std::fabs(steps);
  const bool zoomIn = steps > 0;

  const QPointF cursor = event->position();
  const double cx = (cursor.x() - rect.left()) / rect.width();
  const double cy = (rect.top() + rect.height() - cursor.y()) / rect.height();

  const bool zoomX = zoomMode == 0 || zoomMode == 1;
  const bool zoomY = zoomMode == 0 || zoomMode == 2;
  xScale.manualLimits = zoomX ? 1 : 0;
  yScale.manualLimits = zoomY ? 1 : 0;
  if (zoomX) {
    double min = xScale.min;
    double max = xScale.max;
    zoomAbout(min, max, cx, factor, zoomIn);
    clampXToZoomBounds(min, max, false);
    xScale.min = min;
    xScale.max = max;
  }
  if (zoomY) {
    double min = yScale.min;
    double max = yScale.max;
    zoomAbout(min, max, cy, factor, zoomIn);
    clampYToZoomBounds(min, max, false);
    yScale.min = min;
    yScale.max = max;
  }
  ticksDirty = true;
  limitsDirty = true;
  if (zoomX) {
    for (QVornaAxes* other : std::as_const(linkedAxes)) {
      other->xScale.manualLimits = 1;
      other->yScale.manualLimits = zoomY ? 1 : 0;
      other->ticksDirty = true;
      other->limitsDirty = true;
      other->xScale.min = xScale.min;
      other->xScale.max = xScale.max;
      if (other->plotArea)
        other->plotArea->update();
    }
  }
  zoomReady = true;
}

void QVornaAxes::mousePressEvent(QMouseEvent*) {}
void QVornaAxes::mouseReleaseEvent(QMouseEvent*) {}
void QVornaAxes::mouseMoveEvent(QMouseEvent*) {}

int QVornaAxes::axisIntersectionSide(const QRectF& r, const QPointF& from, const QPointF& to) {
  const double x0 = r.x();
  const double y0 = r.y();
  const double x1 = r.x() + r.width();
  const double y1 = r.y() + r.height();
  const double slope = to.y() == from.y() ? 0.0 : (to.y() - from.y()) / (to.x() - from.x());
  const auto slopeTo = [&](double cx, double cy) { return (cy - from.y()) / (cx - from.x()); };
  if (to.x() >= x1) {
    if (slope < slopeTo(x1, y0))
      return TopSide;
    if (slope > slopeTo(x1, y1))
      return BottomSide;
    return RightSide;
  }
  if (to.x() <= x0) {
    if (slope > slopeTo(x0, y0))
      return TopSide;
    if (slope < slopeTo(x0, y1))
      return BottomSide;
    return LeftSide;
  }
  if (to.y() <= y0)
    return TopSide;
  if (to.y() >= y1)
    return BottomSide;
  return NoSide; // the segment does not leave the rectangle
}

int QVornaAxes::axisIntersectionSide(const QRect& r, const QPointF& from, const QPointF& to) {
  return axisIntersectionSide(QRectF(r.x(), r.y(), r.width(), r.height()), from, to);
}

Vector_d QVornaAxes::toColumn(const std::vector<double>& values) { return Vector_d(values); }

} // namespace QVornaPlot
