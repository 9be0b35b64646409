// The calculator's results-database source on SQLite, PostgreSQL and MariaDB: the sessions, the
// marker segments, the rows per session, the interval values against numpy and the long table
// against the committed golden file; and, without a database, the steps on the rows.
#include "brokentimingfiles.h"
#include "calculatorrun.h"
#include "resultsvaluesdb.h"
#include "study/qvornadef.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtSql/QSqlDatabase>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatordatabasetest {

using QVornaDataProcessing::QVornaCalculatorThread;
using vornaTest::Backend;
using vornaTest::CalculatorRun;

// One reference file serves both sides of a test: its data lines fill the database in SetUp(), and
// its "expect" lines are what expectedValues() compares the export with. Changing a data line
// therefore asks for new "expect" values too.
const QString kReference = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/dbexport_reference.txt");

using ValueKey = std::tuple<int, int, int, std::string, std::string>;

// Every expected value is there and equal to `tolerance` of its size (NaN to NaN).
void expectSameValues(const std::map<ValueKey, double>& got,
                      const std::map<ValueKey, double>& expected, double tolerance) {
  // The loop below walks the expected keys only, so a surplus value in `got` would go unnoticed
  // without this count. A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (const auto& [key, value] : expected) {
    const auto it = got.find(key);
    // Has to be an ASSERT: the lines below dereference `it`, which must not be the end iterator.
    ASSERT_NE(it, got.end()) << std::get<3>(key) << " " << std::get<4>(key);
    // NaN compares unequal to everything, itself included, so EXPECT_NEAR could not pass for it.
    // For numbers the tolerance is relative above 1 and absolute below: with 1e-9 an expected 800
    // may differ by 8e-7, an expected 0.25 by 1e-9.
    if (std::isnan(value))
      EXPECT_TRUE(std::isnan(it->second)) << std::get<3>(key) << " " << std::get<4>(key);
    else
      EXPECT_NEAR(it->second, value, tolerance * std::max(1.0, std::abs(value)))
          << std::get<0>(key) << "/" << std::get<2>(key) << " " << std::get<3>(key) << " "
          << std::get<4>(key);
  }
}

// Reads the lines of the form "expect subject session segment parameter statistic value",
// separated by single spaces. The first five fields after the word become the key, with segments
// counted from 1, and the sixth becomes the value. A file that cannot be opened fails the test and
// gives an empty map.
std::map<ValueKey, double> expectedValues() {
  std::map<ValueKey, double> out;
  QFile file(kReference);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  while (!file.atEnd()) {
    const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
    // Lines of another kind are passed over by their first word. An "expect" line must have all
    // seven fields, because f[1] to f[6] are taken without a check of the length.
    if (f.value(0) == QLatin1String("expect"))
      out[{f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toStdString(), f[5].toStdString()}] =
          f[6].toDouble();
  }
  return out;
}

// Of the interval statistics only the average, so that a table holds one value per interval.
void keepOnlyTheAverage(QVornaData::QVornaDef& d) {
  // The average and the RMSSD are not in this list and stay as they are. SetUp() has switched the
  // first on and the second off through setStatistics(), so a table made after SetUp() and this
  // call holds "avg" alone.
  for (bool QVornaData::QVornaDef::*flag : {&QVornaData::QVornaDef::CALCULATE_IntervalsValueMedian,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueSum,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueCount,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueMaximum,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueMinimum,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueStd,
                                            &QVornaData::QVornaDef::CALCULATE_IntervalsValueFirst})
    d.*flag = false;
}

// Fixture run once per backend. `values` creates, fills and alters the test's database, `run`
// holds the job and the thread under test. Tests with one run use `run` itself; tests with several
// cases copy run.settings() into a fresh CalculatorRun per case, so that log lines, errors and
// records of one case do not reach the next. The job's study folder is not part of the settings
// and has to be set on each such copy.
class CalculatorDatabase : public testing::TestWithParam<Backend> {
protected:
  // Leaves a job that reads all registered sessions from the database, takes its intervals from
  // the marker rows tagged "cond", and writes no file until a test names one.
  void SetUp() override {
    vornaTest::application();
    // A backend that cannot be set up here, such as a server that is not running, skips the test
    // with the reason instead of failing it.
    if (!values.create(GetParam()))
      GTEST_SKIP() << values.error.toStdString();
    // load() returns its error text, empty on success. referenceFile() is virtual and SetUp() runs
    // after construction, so a derived fixture's override is the one called.
    ASSERT_EQ(values.load(referenceFile()), QString());
    // The fixture's connection does not stay open while the thread works over its own. Tests that
    // change rows open `values.db` again and close it before their run.
    values.close();
    QVornaData::QVornaDef& d = run.settings();
    const QVornaData::QVornaDef& r = values.def;
    // Only the fields that say where the database is are copied. The rest of `values.def` would
    // overwrite the settings the CalculatorRun came with.
    d.filePath = r.filePath;
    d.RESULTS_Sql_Driver = r.RESULTS_Sql_Driver;
    d.RESULTS_Sql_FileInStudyFolderStatus = r.RESULTS_Sql_FileInStudyFolderStatus;
    d.RESULTS_Sql_AbsoluteFilePathStatus = r.RESULTS_Sql_AbsoluteFilePathStatus;
    d.RESULTS_Sql_FileInStudyFolder = r.RESULTS_Sql_FileInStudyFolder;
    d.RESULTS_Sql_ServerAdress = r.RESULTS_Sql_ServerAdress;
    d.RESULTS_Sql_ServerPort = r.RESULTS_Sql_ServerPort;
    d.RESULTS_Sql_UserName = r.RESULTS_Sql_UserName;
    d.RESULTS_Sql_PassWord = r.RESULTS_Sql_PassWord;
    d.RESULTS_Sql_DataBaseName = r.RESULTS_Sql_DataBaseName;
    // A file database lies in this folder, and so do the tests' output and timing files.
    run.job.studyFolder = values.folder;
    // The data come from the results database and not from ERPERF, and the sessions are those
    // registered there. Tests on batch files turn the session switch off again.
    d.CALCULATE_DataInDatabaseDataInDataBase = true;
    d.CALCULATE_DataInERPERF = false;
    d.CALCULATE_DataInDatabaseSessionsInDatabase = true;
    d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_IntervalsSourceTimingFiles = false;
    d.CALCULATE_IntervalsSourceDatabase = true;
    // The tag names which marker rows count as segments. Session 9/2 has marker rows, but none of
    // this tag, so it gives no interval values unless a test inserts some.
    d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cond");
    d.CALCULATE_CalcCalibration = false;
    d.CALCULATE_CalcDerivative = false;
    d.CALCULATE_CalcBaseline = false;
    // Two ECG measurements and one EDA measurement. Many expected counts in the tests rest on this
    // choice, for instance 24 beats times 2 measurements giving 48 rows.
    selectOnly({&QVornaData::QVornaDef::CALCULATE_DataInValuesEcgIBI_Status,
                &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgHR_Status,
                &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaSCL_EF_Status});
    // A part is exported when its own switch is on; the measurement flags chosen above say what it
    // exports. Both levels have to be set.
    d.CALCULATE_DataInValuesEcgStatus = true;
    d.CALCULATE_DataInValuesEdaStatus = true;
    d.CALCULATE_DataInValuesStartleStatus = false;
    d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG1");
    d.CALCULATE_DataInEdaSourceChannel = QStringLiteral("EDA1");
    // Eight of the nine statistics setStatistics() knows; "rmssd" is left out and thereby switched
    // off.
    setStatistics({"avg", "median", "sum", "count", "max", "min", "std", "first"});
  }

  // The rows the database is filled with ("session", "row", "analysis", "marker" lines).
  virtual QString referenceFile() { return kReference; }

  // Clears the ECG and EDA measurement flags listed here, then sets the chosen ones, so the
  // outcome does not depend on earlier calls. An empty list leaves none of them set. The startle
  // flags are not touched, and a test that exports startle values sets them itself.
  void selectOnly(std::initializer_list<bool QVornaData::QVornaDef::*> chosen) {
    QVornaData::QVornaDef& d = run.settings();
    for (bool QVornaData::QVornaDef::*flag :
         {&QVornaData::QVornaDef::CALCULATE_DataInValuesEcgIBI_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgHR_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTWA_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgPQ_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQT_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQTC_BAZETT_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgRWA_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgPONSETTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQONSETTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgRMAXTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgSMINTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTMAXTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTOFFTIME_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgBASELEVEL_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaSCL_R_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaSCL_E_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaSCL_EF_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaTON_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaPHAS_Status})
      d.*flag = false;
    // Must follow the clearing loop, which would otherwise wipe the choice.
    for (bool QVornaData::QVornaDef::*flag : chosen)
      d.*flag = true;
  }
  // Switches on the named statistics and off every other one in the table. The names are those the
  // export writes in its statistic column. A name the table does not have is passed over without
  // an error.
  void setStatistics(std::initializer_list<const char*> names) {
    QVornaData::QVornaDef& d = run.settings();
    const std::pair<const char*, bool QVornaData::QVornaDef::*> all[] = {
        {"avg", &QVornaData::QVornaDef::CALCULATE_IntervalsValueAverage},
        {"median", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMedian},
        {"sum", &QVornaData::QVornaDef::CALCULATE_IntervalsValueSum},
        {"count", &QVornaData::QVornaDef::CALCULATE_IntervalsValueCount},
        {"max", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMaximum},
        {"min", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMinimum},
        {"std", &QVornaData::QVornaDef::CALCULATE_IntervalsValueStd},
        {"rmssd", &QVornaData::QVornaDef::CALCULATE_IntervalsValueRmssd},
        {"first", &QVornaData::QVornaDef::CALCULATE_IntervalsValueFirst}};
    for (const auto& [name, flag] : all) {
      // Cleared first and set again if named, so a statistic from an earlier call does not linger:
      // after {"avg", "count"} the other seven are off.
      d.*flag = false;
      for (const char* n : names)
        if (std::string(n) == name)
          d.*flag = true;
    }
  }

  // Runs the export without intervals into a text file: its lines under the header.
  void exportEverySample(QStringList* lines) {
    // The lines come back through a pointer because the ASSERT macros need a function returning
    // void. A failed one ends just this function, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    QVornaData::QVornaDef& d = run.settings();
    // Without intervals the export writes one line per sample and measurement, a table with other
    // columns than the interval table.
    d.CALCULATE_CalcIntervals = false;
    const QString out = values.folder + QStringLiteral("samples.txt");
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    run.run();
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QLatin1Char('|')).toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    *lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    // The file ends with a line break, so splitting "a\nb\n" gives "a", "b" and an empty string.
    // The empty piece is checked, which proves the last line was ended, and dropped.
    ASSERT_EQ(lines->takeLast(), QString());
    ASSERT_FALSE(lines->isEmpty());
    // Seven columns. The tests that take fields by index rely on this order: the time is field 3,
    // the signal name field 5.
    EXPECT_EQ(lines->takeFirst(),
              QStringLiteral("Subject\tSession\tSampleNr\tTime\tSourceChannel\tSignalName\tData"));
  }

  // Runs the thread's own steps on the test's thread; the connection goes with the call.
  template <class F> void withOpenThread(F body) {
    // Lets a test call single steps, such as readMarkerTable(), without a whole run. The job has
    // to be handed over before the database is opened, since the settings say which one to open. A
    // failed ASSERT inside `body` returns from `body` alone, so the clean-up below still happens.
    run.thread.setCalculation(run.job);
    ASSERT_TRUE(run.thread.openResultsDatabase()) << run.thread.databaseOpenError.toStdString();
    body(run.thread);
    // The thread's handle goes first: Qt requires that no QSqlDatabase object of a connection is
    // left when the connection is removed.
    run.thread.database.reset();
    // The connection's name is a fixed one, so a connection left registered would still be there
    // for the next test in this process.
    QSqlDatabase::removeDatabase(QVornaCalculatorThread::databaseConnectionName());
  }

  // Declared before `run` and therefore destroyed after it, so the thread is gone before the
  // database it read.
  vornaTest::ResultsValuesDb values;
  CalculatorRun run;
};

// Checks the records in the thread's memory after a run, not a file. subjects, sessions,
// sessionFiles, the records of each part and timingSets run in parallel: index 0 is session 7/1,
// index 1 is 9/2 and index 2 is 12/3.
TEST_P(CalculatorDatabase, IntervalValuesEqualNumpyInRecordOrder) {
  run.run();
  ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QLatin1Char('|')).toStdString();
  QVornaCalculatorThread& t = run.thread;
  ASSERT_EQ(t.sessionFiles, QStringList({"s007.bdf", "x.bdf", "abc01203.edf"}));
  // ASSERT, because the lines below index these lists up to 2.
  ASSERT_EQ(t.ecgRecords.size(), 3);
  ASSERT_EQ(t.edaRecords.size(), 3);
  ASSERT_EQ(t.timingSets.size(), 3);
  // A session without rows still has its record, empty.
  EXPECT_EQ(t.ecgRecords[1].subject, 9);
  EXPECT_EQ(t.ecgRecords[1].session, 2);
  EXPECT_TRUE(t.ecgRecords[1].sourceChannel.isEmpty());
  EXPECT_EQ(t.ecgRecords[1].time.n_elem, 0u);
  EXPECT_EQ(t.ecgRecords[1].ibi.n_elem, 0u);
  EXPECT_EQ(t.ecgRecords[2].sourceChannel, QStringLiteral("ECG1"));
  // The analysis parameters come from the eda_analysis table, not from the sample rows. Session
  // 9/2 therefore has its time constant and fit type although it has no samples.
  EXPECT_DOUBLE_EQ(t.edaRecords[1].tau1, 0.75);
  EXPECT_EQ(t.edaRecords[1].fitType, QStringLiteral("lin"));
  // NULL is no value.
  EXPECT_TRUE(std::isnan(t.ecgRecords[2].ibi[5]));

  const std::map<ValueKey, double> expected = expectedValues();
  std::map<ValueKey, double> got;
  for (qsizetype i = 0; i < t.timingSets.size(); ++i) {
    // find() instead of operator[], which would add an empty "cond" entry to a session that has
    // none.
    const auto found = t.timingSets[i].conditions.find("cond");
    if (found == t.timingSets[i].conditions.end())
      continue;
    // Segments count from 1 in the reference file, hence j + 1. text1 carries the parameter and
    // text3 the statistic, the same order as in the key of expectedValues().
    for (std::size_t j = 0; j < found->second.size(); ++j)
      for (const vornaData::vornaIntervalValue* v : found->second[j].values)
        got[{t.subjects[i].toInt(), t.sessions[i].toInt(), static_cast<int>(j + 1), v->text1,
             v->text3}] = v->value;
  }
  // Compared as doubles in memory, which allows a far tighter tolerance than the text files with
  // their six significant digits.
  expectSameValues(got, expected, 1e-9);

  // Within an interval: statistics outermost, ECG before EDA, labels as the table names them.
  const auto& first = t.timingSets[0].conditions.at("cond")[0].values;
  QStringList order;
  // Six labels are two statistics times three measurements, just enough to show that the statistic
  // is the outer loop and the measurement the inner one.
  for (std::size_t k = 0; k < 6; ++k)
    order << QString::fromStdString(first[k]->text3 + ":" + first[k]->text1);
  EXPECT_EQ(order, QStringList({"avg:ECG_IBI", "avg:ECG_HR", "avg:EDA_SCL_EF", "median:ECG_IBI",
                                "median:ECG_HR", "median:EDA_SCL_EF"}));
}

// The golden file covers ECG with two statistics. The EDA part and the other statistics are
// switched off to match it, and the whole text is compared, header included.
TEST_P(CalculatorDatabase, LongTableEqualsGoldenFile) {
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_DataInValuesEdaStatus = false;
  setStatistics({"avg", "count"});
  const QString out = values.folder + QStringLiteral("values.txt");
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = out;
  run.run();
  ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QLatin1Char('|')).toStdString();
  QFile written(out);
  QFile golden(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/dbexport_golden.txt"));
  // Both files are opened without the Text flag, so line ends are compared as they are stored and
  // not translated on Windows.
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), QString::fromUtf8(golden.readAll()));
}

// Calls the reading steps directly: the marker table for three sessions, then the session list
// made from batch file names.
TEST_P(CalculatorDatabase, MarkerSegmentsAndBatchSessions) {
  values.db.open();
  QVornaDataProcessing::setUpResultsSession(values.db);
  // Times with quarter seconds are exact in binary. The duration expected below is derived from
  // them: 12.5 - 10.25 = 2.25.
  ASSERT_EQ(values.insertMarker(7, 1, QStringLiteral("late"), 10.25, 12.5, 4), QString());
  values.close();
  // Subject and session are read from the digits of the file name: "abc01203" gives subject 12,
  // session 3. "xy" has no digits and gives 0 and 0.
  run.job.batchFiles = {QStringLiteral("/data/abc01203.edf"), QStringLiteral("/data/xy.edf")};
  withOpenThread([this](QVornaCalculatorThread& t) {
    bool found = false;
    const vornaFileTypes::vornaTimingSet set = t.readMarkerTable(&found, "7", "1");
    EXPECT_TRUE(found);
    const auto& late = set.conditions.at("late");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_DOUBLE_EQ(late[0].start, 10.25);
    EXPECT_DOUBLE_EQ(late[0].end, 12.5);
    EXPECT_DOUBLE_EQ(late[0].duration, 2.25);
    EXPECT_EQ(late[0].conditionCode, 4);
    // A NULL condition reads as 0; a quote in a tag is only a character.
    EXPECT_EQ(set.conditions.at("base")[0].conditionCode, 0);
    EXPECT_EQ(t.readMarkerTable(&found, "9", "2").conditions.count("it's"), 1u);
    // No rows exist for session 5/5. `found` is still true from the call above, so this also shows
    // that the step resets the flag and does not merely leave it alone.
    t.readMarkerTable(&found, "5", "5");
    EXPECT_FALSE(found);

    // From here the sessions come from the batch list. The step returns the subjects and fills in
    // the session numbers and files, all in the order of the list.
    run.settings().CALCULATE_DataInDatabaseSessionsInDatabase = false;
    QStringList numbers, files;
    EXPECT_EQ(t.readRegisteredSessions(&numbers, &files), QStringList({"12", "0"}));
    EXPECT_EQ(numbers, QStringList({"3", "0"}));
    EXPECT_EQ(files, t.job->batchFiles);
  });
}

// A statement on the EDA analyses that fails is a fault of the database: the job ends with it.
TEST_P(CalculatorDatabase, FailingEdaAnalysisStatementEndsTheJobWithItsStatement) {
  // Without the table every statement on the EDA analyses fails, whatever the session. That is
  // another matter than a table in which one session has no row, which skips that session and lets
  // the job go on.
  values.db.open();
  QVornaDataProcessing::setUpResultsSession(values.db);
  ASSERT_EQ(values.run(QStringLiteral("DROP TABLE ") +
                       values.names().table(QStringLiteral("eda_analysis")) + QLatin1Char(';')),
            QString());
  values.close();
  run.run();
  // Exactly one error: the job stops at the first failing statement and does not report it again
  // per session.
  ASSERT_EQ(run.errors.size(), 1);
  EXPECT_TRUE(
      run.errors[0].startsWith(QStringLiteral("Failed to retrieve eda_analysis data:SELECT ")))
      << run.errors[0].toStdString();
  // A blank line parts the statement from the text after it, so that the two can be told apart in
  // the message.
  EXPECT_TRUE(run.errors[0].contains(QStringLiteral("\n\n")));
}

// Runs on the two servers. A refused login must end the job with one message that also leads the
// user to the settings page.
TEST_P(CalculatorDatabase, ALoginWithoutThePasswordSaysWhereToEnterIt) {
  if (GetParam() == Backend::Sqlite)
    GTEST_SKIP() << "a file database needs no login";
  // A later session: the study names its user, but no password was kept for it.
  run.settings().RESULTS_Sql_PassWord = QStringLiteral("INVALID");
  // "INVALID" is the text the settings hold for a value that is not set, so the job goes ahead
  // without a password.
  run.run();
  ASSERT_EQ(run.errors.size(), 1);
  EXPECT_TRUE(
      run.errors[0].startsWith(QStringLiteral("The results database could not be opened: ")))
      << run.errors[0].toStdString();
  EXPECT_TRUE(run.errors[0].contains(QStringLiteral("Settings > Configure study > RESULTS")))
      << run.errors[0].toStdString();
  EXPECT_FALSE(run.milestones().contains(QStringLiteral("textFileWritten")));
}

// Two EDA rows (`column` 5 at 1.25 and 1.75 s, the others NULL) of subject 9, session 2 and
// `channel`; the error text, empty on success.
QString insertEdaOf92(vornaTest::ResultsValuesDb& values, const QString& channel,
                      const QString& column = QStringLiteral("EDA_SCL_EF")) {
  // Both times lie in the segment from 1.0 to 2.0 s that some tests insert as a marker row for
  // 9/2. That segment then has two samples and the average 5.
  for (const double t : {1.25, 1.75}) {
    std::map<QString, QVariant> v = vornaTest::ResultsValuesDb::stamps(t);
    // A fixed date in UTC, the same for both rows, so the outcome does not depend on the time zone
    // of the machine.
    v[QStringLiteral("time_abs")] = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    v[QStringLiteral("subject_eda")] = 9;
    v[QStringLiteral("session_eda")] = 2;
    v[QStringLiteral("sourcechannel_eda")] = channel;
    // One measurement is filled. Columns without an entry in the map stay NULL, which the tests on
    // empty columns build on.
    v[column] = 5.0;
    // The first failing insert ends the loop and hands its error to the caller's ASSERT.
    if (const QString e = values.insert(QStringLiteral("eda"), v); !e.isEmpty())
      return e;
  }
  return QString();
}

// Subject 9's EDA channel is named GSR: with EDA1 chosen, its session has no analysis of that
// channel. It exports no EDA value, is named in the log and counted at the end; the other two
// sessions are exported, whether the sessions come from the database or from a batch in which
// one row was emptied (that row is no session at all).
TEST_P(CalculatorDatabase, SessionsWithoutTheEdaAnalysisOfTheChannelAreSkipped) {
  values.db.open();
  QVornaDataProcessing::setUpResultsSession(values.db);
  // The stored analysis is removed and put back under another channel name, so that 9/2 still has
  // an analysis but none of the chosen EDA1.
  ASSERT_EQ(values.removeSubject(QStringLiteral("eda_analysis"),
                                 QStringLiteral("subject_eda_analysis"), 9),
            QString());
  ASSERT_EQ(values.insert(QStringLiteral("eda_analysis"),
                          {{QStringLiteral("subject_eda_analysis"), 9},
                           {QStringLiteral("session_eda_analysis"), 2},
                           {QStringLiteral("sourcechannel_eda_analysis"), QStringLiteral("GSR")},
                           {QStringLiteral("EDA_TAU1"), 0.5},
                           {QStringLiteral("EDA_TAU2"), 3.5},
                           {QStringLiteral("EDA_DIST0"), 0.25},
                           {QStringLiteral("EDA_FITTYPE"), QStringLiteral("exp")}}),
            QString());
  // Samples of the other channel too: the session has EDA data, and a read that ignored the
  // channel name would export them.
  ASSERT_EQ(insertEdaOf92(values, QStringLiteral("GSR")), QString());
  values.close();

  // The averages of EDA_SCL_EF of sessions 7/1 and 12/3, one row per segment.
  QStringList expected;
  // Built from the reference file in the layout of the exported lines, less their condition and
  // repeat. The number format is that of the table, six significant digits, so the lines can be
  // compared as text.
  for (const auto& [key, value] : expectedValues())
    if (std::get<3>(key) == "EDA_SCL_EF" && std::get<4>(key) == "avg")
      expected << QStringLiteral("%1\t%2\t%3\tEDA1\tavg\tEDA_SCL_EF\t%4")
                      .arg(std::get<0>(key))
                      .arg(std::get<1>(key))
                      .arg(std::get<2>(key))
                      .arg(QString::number(value, 'g', 6));
  // Two sessions with three segments each. The count guards against a filter that matches nothing,
  // with which an empty export would pass.
  ASSERT_EQ(expected.size(), 6);
  // Both sides are sorted as text before the comparison, so the test does not depend on the order
  // of the rows. As text "12" comes before "7".
  expected.sort();

  // The skipped session is named with its file as the source of the sessions gives it: the bare
  // registered name in one case, the full batch path in the other.
  const struct {
    const char* name;
    QStringList batch; // empty: the sessions registered in the database
    QString skippedFile;
  } cases[] = {
      {"registered sessions", {}, QStringLiteral("x.bdf")},
      {"batch with an emptied row",
       {QStringLiteral("/data/abc00701.bdf"), QString(), QStringLiteral("/data/abc00902.bdf"),
        QStringLiteral("  "), QStringLiteral("/data/abc01203.edf")},
       QStringLiteral("/data/abc00902.bdf")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    r.job.batchFiles = c.batch;
    QVornaData::QVornaDef& d = r.settings();
    // The two session sources are alternatives; one is on exactly when the other is off.
    d.CALCULATE_DataInDatabaseSessionsInDatabase = c.batch.isEmpty();
    d.CALCULATE_DataInDatabaseFilesInBatchRadio = !c.batch.isEmpty();
    d.CALCULATE_DataInValuesEcgStatus = false;
    const QString out = values.folder + QStringLiteral("eda.txt");
    // Both cases write to the same name. Without the removal a run that writes nothing would be
    // judged by the file of the case before.
    QFile::remove(out);
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    keepOnlyTheAverage(d);
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // Every session keeps its place, its records paired with its timing set.
    EXPECT_EQ(r.thread.subjects, QStringList({"7", "9", "12"}));
    // The skipped session keeps an entry in each list. Dropping it from one list alone would pair
    // the records of 12/3 with the segments of 9/2.
    EXPECT_EQ(r.thread.edaRecords.size(), 3);
    EXPECT_EQ(r.thread.timingSets.size(), 3);
    // A file name without digits gives subject 0, so an emptied row taken for a session would show
    // up in the log under that number.
    EXPECT_TRUE(r.logLines.filter(QStringLiteral("get data (subject 0")).isEmpty());
    const QStringList named = r.logLines.filter(QStringLiteral("has no EDA"));
    ASSERT_EQ(named.size(), 1) << r.logLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(named[0].contains(QStringLiteral("subject 9, session 2 (") + c.skippedFile +
                                  QStringLiteral(") has no EDA analysis of source channel "
                                                 "\"EDA1\": its EDA values are not "
                                                 "exported")))
        << named[0].toStdString();
    // The end of the log counts them, just before it says the job is done.
    const qsizetype done = r.logLines.indexOf(QStringLiteral("done."));
    // indexOf() gives -1 when the line is missing, and 0 would leave no line before it; either
    // would make the index below invalid.
    ASSERT_GT(done, 0);
    EXPECT_EQ(
        r.logLines[done - 1],
        QStringLiteral("<span style=\"color:#ff0000\">1 session(s) without EDA values: no EDA "
                       "analysis of source channel \"EDA1\".</span>"));

    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.removeFirst(); // the header
    QStringList got;
    for (const QString& line : lines) {
      // Without the condition and its repeat, which the golden table checks.
      QStringList f = line.split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 9) << line.toStdString();
      // The higher index goes first. Removing field 3 before it would shift the rest, and field 4
      // would then be the channel.
      f.removeAt(4);
      f.removeAt(3);
      got << f.join(QLatin1Char('\t'));
    }
    got.sort();
    EXPECT_EQ(got, expected);
  }
}

// ECG and EDA over sessions where one part is missing: 12/3 has ECG rows but no EDA analysis,
// 9/2 EDA rows but no ECG. Each part exports every session that has it, in the table of every
// sample and in the interval table alike; a session without a part writes nothing of it (no
// empty interval values) and is named in the log for ECG and EDA alike.
TEST_P(CalculatorDatabase, EachPartExportsEverySessionThatHasIt) {
  values.db.open();
  QVornaDataProcessing::setUpResultsSession(values.db);
  // 12/3 loses its EDA analysis, while its ECG rows and its EDA samples stay in the database.
  ASSERT_EQ(values.removeSubject(QStringLiteral("eda_analysis"),
                                 QStringLiteral("subject_eda_analysis"), 12),
            QString());
  // 9/2 keeps the EDA1 analysis from the reference file and gains the two samples it needs to be
  // exported. It has no ECG rows.
  ASSERT_EQ(insertEdaOf92(values, QStringLiteral("EDA1")), QString());
  // The inserted segment covers both samples, so that 9/2 has one interval in the interval table
  // as well.
  ASSERT_EQ(values.insertMarker(9, 2, QStringLiteral("cond"), 1.0, 2.0, 1), QString());
  values.close();

  using Counts = std::map<QString, int>; // rows per "subject/session part"
  // The expected counts are per session and part. A pair that must not be written, such as 9/2
  // with ECG, is simply absent from the map.
  const struct {
    const char* name;
    bool intervals;
    Counts rows;
  } cases[] = {
      // 24 beats of two measurements, 12 (or 2) EDA samples of one.
      {"every sample", false, {{"7/1 ECG", 48}, {"7/1 EDA", 12}, {"12/3 ECG", 48}, {"9/2 EDA", 2}}},
      // One average per segment and measurement: three segments, one for 9/2.
      {"intervals", true, {{"7/1 ECG", 6}, {"7/1 EDA", 3}, {"12/3 ECG", 6}, {"9/2 EDA", 1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_CalcIntervals = c.intervals;
    const QString out = values.folder + QStringLiteral("both.txt");
    QFile::remove(out);
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    // Makes one row per segment and measurement in the interval case. The table of every sample
    // has no statistics and is not affected.
    keepOnlyTheAverage(d);
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // A part missing from some sessions does not spoil the job: the log still ends with the plain
    // "done.".
    EXPECT_TRUE(r.logLines.contains(QStringLiteral("done.")));

    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.removeFirst(); // the header
    Counts got;
    for (const QString& line : lines) {
      const QStringList f = line.split(QLatin1Char('\t'));
      // The two tables differ in layout: the parameter is field 7 in the interval table and field
      // 5 in the table of every sample.
      const QString signal = f.value(c.intervals ? 7 : 5);
      // The part is the text before the first underscore, so "ECG_IBI" and "ECG_HR" both count
      // under "7/1 ECG". A new key starts at 0.
      ++got[f[0] + QLatin1Char('/') + f[1] + QLatin1Char(' ') +
            signal.section(QLatin1Char('_'), 0, 0)];
    }
    // Comparing whole maps also shows that no other session or part was written.
    EXPECT_EQ(got, c.rows);

    const QStringList named = r.logLines.filter(QStringLiteral("values are not exported"));
    // The expected list is in order: the ECG line of 9/2 comes before the EDA line of 12/3.
    EXPECT_EQ(named,
              QStringList({QStringLiteral("<span style=\"color:#ff0000\"> subject 9, session 2 "
                                          "(x.bdf) has no ECG rows of source channel "
                                          "\"ECG1\": its ECG values are not exported "
                                          "<br></span>"),
                           QStringLiteral("<span style=\"color:#ff0000\"> subject 12, session 3 "
                                          "(abc01203.edf) has no EDA analysis of source channel "
                                          "\"EDA1\": its EDA values are not exported "
                                          "<br></span>")}))
        << r.logLines.join(QLatin1Char('\n')).toStdString();
    // One closing count per part, since each of the two parts misses one session.
    EXPECT_EQ(r.logLines.filter(QStringLiteral("1 session(s) without")).size(), 2);
  }
}

// The table of every sample gives each time the decimals its analysis rate needs: a beat at
// 400 Hz lies on a quarter millisecond, an EDA sample at 16 Hz on 62.5 ms. A rate whose samples
// need more decimals than a few gets a tenth of a sample; a rate not known (0, the recording's
// own) microseconds.
TEST_P(CalculatorDatabase, SampleTimesKeepTheDecimalsOfTheirRate) {
  // In the first case 1/400 s and 1/16 s both need four decimals and 1/1000 s needs three, hence
  // "15.350". In the second, 1/300 s never ends as a decimal and 1/2048 s needs eleven. A tenth of
  // such a sample is about 0.00033 s and 0.00005 s, which gives four and five decimals: "1.0033"
  // and "0.00049".
  const struct {
    const char* name;
    int ecgRate, edaRate, startleRate;
    double ecgTime, edaTime, startleTime;
    QStringList times; // ECG, EDA, startle
  } cases[] = {
      {"study defaults", 400, 16, 1000, 4.8175, 1.0625, 15.35, {"4.8175", "1.0625", "15.350"}},
      {"other rates",
       300,
       2048,
       0,
       1.0 + 1.0 / 300.0,
       1.0 / 2048.0,
       4.8175,
       {"1.0033", "0.00049", "4.817500"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One row of each part for 9/2, which holds no other rows.
    values.db.open();
    QVornaDataProcessing::setUpResultsSession(values.db);
    // Clears what the case before has inserted, so each part has exactly one row for 9/2.
    for (const char* table : {"ecg", "eda", "startle"})
      ASSERT_EQ(values.removeSubject(QString::fromLatin1(table),
                                     QStringLiteral("subject_") + QString::fromLatin1(table), 9),
                QString());
    const std::tuple<const char*, const char*, double, const char*> rows[] = {
        {"ecg", "ECG1", c.ecgTime, "ECG_IBI"},
        {"eda", "EDA1", c.edaTime, "EDA_SCL_EF"},
        {"startle", "EMG1", c.startleTime, "STARTLE_AMPLITUDE"}};
    // The three tables name their key columns alike, with the table's name at the end, so one loop
    // fills them all. The startle row carries a trial index in addition.
    for (const auto& [table, channel, time, column] : rows) {
      const QString t = QString::fromLatin1(table);
      std::map<QString, QVariant> v = values.stamps(time);
      v[QStringLiteral("time_abs")] = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
      v[QStringLiteral("subject_") + t] = 9;
      v[QStringLiteral("session_") + t] = 2;
      v[QStringLiteral("sourcechannel_") + t] = QString::fromLatin1(channel);
      v[QString::fromLatin1(column)] = 1.5;
      if (t == QLatin1String("startle"))
        v[QStringLiteral("STARTLE_TRIALINDEX")] = 99;
      ASSERT_EQ(values.insert(t, v), QString());
    }
    values.close();

    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    QVornaData::QVornaDef& d = r.settings();
    d.ECG_AnalysisSampleRate = c.ecgRate;
    d.EDA_AnalysisSampleRate = c.edaRate;
    d.STARTLE_AnalysisSamplingRate = c.startleRate;
    d.CALCULATE_CalcIntervals = false;
    d.CALCULATE_DataInValuesStartleStatus = true;
    d.CALCULATE_DataInStartleSourceChannel = QStringLiteral("EMG1");
    // HR goes off and leaves IBI as the one ECG measurement. Each part then writes a single line
    // for 9/2, and the list of times has three entries.
    d.CALCULATE_DataInValuesEcgHR_Status = false;
    // selectOnly() does not reach the startle flags, so all but the amplitude are switched off
    // here.
    for (bool QVornaData::QVornaDef::*flag :
         {&QVornaData::QVornaDef::CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesStartleLATENCY_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesStartleONSETLATENCY_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status,
          &QVornaData::QVornaDef::CALCULATE_DataInValuesStartleCONDITION_Status})
      d.*flag = false;
    d.CALCULATE_DataInValuesStartleAMPLITUDE_Status = true;
    const QString out = values.folder + QStringLiteral("times.txt");
    QFile::remove(out);
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    // The times are kept as text, because trailing zeros count: "15.350" and "15.35" are the same
    // number but not the same output.
    QStringList times;
    // Other sessions are in the file too. The tabs in the prefix keep the match to subject 9,
    // session 2, and field 3 is the time.
    for (const QString& line : QString::fromUtf8(written.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("9\t2\t")))
        times << line.section(QLatin1Char('\t'), 3, 3);
    EXPECT_EQ(times, c.times);
  }
}

// A part that finds nothing in any session (no EDA analysis of the chosen channel, no ECG rows
// of it) is left out with its reason, in the log and to the user, and the other parts are
// written, every value the database's; the log does not end as if everything were exported.
// When no part finds anything the job ends and writes nothing.
TEST_P(CalculatorDatabase, APartThatFindsNothingIsSkippedAndTheOthersAreWritten) {
  // Each refusal names the channels the database does hold, and where they are chosen.
  const QString edaNone =
      QStringLiteral("None of the 3 sessions has an EDA analysis of source channel \"GSR\" (the "
                     "results database holds EDA analyses of \"EDA1\")");
  // The channels are listed from the whole database, so ECG0 appears although no test here exports
  // it.
  const QString ecgNone =
      QStringLiteral("None of the 3 sessions has ECG rows of source channel \"ECG9\" (the results "
                     "database holds ECG rows of \"ECG0\", \"ECG1\")");
  const QString choose = QStringLiteral(
      "\nThe source channel of each part is chosen with the \"...\" button beside its box (ecg, "
      "eda, startle) under \"Database data\" in the calculate dialog.");
  // Two outcomes: with at least one part written the message opens with "Not every part asked for
  // was exported", without any it ends the job with "nothing was exported". Both close with the
  // hint where the channel is chosen. Reasons of several parts are joined with "; ", ECG before
  // EDA.
  const struct {
    const char* name;
    bool ecg;
    const char* ecgChannel;
    const char* edaChannel;
    std::vector<std::string> written; // the parameters in the file
    QStringList skipped;              // the reasons, in part order
    QString error;                    // what the user is told
  } cases[] = {
      {"EDA of no session, ECG written",
       true,
       "ECG1",
       "GSR",
       {"ECG_IBI", "ECG_HR"},
       {edaNone},
       QStringLiteral("Not every part asked for was exported; the others were written:\n") +
           edaNone + QLatin1Char('.') + choose},
      {"ECG of no session, EDA written",
       true,
       "ECG9",
       "EDA1",
       {"EDA_SCL_EF"},
       {ecgNone},
       QStringLiteral("Not every part asked for was exported; the others were written:\n") +
           ecgNone + QLatin1Char('.') + choose},
      {"EDA alone, of no session",
       false,
       "ECG1",
       "GSR",
       {},
       {edaNone},
       edaNone + QStringLiteral(": nothing was exported.") + choose},
      {"neither of any session",
       true,
       "ECG9",
       "GSR",
       {},
       {ecgNone, edaNone},
       ecgNone + QStringLiteral("; ") + edaNone + QStringLiteral(": nothing was exported.") +
           choose}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_DataInValuesEcgStatus = c.ecg;
    d.CALCULATE_DataInEcgSourceChannel = QString::fromLatin1(c.ecgChannel);
    d.CALCULATE_DataInEdaSourceChannel = QString::fromLatin1(c.edaChannel);
    const QString out = values.folder + QStringLiteral("parts.txt");
    // The cases share one file name. An old file would defeat the check that a job without any
    // part writes none.
    QFile::remove(out);
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    r.run();
    // Even with two parts missing the user gets one message, not one per part.
    EXPECT_EQ(r.errors, QStringList{c.error});
    for (const QString& reason : c.skipped) {
      // The log is HTML, so the quotes around a channel stand there as entities and the reason has
      // to be escaped before the search. The message to the user is plain text.
      EXPECT_EQ(r.logLines.filter(reason.toHtmlEscaped()).size(), 1)
          << r.logLines.join(QLatin1Char('\n')).toStdString();
      // No session is named for a part that no session has.
      const QString part = reason.contains(QStringLiteral("ECG rows")) ? QStringLiteral("ECG")
                                                                       : QStringLiteral("EDA");
      EXPECT_TRUE(
          r.logLines.filter(QStringLiteral("its ") + part + QStringLiteral(" values")).isEmpty());
    }
    // contains() on a list asks for a whole line equal to "done.". The line "done, without the
    // ..." is a different one and is looked for below.
    EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
    if (c.written.empty()) {
      EXPECT_FALSE(QFile::exists(out));
      continue;
    }
    EXPECT_EQ(r.logLines.filter(QStringLiteral("done, without the")).size(), 1);

    // The reference values of the parameters this case writes. The reference is unchanged by the
    // case, since leaving out one part must not alter the values of another.
    std::map<ValueKey, double> expected;
    for (const auto& [key, value] : expectedValues())
      if (std::find(c.written.begin(), c.written.end(), std::get<3>(key)) != c.written.end())
        expected[key] = value;
    // Guards against a misspelt parameter name: two empty maps would compare equal.
    ASSERT_FALSE(expected.empty());
    const QString channel =
        QString::fromLatin1(c.written.front() == "EDA_SCL_EF" ? c.edaChannel : c.ecgChannel);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.removeFirst(); // the header
    std::map<ValueKey, double> got;
    for (const QString& line : lines) {
      // Subject, session, segment, condition, repeat, channel, statistic, parameter, value.
      const QStringList f = line.split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 9) << line.toStdString();
      EXPECT_EQ(f[5], channel) << line.toStdString();
      // Statistic and parameter change places here: the table has the statistic in field 6 and the
      // parameter in field 7, the key wants the parameter first.
      got[{f[0].toInt(), f[1].toInt(), f[2].toInt(), f[7].toStdString(), f[6].toStdString()}] =
          f[8].toDouble();
    }
    // The file holds six significant digits.
    expectSameValues(got, expected, 1e-5);
  }
}

// A column asked for that holds no value in any row of the sessions read is still exported, as
// "nan" per segment, and said once at the log's end (before "done.", and in the box when a part
// was left out), naming the column, its part and channel, with where the EDA analysis keeps its
// signal for the column it never fills; where only some sessions have it empty, each of them is
// named. A column that holds values is never named.
TEST_P(CalculatorDatabase, AColumnWithoutAValueInAnyRowIsToldAndStillExported) {
  using Def = QVornaData::QVornaDef;
  // Appended to the closing line for EDA_SCL_EF and for no other column, not even EDA_SCL_E when
  // that one is empty.
  const QString unfilled = QStringLiteral(
      " The EDA analysis stores no values in EDA_SCL_EF; the EDA signal is in EDA_SCL_R (raw) and "
      "EDA_SCL_E (edited).");
  // Session lines are expected when a column is empty in some of the sessions, end lines in either
  // case. The numbers follow from the reference: two sessions have rows of the chosen channel, and
  // with three segments each and the average alone an empty column gives 2 * 3 = 6 rows of "nan".
  const struct {
    const char* name;
    std::vector<bool Def::*> ticked;
    const char* ecgChannel; // nullptr: no ECG part
    bool edaOf92WithoutEF;  // 9/2 gets EDA rows of EDA1 that hold EDA_SCL_R only
    QStringList sessionLines;
    QStringList endLines;
    QString error;
    std::map<std::string, int> nanRows; // per parameter, its rows in the file, every one "nan"
  } cases[] = {
      {"every column holds values",
       {&Def::CALCULATE_DataInValuesEcgIBI_Status, &Def::CALCULATE_DataInValuesEcgHR_Status,
        &Def::CALCULATE_DataInValuesEdaSCL_EF_Status},
       "ECG1",
       false,
       {},
       {},
       {},
       {}},
      {"ECG_TWA NULL in every session",
       {&Def::CALCULATE_DataInValuesEcgIBI_Status, &Def::CALCULATE_DataInValuesEcgTWA_Status,
        &Def::CALCULATE_DataInValuesEdaSCL_EF_Status},
       "ECG1",
       false,
       {},
       {QStringLiteral("ECG_TWA holds no value in any row of the 2 session(s) with ECG rows of "
                       "source channel \"ECG1\": it is exported as \"nan\".")},
       {},
       {{"ECG_TWA", 6}}},
      {"a part left out, EDA_SCL_E NULL in every session",
       {&Def::CALCULATE_DataInValuesEcgIBI_Status, &Def::CALCULATE_DataInValuesEdaSCL_E_Status},
       "ECG9",
       false,
       {},
       {QStringLiteral("EDA_SCL_E holds no value in any row of the 2 session(s) with EDA rows of "
                       "source channel \"EDA1\": it is exported as \"nan\".")},
       QStringLiteral("Not every part asked for was exported; the others were written:\nNone of "
                      "the 3 sessions has ECG rows of source channel \"ECG9\" (the results "
                      "database holds ECG rows of \"ECG0\", \"ECG1\").\nThe source channel of "
                      "each part is chosen with the \"...\" button beside its box (ecg, eda, "
                      "startle) under \"Database data\" in the calculate dialog.\n\nEDA_SCL_E "
                      "holds no value in any row of the 2 session(s) with EDA rows of source "
                      "channel \"EDA1\": it is exported as \"nan\"."),
       {{"EDA_SCL_E", 6}}},
      // Changes the database: the last case.
      {"EDA_SCL_EF NULL in one session of three",
       {&Def::CALCULATE_DataInValuesEdaSCL_EF_Status},
       nullptr,
       true,
       {QStringLiteral("subject 9, session 2 (x.bdf): EDA_SCL_EF holds no value in any of its 2 "
                       "EDA rows of source channel \"EDA1\"")},
       {QStringLiteral("EDA_SCL_EF holds no value in any row of 1 of the 3 session(s) with EDA "
                       "rows of source channel \"EDA1\": their EDA_SCL_EF is exported as "
                       "\"nan\".") +
        unfilled},
       {},
       {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 9/2 becomes a third session with EDA rows, but its EDA_SCL_EF is NULL. The insertion stays
    // in the database, so a case placed after this one would find three such sessions instead of
    // two.
    if (c.edaOf92WithoutEF) {
      values.db.open();
      QVornaDataProcessing::setUpResultsSession(values.db);
      ASSERT_EQ(insertEdaOf92(values, QStringLiteral("EDA1"), QStringLiteral("EDA_SCL_R")),
                QString());
      ASSERT_EQ(values.insertMarker(9, 2, QStringLiteral("cond"), 1.0, 2.0, 1), QString());
      values.close();
    }
    // The flags are set in the fixture's own settings and would pile up over the cases if they
    // were not cleared first.
    selectOnly({});
    for (bool Def::*flag : c.ticked)
      run.settings().*flag = true;
    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    QVornaData::QVornaDef& d = r.settings();
    // Without a channel in the case the ECG part is off altogether; it is then not asked for and
    // not reported as missing.
    d.CALCULATE_DataInValuesEcgStatus = c.ecgChannel != nullptr;
    if (c.ecgChannel)
      d.CALCULATE_DataInEcgSourceChannel = QString::fromLatin1(c.ecgChannel);
    const QString out = values.folder + QStringLiteral("empty.txt");
    QFile::remove(out);
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    keepOnlyTheAverage(d);
    r.run();
    const std::string log = r.logLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});

    QStringList sessionLines, endLines;
    // The two kinds of lines are wrapped differently: a session line has a leading space and a
    // line break tag inside its span, an end line has neither. The text itself is escaped because
    // it contains quotes.
    for (const QString& line : c.sessionLines)
      sessionLines << QStringLiteral("<span style=\"color:#ff0000\"> ") + line.toHtmlEscaped() +
                          QStringLiteral(" <br></span>");
    for (const QString& line : c.endLines)
      endLines << QStringLiteral("<span style=\"color:#ff0000\">") + line.toHtmlEscaped() +
                      QStringLiteral("</span>");
    // filter() keeps the order of the log. The comparison therefore shows that the session lines
    // come before the end lines, and that no column with values is named.
    EXPECT_EQ(r.logLines.filter(QStringLiteral(" holds no value ")), sessionLines + endLines)
        << log;
    // Where the hint appears at all, the case must expect a line about EDA_SCL_EF.
    if (!r.logLines.filter(QStringLiteral("stores no values")).isEmpty()) {
      EXPECT_TRUE(endLines.join(QString()).contains(QStringLiteral("EDA_SCL_EF"))) << log;
    }
    // The end: the lines come just before the one that ends the log.
    const QStringList ends =
        r.logLines.filter(QRegularExpression(QStringLiteral("^(<span[^>]*>)?done")));
    // The pattern takes the plain "done." as well as a "done, without the ..." set in a coloured
    // span, and exactly one of them may be there.
    ASSERT_EQ(ends.size(), 1) << log;
    const qsizetype end = r.logLines.indexOf(ends[0]);
    // Takes as many lines before the closing one as are expected. When none are, both sides are
    // empty lists.
    EXPECT_EQ(r.logLines.mid(end - endLines.size(), endLines.size()), endLines) << log;

    // The file as before: an empty column has its rows, each "nan"; the others their numbers.
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.removeFirst(); // the header
    // Rows and "nan" rows are counted per parameter, which is field 7; the value is field 8.
    std::map<std::string, int> nanRows, rows;
    QStringList of92;
    for (const QString& line : lines) {
      const QStringList f = line.split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 9) << line.toStdString();
      ++rows[f[7].toStdString()];
      if (f[8] == QLatin1String("nan"))
        ++nanRows[f[7].toStdString()];
      // From field 5 on: channel, statistic, parameter and value.
      if (f[0] == QLatin1String("9"))
        of92 << f.mid(5).join(QLatin1Char(' '));
    }
    if (c.edaOf92WithoutEF) {
      // Its one segment, and the others' three each, of which the third holds no sample.
      EXPECT_EQ(of92, QStringList{QStringLiteral("EDA1 avg EDA_SCL_EF nan")});
      // Three segments each from 7/1 and 12/3 and one from 9/2 make 7 rows. Three are "nan": the
      // one of 9/2 and the third segment of each of the others.
      EXPECT_EQ(rows, (std::map<std::string, int>{{"EDA_SCL_EF", 7}}));
      EXPECT_EQ(nanRows, (std::map<std::string, int>{{"EDA_SCL_EF", 3}}));
      // This case is checked in full above; its `nanRows` is empty and would not fit the general
      // check below.
      continue;
    }
    // One parameter per ticked column, less one where a message is expected: there the ECG part is
    // left out, and ECG_IBI with it.
    ASSERT_EQ(rows.size(), c.ticked.size() - (c.error.isEmpty() ? 0 : 1)) << log;
    for (const auto& [parameter, count] : rows) {
      SCOPED_TRACE(parameter);
      const auto empty = c.nanRows.find(parameter);
      if (empty != c.nanRows.end()) {
        EXPECT_EQ(count, empty->second);
        EXPECT_EQ(nanRows[parameter], count);
      } else {
        // A column with values may still have "nan" rows for segments without a sample, so the
        // check is for fewer of them than rows, not for none.
        EXPECT_LT(nanRows[parameter], count);
      }
    }
  }
}

// The interval values of every session, keyed as expectedValues() keys them.
std::map<ValueKey, double> intervalValues(const QVornaCalculatorThread& t, const std::string& tag) {
  // Reads the values from the thread's memory after a run. Subjects, sessions and timing sets are
  // matched by index; a session without the tag adds nothing, and the segments count from 1.
  std::map<ValueKey, double> got;
  for (qsizetype i = 0; i < t.timingSets.size(); ++i) {
    const auto found = t.timingSets[i].conditions.find(tag);
    if (found == t.timingSets[i].conditions.end())
      continue;
    for (std::size_t j = 0; j < found->second.size(); ++j)
      for (const vornaData::vornaIntervalValue* v : found->second[j].values)
        got[{t.subjects[i].toInt(), t.sessions[i].toInt(), static_cast<int>(j + 1), v->text1,
             v->text3}] = v->value;
  }
  return got;
}

// A timing file with the "cond" segments of the reference's marker rows.
void writeTimingFile(const QString& path, const std::vector<std::pair<double, double>>& segments,
                     const std::vector<int>& conditions) {
  // `segments` and `conditions` must have the same length, as the second is indexed along with the
  // first. The segments are written in the order given, without sorting.
  vornaFileTypes::vornaTimingSet set;
  auto& cond = set.conditions["cond"];
  for (std::size_t k = 0; k < segments.size(); ++k) {
    vornaData::vornaNamedIntervalF s;
    s.setStart(segments[k].first);
    s.setEnd(segments[k].second);
    s.conditionCode = conditions[k];
    cond.push_back(s);
  }
  // A failed save ends this helper only; the test would then go on without the file.
  ASSERT_TRUE(set.save(vornaIo::vornaString(path), true)) << path.toStdString();
}

// Sessions hold the bare file names of their recordings: their timing files are found in the
// study folder, whatever the working folder, and give the values of the same marker rows.
TEST_P(CalculatorDatabase, TimingFilesOfSessionsAreTakenFromTheStudyFolder) {
  // If the study folder were the working folder, a bare file name would be found there too and the
  // test would prove nothing.
  ASSERT_NE(QDir::currentPath() + QLatin1Char('/'), values.folder);
  writeTimingFile(values.folder + QStringLiteral("s007.t"),
                  {{12.5, 16.25}, {18.875, 25.5}, {39.5, 40.5}}, {1, 2, 1});
  writeTimingFile(values.folder + QStringLiteral("abc01203.t"),
                  {{12.5, 16.25}, {18.375, 22.5}, {37.0, 38.0}}, {1, 2, 1});
  // The marker rows stay in the database but are no longer the source. The files hold the same
  // segments, so the expected values are those of the marker rows.
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_IntervalsSourceDatabase = false;
  d.CALCULATE_IntervalsSourceTimingFiles = true;
  run.run();
  ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QLatin1Char('|')).toStdString();
  // x.bdf has no timing file: warned about, the others count.
  EXPECT_EQ(run.logLines.filter(QStringLiteral("timing file not found")).size(), 1);
  // The session is registered as "s007.bdf": the extension is replaced and the study folder put in
  // front.
  EXPECT_EQ(run.thread.timingSets[0].filePath.toQString(),
            values.folder + QStringLiteral("s007.t"));
  // 9/2 has neither a timing file nor "cond" marker rows, so it is missing from both maps and the
  // sizes agree.
  const std::map<ValueKey, double> got = intervalValues(run.thread, "cond");
  const std::map<ValueKey, double> expected = expectedValues();
  expectSameValues(got, expected, 1e-9);
}

// The value export takes a session's timing file as every reader does: a broken one is refused in
// the reader's words, naming its line, and gives no intervals; one whose segment runs past the
// end of its recording (read by its own format, beside the timing file) is used cut there, and
// the log names the segment.
TEST_P(CalculatorDatabase, TimingFilesAreRefusedAndCutAsEveryReaderDoes) {
  const QString timing = values.folder + QStringLiteral("s007.t");
  // The recording's length is what the segments are checked against. It lies beside the timing
  // file under the name of the session.
  vornaTest::writeTimingRecording(values.folder + QStringLiteral("s007.bdf"));
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_IntervalsSourceDatabase = false;
  d.CALCULATE_IntervalsSourceTimingFiles = true;
  // The tag of the segments in the texts timingFileText() makes; with "cond" nothing would be
  // found in them.
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cues");
  // The form of a warning in the log. The text is escaped, since a reader's message may contain
  // characters that mean something in HTML.
  const auto redLine = [](const QString& text) {
    return QStringLiteral("<span style=\"color:#ff0000\">") + text.toHtmlEscaped() +
           QStringLiteral(" <br></span>");
  };
  for (const vornaTest::BrokenTimingFile& file : vornaTest::kBrokenTimingFiles) {
    SCOPED_TRACE(file.name);
    // Each broken text replaces the one before in the same file, so the refusal is judged for one
    // session under one path.
    vornaTest::writeBytes(timing.toStdString(), vornaTest::timingFileText(file.row));
    // A new run per file: the log is searched for lines and counted, and lines of an earlier file
    // would mix in.
    CalculatorRun r;
    r.settings() = d;
    r.job.studyFolder = values.folder;
    r.run();
    EXPECT_TRUE(r.logLines.contains(
        redLine(QStringLiteral(" warning: ") + vornaTest::timingRefusal(timing, file))))
        << r.logLines.join(QLatin1Char('\n')).toStdString();
    // Only the two sessions without a timing file are "not found".
    EXPECT_EQ(r.logLines.filter(QStringLiteral("timing file not found")).size(), 2);
    ASSERT_FALSE(r.thread.timingSets.isEmpty());
    // No part of a refused file is kept: the set is empty altogether, not just without the broken
    // row.
    EXPECT_TRUE(r.thread.timingSets[0].conditions.empty());
  }
  // The segment starts at 50 s, inside the recording of 60 s, and ends at 75 s, outside it. It is
  // cut to 50 to 60 s. A segment that starts past the end, such as 70 to 80 s in the next test,
  // refuses the file instead.
  vornaTest::writeBytes(timing.toStdString(), vornaTest::timingFileText("2\t50\t75"));
  // `d` refers to the settings of `run`, so this run has the same choices as those in the loop.
  run.run();
  EXPECT_TRUE(run.logLines.contains(
      redLine(QStringLiteral("## timing file ") + timing +
              QStringLiteral(", line 4: the segment runs to 75 s, past the recording's end at "
                             "60 s: it ends there."))))
      << run.logLines.join(QLatin1Char('\n')).toStdString();
  // The text has a valid segment before the added row; the cut one is therefore the second.
  ASSERT_EQ(run.thread.timingSets[0].conditions["cues"].size(), 2u);
  EXPECT_EQ(run.thread.timingSets[0].conditions["cues"][1].end, 60.0);
}

// Timing files found and refused are no files not found: the end of a job that can use none
// counts what happened to them, the refusals (file and line) standing above it; a job with one
// usable file exports that session's intervals and goes on.
TEST_P(CalculatorDatabase, RefusedTimingFilesAreCountedAndTheUsableOnesExported) {
  const QString folder = values.folder;
  // All three sessions need a recording, since a segment can be found to lie past the end only
  // when the recording's length is known.
  vornaTest::writeTimingRecording(folder + QStringLiteral("s007.bdf"));
  vornaTest::writeTimingRecording(folder + QStringLiteral("x.bdf"));
  // The third session is registered with the extension "edf", so its recording is written in that
  // format, with 16-bit digital limits. Its samples can all be zero because only its length
  // matters here.
  edfFixture::File edf;
  edf.bdf = false;
  edf.signals.push_back({"Status", 1, "-100", "100", "-32768", "32767"});
  edf.signals.back().digital.assign(vornaTest::kTimingRecordingSeconds, 0);
  vornaTest::writeBytes((folder + QStringLiteral("abc01203.edf")).toStdString(),
                        edfFixture::image(edf));
  const std::string pastTheEnd = vornaTest::timingFileText("2\t70\t80");
  const std::string good = vornaTest::timingFileText("2\t30\t40");
  // A file that can be read but has no segment. It is neither refused nor missing and is counted
  // as a third kind in the message.
  const std::string headerOnly = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  const QString none = QStringLiteral("No session's timing file can be used: ");
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const std::string*>> files; // the others are missing
    QString error;                                                 // empty: the job goes on
  };
  // The message lists refused files first, then those without a segment, then those not found, and
  // leaves out a kind that does not occur. A single missing file is named by its path; of several
  // only the first looked for is. Verbs and nouns follow the number, as in "1 timing file was
  // refused" and "3 timing files were refused".
  const Case cases[] = {
      {"all three refused",
       {{"s007.t", &pastTheEnd}, {"x.t", &pastTheEnd}, {"abc01203.t", &pastTheEnd}},
       none + QStringLiteral("3 timing files were refused (their reasons are logged above)!")},
      {"two refused, one missing",
       {{"s007.t", &pastTheEnd}, {"abc01203.t", &pastTheEnd}},
       none +
           QStringLiteral("2 timing files were refused (their reasons are logged above), 1 "
                          "timing file was not found (") +
           folder + QStringLiteral("x.t)!")},
      {"one refused, two missing",
       {{"abc01203.t", &pastTheEnd}},
       none +
           QStringLiteral("1 timing file was refused (its reason is logged above), 2 timing "
                          "files were not found (the first one looked for: ") +
           folder + QStringLiteral("s007.t)!")},
      {"one refused, one without segments, one missing",
       {{"s007.t", &headerOnly}, {"abc01203.t", &pastTheEnd}},
       none +
           QStringLiteral("1 timing file was refused (its reason is logged above), 1 timing "
                          "file holds no segment, 1 timing file was not found (") +
           folder + QStringLiteral("x.t)!")},
      {"one usable", {{"s007.t", &good}, {"abc01203.t", &pastTheEnd}}, QString()},
  };
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_IntervalsSourceDatabase = false;
  d.CALCULATE_IntervalsSourceTimingFiles = true;
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cues");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the study folder, so the files of the case before have to go, or a "missing"
    // file would be there.
    for (const char* name : {"s007.t", "x.t", "abc01203.t"})
      QFile::remove(folder + QLatin1String(name));
    for (const auto& [name, text] : c.files)
      vornaTest::writeBytes((folder + QLatin1String(name)).toStdString(), *text);
    CalculatorRun r;
    r.settings() = d;
    r.job.studyFolder = folder;
    r.run();
    // Each refused file is named with its line above the end.
    for (const auto& [name, text] : c.files) {
      // Compares addresses: the cases point at the three strings above, and only those pointing at
      // `pastTheEnd` are refused.
      if (text != &pastTheEnd)
        continue;
      EXPECT_EQ(r.logLines
                    .filter(QStringLiteral("timing file ") + folder + QLatin1String(name) +
                            QStringLiteral(", line 4: the segment starts at 70 s"))
                    .size(),
                1)
          << name;
    }
    // A case with an error has no usable file; the job must end with that message and not log
    // "done.".
    if (!c.error.isEmpty()) {
      EXPECT_EQ(r.errors, QStringList{c.error});
      EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
      continue;
    }
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('|')).toStdString();
    // All three sessions keep a timing set even when only one has segments, which keeps the sets
    // in step with the records.
    ASSERT_EQ(r.thread.timingSets.size(), 3);
    EXPECT_EQ(r.thread.timingSets[0].conditions["cues"].size(), 2u);
    // operator[] adds an empty entry when the tag is missing, so this holds for a set without the
    // tag as well as for one with no segment under it.
    EXPECT_TRUE(r.thread.timingSets[1].conditions["cues"].empty());
    EXPECT_TRUE(r.thread.timingSets[2].conditions["cues"].empty());
    std::set<int> subjects;
    for (const auto& [key, value] : intervalValues(r.thread, "cues"))
      subjects.insert(std::get<0>(key));
    // The values come from subject 7 alone; the other two sessions add no empty ones.
    EXPECT_EQ(subjects, std::set<int>{7});
  }
}

// Intervals asked for and found for no session: the job ends with the reason, writes nothing
// and does not say "done.".
TEST_P(CalculatorDatabase, NoTimingDataForAnySessionEndsTheJob) {
  struct Case {
    const char* name;
    bool timingFiles;
    QString error;
  };
  // The order matters: the second case deletes the marker rows from the database for good. The
  // first does not read them and finds no timing file because the test writes none.
  const Case cases[] = {
      {"timing files", true,
       QStringLiteral("No timing file was found for any session (the first one looked for: ") +
           values.folder + QStringLiteral("s007.t)!")},
      {"marker rows", false,
       QStringLiteral("No session has marker rows in the results database!")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.timingFiles) {
      values.db.open();
      QVornaDataProcessing::setUpResultsSession(values.db);
      ASSERT_EQ(values.run(QStringLiteral("DELETE FROM ") +
                           values.names().table(QStringLiteral("marker")) + QLatin1Char(';')),
                QString());
      values.close();
    }
    vornaTest::CalculatorRun r;
    r.settings() = run.settings();
    r.job.studyFolder = values.folder;
    QVornaData::QVornaDef& d = r.settings();
    // Exactly one of the two sources is on in each case.
    d.CALCULATE_IntervalsSourceDatabase = !c.timingFiles;
    d.CALCULATE_IntervalsSourceTimingFiles = c.timingFiles;
    const QString out = values.folder + QStringLiteral("none.txt");
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = out;
    r.run();
    EXPECT_EQ(r.errors, QStringList{c.error});
    EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
    EXPECT_FALSE(r.milestones().contains(QStringLiteral("textFileWritten")));
    EXPECT_FALSE(QFile::exists(out));
  }
}

// The segments of a tag come in their stored order, not in the order of insertion or of time,
// on every server: the same numbers as the timing file the segments came from.
TEST_P(CalculatorDatabase, MarkerSegmentsKeepTheOrderOfTheTimingFile) {
  // The middle segment is the earliest and the first the latest, so that sorting by time would be
  // noticed. The conditions 1, 2 and 3 tell which segment is which.
  const std::vector<std::pair<double, double>> segments{{30.0, 31.5}, {10.25, 11.0}, {20.5, 22.0}};
  const QString path = values.folder + QStringLiteral("order.t");
  writeTimingFile(path, segments, {1, 2, 3});
  // The file is read back, so the rows from the database are compared with what a timing file
  // gives and not with the numbers above.
  vornaFileTypes::vornaTimingSet file;
  ASSERT_TRUE(file.read(vornaIo::vornaString(path)));

  values.db.open();
  QVornaDataProcessing::setUpResultsSession(values.db);
  // Inserted neither in segment order nor in time order.
  for (const int k : {2, 0, 1}) {
    std::map<QString, QVariant> v = values.stamps(segments[k].first);
    // The second call gives the end time under its own column names; both sets of columns go into
    // one row.
    for (const auto& [name, value] :
         values.stamps(segments[k].second, "endtime", "endtimemillisecond"))
      v[name] = value;
    // Whole seconds only, as the cast cuts the fraction: 10.25 s becomes 10 s after midnight.
    v[QStringLiteral("time_abs")] = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
                                        .addSecs(static_cast<qint64>(segments[k].first));
    v[QStringLiteral("subject_marker")] = 7;
    v[QStringLiteral("session_marker")] = 1;
    v[QStringLiteral("sourcechannel_marker")] = QStringLiteral("MARKER");
    v[QStringLiteral("tag")] = QStringLiteral("order");
    // The stored order, counted from 0. It is the one thing that tells the reader how the segments
    // follow each other, since rows are inserted as 2, 0, 1.
    v[QStringLiteral("segmentindex")] = k;
    v[QStringLiteral("condition")] = k + 1;
    ASSERT_EQ(values.insert(QStringLiteral("marker"), v), QString());
  }
  values.close();
  withOpenThread([&](QVornaCalculatorThread& t) {
    bool found = false;
    const vornaFileTypes::vornaTimingSet set = t.readMarkerTable(&found, "7", "1");
    ASSERT_TRUE(found);
    // The tags differ on purpose of the data: the rows were inserted under "order", while
    // writeTimingFile() writes "cond".
    const auto& fromDb = set.conditions.at("order");
    const auto& fromFile = file.conditions.at("cond");
    ASSERT_EQ(fromDb.size(), fromFile.size());
    // Compared position by position; the right segments in another order fail.
    for (std::size_t k = 0; k < fromDb.size(); ++k) {
      EXPECT_DOUBLE_EQ(fromDb[k].start, fromFile[k].start) << "segment " << k + 1;
      EXPECT_DOUBLE_EQ(fromDb[k].end, fromFile[k].end) << "segment " << k + 1;
      EXPECT_EQ(fromDb[k].conditionCode, fromFile[k].conditionCode) << "segment " << k + 1;
    }
  });
}

TEST_P(CalculatorDatabase, WithoutIntervalsEverySampleIsExported) {
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_DataInValuesEdaStatus = false;
  QStringList lines;
  ASSERT_NO_FATAL_FAILURE(exportEverySample(&lines));
  // 24 beats of ECG1 in the first and the third session, two measurements each; the second
  // session has no rows.
  EXPECT_EQ(lines.size(), 2 * 24 * 2);
  // Sample numbers follow the order the server returns the rows in.
  const auto rows = [&lines](const char* pattern) {
    // Counts matching lines. The patterns are anchored at both ends and leave the sample number
    // open.
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern))).size();
  };
  // Four decimals in the time fit the 400 Hz of the ECG analysis, and values have at most six
  // significant digits.
  EXPECT_EQ(rows("^7\t1\t\\d+\t10\\.0000\tECG1\tECG_IBI\t897\\.77$"), 1);
  EXPECT_EQ(rows("^7\t1\t\\d+\t10\\.0000\tECG1\tECG_HR\t66\\.832$"), 1);
  // A beat whose IBI is NULL keeps its line and is written as "nan".
  EXPECT_EQ(rows("^12\t3\t\\d+\t15\\.7500\tECG1\tECG_IBI\tnan$"), 1);
  // ECG0 has rows in the database, so their absence shows that the chosen channel is obeyed.
  EXPECT_TRUE(lines.filter(QStringLiteral("ECG0")).isEmpty());
  EXPECT_TRUE(run.logLines.contains(QStringLiteral("done.")));
}

// Each TEST_P above runs once per backend, and a backend that cannot be set up skips its runs.
INSTANTIATE_TEST_SUITE_P(Backends, CalculatorDatabase,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// Two subjects with two sessions each, their beats on one channel label at other times and with
// other values: each session's export holds its own rows only, at their stored times.
class CalculatorDatabaseSessions : public CalculatorDatabase {
protected:
  // Times in steps of an eighth of a second, exact both in binary and in three decimals. The first
  // beats of sessions 1/1, 1/2, 2/1 and 2/2 lie at 2.375, 2.5, 2.625 and 2.75 s; with 1.5 s
  // between beats no two sessions share a time.
  static double beat(int subject, int session, int k) {
    return 2.0 + 1.5 * k + 0.25 * subject + 0.125 * session;
  }
  static double rate(int subject, int session, int k) {
    // Session 1/1 runs from 71 to 72.5 and session 2/2 from 82 to 83.5. Rates of neighbouring
    // sessions can coincide, for instance 72 in 1/1 and in 1/2, so a row is known by its time and
    // rate together.
    return 60.0 + 10.0 * subject + session + 0.5 * k;
  }
  // Writes the rows in the format of the reference file and returns the path for SetUp() to load.
  // There are no EDA analyses and no marker rows, so a test on this fixture has to switch off EDA
  // and intervals.
  QString referenceFile() override {
    const QString path =
        QString::fromStdString(vornaTest::scratchFile("dbexport-sessions", "rows.txt").string());
    QFile file(path);
    // EXPECT and not ASSERT, since this function returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    // The stream is declared after the file and so destroyed before it, which writes out its
    // buffer while the file is still open.
    QTextStream out(&file);
    for (const int subject : {1, 2})
      for (const int session : {1, 2}) {
        out << "session " << subject << ' ' << session << " s" << subject << session << ".bdf\n";
        for (int k = 0; k < 4; ++k)
          out << "row ecg " << subject << ' ' << session << " ECG1 "
              << QString::number(beat(subject, session, k), 'f', 3)
              << " ECG_HR=" << QString::number(rate(subject, session, k), 'f', 1) << '\n';
      }
    return path;
  }
};

TEST_P(CalculatorDatabaseSessions, EachSessionExportsItsOwnRowsAtTheirStoredTimes) {
  QVornaData::QVornaDef& d = run.settings();
  // exportEverySample() turns the intervals off; EDA is turned off here because no session has
  // any.
  d.CALCULATE_DataInValuesEdaStatus = false;
  selectOnly({&QVornaData::QVornaDef::CALCULATE_DataInValuesEcgHR_Status});
  QStringList lines;
  ASSERT_NO_FATAL_FAILURE(exportEverySample(&lines));
  QStringList got, want;
  for (const QString& line : lines) {
    QStringList f = line.split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 7) << line.toStdString();
    f.removeAt(2); // the sample number follows the server's order
    got << f.join(QLatin1Char(' '));
  }
  // Two subjects, two sessions and four beats make 16 lines. The first is "1 1 2.3750 ECG1 ECG_HR
  // 71": four decimals for the time, the shortest form for the rate.
  for (const int subject : {1, 2})
    for (const int session : {1, 2})
      for (int k = 0; k < 4; ++k)
        want << QStringLiteral("%1 %2 %3 ECG1 ECG_HR %4")
                    .arg(subject)
                    .arg(session)
                    .arg(beat(subject, session, k), 0, 'f', 4)
                    .arg(rate(subject, session, k), 0, 'g', 6);
  // Sorted on both sides because the order of the rows is left to the server.
  got.sort();
  want.sort();
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Backends, CalculatorDatabaseSessions,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// Each case spoils one setting of an otherwise complete file database. The job must end with one
// error, write nothing and leave no connection registered.
TEST(CalculatorDatabaseOpen, RefusedOrUnopenedDatabaseEndsTheJobWithItsReason) {
  vornaTest::application();
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("calcdbopen", "x").parent_path().string()) +
      QLatin1Char('/');
  // `error` is the beginning of the message; what follows it may be the driver's own text.
  struct Case {
    const char* name;
    std::function<void(QVornaData::QVornaDef&)> set;
    QString error;
  };
  const Case cases[] = {{"unset file name",
                         [](QVornaData::QVornaDef& d) {
                           // The text that stands for a file name not set. It must not be taken
                           // for a real name, which is why no file called INVALID may appear in
                           // the folder.
                           d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("INVALID");
                         },
                         QStringLiteral("No results database file is set!")},
                        {"missing folder",
                         [folder](QVornaData::QVornaDef& d) {
                           d.RESULTS_Sql_AbsoluteFilePathStatus = true;
                           d.RESULTS_Sql_AbsoluteFilePath =
                               folder + QStringLiteral("nowhere/results.sqlite");
                         },
                         QStringLiteral("Database directory could not be found!")},
                        {"a folder for a file",
                         [folder](QVornaData::QVornaDef& d) {
                           // The path exists, so a mere test for existence passes; the failure
                           // comes when the folder is opened as a database.
                           QDir().mkpath(folder + QStringLiteral("adir"));
                           d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("adir");
                         },
                         QStringLiteral("The results database could not be opened: ")},
                        {"a missing file",
                         [](QVornaData::QVornaDef& d) {
                           // SQLite creates a missing file when it opens one. The job has to
                           // notice the absence beforehand, or it would go on with an empty
                           // database.
                           d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
                         },
                         QStringLiteral("The results database ") +
                             QDir::toNativeSeparators(folder + QStringLiteral("results.sqlite")) +
                             QStringLiteral(" is missing: ")}};
  for (const Case& c : cases) {
    CalculatorRun run;
    QVornaData::QVornaDef& d = run.settings();
    d.CALCULATE_DataInDatabaseDataInDataBase = true;
    d.CALCULATE_DataInERPERF = false;
    d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    d.RESULTS_Sql_FileInStudyFolderStatus = true;
    run.job.studyFolder = folder;
    // Applied after the common settings, which it is meant to override.
    c.set(d);
    run.run();
    ASSERT_EQ(run.errors.size(), 1) << c.name;
    EXPECT_TRUE(run.errors[0].startsWith(c.error)) << c.name << ": " << run.errors[0].toStdString();
    EXPECT_FALSE(run.milestones().contains(QStringLiteral("textFileWritten"))) << c.name;
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("INVALID"))) << c.name;
    // Never made empty by the attempt.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("results.sqlite"))) << c.name;
    // The connection is removed on the failing paths too, so that the next run can register the
    // name again.
    EXPECT_FALSE(QSqlDatabase::contains(QVornaCalculatorThread::databaseConnectionName()));
  }
}

// Connections are registered by name for the whole process. The calculator's run must remove its
// own and leave one of another name open.
TEST(CalculatorDatabaseOpen, AnalysisThreadConnectionSurvivesARun) {
  vornaTest::application();
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("calcdbkeep", "x").parent_path().string()) +
      QLatin1Char('/');
  const QString analysisName = QStringLiteral("VORNAdbConnection");
  {
    // The handle lives in this block only. The connection itself stays registered and open until
    // removeDatabase().
    QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), analysisName);
    a.setDatabaseName(folder + QStringLiteral("analysis.sqlite"));
    ASSERT_TRUE(a.open());
  }
  CalculatorRun run;
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_DataInERPERF = false;
  d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  d.RESULTS_Sql_FileInStudyFolderStatus = true;
  d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  run.job.studyFolder = folder;
  {
    // A file of zero length counts as a database without tables. It has to exist, since a missing
    // one is refused before it is opened.
    QFile empty(folder + QStringLiteral("results.sqlite")); // an empty SQLite database
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  run.run(); // an empty database: no sessions
  EXPECT_EQ(run.errors, QStringList({"No relevant sessions found!"}));
  ASSERT_TRUE(QSqlDatabase::contains(analysisName));
  // With false, database() does not open a closed connection on its own, so the check sees the
  // state the run left behind.
  EXPECT_TRUE(QSqlDatabase::database(analysisName, false).isOpen());
  QSqlDatabase::removeDatabase(analysisName);
}

TEST(CalculatorDatabaseSteps, TimingFileIsBesideTheDataFile) {
  // The extension is replaced, or added where there is none. A dot in a folder's name is not taken
  // for an extension, with either kind of separator.
  const std::pair<const char*, const char*> cases[] = {
      {"D:/study/s012.bdf", "D:/study/s012.t"},
      {"D:/study/s012", "D:/study/s012.t"},
      {"D:/study.old/s012", "D:/study.old/s012.t"},
      {"D:\\study.old\\s012.txt", "D:\\study.old\\s012.t"}};
  for (const auto& [file, timing] : cases)
    EXPECT_EQ(QVornaCalculatorThread::timingFilePath(QString::fromLatin1(file)),
              QString::fromLatin1(timing));
}

TEST(CalculatorDatabaseSteps, SessionTimingFileIsLookedForInTheStudyFolder) {
  // A relative path is joined to the study folder, with a slash added if the folder lacks one, and
  // keeps its own subfolder. An absolute path stays where it is, and an empty folder leaves the
  // name relative.
  const struct {
    const char* file;
    const char* folder;
    const char* timing;
  } cases[] = {{"s012.bdf", "/study/", "/study/s012.t"},
               {"s012.bdf", "/study", "/study/s012.t"},
               {"raw/s012.bdf", "/study/", "/study/raw/s012.t"},
               {"/data/rec/s012.bdf", "/study/", "/data/rec/s012.t"},
               {"s012.bdf", "", "s012.t"}};
  for (const auto& c : cases)
    EXPECT_EQ(QVornaCalculatorThread::sessionTimingFile(QString::fromLatin1(c.file),
                                                        QString::fromLatin1(c.folder)),
              QString::fromLatin1(c.timing))
        << c.file << " in " << c.folder;
}

TEST(CalculatorDatabaseSteps, DifferencesKeepTheLengthOfTime) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    bool first;
    std::vector<double> expected;
  };
  // From 1, 4, 9, 16 the first differences are 3, 5, 7 and the second ones 2, 2. The places lost
  // at the end are filled with NaN so that the length stays at four.
  const Case cases[] = {{true, {3, 5, 7, nan}}, {false, {2, 2, nan, nan}}};
  for (const Case& c : cases) {
    CalculatorRun run;
    QVornaData::QVornaDef& d = run.settings();
    // Exactly one of the two derivatives is chosen in each case.
    d.CALCULATE_CalcFirstDerivative = c.first;
    d.CALCULATE_CalcSecondDerivative = !c.first;
    d.CALCULATE_DataInValuesEcgStatus = true;
    d.CALCULATE_DataInValuesEdaStatus = true;
    d.CALCULATE_DataInValuesEcgIBI_Status = true;
    d.CALCULATE_DataInValuesEcgHR_Status = false;
    d.CALCULATE_DataInValuesEdaSCL_EF_Status = true;
    run.thread.setCalculation(run.job);
    const arma::Col<double> series{1, 4, 9, 16};
    EcgSessionRecord ecg;
    ecg.time = {0, 1, 2, 3};
    ecg.ibi = series;
    // The same series as the IBI but not selected, so it must come through unchanged.
    ecg.hr = series;
    EdaSessionRecord eda;
    eda.time = ecg.time;
    eda.sclEF = series;
    run.thread.ecgRecords = {ecg};
    run.thread.edaRecords = {eda};
    run.thread.calcDatabaseDerivatives();
    for (const arma::Col<double>* v :
         {&run.thread.ecgRecords[0].ibi, &run.thread.edaRecords[0].sclEF}) {
      // The values are matched to `time` by index later on; a shorter vector would no longer fit
      // it.
      ASSERT_EQ(v->n_elem, 4u);
      for (std::size_t k = 0; k < 4; ++k) {
        if (std::isnan(c.expected[k]))
          EXPECT_TRUE(std::isnan((*v)[k]));
        else
          EXPECT_DOUBLE_EQ((*v)[k], c.expected[k]);
      }
    }
    // Not selected: as loaded.
    EXPECT_TRUE(arma::approx_equal(run.thread.ecgRecords[0].hr, series, "absdiff", 0.0));
  }
}

// A session without rows has no derivative: it stays without values, the log names it, and
// the other sessions are differentiated (and exported) all the same.
TEST(CalculatorDatabaseSteps, ADerivativeOfASessionWithoutRowsNamesTheSessionAndGoesOn) {
  CalculatorRun run;
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_CalcFirstDerivative = false;
  d.CALCULATE_CalcSecondDerivative = true;
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesEdaStatus = false;
  d.CALCULATE_DataInValuesEcgIBI_Status = true;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG1");
  run.thread.setCalculation(run.job);
  // The record of a session without rows: it has its numbers, but its vectors are empty. It is put
  // first so that the loop has to get past it.
  EcgSessionRecord empty;
  empty.subject = 9;
  empty.session = 2;
  EcgSessionRecord full;
  full.subject = 7;
  full.session = 1;
  full.time = {0, 1, 2};
  full.ibi = {1, 4, 9};
  full.hr = {1, 4, 9};
  run.thread.ecgRecords = {empty, full};
  run.thread.calcDatabaseDerivatives();
  EXPECT_EQ(run.thread.ecgRecords[0].ibi.n_elem, 0u);
  ASSERT_EQ(run.thread.ecgRecords[1].ibi.n_elem, 3u);
  // The first differences of 1, 4, 9 are 3 and 5, and their difference is 2.
  EXPECT_DOUBLE_EQ(run.thread.ecgRecords[1].ibi[0], 2.0);
  EXPECT_DOUBLE_EQ(run.thread.ecgRecords[1].hr[0], 2.0);
  // Once for the session, whatever the number of its measurements.
  EXPECT_EQ(run.logLines.filter(QStringLiteral("derivative:")),
            QStringList{QStringLiteral("<span style=\"color:#ff0000\"> no second derivative: "
                                       "subject 9, session 2 has no rows of source channel "
                                       "&quot;ECG1&quot; <br></span>")});
}

TEST(CalculatorDatabaseSteps, AllNullSamplesAreAnEmptySelection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CalculatorRun run;
  QVornaData::QVornaDef& d = run.settings();
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsSourceDatabase = true;
  d.CALCULATE_IntervalsSourceTimingFiles = false;
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cond");
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesEdaStatus = false;
  d.CALCULATE_DataInValuesStartleStatus = false;
  d.CALCULATE_DataInValuesEcgIBI_Status = true;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataInValuesEcgQT_Status = false;
  const std::pair<const char*, bool QVornaData::QVornaDef::*> statistics[] = {
      {"avg", &QVornaData::QVornaDef::CALCULATE_IntervalsValueAverage},
      {"median", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMedian},
      {"sum", &QVornaData::QVornaDef::CALCULATE_IntervalsValueSum},
      {"count", &QVornaData::QVornaDef::CALCULATE_IntervalsValueCount},
      {"max", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMaximum},
      {"min", &QVornaData::QVornaDef::CALCULATE_IntervalsValueMinimum},
      {"std", &QVornaData::QVornaDef::CALCULATE_IntervalsValueStd},
      {"rmssd", &QVornaData::QVornaDef::CALCULATE_IntervalsValueRmssd},
      {"first", &QVornaData::QVornaDef::CALCULATE_IntervalsValueFirst}};
  // All nine statistics, so that none can treat a selection without values differently, such as a
  // count of 0 or a sum of 0.
  for (const auto& [name, flag] : statistics)
    d.*flag = true;
  run.thread.setCalculation(run.job);
  // The last beat: its IBI is NULL, its HR is not.
  EcgSessionRecord ecg;
  ecg.sourceChannel = QStringLiteral("ECG1");
  ecg.time = {10, 11, 12, 13};
  ecg.ibi = {800, 900, nan, nan};
  ecg.hr = {75, 66, 70, 72};
  run.thread.ecgRecords = {ecg};
  vornaData::vornaNamedIntervalF last;
  // The segment takes in the samples at 12 and at 13 s, both ends included. The IBI has NaN at
  // both, the HR 70 and 72.
  last.setStart(12.0);
  last.setEnd(13.0);
  vornaFileTypes::vornaTimingSet set;
  set.conditions["cond"] = {last};
  run.thread.timingSets = {set};
  // Called directly on the records and the timing set made above; no database is opened.
  run.thread.calcDatabaseIntervalValues();
  std::map<std::string, double> ibi, hr;
  for (const vornaData::vornaIntervalValue* v :
       run.thread.timingSets[0].conditions["cond"][0].values)
    (v->text1 == "ECG_IBI" ? ibi : hr)[v->text3] = v->value;
  // The nine values must be there: left-out statistics would make the loop below pass without
  // checking them.
  ASSERT_EQ(ibi.size(), 9u);
  for (const auto& [name, value] : ibi)
    EXPECT_TRUE(std::isnan(value)) << name << " " << value;
  // NaN samples are judged per measurement: the same two beats give the HR a maximum of 72, a
  // minimum of 70 and an average of (70 + 72) / 2 = 71.
  EXPECT_DOUBLE_EQ(hr["max"], 72.0);
  EXPECT_DOUBLE_EQ(hr["min"], 70.0);
  EXPECT_DOUBLE_EQ(hr["avg"], 71.0);
}

TEST(CalculatorDatabaseSteps, CalibrationChangesOnlySelectedMeasurements) {
  CalculatorRun run;
  QVornaData::QVornaDef& d = run.settings();
  // y = 2x - 3 turns 1 into -1 and 2 into 1.
  d.CALCULATE_CalibrateSlope = 2.0;
  d.CALCULATE_CalibrateIntercept = -3.0;
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesStartleStatus = true;
  // The IBI is switched off, HR and PQ are on. The QT is not chosen either, so both it and the IBI
  // must keep their values.
  d.CALCULATE_DataInValuesEcgIBI_Status = false;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataInValuesEcgPQ_Status = true;
  d.CALCULATE_DataInValuesStartleAMPLITUDE_Status = true;
  // The condition column is selected here on purpose: being selected is not enough for it to be
  // calibrated.
  d.CALCULATE_DataInValuesStartleCONDITION_Status = true;
  run.thread.setCalculation(run.job);
  EcgSessionRecord ecg;
  ecg.ibi = ecg.hr = ecg.pq = ecg.qt = arma::Col<double>{1, 2};
  StartleSessionRecord startle;
  startle.amplitude = startle.condition = arma::Col<double>{1, 2};
  run.thread.ecgRecords = {ecg};
  run.thread.startleRecords = {startle};
  run.thread.calcDatabaseCalibration();
  const arma::Col<double> calibrated{-1, 1};
  const arma::Col<double> kept{1, 2};
  const EcgSessionRecord& e = run.thread.ecgRecords[0];
  const StartleSessionRecord& s = run.thread.startleRecords[0];
  // A tolerance of 0 is possible because small whole numbers are exact as doubles.
  EXPECT_TRUE(arma::approx_equal(e.hr, calibrated, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(e.pq, calibrated, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(e.ibi, kept, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(e.qt, kept, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(s.amplitude, calibrated, "absdiff", 0.0));
  // Condition codes name the trials' conditions: never calibrated.
  EXPECT_TRUE(arma::approx_equal(s.condition, kept, "absdiff", 0.0));
  // The log gives the formula with the intercept's sign after the plus, hence "+ -3".
  EXPECT_TRUE(run.logLines.contains(QStringLiteral("calibrating data: y=2*x + -3 ...")));
}

} // namespace calculatordatabasetest
