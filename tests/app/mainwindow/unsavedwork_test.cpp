// Unsaved editing work and the roads that reset or close the workspace: each road asks once
// whether to save, discard or keep the work; Cancel leaves the data, the edit and the analysis
// shown in the menus as they were, Discard lets the road go on, and a workspace without unsaved
// work is reset without a question.
#include "docks/qvornalogger.h"
#include "ecgeditfixture.h"
#include "mainwindow/actionkeys.h"
#include "shell/userdialogs.h"
#include "vornatest.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vornaTest::EcgEditWindow;
using Window = QVornaMainWindow::QVornaMain;
using Box = QMessageBox;

const QString kQuestion = QStringLiteral("The workspace holds unsaved work");

// The roads through the menus that reset or close the workspace, and the title of their question:
// the action as its menu shows it.
struct Road {
  const char* name;
  std::function<void(Window&)> take;
  const char* title;
};

const Road kRoads[] = {
    {"File > New workspace", [](Window& w) { w.actionNewVorna->trigger(); },
     "New qvorna workspace"},
    {"Settings > Analysis > EDA", [](Window& w) { w.actionAnalysisTypeEDA->trigger(); },
     "Analysis: EDA"},
    {"View > Desktop layout > ERP/ERF", [](Window& w) { w.actionDesktopLayoutERPERF->trigger(); },
     "Desktop layout: ERPERF"},
    {"File > Open data file", [](Window& w) { w.actionOpenDataFile->trigger(); }, "Open datafile"},
    {"File > Open workspace", [](Window& w) { w.actionOpenVorna->trigger(); },
     "Open VORNA workspace"},
    {"File > Recent workspaces",
     [](Window& w) {
       QAction* recent = w.recentFileActions[Window::RecentWorkspaces][0];
       recent->setData(
           QString::fromStdString(vornaTest::scratchFile("unsavedwork", "w.vws").string()));
       recent->trigger();
     },
     "Open VORNA workspace"},
    {"File > Exit", [](Window& w) { w.actionExit->trigger(); }, "Exit"},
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
    // A workspace of an ECG session with nothing open: an empty file would be refused before
    // any question.
    QFile file(workspace);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write("[General]\nAnalysisType=0\n"), 0);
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
    QVornaUi::setResponder([this, given](Box::Icon, const QString& title, const QString& text,
                                         Box::StandardButtons buttons) {
      if (!text.startsWith(kQuestion))
        return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
      ++asked;
      titles << title;
      saveOffered = buttons.testFlag(Box::Save);
      return given;
    });
  }
  QString workspace;
  QVornaUi::FileResponder previousFiles;
  int asked = 0;
  bool saveOffered = false;
  QStringList titles; // of the questions asked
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
      titles.clear();
      answer(Box::Cancel);
      road.take(*w.window);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(saveOffered, edit.saveOffered);
      EXPECT_EQ(titles, QStringList{QString::fromLatin1(road.title)});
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

// A job's last stage whose save stored nothing (its overwrite declined) keeps the edits of
// signals and scores unsaved and says so, and the next reset asks about them; one that stored
// them leaves nothing to ask about. Channels marked bad have taken effect in the stages run.
TEST_F(UnsavedWork, ALastStageThatStoredNothingKeepsTheEditsAndSaysSo) {
  for (const bool stored : {true, false})
    for (const Edit& edit : kEdits) {
      SCOPED_TRACE(std::string(edit.name) + (stored ? ", stored" : ", not stored"));
      EcgEditWindow w(kBeats);
      w.window->show();
      edit.make(w);
      const std::vector<double> edited = w.rTimes();
      {
        QMutexLocker lock(&w.window->analysisJobs.mutex);
        w.window->analysisJobs.runEnded = true;
      }
      w.window->doc->resultsSaved = stored;
      w.window->currentStage = 3;
      QStringList texts;
      QVornaUi::setResponder(
          [&](Box::Icon, const QString&, const QString& text, Box::StandardButtons buttons) {
            texts << text;
            return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
          });
      w.window->OnAnalysisThreadFinished();
      const bool kept = !stored && edit.saveOffered;
      EXPECT_EQ(texts.filter(QStringLiteral("The changes were not saved")).size(), kept ? 1 : 0)
          << texts.join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(w.window->unsavedEdits() != 0, kept);
      asked = 0;
      answer(Box::Cancel);
      w.window->actionNewVorna->trigger();
      EXPECT_EQ(asked, kept ? 1 : 0);
      if (kept) {
        ASSERT_EQ(w.window->doc->dataSets.size(), 1);
        EXPECT_EQ(w.rTimes(), edited);
      } else {
        EXPECT_TRUE(w.window->doc->dataSets.isEmpty());
      }
    }
}

// Save answered, and the save run ends without storing the edits (this job has no recording to
// save for): the question says so and the workspace stays as it was, its work still unsaved.
TEST_F(UnsavedWork, ASaveThatStoresNothingKeepsTheWorkspace) {
  EcgEditWindow w(kBeats);
  w.window->show();
  w.pressAt(10.2);
  w.window->actionInsertAt50->trigger();
  const std::vector<double> edited = w.rTimes();
  QStringList texts;
  QStringList notSavedTitles;
  QVornaUi::setResponder(
      [&](Box::Icon, const QString& title, const QString& text, Box::StandardButtons buttons) {
        texts << text;
        if (text.startsWith(QStringLiteral("The changes were not saved")))
          notSavedTitles << title;
        if (text.startsWith(kQuestion))
          return Box::Save;
        return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
      });
  w.window->actionNewVorna->trigger();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*w.window, 60000));
  ASSERT_EQ(texts.filter(kQuestion).size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(texts.filter(QStringLiteral("The changes were not saved")).size(), 1)
      << texts.join(QStringLiteral(" | ")).toStdString();
  // Titled, as the question before it, with the road that asked.
  EXPECT_EQ(notSavedTitles, QStringList{QStringLiteral("New qvorna workspace")});
  ASSERT_EQ(w.window->doc->dataSets.size(), 1);
  EXPECT_EQ(w.rTimes(), edited);
  EXPECT_NE(w.window->unsavedEdits(), 0);
}

// Every entry that switches the analysis (the Settings menu's Analysis entries and the tool bar
// chooser's) away from an ECG that holds an unsaved beat asks one question, whatever stands in
// the way: the unsaved beat, an analysis still running, a save whose run is still ending. Until
// the workspace has been reset the ECG analysis is the one shown (the menu's check, the tool
// bar's button, the title), and the boxes on the way are titled with it; Cancel leaves it so.
TEST_F(UnsavedWork, EverySwitchEntryAsksOnceAndShowsTheAnalysisThatRuns) {
  using QVornaDataProcessing::QVornaAnalysisThread;
  const auto keys = QVornaMainWindow::actionKeyTable();
  enum class Way { Cancel, RunningDiscardThenCancel, SavedWhileTheRunEnds };
  const struct {
    const char* name;
    Way way;
  } ways[] = {
      {"Cancel", Way::Cancel},
      {"an analysis running, its stop cancelled", Way::RunningDiscardThenCancel},
      {"saved, the save run still ending", Way::SavedWhileTheRunEnds},
  };
  const QString stillRunning = QStringLiteral("An analysis is still running.");
  const QString savedText = QStringLiteral("saved by the run");
  for (int target = QVorna::EDA; target <= QVorna::VIEWWAVELET; ++target)
    for (const bool toolBar : {false, true})
      for (const auto& way : ways) {
        const QVornaMainWindow::ActionKey& row = keys[std::size_t(target)];
        EcgEditWindow w(kBeats);
        QAction* entry = w.window.get()->*(toolBar ? row.twin : row.action);
        SCOPED_TRACE(std::string(toolBar ? "tool bar > " : "Settings > Analysis > ") +
                     entry->iconText().toStdString() + ", " + way.name);
        w.window->show();
        w.pressAt(10.2);
        w.window->actionInsertAt50->trigger();
        const QString title = w.window->windowTitle();
        QVornaAnalysisThread& thread = w.window->analysisThread;
        if (way.way == Way::RunningDiscardThenCancel) {
          thread.work = [](QVornaAnalysisThread& t) { t.runEventLoop(); };
          thread.start();
          ASSERT_TRUE(QTest::qWaitFor([&thread] { return thread.isRunning(); }, 30000));
        } else if (way.way == Way::SavedWhileTheRunEnds) {
          // The save run stores the beat and reports before it has ended: its last messages
          // are still on their way, the second posted once the first is answered.
          thread.work = [&](QVornaAnalysisThread& t) {
            w.window->doc->resultsSaved = true;
            Q_EMIT t.threadFinished();
            for (int k = 0; k < 2; ++k)
              t.postGuiTask(
                  QStringLiteral("SimpleMessage"), [&] { w.window->guiTasks.taskText = savedText; },
                  [] {});
          };
        }
        QStringList questions;
        QStringList workerTitles;
        QVornaUi::setResponder([&](Box::Icon, const QString& boxTitle, const QString& text,
                                   Box::StandardButtons buttons) {
          if (text.startsWith(kQuestion) || text.startsWith(stillRunning)) {
            questions << text.section(QLatin1Char('\n'), 0, 0);
            if (text.startsWith(stillRunning))
              return Box::Cancel;
            return way.way == Way::Cancel                 ? Box::Cancel
                   : way.way == Way::SavedWhileTheRunEnds ? Box::Save
                                                          : Box::Discard;
          }
          if (text == savedText)
            workerTitles << boxTitle;
          return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
        });
        entry->trigger();
        if (way.way == Way::RunningDiscardThenCancel) {
          thread.quit();
          ASSERT_TRUE(thread.wait(10000));
        }
        ASSERT_TRUE(vornaTest::waitUntilIdle(*w.window, 60000));
        EXPECT_EQ(questions.size(), 1) << questions.join(QStringLiteral(" | ")).toStdString();
        const bool switched = way.way == Way::SavedWhileTheRunEnds;
        if (switched) {
          EXPECT_EQ(workerTitles, QStringList(2, QStringLiteral("ECG analysis")));
          EXPECT_TRUE(w.window->doc->dataSets.isEmpty());
        } else {
          ASSERT_EQ(w.window->doc->dataSets.size(), 1);
          EXPECT_NE(w.window->unsavedEdits(), 0);
          EXPECT_EQ(w.window->windowTitle(), title);
        }
        const int shown = switched ? target : int(QVorna::ECG);
        EXPECT_EQ(w.window->currentAnalysisType(), shown);
        EXPECT_EQ(w.window->guiMode, shown);
        for (int a = 0; a <= QVorna::VIEWWAVELET; ++a)
          EXPECT_EQ((w.window.get()->*(keys[std::size_t(a)].action))->isChecked(), a == shown) << a;
        EXPECT_EQ(w.window->analysisTypeToolButton->defaultAction(),
                  w.window.get()->*(keys[std::size_t(shown)].twin));
        thread.work = {};
      }
}

// The road of an ECG across sessions through the window, with its results in a real SQLite file:
// analysed to its R waves and saved, opened again and its editing resumed from the database, one
// missed beat inserted through the view, then New workspace. Cancel keeps the beat; Save whose
// overwrite is declined stores nothing, says so and keeps the workspace; Discard leaves the
// database as it was; in the next session Save stores the beat.
class UnsavedWorkRoad : public testing::Test {
protected:
  void SetUp() override {
    const auto data = vornaTest::testDataDir();
    if (!data)
      GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
    window = vornaTest::mainWindow();
    window->resize(1280, 800);
    // Chosen as a user does, through the menu.
    window->setAnalysisType(QVorna::ECG, true);
    window->setDataFormat(QVorna::ACQ, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CHANNELNAMING_EcgLabels = QStringList{QStringLiteral("EKG - ERS100C")};
    d.ECG_FilterPromptForSettingsStatus = false;
    d.ECG_RPromptForSettingsStatus = false;
    // This recording's R waves vary in height: 30 % of the window's span keeps the smaller ones.
    d.ECG_WHeight = 30.0;
    d.ECG_PQSTPromptForSettingsStatus = false;
    d.RESULTS_StorageType = QStringLiteral("SQL");
    d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    d.RESULTS_Sql_FileInStudyFolderStatus = true;
    d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    recording = study->path() + QStringLiteral("/ABC00712.acq");
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString((*data / "acq/physio-4.1.0.acq").string()), recording));
    previous = QVornaUi::setResponder(
        [this](Box::Icon, const QString& title, const QString& text, Box::StandardButtons buttons) {
          texts << text;
          titles << title;
          if (text.startsWith(kQuestion)) {
            ++asked;
            saveOffered = buttons.testFlag(Box::Save);
            return question;
          }
          if (text.contains(QStringLiteral("Do you wish to resume the editing")))
            return Box::Yes; // Resume
          if (text.contains(QStringLiteral("will be overwritten")))
            return overwrite;
          return buttons.testFlag(Box::Ok) ? Box::Ok : Box::Cancel;
        });
  }
  void TearDown() override {
    if (window && !vornaTest::waitUntilIdle(*window, 60000))
      ADD_FAILURE() << "the analysis thread did not end";
    QVornaUi::setResponder(previous);
    window.reset();
  }
  bool idle() { return vornaTest::waitUntilIdle(*window, 300000); }
  QString log() const { return window->QVLog->logEdit->toPlainText(); }
  // Every row of both ECG tables, in time order, each value as its text.
  std::vector<QStringList> storedRows() const {
    const QString name = QStringLiteral("unsavedWorkRoadReader");
    std::vector<QStringList> rows;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(study->path() + QStringLiteral("/results.sqlite"));
      if (db.open()) {
        for (const char* sql :
             {"SELECT * FROM ecg ORDER BY time_abs, millisecond", "SELECT * FROM ecg_analysis"}) {
          QSqlQuery q(db);
          if (!q.exec(QString::fromLatin1(sql)))
            continue;
          while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
              row << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows.push_back(row);
          }
        }
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
  }
  std::vector<double> rTimes() {
    std::vector<double> out;
    if (window->doc->dataSets.isEmpty())
      return out;
    for (const auto& e : ecg().EventLists.front().Events)
      out.push_back(e.EventTime);
    return out;
  }
  vornaData::vornaDataTrace& ecg() { return *window->doc->dataSets.front()->dataTraces.front(); }
  // The recording opened as File > Open data file does; with stored editing, resumed.
  void open() {
    window->openDataFile(recording, false, true, 23);
    ASSERT_TRUE(idle()) << log().toStdString();
    ASSERT_EQ(window->doc->dataSets.size(), 1);
  }
  // A missed beat in the longest interval, inserted at its middle through the view as its
  // "insert R-Wave at 50%" does after a press there; its time.
  double insertBeat() {
    const std::vector<double> r = rTimes();
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
      if (r[i + 1] - r[i] > r[at + 1] - r[at])
        at = i;
    QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
    view.currentSignalIndex = 0;
    vornaTest::pressViewAt(view, ecg(), r[at] + 0.25 * (r[at + 1] - r[at]));
    view.OnInsertAt50();
    return 0.5 * (r[at] + r[at + 1]);
  }
  // Whether a beat lies at t (within `within` s: a resumed beat comes back on its sample).
  static bool holds(const std::vector<double>& times, double t, double within = 1e-9) {
    return std::any_of(times.begin(), times.end(),
                       [&](double x) { return std::abs(x - t) <= within; });
  }
  // New workspace answered with `answer` (and the overwrite with `overwriteAnswer`).
  void newWorkspace(Box::StandardButton answer, Box::StandardButton overwriteAnswer = Box::Ok) {
    take(*window->actionNewVorna, answer, overwriteAnswer);
  }
  // `action` triggered, its question answered with `answer`.
  void take(QAction& action, Box::StandardButton answer,
            Box::StandardButton overwriteAnswer = Box::Ok) {
    asked = 0;
    texts.clear();
    titles.clear();
    question = answer;
    overwrite = overwriteAnswer;
    action.trigger();
    ASSERT_TRUE(idle()) << log().toStdString();
  }
  // The first session: filtered, its R waves found and saved, the workspace reset with nothing
  // left unsaved; the rows it stored.
  void analyseAndSave(std::vector<QStringList>* stored) {
    ASSERT_NO_FATAL_FAILURE(open());
    window->OnResumeAnalysis();
    ASSERT_TRUE(idle()) << log().toStdString();
    ASSERT_GT(rTimes().size(), 40u) << log().toStdString();
    window->actionSaveData->trigger();
    ASSERT_TRUE(idle()) << log().toStdString();
    *stored = storedRows();
    ASSERT_EQ(stored->size(), rTimes().size() + 1) << log().toStdString();
    newWorkspace(Box::Cancel);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window->doc->dataSets.isEmpty());
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString recording;
  QVornaUi::Responder previous;
  Box::StandardButton question = Box::Cancel;
  Box::StandardButton overwrite = Box::Ok;
  int asked = 0;
  bool saveOffered = false;
  QStringList texts;
  QStringList titles; // of every box, as `texts`
};

TEST_F(UnsavedWorkRoad, AResumedEcgWithAnInsertedBeatIsKeptDiscardedOrStoredAsAnswered) {
  std::vector<QStringList> first;
  ASSERT_NO_FATAL_FAILURE(analyseAndSave(&first));

  // The next session: resumed from the database, one beat inserted.
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(log().contains(QStringLiteral("R-waves loaded from database!")))
      << log().toStdString();
  const std::size_t beats = rTimes().size();
  const double inserted = insertBeat();
  ASSERT_EQ(rTimes().size(), beats + 1);
  ASSERT_TRUE(holds(rTimes(), inserted));

  SCOPED_TRACE("Cancel");
  newWorkspace(Box::Cancel);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(saveOffered);
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_TRUE(holds(rTimes(), inserted));
  EXPECT_EQ(storedRows(), first);

  SCOPED_TRACE("Save, the overwrite declined");
  newWorkspace(Box::Save, Box::Cancel);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(texts.filter(QStringLiteral("The changes were not saved")).size(), 1)
      << texts.join(QStringLiteral(" | ")).toStdString();
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_TRUE(holds(rTimes(), inserted));
  EXPECT_NE(window->unsavedEdits(), 0);
  EXPECT_EQ(storedRows(), first);

  SCOPED_TRACE("Resumed to the save stage, its overwrite declined");
  overwrite = Box::Cancel;
  for (int stage = 0; stage < 4 && !log().contains(QStringLiteral("The stored results are kept."));
       ++stage) {
    window->OnResumeAnalysis();
    ASSERT_TRUE(idle()) << log().toStdString();
  }
  ASSERT_TRUE(log().contains(QStringLiteral("The stored results are kept.")))
      << log().toStdString();
  EXPECT_EQ(storedRows(), first);
  EXPECT_TRUE(holds(rTimes(), inserted));
  EXPECT_NE(window->unsavedEdits(), 0);
  newWorkspace(Box::Cancel);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(window->doc->dataSets.size(), 1);

  SCOPED_TRACE("Discard");
  newWorkspace(Box::Discard);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_EQ(storedRows(), first);

  SCOPED_TRACE("Save");
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(rTimes().size(), beats) << "the discarded beat came back";
  EXPECT_EQ(insertBeat(), inserted);
  newWorkspace(Box::Save);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(texts.filter(QStringLiteral("The changes were not saved")).isEmpty())
      << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_EQ(window->unsavedEdits(), 0);
  const std::vector<QStringList> saved = storedRows();
  ASSERT_EQ(saved.size(), first.size() + 1);
  // The state row as it was: the resume point kept.
  EXPECT_EQ(saved.back(), first.back());
  // The beat comes back in the session after.
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(rTimes().size(), beats + 1);
  EXPECT_TRUE(holds(rTimes(), inserted, 0.003));
}

// The user's road of a switch: the resumed ECG with an inserted beat, Settings > Analysis > EDA.
// Cancel keeps the ECG analysis shown with its beat; Save asks nothing more, stores the beat
// under the ECG analysis's title and then shows EDA over an empty workspace.
TEST_F(UnsavedWorkRoad, ASwitchOfAnalysisAsksOnceAndSavesUnderTheAnalysisThatRuns) {
  std::vector<QStringList> first;
  ASSERT_NO_FATAL_FAILURE(analyseAndSave(&first));
  ASSERT_NO_FATAL_FAILURE(open());
  const double inserted = insertBeat();
  const QString title = window->windowTitle();

  SCOPED_TRACE("Cancel");
  take(*window->actionAnalysisTypeEDA, Box::Cancel);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(texts.size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(window->actionAnalysisTypeECG->isChecked());
  EXPECT_FALSE(window->actionAnalysisTypeEDA->isChecked());
  EXPECT_EQ(window->analysisTypeToolButton->defaultAction(), window->actionAnalysisTypeECGDropDown);
  EXPECT_EQ(window->windowTitle(), title);
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_TRUE(holds(rTimes(), inserted));
  EXPECT_EQ(storedRows(), first);

  SCOPED_TRACE("Save");
  take(*window->actionAnalysisTypeEDA, Box::Save);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(texts.filter(QStringLiteral("still running")).isEmpty())
      << texts.join(QStringLiteral(" | ")).toStdString();
  // The question is the road's; every box of the save run is the ECG analysis's.
  ASSERT_GT(titles.size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(titles.front(), QStringLiteral("Analysis: EDA"));
  EXPECT_EQ(titles.mid(1), QStringList(titles.size() - 1, QStringLiteral("ECG analysis")))
      << titles.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(storedRows().size(), first.size() + 1);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_EQ(window->unsavedEdits(), 0);
  EXPECT_TRUE(window->actionAnalysisTypeEDA->isChecked());
  EXPECT_EQ(window->analysisTypeToolButton->defaultAction(), window->actionAnalysisTypeEDADropDown);
  EXPECT_EQ(window->guiMode, QVorna::EDAMode);
  // The log dock starts afresh; the study's log file keeps what the save logged.
  EXPECT_EQ(log().trimmed(), QString());
  QFile studyLog(study->path() + QStringLiteral("/qvornalog.html"));
  ASSERT_TRUE(studyLog.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(studyLog.readAll())
                  .contains(QStringLiteral("ECG analysis results successfully saved")));
}

} // namespace
