#pragma once
// The widget of the EEG sensor configuration editor dock. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtGui/QAction>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaSensorConfigEditor : public QWidget {
  Q_OBJECT

public:
  explicit QVornaSensorConfigEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Checkable choices of the editor (the main window makes them exclusive pairs).
  QAction* actionSphericalCoordinates = nullptr;
  QAction* actionCartesianCoordinates = nullptr;
  QAction* actionRadians = nullptr;
  QAction* actionDegrees = nullptr;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QSpinBox* NSensorsSpin = nullptr;
public Q_SLOTS:
  void OnOpenSensorSet();
  void OnSaveSensorSet();
  void OnSetSensorSet();
  void OnClearSensorSet();
  void OnNSensorsSpinValueChanged(int count);
  void OnSphericalCoordinates();
  void OnCartesianCoordinates();
  void OnDegrees();
  void OnRadians();
  void OnSaveSensorSetText();
  void OnSaveSensorSetHtml();
  void OnSaveSensorSetAs();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDockWidgets
