#pragma once
// The study configuration dialog; its sectioned pages come with the study configuration.

#include <QtWidgets/QDialog>

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaDialogs {

class QVornaConfigureStudyDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* mainWindow,
                                      Qt::WindowFlags flags = {});
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
};

} // namespace QVornaDialogs
