// Batch dock: construction, filter rows, the page selector with "concat", the row count, the
// search folder and the file manager, and the calculate dialog's lock.
#include "docks/qvornabatchmanager.h"
#include "docks/dockmetrics.h"

#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/browseropen.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

namespace QVornaDockWidgets {

namespace {} // namespace

// The order of the steps matters. setupUi creates the widgets, the three arrays then take their
// pointers, and updateFilterNumber reads those arrays. The first page has to be in batchPages
// before the selector is built from it.
QVornaBatchManager::QVornaBatchManager(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  batchTable->batchManager = this;
  // A study deep in the folders shows only part of its path in the field: the tip holds it whole.
  connect(BatchStartPathEdit, &QLineEdit::textChanged, BatchStartPathEdit, &QLineEdit::setToolTip);
  // Slot 0 is null in all three arrays so that an index equals the row number. filterRows has a
  // null in slot 1 as well, so a loop that touches filterRows must start at 2.
  plusButtons = {nullptr,      plusFilter1,  plusFilter2, plusFilter3, plusFilter4,
                 plusFilter5,  plusFilter6,  plusFilter7, plusFilter8, plusFilter9,
                 plusFilter10, plusFilter11, plusFilter12};
  filterRows = {nullptr,        nullptr,        widgetFilter2, widgetFilter3, widgetFilter4,
                widgetFilter5,  widgetFilter6,  widgetFilter7, widgetFilter8, widgetFilter9,
                widgetFilter10, widgetFilter11, widgetFilter12};
  filterCombos = {nullptr,
                  searchFilterCombo,
                  searchFilterCombo_2,
                  searchFilterCombo_3,
                  searchFilterCombo_4,
                  searchFilterCombo_5,
                  searchFilterCombo_6,
                  searchFilterCombo_7,
                  searchFilterCombo_8,
                  searchFilterCombo_9,
                  searchFilterCombo_10,
                  searchFilterCombo_11,
                  searchFilterCombo_12};
  // Brings the visible rows in step with the state the form gives the plus buttons.
  updateFilterNumber();
  pageComboBusy = false;
  rowsSpinLocked = false;
  applyDialogFont(this, children());
  // The page code indexes batchPages and calls first() on it, so there has to be one page, even an
  // empty one.
  if (batchPages.isEmpty())
    batchPages.append(QStringList());
  rebuildPageCombo();
  batchPageCombo->setCurrentIndex(0);
}

QVornaBatchManager::~QVornaBatchManager() = default;

// The application's settings come first, the main window's own pointer second. The result can be
// null, so callers test it as startFileManager does.
ApplicationSettings* QVornaBatchManager::settings() const {
  if (!links.mainWindow)
    return nullptr;
  if (links.mainWindow->application && links.mainWindow->application->settings)
    return links.mainWindow->application->settings;
  return links.mainWindow->applicationSettings;
}

// An empty result stands both for no main window and for no study chosen; callers test isEmpty().
QString QVornaBatchManager::studyFolder() const {
  return links.mainWindow ? links.mainWindow->studyFolder : QString();
}

// The files a batch runs over live in the study; without one the user's home is the neutral
// place to start (the program's resource folder holds none of them).
QString QVornaBatchManager::defaultSearchFolder() const {
  const QString study = studyFolder();
  return study.isEmpty() ? QDir::homePath() : study;
}

// Without a main window the field keeps its text.
void QVornaBatchManager::resetBatchStartPath() {
  if (links.mainWindow)
    BatchStartPathEdit->setText(defaultSearchFolder());
}

// Call this after the main window's studyFolder has changed, because resetBatchStartPath reads the
// new folder from there. Both sides are cleaned before the comparison, so "/data/a/" still counts
// as the old default "/data/a".
void QVornaBatchManager::followStudyFolder(const QString& previousStudy) {
  const QString shown = BatchStartPathEdit->text();
  const QString previousDefault = previousStudy.isEmpty() ? QDir::homePath() : previousStudy;
  if (shown.isEmpty() || QDir::cleanPath(shown) == QDir::cleanPath(previousDefault))
    resetBatchStartPath();
}

void QVornaBatchManager::setControlsEnabled(bool enable) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{batchTable, searchSubfoldersCheck, searchFilterCombo,
                                       NRowLabel, NRowsSpin, browseBatchFileButton})
    w->setEnabled(enable);
  // The actions belong to the main window. Without one only the dock's own widgets change, and an
  // action that is null is passed over.
  if (QVornaMainWindow::QVornaMain* main = links.mainWindow)
    for (QAction* a :
         {main->actionCreateBatchFile, main->actionClearBatchFile, main->actionSetBatchFile,
          main->actionOpenBatchFile, main->actionSaveBatchFile})
      if (a)
        a->setEnabled(enable);
}

// Filter rows ---------------------------------------------------------------------------------

void QVornaBatchManager::collapseFilterRows(int firstRow) {
  // The clamp to 2 keeps the loop off the null in filterRows[1]. For firstRow 11 the loop unchecks
  // button 11, hides row 11 and then hides row 12. Button 12 is left alone, since there is no row
  // 13 for it to open.
  for (int j = std::max(firstRow, 2); j <= 12; ++j) {
    if (j <= 11)
      plusButtons[j]->setChecked(false);
    filterRows[j]->setVisible(false);
  }
}

// Row k + 1 shows as long as buttons 1 to k are all checked, and the first unchecked button ends
// the chain. With buttons 1 and 2 on and 3 off, rows 2 and 3 appear and collapseFilterRows(4)
// hides the rest, which also unchecks a later button that was on beyond the gap.
void QVornaBatchManager::updateFilterNumber() {
  if (!plusFilter1->isChecked()) {
    collapseFilterRows(2);
    return;
  }
  for (int k = 1; k <= 11; ++k) {
    filterRows[k + 1]->setVisible(true);
    // At k = 11 row 12 is shown and the loop ends without asking button 12.
    if (k + 1 <= 11 && !plusButtons[k + 1]->isChecked()) {
      collapseFilterRows(k + 2);
      return;
    }
  }
}

// The slots for buttons 1 to 11 share one pattern: switching button N off collapses from row N +
// 1. Switching it on does nothing here, because showing rows is the work of updateFilterNumber.
void QVornaBatchManager::OnPlusFilter1(bool checked) {
  if (!checked)
    collapseFilterRows(2);
}
void QVornaBatchManager::OnPlusFilter2(bool checked) {
  if (!checked)
    collapseFilterRows(3);
}
void QVornaBatchManager::OnPlusFilter3(bool checked) {
  if (!checked)
    collapseFilterRows(4);
}
void QVornaBatchManager::OnPlusFilter4(bool checked) {
  if (!checked)
    collapseFilterRows(5);
}
void QVornaBatchManager::OnPlusFilter5(bool checked) {
  if (!checked)
    collapseFilterRows(6);
}
void QVornaBatchManager::OnPlusFilter6(bool checked) {
  if (!checked)
    collapseFilterRows(7);
}
void QVornaBatchManager::OnPlusFilter7(bool checked) {
  if (!checked)
    collapseFilterRows(8);
}
void QVornaBatchManager::OnPlusFilter8(bool checked) {
  if (!checked)
    collapseFilterRows(9);
}
void QVornaBatchManager::OnPlusFilter9(bool checked) {
  if (!checked)
    collapseFilterRows(10);
}
void QVornaBatchManager::OnPlusFilter10(bool checked) {
  if (!checked)
    collapseFilterRows(11);
}
void QVornaBatchManager::OnPlusFilter11(bool checked) {
  if (!checked)
    collapseFilterRows(12);
}

// Pages -----------------------------------------------------------------------------------------

void QVornaBatchManager::rebuildPageCombo() {
  // clear() and the first addItem() change the current index. Unblocked, those signals would reach
  // OnCurrentPageChanged and load a page into batchList. The earlier state is restored at the end
  // instead of plain false, so a caller that had blocked the signals keeps them blocked.
  const bool wasBlocked = batchPageCombo->blockSignals(true);
  batchPageCombo->clear();
  for (int i = 0; i < batchPages.size(); ++i) {
    // The label counts from 1 and the stored index from 0. Two pages give "Page 1" with index 0
    // and "Page 2" with index 1, followed by the add and clear entries at positions 2 and 3.
    // Concatenation entries vanish in a rebuild, since only batchPages is read.
    batchPageCombo->addItem(tr("Page %1").arg(i + 1));
    batchPageCombo->setItemData(i, PageEntry, PageKindRole);
    batchPageCombo->setItemData(i, i, PageIndexRole);
  }
  appendAddAndClearEntries();
  batchPageCombo->setCurrentIndex(0);
  batchPageCombo->blockSignals(wasBlocked);
}

// The selector's last two entries, worded as its page entries are: every road that fills the
// selector (a rebuild, a concatenation) shows one form.
void QVornaBatchManager::appendAddAndClearEntries() {
  batchPageCombo->addItem(tr("Add page"));
  // The entry just added is the last one, so its position is count() - 1. Neither of these entries
  // gets a PageIndexRole, because they stand for no page.
  batchPageCombo->setItemData(batchPageCombo->count() - 1, AddPageEntry, PageKindRole);
  batchPageCombo->addItem(tr("Clear pages"));
  batchPageCombo->setItemData(batchPageCombo->count() - 1, ClearPagesEntry, PageKindRole);
}

// The kind is checked first because a concatenation entry is labelled like a page. On such an
// entry the result is 0, so storeAsCurrentPage then writes the first page.
int QVornaBatchManager::currentPage() const {
  const int index = batchPageCombo->currentIndex();
  if (index < 0 || batchPageCombo->itemData(index, PageKindRole).toInt() != PageEntry)
    return 0;
  return std::max(0, batchPageCombo->itemData(index, PageIndexRole).toInt());
}

void QVornaBatchManager::storeAsCurrentPage() {
  const int page = currentPage();
  // Pads with empty pages so that the assignment below stays in range.
  while (batchPages.size() <= page)
    batchPages.append(QStringList());
  batchPages[page] = batchList;
  // After a concatenation the selector showed no page: it now names the page that was stored.
  const int entry = batchPageCombo->findData(page, PageIndexRole);
  if (entry >= 0 && entry != batchPageCombo->currentIndex()) {
    // The flag keeps OnCurrentPageChanged from reloading the list and the table. The callers fill
    // the table themselves after this.
    pageComboBusy = true;
    batchPageCombo->setCurrentIndex(entry);
    pageComboBusy = false;
  }
}

void QVornaBatchManager::fillTable(const QStringList& paths) {
  // setRowCount alone keeps the items of the rows that remain, so text in other columns would
  // survive beside the new paths.
  batchTable->clearContents();
  batchTable->setRowCount(static_cast<int>(paths.size()));
  for (int i = 0; i < paths.size(); ++i) {
    // The table takes ownership of the item and deletes it when it is replaced or cleared.
    batchTable->setItem(i, 0, new QTableWidgetItem(paths.at(i)));
    batchTable->setRowHeight(i, kTableRowHeight);
  }
}

// The text argument is ignored: labels are translated, and a concatenation entry also reads "Page
// n". The roles stored with the entry decide instead.
void QVornaBatchManager::OnCurrentPageChanged(const QString&) {
  if (pageComboBusy)
    return;
  const int index = batchPageCombo->currentIndex();
  if (index < 0)
    return;
  // Entries without a kind (none are made) read as the first page.
  const int kind = batchPageCombo->itemData(index, PageKindRole).toInt();
  switch (kind) {
  case AddPageEntry: {
    pageComboBusy = true;
    batchPages.append(QStringList());
    const int n = static_cast<int>(batchPages.size());
    rebuildPageCombo();
    pageComboBusy = false;
    // With two pages before, n is 3 and position 2 is the new "Page 3". The flag is already down,
    // so a signal from here may run this handler again for that page. The two lines that follow
    // load the same empty list, so the outcome does not change.
    batchPageCombo->setCurrentIndex(n - 1);
    batchList = batchPages.at(n - 1);
    fillTable(batchList);
    return;
  }
  case ClearPagesEntry:
    // The flag stays up until the single empty page is loaded. The rebuild has already selected
    // entry 0, so the last setCurrentIndex changes nothing and emits nothing.
    pageComboBusy = true;
    batchPages.clear();
    batchPages.append(QStringList());
    rebuildPageCombo();
    batchList = batchPages.first();
    fillTable(batchList);
    pageComboBusy = false;
    batchPageCombo->setCurrentIndex(0);
    return;
  case ConcatEntry:
    // Shows the pages joined; the batch stays until the user sets the table.
    fillTable(concatenation);
    return;
  default: {
    const int page = std::max(0, batchPageCombo->itemData(index, PageIndexRole).toInt());
    while (batchPages.size() <= page)
      batchPages.append(QStringList());
    // batchList is a copy of the page. A later change to it goes back into batchPages through
    // storeAsCurrentPage.
    batchList = batchPages.at(page);
    fillTable(batchList);
    return;
  }
  }
}

void QVornaBatchManager::OnConcat() {
  // Refilling the selector emits index changes. Without the flag the handler would load a page
  // into batchList, which a concatenation must leave alone.
  pageComboBusy = true;
  const int pages = static_cast<int>(batchPages.size());
  // The count has to be taken before clear(), since it sets how many entries are made. Two pages
  // give c = 4: the loop makes entries 0 to 2, the last of them a concatenation, and c - 2 = 2
  // selects it. The next concat starts from c = 5, makes a second such entry and selects entry 3.
  const int c = batchPageCombo->count();
  batchPageCombo->clear();
  // One entry per page, then the concatenation entries (one more with each concat).
  for (int i = 1; i <= c - 1; ++i) {
    batchPageCombo->addItem(tr("Page %1").arg(i));
    const int entry = i - 1;
    if (entry < pages) {
      batchPageCombo->setItemData(entry, PageEntry, PageKindRole);
      batchPageCombo->setItemData(entry, entry, PageIndexRole);
    } else {
      batchPageCombo->setItemData(entry, ConcatEntry, PageKindRole);
    }
  }
  appendAddAndClearEntries();
  // All concatenation entries show this one list. It keeps page order, and a path that stands on
  // two pages appears twice.
  concatenation.clear();
  for (const QStringList& page : std::as_const(batchPages))
    concatenation += page;
  batchPageCombo->setCurrentIndex(c - 2);
  pageComboBusy = false;
  fillTable(concatenation);
}

void QVornaBatchManager::OnZipper() {}

// Table size and contents ------------------------------------------------------------------------

void QVornaBatchManager::OnNRowsSpin(int value) {
  if (rowsSpinLocked)
    return;
  // A smaller value deletes the items in the rows cut off, a larger one adds empty rows. batchList
  // is not touched.
  batchTable->setRowCount(value);
  for (int i = 0; i < value; ++i)
    batchTable->setRowHeight(i, kTableRowHeight);
}

void QVornaBatchManager::OnClearBatchFile() {
  // Only the table is emptied. batchList, the pages and the files on disk stay as they are.
  if (batchTable->rowCount() == 0) {
    tellNothingToDo(tr("Clear batch list"), tr("The batch table is empty: nothing to clear."));
    return;
  }
  batchTable->clearContents();
  batchTable->setRowCount(0);
}

void QVornaBatchManager::OnShowBatchFile() {}
void QVornaBatchManager::keyReleaseEventBatchTable(QKeyEvent*) {}
void QVornaBatchManager::batchTableRowSelected() {}

// Search folder and file manager ----------------------------------------------------------------

void QVornaBatchManager::OnBrowseBatchFile() {
  QString start = BatchStartPathEdit->text();
  // A typed path that is no folder is replaced by the default as the starting place only. The
  // field itself keeps its text if the user cancels.
  if (!QFileInfo(start).isDir())
    start = defaultSearchFolder();
  const QString chosen =
      QVornaUi::chooseDirectory(nullptr, QStringLiteral("Select directory to search:"), start);
  if (!chosen.isEmpty())
    BatchStartPathEdit->setText(chosen);
}

void QVornaBatchManager::OnExplore() { startFileManager(studyFolder()); }

void QVornaBatchManager::OnExploreFolder() { startFileManager(BatchStartPathEdit->text()); }

void QVornaBatchManager::startFileManager(const QString& folder) {
  const ApplicationSettings* s = settings();
  // The fixed command serves only when there are no settings at all; a command from the settings
  // is passed on as it stands, even if empty.
  const QString command = s ? s->openFolderCommand : QStringLiteral("xdg-open");
  QVornaUi::openFolderWith(this, QVornaUi::actionTitle(sender(), tr("Explore folder")), command,
                           folder);
}

void QVornaBatchManager::writeLogLine(const QString& text) {
  // Without the main window's log the line goes to the logging category, and noquote() keeps Qt
  // from putting the text in quotation marks.
  if (links.mainWindow && links.mainWindow->QVLog)
    *links.mainWindow->QVLog << text;
  else
    qCWarning(logCategory).noquote() << text;
}

} // namespace QVornaDockWidgets
