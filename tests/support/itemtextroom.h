#pragma once
// For the checks that an item view's texts show whole: the room its style gives one item's text.

#include <gtest/gtest.h>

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

// Expects every name (column 0) of a grouped tree's second level to show whole in the view's
// font; the count of names looked at.
inline int expectEveryNameWhole(const QAbstractItemView& view) {
  const QFontMetrics metrics(view.font());
  const QAbstractItemModel& model = *view.model();
  int names = 0;
  for (int g = 0; g < model.rowCount(); ++g) {
    const QModelIndex group = model.index(g, 0);
    for (int r = 0; r < model.rowCount(group); ++r) {
      const QModelIndex name = model.index(r, 0, group);
      SCOPED_TRACE(name.data().toString().toStdString());
      EXPECT_GE(textRoom(view, name).width(), metrics.horizontalAdvance(name.data().toString()));
      ++names;
    }
  }
  return names;
}

} // namespace vornaTest
