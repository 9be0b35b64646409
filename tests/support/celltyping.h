#pragma once
// For tests of item views whose value cells open an editor on one click: a number typed into a
// cell as a user types it.

#include <QtCore/QCoreApplication>
#include <QtCore/QModelIndex>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QTreeView>

namespace vornaTest {

// Clicks the cell, selects the editor's text and types `text` key by key (whatever reacts to each
// key runs in between), then Return, and lets the view close the editor. Returns the editor's
// text just before Return, or a null text when the click opened no spin box.
inline QString typeIntoCell(QTreeView& view, const QModelIndex& cell, const QString& text) {
  view.scrollTo(cell);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
  auto* spin = qobject_cast<QAbstractSpinBox*>(view.indexWidget(cell));
  if (!spin)
    return QString();
  spin->selectAll();
  QTest::keyClicks(spin, text);
  const QString shown = spin->text();
  QTest::keyClick(spin, Qt::Key_Return);
  QCoreApplication::processEvents(); // the view commits and closes the editor after Return
  return shown;
}

} // namespace vornaTest
