// The calculate dialog as its constructor leaves it (a window of its own, on top, the step pages
// without the spare one, empty recent menus), its button groups across layouts, and its
// destruction while the statistics thread runs.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <atomic>
#include <memory>

namespace {

using QVornaDialogs::QVornaCalculateDialog;

std::unique_ptr<QVornaCalculateDialog> calcObjectDialog() {
  vornaTest::application();
  initVornaResources();
  return std::make_unique<QVornaCalculateDialog>(nullptr);
}

TEST(CalculateDialogObject, ConstructionLeavesAWindowOfItsOwnReadyForItsFirstShow) {
  const auto d = calcObjectDialog();
  EXPECT_EQ(d->parent(), nullptr);
  EXPECT_TRUE(d->isWindow());
  EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(d->objectName(), QStringLiteral("QVornaCalculateDialog"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(d->valueExportTabVisible && d->factorialDesignTabVisible &&
              d->permutationTestTabVisible && d->clusterLevelTabVisible);
  EXPECT_TRUE(d->suppressSourceMessage);
  EXPECT_FALSE(d->fillingControls || d->clusterGroupsPending || d->shownModal);
  EXPECT_FALSE(d->followUpAnova || d->followUpTTest || d->followUpAnovaWithPermutations ||
               d->followUpTTestWithPermutations || d->followUpSourceLocalization ||
               d->followUpClusterLevel);
  EXPECT_EQ(d->resultsDatabase, nullptr);
  EXPECT_EQ(d->sampleRate, 0.0);
  EXPECT_TRUE(d->currentDesignFile.isEmpty());
  EXPECT_FALSE(d->rThread.isRunning());
  EXPECT_FALSE(d->calculatorThread.isRunning());
  ASSERT_NE(d->filtConfigDialog, nullptr);
  EXPECT_EQ(d->filtConfigDialog->parent(), d.get());
  // The export list is a window of its own that the dialog keeps.
  ASSERT_NE(d->exportListDialog, nullptr);
  EXPECT_EQ(d->exportListDialog->parent(), nullptr);
  EXPECT_EQ(d->exportListDialog->mainWindow, nullptr);

  // The first updateTabs adds all four tabs, in order.
  d->updateTabs();
  ASSERT_EQ(d->calculateTabWidget->count(), 4);
  const char* const tabs[] = {"Value export", "Factorial design", "Permutation test",
                              "Cluster level"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(d->calculateTabWidget->tabText(i), QLatin1String(tabs[i]));

  // The spare page is gone: the 19 step pages follow the 19 rows of the step list.
  const char* const pages[] = {
      "PageDataIn",      "PageBaseline",    "PageCalibrate",   "PageNormalize",
      "PageLowPass",     "PageHighPass",    "PageStopBand",    "PagePassBand",
      "PageSpatFilt",    "PageGradient",    "PageSensorGroup", "PageIntervals",
      "PageFrequencies", "PageDifferences", "PageAverages",    "PageSourceLocalization",
      "PageTTest",       "PageRereference", "PageDataOut"};
  ASSERT_EQ(d->calculatorStackWidget->count(), 19);
  EXPECT_EQ(d->calculatorStackWidget->indexOf(d->PageMisc), -1);
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(d->calculatorStackWidget->widget(i)->objectName(), QLatin1String(pages[i])) << i;
  d->calculatorList->setCurrentRow(18);
  EXPECT_EQ(d->calculatorStackWidget->currentWidget(), d->PageDataOut);

  // Each recent menu: no parent, its five actions of the dialog in order, all without text.
  struct Recent {
    QMenu* menu;
    const std::array<QAction*, 5>& actions;
    const QStringList& entries;
  };
  for (const Recent& recent :
       {Recent{d->recentFactorialDesignMenu, d->recentFactorialDesignActions,
               d->recentFactorialDesigns},
        Recent{d->recentCalculationMenu, d->recentCalculationActions, d->recentCalculations}}) {
    ASSERT_NE(recent.menu, nullptr);
    EXPECT_EQ(recent.menu->parent(), nullptr);
    ASSERT_EQ(recent.menu->actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
      QAction* action = recent.actions[static_cast<std::size_t>(i)];
      EXPECT_EQ(recent.menu->actions()[i], action);
      EXPECT_EQ(action->parent(), d.get());
      EXPECT_TRUE(action->text().isEmpty());
    }
    EXPECT_EQ(recent.entries, QStringList(5, QString()));
  }
  EXPECT_NE(d->recentFactorialDesignActions[0], d->recentCalculationActions[0]);
}

TEST(CalculateDialogObject, ButtonGroupsAreExclusiveAcrossLayouts) {
  const auto d = calcObjectDialog();
  struct Group {
    QButtonGroup* group;
    std::vector<QAbstractButton*> buttons;
  };
  const std::vector<Group> groups = {
      {d->dataSourceButtonGroup, {d->databaseDataGroup, d->erperfDataGroup}},
      {d->selectedValuesOutputButtonGroup,
       {d->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
        d->DATAOUT_SelectedValueExportSaveToTextRadio}},
      {d->singleDataSetOutputButtonGroup,
       {d->DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio,
        d->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
        d->DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
        d->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio}},
      {d->multipleDataSetOutputButtonGroup,
       {d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio,
        d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio,
        d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio,
        d->DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio,
        d->DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio}},
      {d->differenceModeButtonGroup,
       {d->calcDifferencePairwiseRadio, d->calcDifferenceBlockwiseRadio,
        d->calcDifferenceUseReferenceRadio, d->calcDifferenceConditionFromConditionRadio}},
      {d->differenceReferenceButtonGroup,
       {d->calcDifferenceReferenceFromAllRadio, d->calcDifferenceAllFromReferenceRadio}},
      {d->averageModeButtonGroup,
       {d->calcAveragesByBlock, d->calcAverageByFactorialDesignRadio,
        d->calcAverageByConditionRadio}}};
  // Evoked data needs a loaded data set; database data is the one source that always holds.
  d->suppressSourceMessage = true;
  d->databaseDataGroup->setChecked(true);
  for (const Group& g : groups) {
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(g.group->parent(), d.get());
    EXPECT_TRUE(g.group->exclusive());
    ASSERT_EQ(g.group->buttons().size(), static_cast<qsizetype>(g.buttons.size()));
    for (std::size_t i = 0; i < g.buttons.size(); ++i)
      EXPECT_EQ(g.group->buttons()[static_cast<qsizetype>(i)], g.buttons[i]);
    // Checking each in turn (last to first, so that a later one is always checked before)
    // leaves it the only checked button of its group.
    for (auto it = g.buttons.rbegin(); it != g.buttons.rend(); ++it) {
      QAbstractButton* button = *it;
      button->setChecked(true);
      if (button == d->erperfDataGroup) {
        EXPECT_TRUE(d->databaseDataGroup->isChecked()) << "no data set: back to database data";
        continue;
      }
      for (QAbstractButton* other : g.buttons)
        EXPECT_EQ(other->isChecked(), other == button)
            << button->objectName().toStdString() << " / " << other->objectName().toStdString();
    }
  }
  // The example a user meets: "by condition" after "by block" in another layout.
  d->calcAveragesByBlock->setChecked(true);
  d->calcAverageByConditionRadio->setChecked(true);
  EXPECT_FALSE(d->calcAveragesByBlock->isChecked());
  EXPECT_TRUE(d->calcAverageByConditionRadio->isChecked());
}

TEST(CalculateDialogObject, DestructionEndsTheRunningStatisticsThreadFirst) {
  auto d = calcObjectDialog();
  std::atomic<bool> taskStarted = false;
  std::atomic<bool> taskDone = false;
  std::atomic<bool> finished = false;
  QObject::connect(&d->rThread, &QThread::finished, [&finished] { finished = true; });
  std::atomic<QEventLoop*> serving = nullptr;
  // A request that serves its event loop, as one for the statistics dialog does.
  d->rThread.work = [&serving](QVornaDataProcessing::QVornaRThreadDriver&) {
    QEventLoop loop;
    serving = &loop;
    loop.exec();
  };
  d->rThread.start();
  // A piece of work in the thread's event loop when the dialog goes: it lasts until the
  // destruction has told the loop to end, so the destruction must wait for it.
  QObject worker;
  worker.moveToThread(&d->rThread);
  QMetaObject::invokeMethod(
      &worker,
      [&] {
        taskStarted = true;
        QElapsedTimer waited;
        waited.start();
        while (serving.load()->isRunning() && waited.elapsed() < 30000)
          QThread::msleep(1);
        taskDone = true;
      },
      Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return taskStarted.load(); }, 30000));
  ASSERT_TRUE(d->rThread.isRunning());
  d.reset();
  EXPECT_TRUE(taskDone);
  EXPECT_TRUE(finished);
}

TEST(CalculateDialogObject, TheTabsTakeTheSpareHeightOfATallWindow) {
  // With only the shorter tabs shown, a window taller than its contents must not leave an empty
  // band above the tab widget.
  const auto d = calcObjectDialog();
  d->setValueExportTabVisible(false);
  d->setPermutationTestTabVisible(false);
  d->setClusterLevelTabVisible(false);
  d->updateTabs();
  // As tall as the screen lets it be (a window never opens taller than the screen).
  const int tall = d->screen()->availableGeometry().height() - 40;
  d->resize(867, tall);
  d->show();
  QCoreApplication::processEvents();
  EXPECT_LT(d->calculateTabWidget->mapTo(d->window(), QPoint()).y(), 40);
  EXPECT_GT(d->calculateTabWidget->height(), tall - 200);
}

} // namespace
