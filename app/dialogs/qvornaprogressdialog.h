#pragma once
// The small progress window of long GUI-thread work. For now a stand-in that the main window
// creates once, hands its components and shows; its form comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaProgressDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaProgressDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaMainWindow::ComponentLinks links; // the components it works with
};

} // namespace QVornaDialogs
