#pragma once
// The curve of a graphics axes. Its path is kept in item units, as every caller reads it; it is
// drawn in device pixels. The scene's transform stretches the axes unequally in x and y, and
// under such a transform an OpenGL painter cannot stroke a one-pixel pen itself: it falls back
// to triangulating the stroke's outline, seconds for a long curve. On raster painters, strokes
// over at most two pixel columns (the body of a dense curve) are cut at the column edge and
// filled as one-pixel-wide rectangles, which write the stroker's pixels several times faster.

#include <QtWidgets/QGraphicsPathItem>

class QPainter;

namespace QVornaPlot {

class QVornaGraphicsCurveItem : public QGraphicsPathItem {
public:
  explicit QVornaGraphicsCurveItem(QGraphicsItem* parent = nullptr) : QGraphicsPathItem(parent) {}

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // Draws path (item units) mapped through device with the painter's world transform reset
  // meanwhile, stroked with pen; columnFill: strokes over at most two pixel columns filled as
  // rectangles instead (a solid, opaque one-pixel pen). The painter's state is left as it was.
  static void drawInDevicePixels(QPainter* painter, const QPainterPath& path,
                                 const QTransform& device, const QPen& pen, bool columnFill);
  // Whether a pen looks the same drawn in device pixels: cosmetic, at most one pixel wide.
  static bool devicePixelPen(const QPen& pen);
};

} // namespace QVornaPlot
