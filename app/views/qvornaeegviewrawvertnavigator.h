#pragma once
// The EEG view's vertical navigator (channel scroll and counts). For now a stand-in with its
// controls.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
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

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QDoubleSpinBox* NVisibleChannelsSpin = nullptr;
  QScrollBar* FirstVisibleChannelScroll = nullptr;
  QDoubleSpinBox* NVisiblePointsSpin = nullptr;
  QVornaWidgets::QVornaPushLabel* NVisibleChanApplyLink = nullptr;
  QVornaWidgets::QVornaPushLabel* NVisiblePointsApplyLink = nullptr;
  QVornaWidgets::QVornaPushLabel* NVisibleChanApply = nullptr;
  QVornaWidgets::QVornaPushLabel* NVisiblePointsApply = nullptr;
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaMainWindow
