#pragma once
// The widget of the intervals dock: the interval manager's controls. For now it is the bare widget
// that the main window form places in its dock, with its interval lists and its update switch;
// its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaIntervalManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaIntervalManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // While set, range and interval-count changes do not recreate the intervals.
  bool updatesBlocked = true;
  // Start and end sample index of each interval, and the user's own intervals.
  QList<QPair<int, int>> intervals;
  QList<QPair<int, int>> customIntervals;
};

} // namespace QVornaDockWidgets
