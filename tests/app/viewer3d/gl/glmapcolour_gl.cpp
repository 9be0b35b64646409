// The scalp map on the head with a real GL context (Mesa under Xvfb): the colour upload, the
// contour lines, the overlays and axes, and the mapper's picture with its legend and latency.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "mainwindow/qvornamain.h"
#include "mapperwindowtest.h"
#include "scalpfield.h"
#include "scalpseries.h"
#include "shell/userdialogs.h"
#include "viewer3d/contourdraw.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewaxes.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QOpenGLContext>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

// The program's window with a 64-channel average, the mapper on and a dipolar map on show.
class MapOnHead : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    vornaTest::appendSineData(*window, 64);
    viewer = vornaTest::showFloatingMapper(*window);
    ASSERT_NE(viewer, nullptr) << "no GL context";
    ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(
        *window, *viewer, {"ShowGrid3d", "ShowAxes", "ShowFiducials", "ShowHeadShape"}));
  }
  QImage frame() {
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    return viewer->grabFramebuffer();
  }
  // Activates the mapper as the user does, any box it raises answered with Cancel.
  void activateMapper() {
    const QVornaUi::Responder previous =
        QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                                  QMessageBox::StandardButtons) { return QMessageBox::Cancel; });
    window->toolActivateMapper();
    QVornaUi::setResponder(previous);
    // The activation maps the cursor's sample; these pictures are of the interval maps, the
    // third on show, as the interval manager's marker brings them back.
    viewer->links.intervalManager->CurrentViewInterval = 3;
    viewer->showIntervalMaps();
  }
  // The mapper's picture: Jet bands with black contour lines on the head, the 12 px bar at
  // w - 32 .. w - 20 from y 40 with captions and title, the latency text; then grid and axes
  // on, seen from the top. Both pictures are saved under name.
  void expectMapPicture(const QString& name) {
    const QImage image = frame();
    QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
    image.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/") + name + QStringLiteral(".png"));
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
    overlays.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/") + name +
                  QStringLiteral("_grid_axes.png"));
    EXPECT_EQ(viewer->m_gridGeometry.vertexCount, 44);
    EXPECT_TRUE(viewer->m_axisMeshesBuilt);
    EXPECT_NE(overlays, image);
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

// The contour segments the head hides are left out of the draw: from every side the picture is
// the one with all of them drawn, pixel for pixel.
TEST_F(MapOnHead, LeavingOutHiddenContourSegmentsChangesNoPixel) {
  const std::function<void()> views[] = {
      [] {},
      [this] { viewer->setRightView(); },
      [this] { viewer->setFrontView(); },
      [this] { viewer->setBackView(); },
      [this] { viewer->setTopView(); },
      [this] { viewer->setBottomView(); },
      [this] { viewer->setCameraAngles(55.0, 130.0); },
  };
  QVornaDockWidgets::setShortContourMerging(false);
  int view = 0;
  for (const auto& show : views) {
    show();
    QVornaDockWidgets::setHiddenContourCulling(false);
    const QImage all = frame();
    QVornaDockWidgets::setHiddenContourCulling(true);
    const QImage culled = frame();
    ASSERT_EQ(all.size(), culled.size());
    int differing = 0;
    for (int y = 0; y < all.height(); ++y)
      for (int x = 0; x < all.width(); ++x)
        differing += all.pixel(x, y) != culled.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "view " << view;
    ++view;
  }
  QVornaDockWidgets::setShortContourMerging(true);
  EXPECT_GT(viewer->m_contourVertexCount, 100);
}

// Runs of segments far under a pixel drawn as chords: the lines stay where they were. A pixel may
// change only within a pixel of line pixels of both pictures, and few do.
TEST_F(MapOnHead, ChordsForShortContourSegmentsKeepTheLines) {
  const std::function<void()> views[] = {
      [] {},
      [this] { viewer->setFrontView(); },
      [this] { viewer->setCameraAngles(55.0, 130.0); },
  };
  int view = 0;
  for (const auto& show : views) {
    show();
    QVornaDockWidgets::setShortContourMerging(false);
    const QImage segments = frame();
    QVornaDockWidgets::setShortContourMerging(true);
    const QImage chords = frame();
    ASSERT_EQ(segments.size(), chords.size());
    // Line pixels: darker than every band colour of the head by a clear step.
    const auto line = [](const QImage& image, int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < image.width() && v < image.height() &&
              image.pixelColor(u, v).value() < 80)
            return true;
        }
      return false;
    };
    int differing = 0, away = 0, dark = 0;
    for (int y = 0; y < segments.height(); ++y)
      for (int x = 0; x < segments.width(); ++x) {
        dark += segments.pixelColor(x, y).value() < 80 ? 1 : 0;
        if (segments.pixel(x, y) == chords.pixel(x, y))
          continue;
        ++differing;
        away += line(segments, x, y) && line(chords, x, y) ? 0 : 1;
      }
    if (view == 0) {
      QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
      segments.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/contour_segments.png"));
      chords.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/contour_chords.png"));
    }
    EXPECT_EQ(away, 0) << "view " << view;
    EXPECT_LT(differing, dark / 4) << "view " << view;
    ++view;
  }
}

TEST_F(MapOnHead, ActivatedMapperShowsBandsContoursLegendAndLatency) {
  activateMapper();
  // The interpolation needs a sensor set; the map on show is the dipolar one.
  viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  expectMapPicture(QStringLiteral("mapcolour_head"));
}

// The head's colours read back through the legend give the map's values: the pixel over each
// vertex of the top of the head shows the colour of the legend band that holds the vertex's
// value (a neighbouring band right at a boundary), and the values read back follow the map's
// one to one. -5.6 ... 5.6 in 20 bands once showed one band twice in the legend and read back
// with a slope of 1.18.
TEST_F(MapOnHead, TheHeadsColoursReadBackThroughTheLegendGiveTheMapsValues) {
  constexpr float top = 5.6f;
  constexpr int bands = 20;
  viewer->links.navigator->MinAmp = -top;
  viewer->links.navigator->MaxAmp = top;
  viewer->CorticalMapList = {2.8 * vornaTest::dipolarHeadMap(5)};
  // Plain colours: full ambient light alone, no contour lines.
  viewer->m_ambientLight = 1.0f;
  viewer->m_diffuseLight = 0.0f;
  viewer->m_specularLight = 0.0f;
  viewer->m_renderType = 2;
  viewer->setTopView();
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  const QImage image = frame();
  image.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapcolour_readback.png"));
  ASSERT_EQ(viewer->m_legendPatches.size(), bands);
  const double step = 2.0 * top / bands;
  const arma::vec values = viewer->CorticalMapList[0].col(2); // the third interval, on show
  const QMatrix4x4 mvp = viewer->m_projection * viewer->m_view;
  std::vector<double> truth, read;
  int offBand = 0, unmatched = 0;
  for (size_t i = 0; i < viewer->m_meshVertices.size(); i += 5) {
    const auto& v = viewer->m_meshVertices[i];
    if (v[2] < 0.04f) // the top of the head: seen from above, nothing stands in front
      continue;
    const QVector3D ndc = mvp.map(QVector3D(v[0], v[1], v[2]));
    const int x = int(std::floor((ndc.x() + 1.0f) / 2.0f * float(image.width())));
    const int y = int(std::floor((1.0f - ndc.y()) / 2.0f * float(image.height())));
    if (!image.rect().contains(x, y))
      continue;
    const QColor c = image.pixelColor(x, y);
    int nearest = -1;
    int distance = std::numeric_limits<int>::max();
    for (int b = 0; b < bands; ++b) {
      const QColor& l = viewer->m_legendPatches[b].second;
      const int d = std::abs(c.red() - l.red()) + std::abs(c.green() - l.green()) +
                    std::abs(c.blue() - l.blue());
      if (d < distance) {
        distance = d;
        nearest = b;
      }
    }
    if (distance > 6) { // not a band colour (the head's rim, a marker)
      ++unmatched;
      continue;
    }
    const double value = values(arma::uword(i));
    const int band = std::clamp(int(std::floor((top - value) / step)), 0, bands - 1);
    offBand += std::abs(band - nearest) > 1 ? 1 : 0;
    truth.push_back(value);
    read.push_back(top - (nearest + 0.5) * step);
  }
  ASSERT_GT(truth.size(), 300u) << unmatched << " pixels showed no band colour";
  EXPECT_LT(unmatched, int(truth.size()) / 10);
  EXPECT_EQ(offBand, 0) << "of " << truth.size();
  const arma::vec t(truth), r(read);
  const double slope = arma::as_scalar(arma::sum((t - arma::mean(t)) % (r - arma::mean(r))) /
                                       arma::sum(arma::square(t - arma::mean(t))));
  EXPECT_NEAR(slope, 1.0, 0.03);
  EXPECT_LT(arma::abs(r - t).max(), step);
}

// A picture series of the map on show: the tile shows the map's colours (several hues of the
// palette, not one flat colour) on a head that fills it.
TEST_F(MapOnHead, SeriesTileShowsTheMapsColoursOnAHeadFillingIt) {
  activateMapper();
  viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  dialog.manualSubPlotArrCheck->setChecked(true);
  dialog.rowsSubPlotSpin->setValue(1);
  dialog.columnsSubPlotSpin->setValue(1);
  window->OnGraphTypeSingle();
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  ASSERT_FALSE(view->pixmapItems.isEmpty());
  const QImage tile = view->pixmapItems.first()->pixmap().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  tile.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/series_tile_map.png"));
  int opaque = 0, left = tile.width(), right = -1;
  std::array<int, 12> hues{};
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x) {
      const QColor c = tile.pixelColor(x, y);
      if (c.alpha() == 0)
        continue;
      ++opaque;
      left = std::min(left, x);
      right = std::max(right, x);
      if (c.saturation() > 120 && c.value() > 60)
        ++hues[size_t(c.hsvHue() / 30)];
    }
  ASSERT_GT(opaque, 1000);
  int hueBands = 0;
  for (int count : hues)
    hueBands += count > opaque / 100 ? 1 : 0;
  EXPECT_GE(hueBands, 4) << "the tile's head should carry the palette's colours";
  EXPECT_GT(double(right - left + 1) / tile.width(), 0.6);
}

// A 64-sensor average over a dipolar field, mapped by the interpolation itself: the map on the
// head follows the field, the mapper's picture shows it, and the 64 named markers sit on the
// coloured head.
TEST_F(MapOnHead, SixtyFourSensorAverageMappedByTheInterpolation) {
  const int n = 64;
  const arma::mat angles = scalpSeries::capAngles(n);
  viewer->setSensorConfiguration(angles, n, 2, QStringLiteral("/cfg/cap64.vcfg"));
  ASSERT_TRUE(viewer->m_sensorsValid);
  // The field of the dipolar head map at the sensors.
  arma::mat atSensors(n, 5);
  for (int c = 0; c < 5; ++c) {
    const double angle = 0.3 + 0.2 * c;
    const double dir[3] = {std::cos(angle) * 0.8, std::sin(angle) * 0.8, 0.6};
    for (int k = 0; k < n; ++k) {
      const double t = angles(k, 0), p = angles(k, 1);
      atSensors(k, c) = 2.0 * (std::sin(t) * std::cos(p) * dir[0] +
                               std::sin(t) * std::sin(p) * dir[1] + std::cos(t) * dir[2]);
    }
  }
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  window->doc->dataSets.first()->viewMat = atSensors;
  window->actionActivateMapper->setChecked(true);
  activateMapper();
  ASSERT_EQ(viewer->CorticalMapList.size(), 1);
  const arma::mat& map = viewer->CorticalMapList.first();
  ASSERT_EQ(map.n_rows, 16002u);
  ASSERT_EQ(map.n_cols, 5u);
  // Over the upper head, where the sensors are, the map is the field.
  const arma::mat field = vornaTest::dipolarHeadMap(5);
  const auto& vertices = QVorna3dHelpers::headModel().HeadVertices;
  std::vector<arma::uword> upper;
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i][2] > 0.02f)
      upper.push_back(arma::uword(i));
  ASSERT_GT(upper.size(), 2000u);
  const arma::uvec rows(upper);
  const arma::vec mapped = map(rows, arma::uvec{2});
  const arma::vec expected = field(rows, arma::uvec{2});
  EXPECT_GT(arma::as_scalar(arma::cor(mapped, expected)), 0.95);
  viewer->m_displayedInterval = 3;
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  expectMapPicture(QStringLiteral("mapcolour_head64"));

  // The 64 sensors, named, on the coloured head.
  window->setActionCheck(QStringLiteral("ShowGrid3d"), false, false);
  window->setActionCheck(QStringLiteral("ShowAxes"), false, false);
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  ASSERT_NE(view, nullptr);
  auto names = std::make_unique<QStringList>();
  for (int i = 0; i < n; ++i)
    *names << QStringLiteral("S%1").arg(i + 1);
  view->channelLabels = std::move(names);
  view->channelAxes.clear();
  for (int i = 0; i < n; ++i)
    view->channelAxes.append(QVornaMainWindow::QVornaEEGViewAxes());
  window->actionShowSensors->setChecked(true);
  viewer->m_sensorType = 2;
  viewer->m_sensorColor = QColor(20, 20, 20);
  viewer->GenElectrodeObjectList();
  window->cameraThetaSpin->setValue(35);
  window->cameraPhiSpin->setValue(-60);
  window->cameraZoomSpin->setValue(8);
  const QImage named = frame();
  named.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/sensors_named_markers_coloured.png"));
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, n);
  EXPECT_EQ(viewer->m_sensorLabelsDrawn, n);
  int coloured = 0;
  for (int y = 100; y < 500; y += 2)
    for (int x = 200; x < 600; x += 2)
      coloured += named.pixelColor(x, y).saturation() > 120 ? 1 : 0;
  EXPECT_GT(coloured, 2000);
}

// A right click over the map opens the viewer's menu where the pointer is, with the Color mode
// submenu beside it and Positioning off while the mapper is active: the screen as a user sees
// it, saved as a picture.
TEST_F(MapOnHead, RightClickOpensTheMenuOverTheMap) {
  activateMapper();
  viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
  viewer->m_headColorsDirty = true;
  viewer->updateLegend();
  frame();
  ASSERT_NE(viewer->m_contextMenu, nullptr);
  // The floating mapper beside the main window, nothing in front of it.
  window->move(900, 0);
  window->mapperDock->move(0, 0);
  window->mapperDock->raise();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mapperDock));
  frame();
  viewer->m_popUpMenus = true;
  const QPoint at(300, 200);
  const QPoint global = viewer->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &press);
  QMenu* menu = viewer->m_contextMenu;
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 30000));
  EXPECT_EQ(menu->pos(), global);
  QMenu* positioning = viewer->m_subMenus.value(QStringLiteral("Positioning"));
  ASSERT_NE(positioning, nullptr);
  EXPECT_FALSE(positioning->isEnabled());
  QMenu* colourMode = viewer->m_subMenus.value(QStringLiteral("Color mode"));
  ASSERT_NE(colourMode, nullptr);
  menu->setActiveAction(colourMode->menuAction());
  colourMode->popup(menu->mapToGlobal(menu->actionGeometry(colourMode->menuAction()).topRight()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return colourMode->isVisible(); }, 30000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(colourMode));
  // The viewer's frame with both menus where they lie on the screen (a grab of the screen
  // would miss the GL frame under Xvfb).
  const QRect shown(viewer->mapToGlobal(QPoint(0, 0)), viewer->size());
  const QRect area = shown.united(menu->geometry()).united(colourMode->geometry());
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  const QImage head = viewer->grabFramebuffer();
  painter.drawImage(shown.topLeft() - area.topLeft(), head);
  for (QMenu* open : {menu, colourMode})
    painter.drawPixmap(open->geometry().topLeft() - area.topLeft(), open->grab());
  painter.end();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  picture.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/viewer_context_menu.png"));
  // The menu opens over the coloured head, left of the bar.
  int coloured = 0;
  for (int y = 150; y < 450; y += 2)
    for (int x = 250; x < 550; x += 2)
      coloured += head.pixelColor(x, y).saturation() > 120 ? 1 : 0;
  EXPECT_GT(coloured, 2000);
  EXPECT_LT(menu->geometry().left(), shown.left() + head.width() - 32);
  colourMode->close();
  menu->close();
}

} // namespace
