#pragma once
// For the checks that an item view's texts show whole: the room its style gives one item's text.

#include <QtCore/QModelIndex>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace vornaTest {

// The room the view's style gives the text of index, its check box and margins taken off.
inline QRect textRoom(const QAbstractItemView& view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = view.visualRect(index);
  option.font = view.font();
  option.fontMetrics = QFontMetrics(view.font());
  option.text = index.data().toString();
  option.features = QStyleOptionViewItem::HasDisplay;
  if (index.data(Qt::CheckStateRole).isValid()) {
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
  }
  return view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
}

} // namespace vornaTest
