#pragma once
// The widget of the navigator dock: time, frequency, amplitude, baseline, cursor and trigger
// controls. For now it is the bare widget that the main window form places in its dock; its
// controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets
