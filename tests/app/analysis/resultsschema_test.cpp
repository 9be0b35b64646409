// Results database schema on SQLite, PostgreSQL and MariaDB: the tables each analysis type
// creates, the invert_ecg migration, a missing server database, the refusal of names that
// would change a statement, a password that never shows in a report, log or debug line, time
// stamps that read back whole, and the MariaDB session's modes.
#include "../study/memorycredentialstore.h"
#include "analysis/resultfilepath.h"
#include "analysis/resultsschema.h"
#include "resultsdbfixture.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtSql/QSqlRecord>

#include <cmath>
#include <mutex>

using vornaTest::Backend;

// Runs helper functions for names, stored times and file paths in plain tests, then drives the
// thread's initResultsDatabase against a database once per driver. The driver tests share the
// fixture's thread, its study definition and sqlTexts, where reported database errors collect, so
// a quiet run shows as an empty list. Older layouts are built by hand or by dropping a column,
// after which a further initResultsDatabase call has to bring them up to date. Where a test
// changes the connection settings or plays a later run, it closes the connection first, so that
// the next call opens it again.
class ResultsSchema : public vornaTest::ResultsDbTest {};

namespace {

// Being a set, the result compares with tables() regardless of listing order, and a surplus table
// fails the comparison just as a missing one does.
std::set<QString> setOf(std::initializer_list<const char*> names) {
  std::set<QString> out;
  for (const char* n : names)
    out.insert(QString::fromLatin1(n));
  return out;
}

} // namespace

TEST(ResultsStatement, PlainNamesOnly) {
  using QVornaDataProcessing::ResultsStatement;
  // A space and an apostrophe pass, since neither ends an identifier that stands in double quotes.
  for (const char* good : {"ecg", "ECG_IBI", "sourcechannel_ecg", "Study 1", "O'Neil"})
    EXPECT_TRUE(ResultsStatement::isPlainName(QString::fromLatin1(good))) << good;
  // A space alone is accepted in "Study 1", so in the DROP TABLE entry it is the semicolon that
  // must cause the refusal. The dot is refused because it would split one name into schema and
  // table.
  for (const char* bad : {"", "a\"b", "a`b", "x.y", "ecg; DROP TABLE subjects", "a\\b", "[a]",
                          "\"quoted\"", "tab\there"})
    EXPECT_FALSE(ResultsStatement::isPlainName(QString::fromLatin1(bad))) << bad;
  // Values without a finite number are stored as NULL, because MariaDB's DOUBLE holds neither NaN
  // nor infinity; a finite value passes through unchanged.
  EXPECT_TRUE(ResultsStatement::value(vornaTest::kNaN).isNull());
  EXPECT_TRUE(ResultsStatement::value(-vornaTest::kInf).isNull());
  EXPECT_EQ(ResultsStatement::value(2.5).toDouble(), 2.5);
}

TEST(ResultsStatement, StoredTimesKeepTheirFieldsInEveryForm) {
  using QVornaDataProcessing::storedTime;
  // The last second of a leap day shows two mistakes at once: any shift between time zones changes
  // the date, and a wrong leap year rule loses 29 February.
  const QDateTime leap(QDate(2000, 2, 29), QTime(23, 59, 59), Qt::UTC);
  const QDateTime leapMs(QDate(2000, 2, 29), QTime(23, 59, 59, 250), Qt::UTC);
  const struct {
    // A QVariant lets one table hold both the texts and the date-time objects that drivers hand
    // back for the same column.
    QVariant stored;
    QDateTime want;
  } cases[] = {
      {QStringLiteral("2000-02-29 23:59:59"), leap},          // a server's text
      {QStringLiteral("2000-02-29 23:59:59.250000"), leapMs}, // with microseconds
      {QStringLiteral("2000-02-29T23:59:59.250Z"), leapMs},   // SQLite's text of a UTC time
      {QStringLiteral("2000-02-29T23:59:59.250"), leapMs},    // and of a local one
      {QDateTime(leap.date(), leap.time()), leap},            // a driver's local date-time
      {leapMs, leapMs},
      {QVariant(QMetaType::fromType<QDateTime>()), QDateTime()}, // NULL
      {QStringLiteral("0000-00-00 00:00:00"), QDateTime()},
      {QStringLiteral("not a time"), QDateTime()},
  };
  // Zero point of storedSeconds: times count from midnight UTC on 2 January 1970, so a moment on 1
  // January comes out negative.
  static const QDateTime reference(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    // The fields are taken over as they stand and labelled UTC. The driver's local 23:59:59 must
    // therefore become 23:59:59 UTC, with no offset of the machine's zone applied.
    const QDateTime got = QVornaDataProcessing::storedTime(c.stored);
    EXPECT_EQ(got.isValid(), c.want.isValid());
    // The seconds that the viewer, the value export and the timing editor count are the same
    // time.
    const double seconds = QVornaDataProcessing::storedSeconds(c.stored);
    if (c.want.isValid()) {
      EXPECT_EQ(got, c.want);
      // Equality of two QDateTime values compares the moment only, so the UTC label needs a check
      // of its own.
      EXPECT_EQ(got.timeSpec(), Qt::UTC);
      EXPECT_DOUBLE_EQ(seconds, static_cast<double>(reference.msecsTo(c.want)) / 1000.0);
    } else {
      // An invalid time gives NaN and not 0, which would be a real time, namely the reference
      // itself. NaN equals nothing, hence isnan.
      EXPECT_TRUE(std::isnan(seconds));
    }
  }
  // Fractions as the servers' texts give them, to the microsecond, and the second-only form of
  // a time of day on 2 January 1970.
  const struct {
    // Digits after the sixth are cut, not rounded: 1.9999996 gives 1.999999 and not 2.0. One day
    // and one hour after the reference gives 86400 + 3600 = 90000. A point without digits, a
    // trailing letter and 30 February each make the whole text invalid.
    const char* text;
    double seconds;
  } fractions[] = {{"1970-01-02 00:00:01", 1.0},
                   {"1970-01-02 00:00:01.5", 1.5},
                   {"1970-01-02 00:00:01.000250", 1.00025},
                   {"1970-01-02 00:00:01.0002504", 1.00025},
                   {"1970-01-02 00:00:01.9999996", 1.999999},
                   {"1970-01-03 01:00:00", 90000.0},
                   {"1970-01-01 23:59:59", -1.0},
                   {"1970-01-02 00:00:01.", vornaTest::kNaN},
                   {"1970-01-02 00:00:01.5x", vornaTest::kNaN},
                   {"1970-02-30 00:00:00", vornaTest::kNaN}};
  for (const auto& f : fractions) {
    SCOPED_TRACE(f.text);
    const double got = QVornaDataProcessing::storedSeconds(QString::fromLatin1(f.text));
    // NaN has to be sorted out first, as EXPECT_NEAR fails on it. The tolerance of 1e-9 lies far
    // below a microsecond, so a rounded sixth digit would still be noticed.
    if (std::isnan(f.seconds))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_NEAR(got, f.seconds, 1e-9);
  }
}

// In the expected names subject 7 and session 2 become 007 and 002, followed by 00. The padding is
// a minimum width: subject 1234 keeps its four digits and gives Study123400500.
TEST(ResultFilePath, StudyFolderTableChannelAndNumbers) {
  using QVornaDataProcessing::resultMatPath;
  // The slash at the end of the study folder must not produce an empty study name or a doubled
  // separator; the result equals that for the folder without it.
  EXPECT_EQ(resultMatPath(QStringLiteral("/data/Study/"), QStringLiteral("ecg"),
                          QStringLiteral("ECG"), 7, 2),
            QStringLiteral("/data/Study/ecg/ECG/Study00700200.mat"));
  // A channel name stays one folder inside the table's folder.
  EXPECT_EQ(resultMatPath(QStringLiteral("/data/Study"), QStringLiteral("ecg"),
                          QStringLiteral("../../etc"), 7, 2),
            QStringLiteral("/data/Study/ecg/___.._etc/Study00700200.mat"));
  // Both kinds of separator become underscores, so the channel folder is the same on each
  // platform.
  EXPECT_EQ(resultMatPath(QStringLiteral("/data/Study"), QStringLiteral("ecg"),
                          QStringLiteral("a/b\\c"), 1234, 5),
            QStringLiteral("/data/Study/ecg/a_b_c/Study123400500.mat"));
  // An empty table name drops out of the path without leaving a double slash, and a channel called
  // ".." becomes "__" and so cannot climb to the parent folder.
  EXPECT_EQ(resultMatPath(QStringLiteral("/data/Study"), QString(), QStringLiteral(".."), 1, 1),
            QStringLiteral("/data/Study/__/Study00100100.mat"));
}

TEST_P(ResultsSchema, EachTypeCreatesExactlyItsTablesOnce) {
  // Marker and spectral analyses have no state table beside their rows. The last two types own no
  // tables and must leave just the registration tables.
  const std::vector<std::pair<int, std::set<QString>>> cases = {
      {QVorna::ECG, setOf({"ecg", "ecg_analysis"})},
      {QVorna::EDA, setOf({"eda", "eda_analysis"})},
      {QVorna::STARTLE, setOf({"startle", "startle_analysis"})},
      {QVorna::MARKER, setOf({"marker"})},
      {QVorna::RESP, setOf({"resp", "resp_analysis"})},
      {QVorna::SPECTRAL, setOf({"spectral"})},
      {QVorna::VIEWRESULTS, {}},
      {QVorna::TOOLS_REDUCEANDDECIMATE, {}}};
  for (const auto& [type, own] : cases) {
    SCOPED_TRACE(type);
    // Without a new database for each type, tables of the type before would still be listed and
    // the exact comparison would fail.
    useFreshDatabase();
    std::set<QString> want = setOf({"subjects", "sessions"});
    want.insert(own.begin(), own.end());
    ASSERT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(type)))
        << sqlTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tables(), want);
    // The second call meets its own tables. It must succeed, add nothing and report nothing.
    EXPECT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(type)));
    EXPECT_EQ(tables(), want);
    EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
  }
  // The ECG table takes the engine's rows, NULL values included.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  // The loop's last database held only subjects and sessions, so the call above has just added the
  // ECG tables to it.
  registerRecording();
  // insertRow returns the error text, so an empty string means that the row was stored.
  EXPECT_EQ(insertRow(QStringLiteral("ecg"), 1.25, QStringLiteral("ECG"),
                      {{QStringLiteral("ECG_HR"), 72.0},
                       {QStringLiteral("ECG_QTC_BAZETT"),
                        QVornaDataProcessing::ResultsStatement::value(vornaTest::kNaN)}}),
            QString());
  // Counting with IS NULL tells a stored NULL from a 0, which reading the value as a number would
  // hide.
  EXPECT_EQ(count(QStringLiteral("ecg"),
                  id(QStringLiteral("ECG_QTC_BAZETT")) + QStringLiteral(" IS NULL")),
            1);
}

TEST_P(ResultsSchema, OlderEcgStateTableGainsInvertEcg) {
  // This type creates only subjects and sessions, which leaves the ECG tables to be made by hand
  // below.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::VIEWRESULTS));
  QVornaDataProcessing::ResultsStatement names(db());
  // The row table has to be there as well: a state table standing alone makes the ECG setup fail,
  // as EcgStateTableWithoutRowTableFails shows.
  ASSERT_EQ(run(QVornaDataProcessing::createTableStatement(QStringLiteral("ecg"), names)),
            QString());
  const QString t = QStringLiteral("ecg_analysis");
  // The state table is written out here because createTableStatement gives the present layout,
  // which already includes invert_ecg.
  ASSERT_EQ(run(QStringLiteral("CREATE TABLE ") + table(t) + QStringLiteral(" (") +
                id(QStringLiteral("subject_ecg_analysis")) + QStringLiteral(" INTEGER NOT NULL, ") +
                id(QStringLiteral("session_ecg_analysis")) + QStringLiteral(" INTEGER NOT NULL, ") +
                id(QStringLiteral("sourcechannel_ecg_analysis")) +
                QStringLiteral(" VARCHAR(80) NOT NULL, ") +
                id(QStringLiteral("lastsaveresumepoint_ecg")) + QStringLiteral(" INTEGER);")),
            QString());
  QString statement, error;
  // Confirms the starting point; otherwise the check after the setup could pass without any column
  // having been added.
  EXPECT_FALSE(thread.tableColumns(t, &statement, &error).contains(QStringLiteral("invert_ecg")));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG))
      << sqlTexts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(thread.tableColumns(t, &statement, &error).contains(QStringLiteral("invert_ecg")));
  // Found at once on the next call.
  EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_TRUE(sqlTexts.isEmpty());
}

TEST_P(ResultsSchema, StateTablesOfOlderVersionsGainTheCompletionColumn) {
  const struct {
    int type;
    const char* table;
    const char* column;
  } cases[] = {{QVorna::EDA, "eda_analysis", "EDA_COMPLETE"},
               {QVorna::STARTLE, "startle_analysis", "STARTLE_COMPLETE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    useFreshDatabase();
    ASSERT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(c.type)));
    const QString t = QString::fromLatin1(c.table);
    const QString name = QString::fromLatin1(c.column);
    // SQLite reads a quoted name it does not know as a text: the catalogue tells.
    const auto hasColumn = [&] {
      // The catalogue is asked under the name by which the driver lists the table; PostgreSQL's,
      // for example, carries the schema in front.
      const QString listed = QVornaDataProcessing::ResultsStatement(db()).listedTable(t);
      return db().record(listed).contains(name);
    };
    ASSERT_TRUE(hasColumn());
    // The table as an older version made it.
    ASSERT_EQ(run(QStringLiteral("ALTER TABLE ") + table(t) + QStringLiteral(" DROP COLUMN ") +
                  id(name) + QLatin1Char(';')),
              QString());
    ASSERT_FALSE(hasColumn());
    // Closing makes the next setup open a connection of its own, as a later run of the program
    // would.
    thread.closeConnection();
    ASSERT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(c.type)))
        << sqlTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hasColumn());
    thread.closeConnection();
    // By now the column exists, and adding it again would be a duplicate column error, so the
    // empty list shows that the setup looked before altering.
    EXPECT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(c.type)));
    EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
  }
}

TEST_P(ResultsSchema, EcgStateTableWithoutRowTableFails) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::VIEWRESULTS));
  QVornaDataProcessing::ResultsStatement names(db());
  ASSERT_EQ(run(QVornaDataProcessing::createTableStatement(QStringLiteral("ecg_analysis"), names)),
            QString());
  // A false return does not mean that nothing changed: the missing ecg table is there afterwards,
  // and exactly one message has been reported.
  EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_EQ(tables(), setOf({"subjects", "sessions", "ecg", "ecg_analysis"}));
  EXPECT_EQ(sqlTexts.size(), 1);
}

TEST_P(ResultsSchema, NextRunOnACreatedServerDatabaseCreatesTheResultTables) {
  if (!server())
    GTEST_SKIP() << "servers only: SQLite creates its file on opening";
  // useFreshDatabase has just created it and asked for a restart.
  EXPECT_TRUE(serverHasDatabase(databaseName));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  EXPECT_EQ(tables(), setOf({"subjects", "sessions", "eda", "eda_analysis"}));
  // Only PostgreSQL puts the schema in front of the listed name, so a database called abc would
  // list abc.eda.
  if (GetParam() == Backend::PostgreSql) {
    // The tables live in the schema named like the database.
    const QStringList listed = db().tables(QSql::Tables);
    EXPECT_TRUE(listed.contains(databaseName + QStringLiteral(".eda")))
        << listed.join(QLatin1Char(',')).toStdString();
  }
}

TEST_P(ResultsSchema, HostileDatabaseNamesAreRefusedBeforeAnythingIsSent) {
  if (!server())
    GTEST_SKIP() << "servers only: the SQLite database is a file path";
  for (const char* name : {"a\"b", "x.y", "ecg; DROP TABLE subjects", "a`b"}) {
    SCOPED_TRACE(name);
    // The name matters when a connection is opened, so an open one has to go first. Clearing the
    // list then lets the count of one below belong to this name alone.
    thread.closeConnection();
    sqlTexts.clear();
    thread.studyDefinition.RESULTS_Sql_DataBaseName = QString::fromLatin1(name);
    EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG));
    ASSERT_EQ(sqlTexts.size(), 1);
    EXPECT_TRUE(sqlTexts.front().contains(QLatin1String("cannot be used")));
    // The refusal must come before the step that creates a missing database, or the server would
    // now hold one under this name.
    EXPECT_FALSE(serverHasDatabase(QString::fromLatin1(name)));
  }
}

TEST_P(ResultsSchema, PasswordNeverReachesAReportLogOrDebugLine) {
  if (!server())
    GTEST_SKIP() << "servers only: SQLite has no password";
  // qInstallMessageHandler takes a plain function pointer, and a lambda converts to one only
  // without captures. The handler can therefore reach nothing but statics here.
  static std::mutex guard;
  static QStringList messages;
  // Debug lines of the category have to be switched on, or there would be no such text to search.
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=true"));
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        // Qt calls the handler on whichever thread logs, so the list is guarded on writing and
        // again on reading below.
        std::lock_guard<std::mutex> lock(guard);
        messages << text;
      });
  const QString wrong = QStringLiteral("Wr0ng-pass-%1").arg(QCoreApplication::applicationPid());
  thread.closeConnection();
  thread.studyDefinition.RESULTS_Sql_PassWord = wrong;
  // This failing attempt must come first: its report is the one expected at the front of sqlTexts
  // further down.
  EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG));
  // And a working run with the study as saved and loaded again: the password reaches the
  // connection from the credential store, never through the study file.
  vornaTest::ScopedMemoryStore store;
  const QString studyFile = folder + QStringLiteral("study.ini");
  thread.studyDefinition.RESULTS_Sql_PassWord = password;
  bool failed = true;
  thread.studyDefinition.saveAll(&failed, studyFile);
  ASSERT_FALSE(failed);
  QVornaData::QVornaDef loaded;
  loaded.loadFields(&failed, studyFile, false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(loaded.RESULTS_Sql_PassWord, password);
  // Together with the check above, this shows that the password survives saving and loading
  // although the study file does not contain it.
  EXPECT_EQ(vornaTest::readBytes(studyFile.toStdString()).find(password.toStdString()),
            std::string::npos);
  thread.closeConnection();
  thread.studyDefinition = loaded;
  EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_FALSE(sqlTexts.isEmpty());
  EXPECT_TRUE(sqlTexts.front().contains(QLatin1String("Unable to establish")));
  std::lock_guard<std::mutex> lock(guard);
  // An empty list would let the search below pass without having looked at a single log line.
  EXPECT_FALSE(messages.isEmpty());
  for (const QString& text : sqlTexts + messages + QStringList{log()}) {
    EXPECT_FALSE(text.contains(wrong)) << text.toStdString();
    // No text is streamed here, unlike the line above, because a failure would then print the
    // working password into the test output.
    EXPECT_FALSE(text.contains(password));
  }
}

TEST_P(ResultsSchema, TimeStampsOfManyRowsReadBackExactlyWithAndWithoutBoundValues) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  registerRecording();
  // Seconds from the start on 1 January 2000: midnight, a day's last second, the leap day, the
  // year's last second; the fractions are the millisecond column's.
  const std::vector<double> times{0.0, 0.25, 86399.5, 86400.125, 5097600.75, 31622399.875};
  for (const double t : times)
    ASSERT_EQ(insertRow(QStringLiteral("ecg"), t, QStringLiteral("ECG"), {}), QString()) << t;
  const QString select = QStringLiteral("SELECT ") + item(QStringLiteral("time_abs")) +
                         QStringLiteral(", ") + item(QStringLiteral("time_rel")) +
                         QStringLiteral(", ") + id(QStringLiteral("millisecond")) +
                         QStringLiteral(" FROM ") + table(QStringLiteral("ecg")) +
                         QStringLiteral(" WHERE ") + id(QStringLiteral("sourcechannel_ecg"));
  // The stamp holds whole seconds only: 0.0 and 0.25 share one time_abs, and the millisecond
  // column alone puts them in the order of the list.
  const QString order = QStringLiteral(" ORDER BY ") + id(QStringLiteral("time_abs")) +
                        QStringLiteral(", ") + id(QStringLiteral("millisecond"));
  // A prepared statement's rows come in the binary form of the servers' protocols, a plain
  // statement's as texts: each must give back every stamp.
  QSqlQuery prepared(db());
  ASSERT_TRUE(prepared.prepare(select + QStringLiteral(" = ?") + order));
  prepared.addBindValue(QStringLiteral("ECG"));
  ASSERT_TRUE(prepared.exec()) << prepared.lastError().text().toStdString();
  QSqlQuery plain(db());
  ASSERT_TRUE(plain.exec(select + QStringLiteral(" = 'ECG'") + order))
      << plain.lastError().text().toStdString();
  for (QSqlQuery* q : {&prepared, &plain}) {
    SCOPED_TRACE(q == &prepared ? "prepared" : "plain");
    for (const double t : times) {
      SCOPED_TRACE(t);
      ASSERT_TRUE(q->next());
      const auto seconds = static_cast<qint64>(std::floor(t));
      using QVornaDataProcessing::storedTime;
      EXPECT_EQ(storedTime(q->value(0)), recordingStart().addSecs(seconds));
      // time_rel keeps the time of day on 2 January 1970, so whole days fall away: 86400.125 gives
      // midnight again, with 125 in the millisecond column.
      EXPECT_EQ(storedTime(q->value(1)),
                QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC).addSecs(seconds % 86400));
      EXPECT_EQ(q->value(2).toDouble(), (t - std::floor(t)) * 1000.0);
    }
    // A seventh row would mean that an insert had been stored twice.
    EXPECT_FALSE(q->next());
  }
}

TEST_P(ResultsSchema, MariaDbSessionAddsQuotesAndStrictnessToTheServersModes) {
  if (GetParam() != Backend::MariaDb)
    GTEST_SKIP() << "SQL modes are MySQL's";
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  // The session's modes are read after the setup has changed them, the global ones as the server's
  // untouched base for comparison.
  const QVariantList modes = column(QStringLiteral("SELECT @@SESSION.sql_mode"));
  const QVariantList server = column(QStringLiteral("SELECT @@GLOBAL.sql_mode"));
  ASSERT_EQ(modes.size(), 1);
  ASSERT_EQ(server.size(), 1);
  const QStringList session = modes.front().toString().split(QLatin1Char(','));
  // Splitting an empty mode list would otherwise give one empty name, which the session could not
  // contain.
  QStringList want = server.front().toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
  EXPECT_FALSE(want.isEmpty()); // the throwaway server's defaults, kept below
  // ANSI_QUOTES makes double quotes enclose identifiers instead of texts, and the strict mode
  // turns unfit values into errors instead of altering them silently.
  want << QStringLiteral("ANSI_QUOTES") << QStringLiteral("STRICT_ALL_TABLES")
       << QStringLiteral("NO_ZERO_DATE") << QStringLiteral("NO_ZERO_IN_DATE");
  // Only inclusion is required, so further modes in the session do no harm, but losing one of the
  // server's own fails.
  for (const QString& mode : want)
    EXPECT_TRUE(session.contains(mode))
        << mode.toStdString() << " in " << modes.front().toString().toStdString();
}

// Each TEST_P above runs once per backend; those that need a server, or MariaDB in particular,
// skip themselves on the others.
INSTANTIATE_TEST_SUITE_P(Drivers, ResultsSchema,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);
