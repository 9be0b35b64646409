// The 1-2-5 tick rule and the automatic limits of the axes: margins, the zero line of bar plots,
// data outside the x limits, error columns, the right axis, and limits that stay until
// invalidated.
#include "plotaxes.h"

#include "plot/qvornaticks.h"

#include <gtest/gtest.h>

#include <cmath>

using QVornaPlot::computeTicks;
using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaAxesBars;
using QVornaPlot::QVornaAxesLine;
using vornaTest::AxesOnArea;
using vornaTest::kNaN;

namespace {

struct TickCase {
  double lo, hi;
  // The ticks run from first to last and enclose the range; offset is the distance from first up
  // to lo.
  double step, first, last, offset;
  int count;
};

TEST(Ticks, OneTwoFiveRule) {
  // The step follows from a quarter of the range: 15.9 / 4 = 3.975 gives 2, and 0.3 / 4 = 0.075
  // gives 0.05. The ends then go outwards to multiples of the step, so -3.7..12.2 becomes -4..14,
  // with 18 / 2 = 9 intervals and an offset of 0.3.
  const TickCase cases[] = {
      {0, 1, 0.2, 0, 1, 0, 5},         {0, 10, 2, 0, 10, 0, 5},      {0, 100, 20, 0, 100, 0, 5},
      {-1, 1, 0.2, -1, 1, 0, 10}, // a quarter range of exactly 5 x 0.1 takes the smaller step
      {-3.7, 12.2, 2, -4, 14, 0.3, 9}, {0, 0.3, 0.05, 0, 0.3, 0, 6}, {0, 6, 1, 0, 6, 0, 6},
      {0.3, 9.7, 2, 0, 10, 0.3, 5},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    const QVornaPlot::QVornaTicks t = computeTicks(c.lo, c.hi);
    EXPECT_NEAR(t.step, c.step, 1e-12);
    EXPECT_NEAR(t.first, c.first, 1e-12);
    EXPECT_NEAR(t.last, c.last, 1e-12);
    EXPECT_NEAR(t.offset, c.offset, 1e-12);
    // The span is that of the widened tick range, not of the input limits.
    EXPECT_NEAR(t.span, c.last - c.first, 1e-12);
    EXPECT_EQ(t.count, c.count);
  }
}

TEST(Ticks, EmptyOrReversedRangeGivesNaNTicksAndFourIntervals) {
  // An empty range, a reversed one and one with a NaN end. Callers get a usable count but must
  // expect NaN positions.
  for (auto [lo, hi] :
       std::initializer_list<std::pair<double, double>>{{5, 5}, {1, 0}, {kNaN, 1}}) {
    const QVornaPlot::QVornaTicks t = computeTicks(lo, hi);
    EXPECT_TRUE(std::isnan(t.first) && std::isnan(t.last) && std::isnan(t.offset));
    EXPECT_EQ(t.count, 4);
  }
  EXPECT_EQ(computeTicks(5, 5).step, 0.0);
}

// Styling is fixed because limits depend only on the data and the axis, which defaults to the left
// one.
QVornaAxesLine line(const Vector_d& x, const Vector_d& y, int axis = 1) {
  return QVornaAxesLine(x, y, Qt::black, 1, 0, false, 0, 5, Qt::black, false, QString(), axis);
}

QVornaAxesBars singleBars(const Vector_d& heights) {
  Vector_d positions(heights.n_elem);
  // Positions count from 1 and the widths are 1, so neighbouring bars touch.
  for (arma::uword i = 0; i < positions.n_elem; ++i)
    positions(i) = double(i + 1);
  return QVornaAxesBars(positions, heights, Vector_d(heights.n_elem, arma::fill::ones), QPen(),
                        QBrush(), {}, 1, false, QString(), false, Vector_d(), Vector_d());
}

void expectLimits(const QVornaPlot::QVornaAxisScale& scale, double min, double max) {
  EXPECT_NEAR(scale.min, min, 1e-9);
  EXPECT_NEAR(scale.max, max, 1e-9);
}

TEST(AxesLimits, LinesGetATenPercentMargin) {
  AxesOnArea f;
  f.axes->plot(Vector_d{1, 2, 3, 4, 5}, Vector_d{-5, -4, -3, -2, -1}, Qt::black, 1, 0, false, 0, 5,
               Qt::black, false, QString());
  // x takes the data range without a margin; only y gets 10 % at each end, here 0.4 of the range
  // 4. For lines zero is not pulled in.
  expectLimits(f.axes->xScale, 1, 5);
  expectLimits(f.axes->yScale, -5.4, -0.6);
  // plot() has already derived the limits, so no separate update call is needed.
  EXPECT_FALSE(f.axes->limitsDirty);
  EXPECT_EQ(f.axes->xScale.tickStep, 1.0);
}

TEST(AxesLimits, BarPlotsIncludeZero) {
  struct Case {
    Vector_d heights;
    // The end nearest zero moves to zero and gets no margin: -4..-2 has a range of 2, giving
    // -4.2..0. When the heights straddle zero, both ends get the margin.
    double min, max;
  } cases[] = {{{2, 3, 5}, 0, 5.3}, {{-2, -4}, -4.2, 0}, {{-1, 3}, -1.4, 3.4}};
  for (const Case& c : cases) {
    AxesOnArea f;
    f.axes->addBars(singleBars(c.heights));
    expectLimits(f.axes->yScale, c.min, c.max);
  }
}

TEST(AxesLimits, ZeroRangeIsOpenedSoTheDataShow) {
  struct Case {
    const char* name;
    Vector_d x, y;
    // A zero range opens by 10 % of the value's magnitude, so -4 gives -4.4..-3.6. At 0 that would
    // still be empty, so -1..1 is used.
    double xMin, xMax, yMin, yMax;
  } cases[] = {
      {"constant line", {1, 2, 3}, {3, 3, 3}, 1, 3, 2.7, 3.3},
      {"single point", {2}, {-4}, 1.8, 2.2, -4.4, -3.6},
      {"point at the origin", {0}, {0}, -1, 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AxesOnArea f;
    f.axes->addLine(line(c.x, c.y));
    f.axes->updateLimitsAndTicks();
    expectLimits(f.axes->xScale, c.xMin, c.xMax);
    expectLimits(f.axes->yScale, c.yMin, c.yMax);
    // An empty range would give NaN ticks, so a finite first tick shows that the range was opened
    // before the ticks were computed.
    EXPECT_TRUE(std::isfinite(f.axes->yScale.firstTick));
  }
  AxesOnArea zeros; // bars of height 0
  zeros.axes->addBars(singleBars(Vector_d{0, 0}));
  expectLimits(zeros.axes->yScale, -1, 1);
}

TEST(AxesLimits, YFollowsOnlyDataWithinTheXLimits) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  a.setXLim(0, 10);
  // Keeps 0..10 during the update; with automatic limits x would stretch to the data and nothing
  // would lie outside.
  a.setXLimManual(1);
  a.addLine(line(Vector_d{1, 2, 20}, Vector_d{1, 2, 100}));
  a.addLine(line(Vector_d{30, 40}, Vector_d{-50, 50}));   // all outside x
  a.addLine(line(Vector_d{5, kNaN}, Vector_d{kNaN, 77})); // NaN y, NaN x
  a.updateLimitsAndTicks();
  expectLimits(a.xScale, 0, 10);
  // Only the points (1, 1) and (2, 2) count: the range of 1 gives a margin of 0.1. A point with
  // NaN in either coordinate is skipped, so 77 has no effect.
  expectLimits(a.yScale, 0.9, 2.1);
}

TEST(AxesLimits, ErrorColumnsCountOnlyWhenBothAreGiven) {
  AxesOnArea f;
  QVornaAxesLine l = line(Vector_d{1, 2}, Vector_d{1, 2});
  // The low column is still empty, so these high ends are ignored and the limits follow y alone.
  l.errorHigh = Vector_d{10, 10};
  f.axes->addLine(l);
  f.axes->updateLimitsAndTicks();
  expectLimits(f.axes->yScale, 0.9, 2.1);

  l.errorLow = Vector_d{0, 0};
  f.axes->setLine(0, l);
  // The first update settled the limits, so they have to be invalidated before the new error
  // columns can count.
  f.axes->invalidate();
  f.axes->updateLimitsAndTicks();
  // The error ends span 0..10 as absolute values, and 10 % of that is added on each side.
  expectLimits(f.axes->yScale, -1, 11);
}

TEST(AxesLimits, RightAxisLineGivesTheLeftAxisItsMarginOnly) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  a.addBars(singleBars(Vector_d{2, 3, 5})); // computes once: 0..5.3
  // A line on axis 2 also shows the right axis, which is what lets y2 get limits of its own.
  a.addLine(line(Vector_d{1, 3}, Vector_d{100, 200}, 2));
  a.invalidate();
  a.updateLimitsAndTicks();
  expectLimits(a.yScale, 2 - 0.3, 5 + 0.3); // lines present: plain margin, no zero line
  // 100..200 with a margin of 10 at each end; a quarter of the resulting 120 is 30, which gives
  // the step 20.
  expectLimits(a.y2Scale, 90, 210);
  EXPECT_EQ(a.y2Scale.tickStep, 20.0);
}

TEST(AxesLimits, AutomaticLimitsStayUntilInvalidated) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  const auto plotLine = [&](const Vector_d& y) {
    a.plot(Vector_d{0, 1, 2}, y, Qt::black, 1, 0, false, 0, 5, Qt::black, false, QString());
  };
  plotLine(Vector_d{0, 1, 2});
  plotLine(Vector_d{0, 10, 20});
  // Still the limits of the first curve, 0..2 with a margin of 0.2, as a second plot() does not
  // derive them again.
  expectLimits(a.yScale, -0.2, 2.2);
  a.setYLim(0, 0.3);
  a.updateLimitsAndTicks(); // ticks follow the limits even without re-derived limits
  EXPECT_NEAR(a.yScale.tickStep, 0.05, 1e-12);
  a.invalidate();
  a.updateLimitsAndTicks();
  // setYLim() did not pin y, so invalidating replaces 0..0.3 with the range of both curves, 0..20
  // plus 2 at each end.
  expectLimits(a.yScale, -2, 22);
  // With the manual flag set, the limits 5..6 outlast invalidate() and the update.
  a.setYLimManual(1);
  a.setYLim(5, 6);
  a.invalidate();
  a.updateLimitsAndTicks();
  expectLimits(a.yScale, 5, 6);
}

TEST(AxesLimits, AxesWithoutDataKeepsStartValuesAndNaNTicks) {
  AxesOnArea f;
  f.axes->updateLimitsAndTicks();
  // With no data to narrow them, the limits stay reversed, and a reversed range yields NaN ticks
  // and 4 intervals. Drawing code must expect this on empty axes.
  EXPECT_GT(f.axes->xScale.min, f.axes->xScale.max);
  EXPECT_TRUE(std::isnan(f.axes->xScale.firstTick));
  EXPECT_EQ(f.axes->xScale.tickCount, 4);
  expectLimits(f.axes->y2Scale, 0, 1); // right axis hidden: untouched
}

} // namespace
