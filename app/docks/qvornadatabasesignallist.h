#pragma once
// The widget of the database signal list dock: the results database's tables, columns and chosen
// signals. For now the four lists and the table box without their form and connections, which
// come with its own area.

#include <QtWidgets/QWidget>

#include <array>

class QComboBox;
class QListWidget;

namespace QVornaDockWidgets {

class QVornaDatabaseSignalList : public QWidget {
  Q_OBJECT

public:
  explicit QVornaDatabaseSignalList(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Empties the four lists and the table box.
  void clearLists();

  std::array<QListWidget*, 4> lists{};
  QComboBox* tableCombo = nullptr;
};

} // namespace QVornaDockWidgets
