#pragma once
// The application preferences dialog; its form and slots come with the global options.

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
};

} // namespace QVornaDialogs
