#pragma once
// The batch dock: the list of data files a batch run processes. A folder search with up to twelve
// name patterns, pages of lists, dropped and pasted files and batch files fill it; the table is
// only its editor, and "Set batch" makes the table the batch.

#include "mainwindow/componentlinks.h"

#include "ui_qvornabatchmanager.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <array>

class QKeyEvent;
class ApplicationSettings;

namespace QVornaDockWidgets {

class QVornaBatchManager : public QWidget, public Ui::QVornaBatchManager {
  Q_OBJECT

public:
  explicit QVornaBatchManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaBatchManager() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // The current batch: the paths of the current page, in order. A batch run copies it when it
  // starts; the table reaches it only through "Set batch".
  QStringList batchList;
  // All pages; entry k-1 is page k. Never empty after construction.
  QList<QStringList> batchPages;
  // While set, the page selector's handler returns at once (the dock rebuilds the selector).
  bool pageComboBusy = false;
  // While set, the row-count handler leaves the table alone (the dock sets the spin box itself).
  bool rowsSpinLocked = false;
  // The list the concatenation entries of the page selector show (all pages joined).
  QStringList concatenation;

  // Roles of the page selector's entries: the kind and, for pages, the 0-based page index.
  static constexpr int PageKindRole = Qt::UserRole + 1;
  static constexpr int PageIndexRole = Qt::UserRole + 2;
  enum PageKind { PageEntry = 0, AddPageEntry = 1, ClearPagesEntry = 2, ConcatEntry = 3 };

  // Shows the study folder as the search folder, or the user's home while no study is chosen.
  void resetBatchStartPath();
  // The study folder changed from previousStudy: the search folder moves to the new one when it
  // showed the old default (the old study folder, or the home folder without one) or nothing,
  // and keeps a folder the user chose.
  void followStudyFolder(const QString& previousStudy);
  // The calculate dialog's lock while a factorial design is set: the table, the search and the
  // batch-file actions follow `enable`; pages, concat and "save as" stay usable.
  void setControlsEnabled(bool enable);
  // Files dropped on the table: each path not yet shown in column 0 becomes a new last row (a
  // path the list holds twice is added twice). Always true.
  bool addFilesToBatchTable(const QStringList& files);
  // The lines of a batch file, each trimmed; empty when it is missing or cannot be read.
  static QStringList readBatchFileLines(const QString& path);

  void rebuildPageCombo();
  // Hides filter rows m..12 and unchecks plus buttons m..11; earlier rows and all patterns stay.
  void collapseFilterRows(int firstRow);

public Q_SLOTS:
  void OnSetBatchFile();
  void OnBrowseBatchFile();
  void OnClearBatchFile();
  void OnOpenBatchFile();
  void OnSaveBatchFile(bool bSaveForce = true);
  void OnSaveBatchFileAs();
  void OnCreateBatchFile();
  void OnShowBatchFile();
  void OnExplore();
  void OnExploreFolder();
  void OnPlusFilter1(bool checked);
  void OnPlusFilter2(bool checked);
  void OnPlusFilter3(bool checked);
  void OnPlusFilter4(bool checked);
  void OnPlusFilter5(bool checked);
  void OnPlusFilter6(bool checked);
  void OnPlusFilter7(bool checked);
  void OnPlusFilter8(bool checked);
  void OnPlusFilter9(bool checked);
  void OnPlusFilter10(bool checked);
  void OnPlusFilter11(bool checked);
  void updateFilterNumber();
  void OnCurrentPageChanged(const QString& text);
  void OnNRowsSpin(int value);
  // Copy, paste and delete of cells; other keys do nothing here.
  void keyPressEventBatchTable(QKeyEvent* event);
  void keyReleaseEventBatchTable(QKeyEvent* event);
  void batchTableRowSelected();
  void OnConcat();
  void OnZipper();

private:
  // Plus buttons 1..12, filter rows 2..12 (index = row number) and pattern boxes 1..12.
  std::array<QToolButton*, 13> plusButtons{};
  std::array<QWidget*, 13> filterRows{};
  std::array<QComboBox*, 13> filterCombos{};

  ApplicationSettings* settings() const;
  QString studyFolder() const;
  QString defaultSearchFolder() const;
  void appendAddAndClearEntries();
  // The 0-based page the selector shows; the first page where it shows none.
  int currentPage() const;
  // Stores batchList as the current page and keeps the selector on that page.
  void storeAsCurrentPage();
  // Table rows from a list: texts only, 17 px rows.
  void fillTable(const QStringList& paths);
  void startFileManager(const QString& folder);
  // An entry that finds nothing to work on says so in a box titled with the entry.
  void tellNothingToDo(const QString& fallbackTitle, const QString& why);
  void writeLogLine(const QString& text);
  void copyCells();
  void pasteCells();
  void clearSelectedCells();
};

} // namespace QVornaDockWidgets
