// The average view's fitting of the sensors to the head model, the head model and the sensor
// model, the planar projection, the amplitude buttons and the deletion of the cached
// coefficients: each acts at once on the 3D viewer (none of them writes the working
// definition), and every part that needs the viewer is skipped without one.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/studydialoglinks.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>

#include <iterator>

namespace QVornaDialogs {

namespace {

// The entries of renderModelCombo; the sensor model offers the first three.
const char* const kFittingModelFiles[] = {"QVornaHead.qmd",        "QVornaBrain.qmd",
                                          "QVornaBrainSmooth.qmd", "QVornaHeadNeck.qmd",
                                          "QVornaBrainC.qmd",      "QVornaBrainSmoothC.qmd"};
constexpr unsigned kFittingSensorModels = 3;

// The page editor and the viewer menu's row of each fitting value, and whether it enables
// Apply (the scaling and the stretch are stored with the study, the offsets and the rotation
// are only shown).
struct FittingValueRow {
  const char* editor;
  int menuKind;
  bool enablesApply;
};
constexpr FittingValueRow kFittingValueRows[] = {
    {"modelYOffsetSpin", 31, false}, {"modelZOffsetSpin", 32, false},
    {"modelXRotSpin", 33, false},    {"modelThetaScalingSpin", 34, true},
    {"modelXStretchSpin", 35, true},
};

// Stores value in the viewer's field at its precision; false when the field holds it already.
template <class T> bool storeFittingField(T& field, double value) {
  const T converted = static_cast<T>(value);
  if (field == converted)
    return false;
  field = converted;
  return true;
}

// The file of entry index of the models table below the "Models" folder, or that folder itself
// for an index outside the first `entries` (negative ones count as large); empty without the
// application settings.
QString fittingModelPath(const QVornaMainWindow::QVornaMain* window, int index, unsigned entries) {
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(window);
  if (!settings)
    return {};
  const QString folder = QDir(settings->resourcePath).filePath(QStringLiteral("Models"));
  if (static_cast<unsigned>(index) >= entries)
    return folder;
  return QDir(folder).filePath(QLatin1String(kFittingModelFiles[index]));
}

// A model the program did not install is passed over (logged) instead of a box: the head or
// sensor model on screen stays, as at start-up. A folder (an index outside the table) goes to
// the viewer, which says that it cannot read it.
bool fittingModelMissing(int index, unsigned entries, const QString& path) {
  if (static_cast<unsigned>(index) >= entries || QFileInfo::exists(path))
    return false;
  qCWarning(logCategory) << "no head model at" << path;
  return true;
}

} // namespace

void QVornaConfigureStudyDialog::OnVIEWAVERAGEYOffsetSpinValueChanged(double value) {
  fitSensors(FittingYOffset, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEZOffsetSpinValueChanged(double value) {
  fitSensors(FittingZOffset, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXRotSpinValueChanged(double value) {
  fitSensors(FittingXRotation, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEThetaScalingSpinValueChanged(double value) {
  fitSensors(FittingThetaScaling, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXStretchSpinValueChanged(double value) {
  fitSensors(FittingXStretch, value);
}

// The page spin box and the menu's spin box both show the value (written without their signals,
// so whichever of them called, this runs once); the viewer takes it and re-derives the mesh and
// the sensor vertices. A value the viewer holds already costs nothing.
void QVornaConfigureStudyDialog::fitSensors(FittingValue which, double value) {
  const FittingValueRow& row = kFittingValueRows[which];
  mirrorValue(row.editor, row.menuKind, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow)) {
    QVorna3dHelpers::ScalpMapping& maps = viewer->scalpMaps;
    bool changed = false;
    switch (which) {
    case FittingYOffset:
      changed = storeFittingField(maps.m_modelYOffset, value);
      break;
    case FittingZOffset:
      changed = storeFittingField(maps.m_modelZOffset, value);
      break;
    case FittingXRotation:
      changed = storeFittingField(maps.m_modelXRot, value);
      break;
    case FittingThetaScaling:
      changed = storeFittingField(maps.m_thetaScaling, value);
      break;
    case FittingXStretch:
      changed = storeFittingField(maps.m_modelXStretch, value);
      break;
    }
    if (!changed)
      return;
    ++fittingChanges;
    OnVIEWAVERAGEDeleteCoefficients();
    remapSensors();
  }
  if (row.enablesApply)
    setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::remapSensors() {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);
  if (!viewer)
    return;
  viewer->scalpMaps.calcSpherifiedHeadMesh();
  viewer->scalpMaps.findSensorVertices();
  studyDialogRepaintViewer(viewer);
}

// The viewer deletes the cached coefficient files (installed ones kept) and re-derives the
// spherified mesh, the drawn vertices and the sensor vertices, then repaints.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEDeleteCoefficients() {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow))
    viewer->deleteCoefficientFiles();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEChangeHeadModel(int index) {
  renderModelCombo->setCurrentIndex(index);
  OnVIEWAVERAGERenderModelCombo(index);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGERenderModelCombo(int index) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);
  if (!viewer)
    return;
  const unsigned entries = unsigned(std::size(kFittingModelFiles));
  const QString path = fittingModelPath(mainWindow, index, entries);
  if (path.isEmpty() || fittingModelMissing(index, entries, path))
    return;
  viewer->loadHeadModel(path);
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorRenderModelComboActivated(int) {
  OnVIEWAVERAGEDeleteCoefficients();
  remapSensors();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorRenderModelCombo(int index) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);
  if (!viewer)
    return;
  const QString path = fittingModelPath(mainWindow, index, kFittingSensorModels);
  if (path.isEmpty() || fittingModelMissing(index, kFittingSensorModels, path))
    return;
  viewer->readHeadModelVertices(path);
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorRenderModelCheck(bool checked) {
  if (!checked)
    return;
  OnVIEWAVERAGESensorRenderModelCombo(sensorRenderModelCombo->currentIndex());
  OnVIEWAVERAGEDeleteCoefficients();
  remapSensors();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlanarProjectionSpinValueChanged(int value) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);
  if (!viewer)
    return;
  viewer->m_planarProjection = float(value) / 100.0f;
  OnVIEWAVERAGEDeleteCoefficients();
  viewer->resetHeadVertices();
  viewer->GenHeadObjectList();
  viewer->m_headColorsDirty = true;
  // Without a context the request stays: the next frame recolours the head.
  if (viewer->isRenderable())
    viewer->updateHeadColor();
  studyDialogRepaintViewer(viewer);
}

// The amplitude buttons change no value: the legend and the head colours are brought up to
// date with what the viewer holds.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPAmpValueButton0P1() { refreshAmplitudeLegend(); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPAmpValueButtonM1P1() { refreshAmplitudeLegend(); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPAmpValueButtonM10() { refreshAmplitudeLegend(); }

void QVornaConfigureStudyDialog::refreshAmplitudeLegend() {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);
  if (!viewer)
    return;
  viewer->updateLegend();
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

} // namespace QVornaDialogs
