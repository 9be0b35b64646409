// The startle save stage on SQLite, PostgreSQL and MariaDB: the first save into both tables with
// the normalised amplitudes and NULL for what a verdict left unmeasured, the overwrite question
// (asked in batch runs too), earlier analysis rows of other times, an insert that fails midway,
// a commit that fails, and a synthetic EMG run from stage 0 to its rows.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/startlescore.h"
#include "resultsdbfixture.h"
#include "startlefixture.h"
#include "syntheticemg.h"
#include "vornatest.h"

#include <QtWidgets/QMessageBox>

#include <cmath>

using QVornaDataProcessing::StartleScore;
using vornaTest::Backend;
using vornaTest::kNaN;
namespace ref = vornaTest::startle;

namespace {

enum class Verdict { Automatic, Accepted, Zero, Invalid };

// One scored trial: onset (s), baseline and peak levels, peak and onset latencies after the
// onset (ms), the scorer's verdict and the trial's condition number.
struct Trial {
  double onset, baseline, peak, peakMs, onsetMs;
  Verdict verdict;
  int condition;
};

// Amplitudes 1 and 3, a zero and an invalid verdict: the all-trials reference has mean 2 and
// sample standard deviation sqrt(2).
const std::vector<Trial> kTrials = {{12.3456, 0.5, 1.5, 61.0, 35.0, Verdict::Automatic, 1},
                                    {20.0, 1.0, 4.0, 70.0, 42.0, Verdict::Accepted, 3},
                                    {30.5, 0.25, 0.0, kNaN, kNaN, Verdict::Zero, 3},
                                    {41.0, 0.75, kNaN, kNaN, kNaN, Verdict::Invalid, 1}};

class StartleSave : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    thread.analysisType = QVorna::STARTLE;
    thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("startle");
    queue.currentStage = 1;
    prepareSave(QVorna::STARTLE);
    scored(kTrials);
  }

  // The recording after stage 0 with `trials` scored on trace 4, as the user left them.
  void scored(const std::vector<Trial>& trials) {
    addRecording(QStringLiteral("EMG1"), 1000.0, 60.0);
    std::vector<double> onsets;
    std::vector<int> conditions;
    QMutexLocker lock(&doc.documentMutex);
    vornaData::vornaDataSet& ds = *doc.dataSets.front();
    for (int i = 0; i < 4; ++i)
      ds.dataTraces.push_back(new vornaData::vornaDataTrace(*ds.dataTraces.front()));
    auto& scores = ds.dataTraces[4]->StartleTrials;
    for (const Trial& t : trials) {
      vornaData::vornaStartleTrial s;
      const auto set = [&](StartleScore f, double v) {
        QVornaDataProcessing::setStartleValue(s, f, v);
      };
      set(StartleScore::StartleOnset, t.onset);
      set(StartleScore::BaselineWindowStart, t.onset - 0.05);
      set(StartleScore::BaselineWindowEnd, t.onset);
      set(StartleScore::ResponseWindowStart, t.onset + 0.02);
      set(StartleScore::ResponseWindowEnd, t.onset + 0.17);
      set(StartleScore::BaselineAmplitude, t.baseline);
      set(StartleScore::ResponseThresholdLevel, t.baseline + 0.1);
      set(StartleScore::OnsetDetectionThresholdLevel, t.baseline + 0.2);
      set(StartleScore::ResponseLatency, t.onset + t.peakMs / 1000.0);
      set(StartleScore::ResponseAmplitude, t.peak);
      set(StartleScore::OnsetLatency, t.onset + t.onsetMs / 1000.0);
      QVornaDataProcessing::setStartleFlag(s, StartleScore::IsScored, true);
      QVornaDataProcessing::setStartleFlag(s, StartleScore::IsEdited,
                                           t.verdict != Verdict::Automatic);
      QVornaDataProcessing::setStartleFlag(s, StartleScore::IsZero, t.verdict == Verdict::Zero);
      QVornaDataProcessing::setStartleFlag(s, StartleScore::IsInvalid,
                                           t.verdict == Verdict::Invalid);
      scores.push_back(s);
      onsets.push_back(t.onset);
      conditions.push_back(t.condition);
    }
    lock.unlock();
    ref::putTrials(doc, "startle", onsets, conditions);
  }

  QString save() {
    bool stopped = false;
    const QString result = thread.runStartleAnalysis(&stopped, 1, 0);
    EXPECT_FALSE(stopped);
    return result;
  }
  void reopen() {
    if (!thread.database) {
      ASSERT_TRUE(thread.initResultsDatabase(QVorna::STARTLE));
    }
  }
  // One column of a table's rows of channel EMG1, in trial order.
  QVariantList values(const QString& tableName, const QString& name) {
    reopen();
    const QString channelColumn = QVornaDataProcessing::ResultsStatement::keyColumns(tableName)[2];
    return column(QStringLiteral("SELECT ") + item(name) + QStringLiteral(" FROM ") +
                      table(tableName) + QStringLiteral(" WHERE ") + id(channelColumn) +
                      QStringLiteral(" = ? ORDER BY ") + id(QStringLiteral("STARTLE_TRIALINDEX")),
                  {QStringLiteral("EMG1")});
  }
  // The doubles of a column, NULL as NaN.
  std::vector<double> doubles(const QString& tableName, const QString& name) {
    std::vector<double> out;
    for (const QVariant& v : values(tableName, name))
      out.push_back(v.isNull() ? kNaN : v.toDouble());
    return out;
  }
  std::vector<bool> bools(const QString& tableName, const QString& name) {
    std::vector<bool> out;
    for (const QVariant& v : values(tableName, name))
      out.push_back(v.toBool());
    return out;
  }
  int rows(const QString& tableName) {
    return static_cast<int>(values(tableName, "STARTLE_TRIALINDEX").size());
  }
};

TEST_P(StartleSave, FirstSaveWritesOneRowPerTrialInBothTables) {
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();
  EXPECT_EQ(tasks, (QStringList{"InitWaitCursor", "SimpleMessage", "EndWaitCursor"}));
  const vornaTest::Tolerance tol = vornaTest::absTol(1e-9);
  const QString s = QStringLiteral("startle");
  const QString a = QStringLiteral("startle_analysis");

  EXPECT_TRUE(vornaTest::allClose(doubles(s, "STARTLE_AMPLITUDE"),
                                  std::vector<double>{1.0, 3.0, 0.0, kNaN}, tol));
  const double r = 1.0 / std::sqrt(2.0);
  EXPECT_TRUE(vornaTest::allClose(doubles(s, "STARTLE_AMPLITUDE_NORM"),
                                  std::vector<double>{-r, r, -2.0 * r, kNaN}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(s, "STARTLE_LATENCY"),
                                  std::vector<double>{61.0, 70.0, kNaN, kNaN}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(s, "STARTLE_ONSETLATENCY"),
                                  std::vector<double>{35.0, 42.0, kNaN, kNaN}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(s, "STARTLE_BASELINEAMPLITUDE"),
                                  std::vector<double>{0.5, 1.0, 0.25, 0.75}, tol));
  EXPECT_TRUE(
      vornaTest::allClose(doubles(s, "STARTLE_CONDITION"), std::vector<double>{1, 3, 3, 1}, tol));
  EXPECT_EQ(bools(s, "STARTLE_ISEDITED"), (std::vector<bool>{false, true, true, true}));
  // 12.3456 s: 12 whole seconds after the start and 345.6 ms.
  const QVariantList abs = values(s, "time_abs");
  const QVariantList rel = values(s, "time_rel");
  ASSERT_EQ(abs.size(), 4);
  QDateTime start, end;
  QString startText, endText;
  thread.readRecordingDateTime(start, end, startText, endText);
  EXPECT_EQ(QVornaDataProcessing::storedTime(abs[0]), start.addSecs(12));
  EXPECT_EQ(QVornaDataProcessing::storedTime(rel[0]),
            QDateTime(QDate(1970, 1, 2), QTime(0, 0, 12), Qt::UTC));
  EXPECT_NEAR(doubles(s, "millisecond")[0], 345.6, 1e-6);

  EXPECT_TRUE(vornaTest::allClose(doubles(a, "STARTLE_STARTLEONSET"),
                                  std::vector<double>{12.3456, 20.0, 30.5, 41.0}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(a, "STARTLE_RESPONSEWINDOWEND"),
                                  std::vector<double>{12.5156, 20.17, 30.67, 41.17}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(a, "STARTLE_RESPONSELATENCY"),
                                  std::vector<double>{12.4066, 20.07, kNaN, kNaN}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(a, "STARTLE_RESPONSEAMPLITUDE"),
                                  std::vector<double>{1.5, 4.0, 0.0, kNaN}, tol));
  EXPECT_TRUE(vornaTest::allClose(doubles(a, "STARTLE_ONSETDETECTIONTHRESHOLDLEVEL"),
                                  std::vector<double>{0.7, 1.2, 0.45, 0.95}, tol));
  EXPECT_EQ(bools(a, "STARTLE_ISZERO"), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(bools(a, "STARTLE_ISINVALID"), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(bools(a, "STARTLE_ISINVALIDONSET"), (std::vector<bool>(4, false)));
  EXPECT_EQ(bools(a, "STARTLE_ISEDITED"), (std::vector<bool>{false, true, true, true}));

  // The document keeps the amplitudes the rows were made from.
  EXPECT_EQ(QVornaDataProcessing::startleValue(trace(4).StartleTrials[1], StartleScore::Amplitude),
            3.0);
}

// Latencies are differences of two times in seconds (20.07 - 20 is 0.07000000000000028): the
// milliseconds stored are the ones the scorer meant, 70 and not 70.00000000000028, and so is the
// onset's millisecond.
TEST_P(StartleSave, LatenciesAndMillisecondsAreStoredWithoutRoundingNoise) {
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();
  const QString s = QStringLiteral("startle");
  const std::vector<double> peak = doubles(s, "STARTLE_LATENCY");
  const std::vector<double> onset = doubles(s, "STARTLE_ONSETLATENCY");
  ASSERT_EQ(peak.size(), 4u);
  ASSERT_EQ(onset.size(), 4u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE((kTrials[i].onset + kTrials[i].peakMs / 1000.0 - kTrials[i].onset) * 1000.0,
              kTrials[i].peakMs)
        << "the fixture no longer shows the noise";
    EXPECT_EQ(peak[i], kTrials[i].peakMs);
    EXPECT_EQ(onset[i], kTrials[i].onsetMs);
  }
  EXPECT_TRUE(std::isnan(peak[2]) && std::isnan(onset[3]));
  EXPECT_EQ(doubles(s, "millisecond")[0], 345.6);
}

TEST_P(StartleSave, NormalizationOffStoresNullNormalizedAmplitudesOnly) {
  thread.studyDefinition.STARTLE_NormalizeStatus = false;
  queue.batchRunning = true;
  ASSERT_EQ(save(), QString());
  EXPECT_TRUE(tasks.isEmpty());
  EXPECT_TRUE(log().contains(QStringLiteral("Startle results successfully saved in database.")));
  for (const double v : doubles(QStringLiteral("startle"), "STARTLE_AMPLITUDE_NORM"))
    EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(doubles(QStringLiteral("startle"), "STARTLE_AMPLITUDE")[1], 3.0);
}

TEST_P(StartleSave, OverwriteIsAskedInBatchRunsTooAndCancelKeepsTheRows) {
  ASSERT_EQ(save(), QString());
  const struct {
    bool batch;
    int answer;
    bool replaced;
  } cases[] = {{false, QMessageBox::Cancel, false},
               {true, QMessageBox::Cancel, false},
               {false, QMessageBox::Ok, true},
               {true, QMessageBox::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.batch) + " " + std::to_string(c.answer));
    queue.batchRunning = c.batch;
    overwriteAnswer = c.answer;
    std::vector<Trial> three(kTrials.begin(), kTrials.begin() + 3);
    three[0].baseline = 0.0; // marks the replacement
    scored(three);
    tasks.clear();
    // Only the rows stored count as saved, whatever an earlier save left.
    doc.resultsSaved = true;
    EXPECT_EQ(save(), c.replaced ? QString() : QStringLiteral("overwrite canceled."));
    EXPECT_EQ(doc.resultsSaved, c.replaced);
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    // A refusal releases the connection and leaves the cursor to the run loop.
    EXPECT_EQ(tasks.contains(QStringLiteral("EndWaitCursor")), c.replaced && !c.batch);
    if (!c.replaced) {
      EXPECT_FALSE(QSqlDatabase::contains(thread.databaseConnectionName()));
    }
    EXPECT_EQ(rows(QStringLiteral("startle")), c.replaced ? 3 : 4);
    EXPECT_EQ(rows(QStringLiteral("startle_analysis")), c.replaced ? 3 : 4);
    if (c.replaced) {
      scored(kTrials);
      queue.batchRunning = true;
      ASSERT_EQ(save(), QString()); // back to four rows
    }
    thread.closeConnection();
  }
}

TEST_P(StartleSave, AnOverwriteTakesTheKeysRowsOfEveryTime) {
  reopen();
  // A trial stamped a year after the recording (earlier versions took the start from the file's
  // modification time, which a copy changes) is the recording's all the same: the save asks and
  // replaces it with its analysis row, whose key the new first trial shares, and the analysis
  // row of a trial the new scores lack.
  ASSERT_EQ(insertRow(QStringLiteral("startle"), 3.2e7, QStringLiteral("EMG1"),
                      {{QStringLiteral("STARTLE_TRIALINDEX"), 0}}),
            QString());
  for (const int trial : {0, 9})
    ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("startle_analysis")) +
                      " (" + id("subject_startle_analysis") + ", " +
                      id("session_startle_analysis") + ", " + id("sourcechannel_startle_analysis") +
                      ", " + id("STARTLE_TRIALINDEX") + ") VALUES (?, ?, ?, ?);",
                  {7, 2, QStringLiteral("EMG1"), trial}),
              QString());
  thread.closeConnection();
  ASSERT_EQ(save(), QString());
  EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(rows(QStringLiteral("startle_analysis")), 4);
  EXPECT_EQ(rows(QStringLiteral("startle")), 4);
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
}

TEST_P(StartleSave, ASaveOfEditedScoresStoresThemAsEditingUnderWay) {
  // Saved while the scores are still edited (the job stands at stage 0): stored as they are,
  // without conditioning the EMG again.
  thread.saveEdited = true;
  const std::size_t traces = doc.dataSets.front()->dataTraces.size();
  bool stopped = false;
  ASSERT_EQ(thread.runStartleAnalysis(&stopped, 0, 0), QString());
  EXPECT_EQ(doc.dataSets.front()->dataTraces.size(), traces);
  EXPECT_EQ(doubles(QStringLiteral("startle_analysis"), QStringLiteral("STARTLE_COMPLETE")),
            std::vector<double>(4, 0.0));
  thread.closeConnection();
  // The save stage ends the analysis: its rows are completed results.
  thread.saveEdited = false;
  ASSERT_EQ(save(), QString());
  EXPECT_EQ(doubles(QStringLiteral("startle_analysis"), QStringLiteral("STARTLE_COMPLETE")),
            std::vector<double>(4, 1.0));
}

TEST_P(StartleSave, FewerScoresThanTrialsIsRefusedBeforeTheDatabase) {
  {
    QMutexLocker lock(&doc.documentMutex);
    trace(4).StartleTrials.pop_back();
  }
  const QString result = save();
  EXPECT_TRUE(result.contains(QStringLiteral("4 trials but only 3 are scored")))
      << result.toStdString();
  EXPECT_EQ(rows(QStringLiteral("startle")), 0);
}

TEST_P(StartleSave, ASyntheticEmgRunsFromStageZeroToItsRows) {
  vornaTest::SyntheticEmgOptions o;
  o.seconds = 30.0;
  o.onsets = {3.0, 9.0, 15.0, 21.0, 27.0};
  o.burstsMv = {0.6, 0.0, 1.0, 0.4, 0.8};
  ref::putEmg(doc, vornaTest::makeSyntheticEmg(o), o.sampleRate);
  ref::putTrials(doc, "startle", o.onsets, {1, 2, 1, 2, 1});
  ref::storeFilters(thread.studyDefinition);
  bool stopped = false;
  ASSERT_EQ(thread.runStartleAnalysis(&stopped, 0, 0), QString());
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();

  const std::vector<double> amplitude = doubles(QStringLiteral("startle"), "STARTLE_AMPLITUDE");
  const std::vector<double> latency = doubles(QStringLiteral("startle"), "STARTLE_LATENCY");
  const std::vector<double> norm = doubles(QStringLiteral("startle"), "STARTLE_AMPLITUDE_NORM");
  ASSERT_EQ(amplitude.size(), 5u);
  ASSERT_EQ(rows(QStringLiteral("startle_analysis")), 5);
  for (const std::size_t i : {0u, 2u, 3u, 4u}) {
    SCOPED_TRACE(i);
    EXPECT_GT(latency[i], 1000.0 * o.latencyS);
    EXPECT_LT(latency[i], 1000.0 * (o.latencyS + o.durationS));
    EXPECT_GT(amplitude[i], 10.0 * amplitude[1]);
  }
  // Normalised amplitudes keep the order of the burst sizes.
  EXPECT_GT(norm[2], norm[4]);
  EXPECT_GT(norm[4], norm[0]);
  EXPECT_GT(norm[0], norm[3]);
  EXPECT_GT(norm[3], norm[1]);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StartleSave,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

class StartleSaveFailure : public StartleSave {};

TEST_P(StartleSaveFailure, AnInsertFailingMidwayKeepsTheEarlierRows) {
  ASSERT_EQ(save(), QString());
  reopen();
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER refuse_trial BEFORE INSERT ON startle_analysis "
                               "WHEN NEW.STARTLE_TRIALINDEX = 2 BEGIN SELECT RAISE(ABORT, "
                               "'row refused'); END;")),
            QString());
  thread.closeConnection();
  std::vector<Trial> changed = kTrials;
  changed[0].baseline = 0.0;
  scored(changed);
  tasks.clear();
  const QString result = save();
  EXPECT_TRUE(result.contains(QStringLiteral("row refused"))) << result.toStdString();
  EXPECT_EQ(sqlTexts.size(), 1);
  EXPECT_EQ(tasks.count(QStringLiteral("EndWaitCursor")), 1);
  EXPECT_FALSE(tasks.contains(QStringLiteral("SimpleMessage")));
  // The deletions went back with the failed rows.
  EXPECT_EQ(rows(QStringLiteral("startle")), 4);
  EXPECT_EQ(rows(QStringLiteral("startle_analysis")), 4);
  EXPECT_EQ(doubles(QStringLiteral("startle"), "STARTLE_BASELINEAMPLITUDE")[0], 0.5);
}

TEST_P(StartleSaveFailure, AFailedCommitFailsTheStageAndKeepsNoRow) {
  // Foreign keys checked at the commit, and a subject that was never registered.
  reopen();
  for (const QString& t : {QStringLiteral("startle"), QStringLiteral("startle_analysis")}) {
    const QVariantList sql =
        column(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {t});
    ASSERT_EQ(sql.size(), 1);
    QString create = sql[0].toString();
    create.replace(QStringLiteral("ON UPDATE RESTRICT"),
                   QStringLiteral("ON UPDATE RESTRICT DEFERRABLE INITIALLY DEFERRED"));
    ASSERT_EQ(run(QStringLiteral("DROP TABLE ") + t), QString());
    ASSERT_EQ(run(create), QString());
  }
  thread.closeConnection();
  {
    QMutexLocker lock(&doc.documentMutex);
    doc.dataSets.front()->subjectNumber = 8;
  }
  const QString result = save();
  EXPECT_TRUE(result.contains(QStringLiteral("FOREIGN KEY"))) << result.toStdString();
  EXPECT_FALSE(tasks.contains(QStringLiteral("SimpleMessage")));
  EXPECT_EQ(tasks.count(QStringLiteral("EndWaitCursor")), 1);
  EXPECT_EQ(sqlTexts.size(), 1);
  reopen();
  EXPECT_EQ(count(QStringLiteral("startle")), 0);
  EXPECT_EQ(count(QStringLiteral("startle_analysis")), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StartleSaveFailure, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

} // namespace
