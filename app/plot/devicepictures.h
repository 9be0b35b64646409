#pragma once
// The pictures a view paints ahead of its paint events are made in the screen's own pixels: a
// picture of the widget's logical size is scaled up on a high-density screen and blurred. The
// painter of such a picture maps to its device pixels (its combined transform holds the pixel
// ratio); what is placed by the widget's pixels takes the widget transform below.

#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <cmath>

namespace QVornaPlot {

// The device pixels of a picture covering `logical` widget pixels at `ratio` device pixels per
// logical one (rounded to the nearest, halves away from zero, as the window system sizes its
// back store).
inline QSize pictureSize(const QSize& logical, double ratio) {
  if (!(ratio > 0.0) || !std::isfinite(ratio))
    ratio = 1.0;
  return QSize(static_cast<int>(std::lround(logical.width() * ratio)),
               static_cast<int>(std::lround(logical.height() * ratio)));
}

// Device pixels per widget pixel of the painter's device.
inline double pixelRatioOf(const QPainter* painter) {
  const QPaintDevice* device = painter ? painter->device() : nullptr;
  const double ratio = device ? device->devicePixelRatioF() : 1.0;
  return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

// The device's size in widget pixels: a widget counts in them already, a picture in its own
// pixels, the ratio to the widget's.
inline QSizeF widgetSizeOf(const QPainter* painter) {
  const QPaintDevice* device = painter ? painter->device() : nullptr;
  if (!device)
    return {};
  const double ratio = device->devType() == QInternal::Widget ? 1.0 : pixelRatioOf(painter);
  return QSizeF(device->width() / ratio, device->height() / ratio);
}

// The painter's logical coordinates to the widget's pixels (its device pixels over the ratio).
inline QTransform widgetTransform(const QPainter* painter) {
  const double ratio = pixelRatioOf(painter);
  const QTransform combined = painter->combinedTransform();
  return ratio == 1.0 ? combined : combined * QTransform::fromScale(1.0 / ratio, 1.0 / ratio);
}

// Sets the painter to draw in its device's own pixels: no window, viewport or world transform,
// and the pixel ratio undone.
inline void drawInDevicePixels(QPainter* painter) {
  painter->resetTransform();
  const double ratio = pixelRatioOf(painter);
  if (ratio != 1.0)
    painter->setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
}

} // namespace QVornaPlot
