// The recent-file actions of the File menu and its Recent files submenus.
#include "mainwindow/qvornamain.h"

namespace QVornaMainWindow {

void QVornaMain::createRecentFileActions() {
  // Connected by the connection table, turn by turn in this order.
  for (int entry = 0; entry < kRecentFileCount; ++entry)
    for (int list = 0; list < RecentListCount; ++list) {
      auto* action = new QAction(this);
      action->setVisible(false);
      recentFileActions[list][entry] = action;
    }
  recentFilesSeparator = menuFile->addSeparator();
  // Shown only while the workspace list has entries, and it starts empty.
  recentFilesSeparator->setVisible(false);
  for (const QPointer<QAction>& action : recentFileActions[RecentWorkspaces])
    menuFile->addAction(action);
  menuFile->addSeparator();
  // Added again, Exit moves to the end of the menu.
  menuFile->addAction(actionExit);
  const std::pair<int, QMenu*> submenus[] = {
      {RecentDataFiles, menuRecentDatafiles},
      {RecentSensorConfigurations, menuRecentSensorConfigurations},
      {RecentGroupFiles, menuRecentSensorGroups},
      {RecentIntervalFiles, menuRecentIntervalfiles},
      {RecentBatchFiles, menuRecentBatchfiles},
      {RecentPreProcessing, menuRecentPreprocessingfiles},
      {RecentDesigns, menuRecentStatisticalDesigns}};
  for (const auto& [list, menu] : submenus)
    for (const QPointer<QAction>& action : recentFileActions[list])
      menu->addAction(action);
}

// The other lists are never filled, so their entries are never shown.
void QVornaMain::openRecentDataFile() {}
void QVornaMain::openRecentSensorConfiguration() {}
void QVornaMain::openRecentGroupFile() {}
void QVornaMain::openRecentIntervalFile() {}
void QVornaMain::openRecentBatchFile() {}
void QVornaMain::openRecentPreProcessing() {}
void QVornaMain::openRecentDesign() {}

} // namespace QVornaMainWindow
