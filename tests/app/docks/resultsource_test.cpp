// The results view's source table: a locked dock hands nothing on; unlocked, every change of the
// chosen table is one request to the analysis thread, also a return to an earlier table; ticking
// entries of the five lists requests nothing.
#include "analysis/qvornaanalysisthread.h"
#include "docks/qvornadatabasesignallist.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

#include <initializer_list>

namespace {

struct SourceDock {
  QApplication& app = vornaTest::application();
  QVornaDataProcessing::QVornaAnalysisThread thread; // never started: only its request is read
  QVornaDockWidgets::QVornaDatabaseSignalList dock;
  SourceDock() {
    dock.analysisThread = &thread;
    dock.ui.sourceTableCombo->addItems(
        {QStringLiteral("ecg"), QStringLiteral("eda"), QStringLiteral("emg")});
  }
  // The request the last change left, cleared for the next one.
  QString takeRequest() {
    auto& state = thread.resultViewState;
    const QString request =
        state.viewCommand.isEmpty() ? QString() : state.viewCommand + ":" + state.viewSourceTable;
    state.viewCommand.clear();
    state.viewSourceTable.clear();
    return request;
  }
};

TEST(ResultSource, LockedNothingUnlockedOneRequestPerChange) {
  SourceDock d;
  ASSERT_TRUE(d.dock.updatesBlocked);
  d.dock.ui.sourceTableCombo->setCurrentText(QStringLiteral("eda"));
  EXPECT_EQ(d.takeRequest(), QString());
  d.dock.updatesBlocked = false;
  const struct {
    const char* table;
    const char* request;
  } steps[] = {{"emg", "VIEWRESULTS_SetSourceTable:emg"},
               {"emg", ""}, // no change, no request
               {"eda", "VIEWRESULTS_SetSourceTable:eda"},
               {"emg", "VIEWRESULTS_SetSourceTable:emg"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.table);
    d.dock.ui.sourceTableCombo->setCurrentText(QString::fromLatin1(step.table));
    EXPECT_EQ(d.takeRequest(), QString::fromLatin1(step.request));
  }
}

TEST(ResultSource, TickingListEntriesRequestsNothing) {
  SourceDock d;
  d.dock.updatesBlocked = false;
  for (QListWidget* list :
       std::initializer_list<QListWidget*>{d.dock.ui.signalList, d.dock.ui.xList, d.dock.ui.yList,
                                           d.dock.ui.plotsList, d.dock.ui.linesList}) {
    auto* item = new QListWidgetItem(QStringLiteral("column"), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setCheckState(Qt::Unchecked);
  }
  EXPECT_EQ(d.takeRequest(), QString());
}

} // namespace
