// One-pixel polylines written straight into the pixels against QPainter drawing the same points
// with an aliased one-pixel pen: the same picture, up to single pixels at joints and ends.
#include "plot/qvornathinpolyline.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPolygonF>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

using QVornaPlot::isThinSolidPen;
using QVornaPlot::strokeThinPolyline;

constexpr int kWidth = 580;
constexpr int kHeight = 510;
const QRgb kInk = qRgb(0, 0, 255);

QImage blank() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage painted(const QPolygonF& line, Qt::PenCapStyle cap) {
  QImage image = blank();
  QPainter painter(&image);
  painter.setPen(QPen(QBrush(QColor(kInk)), 1, Qt::SolidLine, cap, Qt::BevelJoin));
  painter.drawPolyline(line);
  return image;
}

QImage stroked(const QPolygonF& line, bool caps) {
  QImage image = blank();
  strokeThinPolyline(image, line.constData(), line.size(), kInk, caps);
  return image;
}

bool inkNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) != 0)
        return true;
  return false;
}

struct Difference {
  int ink = 0;     // pixels inked in either picture
  int differ = 0;  // inked in one only
  int farOff = 0;  // of those, with no ink of the other picture in the 3 x 3 around them
  int foreign = 0; // inked pixels of the direct picture that are not exactly the colour
};

Difference compare(const QImage& reference, const QImage& direct) {
  Difference d;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const QRgb r = reference.pixel(x, y);
      const QRgb s = direct.pixel(x, y);
      d.ink += (r != 0 || s != 0) ? 1 : 0;
      d.foreign += (s != 0 && s != kInk) ? 1 : 0;
      if ((r != 0) != (s != 0)) {
        ++d.differ;
        d.farOff += inkNear(r != 0 ? direct : reference, x, y) ? 0 : 1;
      }
    }
  return d;
}

// n points across 450 columns from x = 100, values mapped as the navigator maps its curves (top
// 60, 30 units above the zero line, about 6.7 pixels per unit).
QPolygonF curve(int n, const std::function<double(int)>& value) {
  QPolygonF line;
  const float ppa = 400.0F / 60.0F;
  for (int i = 0; i < n; ++i)
    line << QPointF(100.0F + float(i) * (450.0F / float(n)),
                    60.0F + 30.0F * ppa - ppa * float(value(i)));
  return line;
}

// Where the pictures may differ: the painter's fixed-point steps and its rules at sharp joints
// and at segments shorter than a pixel move or add a single pixel now and then. A difference
// of one pixel is invisible on a curve; a curve displaced, broken or thickened is not, so no
// differing pixel may lie more than one pixel from the other picture's ink, and at most 3% of
// the ink differs (dense noise 0.4%, sub-pixel segments up to 2.6%).
TEST(ThinPolyline, DrawsThePixelsOfTheAliasedOnePixelPen) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 10.0);
  struct Case {
    const char* what;
    QPolygonF line;
  };
  const Case cases[] = {
      {"noise, 1000 points", curve(1000, [&](int) { return noise(random); })},
      {"noise, 100 points", curve(100, [&](int) { return noise(random); })},
      {"sine, 400 points", curve(400, [](int i) { return 8.0 * std::sin(i * 0.1); })},
      {"sine, 100 points", curve(100, [](int i) { return 8.0 * std::sin(i * 0.1); })},
      {"sine, 5000 points", curve(5000, [](int i) { return 8.0 * std::sin(i * 0.01); })},
      {"ramp, 100 points", curve(100, [](int i) { return i * 0.09 - 4.0; })},
      {"slow ramp, 2000 points", curve(2000, [](int i) { return i * 0.001 - 1.0; })},
      {"flat", curve(250, [](int) { return 0.3; })},
      {"beyond the image", curve(200, [](int i) { return 60.0 * std::sin(i * 0.05); })},
      {"far beyond the image", curve(50, [](int i) { return i % 2 ? 1e12 : -1e12; })},
  };
  for (const Case& c : cases)
    for (const Qt::PenCapStyle cap : {Qt::SquareCap, Qt::FlatCap}) {
      SCOPED_TRACE(testing::Message() << c.what << (cap == Qt::FlatCap ? ", flat cap" : ""));
      const Difference d = compare(painted(c.line, cap), stroked(c.line, cap != Qt::FlatCap));
      ASSERT_GT(d.ink, 0);
      EXPECT_EQ(d.farOff, 0);
      EXPECT_LE(d.differ, d.ink * 3 / 100) << d.differ << " of " << d.ink;
      EXPECT_EQ(d.foreign, 0); // a plain store of the colour, no blending
    }
}

TEST(ThinPolyline, APointThatIsNotFiniteBreaksTheLine) {
  QPolygonF line = curve(300, [](int i) { return 8.0 * std::sin(i * 0.05); });
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    QPolygonF broken = line;
    broken[150].setY(bad);
    // The pieces before and after the point, drawn by the painter as two lines without caps at
    // the break.
    QImage reference = blank();
    {
      QPainter painter(&reference);
      painter.setPen(QPen(QBrush(QColor(kInk)), 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
      painter.drawPolyline(line.constData(), 150);
      painter.drawPolyline(line.constData() + 151, line.size() - 151);
    }
    const QImage direct = stroked(broken, false);
    const Difference d = compare(reference, direct);
    EXPECT_EQ(d.farOff, 0) << bad;
    EXPECT_LE(d.differ, d.ink * 3 / 100) << bad;
    // Nothing between the neighbours of the bad point.
    const int x = int(line[150].x());
    for (int y = 0; y < kHeight; ++y)
      EXPECT_EQ(direct.pixel(x, y), 0u) << bad << " " << y;
  }
}

TEST(ThinPolyline, OnlySolidOpaquePensOfOneDevicePixel) {
  QPen cosmetic(QColor(Qt::red), 1);
  cosmetic.setCosmetic(true);
  QPen gradient(QBrush(QLinearGradient(0, 0, 10, 10)), 1);
  struct Case {
    const char* what;
    QPen pen;
    qreal dpr;
    bool thin;
  };
  const Case cases[] = {
      {"default width 1", QPen(QColor(Qt::blue)), 1.0, true},
      {"width 0", QPen(QColor(Qt::blue), 0), 2.0, true},
      {"width 1 at ratio 2", QPen(QColor(Qt::blue), 1), 2.0, false},
      {"cosmetic width 1 at ratio 2", cosmetic, 2.0, true},
      {"width 2", QPen(QColor(Qt::blue), 2), 1.0, false},
      {"dashed", QPen(QBrush(Qt::blue), 1, Qt::DashLine), 1.0, false},
      {"translucent", QPen(QColor(0, 0, 255, 128), 1), 1.0, false},
      {"gradient", gradient, 1.0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isThinSolidPen(c.pen, c.dpr), c.thin) << c.what;
}

} // namespace
