// The axes model: defaults, linked x limits, the wheel zoom and its bounds, the clamp to the zoom
// bounds, the exit edge of a segment, and the line and text lists.
#include "plotaxes.h"

#include <gtest/gtest.h>

#include <cmath>

using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaAxesLine;
using vornaTest::AxesOnArea;
using vornaTest::kNaN;
using vornaTest::wheelAt;

namespace {

// The tolerance is absolute, since expected limits such as 2.5 - 0.25 * 10 / 1.5 carry rounding. A
// NaN limit fails both checks, because NaN is near nothing.
void expectLimits(const QVornaPlot::QVornaAxisScale& scale, double min, double max) {
  EXPECT_NEAR(scale.min, min, 1e-9);
  EXPECT_NEAR(scale.max, max, 1e-9);
}

// Only the data and the axis number vary. Axis 1 is the left y axis and axis 2 the right one, and
// the line asks for no legend row.
QVornaAxesLine lineOn(int axis, const Vector_d& x, const Vector_d& y) {
  return QVornaAxesLine(x, y, Qt::red, 1, 0, false, 0, 5, Qt::red, false, QString(), axis);
}

TEST(Axes, StartsWithDefaultScalesFlagsAndRelativeRectangle) {
  AxesOnArea f(400, 200);
  const QVornaAxes& a = *f.axes;
  EXPECT_EQ(a.title, "title");
  for (const QVornaPlot::QVornaAxisScale* s : {&a.xScale, &a.yScale, &a.y2Scale}) {
    EXPECT_EQ(s->min, 0.0);
    EXPECT_EQ(s->max, 1.0);
    EXPECT_EQ(s->tickCount, 5);
    EXPECT_EQ(s->tickStep, 0.2);
    EXPECT_EQ(s->manualLimits, 0);
  }
  EXPECT_EQ(a.hideGrid, 1);
  EXPECT_EQ(a.hideFrame, 1);
  EXPECT_EQ(a.hideLegend, 1);
  EXPECT_EQ(a.hideRightAxis, 1);
  EXPECT_EQ(a.hideTitle, 0);
  EXPECT_EQ(a.legendLocation, 5);
  EXPECT_EQ(a.zoomMode, 3);
  // Both flags start set, so the first update derives limits and ticks without a call to
  // invalidate().
  EXPECT_TRUE(a.ticksDirty);
  EXPECT_TRUE(a.limitsDirty);
  // NaN stands for "no bound". It compares unequal to itself, so the check needs isnan rather than
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(a.xZoomMin) && std::isnan(a.yZoomMax));
  // The rectangle is a fixed share of the 400 x 200 area: 0.15 of each side as the offset (60, 30)
  // and 0.7 as the size (280, 140).
  EXPECT_NEAR(a.rect.x(), 60, 1e-4);
  EXPECT_NEAR(a.rect.y(), 30, 1e-4);
  EXPECT_NEAR(a.rect.width(), 280, 1e-4);
  EXPECT_NEAR(a.rect.height(), 140, 1e-4);
  EXPECT_EQ(a.labelFont.family(), "Sans Serif");
  EXPECT_EQ(a.labelFont.pointSize(), 7);
  EXPECT_EQ(a.titleFont.pointSize(), 9);
  EXPECT_EQ(a.gridPen.style(), Qt::DotLine);
  EXPECT_EQ(a.backgroundBrush.color(), QColor(255, 255, 255));
}

TEST(Axes, SetXLimReachesLinkedAxesOneLevelDeep) {
  AxesOnArea leader, first, second, secondLevel;
  leader.axes->addLinkedAxes(first.axes.get());
  leader.axes->addLinkedAxes(second.axes.get());
  // Adding the same axes twice must leave one entry, hence the size of 2 below.
  leader.axes->addLinkedAxes(second.axes.get());
  // This link hangs on first, not on leader. A limit set on leader must stop at first, so
  // secondLevel keeps its default 0..1.
  first.axes->addLinkedAxes(secondLevel.axes.get());
  EXPECT_EQ(leader.axes->linkedAxes.size(), 2);
  first.axes->ticksDirty = false;
  first.axes->setXLimManual(0);
  // Cleared as the last step before leader.setXLim, so the flag found set below can only come from
  // the linked update.
  first.axes->ticksDirty = false;

  leader.axes->setXLim(2, 4);
  for (const AxesOnArea* f : {&leader, &first, &second})
    expectLimits(f->axes->xScale, 2, 4);
  EXPECT_TRUE(first.axes->ticksDirty);
  // Linked axes receive the limits but not a manual flag; setXLim alone does not turn automatic
  // limits off.
  EXPECT_EQ(first.axes->xScale.manualLimits, 0);
  expectLimits(secondLevel.axes->xScale, 0, 1);

  leader.axes->removeLinkedAxes(first.axes.get());
  leader.axes->setXLim(5, 6);
  // Once unlinked, first keeps the last limits it was given, 2..4, and does not fall back to its
  // defaults.
  expectLimits(first.axes->xScale, 2, 4);
}

TEST(Axes, DeletedAxesLeavesEveryLinkedList) {
  AxesOnArea a, b;
  // Held by pointer so that it can be destroyed in the middle of the test while a and b live on.
  auto gone = std::make_unique<AxesOnArea>();
  a.axes->addLinkedAxes(gone->axes.get());
  b.axes->addLinkedAxes(gone->axes.get());
  b.axes->addLinkedAxes(a.axes.get());
  // This link runs the other way, from the axes about to be destroyed to a survivor, so
  // destruction is tried with links in both directions.
  gone->axes->addLinkedAxes(a.axes.get());
  gone.reset();
  EXPECT_TRUE(a.axes->linkedAxes.isEmpty());
  ASSERT_EQ(b.axes->linkedAxes.size(), 1);
  EXPECT_EQ(b.axes->linkedAxes.front(), a.axes.get());
  b.axes->setXLim(3, 7); // would write through a dangling pointer otherwise
  expectLimits(a.axes->xScale, 3, 7);
}

// Zoom mode 1 on limits 0..10 over a rectangle 100 pixels wide (margins 50 on a plot area 200
// wide), the cursor 25 pixels right of its left edge.
struct ZoomCase {
  const char* name;
  // In eighths of a degree, as Qt reports it: 120 is one notch of 15 degrees, and a positive value
  // zooms in.
  int delta;
  // A NaN bound leaves that side open.
  double boundMin, boundMax;
  double min, max;
};

TEST(Axes, WheelZoomKeepsTheValueUnderTheCursor) {
  // The cursor sits at a quarter of the width, at the value 2.5, so the new limits are 2.5 minus
  // 0.25 and plus 0.75 of the new range. The factor is 1.5 times the number of steps, not 1.5 to
  // that power: two notches give 3, not 2.25. One notch out makes the range 10 * 1.5 = 15, hence
  // 2.5 - 3.75 = -1.25 and 2.5 + 11.25 = 13.75.
  const ZoomCase cases[] = {
      {"one notch in", 120, kNaN, kNaN, 2.5 - 0.25 * 10 / 1.5, 2.5 + 0.75 * 10 / 1.5},
      {"one notch out", -120, kNaN, kNaN, -1.25, 13.75},
      {"one notch out, bounded", -120, 0, 10, 0, 10},
      {"two notches divide by 3", 240, kNaN, kNaN, 2.5 - 0.25 * 10 / 3, 2.5 + 0.75 * 10 / 3},
      // 180 / 8 = 22 whole eighths of a degree: 22 / 15 steps, a factor of 2.2.
      {"a notch and a half", 180, kNaN, kNaN, 2.5 - 0.25 * 10 / 2.2, 2.5 + 0.75 * 10 / 2.2},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh axes for each case, so neither a gathered wheel fraction nor a bound carries over to
    // the next one.
    AxesOnArea f(200, 100);
    QVornaAxes& a = *f.axes;
    // Margins shape the rectangle only when the position is not relative, so this must be 0 before
    // updateLayout().
    a.relativePosition = 0;
    a.setMargins(50, 0, 50, 0);
    a.updateLayout();
    a.zoomMode = 1;
    a.setXLim(0, 10);
    a.setXZoomBoundMin(c.boundMin);
    a.setXZoomBoundMax(c.boundMax);
    // Limits other than the default, so that a y zoom slipping into mode 1 would show.
    a.setYLim(-3, 3);
    // Cleared so that the check below proves the zoom itself sets the flag again.
    a.limitsDirty = false;
    QWheelEvent event = wheelAt(QPointF(75, 50), c.delta);
    a.wheelEvent(&event);
    expectLimits(a.xScale, c.min, c.max);
    expectLimits(a.yScale, -3, 3);
    // A zoom pins the limits of the axis it changed; y was not zoomed and stays automatic.
    EXPECT_EQ(a.xScale.manualLimits, 1);
    EXPECT_EQ(a.yScale.manualLimits, 0);
    EXPECT_TRUE(a.ticksDirty && a.limitsDirty);
    EXPECT_TRUE(a.zoomReady);
  }
  // These two checks involve no axes. They hold the formulas used in the table against plain
  // numbers: 7.5 / 1.5 is 5, and 2.5 more gives 7.5.
  EXPECT_NEAR(2.5 + 0.75 * 10 / 1.5, 7.5, 1e-12);
  EXPECT_NEAR(2.5 - 0.25 * 10 / 1.5, 0.8333333333, 1e-9);
}

TEST(Axes, WheelFractionsAddUpToANotchAndZeroDoesNothing) {
  AxesOnArea f(200, 100);
  QVornaAxes& a = *f.axes;
  a.relativePosition = 0;
  a.setMargins(50, 0, 50, 0);
  a.updateLayout();
  a.zoomMode = 1;
  a.setXLim(0, 10);
  const QPointF cursor(75, 50);

  // The fractions add up to 80, still short of 120, and the event of 0 neither zooms nor disturbs
  // the sum.
  for (int delta : {0, 40, 40}) {
    QWheelEvent event = wheelAt(cursor, delta);
    a.wheelZoom(&event);
    expectLimits(a.xScale, 0, 10); // below a notch: the limits stay finite and unchanged
  }
  // The third 40 completes 120, which acts as exactly one notch with the factor 1.5.
  QWheelEvent last = wheelAt(cursor, 40);
  a.wheelZoom(&last);
  expectLimits(a.xScale, 2.5 - 0.25 * 10 / 1.5, 2.5 + 0.75 * 10 / 1.5);

  // A turn of direction drops what was gathered the other way.
  a.setXLim(0, 10);
  // The first -60 discards the +60, so the two negative events make -120, one notch out. Were the
  // +60 kept, the sum would end at -60 and nothing would zoom.
  for (int delta : {60, -60, -60}) {
    QWheelEvent event = wheelAt(cursor, delta);
    a.wheelZoom(&event);
  }
  expectLimits(a.xScale, -1.25, 13.75);
}

TEST(Axes, WheelZoomOfYKeepsTheEdgeUnderTheCursor) {
  AxesOnArea f(200, 100);
  QVornaAxes& a = *f.axes;
  a.relativePosition = 0;
  a.setMargins(50, 0, 50, 0);
  a.updateLayout(); // rect (50, 0, 100, 100)
  a.zoomMode = 2;
  // Set to 1 so that the 0 expected below shows that a zoom of y alone hands x back to automatic
  // limits.
  a.setXLimManual(1);
  AxesOnArea linked;
  a.addLinkedAxes(linked.axes.get());

  a.setYLim(0, 10);
  // Pixel y grows downwards, so the cursor at y = 100 is on the bottom edge, where the value is
  // the minimum, 0. That end stays and the top moves to 10 / 1.5.
  QWheelEvent bottom = wheelAt(QPointF(100, 100), 120);
  a.wheelZoom(&bottom);
  expectLimits(a.yScale, 0, 10 / 1.5);
  EXPECT_EQ(a.yScale.manualLimits, 1);
  EXPECT_EQ(a.xScale.manualLimits, 0);

  // Restores 0..10, so the second zoom does not build on the first.
  a.setYLim(0, 10);
  QWheelEvent top = wheelAt(QPointF(100, 0), 120);
  a.wheelZoom(&top);
  expectLimits(a.yScale, 10 - 10 / 1.5, 10);
  expectLimits(linked.axes->xScale, 0, 1); // y zoom leaves linked axes alone
  EXPECT_EQ(linked.axes->xScale.manualLimits, 0);
  EXPECT_EQ(linked.axes->yScale.manualLimits, 0);
}

TEST(Axes, WheelZoomOfBothAxesCarriesXToLinkedAxes) {
  AxesOnArea f(200, 100), linked;
  QVornaAxes& a = *f.axes;
  a.relativePosition = 0;
  a.setMargins(50, 0, 50, 0);
  a.updateLayout();
  a.zoomMode = 0;
  a.setYLim(0, 10);
  a.addLinkedAxes(linked.axes.get());
  // Set after linking, so the linked axes start from 0..10 in x as well.
  a.setXLim(0, 10);
  linked.axes->limitsDirty = false;
  // Both the flag and limitsDirty above are reset, so the values checked after the event must come
  // from the zoom.
  linked.axes->setXLimManual(0);
  // The middle of the rectangle (50, 0, 100, 100) holds the value 5 on both axes, so each limit
  // ends up 5 / 1.5 away from it.
  QWheelEvent event = wheelAt(QPointF(100, 50), 120); // centre
  a.wheelEvent(&event);
  expectLimits(a.xScale, 5 - 5 / 1.5, 5 + 5 / 1.5);
  expectLimits(a.yScale, 5 - 5 / 1.5, 5 + 5 / 1.5);
  expectLimits(linked.axes->xScale, 5 - 5 / 1.5, 5 + 5 / 1.5);
  // Unlike a plain setXLim, a zoom also pins the linked axes, and in mode 0 their y flag is set
  // along with x.
  EXPECT_EQ(linked.axes->xScale.manualLimits, 1);
  EXPECT_EQ(linked.axes->yScale.manualLimits, 1);
  EXPECT_TRUE(linked.axes->limitsDirty);
}

TEST(Axes, WheelOutsideTheRectangleOrInModeThreeChangesNothing) {
  AxesOnArea f(400, 200);
  QVornaAxes& a = *f.axes;
  // This point is the centre of the rectangle, so only the zoom mode can be what keeps the limits
  // unchanged.
  QWheelEvent inside = wheelAt(QPointF(200, 100), 120);
  a.wheelEvent(&inside); // zoom mode 3
  expectLimits(a.xScale, 0, 1);
  EXPECT_TRUE(a.zoomReady);

  a.zoomMode = 0;
  // Mode 0 would zoom both axes, but (10, 10) lies left of and above the rectangle that starts at
  // (60, 30).
  QWheelEvent outside = wheelAt(QPointF(10, 10), 120);
  a.wheelEvent(&outside);
  expectLimits(a.xScale, 0, 1);
  EXPECT_EQ(a.xScale.manualLimits, 0);
}

struct ClampCase {
  const char* name;
  double lo, hi;
  double min, max;
  // When set, a proposal that crosses a bound is shifted with its width kept, instead of being
  // cut.
  bool keepRange;
  double wantMin, wantMax;
};

TEST(Axes, ClampToZoomBounds) {
  // With the range kept, 12..14 moves down to 8..10, while -5..15 starts at the lower bound and
  // runs past the upper one to 20. A reversed 4..2 has the width -2 and is centred on 5, giving
  // 6..4. Cutting 12..14 at 10 would give 12..10, so the full bounds replace it. With a single
  // bound the proposal shifts by its width even when keepRange is false: -5..-3 becomes 0..2.
  const ClampCase cases[] = {
      {"inside stays", 0, 10, 2, 4, true, 2, 4},
      {"above, keeping the range", 0, 10, 12, 14, true, 8, 10},
      {"below, keeping the range", 0, 10, -3, 1, true, 0, 4},
      {"wider than the bounds, keeping the range", 0, 10, -5, 15, true, 0, 20},
      {"wider than the bounds", 0, 10, -5, 15, false, 0, 10},
      {"high end cut", 0, 10, 5, 14, false, 5, 10},
      {"would invert above: the bounds", 0, 10, 12, 14, false, 0, 10},
      {"would invert below: the bounds", 0, 10, -5, -3, false, 0, 10},
      {"reversed proposal: centred", 0, 10, 4, 2, true, 6, 4},
      {"unbounded stays", kNaN, kNaN, 12, 14, false, 12, 14},
      {"unbounded empty stays", kNaN, kNaN, 3, 3, false, 3, 3},
      {"lower bound only", 0, kNaN, -5, -3, false, 0, 2},
      {"upper bound only", kNaN, 10, 12, 14, false, 8, 10},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.name);
    AxesOnArea f;
    f.axes->setXZoomBoundMin(c.lo);
    f.axes->setXZoomBoundMax(c.hi);
    f.axes->setYZoomBoundMin(c.lo);
    f.axes->setYZoomBoundMax(c.hi);
    // The clamp overwrites its arguments, so it works on copies, and these are loaded again before
    // the y call.
    double min = c.min, max = c.max;
    f.axes->clampXToZoomBounds(min, max, c.keepRange);
    EXPECT_DOUBLE_EQ(min, c.wantMin);
    EXPECT_DOUBLE_EQ(max, c.wantMax);
    min = c.min;
    max = c.max;
    f.axes->clampYToZoomBounds(min, max, c.keepRange);
    EXPECT_DOUBLE_EQ(min, c.wantMin);
    EXPECT_DOUBLE_EQ(max, c.wantMax);
  }
}

TEST(Axes, ExitEdgeOfASegmentFromInside) {
  const QRectF r(0, 0, 10, 10);
  const QPointF centre(5, 5);
  // The corner cases hang on which edge is met first. Towards (15, -20) the segment reaches y = 0
  // at x = 7, before x = 10, so it leaves through the top. Towards (20, 8) it reaches x = 10 at y
  // = 6 and leaves on the right. The point (6, 7) is inside, so no edge is crossed.
  struct Case {
    QPointF to;
    int side;
  } cases[] = {
      {{5, -3}, QVornaAxes::TopSide},   {{5, 13}, QVornaAxes::BottomSide},
      {{15, 5}, QVornaAxes::RightSide}, {{-5, 5}, QVornaAxes::LeftSide},
      {{15, -20}, QVornaAxes::TopSide}, {{15, 30}, QVornaAxes::BottomSide},
      {{-5, -20}, QVornaAxes::TopSide}, {{-5, 30}, QVornaAxes::BottomSide},
      {{20, 8}, QVornaAxes::RightSide}, {{6, 7}, QVornaAxes::NoSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x() << ", " << c.to.y());
    EXPECT_EQ(QVornaAxes::axisIntersectionSide(r, centre, c.to), c.side);
    // QRect::right() of this rectangle is 9 where QRectF gives 10, yet both forms must name the
    // same edge.
    EXPECT_EQ(QVornaAxes::axisIntersectionSide(QRect(0, 0, 10, 10), centre, c.to), c.side);
  }
}

TEST(Axes, LinesAndTextsComeAndGoWithoutTouchingTheScales) {
  AxesOnArea f;
  QVornaAxes& a = *f.axes;
  const Vector_d x{1, 2, 3};
  a.addLine(lineOn(1, x, x));
  EXPECT_EQ(a.hideRightAxis, 1);
  // The first line on axis 2 brings the right axis into view; the line on axis 1 before it did
  // not.
  a.addLine(lineOn(2, x, x));
  EXPECT_EQ(a.hideRightAxis, 0);
  a.addLine(lineOn(1, x, x));
  EXPECT_EQ(a.lines.size(), 3);
  expectLimits(a.xScale, 0, 1); // addLine does not recompute

  // Only the data columns are replaced; the styling of the line, such as its colour, stays.
  a.setLineData(0, Vector_d{7, 8}, Vector_d{9, 10});
  EXPECT_EQ(a.lines[0].x(1), 8);
  EXPECT_EQ(a.lines[0].colour, QColor(Qt::red));
  a.setLineData(5, x, x); // no such line: ignored
  a.removeLinesFrom(3);
  EXPECT_EQ(a.lines.size(), 3);
  a.removeLinesFrom(1);
  ASSERT_EQ(a.lines.size(), 1);
  EXPECT_EQ(a.lines[0].x(0), 7);

  a.text(1.5, 2.0, QStringLiteral("R"));
  ASSERT_EQ(a.texts.size(), 1);
  EXPECT_EQ(a.texts[0].content, "R");
  EXPECT_EQ(a.texts[0].colour, QColor(0, 0, 0));
  EXPECT_EQ(a.texts[0].backgroundColour, QColor(255, 255, 255));
  EXPECT_EQ(a.texts[0].yAxis, 1);
  EXPECT_EQ(a.texts[0].font, QFont());
  a.removeTextsFrom(0);
  EXPECT_TRUE(a.texts.isEmpty());

  a.setXLim(2, 3);
  a.setTitle(QStringLiteral("T"));
  // clear() empties the lists but leaves the limits and the title as they were set.
  a.clear();
  EXPECT_TRUE(a.lines.isEmpty() && a.bars.isEmpty() && a.texts.isEmpty());
  expectLimits(a.xScale, 2, 3);
  EXPECT_EQ(a.title, "T");
}

TEST(Axes, LineRecordDerivesItsPensOnce) {
  QVornaAxesLine line(Vector_d{1}, Vector_d{2}, Qt::green, Qt::DashLine, 3, true, 5, 4, Qt::blue,
                      true, QStringLiteral("l"), 2);
  EXPECT_EQ(line.pen.color(), QColor(Qt::green));
  EXPECT_EQ(line.pen.widthF(), 3.0);
  EXPECT_EQ(line.pen.style(), Qt::DashLine);
  EXPECT_EQ(line.pen.capStyle(), Qt::RoundCap);
  EXPECT_EQ(line.markerPen.color(), QColor(Qt::blue));
  // In Qt a width of 0 makes a cosmetic pen, one pixel wide at any scale.
  EXPECT_EQ(line.markerPen.widthF(), 0.0);
  EXPECT_EQ(line.markerPen.style(), Qt::SolidLine);
  EXPECT_EQ(line.markerBrush.color(), QColor(Qt::blue));
  EXPECT_TRUE(line.errorLow.is_empty() && line.errorHigh.is_empty());
  // The pens are built in the constructor only. Changing colour afterwards, or copying the record,
  // leaves them green, so code that recolours a line has to set the pen too.
  line.colour = Qt::black;
  QVornaAxesLine copy = line;
  EXPECT_EQ(copy.pen.color(), QColor(Qt::green));
}

TEST(Axes, ToColumnKeepsTheOrder) {
  // The values are in neither rising nor falling order, so any sorting on the way would show.
  const Vector_d c = QVornaAxes::toColumn({3.0, -1.0, 2.5});
  ASSERT_EQ(c.n_elem, 3u);
  EXPECT_EQ(c(0), 3.0);
  EXPECT_EQ(c(1), -1.0);
  EXPECT_EQ(c(2), 2.5);
}

} // namespace
