// The status line of every entry of the main window: each says what it does, the tool-bar
// buttons and the sensor docks' buttons each their own words, and an entry that is off says why.
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTemporaryDir>
#include <QtGui/QUndoStack>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <functional>

namespace {

using QVornaMainWindow::QVornaMain;

// The entries a user reaches: the menus' (an entry inside a submenu that is off is not reached:
// the submenu says why) and the window's own tool bars'.
QList<QAction*> reachableEntries(QVornaMain& window) {
  QList<QAction*> entries;
  std::function<void(QWidget*)> walk = [&](QWidget* holder) {
    for (QAction* action : holder->actions()) {
      if (action->isSeparator() || !action->isVisible() || entries.contains(action))
        continue;
      if (!action->text().isEmpty())
        entries << action;
      if (action->menu() && action->isEnabled())
        walk(action->menu());
    }
  };
  walk(window.menuBar());
  for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    walk(bar);
  return entries;
}

// What a user meets of an entry before and after opening its menu: whether it is on, and its
// words in the status line.
QStringList entryStates(QVornaMain& window) {
  QStringList states;
  for (QAction* action : reachableEntries(window))
    states << QStringLiteral("%1 %2 %3")
                  .arg(action->objectName(),
                       action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                       action->statusTip());
  return states;
}

// Every menu of the menu bar opened, as a user looks through them.
void openEveryMenu(QVornaMain& window) {
  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
    Q_EMIT menu->aboutToShow();
}

QString name(const QAction* action) {
  return action->objectName().isEmpty() ? action->text() : action->objectName();
}

TEST(EntryTips, EveryEntrySaysWhatItDoesAndWhyItIsOff) {
  auto window = vornaTest::mainWindow();
  for (const int analysis :
       {int(QVorna::VIEWRAW), int(QVorna::ERPERF), int(QVorna::ECG), int(QVorna::VIEWAVERAGE)}) {
    SCOPED_TRACE(analysis);
    window->setAnalysisType(analysis, false);
    // An entry is on or off, with its reason, before its menu is opened too: its shortcut and
    // its tool-bar button act on that state.
    const QStringList before = entryStates(*window);
    openEveryMenu(*window);
    const QStringList after = entryStates(*window);
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
      EXPECT_EQ(before[i].toStdString(), after[i].toStdString());
    EXPECT_EQ(before.size(), after.size());
    for (QAction* action : reachableEntries(*window)) {
      SCOPED_TRACE(name(action).toStdString());
      EXPECT_FALSE(action->statusTip().trimmed().isEmpty());
      if (!action->isEnabled()) {
        EXPECT_NE(action->statusTip(), action->property("vornaOwnStatusTip").toString())
            << "off without a reason: " << action->statusTip().toStdString();
        // An entry's own words are no reason either (an action without tips shows them).
        EXPECT_NE(action->statusTip(), QVornaUi::entryWords(action->text()))
            << "off without a reason";
        EXPECT_EQ(action->toolTip().toStdString(), action->statusTip().toStdString());
      }
      // A tip that names its entry names it as the menu shows it, "&" and all.
      if (action->text().contains(QStringLiteral("&&"))) {
        EXPECT_TRUE(action->statusTip().contains(QVornaUi::entryWords(action->text())))
            << action->statusTip().toStdString();
      }
    }
    // The buttons of a bar each say what they do, not the bar's name.
    for (QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
      SCOPED_TRACE(bar->objectName().toStdString());
      QStringList seen;
      for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        if (action->isSeparator() || !button)
          continue;
        // A gap between the controls is no entry.
        if (const auto* label = qobject_cast<QLabel*>(button);
            label && label->text().isEmpty() && label->pixmap().isNull())
          continue;
        SCOPED_TRACE(name(action).toStdString());
        const QString tip = button->statusTip();
        EXPECT_FALSE(tip.trimmed().isEmpty());
        EXPECT_NE(tip, bar->statusTip());
        // A picture says what the box beside it sets, in the same words.
        if (qobject_cast<QLabel*>(button))
          continue;
        EXPECT_FALSE(seen.contains(tip)) << tip.toStdString();
        seen << tip;
      }
    }
  }
  // The sensor docks' buttons show their actions: each its own words.
  for (QDockWidget* dock : {window->dockEConfigEditor, window->dockMEGSConfigEditor}) {
    SCOPED_TRACE(dock->objectName().toStdString());
    QStringList seen;
    for (QToolButton* button : dock->findChildren<QToolButton*>()) {
      if (!button->defaultAction())
        continue;
      SCOPED_TRACE(button->objectName().toStdString());
      const QString tip = button->statusTip();
      EXPECT_FALSE(tip.trimmed().isEmpty());
      EXPECT_NE(tip, dock->statusTip());
      EXPECT_FALSE(seen.contains(tip)) << tip.toStdString();
      seen << tip;
    }
    if (dock == window->dockEConfigEditor) {
      EXPECT_EQ(seen.size(), 11);
    }
  }
}

// The study entries need a study folder, and the folder stays while data are open: off, each
// says so; on again, its own words come back.
TEST(EntryTips, TheStudyEntriesSayWhatTheyNeed) {
  auto window = vornaTest::mainWindow();
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  const auto chooseFolder = [&](const QString& folder) {
    const QSignalBlocker quiet(window->studyFolderCombo);
    window->studyFolderCombo->insertItem(0, folder);
    window->studyFolderCombo->setCurrentIndex(0);
    window->updateStudyFolderStatus();
  };
  chooseFolder(study.filePath(QStringLiteral("none")));
  for (QAction* entry : {window->actionOpenDataFile, window->actionConfigureStudy}) {
    SCOPED_TRACE(entry->objectName().toStdString());
    ASSERT_FALSE(entry->isEnabled());
    EXPECT_TRUE(entry->statusTip().contains(QStringLiteral("needs a study folder")))
        << entry->statusTip().toStdString();
    EXPECT_EQ(entry->toolTip().toStdString(), entry->statusTip().toStdString());
  }
  QFile definition(QDir(study.path()).filePath(QStringLiteral("qvornadef.ini")));
  ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
  definition.close();
  chooseFolder(study.path());
  ASSERT_TRUE(window->actionOpenDataFile->isEnabled());
  EXPECT_FALSE(window->actionOpenDataFile->statusTip().contains(QStringLiteral("needs")));
  QAction& browse = *window->actionBrowseStudyFolder;
  for (const int state : {1, 3, 0}) {
    SCOPED_TRACE(state);
    window->updateControlsForState(state, true, false, false);
    EXPECT_EQ(browse.statusTip().contains(QStringLiteral("the study folder stays")),
              !browse.isEnabled())
        << browse.statusTip().toStdString();
  }
  EXPECT_TRUE(browse.isEnabled());
}

// Undo and Redo follow the edit history; off, they say there is nothing to take back or redo,
// on, what they do.
TEST(EntryTips, UndoAndRedoSayWhyTheyAreOff) {
  auto window = vornaTest::mainWindow();
  QAction& undo = *window->actionUndo;
  QAction& redo = *window->actionRedo;
  const QString undoOff = QStringLiteral("Undo: no edit to take back.");
  const QString redoOff = QStringLiteral("Redo: no edit taken back to do again.");
  window->editUndoStack->push(new QUndoCommand(QStringLiteral("edit")));
  struct Step {
    const char* what;
    std::function<void()> act;
    bool undoOn, redoOn;
  };
  const Step steps[] = {
      {"an edit", [] {}, true, false},
      {"undone", [&] { window->editUndoStack->undo(); }, false, true},
      {"redone", [&] { window->editUndoStack->redo(); }, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ASSERT_EQ(undo.isEnabled(), step.undoOn);
    ASSERT_EQ(redo.isEnabled(), step.redoOn);
    EXPECT_EQ(undo.statusTip().toStdString(),
              (step.undoOn ? QStringLiteral("Undo") : undoOff).toStdString());
    EXPECT_EQ(undo.toolTip().toStdString(), undo.statusTip().toStdString());
    EXPECT_EQ(redo.statusTip().toStdString(),
              (step.redoOn ? QStringLiteral("Redo") : redoOff).toStdString());
  }
}

} // namespace
