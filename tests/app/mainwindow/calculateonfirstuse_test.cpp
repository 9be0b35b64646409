// The calculate dialog is built only when something first reaches it: links to it do not build
// it, its rows of the connection table wait for it, the window's actions reach it meanwhile (the
// first one builds it) and run its slot exactly once, before and after it is built.
#include "vornamainwindowtest.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/builtonfirstuse.h"
#include "mainwindow/connectiontable.h"
#include "views/qvornaeegview.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <memory>
#include <string>

namespace {

using QVornaMainWindow::BuiltOnFirstUse;
using QVornaMainWindow::FirstUseLink;
using QVornaMainWindow::QVornaMain;

TEST(FirstUseLink, ReachesThroughTheHeldComponentBuildingItOnlyWhenUsed) {
  auto held = std::make_unique<BuiltOnFirstUse<QObject>>();
  int builds = 0;
  std::string steps;
  held->setBuilder([&builds] {
    ++builds;
    return new QObject;
  });
  held->whenBuilt([&](QObject* built) {
    // Each step finds the component reachable, the first before the second.
    steps += held->ifBuilt() == built ? "a" : "?";
  });
  held->whenBuilt([&](QObject*) { steps += "b"; });
  const FirstUseLink<QObject> link(*held);
  FirstUseLink<QObject> copy;
  EXPECT_TRUE(copy.isNull());
  copy = link;
  // Given and copied, nothing is built; the links read as set.
  EXPECT_FALSE(link.isNull());
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(copy.ifBuilt(), nullptr);
  EXPECT_EQ(builds, 0);
  QObject* built = copy.data();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(steps, "ab");
  EXPECT_EQ(link.operator->(), built);
  EXPECT_EQ(held->get(), built);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(steps, "ab"); // the steps run once
  // A step given once it is built runs at once.
  held->whenBuilt([&](QObject* now) { steps += now == built ? "c" : "?"; });
  EXPECT_EQ(steps, "abc");
  // The component gone: every link reads null and nothing is built again.
  delete built;
  EXPECT_TRUE(link.isNull());
  EXPECT_EQ(link.data(), nullptr);
  EXPECT_EQ(builds, 1);
  held->whenBuilt([&](QObject*) { steps += "d"; });
  EXPECT_EQ(steps, "abc"); // nothing to run on
  // The holder gone: the links hold nothing that dangles.
  held.reset();
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(copy.data(), nullptr);
  // A link given a plain object is a guarded pointer.
  auto* plain = new QObject;
  FirstUseLink<QObject> direct(plain);
  EXPECT_EQ(direct.ifBuilt(), plain);
  delete plain;
  EXPECT_TRUE(direct.isNull());
}

class CalculateOnFirstUse : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(CalculateOnFirstUse, AFreshWindowHasNotBuiltItThoughItsComponentsHoldLinksToIt) {
  EXPECT_EQ(window->calculateDialog.ifBuilt(), nullptr);
  for (const auto& [name, link] :
       {std::pair{"navigator", &window->navigator->links.calculateDialog},
        std::pair{"EEG view", &window->eegView->links.calculateDialog},
        std::pair{"statistics dialog", &window->statsDialog->links.calculateDialog},
        std::pair{"EEG view's own", &window->eegView->calculateDialog}}) {
    EXPECT_FALSE(link->isNull()) << name;
    EXPECT_EQ(link->ifBuilt(), nullptr) << name;
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<QVornaDialogs::QVornaCalculateDialog*>(widget), nullptr);
  // Reached through a link, it is the window's one, built once.
  QVornaDialogs::QVornaCalculateDialog* reached = window->navigator->links.calculateDialog;
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(window->calculateDialog.ifBuilt(), reached);
  EXPECT_EQ(window->eegView->calculateDialog.data(), reached);
}

TEST_F(CalculateOnFirstUse, ItsConnectionRowsAreMadeWhenItIsBuilt) {
  const auto table = QVornaMainWindow::connectionTable();
  const auto& rows = window->wiredConnections.rows; // the record as it stands, completing nothing
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(table.size()));
  int waiting = 0;
  for (const auto& row : rows)
    if (!row.sender)
      ++waiting;
  EXPECT_GT(waiting, 50); // the dialog's own widgets' rows
  // Every row is made, but those whose sender is in the study dialog while that is not built.
  const auto expectMade = [&](bool studyBuilt) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      const auto& wired = rows[static_cast<qsizetype>(row)];
      const std::string what = std::string(table[row].sender) + " " + table[row].signal;
      if (!studyBuilt && std::string(table[row].sender).starts_with("configureStudyDialog->")) {
        EXPECT_EQ(wired.sender, nullptr) << what;
        continue;
      }
      EXPECT_NE(wired.sender, nullptr) << what;
      EXPECT_NE(wired.receiver, nullptr) << what;
      if (table[row].kind != QVornaMainWindow::ConnectionRow::MadeByOwner) {
        EXPECT_TRUE(static_cast<bool>(wired.connection)) << what;
      }
    }
  };
  window->calculateDialog.get();
  // The preferences are built on first use too: built first, their row is made.
  window->globalOptionsDialog.get();
  ASSERT_EQ(window->configureStudyDialog.ifBuilt(), nullptr);
  expectMade(false);
  window->configureStudyDialog.get();
  expectMade(true);
  // The record names the dialog as the receiver of the window actions that reach it.
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (std::string(table[row].sender) == "actionAutoGetIntervals") {
      EXPECT_EQ(rows[static_cast<qsizetype>(row)].receiver, window->calculateDialog.ifBuilt());
    }
  }
  // Its buttons show the window's actions.
  EXPECT_EQ(window->calculateDialog->loadDesignButton->defaultAction(),
            window->actionOpenFactorialDesign);
  EXPECT_EQ(window->calculateDialog->clearCalculationButton->defaultAction(),
            window->actionClearCalculation);
}

TEST_F(CalculateOnFirstUse, AWindowActionBuildsItAndRunsItsSlotOnceBeforeAndAfter) {
  window->QVornaIntervalMan->DefIntervals.resize(3);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionAutoGetIntervals), 1);
  window->actionAutoGetIntervals->setEnabled(true);
  window->actionAutoGetIntervals->trigger();
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog.ifBuilt();
  ASSERT_NE(dialog, nullptr);
  // The slot ran with the components the dialog is handed when built.
  EXPECT_EQ(dialog->links.intervalManager, window->QVornaIntervalMan);
  EXPECT_EQ(dialog->IntevalsNCellsSpin->value(), 3);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionAutoGetIntervals), 1);
  window->QVornaIntervalMan->DefIntervals.resize(2);
  window->actionAutoGetIntervals->trigger();
  EXPECT_EQ(dialog->IntevalsNCellsSpin->value(), 2);
  EXPECT_EQ(window->calculateDialog.ifBuilt(), dialog);
}

TEST_F(CalculateOnFirstUse, ClosingAWindowThatNeverReachedItBuildsNone) {
  const auto calculateDialogs = [] {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
      if (qobject_cast<QVornaDialogs::QVornaCalculateDialog*>(widget))
        ++count;
    return count;
  };
  const int before = calculateDialogs();
  window->show();
  window->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->calculateDialog.ifBuilt(), nullptr);
  window.reset();
  EXPECT_EQ(calculateDialogs(), before);
}

} // namespace
