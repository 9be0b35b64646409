// Widget of the database signal list dock: constructed by the main window form; its lists emptied
// by a workspace reset.
#include "docks/qvornadatabasesignallist.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDockWidgets {

QVornaDatabaseSignalList::QVornaDatabaseSignalList(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  auto* layout = new QVBoxLayout(this);
  tableCombo = new QComboBox(this);
  layout->addWidget(tableCombo);
  for (QListWidget*& list : lists) {
    list = new QListWidget(this);
    layout->addWidget(list);
  }
}

void QVornaDatabaseSignalList::clearLists() {
  for (QListWidget* list : lists)
    list->clear();
  tableCombo->clear();
}

} // namespace QVornaDockWidgets
