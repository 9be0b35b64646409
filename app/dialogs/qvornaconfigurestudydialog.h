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
  // The colour mode of the average view's maps; N colour is the only one set so far.
  bool averageNColor = false;

public Q_SLOTS:
  // Selects the N-colour mode for the average view and repaints the 3D viewer.
  void OnVIEWAVERAGENColor();
};

} // namespace QVornaDialogs
