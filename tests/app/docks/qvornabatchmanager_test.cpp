// Batch dock in the main window: filter rows, pages and "concat", the row-count lock, the
// calculate dialog's lock, the file manager, table editing (drop, copy, paste, delete), the folder
// search, batch files (free names, line ends, opening with unreadable entries, refusals) and a
// batch run that takes the set list.
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "failingwrites.h"
#include "filesnapshot.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <set>

namespace {

using QVornaDockWidgets::QVornaBatchManager;

// Drives the batch dock inside a main window and follows a batch through its three places: the
// rows of batchTable, the pages in batchPages and the set list batchList, which saving and a batch
// run take. Typing, dropping, pasting and deleting change the rows alone; setting the batch, a
// search, opening a file or choosing a page changes the list. Batch files go to a temporary study
// folder, listed files to a data folder. Responders replace message boxes and file dialogs: each
// message is kept as one Box and gets the reply in answer, so a test sets answer before the call
// and counts boxes after it.
struct Box {
  QMessageBox::Icon icon;
  QString title;
  QString text;
};

class BatchDock : public ::testing::Test {
protected:
  // The ASSERTs stop the test before any path is built from a temporary folder that could not be
  // made. The window only gets a pointer to settings, so changes a test makes to settings later
  // are seen by the window.
  void SetUp() override {
    window = vornaTest::mainWindow();
    dock = window->QVornaBatchMan;
    ASSERT_TRUE(study.isValid());
    ASSERT_TRUE(data.isValid());
    window->studyFolder = study.path();
    window->applicationSettings = &settings;
    QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString& title, const QString& text,
                                  QMessageBox::StandardButtons) {
      boxes.push_back({icon, title, text});
      return answer;
    });
  }
  // The responders outlive a test unless they are emptied. The message one holds this fixture, and
  // the file ones often hold references to locals of a test that has already returned, so they go
  // first; then the window lets go of settings and is destroyed.
  void TearDown() override {
    QVornaUi::setResponder({});
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
    window->applicationSettings = nullptr;
    window.reset();
  }
  // Creates a file (with its folders) under the data folder and returns its path.
  QString dataFile(const QString& relative, const QByteArray& content = "x") {
    const QString path = QDir(data.path()).filePath(relative);
    // The parent folders are made first, so that a name such as s1/s2/b.bdf works in an empty data
    // folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }
  // Only builds the path; nothing is created, so it also serves for files that should not exist.
  QString studyFile(const QString& name) const { return QDir(study.path()).filePath(name); }
  // Sorted by name, so a test can compare the whole list and thereby notice a file that should not
  // have been left behind.
  QStringList studyFiles() const { return QDir(study.path()).entryList(QDir::Files, QDir::Name); }
  // A file that cannot be read gives the same empty array as an empty file, so comparisons should
  // use content that is not empty.
  static QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList shown() const {
    QStringList rows;
    for (int r = 0; r < dock->batchTable->rowCount(); ++r) {
      const QTableWidgetItem* item = dock->batchTable->item(r, 0);
      // A row without an item counts as an empty string, so the list is always as long as the
      // table.
      rows << (item ? item->text() : QString());
    }
    return rows;
  }
  // The list holds the two commands behind the pages as well, so indexes into it match those of
  // the combo box.
  QStringList pageEntries() const {
    QStringList texts;
    for (int i = 0; i < dock->batchPageCombo->count(); ++i)
      texts << dock->batchPageCombo->itemText(i);
    return texts;
  }
  // Uses the first three filter rows. The plus buttons decide how many of them count: two patterns
  // check plusFilter1 and uncheck plusFilter2. Rows without a pattern get an empty text, which
  // clears what an earlier search left there.
  void search(const QStringList& patterns, bool recursive = false) {
    dock->BatchStartPathEdit->setText(data.path());
    dock->searchSubfoldersCheck->setChecked(recursive);
    std::array<QComboBox*, 3> combos{dock->searchFilterCombo, dock->searchFilterCombo_2,
                                     dock->searchFilterCombo_3};
    dock->plusFilter1->setChecked(patterns.size() > 1);
    dock->plusFilter2->setChecked(patterns.size() > 2);
    for (std::size_t i = 0; i < combos.size(); ++i)
      combos[i]->setCurrentText(patterns.value(qsizetype(i)));
    dock->OnCreateBatchFile();
  }
  // Fills the table only and leaves batchList and batchPages as they are, just like typing into
  // the cells. The table owns the new items; an empty list leaves no rows.
  void setTable(const QStringList& rows) {
    dock->batchTable->clearContents();
    dock->batchTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
      dock->batchTable->setItem(r, 0, new QTableWidgetItem(rows.at(r)));
  }
  // Both ends are included and counted from 0; only the first column is selected.
  void selectRows(int first, int last) {
    dock->batchTable->clearSelection();
    dock->batchTable->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, 0), true);
  }

  ApplicationSettings settings;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaBatchManager* dock = nullptr;
  QTemporaryDir study;
  QTemporaryDir data;
  std::vector<Box> boxes;
  QMessageBox::StandardButton answer = QMessageBox::Ok;
};

TEST_F(BatchDock, FilterRowsFollowThePlusButtons) {
  const auto rowShown = [this](int k) {
    // isHidden() tells whether the row itself was hidden. isVisible() would be false for all rows
    // here, since the window is never shown.
    return !dock->findChild<QWidget*>(QStringLiteral("widgetFilter%1").arg(k))->isHidden();
  };
  const auto plus = [this](int k) {
    return dock->findChild<QToolButton*>(QStringLiteral("plusFilter%1").arg(k));
  };
  // Button k opens row k + 1, so the first row is always there and the checks start at 2. Button
  // 12 has no row left to open and is disabled.
  for (int k = 2; k <= 12; ++k)
    EXPECT_FALSE(rowShown(k)) << k;
  EXPECT_FALSE(plus(12)->isEnabled());

  for (int k = 1; k <= 6; ++k)
    plus(k)->setChecked(true);
  // Six buttons open rows 2 to 7. Each row gets its own text, the hidden ones too, so that the
  // check further down can tell whether hiding or showing loses a pattern.
  for (int k = 2; k <= 12; ++k) {
    dock->findChild<QComboBox*>(QStringLiteral("searchFilterCombo_%1").arg(k))
        ->setCurrentText(QStringLiteral("*.p%1").arg(k));
    EXPECT_EQ(rowShown(k), k <= 7) << k;
  }
  // Unchecking button 3 closes row 4 and everything behind it: rows 2 and 3 remain, and buttons 4
  // to 6 come unchecked along with it.
  plus(3)->setChecked(false);
  for (int k = 2; k <= 12; ++k)
    EXPECT_EQ(rowShown(k), k <= 3) << k;
  for (int k = 1; k <= 11; ++k)
    EXPECT_EQ(plus(k)->isChecked(), k <= 2) << k;
  for (int k = 2; k <= 12; ++k)
    EXPECT_EQ(
        dock->findChild<QComboBox*>(QStringLiteral("searchFilterCombo_%1").arg(k))->currentText(),
        QStringLiteral("*.p%1").arg(k));

  for (int k = 1; k <= 11; ++k)
    plus(k)->setChecked(true);
  // Updating once more by hand must not change anything: with all eleven buttons checked, all rows
  // stay open.
  dock->updateFilterNumber();
  for (int k = 2; k <= 12; ++k)
    EXPECT_TRUE(rowShown(k)) << k;
  // Unchecking the first hides them all again.
  plus(1)->setChecked(false);
  for (int k = 2; k <= 12; ++k)
    EXPECT_FALSE(rowShown(k)) << k;
}

TEST_F(BatchDock, AddAndClearPagesAndTableEditsAreLostOnSwitching) {
  EXPECT_EQ(pageEntries(), QStringList({"Page 1", "Add page", "Clear pages"}));
  // Written straight into the page, so neither the table nor batchList knows of it until the page
  // is chosen.
  dock->batchPages[0] = {QStringLiteral("/d/a.bdf"), QStringLiteral("/d/b.bdf")};
  dock->batchPageCombo->setCurrentIndex(1); // "Add page"
  EXPECT_EQ(pageEntries(), QStringList({"Page 1", "Page 2", "Add page", "Clear pages"}));
  // The new page takes the place that "Add page" had, so the index is still 1 but now means "Page
  // 2", which is empty.
  EXPECT_EQ(dock->batchPageCombo->currentIndex(), 1);
  EXPECT_EQ(dock->batchTable->rowCount(), 0);
  EXPECT_TRUE(dock->batchList.isEmpty());

  dock->batchPageCombo->setCurrentIndex(0);
  EXPECT_EQ(shown(), QStringList({"/d/a.bdf", "/d/b.bdf"}));
  EXPECT_EQ(dock->batchTable->rowHeight(1), 17);
  // The edit lives in the cell only. Choosing another page and coming back fills the table from
  // batchPages again, and the old name returns.
  dock->batchTable->item(0, 0)->setText(QStringLiteral("/d/edited.bdf"));
  dock->batchPageCombo->setCurrentIndex(1);
  dock->batchPageCombo->setCurrentIndex(0);
  EXPECT_EQ(shown(), QStringList({"/d/a.bdf", "/d/b.bdf"}));
  EXPECT_EQ(dock->batchList, QStringList({"/d/a.bdf", "/d/b.bdf"}));

  // The commands move as pages are added: with two pages "Add page" is entry 2, and with three
  // pages "Clear pages" is entry 4.
  dock->batchPageCombo->setCurrentIndex(2); // "Add page": three pages
  ASSERT_EQ(dock->batchPages.size(), 3);
  dock->batchPageCombo->setCurrentIndex(4); // "Clear pages"
  EXPECT_EQ(pageEntries(), QStringList({"Page 1", "Add page", "Clear pages"}));
  EXPECT_EQ(dock->batchPageCombo->currentIndex(), 0);
  // Clearing leaves one empty page, so there is still a page for the combo box to stand on.
  EXPECT_EQ(dock->batchPages.size(), 1);
  EXPECT_EQ(dock->batchTable->rowCount(), 0);
  EXPECT_TRUE(dock->batchList.isEmpty());
}

TEST_F(BatchDock, ConcatShowsAllPagesKeepsTheBatchAndSetBatchTakesThem) {
  // "b" stands on both pages to show that joining keeps duplicates. The combo box does not follow
  // a direct assignment to batchPages, hence the rebuild.
  dock->batchPages = {{"a", "b"}, {"b", "c"}};
  dock->rebuildPageCombo();
  dock->batchPageCombo->setCurrentIndex(1);
  ASSERT_EQ(dock->batchList, QStringList({"b", "c"}));

  dock->concatButton->click();
  EXPECT_EQ(shown(), QStringList({"a", "b", "b", "c"}));
  // The joined rows are for viewing: the batch that was set, page 2, stays until the batch is set
  // again.
  EXPECT_EQ(dock->batchList, QStringList({"b", "c"}));
  EXPECT_EQ(pageEntries(), QStringList({"Page 1", "Page 2", "Page 3", "Add page", "Clear pages"}));
  EXPECT_EQ(dock->batchPageCombo->currentIndex(), 2);

  dock->concatButton->click();
  EXPECT_EQ(shown(), QStringList({"a", "b", "b", "c"}));
  // The second click adds one more entry, making four pages and two commands. The joined entry
  // from the first click is not joined again, or the table would have eight rows instead of four.
  EXPECT_EQ(dock->batchPageCombo->count(), 6);
  EXPECT_EQ(dock->batchList, QStringList({"b", "c"}));

  // The page entries keep their pages after a concatenation; the joined entry shows it again.
  dock->batchPageCombo->setCurrentIndex(0);
  EXPECT_EQ(dock->batchList, QStringList({"a", "b"}));
  dock->batchPageCombo->setCurrentIndex(3);
  EXPECT_EQ(shown(), QStringList({"a", "b", "b", "c"}));
  // Choosing the joined entry changes the table but not the list, unlike choosing an ordinary
  // page, which had just set it to "a" and "b".
  EXPECT_EQ(dock->batchList, QStringList({"a", "b"}));

  // A disabled action ignores trigger(), so the test enables it first.
  window->actionSetBatchFile->setEnabled(true);
  window->actionSetBatchFile->trigger();
  EXPECT_EQ(dock->batchList, QStringList({"a", "b", "b", "c"}));
  EXPECT_EQ(QVornaBatchManager::readBatchFileLines(studyFile("Batch.txt")),
            QStringList({"a", "b", "b", "c"}));
}

TEST_F(BatchDock, RowCountLockAndTheCalculateDialogsLock) {
  setTable({"a", "b", "c"});
  // While the lock is on, the spin box can change its value without touching the table: 7 is shown
  // and the three rows stay.
  dock->rowsSpinLocked = true;
  dock->NRowsSpin->setValue(7);
  EXPECT_EQ(shown(), QStringList({"a", "b", "c"}));
  dock->rowsSpinLocked = false;
  // Lowering the number cuts rows off at the end; raising it adds empty ones, which get the same
  // height of 17 as filled rows.
  dock->NRowsSpin->setValue(2);
  EXPECT_EQ(shown(), QStringList({"a", "b"}));
  dock->NRowsSpin->setValue(4);
  EXPECT_EQ(dock->batchTable->rowCount(), 4);
  EXPECT_EQ(dock->batchTable->rowHeight(3), 17);

  QVornaMainWindow::QVornaMain& w = *window;
  // The first list holds the actions that would change or store the batch under the fixed name;
  // the second those that have to stay usable during the lock.
  const std::vector<QAction*> locked = {w.actionCreateBatchFile, w.actionClearBatchFile,
                                        w.actionSetBatchFile, w.actionOpenBatchFile,
                                        w.actionSaveBatchFile};
  const std::vector<QAction*> free = {w.actionSaveBatchFileAs, w.actionExplore,
                                      w.actionExploreFolder, w.actionBrowseBatchFile};
  // Both lists are enabled beforehand, so a disabled action can only come from setControlsEnabled
  // and an enabled one was left alone by it.
  for (QAction* a : locked)
    a->setEnabled(true);
  for (QAction* a : free)
    a->setEnabled(true);
  dock->setControlsEnabled(false);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           dock->batchTable, dock->searchSubfoldersCheck, dock->searchFilterCombo, dock->NRowLabel,
           dock->NRowsSpin, dock->browseBatchFileButton})
    EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
  for (QAction* a : locked)
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  for (QAction* a : free)
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  for (QWidget* widget : std::initializer_list<QWidget*>{
           dock->concatButton, dock->batchPageCombo, dock->saveBatchFileAsButton,
           dock->searchFilterCombo_2, dock->listOnlyFileNameCheck})
    EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
  EXPECT_FALSE(dock->setBatchFileButton->isEnabled()); // follows its action
  dock->setControlsEnabled(true);
  EXPECT_TRUE(dock->batchTable->isEnabled());
  EXPECT_TRUE(w.actionSetBatchFile->isEnabled());
}

TEST_F(BatchDock, FileManagerGetsTheFolderAsItsOneArgument) {
  const QString record = QDir(study.path()).filePath(QStringLiteral("arguments.txt"));
  // The program's own name has a blank in it, so the command has to be started as one path and not
  // be split into words.
  const QString script = QDir(study.path()).filePath(QStringLiteral("file manager"));
  {
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes the number of its arguments and then each on its own line. It writes to a
    // temporary name and moves the result into place, so the waiting test never reads a
    // half-written record. The block closes the file before the script is run.
    file.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"\n"
               "mv \"$0.tmp\" \"" +
               record.toUtf8() + "\"\n");
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  }
  settings.openFolderCommand = script;
  const auto run = [&](const std::function<void()>& click) {
    // The old record is removed first; otherwise the wait would end at once with the result of the
    // run before.
    QFile::remove(record);
    click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    return QString::fromUtf8(bytes(record));
  };
  // A blank in the folder's name would give two arguments if the path were split; the "1" in the
  // first line of the record shows that it arrived whole.
  const QString folder = QDir(data.path()).filePath(QStringLiteral("with blank"));
  QDir().mkpath(folder);
  dock->BatchStartPathEdit->setText(folder);
  window->actionExploreFolder->setEnabled(true);
  EXPECT_EQ(run([&] { dock->exploreButton->click(); }),
            QStringLiteral("1\n") + folder + QLatin1Char('\n'));
  window->actionExplore->setEnabled(true);
  // This action opens the study folder, whereas the button before opened the folder in the search
  // field.
  EXPECT_EQ(run([&] { window->actionExplore->trigger(); }),
            QStringLiteral("1\n") + study.path() + QLatin1Char('\n'));
  // The processes that have finished are gone from the dock, so they do not pile up with each
  // click.
  EXPECT_TRUE(dock->findChildren<QProcess*>().isEmpty());
  EXPECT_TRUE(boxes.empty()) << "an opener that succeeds says nothing";

  // A folder that is gone is named in a box, and no opener starts for it.
  dock->BatchStartPathEdit->setText(folder + QStringLiteral("/gone"));
  dock->OnExploreFolder();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("/gone\" does not exist")))
      << boxes[0].text.toStdString();

  // A program that does not start is named in a box.
  settings.openFolderCommand = QStringLiteral("/nonexistent-fm");
  dock->BatchStartPathEdit->setText(folder);
  dock->OnExploreFolder();
  // That a program fails to start is reported through the event loop, so the second box may come
  // only after OnExploreFolder has returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2u; }, 10000));
  EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("\"/nonexistent-fm\" could not be started")))
      << boxes[1].text.toStdString();
}

TEST_F(BatchDock, BrowseStartsInTheSearchFolderOrElseTheStudyFolder) {
  // The resource folder exists, so it could serve as a start; the list of starts below shows that
  // it is not used.
  settings.resourcePath = data.path() + QStringLiteral("/resources");
  QDir().mkpath(settings.resourcePath);
  QStringList starts;
  QString chosen = data.path();
  // The second argument is the folder in which the dialog would open. The chosen path is captured
  // by reference, so clearing it later makes the same responder answer as if cancelled.
  QVornaUi::setFileResponder([&](const QString& caption, const QString& folder, const QString&) {
    EXPECT_EQ(caption, QStringLiteral("Select directory to search:"));
    starts << folder;
    return chosen;
  });
  dock->BatchStartPathEdit->setText(QStringLiteral("/no/such/folder"));
  window->actionBrowseBatchFile->setEnabled(true);
  dock->browseBatchFileButton->click();
  EXPECT_EQ(dock->BatchStartPathEdit->text(), data.path());
  chosen.clear(); // cancelled: the field stays
  dock->OnBrowseBatchFile();
  // The first dialog fell back to the study folder because the typed one does not exist; the
  // second opened in the folder that the first had put into the field.
  EXPECT_EQ(starts, QStringList({study.path(), data.path()}));
  EXPECT_EQ(dock->BatchStartPathEdit->text(), data.path());
}

// The search starts where the study's files are, never in the program's resource folder.
TEST_F(BatchDock, TheSearchFolderStartsInTheStudyFolderOrElseHome) {
  settings.resourcePath = data.path();
  dock->resetBatchStartPath();
  EXPECT_EQ(dock->BatchStartPathEdit->text(), study.path());
  // Without a study folder the home folder takes its place.
  window->studyFolder.clear();
  dock->resetBatchStartPath();
  EXPECT_EQ(dock->BatchStartPathEdit->text(), QDir::homePath());
}

TEST_F(BatchDock, DroppedFilesNotYetListedBecomeRows) {
  setTable({"/d/a.bdf", "/d/b.bdf"});
  // a.bdf is in the table already and is skipped; the other two are added at the end in the order
  // they were dropped. The list stays empty until the batch is set.
  EXPECT_TRUE(dock->addFilesToBatchTable({"/d/c.bdf", "/d/a.bdf", "/d/e.bdf"}));
  EXPECT_EQ(shown(), QStringList({"/d/a.bdf", "/d/b.bdf", "/d/c.bdf", "/d/e.bdf"}));
  EXPECT_TRUE(dock->batchList.isEmpty());
}

TEST_F(BatchDock, CopyGivesTheSelectedCellsWithLineEndsAndTabs) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  setTable({"/d/a.bdf", QStringLiteral("/d/Müller é.bdf"), "/d/c.bdf"});
  selectRows(0, 1);
  QTest::keySequence(dock->batchTable, QKeySequence::Copy);
  // Each row ends with CR LF, the last one too.
  EXPECT_EQ(clipboard->text(), QStringLiteral("/d/a.bdf\r\n/d/Müller é.bdf\r\n"));

  dock->batchTable->setColumnCount(2);
  // Only the first row gets an item in the second column. The second row has none there and still
  // yields its tab, followed by an empty field.
  dock->batchTable->setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
  dock->batchTable->clearSelection();
  dock->batchTable->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  QTest::keySequence(dock->batchTable, QKeySequence::Copy);
  EXPECT_EQ(clipboard->text(), QStringLiteral("/d/a.bdf\tx\r\n/d/Müller é.bdf\t\r\n"));
  // Back to one column, so that the rest of the test works on the same table as before.
  dock->batchTable->setColumnCount(1);

  // Two ranges: refused with a box, the clipboard and the table stay.
  clipboard->setText(QStringLiteral("kept"));
  dock->batchTable->clearSelection();
  // Rows 0 and 2 do not touch, so the table keeps them as two ranges and not as one.
  dock->batchTable->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
  dock->batchTable->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 0), true);
  QTest::keySequence(dock->batchTable, QKeySequence::Copy);
  QTest::keySequence(dock->batchTable, QKeySequence::Paste);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  // Titled with the dock.
  EXPECT_EQ(boxes[0].title, QStringLiteral("batch"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("Complex selection are not supported for copy actions!"));
  EXPECT_EQ(boxes[1].text,
            QStringLiteral("Complex selection are not supported for paste actions!"));
  EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
  EXPECT_EQ(shown(), QStringList({"/d/a.bdf", QStringLiteral("/d/Müller é.bdf"), "/d/c.bdf"}));
}

TEST_F(BatchDock, PasteFillsRowsDownwardsAndKeepsBlanksInPaths) {
  setTable({"/d/a.bdf", "/d/b.bdf"});
  // The second path has blanks inside, which must not split it. The third line has a second field,
  // for which the table has no column.
  QGuiApplication::clipboard()->setText(
      QStringLiteral("/d/x.bdf\r\n/my data/s 02.bdf\r\n/d/z.bdf\tsecond column\r\n"));
  selectRows(1, 1);
  QTest::keySequence(dock->batchTable, QKeySequence::Paste);
  // Pasting starts at the selected row 1 and overwrites it; the two further lines make rows 2 and
  // 3, and the field after the tab is dropped.
  EXPECT_EQ(shown(), QStringList({"/d/a.bdf", "/d/x.bdf", "/my data/s 02.bdf", "/d/z.bdf"}));
  EXPECT_EQ(dock->batchTable->rowHeight(2), 17);
  EXPECT_EQ(dock->batchTable->rowHeight(3), 17);
  EXPECT_TRUE(dock->batchList.isEmpty());
}

TEST_F(BatchDock, DeleteEmptiesCellsAndSetBatchDropsThem) {
  setTable({"/d/a.bdf", "/d/b.bdf", "/d/c.bdf"});
  selectRows(0, 1);
  QTest::keyClick(dock->batchTable, Qt::Key_Delete);
  // Delete only empties the cells. Setting the batch then leaves out the empty ones, so the table
  // and the row counter go from 3 to 1.
  EXPECT_EQ(shown(), QStringList({"", "", "/d/c.bdf"}));
  EXPECT_EQ(dock->batchTable->rowCount(), 3);
  dock->OnSetBatchFile();
  EXPECT_EQ(dock->batchList, QStringList({"/d/c.bdf"}));
  EXPECT_EQ(shown(), QStringList({"/d/c.bdf"}));
  EXPECT_EQ(dock->NRowsSpin->value(), 1);
}

TEST_F(BatchDock, FlatSearchListsEachPatternsFilesSortedWithoutCase) {
  // b.bdf is made before A.bdf and c.BDF ends in capitals, so neither the order of creation nor a
  // sort or match that minds case would give a, b, c. The text file and the one in the subfolder
  // must not appear.
  const QString b = dataFile("b.bdf"), a = dataFile("A.bdf"), c = dataFile("c.BDF");
  dataFile("notes.txt");
  dataFile("sub/d.bdf");
  search({"*.bdf"});
  EXPECT_EQ(dock->batchList, QStringList({a, b, c}));
  // A search fills the page that is chosen, the set list and the table together.
  EXPECT_EQ(dock->batchPages.at(0), dock->batchList);
  EXPECT_EQ(shown(), dock->batchList);
  EXPECT_EQ(dock->batchTable->item(1, 0)->toolTip(), b);

  search({"*.bdf", "a*"});
  // The results are joined pattern by pattern, each part sorted by itself. A file that fits two
  // patterns is listed twice, as a is here.
  EXPECT_EQ(dock->batchList, QStringList({a, b, c, a}));
  search({"*.BDF", "*.bdf"});
  EXPECT_EQ(dock->batchList, QStringList({a, b, c, a, b, c}));
  search({" ", ""}); // no pattern: every file
  // Three recordings and notes.txt; the file in the subfolder is still left out.
  EXPECT_EQ(dock->batchList.size(), 4);

  dock->listOnlyFileNameCheck->setChecked(true);
  search({"c*"});
  // Showing names only affects the cells: the list keeps the full path, and the tooltip shows it.
  EXPECT_EQ(dock->batchList, QStringList{c});
  EXPECT_EQ(shown(), QStringList{"c.BDF"});
  EXPECT_EQ(dock->batchTable->item(0, 0)->toolTip(), c);
}

TEST_F(BatchDock, RecursiveSearchAndMissingFolder) {
  const QString top = dataFile("a.bdf"), deep = dataFile("s1/s2/b.bdf");
  dataFile("s1/c.txt");
  search({"*.bdf"}, true);
  // Compared as sets, so the test does not depend on the order in which subfolders are visited.
  EXPECT_EQ(std::set<QString>(dock->batchList.begin(), dock->batchList.end()),
            (std::set<QString>{top, deep}));

  dock->batchPageCombo->setCurrentIndex(1); // a second page, then a folder that is gone
  dock->BatchStartPathEdit->setText(data.path() + QStringLiteral("/gone"));
  // A folder that does not exist empties the page that is chosen; the two files found on page 1
  // stay.
  dock->OnCreateBatchFile();
  EXPECT_TRUE(dock->batchList.isEmpty());
  EXPECT_EQ(dock->batchPages.size(), 2);
  EXPECT_TRUE(dock->batchPages.at(1).isEmpty());
  EXPECT_EQ(dock->batchPages.at(0).size(), 2);
  EXPECT_EQ(dock->batchTable->rowCount(), 0);
}

TEST_F(BatchDock, SetBatchFindsAFreeNameAndLeavesEqualBatchesAlone) {
  setTable({"/d/a.bdf", "/d/b.bdf", "/d/c.bdf"});
  dock->OnSetBatchFile();
  // With no name given, the file is called Batch.txt.
  EXPECT_EQ(studyFiles(), QStringList{"Batch.txt"});
  // Three entries, two LF line ends, no CR.
  EXPECT_EQ(bytes(studyFile("Batch.txt")), QByteArray("/d/a.bdf\n/d/b.bdf\n/d/c.bdf"));
  EXPECT_EQ(QVornaBatchManager::readBatchFileLines(studyFile("Batch.txt")),
            QStringList({"/d/a.bdf", "/d/b.bdf", "/d/c.bdf"}));
  EXPECT_EQ(dock->BatchFileNameEdit->text(), QStringLiteral("Batch.txt"));

  // Equal content is not written again.
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  {
    QFile file(studyFile("Batch.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  // With the name cleared, saving starts from Batch.txt again and finds it with equal content, so
  // no "Batch (2).txt" is made.
  dock->BatchFileNameEdit->clear();
  dock->OnSetBatchFile();
  EXPECT_EQ(studyFiles(), QStringList{"Batch.txt"});
  EXPECT_EQ(QFileInfo(studyFile("Batch.txt")).lastModified().toSecsSinceEpoch(),
            old.toSecsSinceEpoch());

  dock->BatchFileNameEdit->clear();
  setTable({"/d/other.bdf"});
  dock->OnSetBatchFile();
  // Batch.txt is taken by other content, so the next number is used; the third batch finds both
  // taken and becomes number 3.
  EXPECT_EQ(dock->BatchFileNameEdit->text(), QStringLiteral("Batch (2).txt"));
  dock->BatchFileNameEdit->clear();
  setTable({"/d/third.bdf"});
  dock->OnSetBatchFile();
  EXPECT_EQ(studyFiles(), QStringList({"Batch (2).txt", "Batch (3).txt", "Batch.txt"}));

  // Entries with blanks around them compare equal to what the file holds.
  dock->BatchFileNameEdit->setText(QStringLiteral("blanks"));
  dock->batchList = {QStringLiteral("/d/a.bdf "), QStringLiteral(" /d/b.bdf")};
  dock->OnSaveBatchFile(false);
  dock->OnSaveBatchFile(false);
  // A typed name without the ending gets ".txt" added.
  EXPECT_TRUE(QFile::exists(studyFile("blanks.txt")));
  EXPECT_FALSE(QFile::exists(studyFile("blanks (2).txt")));
}

TEST_F(BatchDock, NumberedAndGivenNames) {
  QFile taken(studyFile("x (3).txt"));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("/d/old.bdf");
  taken.close();
  dock->batchList = {QStringLiteral("/d/new.bdf")};
  dock->BatchFileNameEdit->setText(QStringLiteral("x (3).txt"));
  dock->OnSaveBatchFile(false);
  // The number in the typed name is dropped and counting starts at 2 again. So "x (3)", which is
  // taken, leads to "x (2)" and not to "x (4)".
  EXPECT_EQ(dock->BatchFileNameEdit->text(), QStringLiteral("x (2).txt"));
  EXPECT_EQ(bytes(studyFile("x (2).txt")), QByteArray("/d/new.bdf"));

  // With force true the file is written under the typed name; with false a free name is sought.
  // The order matters: the third case leaves v(1).txt behind, and so the fourth has to become
  // "v(1) (2).txt". The ending is only recognised in small letters.
  const struct {
    const char* typed;
    bool force;
    const char* written;
  } cases[] = {
      {"b.TXT", true, "b.TXT.txt"},
      {"/elsewhere/kept.txt", true, "kept.txt"}, // only the file part: the study folder holds it
      {"v(1)", false, "v(1).txt"},               // no blank before ")": the base stays whole
      {"v(1)", false, "v(1) (2).txt"},
  };
  for (const auto& c : cases) {
    // Each case saves a different entry, so an equal batch already on disk cannot be the reason
    // why nothing new is written.
    dock->batchList = {QStringLiteral("/d/") + QLatin1String(c.written)};
    dock->BatchFileNameEdit->setText(QLatin1String(c.typed));
    dock->OnSaveBatchFile(c.force);
    EXPECT_EQ(dock->BatchFileNameEdit->text(), QLatin1String(c.written)) << c.typed;
    EXPECT_TRUE(QFile::exists(studyFile(QLatin1String(c.written)))) << c.typed;
  }

  // Save as: the chosen name's file part, saved over an existing file.
  QString filter;
  QVornaUi::setSaveFileResponder(
      [&](const QString& caption, const QString& folder, const QString& f, QString*) {
        EXPECT_EQ(caption, QStringLiteral("Name batchfile:"));
        EXPECT_EQ(folder, study.path());
        filter = f;
        return QStringLiteral("/somewhere/x (3).txt");
      });
  dock->OnSaveBatchFileAs();
  // The dialog is offered the current name, left by the last case above. Its answer lies in
  // another folder, but only the file part is used, and the old content of "x (3).txt" gives way
  // to the last batch.
  EXPECT_EQ(filter, QStringLiteral("v(1) (2).txt"));
  EXPECT_EQ(bytes(studyFile("x (3).txt")), QByteArray("/d/v(1) (2).txt"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BatchDock, SavingIsRefusedWithoutAWritableStudyFolder) {
  dock->batchList = {QStringLiteral("/d/a.bdf")};
  // First a study folder that does not exist, then none at all. In the second case a path joined
  // from an empty folder would point to the root of the file system, which is why /Batch.txt is
  // looked for below.
  window->studyFolder = QDir(study.path()).filePath(QStringLiteral("gone"));
  dock->OnSaveBatchFile(false);
  window->studyFolder.clear();
  dock->OnSaveBatchFile(true);
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& box : boxes) {
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    // The dock's name, not only the program's as a heading.
    EXPECT_EQ(box.title, window->dockBatch->windowTitle());
    EXPECT_NE(box.title, QStringLiteral("VORNA (Qt version):"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Cannot open batchfile for writing")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral(". Check permissions and disk space!")));
  }
  // The box names the full path that was tried.
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("/gone/Batch.txt")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/Batch.txt")));
  // An empty batch saves nothing and says so.
  dock->batchList.clear();
  dock->OnSaveBatchFile(true);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text, QStringLiteral("The batch list is empty: nothing to save."));
  EXPECT_EQ(boxes[2].title, QStringLiteral("Save batch list"));
  EXPECT_EQ(studyFiles(), QStringList{});
}

TEST_F(BatchDock, AFailedSaveKeepsTheOldBatchFileAndSaysSo) {
  const QByteArray old("/d/old.bdf");
  {
    QFile file(studyFile("kept.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  // A hundred entries of more than 20 characters each make over 2000 bytes, far beyond the 256
  // allowed below, so the write must fail on the way.
  dock->batchList.clear();
  for (int i = 0; i < 100; ++i)
    dock->batchList << QStringLiteral("/d/new-recording-%1.bdf").arg(i);
  dock->BatchFileNameEdit->setText(QStringLiteral("kept.txt"));
  {
    // The limit holds only within this block, so the checks after it run under normal conditions.
    vornaTest::FileSizeLimit full(256);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    dock->OnSaveBatchFile(true);
  }
  // The old content is complete and no partial file lies beside it: a failed save leaves the
  // folder as it was.
  EXPECT_EQ(bytes(studyFile("kept.txt")), old);
  EXPECT_EQ(studyFiles(), QStringList{"kept.txt"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot write batchfile ")));
  EXPECT_TRUE(boxes[0].text.contains(studyFile("kept.txt")));
}

// A batch saved opens again as the very list, whatever its paths hold (letters beyond ASCII,
// blanks inside and at the ends, the characters settings files treat apart), and the files it
// lists stay as they were.
TEST_F(BatchDock, ASavedBatchOpensAgainAsTheSameList) {
  const QStringList names = {QStringLiteral("M\u00fcller/\u00df 1.bdf"),
                             QStringLiteral(" lead.bdf"), QStringLiteral("trail.bdf "),
                             QStringLiteral("a;b,c=d#e.bdf"),
                             QStringLiteral("sub dir/\"quoted\" & 'single'.bdf")};
  QStringList list;
  for (const QString& name : names)
    list << dataFile(name, name.toUtf8());
  const vornaTest::FolderBytes listed = vornaTest::folderBytes(data.path().toStdString());
  dock->batchList = list;
  dock->BatchFileNameEdit->setText(QStringLiteral("round.txt"));
  dock->OnSaveBatchFile(true);
  ASSERT_EQ(studyFiles(), QStringList{"round.txt"});
  QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return studyFile("round.txt"); });
  // The list and the table are emptied, so what they show afterwards can only come from the file.
  dock->batchList.clear();
  setTable({});
  dock->OnOpenBatchFile();
  // Opening asks about each entry that it cannot read, so no box means that all five paths came
  // back exactly as they are on disk.
  EXPECT_EQ(boxes.size(), 0u);
  EXPECT_EQ(dock->batchList, list);
  EXPECT_EQ(shown(), list);
  EXPECT_EQ(vornaTest::changedFiles(listed), std::vector<std::string>{});
}

TEST_F(BatchDock, OpeningAskForEachUnreadableEntry) {
  const QString a = dataFile("a.bdf"), c = dataFile("c.bdf");
  const QString missing = QDir(data.path()).filePath(QStringLiteral("b.bdf"));
  const QString list = dataFile("list.txt", (a + "\r\n" + missing + "\r\n" + c).toUtf8());
  QVornaUi::setFileResponder([&](const QString& caption, const QString&, const QString&) {
    EXPECT_EQ(caption, QStringLiteral("Select batchfile:"));
    return list;
  });
  // An old batch in both places shows whether a stopped opening leaves the table and the list
  // alone.
  setTable({"/old/one.bdf"});
  dock->batchList = {QStringLiteral("/old/one.bdf")};

  answer = QMessageBox::Ok; // stop at line 2
  dock->OnOpenBatchFile();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            QStringLiteral("The file in line 2 of the batchfile %1\n %2 \n could not be opened for "
                           "reading: ")
                    .arg(list, missing) +
                QStringLiteral("No such file or directory.\n"));
  EXPECT_EQ(dock->batchList, QStringList{"/old/one.bdf"});
  EXPECT_EQ(shown(), QStringList{"/old/one.bdf"});

  answer = QMessageBox::Ignore;
  dock->OnOpenBatchFile();
  // One more box for the one missing file. Ignoring it keeps its path in the list; it is not left
  // out.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(dock->batchList, QStringList({a, missing, c}));
  EXPECT_EQ(dock->batchPages.at(0), dock->batchList);
  EXPECT_EQ(shown(), dock->batchList);

  // A batch file that cannot be opened changes nothing.
  QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return missing; });
  dock->OnOpenBatchFile();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text,
            QStringLiteral("Cannot open batchfile %1:\nNo such file or directory.").arg(missing));
  // Still the three entries from the opening before.
  EXPECT_EQ(dock->batchList.size(), 3);
  // Cancelled: nothing.
  QVornaUi::setFileResponder(
      [](const QString&, const QString&, const QString&) { return QString(); });
  dock->OnOpenBatchFile();
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(dock->batchList.size(), 3);
}

TEST_F(BatchDock, SearchThenABatchRunTakesTheSetList) {
  const QString a = dataFile("s01.txt"), b = dataFile("s02.txt");
  dock->BatchStartPathEdit->setText(data.path());
  dock->searchFilterCombo->setCurrentText(QStringLiteral("*.txt"));
  window->actionCreateBatchFile->setEnabled(true);
  dock->createBatchFileButton->click();
  // Setting by search is enough for a run: no batch file has to be saved first.
  ASSERT_EQ(dock->batchList, QStringList({a, b}));
  // The table is cleared and edited; the run still takes the list that was set.
  window->actionClearBatchFile->setEnabled(true);
  dock->clearBatchFileButton->click();
  // Clearing empties the table only, so batchList still holds both files for the run.
  EXPECT_EQ(dock->batchTable->rowCount(), 0);

  bool failed = false;
  // The study definition is written to the study folder before the run, and the flag tells whether
  // that worked.
  window->doc->studyDefinition.saveAll(&failed, studyFile("qvornadef.ini"));
  ASSERT_FALSE(failed);
  window->setAnalysisType(QVorna::ECG, false);
  window->setDataFormat(QVorna::BDF, false);
  window->doc->studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  window->doc->studyDefinition.ECG_RPromptForSettingsStatus = false;
  window->doc->studyDefinition.ECG_PQSTPromptForSettingsStatus = false;
  window->OnRunBatchProcessing(QVorna::UnknownAnalysis);
  // The run takes its own list from batchList, although the table is empty by now.
  EXPECT_EQ(window->batchFiles, QStringList({a, b}));
  // Text files are no recording: the run refuses its first file by name.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, QStringLiteral("Unknown file format: TXT !"));
  // A run that is refused must not leave the window in the running state.
  EXPECT_FALSE(window->batchRunning);
}

} // namespace
