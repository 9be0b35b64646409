#pragma once
// Tables whose key presses do nothing: neither the current cell moves nor editing starts by
// keyboard (the study configuration's marker tables, the delete-data and timing-editor lists).
// Mouse handling is the table widget's own.

#include <QtWidgets/QTableWidget>

namespace QVornaWidgets {

class QVornaMarkerModifyTable : public QTableWidget {
  Q_OBJECT
public:
  explicit QVornaMarkerModifyTable(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class QVornaDeleteDataTableWidget : public QTableWidget {
  Q_OBJECT
public:
  explicit QVornaDeleteDataTableWidget(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class QVornaTimingEditorTableWidget : public QTableWidget {
  Q_OBJECT
public:
  explicit QVornaTimingEditorTableWidget(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace QVornaWidgets
