// Eight program instances on one results server at once: each a process of its own with its own
// connection (this test executable started again as a writer), all starting at the same moment
// on a database that does not exist yet. Each writes ECG, EDA, startle or marker results of the
// same fifty recordings (five subjects, ten sessions each) under its own channel, with the
// database stage's look for earlier results before each save and after it. Then every run's
// rows are there exactly once, each subject and session is registered once, the database and
// its tables were made once, and no statement failed.
#include "resultsservers.h"
#include "resultswriter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtSql/QSqlRecord>

#include <iostream>
#include <memory>
#include <string>

using vornaTest::Backend;

namespace {

constexpr int kLoadWriters = 8;
constexpr int kLoadRuns = 50;
constexpr int kLoadSessions = 10; // per subject; kLoadRuns / kLoadSessions subjects

// The environment variable that makes this executable a writer, and the test it runs then.
constexpr const char* kWriterVariable = "VORNA_RESULTS_LOAD_WRITER";
constexpr const char* kWriterTest = "ResultsLoadWriter.OneProgramInstance";

// What the parent reads of a writer's output: lines starting with this mark.
const QString kLoadMark = QStringLiteral("@@ ");

QString writerLog(const QString& folder, int writer) {
  return folder + QStringLiteral("/writer%1.log").arg(writer);
}

QString writerChannel(int writer) { return QStringLiteral("W%1").arg(writer); }
const vornaTest::WrittenAnalysis& writerAnalysis(int writer) {
  return vornaTest::writtenAnalyses()[static_cast<std::size_t>(writer) %
                                      vornaTest::writtenAnalyses().size()];
}

void loadSay(const QString& line) {
  std::cout
      << (kLoadMark + QString(line).replace(QLatin1Char('\n'), QLatin1Char(' '))).toStdString()
      << std::endl;
}

} // namespace

// The writer: started by ResultsLoad with "backend writer database folder" in the variable.
TEST(ResultsLoadWriter, OneProgramInstance) {
  const QStringList given = QString::fromLocal8Bit(qgetenv(kWriterVariable)).split(u' ');
  if (given.size() != 4)
    GTEST_SKIP() << "a writer of ResultsLoad: it runs only as that test's child process";
  vornaTest::application();
  const Backend backend = given[0] == QLatin1String("pg") ? Backend::PostgreSql : Backend::MariaDb;
  const int writer = given[1].toInt();
  QString port, password;
  ASSERT_TRUE(vornaTest::serverLoginFromEnvironment(backend, port, password));
  vornaTest::ResultsWriter w(backend, port, password, given[2], given[3]);
  const vornaTest::WrittenAnalysis& analysis = writerAnalysis(writer);

  // All start at once, when the parent says so.
  loadSay(QStringLiteral("ready"));
  std::string go;
  std::getline(std::cin, go);

  // After a save the stage finds the rows: ECG and marker results ask whether to resume them;
  // the completed EDA and startle results ask nothing.
  const bool completes = analysis.type == QVorna::EDA || analysis.type == QVorna::STARTLE;
  const QString afterSave =
      completes ? QString() : QStringLiteral("previous editing results exist.");
  for (int run = 0; run < kLoadRuns; ++run) {
    const int subject = 1 + run / kLoadSessions;
    const int session = 1 + run % kLoadSessions;
    w.putRecording(analysis.type, subject, session, writerChannel(writer), run);
    w.sqlTexts.clear();
    QString stage = w.databaseStage();
    // The first run of the instance that made the database asks for a restart, as designed.
    if (!stage.isEmpty() && w.sqlTexts.size() == 1 &&
        w.sqlTexts.front().contains(QLatin1String("Database has now been initialized"))) {
      loadSay(QStringLiteral("created"));
      w.sqlTexts.clear();
      stage = w.databaseStage();
    }
    if (!stage.isEmpty())
      loadSay(QStringLiteral("failed %1 database stage: %2").arg(run).arg(stage));
    else if (const QString saved = w.save(); !saved.isEmpty())
      loadSay(QStringLiteral("failed %1 save: %2").arg(run).arg(saved));
    else if (const QString resumed = w.databaseStage(); resumed != afterSave)
      loadSay(QStringLiteral("failed %1 resume read: '%2'").arg(run).arg(resumed));
    for (const QString& text : w.sqlTexts)
      loadSay(QStringLiteral("sql error %1: %2").arg(run).arg(text));
  }
  loadSay(QStringLiteral("done"));
}

class ResultsLoad : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    vornaTest::application();
    if (!vornaTest::serverLoginFromEnvironment(GetParam(), port, password))
      GTEST_SKIP() << "no database server: these tests run through scripts/test.sh, which "
                      "starts PostgreSQL and MariaDB";
    database = QStringLiteral("vload%1").arg(QCoreApplication::applicationPid());
    dropDatabase();
  }
  void TearDown() override {
    if (IsSkipped())
      return;
    if (QSqlDatabase::contains(checkName)) {
      QSqlDatabase::database(checkName, false).close();
      QSqlDatabase::removeDatabase(checkName);
    }
    dropDatabase();
  }
  QSqlDatabase admin() {
    return vornaTest::serverAdminConnection(GetParam(), QStringLiteral("load-admin"), port,
                                            password);
  }
  void dropDatabase() {
    QSqlDatabase a = admin();
    QSqlQuery q(a);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") +
           vornaTest::backendQuoted(GetParam(), database));
  }
  // A connection of the test's own to the results database.
  QSqlDatabase check() {
    QSqlDatabase db = QSqlDatabase::addDatabase(vornaTest::backendDriver(GetParam()), checkName);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port.toInt());
    db.setUserName(QStringLiteral("vorna"));
    db.setPassword(password);
    db.setDatabaseName(database);
    db.open();
    return db;
  }
  // The rows of `sql`, their columns joined by blanks.
  static QStringList rows(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
      q.addBindValue(v);
    QStringList out;
    if (!q.exec()) {
      ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
      return out;
    }
    while (q.next()) {
      QStringList fields;
      for (int i = 0; i < q.record().count(); ++i)
        fields << q.value(i).toString();
      out << fields.join(u' ');
    }
    return out;
  }

  QString port, password, database;
  const QString checkName = QStringLiteral("load-check");
};

TEST_P(ResultsLoad, EightInstancesWriteEveryRowOnceAndRegisterEachRecordingOnce) {
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("resultsload", "x").parent_path().string());
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int w = 0; w < kLoadWriters; ++w) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterVariable),
               QStringList{GetParam() == Backend::PostgreSql ? "pg" : "my", QString::number(w),
                           database, folder}
                   .join(u' '));
    p->setProcessEnvironment(env);
    // The program's log of each writer, for a failure's story.
    p->setStandardErrorFile(writerLog(folder, w));
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=") + QString::fromLatin1(kWriterTest)});
    ASSERT_TRUE(p->waitForStarted(30000)) << p->errorString().toStdString();
    writers.push_back(std::move(p));
  }
  std::vector<QStringList> said(kLoadWriters);
  const auto readLines = [&](int w) {
    QProcess& p = *writers[static_cast<std::size_t>(w)];
    while (p.canReadLine()) {
      const QString line = QString::fromUtf8(p.readLine()).trimmed();
      if (line.startsWith(kLoadMark))
        said[static_cast<std::size_t>(w)] << line.mid(kLoadMark.size());
    }
  };
  for (int w = 0; w < kLoadWriters; ++w) {
    QProcess& p = *writers[static_cast<std::size_t>(w)];
    while (!said[static_cast<std::size_t>(w)].contains(QStringLiteral("ready")) &&
           p.state() == QProcess::Running && p.waitForReadyRead(60000))
      readLines(w);
    ASSERT_TRUE(said[static_cast<std::size_t>(w)].contains(QStringLiteral("ready")))
        << "writer " << w << " did not start";
  }
  // Written out at once: QProcess sends what it was given only when asked to wait for it.
  for (auto& p : writers)
    p->write("go\n");
  for (auto& p : writers)
    ASSERT_TRUE(p->waitForBytesWritten(30000));
  for (int w = 0; w < kLoadWriters; ++w) {
    QProcess& p = *writers[static_cast<std::size_t>(w)];
    ASSERT_TRUE(p.waitForFinished(240000)) << "writer " << w << " still running";
    readLines(w);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "writer " << w;
    EXPECT_EQ(p.exitCode(), 0) << "writer " << w;
  }

  // The database was made by one instance; nothing else failed or was reported.
  int created = 0;
  for (int w = 0; w < kLoadWriters; ++w) {
    const QStringList& lines = said[static_cast<std::size_t>(w)];
    created += static_cast<int>(lines.count(QStringLiteral("created")));
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("done"))
        << "writer " << w << ", its log: " << writerLog(folder, w).toStdString();
    for (const QString& line : lines)
      EXPECT_TRUE(line == QLatin1String("ready") || line == QLatin1String("created") ||
                  line == QLatin1String("done"))
          << "writer " << w << ": " << line.toStdString()
          << " (its log: " << writerLog(folder, w).toStdString() << ")";
  }
  EXPECT_EQ(created, 1);

  QSqlDatabase db = check();
  ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
  const QVornaDataProcessing::ResultsStatement names(db);
  const auto id = [&](const QString& n) { return names.quoted(n); };
  // Each table once in the catalogue.
  QStringList listed = db.tables(QSql::Tables);
  for (const char* t : {"subjects", "sessions", "ecg", "ecg_analysis", "eda", "eda_analysis",
                        "startle", "startle_analysis", "marker"})
    EXPECT_EQ(listed.count(names.listedTable(QString::fromLatin1(t))), 1) << t;

  const int subjects = kLoadRuns / kLoadSessions;
  QStringList expectedSubjects, expectedSessions;
  for (int run = 0; run < kLoadRuns; ++run) {
    const int subject = 1 + run / kLoadSessions, session = 1 + run % kLoadSessions;
    if (session == 1)
      expectedSubjects << QString::number(subject);
    expectedSessions << QStringLiteral("%1 %2 S%1R%2.bdf").arg(subject).arg(session);
  }
  ASSERT_EQ(expectedSubjects.size(), subjects);
  EXPECT_EQ(rows(db, QStringLiteral("SELECT ") + id("subject") + QStringLiteral(" FROM ") +
                         names.table("subjects") + QStringLiteral(" ORDER BY 1")),
            expectedSubjects);
  EXPECT_EQ(rows(db, QStringLiteral("SELECT ") + id("subject_session") + QStringLiteral(", ") +
                         id("sessionnum") + QStringLiteral(", ") + id("filename") +
                         QStringLiteral(" FROM ") + names.table("sessions") +
                         QStringLiteral(" ORDER BY 1, 2")),
            expectedSessions);

  // Per writer and table: every recording holds exactly one run's rows, and no table holds a
  // row of another channel.
  std::map<QString, int> totals;
  for (int w = 0; w < kLoadWriters; ++w) {
    for (const auto& [table, perRun] : writerAnalysis(w).rowsPerRun) {
      const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(table);
      const QStringList groups = rows(
          db,
          QStringLiteral("SELECT ") + id(key[0]) + QStringLiteral(", ") + id(key[1]) +
              QStringLiteral(", COUNT(*) FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
              id(key[2]) + QStringLiteral(" = ? GROUP BY ") + id(key[0]) + QStringLiteral(", ") +
              id(key[1]) + QStringLiteral(" ORDER BY 1, 2"),
          {writerChannel(w)});
      QStringList expected;
      for (const QString& s : expectedSessions)
        expected << s.section(u' ', 0, 1) + QLatin1Char(' ') + QString::number(perRun);
      EXPECT_EQ(groups, expected) << table.toStdString() << " of writer " << w;
      totals[table] += kLoadRuns * perRun;
    }
  }
  for (const auto& [table, total] : totals)
    EXPECT_EQ(rows(db, QStringLiteral("SELECT COUNT(*) FROM ") + names.table(table)),
              QStringList{QString::number(total)})
        << table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultsLoad,
                         testing::Values(Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);
