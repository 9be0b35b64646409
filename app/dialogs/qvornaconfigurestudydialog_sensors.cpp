// The study dialog's editors that the 3D viewer's context menu mirrors, and their slots: each
// keeps the dialog editor and the menu editor in step and hands the value to the viewer.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "widgets/qvornawidgetaction.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace QVornaDialogs {

// The viewer asks for the editors its menus mirror; the form brings every one of them.
void QVornaConfigureStudyDialog::createMenuEditors() { menuEditorsCreated = true; }

void QVornaConfigureStudyDialog::mirrorValue(const char* editor, int kind, double value) {
  const auto write = [value](QObject* target) {
    const QSignalBlocker blocker(target);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(target))
      spin->setValue(value);
    else if (auto* whole = qobject_cast<QSpinBox*>(target))
      whole->setValue(int(value));
    else if (auto* combo = qobject_cast<QComboBox*>(target))
      combo->setCurrentIndex(int(value));
  };
  if (QObject* own = menuEditor<QObject>(editor))
    write(own);
  QVornaDockWidgets::QVornaGLViewer* viewer = mainWindow ? mainWindow->glViewer.data() : nullptr;
  if (viewer)
    if (QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind))
      if (action->editor())
        write(action->editor());
}

void QVornaConfigureStudyDialog::mirrorChecked(const char* editor, int kind, bool on) {
  const auto write = [on](QObject* target) {
    const QSignalBlocker blocker(target);
    if (auto* button = qobject_cast<QAbstractButton*>(target))
      button->setChecked(on);
  };
  if (QObject* own = menuEditor<QObject>(editor))
    write(own);
  QVornaDockWidgets::QVornaGLViewer* viewer = mainWindow ? mainWindow->glViewer.data() : nullptr;
  if (viewer)
    if (QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind))
      if (action->editor())
        write(action->editor());
}

namespace {
QVornaDockWidgets::QVornaGLViewer* viewerOf(QVornaMainWindow::QVornaMain* window) {
  return window ? window->glViewer.data() : nullptr;
}
void repaintViewer(QVornaDockWidgets::QVornaGLViewer* viewer) {
  if (viewer && !viewer->m_offscreenRendering)
    viewer->update();
}
} // namespace

void QVornaConfigureStudyDialog::OnVIEWAVERAGEGroupedSensorScaleSpin(double value) {
  mirrorValue("groupedSensorScaleSpin", 24, value);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_groupedSensorScale = float(value);
    repaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorType(int index) {
  mirrorValue("sensorTypeCombo", 25, index);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_sensorType = index;
    repaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorSizeSpin(double value) {
  mirrorValue("sensorSizeSpin", 26, value);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_sensorMarkerScale = float(value);
    repaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeadDistanceSpin(double value) {
  mirrorValue("sensorHeadDistanceSpin", 27, value);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_sensorLift = float(value);
    repaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeadDistanceSpinMEG(double value) {
  mirrorValue("sensorHeadDistanceSpinMEG", 28, value);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_megSensorLift = float(value);
    repaintViewer(viewer);
  }
}
// The MEG marker's shape follows its height: both markers are built again, EEG first.
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorHeightSpin(double value) {
  mirrorValue("sensorHeightSpin", 29, value);
  if (auto* viewer = viewerOf(mainWindow)) {
    viewer->m_megSensorHeight = float(value);
    viewer->GenElectrodeObjectList();
    viewer->GenMEGElectrodeObjectList();
    repaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::showColourSwatch(const char* button, const char* action,
                                                  const QColor& colour) {
  const QIcon icon = QVornaWidgets::QVornaWidgetAction::swatchIcon(colour);
  if (auto* field = menuEditor<QToolButton>(button))
    field->setIcon(icon);
  if (auto* select = menuEditor<QAction>(action))
    select->setIcon(icon);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESelectSensorColor() {
  auto* viewer = viewerOf(mainWindow);
  if (!viewer)
    return;
  const QColor chosen = QVornaUi::chooseColor(this, viewer->m_sensorColor, tr("Sensor color"));
  if (!chosen.isValid())
    return;
  viewer->m_sensorColor = chosen;
  showColourSwatch("sensorColorField", "actionSelectSensorColor", chosen);
  viewer->GenElectrodeObjectList();
  viewer->GenMEGElectrodeObjectList();
  repaintViewer(viewer);
}
// The cover colour is the head's own colour and the statistics legends' neutral one: the head
// is built again, its colours and the legend follow.
void QVornaConfigureStudyDialog::OnVIEWAVERAGESelectCoverColor() {
  auto* viewer = viewerOf(mainWindow);
  if (!viewer)
    return;
  const QColor chosen = QVornaUi::chooseColor(this, viewer->m_coverColor, tr("Cover color"));
  if (!chosen.isValid())
    return;
  viewer->m_coverColor = chosen;
  showColourSwatch("coverColorField", "actionSelectCoverColor", chosen);
  viewer->m_headColorsDirty = true;
  viewer->GenHeadObjectList();
  viewer->updateLegend();
  repaintViewer(viewer);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEMaterialSpecularSpinValueChanged(double value) {
  mirrorValue("MaterialSpecularSpin", 39, value);
  repaintViewer(viewerOf(mainWindow));
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEMaterialSpecularExponentSpinValueChanged(int value) {
  mirrorValue("MaterialSpecularExponentSpin", 40, value);
  repaintViewer(viewerOf(mainWindow));
}

namespace {
void enableMenuRow(QVornaMainWindow::QVornaMain* window, int kind, bool on) {
  if (auto* viewer = viewerOf(window))
    if (QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind))
      action->setWidgetEnabled(on);
}
} // namespace

// The manual layout enables its row and column editors, here and in the menu.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysManualSubPlotArr(bool on) {
  mirrorChecked("manualSubPlotArrCheck", 41, on);
  for (const char* name : {"rowsSubPlotSpin", "columnsSubPlotSpin"})
    if (auto* spin = menuEditor<QWidget>(name))
      spin->setEnabled(on);
  enableMenuRow(mainWindow, 42, on);
  enableMenuRow(mainWindow, 43, on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowsSubPlot(int value) {
  mirrorValue("rowsSubPlotSpin", 42, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnsSubPlot(int value) {
  mirrorValue("columnsSubPlotSpin", 43, value);
}
// Row and column major are two choices of one setting: the other button follows.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowMajorRadioTiming(bool on) {
  mirrorChecked("rowMajorRadioTiming", 46, on);
  mirrorChecked("columnMajorRadioTiming", 47, !on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnMajorRadioTiming(bool on) {
  mirrorChecked("columnMajorRadioTiming", 47, on);
  mirrorChecked("rowMajorRadioTiming", 46, !on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysRowMajorRadioDataSets(bool on) {
  mirrorChecked("rowMajorRadioDataSets", 48, on);
  mirrorChecked("columnMajorRadioDataSets", 49, !on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysColumnMajorRadioDataSets(bool on) {
  mirrorChecked("columnMajorRadioDataSets", 49, on);
  mirrorChecked("rowMajorRadioDataSets", 48, !on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlap(bool on) {
  mirrorChecked("allowBackgroundOverlapCheck", 50, on);
  for (const char* name : {"backgroundOverlapVerticalSpin", "backgroundOverlapHorizontalSpin"})
    if (auto* spin = menuEditor<QWidget>(name))
      spin->setEnabled(on);
  enableMenuRow(mainWindow, 51, on);
  enableMenuRow(mainWindow, 52, on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapVertical(int value) {
  mirrorValue("backgroundOverlapVerticalSpin", 51, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapHorizontal(
    int value) {
  mirrorValue("backgroundOverlapHorizontalSpin", 52, value);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPlotArraysUseDefaultZoom(bool on) {
  mirrorChecked("useDefaultZoom", 53, on);
}

} // namespace QVornaDialogs
