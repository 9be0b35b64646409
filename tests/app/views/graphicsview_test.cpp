// The graphics view: the layout of the axes stack, the scene built from the document's traces,
// the clamp of requested time windows, the merging of navigation steps and the viewport it
// draws through.
#include "graphicsscene.h"
#include "views/qvornagraphicsunzoomcommand.h"
#include "views/qvornagraphicsviewcontainer.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QUndoStack>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using QVornaDockWidgets::QVornaUnzoomCommand;
using vornaTest::GraphicsSceneFixture;
using vornaTest::TraceSpec;

namespace {

TraceSpec ecgTrace(const QString& name, double seconds = 60, double rate = 100) {
  arma::vec x(static_cast<arma::uword>(seconds * rate));
  for (arma::uword i = 0; i < x.n_elem; ++i)
    x[i] = std::sin(0.05 * double(i));
  return {name, QStringLiteral("mV"), rate, x};
}

// With weights 1, 0 and 2 in 800 px, the margins of 41 and 40 px leave 719 px. One gap of 2.5 px
// goes off, because the zero-weight axes takes neither height nor a gap of its own. The remaining
// 716.5 px split into three shares, about 238.8 px for the first axes and 477.7 px for the last.
TEST(GraphicsViewLayout, WeightsShareTheHeightAfterOneGap) {
  GraphicsSceneFixture f(QSize(1000, 800));
  for (const char* name : {"a", "b", "c"})
    f.addTrace(ecgTrace(QLatin1String(name)));
  f.view->buildScene();
  // The settings records come into being in buildScene, which also gives them their weights. A
  // weight set by hand therefore has to come after the build, and it moves the axes once
  // layoutAxes has run again.
  f.settings(0).heightWeight = 1;
  f.settings(1).heightWeight = 0;
  f.settings(2).heightWeight = 2;
  f.view->layoutAxes();
  const QRectF a = f.settings(0).axesPixelRect;
  const QRectF b = f.settings(1).axesPixelRect;
  const QRectF c = f.settings(2).axesPixelRect;
  EXPECT_DOUBLE_EQ(f.view->axesGapPx, 2.5);
  EXPECT_NEAR(c.height(), 2 * a.height(), 1e-9);
  EXPECT_EQ(b.height(), 0.0);
  EXPECT_NEAR(b.top(), c.top(), 1e-9) << "the zero-weight axes sits where the next one starts";
  EXPECT_NEAR(c.top() - a.bottom(), 2.5, 1e-9);
  EXPECT_EQ(f.settings(1).plotRect.height(), 0.0);
}

// Two window shapes with different stretches in x and y tell a margin fixed in pixels from one
// fixed in scene units, which would agree at a single size.
TEST(GraphicsViewLayout, MarginsStayInPixelsAtAnySize) {
  for (const QSize size : {QSize(1000, 800), QSize(1600, 500)}) {
    SCOPED_TRACE(size.width());
    GraphicsSceneFixture f(size);
    f.addTrace(ecgTrace(QStringLiteral("a")));
    f.addTrace(ecgTrace(QStringLiteral("b")));
    f.view->buildScene();
    const QRectF top = f.settings(0).axesPixelRect;
    const QRectF bottom = f.settings(1).axesPixelRect;
    EXPECT_NEAR(top.top(), 41, 1e-9);
    EXPECT_NEAR(top.left(), 37, 1e-9);
    EXPECT_NEAR(size.width() - top.right(), 37, 1e-9);
    EXPECT_NEAR(size.height() - bottom.bottom(), 40, 1e-9);
    // The same margins in scene units, through the view's stretch.
    const double sx = f.view->sceneUnitsPerPixelX;
    const double sy = f.view->sceneUnitsPerPixelY;
    // The scene spans 10000 units from -5000 in both directions. At 1000 px width a pixel is 10
    // units and the left edge lies at -5000 + 370 = -4630. At 1600 px a pixel is 6.25 units and
    // the same 37 px make 231.25.
    EXPECT_NEAR(f.settings(0).axesRect.left(), -5000 + 37 * sx, 1e-6);
    EXPECT_NEAR(f.settings(0).axesRect.top(), -5000 + 41 * sy, 1e-6);
    EXPECT_NEAR(f.settings(1).axesRect.bottom(), 5000 - 40 * sy, 1e-6);
    // The time ruler is an axes record outside the per-trace list. Its bottom has to meet the
    // bottom of the last trace's axes, or the ticks would not sit under the curves.
    const QRectF ruler = f.doc.extraAxesSettings->axesPixelRect;
    EXPECT_NEAR(ruler.bottom(), size.height() - 40, 1e-9);
  }
}

// With a weight sum of zero the height per weight has nothing to be divided by. The finiteness
// checks catch an infinity or NaN, which would otherwise spread into the rectangles of the stack.
TEST(GraphicsViewLayout, NoWeightedAxesGiveNoHeights) {
  GraphicsSceneFixture f;
  f.addTrace(ecgTrace(QStringLiteral("a")));
  f.view->buildScene();
  f.settings(0).heightWeight = 0;
  f.view->layoutAxes();
  EXPECT_EQ(f.settings(0).axesRect.height(), 0.0);
  EXPECT_TRUE(std::isfinite(f.view->heightPerWeightScene));
  EXPECT_TRUE(std::isfinite(f.view->axesGapPx));
  // Updating an axes without height has to get through as well, since a plot rectangle of zero
  // height leaves no y scale to map to.
  f.axes(0).updateAll();
  // Either outcome passes: no curve item at all, or one that is there but not shown.
  EXPECT_FALSE(f.axes(0).curveItems.isEmpty() ? false : f.axes(0).curveItems[0]->isVisible());
}

TEST(GraphicsViewScene, EcgTracesGetTheirColoursFeaturesAndEventPens) {
  GraphicsSceneFixture f;
  for (const char* name : {"ECG I", "ECG II", "ECG III"}) {
    TraceSpec t = ecgTrace(QLatin1String(name));
    // Three event lists ask for three pens per trace, which the loop below compares with the red,
    // green and blue of the event colour table.
    t.eventLists = 3;
    f.addTrace(t);
  }
  f.view->buildScene();
  ASSERT_EQ(f.view->axesList.size(), 3U);
  ASSERT_TRUE(f.view->timeAxes);
  const char* colours[] = {"midnightblue", "steelblue", "darkolivegreen"};
  for (int k = 0; k < 3; ++k) {
    const auto& s = f.settings(k);
    EXPECT_EQ(s.curveColorName, QLatin1String(colours[k]));
    EXPECT_EQ(s.curvePen.color(), QColor(QLatin1String(colours[k])));
    EXPECT_EQ(s.yLabelText, QStringLiteral("mV"));
    // The hide flags are numbers that hold 0 or 1, so one sum checks a whole group: 0 means all of
    // them are shown, and 4 on the next line means all four x-axis parts are hidden. The time
    // ruler draws those for the whole stack.
    EXPECT_EQ(s.hideFrame + s.hideGrid + s.hideYTicks + s.hideMarkers + s.hideEvents, 0);
    EXPECT_EQ(s.hideXTicks + s.hideXTickLabels + s.hideXLabel + s.hideXAxis, 4);
    ASSERT_EQ(s.eventPens.size(), 3);
    EXPECT_EQ(s.eventPens[0]->color(), QColor(255, 0, 0));
    EXPECT_EQ(s.eventPens[1]->color(), QColor(0, 225, 0));
    EXPECT_EQ(s.eventPens[2]->color(), QColor(0, 0, 255));
    EXPECT_EQ(s.eventPens[0]->style(), Qt::DashLine);
    EXPECT_EQ(s.deactivatedEventPens[1]->color(), QColor(Qt::gray));
  }
  const auto* ruler = f.doc.extraAxesSettings;
  ASSERT_TRUE(ruler);
  EXPECT_EQ(ruler->signalIndex, -1);
  EXPECT_EQ(ruler->hideXTicks + ruler->hideXTickLabels + ruler->hideXAxis, 0);
  EXPECT_EQ(ruler->hideCurves, 1);
  EXPECT_TRUE(f.axes(0).isSelected());
  // A fresh scene opens on the first 6 s of the recording, not on its full 60 s.
  EXPECT_EQ(f.scales().tMin, 0.0);
  EXPECT_EQ(f.scales().tMax, 6.0);
}

// The twelve-trace layout drops frames, ticks, grid, markers and events and gives one colour to
// all curves, unlike the three-trace layout above. Trace 4 is invisible, to show that visibility
// acts on top of this.
TEST(GraphicsViewScene, TwelveTracesShowOnlyLabelAndCurve) {
  GraphicsSceneFixture f;
  for (int k = 0; k < 12; ++k) {
    TraceSpec t = ecgTrace(QString::number(k));
    t.visible = k != 4;
    f.addTrace(t);
  }
  f.view->buildScene();
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const auto& s = f.settings(k);
    EXPECT_EQ(s.curveColorName, QStringLiteral("midnightblue"));
    const int hidden = k == 4 ? 1 : 0;
    EXPECT_EQ(s.hideBackground, hidden);
    EXPECT_EQ(s.hideSignalLabel, hidden);
    EXPECT_EQ(s.hideCurves, hidden);
    EXPECT_EQ(s.hideFrame, 1);
    EXPECT_EQ(s.hideYTicks, 1);
    EXPECT_EQ(s.hideYTickLabels, 1);
    EXPECT_EQ(s.hideGrid, 1);
    EXPECT_EQ(s.hideMarkers, 1);
    EXPECT_EQ(s.hideEvents, 1);
    // An invisible trace gets weight 0 as well as its hide flags. Without that it would leave an
    // empty band in the stack, since layoutAxes shares the height by weight alone.
    EXPECT_EQ(s.heightWeight, 1 - hidden);
  }
}

// The curve table holds 141 names, 0 to 140, so index 141 comes round to the first one again.
// Index 7 of the event colours likewise gives the red of index 0.
TEST(GraphicsViewScene, TablesWrapAndRecordsStartDefined) {
  EXPECT_EQ(QVornaMainWindow::graphicsCurveColorName(0), QStringLiteral("midnightblue"));
  EXPECT_EQ(QVornaMainWindow::graphicsCurveColorName(11), QStringLiteral("black"));
  EXPECT_EQ(QVornaMainWindow::graphicsCurveColorName(140), QStringLiteral("yellowgreen"));
  EXPECT_EQ(QVornaMainWindow::graphicsCurveColorName(141), QStringLiteral("midnightblue"));
  EXPECT_EQ(QVornaMainWindow::graphicsEventListColor(7), QColor(255, 0, 0));
  for (int k = 0; k < 141; ++k)
    EXPECT_TRUE(QColor::isValidColorName(QVornaMainWindow::graphicsCurveColorName(k))) << k;

  // A settings record built by hand, with no scene around it, shows the values its constructor
  // sets. It also adds an entry to the scales it is given, which is why freqMin has grown to one.
  QVornaPlot::QVornaGraphicsScales scales;
  QVornaPlot::QVornaGraphicsAxesSettings s(&scales, nullptr);
  EXPECT_EQ(s.signalIndex, -1);
  EXPECT_EQ(s.heightWeight, 1);
  EXPECT_EQ(s.hideYAxis + s.hideYLabel + s.hideGrid + s.hideSegments + s.hideMarkers, 0);
  EXPECT_EQ(scales.freqMin.size(), 1) << "each record takes a spectrum slot";
}

TEST(GraphicsViewScene, ScrollBarFitsTheRecordingAndTheWindow) {
  GraphicsSceneFixture f;
  // The bar has to be in place before buildScene, because the build is what fits its range. The
  // view is its Qt parent and deletes it.
  f.view->timeScrollBar = new QScrollBar(Qt::Horizontal, f.view.get());
  f.addTrace(ecgTrace(QStringLiteral("ECG"), 600, 100));
  f.view->buildScene();
  // The bar counts tenths of a second and its value is the middle of the window. A 6 s window
  // gives a page of 60 and a first middle at 30, and 600 s make 6000 steps, so the last middle is
  // 6000 - 30 = 5970.
  EXPECT_EQ(f.view->timeScrollBar->minimum(), 30);
  EXPECT_EQ(f.view->timeScrollBar->maximum(), 5970);
  EXPECT_EQ(f.view->timeScrollBar->pageStep(), 60);
  EXPECT_EQ(f.view->timeScrollBar->value(), 30);
}

TEST(GraphicsViewScene, ClearingReleasesEveryRecordAndRebuildingStartsAfresh) {
  GraphicsSceneFixture f;
  f.addTrace(ecgTrace(QStringLiteral("a")));
  f.addTrace(ecgTrace(QStringLiteral("b")));
  f.view->buildScene();
  // The item count of the first build is the measure for the second: items left over from the old
  // scene would raise it.
  const int items = int(f.view->scene()->items().size());
  f.view->buildScene(); // over an existing scene
  EXPECT_EQ(f.view->scene()->items().size(), items);
  EXPECT_EQ(f.doc.graphicsAxesSettings.size(), 2);
  EXPECT_EQ(f.scales().freqMin.size(), 3) << "two signals and the ruler";
  // Clearing empties the document's side too, so neither the list of settings nor the pointers to
  // the scales and the ruler may outlive the scene's records.
  f.view->clearScene();
  EXPECT_TRUE(f.doc.graphicsAxesSettings.isEmpty());
  EXPECT_EQ(f.doc.graphicsScales, nullptr);
  EXPECT_EQ(f.doc.extraAxesSettings, nullptr);
  EXPECT_TRUE(f.view->axesList.empty());
  EXPECT_EQ(f.view->timeAxes, nullptr);
  // Destroying a view with a built scene frees it once (checked by the sanitiser builds).
  f.view->buildScene();
  // The view goes while the fixture's document is still alive, so its destructor can still reach
  // the records it shares with the document.
  f.view.reset();
}

TEST(GraphicsViewScene, FreshViewAndContainerShowTheSceneGrey) {
  // No fixture is used here, so the application has to be made first; a widget cannot be
  // constructed without one.
  vornaTest::application();
  QVornaMainWindow::QVornaGraphicsViewContainer container;
  container.resize(800, 600);
  QVornaMainWindow::QVornaGraphicsView* view = container.pDataView;
  EXPECT_EQ(view->sceneRect(), QRectF(-5000, -5000, 10000, 10000));
  EXPECT_EQ(view->backgroundBrush().style(), Qt::NoBrush);
  // 228 is 0xE4, the grey that the pixel checks below look for as 0xE4E4E4. The mask there drops
  // the alpha byte.
  EXPECT_EQ(view->scene()->backgroundBrush().color(), QColor(228, 228, 228));
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  const QImage picture = container.grab().toImage();
  // Below the view, beside the scroll bar: the container's own grey, whatever the style.
  EXPECT_EQ(picture.pixel(2, 598) & 0xFFFFFF, 0xE4E4E4U);
  EXPECT_EQ(picture.pixel(400, 300) & 0xFFFFFF, 0xE4E4E4U) << "the empty scene";
}

// The viewport leaves its fill to the scene, and the scene's grey leaves out the plots' insides.
TEST(GraphicsViewScene, PlotsWhiteOnGreyAndATranslucentSceneShowsTheViewport) {
  GraphicsSceneFixture f(QSize(900, 500));
  f.addTrace(ecgTrace(QStringLiteral("ECG")));
  f.view->buildScene();
  f.setWindow(10, 20);
  // The viewport gets a colour that occurs nowhere else in the picture. The first grab has to hide
  // it under the scene's grey, and the second has to let it through.
  QPalette palette = f.view->viewport()->palette();
  palette.setColor(f.view->viewport()->backgroundRole(), QColor(10, 200, 30));
  f.view->viewport()->setPalette(palette);
  const QRect plot = f.settings(0).plotPixelRect.toAlignedRect();
  // Gives the share of pure white pixels inside the plot. Keeping 4 px away from the edges leaves
  // out the frame and the rounding of the plot's rectangle to whole pixels.
  auto white = [&](const QImage& image) {
    int count = 0;
    for (int y = plot.top() + 4; y < plot.bottom() - 4; ++y)
      for (int x = plot.left() + 4; x < plot.right() - 4; ++x)
        count += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFFU;
    // QRect's bottom is top + height - 1, so the loop covers height - 9 rows. For a height of 100
    // the offsets run from 4 to 94, which is 91 rows.
    return double(count) / double((plot.width() - 9) * (plot.height() - 9));
  };
  const QImage shown = f.view->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFF, 0xE4E4E4U);
  EXPECT_GT(white(shown), 0.9) << "curve and grid over white";
  // A brush of alpha 0 takes away just the scene's grey. The plots keep their own white
  // background, so the second white share has to stay as high as the first.
  f.view->scene()->setBackgroundBrush(QColor(0, 0, 0, 0));
  const QImage through = f.view->viewport()->grab().toImage();
  // 10, 200 and 30 are 0x0A, 0xC8 and 0x1E, the viewport colour set above.
  EXPECT_EQ(through.pixel(2, 2) & 0xFFFFFF, 0x0AC81EU) << "the viewport beneath";
  EXPECT_GT(white(through), 0.9);
}

// A 60 s recording with the window set to 20 to 30 s. The window is set after buildScene, which
// would put it back to its opening range.
struct TimeWindow : ::testing::Test {
  void SetUp() override {
    f.addTrace(ecgTrace(QStringLiteral("ECG"), 60, 100));
    f.view->buildScene();
    f.doc.graphicsScales->tMin = 20;
    f.doc.graphicsScales->tMax = 30;
  }
  // clampTimeRange changes its two time arguments in place. Working on copies lets one expectation
  // hold both the request and the result, and the document's window stays at 20 to 30 s from one
  // call to the next.
  std::pair<double, double> clamp(double start, double end, bool keep) {
    f.view->clampTimeRange(start, end, keep);
    return {start, end};
  }
  GraphicsSceneFixture f;
};

TEST_F(TimeWindow, RequestsAreKeptInsideTheRecording) {
  using P = std::pair<double, double>;
  // Without keep the part before 0 is cut off and the window shrinks to 7 s. With keep the same
  // request is moved along by 3 s, so its 10 s survive.
  EXPECT_EQ(clamp(-3, 7, false), P(0, 7));
  EXPECT_EQ(clamp(-3, 7, true), P(0, 10));
  EXPECT_EQ(clamp(-3, 70, false), P(0, 60));
  EXPECT_EQ(clamp(-3, 70, true), P(0, 60));
  EXPECT_EQ(clamp(55, 65, false), P(55, 60));
  EXPECT_EQ(clamp(55, 65, true), P(20, 60));
  EXPECT_EQ(clamp(10, 15, true), P(10, 15));
  // A reversed or empty request re-centres the current size on the recording.
  EXPECT_EQ(clamp(55, 30, false), P(25, 35));
  // The recording's middle is 30 s and the current window is 10 s long, which gives 5 s on either
  // side, 25 to 35. The requested times have no part in the result.
  EXPECT_EQ(clamp(40, 40, false), P(25, 35));
}

TEST_F(TimeWindow, StepsOfOneKindMergeWithinFourSeconds) {
  QUndoStack stack;
  const QDateTime t0 = QDateTime::currentDateTime();
  // The old window is read from the document as the command is made, so an earlier push must
  // already have taken effect. The time is passed in, which lets the test cover seconds without
  // waiting.
  auto push = [&](double start, int type, qint64 msAfter) {
    auto* c = new QVornaUnzoomCommand;
    c->setRange(f.view.get(), &f.doc, &stack, start, start + 10, f.doc.graphicsScales->tMin,
                f.doc.graphicsScales->tMax, type, 0, t0.addMSecs(msAfter));
    // The stack takes ownership and runs redo at once. A command that merges into the top entry is
    // deleted by the stack, so it must not be touched after this.
    stack.push(c);
  };
  push(10, QVornaDockWidgets::TimeSlider, 0);
  push(12, QVornaDockWidgets::TimeSlider, 3000);
  EXPECT_EQ(stack.count(), 1) << "3 s apart: one entry";
  EXPECT_EQ(f.doc.graphicsScales->tMin, 12);
  // This step is 2 s after the second one but 5 s after the first, and it still starts an entry.
  // The merged entry keeps the time of its first step, so a long drag is split up instead of
  // growing into one entry.
  push(14, QVornaDockWidgets::TimeSlider, 5000);
  EXPECT_EQ(stack.count(), 2) << "5 s after the first: a new entry";
  push(16, QVornaDockWidgets::SetLeftLimit, 5100);
  // A stack offers a new command to its top entry only. The limit step lies there now, so this
  // slider step cannot reach the slider entry below it, although only 200 ms have passed.
  push(18, QVornaDockWidgets::TimeSlider, 5200);
  EXPECT_EQ(stack.count(), 4) << "another kind in between stops the merging";
  // The three undos go from 18 to 16, 14 and 12, one entry at a time. The entry left holds two
  // merged steps, and its undo skips the 10 between them and returns to 20.
  stack.undo();
  stack.undo();
  stack.undo();
  EXPECT_EQ(f.doc.graphicsScales->tMin, 12);
  stack.undo();
  EXPECT_EQ(f.doc.graphicsScales->tMin, 20) << "the window before the merged entry";
}

} // namespace

// The viewport is OpenGL only where OpenGL is drawn by hardware: a software renderer composes
// the view's few hundred items slower through OpenGL than the raster engine does.
TEST(GraphicsViewViewport, OpenGLOnlyOnAHardwareRendererOfADisplay) {
  // The offscreen and minimal rows name hardware renderers, so there the platform has to decide by
  // itself. The other false rows have a display platform and fail on the renderer: four spellings
  // of a software one, and an empty name.
  const struct {
    const char* platform;
    const char* renderer;
    bool openGL;
  } cases[] = {
      {"xcb", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"xcb", "softpipe", false},
      {"wayland", "Software Rasterizer", false},
      {"xcb", "Mesa DRI swrast", false},
      {"xcb", "", false}, // no context could be made
      {"offscreen", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"minimal", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"xcb", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"wayland", "NVIDIA GeForce RTX 3060/PCIe/SSE2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " / " + c.renderer);
    // The rule is a static function of two strings, so combinations can be checked that the
    // machine running the test does not have.
    EXPECT_EQ(QVornaMainWindow::QVornaGraphicsView::openGLViewportFor(
                  QString::fromLatin1(c.platform), QByteArray(c.renderer)),
              c.openGL);
  }
}

// On the display the test runs on (offscreen, or Xvfb with Mesa's llvmpipe in CI) the view takes
// the viewport the rule gives for its renderer.
TEST(GraphicsViewViewport, TheViewTakesTheViewportItsRendererCallsFor) {
  GraphicsSceneFixture f(QSize(800, 600)); // the application, and with it the platform, first
  const QString platform = QGuiApplication::platformName();
  QByteArray renderer;
  // On these two platforms the renderer stays empty and no context is made. The rule refuses them
  // whatever the renderer is called.
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // glGetString needs a current context. If none can be created or made current, the renderer
    // stays empty, and the rule then expects the raster viewport.
    if (context.create() && context.makeCurrent(&surface)) {
      // The assignment copies the string into the byte array, so it can still be read after
      // doneCurrent.
      renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
      context.doneCurrent();
    }
  }
  EXPECT_EQ(f.view->openGLViewport != nullptr,
            QVornaMainWindow::QVornaGraphicsView::openGLViewportFor(platform, renderer))
      << platform.toStdString() << " / " << renderer.toStdString();
  // Checked once more without the rule. The comparison above would also pass if the rule and the
  // view were wrong in the same way.
  if (renderer.toLower().contains("llvmpipe")) {
    EXPECT_EQ(f.view->openGLViewport, nullptr);
  }
}
