// The legend picture of map series: geometry, colours, captions and titles of both orientations,
// and the painted picture.
#include "plot/qvornacolormaps.h"
#include "viewer3d/legendpicture.h"
#include "vornaapptest.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace QVorna3dHelpers;

QColor entry(int map, int k) {
  const auto rgb = QVornaPlot::colormapEntry(map, k);
  QColor c;
  c.setRedF(rgb[0]);
  c.setGreenF(rgb[1]);
  c.setBlueF(rgb[2]);
  return c;
}

LegendPictureInput amplitude(float min, float max, int n) {
  LegendPictureInput in;
  in.colorMode = 0;
  in.ampMin = min;
  in.ampMax = max;
  in.nColors = n;
  in.colormap = 2;
  return in;
}

TEST(LegendPicture, VerticalAmplitudeBarGeometryInFourHundredByThreeHundred) {
  const LegendPictureLayout l = legendPictureLayout(amplitude(-2, 2, 20), 400, 300, true);
  ASSERT_EQ(l.bands.size(), 20);
  EXPECT_DOUBLE_EQ(l.bands.front().rect.left(), 330);
  EXPECT_DOUBLE_EQ(l.bands.front().rect.right(), 380);
  EXPECT_DOUBLE_EQ(l.bands.front().rect.top(), 20);
  EXPECT_DOUBLE_EQ(l.bands.back().rect.bottom(), 280);
  ASSERT_EQ(l.values.size(), 2);
  EXPECT_EQ(l.values[0].point, QPoint(255, 10));
  EXPECT_EQ(l.values[0].text, QStringLiteral("+2.00"));
  EXPECT_EQ(l.values[1].point, QPoint(255, 270));
  EXPECT_EQ(l.values[1].text, QStringLiteral("-2.00"));
  // The rotated title box (-h, w - 220, h, fs) is the column x 180 ... 200.
  EXPECT_TRUE(l.titleRotated);
  EXPECT_EQ(l.title.point, QPoint(-300, 180));
  EXPECT_EQ(l.title.text,
            QStringLiteral("Scalp potential [") + QChar(0x00B5) + QStringLiteral("V]"));
}

TEST(LegendPicture, ColoursFlipOutlinesAndDegenerateRanges) {
  // Equal limits: every band takes the middle entry, as the head does, both captions one value.
  LegendPictureInput flat = amplitude(3, 3, 5);
  LegendPictureLayout l = legendPictureLayout(flat, 400, 300, true);
  ASSERT_EQ(l.bands.size(), 5);
  for (const LegendPictureBand& band : l.bands)
    EXPECT_EQ(band.color, entry(2, 499));
  EXPECT_EQ(l.values[0].text, l.values[1].text);
  flat.flip = true;
  for (const LegendPictureBand& band : legendPictureLayout(flat, 400, 300, true).bands)
    EXPECT_EQ(band.color, entry(2, 499));
  // -1 ... 1 in 4 bands: the entries at the bands' middles, mirrored about entry 499 (125, 374,
  // 624, 873 from the bottom); flipped, the other way round.
  LegendPictureInput in = amplitude(-1, 1, 4);
  l = legendPictureLayout(in, 400, 300, true);
  EXPECT_EQ(l.bands[0].color, entry(2, 873));
  EXPECT_EQ(l.bands[1].color, entry(2, 624));
  in.flip = true;
  l = legendPictureLayout(in, 400, 300, true);
  EXPECT_EQ(l.bands[0].color, entry(2, 125));
  EXPECT_EQ(l.bands[1].color, entry(2, 374));
  // Outlines: N colour with distinct bands only; smooth transitions give 1000 bare bands.
  in.nColorOutline = true;
  EXPECT_TRUE(legendPictureLayout(in, 400, 300, true).outlined);
  in.renderType = 1;
  l = legendPictureLayout(in, 400, 300, true);
  EXPECT_EQ(l.bands.size(), 1000);
  EXPECT_FALSE(l.outlined);
  // No colours: no bands.
  EXPECT_TRUE(legendPictureLayout(amplitude(-1, 1, 0), 400, 300, true).bands.isEmpty());
  // An unknown colour mode: nothing at all.
  LegendPictureInput unknown = amplitude(-1, 1, 4);
  unknown.colorMode = 5;
  l = legendPictureLayout(unknown, 400, 300, true);
  EXPECT_TRUE(l.bands.isEmpty());
  EXPECT_TRUE(l.values.isEmpty());
}

TEST(LegendPicture, TitlesByDataTypeAndMode) {
  const struct {
    int dataType;
    const char* title;
  } titles[] = {{1, "Magnetic field [fT]"},
                {2, "Current source density []"},
                {3, "Dipole activity [pA/mm]"},
                {4, "Statistics"},
                {9, "Unknown signal"}};
  for (const auto& t : titles)
    for (bool vertical : {true, false}) {
      LegendPictureInput in = amplitude(-1, 1, 4);
      in.dataType = t.dataType;
      EXPECT_EQ(legendPictureLayout(in, 400, 300, vertical).title.text, QLatin1String(t.title));
    }
  LegendPictureInput f = amplitude(-1, 1, 4);
  f.colorMode = 4;
  EXPECT_EQ(legendPictureLayout(f, 400, 300, true).title.text, QStringLiteral("F-Value"));
  f.colorMode = 2;
  EXPECT_EQ(legendPictureLayout(f, 400, 300, true).title.text, QStringLiteral("P-value"));
  EXPECT_EQ(legendPictureLayout(f, 400, 300, false).title.text, QStringLiteral("P-Value"));
  f.colorMode = 3;
  EXPECT_EQ(legendPictureLayout(f, 400, 300, true).title.text, QStringLiteral("T-value"));
}

TEST(LegendPicture, StatisticsBarsCaptionsAndEdgeWidth) {
  LegendPictureInput p;
  p.colorMode = 2;
  p.pUpperMax = 1.0;
  p.pUpperMin = 0.95;
  p.pLowerMin = -0.95;
  p.pLowerMax = -1.0;
  // Horizontal: the upper maximum at the left end, the lower maximum at the right end.
  LegendPictureLayout l = legendPictureLayout(p, 400, 300, false);
  ASSERT_EQ(l.values.size(), 4);
  EXPECT_EQ(l.values.front().text, QStringLiteral("+1.00"));
  EXPECT_EQ(l.values.front().point.x(), -10);
  EXPECT_EQ(l.values.back().text, QStringLiteral("-1.00"));
  EXPECT_NEAR(l.values.back().point.x(), 400 - 40 - 50, 1);
  EXPECT_EQ(l.bands.size(), 1000 + 400);
  // Cover range 0.7: 699 steps left out, 301 + 120 bands.
  p.coverRange = 0.7;
  EXPECT_EQ(legendPictureLayout(p, 400, 300, false).bands.size(), 421);
  p.coverRange = 0.0;
  // The edge width is the head's: the threshold captions stand g = trunc(e / step) bands
  // inside the gap. e = 0.01: R = 0.12, g = 83; e = 0.001: g = 9.
  const double bh = 220.0 / 1400.0;
  for (const auto& [edge, g] : {std::pair{0.01, 83}, std::pair{0.001, 9}}) {
    p.tEdgeWidth = edge;
    l = legendPictureLayout(p, 400, 300, true);
    ASSERT_EQ(l.values.size(), 4);
    EXPECT_EQ(l.values[1].point.y(), static_cast<int>(40 + (500 - g) * bh - 10)) << edge;
    EXPECT_EQ(l.values[2].point.y(), static_cast<int>(40 + (500 + 400 + g) * bh - 10)) << edge;
  }
  // Between the thresholds the bands take the cover colour.
  p.tEdgeWidth = 0.01;
  l = legendPictureLayout(p, 400, 300, true);
  EXPECT_EQ(l.bands[700].color, p.cover);
  EXPECT_NE(l.bands[0].color, p.cover);
}

// A title longer than the picture is made smaller, not cut: its ink stays off the picture's
// edges in the title's column (vertical) or row (horizontal), and it is still there.
TEST(LegendPicture, LongTitlesFitThePicture) {
  vornaTest::application();
  struct Case {
    int w, h;
    bool vertical;
    int dataType;
  };
  for (const Case& c : {Case{400, 300, true, 0}, Case{400, 300, true, 2}, Case{300, 300, false, 2},
                        Case{300, 240, false, 0}}) {
    LegendPictureInput in = amplitude(-2, 2, 10);
    in.dataType = c.dataType;
    const LegendPictureLayout layout = legendPictureLayout(in, c.w, c.h, c.vertical);
    const QImage picture = paintLegendPicture(layout, c.w, c.h, c.vertical).toImage();
    // Along the title: rows of the title column, or columns of the title row.
    const int length = c.vertical ? c.h : c.w;
    const int across0 = c.vertical ? c.w - 225 : layout.title.point.y() - 5;
    const int across1 = c.vertical ? c.w - 195 : layout.title.point.y() + 25;
    int first = length, last = -1;
    for (int along = 0; along < length; ++along)
      for (int across = across0; across < across1; ++across) {
        const QRgb pixel = c.vertical ? picture.pixel(across, along) : picture.pixel(along, across);
        if (qGray(pixel) < 200) {
          first = std::min(first, along);
          last = std::max(last, along);
        }
      }
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) +
                             (c.vertical ? " vertical " : " horizontal ") +
                             std::to_string(c.dataType);
    EXPECT_GE(first, 2) << name;
    EXPECT_LE(last, length - 3) << name;
    EXPECT_GT(last - first, length / 3) << name;
  }
}

// Where the texts are painted, measured in their fonts: wide values (+477.55) and statistics
// captions in both orientations and two picture sizes stay inside the picture, fit their boxes,
// overlap neither each other nor the title, and keep a gap to the colour bar.
TEST(LegendPicture, TextsClearOfTheBarOfEachOtherAndOfTheEdges) {
  vornaTest::application();
  LegendPictureInput wide = amplitude(-477.55f, 477.55f, 20);
  LegendPictureInput p;
  p.colorMode = 2;
  LegendPictureInput t;
  t.colorMode = 3;
  const struct {
    const char* name;
    LegendPictureInput in;
  } inputs[] = {{"amplitude", wide}, {"P", p}, {"T", t}};
  for (const auto& input : inputs)
    for (bool vertical : {true, false})
      for (const QSize size : {QSize(400, 300), QSize(600, 450)}) {
        SCOPED_TRACE(std::string(input.name) + (vertical ? " vertical " : " horizontal ") +
                     std::to_string(size.width()));
        const int w = size.width(), h = size.height();
        QImage device(size, QImage::Format_RGB32);
        const LegendPictureLayout layout = legendPictureLayout(input.in, w, h, vertical);
        const LegendPictureTextRects rects =
            legendPictureTextRects(layout, w, h, vertical, &device);
        ASSERT_EQ(rects.values.size(), layout.values.size());
        QRectF barF;
        for (const LegendPictureBand& band : layout.bands)
          barF = barF.united(band.rect);
        const QRect bar = barF.toAlignedRect();
        const QRect picture(0, 0, w, h);
        const QFontMetrics metrics(rects.valueFont, &device);
        QList<QRect> all = rects.values;
        all.append(rects.title);
        for (qsizetype i = 0; i < rects.values.size(); ++i) {
          const QRect& r = rects.values[i];
          EXPECT_GE(r.width(), metrics.horizontalAdvance(layout.values[i].text))
              << layout.values[i].text.toStdString();
          EXPECT_GE(r.height(), metrics.height());
        }
        for (qsizetype i = 0; i < all.size(); ++i) {
          EXPECT_TRUE(picture.contains(all[i])) << i;
          EXPECT_FALSE(
              all[i].intersects(bar.adjusted(-legendPictureTextGap + 1, -legendPictureTextGap + 1,
                                             legendPictureTextGap - 1, legendPictureTextGap - 1)))
              << i;
          for (qsizetype j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].intersects(all[j])) << i << " and " << j;
        }
        // The title's box holds it in its (possibly smaller) font.
        const QFontMetrics title(rects.titleFont, &device);
        const int along = rects.titleRotated ? rects.title.height() : rects.title.width();
        EXPECT_GE(along + 1,
                  std::min(title.horizontalAdvance(layout.title.text), (vertical ? h : w) - 8));
      }
}

// A tile smaller than the layout's 400 x 300 gets its legend laid out at that size and shrunk:
// its texts are then a quarter of a 100 x 75 tile's height, not larger than the tile.
TEST(LegendPicture, SmallTilesGetTheLegendLaidOutLargerAndShrunk) {
  vornaTest::application();
  const struct {
    int w, h;
    double factor;
  } rows[] = {{100, 75, 4.0},  {400, 300, 1.0}, {800, 600, 1.0},
              {200, 300, 2.0}, {400, 100, 3.0}, {0, 0, 1.0}};
  for (const auto& row : rows)
    EXPECT_DOUBLE_EQ(legendPictureDesignFactor(row.w, row.h), row.factor) << row.w << "x" << row.h;
  // Shrunk to a quarter: the picture has a quarter of the pixels and the same colours where
  // the bar is.
  const LegendPictureInput in = amplitude(-2, 2, 10);
  const QPixmap small =
      paintLegendPicture(legendPictureLayout(in, 400, 300, true), 400, 300, true, 0.25);
  EXPECT_EQ(small.size(), QSize(100, 75));
  EXPECT_EQ(small.toImage().pixel(89, 6), entry(2, 948).rgb());
}

TEST(LegendPicture, PaintedPicture) {
  vornaTest::application();
  const LegendPictureInput in = amplitude(-2, 2, 10);
  const QImage picture =
      paintLegendPicture(legendPictureLayout(in, 400, 300, true), 400, 300, true).toImage();
  ASSERT_EQ(picture.size(), QSize(400, 300));
  const auto dark = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(picture.pixel(x, y)) < 100)
          return true;
    return false;
  };
  EXPECT_EQ(picture.pixel(355, 25), entry(2, 948).rgb());
  EXPECT_EQ(picture.pixel(320, 150), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(390, 150), qRgb(255, 255, 255));
  EXPECT_TRUE(dark(180, 200, 20, 280)); // the title column
  EXPECT_FALSE(dark(0, 175, 0, 300));   // nothing left of it
  EXPECT_TRUE(dark(255, 312, 8, 32));   // the top caption
  // Painted for a view that shows it twice as large: twice the pixels, the same picture
  // (device-independent size, band colours and places), text drawn at that resolution.
  const QPixmap sharp =
      paintLegendPicture(legendPictureLayout(in, 400, 300, true), 400, 300, true, 2.0);
  EXPECT_EQ(sharp.size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
  EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(400, 300));
  const QImage fine = sharp.toImage();
  EXPECT_EQ(fine.pixel(710, 50), entry(2, 948).rgb());
  EXPECT_EQ(fine.pixel(640, 300), qRgb(255, 255, 255));
  // Its caption is drawn at that resolution, not doubled from a coarse picture: somewhere a
  // pixel differs from its left neighbour within a doubled pair (x even, x + 1).
  int split = 0;
  for (int y = 16; y < 64; ++y)
    for (int x = 510; x < 624; x += 2)
      split += fine.pixel(x, y) != fine.pixel(x + 1, y);
  EXPECT_GT(split, 10);
  LegendPictureInput none = in;
  none.colorMode = 5;
  const QImage white =
      paintLegendPicture(legendPictureLayout(none, 400, 300, true), 400, 300, true).toImage();
  EXPECT_EQ(white.size(), QSize(400, 300));
  EXPECT_EQ(white.pixel(200, 150), qRgb(255, 255, 255));
  EXPECT_EQ(white.pixel(355, 150), qRgb(255, 255, 255));
}

} // namespace
