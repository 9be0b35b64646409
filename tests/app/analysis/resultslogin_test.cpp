// How the analysis thread logs in to a results server: Qt's MariaDB driver name works as its
// MySQL one does (the database made, the rows stored alike), and a login without the password
// that the server asks for (none kept, as in a session after one without a credential store)
// says where to enter it, while a wrong password does not.
#include "analysis/ecgbeatparameters.h"
#include "freetcpport.h"
#include "logcapture.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

using vornaTest::Backend;

namespace {

// Two beats with every parameter and one with nothing but its time.
arma::Mat<double> loginTestBeats() {
  arma::Mat<double> p(3, 17);
  p.fill(vornaTest::kNaN);
  p.row(0) = arma::rowvec{1.0,  800.0, 75.0, 0.3,  160.0, 400.0, 447.2, 1.1, 0.84,
                          0.96, 1.0,   1.03, 1.25, 1.4,   0.01,  0.9,   0.95};
  p.row(1) = arma::rowvec{2.5,  812.5, 73.8, 0.31, 158.0, 401.0, 446.0, 1.2, 0.83,
                          0.97, 1.01,  1.02, 1.26, 1.38,  0.02,  0.91,  0.94};
  p(2, 0) = 61.25;
  return p;
}

class ResultsLogin : public vornaTest::ResultsDbTest {
protected:
  // A fresh database on the same server for the study, reached through `driverName`.
  void useDatabaseThrough(const QString& driverName) {
    thread.closeConnection();
    const QString fresh = databaseName + QStringLiteral("d");
    serverDatabases << fresh;
    databaseName = fresh;
    thread.studyDefinition.RESULTS_Sql_Driver = driverName;
    thread.studyDefinition.RESULTS_Sql_DataBaseName = fresh;
  }
  // The stored ECG rows, one text a row, as the program reads them back.
  QStringList storedEcgRows() {
    EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG)) << sqlTexts.join(u'|').toStdString();
    if (!thread.database)
      return {};
    const QStringList names = QVornaDataProcessing::ecgBeatParameterNames();
    QStringList items{item(QStringLiteral("time_abs")), item(QStringLiteral("millisecond"))};
    for (qsizetype c = 1; c < names.size(); ++c)
      items << id(names[c]);
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM ") + table(QStringLiteral("ecg")) +
                       QStringLiteral(" ORDER BY ") + id(QStringLiteral("time_abs")) +
                       QStringLiteral(", ") + id(QStringLiteral("millisecond"))))
        << q.lastError().text().toStdString();
    QStringList rows;
    while (q.next()) {
      QStringList row{QVornaDataProcessing::storedTime(q.value(0)).toString(Qt::ISODate)};
      for (int c = 1; c < items.size(); ++c)
        row << (q.value(c).isNull() ? QStringLiteral("NULL")
                                    : QString::number(q.value(c).toDouble(), 'g', 12));
      rows << row.join(u' ');
    }
    return rows;
  }
  // The save stage's write of the beats; its error text.
  QString saveBeats() {
    thread.analysisType = QVorna::ECG;
    queue.currentStage = 3;
    prepareSave(QVorna::ECG);
    bool stopped = false;
    return thread.writeEcgRows(loginTestBeats(), &stopped);
  }
};

class ResultsLoginMariaDb : public ResultsLogin {};

TEST_P(ResultsLoginMariaDb, TheMariaDbDriverMakesTheDatabaseAndStoresRowsAsTheMySqlOneDoes) {
  ASSERT_TRUE(QSqlDatabase::drivers().contains(QStringLiteral("QMARIADB")))
      << "the Qt MySQL plugin offers the name QMARIADB as well";
  // Through QMYSQL, on the database the fixture made.
  ASSERT_EQ(saveBeats(), QString()) << sqlTexts.join(u'|').toStdString();
  const QStringList throughMySql = storedEcgRows();
  ASSERT_EQ(throughMySql.size(), 3);
  EXPECT_TRUE(throughMySql[2].endsWith(QStringLiteral("NULL"))) << throughMySql[2].toStdString();

  // Through QMARIADB on a new database: made on the first connection (with the request to
  // restart), then the same rows.
  useDatabaseThrough(QStringLiteral("QMARIADB"));
  EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG));
  ASSERT_EQ(sqlTexts.size(), 1);
  EXPECT_TRUE(sqlTexts[0].contains(QLatin1String("please restart analysis!")))
      << sqlTexts[0].toStdString();
  sqlTexts.clear();
  ASSERT_TRUE(serverHasDatabase(databaseName));
  ASSERT_EQ(saveBeats(), QString()) << sqlTexts.join(u'|').toStdString();
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(u'|').toStdString();
  EXPECT_EQ(storedEcgRows(), throughMySql);
  ASSERT_TRUE(thread.database);
  EXPECT_EQ(thread.database->driverName(), QStringLiteral("QMARIADB"));
  EXPECT_EQ(count(QStringLiteral("ecg_analysis")), 1);
  EXPECT_EQ(count(QStringLiteral("sessions")), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsLoginMariaDb, testing::Values(Backend::MariaDb),
                         vornaTest::backendName);

TEST_P(ResultsLogin, ALoginWithoutThePasswordSaysWhereToEnterIt) {
  const QString where = QStringLiteral("Settings > Configure study > RESULTS");
  const struct {
    const char* name;
    const char* password; // as the study definition holds it
    const char* database; // "" for the fixture's (there), "new" for one not made yet
    bool note;
  } cases[] = {
      // A session that found no password kept for the study reads "INVALID".
      {"none kept, database there", "INVALID", "", true},
      {"none kept, database not made yet", "INVALID", "new", true},
      {"empty", "", "", true},
      {"wrong", "wrong-password", "", false},
  };
  const QString fixtureDatabase = databaseName;
  for (const auto& c : cases) {
    const vornaTest::LogCapture captured;
    thread.closeConnection();
    sqlTexts.clear();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_Sql_PassWord = QString::fromLatin1(c.password);
    def.RESULTS_Sql_DataBaseName =
        qstrlen(c.database) == 0 ? fixtureDatabase : fixtureDatabase + QStringLiteral("n");
    EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG)) << c.name;
    ASSERT_EQ(sqlTexts.size(), 1) << c.name << ": " << sqlTexts.join(u'|').toStdString();
    const QString& text = sqlTexts[0];
    EXPECT_TRUE(text.contains(QLatin1String("Unable to establish a database connection")))
        << c.name << ": " << text.toStdString();
    EXPECT_EQ(text.contains(where), c.note) << c.name << ": " << text.toStdString();
    EXPECT_EQ(text.contains(QLatin1String("No password was kept")), c.note)
        << c.name << ": " << text.toStdString();
    // The server's error is quoted as one text: no line holds only its closing quote.
    EXPECT_EQ(vornaTest::punctuationOnlyLines(text), QStringList())
        << c.name << ": " << text.toStdString();
    // The box names the database the study configures.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nSQL database: ") + def.RESULTS_Sql_DataBaseName + u'\n'))
        << c.name << ": " << text.toStdString();
    // The log, which a user may send, says it too.
    if (c.note) {
      EXPECT_TRUE(captured.contains(where)) << c.name;
    }
    EXPECT_FALSE(serverHasDatabase(fixtureDatabase + QStringLiteral("n"))) << c.name;
  }
  // With the password the same study connects.
  thread.closeConnection();
  sqlTexts.clear();
  thread.studyDefinition.RESULTS_Sql_PassWord = password;
  thread.studyDefinition.RESULTS_Sql_DataBaseName = fixtureDatabase;
  EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG)) << sqlTexts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsLogin,
                         testing::Values(Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// No server needed: a login that fails on the way to creating the database (here nobody
// listens on the port) reports the values of the database the study configures, not of the
// server-level one (PostgreSQL's "postgres", MySQL's none) that the creation tries first.
class ResultsLoginReport : public ResultsLogin {};

TEST_P(ResultsLoginReport, AFailedLoginNamesTheStudysDatabase) {
  const quint16 port = vornaTest::freeTcpPort();
  ASSERT_NE(port, 0);
  for (const char* driver : {"QPSQL", "QMYSQL"}) {
    SCOPED_TRACE(driver);
    ASSERT_TRUE(QSqlDatabase::drivers().contains(QLatin1String(driver)))
        << "the Qt PostgreSQL and MySQL plugins are installed";
    thread.closeConnection();
    sqlTexts.clear();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_Sql_Driver = QLatin1String(driver);
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = QString::number(port);
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = QStringLiteral("INVALID"); // none kept
    def.RESULTS_Sql_DataBaseName = QStringLiteral("vstudy");
    EXPECT_FALSE(thread.initResultsDatabase(QVorna::ECG));
    ASSERT_EQ(sqlTexts.size(), 1) << sqlTexts.join(u'|').toStdString();
    EXPECT_TRUE(sqlTexts[0].contains(QLatin1String("\nSQL database: vstudy\n")))
        << sqlTexts[0].toStdString();
    ASSERT_TRUE(thread.database);
    EXPECT_EQ(thread.database->databaseName(), QStringLiteral("vstudy"));
  }
}

INSTANTIATE_TEST_SUITE_P(NoServer, ResultsLoginReport, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

} // namespace
