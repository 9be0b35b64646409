#pragma once
// The batch manager's table: its key presses go to the batch manager first, files dropped from
// the desktop are handed to it, and its columns fit the viewport on every resize.

#include <QtCore/QPointer>
#include <QtWidgets/QTableWidget>

namespace QVornaDockWidgets {
class QVornaBatchManager;
}

namespace QVornaWidgets {

class QVornaBatchTableWidget : public QTableWidget {
  Q_OBJECT
public:
  explicit QVornaBatchTableWidget(QWidget* parent = nullptr);

  // Set by the batch manager right after building its form; keys and drops before that only
  // reach the table itself.
  QPointer<QVornaDockWidgets::QVornaBatchManager> batchManager;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

} // namespace QVornaWidgets
