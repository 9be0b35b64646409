// What the EEG view prepares for its panels: the interval staircases, the wavelet colour images
// and the overlap test of the panel size search.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "drawntexts.h"
#include "eegpanelfixture.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"
#include <QtGui/QPaintEngine>
#include <QtWidgets/QRadioButton>

#include <cmath>
#include <limits>

namespace {

using QVornaMainWindow::QVornaEEGViewAxes;
using vornaTest::EegPanelSettings;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A paint device that keeps the polylines and lines drawn on it, in the painter's coordinates.
class RecordingEngine : public QPaintEngine {
public:
  // AllFeatures tells the painter that this engine copes with transforms, pens and brushes by
  // itself, so nothing is emulated and the coordinates arrive as the drawing code gave them.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // The painter passes its state on before a drawing call, flagged with what has changed. The pen
  // is copied only under its own flag, so it ends as the last pen that came with a drawing.
  void updateState(const QPaintEngineState& changed) override {
    if (changed.state() & QPaintEngine::DirtyPen)
      pen = changed.pen();
  }
  // Pure virtual in QPaintEngine, so it has to exist; the pixmaps are dropped because no test here
  // looks at them.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Filled shapes are ignored and open polylines are kept. The points are copied, since the array
  // belongs to the caller and is only good during the call.
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode == PolylineMode)
      polylines.append(QPolygonF(QList<QPointF>(points, points + count)));
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i)
      segments.append(lines[i]);
  }
  Type type() const override { return QPaintEngine::User; }
  QList<QPolygonF> polylines;
  QList<QLineF> segments;
  QPen pen;
};

class RecordingDevice : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    return vornaTest::recordingDeviceMetric(m, 1000, 1000, 1000);
  }
  // Mutable because paintEngine() is const in Qt and still has to hand out an engine that records.
  mutable RecordingEngine engine;
};

// A channel panel of the shared fixture (L = -250 ... R = 250, bottom -250, samples 1 .. 501 at
// one canvas unit each, amplitudes -10 .. 20) with a level column and a step pen.
struct StepPanel : ::testing::Test {
  void SetUp() override {
    vornaTest::application();
    settings.navigator = &navigator;
    settings.intervalManager = &intervals;
    // The navigator's list takes the address of the fixture's own pen, so the list has to be
    // emptied again in TearDown.
    navigator.dataSetDarkPens.append(&stepPen);
    settings.addDataSet(1, 501);
  }
  // Members are destroyed in reverse order, stepPen before navigator. Clearing the list keeps the
  // navigator from being destroyed while it still points to a pen that is gone.
  void TearDown() override { navigator.dataSetDarkPens.clear(); }
  // The staircase of levels for `count` fixed intervals of `length` samples from sample `start`.
  QList<QPolygonF> fixedSteps(const arma::vec& levels, int start, int length, int count,
                              int type = QVornaEEGViewAxes::Channel) {
    // The levels go to the trace and to the global power alike, so that the same helper serves
    // both panel types and the caller chooses by `type` alone.
    settings.dataSets[0]->dataTraces[0]->ViewMat = levels;
    settings.dataSets[0]->globalPowerView = levels;
    settings.stepStart = start;
    settings.stepLength = length;
    settings.stepCount = count;
    QVornaEEGViewAxes axes = settings.panel(type, 0);
    RecordingDevice device;
    QPainter painter(&device);
    axes.paintSteps(&painter);
    painter.end();
    return device.engine.polylines;
  }
  // The amplitudes -10 to 20 are 30 units spread over 500 canvas units from the bottom at -250. A
  // level of 2 is 12 units up: -250 + 12 * 500 / 30 = -50.
  static double yOf(double v) { return -250 + (v + 10) * 500.0 / 30.0; }

  // The application first: the dock members below are widgets.
  QApplication& app = vornaTest::application();
  EegPanelSettings settings;
  QVornaDockWidgets::QVornaNavigator navigator;
  QVornaDockWidgets::QVornaIntervalManager intervals;
  QPen stepPen{QColor(10, 181, 11), 0};
};

// Sample s lies at x = s - 251. In the first case the intervals start at samples -99, 101, 301 and
// 501, which is x = -350, -150, 50 and 250. The first start is pulled in to -250, and the last
// interval shrinks to two equal points at 250.
TEST_F(StepPanel, FixedIntervalsMakeAStaircaseCutAtThePanelEdges) {
  struct Case {
    const char* what;
    arma::vec levels;
    int start, length, count;
    bool mirrored;
    QPolygonF expected;
  };
  const double y1 = yOf(1), y2 = yOf(2), y3 = yOf(3), y4 = yOf(4);
  // Each interval with a level adds its start and its end at that height. A NaN interval adds just
  // its end, at the height before it. With four intervals and two levels the closing point is at
  // sample 1 + 4 * 100 = 401, x = 150. Mirroring turns a height above the bottom into the same
  // distance below the top, so y becomes -y here.
  const std::vector<Case> cases = {
      {"starts left of the panel, last interval starts at its right edge",
       {1, 2, 3, 4},
       -99,
       200,
       4,
       false,
       QPolygonF({{-250, y1},
                  {-150, y1},
                  {-150, y2},
                  {50, y2},
                  {50, y3},
                  {250, y3},
                  {250, y4},
                  {250, y4}})},
      {"a NaN level is bridged at the previous height",
       {1, kNaN, 3},
       1,
       100,
       3,
       false,
       QPolygonF({{-250, y1}, {-150, y1}, {-50, y1}, {-50, y3}, {50, y3}})},
      {"more intervals than levels: the last level runs to the intervals' end",
       {1, 2},
       1,
       100,
       4,
       false,
       QPolygonF({{-250, y1}, {-150, y1}, {-150, y2}, {-50, y2}, {150, y2}})},
      {"polarity mirrors the levels within the panel",
       {1},
       1,
       100,
       1,
       true,
       QPolygonF({{-250, 250 - (y1 + 250)}, {-150, 250 - (y1 + 250)}})},
  };
  for (const Case& k : cases) {
    settings.polarity = k.mirrored;
    const QList<QPolygonF> lines = fixedSteps(k.levels, k.start, k.length, k.count);
    // These are fatal checks because the loop below indexes the recorded points and would run past
    // the end of a shorter line.
    ASSERT_EQ(lines.size(), 1) << k.what;
    ASSERT_EQ(lines[0].size(), k.expected.size()) << k.what;
    for (qsizetype i = 0; i < k.expected.size(); ++i) {
      EXPECT_NEAR(lines[0][i].x(), k.expected[i].x(), 1e-3) << k.what << " point " << i;
      EXPECT_NEAR(lines[0][i].y(), k.expected[i].y(), 1e-3) << k.what << " point " << i;
    }
  }
}

// Level 3 is measured from MinAmpGP = 0, so it lies 50 units above the bottom at y = -200. With
// the channel minimum of -10 it would be at about -33, and mirrored it would be at 200, so both
// mix-ups show.
TEST_F(StepPanel, GlobalPowerIsNeverMirroredAndStartsAtItsOwnMinimum) {
  settings.polarity = true;
  navigator.MinAmpGP = 0.0F;
  const QList<QPolygonF> lines = fixedSteps({3}, 1, 100, 1, QVornaEEGViewAxes::GlobalPower);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines[0][0].y(), -250 + 3 * 500.0 / 30.0, 1e-3);
}

TEST_F(StepPanel, CustomIntervalsAreSegmentsInsideThePanel) {
  intervals.customLengthRadio->setChecked(true);
  // In sample numbers: the first interval covers the whole panel and is cut at both edges, the
  // second ends before sample 1, and the third runs from x = -150 to x = -50.
  intervals.DefIntervals = {{-100, 1000}, {-300, -50}, {101, 201}};
  settings.dataSets[0]->dataTraces[0]->ViewMat = {2, 5, 7};
  settings.stepCount = 3;
  settings.stepLength = 1;
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel, 0);
  RecordingDevice device;
  QPainter painter(&device);
  axes.paintSteps(&painter);
  painter.end();
  const QList<QLineF>& s = device.engine.segments;
  ASSERT_EQ(s.size(), 2) << "the interval before the window draws nothing";
  const auto near = [](const QLineF& a, const QLineF& b) {
    return (a.p1() - b.p1()).manhattanLength() < 1e-3 && (a.p2() - b.p2()).manhattanLength() < 1e-3;
  };
  EXPECT_TRUE(near(s[0], QLineF(-250, yOf(2), 250, yOf(2))));
  // The skipped interval still uses up its level: the third interval is drawn at 7, not at 5.
  EXPECT_TRUE(near(s[1], QLineF(-150, yOf(7), -50, yOf(7))));
  EXPECT_EQ(device.engine.pen.color(), QColor(10, 181, 11));
}

// Three separate reasons to draw nothing: a step count of zero, a panel type without staircases,
// and an empty vector of levels. No polyline may reach the engine at all, not even an empty one.
TEST_F(StepPanel, NothingWithoutIntervalsOrForOtherPanels) {
  EXPECT_TRUE(fixedSteps({1, 2}, 1, 100, 0).isEmpty());
  EXPECT_TRUE(fixedSteps({1, 2}, 1, 100, 2, QVornaEEGViewAxes::TimeStrip).isEmpty());
  EXPECT_TRUE(fixedSteps({}, 1, 100, 2).isEmpty());
}

TEST(WaveletImage, JetTableMatchesOctave) {
  // The included file supplies the rows of this initialiser. With fewer than 1000 rows it would
  // still compile, the rest being zeros, and would show up only as mismatches below.
  static const double reference[1000][3] = {
#include "jet_reference.inc"
  };
  for (int k = 0; k < 1000; ++k) {
    const std::array<float, 3> c = QVornaMainWindow::waveletJetColour(k);
    for (int j = 0; j < 3; ++j)
      ASSERT_NEAR(c[size_t(j)], reference[k][j], 1e-6) << "entry " << k << " component " << j;
  }
}

struct WaveletPanel : ::testing::Test {
  void SetUp() override {
    vornaTest::application();
    settings.navigator = &navigator;
    // The time window gives the image its four columns and the frequency window its two rows, one
    // for each matrix below.
    settings.timeStart = 0;
    settings.timeEnd = 4;
    settings.frequencyMin = 0.0F;
    settings.frequencyMax = 2.0F;
    settings.amplitudeMin = 0.0F;
    settings.amplitudeMax = 10.0F;
    vornaData::vornaDataSet& ds = settings.addDataSet(1, 4);
    // The second frequency step holds only two samples.
    ds.waveletMats = {arma::mat{{0.0, 10.0, 5.0, 20.0}}, arma::mat{{-5.0, 2.5}}};
  }
  QImage render() {
    QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::ChannelWavelet, 0);
    axes.renderWaveletImage();
    // A non-fatal check, because googletest's fatal ones need a function that returns void. Every
    // render also confirms that pixmap and image are present or absent together.
    EXPECT_EQ(axes.pixmap.isNull(), axes.image.isNull());
    return axes.image;
  }
  // Components are cut to whole numbers, not rounded: 0.5 becomes 127, since 0.5 * 255 = 127.5.
  static QRgb entry(int k) {
    const std::array<float, 3> c = QVornaMainWindow::waveletJetColour(k);
    return qRgb(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255));
  }
  QApplication& app = vornaTest::application();
  EegPanelSettings settings;
  QVornaDockWidgets::QVornaNavigator navigator;
};

// The range is 0 to 10, so 5 lies halfway and gives entry 500, and 2.5 gives entry 250. The values
// 20 and -5 are held at the ends of the table. Pixels without a sample need an alpha of 0, so the
// image format must have an alpha channel.
TEST_F(WaveletPanel, ValuesGoThroughTheTableAndShortColumnsStayTransparent) {
  const QImage image = render();
  ASSERT_EQ(image.size(), QSize(4, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 128)) << "the minimum: entry 0";
  EXPECT_EQ(image.pixel(1, 0), qRgb(127, 0, 0)) << "the maximum: entry 999";
  EXPECT_EQ(image.pixel(2, 0), entry(500));
  EXPECT_EQ(image.pixel(3, 0), entry(999)) << "above the range";
  EXPECT_EQ(image.pixel(0, 1), entry(0)) << "below the range";
  EXPECT_EQ(image.pixel(1, 1), entry(250));
  EXPECT_EQ(qAlpha(image.pixel(2, 1)), 0);
  EXPECT_EQ(qAlpha(image.pixel(3, 1)), 0);
}

TEST_F(WaveletPanel, FlatRangeGivesTheFirstEntryAndAnEmptyWindowNoImage) {
  // Scaling by maximum minus minimum would divide by zero here. Even the sample of 20, far above
  // 3, has to get entry 0.
  settings.amplitudeMin = settings.amplitudeMax = 3.0F;
  const QImage flat = render();
  ASSERT_EQ(flat.size(), QSize(4, 2));
  EXPECT_EQ(flat.pixel(3, 0), entry(0));
  settings.timeEnd = settings.timeStart;
  EXPECT_TRUE(render().isNull());
}

class PanelOverlap : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
    auto* ds = new vornaData::vornaDataSet;
    for (int c = 0; c < 2; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 100.0;
      trace->Data = arma::regspace(0, 99); // a range for the amplitude limits
      ds->dataTraces.push_back(trace);
    }
    // The average matrix is built from the traces just added, so this has to come before the
    // baseline is copied from it.
    ds->updateAvgMat();
    ds->baselineMat = ds->avgMat;
    window->doc->dataSets.append(ds);
    window->dataSetCount = 1;
    window->setActionCheck(QStringLiteral("AxesArrTiled"), true, false);
    window->eegView->setupAfterAnalysis(0, QString(), false, true, false);
    window->navigator->AdjustAmpBoth(0);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_F(PanelOverlap, TouchingPanelsDoNotOverlapAndTheSizeIsRestored) {
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  // Centres 1000 canvas units apart: panels 1000 wide touch.
  view.panelCentres[0] = QPointF(-0.05, 0.0);
  view.panelCentres[1] = QPointF(0.05, 0.0);
  // Sizes that differ from the ones tried below, so that a search which leaves its trial size
  // behind is noticed.
  view.panelWidth = 321;
  view.panelHeight = 123;
  EXPECT_FALSE(view.panelsOverlapAt(1000, 300));
  // Both centres have the same height, so the width alone decides: at 1002 the panels reach 2
  // units into each other.
  EXPECT_TRUE(view.panelsOverlapAt(1002, 300));
  EXPECT_EQ(view.panelWidth, 321);
  EXPECT_EQ(view.panelHeight, 123);
  // One panel cannot overlap.
  view.channelAxes.removeLast();
  // Both centres are still in the list, so the result shows that the panels are counted by
  // channelAxes and not by panelCentres.
  EXPECT_FALSE(view.panelsOverlapAt(5000, 5000));
}

} // namespace
