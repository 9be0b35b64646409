// The editors of the data-set properties.
#include "widgets/qvornadatasetpropertiesdelegate.h"

namespace QVornaWidgets {

QVornaDataSetPropertiesDelegate::QVornaDataSetPropertiesDelegate(QObject* parent,
                                                                 QStandardItemModel* itemModel)
    : QVornaPropertyDelegate(parent, itemModel) {}

// The choice rests on the two numbers alone, with nothing read from the model: group 1, item 2
// gives the colour editor, so moving a property means renumbering its case.
PropertyEditor QVornaDataSetPropertiesDelegate::editorFor(int group, int item) const {
  using E = PropertyEditor;
  if (group == 0) {
    switch (item) {
    case 0:
      return {E::Text};
    case 1:
      return {E::Integer, 0, 100};
    case 2:
      return {E::Check};
    default:
      break;
    }
  } else if (group == 1) {
    switch (item) {
    case 0:
      return {E::Integer, 0, 100};
    case 1:
      return {E::LineStyle};
    case 2:
      return {E::Colour};
    default:
      break;
    }
  }
  // A pair without a case, such as group 0, item 3 or any item of group 2, gets a default
  // PropertyEditor.
  return {};
}

} // namespace QVornaWidgets
