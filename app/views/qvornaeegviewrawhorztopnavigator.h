#pragma once
// The EEG view's top navigator (amplitude bar). For now a stand-in.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawHorzTopNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzTopNavigator(QWidget* parent = nullptr);

  QPointer<QWidget> eegView; // the view it navigates
};

} // namespace QVornaMainWindow
