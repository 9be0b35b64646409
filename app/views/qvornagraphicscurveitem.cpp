#include "views/qvornagraphicscurveitem.h"

#include "plot/pixelcolumns.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Fills columns (one-pixel-wide rectangles in the painter's coordinates, world transform reset)
// with the opaque pixel straight in the image the raster painter writes to, inside the painter's
// clip and the system's: the same pixels as filling each column, without a scratch image of the
// columns' box laid over the target, which writes, reads and blends every pixel of the box. False,
// drawing nothing, where the painter draws to another device or not one to one.
bool fillColumnsInPlace(QPainter* painter, const std::vector<QRect>& columns, std::uint32_t pixel) {
  QPaintEngine* engine = painter->paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image || painter->opacity() != 1.0)
    return false;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied) ||
      image->devicePixelRatio() != 1.0 || !image->isDetached())
    return false;
  const QTransform toDevice = painter->deviceTransform();
  if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::round(toDevice.dx()) ||
      toDevice.dy() != std::round(toDevice.dy()))
    return false;
  const QPoint offset(int(toDevice.dx()), int(toDevice.dy()));
  if (columns.empty())
    return true;
  QRect box;
  for (const QRect& c : columns)
    box |= c;
  QRegion clip(box.translated(offset) & image->rect());
  const QRegion system = engine->systemClip();
  if (!system.isEmpty())
    clip &= system;
  if (painter->hasClipping())
    clip &= painter->clipRegion().translated(offset);
  if (clip.isEmpty())
    return true;
  // Column by column, only the pixels set: neighbouring columns share their rows' cache lines,
  // which stay at hand while the curve crosses them, where a pass over the box's rows would read
  // and write every pixel of it.
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  for (const QRect& r : clip)
    for (const QRect& c : columns) {
      const int x = c.left() + offset.x();
      if (x < r.left() || x > r.right())
        continue;
      const int top = std::max(c.top() + offset.y(), r.top());
      const int bottom = std::min(c.bottom() + offset.y(), r.bottom());
      if (top > bottom)
        continue;
      uchar* p = bits + qsizetype(top) * stride + qsizetype(x) * 4;
      for (int y = top; y <= bottom; ++y, p += stride)
        *reinterpret_cast<std::uint32_t*>(p) = pixel;
    }
  return true;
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
  // Kept from paint to paint: a dense window's strokes are thousands each curve.
  static thread_local std::vector<QLineF> lines;
  static thread_local std::vector<QRect> rects;
  lines.clear();
  rects.clear();
  const QColor colour = pen.color();
  const double cap = pen.capStyle() == Qt::FlatCap ? 0.0 : 0.5;
  bool open = false;
  int column = 0;
  int top = 0;
  int bottom = 0;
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
  if (!fillColumnsInPlace(painter, rects, colour.rgba()) &&
      !fillPixelColumns(painter, rects, colour)) {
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
