// The item delegate of the properties tree for axes properties (stand-in).
#include "widgets/qvornaaxespropertiesdelegate.h"

namespace QVornaWidgets {

QVornaAxesPropertiesDelegate::QVornaAxesPropertiesDelegate(QObject* parent,
                                                           QStandardItemModel* itemModel)
    : QStyledItemDelegate(parent), model(itemModel) {}

} // namespace QVornaWidgets
