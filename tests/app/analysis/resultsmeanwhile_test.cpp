// What another program instance on the same results database does between two statements of
// this one, made to happen at that moment (the log tells where the database stage is): it
// registers the recording between the look and the insert, or it makes the server database
// between the failed open and the creation. Neither is an error: the stage goes on with what
// the other instance made.
#include "logreaction.h"
#include "resultsdbfixture.h"

using vornaTest::Backend;

namespace {

class ResultsMeanwhile : public vornaTest::ResultsDbTest {
protected:
  // A connection of "another program instance" to the thread's database, made on first use.
  QSqlDatabase other() {
    const QString name = QStringLiteral("meanwhile-other");
    if (!QSqlDatabase::contains(name))
      QSqlDatabase::cloneDatabase(db(), name).open();
    return QSqlDatabase::database(name, false);
  }
  void TearDown() override {
    if (QSqlDatabase::contains(QStringLiteral("meanwhile-other"))) {
      QSqlDatabase::database(QStringLiteral("meanwhile-other"), false).close();
      QSqlDatabase::removeDatabase(QStringLiteral("meanwhile-other"));
    }
    ResultsDbTest::TearDown();
  }
};

TEST_P(ResultsMeanwhile, ARecordingRegisteredBetweenTheLookAndTheInsertIsNoError) {
  thread.analysisType = QVorna::ECG;
  // The registration logs each insert just before it runs; the other instance's rows come first.
  int registered = 0;
  QString otherError;
  vornaTest::LogReaction meanwhile([&](const QString& line) {
    if (!line.contains(QLatin1String("insert record into SQL table model:")) || !thread.database)
      return;
    QSqlDatabase o = other();
    const QVornaDataProcessing::ResultsStatement names(o);
    QSqlQuery q(o);
    const bool ok =
        ++registered == 1
            ? q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("subjects")) +
                     QStringLiteral(" (") + names.quoted(QStringLiteral("subject")) +
                     QStringLiteral(") VALUES (7)"))
            : q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("sessions")) +
                     QStringLiteral(" (") + names.quoted(QStringLiteral("subject_session")) +
                     QStringLiteral(", ") + names.quoted(QStringLiteral("sessionnum")) +
                     QStringLiteral(", ") + names.quoted(QStringLiteral("filename")) +
                     QStringLiteral(") VALUES (7, 2, 'ABC00702.bdf')"));
    if (!ok)
      otherError += q.lastError().text();
  });
  bool previous = false;
  EXPECT_EQ(thread.prepareDatabaseSession(&previous, 0), QString())
      << sqlTexts.join(u'|').toStdString();
  EXPECT_EQ(registered, 2);
  EXPECT_EQ(otherError, QString());
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(u'|').toStdString();
  ASSERT_TRUE(thread.database);
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
  EXPECT_EQ(count(QStringLiteral("sessions")), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsMeanwhile,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

class ResultsMadeMeanwhile : public ResultsMeanwhile {};

TEST_P(ResultsMadeMeanwhile, ADatabaseMadeBetweenTheFailedOpenAndTheCreationIsUsed) {
  // A database that does not exist yet; another instance makes it (nothing in it) after this
  // one's open failed, just before this one looks for it.
  const QString fresh = databaseName + QStringLiteral("m");
  thread.studyDefinition.RESULTS_Sql_DataBaseName = fresh;
  serverDatabases << fresh;
  databaseName = fresh;
  QString made;
  vornaTest::LogReaction meanwhile([&](const QString& line) {
    if (!made.isEmpty() || !line.contains(QLatin1String("executing SQL query:")) ||
        !(line.contains(QLatin1String("pg_database")) ||
          line.contains(QLatin1String("INFORMATION_SCHEMA.SCHEMATA"))))
      return;
    QSqlDatabase a = adminConnection();
    QSqlQuery q(a);
    made = q.exec(QStringLiteral("CREATE DATABASE ") + vornaTest::backendQuoted(GetParam(), fresh))
               ? QStringLiteral("made")
               : q.lastError().text();
  });
  EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG)) << sqlTexts.join(u'|').toStdString();
  EXPECT_EQ(made, QStringLiteral("made"));
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(u'|').toStdString();
  ASSERT_TRUE(thread.database && thread.database->isOpen());
  for (const char* t : {"subjects", "sessions", "ecg", "ecg_analysis"})
    EXPECT_EQ(tables().count(QString::fromLatin1(t)), 1u) << t;
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultsMadeMeanwhile,
                         testing::Values(Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace
