#pragma once
// The EEG view's vertical navigator (channel scroll and counts). For now a stand-in with its
// controls.

#include "mainwindow/componentlinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawVertNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawVertNavigator(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  QPointer<QWidget> eegView; // the view it navigates
};

} // namespace QVornaMainWindow
