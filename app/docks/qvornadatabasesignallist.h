#pragma once
// The widget of the database signal list dock. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaDatabaseSignalList : public QWidget {
  Q_OBJECT

public:
  explicit QVornaDatabaseSignalList(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets
