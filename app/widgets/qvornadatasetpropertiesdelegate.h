#pragma once
// The item delegate of the properties tree for data-set properties. For now a stand-in that knows
// its model.

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QStyledItemDelegate>

namespace QVornaWidgets {

class QVornaDataSetPropertiesDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  QVornaDataSetPropertiesDelegate(QObject* parent, QStandardItemModel* itemModel);

  QPointer<QStandardItemModel> model;
};

} // namespace QVornaWidgets
