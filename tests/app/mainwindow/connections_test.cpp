// The main window's action wiring: each action reaches its slot through exactly one connection,
// and File > New starts the log dock afresh.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "docks/qvornalogger.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QTabWidget>

namespace {

using QVornaMainWindow::QVornaMain;

class Connections : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  // The form's actions whose object name starts with prefix.
  QList<QAction*> actionsNamed(const char* prefix) const {
    QList<QAction*> found;
    for (QAction* action : window->findChildren<QAction*>())
      if (action->objectName().startsWith(QLatin1String(prefix)))
        found.append(action);
    return found;
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(Connections, FamiliesHaveOneConnectionPerAction) {
  struct Family {
    const char* prefix;
    int count; // actions of the family in the form
  };
  // Analysis types: 21 menu actions and their drop-down twins.
  const Family families[] = {{"actionAnalysisType", 42}, {"actionDesktopLayout", 26}};
  for (const Family& family : families) {
    const QList<QAction*> actions = actionsNamed(family.prefix);
    EXPECT_EQ(actions.size(), family.count) << family.prefix;
    for (QAction* action : actions)
      EXPECT_EQ(vornaTest::programTriggeredConnections(action), 1)
          << action->objectName().toStdString();
  }
  for (QAction* action : {window->actionOpenDataFile, window->actionNewVorna, window->actionHelp,
                          window->actionWebHelp, window->actionVORNAWebsite, window->actionAbout,
                          window->actionTextEditor, window->actionAxesArrVertical,
                          window->actionAxesArrProjected, window->actionRunBatchProcessing,
                          window->actionExit, window->actionResumeAnalysis, window->actionSaveData})
    EXPECT_EQ(vornaTest::programTriggeredConnections(action), 1)
        << action->objectName().toStdString();
}

TEST_F(Connections, NewVornaActionStartsTheLogDockAfresh) {
  window->QVLog->appendHtml(QStringLiteral("log line"));
  window->jobFiles = {QStringLiteral("a.bdf")};
  vornaTest::BoxAnswers answers(QMessageBox::Cancel);
  window->actionNewVorna->trigger();
  EXPECT_TRUE(window->jobFiles.isEmpty());
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QString());
}

TEST_F(Connections, OptionsActionsOpenTheirDialogs) {
  window->show();
  window->actionToolsOptions->trigger();
  EXPECT_TRUE(window->configureStudyDialog->isVisible());
  EXPECT_FALSE(window->configureStudyDialog->isModal());
  window->configureStudyDialog->hide();
  // The global options run modally: seen open from inside their own event loop, then closed.
  bool shownModal = false;
  QTimer::singleShot(0, window.get(), [&] {
    shownModal = window->globalOptionsDialog->isVisible() && window->globalOptionsDialog->isModal();
    window->globalOptionsDialog->reject();
  });
  window->actionPreferences->trigger();
  EXPECT_TRUE(shownModal);
  EXPECT_FALSE(window->globalOptionsDialog->isVisible());
  window->centralTabWidget->hide();
  window->actionShowCentralWidget->trigger();
  EXPECT_TRUE(window->centralTabWidget->isVisible());
}

TEST_F(Connections, ExitClosesAnIdleWindow) {
  window->show();
  window->actionExit->trigger();
  EXPECT_FALSE(window->isVisible());
}

} // namespace
