#pragma once
// For tests that use the results view's dock as a user does: a column of its column list
// dropped onto one of its Plots, Lines, X and Y lists with the data a drag from the list carries.

#include "docks/qvornadatabasesignallist.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

#include <memory>

namespace vornaTest {

// Drops the entry `column` of the column list onto `target` with the data a drag from the
// column list carries, as the list's copy drag does.
inline void dropColumn(Ui::QVornaDatabaseSignalList& ui, QListWidget* target,
                       const QString& column) {
  const QList<QListWidgetItem*> found = ui.signalList->findItems(column, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << column.toStdString();
  const QModelIndex index = ui.signalList->model()->index(ui.signalList->row(found.front()), 0);
  std::unique_ptr<QMimeData> data(ui.signalList->model()->mimeData({index}));
  ASSERT_TRUE(data);
  const int before = target->count();
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &move);
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &drop);
  ASSERT_EQ(target->count(), before + 1) << "the drop onto " << target->objectName().toStdString();
  EXPECT_EQ(target->item(before)->text(), column);
  EXPECT_TRUE(ui.signalList->findItems(column, Qt::MatchExactly).size() == 1) << "a copy";
}

} // namespace vornaTest
