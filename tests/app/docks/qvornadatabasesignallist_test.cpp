// The database signal list: the request it hands to the analysis thread, the subject and session
// suffixes, the refusal of several fields naming their list, blocked source-table changes and drops
// onto the column list.
#include "analysis/qvornaanalysisthread.h"
#include "docks/qvornadatabaseplotsignallist.h"
#include "docks/qvornadatabasesignallist.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

using QVornaDockWidgets::QVornaDatabaseSignalList;

namespace {

struct DockWithThread {
  QApplication& app = vornaTest::application();
  QVornaDataProcessing::QVornaAnalysisThread thread; // never started: only its request is used
  QVornaDatabaseSignalList dock;
  DockWithThread() { dock.analysisThread = &thread; }
  void choose(const QString& table) {
    dock.ui.sourceTableCombo->addItem(table);
    dock.ui.sourceTableCombo->setCurrentText(table);
  }
};

} // namespace

TEST(DatabaseSignalList, FormStartsBlockedWithTimeRelInX) {
  DockWithThread d;
  EXPECT_TRUE(d.dock.updatesBlocked);
  EXPECT_EQ(d.dock.windowTitle(), "Database signal list");
  ASSERT_EQ(d.dock.ui.xList->count(), 1);
  EXPECT_EQ(d.dock.ui.xList->item(0)->text(), "time_rel");
  EXPECT_FALSE(d.dock.ui.xList->isEnabled());
  EXPECT_EQ(d.dock.ui.signalList->defaultDropAction(), Qt::CopyAction);
  EXPECT_EQ(d.dock.ui.plotsList->defaultDropAction(), Qt::MoveAction);
  EXPECT_EQ(d.dock.ui.updateButton->text(), "update");
}

TEST(DatabaseSignalList, UpdateWritesTheRequestWithTableSuffixes) {
  DockWithThread d;
  d.choose(QStringLiteral("ecg"));
  d.dock.ui.yList->addItem(QStringLiteral("ECG_HR"));
  d.dock.ui.plotsList->addItem(QStringLiteral("session"));
  d.dock.OnUpdatePlot();
  EXPECT_EQ(d.thread.resultViewState.viewSourceTable, "ecg");
  EXPECT_EQ(d.thread.resultViewState.viewXColumn, "time_rel");
  EXPECT_EQ(d.thread.resultViewState.viewYColumn, "ECG_HR");
  EXPECT_EQ(d.thread.resultViewState.viewLinesColumn, "");
  EXPECT_EQ(d.thread.resultViewState.viewPlotsColumn, "session_ecg");
  EXPECT_EQ(d.thread.resultViewState.viewCommand, "VIEWRESULTS_UpdateData");

  // Only the exact lower-case names get the suffix.
  d.dock.ui.linesList->addItem(QStringLiteral("Subject"));
  d.dock.ui.plotsList->item(0)->setText(QStringLiteral("subject"));
  d.dock.OnUpdatePlot();
  EXPECT_EQ(d.thread.resultViewState.viewLinesColumn, "Subject");
  EXPECT_EQ(d.thread.resultViewState.viewPlotsColumn, "subject_ecg");
}

// The refusal names the list that holds several columns, whichever list it is, also where
// another list holds one (two Y columns beside one Lines column).
TEST(DatabaseSignalList, SeveralFieldsInAListAreRefusedNamingTheList) {
  const struct {
    const char* what;
    QStringList x, y, lines, plots;
    const char* said;
  } cases[] = {
      {"two Y, one Lines",
       {"time_rel"},
       {"ECG_HR", "ECG_IBI"},
       {"subject"},
       {},
       "\"Y:\" holds 2 columns, but takes one: drag all but one of them back onto \"Columns:\", "
       "then press \"update\"."},
      {"two Lines", {"time_rel"}, {"ECG_HR"}, {"a", "b"}, {}, "\"Lines:\" holds 2 columns"},
      {"three Plots", {"time_rel"}, {"ECG_HR"}, {}, {"a", "b", "c"}, "\"Plots:\" holds 3 columns"},
      {"two X", {"time_rel", "time_abs"}, {"ECG_HR"}, {}, {"a"}, "\"X:\" holds 2 columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DockWithThread d;
    d.choose(QStringLiteral("ecg"));
    d.dock.ui.xList->clear();
    d.dock.ui.xList->addItems(c.x);
    d.dock.ui.yList->addItems(c.y);
    d.dock.ui.linesList->addItems(c.lines);
    d.dock.ui.plotsList->addItems(c.plots);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    d.dock.OnUpdatePlot();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().startsWith(QLatin1String(c.said)))
        << boxes.texts.front().toStdString();
    EXPECT_TRUE(d.thread.resultViewState.viewCommand.isEmpty());
    EXPECT_TRUE(d.thread.resultViewState.viewYColumn.isEmpty());
  }

  // An empty Y list sends nothing and says what is missing.
  DockWithThread d;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  d.dock.OnUpdatePlot();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.at(0).startsWith("Nothing to plot yet: drag the column to plot"));
  EXPECT_EQ(boxes.titles.at(0), "Database signal list");
  EXPECT_TRUE(d.thread.resultViewState.viewCommand.isEmpty());
}

TEST(DatabaseSignalList, SourceTableChangesOnlyWhenNotBlocked) {
  DockWithThread d;
  d.choose(QStringLiteral("blocked"));
  EXPECT_TRUE(d.thread.resultViewState.viewSourceTable.isEmpty());
  d.dock.updatesBlocked = false;
  d.choose(QStringLiteral("eda"));
  EXPECT_EQ(d.thread.resultViewState.viewSourceTable, "eda");
  EXPECT_EQ(d.thread.resultViewState.viewCommand, "VIEWRESULTS_SetSourceTable");
  // Clearing changes the box's text but sends nothing.
  d.dock.clearLists();
  EXPECT_TRUE(d.dock.updatesBlocked);
  EXPECT_EQ(d.dock.ui.sourceTableCombo->count(), 0);
  EXPECT_EQ(d.thread.resultViewState.viewSourceTable, "eda");
  EXPECT_EQ(d.dock.ui.xList->count(), 1);
}

// The column list's own drop handling, reached directly.
struct OpenPlotSignalList : QVornaMainWindow::QVornaDatabasePlotSignalList {
  using QVornaMainWindow::QVornaDatabasePlotSignalList::dropEvent;
};

TEST(DatabaseSignalList, DropsOntoTheColumnListAddNothing) {
  vornaTest::application();
  OpenPlotSignalList list;
  list.addItem(QStringLiteral("ECG_HR"));
  QMimeData mime;
  mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  list.dropEvent(&drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(list.count(), 1);
}
