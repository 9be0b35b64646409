#pragma once
// Edits timing files. For now a stand-in that the main window creates once, hands its components
// and shows; its form comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaTimingEditorDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaTimingEditorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaMainWindow::ComponentLinks links; // the components it works with
  // Restores the geometry stored under "TimingEditorDialog" and shows the dialog without blocking
  // (the results database it fills from comes with the dialog's own area); true when shown.
  bool showWithSavedGeometry();
  // What its inner widget that reaches the main window is handed.
  QVornaMainWindow::ComponentLinks innerWidgetLinks;
};

} // namespace QVornaDialogs
