#pragma once
// Deletes data from the results database. For now a stand-in that the main window creates once,
// hands its components and shows; its form comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaDeleteDataDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaDeleteDataDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaMainWindow::ComponentLinks links; // the components it works with
  // Restores the geometry stored under "DeleteDataDialog" and shows the dialog without blocking
  // (the results database it fills from comes with the dialog's own area); true when shown.
  bool showWithSavedGeometry();
  // What its inner widget that reaches the main window is handed.
  QVornaMainWindow::ComponentLinks innerWidgetLinks;
};

} // namespace QVornaDialogs
