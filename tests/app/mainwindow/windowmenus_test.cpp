// The Toolbars and Windows menus: one connection per entry, check states that follow the widgets
// when a menu opens, and entries that show and hide their widget.
#include "dialogs/qvornastatsdialog.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>
#include <QtCore/QSignalBlocker>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

namespace {

using QVornaMainWindow::QVornaMain;

// Menu entries by object name and the object name of the widget each shows.
struct Entry {
  const char* action;
  const char* widget;
};

constexpr Entry kToolbarEntries[] = {
    {"actionToolbarsFile", "fileToolBar"},
    {"actionToolbarsView", "viewToolBar"},
    {"actionToolbarsFormat2d", "format2dToolBar"},
    {"actionToolbarsFormat2dExtended", "format2dExtendedToolbar"},
    {"actionToolbarsFormat3dExtended", "format3dExtendedToolbar"},
    {"actionToolbarsScalpMethod", "methodToolBar"},
    {"actionToolbarsZoom", "editToolBar"},
    {"actionToolbarsSelection", "selectionToolBar"},
    {"actionToolbarsAxesArrangement", "axesToolbar"},
    {"actionToolbarsStatusBar", "QVornaStatusBar"},
    {"actionToolbarsCamera", "cameraToolBar"},
    {"actionToolbarsTime", "timeToolBar"},
};

constexpr Entry kWindowEntries[] = {
    {"actionWindowsNavigator", "dockNavigator"},
    {"actionWindowsMapper", "dockMapper"},
    {"actionWindowsSensorConfiguration", "dockEConfigEditor"},
    {"actionWindowsIntervals", "dockIntervals"},
    {"actionWindowsSensorGroups", "dockChannelGroups"},
    {"actionWindowsLog", "dockLog"},
    {"actionWindowsBatch", "dockBatch"},
    {"actionWindowsMEGSensorConfiguration", "dockMEGSConfigEditor"},
    {"actionWindowsScoring", "dockScoring"},
};

class WindowMenus : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->show();
  }
  QAction* action(const char* name) const {
    auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QWidget* widget(const char* name) const {
    auto* found = window->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(WindowMenus, EachEntryAndMenuHasOneConnection) {
  const char* toggled[] = {"actionToolbarsFile",
                           "actionToolbarsView",
                           "actionToolbarsFormat2d",
                           "actionToolbarsFormat2dExtended",
                           "actionToolbarsFormat3dExtended",
                           "actionToolbarsScalpMethod",
                           "actionToolbars3dGraphType",
                           "actionToolbarsZoom",
                           "actionToolbarsSelection",
                           "actionToolbarsTime",
                           "actionToolbarsAxesArrangement",
                           "actionToolbarsStatusBar",
                           "actionToolbarsCamera",
                           "actionWindowsCentralWidget",
                           "actionWindowsNavigator",
                           "actionWindowsMapper",
                           "actionWindowsScoring",
                           "actionShowStatsDialog",
                           "actionWindowsSensorConfiguration",
                           "actionWindowsFactorialDesign",
                           "actionWindowsIntervals",
                           "actionWindowsSensorGroups",
                           "actionWindowsLog",
                           "actionWindowsBatch",
                           "actionWindowsDatabaseSignalList",
                           "actionWindowsEditAEM",
                           "actionWindowsMEGSensorConfiguration",
                           "actionWindowsExporter",
                           "actionWindowsProperties"};
  for (const char* name : toggled)
    EXPECT_EQ(vornaTest::receiverCount(action(name), SIGNAL(toggled(bool))), 1) << name;
  for (QMenu* menu : {window->menuWindows, window->menuToolbars, window->menuERP_ERF})
    EXPECT_EQ(vornaTest::receiverCount(menu, SIGNAL(aboutToShow())), 1)
        << menu->objectName().toStdString();
}

TEST_F(WindowMenus, OpeningMenuChecksEntriesByVisibility) {
  const auto checkAll = [this](const auto& entries, QMenu* menu) {
    for (bool visible : {true, false}) {
      for (const Entry& entry : entries) {
        // Set against the expected state first, so the menu has something to change.
        action(entry.action)->setChecked(!visible);
        widget(entry.widget)->setVisible(visible);
      }
      Q_EMIT menu->aboutToShow();
      for (const Entry& entry : entries)
        EXPECT_EQ(action(entry.action)->isChecked(), visible) << entry.action;
    }
  };
  checkAll(kToolbarEntries, window->menuToolbars);
  checkAll(kWindowEntries, window->menuWindows);
}

// The statistics window closed with its own OK or close button: the entry View > Windows >
// Stats dialog follows it, so one press shows the window again (left checked, the press would
// only have unchecked it). A window shown by a finished run checks the entry: a press hides it.
TEST_F(WindowMenus, StatsDialogEntryShowsTheDialogAtOnePressAfterItsOk) {
  QAction* entry = action("actionShowStatsDialog");
  QWidget* dialog = window->statsDialog;
  ASSERT_NE(dialog, nullptr);
  auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pushButton"));
  ASSERT_NE(ok, nullptr);
  ASSERT_EQ(ok->text(), QStringLiteral("OK"));
  for (const bool byOk : {true, false}) {
    SCOPED_TRACE(byOk ? "OK" : "closed");
    entry->trigger();
    ASSERT_TRUE(dialog->isVisible());
    if (byOk)
      ok->click();
    else
      dialog->close();
    ASSERT_FALSE(dialog->isVisible());
    Q_EMIT window->menuWindows->aboutToShow();
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(dialog->isVisible()) << "the first press showed nothing";
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(dialog->isVisible());
  }
  dialog->show();
  Q_EMIT window->menuWindows->aboutToShow();
  EXPECT_TRUE(entry->isChecked());
  entry->trigger();
  EXPECT_FALSE(dialog->isVisible());
}

// Every entry View > Toolbars offers, in every analysis (whose layout first hides all tool bars
// but the file tool bar), as a user clicks it: ticked, its tool bar shows and the entry is ticked
// when the menu opens again; unticked, the tool bar goes. A tool bar the analysis greys says why
// in its entry's tip. An entry with no tool bar behind it is not offered.
TEST_F(WindowMenus, EveryOfferedToolbarsEntryShowsAndHidesItsToolBarInEveryAnalysis) {
  const auto toolBarOf = [this](const QAction* entry) -> QWidget* {
    for (const Entry& known : kToolbarEntries)
      if (entry->objectName() == QLatin1String(known.action))
        return widget(known.widget);
    return nullptr;
  };
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  for (int analysis = 0; analysis <= QVorna::VIEWWAVELET; ++analysis) {
    const std::string name = analysisTypeNames().value(analysis).toStdString();
    window->setAnalysisType(analysis, true);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000)) << name;
    Q_EMIT window->menuToolbars->aboutToShow();
    int offered = 0;
    for (QAction* entry : window->menuToolbars->actions()) {
      if (entry->isSeparator() || !entry->isVisible())
        continue;
      ++offered;
      SCOPED_TRACE(name + " " + entry->objectName().toStdString());
      QWidget* bar = toolBarOf(entry);
      if (!bar) {
        ADD_FAILURE() << "offered, but no tool bar behind it";
        continue;
      }
      ASSERT_TRUE(entry->isEnabled());
      if (entry->isChecked()) {
        entry->trigger();
        Q_EMIT window->menuToolbars->aboutToShow();
      }
      ASSERT_FALSE(entry->isChecked());
      ASSERT_FALSE(bar->isVisible());
      entry->trigger();
      EXPECT_TRUE(bar->isVisible()) << "ticked, nothing shows";
      Q_EMIT window->menuToolbars->aboutToShow();
      EXPECT_TRUE(entry->isChecked());
      if (!bar->isEnabled()) {
        QString own = entry->text();
        own.remove(QLatin1Char('&'));
        EXPECT_NE(entry->toolTip().toStdString(), own.toStdString())
            << "a greyed tool bar without a word why";
      }
      entry->trigger();
      EXPECT_FALSE(bar->isVisible());
      Q_EMIT window->menuToolbars->aboutToShow();
      EXPECT_FALSE(entry->isChecked());
    }
    EXPECT_EQ(offered, 11) << name;
  }
}

TEST_F(WindowMenus, PropertiesEntryFollowsContainerInsideShownDock) {
  window->dockProperties->setVisible(true);
  window->QVornaPropertiesWnd->setVisible(false);
  {
    // A check left from before, not a click (a click shows the container).
    const QSignalBlocker quiet(window->actionWindowsProperties);
    window->actionWindowsProperties->setChecked(true);
  }
  Q_EMIT window->menuWindows->aboutToShow();
  EXPECT_FALSE(window->actionWindowsProperties->isChecked());
}

TEST_F(WindowMenus, EntriesShowAndHideTheirWidget) {
  std::vector<Entry> entries(std::begin(kToolbarEntries), std::end(kToolbarEntries));
  entries.insert(entries.end(), std::begin(kWindowEntries), std::end(kWindowEntries));
  entries.push_back({"actionWindowsProperties", "dockProperties"});
  entries.push_back({"actionWindowsDatabaseSignalList", "dockDatabaseSignalList"});
  for (const Entry& entry : entries)
    for (bool visible : {true, false, true}) {
      // Toggled fires only on a change of state.
      action(entry.action)->setChecked(!visible);
      widget(entry.widget)->setVisible(!visible);
      action(entry.action)->setChecked(visible);
      EXPECT_EQ(widget(entry.widget)->isVisible(), visible) << entry.action;
    }
}

// Every entry View > Windows offers shows a window the user can see: the docks, the tabs, the
// dialogs. An entry with no window is not offered; one checked that showed nothing would tell the
// user a window is open that is nowhere.
TEST_F(WindowMenus, EveryOfferedWindowsEntryShowsAWindow) {
  const auto shownWindows = [this] {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        shown.insert(w);
    // The docks, the tabs and the properties tree, which an empty properties dock lacks.
    for (QWidget* w : window->findChildren<QWidget*>())
      if ((qobject_cast<QDockWidget*>(w) || w == window->centralTabWidget.data() ||
           w == window->QVornaPropertiesWnd) &&
          w->isVisible())
        shown.insert(w);
    return shown;
  };
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  Q_EMIT window->menuWindows->aboutToShow();
  int offered = 0;
  for (QAction* entry : window->menuWindows->actions()) {
    // A disabled entry takes no click (the properties wait for data).
    if (entry->isSeparator() || !entry->isVisible() || !entry->isEnabled())
      continue;
    ++offered;
    SCOPED_TRACE(entry->objectName().toStdString());
    // From hidden: an entry checked for a shown window hides it first.
    if (entry->isCheckable() && entry->isChecked()) {
      entry->trigger();
      Q_EMIT window->menuWindows->aboutToShow();
      EXPECT_FALSE(entry->isChecked());
    }
    const QSet<QWidget*> before = shownWindows();
    entry->trigger();
    QCoreApplication::processEvents();
    const QSet<QWidget*> after = shownWindows();
    EXPECT_FALSE((after - before).isEmpty()) << "nothing appeared";
    Q_EMIT window->menuWindows->aboutToShow();
    if (entry->isCheckable()) {
      EXPECT_TRUE(entry->isChecked());
    }
  }
  EXPECT_GE(offered, 10);
  for (QAction* hidden : {window->actionWindowsPreprocessing, window->actionWindowPlotMenu})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

// The window shown (first, and again after it was hidden) shows every dock it holds: they keep
// the tab groups they had rather than being taken for docks the user just opened and tabbed
// behind each other. A dock the user then opens through View > Windows stands in front, inside
// the window and under no other dock.
TEST_F(WindowMenus, ShowingTheWindowKeepsItsDocksAndADockOpenedComesInFront) {
  const auto tabGroups = [this] {
    QSet<QPair<QDockWidget*, QDockWidget*>> pairs;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
      for (QDockWidget* other : window->tabifiedDockWidgets(dock))
        pairs.insert({dock, other});
    return pairs;
  };
  window->hide();
  window->resize(1400, 1000);
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "shown again" : "shown");
    const auto before = tabGroups();
    window->show();
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    EXPECT_EQ(tabGroups(), before);
    if (!again)
      window->hide();
  }
  // Opened where it stood, then once more after the user put it behind the navigator's tab.
  QDockWidget* mapper = window->dockMapper;
  ASSERT_TRUE(mapper->isVisible());
  for (const bool behindATab : {false, true}) {
    SCOPED_TRACE(behindATab ? "in a tab group" : "alone");
    if (behindATab) {
      window->tabifyDockWidget(window->dockNavigator, mapper);
      window->dockNavigator->raise();
    }
    action("actionWindowsMapper")->setChecked(false);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    action("actionWindowsMapper")->setChecked(true);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    ASSERT_TRUE(mapper->isVisible());
    ASSERT_TRUE(window->rect().contains(mapper->geometry()))
        << mapper->x() << ", " << mapper->y() << " " << mapper->width() << " x "
        << mapper->height();
    const QWidget* atCentre = window->childAt(mapper->geometry().center());
    EXPECT_TRUE(atCentre == mapper || mapper->isAncestorOf(atCentre));
    for (QDockWidget* other : window->findChildren<QDockWidget*>())
      if (other != mapper && other->isVisible() && !other->isFloating()) {
        EXPECT_FALSE(mapper->geometry().intersects(other->geometry()))
            << other->objectName().toStdString();
      }
  }
  // Floated and docked back, a dock goes where the user puts it: into no tab group, also in a
  // window too low for it beside the others.
  window->resize(1280, 800);
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  QDockWidget* log = window->dockLog;
  ASSERT_TRUE(log->isVisible());
  const auto before = tabGroups();
  log->setFloating(true);
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  log->setFloating(false);
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  EXPECT_EQ(tabGroups(), before);
}

TEST_F(WindowMenus, CentralWidgetEntryHidesTheTabs) {
  window->actionWindowsCentralWidget->setChecked(true);
  window->actionWindowsCentralWidget->setChecked(false);
  EXPECT_FALSE(window->centralTabWidget->isVisible());
  window->actionWindowsCentralWidget->setChecked(true);
  EXPECT_TRUE(window->centralTabWidget->isVisible());
}

TEST_F(WindowMenus, FloatedDocksShowTheirOwnTitles) {
  const QList<QDockWidget*> docks = window->findChildren<QDockWidget*>();
  ASSERT_GE(docks.size(), 13);
  for (QDockWidget* dock : docks) {
    const std::string name = dock->objectName().toStdString();
    dock->show();
    dock->setFloating(true);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    EXPECT_FALSE(dock->windowTitle().isEmpty()) << name;
    ASSERT_NE(dock->windowHandle(), nullptr) << name;
    EXPECT_EQ(dock->windowHandle()->title(), dock->windowTitle()) << name;
    // Nothing inside a dock is named by the designer's placeholder: its form is the dock.
    for (const QWidget* inside : dock->findChildren<QWidget*>())
      EXPECT_NE(inside->windowTitle(), QStringLiteral("Form"))
          << name << " " << inside->objectName().toStdString();
    dock->setFloating(false);
  }
}

} // namespace
