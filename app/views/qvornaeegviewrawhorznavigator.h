#pragma once
// The EEG view's horizontal navigator (time scroll bar). For now a stand-in with its scroll bar.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGViewRawHorzNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzNavigator(QWidget* parent = nullptr);

  QPointer<QWidget> eegView; // the view it navigates
};

} // namespace QVornaMainWindow
