// The recent-file actions: where they sit in the File menu and its submenus, hidden until filled,
// each with one connection, and Exit last in the File menu.
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

namespace {

using QVornaMainWindow::QVornaMain;

class RecentFiles : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(RecentFiles, FileMenuEndsWithWorkspacesAndExit) {
  const QList<QAction*> actions = window->menuFile->actions();
  ASSERT_GE(actions.size(), 8);
  const QList<QAction*> tail = actions.mid(actions.size() - 8);
  EXPECT_TRUE(tail[0]->isSeparator());
  EXPECT_EQ(tail[0], window->recentFilesSeparator.data());
  // With no recent workspaces only the second separator and Exit show.
  EXPECT_FALSE(tail[0]->isVisible());
  EXPECT_TRUE(tail[6]->isVisible());
  EXPECT_TRUE(tail[7]->isVisible());
  for (int entry = 0; entry < QVornaMain::kRecentFileCount; ++entry) {
    QAction* action = window->recentFileActions[QVornaMain::RecentWorkspaces][entry];
    EXPECT_EQ(tail[1 + entry], action) << entry;
    EXPECT_FALSE(action->isVisible()) << entry;
  }
  EXPECT_TRUE(tail[6]->isSeparator());
  EXPECT_EQ(tail[7], window->actionExit);
  // Exit appears once only.
  EXPECT_EQ(actions.count(window->actionExit), 1);
}

TEST_F(RecentFiles, OtherListsSitHiddenInTheirSubmenus) {
  const std::pair<int, QMenu*> submenus[] = {
      {QVornaMain::RecentDataFiles, window->menuRecentDatafiles},
      {QVornaMain::RecentSensorConfigurations, window->menuRecentSensorConfigurations},
      {QVornaMain::RecentGroupFiles, window->menuRecentSensorGroups},
      {QVornaMain::RecentIntervalFiles, window->menuRecentIntervalfiles},
      {QVornaMain::RecentBatchFiles, window->menuRecentBatchfiles},
      {QVornaMain::RecentPreProcessing, window->menuRecentPreprocessingfiles},
      {QVornaMain::RecentDesigns, window->menuRecentStatisticalDesigns}};
  for (const auto& [list, menu] : submenus) {
    // The form's own entries come first; the recent files end the menu.
    const QList<QAction*> actions =
        menu->actions().mid(menu->actions().size() - QVornaMain::kRecentFileCount);
    ASSERT_EQ(actions.size(), QVornaMain::kRecentFileCount) << list;
    for (int entry = 0; entry < QVornaMain::kRecentFileCount; ++entry) {
      EXPECT_EQ(actions[entry], window->recentFileActions[list][entry].data()) << list;
      EXPECT_FALSE(actions[entry]->isVisible()) << list;
    }
  }
}

TEST_F(RecentFiles, EveryEntryAndExitHasOneConnection) {
  for (const auto& list : window->recentFileActions)
    for (const QPointer<QAction>& action : list) {
      ASSERT_TRUE(action);
      EXPECT_EQ(vornaTest::programTriggeredConnections(action), 1);
    }
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionExit), 1);
}

} // namespace
