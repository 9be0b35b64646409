// How the analysis thread logs in to a results server: a login without the password that the
// server asks for (none kept, as in a session after one without a credential store) says where
// to enter it, while a wrong password does not.
#include "logcapture.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

using vornaTest::Backend;

namespace {

class ResultsLogin : public vornaTest::ResultsDbTest {};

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

} // namespace
