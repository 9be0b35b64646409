#pragma once
// One-pixel polylines written straight into an image's pixels. Dense curves (a thousand noisy
// points over a few hundred pixel columns) are mostly tall one-pixel-wide runs; QPainter strokes
// them one blended pixel span at a time, which costs tens of milliseconds per repaint. This draws
// the same pixels as QPainter's aliased one-pixel pen with plain stores of an opaque colour.

#include <QtCore/QPointF>
#include <QtCore/QtGlobal>
#include <QtGui/QRgb>

class QImage;
class QPen;

namespace QVornaPlot {

// Whether `pen`, used by an aliased painter on a device with pixel ratio `dpr`, draws solid opaque
// lines one device pixel wide, the lines strokeThinPolyline reproduces.
bool isThinSolidPen(const QPen& pen, qreal dpr);

// Draws the polyline through `points` (device pixels, n >= 2) into `image` (a 32-bit format;
// others are left alone) with `colour` (opaque, so the premultiplied value is the colour itself).
// `caps`: the pen's cap is not flat, so both ends reach half a pixel further, as QPainter draws
// them. Points that are not finite break the line; anything outside the image is clipped.
void strokeThinPolyline(QImage& image, const QPointF* points, qsizetype n, QRgb colour, bool caps);

} // namespace QVornaPlot
