// The average view's look slots of the study dialog: its page buttons, the sensor and camera
// values that a change also marks for Apply, the head material every viewer shares, the spline
// lambda, the plot-array layout, the snapshot folder and its automatic naming, the cached
// coefficients, and taking the fitted sensor positions into the sensor configuration.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "data/sensorpositions.h"
#include "dialogs/studydialoglinks.h"
#include "docks/qvornasensorconfigeditor.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

namespace QVornaDialogs {

namespace {

// The program's settings record, for writing (the application's, else the window's).
ApplicationSettings* lookSettingsRecord(QVornaMainWindow::QVornaMain* window) {
  if (QVornaMainWindow::QVornaApplication* app = QVornaMainWindow::vornaApp(); app && app->settings)
    return app->settings;
  return window ? window->applicationSettings : nullptr;
}

// The viewer's widget-action editors of kind enabled or not.
void lookEnableMenuRow(QVornaMainWindow::QVornaMain* window, int kind, bool on) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(window);
  if (viewer)
    if (QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind))
      action->setWidgetEnabled(on);
}

} // namespace

// Page buttons ------------------------------------------------------------------------------------
void QVornaConfigureStudyDialog::showAverageViewPage(int index) {
  viewAverageOptionsStackedWidget->setCurrentIndex(index);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxes1StackButton() { showAverageViewPage(0); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxes2StackButton() { showAverageViewPage(1); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEColor3dStackButton() { showAverageViewPage(2); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEStats3dStackButton() { showAverageViewPage(3); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEModelStackButton() { showAverageViewPage(4); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPositionStackButton() { showAverageViewPage(5); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGECoverStackButton() { showAverageViewPage(6); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorsStackButton() { showAverageViewPage(7); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGELightsStackButton() { showAverageViewPage(8); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGELegendStackButton() { showAverageViewPage(9); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGECoefficientsStackButton() { showAverageViewPage(10); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGESnapshotStackButton() { showAverageViewPage(11); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPrintingStackButton() { showAverageViewPage(12); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotarraysStackButton() { showAverageViewPage(13); }

// Sensor and camera values: stored in the study on Apply, so a change marks it pending ---------
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorSizeSpin(double value) {
  mirrorValue("sensorSizeSpin", 26, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer) {
    viewer->m_sensorMarkerScale = float(value);
    studyDialogRepaintViewer(viewer);
  }
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeadDistanceSpin(double value) {
  mirrorValue("sensorHeadDistanceSpin", 27, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer) {
    viewer->m_sensorLift = float(value);
    studyDialogRepaintViewer(viewer);
  }
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeadDistanceSpinMEG(double value) {
  mirrorValue("sensorHeadDistanceSpinMEG", 28, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer) {
    viewer->m_megSensorLift = float(value);
    studyDialogRepaintViewer(viewer);
  }
  setApplyEnabled(true);
}
// The MEG marker's shape follows its height: both markers are built again, EEG first.
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeightSpin(double value) {
  mirrorValue("sensorHeightSpin", 29, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer) {
    viewer->m_megSensorHeight = float(value);
    viewer->GenElectrodeObjectList();
    viewer->GenMEGElectrodeObjectList();
    studyDialogRepaintViewer(viewer);
  }
  setApplyEnabled(true);
}
// From its own spin box: the viewer's field of view; from elsewhere: only the spin box, whose
// change comes back here.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEFieldOfViewValueChanged(double x) {
  if (sender() != cameraFieldOfViewSpin) {
    cameraFieldOfViewSpin->setValue(x);
    return;
  }
  ++fieldOfViewApplied;
  setApplyEnabled(true);
  QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer;
  if (!viewer)
    return;
  viewer->m_fieldOfView = float(x);
  viewer->updateProjection(viewer->width(), viewer->height());
  studyDialogRepaintViewer(viewer);
}

// Head material: one record for every viewer; this viewer recolours at once, the others at their
// next frame.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEMaterialSpecularSpinValueChanged(double value) {
  mirrorValue("MaterialSpecularSpin", 39, value);
  QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer;
  if (viewer)
    viewer->m_headColorsDirty = true;
  for (float& part : QVornaDockWidgets::QVornaGLViewer::headMaterial.specular)
    part = float(value);
  studyDialogRepaintViewer(viewer);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEMaterialSpecularExponentSpinValueChanged(int value) {
  mirrorValue("MaterialSpecularExponentSpin", 40, value);
  QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer;
  if (viewer)
    viewer->m_headColorsDirty = true;
  QVornaDockWidgets::QVornaGLViewer::headMaterial.shininess = float(value);
  studyDialogRepaintViewer(viewer);
}

// The spline interpolation's regularisation.
void QVornaConfigureStudyDialog::OnVIEWAVERAGELambdaSpin(double value) {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer) {
    viewer->scalpMaps.m_splineLambda = value;
    studyDialogRepaintViewer(viewer);
  }
}

// Plot arrays: the page and the viewer's "Plot arrays" menu show one layout
// ------------------------ The manual layout enables its row and column editors, here and in the
// menu.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysManualSubPlotArr(bool on) {
  mirrorChecked("manualSubPlotArrCheck", 41, on);
  for (const char* name : {"rowsSubPlotSpin", "columnsSubPlotSpin"})
    if (auto* spin = menuEditor<QWidget>(name))
      spin->setEnabled(on);
  lookEnableMenuRow(mainWindow, 42, on);
  lookEnableMenuRow(mainWindow, 43, on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowsSubPlot(int value) {
  mirrorValue("rowsSubPlotSpin", 42, value);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnsSubPlot(int value) {
  mirrorValue("columnsSubPlotSpin", 43, value);
  setApplyEnabled(true);
}
// Row and column major are two choices of one setting: the other button follows.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowMajorRadioTiming(bool on) {
  mirrorChecked("rowMajorRadioTiming", 46, on);
  mirrorChecked("columnMajorRadioTiming", 47, !on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnMajorRadioTiming(bool on) {
  mirrorChecked("columnMajorRadioTiming", 47, on);
  mirrorChecked("rowMajorRadioTiming", 46, !on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowMajorRadioDataSets(bool on) {
  mirrorChecked("rowMajorRadioDataSets", 48, on);
  mirrorChecked("columnMajorRadioDataSets", 49, !on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnMajorRadioDataSets(bool on) {
  mirrorChecked("columnMajorRadioDataSets", 49, on);
  mirrorChecked("rowMajorRadioDataSets", 48, !on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlap(bool on) {
  mirrorChecked("allowBackgroundOverlapCheck", 50, on);
  for (const char* name : {"backgroundOverlapVerticalSpin", "backgroundOverlapHorizontalSpin"})
    if (auto* spin = menuEditor<QWidget>(name))
      spin->setEnabled(on);
  lookEnableMenuRow(mainWindow, 51, on);
  lookEnableMenuRow(mainWindow, 52, on);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapVertical(int value) {
  mirrorValue("backgroundOverlapVerticalSpin", 51, value);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapHorizontal(
    int value) {
  mirrorValue("backgroundOverlapHorizontalSpin", 52, value);
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysUseDefaultZoom(bool on) {
  mirrorChecked("useDefaultZoom", 53, on);
  setApplyEnabled(true);
}

// Snapshots ---------------------------------------------------------------------------------------
void QVornaConfigureStudyDialog::OnVIEWAVERAGESnapShotFolderBrowse() {
  ApplicationSettings* settings = lookSettingsRecord(mainWindow);
  const QString chosen =
      QVornaUi::chooseDirectory(nullptr, tr("Select snapshot directory:"),
                                settings ? settings->snapshotFolder : snapShotFolderEdit->text());
  if (chosen.isEmpty())
    return;
  if (settings)
    settings->snapshotFolder = chosen;
  snapShotFolderEdit->setText(chosen);
}

// Numbered names need a folder that exists: asked for until one is chosen or the user cancels
// (which leaves the box on and the folder as it was).
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAutomaticSnapShotNaming(bool on) {
  if (!on) {
    automaticSnapShots3dView->setChecked(false);
    return;
  }
  QString folder = snapShotFolderEdit->text();
  while (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = QVornaUi::chooseDirectory(nullptr, tr("Select your snapshot directory:"),
                                       defPathSetting(1, QString()));
    if (folder.isEmpty())
      return;
  }
  QString parent;
  QString path = folder;
  splitFilePath(parent, path);
  defPathSetting(2, parent);
  snapShotFolderEdit->setText(folder);
  if (ApplicationSettings* settings = lookSettingsRecord(mainWindow)) {
    settings->snapshotFolder = folder;
    snapShotFolderEdit->setText(settings->snapshotFolder);
  }
}

// The fitted positions become the sensor configuration ------------------------------------------
// The viewer's sensors (fitted by the five positioning spins) are taken over as angles on the
// editor's own radius; the spins go back to the identity and the edited set is applied.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEApploToSensorconfigButton() {
  const arma::mat positions = links.glViewer ? links.glViewer->m_sensorPositions : arma::mat();
  // Resetting the spins recomputes the mapping state; the time point must not map meanwhile.
  const bool mapping = links.glViewer && links.glViewer->mappingActive;
  if (links.glViewer)
    links.glViewer->mappingActive = false;
  modelThetaScalingSpin->setValue(1.0);
  modelXStretchSpin->setValue(1.0);
  modelYOffsetSpin->setValue(0.0);
  modelZOffsetSpin->setValue(0.0);
  modelXRotSpin->setValue(0.0);
  if (links.glViewer)
    links.glViewer->mappingActive = mapping;

  QVornaDockWidgets::QVornaSensorConfigEditor* editor = links.sensorConfigEditor;
  // Without sensors on the head there is nothing to take over: the editor keeps its set.
  if (!editor || positions.n_rows == 0 || positions.n_cols < 3)
    return;
  const int count = int(positions.n_rows);
  const arma::mat angles = vornaMath::Sphere2CartD(positions, count, 3, 0.0, -1);
  const QStringList names = editor->sensorNames();
  const float radius = editor->radius();
  // The two coordinate modes are exclusive here: the radius step checks the spherical one, the
  // table is still to end in the mode the user had.
  const bool cartesian = editor->actionCartesianCoordinates->isChecked();
  editor->setSphericalPositions(angles, count);
  editor->setSensorNames(names);
  editor->setUniformRadius(radius);
  editor->updateCartesianPositions();
  if (cartesian) {
    editor->actionCartesianCoordinates->setChecked(true);
    editor->OnCartesianCoordinates();
  } else {
    editor->OnSphericalCoordinates();
  }
  editor->OnSetSensorSet();
}

} // namespace QVornaDialogs
