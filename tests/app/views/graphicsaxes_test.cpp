// Scene axes of the graphics view: tick labels, signal and y labels, hide flags, the amplitude
// range over the visible window (a constant trace at its level), and the curve paths built segment
// by segment.
#include "graphicsscene.h"

#include <QtWidgets/QGraphicsLineItem>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsTextItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using QVornaPlot::QVornaGraphicsAxes;
using QVornaPlot::QVornaGraphicsAxesSettings;
using QVornaPlot::QVornaGraphicsScales;
using vornaTest::GraphicsSceneFixture;
using vornaTest::TraceSpec;

namespace {

// Compares unequal to everything, itself included, so the tests look for the gaps it leaves in a
// curve and don't compare against it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sine, whatever the name suggests: 0.37 rad per sample gives a period of about 17 samples,
// starting at exactly 0 and staying within ±scale. At the 100 samples per second used with it,
// 1000 samples reach from 0 to 9.99 s.
arma::vec ramp(int n, double scale = 1.0) {
  arma::vec v(static_cast<arma::uword>(n));
  for (int i = 0; i < n; ++i)
    v[size_t(i)] = std::sin(0.37 * i) * scale;
  return v;
}

// Tallies of path elements. Qt replaces a move that directly follows another move and drops a line
// to the current position, so the tallies can be lower than the number of calls made on the path.
struct PathCounts {
  int moves = 0;
  int lines = 0;
};

PathCounts counts(const QPainterPath& path) {
  PathCounts c;
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto type = path.elementAt(i).type;
    // The comparison adds 0 or 1, and elements of other types, such as curves, count for neither
    // field.
    c.moves += type == QPainterPath::MoveToElement;
    c.lines += type == QPainterPath::LineToElement;
  }
  return c;
}

// A detached axes on a plot of 1000 x 1000 scene units showing 0..10 s and amplitudes 0..10: one
// second and one amplitude unit are 100 scene units, amplitude 0 lies at y = 1000.
struct SegmentAxes : ::testing::Test {
  // The values are set by hand, so the derived ones must agree with the limits and with plotRect:
  // a span of 10 over 1000 scene units is 0.01 per unit, for time and amplitude alike. Changing
  // one of them alone would invalidate the expected coordinates below. Markers are off here, and
  // the test that counts them turns them on itself.
  void SetUp() override {
    vornaTest::application();
    settings.signalIndex = 0;
    settings.plotRect = QRectF(0, 0, 1000, 1000);
    settings.yMin = 0;
    settings.yMax = 10;
    settings.amplitudeSpan = 10;
    settings.amplitudePerUnit = 0.01;
    settings.hideMarkers = 1;
    scales.tMin = 0;
    scales.tMax = 10;
    scales.timeSpan = 10;
    scales.timePerUnit = 0.01;
  }
  // The declaration order matters: settings takes the address of scales, and axes that of
  // settings. Members are initialised in this order and destroyed in reverse, so each pointer's
  // target outlives its holder.
  QVornaGraphicsScales scales;
  QVornaGraphicsAxesSettings settings{&scales, nullptr};
  QVornaGraphicsAxes axes{&settings, nullptr, nullptr, nullptr, nullptr};
  // In seconds and amplitudes, not scene units. With amplitude growing along y, the rectangle's
  // top() is the low amplitude 0 and its bottom() the high amplitude 10, the reverse of how the
  // plot looks on screen.
  const QRectF clip{0, 0, 10, 10};
};

// Points go in as data and come out in scene units: (2, 2) becomes (200, 1000 - 200) = (200, 800).
// The segment from (1, 9) to (2, 11) passes amplitude 10 at 1.5 s, so its line ends at (150, 0).
// The corner case enters through the left edge at amplitude 8.33 and leaves above at 0.5 s, which
// gives (50, 0). Entering and leaving each cost a move, while an undecimated inside segment
// continues from where the path stands.
TEST_F(SegmentAxes, SampledSegmentsAreClippedToTheWindow) {
  struct Case {
    const char* what;
    QPointF p1, p2;
    bool decimating;
    int moves, lines; // after the path's initial move and line
    // In scene units, unlike p1 and p2; not looked at when no line is expected.
    QPointF lastLine;
  };
  const Case cases[] = {
      {"inside", {1, 1}, {2, 2}, false, 0, 1, {200, 800}},
      {"inside, decimated stroke", {1, 1}, {2, 2}, true, 1, 1, {200, 800}},
      {"entering from below", {1, -1}, {2, 1}, false, 1, 1, {200, 900}},
      {"leaving above", {1, 9}, {2, 11}, false, 1, 1, {150, 0}},
      {"crossing from below to above", {1, -5}, {2, 15}, false, 2, 1, {175, 0}},
      {"cutting the top-left corner", {-1, 5}, {2, 15}, false, 2, 1, {50, 0}},
      {"beside the window", {11, -5}, {12, 15}, false, 0, 0, {}},
      {"below the window", {1, -5}, {2, -1}, false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPainterPath path(QPointF(-1, -1));
    path.lineTo(-2, -2); // so that a first move is not merged into the path's start
    QPainterPath markers;
    axes.addSampledSegment(path, c.p1, c.p2, clip, 2, markers, 1.0, c.decimating, false, 0);
    const PathCounts n = counts(path);
    // Subtracts the move and the line the path was started with; the next expectation does the
    // same for lines.
    EXPECT_EQ(n.moves - 1, c.moves);
    EXPECT_EQ(n.lines - 1, c.lines);
    // Searches backwards because a segment that leaves the window ends with a move, so the last
    // element need not be a line.
    for (int i = path.elementCount() - 1; c.lines > 0 && i >= 0; --i)
      if (path.elementAt(i).type == QPainterPath::LineToElement) {
        EXPECT_NEAR(path.elementAt(i).x, c.lastLine.x(), 1e-9);
        EXPECT_NEAR(path.elementAt(i).y, c.lastLine.y(), 1e-9);
        break;
      }
  }
}

// The path starts on the baseline at (0, 1000). The segment crosses amplitude 0 at 1.5 s, so one
// line runs to the crossing and a second to (200, 900). A move in between would split the outline
// into subpaths, which are filled separately.
TEST_F(SegmentAxes, FilledCurvesJoinInsteadOfStartingAfresh) {
  QPainterPath path(QPointF(0, 1000));
  QPainterPath markers;
  axes.addSampledSegment(path, {1, -1}, {2, 1}, clip, 2, markers, 1.0, false, true, 0);
  EXPECT_EQ(counts(path).moves, 1) << "an entering segment of a filled curve is joined";
  EXPECT_EQ(counts(path).lines, 2);
}

// A diamond takes five elements, a move and four lines. The inside case has both ends in the
// window yet expects five and not ten: a segment marks its first point, so that a chain of
// segments doesn't mark shared points twice. A NaN coordinate suppresses both line and marker.
TEST_F(SegmentAxes, XYSegmentsDrawOnlyInsideAndMarkBelowTheLimit) {
  settings.hideMarkers = 0;
  settings.markerShape = 6;
  struct Case {
    QPointF p1, p2;
    int lines, markerElements;
  };
  const Case cases[] = {
      {{1, 1}, {2, 2}, 1, 5},   // inside: a line and a diamond
      {{1, -1}, {2, 1}, 1, 0},  // entering: no marker
      {{1, 9}, {2, 11}, 1, 5},  // leaving: clipped, marker at the inside point
      {{1, -5}, {2, -1}, 0, 0}, // outside
      {{1, kNaN}, {2, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    QPainterPath path(QPointF(0, 0));
    QPainterPath markers;
    axes.addXYSegment(path, c.p1, c.p2, clip, 2, markers, 1.0, true, 10);
    EXPECT_EQ(counts(path).lines, c.lines) << c.p1.x() << "," << c.p1.y();
    EXPECT_EQ(markers.elementCount(), c.markerElements) << c.p1.x() << "," << c.p1.y();
  }
  QPainterPath path;
  QPainterPath markers;
  // The limit itself is excluded: 10 samples against a limit of 10 draw no markers, while the 2
  // samples in the cases above do.
  axes.addXYSegment(path, {1, 1}, {2, 2}, clip, 10, markers, 1.0, true, 10);
  EXPECT_TRUE(markers.isEmpty()) << "as many samples as the limit: no markers";
}

// The answers number the edges of clip in its own coordinates: 0 for y = 0, 1 for y = 10, 2 for x
// = 10 and 3 for x = 0. The point (20, -30) lies beyond two edges; the line from (5, 5) meets y =
// 0 at x = 7.14, before it reaches x = 10, hence 0.
TEST_F(SegmentAxes, IntersectionEdgeAnswersForEveryOutsidePoint) {
  const QPointF in(5, 5);
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {5, -3}), 0);
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {5, 13}), 1);
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {12, 6}), 2);
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {-2, 4}), 3);
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {20, -30}), 0);
  // A caller's point that is not outside at all: an answer, not a stop.
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {6, 2}), 0);
  // Extending the line from (5, 5) through (6, 8) meets y = 10 at x = 6.67, so the edge ahead is
  // 1. In the same way (6, 2) leads to edge 0.
  EXPECT_EQ(QVornaPlot::intersectionEdge(clip, in, {6, 8}), 1);
}

// Format 0 is a clock that adds minutes and hours when they are reached: 3725 s is 1 h, 2 min and
// 5 s. Formats 1 to 3 show plain seconds, minutes and hours, so 75.5 / 60 gives 1.258; an unknown
// format gives an empty text. Truncation keeps 59.9999 from showing as 60.000, but 1.2 - 1 is
// slightly below 0.2 in a double, so a bare truncation of the fraction would print 199
// milliseconds.
TEST(GraphicsAxesLabels, TimeLabelsInTheFourFormats) {
  struct Case {
    double t;
    int format;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "00.000"},
      {75.5, 0, "01:15.500"},
      {3725, 0, "01:02:05.000"},
      {-0.5, 0, "-00.500"},
      {-75.5, 0, "-01:15.500"},
      {75.5, 1, "75.500"},
      {75.5, 2, "1.258"},
      {75.5, 3, "0.021"},
      {75.5, 7, ""},
      // Milliseconds are truncated, but not below what a tick time sums to in floating point.
      {1.2, 0, "01.200"},
      {-1.2, 0, "-01.200"},
      {1.2345, 0, "01.234"},
      {59.9999, 0, "59.999"},
      {0.2 + 0.1 * 10, 0, "01.200"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVornaGraphicsAxes::timeLabel(c.t, c.format), QLatin1String(c.text))
        << c.t << " format " << c.format;
}

TEST(GraphicsAxesLabels, SignalAndYLabelsShowNameAndUnit) {
  GraphicsSceneFixture f;
  // The angle brackets and the ampersand must come through literally; read as markup, "<1>" would
  // vanish from the plain text.
  TraceSpec spec{QStringLiteral("R<1> & co"), QStringLiteral("µV"), 100, ramp(1000)};
  f.addTrace(spec);
  f.view->buildScene();
  QVornaGraphicsAxes& axes = f.axes(0);
  ASSERT_TRUE(axes.signalLabel);
  EXPECT_EQ(axes.signalLabel->toPlainText(), QStringLiteral("R<1> & co"));
  ASSERT_TRUE(axes.yLabel);
  EXPECT_EQ(axes.yLabel->toPlainText(), QStringLiteral("µV"));

  vornaData::vornaDataTrace& trace = f.trace(0);
  trace.SpectrumFrequencies = arma::linspace(0, 50, 51);
  trace.SpectrumAmplitude = arma::linspace(1, 2, 51);
  // Switches to spectrum display. Ticks and amplitude range are recomputed before updateAll draws
  // with them. The spectrum runs from 1 to 2, and a margin of a tenth of that extent gives the
  // upper limit 2.1 checked below.
  axes.setTimeDomain(0);
  f.scales().updateTicks();
  f.settings(0).updateAmplitudeRange();
  axes.updateAll();
  EXPECT_EQ(axes.signalLabel->toPlainText(), QStringLiteral("fft( R<1> & co )"));
  EXPECT_TRUE(axes.curveItems[0]->isVisible());
  EXPECT_NEAR(f.settings(0).yMax, 2.1, 1e-9);
}

// A name too long for its axes even shrunk to the smallest legible size shows its start with an
// ellipsis, and the whole text is the label's tip; a short name shows whole, without a tip.
TEST(GraphicsAxesLabels, ALongNameIsShortenedWithItsWholeTextInTheTip) {
  GraphicsSceneFixture f;
  const QString longName =
      QStringLiteral("Electrocardiogram lead II of subject 12, session 3, ").repeated(6);
  f.addTrace({longName, QStringLiteral("mV"), 100, ramp(1000)});
  f.addTrace({QStringLiteral("ECG"), QStringLiteral("mV"), 100, ramp(1000)});
  f.view->buildScene();
  // Takes the text expected around the name, so it serves both displays. It fetches the label anew
  // on each call, and a failed ASSERT leaves just this lambda, not the test.
  const auto expectShortened = [&](const QString& before, const QString& after) {
    const QGraphicsTextItem* label = f.axes(0).signalLabel;
    ASSERT_TRUE(label && label->isVisible());
    const QString shown = label->toPlainText();
    ASSERT_TRUE(shown.startsWith(before) && shown.endsWith(QChar(0x2026) + after))
        << shown.toStdString();
    // The extra 1 is the ellipsis, a single character. With "fft( " and " )" around it, a shown
    // text of 30 characters leaves 30 - 5 - 2 - 1 = 22 from the name.
    const QString start = shown.mid(before.size(), shown.size() - before.size() - after.size() - 1);
    EXPECT_FALSE(start.isEmpty());
    EXPECT_TRUE(longName.startsWith(start)) << shown.toStdString();
    EXPECT_EQ(label->toolTip(), before + longName + after);
    // Within the axes' height, at no less than the smallest legible size.
    const QRectF axes = f.settings(0).axesRect;
    // Mapping to the parent applies the label's rotation and scaling, so the height is the one it
    // really occupies.
    const QRectF drawn = label->mapRectToParent(QVornaPlot::drawnTextRect(label));
    EXPECT_LE(drawn.height(), axes.height() + 1e-6);
    // Removes the scene's zoom from the transform: the factor is 1 when m22 equals half the scene
    // units per pixel, and shrinking the label lowers it from there.
    const double scale = label->transform().m22() / (0.5 * f.axes(0).unitsPerPixelY);
    EXPECT_GE(scale, QVornaPlot::kSmallestLabelScale - 1e-3);
  };
  expectShortened(QString(), QString());
  const QGraphicsTextItem* whole = f.axes(1).signalLabel;
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->toPlainText(), QStringLiteral("ECG"));
  EXPECT_TRUE(whole->toolTip().isEmpty());

  // In spectrum display the name is shortened inside its fft( ).
  vornaData::vornaDataTrace& trace = f.trace(0);
  trace.SpectrumFrequencies = arma::linspace(0, 50, 51);
  trace.SpectrumAmplitude = arma::linspace(1, 2, 51);
  f.axes(0).setTimeDomain(0);
  f.scales().updateTicks();
  f.settings(0).updateAmplitudeRange();
  f.axes(0).updateAll();
  expectShortened(QStringLiteral("fft( "), QStringLiteral(" )"));
}

TEST(GraphicsAxesLabels, HideFlagsActAtTheNextFullUpdate) {
  GraphicsSceneFixture f;
  f.addTrace({QStringLiteral("ECG"), QStringLiteral("mV"), 100, ramp(1000)});
  f.view->buildScene();
  QVornaGraphicsAxes& axes = f.axes(0);
  auto shownGridLines = [&] {
    return std::count_if(axes.gridLines.begin(), axes.gridLines.end(),
                         [](const QGraphicsLineItem* line) { return line->isVisible(); });
  };
  // Guards the comparisons below: with no lines visible to begin with, the later count of 0 would
  // prove nothing.
  ASSERT_GT(shownGridLines(), 4);
  const auto shown = shownGridLines();
  // The setters just record the wish; the scene stays as it was until updateAll applies it.
  axes.setHideGrid(1);
  axes.setHideSignalLabel(1);
  EXPECT_EQ(shownGridLines(), shown);
  EXPECT_TRUE(axes.signalLabel->isVisible());
  axes.updateAll();
  EXPECT_EQ(shownGridLines(), 0);
  EXPECT_FALSE(axes.signalLabel->isVisible());
  EXPECT_EQ(axes.gridLines.size(), 40) << "hidden items are kept";
}

TEST(GraphicsAxesLabels, TimeTicksOfTheFreshWindow) {
  GraphicsSceneFixture f;
  f.addTrace({QStringLiteral("ECG"), QStringLiteral("mV"), 100, ramp(1000)});
  f.view->buildScene();
  QVornaGraphicsAxes* ruler = f.view->timeAxes;
  ASSERT_TRUE(ruler);
  QStringList shown;
  // Hidden labels are skipped, since items stay in the list while not in use.
  for (const auto* label : ruler->xTickLabels)
    if (label->isVisible())
      shown << label->toPlainText();
  EXPECT_EQ(shown,
            (QStringList{"00.000", "01.000", "02.000", "03.000", "04.000", "05.000", "06.000"}));
  // Changes the format of the existing labels without a further update call here: "01.000" becomes
  // "1.000".
  f.view->OnSeconds();
  EXPECT_EQ(ruler->xTickLabels[1]->toPlainText(), QStringLiteral("1.000"));
}

// Each reference row holds a window and its minimum and maximum. The amplitude grows with time, so
// different windows have different extremes. Every 17th sample is NaN, the first one included,
// which would defeat a search that starts from the first sample, because comparisons with NaN are
// false.
TEST(GraphicsAmplitudeRange, WindowExtremesMatchTheReference) {
  struct Ref {
    double t0, t1, mn, mx;
  };
  const Ref refs[] = {
#include "windowextremes_reference.inc"
  };
  GraphicsSceneFixture f;
  arma::vec x(1000);
  for (int i = 0; i < 1000; ++i)
    x[size_t(i)] = i % 17 == 0 ? kNaN : std::sin(0.37 * i) * (1 + 0.01 * i);
  f.addTrace({QStringLiteral("x"), QString(), 100, x});
  f.view->buildScene();
  for (const Ref& r : refs) {
    f.setWindow(r.t0, r.t1);
    double mx = 0.0;
    // The minimum is returned and the maximum written through the argument.
    const double mn = f.settings(0).windowExtremes(mx);
    EXPECT_NEAR(mn, r.mn, 1e-12 * std::fabs(r.mn)) << r.t0 << ".." << r.t1;
    EXPECT_NEAR(mx, r.mx, 1e-12 * std::fabs(r.mx)) << r.t0 << ".." << r.t1;
    // The displayed range adds a tenth of the extent on both sides: extremes of -2 and 3 would
    // give -2.5 to 3.5.
    const double margin = (r.mx - r.mn) * 0.1;
    EXPECT_NEAR(f.settings(0).yMin, r.mn - margin, 1e-9);
    EXPECT_NEAR(f.settings(0).yMax, r.mx + margin, 1e-9);
  }
}

// At 100 samples per second the level 0.5 covers 6 to 7.99 s and the level 2.0 covers 8 to 9.99 s,
// so each window set below sees one level alone. The first level lies within the range left by the
// sine, the second above it.
TEST(GraphicsAmplitudeRange, FlatOrEmptyWindowsKeepTheLastRange) {
  GraphicsSceneFixture f;
  arma::vec x = ramp(1000);
  x.subvec(600, 799).fill(0.5);
  x.subvec(800, 999).fill(2.0);
  f.addTrace({QStringLiteral("x"), QString(), 100, x});
  // Samples with their own times, all before 5 s.
  f.addTrace(
      {QStringLiteral("t"), QString(), 100, ramp(50), true, 0, arma::linspace(0.0, 4.9, 50)});
  f.view->buildScene();
  const double yMin0 = f.settings(0).yMin;
  const double yMax0 = f.settings(0).yMax;
  const double yMax1 = f.settings(1).yMax;
  ASSERT_TRUE(std::isfinite(yMax1));
  f.setWindow(6.5, 7.5);
  EXPECT_EQ(f.settings(0).yMin, yMin0) << "a constant window inside the range keeps it";
  EXPECT_EQ(f.settings(0).yMax, yMax0) << "a constant window inside the range keeps it";
  EXPECT_TRUE(std::isfinite(f.settings(1).yMin));
  EXPECT_EQ(f.settings(1).yMax, yMax1) << "every time before the window keeps the range";
  // A constant window outside the last range is shown at its level.
  f.setWindow(8.5, 9.5);
  EXPECT_LT(f.settings(0).yMin, 2.0);
  EXPECT_GT(f.settings(0).yMax, 2.0);

  // A range typed into the properties dock survives the update.
  QVornaGraphicsAxesSettings& s = f.settings(0);
  s.manualRange = 1;
  s.yMin = -50;
  s.yMax = 50;
  // The limits stay, but the ticks are still derived from them: a span of 100 gets steps of 20.
  s.updateAmplitudeRange();
  EXPECT_EQ(s.yMin, -50);
  EXPECT_EQ(s.yMax, 50);
  EXPECT_EQ(s.yTickStep, 20);
}

TEST(GraphicsAmplitudeRange, AConstantTraceIsShownAtItsLevel) {
  // A recorded channel without variation (a sensor held at one value): the range holds its level
  // strictly inside, on the fresh scene and in a later window, whatever the level.
  const double levels[] = {3.39508, -2.5, 1.0e6, 0.0};
  for (const double level : levels) {
    SCOPED_TRACE(level);
    // A new scene per level, so that no range is carried over from the previous one.
    GraphicsSceneFixture f;
    f.addTrace({QStringLiteral("EDA"), QStringLiteral("muS"), 16, arma::vec(991).fill(level)});
    f.view->buildScene();
    // The pair of zeros stands for the fresh window, which is left as built. The 991 samples at 16
    // per second last about 61.9 s, so 20 to 30 s lies within the data.
    for (const auto& [from, to] : {std::pair{0.0, 0.0}, std::pair{20.0, 30.0}}) {
      if (to > from)
        f.setWindow(from, to);
      const QVornaGraphicsAxesSettings& s = f.settings(0);
      EXPECT_LT(s.yMin, level) << from << ".." << to;
      EXPECT_GT(s.yMax, level) << from << ".." << to;
    }
  }
}

// Uses the same switch as the label tests but leaves the spectrum unset. The curve drawn in the
// time display must be emptied as well as hidden, so that no stale path remains.
TEST(GraphicsAmplitudeRange, SpectrumDisplayWithoutSpectrumShowsNoCurve) {
  GraphicsSceneFixture f;
  f.addTrace({QStringLiteral("x"), QString(), 100, ramp(1000)});
  f.view->buildScene();
  QVornaGraphicsAxes& axes = f.axes(0);
  EXPECT_NO_THROW({
    axes.setTimeDomain(0);
    f.scales().updateTicks();
    f.settings(0).updateAmplitudeRange();
    axes.updateAll();
  });
  EXPECT_FALSE(axes.curveItems[0]->isVisible());
  EXPECT_TRUE(axes.curveItems[0]->path().isEmpty());
}

struct GraphicsCurves : ::testing::Test {
  // A curve 10 pixels wide, so that a window's sample count is its samples per pixel times 10.
  void build(const arma::vec& samples, bool filled = false) {
    f.addTrace({QStringLiteral("x"), QString(), 100, samples});
    f.trace(0).DrawFromAxis = filled;
    f.trace(0).MaxMarkers = 0;
    f.view->buildScene();
    // Set after the scene is built, and used when setWindow redraws the curve; call curve() to get
    // a path drawn at this width.
    f.settings(0).plotPixelRect.setWidth(10);
  }
  QPainterPath curve(double t0, double t1) {
    f.setWindow(t0, t1);
    return f.axes(0).curveItems[0]->path();
  }
  GraphicsSceneFixture f;
};

// Pins the switch to decimation: 20 samples per pixel are still joined one by one, 21 are not.
// Samples 0 to 199 give 199 visible segments, and the second move follows the one that leaves the
// window. Samples 0 to 209 fall into 21 buckets with one stroke each.
TEST_F(GraphicsCurves, TwentySamplesPerPixelAreDrawnOneByOne) {
  build(ramp(1000));
  // Windows of 200 and 210 samples: 20 and 21 per pixel.
  // Sample by sample: 200 segments, of which the last leaves the window exactly at its first
  // sample (a line of no length, which the path drops).
  const PathCounts plain = counts(curve(0, 1.99));
  EXPECT_EQ(plain.lines, 199);
  EXPECT_EQ(plain.moves, 2);
  const PathCounts decimated = counts(curve(0, 2.09));
  EXPECT_EQ(decimated.lines, 21) << "buckets of 10 samples";
  EXPECT_GE(decimated.moves, 21) << "each bucket its own stroke";
}

// The single NaN at 50 removes two segments, 49 to 50 and 50 to 51. The second window begins at
// sample 150, so buckets start at 300, 310, 320 and 330 and the NaN run fills exactly four;
// another start would leave some of them partly filled.
TEST_F(GraphicsCurves, NaNSamplesLeaveGaps) {
  arma::vec x = ramp(1000);
  x[50] = kNaN;
  x.subvec(300, 339).fill(kNaN);
  build(x);
  // The start, the resumption after the NaN and the move past the window's end.
  const PathCounts plain = counts(curve(0, 1.99));
  EXPECT_EQ(plain.moves, 3);
  EXPECT_EQ(plain.lines, 199 - 2);
  // 210 samples in buckets of 10 with four all-NaN buckets (300..339): they draw nothing.
  const PathCounts decimated = counts(curve(1.5, 3.59));
  EXPECT_EQ(decimated.lines, 21 - 4);
  const QPainterPath path = f.axes(0).curveItems[0]->path();
  const QRectF plot = f.settings(0).plotRect;
  auto at = [](double y, double edge) { return std::fabs(y - edge) < 1e-6; };
  // Looks for a stroke from one plot edge to the other, which is what an empty bucket would leave
  // if its unset extremes were clipped to the plot and drawn.
  for (int i = 1; i < path.elementCount(); ++i) {
    const double y0 = path.elementAt(i - 1).y;
    const double y1 = path.elementAt(i).y;
    EXPECT_FALSE((at(y0, plot.bottom()) && at(y1, plot.top())) ||
                 (at(y0, plot.top()) && at(y1, plot.bottom())))
        << "no full-height stroke at element " << i;
  }
}

// With offset 5 the values stay between 4 and 6, so amplitude 0 lies below the range and the fill
// closes along the bottom; -5 mirrors this at the top. The outline must end at the left edge on
// that baseline. At 1000 pixels for about 100 samples the curve is not decimated.
TEST_F(GraphicsCurves, FilledCurvesCloseAlongTheBaselineByItsSign) {
  struct Case {
    double offset;
    const char* where;
  };
  for (const Case& c : {Case{5, "bottom"}, Case{-5, "top"}, Case{0, "zero"}}) {
    SCOPED_TRACE(c.where);
    GraphicsSceneFixture local;
    local.addTrace({QStringLiteral("x"), QString(), 100, ramp(1000) + c.offset});
    local.trace(0).DrawFromAxis = true;
    local.view->buildScene();
    local.settings(0).plotPixelRect.setWidth(1000);
    local.setWindow(0, 1);
    const QVornaGraphicsAxesSettings& s = local.settings(0);
    const QRectF r = s.plotRect;
    // The scene height of amplitude 0. As an example, a bottom of 1000, yMin of -1.2 and 0.0024
    // per unit give 1000 - 500 = 500.
    double expected = r.bottom() + s.yMin / s.amplitudePerUnit;
    if (c.offset > 0)
      expected = r.bottom();
    else if (c.offset < 0)
      expected = r.top();
    const QPainterPath path = local.axes(0).curveItems[0]->path();
    const QPainterPath::Element end = path.elementAt(path.elementCount() - 1);
    EXPECT_NEAR(end.x, r.left(), 1e-6);
    EXPECT_NEAR(end.y, expected, 1e-6);
    EXPECT_EQ(local.axes(0).curveItems[0]->brush().style(), Qt::SolidPattern);
  }
}

TEST_F(GraphicsCurves, SurplusOverlayItemsAreEmptiedAndHidden) {
  f.addTrace({QStringLiteral("a"), QString(), 100, ramp(1000)});
  f.addTrace({QStringLiteral("b"), QString(), 100, ramp(1000, 2)});
  f.addTrace({QStringLiteral("c"), QString(), 100, ramp(1000, 3)});
  f.trace(0).OverlayTraces = {1, 2};
  f.view->buildScene();
  QVornaGraphicsAxes& axes = f.axes(0);
  // One item for the trace itself and one for each of its two overlays, in that order.
  ASSERT_EQ(axes.curveItems.size(), 3);
  EXPECT_TRUE(axes.curveItems[2]->isVisible());
  EXPECT_EQ(axes.curveItems[1]->pen().color(), QColor(QStringLiteral("steelblue")));
  f.trace(0).OverlayTraces = {};
  axes.refreshCurves();
  EXPECT_TRUE(axes.curveItems[0]->isVisible());
  // The items remain in the list for reuse, so these indices stay valid after the overlays are
  // gone; an emptied path keeps an old curve from showing up again.
  for (int i : {1, 2}) {
    EXPECT_FALSE(axes.curveItems[i]->isVisible());
    EXPECT_TRUE(axes.curveItems[i]->path().isEmpty());
  }
}

} // namespace
