// Every entry of the statistics window (its tool buttons' actions), before any design ran:
// triggered, it changes something a user sees or says why not in a box; one that is off says what
// enables it.
#include "entryreactions.h"
#include "vornamainwindowtest.h"

#include "dialogs/qvornastatsdialog.h"
#include "shell/applicationsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(StatsWindowEntries, EachDoesSomethingOrSaysWhyNot) {
  auto window = vornaTest::mainWindow();
  vornaTest::TemporaryStudy study(*window);
  ApplicationSettings settings;
  // No R on this machine: the R session is refused in a box, never started.
  settings.rHome = QDir(study.path()).filePath(QStringLiteral("no-R"));
  window->applicationSettings = &settings;
  QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
  ASSERT_TRUE(stats);
  stats->show();
  vornaTest::CautiousAnswers answers;
  const vornaTest::SeenState seen({stats, window.get()}, {study.path()});
  QStringList silent;
  QStringList offWithoutTip;
  int entries = 0;
  for (const QPointer<QAction>& action : vornaTest::reachableEntries({stats})) {
    if (!action)
      continue;
    ++entries;
    if (!vornaTest::userCanTrigger(action)) {
      if (!vornaTest::disabledWithTip(action))
        offWithoutTip << action->objectName();
      continue;
    }
    if (vornaTest::triggerAndTell(*action, seen, answers) == vornaTest::EntryReaction::Nothing)
      silent << action->objectName();
    // An entry that closed the window leaves the next to a window on view again.
    stats->show();
  }
  EXPECT_GE(entries, 5) << "the window's five tool buttons";
  EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(offWithoutTip.isEmpty()) << offWithoutTip.join(QStringLiteral(", ")).toStdString();
  window->applicationSettings = nullptr;
}

} // namespace
