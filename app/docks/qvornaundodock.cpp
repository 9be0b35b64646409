// Widget of the history dock: its two undo views.
#include "docks/qvornaundodock.h"

#include <QtWidgets/QVBoxLayout>

namespace QVornaDockWidgets {

QVornaUndoDock::QVornaUndoDock(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  editHistoryView = new QUndoView(this);
  editHistoryView->setObjectName(QStringLiteral("EditHistoryView"));
  navigationHistoryView = new QUndoView(this);
  navigationHistoryView->setObjectName(QStringLiteral("NavigationHistoryView"));
  layout->addWidget(editHistoryView);
  layout->addWidget(navigationHistoryView);
}

} // namespace QVornaDockWidgets
