#pragma once
// The item delegate of the properties tree for axes properties. For now a stand-in that knows its
// model.

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QStyledItemDelegate>

namespace QVornaWidgets {

class QVornaAxesPropertiesDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  QVornaAxesPropertiesDelegate(QObject* parent, QStandardItemModel* itemModel);

  QPointer<QStandardItemModel> model;
};

} // namespace QVornaWidgets
