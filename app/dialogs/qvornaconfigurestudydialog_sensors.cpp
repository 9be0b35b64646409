// The study dialog's editors that the 3D viewer's context menu mirrors, and their slots: each
// keeps the dialog editor and the menu editor in step and hands the value to the viewer.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/studydialoglinks.h"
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
  // A box that shows the value already is left alone: set again, the box being typed into would
  // rewrite its text under the cursor ("0.2" of a typed "0.25" became "0.200", the 5 refused).
  const auto write = [value](QObject* target) {
    const QSignalBlocker blocker(target);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(target)) {
      if (spin->value() != value)
        spin->setValue(value);
    } else if (auto* whole = qobject_cast<QSpinBox*>(target)) {
      if (whole->value() != int(value))
        whole->setValue(int(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(target))
      combo->setCurrentIndex(int(value));
  };
  if (QObject* own = menuEditor<QObject>(editor))
    write(own);
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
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
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  if (viewer)
    if (QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind))
      if (action->editor())
        write(action->editor());
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEGroupedSensorScaleSpin(double value) {
  mirrorValue("groupedSensorScaleSpin", 24, value);
  if (auto* viewer = studyDialogWindowViewer(mainWindow)) {
    viewer->m_groupedSensorScale = float(value);
    studyDialogRepaintViewer(viewer);
  }
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESensorType(int index) {
  mirrorValue("sensorTypeCombo", 25, index);
  if (auto* viewer = studyDialogWindowViewer(mainWindow)) {
    viewer->m_sensorType = index;
    studyDialogRepaintViewer(viewer);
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
  auto* viewer = studyDialogWindowViewer(mainWindow);
  if (!viewer)
    return;
  const QColor chosen = QVornaUi::chooseColor(this, viewer->m_sensorColor, tr("Sensor color"));
  if (!chosen.isValid())
    return;
  viewer->m_sensorColor = chosen;
  showColourSwatch("sensorColorField", "actionSelectSensorColor", chosen);
  viewer->GenElectrodeObjectList();
  viewer->GenMEGElectrodeObjectList();
  studyDialogRepaintViewer(viewer);
}
// The cover colour is the head's own colour and the statistics legends' neutral one: the head
// is built again, its colours and the legend follow.
void QVornaConfigureStudyDialog::OnVIEWAVERAGESelectCoverColor() {
  auto* viewer = studyDialogWindowViewer(mainWindow);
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
  studyDialogRepaintViewer(viewer);
}
} // namespace QVornaDialogs
