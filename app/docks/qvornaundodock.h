#pragma once
// The widget of the history dock: the edit-history and navigation-history views, one above the
// other, each showing one of the main window's undo stacks.

#include <QtCore/QPointer>
#include <QtWidgets/QUndoView>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaUndoDock : public QWidget {
  Q_OBJECT

public:
  explicit QVornaUndoDock(QWidget* parent = nullptr);

  QPointer<QUndoView> editHistoryView;
  QPointer<QUndoView> navigationHistoryView;
};

} // namespace QVornaDockWidgets
