// EEG view panel pieces drawn 1:1 into an image (areas, lines, grid, ticks) and into an SVG
// document (tick labels and panel texts).
#include "eegpanelfixture.h"
#include "vornamainwindowtest.h"

#include "formats/drimsheader.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstring>
#include <vector>

using QVornaMainWindow::QVornaEEGViewAxes;
using vornaTest::CanvasImage;
using vornaTest::EegPanelSettings;

namespace {

// A channel panel over samples 1 .. 501 of one 500 Hz trace: L = -250, B = -250, 500 x 500.
struct ChannelPanel : ::testing::Test {
  void SetUp() override {
    vornaTest::application();
    navigator = std::make_unique<QVornaDockWidgets::QVornaNavigator>();
    settings.navigator = navigator.get();
    settings.addDataSet(1, 501);
  }
  QVornaEEGViewAxes panel(int type = QVornaEEGViewAxes::Channel, int channel = 0) {
    return settings.panel(type, channel);
  }
  std::unique_ptr<QVornaDockWidgets::QVornaNavigator> navigator;
  EegPanelSettings settings;
};

TEST_F(ChannelPanel, ZeroLineLiesAtTheZeroAmplitudeAndMirrorsWithThePolarity) {
  // -10 .. 20: zero is a third of the height above the bottom edge (y = -250 + 500 / 3).
  const double third = 500.0 / 3.0;
  for (const bool mirrored : {false, true}) {
    settings.polarity = mirrored;
    CanvasImage canvas;
    panel().paintZeroLine(&canvas.painter);
    const double expected = mirrored ? 250 - third : -250 + third;
    const double other = mirrored ? -250 + third : 250 - third;
    EXPECT_TRUE(canvas.around(0, expected, settings.axisPen.color())) << mirrored;
    EXPECT_FALSE(canvas.around(0, other, settings.axisPen.color(), 3)) << mirrored;
  }
  // 5 .. 20: zero lies below the panel, no line.
  settings.amplitudeMin = 5.0f;
  CanvasImage canvas;
  panel().paintZeroLine(&canvas.painter);
  EXPECT_TRUE(canvas.blank());
}

TEST_F(ChannelPanel, MarkerLinesOnlyInsideTheVisibleRange) {
  struct Case {
    int point;
    bool drawn;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{250, true}, Case{501, false}}) {
    settings.triggerPoint = c.point;
    settings.cursorPoint = c.point;
    CanvasImage trigger;
    panel().paintTriggerLine(&trigger.painter);
    CanvasImage cursor;
    panel().paintCursorLine(&cursor.painter);
    const double x = -250 + (c.point - 1);
    EXPECT_EQ(trigger.around(x, 0, settings.triggerPen.color(), 0), c.drawn) << c.point;
    EXPECT_EQ(cursor.around(x, 0, settings.cursorPen.color(), 0), c.drawn) << c.point;
  }
}

TEST_F(ChannelPanel, GridLinesEveryTickStepInsideThePanel) {
  // 500 Hz, ticks every 100 ms from the first sample: every 50 units, the edges left out.
  settings.xTickCount = 10;
  settings.yTickCount = 3;
  CanvasImage canvas;
  panel().paintGrid(&canvas.painter);
  const QColor grid = settings.gridPen.color();
  for (int k = 1; k < 10; ++k)
    EXPECT_TRUE(canvas.around(-250 + 50 * k, 100, grid, 0)) << k;
  EXPECT_FALSE(canvas.around(-250 + 25, 100, grid, 0));
  EXPECT_FALSE(canvas.around(-250 + 75, 100, grid, 0));
  // Horizontal lines at -10 + 10 k: k = 1, 2 inside (y = -250 + k * 500 / 3).
  EXPECT_TRUE(canvas.rowHas(-250 + 500.0 / 3.0, grid));
  // The rectangle around the panel.
  EXPECT_TRUE(canvas.around(-250, 0, grid));
}

TEST_F(ChannelPanel, TickCountsAboveOneHundredAreRefused) {
  for (const auto& [count, drawn] : {std::pair{100, true}, {101, false}}) {
    settings.xTickCount = count;
    settings.xTickStep = 2.0; // one unit apart
    CanvasImage grid;
    panel().paintGrid(&grid.painter);
    CanvasImage ticks;
    panel().paintXTicks(&ticks.painter);
    grid.end();
    ticks.end();
    EXPECT_EQ(grid.around(-250 + 50, 0, settings.gridPen.color(), 0), drawn) << count;
    EXPECT_EQ(ticks.around(-250 + 50, -250 + 5, settings.tickPen.color(), 0), drawn) << count;
  }
}

TEST_F(ChannelPanel, XTicksFollowTheZeroLineWithThePolarity) {
  settings.xTickLocation = 1;
  settings.xTickCount = 10;
  const double third = 500.0 / 3.0;
  for (const bool mirrored : {false, true}) {
    settings.polarity = mirrored;
    CanvasImage canvas;
    panel().paintXTicks(&canvas.painter);
    const double zero = mirrored ? 250 - third : -250 + third;
    // Ticks rise 12 units (500 / 40) from the zero line.
    EXPECT_TRUE(canvas.around(-200, zero + 6, settings.tickPen.color())) << mirrored;
    EXPECT_FALSE(canvas.around(-200, -250 + 6, settings.tickPen.color(), 0)) << mirrored;
  }
}

TEST_F(ChannelPanel, IntervalAreasTakeTheManagersBrushesInOrder) {
  QVornaDockWidgets::QVornaIntervalManager manager;
  settings.intervalManager = &manager;
  const QList<QColor> colours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                 QColor(255, 255, 0)};
  for (const QColor& c : colours)
    manager.IntervalColorVec->append(QBrush(c));
  settings.visibleIntervals = {{0, 50}, {100, 150}, {200, 250}, {300, 350}, {400, 450}};
  QVornaEEGViewAxes axes;
  axes.configure(settings.setup(QVornaEEGViewAxes::Channel));
  axes.resetIntervalRects();
  axes.updateGeometry();

  CanvasImage canvas;
  axes.paintIntervals(&canvas.painter);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(canvas.at(-250 + 100 * i + 25, 0), colours[i]) << i;
  EXPECT_EQ(canvas.at(-250 + 425, 0), QColor(Qt::white)); // the fifth has no brush

  // A baseline that ends before it starts suppresses intervals and the baseline area.
  settings.baselineEnd = 0;
  CanvasImage none;
  axes.paintIntervals(&none.painter);
  axes.paintBaselineArea(&none.painter);
  EXPECT_EQ(none.at(-250 + 25, 0), QColor(Qt::white));
}

TEST_F(ChannelPanel, ChannelGroupColoursFillGroupedPanels) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaChannelGrouper grouper;
  settings.mainWindow = window.get();
  settings.channelGrouper = &grouper;
  window->setActionCheck(QStringLiteral("2dChannelGroups"), true, false);
  QVornaEEGViewAxes axes = panel();
  axes.inGroup = true;

  struct Case {
    int groups;
    int index;
    QColor expected;
  };
  const QColor groupTwo(10, 200, 30);
  for (const Case& c :
       {Case{4, 1, groupTwo}, Case{4, 7, QColor(Qt::white)}, Case{0, 0, QColor(Qt::white)}}) {
    grouper.groupBrushes->clear();
    for (int g = 0; g < c.groups; ++g)
      grouper.groupBrushes->append(QBrush(g == 1 ? groupTwo : QColor(90, 90, 90)));
    axes.groupIndex = c.index;
    CanvasImage canvas;
    axes.paintBackground(&canvas.painter);
    EXPECT_EQ(canvas.at(0, 0), c.expected) << c.groups << " " << c.index;
  }
}

// Stacked panels overlap; their backgrounds filled as a batch must leave the picture each
// panel's own fill leaves, through a scale that puts the edges between pixels.
TEST_F(ChannelPanel, BackgroundsOfOverlappingPanelsLeaveThePicturePanelByPanelFillsLeave) {
  struct Case {
    const char* name;
    QColor first;  // brush of the even panels
    QColor second; // brush of the odd panels
    bool antialiased;
  };
  const QColor grey(236, 236, 236);
  const QColor seeThrough(200, 30, 30, 120);
  for (const Case& c :
       {Case{"opaque", grey, grey, false}, Case{"translucent", seeThrough, seeThrough, false},
        Case{"two brushes", grey, QColor(10, 200, 30), false},
        Case{"antialiased", grey, grey, true}}) {
    QBrush even(c.first);
    QBrush odd(c.second);
    std::vector<QVornaEEGViewAxes> panels;
    for (int k = 0; k < 6; ++k) {
      panels.push_back(panel(QVornaEEGViewAxes::Channel, k));
      panels.back().backgroundBrush = k % 2 ? &odd : &even;
      // 90.3 high, one every 37.7: each overlaps the next two.
      panels.back().plotRect = QRectF(-201.4, -240.2 + 37.7 * k, 377.9, 90.3);
    }
    panels[3].plotRect.translate(0.0, 300.0); // apart from the rest
    const auto picture = [&](bool batched) {
      QImage image(317, 229, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
      painter.setWindow(-250, 250, 500, -500);
      if (batched) {
        QVornaMainWindow::QVornaEEGViewBackgrounds backgrounds(&painter);
        for (QVornaEEGViewAxes& a : panels)
          backgrounds.add(a);
      } else {
        for (QVornaEEGViewAxes& a : panels)
          a.paintBackground(&painter);
      }
      return image;
    };
    const QImage one = picture(false);
    EXPECT_EQ(picture(true), one) << c.name;
    EXPECT_NE(one.pixelColor(150, 150), QColor(Qt::white)) << c.name;
  }
}

TEST_F(ChannelPanel, ArrowHeadsSitOnTheAxisTheTickLocationsName) {
  settings.yArrowType = 3;
  settings.yTickLocation = 1; // at the trigger
  settings.triggerPoint = 201;
  settings.xArrowType = 2;
  settings.xTickLocation = 0;
  CanvasImage canvas;
  QVornaEEGViewAxes axes = panel();
  axes.paintYAxisArrows(&canvas.painter);
  axes.paintXAxisArrows(&canvas.painter);
  const QColor fill = settings.arrowBrush.color();
  EXPECT_TRUE(canvas.around(-50, 250 - 4, fill));  // up, on the trigger's vertical
  EXPECT_TRUE(canvas.around(-50, -250 + 4, fill)); // down
  EXPECT_TRUE(canvas.around(250 - 4, -250, fill)); // right end of the bottom axis
  EXPECT_FALSE(canvas.around(-250 + 4, -250, fill));
}

// Texts are checked in SVG output, where each drawn string appears as it was written.
TEST_F(ChannelPanel, ChannelNameIsNumberedFromOneAndTrimmed) {
  settings.channelNames.assign(12, vornaIo::vornaString(std::string("X")));
  settings.channelNames[11] = vornaIo::vornaString(std::string(" Cz "));
  settings.channelNames[4] = vornaIo::vornaString(std::string("\tFz  "));
  for (const auto& [index, text] : {std::pair{11, "12: Cz"}, {4, "5: Fz"}}) {
    vornaTest::SvgCanvas svg;
    panel(QVornaEEGViewAxes::Channel, index).paintChannelName(&svg.painter);
    EXPECT_TRUE(svg.text().contains(QLatin1String(text))) << text;
  }
  // Stacked: the name's rectangle is kept for the view's hit tests, where the list has room.
  auto window = vornaTest::mainWindow();
  settings.mainWindow = window.get();
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  for (const int rects : {12, 3}) {
    settings.channelLabelRects = QList<QRectF>(rects, QRectF());
    vornaTest::SvgCanvas stacked;
    panel(QVornaEEGViewAxes::Channel, 11).paintChannelName(&stacked.painter);
    EXPECT_TRUE(stacked.text().contains(QLatin1String("12: Cz"))) << rects;
    EXPECT_EQ(settings.channelLabelRects.size(), rects);
    if (rects == 12) {
      EXPECT_FALSE(settings.channelLabelRects[11].isNull());
    }
  }
  settings.mainWindow = nullptr;
  // A channel index past the name list draws nothing.
  vornaTest::SvgCanvas svg;
  panel(QVornaEEGViewAxes::Channel, 12).paintChannelName(&svg.painter);
  EXPECT_FALSE(svg.text().contains(QLatin1String("13:")));
}

TEST_F(ChannelPanel, TickLabelsUseSixSignificantDigits) {
  settings.xTickCount = 1;
  settings.xTickStep = 100.0;
  // The canvas 1:1, y up, its origin at the picture's centre.
  const auto onCanvas = [](vornaTest::SvgCanvas& svg) {
    svg.painter.setWindow(-300, 300, 600, -600);
    return &svg.painter;
  };
  for (const auto& [first, text] : {std::pair{250.5, "250.5"}, {1e6, "1e+06"}}) {
    settings.xTickFirstValue = first;
    vornaTest::SvgCanvas svg;
    panel().paintTickLabelsAtTicks(onCanvas(svg), QFont(), true, false);
    EXPECT_TRUE(svg.text().contains(QLatin1String(text))) << text;
  }
  settings.yTickFirstValue = -10;
  settings.yTickRange = 30;
  settings.yTickCount = 3;
  vornaTest::SvgCanvas svg;
  panel().paintTickLabelsAtTicks(onCanvas(svg), QFont(), false, true);
  const QString out = svg.text();
  for (const char* label : {">-10<", ">0<", ">10<", ">20<"})
    EXPECT_TRUE(out.contains(QLatin1String(label))) << label;
}

// Each tick's time is one text, whole to the millisecond (never split into seconds and a
// fraction over two lines): rounded to the millisecond first, so the seconds never read one less
// than the time.
TEST_F(ChannelPanel, TimeStripWritesClockTimes) {
  settings.xTickCount = 0;
  struct Case {
    double ms;
    const char* text;
  };
  for (const Case& c : {
           Case{75250, "1:15.250"},
           Case{3725000, "1:02:05.000"},
           Case{0, "0.000"},
           Case{600, "0.600"},
           Case{1000, "1.000"},
           Case{999.9996, "1.000"}, // rounded to the millisecond first
           Case{59600, "59.600"},
           Case{119600, "1:59.600"},
           Case{60000 - 1e-7, "1:00.000"}, // a tick value summed up in steps
           Case{3599600, "59:59.600"},
           Case{3659600, "1:00:59.600"},
           Case{-300, "-0.300"},
           Case{-30000, "-30.000"},
           Case{-30500, "-30.500"},
           Case{-59600, "-59.600"},
           Case{-90000, "-1:30.000"},
       }) {
    SCOPED_TRACE(c.ms);
    settings.xTickFirstValue = c.ms;
    settings.paintRecord.clear();
    vornaTest::SvgCanvas svg;
    panel(QVornaEEGViewAxes::TimeStrip).paintXTickLabels(&svg.painter);
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    EXPECT_EQ(settings.paintRecord.texts[0].text, QString::fromLatin1(c.text));
  }
}

TEST_F(ChannelPanel, TrialLabelsNeedOneRectanglePerTrial) {
  settings.trialMode = true;
  settings.trialCount = 2;
  settings.dataSets.first()->trialIndices = {4, 9};
  for (const auto& [rects, drawn] : {std::pair{2, true}, {3, false}}) {
    settings.trialLabelRects = QList<QRectF>(rects, QRectF());
    vornaTest::SvgCanvas svg;
    panel(QVornaEEGViewAxes::TimeStrip).paintXTickLabels(&svg.painter);
    const QString out = svg.text();
    EXPECT_EQ(out.contains(QLatin1String("Trial 5")), drawn) << rects;
    EXPECT_EQ(out.contains(QLatin1String("Trial 10")), drawn) << rects;
    EXPECT_EQ(!settings.trialLabelRects[0].isNull(), drawn) << rects;
  }
}

TEST_F(ChannelPanel, CursorValuesKeepTheirRowsAndSkipShortTraces) {
  auto window = vornaTest::mainWindow();
  settings.mainWindow = window.get();
  settings.addDataSet(1, 501);
  settings.addDataSet(1, 501);
  window->dataSetCount = 3;
  QPen pens[3] = {QPen(Qt::red), QPen(Qt::green), QPen(Qt::blue)};
  for (QPen& p : pens)
    navigator->dataSetPens.append(&p);
  // The value shown is the sample the curve draws under the cursor line: entry cursor - 1.
  settings.timeStart = 51;
  settings.cursorPoint = 101;
  settings.dataSets[0]->dataTraces[0]->DataCalc(100) = 1.25;
  settings.dataSets[1]->dataTraces[0]->DataCalc.zeros(50); // ends before the cursor
  settings.dataSets[2]->dataTraces[0]->DataCalc(100) = 3.5;
  vornaTest::SvgCanvas svg;
  panel().paintCursorValues(&svg.painter);
  navigator->dataSetPens.clear();
  const QString out = svg.text();
  EXPECT_TRUE(out.contains(QLatin1String(">1.25<")));
  EXPECT_TRUE(out.contains(QLatin1String(">3.5<")));
  EXPECT_FALSE(out.contains(QLatin1String(">0<")));
}

TEST_F(ChannelPanel, TrialCountsNeedAPenPerDataSet) {
  settings.addDataSet(1, 501);
  settings.addDataSet(1, 501);
  QPen pens[2] = {QPen(Qt::red), QPen(Qt::green)};
  for (QPen& p : pens)
    navigator->dataSetPens.append(&p);
  const double counts[3] = {41, 42, 43};
  for (int k = 0; k < 3; ++k) {
    settings.dataSets[k]->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
    settings.dataSets[k]->drimsHeader->HeaderVector1 = {counts[k], 7.0};
  }
  vornaTest::SvgCanvas svg;
  panel().paintTrialCounts(&svg.painter);
  navigator->dataSetPens.clear();
  const QString out = svg.text();
  EXPECT_TRUE(out.contains(QLatin1String(">41<")));
  EXPECT_TRUE(out.contains(QLatin1String(">42<")));
  EXPECT_FALSE(out.contains(QLatin1String(">43<")));
}

// A white image with a painter whose window has y pointing down, as the text layers have it:
// canvas units 1:1, the origin at the image centre.
struct TextImage {
  explicit TextImage(int side = 600) : image(side, side, QImage::Format_ARGB32_Premultiplied) {
    image.fill(Qt::white);
    painter.begin(&image);
    painter.setWindow(-side / 2, -side / 2, side, side);
  }
  QImage image;
  QPainter painter;
};

bool within(const QRectF& inner, const QRectF& outer) {
  return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// A time-strip tick's text lies in its label box whatever the font's size, ending 3 label
// heights under the strip. Measured with the font actually drawn.
TEST_F(ChannelPanel, TimeStripTextsLieInTheirBoxes) {
  settings.xTickCount = 0;
  settings.xTickFirstValue = 100.0; // "0.100"
  const double h = settings.tickLabelHeight;
  for (const int pixels : {10, 60, 160}) {
    SCOPED_TRACE(pixels);
    settings.tickLabelFont.setPixelSize(pixels);
    settings.paintRecord.clear();
    TextImage out;
    QVornaEEGViewAxes strip = panel(QVornaEEGViewAxes::TimeStrip);
    strip.paintXTickLabels(&out.painter);
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    const auto& label = settings.paintRecord.texts[0];
    EXPECT_EQ(label.text, QStringLiteral("0.100"));
    EXPECT_TRUE(within(label.bounds, label.box));
    // The text ends 3 label heights under the strip (y down, origin at row 300).
    const double B = strip.plotRect.top();
    EXPECT_NEAR(label.box.bottom(), 300.0 - B + 3.0 * h, 1e-9);
  }
}

// A tick at either end of the time strip gets its text whole inside the strip's span, beside
// the tick, instead of half past the view's edge (the last second's "1.000" was cut at the
// right).
TEST_F(ChannelPanel, TimeStripLabelsAtTheEndsStayInsideTheStrip) {
  settings.xTickCount = 1;
  settings.xTickOffset = 0.0;
  settings.xTickStep = 1000.0; // ticks at the left and right edges: 0 s and 1 s
  settings.xTickFirstValue = 0.0;
  settings.tickLabelFont.setPixelSize(40);
  settings.paintRecord.clear();
  TextImage out;
  QVornaEEGViewAxes strip = panel(QVornaEEGViewAxes::TimeStrip);
  strip.paintXTickLabels(&out.painter);
  ASSERT_EQ(settings.paintRecord.texts.size(), 2);
  const double left = 300.0 + strip.plotRect.left();
  const double right = 300.0 + strip.plotRect.right();
  for (const auto& t : settings.paintRecord.texts) {
    SCOPED_TRACE(t.text.toStdString());
    EXPECT_GE(t.bounds.left(), left - 0.5);
    EXPECT_LE(t.bounds.right(), right + 0.5);
    EXPECT_TRUE(within(t.bounds, t.box));
  }
  // Texts of ticks inside stay centred on them.
  settings.xTickOffset = -500.0; // one tick in the middle
  settings.xTickCount = 0;
  settings.paintRecord.clear();
  TextImage middle;
  panel(QVornaEEGViewAxes::TimeStrip).paintXTickLabels(&middle.painter);
  ASSERT_EQ(settings.paintRecord.texts.size(), 1);
  const double centre = 300.0 + strip.plotRect.center().x();
  for (const auto& t : settings.paintRecord.texts)
    EXPECT_NEAR(t.box.center().x(), centre, 1.0) << t.text.toStdString();
}

// A time-strip tick hangs a quarter of the strip from its top edge without running through the
// text of its label, on a strip of the view's own proportions (250 units, texts scaled by 10):
// small texts keep their place, a text reaching up into the tick hangs lower. Measured with the
// font drawn.
TEST_F(ChannelPanel, TimeStripTicksKeepClearOfTheTexts) {
  settings.panelHeight = 250;
  settings.textScale = 10.0f;
  settings.xTickCount = 0;
  settings.xTickOffset = -100.0;    // the one tick 50 units right of the left edge
  settings.xTickFirstValue = 500.0; // "0.500"
  const double h = settings.tickLabelHeight;
  for (const int pixels : {3, 15, 27, 40}) {
    SCOPED_TRACE(pixels);
    settings.tickLabelFont.setPixelSize(pixels);
    settings.paintRecord.clear();
    QVornaEEGViewAxes strip = panel(QVornaEEGViewAxes::TimeStrip);
    const double B = strip.plotRect.top();
    const double T = strip.plotRect.bottom();
    const double x = strip.plotRect.left() + 50.0;
    CanvasImage ticks;
    strip.paintXTicks(&ticks.painter);
    ticks.end();
    double lowest = T + 1.0; // lowest canvas y of the tick's pixels
    for (double y = B; y <= T; y += 1.0)
      if (ticks.around(x, y, settings.framePen.color(), 0))
        lowest = std::min(lowest, y);
    ASSERT_LE(lowest, T) << "no tick";
    EXPECT_NEAR(T - lowest, 250.0 / 4.0, 1.5);
    TextImage out;
    out.painter.scale(10.0, 10.0);
    strip.paintXTickLabels(&out.painter);
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    // Boxes in canvas y (up): the text image's row r is canvas y 300 - r.
    const auto up = [](const QRectF& r) { return std::pair{300.0 - r.bottom(), 300.0 - r.top()}; };
    const auto& label = settings.paintRecord.texts[0];
    const auto [low, high] = up(label.box);
    EXPECT_EQ(label.text, QStringLiteral("0.500"));
    EXPECT_TRUE(within(label.bounds, label.box));
    EXPECT_LT(high, lowest) << "the tick runs through the text";
    if (pixels == 3) { // small texts keep their place
      EXPECT_NEAR(low, B - 3.0 * h, 1e-9);
    }
  }
}

// A stacked channel name is never written below 7 points: one too long for the room is cut to as
// much of the sensor's label as fits, marked so; one whose row is too low is left out, unless the
// view gives it the rows its size needs (stackedNameRowSpan), and then stands inside them.
TEST_F(ChannelPanel, StackedNameTooSmallToReadIsCutOrSpansMoreRows) {
  auto window = vornaTest::mainWindow();
  settings.mainWindow = window.get();
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  settings.widgetWidth = 10000; // one canvas unit per pixel: the name ends at L - 10
  settings.channelLabelRects = QList<QRectF>(12, QRectF());
  TextImage probe;
  const double smallest = 7.0 * probe.image.logicalDpiY() / 72.0; // pixels
  const QVornaEEGViewAxes probed = panel(QVornaEEGViewAxes::Channel, 11);
  const int span = probed.stackedNameRowSpan(&probe.painter, 6.0);
  // The rows a line of the smallest size needs, no more (a line is higher than its font's size
  // and at most twice it).
  EXPECT_GE(span * 6.0, smallest);
  EXPECT_LT((span - 1) * 6.0, 2.0 * smallest);
  EXPECT_EQ(probed.stackedNameRowSpan(&probe.painter, 40.0), 1);
  struct Dense {
    const char* name;
    double row;
    int span;
    const char* drawn; // how the text starts; null: nothing drawn
  };
  for (const Dense& dense :
       {Dense{"Ergo-Left-Outer-Reference", 40.0, 1, "Ergo"}, Dense{"Cz", 6.0, 1, nullptr},
        Dense{"Cz", 6.0, span, "12: Cz"}, Dense{"Cz", 6.0, 0, nullptr}}) {
    SCOPED_TRACE(dense.name);
    SCOPED_TRACE(dense.span);
    settings.channelNames.assign(12, vornaIo::vornaString(std::string(dense.name)));
    settings.labelFont.setPixelSize(40);
    settings.paintRecord.clear();
    settings.channelLabelRects[11] = QRectF(1, 1, 1, 1);
    TextImage out;
    QVornaEEGViewAxes name = panel(QVornaEEGViewAxes::Channel, 11);
    name.nameRowHeight = dense.row;
    name.nameRowSpan = dense.span;
    name.paintChannelName(&out.painter);
    if (!dense.drawn) {
      EXPECT_TRUE(settings.paintRecord.texts.isEmpty());
      EXPECT_TRUE(settings.channelLabelRects[11].isNull()) << "a name left out is not hit";
      continue;
    }
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    const auto& t = settings.paintRecord.texts.front();
    EXPECT_TRUE(t.text.startsWith(QLatin1String(dense.drawn))) << t.text.toStdString();
    if (std::strlen(dense.name) > 10) {
      EXPECT_TRUE(t.text.endsWith(QChar(0x2026))) << t.text.toStdString();
      EXPECT_LT(t.text.size(), qsizetype(std::strlen(dense.name)));
    }
    EXPECT_FALSE(settings.channelLabelRects[11].isNull());
    EXPECT_TRUE(within(t.bounds, t.box));
    EXPECT_LE(t.bounds.height(), dense.span * dense.row + 0.5);
    // At the smallest size at least, in the painter's pixels here.
    const QFontMetricsF metrics(t.font, &out.image);
    EXPECT_GE(t.font.pixelSize() * t.bounds.height() / metrics.height(), 0.95 * smallest);
  }
  settings.mainWindow = nullptr;
}

TEST_F(ChannelPanel, StackedNameFitsItsRowInsideTheView) {
  settings.channelNames.assign(12, vornaIo::vornaString(std::string("Cz")));
  auto window = vornaTest::mainWindow();
  settings.mainWindow = window.get();
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  settings.widgetWidth = 10000; // one canvas unit per pixel: the name ends at L - 10
  settings.channelLabelRects = QList<QRectF>(12, QRectF());
  for (const auto& [pixels, row] : {std::pair{12, 40.0}, {40, 40.0}, {40, 16.0}}) {
    SCOPED_TRACE(pixels);
    SCOPED_TRACE(row);
    settings.labelFont.setPixelSize(pixels);
    settings.paintRecord.clear();
    TextImage out;
    QVornaEEGViewAxes name = panel(QVornaEEGViewAxes::Channel, 11);
    name.nameRowHeight = row;
    name.paintChannelName(&out.painter);
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    const auto& t = settings.paintRecord.texts.front();
    EXPECT_EQ(t.text, QStringLiteral("12: Cz"));
    EXPECT_TRUE(within(t.bounds, t.box));
    EXPECT_TRUE(within(t.bounds, QRectF(out.image.rect())));
    EXPECT_LE(t.bounds.height(), row + 0.5);
    EXPECT_LE(t.bounds.right(), 300.0 + name.plotRect.left() - 10.0 + 0.5);
    // The font it was drawn in fits the box.
    out.painter.setFont(t.font);
    const QSizeF need = out.painter.boundingRect(QRectF(), Qt::TextSingleLine, t.text).size();
    EXPECT_LE(need.width(), t.box.width() + 0.5);
    EXPECT_LE(need.height(), t.box.height() + 0.5);
    EXPECT_GE(QFontInfo(t.font).pointSizeF(), 7.0 - 1e-6);
    // The view's hit tests read the same rectangle, in the text layer's units.
    EXPECT_EQ(settings.channelLabelRects[11].translated(300.0, 300.0), t.bounds);
  }
  settings.mainWindow = nullptr;
}

// The global-power name is drawn into a box that clips: the box is as wide as the name.
TEST_F(ChannelPanel, GlobalPowerNameIsNotCut) {
  settings.channelNames = {vornaIo::vornaString(std::string("Global Power"))};
  settings.channelLabelWidth = 14; // a box of 56 units by the label width alone
  for (const int pixels : {8, 20, 40}) {
    SCOPED_TRACE(pixels);
    settings.labelFont.setPixelSize(pixels);
    settings.paintRecord.clear();
    TextImage out;
    panel(QVornaEEGViewAxes::GlobalPower, -1).paintGlobalPowerName(&out.painter);
    ASSERT_EQ(settings.paintRecord.texts.size(), 1);
    const auto& t = settings.paintRecord.texts.front();
    EXPECT_TRUE(t.clipped);
    EXPECT_TRUE(within(t.bounds, t.box)) << t.bounds.width() << " in " << t.box.width();
    EXPECT_GE(t.box.width(), 56.0);
  }
}

} // namespace
