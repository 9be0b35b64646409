#pragma once
// What the two criterion labels of the artefact editing dialog share: their cosmetic pens, the
// reduction of a curve whose points advance along one axis to where it enters, leaves and
// reaches in each device pixel of that axis, and the curve's picture, drawn once per data and
// size, so that a repaint while the threshold slider moves only draws the two lines and copies
// the curve, for 5,000 trials as for 50.

#include <QtCore/QLineF>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>

namespace QVornaWidgets {

// One device pixel wide whatever the painter's transformation.
inline QPen editAemCosmeticPen(const QColor& colour, Qt::PenStyle style) {
  QPen pen(colour, 0, style, Qt::SquareCap, Qt::BevelJoin);
  pen.setCosmetic(true);
  return pen;
}

// Device pixels per logical pixel of what painter paints on: the target's, which for a widget
// rendered into an image is the image's, not the widget's screen's.
inline double editAemDevicePixels(QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatioF() : 1.0;
}

// A line at coordinate at, across a label `extent` pixels long: a line exactly on the far edge
// (a threshold at the range's end) is pulled onto the last device pixel, which is the label's;
// drawn at the edge itself it would fall just outside and not show. Every other coordinate,
// also one beyond the edges, stays as it is.
inline double editAemLineInside(double at, double extent, double devicePixels) {
  const double lastPixel = extent - 1.0 / devicePixels;
  return at > lastPixel && at <= extent ? lastPixel : at;
}

// One device pixel's stretch of a curve along its advancing axis, in device pixels: where the
// curve enters it and leaves it, and how far it reaches across in between.
struct EditAemCurvePixel {
  QPointF first;
  QPointF last;
  double low = 0.0;
  double high = 0.0;
  double pixel = 0.0; // the device pixel along the advancing axis
};

// The curve through the n points pointAt(0 .. n-1) (in pixels), whose coordinate along the
// advancing axis (x when advanceAlongX, else y) never decreases, as runs of device pixels at
// devicePixels device pixels per pixel. A point with a coordinate that is not finite is left out
// and ends its run.
template <class PointAt>
QList<QList<EditAemCurvePixel>> editAemCurveRuns(int n, const PointAt& pointAt, bool advanceAlongX,
                                                 double devicePixels) {
  QList<QList<EditAemCurvePixel>> runs;
  QList<EditAemCurvePixel> run;
  for (int i = 0; i < n; ++i) {
    const QPointF p = pointAt(i) * devicePixels;
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
      if (!run.isEmpty())
        runs.append(run);
      run.clear();
      continue;
    }
    const double along = std::floor(advanceAlongX ? p.x() : p.y());
    const double across = advanceAlongX ? p.y() : p.x();
    if (run.isEmpty() || run.last().pixel != along) {
      run.append({p, p, across, across, along});
      continue;
    }
    EditAemCurvePixel& here = run.last();
    here.last = p;
    here.low = std::min(here.low, across);
    here.high = std::max(here.high, across);
  }
  if (!run.isEmpty())
    runs.append(run);
  return runs;
}

// The runs drawn in black on a transparent picture of size (pixels) at devicePixels device
// pixels per pixel, to be laid over the background and the lines. Each device pixel along the
// curve gets one bar across its reach, and neighbouring pixels are joined by a line from where
// the curve leaves one to where it enters the next: the pixels a polyline through every point
// lights, at the cost of a few per device pixel whatever the number of points.
inline QImage editAemCurvePicture(const QList<QList<EditAemCurvePixel>>& runs, QSize size,
                                  double devicePixels, bool advanceAlongX) {
  QImage picture((QSizeF(size) * devicePixels).toSize(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    // Drawn in device pixels; the ratio is set afterwards.
    QPainter painter(&picture);
    painter.setPen(editAemCosmeticPen(Qt::black, Qt::SolidLine));
    // Bars reaching far outside are cut to the picture first: their ends become whole pixels.
    const double extent = advanceAlongX ? picture.height() : picture.width();
    const auto pixelOf = [extent](double across) {
      return int(std::floor(std::clamp(across, -2.0, extent + 2.0)));
    };
    QList<QLineF> joins;
    for (const QList<EditAemCurvePixel>& run : runs) {
      for (qsizetype k = 0; k < run.size(); ++k) {
        const EditAemCurvePixel& here = run[k];
        if (k > 0)
          joins.append(QLineF(run[k - 1].last, here.first));
        const int low = pixelOf(here.low);
        const int reach = pixelOf(here.high) - low + 1;
        const int along = int(here.pixel);
        painter.fillRect(advanceAlongX ? QRect(along, low, 1, reach) : QRect(low, along, reach, 1),
                         Qt::black);
      }
    }
    painter.drawLines(joins);
  }
  picture.setDevicePixelRatio(devicePixels);
  return picture;
}

} // namespace QVornaWidgets
