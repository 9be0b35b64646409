// The history dock's form shows the edit and navigation histories under their labels, and the
// scorer's free-navigation box blocks the graphics view's time navigation.
#include "docks/qvornascorer.h"
#include "docks/qvornaundodock.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include <QtGui/QUndoStack>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(GraphicsHistoryDock, FormShowsBothHistoriesUnderTheirLabels) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaUndoDock* dock = window->historyView;
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->editingLabel->text(), QStringLiteral("editing"));
  EXPECT_EQ(dock->navigationLabel->text(), QStringLiteral("navigation"));
  EXPECT_EQ(dock->editHistoryView->stack(), window->editUndoStack.data());
  EXPECT_EQ(dock->navHistoryView->stack(), window->navigationUndoStack.data());
  EXPECT_EQ(dock->navigationHistoryView.data(), dock->navHistoryView);
  // Label, view, label, view from the top.
  EXPECT_EQ(dock->verticalLayout->indexOf(dock->editingLabel), 0);
  EXPECT_EQ(dock->verticalLayout->indexOf(dock->editHistoryView), 1);
  EXPECT_EQ(dock->verticalLayout->indexOf(dock->navigationLabel), 2);
  EXPECT_EQ(dock->verticalLayout->indexOf(dock->navHistoryView), 3);
  window->editUndoStack->push(new QUndoCommand(QStringLiteral("insert R-Wave")));
  EXPECT_EQ(dock->editHistoryView->model()->rowCount(), 2); // the empty state and the entry
}

TEST(GraphicsHistoryDock, ScorerBoxBlocksTheFreeNavigation) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaScorer* scorer = window->QVornaScore;
  ASSERT_TRUE(scorer);
  // Checked by the form; that start state reaches nothing.
  EXPECT_TRUE(scorer->blockFreeNavigationCheck->isChecked());
  EXPECT_FALSE(window->graphicsView->navigationBlocked);
  scorer->blockFreeNavigationCheck->setChecked(false);
  scorer->blockFreeNavigationCheck->setChecked(true);
  EXPECT_TRUE(window->graphicsView->navigationBlocked);
  EXPECT_FALSE(window->graphicsView->timeScrollBar->isEnabled());
  scorer->blockFreeNavigationCheck->setChecked(false);
  EXPECT_FALSE(window->graphicsView->navigationBlocked);
  EXPECT_TRUE(window->graphicsView->timeScrollBar->isEnabled());
}

} // namespace
