// The layout of the axes in plot-area pixels: relative and margin rectangles, tick and label
// boxes, units per pixel and the data-to-pixel mapping, and the legend box at each location.
#include "plotaxes.h"

#include <gtest/gtest.h>

using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaAxesBars;
using QVornaPlot::QVornaAxesLine;
using vornaTest::AxesOnArea;

namespace {

// The default tolerance covers rectangles made from single-precision factors; margin rectangles
// are whole pixels and can be checked with 0.
void expectRect(const QRectF& r, double x, double y, double w, double h, double tol = 1e-4) {
  EXPECT_NEAR(r.x(), x, tol);
  EXPECT_NEAR(r.y(), y, tol);
  EXPECT_NEAR(r.width(), w, tol);
  EXPECT_NEAR(r.height(), h, tol);
}

TEST(AxesLayout, RelativeRectangleAndBoxes) {
  AxesOnArea f(400, 200);
  QVornaAxes& a = *f.axes;
  a.updateLayout();
  expectRect(a.rect, 60, 30, 280, 140);
  EXPECT_EQ(a.rect.x(), double(400.0f * 0.15f)); // single-precision product, 60.0000038
  EXPECT_FLOAT_EQ(a.xTickLength, 7);
  EXPECT_FLOAT_EQ(a.yTickLength, 7);
  // These equal a fifteenth of the rectangle's width and height, 280 / 15 and 140 / 15.
  EXPECT_NEAR(a.tickLabelBox.width, 18.667, 1e-3);
  EXPECT_NEAR(a.tickLabelBox.height, 9.333, 1e-3);
  EXPECT_FLOAT_EQ(a.titleBox.height, 15);
  EXPECT_FLOAT_EQ(a.titleBox.width, 56);

  // resize() takes whole pixels, so 1429.07 becomes 1429 and the rectangle is 1000.3 wide, hence
  // the tolerance of 0.5.
  f.area->resize(1000 / 0.7 + 0.5, 200);
  a.updateLayout();
  EXPECT_NEAR(a.rect.width(), 1000, 0.5);
  EXPECT_FLOAT_EQ(a.yTickLength, 7);
  // The boxes stop growing with the rectangle: a fifteenth of 1000 would be about 67, but the
  // width stays at 20, and the title stays at 120 where the earlier share of 56 / 280 would give
  // 200.
  EXPECT_FLOAT_EQ(a.tickLabelBox.width, 20);
  EXPECT_FLOAT_EQ(a.titleBox.width, 120);
}

TEST(AxesLayout, MarginRectangle) {
  AxesOnArea f(600, 300);
  QVornaAxes& a = *f.axes;
  a.setMargins(40, 50, 30, 50);
  a.updateLayout();
  expectRect(a.rect, 90, 45, 420, 210); // margins do not apply while the position is relative
  a.relativePosition = 0;
  a.updateLayout();
  // The margins are left, top, right, bottom: 600 - 40 - 30 = 530 wide and 300 - 50 - 50 = 200
  // high.
  expectRect(a.rect, 40, 50, 530, 200, 0);
  EXPECT_FLOAT_EQ(a.yTickLength, 7);
  f.area->resize(50, 300);
  a.updateLayout();
  // 50 - 40 - 30 = -20, so code that uses rect has to cope with a negative width.
  EXPECT_EQ(a.rect.width(), -20.0); // used as it is
}

TEST(AxesLayout, PixelScaleAndMapping) {
  AxesOnArea f(300, 200);
  QVornaAxes& a = *f.axes;
  a.relativePosition = 0;
  a.setMargins(50, 20, 50, 80); // rect (50, 20, 200, 100)
  a.setXLim(0, 10);
  a.setYLim(-1, 4);
  a.setY2Lim(0, 100);
  // Runs after the limits are set, because units per pixel come from both the limits and the
  // rectangle: 10 / 200 for x, 5 / 100 for y and 100 / 100 for y2.
  a.updateLayout();
  EXPECT_DOUBLE_EQ(a.xScale.unitsPerPixel, 0.05);
  EXPECT_DOUBLE_EQ(a.xScale.range, 10);
  EXPECT_DOUBLE_EQ(a.yScale.unitsPerPixel, 0.05);
  EXPECT_DOUBLE_EQ(a.y2Scale.unitsPerPixel, 1.0); // scaled while the right axis is hidden
  // 2.5 / 0.05 is 50 pixels from the left edge, which itself lies at 50.
  EXPECT_DOUBLE_EQ(a.xToPixel(2.5), 100);
  EXPECT_DOUBLE_EQ(a.yToPixel(4), 20);   // max on the top edge
  EXPECT_DOUBLE_EQ(a.yToPixel(-1), 120); // min on the bottom edge
  // The second argument selects the right axis: 50 units at 1 unit per pixel above the bottom edge
  // at 120.
  EXPECT_DOUBLE_EQ(a.yToPixel(50, 2), 70);
}

QVornaAxesLine legendLine() {
  return QVornaAxesLine(Vector_d{1}, Vector_d{1}, Qt::black, 1, 0, false, 0, 5, Qt::black, true,
                        QStringLiteral("l"), 1);
}

TEST(AxesLayout, LegendRowsAndSize) {
  AxesOnArea f(300 / 0.7 + 0.5, 200);
  QVornaAxes& a = *f.axes;
  a.addLine(legendLine());
  a.addLine(legendLine());
  QVornaAxesLine silent = legendLine();
  // A line with this flag off takes no row, so the three lines count as two.
  silent.legend = false;
  a.addLine(silent);
  a.bars.append(QVornaAxesBars(Vector_d{1, 2}, Matrix_d(2, 3, arma::fill::ones), Vector_d{0.8, 0.8},
                               QPen(), QBrush(), {}, 1, true, {"p", "q", "r"}, false, Matrix_d(),
                               Matrix_d()));
  // Two lines plus one row for each of the three level names; the number of groups plays no part.
  EXPECT_EQ(a.legendRowCount(), 5);
  a.updateLayout();
  EXPECT_EQ(a.legendRect, QRectF()); // hidden: not laid out
  a.setHideLegend(0);
  a.updateLayout();
  // Each row takes 15 pixels and the frame 10: 5 * 15 + 10 = 85.
  EXPECT_FLOAT_EQ(a.legendHeight, 85);
  // A quarter of the rectangle, which is about 300.3 wide because the area is a whole number of
  // pixels.
  EXPECT_NEAR(a.legendWidth, 75, 0.1);

  a.clear();
  a.updateLayout();
  EXPECT_FLOAT_EQ(a.legendHeight, 10); // no rows: frame only
}

struct LegendCase {
  int location;
  // In box widths, counted from the edge that the location is tied to: at location 5 a shift of
  // -1.3 moves the box 97.5 pixels right, from 260 to 357.5, and at location 4 a shift of 1 moves
  // it from 65 to 140.
  float shiftX;
  double left, top;
};

TEST(AxesLayout, LegendBoxAtEachLocation) {
  // rect (60, 30, 280, 140); two rows and 5 extra pixels make the box 75 x 40.
  const LegendCase cases[] = {
      {0, 0, 162.5, 35},     {1, 0, 162.5, 125}, {2, 0, 65, 88.3333}, {3, 0, 260, 88.3333},
      {4, 0, 65, 35},        {5, 0, 260, 35},    {6, 0, 65, 125},     {7, 0, 260, 125},
      {5, -1.3f, 357.5, 35}, {4, 1, 140, 35},
  };
  for (const LegendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "location " << c.location << " shift " << c.shiftX);
    AxesOnArea f(400, 200);
    QVornaAxes& a = *f.axes;
    a.addLine(legendLine());
    a.addLine(legendLine());
    a.setHideLegend(0);
    // Extra pixels on top of a quarter of the rectangle's width: 280 / 4 + 5 = 75.
    a.setLegendWidth(5);
    a.setLegendLocation(c.location);
    a.legendShiftX = c.shiftX;
    a.updateLayout();
    expectRect(a.legendRect, c.left, c.top, 75, 40);
  }
}

TEST(AxesLayout, UnknownLegendLocationKeepsThePreviousBox) {
  AxesOnArea f(400, 200);
  QVornaAxes& a = *f.axes;
  a.setHideLegend(0);
  a.updateLayout();
  const QRectF before = a.legendRect;
  a.addLine(legendLine());
  // The locations in use are 0 to 7, so 9 matches no placement.
  a.setLegendLocation(9);
  // Resizing makes sure that a box placed anew would differ from the old one.
  f.area->resize(800, 400);
  a.updateLayout();
  EXPECT_EQ(a.legendRect, before);
  // The size is still worked out, one row giving 15 + 10, although the box itself is not moved.
  EXPECT_FLOAT_EQ(a.legendHeight, 25);
}

} // namespace
