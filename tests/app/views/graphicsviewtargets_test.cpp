// The graphics view's picture is the same whatever it is drawn into: the window's raster target
// (where dense curve columns are written in place), an image at an offset, and the frame the
// OpenGL viewport shows (composed by the raster engine), pixel for pixel through steps forward
// and back, a jump and a resize. The curve's columns under clips of one and of several
// rectangles are the same written in place and laid over as an image (an RGBA target, whose
// texts would round differently).
#include "graphicsscene.h"
#include "views/qvornagraphicscurveitem.h"

#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using vornaTest::GraphicsSceneFixture;

constexpr double kRate = 1000.0;

arma::vec noisySine(arma::uword n, double frequency, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.05);
  arma::vec x(n);
  for (arma::uword i = 0; i < n; ++i)
    x[i] = std::sin(2.0 * M_PI * frequency * double(i) / kRate) + noise(random);
  return x;
}

QImage opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// The first differing pixel, for the failure message.
std::string firstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

void expectSame(const QImage& a, const QImage& b, const char* what) {
  const QImage x = opaque(a);
  const QImage y = opaque(b);
  EXPECT_TRUE(x == y) << what << ": first difference at " << firstDifference(x, y);
}

TEST(GraphicsViewTargets, PictureIsTheSameOnEveryTarget) {
  GraphicsSceneFixture f(QSize(900, 600));
  if (f.view->openGLViewport)
    GTEST_SKIP() << "compares against the raster viewport's own picture";
  f.addTrace({QStringLiteral("dense"), QStringLiteral("mV"), kRate,
              noisySine(arma::uword(700 * kRate), 0.9, 3)});
  f.addTrace({QStringLiteral("slow"), QStringLiteral("uS"), kRate,
              noisySine(arma::uword(700 * kRate), 0.05, 4)});
  f.view->show();
  f.view->buildScene();
  struct Step {
    double start;
    double end;
    QSize size; // empty: as it is
    const char* what;
  };
  const Step steps[] = {{100.0, 106.0, {}, "a 6 s window"},
                        {100.6, 106.6, {}, "a tenth forward"},
                        {101.2, 107.2, {}, "another"},
                        {100.6, 106.6, {}, "back"},
                        {20.0, 620.0, {}, "a 600 s window"},
                        {80.0, 680.0, {}, "a tenth forward"},
                        {350.0, 356.0, {}, "a jump"},
                        {350.6, 356.6, QSize(700, 450), "a step after a resize"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (!s.size.isEmpty())
      f.view->resize(s.size);
    f.setWindow(s.start, s.end);
    QWidget* viewport = f.view->viewport();
    const QImage grabbed = viewport->grab().toImage();
    ASSERT_FALSE(grabbed.isNull());
    // Drawn at an offset into a larger image: the columns are placed by the painter's offset
    // and kept inside the widget's own area.
    const QPoint at(13, 7);
    QImage shifted(viewport->size() + QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    shifted.fill(Qt::black);
    viewport->render(&shifted, at);
    expectSame(shifted.copy(QRect(at, viewport->size())), grabbed, "at an offset");
    expectSame(f.view->composeFrame(QRegion(viewport->rect())), grabbed, "composed frame");
  }
}

TEST(GraphicsViewTargets, ComposedFrameRedrawsOnlyTheExposedRegion) {
  GraphicsSceneFixture f(QSize(800, 500));
  if (f.view->openGLViewport)
    GTEST_SKIP() << "compares against the raster viewport's own picture";
  f.addTrace(
      {QStringLiteral("dense"), QString(), kRate, noisySine(arma::uword(100 * kRate), 2.0, 5)});
  f.view->show();
  f.view->buildScene();
  f.setWindow(10.0, 16.0);
  QWidget* viewport = f.view->viewport();
  const QImage before = f.view->composeFrame(QRegion(viewport->rect())).copy();
  f.setWindow(40.0, 46.0);
  const QImage after = viewport->grab().toImage();
  // Two bands of the new window over the old frame: inside them the new picture, elsewhere the
  // old one.
  const QRegion exposed = QRegion(QRect(0, 50, 800, 120)) + QRegion(QRect(300, 0, 90, 500));
  const QImage mixed = opaque(f.view->composeFrame(exposed));
  QImage expected = opaque(before);
  QPainter painter(&expected);
  painter.setClipRegion(exposed);
  painter.drawImage(0, 0, opaque(after));
  painter.end();
  EXPECT_TRUE(mixed == expected) << "first difference at " << firstDifference(mixed, expected);
  EXPECT_FALSE(opaque(before) == opaque(after)) << "the two windows look alike";
}

// The curve's columns through clips of one and of several rectangles: written in place into a
// 32-bit image, and laid over as an image into an RGBA one, the same pixels.
TEST(GraphicsViewTargets, ColumnsUnderClipsMatchOnEveryFormat) {
  GraphicsSceneFixture f(QSize(900, 500));
  f.addTrace(
      {QStringLiteral("dense"), QString(), kRate, noisySine(arma::uword(300 * kRate), 1.3, 6)});
  f.view->show();
  f.view->buildScene();
  struct Clip {
    QRegion region; // empty: none
    const char* what;
  };
  const Clip clips[] = {{QRegion(), "no clip"},
                        {QRegion(QRect(150, 40, 500, 300)), "one rectangle"},
                        {QRegion(QRect(120, 0, 80, 500)) + QRegion(QRect(400, 100, 300, 60)) +
                             QRegion(QRect(0, 300, 900, 3)),
                         "several rectangles"}};
  for (const auto& [start, end] : {std::pair{10.0, 16.0}, std::pair{0.0, 300.0}}) {
    f.setWindow(start, end);
    const QGraphicsPathItem* item = f.axes(0).curveItems[0];
    const QTransform device = item->sceneTransform() * f.view->viewportTransform();
    for (const Clip& c : clips) {
      SCOPED_TRACE(testing::Message() << end - start << " s window, " << c.what);
      auto draw = [&](QImage::Format format) {
        QImage image(f.view->viewport()->size(), format);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (!c.region.isEmpty())
          painter.setClipRegion(c.region);
        QVornaPlot::QVornaGraphicsCurveItem::drawInDevicePixels(&painter, item->path(), device,
                                                                item->pen(), true);
        return image;
      };
      const QImage inPlace = draw(QImage::Format_RGB32);
      expectSame(inPlace, draw(QImage::Format_RGBA8888_Premultiplied), "formats");
      // Something drawn, and nothing outside the clip.
      int drawn = 0;
      int outside = 0;
      for (int y = 0; y < inPlace.height(); ++y)
        for (int x = 0; x < inPlace.width(); ++x)
          if ((inPlace.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
            ++drawn;
            outside += !c.region.isEmpty() && !c.region.contains(QPoint(x, y));
          }
      EXPECT_GT(drawn, 100);
      EXPECT_EQ(outside, 0);
    }
  }
}

} // namespace
