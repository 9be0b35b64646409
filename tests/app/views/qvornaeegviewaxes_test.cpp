// EEG view panel record: binding, interval rectangle lists, copies and the geometry derived from
// the settings (scales, panel rectangle, baseline and interval rectangles, grouping).
#include "eegpanelfixture.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

using QVornaMainWindow::QVornaEEGViewAxes;
using vornaTest::EegPanelSettings;

namespace {

// Panels hold a pixmap, which needs the application object.
struct EegViewAxes : ::testing::Test {
  void SetUp() override { vornaTest::application(); }
};

// A default-constructed panel has no set-up bound to it, so updateGeometry() has to leave each
// checked field at its initial value and the paint methods have to return without drawing.
TEST_F(EegViewAxes, UnconfiguredPanelIsInert) {
  EegPanelSettings settings;
  settings.addDataSet(1, 501);
  QVornaEEGViewAxes axes;
  axes.updateGeometry();
  EXPECT_FALSE(axes.configured);
  EXPECT_EQ(axes.plotRect, QRectF());
  EXPECT_EQ(axes.xScale, 0.0f);
  EXPECT_EQ(axes.groupIndex, -1);

  vornaTest::CanvasImage canvas;
  axes.paintBackground(&canvas.painter);
  axes.paintFrame(&canvas.painter);
  axes.paintGrid(&canvas.painter);
  axes.paintData(&canvas.painter, 0, -1);
  EXPECT_TRUE(canvas.blank());
}

TEST_F(EegViewAxes, ConfigureTakesTickLengthsFromThePanelSize) {
  EegPanelSettings settings;
  // The expected lengths agree with size / 40 in whole numbers: 79 gives 1, 39 gives 0 and 500
  // gives 12. A panel smaller than 40 units therefore has no ticks. The first pair fixes the
  // element type, and the later braces convert to it.
  for (const auto& [size, length] : {std::pair{79, 1}, {39, 0}, {500, 12}}) {
    settings.panelHeight = size;
    settings.panelWidth = size;
    QVornaEEGViewAxes axes;
    axes.configure(settings.setup(QVornaEEGViewAxes::Channel));
    EXPECT_TRUE(axes.configured);
    EXPECT_EQ(axes.xTickLength, length) << size;
    EXPECT_EQ(axes.yTickLength, length) << size;
  }
}

TEST_F(EegViewAxes, IntervalRectListsFollowTheIntervalList) {
  EegPanelSettings settings;
  settings.visibleIntervals = {{0, 10}, {10, 20}, {20, 30}};
  QVornaEEGViewAxes axes;
  // A stale rectangle is planted before configuring, to show that resetIntervalRects() replaces
  // the list instead of appending to it.
  axes.intervalRects = {QRectF(1, 2, 3, 4)};
  axes.configure(settings.setup(QVornaEEGViewAxes::Channel));
  // The return value is the new list size, one null rectangle per interval. The rectangles get
  // their positions later, in updateGeometry().
  EXPECT_EQ(axes.resetIntervalRects(), 3);
  EXPECT_EQ(axes.intervalRects, QList<QRectF>(3, QRectF()));

  // Without an interval list a refresh keeps what the panel holds.
  QVornaEEGViewAxes bare;
  QVornaMainWindow::QVornaEEGViewAxesSetup setup = settings.setup(QVornaEEGViewAxes::Channel);
  // The set-up carries a pointer to the interval list, so null stands for a panel with no
  // intervals bound, which differs from an empty list.
  setup.visibleIntervals = nullptr;
  bare.configure(setup);
  bare.intervalRects = {QRectF(1, 2, 3, 4)};
  bare.refreshIntervalRects();
  EXPECT_EQ(bare.intervalRects, QList<QRectF>{QRectF(1, 2, 3, 4)});
  // Frequency ranges are bound by no set-up: their list stays empty.
  bare.resetFrequencyRangeRects();
  EXPECT_TRUE(bare.rangeRects.isEmpty());
}

TEST_F(EegViewAxes, ChannelGeometryMapsTheVisibleSamplesOntoThePanel) {
  EegPanelSettings settings;
  // The centre is given as a fraction and multiplied by 10000: 0.1 becomes x = 1000 and -0.2
  // becomes y = -2000.
  settings.centre = QPointF(0.1, -0.2);
  settings.baselineOffset = 10;
  settings.baselineLength = 40;
  const QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  // Samples 1 .. 501 on 500 units: the last sample lands on the right edge.
  EXPECT_FLOAT_EQ(axes.xScale, 1.0f);
  // Both end samples count, so 501 points span 500 steps, and 500 units / 500 steps gives the
  // scale of 1.
  EXPECT_EQ(axes.pointCount, 501);
  EXPECT_FLOAT_EQ(axes.yScale, 500.0f / 30.0f);
  EXPECT_EQ(axes.plotRect, QRectF(1000 - 250, -2000 - 250, 500, 500));
  // The outer rectangle is not centred on the panel. Its left edge lies 500 / 1.73, about 289
  // units, left of the centre, and its width is 585. That leaves a margin of about 39 units on the
  // left and 46 on the right.
  EXPECT_NEAR(axes.outerRect.x(), 1000 - 500 / 1.73, 1e-9);
  EXPECT_NEAR(axes.outerRect.width(), 1.17 * 500, 1e-9);
  // The baseline starts 10 samples right of the panel's left edge at 750 and covers the full panel
  // height.
  EXPECT_EQ(axes.baselineRect, QRectF(750 + 10, -2250, 40, 500));
  EXPECT_FALSE(axes.hiddenByGrouping);
}

// Each case changes one setting and states the scale it must give, or that nothing may change.
TEST_F(EegViewAxes, GeometryFollowsTrialsZoomAndRefusesZeroRanges) {
  struct Case {
    const char* name;
    int type;
    std::function<void(EegPanelSettings&)> change;
    // Zero serves as a marker here, since a valid geometry never expects that scale; height is
    // then not read.
    float xScale; // 0: every field keeps its value
    double height;
  };
  const std::vector<Case> cases = {
      {"four trials side by side", QVornaEEGViewAxes::Channel,
       [](EegPanelSettings& s) {
         // Four trials share the width: 500 units / (4 * 500 steps) = 0.25.
         s.trialMode = true;
         s.trialCount = 4;
       },
       0.25f, 500},
      {"trial mode without trials", QVornaEEGViewAxes::Channel,
       [](EegPanelSettings& s) {
         s.trialMode = true;
         s.trialCount = 0;
       },
       0.0f, 0},
      {"no amplitude range", QVornaEEGViewAxes::Channel,
       [](EegPanelSettings& s) { s.amplitudeMax = s.amplitudeMin; }, 0.0f, 0},
      {"no sample range", QVornaEEGViewAxes::Channel, [](EegPanelSettings& s) { s.timeEnd = 1; },
       0.0f, 0},
      {"vertical zoom 2", QVornaEEGViewAxes::Channel,
       [](EegPanelSettings& s) { s.verticalZoom = 2.0f; }, 1.0f, 1000},
      {"strips ignore the zoom", QVornaEEGViewAxes::TimeStrip,
       [](EegPanelSettings& s) { s.verticalZoom = 2.0f; }, 1.0f, 500},
      {"group panels grow by the group scale", QVornaEEGViewAxes::ChannelGroup,
       [](EegPanelSettings& s) { s.groupScale = 2.0; }, 2.0f, 1000},
      {"wavelet range below one frequency step", QVornaEEGViewAxes::ChannelWavelet,
       [](EegPanelSettings& s) { s.frequencyMax = 0.5f; }, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EegPanelSettings settings;
    QVornaEEGViewAxes axes = settings.panel(c.type);
    // The panel already has a valid geometry at this point, so a refused update can be told from
    // one that resets or half-writes the fields.
    const QVornaEEGViewAxes before = axes;
    // The panel reads the settings through its set-up, so a change made after configuring takes
    // effect at the next updateGeometry(). The settings must outlive the panel for this reason.
    c.change(settings);
    axes.updateGeometry();
    if (c.xScale == 0.0f) {
      EXPECT_EQ(axes.xScale, before.xScale);
      EXPECT_EQ(axes.yScale, before.yScale);
      EXPECT_EQ(axes.plotRect, before.plotRect);
      EXPECT_EQ(axes.baselineRect, before.baselineRect);
      EXPECT_EQ(axes.pointCount, before.pointCount);
      continue;
    }
    EXPECT_FLOAT_EQ(axes.xScale, c.xScale);
    EXPECT_DOUBLE_EQ(axes.plotRect.height(), c.height);
    EXPECT_DOUBLE_EQ(axes.plotRect.center().y(), 0.0); // grows around its centre
  }
}

TEST_F(EegViewAxes, IntervalsAreWidenedOnChannelPanelsOnly) {
  EegPanelSettings settings;
  settings.visibleIntervals = {{10, 20}};
  // The cast makes the first pair hold an int, which the other entries then convert to.
  for (const auto& [type, width] : {std::pair{int(QVornaEEGViewAxes::Channel), 10.4},
                                    {QVornaEEGViewAxes::GlobalPower, 10.0},
                                    {QVornaEEGViewAxes::ChannelGroup, 10.4}}) {
    QVornaEEGViewAxes axes;
    axes.configure(settings.setup(type));
    axes.resetIntervalRects();
    axes.updateGeometry();
    ASSERT_EQ(axes.intervalRects.size(), 1);
    // The left edge is the same for each type, so the extra 0.4 units of the widened panels lie
    // entirely on the right.
    EXPECT_DOUBLE_EQ(axes.intervalRects[0].x(), -250 + 10.0) << type;
    EXPECT_NEAR(axes.intervalRects[0].width(), width, 1e-9) << type;
    EXPECT_EQ(axes.intervalRects[0].height(), 500) << type;
  }
  // A channel panel with fewer rectangles than intervals leaves them as they are.
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  // The list now has two intervals against one rectangle. updateGeometry() does not resize the
  // rectangle list; resetIntervalRects() has to run first when the number of intervals grows.
  settings.visibleIntervals = {{0, 5}, {10, 20}};
  axes.intervalRects = {QRectF(1, 1, 1, 1)};
  axes.updateGeometry();
  EXPECT_EQ(axes.intervalRects, QList<QRectF>{QRectF(1, 1, 1, 1)});
}

TEST_F(EegViewAxes, ArtefactMatrixPanelsScaleTheirMatrixRanges) {
  EegPanelSettings settings;
  settings.channelMatrixXMax = 50.0;
  settings.channelMatrixYMax = 250.0;
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::ChannelArtefactMatrix);
  // The matrix factors are range per unit of panel, the inverse of xScale: 50 / 500 = 0.1 and 250
  // / 500 = 0.5.
  EXPECT_FLOAT_EQ(axes.matrixXPerUnit, 0.1f); // single precision
  EXPECT_FLOAT_EQ(axes.matrixYPerUnit, 0.5f);
  EXPECT_EQ(axes.plotRect, QRectF(-250, -250, 500, 500));
  settings.channelMatrixYMax = settings.channelMatrixYMin;
  // The x range stays valid and would give 10 / 500 = 0.02. Keeping 0.1 shows that a zero range on
  // y blocks the update of both axes.
  settings.channelMatrixXMax = 10.0;
  axes.updateGeometry();
  EXPECT_FLOAT_EQ(axes.matrixXPerUnit, 0.1f); // a zero range changes nothing
}

TEST_F(EegViewAxes, CopiesDrawLikeTheOriginalWithoutANewGeometryUpdate) {
  EegPanelSettings settings;
  settings.addDataSet(1, 501);
  QVornaEEGViewAxes original = settings.panel(QVornaEEGViewAxes::Channel);
  QVornaEEGViewAxes copy;
  copy = original;
  EXPECT_EQ(copy.plotRect, original.plotRect);
  EXPECT_EQ(copy.xScale, original.xScale);
  EXPECT_EQ(copy.timeStart, original.timeStart);

  vornaTest::CanvasImage a;
  vornaTest::CanvasImage b;
  // The pairs hold pointers, so the paint calls act on the two panels themselves and not on
  // further copies.
  for (auto [axes, canvas] : {std::pair{&original, &a}, {&copy, &b}}) {
    axes->paintBackground(&canvas->painter);
    axes->paintGrid(&canvas->painter);
    axes->paintFrame(&canvas->painter);
    axes->paintZeroLine(&canvas->painter);
    canvas->end();
  }
  EXPECT_EQ(a.image, b.image);
}

TEST_F(EegViewAxes, GroupedChannelsHideWhileGroupPanelsAreShown) {
  auto window = vornaTest::mainWindow();
  EegPanelSettings settings;
  settings.mainWindow = window.get();
  settings.addDataSet(1, 501);
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  // Membership in a group does not hide a channel by itself; the window's grouping actions decide
  // together with it.
  axes.inGroup = true;
  window->setActionCheck(QStringLiteral("GroupAxes"), true, false);
  window->setActionCheck(QStringLiteral("2dChannelGroups"), false, false);
  axes.updateGeometry();
  EXPECT_TRUE(axes.hiddenByGrouping);

  // Hidden: the background stays (the grouped channel keeps its place), the frame goes.
  vornaTest::CanvasImage canvas;
  axes.paintBackground(&canvas.painter);
  axes.paintFrame(&canvas.painter);
  axes.paintData(&canvas.painter, 0, -1);
  // The first point lies inside the panel, away from its centre; the second is the middle of the
  // left edge, where the frame would run.
  EXPECT_EQ(canvas.at(0, 100), settings.backgroundBrush.color());
  EXPECT_FALSE(canvas.around(-250, 0, settings.framePen.color()));

  window->setActionCheck(QStringLiteral("GroupAxes"), false, false);
  // The hidden state is stored by updateGeometry(), so toggling an action has no effect on the
  // panel until the next update.
  axes.updateGeometry();
  EXPECT_FALSE(axes.hiddenByGrouping);
}

} // namespace
