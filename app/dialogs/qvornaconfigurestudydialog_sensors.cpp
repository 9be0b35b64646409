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

namespace {

struct DoubleEditor {
  const char* name;
  double minimum, maximum, step;
  int decimals;
  double value;
};
// Ranges, steps, decimals and start values of the average view's pages.
constexpr DoubleEditor doubleEditors[] = {
    {"colorbyampEdit", 0.0001, 1000000, 0.0001, 4, 0.5},
    {"pvalueUpperMinSpin", 0, 1, 0.0001, 4, 0.95},
    {"pvalueUpperMaxSpin", 0, 1, 0.0001, 4, 1},
    {"pvalueLowerMinSpin", -1, 0, 0.0001, 4, -0.95},
    {"pvalueLowerMaxSpin", -1, 0, 0.0001, 4, -1},
    {"upperMinTSpin", 0, 100, 0.01, 3, 1.725},
    {"upperMaxTSpin", 0, 100, 0.01, 3, 10},
    {"lowerMinTSpin", -100, 0, 0.01, 3, -1.725},
    {"lowerMaxTSpin", -100, 0, 0.01, 3, -10},
    {"upperFSpin", 0, 2000, 0.01, 3, 10},
    {"lowerFSpin", 0, 2000, 0.01, 3, 1.725},
    {"cutrealbotSpin", -3.1, 3.1, 0.001, 3, -0.07},
    {"cutrealbotEdgeWidthSpin", 0, 0.09, 0.001, 3, 0.01},
    {"coverByDistanceSpin", 0.001, 0.2, 0.001, 4, 0.02},
    {"groupedSensorScaleSpin", 0, 3, 0.01, 2, 1},
    {"sensorSizeSpin", 0, 5, 0.01, 2, 1},
    {"sensorHeadDistanceSpin", -1, 1, 0.01, 2, 0.06},
    {"sensorHeadDistanceSpinMEG", -1, 1, 0.01, 2, 0},
    {"sensorHeightSpin", 0, 100, 1, 0, 1},
    {"modelYOffsetSpin", -0.2, 0.2, 0.001, 3, 0},
    {"modelZOffsetSpin", -0.2, 0.2, 0.001, 3, 0},
    {"modelXRotSpin", -80, 80, 1, 0, 0},
    {"modelThetaScalingSpin", 0, 2, 0.01, 3, 1},
    {"modelXStretchSpin", 0.01, 20, 0.01, 3, 1},
    {"MaterialSpecularSpin", 0, 1, 0.01, 3, 0.35},
};
struct IntEditor {
  const char* name;
  int minimum, maximum, value;
};
constexpr IntEditor intEditors[] = {
    {"cutrealbotXRotSpin", -70, 70, -20},
    {"MaterialSpecularExponentSpin", 0, 128, 50},
    {"rowsSubPlotSpin", 0, 99, 0},
    {"columnsSubPlotSpin", 0, 99, 0},
    {"backgroundOverlapVerticalSpin", 0, 100, 30},
    {"backgroundOverlapHorizontalSpin", 0, 100, 30},
};

template <class Widget> Widget* makeHidden(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->hide();
  return widget;
}

} // namespace

void QVornaConfigureStudyDialog::createMenuEditors() {
  if (menuEditorsCreated)
    return;
  menuEditorsCreated = true;
  for (const DoubleEditor& e : doubleEditors) {
    if (menuEditor<QWidget>(e.name))
      continue;
    auto* spin = makeHidden<QDoubleSpinBox>(this, e.name);
    spin->setDecimals(e.decimals);
    spin->setRange(e.minimum, e.maximum);
    spin->setSingleStep(e.step);
    spin->setValue(e.value);
  }
  for (const IntEditor& e : intEditors) {
    if (menuEditor<QWidget>(e.name))
      continue;
    auto* spin = makeHidden<QSpinBox>(this, e.name);
    spin->setRange(e.minimum, e.maximum);
    spin->setValue(e.value);
  }
  if (!menuEditor<QComboBox>("sensorTypeCombo")) {
    auto* combo = makeHidden<QComboBox>(this, "sensorTypeCombo");
    combo->addItems({tr("Marker"), tr("Name"), tr("Marker + Name")});
  }
  for (const char* name :
       {"manualSubPlotArrCheck", "allowBackgroundOverlapCheck", "useDefaultZoom"})
    if (!menuEditor<QWidget>(name))
      makeHidden<QCheckBox>(this, name);
  for (const char* name : {"rowMajorRadioTiming", "columnMajorRadioTiming", "rowMajorRadioDataSets",
                           "columnMajorRadioDataSets"})
    if (!menuEditor<QWidget>(name))
      makeHidden<QRadioButton>(this, name)->setAutoExclusive(false);
  if (auto* timing = menuEditor<QRadioButton>("rowMajorRadioTiming"))
    timing->setChecked(true);
  if (auto* dataSets = menuEditor<QRadioButton>("rowMajorRadioDataSets"))
    dataSets->setChecked(true);
  if (auto* overlap = menuEditor<QCheckBox>("allowBackgroundOverlapCheck"))
    overlap->setChecked(false);
  if (auto* zoom = menuEditor<QCheckBox>("useDefaultZoom"))
    zoom->setChecked(true);
  for (const auto& [button, action] : {std::pair{"sensorColorField", "actionSelectSensorColor"},
                                       std::pair{"coverColorField", "actionSelectCoverColor"}}) {
    if (!menuEditor<QToolButton>(button))
      makeHidden<QToolButton>(this, button);
    if (!menuEditor<QAction>(action)) {
      auto* select = new QAction(this);
      select->setObjectName(QLatin1String(action));
      menuEditor<QToolButton>(button)->setDefaultAction(select);
    }
  }
  connect(menuEditor<QAction>("actionSelectSensorColor"), &QAction::triggered, this,
          &QVornaConfigureStudyDialog::OnVIEWAVERAGESelectSensorColor, Qt::UniqueConnection);
  connect(menuEditor<QAction>("actionSelectCoverColor"), &QAction::triggered, this,
          &QVornaConfigureStudyDialog::OnVIEWAVERAGESelectCoverColor, Qt::UniqueConnection);
}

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
void QVornaConfigureStudyDialog::OnVIEWAVERAGEYOffsetSpinValueChanged(double value) {
  mirrorValue("modelYOffsetSpin", 31, value);
  repaintViewer(viewerOf(mainWindow));
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEZOffsetSpinValueChanged(double value) {
  mirrorValue("modelZOffsetSpin", 32, value);
  repaintViewer(viewerOf(mainWindow));
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXRotSpinValueChanged(double value) {
  mirrorValue("modelXRotSpin", 33, value);
  repaintViewer(viewerOf(mainWindow));
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEThetaScalingSpinValueChanged(double value) {
  mirrorValue("modelThetaScalingSpin", 34, value);
  repaintViewer(viewerOf(mainWindow));
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXStretchSpinValueChanged(double value) {
  mirrorValue("modelXStretchSpin", 35, value);
  repaintViewer(viewerOf(mainWindow));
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
