// The 3D viewer without a GL context: the camera model against lookAt/perspective/ortho computed
// independently, presets, wheel zoom, the projected view, the trackball, the slots and the form.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornamapper.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornacolormaps.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QActionGroup>
#include <QtGui/QWheelEvent>
#include <QtOpenGLWidgets/QOpenGLWidget>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using QVornaDockWidgets::CameraInput;
using QVornaDockWidgets::cameraModel;
using QVornaDockWidgets::QVornaGLViewer;

// Maps a point through a matrix to normalised device coordinates.
QVector3D ndc(const QMatrix4x4& m, const QVector3D& p) { return m.map(p); }

TEST(GLViewerCamera, DefaultCameraLooksFromTheLeft) {
  CameraInput in;
  in.zoom = 10;
  in.theta = 90;
  in.phi = 180;
  in.width = 400;
  in.height = 300;
  const auto camera = cameraModel(in);
  EXPECT_NEAR(camera.eye.x(), -3.8, 1e-5);
  EXPECT_NEAR(camera.eye.y(), 0.0, 1e-5);
  EXPECT_NEAR(camera.eye.z(), 0.0, 1e-5);
  EXPECT_EQ(camera.up, QVector3D(0, 0, 1));
  EXPECT_FLOAT_EQ(camera.perspectiveAngle, 4.8f);
  // lookAt: the origin lies 3.8 in front of the eye, +z is up on the screen, +y (the nose) right
  // when seen from -x... that is, -y is on the right of a viewer looking along +x.
  const QVector3D centre = camera.view.map(QVector3D(0, 0, 0));
  EXPECT_NEAR(centre.z(), -3.8, 1e-5);
  EXPECT_GT(camera.view.map(QVector3D(0, 0, 1)).y(), 0.99f);
  // perspective: f = 1 / tan(2.4 deg); a point 0.1 up at the origin lands at 0.1 f / 3.8.
  const double f = 1.0 / std::tan(2.4 * M_PI / 180.0);
  EXPECT_NEAR(ndc(camera.projection * camera.view, QVector3D(0, 0, 0.1f)).y(), 0.1 * f / 3.8, 1e-4);
  EXPECT_NEAR(camera.projection(0, 0), f / (400.0 / 300.0), 1e-3);
}

TEST(GLViewerCamera, UpVectorAtThePoles) {
  struct Row {
    double theta;
    QVector3D up;
  };
  for (const Row& row : {Row{0, {0, 1, 0}}, Row{180, {0, 1, 0}}, Row{1, {0, 0, 1}},
                         Row{179, {0, 0, 1}}, Row{0.5, {0, 1, 0}}}) {
    CameraInput in;
    in.theta = row.theta;
    EXPECT_EQ(cameraModel(in).up, row.up) << row.theta;
  }
}

TEST(GLViewerCamera, FieldOfViewUpToNinetyIsUsedAsSet) {
  struct Row {
    double set;
    float used;
  };
  for (const Row& row : {Row{0, 4.8f}, Row{-3, 4.8f}, Row{90, 90.0f}, Row{89.99, 89.99f},
                         Row{90.01, 4.8f}, Row{30, 30.0f}}) {
    CameraInput in;
    in.fieldOfView = row.set;
    const auto camera = cameraModel(in);
    EXPECT_FLOAT_EQ(camera.perspectiveAngle, row.used) << row.set;
    const double f = 1.0 / std::tan(row.used * M_PI / 360.0);
    EXPECT_NEAR(camera.projection(1, 1), f, 1e-4) << row.set;
  }
}

TEST(GLViewerCamera, ProjectedViewIsOrthographic) {
  CameraInput in;
  in.projected = true;
  in.zoom = 10;
  in.orthoScale = 0.08;
  in.width = 200;
  in.height = 100;
  const auto camera = cameraModel(in);
  EXPECT_FLOAT_EQ(camera.perspectiveAngle, 0.0f);
  // ortho: x +-aspect E, y +-E with E = 3.8 * 0.08 = 0.304.
  EXPECT_NEAR(camera.projection(0, 0), 1.0 / 0.608, 1e-4);
  EXPECT_NEAR(camera.projection(1, 1), 1.0 / 0.304, 1e-4);
  EXPECT_NEAR(camera.projection(2, 2), -2.0 / (1000 - 0.1), 1e-6);
  // Height 0: aspect 1.
  in.height = 0;
  EXPECT_NEAR(cameraModel(in).projection(0, 0), 1.0 / 0.304, 1e-4);
}

TEST(GLViewerCamera, FreeOrientationLooksAlongItsForwardAxis) {
  CameraInput in;
  in.mode = 1;
  const auto identity = cameraModel(in);
  EXPECT_NEAR((identity.eye - QVector3D(0, 0.38f, 0)).length(), 0, 1e-6);
  EXPECT_NEAR((identity.up - QVector3D(0, 0, 1)).length(), 0, 1e-6);
  in.orientation = QQuaternion::fromAxisAndAngle(0, 0, 1, 90);
  const auto turned = cameraModel(in);
  EXPECT_NEAR((turned.eye - QVector3D(-0.38f, 0, 0)).length(), 0, 1e-6);
}

class GLViewerWindow : public ::testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer& viewer() { return *window->glViewer; }
};

TEST_F(GLViewerWindow, PresetsWriteTheSpinBoxesAndReturnToAngleMode) {
  struct Row {
    void (QVornaGLViewer::*preset)();
    double theta, phi;
  };
  const Row rows[] = {
      {&QVornaGLViewer::setRightView, 90, 0},  {&QVornaGLViewer::setFrontView, 90, 90},
      {&QVornaGLViewer::setLeftView, 90, 180}, {&QVornaGLViewer::setBackView, 90, -90},
      {&QVornaGLViewer::setTopView, 0, 0},     {&QVornaGLViewer::setBottomView, 180, 0}};
  for (const Row& row : rows) {
    viewer().m_cameraMode = 1;
    (viewer().*row.preset)();
    EXPECT_EQ(viewer().m_cameraMode, 0);
    EXPECT_EQ(window->cameraThetaSpin->value(), row.theta);
    EXPECT_EQ(window->cameraPhiSpin->value(), row.phi);
    EXPECT_EQ(viewer().m_cameraTheta, row.theta);
    EXPECT_EQ(viewer().m_cameraPhi, row.phi);
    EXPECT_FALSE(viewer().m_syncingSpins);
  }
  // The front view looks from +y.
  QMatrix4x4 view, projection;
  viewer().computeViewMatrices(view, projection);
  window->OnFrontView();
  viewer().computeViewMatrices(view, projection);
  EXPECT_NEAR(view.map(QVector3D(0, 3.8f, 0)).length(), 0, 1e-4);
}

TEST_F(GLViewerWindow, WheelZoomsByTenPercentANotch) {
  QDoubleSpinBox& zoom = *window->cameraZoomSpin;
  const auto wheel = [&](QPoint pixel, QPoint angle) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), pixel, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&viewer(), &event);
    return event.isAccepted();
  };
  // The zoom is the camera's distance: wheel up (away from the user) brings the head closer
  // and shows it larger, as the EEG view and common viewers do.
  // The width on screen of a head-sized span seen from the front.
  const auto shownWidth = [&] {
    QMatrix4x4 view, projection;
    viewer().computeViewMatrices(view, projection);
    const QMatrix4x4 both = projection * view;
    return std::abs(both.map(QVector3D(0.5f, 0, 0)).x() - both.map(QVector3D(-0.5f, 0, 0)).x());
  };
  window->OnFrontView();
  zoom.setValue(11);
  const float before = shownWidth();
  EXPECT_TRUE(wheel({}, {0, 120}));
  EXPECT_DOUBLE_EQ(zoom.value(), 10);
  EXPECT_GT(shownWidth(), before * 1.05f);
  wheel({}, {0, -120});
  EXPECT_DOUBLE_EQ(zoom.value(), 11);
  wheel({0, -240}, {});
  EXPECT_DOUBLE_EQ(zoom.value(), 12.1);
  EXPECT_TRUE(wheel({}, {120, 0})); // horizontal: nothing
  EXPECT_DOUBLE_EQ(zoom.value(), 12.1);
  zoom.setValue(20);
  wheel({}, {0, -120}); // 22, clamped by the spin box
  EXPECT_DOUBLE_EQ(zoom.value(), 20);
  EXPECT_FALSE(viewer().m_syncingSpins);
}

TEST_F(GLViewerWindow, ProjectedViewSavesAndRestoresTheCamera) {
  window->cameraZoomSpin->setValue(7);
  window->cameraThetaSpin->setValue(60);
  window->cameraPhiSpin->setValue(30);
  const QQuaternion orientation = QQuaternion::fromAxisAndAngle(1, 0, 0, 30);
  viewer().m_cameraMode = 1;
  viewer().m_cameraOrientation = orientation;
  viewer().setProjectedView(true);
  EXPECT_EQ(viewer().m_planarProjection, 1.0f);
  EXPECT_FLOAT_EQ(viewer().m_orthoScale, 0.08f);
  EXPECT_EQ(viewer().m_cameraMode, 0);
  EXPECT_EQ(window->cameraThetaSpin->value(), 0);
  EXPECT_FALSE(window->cameraThetaSpin->isEnabled());
  EXPECT_FALSE(window->actionFrontView->isEnabled());
  window->cameraZoomSpin->setValue(3);
  viewer().setProjectedView(false);
  EXPECT_EQ(viewer().m_planarProjection, 0.0f);
  EXPECT_EQ(viewer().m_orthoScale, 1.0f);
  EXPECT_EQ(viewer().m_cameraMode, 1);
  EXPECT_EQ(viewer().m_cameraOrientation, orientation);
  EXPECT_EQ(window->cameraZoomSpin->value(), 7);
  EXPECT_TRUE(window->cameraThetaSpin->isEnabled());
  EXPECT_TRUE(window->actionFrontView->isEnabled());
  // In angle mode the angles come back.
  viewer().setProjectedView(true);
  viewer().setProjectedView(false);
  EXPECT_EQ(viewer().m_cameraMode, 1);
  viewer().setLeftView();
  viewer().setProjectedView(true);
  viewer().setProjectedView(false);
  EXPECT_EQ(viewer().m_cameraMode, 0);
  EXPECT_EQ(window->cameraThetaSpin->value(), 90);
  EXPECT_EQ(window->cameraPhiSpin->value(), 180);
}

TEST(GLViewer, ProjectedViewOffFirstOnlyResetsTheScale) {
  vornaTest::application();
  QVornaGLViewer viewer;
  viewer.m_cameraMode = 1;
  viewer.m_orthoScale = 0.6f;
  viewer.setProjectedView(false);
  EXPECT_EQ(viewer.m_orthoScale, 1.0f);
  EXPECT_EQ(viewer.m_cameraMode, 1);
  EXPECT_EQ(viewer.m_cameraTheta, 90);
  EXPECT_EQ(viewer.m_cameraPhi, 0);
}

TEST(GLViewer, TrackballPointsLieOnTheUnitSphere) {
  vornaTest::application();
  QVornaGLViewer viewer;
  viewer.resize(1, 1);
  EXPECT_NEAR(viewer.mapToTrackball({0, 0}).length(), 1, 1e-6);
  viewer.resize(201, 101);
  const QVector3D centre = viewer.mapToTrackball({100, 50});
  EXPECT_NEAR((centre - QVector3D(0, 0, 1)).length(), 0, 1e-6);
  const QVector3D rim = viewer.mapToTrackball({200, 50});
  EXPECT_NEAR(rim.z(), 0, 1e-6);
  EXPECT_NEAR(rim.length(), 1, 1e-6);
  EXPECT_NEAR(viewer.mapToTrackball({150, 20}).length(), 1, 1e-6);
}

TEST(GLViewer, SlotsClampLightsAndKeepTheChoices) {
  vornaTest::application();
  QVornaGLViewer viewer;
  struct Row {
    double set;
    float kept;
  };
  for (const Row& row : {Row{-0.5, 0}, Row{2, 1}, Row{std::numeric_limits<double>::quiet_NaN(), 1},
                         Row{0.35, 0.35f}}) {
    viewer.setAmbientLight(row.set);
    viewer.setDiffuseLight(row.set);
    viewer.setSpecularLight(row.set);
    EXPECT_FLOAT_EQ(viewer.m_ambientLight, row.kept);
    EXPECT_FLOAT_EQ(viewer.m_diffuseLight, row.kept);
    EXPECT_FLOAT_EQ(viewer.m_specularLight, row.kept);
  }
  // The choices belong to the study dialog: without it they change nothing.
  viewer.OnWireframe();
  viewer.OnColormapSignificance();
  EXPECT_EQ(viewer.m_renderType, 0);
  EXPECT_EQ(viewer.m_colormap, 0);
  EXPECT_EQ(viewer.helpText(), QStringLiteral("<h2>VORNA (Qt version) \"mapper\"</h2>"));
  // No context yet: nothing is renderable and the head waits for the first initialisation.
  EXPECT_FALSE(viewer.isRenderable());
  viewer.resetHeadVertices();
  EXPECT_EQ(viewer.m_meshVertices.size(), 16002u);
  EXPECT_EQ(viewer.m_meshIndices.size(), 96000u);
  EXPECT_FALSE(viewer.m_headMesh.vbo.isCreated());
}

TEST_F(GLViewerWindow, MenuChoicesGoThroughTheStudyDialog) {
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  // One action of each row family reaches the viewer through the main window's connections.
  for (QAction* action : {window->actionColormapSignificance, window->actionSmoothTransitions,
                          window->actionHeadModelBrain})
    action->setEnabled(true);
  window->actionColormapSignificance->trigger();
  EXPECT_EQ(viewer().m_colormap, 7);
  EXPECT_EQ(dialog.colormapButton->currentIndex(), 7);
  EXPECT_EQ(dialog.activeColorMap, 7);
  // The render type loads the number of colours that goes with it.
  dialog.nColors = 12;
  dialog.nColorsSmooth = 200;
  window->actionSmoothTransitions->trigger();
  EXPECT_EQ(viewer().m_renderType, 1);
  EXPECT_EQ(dialog.ncolorEdit->value(), 200);
  viewer().OnWireframe();
  EXPECT_EQ(viewer().m_renderType, 4);
  EXPECT_EQ(dialog.ncolorEdit->value(), 12);
  dialog.OnVIEWAVERAGESetRenderType(9);
  EXPECT_EQ(viewer().m_renderType, 4);
  EXPECT_EQ(dialog.renderTypeCombo->currentIndex(), 4);
  // A model that is not installed leaves the head as it is.
  window->actionHeadModelBrain->trigger();
  EXPECT_EQ(dialog.renderModelCombo->currentIndex(), 1);
  // The light spins reach the viewer's lights.
  dialog.LightDiffuseSpin->setValue(0.25);
  EXPECT_FLOAT_EQ(viewer().m_diffuseLight, 0.25f);
  dialog.LightAmbientSpin->setValue(0.5);
  EXPECT_FLOAT_EQ(viewer().m_ambientLight, 0.5f);
  dialog.LightSpecularSpin->setValue(0.35);
  EXPECT_FLOAT_EQ(viewer().m_specularLight, 0.35f);
}

// Every entry of the main window's colour-map choices picks the palette it names and pictures:
// its text is the palette's name in the study dialog and the statistics dialog, its picture the
// dialog's picture of that palette, and the palette is the one the texture, the legend and the
// plots share (entry 500 as the ramps give it).
TEST_F(GLViewerWindow, ColourMapChoicesPickThePaletteTheyName) {
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  const double g = 500 / 999.0;
  const struct {
    const char* name;
    double r, g, b;
  } palettes[] = {
      {"Jet", 0.504, 1.0, 0.496},
      {"Galaxy", 0.6574, 0.6874, 0.6940},
      {"Hot", 1.0, 0.336, 0.0},
      {"Winter", 0.0, g, 1 - g / 2},
      {"Sahara", 0.6579, 0.6714, 0.6940},
      {"Gray", g, g, g},
      {"Bone", 7 * g / 8, (7 * g + 0.336) / 8, (7 * g + 1) / 8},
      {"Significance", 0.0684, 0.0215, 0.0610},
  };
  // An icon's colours along its middle row; the menu's pictures and the dialog's may be drawn
  // differently (vector or bitmap), so an entry's picture has to be nearest to its palette's.
  const auto profile = [](const QIcon& icon) {
    const QImage picture =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<QColor> colours;
    for (int x = 6; x <= 26; x += 4)
      colours.push_back(picture.pixelColor(x * picture.width() / 32, picture.height() / 2));
    return colours;
  };
  const auto distance = [](const std::vector<QColor>& a, const std::vector<QColor>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      sum += std::abs(a[i].red() - b[i].red()) + std::abs(a[i].green() - b[i].green()) +
             std::abs(a[i].blue() - b[i].blue());
    return sum;
  };
  const auto nearestPalette = [&](const QIcon& icon) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int m = 0; m < dialog.colormapButton->count(); ++m) {
      const double d = distance(profile(icon), profile(dialog.colormapButton->itemIcon(m)));
      if (d < bestDistance) {
        bestDistance = d;
        best = m;
      }
    }
    return best;
  };
  ASSERT_NE(window->colormapGroup, nullptr);
  const QList<QAction*> entries = window->colormapGroup->actions();
  ASSERT_EQ(entries.size(), 8);
  QSet<int> picked;
  for (QAction* entry : entries) {
    SCOPED_TRACE(entry->objectName().toStdString());
    // Start from another palette so that every entry has to change it.
    dialog.OnVIEWAVERAGEColorMap(dialog.activeColorMap == 7 ? 0 : 7);
    entry->setEnabled(true);
    entry->trigger();
    const int map = dialog.activeColorMap;
    ASSERT_GE(map, 0);
    ASSERT_LT(map, 8);
    picked.insert(map);
    EXPECT_EQ(viewer().m_colormap, map);
    EXPECT_EQ(entry->text(), QLatin1String(palettes[map].name));
    EXPECT_EQ(QVornaPlot::colormapNames().value(map), entry->text());
    // The form's item texts carry leading blanks beside their pictures.
    EXPECT_EQ(dialog.colormapButton->currentText().trimmed(), entry->text());
    EXPECT_EQ(nearestPalette(entry->icon()), map);
    const auto rgb = QVornaPlot::colormapEntry(map, 500);
    EXPECT_NEAR(rgb[0], palettes[map].r, 1e-4);
    EXPECT_NEAR(rgb[1], palettes[map].g, 1e-4);
    EXPECT_NEAR(rgb[2], palettes[map].b, 1e-4);
  }
  EXPECT_EQ(picked.size(), 8); // no two entries pick the same palette
}

TEST_F(GLViewerWindow, FieldOfViewUpToNinetyComesFromTheDialogSpin) {
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  EXPECT_EQ(dialog.cameraFieldOfViewSpin->minimum(), 1.0);
  EXPECT_EQ(dialog.cameraFieldOfViewSpin->maximum(), 90.0);
  EXPECT_EQ(dialog.cameraFieldOfViewSpin->value(), 4.8);
  // From elsewhere only the spin box moves; its own change reaches the viewer.
  dialog.OnVIEWAVERAGEFieldOfViewValueChanged(90.0);
  EXPECT_EQ(dialog.cameraFieldOfViewSpin->value(), 90.0);
  EXPECT_EQ(dialog.fieldOfViewApplied, 1);
  EXPECT_FLOAT_EQ(viewer().m_fieldOfView, 90.0f);
  EXPECT_FLOAT_EQ(cameraModel(viewer().cameraInput()).perspectiveAngle, 90.0f);
}

TEST(GLViewer, CameraSpinSlotsIgnoreTheirOwnWrites) {
  vornaTest::application();
  QVornaGLViewer viewer;
  viewer.m_cameraMode = 1;
  viewer.m_syncingSpins = true;
  viewer.OnCameraThetaSpin(30);
  EXPECT_EQ(viewer.m_cameraTheta, 90);
  EXPECT_EQ(viewer.m_cameraMode, 1);
  viewer.m_syncingSpins = false;
  viewer.OnCameraThetaSpin(30);
  viewer.OnCameraPhiSpin(40);
  viewer.OnCameraZoomSpin(5);
  EXPECT_EQ(viewer.m_cameraTheta, 30);
  EXPECT_EQ(viewer.m_cameraPhi, 40);
  EXPECT_EQ(viewer.m_zoom, 5);
  EXPECT_EQ(viewer.m_cameraMode, 0);
}

TEST(MapperForm, HoldsTheViewerAndAHiddenBusyBar) {
  vornaTest::application();
  QVornaDockWidgets::QVornaMapper mapper;
  EXPECT_EQ(mapper.objectName(), QStringLiteral("QVornaMapper"));
  QVornaGLViewer* viewer = mapper.glViewer;
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->objectName(), QStringLiteral("pQGL"));
  EXPECT_EQ(viewer->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(viewer->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  for (const char* name :
       {"deactivateMapperToolButton", "activateMapperToolButton", "graphTypeSingleButton",
        "graphTypeSingleInfoButton", "graphTypeColumnsAndRowsButton",
        "graphTypeColumnsAndRowsInfoButton", "leadFieldRecalcButton"})
    EXPECT_NE(mapper.findChild<QToolButton*>(QLatin1String(name)), nullptr) << name;
  QProgressBar* busy = mapper.ui.isBusy3dProgressBar;
  mapper.show();
  EXPECT_FALSE(busy->isVisible());
  mapper.startBusy();
  EXPECT_TRUE(busy->isVisible());
  EXPECT_EQ(busy->value(), 1);
  mapper.setBusyValue(40);
  EXPECT_EQ(busy->value(), 40);
  mapper.hideBusy();
  EXPECT_FALSE(busy->isVisible());
  // A form widget with a name keeps it.
  QWidget named;
  named.setObjectName(QStringLiteral("keep"));
  Ui::QVornaMapper form;
  form.setupUi(&named);
  EXPECT_EQ(named.objectName(), QStringLiteral("keep"));
}

// Offscreen has no OpenGL: a shown window holding an OpenGL widget crashed on its first flush.
TEST(MapperForm, WithoutOpenGLTheViewerStaysOutOfTheShownWindow) {
  vornaTest::application();
  ASSERT_FALSE(QVornaGLViewer::platformCanShowGL());
  auto mapper = std::make_unique<QVornaDockWidgets::QVornaMapper>();
  QPointer<QVornaGLViewer> viewer = mapper->glViewer;
  ASSERT_NE(viewer, nullptr);
  // Shown and flushed first: this is where it crashed.
  mapper->resize(300, 260);
  mapper->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mapper.get()));
  mapper->repaint(); // painted and flushed at once
  EXPECT_TRUE(mapper->findChildren<QOpenGLWidget*>().isEmpty());
  EXPECT_EQ(viewer->parentWidget(), nullptr);
  EXPECT_FALSE(viewer->isVisible());
  ASSERT_NE(mapper->noGLNote, nullptr);
  EXPECT_GE(mapper->ui.vboxLayout->indexOf(mapper->noGLNote), 0);
  EXPECT_TRUE(mapper->noGLNote->isVisible());
  EXPECT_EQ(viewer->size(), mapper->noGLNote->size());
  // Its state still works, and it goes with the mapper.
  viewer->setLeftView();
  EXPECT_EQ(viewer->m_cameraPhi, 180);
  mapper.reset();
  EXPECT_TRUE(viewer.isNull());
}

} // namespace
