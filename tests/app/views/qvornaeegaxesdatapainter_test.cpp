// EEG view data painter: curves across NaN gaps, artefact copies, trials side by side, the
// artefact raster, and decimation on raster devices against every-sample drawing.
#include "views/qvornaeegaxesdatapainter.h"

#include "eegpanelfixture.h"
#include "shell/names.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QPicture>
#include <QtGui/QPixmap>

#include <cmath>
#include <limits>
#include <random>

using QVornaMainWindow::QVornaEEGAxesDataPainter;
using QVornaMainWindow::QVornaEEGViewAxes;
using vornaTest::CanvasImage;
using vornaTest::EegPanelSettings;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A channel panel (L = -250, B = -250, 500 x 500, amplitudes -10 .. 20) with one pen per data set.
struct DataPanel : ::testing::Test {
  void SetUp() override {
    vornaTest::application();
    navigator = std::make_unique<QVornaDockWidgets::QVornaNavigator>();
    settings.navigator = navigator.get();
  }
  void TearDown() override { navigator->dataSetPens.clear(); }
  vornaData::vornaDataTrace& addChannel(int samples, const QColor& colour) {
    pens.push_back(std::make_unique<QPen>(colour, 0));
    navigator->dataSetPens.append(pens.back().get());
    return *settings.addDataSet(1, samples).dataTraces[0];
  }
  // y of amplitude v on the panel.
  static double yOf(double v) { return -250 + (v + 10) * 500.0 / 30.0; }

  EegPanelSettings settings;
  std::unique_ptr<QVornaDockWidgets::QVornaNavigator> navigator;
  std::vector<std::unique_ptr<QPen>> pens;
};

TEST_F(DataPanel, CurvesJoinAcrossNaNSamples) {
  vornaData::vornaDataTrace& trace = addChannel(501, Qt::red);
  trace.DataCalc.fill(5.0);
  trace.DataCalc.subvec(240, 260).fill(kNaN);
  CanvasImage canvas;
  settings.panel(QVornaEEGViewAxes::Channel).paintData(&canvas.painter, 0, -1);
  for (double x : {-240.0, 0.0, 240.0})
    EXPECT_TRUE(canvas.around(x, yOf(5.0), Qt::red)) << x;
}

// A degenerate layout (a NaN or zero time scale, as an arrangement without sensor positions can
// leave) must end the paint: the dense column walk once counted through the whole int range.
TEST_F(DataPanel, DegenerateTimeScalesEndThePaint) {
  vornaData::vornaDataTrace& trace = addChannel(100000, Qt::red);
  trace.DataCalc.fill(5.0);
  for (float scale :
       {std::numeric_limits<float>::quiet_NaN(), 0.0f, std::numeric_limits<float>::infinity()}) {
    QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
    axes.xScale = scale;
    CanvasImage canvas;
    axes.paintData(&canvas.painter, 0, -1);
    SUCCEED() << scale;
  }
}

TEST_F(DataPanel, PolarityMirrorsTheCurveAndKeepsTheScale) {
  addChannel(501, Qt::red); // zeros
  settings.polarity = true;
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  const float scale = axes.yScale;
  CanvasImage canvas;
  axes.paintData(&canvas.painter, 0, -1);
  EXPECT_TRUE(canvas.around(0, 250 - 500.0 / 3.0, Qt::red)); // a third below the top edge
  EXPECT_FALSE(canvas.around(0, yOf(0.0), Qt::red, 3));
  EXPECT_EQ(axes.yScale, scale);
}

TEST_F(DataPanel, ArtefactCopiesOnlyForFinishedErpResults) {
  vornaData::vornaDataTrace& trace = addChannel(501, Qt::red);
  trace.Excluded = 0b101; // criteria 0 and 2
  const QColor first = navigator->artefactPens[0].color();
  const QColor third = navigator->artefactPens[2].color();
  navigator->artefactPens[0].setWidth(0);
  navigator->artefactPens[2].setWidth(0);
  struct Case {
    int analysis;
    int stage;
    bool copies;
  };
  for (const Case c : {Case{QVorna::ERPERF, 5, true}, Case{QVorna::ERPERF, 4, false},
                       Case{QVorna::VIEWAVERAGE, 5, false}}) {
    CanvasImage canvas;
    settings.panel(QVornaEEGViewAxes::Channel).paintData(&canvas.painter, c.analysis, c.stage);
    // The second set bit is shifted up by a tenth of the panel height.
    EXPECT_EQ(canvas.around(0, yOf(0.0), first), c.copies) << c.analysis << " " << c.stage;
    EXPECT_EQ(canvas.around(0, yOf(0.0) + 50, third), c.copies) << c.analysis << " " << c.stage;
    EXPECT_FALSE(canvas.around(0, yOf(0.0), Qt::red, 3)); // never the plain curve
  }
  // Trials are not drawn for a channel with artefacts either.
  settings.trialMode = true;
  settings.trialCount = 1;
  trace.TrialData.assign(1, arma::Col<double>(501, arma::fill::zeros));
  CanvasImage canvas;
  settings.panel(QVornaEEGViewAxes::Channel).paintData(&canvas.painter, QVorna::VIEWAVERAGE, 0);
  EXPECT_FALSE(canvas.around(0, yOf(0.0), Qt::red, 3));
}

TEST_F(DataPanel, TrialsLieSideBySideUpToTheTrialCount) {
  vornaData::vornaDataTrace& trace = addChannel(101, Qt::red);
  settings.timeEnd = 101;
  settings.trialMode = true;
  settings.trialCount = 3;
  for (int t = 0; t < 5; ++t)
    trace.TrialData.push_back(arma::Col<double>(101, arma::fill::value(2.0 * t)));
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  ASSERT_FLOAT_EQ(axes.xScale, 500.0f / 300.0f);
  CanvasImage canvas;
  axes.paintData(&canvas.painter, 0, -1);
  // Trial t spans x from -250 + t * 500 / 3, each 100 steps wide.
  for (int t = 0; t < 3; ++t)
    EXPECT_TRUE(canvas.around(-250 + (t + 0.5) * 500.0 / 3.0, yOf(2.0 * t), Qt::red)) << t;
  for (int t = 3; t < 5; ++t)
    EXPECT_FALSE(canvas.rowHas(yOf(2.0 * t), Qt::red)) << t;
}

TEST_F(DataPanel, RasterRunsBecomeOneRectangleEach) {
  vornaData::vornaDataSet& ds = settings.addDataSet(1, 11);
  ds.markerBitCount = 1;
  ds.markerMat = arma::Mat<unsigned long long>{{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}};
  settings.timeEnd = 11; // 10 steps of 50 units
  const QColor fill(200, 0, 0);
  const QColor outline(0, 0, 200);
  settings.rasterBrushes = {QBrush(fill)};
  settings.rasterPens = {QPen(outline, 0)};
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::ArtefactStrip);

  // Cells 1-2 reach to the empty cell 3 (x -200 .. -50), cell 4 to the end of the row
  // (-50 .. 50): two rectangles meeting at x = -50, each outlined.
  CanvasImage canvas;
  axes.paintData(&canvas.painter, 0, -1);
  EXPECT_EQ(canvas.at(-250 + 25, 0), QColor(Qt::white));
  EXPECT_EQ(canvas.at(-250 + 100, 0), fill);
  EXPECT_EQ(canvas.at(-250 + 250, 0), fill);
  EXPECT_EQ(canvas.at(-250 + 325, 0), QColor(Qt::white));
  for (double x : {-200.0, -50.0, 50.0})
    EXPECT_TRUE(canvas.around(x, 0, outline)) << x;

  axes.rasterSuppressed = true;
  CanvasImage none;
  axes.paintData(&none.painter, 0, -1);
  EXPECT_EQ(none.at(-250 + 100, 0), QColor(Qt::white));
}

TEST(EegAxesDataPainter, OnlyPixelDevicesAreRaster) {
  vornaTest::application();
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  QPixmap pixmap(10, 10);
  QPicture picture;
  vornaTest::SvgCanvas svg;
  struct Case {
    QPaintDevice* device;
    bool raster;
  };
  for (const Case c : {Case{&image, true}, Case{&pixmap, true}, Case{&picture, false}}) {
    QPainter painter(c.device);
    EXPECT_EQ(QVornaEEGAxesDataPainter::isRasterDevice(&painter), c.raster) << c.device->devType();
  }
  EXPECT_FALSE(QVornaEEGAxesDataPainter::isRasterDevice(&svg.painter));
}

TEST(EegAxesDataPainter, DecimationKeepsEachColumnsFirstLowestHighestAndLast) {
  // Ten points per unit-wide column, device = logical units.
  QPolygonF curve;
  for (int i = 0; i < 40; ++i)
    curve << QPointF(i / 10.0, (i * 7) % 10);
  const QPolygonF kept = QVornaEEGAxesDataPainter::decimated(curve, QTransform());
  // Each column holds y = 0, 7, 4, 1, 8, 5, 2, 9, 6, 3: its first point is also its lowest, so
  // three points remain per column, in sample order: the first, the highest (9) and the last.
  ASSERT_EQ(kept.size(), 12);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(kept[3 * c], curve[10 * c]) << c;
    EXPECT_EQ(kept[3 * c + 1], curve[10 * c + 7]) << c;
    EXPECT_EQ(kept[3 * c + 2], curve[10 * c + 9]) << c;
  }
  // Sparse curves and rotated devices keep every point.
  QPolygonF sparse;
  for (int i = 0; i < 10; ++i)
    sparse << QPointF(i, i);
  EXPECT_EQ(QVornaEEGAxesDataPainter::decimated(sparse, QTransform()), sparse);
  EXPECT_EQ(QVornaEEGAxesDataPainter::decimated(curve, QTransform().rotate(30)), curve);
}

// Whether every non-white pixel of a has a non-white pixel of b within one pixel.
bool coveredWithinOnePixel(const QImage& a, const QImage& b) {
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) | 0xff000000u) == white)
        continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = b.valid(x + dx, y + dy) && (b.pixel(x + dx, y + dy) | 0xff000000u) != white;
      if (!near)
        return false;
    }
  return true;
}

TEST_F(DataPanel, DecimatedCurvesMatchEverySampleDrawingWithinAPixel) {
  // 20000 samples on 500 units: 40 per pixel column.
  vornaData::vornaDataTrace& trace = addChannel(20001, Qt::black);
  settings.timeEnd = 20001;
  std::mt19937 random(7);
  std::normal_distribution<double> noise(5.0, 3.0);
  for (arma::uword i = 0; i < trace.DataCalc.n_elem; ++i)
    trace.DataCalc(i) = noise(random);
  for (arma::uword i : {1000u, 7003u, 15555u})
    trace.DataCalc(i) = (i % 2) ? 19.0 : -9.0; // single-sample spikes
  trace.DataCalc.subvec(4000, 4100).fill(kNaN);
  trace.DataCalc.subvec(12000, 12001).fill(kNaN);
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);

  CanvasImage thinned;
  axes.paintData(&thinned.painter, 0, -1);
  QVornaEEGAxesDataPainter::setDecimationEnabled(false);
  CanvasImage every;
  axes.paintData(&every.painter, 0, -1);
  QVornaEEGAxesDataPainter::setDecimationEnabled(true);
  thinned.end();
  every.end();
  EXPECT_TRUE(coveredWithinOnePixel(thinned.image, every.image));
  EXPECT_TRUE(coveredWithinOnePixel(every.image, thinned.image));
}

// Within one curve layer a column run skips the rows earlier curves of its colour have set: the
// picture must be the one each curve gives drawn on its own, also where a curve of another colour
// (column runs, or a wide pen the painter strokes) went over them in between.
TEST_F(DataPanel, CurvesOfOneLayerGiveThePixelsOfCurvesDrawnAlone) {
  // Two red data sets with a blue one between them, each step on other samples.
  vornaData::vornaDataTrace& first = addChannel(20001, Qt::red);
  vornaData::vornaDataTrace& between = addChannel(20001, Qt::blue);
  vornaData::vornaDataTrace& second = addChannel(20001, Qt::red);
  settings.timeEnd = 20001;
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  struct Step {
    double firstMean, betweenMean, secondMean;
    double betweenWidth; // canvas units; 6 is stroked by the painter
  };
  const Step steps[] = {{0, 5, 2, 0},   {5, 0, 3, 0}, {2, 4, 12, 6},
                        {10, 6, -5, 6}, {4, 4, 4, 0}, {-3, 15, 0, 0}};
  const auto paint = [&](CanvasImage& canvas, bool layer) {
    if (layer)
      QVornaEEGAxesDataPainter::beginCurveLayer();
    std::mt19937 random(3);
    for (const Step& step : steps) {
      for (auto [trace, mean] : {std::pair{&first, step.firstMean},
                                 {&between, step.betweenMean},
                                 {&second, step.secondMean}}) {
        std::normal_distribution<double> noise(mean, 3.0);
        for (double& v : trace->DataCalc)
          v = noise(random);
      }
      second.DataCalc.subvec(7000, 7400).fill(kNaN); // a join across the gap is a line
      pens[1]->setWidthF(step.betweenWidth);
      axes.paintData(&canvas.painter, 0, -1);
    }
    if (layer)
      QVornaEEGAxesDataPainter::endCurveLayer();
    canvas.end();
  };
  CanvasImage alone;
  paint(alone, false);
  CanvasImage layered;
  paint(layered, true);
  EXPECT_FALSE(alone.blank());
  EXPECT_TRUE(layered.image == alone.image);
}

TEST_F(DataPanel, ThinnedCurvesMatchEverySampleForEachPenAndScale) {
  // 20000 samples on a panel 500 units wide, drawn at half size or less: 80 or more samples per
  // pixel column. Thinned curves are drawn in device pixels, every-sample ones through the
  // painter's transform.
  vornaData::vornaDataTrace& trace = addChannel(20001, Qt::black);
  settings.timeEnd = 20001;
  std::mt19937 random(5);
  std::normal_distribution<double> noise(5.0, 4.0);
  for (arma::uword i = 0; i < trace.DataCalc.n_elem; ++i)
    trace.DataCalc(i) = noise(random);
  trace.DataCalc(9000) = 19.0;
  trace.DataCalc.subvec(3000, 3500).fill(kNaN);
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
  struct Case {
    double width; // canvas units
    bool antialiased;
    int windowHeight; // the window is 1200 units wide on 600 pixels
  };
  for (const Case c : {Case{0, false, 1200}, Case{0, true, 1200}, Case{6, false, 1200},
                       Case{6, true, 1200}, Case{6, false, 2400}}) {
    pens.back()->setWidthF(c.width);
    const auto paint = [&](CanvasImage& canvas) {
      canvas.painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
      canvas.painter.setWindow(-600, c.windowHeight / 2, 1200, -c.windowHeight);
      axes.paintData(&canvas.painter, 0, -1);
      canvas.end();
    };
    CanvasImage thinned;
    paint(thinned);
    QVornaEEGAxesDataPainter::setDecimationEnabled(false);
    CanvasImage every;
    paint(every);
    QVornaEEGAxesDataPainter::setDecimationEnabled(true);
    const std::string label = std::to_string(c.width) + (c.antialiased ? " antialiased " : " ") +
                              std::to_string(c.windowHeight);
    EXPECT_FALSE(thinned.blank()) << label;
    EXPECT_TRUE(coveredWithinOnePixel(thinned.image, every.image)) << label;
    EXPECT_TRUE(coveredWithinOnePixel(every.image, thinned.image)) << label;
  }
}

TEST(EegAxesDataPainter, DrawingInDevicePixelsKeepsThePaintersStateAndClip) {
  vornaTest::application();
  CanvasImage canvas;
  canvas.painter.scale(0.5, 0.5);
  const QPen pen(QColor(0, 0, 200), 8);
  canvas.painter.setPen(pen);
  canvas.painter.setClipRect(QRectF(-200, -200, 400, 400));
  const QTransform before = canvas.painter.combinedTransform();
  // A dense zigzag from x = -500 to 500 (canvas units before the extra halving), y from -300 to
  // 300: thinned, and partly outside the clip.
  QPolygonF curve;
  for (int i = 0; i <= 10000; ++i)
    curve << QPointF(-500 + i * 0.1, (i % 2) ? 300 : -300);
  QVornaEEGAxesDataPainter::drawCurve(&canvas.painter, curve);
  EXPECT_EQ(canvas.painter.pen(), pen);
  EXPECT_EQ(canvas.painter.combinedTransform(), before);
  EXPECT_TRUE(canvas.painter.hasClipping());
  // Inside the clip (canvas -100 .. 100 after halving) the curve fills the band; outside it the
  // image stays white.
  EXPECT_TRUE(canvas.around(0, 0, QColor(0, 0, 200)));
  EXPECT_EQ(canvas.at(-150, 0), QColor(Qt::white));
  EXPECT_EQ(canvas.at(0, 140), QColor(Qt::white));
}

TEST(EegAxesDataPainter, ThinPensDrawnIntoThePixelsMatchThePainterAndKeepTheClip) {
  // A one-pixel pen on an image is drawn into the pixels directly: the same lines as the painter
  // draws to within a pixel, inside a rectangle clip only, and steps to points far off the image
  // (a clipped amplitude) cost nothing and draw only their visible part.
  vornaTest::application();
  QPolygonF curve;
  for (int i = 0; i <= 3000; ++i)
    curve << QPointF(-280 + i * 0.18, 120 * std::sin(i / 40.0) + ((i % 7) ? 0 : 30));
  curve[1500] = QPointF(curve[1500].x(), 1e9);
  curve[1501] = QPointF(curve[1501].x(), -1e9);
  for (const bool clipped : {false, true}) {
    const auto paint = [&](CanvasImage& canvas, bool direct) {
      canvas.painter.setPen(QPen(QColor(25, 25, 112), 0));
      if (clipped)
        canvas.painter.setClipRect(QRectF(-100, -100, 200, 200));
      QVornaEEGAxesDataPainter::setDecimationEnabled(direct);
      QVornaEEGAxesDataPainter::drawCurve(&canvas.painter, curve);
      QVornaEEGAxesDataPainter::setDecimationEnabled(true);
      canvas.end();
    };
    CanvasImage direct;
    paint(direct, true);
    CanvasImage painter;
    paint(painter, false);
    EXPECT_FALSE(direct.blank()) << clipped;
    EXPECT_TRUE(coveredWithinOnePixel(direct.image, painter.image)) << clipped;
    EXPECT_TRUE(coveredWithinOnePixel(painter.image, direct.image)) << clipped;
    if (clipped) {
      EXPECT_EQ(direct.at(-150, 0), QColor(Qt::white));
      EXPECT_EQ(direct.at(0, 140), QColor(Qt::white));
    }
  }
}

TEST_F(DataPanel, ShortPagesGiveTheSamePixelsFromSampleArraysAndStridedRows) {
  // About ten samples per device column, too few for the levels: a channel's samples are folded
  // straight from their array, a group row's one by one through its stride. Both must give the
  // same pixels, gaps and infinities inside a column included.
  constexpr arma::uword kSamples = 6173; // 12 or 13 per pixel column
  vornaData::vornaDataTrace& trace = addChannel(static_cast<int>(kSamples), Qt::black);
  settings.timeEnd = static_cast<int>(kSamples);
  std::mt19937 random(11);
  std::normal_distribution<double> noise(5.0, 4.0);
  for (arma::uword i = 0; i < kSamples; ++i)
    trace.DataCalc(i) = noise(random);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Mark {
    arma::uword at;
    double value;
  };
  for (const Mark m : {Mark{1203, kNaN}, Mark{1204, kNaN}, Mark{2001, kInf}, Mark{2002, -kInf},
                       Mark{2707, 18.5}, Mark{3333, -9.5}, Mark{4010, kNaN}, Mark{4015, -kInf}})
    trace.DataCalc(m.at) = m.value;
  trace.DataCalc.subvec(3000, 3030).fill(kNaN); // columns without a finite sample
  vornaData::vornaDataSet& ds = *settings.dataSets.back();
  ds.groupMat = trace.DataCalc.t();
  settings.groupIntegrationMode = 0;

  CanvasImage channel;
  settings.panel(QVornaEEGViewAxes::Channel).paintData(&channel.painter, 0, -1);
  CanvasImage group;
  settings.panel(QVornaEEGViewAxes::ChannelGroup).paintData(&group.painter, 0, -1);
  channel.end();
  group.end();
  EXPECT_FALSE(channel.blank());
  EXPECT_TRUE(channel.image == group.image);
}

TEST_F(DataPanel, SvgKeepsEveryPoint) {
  vornaData::vornaDataTrace& trace = addChannel(2001, Qt::black);
  settings.timeEnd = 2001;
  for (arma::uword i = 0; i < trace.DataCalc.n_elem; ++i)
    trace.DataCalc(i) = std::sin(i / 3.0);
  vornaTest::SvgCanvas svg;
  svg.painter.setWindow(-300, 300, 600, -600);
  settings.panel(QVornaEEGViewAxes::Channel).paintData(&svg.painter, 0, -1);
  const QString out = svg.text();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("points=\"([^\"]*)\"")).match(out);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_EQ(m.captured(1).split(u' ', Qt::SkipEmptyParts).size(), 2001);
}

} // namespace

namespace {

// At a pixel ratio of 2 (a high-density screen) the curves are drawn in the screen's pixels
// where they lie at a ratio of 1: each ink pixel of the fine picture lies within a pixel of ink
// of the coarse one, and ink is drawn along the whole panel.
struct FineDataPanel : DataPanel {
  void check(int samples) {
    vornaData::vornaDataTrace& trace = addChannel(samples, Qt::black);
    settings.timeEnd = samples;
    for (arma::uword i = 0; i < trace.DataCalc.n_elem; ++i)
      trace.DataCalc(i) = 5.0 + 8.0 * std::sin(20.0 * double(i) / samples);
    QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);
    CanvasImage coarse;
    axes.paintData(&coarse.painter, 0, -1);
    coarse.end();
    QImage fine(1200, 1200, QImage::Format_ARGB32_Premultiplied);
    fine.setDevicePixelRatio(2.0);
    fine.fill(Qt::white);
    {
      // The view's own way: window and viewport both set, the viewport in widget pixels.
      QPainter painter(&fine);
      painter.setWindow(-300, 300, 600, -600);
      painter.setViewport(0, 0, 600, 600);
      axes.paintData(&painter, 0, -1);
    }
    int ink = 0, stray = 0;
    QSet<int> columns;
    for (int y = 0; y < fine.height(); ++y)
      for (int x = 0; x < fine.width(); ++x) {
        if (fine.pixelColor(x, y) == QColor(Qt::white))
          continue;
        ++ink;
        columns.insert(x / 2);
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = coarse.image.valid(x / 2 + dx, y / 2 + dy) &&
                   coarse.image.pixelColor(x / 2 + dx, y / 2 + dy) != QColor(Qt::white);
        stray += near ? 0 : 1;
      }
    EXPECT_GT(columns.size(), 450);
    EXPECT_EQ(stray, 0) << "of " << ink;
  }
};

TEST_F(FineDataPanel, ShortPageAtAPixelRatioOfTwo) { check(201); }
TEST_F(FineDataPanel, DensePageAtAPixelRatioOfTwo) { check(20001); }

} // namespace
