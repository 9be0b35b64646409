// The ECG's last stage as a user meets it through the main window's menus, on a generated ECG
// at the analysis rate: after the P/Q/S/T stage the log, the status line and the Resume button
// say that resuming saves the results; an R wave moved by hand lands on its sample, the P/Q/S/T
// stage leaves it there and the save stores it there; and when the last stage's save fails (a
// refused statement on SQLite, a server gone on PostgreSQL and MariaDB), Save retried afterwards
// stores the state the last stage stores.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "ecgdocument.h"
#include "edffixture.h"
#include "logreaction.h"
#include "menuopening.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "resultsservers.h"
#include "roadresults.h"
#include "syntheticecg.h"
#include "taskresponder.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using QVornaMainWindow::QVornaMain;
using vornaTest::Backend;

constexpr int kLastStageRate = 400; // Hz, the recording's and the analysis'

class EcgLastStage : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    QVornaData::QVornaDef def;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    def.ECG_AnalysisSampleRate = kLastStageRate;
    def.ECG_FilterPromptForSettingsStatus = false;
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = false;
    def.ECG_FilterStopBandStatus = def.ECG_FilterPassBandStatus = false;
    def.ECG_RPromptForSettingsStatus = false;
    def.ECG_PQSTPromptForSettingsStatus = false;
    road = std::make_unique<vornaTest::MenuRoad>(&QVornaMain::actionAnalysisTypeECG,
                                                 &QVornaMain::actiOnDataFormatBDF, def);
    reader.studyFolder = road->path();
    reader.studyDefinition = def;
    ecg = vornaTest::makeSyntheticEcg(vornaTest::regularBeats(800.0, 30.0, kLastStageRate));
    recording = fs::path(road->path().toStdString()) / "ABC00712.edf";
    vornaTest::writeBytes(
        recording,
        edfFixture::image(edfFixture::oneSignal(
            "ECG", arma::conv_to<std::vector<double>>::from(ecg.samples), kLastStageRate, 5.0)));
  }
  void TearDown() override {
    vornaTest::RoadResults::close(reader);
    road.reset();
  }

  // The study's results go where `reader` points now.
  void takeReadersDatabase() {
    road->window->doc->studyDefinition = reader.studyDefinition;
    ASSERT_TRUE(road->saveStudy());
  }
  // The recording opened, its R waves found and its beats marked: the P/Q/S/T stage has ended.
  void analyseToTheLastStage(int movedBeat = -1, double movedTo = 0.0) {
    ASSERT_TRUE(road->open(recording)) << road->log().toStdString();
    ASSERT_EQ(road->resumeToTheEnd(1), 1);
    ASSERT_FALSE(road->failed()) << road->log().toStdString();
    ASSERT_EQ(rTimes().size(), ecg.rPeak.size()) << road->log().toStdString();
    if (movedBeat >= 0) {
      ASSERT_NO_FATAL_FAILURE(dragRWave(movedBeat, movedTo));
    }
    ASSERT_EQ(road->resumeToTheEnd(1), 1);
    ASSERT_FALSE(road->failed()) << road->log().toStdString();
  }
  std::vector<double> rTimes() {
    std::vector<double> out;
    QMutexLocker lock(&road->window->doc->documentMutex);
    const vornaData::vornaDataSet* ds = road->window->doc->dataSets.value(0, nullptr);
    if (!ds || ds->dataTraces.empty() || ds->dataTraces.front()->EventLists.empty())
      return out;
    for (const auto& e : ds->dataTraces.front()->EventLists.front().Events)
      out.push_back(e.EventTime);
    return out;
  }
  // R wave `beat` let go at `to` s in the graphics view, as the release of its marker drops it.
  void dragRWave(int beat, double to) {
    QVornaMainWindow::QVornaGraphicsView& view = *road->window->graphicsView;
    QVornaMainWindow::QVornaDoc& doc = *road->window->doc;
    doc.graphicsScales->tMin = to - 1.0;
    doc.graphicsScales->tMax = to + 1.0;
    view.updateVisibleRange(true);
    ASSERT_FALSE(view.axesList.empty());
    QVornaPlot::QVornaGraphicsAxes& axes = *view.axesList.front();
    int slot = 0;
    while (slot < 200 && axes.visibleEvent(0, slot) >= 0 && axes.visibleEvent(0, slot) != beat)
      ++slot;
    ASSERT_EQ(axes.visibleEvent(0, slot), beat);
    axes.commitEventDrag(slot, (to - rTimes()[std::size_t(beat)]) / doc.graphicsScales->timePerUnit,
                         0, 0.0);
  }
  std::string lastLogLine() const {
    return road->log().trimmed().section(QLatin1Char('\n'), -1).toStdString();
  }
  QVariantList stored(const QString& table, const QString& column, const QStringList& order) {
    return results.values(reader, QVorna::ECG, table, column, 7, 12, order);
  }
  QVariantList storedBeats(const QString& column) {
    return stored(QStringLiteral("ecg"), column,
                  {QStringLiteral("time_abs"), QStringLiteral("millisecond")});
  }
  int storedResumePoint() {
    const QVariantList v =
        stored(QStringLiteral("ecg_analysis"), QStringLiteral("lastsaveresumepoint_ecg"),
               {QStringLiteral("lastsaveresumepoint_ecg")});
    return v.size() == 1 && !v.front().isNull() ? v.front().toInt() : -1;
  }

  std::unique_ptr<vornaTest::MenuRoad> road;
  QVornaDataProcessing::QVornaAnalysisThread reader; // reads the stored rows, never runs
  GuiTaskChannel readerChannel;
  vornaTest::TaskResponder readerTasks{reader, readerChannel};
  vornaTest::RoadResults results;
  vornaTest::SyntheticEcg ecg;
  fs::path recording;
};

// Resume after the P/Q/S/T stage is said to save, and it saves: the state of a completed
// analysis, and a beat moved by hand at the sample it was shown on.
TEST_P(EcgLastStage, ResumeAfterTheMarksIsNamedAsTheSaveAndStoresAMovedBeatWhereItWasShown) {
  if (const std::string why = results.use(GetParam(), reader); !why.empty())
    GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(takeReadersDatabase());
  // Beat 5 let go between two samples; it lands on the nearer one (the 0.787679 s of a drag
  // would be 0.7875 s).
  const double to = ecg.rPeak[5] + 0.0123456;
  const double landed = std::round(to * kLastStageRate) / kLastStageRate;
  ASSERT_NE(landed, to);
  ASSERT_NO_FATAL_FAILURE(analyseToTheLastStage(5, to));
  EXPECT_EQ(rTimes()[5], landed) << "the P/Q/S/T stage moved the beat, or the drag left it off "
                                    "its sample";

  QMainWindow& w = *road->window;
  EXPECT_EQ(lastLogLine(), "done. Press RESUME ANALYSIS to compute the beat parameters and save "
                           "the results to the results database (the last stage).");
  ASSERT_TRUE(road->window->actionResumeAnalysis->isEnabled());
  EXPECT_EQ(road->window->actionResumeAnalysis->toolTip().toStdString(),
            "Resume analysis: compute the beat parameters and save the results (the last stage)");
  EXPECT_TRUE(w.statusBar()->currentMessage().startsWith(
      QStringLiteral("The P/Q/S/T stage has ended: press \"Resume analysis\"")))
      << w.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("save the results")))
      << w.statusBar()->currentMessage().toStdString();

  EXPECT_EQ(road->resumeToTheEnd(), 1);
  ASSERT_FALSE(road->failed()) << road->log().toStdString();
  EXPECT_TRUE(road->log().contains(QStringLiteral("successfully saved")))
      << road->log().toStdString();
  EXPECT_EQ(lastLogLine(), "done.");
  EXPECT_FALSE(road->window->actionResumeAnalysis->isEnabled());
  EXPECT_EQ(road->window->actionResumeAnalysis->toolTip().toStdString(), "Resume analysis");
  EXPECT_TRUE(w.statusBar()->currentMessage().startsWith(QStringLiteral("The analysis has ended")))
      << w.statusBar()->currentMessage().toStdString();

  EXPECT_EQ(storedResumePoint(), 3);
  const QVariantList r = storedBeats(QStringLiteral("ECG_RMAXTIME"));
  const QVariantList ms = storedBeats(QStringLiteral("millisecond"));
  ASSERT_EQ(r.size(), static_cast<qsizetype>(ecg.rPeak.size()));
  ASSERT_EQ(ms.size(), r.size());
  EXPECT_DOUBLE_EQ(r[5].toDouble(), landed);
  EXPECT_NEAR(ms[5].toDouble(), (landed - std::floor(landed)) * 1000.0, 1e-6);
}

// The last stage's save fails; once the database is back, Save stores what that stage stores:
// the state of a completed analysis, which a later session starts anew from.
TEST_P(EcgLastStage, ASaveRetriedAfterTheLastStageFailedStoresWhatTheLastStageStores) {
  std::unique_ptr<vornaTest::OwnResultsServer> server;
  QVornaData::QVornaDef& def = reader.studyDefinition;
  if (GetParam() == Backend::Sqlite) {
    ASSERT_EQ(results.use(Backend::Sqlite, reader), std::string());
  } else {
    QString port, password;
    if (!vornaTest::serverLoginFromEnvironment(GetParam(), port, password))
      GTEST_SKIP() << "no database server: these tests run through scripts/db-servers.sh, which "
                      "starts PostgreSQL and MariaDB";
    // A server of this test's own, which it can stop in the middle of the save.
    server = std::make_unique<vornaTest::OwnResultsServer>(GetParam());
    ASSERT_EQ(server->error(), QString()) << server->scriptOutput().toStdString();
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = vornaTest::backendDriver(GetParam());
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = server->port();
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = server->password();
    def.RESULTS_Sql_DataBaseName = QStringLiteral("laststage");
    // The first connection makes the database and asks for a restart, as a user's first run.
    EXPECT_FALSE(reader.initResultsDatabase(QVorna::VIEWRESULTS));
    vornaTest::RoadResults::close(reader);
  }
  ASSERT_NO_FATAL_FAILURE(takeReadersDatabase());
  ASSERT_NO_FATAL_FAILURE(analyseToTheLastStage());

  // The save of the last stage fails when its state row goes out.
  const QString sqlite = road->path() + QStringLiteral("/results.sqlite");
  const auto onSqlite = [&](const QString& sql) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "laststage-sqlite");
      db.setDatabaseName(sqlite);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("laststage-sqlite"));
  };
  bool halted = false, haltedOk = false;
  {
    std::unique_ptr<vornaTest::LogReaction> halt;
    if (server) {
      halt = std::make_unique<vornaTest::LogReaction>([&](const QString& line) {
        if (!halted && line.contains(QLatin1String("INSERT INTO")) &&
            line.contains(QLatin1String("ecg_analysis"))) {
          halted = true;
          haltedOk = server->halt();
        }
      });
    } else {
      ASSERT_NO_FATAL_FAILURE(onSqlite(
          QStringLiteral("CREATE TRIGGER refuse_state BEFORE INSERT ON ecg_analysis BEGIN SELECT "
                         "RAISE(ABORT, 'state refused'); END;")));
    }
    EXPECT_EQ(road->resumeToTheEnd(1), 1);
  }
  if (server) {
    ASSERT_TRUE(halted) << "the save never reached its state row: " << road->log().toStdString();
    ASSERT_TRUE(haltedOk) << server->scriptOutput().toStdString();
    ASSERT_TRUE(server->resume()) << server->scriptOutput().toStdString();
  } else {
    ASSERT_NO_FATAL_FAILURE(onSqlite(QStringLiteral("DROP TRIGGER refuse_state;")));
  }
  ASSERT_TRUE(road->failed()) << road->log().toStdString();
  EXPECT_FALSE(road->log().contains(QStringLiteral("successfully saved")));
  EXPECT_EQ(storedResumePoint(), -1) << "the failed save stored its state";
  ASSERT_TRUE(road->window->actionSaveData->isEnabled());

  // Save on the tool bar.
  road->window->actionSaveData->trigger();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*road->window, 120000));
  const QString retried = road->log().section(QStringLiteral("saving/updating edited data"), -1);
  EXPECT_TRUE(retried.contains(QStringLiteral("successfully saved"))) << retried.toStdString();
  EXPECT_EQ(storedResumePoint(), 3) << retried.toStdString();
  EXPECT_EQ(storedBeats(QStringLiteral("ECG_RMAXTIME")).size(),
            static_cast<qsizetype>(ecg.rPeak.size()));
  // The analysis has ended as with the last stage: nothing to resume, no word of resuming.
  EXPECT_EQ(lastLogLine(), "done.") << retried.toStdString();
  EXPECT_FALSE(road->window->actionResumeAnalysis->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Drivers, EcgLastStage,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace
