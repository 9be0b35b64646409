// The 3D viewer of scalp maps: construction and destruction, context menus, mapping state and the
// slots the main window and the study dialog reach.
#include "viewer3d/qvornaglviewer.h"

#include "mainwindow/qvornamain.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>

#include <initializer_list>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

QVornaGLViewer::QVornaGLViewer(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setVersion(3, 2);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setMinimumSize(16, 16);
}

QVornaGLViewer::~QVornaGLViewer() {
  // No GL call of ours from here on; the wrappers go while the context is still current so that
  // their names are freed in it.
  m_inDestructor = true;
  if (QOpenGLContext* own = context()) {
    disconnect(own, &QOpenGLContext::aboutToBeDestroyed, this,
               &QVornaGLViewer::onContextAboutToBeDestroyed);
    makeCurrent();
    qDeleteAll(m_vaoCache);
    m_vaoCache.clear();
    delete m_colormapTexture;
    m_colormapTexture = nullptr;
    for (GLMeshBuffers* mesh : {&m_headMesh, &m_eegMarkerMesh, &m_megMarkerMesh, &m_fiducialMesh})
      mesh->reset();
    if (m_headColorVbo.isCreated())
      m_headColorVbo.destroy();
    delete m_litProgram;
    delete m_unlitProgram;
    delete m_textProgram;
    m_litProgram = m_unlitProgram = m_textProgram = nullptr;
    doneCurrent();
  }
}

void QVornaGLViewer::resizeEvent(QResizeEvent* event) { QOpenGLWidget::resizeEvent(event); }

void QVornaGLViewer::createContextMenus() {
  if (!mainWindow)
    return;
  qDeleteAll(contextMenus);
  contextMenus.clear();
  QVornaMainWindow::QVornaMain& w = *mainWindow;
  const auto menu = [this](const QString& title, const QList<QAction*>& actions) {
    auto* built = new QMenu(title, this);
    for (QAction* action : actions)
      if (action)
        built->addAction(action);
    contextMenus.append(built);
  };
  const auto grouped = [](QActionGroup* group) {
    return group ? group->actions() : QList<QAction*>();
  };
  menu(tr("Render type"), grouped(w.renderTypeGroup));
  menu(tr("Render model"), grouped(w.headModelGroup));
  menu(tr("Colour mode"), grouped(w.mapColorModeGroup));
  menu(tr("Colour map"), grouped(w.colormapGroup));
  menu(tr("Sensors"), {w.actionShowSensors, w.actionShowMEGSensors});
  menu(tr("Cover"), {w.actionCoverBySensorDistance, w.actionCoverNonGroupSensors});
  menu(tr("Display"), {w.actionColorBar, w.actionLatency, w.actionShowFiducials, w.actionShowAxes,
                       w.actionShow3dGrid, w.actionShowHeadShape});
  menu(tr("Camera"), {w.actionFrontView, w.actionBackView, w.actionLeftView, w.actionRightView,
                      w.actionTopView, w.actionBottomView});
  menu(tr("Plot arrays"), grouped(w.graphTypeGroup));
}

void QVornaGLViewer::clearMappingState() {
  sensorFilePath.clear();
  sensorConfigurationSet = false;
  sensorCount = 0;
  sensorVertices.clear();
}

void QVornaGLViewer::deleteDisplayLists() { displayLists = 0; }

void QVornaGLViewer::resizeDataSetLists(int count) {
  count = std::max(count, 0);
  for (QList<arma::mat>* list : {&CorticalMapList, &sensorMapList, &splineCoefficientList})
    list->resize(count);
}

void QVornaGLViewer::clearDataSetLists() { resizeDataSetLists(0); }

void QVornaGLViewer::setSensorConfiguration(const arma::mat& angles, int count, int columns,
                                            const QString& path) {
  operations << QStringLiteral("setSensorConfiguration %1 %2 %3").arg(count).arg(columns).arg(path);
  sensorAngles = angles;
  sensorCount = count;
  sensorFilePath = path;
  sensorConfigurationSet = !path.isEmpty() && count > 0;
}

// Lights -------------------------------------------------------------------------------------
namespace {
// 0..1; a value that is not a number counts as full light.
float lightLevel(double value) {
  if (std::isnan(value))
    return 1.0f;
  return float(std::clamp(value, 0.0, 1.0));
}
} // namespace

void QVornaGLViewer::setSpecularLight(double value) {
  m_specularLight = lightLevel(value);
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::setAmbientLight(double value) {
  m_ambientLight = lightLevel(value);
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::setDiffuseLight(double value) {
  m_diffuseLight = lightLevel(value);
  if (!m_offscreenRendering)
    update();
}

// Camera spins --------------------------------------------------------------------------------
void QVornaGLViewer::OnCameraPhiSpin(double value) {
  if (m_syncingSpins)
    return;
  m_cameraMode = 0;
  m_cameraPhi = value;
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::OnCameraThetaSpin(double value) {
  if (m_syncingSpins)
    return;
  m_cameraMode = 0;
  m_cameraTheta = value;
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::OnCameraZoomSpin(double value) {
  if (m_syncingSpins)
    return;
  m_zoom = float(value);
  if (!m_offscreenRendering)
    update();
}
// The context menu's editors go through the tool bar's spin boxes.
void QVornaGLViewer::OnCameraPhiSpinContext(double value) {
  if (mainWindow && mainWindow->cameraPhiSpin)
    mainWindow->cameraPhiSpin->setValue(value);
  else
    OnCameraPhiSpin(value);
}
void QVornaGLViewer::OnCameraThetaSpinContext(double value) {
  if (mainWindow && mainWindow->cameraThetaSpin)
    mainWindow->cameraThetaSpin->setValue(value);
  else
    OnCameraThetaSpin(value);
}
void QVornaGLViewer::OnCameraZoomSpinContext(double value) {
  if (mainWindow && mainWindow->cameraZoomSpin)
    mainWindow->cameraZoomSpin->setValue(value);
  else
    OnCameraZoomSpin(value);
}

// Head model, render type and colour map: the choice is kept here and recorded for the study
// dialog, which owns the settings.
void QVornaGLViewer::OnHeadModelStandard() {
  m_headModel = 0;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelStandard");
}
void QVornaGLViewer::OnHeadModelBrain() {
  m_headModel = 1;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrain");
}
void QVornaGLViewer::OnHeadModelBrainSmoothed() {
  m_headModel = 2;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrainSmoothed");
}
void QVornaGLViewer::OnHeadModelHeadWithNeck() {
  m_headModel = 3;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelHeadWithNeck");
}
void QVornaGLViewer::OnBrainWithCerebellum() {
  m_headModel = 4;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnBrainWithCerebellum");
}
void QVornaGLViewer::OnHeadModelBrainWithCBSmoothed() {
  m_headModel = 5;
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrainWithCBSmoothed");
}

namespace {
void setRenderType(QVornaGLViewer& viewer, int type, const char* name) {
  viewer.m_renderType = type;
  QVornaWidgets::recordStandInCall(name);
  if (!viewer.m_offscreenRendering)
    viewer.update();
}
void setColormap(QVornaGLViewer& viewer, int map, const char* name) {
  viewer.m_colormap = map;
  QVornaWidgets::recordStandInCall(name);
  if (!viewer.m_offscreenRendering)
    viewer.update();
}
} // namespace

void QVornaGLViewer::OnAreasWithContour() {
  setRenderType(*this, 0, "QVornaGLViewer::OnAreasWithContour");
}
void QVornaGLViewer::OnSmoothTransitions() {
  setRenderType(*this, 1, "QVornaGLViewer::OnSmoothTransitions");
}
void QVornaGLViewer::OnAreasWithoutContour() {
  setRenderType(*this, 2, "QVornaGLViewer::OnAreasWithoutContour");
}
void QVornaGLViewer::OnColouredWireframe() {
  setRenderType(*this, 3, "QVornaGLViewer::OnColouredWireframe");
}
void QVornaGLViewer::OnWireframe() { setRenderType(*this, 4, "QVornaGLViewer::OnWireframe"); }
void QVornaGLViewer::OnColormapJet() { setColormap(*this, 0, "QVornaGLViewer::OnColormapJet"); }
void QVornaGLViewer::OnColormapGalaxy() {
  setColormap(*this, 1, "QVornaGLViewer::OnColormapGalaxy");
}
void QVornaGLViewer::OnColormapSahara() {
  setColormap(*this, 2, "QVornaGLViewer::OnColormapSahara");
}
void QVornaGLViewer::OnColormapHot() { setColormap(*this, 3, "QVornaGLViewer::OnColormapHot"); }
void QVornaGLViewer::OnColormapCool() { setColormap(*this, 4, "QVornaGLViewer::OnColormapCool"); }
void QVornaGLViewer::OnColormapBone() { setColormap(*this, 5, "QVornaGLViewer::OnColormapBone"); }
void QVornaGLViewer::OnColormapGray() { setColormap(*this, 6, "QVornaGLViewer::OnColormapGray"); }
void QVornaGLViewer::OnColormapSignificance() {
  setColormap(*this, 7, "QVornaGLViewer::OnColormapSignificance");
}

} // namespace QVornaDockWidgets
