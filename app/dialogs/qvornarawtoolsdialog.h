#pragma once
// Reduces and decimates raw recordings. For now a stand-in that the main window creates once, hands
// its components and shows; its form comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaRawToolsDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaRawToolsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaMainWindow::ComponentLinks links; // the components it works with
};

} // namespace QVornaDialogs
