// Unsaved editing work and the roads that reset or close the workspace: each road asks once
// whether to save, discard or keep the work; Cancel leaves the data, the edit and the analysis
// shown in the menus as they were, Discard lets the road go on, and a workspace without unsaved
// work is reset without a question.
#include "ecgeditfixture.h"
#include "shell/userdialogs.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vornaTest::EcgEditWindow;
using Window = QVornaMainWindow::QVornaMain;
using Box = QMessageBox;

const QString kQuestion = QStringLiteral("The workspace holds unsaved work");

// The roads through the menus that reset or close the workspace.
struct Road {
  const char* name;
  std::function<void(Window&)> take;
};

const Road kRoads[] = {
    {"File > New workspace", [](Window& w) { w.actionNewVorna->trigger(); }},
    {"Settings > Analysis > EDA", [](Window& w) { w.actionAnalysisTypeEDA->trigger(); }},
    {"View > Desktop layout > ERP/ERF", [](Window& w) { w.actionDesktopLayoutERPERF->trigger(); }},
    {"File > Open data file", [](Window& w) { w.actionOpenDataFile->trigger(); }},
    {"File > Open workspace", [](Window& w) { w.actionOpenVorna->trigger(); }},
    {"File > Exit", [](Window& w) { w.actionExit->trigger(); }},
};

// The kinds of unsaved work, each left in an ECG window the way its editor leaves it.
struct Edit {
  const char* name;
  std::function<void(EcgEditWindow&)> make;
  bool saveOffered;
};

const Edit kEdits[] = {
    {"a beat inserted",
     [](EcgEditWindow& w) {
       w.pressAt(10.2);
       w.window->actionInsertAt50->trigger();
     },
     true},
    {"a beat inserted, then a stage that cleared the history",
     [](EcgEditWindow& w) {
       w.pressAt(10.2);
       w.window->actionInsertAt50->trigger();
       QMutexLocker lock(&w.window->guiTasks.taskMutex);
       w.window->guiTasks.taskName = QStringLiteral("ClearUndoStacks");
       lock.unlock();
       w.window->OnAnalysisWaitingForGuiTask();
     },
     true},
    {"startle scores decided",
     [](EcgEditWindow& w) { w.window->noteUnsavedEdit(Window::EditedStartleScores); }, true},
    {"channels marked bad",
     [](EcgEditWindow& w) { w.window->noteUnsavedEdit(Window::MarkedChannels); }, false},
};

class UnsavedWork : public testing::Test {
protected:
  void SetUp() override {
    workspace = QString::fromStdString(vornaTest::scratchFile("unsavedwork", "w.vws").string());
    QFile file(workspace);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    previousFiles =
        QVornaUi::setFileResponder([this](const QString&, const QString&, const QString& filter) {
          return filter.contains(QStringLiteral("vws")) ? workspace : QString();
        });
  }
  void TearDown() override {
    QVornaUi::setFileResponder(previousFiles);
    QVornaUi::setResponder({});
  }
  // Answers the question with `answer` and every other box with its first button; counts the
  // questions and notes whether Save was among their buttons.
  void answer(Box::StandardButton given) {
    QVornaUi::setResponder([this, given](Box::Icon, const QString&, const QString& text,
                                         Box::StandardButtons buttons) {
      if (!text.startsWith(kQuestion))
        return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
      ++asked;
      saveOffered = buttons.testFlag(Box::Save);
      return given;
    });
  }
  QString workspace;
  QVornaUi::FileResponder previousFiles;
  int asked = 0;
  bool saveOffered = false;
};

const std::vector<double> kBeats{8.0, 9.2, 10.0, 11.0, 12.0};

TEST_F(UnsavedWork, EveryRoadAsksAboutEveryKindOfWorkAndCancelKeepsIt) {
  for (const Road& road : kRoads)
    for (const Edit& edit : kEdits) {
      SCOPED_TRACE(std::string(road.name) + " with " + edit.name);
      EcgEditWindow w(kBeats);
      w.window->show();
      edit.make(w);
      const std::vector<double> edited = w.rTimes();
      asked = 0;
      answer(Box::Cancel);
      road.take(*w.window);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(saveOffered, edit.saveOffered);
      // Everything as it was: the recording, its edit, the analysis in the menus, the window.
      ASSERT_EQ(w.window->doc->dataSets.size(), 1);
      EXPECT_EQ(w.rTimes(), edited);
      EXPECT_TRUE(w.window->actionAnalysisTypeECG->isChecked());
      EXPECT_FALSE(w.window->actionAnalysisTypeEDA->isChecked());
      EXPECT_TRUE(w.window->isVisible());
      EXPECT_NE(w.window->unsavedEdits(), 0);
      // Asked again, the work is discarded and the road goes on.
      asked = 0;
      answer(Box::Discard);
      road.take(*w.window);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(w.window->unsavedEdits(), 0);
      if (std::string(road.name) == "File > Exit")
        EXPECT_FALSE(w.window->isVisible());
      else
        EXPECT_TRUE(w.window->doc->dataSets.isEmpty());
    }
}

TEST_F(UnsavedWork, WithoutUnsavedWorkOrWithTheEditUndoneNothingIsAsked) {
  for (const bool undone : {false, true})
    for (const Road& road : kRoads) {
      SCOPED_TRACE(std::string(road.name) + (undone ? ", the edit undone" : ", nothing edited"));
      EcgEditWindow w(kBeats);
      w.window->show();
      if (undone) {
        w.pressAt(10.2);
        w.window->actionInsertAt50->trigger();
        w.window->actionUndo->trigger();
      }
      asked = 0;
      answer(Box::Cancel);
      road.take(*w.window);
      EXPECT_EQ(asked, 0);
    }
}

// The edit history reset by a new workspace, a new edit asks again; a job whose last stage has
// stored its results leaves nothing to ask about.
TEST_F(UnsavedWork, AResetOrAStoredJobEndsTheWork) {
  EcgEditWindow w(kBeats);
  w.window->show();
  w.pressAt(10.2);
  w.window->actionInsertAt50->trigger();
  w.window->noteUnsavedEdit(Window::EditedStartleScores);
  {
    QMutexLocker lock(&w.window->analysisJobs.mutex);
    w.window->analysisJobs.runEnded = true;
  }
  w.window->currentStage = 3;
  w.window->OnAnalysisThreadFinished();
  EXPECT_EQ(w.window->unsavedEdits(), 0);
  asked = 0;
  answer(Box::Cancel);
  w.window->actionNewVorna->trigger();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(w.window->doc->dataSets.isEmpty());
}

} // namespace
