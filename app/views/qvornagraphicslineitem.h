#pragma once
// A grid, tick or axis line of the graphics axes. On painters other than the raster one, a
// one-pixel pen is drawn in device pixels: under the scene's unequal x and y stretch an OpenGL
// painter would triangulate each line's outline instead, the larger part of a frame.

#include <QtWidgets/QGraphicsLineItem>

namespace QVornaPlot {

class QVornaGraphicsLineItem : public QGraphicsLineItem {
public:
  explicit QVornaGraphicsLineItem(QGraphicsItem* parent = nullptr) : QGraphicsLineItem(parent) {}

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace QVornaPlot
