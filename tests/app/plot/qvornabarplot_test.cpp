// The bar plot entry points of the axes: the records they build, the limits, tick labels and
// legend flag they leave, and the bar geometry of a grouped series.
#include "plotaxes.h"

#include "plot/qvornacolormaps.h"

#include <gtest/gtest.h>

using QVornaPlot::colormapColors;
using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaAxesBars;
using vornaTest::AxesOnArea;

namespace {

void expectLimits(const QVornaPlot::QVornaAxisScale& scale, double min, double max) {
  EXPECT_NEAR(scale.min, min, 1e-9);
  EXPECT_NEAR(scale.max, max, 1e-9);
}

TEST(BarPlot, CategoriesWithTheirNames) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  // Must be set before bar(), which picks the colours during the call and stores them in the
  // record.
  a.colourMap = 2;
  // The legend is shown first, so the later check proves that bar() hides it.
  a.setHideLegend(0);
  a.bar(Vector_d{2, 3, 5}, {"a", "b", "c"}, {}, Vector_d(), Vector_d());
  ASSERT_EQ(a.bars.size(), 1);
  // b refers into a.bars. The second bar() call may move that storage, so b must not be used after
  // it.
  const QVornaAxesBars& b = a.bars[0];
  EXPECT_FALSE(b.grouped);
  EXPECT_FALSE(b.hasErrors);
  EXPECT_FALSE(b.inLegend);
  EXPECT_EQ(b.yAxis, 1);
  EXPECT_EQ(b.colours, colormapColors(2, 3));
  // The brush is plain blue whatever the colour map; the colour of each bar is kept in colours.
  EXPECT_EQ(b.brush.color(), QColor(0, 0, 255));
  EXPECT_EQ(b.brush.style(), Qt::SolidPattern);
  EXPECT_EQ(b.pen, QPen());
  EXPECT_TRUE(arma::approx_equal(b.positions, Vector_d{1, 2, 3}, "absdiff", 0));
  EXPECT_TRUE(arma::approx_equal(b.widths, Vector_d{1, 1, 1}, "absdiff", 0));
  // The x limits reach one bar width beyond the outer positions, 1 - 1 and 3 + 1. In y the margin
  // is 10 % of the range 5 - 2 = 3, giving 5.3, and the lower end is pulled to zero.
  expectLimits(a.xScale, 0, 4);
  expectLimits(a.yScale, 0, 5.3);
  EXPECT_EQ(a.xTickLabels, (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(arma::approx_equal(a.xTickPositions, Vector_d{1, 2, 3}, "absdiff", 0));
  EXPECT_EQ(a.hideLegend, 1);
  EXPECT_EQ(b.barLeft(1), 1.5);
  EXPECT_EQ(b.barLeft(2) + b.barWidth(2), 3.5); // neighbours touch

  // A second call keeps the limits of the first but takes over the labels.
  a.bar(Vector_d{50}, {"z"}, {Qt::red}, Vector_d{40}, Vector_d{60});
  expectLimits(a.yScale, 0, 5.3);
  EXPECT_EQ(a.xTickLabels, QStringList{"z"});
  EXPECT_TRUE(a.bars[1].hasErrors);
  EXPECT_EQ(a.bars[1].colours, QList<QColor>{Qt::red});
}

TEST(BarPlot, ErrorBarsNeedBothEnds) {
  AxesOnArea f;
  f.axes->bar(Vector_d{2, 3}, {"a", "b"}, {}, Vector_d{1, 2}, Vector_d());
  // With only the low ends given the bars have no errors, and the lone column is not kept.
  EXPECT_FALSE(f.axes->bars[0].hasErrors);
  EXPECT_TRUE(f.axes->bars[0].errorLow.is_empty());

  AxesOnArea withErrors;
  withErrors.axes->bar(Vector_d{2, 3}, {"a", "b"}, {}, Vector_d{1, 2}, Vector_d{8, 4});
  EXPECT_TRUE(withErrors.axes->bars[0].hasErrors);
  // Error ends are absolute values, not distances from the bar: a high end of 8 on a bar of 2
  // reaches 8, not 10. The range of 7 then adds 0.7 on top.
  expectLimits(withErrors.axes->yScale, 0, 8.7); // the error ends count: 1..8 plus 10 %
}

TEST(BarPlot, GroupsOfLevels) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  // Rows are groups and columns are levels, so each column shares a colour and a legend name.
  const Matrix_d heights = {{1, 2, 3}, {4, 5, 6}}; // 2 groups x 3 levels
  a.groupedBar(heights, {"g1", "g2"}, {"p", "q", "r"}, {}, Matrix_d(), Matrix_d());
  ASSERT_EQ(a.bars.size(), 1);
  const QVornaAxesBars& b = a.bars[0];
  EXPECT_TRUE(b.grouped);
  EXPECT_TRUE(b.inLegend);
  EXPECT_FALSE(b.hasErrors);
  EXPECT_EQ(b.legendNames, (QStringList{"p", "q", "r"}));
  const QList<QColor> levels = colormapColors(0, 3);
  // Colours are stored level by level, and a level's colour is repeated once for every group.
  EXPECT_EQ(b.colours,
            (QList<QColor>{levels[0], levels[0], levels[1], levels[1], levels[2], levels[2]}));
  EXPECT_EQ(a.hideLegend, 0);
  EXPECT_EQ(a.legendRowCount(), 3);
  EXPECT_EQ(a.xTickLabels, (QStringList{"g1", "g2"}));
  EXPECT_TRUE(arma::approx_equal(a.xTickPositions, Vector_d{1, 2}, "absdiff", 0));
  // Positions 1 and 2 widened by the group width of 0.8 on either side.
  expectLimits(a.xScale, 0.2, 2.8);
  expectLimits(a.yScale, 0, 6.5);

  // Group 0 at x = 1, 0.8 wide: three bars over 0.6..0.8667..1.1333..1.4.
  const double edges[] = {0.6, 0.6 + 0.8 / 3, 0.6 + 1.6 / 3, 1.4};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(b.barLeft(0, j), edges[j], 1e-12);
    EXPECT_NEAR(b.barLeft(0, j) + b.barWidth(0), edges[j + 1], 1e-12);
  }
  // Group 1 is centred on 2, so its first bar starts at 2 - 0.4.
  EXPECT_NEAR(b.barLeft(1, 0), 1.6, 1e-12);

  AxesOnArea fourColours;
  // Four colours fit neither the 3 levels nor the 6 bars, so every bar falls back to blue.
  fourColours.axes->groupedBar(heights, {"g1", "g2"}, {"p", "q", "r"},
                               {Qt::red, Qt::green, Qt::red, Qt::green}, heights - 1, heights + 1);
  EXPECT_EQ(fourColours.axes->bars[0].colours, QList<QColor>(6, QColor(0, 0, 255)));
  EXPECT_TRUE(fourColours.axes->bars[0].hasErrors);
}

TEST(BarPlot, BarsAtGivenPositions) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  // Set beforehand to show that barXY(), unlike bar(), leaves the tick labels alone.
  a.setXTickLabels(Vector_d{7}, {"kept"});
  a.barXY(Vector_d{10, 20}, Vector_d{1, -1}, 5);
  expectLimits(a.xScale, 5, 25);
  // The heights have both signs, so zero is already inside and the margin of 0.2 applies at both
  // ends.
  expectLimits(a.yScale, -1.2, 1.2);
  EXPECT_EQ(a.xTickLabels, QStringList{"kept"});
  EXPECT_EQ(a.hideLegend, 1);
  const QVornaAxesBars& b = a.bars[0];
  // The single width passed in is spread over all positions.
  EXPECT_TRUE(arma::approx_equal(b.widths, Vector_d{5, 5}, "absdiff", 0));
  EXPECT_EQ(b.colours, colormapColors(0, 2));
  EXPECT_FALSE(b.inLegend);

  // Taken as a copy, so the pen can change without touching the stored series, and addBars() gets
  // an object from outside the list it extends.
  QVornaAxesBars prepared = b;
  prepared.pen = QPen(Qt::red);
  a.invalidate();
  a.addBars(prepared);
  ASSERT_EQ(a.bars.size(), 2);
  // addBars() stores the record with the pen it came with, instead of styling it anew.
  EXPECT_EQ(a.bars[1].pen, QPen(Qt::red));
}

} // namespace
