#pragma once
// The application preferences dialog; its form and slots come with the global options.

#include "widgets/standins.h"
#include <QtWidgets/QDialog>

class QLineEdit;

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaDialogs {

class QVornaGlobalOptionsDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaGlobalOptionsDialog(QVornaMainWindow::QVornaMain* mainWindow,
                                     Qt::WindowFlags flags = {});
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
  // The user resource root; the rest of the form comes with the global options.
  QLineEdit* PathResourceEdit = nullptr;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QAction* actionOpenResourceFolder = nullptr;
public Q_SLOTS:
  void OnPATHS_OpenResourceFolder();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDialogs
