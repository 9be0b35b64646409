#include "views/qvornagraphicscurveitem.h"

#include "plot/pixelcolumns.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaPlot {

namespace {

// Rows of the pixels whose centres an upright stroke from y a to y b (a <= b) passes, its ends
// lengthened by cap (half a pixel for square caps) as the aliased line stroker does; a stroke
// shorter than a row still sets the row it lies in.
void strokeRows(double a, double b, double cap, int& top, int& bottom) {
  top = int(std::ceil(a - 0.5 - cap));
  bottom = int(std::floor(b - 0.5 + cap));
  if (bottom < top)
    top = bottom = int(std::floor((a + b) / 2.0));
}

} // namespace

bool QVornaGraphicsCurveItem::devicePixelPen(const QPen& pen) {
  return pen.style() != Qt::NoPen && pen.isCosmetic() && pen.widthF() <= 1.0;
}

void QVornaGraphicsCurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget* widget) {
  if (brush().style() != Qt::NoBrush || !devicePixelPen(pen())) {
    QGraphicsPathItem::paint(painter, option, widget);
    return;
  }
  const QPaintEngine* engine = painter->paintEngine();
  const QPen& p = pen();
  const bool columnFill = engine && engine->type() == QPaintEngine::Raster &&
                          !painter->testRenderHint(QPainter::Antialiasing) &&
                          p.style() == Qt::SolidLine && p.brush().style() == Qt::SolidPattern &&
                          p.color().alpha() == 255 &&
                          painter->compositionMode() == QPainter::CompositionMode_SourceOver;
  drawInDevicePixels(painter, path(), painter->worldTransform(), p, columnFill);
}

void QVornaGraphicsCurveItem::drawInDevicePixels(QPainter* painter, const QPainterPath& path,
                                                 const QTransform& device, const QPen& pen,
                                                 bool columnFill) {
  painter->save();
  painter->setWorldTransform(QTransform());
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  const int n = path.elementCount();
  auto stroked = [&] {
    painter->drawPath(device.map(path));
    painter->restore();
  };
  if (!columnFill) {
    stroked();
    return;
  }
  // Strokes within one column merge while they overlap or touch, as the body of a dense curve
  // does from bucket to bucket; the others are stroked as lines.
  std::vector<QLineF> lines;
  const QColor colour = pen.color();
  const double cap = pen.capStyle() == Qt::FlatCap ? 0.0 : 0.5;
  bool open = false;
  int column = 0;
  int top = 0;
  int bottom = 0;
  std::vector<QRect> rects;
  auto flush = [&] {
    if (open)
      rects.emplace_back(column, top, 1, bottom - top + 1);
    open = false;
  };
  auto columnStroke = [&](int c, double y1, double y2) {
    int a = 0;
    int b = 0;
    strokeRows(std::min(y1, y2), std::max(y1, y2), cap, a, b);
    if (open && c == column && a <= bottom + 1 && b >= top - 1) {
      top = std::min(top, a);
      bottom = std::max(bottom, b);
      return;
    }
    flush();
    open = true;
    column = c;
    top = a;
    bottom = b;
  };
  // A curve's device transform scales and shifts: mapped here as QTransform maps such a one,
  // without a call per element.
  const bool scaling = device.type() <= QTransform::TxScale;
  const double sx = device.m11();
  const double sy = device.m22();
  const double dx = device.dx();
  const double dy = device.dy();
  QPointF last;
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    // A curve (a spline edit's) is stroked whole; found here rather than in a pass of its own.
    if (e.isCurveTo()) {
      stroked();
      return;
    }
    const QPointF q =
        scaling ? QPointF(sx * e.x + dx, sy * e.y + dy) : device.map(QPointF(e.x, e.y));
    if (e.isLineTo()) {
      const double c1 = std::floor(last.x());
      const double c2 = std::floor(q.x());
      if (std::abs(c1) > 1e9 || std::abs(c2) > 1e9 || std::abs(c2 - c1) > 1.0) {
        lines.emplace_back(last, q);
      } else if (c1 == c2) {
        columnStroke(int(c1), last.y(), q.y());
      } else {
        // Narrower than a pixel across one column edge: a piece in each column.
        const double edge = std::max(c1, c2);
        const double y = last.y() + (q.y() - last.y()) * (edge - last.x()) / (q.x() - last.x());
        columnStroke(int(c1), last.y(), y);
        columnStroke(int(c2), y, q.y());
      }
    }
    last = q;
  }
  flush();
  if (!fillPixelColumns(painter, rects, colour)) {
    // One call for all rectangles: a call each would cost more than the pixels.
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRects(rects.data(), int(rects.size()));
  }
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (!lines.empty())
    painter->drawLines(lines.data(), int(lines.size()));
  painter->restore();
}

} // namespace QVornaPlot
