#pragma once
// The database signal list dock: a results table chosen in "Source table:", its columns, and the
// Plots, Lines, X and Y lists that take one column each by drag and drop. Its update button hands
// the choice to the analysis thread as the result-view request and resumes the job; the dock
// itself runs no query and draws nothing.

#include "ui_qvornadatabasesignallist.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QListWidgetItem;

namespace QVornaMainWindow {
class QVornaMain;
class QVornaDoc;
class QVornaGraphicsView;
} // namespace QVornaMainWindow

namespace QVornaDataProcessing {
class QVornaAnalysisThread;
}

namespace QVornaDockWidgets {

class QVornaDatabaseSignalList : public QWidget {
  Q_OBJECT

public:
  explicit QVornaDatabaseSignalList(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaDatabaseSignalList() override;

  // Blocks source-table changes and empties the lists and the table box; X keeps "time_rel".
  void clearLists();

public Q_SLOTS:
  void OnSignalListItemChanged(QListWidgetItem* item);
  void OnXListItemChanged(QListWidgetItem* item);
  void OnYListItemChanged(QListWidgetItem* item);
  void OnPlotsListItemChanged(QListWidgetItem* item);
  void OnLinesListItemChanged(QListWidgetItem* item);
  // Unless blocked: the table becomes the thread's source table and its columns are listed.
  void setSourceTable(const QString& table);
  // Sends X, Y, Lines and Plots (one column each at most) as the request for the plot.
  void OnUpdatePlot();

public:
  Ui::QVornaDatabaseSignalList ui;
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QPointer<QVornaMainWindow::QVornaDoc> document;
  QPointer<QVornaMainWindow::QVornaGraphicsView> graphicsView;
  QVornaDataProcessing::QVornaAnalysisThread* analysisThread = nullptr;
  bool updatesBlocked = true;
};

} // namespace QVornaDockWidgets
