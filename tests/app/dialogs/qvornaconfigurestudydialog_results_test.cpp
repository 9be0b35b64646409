// The study dialog's results-database page: the connection test and the reset on SQLite in a
// temporary study folder and on the PostgreSQL and MariaDB servers that scripts/db-servers.sh
// starts (skipped without them), their boxes and default buttons, what they leave registered,
// that the password shows nowhere, and the page's reaction to the chosen driver.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "logcapture.h"
#include "resultsservers.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlIndex>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <set>

namespace {

using QVornaDataProcessing::ResultsStatement;
using QVornaDialogs::QVornaConfigureStudyDialog;

using ResultsServer = vornaTest::Backend;

// One box the page asked: icon, text (with the informative text after an empty line), buttons.
struct PageBox {
  QMessageBox::Icon icon;
  QString text;
  // The buttons the box offered, not the one it was answered with.
  QMessageBox::StandardButtons buttons;
};

// Fixture run once per server. SetUp fills the dialog with a definition pointing at a database of
// the test's own and routes the page's boxes into `boxes`. Tests click the page's buttons, compare
// what was asked, and look at the outcome through check(), a connection separate from the one the
// page opens.
class ResultsPage : public testing::TestWithParam<ResultsServer> {
protected:
  // The dialog is a member of the fixture, and a widget cannot be constructed before the
  // application object exists, so the application is made before the first fixture is.
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    const ResultsServer server = GetParam();
    // The port and password filled in here are the ones later used for the definition, for admin()
    // and for check(). A skip from here on still runs TearDown, which therefore has to cope with a
    // half-finished SetUp.
    if (!vornaTest::serverLoginFromEnvironment(server, serverPort, password))
      GTEST_SKIP() << "no database server: these tests run through scripts/db-servers.sh "
                      "(scripts/test.sh), which starts PostgreSQL and MariaDB";
    if (!QSqlDatabase::drivers().contains(driver()))
      GTEST_SKIP() << "no Qt SQL driver " << driver().toStdString();
    // The process id keeps test processes that run side by side apart, and the counter separates
    // the tests within one process. Process 4711 gives vsd4711x1 to its first test that gets this
    // far and vsd4711x2 to the next.
    static int counter = 0;
    databaseName =
        QStringLiteral("vsd%1x%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    QVornaData::QVornaDef def;
    def.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
    def.RESULTS_StorageType = QStringLiteral("DATABASE");
    def.RESULTS_Sql_Driver = driver();
    if (server == ResultsServer::Sqlite) {
      // No file name is set here. The page's own edit decides it, and sqliteFile() reads it back
      // from there.
      def.RESULTS_Sql_FileInStudyFolderStatus = true;
      // The password of a file database goes nowhere; it must be masked all the same.
      def.RESULTS_Sql_PassWord = password = QStringLiteral("Pw-never-shown-7351");
    } else {
      // This names the database but does not create it, so a test that needs it to exist has to
      // call makeServerDatabase() first.
      def.RESULTS_Sql_FileInStudyFolderStatus = false;
      def.RESULTS_Sql_DataBaseNameStatus = true;
      def.RESULTS_Sql_DataBaseName = databaseName;
      def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
      def.RESULTS_Sql_ServerPort = serverPort;
      def.RESULTS_Sql_UserName = QStringLiteral("vorna");
      def.RESULTS_Sql_PassWord = password;
    }
    dialog.setDefinition(folder.path(), def);
    // The handler that was installed before is kept, because TearDown has to put it back: this
    // lambda refers to the fixture and must not outlive it.
    previousResponder =
        QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
          boxes.append({icon, text, buttons});
          // A scripted answer is used up by the next box even if that box does not offer the
          // button. With Cancel scripted and a box that has Ok alone, Cancel is consumed and Ok is
          // returned.
          const QMessageBox::StandardButton wanted =
              answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
          return buttons.testFlag(wanted) ? wanted : QMessageBox::Ok;
        });
    // Set last, so that after a skip or a failure further up TearDown does not install the still
    // empty `previousResponder`.
    responderInstalled = true;
  }

  // Runs after skipped and failed tests too. The order matters: boxes and log are checked first,
  // then the test's own connection is closed, then the database is dropped, and last the
  // administration connection is removed.
  void TearDown() override {
    if (responderInstalled)
      QVornaUi::setResponder(previousResponder);
    // Every way out releases the page's connection.
    EXPECT_FALSE(QSqlDatabase::contains(QVornaConfigureStudyDialog::resultsActionConnectionName()));
    for (const PageBox& box : boxes) {
      // Every string contains the empty string, so without the check for an empty password each
      // box of a run without one would count as showing it.
      EXPECT_FALSE(!password.isEmpty() && box.text.contains(password)) << box.text.toStdString();
    }
    if (!password.isEmpty()) {
      EXPECT_FALSE(log.contains(password)) << log.lines.join(u'\n').toStdString();
    }
    // Must come before the drop: PostgreSQL refuses to drop a database while a session is still
    // connected to it.
    closeCheck();
    // An empty port means that no login was found, so there is no server to clean up. IF EXISTS
    // covers the tests in which the database was not created.
    if (GetParam() != ResultsServer::Sqlite && !serverPort.isEmpty())
      admin(QStringLiteral("DROP DATABASE IF EXISTS ") + serverQuoted(databaseName));
    // admin() leaves its connection registered under this name for later calls. Removing a name
    // that was not registered does nothing.
    QSqlDatabase::removeDatabase(QStringLiteral("results-page-admin"));
  }

  bool server() const { return GetParam() != ResultsServer::Sqlite; }
  QString driver() const { return vornaTest::backendDriver(GetParam()); }
  QString serverQuoted(const QString& name) const {
    return vornaTest::backendQuoted(GetParam(), name);
  }
  // Taken from the edit on the page, so the test opens the same file that the page does.
  QString sqliteFile() const {
    return QDir(folder.path()).filePath(dialog.SQLDatabaseNameEditStudyFolder->text());
  }

  // Runs `sql` on the server without a database; the error text, empty on success.
  QString admin(const QString& sql) {
    // The handle is local, so none is left in use when TearDown removes the connection by name.
    QSqlDatabase a = vornaTest::serverAdminConnection(
        GetParam(), QStringLiteral("results-page-admin"), serverPort, password);
    if (!a.isOpen())
      return a.lastError().text();
    QSqlQuery q(a);
    return q.exec(sql) ? QString() : q.lastError().text();
  }
  // Asks the server's catalogue rather than trying to connect, so the answer is also available
  // while the database does not exist. The call to admin() makes sure the named connection is open
  // before it is fetched again for a query with a bound value.
  bool serverHasDatabase() {
    EXPECT_EQ(admin(QStringLiteral("SELECT 1")), QString());
    QSqlDatabase a = QSqlDatabase::database(QStringLiteral("results-page-admin"));
    QSqlQuery q(a);
    q.prepare(GetParam() == ResultsServer::PostgreSql
                  ? QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?")
                  : QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.SCHEMATA WHERE "
                                   "SCHEMA_NAME = ?"));
    q.addBindValue(databaseName);
    return q.exec() && q.next();
  }
  // The study's database as the page would find it: a server database made beforehand.
  void makeServerDatabase() {
    // Does nothing for SQLite, where opening the file makes the database. An ASSERT that fails in
    // a helper such as this one ends the helper, not the test that called it.
    if (server()) {
      ASSERT_EQ(admin(QStringLiteral("CREATE DATABASE ") + serverQuoted(databaseName)), QString());
    }
  }

  // A connection of the test's own to the study's database.
  QSqlDatabase& check() {
    // Opened at the first use and then kept until closeCheck(). The server database must exist by
    // then. On SQLite, opening would itself make the file, so a test that expects the page to
    // create it has to click before calling anything that goes through check().
    if (!checkDb) {
      checkDb = std::make_unique<QSqlDatabase>(
          QSqlDatabase::addDatabase(driver(), QStringLiteral("results-page-check")));
      if (server()) {
        checkDb->setHostName(QStringLiteral("127.0.0.1"));
        checkDb->setPort(serverPort.toInt());
        checkDb->setUserName(QStringLiteral("vorna"));
        checkDb->setPassword(password);
        checkDb->setDatabaseName(databaseName);
      } else {
        checkDb->setDatabaseName(sqliteFile());
      }
      EXPECT_TRUE(checkDb->open()) << checkDb->lastError().text().toStdString();
      // SQLite leaves foreign keys unenforced unless each connection turns them on. With this,
      // statements of the test obey the same key as on the servers.
      if (!server())
        QSqlQuery(*checkDb).exec(QStringLiteral("PRAGMA foreign_keys = ON;"));
    }
    return *checkDb;
  }
  void closeCheck() {
    // The handle has to go before the connection is removed, otherwise Qt warns that the
    // connection is still in use and the queries on it stop working.
    checkDb.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("results-page-check"));
  }
  // A table as statements of the checking connection name it.
  QString table(const QString& name) { return ResultsStatement(check()).table(name); }
  // The query ends with the call, so no open result is left to block a later DROP TABLE on the
  // same connection.
  QString run(const QString& sql) {
    QSqlQuery q(check());
    return q.exec(sql) ? QString() : q.lastError().text();
  }
  // Gives -1 when the count fails, so a missing table is not taken for an empty one: comparing
  // with 0 fails in that case.
  int rows(const QString& name) {
    QSqlQuery q(check());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table(name)) || !q.next())
      return -1;
    return q.value(0).toInt();
  }
  // The tables of the study's database (of its schema on PostgreSQL), without the schema.
  std::set<QString> tables() {
    std::set<QString> out;
    // The PostgreSQL driver lists tables outside the public schema as schema.table, and the
    // study's schema bears the name of its database. "vsd4711x1.sessions" loses the 10 characters
    // of "vsd4711x1." and becomes "sessions"; a table of the public schema has no such prefix and
    // is passed over.
    const QString prefix = databaseName + u'.';
    for (QString t : check().tables(QSql::Tables)) {
      if (GetParam() == ResultsServer::PostgreSql) {
        if (!t.startsWith(prefix))
          continue;
        t = t.mid(prefix.size());
      }
      out.insert(t);
    }
    return out;
  }
  QStringList primaryKey(const QString& name) {
    // primaryIndex() expects a table name and not a piece of SQL, hence listedTable() where the
    // statements use table(). The fields come in key order, so callers compare the order as well.
    const QSqlIndex key = check().primaryIndex(ResultsStatement(check()).listedTable(name));
    QStringList out;
    for (int i = 0; i < key.count(); ++i)
      out << key.fieldName(i);
    return out;
  }
  // The foreign keys of `sessions` as "column>table.column delete/update" from the catalogue.
  QStringList sessionsForeignKeys() {
    QSqlQuery q(check());
    // Each server describes foreign keys in its own way. The three queries are brought to one text
    // form below, so that a single expected value serves them all.
    switch (GetParam()) {
    case ResultsServer::Sqlite:
      q.exec(QStringLiteral("PRAGMA foreign_key_list(sessions);"));
      break;
    case ResultsServer::MariaDb:
      // Constraint names are unique only within a schema here, so the join compares the schema as
      // well as the name.
      q.prepare(QStringLiteral(
          "SELECT k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME, "
          "r.DELETE_RULE, r.UPDATE_RULE FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE k JOIN "
          "INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = "
          "k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME WHERE k.TABLE_SCHEMA = ? "
          "AND k.TABLE_NAME = 'sessions'"));
      q.addBindValue(databaseName);
      q.exec();
      break;
    case ResultsServer::PostgreSql:
      // Key column and referenced column are paired through the constraint alone, which suits a
      // key of one column such as the expected one.
      q.prepare(QStringLiteral(
          "SELECT k.column_name, c.table_name, c.column_name, r.delete_rule, r.update_rule FROM "
          "information_schema.referential_constraints r JOIN information_schema.key_column_usage "
          "k ON k.constraint_schema = r.constraint_schema AND k.constraint_name = "
          "r.constraint_name JOIN information_schema.constraint_column_usage c ON "
          "c.constraint_schema = r.constraint_schema AND c.constraint_name = r.constraint_name "
          "WHERE k.table_schema = ? AND k.table_name = 'sessions'"));
      q.addBindValue(databaseName);
      q.exec();
      break;
    }
    QStringList out;
    while (q.next()) {
      // SQLite reports the update rule before the delete rule, so columns 6 and 5 are swapped to
      // match the other servers. A row 0, 0, subjects, subject_session, subject, RESTRICT,
      // RESTRICT becomes "subject_session>subjects.subject RESTRICT/RESTRICT".
      if (GetParam() == ResultsServer::Sqlite) // id, seq, table, from, to, on_update, on_delete
        out << q.value(3).toString() + u'>' + q.value(2).toString() + u'.' + q.value(4).toString() +
                   u' ' + q.value(6).toString() + u'/' + q.value(5).toString();
      else
        out << q.value(0).toString() + u'>' + q.value(1).toString() + u'.' + q.value(2).toString() +
                   u' ' + q.value(3).toString() + u'/' + q.value(4).toString();
    }
    return out;
  }
  // Both registration tables with their columns' keys, as the analysis thread makes them.
  void expectRegistrationTables() {
    // Further tables do not matter here. A test that wants exactly these two compares tables()
    // itself.
    const std::set<QString> have = tables();
    EXPECT_TRUE(have.count(QStringLiteral("subjects")) && have.count(QStringLiteral("sessions")));
    EXPECT_EQ(primaryKey(QStringLiteral("subjects")), QStringList{QStringLiteral("subject")});
    EXPECT_EQ(primaryKey(QStringLiteral("sessions")),
              (QStringList{QStringLiteral("subject_session"), QStringLiteral("sessionnum")}));
    EXPECT_EQ(sessionsForeignKeys(),
              QStringList{QStringLiteral("subject_session>subjects.subject RESTRICT/RESTRICT")});
    // InnoDB matters because an engine such as MyISAM accepts a foreign key clause without
    // enforcing it. The binary collation compares text by character code, so names that differ in
    // case stay different.
    if (GetParam() == ResultsServer::MariaDb) {
      QSqlQuery q(check());
      q.prepare(QStringLiteral("SELECT ENGINE, TABLE_COLLATION FROM INFORMATION_SCHEMA.TABLES "
                               "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = 'sessions'"));
      q.addBindValue(databaseName);
      ASSERT_TRUE(q.exec() && q.next());
      EXPECT_EQ(q.value(0).toString(), QStringLiteral("InnoDB"));
      EXPECT_EQ(q.value(1).toString(), QStringLiteral("latin1_bin"));
    }
  }
  // The registration rows of subject 7, session 2.
  void registerRecording() {
    // The subject goes in first because the session row refers to it through the foreign key. A
    // second call on the same database would fail, as subject 7 is already the primary key of a
    // row.
    ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("subjects")) +
                  QStringLiteral(" VALUES (7, 30, 1)")),
              QString());
    ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("sessions")) +
                  QStringLiteral(" VALUES (7, 2, 'ABC00702.bdf')")),
              QString());
  }
  // Comparing the whole list checks the number and the order of the boxes together with their
  // wording.
  QStringList boxTexts() const {
    QStringList out;
    for (const PageBox& b : boxes)
      out << b.text;
    return out;
  }

  // Declared before the dialog and therefore destroyed after it, so the folder is still there
  // while the dialog is torn down.
  QTemporaryDir folder;
  QVornaConfigureStudyDialog dialog{nullptr};
  QList<PageBox> boxes;
  QList<QMessageBox::StandardButton> answers; // in turn; Ok when none is left
  vornaTest::LogCapture log;
  QString serverPort;
  QString password;
  QString databaseName;
  // Null until check() is first called. It is held by pointer so that closeCheck() can destroy the
  // handle before the connection is removed.
  std::unique_ptr<QSqlDatabase> checkDb;
  QVornaUi::Responder previousResponder;
  bool responderInstalled = false;
};

// The name generator puts the server into the test name, so that one server's cases can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Servers, ResultsPage,
                         testing::Values(ResultsServer::Sqlite, ResultsServer::PostgreSql,
                                         ResultsServer::MariaDb),
                         vornaTest::backendName);

// Clicks the connection test three times against the same database: with no tables, with both
// tables filled, and with `sessions` dropped. Each round builds on what the one before left
// behind.
TEST_P(ResultsPage, TestCreatesTheRegistrationTablesAndOnlyTheMissingOneLater) {
  makeServerDatabase();
  // The starting point for the later check that the click did not enable Apply: a button already
  // enabled would prove nothing.
  ASSERT_FALSE(dialog.buttonApply->isEnabled());
  // The box says what the test did: a new SQLite file and its tables, or the tables of a
  // database that was there.
  const bool newFile = !server() && !QFileInfo::exists(sqliteFile());
  // `newFile` has to be worked out before this click, since the click makes the file.
  dialog.SQLTestConnectionButton->click();
  ASSERT_EQ(boxTexts(),
            QStringList{newFile ? QStringLiteral("Connection successful: database file created, "
                                                 "with the registration tables subjects, sessions.")
                                : QStringLiteral("Connection successful: database found, "
                                                 "registration tables created: subjects, "
                                                 "sessions.")});
  // front() is valid here because the comparison above ends the test unless there is exactly one
  // box.
  EXPECT_EQ(boxes.front().icon, QMessageBox::Information);
  expectRegistrationTables();
  // The action changes nothing of the dialog.
  EXPECT_FALSE(dialog.buttonApply->isEnabled());

  // With rows in both, a second test only sets the session up: the database is found.
  registerRecording();
  // The responder appends and does not clear, so each round starts by emptying the list.
  boxes.clear();
  dialog.SQLTestConnectionButton->click();
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Connection successful: database found!")});
  // One row each shows that the existing tables were kept and not made again.
  EXPECT_EQ(rows(QStringLiteral("subjects")), 1);
  EXPECT_EQ(rows(QStringLiteral("sessions")), 1);

  // Without `sessions`, only that one is made: the subject stays.
  ASSERT_EQ(run(QStringLiteral("DROP TABLE ") + table(QStringLiteral("sessions"))), QString());
  boxes.clear();
  // The first round logged its own CREATE TABLE statements. Clearing them leaves those of the
  // third round to be counted below.
  log.lines.clear();
  dialog.SQLTestConnectionButton->click();
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Connection successful: database found, "
                                                   "registration tables created: sessions.")});
  expectRegistrationTables();
  // One subject and no session: the old table kept its row, while the other is new.
  EXPECT_EQ(rows(QStringLiteral("subjects")), 1);
  EXPECT_EQ(rows(QStringLiteral("sessions")), 0);
  QStringList creations;
  for (const QString& line : log.lines)
    if (line.contains(QLatin1String("CREATE TABLE")))
      creations << line;
  ASSERT_EQ(creations.size(), 1) << creations.join(u'\n').toStdString();
  // The created table's name is all before its column list.
  EXPECT_TRUE(creations.front().section(u'(', 0, 0).contains(QLatin1String("sessions")));
}

// Forces an error in the middle of the creation and checks that the box names the failed statement
// and the connection settings with the password masked.
TEST_P(ResultsPage, AFailedTableCreationShowsTheErrorSummaryWithItsStatement) {
  makeServerDatabase();
  // A view takes the name: the catalogue lists no table "subjects", its creation fails.
  dialog.SQLTestConnectionButton->click();
  // `sessions` goes first because its foreign key refers to `subjects`, and the servers refuse to
  // drop a table that is still referred to.
  ASSERT_EQ(run(QStringLiteral("DROP TABLE ") + table(QStringLiteral("sessions"))), QString());
  ASSERT_EQ(run(QStringLiteral("DROP TABLE ") + table(QStringLiteral("subjects"))), QString());
  // A view shares its names with the tables, so CREATE TABLE with this name fails, yet a listing
  // of tables alone does not show it.
  ASSERT_EQ(run(QStringLiteral("CREATE VIEW ") + table(QStringLiteral("subjects")) +
                QStringLiteral(" AS SELECT 1 AS x")),
            QString());
  boxes.clear();
  dialog.SQLTestConnectionButton->click();
  // One box: the failure takes the place of the success message and does not come in addition to
  // it.
  ASSERT_EQ(boxes.size(), 1);
  const QString& text = boxes.front().text;
  EXPECT_EQ(boxes.front().icon, QMessageBox::Critical);
  EXPECT_TRUE(text.contains(QStringLiteral("SQL Query: CREATE TABLE "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("SQL password: ********"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("SQL driver: ") + driver())) << text.toStdString();
  // The action stopped at the first failure.
  EXPECT_EQ(tables().count(QStringLiteral("sessions")), 0u);
}

TEST_P(ResultsPage, AMissingServerDatabaseIsCreatedOnlyWhenTheUserAgrees) {
  if (!server())
    GTEST_SKIP() << "a file database is made by opening it";
  // Cancel has to be tried first. Ok creates the database, after which the question would not come
  // up again.
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
    SCOPED_TRACE(answer == QMessageBox::Ok ? "Ok" : "Cancel");
    boxes.clear();
    // One answer for the question. The closing message finds the list empty and gets Ok.
    answers = {answer};
    dialog.SQLTestConnectionButton->click();
    ASSERT_GE(boxes.size(), 1);
    // The same wording is expected on PostgreSQL, although the text names MySQL.
    EXPECT_EQ(boxes.front().text, QStringLiteral("Connection to MySQL server successful,\nbut "
                                                 "specified database does not exist. Create now?"));
    EXPECT_EQ(boxes.front().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
      EXPECT_EQ(boxes.size(), 1);
      // Asked through the administration connection, because check() could not open a database
      // that is not there.
      EXPECT_FALSE(serverHasDatabase());
      continue;
    }
    // mid(1) leaves out the question, so this also checks that exactly one more box followed.
    EXPECT_EQ(boxTexts().mid(1),
              QStringList{QStringLiteral("Database successfully created and initialized!")});
    EXPECT_TRUE(serverHasDatabase());
    expectRegistrationTables();
  }
}

TEST_P(ResultsPage, ALoginWithoutThePasswordSaysWhereToEnterIt) {
  if (!server())
    GTEST_SKIP() << "a file database needs no login";
  // The database exists, so the one thing that can go wrong in this test is the login.
  makeServerDatabase();
  const QString where = QStringLiteral("Settings > Configure study > RESULTS");
  // No password (none was kept for the study), then a wrong one: only the first is told where
  // to enter it; neither makes anything.
  for (const char* typed : {"", "wrong-password"}) {
    SCOPED_TRACE(typed);
    boxes.clear();
    // Changes the page's field alone. The fixture keeps the right password, which tables() needs
    // below to look into the database.
    dialog.SQLPasswordEdit->setText(QString::fromLatin1(typed));
    dialog.SQLTestConnectionButton->click();
    ASSERT_EQ(boxes.size(), 1) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(boxes.front().icon, QMessageBox::Critical);
    EXPECT_TRUE(
        boxes.front().text.startsWith(QStringLiteral("Unable to establish a database connection")))
        << boxes.front().text.toStdString();
    // Compares two truth values, so it checks both directions: with "" the hint must be there,
    // with "wrong-password" it must be missing.
    EXPECT_EQ(boxes.front().text.contains(where), qstrlen(typed) == 0)
        << boxes.front().text.toStdString();
    EXPECT_EQ(boxes.front().text.contains(QStringLiteral("No password was kept")),
              qstrlen(typed) == 0);
    EXPECT_TRUE(tables().empty());
  }
}

// Puts an analysis table, a table made by hand and registration rows into the database and expects
// the reset to leave two empty registration tables. A second reset then starts without `sessions`.
TEST_P(ResultsPage, ResetDropsTheOtherTablesAndEmptiesTheRegistrationTables) {
  makeServerDatabase();
  dialog.SQLTestConnectionButton->click();
  registerRecording();
  // Built from the checking connection, so the statement for the analysis table is written in the
  // form that this server takes.
  const ResultsStatement names(check());
  ASSERT_EQ(run(QVornaDataProcessing::createTableStatement(QStringLiteral("ecg"), names)),
            QString());
  ASSERT_EQ(run(QStringLiteral("CREATE TABLE ") + table(QStringLiteral("notes_by_hand")) +
                QStringLiteral(" (x INTEGER)")),
            QString());
  // On PostgreSQL a table of another schema of the database is not the study's.
  if (GetParam() == ResultsServer::PostgreSql) {
    ASSERT_EQ(run(QStringLiteral("CREATE TABLE public.keep_me (x INTEGER)")), QString());
  }

  boxes.clear();
  // No answers are scripted, so both confirmations get Ok and the reset runs.
  dialog.SQLResetDatabaseButton->click();
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(boxes[0].text.startsWith(
      QStringLiteral("Warning: if you reset the database, all edited data will be erased. ")));
  EXPECT_EQ(boxes[1].icon, QMessageBox::Critical);
  EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Make sure you have a backup")));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(boxes[i].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(boxes[2].text, QStringLiteral("Database has been successfully reset."));
  // An exact comparison: both "ecg" and "notes_by_hand" must be gone.
  EXPECT_EQ(tables(), (std::set<QString>{QStringLiteral("sessions"), QStringLiteral("subjects")}));
  EXPECT_EQ(rows(QStringLiteral("subjects")), 0);
  EXPECT_EQ(rows(QStringLiteral("sessions")), 0);
  if (GetParam() == ResultsServer::PostgreSql) {
    // Looks at the unfiltered list, since tables() leaves out whatever is not in the study's
    // schema.
    EXPECT_TRUE(check().tables(QSql::Tables).contains(QStringLiteral("keep_me")));
  }

  // A database without `sessions` gets it, empty, and keeps the keys.
  ASSERT_EQ(run(QStringLiteral("DROP TABLE ") + table(QStringLiteral("sessions"))), QString());
  // A fresh row in `subjects` lets the second reset show that it empties this table while it makes
  // the missing one.
  ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("subjects")) +
                QStringLiteral(" VALUES (8, 31, 2)")),
            QString());
  boxes.clear();
  dialog.SQLResetDatabaseButton->click();
  // The first two boxes are the confirmations; what follows must be the success message and
  // nothing else.
  EXPECT_EQ(boxTexts().mid(2),
            QStringList{QStringLiteral("Database has been successfully reset.")});
  expectRegistrationTables();
  EXPECT_EQ(rows(QStringLiteral("subjects")), 0);
}

TEST_P(ResultsPage, DecliningEitherConfirmationLeavesTheDatabaseAlone) {
  makeServerDatabase();
  dialog.SQLTestConnectionButton->click();
  registerRecording();
  // The answers to give and the number of boxes they lead to: Cancel at the first question ends it
  // after 1 box, Ok and then Cancel after 2.
  const struct {
    QList<QMessageBox::StandardButton> answers;
    int boxesAsked;
  } cases[] = {{{QMessageBox::Cancel}, 1}, {{QMessageBox::Ok, QMessageBox::Cancel}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxesAsked);
    boxes.clear();
    answers = c.answers;
    dialog.SQLResetDatabaseButton->click();
    EXPECT_EQ(boxes.size(), c.boxesAsked);
    // Both cases share the rows registered once above, which works because neither of them may
    // remove anything.
    EXPECT_EQ(rows(QStringLiteral("subjects")), 1);
    EXPECT_EQ(rows(QStringLiteral("sessions")), 1);
  }
}

TEST_P(ResultsPage, ResetStopsAtATableNameThatCannotBeQuotedSafely) {
  makeServerDatabase();
  dialog.SQLTestConnectionButton->click();
  registerRecording();
  // A point would make the name a schema and a table; the reset names it rather than guess.
  const QString odd = QStringLiteral("odd.name");
  // Written out by hand with the quotes of each server, so that the point stays inside one table
  // name instead of separating a schema from a table.
  const QString oddTable =
      server() ? ResultsStatement(check()).quoted(databaseName) +
                     (GetParam() == ResultsServer::PostgreSql ? QStringLiteral(".\"odd.name\"")
                                                              : QStringLiteral(".`odd.name`"))
               : QStringLiteral("\"odd.name\"");
  ASSERT_EQ(run(QStringLiteral("CREATE TABLE ") + oddTable + QStringLiteral(" (x INTEGER)")),
            QString());
  boxes.clear();
  dialog.SQLResetDatabaseButton->click();
  // Two confirmations and then the error, in place of the success message.
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_TRUE(boxes[2].text.contains(QStringLiteral("\"odd.name\" cannot be dropped")))
      << boxes[2].text.toStdString();
  EXPECT_EQ(tables().count(odd), 1u);
  // The subject row is still there, so the reset ended before it emptied the registration tables.
  EXPECT_EQ(rows(QStringLiteral("subjects")), 1);
}

// Holds a connection open under the name the analysis thread uses, runs both page actions, and
// checks that the connection is still registered, open, set to the same file and able to write.
TEST_P(ResultsPage, AnAnalysisConnectionStillWorksAfterTheActions) {
  makeServerDatabase();
  // The analysis thread's connection, to a database of its own.
  const QString analysisName = QVornaDataProcessing::QVornaAnalysisThread::databaseConnectionName();
  QTemporaryDir analysisFolder;
  {
    // The handles and the query live in this inner block because they must be gone before
    // removeDatabase() is called for their name.
    QSqlDatabase analysis = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), analysisName);
    analysis.setDatabaseName(analysisFolder.filePath(QStringLiteral("analysis.sqlite")));
    ASSERT_TRUE(analysis.open());
    QSqlQuery(analysis).exec(QStringLiteral("CREATE TABLE running (x INTEGER)"));
    // A second handle to the same connection; `false` keeps the lookup from opening it. Removing
    // the connection would make such handles unusable, which the checks below would show.
    QSqlDatabase held = QSqlDatabase::database(analysisName, false);
    dialog.SQLTestConnectionButton->click();
    dialog.SQLResetDatabaseButton->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Database has been successfully reset."));
    ASSERT_TRUE(QSqlDatabase::contains(analysisName));
    EXPECT_TRUE(held.isOpen());
    EXPECT_EQ(QSqlDatabase::database(analysisName, false).databaseName(),
              analysisFolder.filePath(QStringLiteral("analysis.sqlite")));
    // isOpen() alone would not show that the connection still does its work, so a row is written
    // through the old handle.
    QSqlQuery q(held);
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO running VALUES (1)")))
        << q.lastError().text().toStdString();
  }
  QSqlDatabase::removeDatabase(analysisName);
}

TEST_P(ResultsPage, RefusalsComeBeforeAnyConnection) {
  // A driver of none of the three kinds; a server database name that is not a plain name.
  dialog.SQLDriverCombo->addItem(QStringLiteral("QODBC-NONE"));
  dialog.SQLDriverCombo->setCurrentText(QStringLiteral("QODBC-NONE"));
  // Compared again after both clicks: an equal list shows that the refused actions left no
  // connection registered.
  const QStringList before = QSqlDatabase::connectionNames();
  dialog.SQLTestConnectionButton->click();
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Unsupported database driver!")});
  boxes.clear();
  dialog.SQLResetDatabaseButton->click();
  // The reset asks its two confirmations before it looks at the driver, so the refusal is the
  // third box.
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_EQ(boxes[2].text, QStringLiteral("Unsupported database driver!"));
  EXPECT_EQ(boxes[2].icon, QMessageBox::Critical);
  EXPECT_EQ(QSqlDatabase::connectionNames(), before);

  // Back to the fixture's driver, so that the refusals below come from the path or the name and
  // not from the driver.
  dialog.SQLDriverCombo->setCurrentText(driver());
  if (!server()) {
    // A file whose folder is missing: refused, nothing made.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing/r.sqlite"));
    // The path is read from the absolute-path edit only if this choice is selected; the definition
    // had selected the study folder.
    dialog.SQLiteAbsoluteFilePathRadio->setChecked(true);
    dialog.SQLDatabaseNameEditAbsoluteFilePath->setText(missing);
    boxes.clear();
    dialog.SQLTestConnectionButton->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Database directory could not be found!")});
    // The parent folder must still be missing: the page may not create it in order to place the
    // file there.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).path()));
    return;
  }
  // The quote and the semicolon would end a quoted name early. The page is expected to turn the
  // name down with a single box, without asking whether to create the database.
  dialog.SQLDataBaseNameEdit->setText(QStringLiteral("x\"; DROP DATABASE postgres; --"));
  boxes.clear();
  dialog.SQLTestConnectionButton->click();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.front().text.contains(QStringLiteral("cannot be used")))
      << boxes.front().text.toStdString();
}

// Works with real message boxes, since a default button matters only when a key is pressed. The
// fixture's responder would answer before a box is shown.
TEST_P(ResultsPage, DefaultButtons) {
  // Enter in either confirmation cancels the reset; Enter at "Create now?" creates.
  QVornaUi::setResponder(previousResponder);
  // The earlier handler is already back in place, so TearDown must not install it a second time.
  responderInstalled = false;
  QList<QMessageBox::StandardButton> defaults;
  QStringList texts;
  // Clicks Ok in the first `okClicks` boxes, then presses Enter.
  int okClicks = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(box, nullptr);
    texts << box->text();
    // A box without a default button is recorded as NoButton, so a missing default fails the
    // comparison below instead of dereferencing null.
    defaults << (box->defaultButton() ? box->standardButton(box->defaultButton())
                                      : QMessageBox::NoButton);
    // Counts down once per box. Starting from 1, the first box gets a click on Ok and the second
    // gets Enter; the value then stays below 1, so later boxes get Enter too.
    if (okClicks-- > 0)
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    else
      QTest::keyClick(box, Qt::Key_Return);
  });
  answerer.start();
  // With 0 clicks Enter meets the first confirmation, with 1 click the second.
  for (int clicks : {0, 1}) {
    SCOPED_TRACE(clicks);
    texts.clear();
    defaults.clear();
    okClicks = clicks;
    dialog.SQLResetDatabaseButton->click();
    // No box follows the one that got Enter, which shows that the reset was cancelled there.
    EXPECT_EQ(texts.size(), clicks + 1);
    // value() returns NoButton for an index out of range, so a missing box is a failed check and
    // not an invalid access.
    EXPECT_EQ(defaults.value(clicks), QMessageBox::Cancel);
  }
  if (!server())
    return;
  texts.clear();
  defaults.clear();
  // `okClicks` is below 1 after the loop, so both boxes here get Enter. The database does not
  // exist yet because this test did not call makeServerDatabase().
  dialog.SQLTestConnectionButton->click();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(defaults.front(), QMessageBox::Ok);
  EXPECT_EQ(texts[1], QStringLiteral("Database successfully created and initialized!"));
  EXPECT_TRUE(serverHasDatabase());
}

// Qt's MariaDB driver name on the MariaDB server: offered, and it tests and makes the database
// as the MySQL name does.
class ResultsPageMariaDbDriver : public ResultsPage {};

// A suite of its own, because the derived fixture runs on the MariaDB server alone.
INSTANTIATE_TEST_SUITE_P(Servers, ResultsPageMariaDbDriver, testing::Values(ResultsServer::MariaDb),
                         vornaTest::backendName);

TEST_P(ResultsPageMariaDbDriver, TheMariaDbDriverWorksAsTheMySqlOne) {
  if (!QSqlDatabase::drivers().contains(QStringLiteral("QMARIADB")))
    GTEST_SKIP() << "no Qt SQL driver QMARIADB";
  // findText() gives -1 for an entry that is not in the list.
  ASSERT_GE(dialog.SQLDriverCombo->findText(QStringLiteral("QMARIADB")), 0);
  dialog.SQLDriverCombo->setCurrentText(QStringLiteral("QMARIADB"));
  // Changing from one server driver to another must keep the choice of a database by name.
  EXPECT_TRUE(dialog.SQLDataBaseNameRadio->isChecked());
  answers = {QMessageBox::Ok};
  dialog.SQLTestConnectionButton->click();
  EXPECT_EQ(boxTexts(),
            (QStringList{QStringLiteral("Connection to MySQL server successful,\nbut specified "
                                        "database does not exist. Create now?"),
                         QStringLiteral("Database successfully created and initialized!")}));
  // Checked before the tables, since the checking connection needs the database to open.
  ASSERT_TRUE(serverHasDatabase());
  expectRegistrationTables();
  registerRecording();
  boxes.clear();
  dialog.SQLTestConnectionButton->click();
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Connection successful: database found!")});
  // The reset works on it too.
  boxes.clear();
  dialog.SQLResetDatabaseButton->click();
  // value(2) is the box after the two confirmations, and an empty text if fewer boxes came.
  EXPECT_EQ(boxTexts().value(2), QStringLiteral("Database has been successfully reset."));
  EXPECT_EQ(rows(QStringLiteral("subjects")), 0);
  // What Apply stores is the name chosen.
  EXPECT_EQ(dialog.resultsSettingsFromControls().RESULTS_Sql_Driver, QStringLiteral("QMARIADB"));
}

// Driver-only cases: the servers need not run, their Qt drivers must be there.
class ResultsPageClosedPort : public testing::TestWithParam<const char*> {};

// Points the page at a local port where nothing listens and runs both actions. Each must report
// the failure with its settings, keep the password out of boxes and log, and leave no connection
// registered.
TEST_P(ResultsPageClosedPort, AClosedPortIsReportedAtOnce) {
  vornaTest::application();
  const QString driver = QString::fromLatin1(GetParam());
  if (!QSqlDatabase::drivers().contains(driver))
    GTEST_SKIP() << "no Qt SQL driver " << GetParam();
  // A port that was free a moment ago and is closed now.
  quint16 port = 0;
  {
    // Listening without a port number lets the system pick a free one. It is read while the server
    // still listens, and the end of the block closes it again.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  QTemporaryDir folder;
  QVornaData::QVornaDef def;
  def.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  def.RESULTS_Sql_Driver = driver;
  def.RESULTS_Sql_DataBaseNameStatus = true;
  def.RESULTS_Sql_FileInStudyFolderStatus = false;
  def.RESULTS_Sql_DataBaseName = QStringLiteral("nowhere");
  def.RESULTS_Sql_ServerPort = QString::number(port);
  def.RESULTS_Sql_PassWord = QStringLiteral("Pw-never-shown-7351");
  QVornaConfigureStudyDialog dialog(nullptr);
  dialog.setDefinition(folder.path(), def);
  QStringList texts;
  QList<QMessageBox::Icon> icons;
  vornaTest::LogCapture log;
  // The lambda refers to local variables of this test, so the earlier handler has to be back
  // before the function ends.
  const QVornaUi::Responder previous =
      QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        texts << text;
        icons << icon;
        return QMessageBox::Ok;
      });
  dialog.SQLTestConnectionButton->click();
  dialog.SQLResetDatabaseButton->click();
  // Comes before the first ASSERT after the clicks, because a failing ASSERT returns at once and
  // would leave the lambda installed.
  QVornaUi::setResponder(previous);
  // One box each, no question whether to create anything.
  ASSERT_EQ(texts.size(), 4);
  // Box 0 is from the connection test, 1 and 2 are the confirmations of the reset, and 3 is its
  // failure. The two actions word the failure differently.
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Unable to establish a database connection.\n\n")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[3].startsWith(
      QStringLiteral("Unable to establish a database connection -  last error is:\n\n")))
      << texts[3].toStdString();
  for (int i : {0, 3}) {
    EXPECT_EQ(icons[i], QMessageBox::Critical);
    EXPECT_TRUE(texts[i].contains(QStringLiteral("SQL port: ") + QString::number(port)));
    EXPECT_TRUE(texts[i].contains(QStringLiteral("SQL database: nowhere")));
  }
  for (const QString& text : texts)
    EXPECT_FALSE(text.contains(QStringLiteral("Pw-never-shown-7351")));
  EXPECT_FALSE(log.contains(QStringLiteral("Pw-never-shown-7351")));
  EXPECT_FALSE(QSqlDatabase::contains(QVornaConfigureStudyDialog::resultsActionConnectionName()));
}

// Without a name generator the cases are numbered 0 to 2 in this order.
INSTANTIATE_TEST_SUITE_P(Drivers, ResultsPageClosedPort,
                         testing::Values("QPSQL", "QMYSQL", "QMARIADB"));

// Calls the slot directly for each combination of driver and earlier choice, then goes through the
// combo box to show that the two are connected.
TEST(ResultsPageDriver, TheDriverDecidesWhichDatabaseChoicesAreOpen) {
  vornaTest::application();
  QVornaConfigureStudyDialog dialog(nullptr);
  QRadioButton* name = dialog.SQLDataBaseNameRadio;
  QRadioButton* absolute = dialog.SQLiteAbsoluteFilePathRadio;
  QRadioButton* inFolder = dialog.SQLiteFileInStudyFolderRadio;
  // A choice that the new driver still allows is kept, as "absolute" is with QSQLITE. One that it
  // rules out falls back to the study folder for SQLite or to the name for a server. Without a
  // driver nothing is open and nothing is selected.
  const struct {
    const char* driver;
    QRadioButton* checkedBefore;
    bool nameOn, absoluteOn, inFolderOn; // enabled afterwards
    QRadioButton* checkedAfter;          // null: none
  } cases[] = {
      {"", inFolder, false, false, false, nullptr},
      {"QSQLITE", name, false, true, true, inFolder},
      {"QSQLITE", absolute, false, true, true, absolute},
      {"QMYSQL", inFolder, true, false, false, name},
      {"QPSQL", absolute, true, false, false, name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + c.checkedBefore->objectName().toStdString());
    // The case before may have disabled some of the buttons; each case starts with all three open.
    for (QRadioButton* r : {name, absolute, inFolder})
      r->setEnabled(true);
    c.checkedBefore->setChecked(true);
    dialog.SQLDatabaseNameEditStudyFolder->setText(QStringLiteral("kept.sqlite"));
    // Done last before the slot is called, so that the enabled Apply button found afterwards is
    // the work of the slot and not of the preparation above.
    dialog.setApplyEnabled(false);
    dialog.OnRESULTSSqlDataBaseDriverChanged(QString::fromLatin1(c.driver));
    EXPECT_TRUE(dialog.buttonApply->isEnabled());
    EXPECT_EQ(name->isEnabled(), c.nameOn);
    EXPECT_EQ(absolute->isEnabled(), c.absoluteOn);
    EXPECT_EQ(inFolder->isEnabled(), c.inFolderOn);
    // For the empty driver `checkedAfter` is null, so all three must be unchecked. Qt does not let
    // the selected button of an exclusive group be cleared while exclusivity is on, so the check
    // further down makes sure that it is on again afterwards.
    for (QRadioButton* r : {name, absolute, inFolder})
      EXPECT_EQ(r->isChecked(), r == c.checkedAfter) << r->objectName().toStdString();
    EXPECT_EQ(dialog.SQLDatabaseNameEditStudyFolder->text(), QStringLiteral("kept.sqlite"));
    // The buttons stay one exclusive choice.
    EXPECT_TRUE(name->autoExclusive() && absolute->autoExclusive() && inFolder->autoExclusive());
  }
  // The combo reaches the slot.
  dialog.SQLDriverCombo->clear();
  // The first entry added to an empty combo box becomes the current one, here QMYSQL. Choosing
  // QSQLITE next is then a real change; selecting the current entry again would emit no signal.
  dialog.SQLDriverCombo->addItems({QStringLiteral("QMYSQL"), QStringLiteral("QSQLITE")});
  dialog.SQLDriverCombo->setCurrentText(QStringLiteral("QSQLITE"));
  EXPECT_TRUE(inFolder->isChecked());
  EXPECT_FALSE(name->isEnabled());
  // The way back shows that the study-folder choice made for SQLite gives way to the name again.
  dialog.SQLDriverCombo->setCurrentText(QStringLiteral("QMYSQL"));
  EXPECT_TRUE(name->isChecked());
  EXPECT_FALSE(inFolder->isEnabled());
}

} // namespace
