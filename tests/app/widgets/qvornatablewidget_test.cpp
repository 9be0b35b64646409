// The table widgets: copy of a range as tab-separated text, paste back into the cells, column
// fitting on resize, the tables that ignore keys, and the batch table's file drop.
#include "docks/qvornabatchmanager.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"
#include "widgets/qvornabatchtablewidget.h"
#include "widgets/qvornakeylesstables.h"
#include "widgets/qvornatablewidget.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

using QVornaWidgets::QVornaTableWidget;

namespace {

class TableWidget : public testing::Test {
protected:
  // Rows of texts; a null QString leaves the cell without an item.
  void fill(const std::vector<QStringList>& rows, int columns) {
    // Changing the counts keeps the items that still fit, so a second fill does not empty the
    // table: a null or absent text leaves whatever item the cell already had.
    table.setColumnCount(columns);
    table.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
        if (!rows[r][c].isNull())
          table.setItem(r, c, new QTableWidgetItem(rows[r][c]));
  }
  // The marker text tells a cell without an item from a cell whose item holds an empty text.
  QString text(int r, int c) const {
    const QTableWidgetItem* item = table.item(r, c);
    return item ? item->text() : QStringLiteral("<none>");
  }
  // Adds the range to what is already selected and leaves the current cell where it is, so tests
  // set the two independently.
  void select(int top, int left, int bottom, int right) {
    table.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
  }
  void copy() { QTest::keySequence(&table, QKeySequence::Copy); }
  // The text replaces the clipboard before the key arrives, so it is still there afterwards even
  // when the table refuses the paste.
  void paste(const QString& clipboardText) {
    QGuiApplication::clipboard()->setText(clipboardText);
    QTest::keySequence(&table, QKeySequence::Paste);
  }
  QString clipboard() const { return QGuiApplication::clipboard()->text(); }

  // Members are built in declaration order, and a widget needs the application to exist, so this
  // has to stay above `table`.
  QApplication& app = vornaTest::application();
  QVornaTableWidget table;
};

TEST_F(TableWidget, CopyPutsTheRangeAsTabSeparatedRowsEndingInCrLf) {
  fill({{QStringLiteral("a"), QStringLiteral("b"), QString()},
        {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}},
       3);
  select(0, 0, 1, 2);
  // NoUpdate moves the current cell without touching the selection; the default would replace the
  // selected range with this one cell. Cell (0, 2) has no item and still counts as an empty field,
  // hence the TAB before the first line end.
  table.setCurrentCell(1, 1, QItemSelectionModel::NoUpdate);
  copy();
  // What Python's csv writer with the excel-tab dialect gives for [["a","b",""],["d","e","f"]];
  // the item view's own Copy would have left the current cell "e" instead.
  EXPECT_EQ(clipboard(), QStringLiteral("a\tb\t\r\nd\te\tf\r\n"));

  table.clearSelection();
  fill({{QStringLiteral("12.5")}}, 1);
  select(0, 0, 0, 0);
  copy();
  EXPECT_EQ(clipboard(), QStringLiteral("12.5\r\n"));
}

TEST_F(TableWidget, WithoutARangeCopyAndPasteUseTheCurrentCellOrDoNothing) {
  fill({{QStringLiteral("x"), QStringLiteral("y")}}, 2);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // An invalid cell leaves the table with no current cell. With the selection cleared as well,
  // copy has no source and paste no target, so the clipboard keeps "before" and the cell keeps
  // "x".
  table.setCurrentCell(-1, -1);
  table.clearSelection();
  copy();
  EXPECT_EQ(clipboard(), QStringLiteral("before"));
  paste(QStringLiteral("p"));
  EXPECT_EQ(text(0, 0), QStringLiteral("x"));

  // Now there is a current cell but still no selection, so copy takes "y" alone and paste writes
  // to that same cell.
  table.setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
  table.clearSelection();
  copy();
  EXPECT_EQ(clipboard(), QStringLiteral("y\r\n"));
  paste(QStringLiteral("q"));
  EXPECT_EQ(text(0, 1), QStringLiteral("q"));
}

TEST_F(TableWidget, TwoRangesAreRefusedAndLeaveTableAndClipboard) {
  fill({{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}, 3);
  table.setSelectionMode(QAbstractItemView::MultiSelection);
  select(0, 0, 0, 0);
  // Column 1 stays unselected between the two cells, which keeps them two separate ranges instead
  // of one.
  select(0, 2, 0, 2);
  ASSERT_EQ(table.selectedRanges().size(), 2);
  QStringList boxes, titles;
  // The responder answers Ok in place of a user and records what it was given. It holds references
  // to the local lists, so the previous one must be put back before they go out of scope.
  const auto previous =
      QVornaUi::setResponder([&](QMessageBox::Icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons) {
        titles << title;
        boxes << text;
        return QMessageBox::Ok;
      });
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  copy();
  paste(QStringLiteral("x\ty\tz"));
  QVornaUi::setResponder(previous);
  // This is the text paste() itself put on the clipboard, not one taken from the table.
  EXPECT_EQ(clipboard(), QStringLiteral("x\ty\tz"));
  EXPECT_EQ(text(0, 0), QStringLiteral("a"));
  EXPECT_EQ(boxes, QStringList({QStringLiteral("Complex selection are not supported for copy "
                                               "actions!"),
                                QStringLiteral("Complex selection are not supported for paste "
                                               "actions!")}));
  // A table on its own: the boxes name the action refused, not only the program.
  EXPECT_EQ(titles, QStringList({QStringLiteral("Copy"), QStringLiteral("Paste")}));
}

TEST_F(TableWidget, PasteWritesWordsFromTheRangeAndAppendsRows) {
  // Lines without a TAB split at runs of blanks; the third line appends rows; the empty line
  // writes nothing; words beyond the last column are dropped.
  fill({{}}, 2);
  select(0, 0, 0, 0);
  // Starting at row 0 of a one-row table, the three lines need rows 0 to 2, so two are appended.
  // In the first line "3" has no third column to go to, and row 1 exists but gets no items.
  paste(QStringLiteral("1  2 3\n\n4"));
  EXPECT_EQ(text(0, 0), QStringLiteral("1"));
  EXPECT_EQ(text(0, 1), QStringLiteral("2"));
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(text(1, 0), QStringLiteral("<none>"));
  EXPECT_EQ(text(2, 0), QStringLiteral("4"));

  // A line with a TAB came from a table: it splits at every TAB, blanks stay in the cell.
  fill({{}}, 2);
  // The refill cut the table back to one row, but "1" and "2" are still in it, so the next paste
  // has to overwrite them.
  select(0, 0, 0, 0);
  // The CR of each line end must not reach a cell, and the final line end must not add a fourth
  // row.
  paste(QStringLiteral("1 2\t3\r\n\r\n4\r\n"));
  EXPECT_EQ(text(0, 0), QStringLiteral("1 2"));
  EXPECT_EQ(text(0, 1), QStringLiteral("3"));
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(text(2, 0), QStringLiteral("4"));
}

TEST_F(TableWidget, ACopiedRangeWithEmptyCellsPastesBackInPlace) {
  fill({{QStringLiteral("Fz"), QString(), QStringLiteral("1.5")},
        {QString(), QStringLiteral("Cz"), QString()}},
       3);
  select(0, 0, 1, 2);
  copy();
  const QString copied = clipboard();
  QVornaTableWidget target;
  target.setColumnCount(4);
  target.setRowCount(1);
  // One selected cell is enough as a target: it is the top left corner, so the three copied
  // columns land in 1 to 3 and the second line appends row 1.
  target.setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 1), true);
  QTest::keySequence(&target, QKeySequence::Paste);
  ASSERT_EQ(target.rowCount(), 2);
  EXPECT_EQ(target.item(0, 1)->text(), QStringLiteral("Fz"));
  // The source cell had no item, but its empty field is pasted as an item with empty text. Reading
  // the text through the pointer relies on that.
  EXPECT_EQ(target.item(0, 2)->text(), QString());
  EXPECT_EQ(target.item(0, 3)->text(), QStringLiteral("1.5"));
  EXPECT_EQ(target.item(1, 1)->text(), QString());
  EXPECT_EQ(target.item(1, 2)->text(), QStringLiteral("Cz"));
}

TEST_F(TableWidget, PastedCellsOfOneLine) {
  struct Case {
    QString line;
    QStringList cells;
  };
  // An empty line gives no cells at all, while a line of blanks gives one empty cell. Without a
  // TAB, leading blanks are skipped but trailing ones leave an empty last cell: "  a   b  "
  // becomes a, b and an empty text.
  const std::vector<Case> cases = {
      {QStringLiteral(""), {}},
      {QStringLiteral("   "), {QString()}},
      {QStringLiteral("a b"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("  a   b  "), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
      {QStringLiteral("a\t"), {QStringLiteral("a"), QString()}},
      {QStringLiteral("\tb"), {QString(), QStringLiteral("b")}},
      {QStringLiteral("a\t\tc"), {QStringLiteral("a"), QString(), QStringLiteral("c")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVornaWidgets::pastedCells(c.line), c.cells) << c.line.toStdString();
}

// Shows `table` with a viewport exactly `width` pixels wide.
void showWithViewportWidth(QTableWidget& table, int width) {
  // Scroll bars would take room from the viewport and change its width during the test.
  table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table.resize(width + 100, 200);
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  // The header and frame widths depend on the style, so the first size is a guess that is
  // corrected here. For width 403 the table starts at 503; if the viewport then measures 483, the
  // new size is 503 - 80 = 423.
  table.resize(width + 100 - (table.viewport()->width() - width), 200);
  QCoreApplication::processEvents();
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(table.viewport()->width(), width);
}

TEST_F(TableWidget, ResizeFitsUpToFourColumnsAndSetsRowHeights) {
  fill({{QStringLiteral("a")}, {QStringLiteral("b")}}, 4);
  table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("h")));
  // 403 does not divide by four: each column gets 100 and the 3 left over pixels go to none of
  // them.
  showWithViewportWidth(table, 403);
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(table.columnWidth(c), 100) << c;
  EXPECT_EQ(table.horizontalHeaderItem(0)->sizeHint(), QSize(100, 22));
  EXPECT_EQ(table.rowHeight(0), 17);
  EXPECT_EQ(table.rowHeight(1), 17);

  QVornaTableWidget wide;
  wide.setColumnCount(5);
  wide.setRowCount(1);
  // Five columns are over the limit, so these widths must survive the resize. They all differ, and
  // an even split of 403 would give 80, so a refit would show up. Row heights are still set.
  for (int c = 0; c < 5; ++c)
    wide.setColumnWidth(c, 33 + c);
  showWithViewportWidth(wide, 403);
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(wide.columnWidth(c), 33 + c) << c;
  EXPECT_EQ(wide.rowHeight(0), 17);

  QVornaWidgets::QVornaBatchTableWidget batch;
  batch.setColumnCount(1);
  batch.setRowCount(2);
  showWithViewportWidth(batch, 403);
  EXPECT_EQ(batch.columnWidth(0), 403);
  EXPECT_EQ(batch.rowHeight(1), 17);
}

TEST_F(TableWidget, KeySwallowingTablesDoNotMoveTheirCurrentCell) {
  QVornaWidgets::QVornaMarkerModifyTable marker;
  QVornaWidgets::QVornaDeleteDataTableWidget deleteData;
  QVornaWidgets::QVornaTimingEditorTableWidget timing;
  // The list type is spelled out because three pointers of different classes give no common type
  // to deduce.
  for (QTableWidget* t : std::initializer_list<QTableWidget*>{&marker, &deleteData, &timing}) {
    t->setColumnCount(3);
    t->setRowCount(3);
    t->setCurrentCell(1, 1);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
      QTest::keyClick(t, key);
    EXPECT_EQ(t->currentRow(), 1) << t->metaObject()->className();
    EXPECT_EQ(t->currentColumn(), 1) << t->metaObject()->className();
  }
  // A plain table does move: the keys reached it.
  table.setColumnCount(3);
  table.setRowCount(3);
  table.setCurrentCell(1, 1);
  QTest::keyClick(&table, Qt::Key_Down);
  EXPECT_EQ(table.currentRow(), 2);
}

// The drop as the table receives it (a real drop needs a drag under way).
struct DropTable : QVornaWidgets::QVornaBatchTableWidget {
  using QVornaBatchTableWidget::dropEvent;
};

TEST_F(TableWidget, DroppedFilesReachTheBatchManagerAndWebLinksAddNothing) {
  QVornaDockWidgets::QVornaBatchManager manager;
  DropTable batch;
  batch.batchManager = &manager;
  // The file already listed is dropped again below, so the expected two rows also show that a
  // duplicate is not added.
  manager.batchTable->setRowCount(1);
  manager.batchTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("/data/s01.bdf")));
  const auto shown = [&manager] {
    QStringList rows;
    for (int r = 0; r < manager.batchTable->rowCount(); ++r)
      rows << manager.batchTable->item(r, 0)->text();
    return rows;
  };
  // The event only points to the mime data and does not own it, so callers can keep it on the
  // stack. Acceptance is cleared first so that a true result comes from the handler.
  const auto drop = [&batch](QMimeData* data) {
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    batch.dropEvent(&event);
    return event.isAccepted();
  };
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/s01.bdf")),
                 QUrl::fromLocalFile(QStringLiteral("/data/s02.bdf")),
                 QUrl(QStringLiteral("https://example.org/s03.bdf"))});
  EXPECT_TRUE(drop(&files));
  EXPECT_EQ(shown(),
            QStringList({QStringLiteral("/data/s01.bdf"), QStringLiteral("/data/s02.bdf")}));
  // The table is only the batch's editor.
  EXPECT_TRUE(manager.batchList.isEmpty());

  QMimeData link;
  link.setUrls({QUrl(QStringLiteral("https://example.org/s04.bdf"))});
  // A drop with URLs is accepted even when none is a local file and no row is added. Plain text is
  // refused below, even if it reads like a path.
  EXPECT_TRUE(drop(&link));
  EXPECT_EQ(shown().size(), 2);

  QMimeData text;
  text.setText(QStringLiteral("/data/s05.bdf"));
  EXPECT_FALSE(drop(&text));
  EXPECT_EQ(shown().size(), 2);
}

} // namespace
