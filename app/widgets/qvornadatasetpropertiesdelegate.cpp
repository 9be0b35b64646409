// The item delegate of the properties tree for data-set properties (stand-in).
#include "widgets/qvornadatasetpropertiesdelegate.h"

namespace QVornaWidgets {

QVornaDataSetPropertiesDelegate::QVornaDataSetPropertiesDelegate(QObject* parent,
                                                                 QStandardItemModel* itemModel)
    : QStyledItemDelegate(parent), model(itemModel) {}

} // namespace QVornaWidgets
