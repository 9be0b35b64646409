// Enabling rules: data present per analysis type, what stays enabled without data, the mapping
// actions, the ERP/ERF statistics entries and the last stage index per analysis type.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornascorer.h"
#include "docks/qvornatexteditor.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/workspacefiles.h"
#include "shell/names.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QToolTip>

#include <functional>

namespace {

using QVornaMainWindow::QVornaMain;

class Enabling : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  void TearDown() override { window->doc->reset(); }
  void loadDataSet(bool traces, bool wavelets) {
    window->doc->reset();
    auto* set = new vornaData::vornaDataSet;
    if (traces)
      set->dataTraces.push_back(new vornaData::vornaDataTrace);
    if (wavelets)
      set->waveletMats.emplace_back(2, 3, arma::fill::zeros);
    window->doc->dataSets.append(set);
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(Enabling, DataPresentRulePerAnalysisType) {
  struct Case {
    int analysis;
    bool traces;
    bool wavelets;
    bool present;
  };
  const Case cases[] = {
      {QVorna::ECG, true, false, true},          {QVorna::ECG, false, true, false},
      {QVorna::VIEWWAVELET, true, false, false}, {QVorna::VIEWWAVELET, false, true, true},
      {QVorna::VIEWRESULTS, true, false, false}, {QVorna::STARTLE, true, false, true},
  };
  for (const Case& c : cases) {
    window->setAnalysisType(c.analysis, false);
    loadDataSet(c.traces, c.wavelets);
    window->updateDataActions();
    EXPECT_EQ(window->actionSave->isEnabled(), c.present) << c.analysis;
    EXPECT_EQ(window->actionLegend->isEnabled(), c.present) << c.analysis;
    EXPECT_EQ(window->actionSnapshotCurves->isEnabled(), c.present) << c.analysis;
    EXPECT_EQ(window->QVornaScore->scoringEnabled(), c.present && c.analysis == QVorna::STARTLE);
    EXPECT_FALSE(window->QVornaDBSignalList->isEnabled());
    for (QAction* action : {window->actionNew, window->actionOpen, window->actionImport,
                            window->actionHelp, window->actionAbout, window->actionTextEditor})
      EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(window->actionPrintCurves->isEnabled());
    EXPECT_FALSE(window->actionPrintZoomedCurve->isEnabled());
    // Mapping needs the EEG view's flag, not only data.
    EXPECT_FALSE(window->actionColorBar->isEnabled());
    EXPECT_FALSE(window->glViewer->isEnabled());
  }
  window->eegView->mappingReady = true;
  window->updateDataActions();
  EXPECT_TRUE(window->actionColorBar->isEnabled());
  EXPECT_TRUE(window->actionFrontView->isEnabled());
  EXPECT_TRUE(window->glViewer->isEnabled());
}

// The results view counts as holding data only when its first signal set has a signal; only then
// is the database signal list usable.
TEST_F(Enabling, ResultsNeedASignalInTheFirstResultsSet) {
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  loadDataSet(true, false);
  ResultsSignalSet first;
  ResultsSignalSet second;
  second.signalRecords.push_back(std::make_unique<ResultsSignal>());
  window->doc->resultsSignalSets = {&first, &second};
  window->updateDataActions();
  EXPECT_FALSE(window->actionSave->isEnabled());
  EXPECT_FALSE(window->QVornaDBSignalList->isEnabled());
  first.signalRecords.push_back(std::make_unique<ResultsSignal>());
  window->updateDataActions();
  EXPECT_TRUE(window->actionSave->isEnabled());
  EXPECT_TRUE(window->QVornaDBSignalList->isEnabled());
  EXPECT_FALSE(window->QVornaScore->scoringEnabled());
  first.clear();
  window->updateDataActions();
  EXPECT_FALSE(window->actionSave->isEnabled());
  window->doc->resultsSignalSets.clear();
}

// The first plot is made in the database signal list: it is usable before there is one, once
// the opening has filled it with the database's tables and handed it over (its update block
// cleared); a reset takes it back.
TEST_F(Enabling, TheDatabaseSignalListIsUsableOnceTheOpeningHandedItOver) {
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  auto* dock = window->QVornaDBSignalList;
  ResultsSignalSet opened; // empty, as the opening adds it
  const auto enabledWith = [&](bool resultsSet, bool tables, bool blocked) {
    window->doc->resultsSignalSets.clear();
    if (resultsSet)
      window->doc->resultsSignalSets.append(&opened);
    dock->ui.sourceTableCombo->clear();
    if (tables)
      dock->ui.sourceTableCombo->addItem(QStringLiteral("ecg"));
    dock->updatesBlocked = blocked;
    window->updateDataActions();
    return dock->isEnabled();
  };
  EXPECT_TRUE(enabledWith(true, true, false));
  EXPECT_FALSE(window->actionSave->isEnabled()) << "no plot yet";
  EXPECT_FALSE(enabledWith(true, true, true)) << "still being filled";
  EXPECT_FALSE(enabledWith(true, false, false)) << "no table to choose";
  EXPECT_FALSE(enabledWith(false, true, false)) << "no results view opened";
  window->setAnalysisType(QVorna::ECG, false);
  EXPECT_FALSE(enabledWith(true, true, false)) << "another analysis type";
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  EXPECT_TRUE(enabledWith(true, true, false));
  dock->clearLists();
  window->updateDataActions();
  EXPECT_FALSE(dock->isEnabled());
  window->doc->resultsSignalSets.clear();
}

TEST_F(Enabling, ErpErfStatisticsEntriesNeedAveragedData) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->updateERPERFToolsMenu();
  EXPECT_FALSE(window->actionRunANOVA->isEnabled());
  loadDataSet(true, false);
  window->updateERPERFToolsMenu();
  EXPECT_TRUE(window->actionRunANOVA->isEnabled());
  // The batch plots do nothing yet: they stay off with averaged data too.
  EXPECT_FALSE(window->actionBatchPlot3d->isEnabled());
  window->setAnalysisType(QVorna::ECG, false);
  window->updateERPERFToolsMenu();
  EXPECT_FALSE(window->actionTTest->isEnabled());
}

// The statistics entries follow the averages as they are opened and closed, also while their
// menu stays shut (their shortcuts act on that state), and say why when off.
TEST_F(Enabling, ErpErfEntriesFollowTheOpenedAveragesWithTheirMenuShut) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  QAction& anova = *window->actionRunANOVA;
  const QString why = QStringLiteral("ANOVA: needs averages or wavelets opened (the analysis "
                                     "VIEWAVERAGE or VIEWWAVELET, then File > Open datafile).");
  struct Step {
    const char* what;
    std::function<void()> act;
    bool on;
  };
  const Step steps[] = {
      {"nothing opened", [] {}, false},
      {"averages opened",
       [&] {
         loadDataSet(true, false);
         window->updateDataActions();
       },
       true},
      {"a new workspace", [&] { window->NewVorna(false); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(anova.isEnabled(), step.on);
    EXPECT_EQ(anova.statusTip().toStdString(),
              (step.on ? QStringLiteral("ANOVA") : why).toStdString());
    EXPECT_EQ(anova.toolTip(), anova.statusTip());
  }
}

// Disabled, each statistics entry's tip says what enables it instead of repeating its name;
// enabled, it has its own tip again.
TEST_F(Enabling, DisabledErpErfEntriesSayWhatEnablesThem) {
  const struct {
    QAction* action;
    const char* name;
    const char* enabledTip;
  } entries[] = {{window->actionERPERFDifferences, "Differences", "Calc. Differences"},
                 {window->actionSourceLocalization, "Source localization", "Source localization"},
                 {window->actionERPERFAverages, "Averages", "Averages"}};
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->updateERPERFToolsMenu();
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_FALSE(entry.action->isEnabled());
    const QString tip = QLatin1String(entry.name) +
                        QStringLiteral(": needs averages or wavelets opened (the analysis "
                                       "VIEWAVERAGE or VIEWWAVELET, then File > Open datafile).");
    EXPECT_EQ(entry.action->toolTip(), tip);
    EXPECT_EQ(entry.action->statusTip(), tip);
  }
  EXPECT_TRUE(window->menuERP_ERF->toolTipsVisible());
  loadDataSet(true, false);
  window->updateERPERFToolsMenu();
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(entry.action->isEnabled());
    EXPECT_EQ(entry.action->toolTip(), QLatin1String(entry.enabledTip));
  }
}

TEST_F(Enabling, LastStageIndexPerAnalysisType) {
  const int expected[] = {3, 2, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int analysis = 0; analysis <= QVorna::VIEWWAVELET; ++analysis) {
    window->setAnalysisType(analysis, false);
    EXPECT_EQ(window->lastStageIndex(), expected[analysis]) << analysis;
  }
  window->setAnalysisType(QVorna::EDA, false);
  window->doc->studyDefinition.EDA_DecompositionStatus = true;
  EXPECT_EQ(window->lastStageIndex(), 4);
  window->analysisTypeOverridden = true;
  window->overrideAnalysisType = QVorna::TOOLS_REDUCEANDDECIMATE;
  EXPECT_EQ(window->lastStageIndex(), 0);
}

TEST_F(Enabling, EnsureLogVisibleShowsRaisesAndFocuses) {
  window->show();
  window->dockLog->hide();
  window->ensureDockVisible();
  EXPECT_TRUE(window->dockLog->isVisible());
}

} // namespace

namespace {

TEST_F(Enabling, TextEditorFollowsItsActionAndUndoRedoFollowTheHistories) {
  window->show();
  window->actionTextEditor->setChecked(false);
  window->actionTextEditor->trigger(); // checks it
  ASSERT_NE(window->textEditor, nullptr);
  EXPECT_TRUE(window->textEditor->isVisible());
  window->actionTextEditor->trigger();
  EXPECT_FALSE(window->textEditor->isVisible());

  window->editUndoStack->push(new QUndoCommand(QStringLiteral("edit")));
  EXPECT_TRUE(window->actionUndo->isEnabled());
  EXPECT_FALSE(window->actionRedo->isEnabled());
  window->editUndoStack->undo();
  EXPECT_FALSE(window->actionUndo->isEnabled());
  EXPECT_TRUE(window->actionRedo->isEnabled());
  window->navigationUndoStack->push(new QUndoCommand(QStringLiteral("zoom")));
  EXPECT_TRUE(window->actionZoomOut->isEnabled());
  EXPECT_FALSE(window->actionZoomIn->isEnabled());
}

} // namespace

namespace {

// Entries this version does not do, and the recent-file lists it does not keep, stay off in every
// analysis, with data or without, each with a tip saying so instead of its name.
TEST(EntriesNotDone, StayOffWithATipSayingThisVersionDoesNotDoThem) {
  auto window = vornaTest::mainWindow();
  QVornaMainWindow::QVornaMain& w = *window;
  const QList<QAction*> notDone = {w.actionReduce_Decimate, w.actionAcceptTrial,
                                   w.actionRejectTrial, w.actionANOVAPostHocs};
  QList<QAction*> recent;
  for (QMenu* menu : {w.menuRecentFiles, w.menuRecentDatafiles, w.menuRecentSensorConfigurations,
                      w.menuRecentSensorGroups, w.menuRecentBatchfiles, w.menuRecentIntervalfiles,
                      w.menuRecentPreprocessingfiles, w.menuRecentStatisticalDesigns})
    recent << menu->menuAction();
  for (const int analysis : {int(QVorna::ECG), int(QVorna::VIEWRAW), int(QVorna::VIEWAVERAGE)})
    for (const bool data : {false, true}) {
      SCOPED_TRACE(analysis);
      w.setAnalysisType(analysis, false);
      w.doc->reset();
      if (data) {
        auto* set = new vornaData::vornaDataSet;
        set->dataTraces.push_back(new vornaData::vornaDataTrace);
        w.doc->dataSets.append(set);
      }
      w.updateDataActions();
      w.updateERPERFToolsMenu();
      for (QAction* action : notDone) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_TRUE(action->toolTip().contains(QStringLiteral("this version of the program does "
                                                              "not do it")))
            << action->toolTip().toStdString();
        EXPECT_EQ(action->statusTip(), action->toolTip());
      }
      for (QAction* entry : recent) {
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
        EXPECT_TRUE(entry->toolTip().endsWith(QStringLiteral(
            ": this version keeps only the list of recent workspaces, at the end of the File "
            "menu.")))
            << entry->toolTip().toStdString();
      }
    }
  w.doc->reset();
}

// File > Recent files, off, says why in the File menu also once a recent workspace is listed
// below it ("1 ws_raw_bad.vws"): the list being filled keeps the entry's tip, and the menu shows
// it where the pointer rests.
TEST(EntriesNotDone, RecentFilesShowsItsTipWithAWorkspaceListed) {
  auto window = vornaTest::mainWindow();
  QVornaMainWindow::QVornaMain& w = *window;
  const auto workspace = vornaTest::scratchFile("recenttip", "ws_raw_bad.vws");
  vornaTest::writeBytes(workspace, "[General]\n");
  QVornaMainWindow::setCurrentWorkspaceFile(w, QString::fromStdString(workspace.string()));
  QAction* listed = w.recentFileActions[QVornaMainWindow::QVornaMain::RecentWorkspaces][0];
  ASSERT_TRUE(listed && listed->isVisible());
  EXPECT_EQ(listed->text(), QStringLiteral("&1 ws_raw_bad.vws"));
  QAction* entry = w.menuRecentFiles->menuAction();
  const QString tip = QStringLiteral("Recent files: this version keeps only the list of recent "
                                     "workspaces, at the end of the File menu.");
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(entry->toolTip(), tip);
  EXPECT_EQ(entry->statusTip(), tip);
  // The menu as the user opens it, the pointer resting on the entry.
  w.show();
  w.menuFile->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.menuFile));
  const QRect place = w.menuFile->actionGeometry(entry);
  ASSERT_TRUE(place.isValid());
  QHelpEvent help(QEvent::ToolTip, place.center(), w.menuFile->mapToGlobal(place.center()));
  QApplication::sendEvent(w.menuFile, &help);
  EXPECT_EQ(QToolTip::text(), tip);
  QToolTip::hideText();
  w.menuFile->hide();
}

} // namespace
