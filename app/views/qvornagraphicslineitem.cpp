/*
 * Draws the line through Qt's own item painting, or maps its end points to device coordinates by
 * hand when the painter is not raster and the pen qualifies.
 */
#include "views/qvornagraphicslineitem.h"

#include "views/qvornagraphicscurveitem.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

namespace QVornaPlot {

void QVornaGraphicsLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                   QWidget* widget) {
  const QPaintEngine* engine = painter->paintEngine();
  if (!engine || engine->type() == QPaintEngine::Raster ||
      !QVornaGraphicsCurveItem::devicePixelPen(pen())) {
    QGraphicsLineItem::paint(painter, option, widget);
    return;
  }
  // Read before the reset below, because the end points still need the scene's scaling and offset.
  const QTransform device = painter->worldTransform();
  painter->save();
  painter->setWorldTransform(QTransform());
  painter->setPen(pen());
  painter->drawLine(device.map(line()));
  painter->restore();
}

} // namespace QVornaPlot
