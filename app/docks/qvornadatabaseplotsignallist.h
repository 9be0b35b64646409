#pragma once
// The column list of the database signal list: a drop target that takes every drop without
// inserting anything, so dragging an entry back onto it removes it from its grouping list.

#include <QtWidgets/QListWidget>

namespace QVornaMainWindow {

class QVornaDatabasePlotSignalList : public QListWidget {
  Q_OBJECT

public:
  explicit QVornaDatabasePlotSignalList(QWidget* parent = nullptr);
  ~QVornaDatabasePlotSignalList() override;

protected:
  void dropEvent(QDropEvent* event) override;
};

} // namespace QVornaMainWindow
