#pragma once
// The widget of the frequencies dock: the frequency-range manager. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaFrequencyManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaFrequencyManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
};

} // namespace QVornaDockWidgets
