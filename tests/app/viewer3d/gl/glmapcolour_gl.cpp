// The scalp map on the head with a real GL context (Mesa under Xvfb): the colour upload, the
// contour lines, the overlays and axes, and the mapper's picture with its legend and latency.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "eegsinedata.h"
#include "mainwindow/qvornamain.h"
#include "scalpfield.h"
#include "shell/userdialogs.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QOpenGLContext>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>

#include <cmath>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

// The program's window with a 64-channel average, the mapper on and a dipolar map on show.
class MapOnHead : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    vornaTest::appendSineData(*window, 64);
    QDockWidget* dock = window->mapperDock;
    ASSERT_NE(dock, nullptr);
    window->resize(1200, 800);
    window->show();
    dock->setFloating(true);
    dock->show();
    viewer = window->glViewer;
    viewer->setMinimumSize(800, 600);
    viewer->setMaximumSize(800, 600);
    QElapsedTimer clock;
    clock.start();
    while (!viewer->m_glReady && clock.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(viewer->m_glReady);
    ASSERT_TRUE(viewer->links.navigator && viewer->links.intervalManager);
    viewer->links.navigator->MinAmp = -2.0f;
    viewer->links.navigator->MaxAmp = 2.0f;
    viewer->links.navigator->TriggerPoint = 1;
    QVornaDockWidgets::QVornaIntervalManager& intervals = *viewer->links.intervalManager;
    intervals.viewSpanCount = 5;
    intervals.spanLength = 10;
    intervals.first3d = 1;
    intervals.meanStatus = 0;
    viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
    viewer->m_displayedInterval = 3;
    for (const char* key : {"ActivateMapper", "Colorbar", "Latency"})
      window->setActionCheck(QLatin1String(key), true, false);
    for (const char* key : {"ShowGrid3d", "ShowAxes", "ShowFiducials", "ShowHeadShape"})
      window->setActionCheck(QLatin1String(key), false, false);
    viewer->m_headColorsDirty = true;
    viewer->m_legendEnabled = true;
    viewer->updateLegend();
  }
  QImage frame() {
    viewer->update();
    QTest::qWait(60);
    return viewer->grabFramebuffer();
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(MapOnHead, ColoursAreUploadedOnlyWhenPendingAndReadBack) {
  frame();
  ASSERT_TRUE(viewer->m_headHasColors);
  EXPECT_FALSE(viewer->m_headColorsDirty);
  viewer->makeCurrent();
  ASSERT_TRUE(viewer->m_headColorVbo.bind());
  EXPECT_EQ(viewer->m_headColorVbo.size(), 256032);
  std::vector<float> block(16002 * 4);
  viewer->glGetBufferSubData(GL_ARRAY_BUFFER, 0, 256032, block.data());
  viewer->m_headColorVbo.release();
  const arma::mat& map = viewer->CorticalMapList.first();
  for (int i : {0, 100, 8000, 16001}) {
    EXPECT_EQ(block[size_t(i) * 4], float(map(size_t(i), 2))) << i;
    EXPECT_EQ(block[size_t(i) * 4 + 1],
              float(viewer->HeadValueAlpha[size_t(i)] * viewer->HeadCutAlpha[size_t(i)] *
                    viewer->scalpMaps.m_vertexCoverAlpha.at(size_t(i))))
        << i;
  }
  // Nothing pending, not exporting: no upload.
  const int uploads = viewer->m_headColorUploads;
  viewer->updateHeadColor();
  EXPECT_EQ(viewer->m_headColorUploads, uploads);
  // Exporting uploads whether pending or not.
  viewer->m_offscreenRendering = true;
  viewer->updateHeadColor();
  viewer->m_offscreenRendering = false;
  EXPECT_EQ(viewer->m_headColorUploads, uploads + 1);
  // Smooth transitions upload but leave the contour lines as they were.
  const int builds = viewer->m_contourBuilds;
  viewer->m_renderType = 1;
  viewer->m_headColorsDirty = true;
  viewer->updateHeadColor();
  EXPECT_EQ(viewer->m_contourBuilds, builds);
  EXPECT_EQ(viewer->m_headColorUploads, uploads + 2);
  viewer->m_renderType = 0;
  viewer->doneCurrent();
  // Without the viewer's context the bind fails and the colours stay pending.
  viewer->m_headColorsDirty = true;
  viewer->updateHeadColor();
  EXPECT_TRUE(viewer->m_headColorsDirty);
  EXPECT_EQ(viewer->m_headColorUploads, uploads + 2);
  frame();
  EXPECT_FALSE(viewer->m_headColorsDirty);
  EXPECT_GT(viewer->m_contourVertexCount, 0);
}

TEST_F(MapOnHead, GridFiducialsAndAxes) {
  frame();
  viewer->makeCurrent();
  // Grid: built once for its parameters.
  window->setActionCheck(QStringLiteral("ShowGrid3d"), true, false);
  viewer->draw3dGrid(0.15f, 10);
  EXPECT_EQ(viewer->m_gridGeometry.vertexCount, 44);
  viewer->draw3dGrid(0.15f, 10);
  EXPECT_EQ(viewer->m_gridGeometry.uploads, 1);
  viewer->draw3dGrid(0.15f, 5);
  EXPECT_EQ(viewer->m_gridGeometry.vertexCount, 24);
  viewer->glEnable(GL_BLEND);
  viewer->draw3dGrid(0.15f, 0);
  EXPECT_TRUE(viewer->glIsEnabled(GL_BLEND));
  EXPECT_EQ(viewer->m_gridGeometry.uploads, 2);

  // Two subject fiducials: two draws, the marker turned by 45 degrees.
  window->setActionCheck(QStringLiteral("ShowFiducials"), true, false);
  ASSERT_TRUE(viewer->links.eegView);
  viewer->links.eegView->megGeometry.fiducialMat = {{0.07, 0.0, 0.0}, {0.0, 0.08, 0.0}};
  viewer->drawSubjectFiducials();
  EXPECT_EQ(viewer->m_subjectFiducialDraws, 2);
  const QVector3D turned = viewer->m_lastSubjectFiducialModel.mapVector(QVector3D(1, 0, 0));
  EXPECT_NEAR(turned.x(), std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(turned.y(), std::sqrt(0.5), 1e-5);

  // Axes: off builds nothing; on, two meshes of 66 vertices and 192 indices and 16 letter
  // vertices; another length remakes the letters only.
  viewer->drawAxis(0.15f);
  EXPECT_EQ(viewer->m_axisMeshBuilds, 0);
  window->setActionCheck(QStringLiteral("ShowAxes"), true, false);
  viewer->drawAxis(0.15f);
  EXPECT_EQ(viewer->m_axisMeshBuilds, 1);
  for (QVornaDockWidgets::GLMeshBuffers* mesh :
       {&viewer->m_axisShaftMesh, &viewer->m_axisHeadMesh}) {
    EXPECT_EQ(mesh->indexCount, 192);
    mesh->vbo.bind();
    EXPECT_EQ(mesh->vbo.size(), 66 * 24);
    mesh->vbo.release();
  }
  EXPECT_EQ(viewer->m_axisLabelLines.vertexCount, 16);
  // The last arrow drawn is +z: its shaft ends 0.123 from the origin.
  const QVector3D tip = viewer->m_lastArrowShaftModel.map(QVector3D(0, 0, 0.5f));
  EXPECT_NEAR(tip.z(), 0.123f, 1e-5f);
  EXPECT_NEAR(tip.x(), 0.0f, 1e-6f);
  const int letterUploads = viewer->m_axisLabelLines.uploads;
  viewer->drawAxis(0.2f);
  EXPECT_EQ(viewer->m_axisLabelLines.uploads, letterUploads + 1);
  EXPECT_EQ(viewer->m_axisMeshBuilds, 1);
  viewer->doneCurrent();
}

TEST_F(MapOnHead, ActivatedMapperShowsBandsContoursLegendAndLatency) {
  // Any box the mapping raises (no sensor set here) is answered with Cancel.
  const QVornaUi::Responder previous =
      QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                                QMessageBox::StandardButtons) { return QMessageBox::Cancel; });
  window->toolActivateMapper();
  QVornaUi::setResponder(previous);
  // The interpolation needs a sensor set; the map on show is the dipolar one.
  viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  const QImage image = frame();
  QDir().mkpath(QStringLiteral(VORNA_SCREENSHOT_DIR));
  image.save(QStringLiteral(VORNA_SCREENSHOT_DIR "/mapcolour_head.png"));
  const int w = image.width();
  ASSERT_EQ(image.size(), QSize(800, 600));
  // The bar: 12 pixels wide at w - 32 .. w - 20 from y 40, coloured; white beside it.
  ASSERT_EQ(viewer->m_legendPatches.size(), 20);
  EXPECT_EQ(viewer->m_legendPatches.first().first.left(), w - 32);
  for (int y : {42, 90, 135})
    EXPECT_NE(image.pixelColor(w - 26, y), QColor(Qt::white)) << y;
  EXPECT_EQ(image.pixelColor(w - 10, 90), QColor(Qt::white));
  EXPECT_EQ(image.pixel(w - 26, 42), viewer->m_legendPatches.first().second.rgb());
  // Captions, the title and the latency text, each at 10 pixels.
  QStringList texts;
  for (const auto& painted : viewer->m_paintedTexts) {
    texts << painted.text;
    EXPECT_EQ(painted.pixelSize, 10);
  }
  EXPECT_TRUE(texts.contains("+2.00")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Scalp potential [\u00b5V]")));
  // 128 Hz, trigger 1, intervals of 10 from sample 1: the third runs from 20 to 29 samples.
  EXPECT_TRUE(viewer->m_lastLatencyText.startsWith("156."))
      << viewer->m_lastLatencyText.toStdString();
  EXPECT_TRUE(viewer->m_lastLatencyText.endsWith(" - 226.6 ms"));
  EXPECT_TRUE(texts.contains(viewer->m_lastLatencyText));
  // Black contour lines over coloured bands on the head.
  EXPECT_GT(viewer->m_contourVertexCount, 100);
  int dark = 0, coloured = 0;
  for (int y = 150; y < 450; y += 2)
    for (int x = 250; x < 550; x += 2) {
      const QColor c = image.pixelColor(x, y);
      dark += c.value() < 60 ? 1 : 0;
      coloured += c.saturation() > 120 ? 1 : 0;
    }
  EXPECT_GT(dark, 50);
  EXPECT_GT(coloured, 2000);

  // Grid and axes on: both show.
  window->setActionCheck(QStringLiteral("ShowGrid3d"), true, false);
  window->setActionCheck(QStringLiteral("ShowAxes"), true, false);
  viewer->setTopView();
  const QImage overlays = frame();
  overlays.save(QStringLiteral(VORNA_SCREENSHOT_DIR "/mapcolour_grid_axes.png"));
  EXPECT_EQ(viewer->m_gridGeometry.vertexCount, 44);
  EXPECT_TRUE(viewer->m_axisMeshesBuilt);
  EXPECT_NE(overlays, image);
}

} // namespace
