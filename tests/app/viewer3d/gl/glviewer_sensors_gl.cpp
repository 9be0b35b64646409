// Sensors in the 3D viewer with a real GL context (Mesa under Xvfb): the marker meshes, the
// markers and named labels on the head, the text textures, Shift-click picking, turning by drag
// and the keys the viewer swallows.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornamapper.h"
#include "mainwindow/qvornamain.h"
#include "mapperwindowtest.h"
#include "viewer3d/markerbuffers.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>

#include <cmath>
#include <functional>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

// The program's window with its mapper dock floating at 800 x 600 and a sensor set of `count`
// sensors on the upper head (angles in radians), named S1, S2, ... in the EEG view.
class SensorScene : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    viewer = vornaTest::showFloatingMapper(*window);
    ASSERT_NE(viewer, nullptr) << "no GL context";
    viewer->m_popUpMenus = false;
    // As after an analysis: the window keeps the viewer enabled only while the EEG view is
    // ready to map (its first repaint sets the actions and the viewer by it). A disabled viewer
    // gets no mouse or key events, and a test of what it does with them would prove nothing.
    ASSERT_NE(window->eegView, nullptr);
    window->eegView->mappingReady = true;
    window->updateMapperActions();
  }
  void useSensors(const arma::mat& angles) {
    const int count = int(angles.n_rows);
    viewer->setSensorConfiguration(angles, count, 2, QStringLiteral("/tmp/test.vcfg"));
    ASSERT_TRUE(viewer->scalpMaps.m_sensorsValid);
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    ASSERT_NE(view, nullptr);
    auto names = std::make_unique<QStringList>();
    for (int i = 0; i < count; ++i)
      *names << QStringLiteral("S%1").arg(i + 1);
    view->channelLabels = std::move(names);
    view->channelAxes.clear();
    for (int i = 0; i < count; ++i)
      view->channelAxes.append(QVornaMainWindow::QVornaEEGViewAxes());
    window->actionShowSensors->setChecked(true);
  }
  // 64 sensors in four rings over the top of the head.
  static arma::mat ringSensors() {
    arma::mat angles(64, 2);
    for (int i = 0; i < 64; ++i) {
      angles(i, 0) = (15.0 + 20.0 * (i / 16)) * M_PI / 180.0;
      angles(i, 1) = (22.5 * (i % 16) + 10.0 * (i / 16)) * M_PI / 180.0;
    }
    return angles;
  }
  QImage frame() {
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    return viewer->grabFramebuffer();
  }
  // The widget pixel of a world point under the frame's camera.
  QPointF pixelOf(const QVector3D& world) {
    QMatrix4x4 view, projection;
    viewer->computeViewMatrices(view, projection);
    const QVector3D ndc = (projection * view).map(world);
    return {(ndc.x() + 1.0) * 0.5 * viewer->width() - 0.5,
            (1.0 - ndc.y()) * 0.5 * viewer->height() - 0.5};
  }
  void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewer, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewer->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(viewer, &release);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(SensorScene, MarkerMeshesAreUploadedInTheSensorColour) {
  for (auto [mesh, count, bytes] : {std::tuple{&viewer->m_eegMarkerMesh, 120, 33 * 24},
                                    std::tuple{&viewer->m_megMarkerMesh, 384, 82 * 24}}) {
    EXPECT_EQ(mesh->indexCount, count);
    EXPECT_EQ(mesh->builtForSerial, viewer->ctxSerial);
    EXPECT_TRUE(mesh->hasNormals);
    EXPECT_EQ(mesh->strideBytes, 24);
    viewer->makeCurrent();
    mesh->vbo.bind();
    EXPECT_EQ(mesh->vbo.size(), bytes);
    mesh->vbo.release();
  }
  viewer->m_sensorColor = QColor(255, 0, 0);
  viewer->GenElectrodeObjectList();
  EXPECT_EQ(viewer->m_eegMarkerMesh.color[0], 1.0f);
  EXPECT_EQ(viewer->m_eegMarkerMesh.color[1], 0.0f);
}

// The red standard fiducial marker comes with the other resources and keeps its GL names when
// built again; the MEG import turns it into the blue flat-shaded one and uploads the subject's
// head-surface points.
TEST_F(SensorScene, FiducialMarkersAndSurfacePointBuffers) {
  QVornaDockWidgets::GLMeshBuffers& mesh = viewer->m_fiducialMesh;
  const auto bytes = [this](QOpenGLBuffer& buffer) {
    viewer->makeCurrent();
    if (!buffer.bind())
      return -1;
    const int size = buffer.size();
    buffer.release();
    return size;
  };
  const auto colour = [&mesh] { return QVector3D(mesh.color[0], mesh.color[1], mesh.color[2]); };
  EXPECT_EQ(mesh.indexCount, 24);
  EXPECT_EQ(colour(), QVector3D(1, 0, 0));
  EXPECT_EQ(bytes(mesh.vbo), 144);
  EXPECT_EQ(bytes(mesh.ebo), 96);
  EXPECT_EQ(mesh.builtForSerial, viewer->ctxSerial);
  const GLuint vbo = mesh.vbo.bufferId(), ebo = mesh.ebo.bufferId();
  const int builds = viewer->m_fiducialBuilds;
  viewer->GenFiducialObjectList();
  EXPECT_EQ(viewer->m_fiducialBuilds, builds + 1);
  EXPECT_EQ(mesh.vbo.bufferId(), vbo);
  EXPECT_EQ(mesh.ebo.bufferId(), ebo);
  EXPECT_EQ(mesh.indexCount, 24);

  viewer->createSubjectFiducialBuffers();
  EXPECT_EQ(mesh.indexCount, 24);
  EXPECT_EQ(colour(), QVector3D(0, 0, 1));
  EXPECT_EQ(bytes(mesh.vbo), 576);
  EXPECT_EQ(bytes(mesh.ebo), 96);
  EXPECT_EQ(mesh.builtForSerial, viewer->ctxSerial);
  EXPECT_TRUE(mesh.hasNormals);

  // No surface points: buffers, but nothing to draw; then five points of three floats.
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  ASSERT_NE(view, nullptr);
  view->megGeometry.surfacePointMat.reset();
  viewer->createSurfacePointBuffers();
  EXPECT_TRUE(viewer->m_surfacePointVbo.isCreated());
  EXPECT_EQ(viewer->m_surfacePointCount, 0);
  view->megGeometry.surfacePointMat = arma::mat(5, 3, arma::fill::randu) * 0.1;
  viewer->createSurfacePointBuffers();
  EXPECT_EQ(viewer->m_surfacePointCount, 5);
  EXPECT_EQ(bytes(viewer->m_surfacePointVbo), 60);
  EXPECT_EQ(viewer->m_surfacePointSerial, viewer->ctxSerial);
  view->megGeometry.surfacePointMat.reset();

  // The standard marker again: red, six shared corners.
  viewer->GenFiducialObjectList();
  EXPECT_EQ(colour(), QVector3D(1, 0, 0));
  EXPECT_EQ(bytes(mesh.vbo), 144);
}

// Without a lit program the markers stay empty and say so; the head is still built.
TEST_F(SensorScene, NoLitProgramLeavesEmptyMarkersAndTheHead) {
  vornaTest::CriticalLog log;
  viewer->makeCurrent();
  QOpenGLShaderProgram* lit = viewer->m_litProgram;
  viewer->m_litProgram = nullptr;
  viewer->m_litReady = false;
  viewer->GenElectrodeObjectList();
  viewer->GenMEGElectrodeObjectList();
  viewer->buildHeadBuffers();
  viewer->GenFiducialObjectList();
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[elec] program not ready/bind failed")))
      << log.lines().join('\n').toStdString();
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[meg] program not ready/bind failed")));
  EXPECT_EQ(viewer->m_eegMarkerMesh.indexCount, 0);
  EXPECT_EQ(viewer->m_megMarkerMesh.indexCount, 0);
  EXPECT_EQ(viewer->m_headMesh.indexCount, 96000);
  EXPECT_EQ(viewer->m_fiducialMesh.indexCount, 24);
  viewer->m_litProgram = lit;
  viewer->m_litReady = true;
  viewer->GenElectrodeObjectList();
  EXPECT_EQ(viewer->m_eegMarkerMesh.indexCount, 120);
}

// Before its first initializeGL a viewer has no context: the builders make no GL call.
TEST(SensorMarkersWithoutContext, BuildersBeforeInitializeGLDoNothing) {
  vornaTest::application();
  QVornaGLViewer viewer;
  viewer.GenElectrodeObjectList();
  viewer.GenMEGElectrodeObjectList();
  viewer.GenFiducialObjectList();
  viewer.createSubjectFiducialBuffers();
  viewer.createSurfacePointBuffers();
  viewer.GenHeadObjectList();
  EXPECT_EQ(viewer.m_eegMarkerMesh.indexCount, 0);
  EXPECT_FALSE(viewer.m_eegMarkerMesh.vao.isCreated());
  EXPECT_EQ(viewer.m_fiducialMesh.indexCount, 0);
  EXPECT_FALSE(viewer.m_fiducialMesh.vao.isCreated());
  EXPECT_FALSE(viewer.m_surfacePointVao.isCreated());
  viewer.setSensorPositions(arma::mat(3, 3, arma::fill::ones));
}

TEST_F(SensorScene, TextTexturesAreCachedPerTextFontAndColour) {
  viewer->makeCurrent();
  const QFont pointFont(QStringLiteral("Helvetica"), 30);
  const auto entry = viewer->textTexture(QStringLiteral("Cz"), pointFont, Qt::black);
  ASSERT_NE(entry.texture, nullptr);
  QFont pixels = pointFont;
  pixels.setPixelSize(14);
  const QFontMetrics metrics(pixels);
  // A point font is drawn at 14 pixels whatever its point size.
  EXPECT_EQ(entry.height, metrics.height() + 2);
  EXPECT_EQ(entry.width, metrics.horizontalAdvance(QStringLiteral("Cz")) + 4);
  EXPECT_EQ(entry.serial, viewer->ctxSerial);
  const int painted = viewer->m_textImagesPainted;
  EXPECT_EQ(viewer->textTexture(QStringLiteral("Cz"), pointFont, Qt::black).texture, entry.texture);
  EXPECT_EQ(viewer->m_textImagesPainted, painted);
  viewer->textTexture(QStringLiteral("Cz"), pointFont, Qt::red);
  EXPECT_EQ(viewer->m_textImagesPainted, painted + 1);
  EXPECT_EQ(viewer->m_textTextureCache.size(), 2);
  // An empty text: a 4-pixel-wide transparent texture.
  EXPECT_EQ(viewer->textTexture(QString(), pointFont, Qt::black).width, 4);
  // An entry of an older context is made again.
  const QString key = viewer->m_textTextureCache.constBegin().key();
  viewer->m_textTextureCache[key].serial = viewer->ctxSerial - 1;
  viewer->textTexture(key.section('|', 0, 0), pointFont,
                      QColor::fromRgba(key.section('|', -1).toUInt(nullptr, 16)));
  EXPECT_EQ(viewer->m_textTextureCache.value(key).serial, viewer->ctxSerial);
}

TEST_F(SensorScene, MarkersAndLabelsSitAboveTheHeadAndPaintTextOnce) {
  useSensors(ringSensors());
  viewer->m_sensorType = 2;
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 64);
  EXPECT_EQ(viewer->m_sensorLabelsDrawn, 64);
  // A steady frame paints no text.
  const int painted = viewer->m_textImagesPainted;
  frame();
  EXPECT_EQ(viewer->m_textImagesPainted, painted);
  EXPECT_EQ(viewer->m_sensorLabelsDrawn, 64);
  // Labels are 0.03 x the camera distance high: 0.0114.
  EXPECT_NEAR(viewer->m_lastLabelModel.column(1).toVector3D().length(), 0.0114, 1e-6);
  // Lift 0.06: the marker at 1.06 x the head radius at the sensor.
  const auto& record = viewer->scalpMaps.m_sensorVertexList[5];
  QVector3D marker;
  ASSERT_TRUE(viewer->sensorMarkerPlacement(5, 1.06f, marker));
  EXPECT_NEAR(marker.length(), 1.06 * record.radius, 1e-5);
  QVector3D label;
  ASSERT_TRUE(viewer->sensorMarkerPlacement(5, 1.26f, label));
  EXPECT_NEAR(label.length(), 1.26 * record.radius, 1e-5);
  // Names only: no markers.
  viewer->m_sensorType = 1;
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 0);
  EXPECT_EQ(viewer->m_sensorLabelsDrawn, 64);
}

// The sensor scene the batches are compared in: 64 named EEG sensors and 64 MEG sensors a
// little further out, some of them in two coloured groups, seen from the upper left.
class BatchedSensorScene : public SensorScene {
protected:
  void SetUp() override {
    SensorScene::SetUp();
    if (HasFatalFailure())
      return;
    useSensors(ringSensors());
    arma::fmat meg(64, 3);
    viewer->scalpMaps.m_megSensorAngles.assign(64, {});
    for (int i = 0; i < 64; ++i) {
      const double theta = (25.0 + 20.0 * (i / 16)) * M_PI / 180.0;
      const double phi = (22.5 * (i % 16) + 190.0) * M_PI / 180.0;
      const QVector3D n(float(std::sin(theta) * std::cos(phi)),
                        float(std::sin(theta) * std::sin(phi)), float(std::cos(theta)));
      meg.row(i) = arma::frowvec{n.x(), n.y(), n.z()} * 0.125f;
      viewer->scalpMaps.m_megSensorAngles[size_t(i)] = {
          0.0f, 0.0f, float(std::atan2(n.y(), n.x()) * 180.0 / M_PI),
          float(std::atan2(n.z(), -std::hypot(n.x(), n.y())) * 180.0 / M_PI)};
    }
    viewer->scalpMaps.m_megSensorPositions = meg;
    window->actionShowMEGSensors->setChecked(true);
    QVornaDockWidgets::QVornaChannelGrouper* grouper = viewer->links.channelGrouper.data();
    ASSERT_NE(grouper, nullptr);
    *grouper->groupBrushes = {QBrush(QColor(200, 30, 30)), QBrush(QColor(30, 160, 40))};
    grouper->groupSensorCounts = {6, 6};
    for (int i = 0; i < 12; ++i) {
      window->eegView->channelAxes[i * 5].inGroup = true;
      window->eegView->channelAxes[i * 5].groupIndex = i % 2;
    }
    window->action3dChannelGroups->setChecked(false);
    window->action3dChannelGroupsHideRemaining->setChecked(false);
    viewer->m_sensorType = 2;
    viewer->m_sensorColor = QColor(20, 60, 200);
    viewer->GenElectrodeObjectList();
    viewer->GenMEGElectrodeObjectList();
    window->cameraThetaSpin->setValue(35);
    window->cameraPhiSpin->setValue(-60);
    window->cameraZoomSpin->setValue(8);
  }
  void TearDown() override {
    if (viewer)
      QVorna3dHelpers::sensorBatches(*viewer).perSensorDraws = false;
    SensorScene::TearDown();
  }
  struct Fills {
    int markers, labels, atlas;
    bool operator==(const Fills&) const = default;
  };
  Fills fills() {
    const QVorna3dHelpers::SensorBatches& b = QVorna3dHelpers::sensorBatches(*viewer);
    return {b.eegMarkers.uploads + b.megMarkers.uploads, b.eegLabels.uploads + b.megLabels.uploads,
            b.atlas.builds};
  }
};

// In every state that changes what the batches hold, the batched frame is the picture of one
// draw per marker and label: on llvmpipe no pixel differs by more than a rounding level or two.
TEST_F(BatchedSensorScene, BatchesDrawThePictureOfOneDrawPerSensor) {
  QVornaDockWidgets::QVornaChannelGrouper* grouper = viewer->links.channelGrouper.data();
  const std::vector<std::pair<const char*, std::function<void()>>> scenes = {
      {"named markers", [] {}},
      {"turned", [this] { window->cameraPhiSpin->setValue(-20); }},
      {"lifted and larger, grouped ones larger still",
       [this] {
         viewer->m_sensorLift = 0.1f;
         viewer->m_megSensorLift = 0.05f;
         viewer->m_sensorMarkerScale = 1.5f;
         viewer->m_groupedSensorScale = 1.4f;
       }},
      {"group colours, the rest hidden",
       [this, grouper] {
         window->action3dChannelGroups->setChecked(true);
         window->action3dChannelGroupsHideRemaining->setChecked(true);
         (*grouper->groupBrushes)[1] = QBrush(QColor(240, 160, 0));
       }},
      {"groups shown with the rest",
       [this] { window->action3dChannelGroupsHideRemaining->setChecked(false); }},
      {"names only", [this] { viewer->m_sensorType = 1; }},
      {"markers only in a new sensor colour",
       [this] {
         viewer->m_sensorType = 0;
         viewer->m_sensorColor = QColor(230, 230, 0);
         viewer->GenElectrodeObjectList();
       }},
      {"flat projection",
       [this] {
         viewer->m_sensorType = 2;
         window->actionPlanarView->setChecked(true);
       }},
  };
  QVorna3dHelpers::SensorBatches& batches = QVorna3dHelpers::sensorBatches(*viewer);
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  int index = 0;
  for (const auto& [name, change] : scenes) {
    change();
    batches.perSensorDraws = false;
    const QImage batched = frame().convertToFormat(QImage::Format_RGB32);
    const int markers = viewer->m_sensorMarkersDrawn, labels = viewer->m_sensorLabelsDrawn;
    batches.perSensorDraws = true;
    const QImage single = frame().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(viewer->m_sensorMarkersDrawn, markers) << name;
    EXPECT_EQ(viewer->m_sensorLabelsDrawn, labels) << name;
    ASSERT_EQ(batched.size(), single.size());
    batched.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/sensors_batched_%1.png").arg(index++));
    // Something of the sensors shows: the frame differs from the head alone.
    int differing = 0, worst = 0, sensorPixels = 0;
    for (int y = 0; y < batched.height(); ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(batched.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(single.constScanLine(y));
      for (int x = 0; x < batched.width(); ++x) {
        const int d =
            std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                      std::abs(qBlue(a[x]) - qBlue(b[x]))});
        worst = std::max(worst, d);
        differing += d > 8 ? 1 : 0;
        sensorPixels += qGray(a[x]) < 100 || QColor(a[x]).saturation() > 120 ? 1 : 0;
      }
    }
    EXPECT_LE(worst, 4) << name << ": " << differing << " pixels differ by more than 8";
    EXPECT_GT(sensorPixels, 500) << name;
  }
  EXPECT_GT(viewer->m_sensorMarkersDrawn, 0);
  EXPECT_GT(viewer->m_sensorLabelsDrawn, 0);
  window->actionPlanarView->setChecked(false);
}

// The batches are filled again only when what they hold changes: a steady or turned frame fills
// nothing and paints no text; a new colour packs the atlas again; resources built again refill
// all from the images already painted.
TEST_F(BatchedSensorScene, BatchesAreFilledOnlyWhenTheirContentChanges) {
  frame();
  const int painted = viewer->m_textImagesPainted;
  struct Step {
    const char* name;
    std::function<void()> change;
    Fills added;
  };
  const std::vector<Step> steps = {
      {"steady", [] {}, {0, 0, 0}},
      {"turned and zoomed",
       [this] {
         window->cameraPhiSpin->setValue(10);
         window->cameraZoomSpin->setValue(9);
       },
       {0, 0, 0}},
      {"lifted", [this] { viewer->m_sensorLift = 0.08f; }, {1, 1, 0}},
      {"grouped scale", [this] { viewer->m_groupedSensorScale = 2.0f; }, {0, 0, 0}},
      {"groups shown", [this] { window->action3dChannelGroups->setChecked(true); }, {2, 2, 1}},
      {"a new marker mesh", [this] { viewer->GenMEGElectrodeObjectList(); }, {1, 0, 0}},
      {"resources built again", [this] { viewer->reloadGLResources(); }, {2, 2, 1}},
  };
  for (const Step& step : steps) {
    const Fills before = fills();
    step.change();
    frame();
    const Fills after = fills();
    EXPECT_EQ(after.markers - before.markers, step.added.markers) << step.name;
    EXPECT_EQ(after.labels - before.labels, step.added.labels) << step.name;
    EXPECT_EQ(after.atlas - before.atlas, step.added.atlas) << step.name;
  }
  // The two group colours were painted once each name they colour, nothing else.
  EXPECT_EQ(viewer->m_textImagesPainted - painted, 12);
}

TEST_F(SensorScene, LoopsStopAtTheShortestTable) {
  useSensors(ringSensors());
  viewer->scalpMaps.m_sensorVertexList.resize(40);
  viewer->m_sensorType = 2;
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 40);
  viewer->scalpMaps.m_sensorPosDisplay.shed_rows(30, 63);
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 30);
  EXPECT_EQ(viewer->eegSensorLoopCount(), 30);
  QVector3D p;
  EXPECT_FALSE(viewer->sensorMarkerPlacement(35, 1.0f, p));
}

TEST_F(SensorScene, PlanarMarkersSitOnTheirVertex) {
  useSensors(ringSensors());
  viewer->m_planarProjection = 1.0f;
  auto& record = viewer->scalpMaps.m_sensorVertexList[3];
  QVector3D p;
  ASSERT_TRUE(viewer->sensorMarkerPlacement(3, 1.06f, p));
  const auto& v = viewer->m_meshVertices[size_t(record.vertex)];
  EXPECT_EQ(p, QVector3D(v[0], v[1], v[2]));
  record.vertex = -1;
  EXPECT_FALSE(viewer->sensorMarkerPlacement(3, 1.06f, p));
  viewer->m_planarProjection = 0.0f;
}

TEST_F(SensorScene, GroupsColourScaleAndHideSensors) {
  useSensors(ringSensors());
  QVornaDockWidgets::QVornaChannelGrouper* grouper = viewer->links.channelGrouper.data();
  ASSERT_NE(grouper, nullptr);
  *grouper->groupBrushes = {QBrush(Qt::red), QBrush(Qt::blue)};
  grouper->groupSensorCounts = {5, 5};
  for (int i = 0; i < 10; ++i) {
    window->eegView->channelAxes[i].inGroup = true;
    window->eegView->channelAxes[i].groupIndex = i < 5 ? 0 : 1;
  }
  // An invalid group number: drawn in the default colour at the grouped scale.
  window->eegView->channelAxes[10].inGroup = true;
  window->eegView->channelAxes[10].groupIndex = 7;
  window->action3dChannelGroups->setChecked(true);
  window->action3dChannelGroupsHideRemaining->setChecked(true);
  viewer->m_sensorType = 2;
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 10);
  EXPECT_EQ(viewer->megSensorColor(7), QVector3D(0, 0, 1));
  window->action3dChannelGroupsHideRemaining->setChecked(false);
  frame();
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 64);
  EXPECT_EQ(viewer->megSensorColor(10),
            QVector3D(viewer->m_megMarkerMesh.color[0], viewer->m_megMarkerMesh.color[1],
                      viewer->m_megMarkerMesh.color[2]));
}

// Two sensors on one line of sight: at the front (+x) and at the back; the camera looks from +x.
TEST_F(SensorScene, ShiftClickPicksTheNearMarkerIntoTheGrouper) {
  arma::mat angles = {{M_PI / 2, 0.0}, {M_PI / 2, M_PI}, {0.3, 2.0}};
  useSensors(angles);
  window->cameraThetaSpin->setValue(90);
  window->cameraPhiSpin->setValue(0);
  frame();
  QVector3D front, back;
  ASSERT_TRUE(viewer->sensorMarkerPlacement(0, 1.0f + viewer->m_sensorLift, front));
  ASSERT_TRUE(viewer->sensorMarkerPlacement(1, 1.0f + viewer->m_sensorLift, back));
  const QPointF at = pixelOf(front);
  EXPECT_EQ(viewer->pickSensor(at), 0);
  // The back marker lies on the same line of sight: the front one is taken.
  EXPECT_LT((pixelOf(back) - at).manhattanLength(), 2.0);
  // Empty space: nothing.
  EXPECT_EQ(viewer->pickSensor(QPointF(3, 3)), -1);
  // Hidden (ungrouped) sensors cannot be picked.
  window->action3dChannelGroups->setChecked(true);
  window->action3dChannelGroupsHideRemaining->setChecked(true);
  EXPECT_EQ(viewer->pickSensor(at), -1);
  window->action3dChannelGroups->setChecked(false);

  // Shift + left click hands the sensor over, and turns nothing.
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  QVornaDockWidgets::QVornaChannelGrouper* grouper = viewer->links.channelGrouper.data();
  grouper->lastClickedSensor = -1;
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QCoreApplication::sendEvent(viewer, &shift);
  EXPECT_TRUE(viewer->m_shiftDown);
  const int mode = viewer->m_cameraMode;
  click(at, Qt::ShiftModifier);
  EXPECT_EQ(grouper->lastClickedSensor, 0);
  EXPECT_EQ(viewer->m_cameraMode, mode);
  // In the flat projected view a Shift-click neither picks nor turns.
  grouper->lastClickedSensor = -1;
  ASSERT_TRUE(viewer->isEnabled());
  window->actionPlanarView->setChecked(true);
  click(at, Qt::ShiftModifier);
  EXPECT_EQ(grouper->lastClickedSensor, -1);
  EXPECT_FALSE(viewer->m_dragging);
  window->actionPlanarView->setChecked(false);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &release);
  EXPECT_FALSE(viewer->m_shiftDown);
}

// Only the back marker: the ray passes through the head before it, so it is never picked.
TEST_F(SensorScene, MarkersBehindTheHeadAreNotPicked) {
  arma::mat angles = {{M_PI / 2, M_PI}};
  useSensors(angles);
  window->cameraThetaSpin->setValue(90);
  window->cameraPhiSpin->setValue(0);
  frame();
  QVector3D back;
  ASSERT_TRUE(viewer->sensorMarkerPlacement(0, 1.0f + viewer->m_sensorLift, back));
  EXPECT_EQ(viewer->pickSensor(pixelOf(back)), -1);
  // Seen from behind it is the near one.
  window->cameraPhiSpin->setValue(180);
  EXPECT_EQ(viewer->pickSensor(pixelOf(back)), 0);
}

TEST_F(SensorScene, DraggingTurnsTheCameraWithoutAJump) {
  window->cameraThetaSpin->setValue(60);
  window->cameraPhiSpin->setValue(30);
  const QVector3D before = QVornaDockWidgets::cameraModel(viewer->cameraInput()).eye;
  const QPointF at(400, 300);
  QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &press);
  EXPECT_EQ(viewer->m_cameraMode, 1);
  EXPECT_TRUE(viewer->m_arcballActive);
  const QVector3D after = QVornaDockWidgets::cameraModel(viewer->cameraInput()).eye;
  EXPECT_NEAR((after - before).length(), 0.0f, 1e-4f);
  QMouseEvent move(QEvent::MouseMove, QPointF(500, 300), viewer->mapToGlobal(QPointF(500, 300)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &move);
  EXPECT_GT((QVornaDockWidgets::cameraModel(viewer->cameraInput()).eye - before).length(), 0.01f);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(500, 300),
                      viewer->mapToGlobal(QPointF(500, 300)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &release);
  EXPECT_FALSE(viewer->m_dragging);

  // Mode 0: a drag across the full width turns phi by 180, the spin shows it wrapped.
  viewer->m_cameraMode = 0;
  viewer->m_dragging = true;
  viewer->m_cameraPhi = 30;
  viewer->m_cameraTheta = 60;
  viewer->m_lastMousePos = QPoint(0, 300);
  QMouseEvent across(QEvent::MouseMove, QPointF(-800, 300), QPointF(-800, 300), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &across);
  EXPECT_DOUBLE_EQ(viewer->m_cameraPhi, 210.0);
  EXPECT_DOUBLE_EQ(window->cameraPhiSpin->value(), -150.0);
  EXPECT_DOUBLE_EQ(viewer->m_cameraTheta, 60.0);
  viewer->m_dragging = false;
}

TEST_F(SensorScene, PlusMinusAndArrowsAreSwallowed) {
  for (int key :
       {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    press.ignore();
    QCoreApplication::sendEvent(viewer, &press);
    EXPECT_TRUE(press.isAccepted()) << key;
  }
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer, &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(SensorScene, ScreenshotOfNamedMarkersOnTheHead) {
  useSensors(ringSensors());
  viewer->m_sensorType = 2;
  viewer->m_sensorColor = QColor(20, 60, 200);
  viewer->GenElectrodeObjectList();
  window->cameraThetaSpin->setValue(35);
  window->cameraPhiSpin->setValue(-60);
  window->cameraZoomSpin->setValue(8);
  const QImage image = frame();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  image.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/sensors_named_markers.png"));
  EXPECT_EQ(viewer->m_sensorMarkersDrawn, 64);
  // Marker blue shows on the head.
  int blue = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 120 && c.red() < 90)
        ++blue;
    }
  EXPECT_GT(blue, 100);
}

} // namespace
