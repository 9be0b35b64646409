// Painting of the painter-drawn axes: the paint order, the frame around the data (grid, axis
// lines with arrow heads, ticks, labels, title), the data (lines with error bars and markers,
// bars, texts) and the legend. Everything is drawn in plot-area pixels with the caller's painter;
// nothing is clipped by the painter: each step tests its own positions against the limits and
// the axes rectangle.
#include "plot/qvornaaxes.h"
#include "plot/qvornaaxisscale.h"
#include "widgets/numberentry.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace QVornaPlot {

namespace {

// A filled triangle (odd-even rule) for an arrow head.
void drawTriangle(QPainter* painter, QPointF tip, QPointF a, QPointF b) {
  const QPointF corners[3] = {tip, a, b};
  painter->drawPolygon(corners, 3, Qt::OddEvenFill);
}

// Pixel position of x tick i, from the offset rather than the value so that the first tick sits
// exactly tickOffset before the rectangle's left edge.
double xTickPixel(const QRectF& r, const QVornaAxisScale& s, int i) {
  return r.x() + (i * s.tickStep - s.tickOffset) / s.unitsPerPixel;
}

double yTickPixel(const QRectF& r, const QVornaAxisScale& s, int i) {
  return r.y() + r.height() + (s.tickOffset - i * s.tickStep) / s.unitsPerPixel;
}

// Rounds half up: halves go towards plus infinity.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// A tick label as it would be drawn: its text and the rectangle the painter's font gives it.
struct TickLabel {
  QString text;
  QRectF box;   // the box it is drawn in
  QRectF drawn; // where its text stands
};

// The labels of one axis that can be read: every k-th (k as small as keeps two neighbours a
// quarter of a line apart), those the plot area cannot hold whole left out. Fewer labels, each
// whole and at its tick, rather than numbers run together ("100000150000").
std::vector<TickLabel> readableLabels(const std::vector<TickLabel>& labels, const QRectF& room,
                                      bool horizontal) {
  std::vector<TickLabel> inside;
  for (const TickLabel& label : labels)
    if (room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(label.drawn))
      inside.push_back(label);
  const auto apart = [horizontal](const QRectF& a, const QRectF& b) {
    const double gap = a.height() / 4.0;
    return horizontal ? !a.adjusted(-gap, 0.0, gap, 0.0).intersects(b)
                      : !a.adjusted(0.0, -gap / 2.0, 0.0, gap / 2.0).intersects(b);
  };
  for (std::size_t k = 1; k <= std::max<std::size_t>(1, inside.size()); ++k) {
    std::vector<TickLabel> kept;
    bool readable = true;
    for (std::size_t i = 0; i < inside.size() && readable; i += k) {
      readable = kept.empty() || apart(kept.back().drawn, inside[i].drawn);
      kept.push_back(inside[i]);
    }
    if (readable)
      return kept;
  }
  return {};
}

// The part of the segment a-b inside the (normalised, non-degenerate) rectangle r, by clipping
// the segment's parameter against each edge; none when the segment misses r or only touches it
// in one point.
std::optional<std::pair<QPointF, QPointF>> clipSegment(const QRectF& r, QPointF a, QPointF b) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0)
        return std::nullopt;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (!(t0 < t1))
    return std::nullopt;
  // Rounding must not carry an end past an edge: the ends are put back inside.
  const auto inside = [&r](QPointF v) {
    return QPointF(std::clamp(v.x(), r.left(), r.right()), std::clamp(v.y(), r.top(), r.bottom()));
  };
  return std::make_pair(inside(QPointF(a.x() + t0 * dx, a.y() + t0 * dy)),
                        inside(QPointF(a.x() + t1 * dx, a.y() + t1 * dy)));
}

// Where the segment from `from` (inside r) towards `to` (outside) crosses the edge it leaves r
// through; none when no edge is found.
std::optional<QPointF> edgeCrossing(const QRectF& r, QPointF from, QPointF to) {
  const int side = QVornaAxes::axisIntersectionSide(r, from, to);
  const double dx = to.x() - from.x();
  const double dy = to.y() - from.y();
  const auto atY = [&](double e) -> std::optional<QPointF> {
    if (dy == 0.0)
      return std::nullopt;
    return QPointF(from.x() + (e - from.y()) * dx / dy, e);
  };
  const auto atX = [&](double e) -> std::optional<QPointF> {
    if (dx == 0.0)
      return std::nullopt;
    return QPointF(e, from.y() + (e - from.x()) * dy / dx);
  };
  switch (side) {
  case QVornaAxes::TopSide:
    return atY(r.top());
  case QVornaAxes::BottomSide:
    return atY(r.bottom());
  case QVornaAxes::RightSide:
    return atX(r.right());
  case QVornaAxes::LeftSide:
    return atX(r.left());
  default:
    return std::nullopt;
  }
}

} // namespace

void QVornaAxes::paint(QPainter* painter) {
  if (ticksDirty) {
    updateLimitsAndTicks();
    ticksDirty = false;
  }
  updateLayout();
  // Without tick labels the axis titles stand by the axes themselves.
  xTickLabelsBottom = rect.y() + rect.height() + xTickLength;
  yTickLabelsLeft = rect.x();
  y2TickLabelsRight = rect.x() + rect.width();
  if (!hideBackground)
    paintBackground(painter);
  if (!hideGrid)
    paintGrid(painter);
  if (!hideFrame)
    paintFrame(painter);
  if (!hideXAxis)
    paintXAxis(painter);
  if (!hideYAxis)
    paintYAxis(painter);
  if (!hideXTicks)
    paintXTicks(painter);
  if (!hideYTicks)
    paintYTicks(painter);
  if (!hideXTickLabels)
    paintXTickLabels(painter);
  if (!hideYTickLabels)
    paintYTickLabels(painter);
  if (!hideXLabel)
    paintXLabel(painter);
  if (!hideYLabel)
    paintYLabel(painter);
  if (!hideTitle)
    paintTitle(painter);
  if (!hideData)
    paintData(painter);
  if (!hideLegend)
    paintLegend(painter);
}

void QVornaAxes::updateAndPaint(QPainter* painter) {
  const bool dirty = ticksDirty;
  updateLimitsAndTicks();
  ticksDirty = false; // paint must not compute them a second time
  paint(painter);
  ticksDirty = dirty;
}

void QVornaAxes::paintBackground(QPainter* painter) {
  painter->setBrush(backgroundBrush);
  painter->setPen(Qt::NoPen);
  painter->drawRect(rect);
}

void QVornaAxes::paintFrame(QPainter* painter) {
  painter->setBrush(Qt::NoBrush);
  painter->setPen(axisPen);
  painter->drawRect(rect);
}

void QVornaAxes::paintGrid(QPainter* painter) {
  painter->setPen(gridPen);
  painter->setBrush(Qt::NoBrush);
  const double x0 = rect.x();
  const double y0 = rect.y();
  const double right = x0 + rect.width();
  const double bottom = y0 + rect.height();
  for (int i = 0; i <= xScale.tickCount; ++i) {
    const double x = std::trunc(xTickPixel(rect, xScale, i));
    if (x0 < x && x < right)
      painter->drawLine(QLineF(x, y0, x, bottom));
  }
  for (int i = 0; i <= yScale.tickCount; ++i) {
    const double y = std::trunc(yTickPixel(rect, yScale, i));
    if (y0 < y && y < bottom)
      painter->drawLine(QLineF(x0, y, right, y));
  }
  painter->drawRect(rect);
}

void QVornaAxes::paintXAxis(QPainter* painter) {
  const double x0 = rect.x();
  const double right = x0 + rect.width();
  const double bottom = rect.y() + rect.height();
  const double a = arrowLength;
  const double b = arrowWidth / 2.0;
  painter->setBrush(Qt::NoBrush);
  painter->setPen(axisPen);
  painter->drawLine(QLineF(x0, bottom, right, bottom));
  painter->setBrush(arrowBrush);
  if (xScale.max > 0)
    drawTriangle(painter, {right, bottom}, {right - a, bottom + b}, {right - a, bottom - b});
  if (xScale.min < 0)
    drawTriangle(painter, {x0, bottom}, {x0 + a, bottom + b}, {x0 + a, bottom - b});
}

void QVornaAxes::paintYAxis(QPainter* painter) {
  const double y0 = rect.y();
  const double bottom = y0 + rect.height();
  const double a = arrowLength;
  const double b = arrowWidth / 2.0;
  const auto axisAt = [&](double x, const QVornaAxisScale& s) {
    painter->setBrush(Qt::NoBrush);
    painter->setPen(axisPen);
    painter->drawLine(QLineF(x, y0, x, bottom));
    painter->setBrush(arrowBrush);
    if (s.max > 0)
      drawTriangle(painter, {x, y0}, {x - b, y0 + a}, {x + b, y0 + a});
    if (s.min < 0)
      drawTriangle(painter, {x, bottom}, {x - b, bottom - a}, {x + b, bottom - a});
  };
  axisAt(rect.x(), yScale);
  if (!hideRightAxis)
    axisAt(rect.x() + rect.width(), y2Scale);
}

void QVornaAxes::paintXTicks(QPainter* painter) {
  painter->setPen(labelPen);
  const double x0 = rect.x();
  const double right = x0 + rect.width();
  const double bottom = rect.y() + rect.height();
  for (int i = 0; i <= xScale.tickCount; ++i) {
    const double x = std::trunc(xTickPixel(rect, xScale, i));
    if (x0 < x && x < right)
      painter->drawLine(QLineF(x, bottom - xTickLength, x, bottom));
  }
}

void QVornaAxes::paintYTicks(QPainter* painter) {
  painter->setPen(labelPen);
  const double y0 = rect.y();
  const double bottom = y0 + rect.height();
  const auto marks = [&](const QVornaAxisScale& s, double edge, double inward) {
    for (int i = 0; i <= s.tickCount; ++i) {
      const double y = std::trunc(yTickPixel(rect, s, i));
      if (y0 <= y && y <= bottom)
        painter->drawLine(QLineF(edge + inward, y, edge, y));
    }
  };
  marks(yScale, rect.x(), yTickLength);
  if (!hideRightAxis)
    marks(y2Scale, rect.x() + rect.width(), -yTickLength);
}

void QVornaAxes::paintXTickLabels(QPainter* painter) {
  painter->setPen(labelPen);
  painter->setFont(labelFont);
  const double x0 = rect.x();
  const double right = x0 + rect.width();
  const double top = rect.y() + rect.height() + xTickLength;
  const double bw = tickLabelBox.width;
  const double bh = tickLabelBox.height;
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
  std::vector<TickLabel> labels;
  const auto add = [&](const QRectF& box, const QString& text) {
    labels.push_back({text, box, painter->boundingRect(box, flags, text)});
  };
  if (!xTickLabels.isEmpty() && !xTickPositions.is_empty()) {
    // Labels beyond the positions (or positions beyond the labels) have nowhere to go.
    const qsizetype count =
        std::min<qsizetype>(xTickLabels.size(), static_cast<qsizetype>(xTickPositions.n_elem));
    for (qsizetype k = 0; k < count; ++k) {
      const double x = static_cast<float>(xToPixel(xTickPositions[static_cast<arma::uword>(k)]));
      if (!(x0 <= x && x <= right))
        continue;
      const QRectF box(x - bw / 2, top, bw, bh);
      add(painter->boundingRect(box, flags, xTickLabels.at(k)), xTickLabels.at(k));
    }
  } else {
    for (int i = 0; i <= xScale.tickCount; ++i) {
      const double x = static_cast<float>(xTickPixel(rect, xScale, i));
      if (x0 <= x && x <= right)
        add(QRectF(x - bw / 2, top, bw, bh),
            QVornaWidgets::shownNumber(xScale.firstTick + i * xScale.tickStep));
    }
  }
  for (const TickLabel& label : readableLabels(labels, areaRect(), true)) {
    painter->drawText(label.box, flags, label.text);
    xTickLabelsBottom = std::max(xTickLabelsBottom, label.drawn.bottom());
  }
}

void QVornaAxes::paintYTickLabels(QPainter* painter) {
  painter->setPen(labelPen);
  painter->setFont(labelFont);
  const double y0 = rect.y();
  const double bottom = y0 + rect.height();
  const auto labels = [&](const QVornaAxisScale& s, double boxLeft, int alignment) {
    // Rounded to three significant digits of the span, so that floating-point residue of the
    // tick arithmetic never shows.
    double magnitude = std::log10(std::abs(s.tickSpan));
    if (std::isfinite(magnitude))
      magnitude = std::floor(magnitude);
    const double c = std::pow(10.0, magnitude - 2);
    const int flags = alignment | Qt::AlignVCenter | Qt::TextDontClip;
    std::vector<TickLabel> all;
    for (int i = 0; i <= s.tickCount; ++i) {
      const double value = roundHalfUp((i * s.tickSpan / s.tickCount + s.firstTick) * (1 / c)) * c;
      const double y = static_cast<float>(yTickPixel(rect, s, i));
      if (y0 <= y && y <= bottom) {
        const QRectF box(boxLeft, y - 7.5, 20, 15);
        const QString text = QVornaWidgets::shownNumber(value);
        all.push_back({text, box, painter->boundingRect(box, flags, text)});
      }
    }
    std::vector<TickLabel> kept = readableLabels(all, areaRect(), false);
    for (const TickLabel& label : kept)
      painter->drawText(label.box, flags, label.text);
    return kept;
  };
  for (const TickLabel& label : labels(yScale, rect.x() - 26, Qt::AlignRight))
    yTickLabelsLeft = std::min(yTickLabelsLeft, label.drawn.left());
  if (!hideRightAxis)
    for (const TickLabel& label : labels(y2Scale, rect.x() + rect.width() + 6, Qt::AlignLeft))
      y2TickLabelsRight = std::max(y2TickLabelsRight, label.drawn.right());
}

void QVornaAxes::paintXLabel(QPainter* painter) {
  painter->setPen(labelPen);
  painter->setFont(labelFont);
  const double bw = tickLabelBox.width;
  const double cx = static_cast<float>(rect.x() + rect.width() / 2);
  const double bottom = rect.y() + rect.height();
  const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip;
  QRectF box(cx - bw / 2, bottom + 30, bw, 10);
  // Below the tick labels, a quarter of a line from them, and inside the plot area: raised
  // where the area ends before its place, left out where the two cannot both be read.
  const QRectF drawn = painter->boundingRect(box, flags, xScale.label);
  const double gap = drawn.height() / 4.0;
  const double lowest = xTickLabelsBottom + gap - (drawn.top() - box.top());
  const double highest = areaRect().bottom() - drawn.height() - (drawn.top() - box.top());
  box.moveTop(std::min(box.top(), highest));
  if (box.top() < lowest - 0.5)
    return;
  painter->drawText(box, flags, xScale.label);
}

void QVornaAxes::paintYLabel(QPainter* painter) {
  const double bw = tickLabelBox.width;
  const double centre = rect.y() + rect.height() / 2;
  const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip;
  const QRectF area = areaRect();
  // The label reads upwards: drawn in coordinates turned a quarter left, where a device point
  // (x, y) is (-y, x). Its band starts further out the longer the tick labels may be, and never
  // nearer than a quarter of a line to the tick labels drawn; a label the plot area cannot hold
  // there is left out rather than written over the numbers or cut.
  const auto label = [&](const QVornaAxisScale& s, double bandLeft, bool left) {
    const QTransform before = painter->transform();
    painter->setPen(labelPen);
    painter->setFont(labelFont);
    painter->rotate(-90);
    const QRectF band(-centre - bw / 2, bandLeft, bw, 8);
    const QRectF drawn = painter->boundingRect(band, flags, s.label);
    // In the turned coordinates the band's y is the device's x.
    const double thick = drawn.height();
    const double gap = thick / 4.0;
    double x = drawn.top(); // the device left edge of the turned text
    if (left)
      x = std::max(area.left(), std::min(x, yTickLabelsLeft - gap - thick));
    else
      x = std::min(area.right() - thick, std::max(x, y2TickLabelsRight + gap));
    const bool fits =
        left ? x + thick <= yTickLabelsLeft - gap + 0.5 : x >= y2TickLabelsRight + gap - 0.5;
    if (fits && area.top() <= -drawn.right() + 0.5 && -drawn.left() <= area.bottom() + 0.5)
      painter->drawText(band.translated(0.0, x - drawn.top()), flags, s.label);
    painter->setTransform(before);
  };
  const auto digits = [](const QVornaAxisScale& s) {
    return static_cast<double>(QVornaWidgets::shownNumber(s.tickStep).size());
  };
  label(yScale, rect.x() - (8 * (digits(yScale) + 1) + 20), true);
  if (!hideRightAxis)
    label(y2Scale, rect.x() + rect.width() + 8 * (digits(y2Scale) + 1) + 16, false);
}

void QVornaAxes::paintTitle(QPainter* painter) {
  painter->setPen(titlePen);
  painter->setFont(titleFont);
  const double th = titleBox.height;
  const double tw = titleBox.width;
  painter->drawText(QRectF(rect.x() + rect.width() / 2 - tw / 2, rect.y() - 2 * th, tw, th),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, title);
}

void QVornaAxes::paintData(QPainter* painter) {
  const QRectF leftData(xScale.min, yScale.min, xScale.max - xScale.min, yScale.max - yScale.min);
  const QRectF rightData(xScale.min, y2Scale.min, xScale.max - xScale.min,
                         y2Scale.max - y2Scale.min);
  const double capHalf = (xScale.max - xScale.min) / 40;

  for (const QVornaAxesLine& line : std::as_const(lines)) {
    const int axis = line.yAxis == 1 ? 1 : 2;
    const QRectF& data = axis == 1 ? leftData : rightData;
    const QRectF bounds = data.normalized();
    const auto pixel = [&](QPointF v) { return QPointF(xToPixel(v.x()), yToPixel(v.y(), axis)); };
    arma::uword visible = 0;
    for (const double v : line.x)
      if (within(v, xScale.min, xScale.max))
        ++visible;
    const bool withMarkers = line.markers && visible < static_cast<arma::uword>(maxMarkerPoints);
    const bool withErrors = !line.errorLow.is_empty() && !line.errorHigh.is_empty();
    const arma::uword points = std::min(line.x.n_elem, line.y.n_elem);

    const auto errorBar = [&](arma::uword m) {
      // Error columns shorter than the line leave the later points without bars.
      if (!withErrors || m >= line.errorLow.n_elem || m >= line.errorHigh.n_elem)
        return;
      const double x = line.x[m];
      const double lo = yToPixel(line.errorLow[m], axis);
      const double hi = yToPixel(line.errorHigh[m], axis);
      const double left = xToPixel(x - capHalf);
      const double right = xToPixel(x + capHalf);
      painter->drawLine(QLineF(xToPixel(x), lo, xToPixel(x), hi));
      painter->drawLine(QLineF(left, lo, right, lo));
      painter->drawLine(QLineF(left, hi, right, hi));
    };
    const auto marker = [&](QPointF at) {
      QPen pen = line.markerPen;
      painter->setPen(pen);
      painter->setBrush(line.markerBrush);
      const double X = at.x();
      const double Y = at.y();
      const int s = line.markerSize;
      const auto box = [&] {
        return QRect(static_cast<int>(X - 2 * s), static_cast<int>(Y - 2 * s), 4 * s, 4 * s);
      };
      const auto polygon = [&](std::initializer_list<QPointF> corners) {
        painter->drawPolygon(QPolygonF(QList<QPointF>(corners)), Qt::OddEvenFill);
      };
      switch (line.markerStyle) {
      case 0:
        pen.setWidth(4);
        painter->setPen(pen);
        painter->drawPoint(at);
        painter->setPen(line.markerPen);
        break;
      case 1:
        painter->drawEllipse(box());
        break;
      case 2:
        polygon({{X + 2 * s, Y + 2 * s}, {X - 2 * s, Y + 2 * s}, {X, Y - 2 * s}});
        break;
      case 3:
        polygon({{X - s, Y},
                 {X, Y - 3 * s},
                 {X + s, Y},
                 {X + 3 * s, Y},
                 {X + s, Y + s},
                 {X + 2 * s, Y + 3 * s},
                 {X, Y + s},
                 {X - 2 * s, Y + 3 * s},
                 {X - s, Y + s},
                 {X - 3 * s, Y}});
        break;
      case 4:
        polygon({{X - s, Y - s},
                 {X, Y - 3 * s},
                 {X + s, Y - s},
                 {X + 3 * s, Y},
                 {X + s, Y + s},
                 {X, Y + 3 * s},
                 {X - s, Y + s},
                 {X - 3 * s, Y}});
        break;
      case 5:
        painter->drawRect(box());
        break;
      case 6:
        polygon({{X, Y + 2 * s}, {X - 2 * s, Y}, {X, Y - 2 * s}, {X + 2 * s, Y}});
        break;
      default:
        break;
      }
    };

    // Joined segments are stroked as one polyline, so that a dash pattern runs on along the
    // curve instead of starting anew at each of its many short segments.
    QPolygonF run;
    const auto flush = [&] {
      if (run.size() >= 2) {
        painter->setPen(line.pen);
        painter->drawPolyline(run);
      }
      run.clear();
    };
    const auto stroke = [&](QPointF a, QPointF b) {
      if (run.isEmpty() || run.back() != a) {
        flush();
        run << a;
      }
      run << b;
    };
    for (arma::uword m = 0; m + 1 < points; ++m) {
      const QPointF p1(line.x[m], line.y[m]);
      const QPointF p2(line.x[m + 1], line.y[m + 1]);
      if (std::isnan(p1.x()) || std::isnan(p1.y()) || std::isnan(p2.x()) || std::isnan(p2.y())) {
        flush();
        continue; // a gap
      }
      const bool in1 = data.contains(p1);
      const bool in2 = data.contains(p2);
      if (in1 && in2) {
        stroke(pixel(p1), pixel(p2));
      } else if (in2) {
        if (const auto c = edgeCrossing(bounds, p2, p1))
          stroke(pixel(*c), pixel(p2));
        continue;
      } else if (in1) {
        if (const auto c = edgeCrossing(bounds, p1, p2))
          stroke(pixel(p1), pixel(*c));
      } else {
        // Both ends beyond the limits: the part crossing the rectangle is still drawn.
        if (!bounds.isEmpty())
          if (const auto part = clipSegment(bounds, p1, p2))
            stroke(pixel(part->first), pixel(part->second));
        continue;
      }
      if (withErrors || withMarkers) {
        flush(); // bars and markers lie over the line drawn so far, as they always did
        painter->setPen(line.pen);
        errorBar(m);
        if (withMarkers)
          marker(pixel(p1));
      }
    }
    flush();

    if (points == 0 || line.x.n_elem > line.y.n_elem)
      continue;
    const arma::uword n = line.x.n_elem - 1;
    const QPointF last(line.x[n], line.y[n]);
    painter->setPen(line.pen);
    if (std::isnan(last.x()) || std::isnan(last.y()) || !data.contains(last))
      continue;
    errorBar(n);
    // The last point counts the whole line, not only its visible points.
    if (line.markers && n <= 199)
      marker(pixel(last));
  }

  for (QVornaAxesBars& series : bars) {
    const int axis = series.yAxis == 1 ? 1 : 2;
    const QVornaAxisScale& s = axis == 1 ? yScale : y2Scale;
    painter->setPen(series.pen);
    const auto bar = [&](double left, double width, double height, const QColor& colour) {
      series.brush.setColor(colour);
      painter->setBrush(series.brush);
      painter->drawRect(QRectF(xToPixel(left), yToPixel(height, axis), width / xScale.unitsPerPixel,
                               height / s.unitsPerPixel)
                            .normalized());
    };
    const auto errorBar = [&](double centre, double capHalfWidth, double lo, double hi) {
      const double x = xToPixel(centre);
      const double pl = yToPixel(lo, axis);
      const double ph = yToPixel(hi, axis);
      const double left = xToPixel(centre - capHalfWidth);
      const double right = xToPixel(centre + capHalfWidth);
      painter->drawLine(QLineF(x, pl, x, ph));
      painter->drawLine(QLineF(left, pl, right, pl));
      painter->drawLine(QLineF(left, ph, right, ph));
    };
    if (!series.grouped) {
      // Bars that lack a height, width or colour are left out.
      const qsizetype count =
          std::min({static_cast<qsizetype>(series.positions.n_elem),
                    static_cast<qsizetype>(series.heights.n_elem),
                    static_cast<qsizetype>(series.widths.n_elem), series.colours.size()});
      for (qsizetype i = 0; i < count; ++i) {
        const auto u = static_cast<arma::uword>(i);
        const double centre = series.positions[u];
        const double width = series.widths[u];
        bar(centre - width / 2, width, series.heights[u], series.colours.at(i));
        if (series.hasErrors && u < series.errorLow.n_elem && u < series.errorHigh.n_elem)
          errorBar(centre, width / 16, series.errorLow[u], series.errorHigh[u]);
      }
      continue;
    }
    const bool errors = series.hasErrors &&
                        series.groupErrorLow.n_rows >= series.groupHeights.n_rows &&
                        series.groupErrorHigh.n_rows >= series.groupHeights.n_rows &&
                        series.groupErrorLow.n_cols >= series.groupHeights.n_cols &&
                        series.groupErrorHigh.n_cols >= series.groupHeights.n_cols;
    const int groups = std::min({series.groupCount, static_cast<int>(series.positions.n_elem),
                                 static_cast<int>(series.widths.n_elem)});
    if (series.levelCount <= 0 ||
        series.colours.size() < qsizetype(series.groupCount) * series.levelCount)
      continue;
    for (int i = 0; i < groups; ++i) {
      const auto gi = static_cast<arma::uword>(i);
      const double u = series.widths[gi] / series.levelCount;
      const double start = series.positions[gi] - series.widths[gi] / 2;
      for (int j = 0; j < series.levelCount; ++j) {
        const auto lj = static_cast<arma::uword>(j);
        bar(start + j * u, u, series.groupHeights(gi, lj), series.groupColour(i, j));
        if (errors)
          errorBar(start + j * u + u / 2, u / 16, series.groupErrorLow(gi, lj),
                   series.groupErrorHigh(gi, lj));
      }
    }
  }

  for (const QVornaAxesText& annotation : std::as_const(texts)) {
    painter->setFont(annotation.font);
    painter->setPen(QPen(annotation.colour));
    const QVornaAxisScale& s = annotation.yAxis == 1 ? yScale : y2Scale;
    if (within(annotation.x, xScale.min, xScale.max) && within(annotation.y, s.min, s.max))
      painter->drawText(QPointF(xToPixel(annotation.x), yToPixel(annotation.y, annotation.yAxis)),
                        annotation.content);
  }
}

void QVornaAxes::paintLegend(QPainter* painter) {
  const double lx = legendRect.x();
  const double ly = legendRect.y();
  const double lw = legendRect.width();
  const double d = legendRowHeight;
  painter->setPen(axisPen);
  if (hideBackground) {
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(legendRect);
  } else {
    painter->setBrush(backgroundBrush);
    painter->drawRect(legendRect);
  }
  painter->setBrush(backgroundBrush);
  painter->setFont(legendFont);
  int row = 0;
  const auto text = [&](const QString& content) {
    painter->setPen(labelPen);
    painter->drawText(QRectF(lx + lw / 2, ly + 5 + row * d, lw / 2 - 5, d),
                      Qt::AlignLeft | Qt::AlignVCenter, content);
    ++row;
  };
  const auto swatch = [&](const QPen& pen, const QBrush& brush) {
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawRect(QRectF(lx + 10, ly + 5 + row * d, lw / 3 - 10, d));
  };
  for (const QVornaAxesLine& line : std::as_const(lines)) {
    if (!line.legend)
      continue;
    const double y = ly + 5 + d / 2 + row * d;
    painter->setPen(line.pen);
    painter->drawLine(QLineF(lx + 10, y, lx + lw / 3, y));
    text(line.label);
  }
  for (const QVornaAxesBars& series : std::as_const(bars)) {
    if (!series.inLegend)
      continue;
    if (!series.grouped) {
      // The swatch shows the colour of the series' last bar, the one its bars end with.
      QBrush brush = series.brush;
      const qsizetype count = std::min<qsizetype>(series.colours.size(),
                                                  static_cast<qsizetype>(series.positions.n_elem));
      if (count > 0)
        brush.setColor(series.colours.at(count - 1));
      swatch(series.pen, brush);
      text(series.label);
      continue;
    }
    for (int j = 0; j < series.levelCount; ++j) {
      QBrush brush = series.brush;
      if (series.groupCount > 0 && j * series.groupCount < series.colours.size())
        brush.setColor(series.colours.at(j * series.groupCount));
      swatch(series.pen, brush);
      text(j < series.legendNames.size() ? series.legendNames.at(j) : QString());
    }
  }
}

} // namespace QVornaPlot
