#pragma once
// The widget of the intervals dock: the interval manager's controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaIntervalManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaIntervalManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets
