#pragma once
// The EEG view's horizontal navigator (time scroll bar). For now a stand-in with its scroll bar.

#include "mainwindow/componentlinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawHorzNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzNavigator(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  QPointer<QWidget> eegView; // the view it navigates
};

} // namespace QVornaMainWindow
