#pragma once
// The application preferences dialog; its form and slots come with the global options.

#include <QtWidgets/QDialog>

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
};

} // namespace QVornaDialogs
