// The 3D viewer of scalp maps: construction and destruction, context menus, mapping state and the
// slots the main window and the study dialog reach.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/headmodel.h"

#include <QtGui/QGuiApplication>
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

bool QVornaGLViewer::platformCanShowGL() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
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
    releaseTextResources();
    for (GLMeshBuffers* mesh : {&m_headMesh, &m_eegMarkerMesh, &m_megMarkerMesh, &m_fiducialMesh})
      mesh->reset();
    if (m_headColorVbo.isCreated())
      m_headColorVbo.destroy();
    releaseMapGLObjects();
    delete m_litProgram;
    delete m_unlitProgram;
    delete m_textProgram;
    m_litProgram = m_unlitProgram = m_textProgram = nullptr;
    doneCurrent();
  }
}

void QVornaGLViewer::resizeEvent(QResizeEvent* event) { QOpenGLWidget::resizeEvent(event); }

void QVornaGLViewer::clearMappingState() {
  sensorFilePath.clear();
  sensorCount = 0;
  scalpMaps.clear();
  m_sampleSpan = {};
  // The maps of the data just closed go with them: the head is drawn plain until the next map.
  clearDataSetLists();
  m_headHasColors = false;
  m_headColorsDirty = true;
  update();
}

void QVornaGLViewer::deleteDisplayLists() { displayLists = 0; }

void QVornaGLViewer::resizeDataSetLists(int count) {
  count = std::max(count, 0);
  for (QList<arma::mat>* list : {&CorticalMapList, &sensorMapList, &splineCoefficientList})
    list->resize(count);
}

void QVornaGLViewer::clearDataSetLists() { resizeDataSetLists(0); }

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
  m_headColorsDirty = true;
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::setAmbientLight(double value) {
  m_ambientLight = lightLevel(value);
  m_headColorsDirty = true;
  if (!m_offscreenRendering)
    update();
}
void QVornaGLViewer::setDiffuseLight(double value) {
  m_diffuseLight = lightLevel(value);
  m_headColorsDirty = true;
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
  refreshViewOfMapOnShow();
}
void QVornaGLViewer::OnCameraThetaSpin(double value) {
  if (m_syncingSpins)
    return;
  m_cameraMode = 0;
  m_cameraTheta = value;
  if (!m_offscreenRendering)
    update();
  refreshViewOfMapOnShow();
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

// Head model, render type and colour map: the study dialog owns these settings; without it the
// menu choices do nothing.
namespace {
QVornaDialogs::QVornaConfigureStudyDialog* studyDialogOf(const QVornaGLViewer& viewer) {
  return viewer.mainWindow ? viewer.mainWindow->configureStudyDialog.data() : nullptr;
}
void changeHeadModel(const QVornaGLViewer& viewer, int model) {
  if (auto* dialog = studyDialogOf(viewer))
    dialog->OnVIEWAVERAGEChangeHeadModel(model);
}
void setRenderType(const QVornaGLViewer& viewer, int type) {
  if (auto* dialog = studyDialogOf(viewer))
    dialog->OnVIEWAVERAGERenderType(type);
}
void setColormap(const QVornaGLViewer& viewer, int map) {
  if (auto* dialog = studyDialogOf(viewer))
    dialog->OnVIEWAVERAGEColorMap(map);
}
} // namespace

// The sensor model: only its vertices are read; the dialog's coefficient reset re-derives the
// mesh and the sensor vertices on them.
void QVornaGLViewer::readHeadModelVertices(const QString& path) {
  operations << QStringLiteral("readHeadModelVertices ") + path;
  QString error;
  if (!QVorna3dHelpers::readHeadModelVertices(path, QVorna3dHelpers::sensorModelVertices(),
                                              &error)) {
    qCWarning(logCategory) << error;
    QVornaUi::showMessage(nullptr, QMessageBox::Warning, tr("Load model"),
                          tr("Failed to read the file: \n") + path +
                              tr(" \nCheck permissions and file existence!"));
    return;
  }
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = links.configureStudyDialog.data();
  if (!dialog)
    dialog = studyDialogOf(*this);
  if (dialog)
    dialog->OnVIEWAVERAGEDeleteCoefficients();
  else
    deleteCoefficientFiles();
  GenHeadObjectList();
}

void QVornaGLViewer::OnHeadModelStandard() { changeHeadModel(*this, 0); }
void QVornaGLViewer::OnHeadModelBrain() { changeHeadModel(*this, 1); }
void QVornaGLViewer::OnHeadModelBrainSmoothed() { changeHeadModel(*this, 2); }
void QVornaGLViewer::OnHeadModelHeadWithNeck() { changeHeadModel(*this, 3); }
void QVornaGLViewer::OnBrainWithCerebellum() { changeHeadModel(*this, 4); }
void QVornaGLViewer::OnHeadModelBrainWithCBSmoothed() { changeHeadModel(*this, 5); }
void QVornaGLViewer::OnAreasWithContour() { setRenderType(*this, 0); }
void QVornaGLViewer::OnSmoothTransitions() { setRenderType(*this, 1); }
void QVornaGLViewer::OnAreasWithoutContour() { setRenderType(*this, 2); }
void QVornaGLViewer::OnColouredWireframe() { setRenderType(*this, 3); }
void QVornaGLViewer::OnWireframe() { setRenderType(*this, 4); }
// Each choice picks the palette its menu entry names and pictures (the palettes' numbers are
// the study dialog's order, which differs from the menu's); `actionColormapCool` shows "Winter".
void QVornaGLViewer::OnColormapJet() { setColormap(*this, 0); }
void QVornaGLViewer::OnColormapGalaxy() { setColormap(*this, 1); }
void QVornaGLViewer::OnColormapSahara() { setColormap(*this, 4); }
void QVornaGLViewer::OnColormapHot() { setColormap(*this, 2); }
void QVornaGLViewer::OnColormapCool() { setColormap(*this, 3); }
void QVornaGLViewer::OnColormapBone() { setColormap(*this, 6); }
void QVornaGLViewer::OnColormapGray() { setColormap(*this, 5); }
void QVornaGLViewer::OnColormapSignificance() { setColormap(*this, 7); }

} // namespace QVornaDockWidgets
