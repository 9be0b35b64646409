// Batch dock: the folder search, batch files (open, save, save as) and "Set batch".
#include "docks/dockfiles.h"
#include "docks/dockmetrics.h"
#include "docks/qvornabatchmanager.h"

#include "mainwindow/qvornamain.h"
#include "shell/safesave.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

#include <algorithm>

namespace QVornaDockWidgets {

namespace {

// Title of the boxes about opening and writing batch files. The "nothing to do" boxes take theirs
// from the action that was triggered.
const QString boxTitle = QStringLiteral("VORNA (Qt version):");

// Equal batches compare equal whatever blanks surround their entries: the file side is read
// trimmed, so the list side is trimmed too.
bool sameEntries(const QStringList& onDisk, const QStringList& batch) {
  // The size check also keeps onDisk.at(i) in range. Order counts: the same paths in another order
  // are a different batch.
  if (onDisk.size() != batch.size())
    return false;
  for (qsizetype i = 0; i < batch.size(); ++i)
    if (onDisk.at(i) != batch.at(i).trimmed())
      return false;
  return true;
}

// The table's entries that name a file.
int listedRows(const QTableWidget& table) {
  // A cell that was never filled has no item, and a deleted one has an item with empty text;
  // neither counts. OnSetBatchFile collects rows by the same test, so a count above 0 means its
  // new batch is not empty.
  int n = 0;
  for (int row = 0; row < table.rowCount(); ++row)
    if (const QTableWidgetItem* item = table.item(row, 0); item && !item->text().isEmpty())
      ++n;
  return n;
}

} // namespace

// sender() is valid only while a slot runs on a signal, so call this directly from the slot and
// not from something deferred.
void QVornaBatchManager::tellNothingToDo(const QString& fallbackTitle, const QString& why) {
  QVornaUi::showMessage(this, QMessageBox::Information,
                        QVornaUi::actionTitle(sender(), fallbackTitle), why);
}

void QVornaBatchManager::OnCreateBatchFile() {
  const bool namesOnly = listOnlyFileNameCheck->isChecked();
  QStringList patterns;
  const QString first = searchFilterCombo->currentText().trimmed();
  if (!first.isEmpty())
    patterns << first;
  // Plus button k opens row k + 1, so box k + 1 counts only while button k is checked. A hidden
  // row keeps its pattern text, and this test keeps that text out of the search. With button 1 on
  // and 2 off, boxes 1 and 2 are used and box 3 is not.
  for (int k = 1; k <= 11; ++k) {
    if (!plusButtons[k]->isChecked())
      continue;
    const QString pattern = filterCombos[k + 1]->currentText().trimmed();
    if (!pattern.isEmpty())
      patterns << pattern;
  }
  // With all boxes blank the search takes every file the filter admits.
  if (patterns.isEmpty())
    patterns << QStringLiteral("*");

  const QString folder = QDir::cleanPath(BatchStartPathEdit->text());
  // The list is cleared before the folder is checked, so a search in a missing folder also leaves
  // the current page and the table empty.
  batchList.clear();
  const QDir::Filters filter = QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot;
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
    if (searchSubfoldersCheck->checkState() == Qt::Checked) {
      // The iterator tests all patterns at once, so a file that matches two of them comes up once
      // here. The paths arrive in the iterator's order, unsorted.
      QDirIterator it(folder, patterns, filter, QDirIterator::Subdirectories);
      while (it.hasNext())
        batchList << it.next();
    } else {
      QDir dir(folder);
      dir.setFilter(filter);
      dir.setSorting(QDir::Name | QDir::IgnoreCase);
      // Pattern by pattern: a file matching two patterns is listed twice.
      for (const QString& pattern : std::as_const(patterns)) {
        // Sorting holds within one pattern only. With "*.csv" and "a*", all csv files come first,
        // then the files starting with a, and a.csv stands in both groups.
        dir.setNameFilters({pattern});
        for (const QFileInfo& info : dir.entryInfoList())
          batchList << info.absoluteFilePath();
      }
    }
  }
  storeAsCurrentPage();
  if (batchList.isEmpty())
    tellNothingToDo(
        tr("Create batch list"),
        !folder.isEmpty() && QFileInfo(folder).isDir()
            ? tr("No file in %1 matches %2.")
                  .arg(QDir::toNativeSeparators(folder), patterns.join(QStringLiteral(", ")))
            : tr("The search folder \"%1\" does not exist: choose one with its "
                 "browse button.")
                  .arg(QDir::toNativeSeparators(folder)));

  // Repainting is held back while the rows are filled, which matters for long lists.
  batchTable->setUpdatesEnabled(false);
  batchTable->clearContents();
  batchTable->setRowCount(static_cast<int>(batchList.size()));
  for (int i = 0; i < batchList.size(); ++i) {
    const QString& path = batchList.at(i);
    // The check box changes only what the cell shows. batchList keeps the full path, and the tip
    // shows it.
    auto* item = new QTableWidgetItem(namesOnly ? QFileInfo(path).fileName() : path);
    item->setToolTip(path);
    batchTable->setItem(i, 0, item);
    batchTable->setRowHeight(i, kTableRowHeight);
  }
  batchTable->setUpdatesEnabled(true);
  batchTable->viewport()->update();
}

void QVornaBatchManager::OnOpenBatchFile() {
  const QString path =
      QVornaUi::chooseOpenFile(nullptr, QStringLiteral("Select batchfile:"), QString(), QString());
  if (path.isEmpty())
    return;
  const DockFiles::BatchFile read = DockFiles::readBatchFile(path);
  if (!read.opened) {
    QVornaUi::showMessage(this, QMessageBox::Warning, boxTitle,
                          tr("Cannot open batchfile %1:\n%2.").arg(path, read.openError),
                          QMessageBox::Ok);
    return;
  }
  // A file of no entries would empty the batch without a word.
  const bool listsNothing = std::all_of(read.entries.cbegin(), read.entries.cend(),
                                        [](const QString& e) { return e.trimmed().isEmpty(); });
  // std::all_of is true for an empty range, so a file without lines ends here just like one that
  // holds only blanks.
  if (listsNothing) {
    QVornaUi::showMessage(this, QMessageBox::Warning, boxTitle,
                          tr("The batchfile %1 lists no file: the batch stays as it was.")
                              .arg(QDir::toNativeSeparators(path)),
                          QMessageBox::Ok);
    return;
  }
  // Read into a list of its own: a stop leaves the batch as it was before the opening, in step
  // with the table that still shows it.
  QStringList entries;
  int line = 0;
  for (const QString& entry : read.entries) {
    ++line;
    // The file is opened only to see whether it can be read, and the QFile closes it at the end of
    // the pass. A relative entry is looked up from the program's working directory.
    QFile listed(entry);
    if (!listed.open(QIODevice::ReadOnly)) {
      // The line number is filled in first, then the three texts in a single arg() call. That call
      // replaces its markers in one pass, so a path that itself contains "%3" is not altered.
      const QMessageBox::StandardButton answer = QVornaUi::showMessage(
          this, QMessageBox::Warning, boxTitle,
          tr("The file in line %1 of the batchfile %2\n %3 \n could not be opened for "
             "reading: %4.\n")
              .arg(line)
              .arg(QDir::toNativeSeparators(path), entry, listed.errorString()),
          QString(), QMessageBox::Ok | QMessageBox::Ignore, QMessageBox::Ok);
      // Ignore keeps the unreadable entry in the list and goes on to the next. Any other answer
      // ends the opening with batch, page and table unchanged.
      if (answer != QMessageBox::Ignore)
        return;
    }
    entries << entry;
  }
  batchList = entries;
  storeAsCurrentPage();
  fillTable(batchList);
}

// With bSaveForce the name in the field is used as it is and an existing file is replaced. Without
// it an existing file is left alone: the method either finds one with the same entries and stops,
// or counts up to a name not yet taken.
void QVornaBatchManager::OnSaveBatchFile(bool bSaveForce) {
  if (batchList.isEmpty()) {
    tellNothingToDo(tr("Save batch list"), tr("The batch list is empty: nothing to save."));
    return;
  }
  QString name = BatchFileNameEdit->text().trimmed();
  QString base;
  QString numberedStart; // numbered name = numberedStart + n + numberedEnd
  QString numberedEnd;
  if (name.isEmpty()) {
    name = tr("Batch.txt");
    numberedStart = tr("Batch (");
    numberedEnd = tr(").txt");
  } else {
    // Batch files live in the study folder: only the name's file part counts.
    name = QFileInfo(name).fileName();
    // "run.v2" becomes "run.v2.txt". The base ends at the last dot, so it is "run.v2" and a
    // numbered name would be "run.v2 (2).txt".
    if (!name.contains(QLatin1String(".txt")))
      name += QLatin1String(".txt");
    base = name.left(name.lastIndexOf(QLatin1Char('.')));
    if (!bSaveForce && base.endsWith(QLatin1Char(')'))) {
      // "x (3)" counts on from "x"; a base with no blank before its ")" stays whole.
      const qsizetype blank = base.lastIndexOf(QLatin1Char(' '));
      if (blank >= 0)
        base = base.left(blank);
    }
    numberedStart = base + QStringLiteral(" (");
    numberedEnd = QStringLiteral(").txt");
  }

  const QString folder = studyFolder();
  const auto pathOf = [&folder](const QString& fileName) {
    return QDir::cleanPath(folder + QLatin1Char('/') + fileName);
  };
  // With an empty folder pathOf would build paths at the root, such as "/Batch.txt", so the search
  // for a name is skipped and the refusal further down takes over.
  if (!bSaveForce && !folder.isEmpty()) {
    // n is raised before use, so the first numbered name carries 2. "x (3).txt" is tried as it
    // stands, then "x (2).txt", "x (3).txt", "x (4).txt" and so on.
    int n = 1;
    while (QFileInfo::exists(pathOf(name))) {
      // The batch is already on disk under this name. The field shows it and nothing is written.
      if (sameEntries(readBatchFileLines(pathOf(name)), batchList)) {
        BatchFileNameEdit->setText(name);
        return;
      }
      ++n;
      name = numberedStart + QString::number(n) + numberedEnd;
    }
  }
  BatchFileNameEdit->setText(name);

  // Without a study folder there is no place for the file: refused as a write failure.
  const QString path = folder.isEmpty() ? name : pathOf(name);
  // Written beside and renamed when complete: a failed save keeps the old batch file.
  QSaveFile file(path);
  // Without a folder open() is not called and the file has no error to report, which is why the
  // reason is chosen separately below.
  const bool opened = !folder.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Text);
  if (!opened) {
    const QString reason = folder.isEmpty() ? tr("no study folder is set") : file.errorString();
    QVornaUi::showMessage(
        this, QMessageBox::Warning, boxTitle,
        tr("Cannot open batchfile for writing%1:\n%2. Check permissions and disk space!")
            .arg(path, reason),
        QMessageBox::Ok);
    return;
  }
  QTextStream out(&file);
  for (qsizetype i = 0; i < batchList.size(); ++i) {
    out << batchList.at(i);
    // Line ends stand between entries only, so the file does not finish with an empty line.
    if (i + 1 < batchList.size())
      out << '\n';
  }
  // The stream buffers its text. It has to reach the file before the commit, or the end of the
  // list would be missing.
  out.flush();
  if (!QVornaShell::commitSaveFile(file))
    QVornaUi::showMessage(this, QMessageBox::Warning, boxTitle,
                          tr("Cannot write batchfile %1:\n%2. Check permissions and disk space!")
                              .arg(path, file.errorString()),
                          QMessageBox::Ok);
}

void QVornaBatchManager::OnSaveBatchFileAs() {
  if (batchList.isEmpty()) {
    tellNothingToDo(tr("Save batch list as"), tr("The batch list is empty: nothing to save."));
    return;
  }
  const QString chosen = QVornaUi::chooseSaveFile(
      this, QStringLiteral("Name batchfile:"), studyFolder(), BatchFileNameEdit->text(), nullptr);
  if (chosen.isEmpty())
    return;
  // Only the file name is taken over from the choice. OnSaveBatchFile reads it back from the
  // field, and passing true replaces an existing file instead of numbering.
  BatchFileNameEdit->setText(QFileInfo(chosen).fileName());
  OnSaveBatchFile(true);
}

void QVornaBatchManager::OnSetBatchFile() {
  // Checked before batchList is cleared, so an empty table leaves the batch as it was.
  if (listedRows(*batchTable) == 0) {
    tellNothingToDo(tr("Set batch list"),
                    tr("The batch table lists no file: create the list, open a batch file or "
                       "type file names into the table first."));
    return;
  }
  batchList.clear();
  for (int row = 0; row < batchTable->rowCount(); ++row) {
    const QTableWidgetItem* item = batchTable->item(row, 0);
    if (item && !item->text().isEmpty())
      batchList << item->text();
  }
  // Rewrites the table without its gaps: rows "a", "" and "b" become two rows.
  fillTable(batchList);
  // setValue can trigger OnNRowsSpin, which would resize the table that was just filled. The lock
  // is held across processEvents() so that events still waiting are handled under it as well.
  rowsSpinLocked = true;
  NRowsSpin->setValue(static_cast<int>(batchList.size()));
  QCoreApplication::processEvents();
  rowsSpinLocked = false;
  // Passing false means that setting an unchanged batch writes no second file, and a changed one
  // goes to a new name beside the old file.
  OnSaveBatchFile(false);
}

QStringList QVornaBatchManager::readBatchFileLines(const QString& path) {
  return DockFiles::readBatchFileLines(path);
}

} // namespace QVornaDockWidgets
