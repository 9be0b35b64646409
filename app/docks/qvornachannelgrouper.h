#pragma once
// The widget of the sensor-groups dock: the group table and its controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaChannelGrouper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaChannelGrouper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
};

} // namespace QVornaDockWidgets
