#pragma once
// The EEG view's top navigator (amplitude bar). For now a stand-in.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawHorzTopNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzTopNavigator(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  QPointer<QWidget> eegView; // the view it navigates
  // Sets the amplitude zoom factor back to 1 (stand-in: counts the calls).
  void onVertZoomFactor1() { ++zoomFactorResets; }
  int zoomFactorResets = 0;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QToolButton* zoomFactorButton = nullptr;
public Q_SLOTS:
  void OnVertZoomFactorButton();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaMainWindow
