// Tables with clipboard copy and paste and fitted columns.
#include "widgets/qvornatablewidget.h"

#include "shell/userdialogs.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

namespace QVornaWidgets {

// Moves rectangular blocks of cells between a table and the clipboard, and fits columns and rows
// to the viewport. A copy or paste key first settles on one rectangle, the selected range or the
// current cell; a copy then turns it into text, and a paste splits the clipboard text into lines
// and cells and writes them from the rectangle's top-left corner. A resize refits the sizes. The
// steps work on the table passed in and keep no state; the widget adds the optional paste check.
bool clipboardRange(QTableWidget& table, const QString& title, const QString& refusal,
                    QTableWidgetSelectionRange* out) {
  const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
  if (ranges.size() > 1) {
    QVornaUi::showMessage(&table, QMessageBox::Critical, QVornaUi::boxTitleOr(&table, title),
                          refusal);
    return false;
  }
  if (ranges.size() == 1) {
    *out = ranges.front();
    return true;
  }
  // On a false return `out` keeps its old value, so a caller must test the result before using the
  // range.
  const QModelIndex current = table.currentIndex();
  if (!current.isValid())
    return false;
  *out =
      QTableWidgetSelectionRange(current.row(), current.column(), current.row(), current.column());
  return true;
}

QString rangeText(const QTableWidget& table, const QTableWidgetSelectionRange& range) {
  QString text;
  for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
    for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
      // The separator does not depend on an item being there, so empty cells keep their place: a,
      // nothing, c gives a TAB TAB c.
      if (c > range.leftColumn())
        text += QLatin1Char('\t');
      if (const QTableWidgetItem* item = table.item(r, c))
        text += item->text();
    }
    text += QLatin1String("\r\n");
  }
  return text;
}

// "1.5  2 " gives 1.5, 2 and an empty cell, while "a b", TAB, "c" gives two cells, the space kept
// inside the first.
QStringList pastedCells(const QString& line) {
  if (line.contains(QLatin1Char('\t')))
    return line.split(QLatin1Char('\t'));
  QStringList words;
  int i = 0;
  const int n = static_cast<int>(line.size());
  while (i < n) {
    while (i < n && line[i].isSpace())
      ++i;
    if (i == n) {
      // Trailing white space (or a line of nothing else) gives one empty cell.
      words << QString();
      break;
    }
    const int start = i;
    while (i < n && !line[i].isSpace())
      ++i;
    words << line.mid(start, i - start);
  }
  return words;
}

void pasteText(QTableWidget& table, int row, int column, const QString& text, int appendedRowHeight,
               const PasteCheck& check) {
  QStringList lines = text.split(QLatin1Char('\n'));
  // The text after the last LF is a line only when it holds something.
  if (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const QStringList cells = pastedCells(line);
    if (cells.isEmpty()) {
      ++row; // an empty line writes nothing and appends no row
      continue;
    }
    int c = column;
    for (const QString& cell : cells) {
      // Growing comes before the column and check tests, so a refused cell still appends its row.
      // Three filled lines pasted at row 2 of a three-row table leave five rows.
      while (row >= table.rowCount()) {
        table.insertRow(table.rowCount());
        if (appendedRowHeight > 0)
          table.setRowHeight(table.rowCount() - 1, appendedRowHeight);
      }
      if (c < table.columnCount() && (!check || check(row, c, cell))) {
        // Writing into the existing item keeps its font, flags and other data; a new item passes
        // into the table's ownership.
        if (QTableWidgetItem* item = table.item(row, c))
          item->setText(cell);
        else
          table.setItem(row, c, new QTableWidgetItem(cell));
      }
      ++c;
    }
    ++row;
  }
}

void fitColumns(QTableWidget& table) {
  const int n = table.columnCount();
  const int width = table.viewport()->width();
  if (n >= 1) {
    // Whole pixels: a width of 402 over 4 columns gives 100 each and leaves 2 unused.
    const int each = width / n;
    for (int c = 0; c < n; ++c) {
      if (n <= 4)
        table.setColumnWidth(c, each);
      if (QTableWidgetItem* header = table.horizontalHeaderItem(c))
        header->setSizeHint(QSize(each, 22));
    }
  }
  // The style's minimum row height may exceed 17 pixels.
  if (table.verticalHeader()->minimumSectionSize() > 17)
    table.verticalHeader()->setMinimumSectionSize(17);
  for (int r = 0; r < table.rowCount(); ++r)
    table.setRowHeight(r, 17);
}

QVornaTableWidget::QVornaTableWidget(QWidget* parent) : QTableWidget(parent) {}

void QVornaTableWidget::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QTableWidgetSelectionRange range;
    if (clipboardRange(*this, tr("Copy"),
                       tr("Complex selection are not supported for copy actions!"), &range))
      QGuiApplication::clipboard()->setText(rangeText(*this, range), QClipboard::Clipboard);
    // Not passed on: the item view would replace the range by the current cell's text.
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    QTableWidgetSelectionRange range;
    if (!clipboardRange(*this, tr("Paste"),
                        tr("Complex selection are not supported for paste actions!"), &range)) {
      event->accept();
      return;
    }
    // Rows appended here have the header's default height until the next resize brings them to 17
    // pixels. The key then goes on to the item view, unlike after a copy or a refused paste.
    pasteText(*this, range.topRow(), range.leftColumn(), text, 0, pasteCheck);
  }
  QAbstractItemView::keyPressEvent(event);
}

void QVornaTableWidget::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }

void QVornaTableWidget::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  fitColumns(*this);
}

} // namespace QVornaWidgets
