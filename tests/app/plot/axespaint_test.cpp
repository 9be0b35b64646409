// Painting of the axes, probed in the pixels of a rendered plot area: gaps at NaN points,
// segments clipped at the limits, marker shapes and the marker limit, bars, texts, the arrow
// heads of the axis lines and the legend box.
#include "plotpicture.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include <cmath>
#include <limits>

namespace {

using vornaTest::colourNear;
using vornaTest::countColour;
using vornaTest::PlotPicture;

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor green(0, 255, 0);
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Vector_d column(std::initializer_list<double> values) { return Vector_d(values); }

// Data 0..6 on both axes over the rectangle (60, 30, 280, 140).
struct SixBySix : PlotPicture {
  SixBySix() {
    bareAxes();
    manualLimits(0, 6, 0, 6);
  }
  static QPoint at(double x, double y) {
    return {static_cast<int>(60 + x * 280 / 6), static_cast<int>(170 - y * 140 / 6)};
  }
};

TEST(AxesLines, NaNLeavesAGapAndOnlyPointsOfDrawnSegmentsGetMarkers) {
  SixBySix p;
  p.axes->plot(column({1, 2, 3, 4, 5}), column({1, 2, nan, 4, 5}), red, 1, 0, true, 5, 1, blue,
               false, QString());
  const QImage& image = p.render();
  const auto mid = [](double a, double b) { return SixBySix::at(a, b); };
  EXPECT_TRUE(colourNear(image, mid(1.5, 1.5).x(), mid(1.5, 1.5).y(), red));
  EXPECT_TRUE(colourNear(image, mid(4.5, 4.5).x(), mid(4.5, 4.5).y(), red));
  // Nothing where the segments towards and from the NaN point would run.
  EXPECT_EQ(
      countColour(image, QRect(mid(2.2, 0).x(), 30, mid(3.8, 0).x() - mid(2.2, 0).x(), 140), red),
      0);
  // Markers are 4 x 4 boxes whose top-left corner is 2 pixels up and left of the point.
  const struct {
    double x, y;
    bool marked;
  } points[] = {{1, 1, true}, {2, 2, false}, {4, 4, true}, {5, 5, true}};
  for (const auto& point : points) {
    SCOPED_TRACE(point.x);
    const double X = 60 + point.x * 280 / 6;
    const double Y = 170 - point.y * 140 / 6;
    const int left = static_cast<int>(X - 2);
    const int top = static_cast<int>(Y - 2);
    EXPECT_EQ(countColour(image, QRect(left, top, 5, 5), blue) > 0, point.marked);
  }
}

TEST(AxesLines, ADashedCurveOfManyShortSegmentsIsDrawnDashed) {
  // 2001 points across 280 pixels: each segment is a fraction of a dash. A dash pattern that
  // started anew at every segment would paint the curve solid, unlike its legend entry.
  for (const bool dashed : {true, false}) {
    SCOPED_TRACE(dashed ? "dashed" : "solid");
    SixBySix p;
    const Vector_d x = arma::linspace<Vector_d>(0.0, 6.0, 2001);
    const Vector_d y(x.n_elem, arma::fill::value(3.0));
    p.axes->plot(x, y, red, dashed ? static_cast<int>(Qt::DashLine) : 1, 1, false, 0, 1, red, false,
                 QString());
    const QImage& image = p.render();
    const int row = SixBySix::at(0, 3).y();
    int painted = 0, blank = 0;
    for (int px = SixBySix::at(0.5, 3).x(); px < SixBySix::at(5.5, 3).x(); ++px) {
      bool hit = false;
      for (int dy = -1; dy <= 1; ++dy)
        hit = hit || colourNear(image, px, row + dy, red, 0);
      (hit ? painted : blank) += 1;
    }
    EXPECT_GT(painted, 40);
    if (dashed)
      EXPECT_GT(blank, 40); // gaps between the dashes
    else
      EXPECT_EQ(blank, 0);
  }
}

TEST(AxesLines, SegmentsAreClippedAtTheLimits) {
  const struct Case {
    const char* name;
    double x1, y1, x2, y2;
    QPointF inside;         // a point of the clipped part, data units
    bool drawnBeyondLimits; // never: nothing may leave the rectangle
  } cases[] = {
      {"inside to above the top", 1, 3, 2, 9, {1.4, 5.4}, false},
      {"vertical through the bottom", 3, 2, 3, -4, {3, 0.5}, false},
      {"both ends beyond, left to right", -1, 3, 7, 3, {3, 3}, false},
      {"both ends beyond, corner to corner", -1, -1, 7, 7, {3, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SixBySix p;
    p.axes->plot(column({c.x1, c.x2}), column({c.y1, c.y2}), red, 1, 0, false, 0, 1, blue, false,
                 QString());
    const QImage& image = p.render();
    const QPoint inside = SixBySix::at(c.inside.x(), c.inside.y());
    EXPECT_TRUE(colourNear(image, inside.x(), inside.y(), red));
    const int all = countColour(image, image.rect(), red);
    EXPECT_GT(all, 0);
    EXPECT_EQ(countColour(image, QRect(60, 30, 281, 141), red), all);
  }
  // Beyond the limits on one side only: nothing crosses the rectangle, nothing is drawn.
  SixBySix above;
  above.axes->plot(column({1, 5}), column({7, 8}), red, 1, 0, false, 0, 1, blue, false, QString());
  EXPECT_EQ(countColour(above.render(), QRect(0, 0, 400, 200), red), 0);
}

TEST(AxesLines, MarkerShapes) {
  // One point at pixel (100.7, 50.2), size 3: the box of the round shapes is (94, 44, 12, 12).
  const struct Case {
    int style;
    QPoint marked;   // a pixel of the marker
    QPoint unmarked; // a pixel just outside its shape
  } cases[] = {
      {5, {94, 44}, {93, 44}},   // square: its top-left corner
      {5, {106, 56}, {107, 56}}, // and its bottom-right one
      {1, {100, 50}, {95, 45}},  // circle: centre, not the box corner
      {0, {100, 50}, {104, 50}}, // point: 4 pixels wide
      {2, {100, 54}, {96, 46}},  // triangle, apex up
      {6, {100, 50}, {96, 46}},  // diamond
      {3, {100, 50}, {95, 45}},  // star with ten corners
      {4, {100, 46}, {95, 45}},  // four-pointed star: top spike, not between the arms
      {7, {0, 0}, {100, 50}},    // no marker
      {-1, {0, 0}, {100, 50}},   // no marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PlotPicture p(200, 100);
    p.bareAxes();
    p.pixelAxes();
    p.axes->plot(column({100.7}), column({100 - 50.2}), red, 1, 0, true, c.style, 3, blue, false,
                 QString());
    const QImage& image = p.render();
    if (c.style == 7 || c.style == -1) {
      EXPECT_EQ(countColour(image, image.rect(), blue), 0);
      continue;
    }
    EXPECT_EQ(image.pixelColor(c.marked).rgb(), blue.rgb());
    EXPECT_NE(image.pixelColor(c.unmarked).rgb(), blue.rgb());
  }
}

TEST(AxesLines, MarkersOnlyWhileFewerThanTwoHundredPointsAreVisible) {
  const struct Case {
    int points;
    double xMax;     // x limits 0..xMax
    bool marked;     // markers on the visible points
    bool lastMarked; // the line's last point (at x = points - 1) if visible
  } cases[] = {{150, 149, true, true}, {250, 249, false, false}, {250, 99, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    PlotPicture p;
    p.bareAxes();
    p.manualLimits(0, c.xMax, 0, 1);
    const Vector_d x = arma::regspace<Vector_d>(0, c.points - 1);
    const Vector_d y(static_cast<arma::uword>(c.points), arma::fill::value(0.5));
    p.axes->plot(x, y, red, 1, 0, true, 5, 1, blue, false, QString());
    const QImage& image = p.render();
    EXPECT_EQ(countColour(image, QRect(60, 90, 100, 20), blue) > 0, c.marked);
    if (c.xMax == c.points - 1) {
      EXPECT_EQ(countColour(image, QRect(336, 96, 5, 5), blue) > 0, c.lastMarked);
    }
  }
}

TEST(AxesLines, ErrorBarsWithCapsAtBothEnds) {
  SixBySix p;
  QVornaPlot::QVornaAxesLine line(column({3}), column({3}), red, 1, 0, false, 0, 1, blue, false,
                                  QString(), 1);
  line.errorLow = column({2});
  line.errorHigh = column({4});
  p.axes->addLine(line);
  const QImage& image = p.render();
  // The vertical line at x = 3 and caps 0.15 x-units (7 pixels) to either side.
  const QPoint low = SixBySix::at(3, 2);
  const QPoint high = SixBySix::at(3, 4);
  EXPECT_TRUE(colourNear(image, low.x(), (low.y() + high.y()) / 2, red));
  for (const QPoint end : {low, high}) {
    EXPECT_TRUE(colourNear(image, end.x() - 6, end.y(), red));
    EXPECT_TRUE(colourNear(image, end.x() + 6, end.y(), red));
    EXPECT_FALSE(colourNear(image, end.x() + 10, end.y(), red));
  }
}

TEST(AxesBars, GroupedBarsSplitEachGroupIntoAdjacentLevels) {
  // Pixels equal to x / 100 and y / 100: group 0 at x = 1, 0.8 wide, three levels of 0.2667.
  PlotPicture p(300, 200);
  p.bareAxes();
  p.axes->relativePosition = 0;
  p.axes->setMargins(0, 0, 0, 0);
  Matrix_d heights(2, 3, arma::fill::ones);
  p.axes->groupedBar(heights, {"g1", "g2"}, {"a", "b", "c"}, {red, green, blue}, Matrix_d(),
                     Matrix_d());
  p.axes->setHideLegend(1);
  p.manualLimits(0, 3, 0, 2);
  const QImage& image = p.render();
  const struct {
    int x;
    QColor colour;
  } probes[] = {{57, white}, {63, red},   {84, red},    {89, green}, {111, green},
                {116, blue}, {137, blue}, {143, white}, {170, red},  {230, blue}};
  for (const auto& probe : probes) {
    SCOPED_TRACE(probe.x);
    EXPECT_EQ(image.pixelColor(probe.x, 150).rgb(), probe.colour.rgb());
  }
  // Bars rise from 0 (the bottom edge) to 1 (the middle).
  EXPECT_EQ(image.pixelColor(70, 95).rgb(), white.rgb());
  EXPECT_EQ(image.pixelColor(70, 105).rgb(), red.rgb());
}

TEST(AxesBars, SingleBarsWithErrorBars) {
  PlotPicture p(300, 200);
  p.bareAxes();
  p.axes->relativePosition = 0;
  p.axes->setMargins(0, 0, 0, 0);
  p.axes->bar(column({1, 1.5}), {"a", "b"}, {red, green}, column({0.5, 1.0}), column({1.5, 1.8}));
  p.manualLimits(0, 3, 0, 2);
  const QImage& image = p.render();
  EXPECT_EQ(image.pixelColor(80, 150).rgb(), red.rgb());
  EXPECT_EQ(image.pixelColor(180, 150).rgb(), green.rgb());
  // Bar 1's error bar runs from 0.5 to 1.5 at x = 1: above the bar it is a black line with a
  // cap 1/16 of the width to either side.
  EXPECT_TRUE(colourNear(image, 100, 70, black));
  EXPECT_TRUE(colourNear(image, 96, 50, black));
  EXPECT_FALSE(colourNear(image, 90, 50, black));
}

TEST(AxesTexts, DrawnOnlyWithTheAnchorWithinTheLimits) {
  const struct Case {
    double x, y;
    bool drawn;
  } cases[] = {{5, 5, false}, {4, 5, true}, {2, 2, true}, {2, -0.1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PlotPicture p;
    p.bareAxes();
    p.manualLimits(0, 4, 0, 5);
    QVornaPlot::QVornaAxesText text(c.x, c.y, QStringLiteral("Xg"));
    text.colour = red;
    p.axes->addText(text);
    // Set before the text: the text keeps its own colour whatever the lines left.
    p.axes->plot(column({0, 4}), column({0, 0}), blue, 1, 0, false, 0, 1, blue, false, QString());
    // Text is smoothed: its pixels are shades of red.
    const int reddish = vornaTest::countPixels(p.render(), QRect(0, 0, 400, 200), [](QColor pixel) {
      return pixel.red() - pixel.green() > 100 && pixel.blue() < 100;
    });
    EXPECT_EQ(reddish > 0, c.drawn);
  }
}

TEST(AxesFrame, ArrowHeadsPointWhereTheAxisRunsPastZero) {
  // Probes inside the arrow heads at the ends of the x axis line (bottom edge, y = 170).
  const struct Case {
    double min, max;
    bool left, right;
  } cases[] = {{-5, 5, true, true}, {2, 8, false, true}, {-8, -2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    PlotPicture p;
    p.bareAxes();
    p.axes->setHideXAxis(0);
    p.manualLimits(c.min, c.max, 0, 1);
    const QImage& image = p.render();
    EXPECT_TRUE(colourNear(image, 200, 170, black, 0)); // the line
    EXPECT_EQ(image.pixelColor(66, 168).rgb() == black.rgb(), c.left);
    EXPECT_EQ(image.pixelColor(334, 168).rgb() == black.rgb(), c.right);
  }
}

TEST(AxesFrame, XTickMarksInsideOnlyYTickMarksAtTheEdgesToo) {
  PlotPicture p;
  p.bareAxes();
  p.axes->setHideXTicks(0);
  p.axes->setHideYTicks(0);
  p.manualLimits(0, 1, 0, 1);
  const QImage& image = p.render();
  // x ticks at 60, 116, 172, 228, 284, 340, pointing up from the bottom edge; the one on the
  // left edge is left out (the y marks' edge is inclusive, the x marks' is not).
  for (const int x : {116, 172, 228, 284})
    EXPECT_TRUE(colourNear(image, x, 166, black)) << x;
  EXPECT_NE(image.pixelColor(60, 166).rgb(), black.rgb());
  // y ticks at 170, 142, ..., 30, pointing right from the left edge; the bottom one is drawn.
  for (const int y : {86, 170})
    EXPECT_TRUE(colourNear(image, 63, y, black)) << y;
  EXPECT_NE(image.pixelColor(63, 100).rgb(), black.rgb());
}

TEST(AxesLegend, BoxWhereTheLocationPutsItWithOneRowPerEntry) {
  // Two lines in the legend and a grouped series of three levels: five rows, 85 pixels high.
  PlotPicture p; // rectangle (60, 30, 280, 140): the box is 70 wide
  p.bareAxes();
  p.axes->setHideData(1);
  p.axes->plot(column({0, 1}), column({0, 1}), red, 1, 0, false, 0, 1, red, true,
               QStringLiteral("first"));
  p.axes->plot(column({0, 1}), column({1, 0}), blue, 1, 0, false, 0, 1, blue, true,
               QStringLiteral("second"));
  p.axes->groupedBar(Matrix_d(2, 3, arma::fill::ones), {"g1", "g2"}, {"a", "b", "c"},
                     {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)}, Matrix_d(),
                     Matrix_d());
  p.axes->setLegendWidth(0);
  const QImage& image = p.render();
  const QRectF box = p.axes->legendRect;
  EXPECT_DOUBLE_EQ(box.height(), 85);
  const int lx = static_cast<int>(box.x());
  const int ly = static_cast<int>(box.y());
  EXPECT_EQ(image.pixelColor(lx, ly + 40).rgb(), black.rgb());      // left edge
  EXPECT_EQ(image.pixelColor(lx + 40, ly + 85).rgb(), black.rgb()); // bottom edge
  EXPECT_TRUE(colourNear(image, lx + 20, ly + 12, red));            // sample line, row 0
  EXPECT_TRUE(colourNear(image, lx + 20, ly + 27, blue));           // row 1
  const QColor levels[] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
  for (int j = 0; j < 3; ++j) // swatches, rows 2..4
    EXPECT_EQ(image.pixelColor(lx + 15, ly + 5 + (2 + j) * 15 + 7).rgb(), levels[j].rgb()) << j;
  // The texts sit in the right half of the box.
  const QRect texts(lx + static_cast<int>(box.width() / 2), ly + 5, 30, 75);
  EXPECT_GT(vornaTest::countPixels(image, texts, [](QColor c) { return c.lightness() < 128; }), 0);
}

TEST(AxesLegend, LocationsOfA75By40Box) {
  // Rectangle (60, 30, 280, 140): a quarter of its width is 70, plus 5; two rows are 40 high.
  const struct Case {
    int location;
    QPoint topLeft;
  } cases[] = {{5, {260, 35}}, {6, {65, 125}}, {4, {65, 35}}, {7, {260, 125}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    PlotPicture p;
    p.bareAxes();
    p.axes->setHideData(1);
    p.axes->setHideLegend(0);
    p.axes->setLegendLocation(c.location);
    p.axes->setLegendWidth(5);
    for (const QColor& colour : {red, blue})
      p.axes->plot(column({0, 1}), column({0, 1}), colour, 1, 0, false, 0, 1, colour, true,
                   QStringLiteral("line"));
    const QImage& image = p.render();
    EXPECT_EQ(image.pixelColor(c.topLeft).rgb(), black.rgb());
    EXPECT_EQ(image.pixelColor(c.topLeft + QPoint(75, 40)).rgb(), black.rgb());
    EXPECT_NE(image.pixelColor(c.topLeft - QPoint(1, 1)).rgb(), black.rgb());
    EXPECT_TRUE(colourNear(image, c.topLeft.x() + 17, c.topLeft.y() + 12, red));
  }
}

} // namespace

namespace {

TEST(AxesPaintOrder, UpdateAndPaintAlwaysRecomputesTheTicksAndLeavesTheFlag) {
  vornaTest::PlotPicture p;
  p.manualLimits(0, 1, 0, 1);
  QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  p.axes->paint(&painter);
  EXPECT_FALSE(p.axes->ticksDirty);
  // Limits changed behind the axes' back: paint keeps the old ticks, updateAndPaint does not.
  p.axes->xScale.max = 10;
  p.axes->paint(&painter);
  EXPECT_DOUBLE_EQ(p.axes->xScale.tickStep, 0.2);
  p.axes->updateAndPaint(&painter);
  EXPECT_DOUBLE_EQ(p.axes->xScale.tickStep, 2);
  EXPECT_FALSE(p.axes->ticksDirty);
  p.axes->ticksDirty = true;
  p.axes->xScale.max = 100;
  p.axes->updateAndPaint(&painter);
  EXPECT_DOUBLE_EQ(p.axes->xScale.tickStep, 20);
  EXPECT_TRUE(p.axes->ticksDirty); // left for the next paint
  // The painter's transformation is the same after a paint (the y label turns it and back).
  EXPECT_TRUE(painter.transform().isIdentity());
}

} // namespace
