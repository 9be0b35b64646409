// The graphics view's curves as drawn (thinned to buckets when dense, in device pixels) against
// the stroke of every sample of the window: each picture's pixels lie within one pixel of the
// other's, for dense and sparse windows over rough data (NaN gaps, flat runs, steps at the
// window's edges), both with filled pixel columns and with plain strokes.
#include "graphicsscene.h"
#include "pixelcover.h"
#include "views/qvornagraphicscurveitem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using vornaTest::coveredWithinOnePixel;
using vornaTest::GraphicsSceneFixture;

constexpr double kRate = 1000.0;

// A random walk of n samples with NaN gaps, flat runs and steps; the steps sit at the given
// times (s), where the test's windows begin and end.
arma::vec roughSignal(arma::uword n, const std::vector<double>& stepTimes, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_int_distribution<int> event(0, 999);
  arma::vec x(n);
  double level = 0.0;
  for (arma::uword i = 0; i < n; ++i) {
    level += noise(random);
    x[i] = level;
  }
  for (arma::uword i = 500; i + 3000 < n; i += 2000 + arma::uword(event(random))) {
    const int kind = event(random) % 3;
    const arma::uword length = 20 + arma::uword(event(random));
    if (kind == 0)
      x.subvec(i, i + length).fill(std::numeric_limits<double>::quiet_NaN());
    else if (kind == 1)
      x.subvec(i, i + length).fill(x[i]);
    else
      x.subvec(i, i + length) += 40.0 * (event(random) % 2 ? 1 : -1);
  }
  for (const double t : stepTimes) {
    const auto i = arma::uword(t * kRate);
    x.subvec(i, i + 5) += 60.0;
  }
  return x;
}

// The window's first and last few device columns whited out: there the view clips the curve in data
// units and the reference by a rectangle of whole pixels.
void dropEdgeColumns(QImage& image, GraphicsSceneFixture& f) {
  const QRect plot = f.view->viewportTransform().mapRect(f.settings(0).plotRect).toAlignedRect();
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, plot.left() + 3, image.height()), Qt::white);
  painter.fillRect(QRect(plot.right() - 2, 0, image.width(), image.height()), Qt::white);
}

QImage blank(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Every finite sample from just before to just after the window, NaN runs left open, stroked
// with the curve's pen inside the plot rectangle.
QImage everySample(GraphicsSceneFixture& f, const arma::vec& v) {
  const QVornaPlot::QVornaGraphicsAxesSettings& s = f.settings(0);
  const QVornaPlot::QVornaGraphicsScales& scales = f.scales();
  const QRectF& r = s.plotRect;
  const int n = int(v.n_elem);
  const int first = std::max(0, int(std::floor(scales.tMin * kRate)) - 1);
  const int last = std::min(n - 1, int(std::ceil(scales.tMax * kRate)) + 1);
  QPainterPath path;
  bool down = false;
  for (int i = first; i <= last; ++i) {
    if (!std::isfinite(v[i])) {
      down = false;
      continue;
    }
    const QPointF p(r.left() + (i / kRate - scales.tMin) / scales.timePerUnit,
                    r.top() + r.height() - (v[i] - s.yMin) / s.amplitudePerUnit);
    if (down)
      path.lineTo(p);
    else
      path.moveTo(p);
    down = true;
  }
  QImage image = blank(f.view->viewport()->size());
  QPainter painter(&image);
  painter.setTransform(f.view->viewportTransform());
  painter.setClipRect(r);
  painter.setPen(s.curvePen);
  painter.drawPath(path);
  return image;
}

QImage drawnCurve(GraphicsSceneFixture& f, bool columnFill) {
  const QGraphicsPathItem* item = f.axes(0).curveItems[0];
  QImage image = blank(f.view->viewport()->size());
  QPainter painter(&image);
  QVornaPlot::QVornaGraphicsCurveItem::drawInDevicePixels(
      &painter, item->path(), item->sceneTransform() * f.view->viewportTransform(), item->pen(),
      columnFill);
  return image;
}

TEST(GraphicsCurvePicture, ThinnedCurveMatchesEverySampleWithinOnePixel) {
  struct Window {
    double start;
    double end;
    const char* what;
  };
  const Window windows[] = {{20.0, 180.0, "about 180 samples per pixel"},
                            {31.0, 37.0, "about 7 samples per pixel"},
                            {50.0, 50.5, "under one sample per pixel"},
                            {0.0, 200.0, "the whole recording"}};
  std::vector<double> edges;
  for (const Window& w : windows)
    if (w.start > 0.0)
      edges.insert(edges.end(), {w.start - 0.002, w.end - 0.003});
  const arma::vec samples = roughSignal(arma::uword(200 * kRate), edges, 7);
  GraphicsSceneFixture f(QSize(1000, 500));
  f.addTrace({QStringLiteral("rough"), QString(), kRate, samples});
  f.trace(0).MaxMarkers = 0;
  f.view->show();
  f.view->buildScene();
  for (const Window& w : windows) {
    f.setWindow(w.start, w.end);
    QImage every = everySample(f, samples);
    dropEdgeColumns(every, f);
    for (const bool columnFill : {true, false}) {
      SCOPED_TRACE(testing::Message() << w.what << (columnFill ? ", filled columns" : ", strokes"));
      QImage drawn = drawnCurve(f, columnFill);
      dropEdgeColumns(drawn, f);
      EXPECT_TRUE(coveredWithinOnePixel(drawn, every));
      EXPECT_TRUE(coveredWithinOnePixel(every, drawn));
    }
  }
}

} // namespace
