#pragma once
// Ctrl+A belongs to the main window's averages action and, as select all, to every text field and
// multi-selection list or table. Qt's text editors claim the key before a window shortcut sees
// it; item views do not, so Ctrl+A in a table opened the calculate dialog instead of selecting
// the cells. This application-wide filter lets whichever widget has the focus and its own select
// all take the key; with the focus anywhere else the action keeps it.

#include <QtCore/QObject>

class QWidget;

namespace QVornaMainWindow {

class EditorSelectAll : public QObject {
  Q_OBJECT

public:
  // Installs itself on the application; it goes with its parent.
  explicit EditorSelectAll(QObject* parent);

  // Whether the widget selects all of its own contents with the select-all key.
  static bool ownsSelectAll(const QWidget* widget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace QVornaMainWindow
