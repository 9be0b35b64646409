// The ECG save stage on SQLite, PostgreSQL and MariaDB: the first save, an overwrite answered Ok
// or Cancel, the batch rule, a channel name with a quote, non-finite values as NULL, a start the
// server cannot store, an insert that fails midway, and the MAT file (read back as scipy reads
// it, and a write that fails).
#include "analysis/ecgbeatparameters.h"
#include "analysis/resultfilepath.h"
#include "formats/biosemiheader.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>

#include <matio.h>

using vornaTest::Backend;
using vornaTest::kNaN;

namespace {

// Names, lengths and values of the MAT file written from beats() as scipy.io.loadmat reads it
// (make_ecg_mat_reference.py).
#include "ecg_mat_loadmat.inc"

constexpr double kInf = std::numeric_limits<double>::infinity();

// Three beats: a measured one, one with an IBI of 0 at 61.25 s, and a last one 25 hours and
// 61.5 s after the start with nothing but its time.
arma::Mat<double> beats() {
  arma::Mat<double> p(3, 17);
  p.fill(kNaN);
  p.row(0) =
      arma::rowvec{1.0,  800.0, 75.0, 0.3,  160.0, 400.0, 447.21359549995793, 1.1, 0.84, 0.96, 1.0,
                   1.03, 1.25,  1.4,  0.01, 0.9,   0.95};
  p(1, 0) = 61.25;
  p(1, 1) = 0.0;
  p(1, 2) = kInf; // 60000 / 0
  p(2, 0) = 90061.5;
  return p;
}

class EcgSave : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    thread.analysisType = QVorna::ECG;
    queue.currentStage = 3;
    prepareSave(QVorna::ECG);
  }
  QString save(const arma::Mat<double>& p) {
    bool stopped = false;
    const QString result = thread.writeEcgRows(p, &stopped);
    EXPECT_FALSE(QSqlDatabase::contains(thread.databaseConnectionName()));
    EXPECT_FALSE(stopped);
    return result;
  }
  void reopen() { ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG)); }
  QString channelName() { return trace().Name.toQString(); }
  int rows(const QString& t) {
    const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(t);
    return count(t, id(key[2]) + QStringLiteral(" = ?"), {channelName()});
  }
  // One column of the channel's `ecg` rows in time order.
  QVariantList ecgColumn(const QString& name) {
    return column(QStringLiteral("SELECT ") + item(name) + QStringLiteral(" FROM ") +
                      table(QStringLiteral("ecg")) + QStringLiteral(" WHERE ") +
                      id(QStringLiteral("sourcechannel_ecg")) + QStringLiteral(" = ? ORDER BY ") +
                      id(QStringLiteral("time_abs")),
                  {channelName()});
  }
};

TEST_P(EcgSave, FirstSaveWritesOneRowPerBeatAndTheStateRow) {
  trace().Inverted = true;
  ASSERT_EQ(save(beats()), QString()) << sqlTexts.join('|').toStdString();
  EXPECT_EQ(tasks, QStringList{"SimpleMessage"});
  EXPECT_TRUE(log().contains(QStringLiteral("ECG analysis results successfully saved to DATABASE "
                                            "(Subject 7, Session 2, Channel ECG)")));
  reopen();
  EXPECT_EQ(rows(QStringLiteral("ecg")), 3);
  EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 1);
  EXPECT_EQ(column(QStringLiteral("SELECT ") + id(QStringLiteral("invert_ecg")) +
                   QStringLiteral(" FROM ") + table(QStringLiteral("ecg_analysis")))
                .value(0)
                .toInt(),
            1);
  EXPECT_EQ(column(QStringLiteral("SELECT ") + id(QStringLiteral("lastsaveresumepoint_ecg")) +
                   QStringLiteral(" FROM ") + table(QStringLiteral("ecg_analysis")))
                .value(0)
                .toInt(),
            3);

  QDateTime start, end;
  QString startText, endText;
  thread.readRecordingDateTime(start, end, startText, endText);
  const QVariantList abs = ecgColumn(QStringLiteral("time_abs"));
  const QVariantList rel = ecgColumn(QStringLiteral("time_rel"));
  const QVariantList ms = ecgColumn(QStringLiteral("millisecond"));
  ASSERT_EQ(abs.size(), 3);
  using QVornaDataProcessing::storedTime;
  EXPECT_EQ(storedTime(abs[0]), start.addSecs(1));
  EXPECT_EQ(storedTime(abs[1]), start.addSecs(61));
  EXPECT_EQ(storedTime(abs[2]), start.addSecs(90061));
  EXPECT_EQ(storedTime(rel[0]), QDateTime(QDate(1970, 1, 2), QTime(0, 0, 1), Qt::UTC));
  EXPECT_EQ(storedTime(rel[1]), QDateTime(QDate(1970, 1, 2), QTime(0, 1, 1), Qt::UTC));
  // The time of day wraps after 24 hours.
  EXPECT_EQ(storedTime(rel[2]), QDateTime(QDate(1970, 1, 2), QTime(1, 1, 1), Qt::UTC));
  EXPECT_DOUBLE_EQ(ms[1].toDouble(), 250.0);
  EXPECT_DOUBLE_EQ(ms[2].toDouble(), 500.0);

  // Values in column order; NaN and the infinite rate of an IBI of 0 are NULL.
  const QStringList names = QVornaDataProcessing::ecgBeatParameterNames();
  for (int c = 1; c < names.size(); ++c) {
    const QVariantList v = ecgColumn(names[c]);
    ASSERT_EQ(v.size(), 3) << names[c].toStdString();
    EXPECT_NEAR(v[0].toDouble(), beats()(0, c), 1e-9) << names[c].toStdString();
    EXPECT_EQ(v[1].isNull(), c != 1) << names[c].toStdString();
    EXPECT_TRUE(v[2].isNull()) << names[c].toStdString();
  }
  EXPECT_EQ(ecgColumn(QStringLiteral("ECG_IBI"))[1].toDouble(), 0.0);
}

TEST_P(EcgSave, OverwriteAskedOutsideBatchRunsAndRuledByTheBatchOption) {
  ASSERT_EQ(save(beats()), QString());
  const arma::Mat<double> two = beats().rows(0, 1);
  const struct {
    bool batch;
    int answer;
    uint8_t overwrite;
    bool asked, replaced;
  } cases[] = {{false, QMessageBox::Cancel, 0, true, false},
               {false, QMessageBox::Ok, 0, true, true},
               {true, QMessageBox::Ok, 0, false, false},
               {true, QMessageBox::Cancel, 1, false, true}};
  for (const auto& c : cases) {
    // Back to the three rows of the first save.
    queue.batchRunning = true;
    thread.batchOptions.overwriteResults = 1;
    ASSERT_EQ(save(beats()), QString());
    queue.batchRunning = c.batch;
    thread.batchOptions.overwriteResults = c.overwrite;
    overwriteAnswer = c.answer;
    tasks.clear();
    EXPECT_EQ(save(two), c.replaced ? QString() : QStringLiteral("overwrite canceled."));
    EXPECT_EQ(tasks.contains(QStringLiteral("AskOverWritePreviousData")), c.asked);
    reopen();
    EXPECT_EQ(rows(QStringLiteral("ecg")), c.replaced ? 2 : 3) << c.batch << c.answer;
    EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 1);
    thread.closeConnection();
  }
}

TEST_P(EcgSave, TheDocumentsResultsSavedFlagFollowsTheSave) {
  const struct {
    const char* name;
    int answer;
    const char* driver;
    QString result;
    bool saved;
  } cases[] = {
      {"first save", QMessageBox::Ok, nullptr, QString(), true},
      {"overwrite refused", QMessageBox::Cancel, nullptr, "overwrite canceled.", false},
      {"overwritten", QMessageBox::Ok, nullptr, QString(), true},
      {"no connection", QMessageBox::Ok, "QNOSUCH", "error while connecting to database.", false}};
  for (const auto& c : cases) {
    doc.resultsSaved = !c.saved;
    overwriteAnswer = c.answer;
    if (c.driver)
      thread.studyDefinition.RESULTS_Sql_Driver = QString::fromLatin1(c.driver);
    EXPECT_EQ(save(beats()), c.result) << c.name;
    EXPECT_EQ(doc.resultsSaved, c.saved) << c.name;
  }
}

TEST_P(EcgSave, ChannelsKeepTheirRowsAndAQuoteTravelsAsAValue) {
  ASSERT_EQ(save(beats()), QString());
  addRecording(QStringLiteral("EC'G"), 400.0, 60.0);
  ASSERT_EQ(save(beats().rows(0, 0)), QString());
  ASSERT_EQ(save(beats().rows(0, 1)), QString()); // found and replaced
  reopen();
  EXPECT_EQ(rows(QStringLiteral("ecg")), 2);
  EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 1);
  EXPECT_EQ(count(QStringLiteral("ecg")), 5);
}

TEST_P(EcgSave, ResumedSessionReloadsTheRowsSkipsDetectionAndRestoresTheInversion) {
  arma::Mat<double> p(3, 17);
  p.fill(kNaN);
  p.col(0) = arma::vec{1.0, 1.8, 2.5};
  p.col(1) = arma::vec{800.0, 700.0, kNaN};
  trace().Inverted = true;
  ASSERT_EQ(save(p), QString());

  // The next session: the same recording, read afresh and resumed.
  addRecording(QStringLiteral("ECG"), 400.0, 60.0);
  const arma::vec read = trace().Data;
  resumeChoice = 0;
  bool resumed = false;
  ASSERT_EQ(thread.prepareDatabaseSession(&resumed, 0), QString());
  ASSERT_TRUE(resumed);
  EXPECT_TRUE(trace().Inverted);
  EXPECT_TRUE(arma::approx_equal(trace().Data, arma::vec(-read), "absdiff", 0.0));
  ASSERT_EQ(trace().EventLists.size(), 1u);
  EXPECT_EQ(trace().EventLists.front().Events.size(), 3u);

  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = false;
  bool stopped = false;
  tasks.clear();
  ASSERT_EQ(thread.runEcgAnalysis(&stopped, 0, 0), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("R-waves already loaded from database - skipping "
                                            "detection.")));
  EXPECT_FALSE(tasks.contains(QStringLiteral("ECG_ConfigureRWaveDetection")));
  EXPECT_EQ(doc.dataSets.front()->dataTraces.size(), 2u);
  EXPECT_TRUE(trace().Inverted);
}

TEST_P(EcgSave, SqliteKeepsTheTimeStampTextsOfTheDateTimes) {
  if (server())
    GTEST_SKIP() << "the stored text is SQLite's";
  // A start half a minute before a new year: rows before, across and a day past midnight.
  vornaData::vornaDataSet& ds = *doc.dataSets.front();
  ds.fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  ds.biosemiHeader = new vornaFileTypes::vornaBiosemiHeader();
  vornaData::vornaDateTime stamp;
  stamp.year = 2021;
  stamp.month = 12;
  stamp.day = 31;
  stamp.hour = 23;
  stamp.minute = 59;
  stamp.second = 30;
  ds.biosemiHeader->startDateTime = stamp;
  const std::vector<double> times{0.0, 29.999, 30.0, 3599.25, 86399.5, 86400.0, 90061.5};
  arma::Mat<double> p(times.size(), 17);
  p.fill(kNaN);
  p.col(0) = arma::vec(times);
  ASSERT_EQ(save(p), QString());

  // What the driver stores for the date-times the rows stand for.
  QDateTime start, end;
  QString startText, endText;
  thread.readRecordingDateTime(start, end, startText, endText);
  ASSERT_EQ(start, QDateTime(QDate(2021, 12, 31), QTime(23, 59, 30), Qt::UTC));
  reopen();
  const QVariantList abs = ecgColumn(QStringLiteral("time_abs"));
  const QVariantList rel = ecgColumn(QStringLiteral("time_rel"));
  ASSERT_EQ(abs.size(), static_cast<qsizetype>(times.size()));
  for (std::size_t i = 0; i < times.size(); ++i) {
    const auto seconds = static_cast<qint64>(std::floor(times[i]));
    EXPECT_EQ(abs[i].toString().toStdString(),
              start.addSecs(seconds).toString(Qt::ISODateWithMs).toStdString())
        << times[i];
    EXPECT_EQ(rel[i].toString().toStdString(), QDateTime(QDate(1970, 1, 2), QTime(0, 0))
                                                   .addSecs(seconds % 86400)
                                                   .toString(Qt::ISODateWithMs)
                                                   .toStdString())
        << times[i];
  }
  EXPECT_EQ(abs[2].toString().toStdString(), "2022-01-01T00:00:00.000Z");
  EXPECT_EQ(rel[6].toString().toStdString(), "1970-01-02T01:01:01.000");
}

TEST_P(EcgSave, AStampTheServerCannotStoreFailsTheSaveAndIsNeverStoredAsZero) {
  // Recording starts an EDF header may give; MariaDB's timestamp holds 1970 to 2038 only, the
  // others hold both.
  vornaData::vornaDataSet& ds = *doc.dataSets.front();
  ds.fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  ds.biosemiHeader = new vornaFileTypes::vornaBiosemiHeader();
  for (const int year : {1950, 2100}) {
    SCOPED_TRACE(year);
    vornaData::vornaDateTime stamp;
    stamp.year = year;
    stamp.month = 6;
    stamp.day = 1;
    stamp.hour = 12;
    ds.biosemiHeader->startDateTime = stamp;
    QDateTime start, end;
    QString startText, endText;
    thread.readRecordingDateTime(start, end, startText, endText);
    ASSERT_EQ(start, QDateTime(QDate(year, 6, 1), QTime(12, 0), Qt::UTC));
    sqlTexts.clear();
    const QString result = save(beats());
    reopen();
    if (GetParam() == Backend::MariaDb) {
      // Reported as the save's failure, with the statement; the transaction keeps nothing.
      EXPECT_TRUE(result.contains(QLatin1String("time_abs"))) << result.toStdString();
      ASSERT_EQ(sqlTexts.size(), 1);
      // The reply names the statement and carries the server's error, which the box shows.
      EXPECT_TRUE(
          result.startsWith(QLatin1String("the results were not saved: the statement INSERT INTO")))
          << result.toStdString();
      EXPECT_TRUE(sqlTexts.front().contains(result.section(QStringLiteral(" failed: "), -1)));
      EXPECT_TRUE(sqlTexts.front().contains(QLatin1String("INSERT INTO")));
      EXPECT_EQ(rows(QStringLiteral("ecg")), 0);
      EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 0);
    } else {
      EXPECT_EQ(result, QString()) << sqlTexts.join('|').toStdString();
      const QVariantList abs = ecgColumn(QStringLiteral("time_abs"));
      ASSERT_EQ(abs.size(), 3);
      EXPECT_EQ(QVornaDataProcessing::storedTime(abs[0]), start.addSecs(1));
      EXPECT_EQ(QVornaDataProcessing::storedTime(abs[2]), start.addSecs(90061));
    }
    thread.closeConnection();
  }
}

// A section read from later in the recording: the beat times count from the section's start,
// time_abs is the beat's time in the recording and time_rel its time in the section; the
// milliseconds carry no rounding noise (61.39 s is 390 ms, not 390.000000000001).
TEST_P(EcgSave, ASectionLaterInTheRecordingKeepsTheRecordingTimeInTimeAbs) {
  struct Row {
    qint64 abs, rel;
    double ms;
  };
  const struct {
    double windowStart;
    qint64 end;
    std::vector<Row> rows;
  } cases[] = {{kNaN, 60, {{0, 0, 390.0}, {61, 61, 390.0}, {90061, 3661, 500.0}}},
               {12.0, 72, {{12, 0, 390.0}, {73, 61, 390.0}, {90073, 3661, 500.0}}},
               // One millisecond column for both stamps: time_rel counts from second 12.
               {12.5, 72, {{12, 0, 890.0}, {73, 61, 890.0}, {90074, 3662, 0.0}}}};
  arma::Mat<double> p(3, 17);
  p.fill(kNaN);
  p.col(0) = arma::vec{0.39, 61.39, 90061.5};
  queue.batchRunning = true;
  thread.batchOptions.overwriteResults = 1;
  const QDateTime day2(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowStart);
    thread.selection.startSeconds = c.windowStart;
    QDateTime start, end;
    QString startText, endText;
    thread.readRecordingDateTime(start, end, startText, endText);
    // The section's rows lie between the recording's start and the section's end.
    EXPECT_EQ(start.secsTo(end), c.end);
    ASSERT_EQ(save(p), QString()) << sqlTexts.join('|').toStdString();
    reopen();
    const QVariantList abs = ecgColumn(QStringLiteral("time_abs"));
    const QVariantList rel = ecgColumn(QStringLiteral("time_rel"));
    const QVariantList ms = ecgColumn(QStringLiteral("millisecond"));
    ASSERT_EQ(abs.size(), 3);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const auto at = static_cast<qsizetype>(i);
      EXPECT_EQ(QVornaDataProcessing::storedTime(abs[at]), start.addSecs(c.rows[i].abs)) << i;
      EXPECT_EQ(QVornaDataProcessing::storedTime(rel[at]), day2.addSecs(c.rows[i].rel)) << i;
      EXPECT_EQ(ms[at].toDouble(), c.rows[i].ms) << i;
    }
    thread.closeConnection();
  }
}

TEST_P(EcgSave, BeatRowsWithoutTheirStateRowAreReplacedNotJoined) {
  // Beat rows whose state row was deleted (the results dialogs delete a table's rows of a
  // session): a save asks as for a stored analysis, and its rows replace them.
  ASSERT_EQ(save(beats()), QString());
  reopen();
  ASSERT_EQ(run(QStringLiteral("DELETE FROM ") + table(QStringLiteral("ecg_analysis")) +
                QLatin1Char(';')),
            QString());
  thread.closeConnection();
  for (const int answer :
       {static_cast<int>(QMessageBox::Cancel), static_cast<int>(QMessageBox::Ok)}) {
    SCOPED_TRACE(answer);
    answerOverwrite(answer);
    const bool agreed = answer == QMessageBox::Ok;
    EXPECT_EQ(save(beats().rows(0, 1)), agreed ? QString() : QStringLiteral("overwrite canceled."));
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    reopen();
    EXPECT_EQ(rows(QStringLiteral("ecg")), agreed ? 2 : 3);
    EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), agreed ? 1 : 0);
    thread.closeConnection();
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, EcgSave,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

class EcgSaveFailure : public EcgSave {};

TEST_P(EcgSaveFailure, AnInsertFailingMidwayKeepsTheOldRows) {
  ASSERT_EQ(save(beats()), QString());
  reopen();
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER refuse_ibi BEFORE INSERT ON ecg WHEN "
                               "NEW.ECG_IBI = 999 BEGIN SELECT RAISE(ABORT, 'row refused'); END;")),
            QString());
  thread.closeConnection();
  arma::Mat<double> next = beats();
  next(1, 1) = 999.0;
  const QString result = save(next);
  EXPECT_TRUE(result.contains(QStringLiteral("row refused"))) << result.toStdString();
  // The reply names the statement that failed.
  EXPECT_TRUE(result.startsWith(QStringLiteral("the results were not saved: the statement INSERT")))
      << result.toStdString();
  EXPECT_EQ(sqlTexts.size(), 1);
  EXPECT_EQ(log().count(QStringLiteral("successfully saved")), 1); // the first save only
  // A save whose transaction did not commit leaves the results unsaved.
  EXPECT_FALSE(doc.resultsSaved);
  reopen();
  EXPECT_EQ(rows(QStringLiteral("ecg")), 3);
  EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 1);
  EXPECT_EQ(ecgColumn(QStringLiteral("ECG_IBI"))[0].toDouble(), 800.0);
}

TEST_P(EcgSaveFailure, AConstraintOrATableDroppedMidwayLeavesTheResultsUnsaved) {
  ASSERT_EQ(save(beats()), QString());
  // A constraint refusing the state row: the last statement before the commit.
  reopen();
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER refuse_state BEFORE INSERT ON ecg_analysis BEGIN "
                               "SELECT RAISE(ABORT, 'state refused'); END;")),
            QString());
  thread.closeConnection();
  doc.resultsSaved = true;
  QString result = save(beats());
  EXPECT_TRUE(result.startsWith(QStringLiteral("the results were not saved: the statement INSERT")))
      << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("state refused"))) << result.toStdString();
  EXPECT_FALSE(doc.resultsSaved);
  reopen();
  EXPECT_EQ(rows(QStringLiteral("ecg_analysis")), 1) << "the first save's state row stays";
  ASSERT_EQ(run(QStringLiteral("DROP TRIGGER refuse_state;")), QString());
  thread.closeConnection();

  // The beat table goes while the overwrite question is open, through the save's connection:
  // its DELETE fails.
  onTask = [&](const QString& task) {
    if (task != QLatin1String("AskOverWritePreviousData"))
      return;
    channel.taskAnswer = QMessageBox::Ok;
    QSqlQuery drop(QSqlDatabase::database(thread.databaseConnectionName(), false));
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE ecg;")))
        << drop.lastError().text().toStdString();
  };
  doc.resultsSaved = true;
  result = save(beats());
  EXPECT_TRUE(result.startsWith(QStringLiteral("the results were not saved: the statement DELETE")))
      << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("no such table"))) << result.toStdString();
  EXPECT_FALSE(doc.resultsSaved);
}

TEST_P(EcgSaveFailure, MatFileHoldsTheSeventeenVectorsAndAFailedWriteFailsTheStage) {
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  const arma::Mat<double> p = beats();
  doc.resultsSaved = false;
  ASSERT_EQ(thread.writeEcgMatFile(p), QString());
  EXPECT_TRUE(doc.resultsSaved);
  const QString path = QVornaDataProcessing::resultMatPath(folder, QStringLiteral("ecg"),
                                                           QStringLiteral("ECG"), 7, 2);
  ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
  if (const char* keep = std::getenv("VORNA_ECG_MAT_COPY"))
    QFile::copy(path, QString::fromLocal8Bit(keep));

  // What scipy read from this file: the names in order, one row each, the values with NaN.
  const QStringList names = QVornaDataProcessing::ecgBeatParameterNames();
  ASSERT_EQ(std::size(kLoadmatNames), 17u);
  for (int c = 0; c < 17; ++c) {
    EXPECT_EQ(QString::fromLatin1(kLoadmatNames[c]), names[c]);
    for (arma::uword r = 0; r < 3; ++r) {
      const double want = kLoadmatValues[c][r];
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(p(r, c))) << c << "," << r;
      else
        EXPECT_EQ(p(r, c), want) << c << "," << r;
    }
  }
  // And this build's file holds the same (read with matio).
  mat_t* mat = Mat_Open(path.toLocal8Bit().constData(), MAT_ACC_RDONLY);
  ASSERT_NE(mat, nullptr);
  for (int c = 0; c < 17; ++c) {
    matvar_t* v = Mat_VarRead(mat, kLoadmatNames[c]);
    ASSERT_NE(v, nullptr) << kLoadmatNames[c];
    ASSERT_EQ(v->rank, 2);
    EXPECT_EQ(v->dims[0] * v->dims[1], 3u);
    const auto* d = static_cast<const double*>(v->data);
    for (int r = 0; r < 3; ++r)
      EXPECT_TRUE(d[r] == p(r, c) || (std::isnan(d[r]) && std::isnan(p(r, c))));
    Mat_VarFree(v);
  }
  Mat_Close(mat);

  // A folder where the file should be: the stage fails with the path.
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkpath(path));
  const QString failed = thread.writeEcgMatFile(p);
  EXPECT_TRUE(failed.contains(path)) << failed.toStdString();
  EXPECT_FALSE(doc.resultsSaved);
}

// A trigger is the plainest way to make one INSERT fail; the MAT file needs no server.
INSTANTIATE_TEST_SUITE_P(Drivers, EcgSaveFailure, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

} // namespace
