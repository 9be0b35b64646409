#pragma once
// The widget of the MEG sensor configuration editor dock. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtGui/QAction>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaMEGSensorConfigEditor : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMEGSensorConfigEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Checkable choices of the editor (the main window makes them exclusive pairs).
  QAction* actionMagnetoMeter = nullptr;
  QAction* actionGradioMeter = nullptr;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
public Q_SLOTS:
  void OnMagnetoMeter();
  void OnGradioMeter();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDockWidgets
