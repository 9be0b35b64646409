#pragma once
// The item delegate of the properties tree for the properties of a loaded data set (delegate code
// 0): name, index, visibility and the style of its curves.

#include "widgets/qvornapropertydelegate.h"

namespace QVornaWidgets {

class QVornaDataSetPropertiesDelegate : public QVornaPropertyDelegate {
  Q_OBJECT

public:
  QVornaDataSetPropertiesDelegate(QObject* parent, QStandardItemModel* itemModel);

  int delegateCode() const override { return 0; }
  PropertyEditor editorFor(int group, int item) const override;
};

} // namespace QVornaWidgets
