#pragma once
// The EEG view's horizontal navigator (time scroll bar). For now a stand-in with its scroll bar.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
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

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QScrollBar* FirstVisiblePointScroll = nullptr;
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaMainWindow
