// Pixel columns written row by row through a scratch image against the painter filling each
// column as a rectangle: the same pixels, for columns in and out of order, overlapping, with
// several runs in one column, gaps, edges outside the target and a clipped painter.
#include "plot/pixelcolumns.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <random>
#include <vector>

namespace pixelcolumns {

using QVornaPlot::fillPixelColumns;

constexpr int kWidth = 300;
constexpr int kHeight = 160;
const QColor kInk(20, 90, 200);

// A background of varied pixels, so that a clear pixel written over it would show.
QImage backdrop() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  return image;
}

QImage drawn(const std::vector<QRect>& columns, const QRect& clip, bool reference) {
  QImage image = backdrop();
  QPainter painter(&image);
  if (!clip.isNull())
    painter.setClipRect(clip);
  if (reference) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    for (const QRect& c : columns)
      painter.drawRect(c);
  } else {
    EXPECT_TRUE(fillPixelColumns(&painter, columns, kInk));
  }
  return image;
}

// Columns of a noisy curve, one or more runs each, with gaps and runs past the image's edges.
std::vector<QRect> curveColumns(unsigned seed, bool shuffled) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> row(-20, kHeight + 20);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> extra(0, 5);
  std::vector<QRect> columns;
  for (int x = -5; x < kWidth + 5; ++x) {
    if (x % 37 == 11)
      continue; // a gap
    const int runs = extra(random) == 0 ? 3 : 1;
    for (int k = 0; k < runs; ++k)
      columns.emplace_back(x, row(random), 1, 1 + length(random));
  }
  if (shuffled)
    std::shuffle(columns.begin(), columns.end(), random);
  return columns;
}

TEST(PixelColumns, SamePixelsAsFillingEachColumn) {
  struct Case {
    const char* name;
    std::vector<QRect> columns;
    QRect clip;
  };
  const std::vector<Case> cases = {
      {"in order", curveColumns(1, false), QRect()},
      {"out of order", curveColumns(2, true), QRect()},
      {"clipped", curveColumns(3, false), QRect(40, 30, 150, 70)},
      {"one column", {QRect(7, 3, 1, 50), QRect(7, 60, 1, 2), QRect(7, 52, 1, 8)}, QRect()},
      {"touching runs", {QRect(9, 10, 1, 5), QRect(9, 15, 1, 5), QRect(10, 0, 1, 1)}, QRect()},
      {"outside", {QRect(-3, 5, 1, 9), QRect(kWidth + 2, 5, 1, 9)}, QRect()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drawn(c.columns, c.clip, false), drawn(c.columns, c.clip, true)) << c.name;
}

TEST(PixelColumns, RefusesWherePixelsAreNotPutOneToOne) {
  const std::vector<QRect> columns = curveColumns(4, false);
  QImage image = backdrop();
  {
    QPainter painter(&image);
    painter.setOpacity(0.5);
    EXPECT_FALSE(fillPixelColumns(&painter, columns, kInk));
  }
  {
    QPainter painter(&image);
    EXPECT_FALSE(fillPixelColumns(&painter, columns, QColor(20, 90, 200, 128)));
  }
  EXPECT_EQ(image, backdrop());
}

} // namespace pixelcolumns
