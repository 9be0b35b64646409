#pragma once
// Curve drawing of the EEG view's panels. A page of a long recording puts far more samples into a
// panel than it has device pixels, so on raster devices (images, pixmaps, widgets) a curve with
// more than two points per device-pixel column keeps only each column's first, lowest, highest
// and last point, in sample order: the picture stays the same to within a pixel. Vector devices
// (SVG, QPicture) keep every point, since they may be scaled later.

#include <QtGui/QPolygonF>

class QPainter;
class QTransform;

namespace QVornaMainWindow {

class QVornaEEGAxesDataPainter {
public:
  // Whether the painter draws into pixels (its device is an image, pixmap or widget).
  static bool isRasterDevice(const QPainter* painter);
  // The points of curve kept for a device reached through toDevice (an affine map without
  // rotation or shear; any other map keeps every point).
  static QPolygonF decimated(const QPolygonF& curve, const QTransform& toDevice);
  // One polyline with the painter's current pen, thinned on raster devices while decimation is
  // on. Draws nothing for an empty curve.
  static void drawCurve(QPainter* painter, const QPolygonF& curve);

  // Between these two, curves drawn into one image skip the pixels that curves before them
  // already set to the same colour (stacked panels overlap). Only around a stretch of panels'
  // paintData where nothing else paints into the image.
  static void beginCurveLayer();
  static void endCurveLayer();

  // Decimation is on unless switched off here (GUI thread; for comparisons with every-sample
  // drawing).
  static void setDecimationEnabled(bool enabled);
  static bool decimationEnabled();
};

} // namespace QVornaMainWindow
