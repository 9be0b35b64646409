// An opened average mapped at the navigator's cursor with a real GL context (Mesa under Xvfb):
// the map the activation shows, docked and floated, after a workspace is saved and opened again,
// on the 3D view's pictures, and single plots drawn one after the other as a user clicks
// "Single plot" again.
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "mapperwindowtest.h"
#include "scalpaverage.h"
#include "scalpseries.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtGui/QAction>
#include <QtGui/QOpenGLContext>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

constexpr int kSensors = 64;
constexpr int kPoints = 100;
constexpr int kTrigger = 26;
constexpr float kRate = 250.0f; // 4 ms a sample

// A left-right field from the first sample on, and from the trigger a front-back field that
// grows sample by sample and soon outweighs it: the map of each sample is its own.
arma::Mat<double> cursorMapAverage(const arma::Mat<double>& angles) {
  arma::Mat<double> data(kSensors, kPoints, arma::fill::zeros);
  for (int s = 1; s <= kPoints; ++s)
    for (int c = 0; c < kSensors; ++c) {
      const double theta = angles(c, 0), phi = angles(c, 1);
      data(c, s - 1) = 3.0 * std::sin(theta) * std::sin(phi) +
                       (s >= kTrigger ? std::cos(theta) * (s - kTrigger) : 0.0);
    }
  return data;
}

double fieldCorrelation(const arma::vec& a, const arma::vec& b) {
  return arma::as_scalar(arma::cor(a, b));
}

// Pixels of a colour (not the grey of the plain head, the black of markers or the white
// background) left of the legend's column.
int colouredHeadPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() - 40; ++x) {
      const QColor c = image.pixelColor(x, y);
      count += c.alpha() > 0 && c.hsvSaturation() > 100 && c.value() > 60;
    }
  return count;
}

class CursorMap : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1200, 800);
    window->show();
    window->setDataFormat(QVorna::DRIMS, true);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    const arma::Mat<double> angles = scalpSeries::capAngles(kSensors);
    data = cursorMapAverage(angles);
    ASSERT_NO_FATAL_FAILURE(
        vornaTest::openScalpAverage(*window, "cursormap", angles, data, kRate, kTrigger));
    ASSERT_NO_FATAL_FAILURE(showDockedMapper());
  }
  void TearDown() override {
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
  }
  // Windows > Mapper, the dock in its place beside the views.
  void showDockedMapper() {
    window->actionWindowsMapper->setChecked(true);
    window->mapperDock->show();
    window->mapperDock->setFloating(false);
    viewer = window->glViewer;
    ASSERT_NE(viewer, nullptr);
    viewer->setMinimumSize(400, 300);
    ASSERT_TRUE(vornaTest::waitForGLContext(*viewer)) << "no GL context";
  }
  // Types the cursor in the navigator's unit (points from the trigger or ms) and finishes the
  // edit, as a user does; returns the sample it stands at.
  int typeCursor(int sample) {
    QSpinBox* spin = window->navigator->CursorPointSpin;
    const int points = sample - kTrigger;
    spin->setValue(window->navigator->timeUnit == 1 ? points * 4 : points);
    Q_EMIT spin->editingFinished();
    return window->navigator->CursorPoint;
  }
  // The map value the head's colour buffer holds for each sensor's vertex, read back from GL.
  arma::vec uploadedAtSensors() {
    viewer->makeCurrent();
    std::vector<float> block(16002 * 4, 0.0f);
    const bool bound = viewer->m_headColorVbo.bind();
    if (bound) {
      viewer->glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(block.size() * sizeof(float)),
                                 block.data());
      viewer->m_headColorVbo.release();
    }
    viewer->doneCurrent();
    arma::vec values(kSensors, arma::fill::value(arma::datum::nan));
    if (!bound || int(viewer->m_sensorVertexList.size()) < kSensors)
      return values;
    for (int c = 0; c < kSensors; ++c)
      values(arma::uword(c)) = block[size_t(viewer->m_sensorVertexList[size_t(c)].vertex) * 4];
    return values;
  }
  // The frame on screen shows the map of sample: the colours uploaded in this context hold the
  // field of that sample at the sensors (not that of the epoch's first sample), the head is
  // coloured and the latency is the sample's.
  void expectMapOf(int sample) {
    ASSERT_TRUE(vornaTest::waitForFrame(*viewer)) << "no frame";
    const QImage image = viewer->grabFramebuffer();
    EXPECT_EQ(viewer->colorUploadSerial, viewer->ctxSerial);
    EXPECT_FALSE(viewer->m_lastHeadUniformColor) << "the head was drawn grey";
    EXPECT_GT(colouredHeadPixels(image), 1500);
    const arma::vec shown = uploadedAtSensors();
    ASSERT_TRUE(shown.is_finite()) << "no colours in this context";
    const arma::vec field = data.col(arma::uword(sample - 1));
    EXPECT_GT(fieldCorrelation(shown, field), 0.95);
    EXPECT_LT(arma::abs(shown - field).max(), 0.15 * arma::abs(field).max());
    EXPECT_LT(fieldCorrelation(shown, data.col(0)), 0.6);
    EXPECT_EQ(viewer->m_lastLatencyText,
              QString::number((sample - kTrigger) * 4.0, 'f', 1) + QStringLiteral(" ms"));
  }
  QVornaMainWindow::QVorna3dView* view3d() const { return window->viewSet3d->ui.QVorna3dViewer; }
  // Brings up the "3d view" tab and waits for its pictures.
  bool show3dView() {
    QTabWidget* tabs = window->centralTabWidget;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(view3d()))
        tabs->setCurrentIndex(i);
    return QTest::qWaitFor([&] { return !view3d()->pixmapItems.isEmpty(); }, 30000);
  }
  // The head picture of the 3D view: coloured, not grey.
  void expectColoured3dView() {
    ASSERT_FALSE(view3d()->pixmapItems.isEmpty());
    const QImage tile = view3d()->pixmapItems.first()->pixmap().toImage();
    EXPECT_GT(colouredHeadPixels(tile), 1500) << "a grey head on the 3D view";
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QVornaGLViewer* viewer = nullptr;
  arma::Mat<double> data;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(CursorMap, ActivationShowsTheMapOfTheCursorDockedAndFloated) {
  // Where the opening left the cursor: well after the trigger, far from the first sample.
  const int cursor = window->navigator->CursorPoint;
  ASSERT_GT(cursor, kTrigger + 20);
  vornaTest::LogCapture log;
  window->actionActivateMapper->trigger();
  ASSERT_TRUE(window->actionActivateMapper->isChecked());
  {
    SCOPED_TRACE("docked");
    expectMapOf(cursor);
  }
  // The first entry after the activation is mapped.
  const int typed = typeCursor(kTrigger + 40);
  ASSERT_EQ(typed, kTrigger + 40);
  {
    SCOPED_TRACE("typed");
    expectMapOf(typed);
  }
  // Floating and docking give the viewer another context each time: everything is made anew
  // in it, the head coloured with the same map.
  QDockWidget* dock = window->mapperDock;
  for (const bool floating : {true, false}) {
    SCOPED_TRACE(floating ? "floated" : "docked again");
    const int serial = viewer->ctxSerial;
    dock->setFloating(floating);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewer->m_glReady && viewer->ctxSerial > serial; }, 30000))
        << "no new context";
    expectMapOf(typed);
  }
  EXPECT_FALSE(log.contains(QStringLiteral("headColorVbo.bind() failed")));
  // The 3D view's first pictures show the same map.
  ASSERT_TRUE(show3dView());
  expectColoured3dView();
}

// New workspace: the head of the data just closed is no longer coloured with their map.
TEST_F(CursorMap, ANewWorkspaceLeavesNoMapOnTheHead) {
  window->actionActivateMapper->trigger();
  expectMapOf(window->navigator->CursorPoint);
  ASSERT_TRUE(window->NewVorna(true));
  viewer->update();
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer)) << "no frame";
  EXPECT_TRUE(viewer->m_lastHeadUniformColor) << "the closed data's map still on the head";
  EXPECT_TRUE(viewer->CorticalMapList.isEmpty());
}

// Switched off, the mapper's own picture drops the map as the 3D tab does: the head plain under
// the words of how to map again, no colour and no legend, docked, floated and after a change
// that marks the head's colours for upload again; switched on again, the map is back.
TEST_F(CursorMap, DeactivationLeavesThePlainHeadAndTheWordsOnTheMapper) {
  window->actionActivateMapper->trigger();
  ASSERT_NO_FATAL_FAILURE(expectMapOf(window->navigator->CursorPoint));
  window->actionDeactivateMapper->trigger();
  ASSERT_FALSE(window->actionActivateMapper->isChecked());
  const auto expectNoMap = [this] {
    ASSERT_TRUE(vornaTest::waitForFrame(*viewer)) << "no frame";
    const QImage image = viewer->grabFramebuffer();
    EXPECT_TRUE(viewer->m_lastHeadUniformColor) << "the last map kept on the head";
    EXPECT_LT(colouredHeadPixels(image), 50) << "coloured pixels on the mapper";
    ASSERT_EQ(viewer->m_paintedTexts.size(), 1) << "a legend or latency beside the words";
    EXPECT_TRUE(viewer->m_paintedTexts.first().text.startsWith(QStringLiteral("No map: press")))
        << viewer->m_paintedTexts.first().text.toStdString();
  };
  {
    SCOPED_TRACE("docked");
    expectNoMap();
  }
  {
    SCOPED_TRACE("colours marked for upload");
    viewer->m_headColorsDirty = true;
    expectNoMap();
  }
  {
    SCOPED_TRACE("floated");
    const int serial = viewer->ctxSerial;
    window->mapperDock->setFloating(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewer->m_glReady && viewer->ctxSerial > serial; }, 30000))
        << "no new context";
    expectNoMap();
  }
  window->actionActivateMapper->trigger();
  expectMapOf(window->navigator->CursorPoint);
}

// A short mapper (View > Windows > Mapper beside the views of a 1600 x 1000 desktop), a wide
// and a tall one: the words under a head without a map stand in room of their own, the head
// made smaller above them, never under them.
TEST_F(CursorMap, TheWordsUnderAHeadWithoutAMapStandBelowIt) {
  ASSERT_FALSE(window->actionActivateMapper->isChecked());
  QDockWidget* dock = window->mapperDock;
  viewer->setMinimumSize(0, 0);
  const int serial = viewer->ctxSerial;
  dock->setFloating(true);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return viewer->m_glReady && viewer->ctxSerial > serial; }, 30000))
      << "no new context";
  for (const QSize size : {QSize(390, 150), QSize(700, 180), QSize(390, 420)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    dock->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock->size() == size; }, 5000));
    viewer->update();
    ASSERT_TRUE(vornaTest::waitForFrame(*viewer)) << "no frame";
    ASSERT_EQ(viewer->m_paintedTexts.size(), 1);
    const QRect words = viewer->m_paintedTexts.first().box;
    ASSERT_TRUE(viewer->m_paintedTexts.first().text.startsWith(QStringLiteral("No map: press")));
    EXPECT_TRUE(viewer->rect().contains(words));
    // The lowest point of the head the frame drew, widget pixels.
    const QMatrix4x4 toClip = viewer->m_projection * viewer->m_view * viewer->m_model;
    double bottom = -1.0e9, top = 1.0e9;
    for (const QVorna3dHelpers::Float3& v : viewer->m_meshVertices) {
      const QVector4D clip = toClip * QVector4D(v[0], v[1], v[2], 1.0f);
      if (clip.w() <= 0.0f)
        continue;
      const double y = (1.0 - clip.y() / clip.w()) / 2.0 * viewer->height();
      bottom = std::max(bottom, y);
      top = std::min(top, y);
    }
    ASSERT_LT(top, bottom) << "no head drawn";
    EXPECT_LT(bottom, words.top() - 2)
        << "the head reaches down to " << bottom << ", the words start at " << words.top();
    // Still a head to be seen above them.
    EXPECT_GT(bottom - top, 0.3 * (words.top() - 4));
  }
}

TEST_F(CursorMap, PicturesWaitForTheMapOfTheActivation) {
  // The mapper switched on, its map not yet made: no grey pictures on the 3D view.
  window->setActionCheck(QStringLiteral("ActivateMapper"), true, false);
  QTabWidget* tabs = window->centralTabWidget;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view3d()))
      tabs->setCurrentIndex(i);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view3d()->window()));
  viewer->drawOnEmptyView();
  EXPECT_TRUE(view3d()->pixmapItems.isEmpty());
  window->actionActivateMapper->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view3d()->pixmapItems.isEmpty(); }, 30000));
  expectColoured3dView();
}

// Saved with the coloured map on show, on either tab, and opened in a new window: the mapper is
// on again with the map of the saved cursor, on the mapper and on the 3D view.
TEST_F(CursorMap, AReopenedWorkspaceShowsTheMapOfItsCursor) {
  window->actionActivateMapper->trigger();
  const int cursor = typeCursor(kTrigger + 30);
  ASSERT_NO_FATAL_FAILURE(expectMapOf(cursor));
  for (const int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    window->centralTabWidget->setCurrentIndex(tab);
    const QString file = QString::fromStdString(
        vornaTest::scratchFile("cursormap", QStringLiteral("tab%1.vws").arg(tab).toStdString())
            .string());
    QVornaUi::setSaveFileResponder(
        [&](const QString&, const QString&, const QString&, QString*) { return file; });
    window->SaveVornaAs();
    ASSERT_EQ(window->currentWorkspaceFile, file);
    window.reset();
    window = vornaTest::mainWindow(false);
    window->resize(1200, 800);
    window->show();
    QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return file; });
    window->OpenVorna();
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    ASSERT_NO_FATAL_FAILURE(showDockedMapper());
    EXPECT_TRUE(window->actionActivateMapper->isChecked());
    EXPECT_EQ(window->navigator->CursorPoint, cursor);
    ASSERT_NO_FATAL_FAILURE(expectMapOf(cursor));
    ASSERT_TRUE(show3dView());
    expectColoured3dView();
  }
}

TEST_F(CursorMap, SinglePlotTwiceWithACursorMapOnShow) {
  QDockWidget* dock = window->mapperDock;
  dock->setFloating(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dock->isWindow() && viewer->m_glReady; }, 30000));
  window->actionActivateMapper->trigger();
  ASSERT_TRUE(viewer->m_sensorsValid);
  const int cursor = typeCursor(kTrigger + 25);
  ASSERT_TRUE(viewer->showsSamples());
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));

  QVornaMainWindow::QVorna3dView* view = view3d();
  qsizetype items = -1; // the picture and, when shown, the colour bar: the same every click
  for (int click = 0; click < 3; ++click) {
    SCOPED_TRACE(click);
    window->OnGraphTypeSingle();
    if (items < 0)
      items = view->pixmapItems.size();
    EXPECT_GE(view->pixmapItems.size(), 1);
    EXPECT_EQ(view->pixmapItems.size(), items);
    EXPECT_TRUE(viewer->showsSamples());
    EXPECT_FALSE(viewer->m_offscreenRendering);
  }
  expectColoured3dView();
  // The live head is drawn again after the series, with the cursor's map.
  expectMapOf(cursor);
}

} // namespace
