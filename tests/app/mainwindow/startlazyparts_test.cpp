// Parts of the window its first picture does not show wait until they are first needed: the
// spreadsheet's cells until its page is shown, the preferences until they are asked for. Built
// late, they are what the start would have made; never built, nothing of theirs is lost.
#include "vornamainwindowtest.h"

#include "dialogs/qvornaglobaloptionsdialog.h"
#include "shell/applicationsettings.h"
#include "views/qvornaspreadsheetview.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <utility>

namespace {

using QVornaMainWindow::QVornaMain;

TEST(StartLazyParts, TheSpreadsheetCellsAreMadeWhenItsPageIsFirstShown) {
  auto window = vornaTest::mainWindow();
  window->show();
  EXPECT_EQ(window->spreadsheetModel.ifBuilt(), nullptr);
  EXPECT_EQ(window->spreadsheetView->model(), nullptr);
  // Another page shown builds nothing.
  window->centralTabWidget->setCurrentWidget(window->page3d);
  EXPECT_EQ(window->spreadsheetModel.ifBuilt(), nullptr);
  window->centralTabWidget->setCurrentWidget(window->pageSpreadsheet);
  QStandardItemModel* model = window->spreadsheetModel.ifBuilt();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(window->spreadsheetView->model(), model);
  EXPECT_EQ(model->parent(), window->spreadsheetView.data());
  EXPECT_EQ(model->rowCount(), 500);
  EXPECT_EQ(model->columnCount(), 200);
  for (const auto& [row, column] : {std::pair{0, 0}, std::pair{0, 199}, std::pair{499, 0}}) {
    ASSERT_NE(model->item(row, column), nullptr) << row << "," << column;
    EXPECT_TRUE(model->item(row, column)->text().isEmpty());
  }
  // Shown again, the page keeps its cells and what was typed in them.
  model->item(3, 4)->setText(QStringLiteral("12.5"));
  window->centralTabWidget->setCurrentWidget(window->page2d);
  window->centralTabWidget->setCurrentWidget(window->pageSpreadsheet);
  EXPECT_EQ(window->spreadsheetModel.ifBuilt(), model);
  EXPECT_EQ(model->item(3, 4)->text(), QStringLiteral("12.5"));
}

// The preferences are filled from the window's settings record when they are built, and a close
// that never built them keeps the record's values instead of taking empty fields.
TEST(StartLazyParts, PreferencesBuiltLateShowTheRecordAndUnbuiltOnesLoseNothing) {
  ApplicationSettings settings; // outlives the window, which points to it
  auto window = vornaTest::mainWindow();
  settings.mainWindow = window.get();
  window->applicationSettings = &settings;
  EXPECT_EQ(window->globalOptionsDialog.ifBuilt(), nullptr);
  settings.inkscapeExecutablePath = QStringLiteral("/opt/inkscape/bin/inkscape");
  settings.openFolderCommand = QStringLiteral("thunar");
  settings.dataDir = QStringLiteral("/data/vorna");
  settings.minNrOfChanForEEGType = 17;
  settings.readFromGui(); // what a close gathers
  EXPECT_EQ(window->globalOptionsDialog.ifBuilt(), nullptr);
  EXPECT_EQ(settings.inkscapeExecutablePath, QStringLiteral("/opt/inkscape/bin/inkscape"));
  EXPECT_EQ(settings.openFolderCommand, QStringLiteral("thunar"));
  EXPECT_EQ(settings.dataDir, QStringLiteral("/data/vorna"));
  EXPECT_EQ(settings.minNrOfChanForEEGType, 17);

  QVornaDialogs::QVornaGlobalOptionsDialog* dialog = window->globalOptionsDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->parent(), window.get());
  EXPECT_EQ(dialog->mainWindow, window.get());
  EXPECT_EQ(dialog->inkscapeExePathEdit->text(), settings.inkscapeExecutablePath);
  EXPECT_EQ(dialog->fileBrowserCommand->text(), QStringLiteral("thunar"));
  EXPECT_EQ(dialog->PathResourceEdit->text(), QStringLiteral("/data/vorna"));
  EXPECT_EQ(dialog->MinNrOfChanForEEGTypeSpin->value(), 17);
  EXPECT_EQ(dialog->PathExploreResourceButton->defaultAction(), dialog->actionOpenResourceFolder);
  // Built, they are what a close gathers from.
  dialog->fileBrowserCommand->setText(QStringLiteral("nautilus --browser"));
  settings.readFromGui();
  EXPECT_EQ(settings.openFolderCommand, QStringLiteral("nautilus --browser"));
  EXPECT_EQ(window->globalOptionsDialog.ifBuilt(), dialog);
}

} // namespace
