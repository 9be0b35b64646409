#pragma once
// The EEG view's top navigator (amplitude bar). For now a stand-in.

#include "widgets/standins.h"
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawHorzTopNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzTopNavigator(QWidget* parent = nullptr);

  QPointer<QWidget> eegView; // the view it navigates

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
