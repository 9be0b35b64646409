#pragma once
// The low-pass filter of the preprocessing. For now a stand-in that the main window creates once,
// hands its components and shows; its form comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaLowPassFiltDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaLowPassFiltDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaMainWindow::ComponentLinks links; // the components it works with
  // What its filter-configuration page works with (the navigator); the page comes with the
  // dialog's own area.
  QVornaMainWindow::ComponentLinks filterPageLinks;
};

} // namespace QVornaDialogs
