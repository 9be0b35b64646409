// The properties tree's stand-in: a tree view with its own item model.
#include "docks/qvornapropertiesview.h"

namespace QVornaDockWidgets {

QVornaPropertiesView::QVornaPropertiesView(QWidget* parent)
    : QTreeView(parent), model_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("QVornaPropertiesView"));
}

} // namespace QVornaDockWidgets
