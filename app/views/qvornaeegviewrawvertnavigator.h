#pragma once
// The EEG view's vertical navigator (channel scroll and counts). For now a stand-in with its
// controls.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawVertNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawVertNavigator(QWidget* parent = nullptr);

  QPointer<QWidget> eegView; // the view it navigates
};

} // namespace QVornaMainWindow
