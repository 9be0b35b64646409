// Batch dock: editing the table by dropping files and by copy, paste and delete of cells. None of
// these edits touches the batch until it is set.
#include "docks/dockmetrics.h"
#include "docks/qvornabatchmanager.h"

#include "shell/userdialogs.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <QtCore/QSet>

namespace QVornaDockWidgets {

namespace {} // namespace

// The comparison is on the exact cell text, so a row that shows only a file name does not match
// the full path of the same file. The set is filled before the loop and not extended in it.
bool QVornaBatchManager::addFilesToBatchTable(const QStringList& files) {
  QSet<QString> shown;
  for (int row = 0; row < batchTable->rowCount(); ++row)
    if (const QTableWidgetItem* item = batchTable->item(row, 0))
      shown.insert(item->text());
  const int base = batchTable->rowCount();
  int added = 0;
  for (const QString& path : files) {
    if (shown.contains(path))
      continue;
    // base stays fixed while added grows. With three rows present, new paths land in rows 3, 4 and
    // so on, in the order given.
    batchTable->insertRow(base + added);
    batchTable->setItem(base + added, 0, new QTableWidgetItem(path));
    ++added;
  }
  return true;
}

void QVornaBatchManager::keyPressEventBatchTable(QKeyEvent* event) {
  if (!event)
    return;
  if (event->matches(QKeySequence::Copy))
    copyCells();
  else if (event->matches(QKeySequence::Paste))
    pasteCells();
  else if (event->matches(QKeySequence::Delete))
    clearSelectedCells();
}

void QVornaBatchManager::copyCells() {
  const QList<QTableWidgetSelectionRange> ranges = batchTable->selectedRanges();
  // Several separate ranges form no single rectangle that tab-separated text could describe, so
  // they are refused.
  if (ranges.size() > 1) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                          tr("Complex selection are not supported for copy actions!"),
                          QMessageBox::Ok);
    return;
  }
  if (ranges.isEmpty())
    return;
  const QTableWidgetSelectionRange& range = ranges.first();
  QString text;
  for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
    for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
      // A cell without an item adds no text but still gets its TAB, so the columns stay aligned. A
      // row holding "a" and an unfilled cell gives "a", TAB, CR LF, the form pasteCells reads
      // back.
      if (const QTableWidgetItem* item = batchTable->item(row, column))
        text += item->text();
      if (column < range.rightColumn())
        text += QLatin1Char('\t');
    }
    text += QLatin1String("\r\n");
  }
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QVornaBatchManager::pasteCells() {
  const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  const QList<QTableWidgetSelectionRange> ranges = batchTable->selectedRanges();
  if (ranges.size() > 1) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                          tr("Complex selection are not supported for paste actions!"),
                          QMessageBox::Ok);
    return;
  }
  if (ranges.isEmpty())
    return;
  // Only the top left corner of the selection counts; its size does not limit what is pasted.
  int row = ranges.first().topRow();
  const int left = ranges.first().leftColumn();
  QStringList lines = text.split(QLatin1Char('\n'));
  // The line end after the last line starts no line of its own.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  for (QString line : std::as_const(lines)) {
    // Text with CR LF line ends still carries the CR after the split at LF.
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (!line.isEmpty()) {
      // Cells are TAB-separated; blanks belong to the path (folders and file names hold them).
      int column = left;
      for (const QString& cell : line.split(QLatin1Char('\t'))) {
        // Rows are added only once a cell needs them, and an empty line moves down one row without
        // changing it. Pasting "a", an empty line and "b" at row 1 of a two-row table fills row 1,
        // then adds rows 2 and 3 and puts "b" in row 3.
        while (row >= batchTable->rowCount()) {
          batchTable->insertRow(batchTable->rowCount());
          batchTable->setRowHeight(batchTable->rowCount() - 1, kTableRowHeight);
        }
        // Cells to the right of the last column are dropped.
        if (column < batchTable->columnCount()) {
          const QString value = cell.trimmed();
          if (QTableWidgetItem* item = batchTable->item(row, column))
            item->setText(value);
          else
            batchTable->setItem(row, column, new QTableWidgetItem(value));
        }
        ++column;
      }
    }
    ++row;
  }
}

void QVornaBatchManager::clearSelectedCells() {
  // Unlike copy and paste, this accepts several ranges. The rows stay in place with empty text,
  // and OnSetBatchFile later skips them.
  for (const QTableWidgetSelectionRange& range : batchTable->selectedRanges())
    for (int row = range.topRow(); row <= range.bottomRow(); ++row)
      for (int column = range.leftColumn(); column <= range.rightColumn(); ++column)
        if (QTableWidgetItem* item = batchTable->item(row, column))
          item->setText(QString());
}

} // namespace QVornaDockWidgets
