#pragma once
// A results-database test bench: an analysis thread whose GUI tasks are answered on the spot (a
// direct connection, so the database steps can run on the test's own thread), a document with
// one recording (subject 7, session 2), and a fresh results database per use on SQLite, or on
// the PostgreSQL or MariaDB server that scripts/test.sh starts (skipped outside it).

#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "onerecording.h"
#include "resultsservers.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMessageBox>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace vornaTest {

// The thread with its database steps in reach.
class DbThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::listedResultTables;
  using QVornaAnalysisThread::prepareDatabaseSession;
  using QVornaAnalysisThread::readTimingFile;
  using QVornaAnalysisThread::run;
  using QVornaAnalysisThread::storedResultsDescription;
  using QVornaAnalysisThread::tableColumns;
  void closeConnection() {
    database.reset();
    QSqlDatabase::removeDatabase(databaseConnectionName());
  }
  // The whole run keeps the document's recording as it stands (no file is read), numbered by
  // its name as a reading numbers it; the spectral analysis reads nothing anyway.
  bool keepRecording = false;

protected:
  QString readData(int fileIndex) override {
    if (!keepRecording || analysisType == QVorna::SPECTRAL)
      return QVornaAnalysisThread::readData(fileIndex);
    QMutexLocker lock(&document->documentMutex);
    if (vornaData::vornaDataSet* ds = currentDataSet())
      numberRecording(*ds);
    return {};
  }
};

class ResultsDbTest : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    application();
    if (!serverLoginFromEnvironment(GetParam(), serverPort, password))
      GTEST_SKIP() << "no database server: these tests run through scripts/test.sh, which "
                      "starts PostgreSQL and MariaDB";
    AnalysisJob job;
    QVornaDataProcessing::bindTaskChannel(job, channel);
    thread.setJob(job);
    thread.jobQueue = &queue;
    thread.document = &doc;
    thread.selection.dataSetIndex = 0;
    QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::waitingForGuiTask, &receiver,
        [this] {
          // Runs inside the posting call, which holds the task mutex.
          tasks << channel.taskName;
          if (channel.taskName == QLatin1String("AskResumePreviousEditing"))
            channel.resumeChoice = resumeChoice;
          if (channel.taskName == QLatin1String("SQLError"))
            sqlTexts << channel.sqlErrorText;
          if (onTask)
            onTask(channel.taskName);
          channel.taskDone = true;
        },
        Qt::DirectConnection);
    addRecording(QStringLiteral("ECG"), 400.0, 60.0);
    useFreshDatabase();
  }

  void TearDown() override {
    thread.closeConnection();
    for (const QString& name : serverDatabases)
      dropServerDatabase(name);
  }

  bool server() const { return GetParam() != Backend::Sqlite; }
  QString driver() const { return backendDriver(GetParam()); }

  // The one recording of the document: trace 0 named `channel`, `seconds` long.
  void addRecording(const QString& channelName, double rate, double seconds) {
    const auto n = static_cast<arma::uword>(rate * seconds);
    putRecording(doc, channelName, arma::linspace(1.0, static_cast<double>(n), n), rate).fileName =
        vornaIo::vornaString(QStringLiteral("ABC00702.bdf"));
  }
  vornaData::vornaDataTrace& trace(size_t i = 0) { return *doc.dataSets.front()->dataTraces.at(i); }

  // Settings of a new, empty results database; on a server the first connection creates it
  // (and asks for a restart), as a user's first run would.
  void useFreshDatabase() {
    thread.closeConnection();
    static int counter = 0;
    const QString unique =
        QStringLiteral("vt%1x%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = driver();
    folder = QString::fromStdString(
                 scratchFile("resultsdb-" + unique.toStdString(), "x").parent_path().string()) +
             QStringLiteral("/Study/");
    QDir().mkpath(folder);
    thread.studyFolder = folder;
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    databaseName = unique;
    if (server()) {
      def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
      def.RESULTS_Sql_ServerPort = serverPort;
      def.RESULTS_Sql_UserName = QStringLiteral("vorna");
      def.RESULTS_Sql_PassWord = password;
      def.RESULTS_Sql_DataBaseName = unique;
      serverDatabases << unique;
      const int reports = static_cast<int>(sqlTexts.size());
      EXPECT_FALSE(thread.initResultsDatabase(QVorna::VIEWRESULTS));
      EXPECT_TRUE(sqlTexts.size() == reports + 1 &&
                  sqlTexts.back().contains(QLatin1String("please restart analysis!")))
          << sqlTexts.join(QLatin1Char('|')).toStdString();
      sqlTexts.clear();
      thread.closeConnection();
    }
  }

  // The tables of the results database, without the PostgreSQL schema prefix.
  std::set<QString> tables() {
    std::set<QString> out;
    const QString prefix = databaseName + QLatin1Char('.');
    for (QString t : thread.database->tables(QSql::Tables)) {
      if (GetParam() == Backend::PostgreSql) {
        if (!t.startsWith(prefix))
          continue;
        t = t.mid(prefix.size());
      }
      out.insert(t);
    }
    return out;
  }
  QSqlDatabase& db() { return *thread.database; }
  QString table(const QString& name) {
    return QVornaDataProcessing::ResultsStatement(db()).table(name);
  }
  QString id(const QString& name) {
    return QVornaDataProcessing::ResultsStatement(db()).quoted(name);
  }
  // `name` as a select item, as the program reads it (time stamps whole on every client
  // library; QVornaDataProcessing::storedTime reads them).
  QString item(const QString& name) {
    return QVornaDataProcessing::selectItem(name, QVornaDataProcessing::ResultsStatement(db()));
  }

  // Runs `sql` with `values` on the thread's connection; the error text, empty on success.
  QString run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db());
    // PostgreSQL prepares no table definitions.
    if (values.isEmpty())
      return q.exec(sql) ? QString() : q.lastError().text();
    if (!q.prepare(sql))
      return q.lastError().text() + QStringLiteral(" (prepare)");
    for (const QVariant& v : values)
      q.addBindValue(v);
    return q.exec() ? QString() : q.lastError().text();
  }
  // The first column of every row of `sql`.
  QVariantList column(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant& v : values)
      q.addBindValue(v);
    QVariantList out;
    if (!q.exec()) {
      ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
      return out;
    }
    while (q.next())
      out << q.value(0);
    return out;
  }
  int count(const QString& tableName, const QString& where = {}, const QVariantList& values = {}) {
    const QVariantList c =
        column(QStringLiteral("SELECT COUNT(*) FROM ") + table(tableName) +
                   (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
               values);
    return c.isEmpty() ? -1 : c.front().toInt();
  }

  // The recording starts on 1 January 2000, 00:00:00 UTC (no header gives another start).
  static QDateTime recordingStart() { return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC); }
  // One result row of `tableName` at `t` seconds from the recording start, as the engines
  // write them: time_abs, time_rel (a time of day on 2 January 1970), millisecond, the key.
  QString insertRow(const QString& tableName, double t, const QString& channelName,
                    const std::map<QString, QVariant>& values, int subject = 7, int session = 2) {
    const double s = std::floor(t);
    QStringList columns{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                        QStringLiteral("millisecond")};
    QVariantList bound{
        recordingStart().addSecs(static_cast<qint64>(s)),
        QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC).addSecs(static_cast<qint64>(s) % 86400),
        (t - s) * 1000.0};
    for (const QString& k : QVornaDataProcessing::ResultsStatement::keyColumns(tableName))
      columns << k;
    bound << subject << session << channelName;
    for (const auto& [k, v] : values) {
      columns << k;
      bound << v;
    }
    QStringList quotedColumns, marks;
    for (const QString& c : columns) {
      quotedColumns << id(c);
      marks << QStringLiteral("?");
    }
    return run(QStringLiteral("INSERT INTO ") + table(tableName) + QStringLiteral(" (") +
                   quotedColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + QStringLiteral(");"),
               bound);
  }
  // Registers subject and session (the foreign keys need them).
  void registerRecording(int subject = 7, int session = 2) {
    if (count(QStringLiteral("subjects"), id(QStringLiteral("subject")) + QStringLiteral(" = ?"),
              {subject}) == 0) {
      ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("subjects")) +
                        QStringLiteral(" (") + id(QStringLiteral("subject")) +
                        QStringLiteral(") VALUES (?);"),
                    {subject}),
                QString());
    }
    if (count(QStringLiteral("sessions"),
              id(QStringLiteral("subject_session")) + QStringLiteral(" = ? AND ") +
                  id(QStringLiteral("sessionnum")) + QStringLiteral(" = ?"),
              {subject, session}) == 0) {
      ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("sessions")) +
                        QStringLiteral(" (") + id(QStringLiteral("subject_session")) +
                        QStringLiteral(", ") + id(QStringLiteral("sessionnum")) +
                        QStringLiteral(") VALUES (?, ?);"),
                    {subject, session}),
                QString());
    }
  }

  // Before a save: the subject and session registered as the database stage leaves them, the
  // connection closed again, and the overwrite question answered with `overwriteAnswer`.
  void prepareSave(unsigned analysisType) {
    ASSERT_TRUE(thread.initResultsDatabase(analysisType));
    registerRecording();
    thread.closeConnection();
    answerOverwrite(overwriteAnswer);
  }

  // From now on the overwrite question is answered with `answer`; the task list starts empty.
  void answerOverwrite(int answer) {
    overwriteAnswer = answer;
    tasks.clear();
    onTask = [this](const QString& task) {
      if (task == QLatin1String("AskOverWritePreviousData"))
        channel.taskAnswer = overwriteAnswer;
    };
  }

  QSqlDatabase adminConnection() {
    return serverAdminConnection(GetParam(), QStringLiteral("vorna-test-admin-") + driver(),
                                 serverPort, password);
  }
  bool serverHasDatabase(const QString& name) {
    QSqlDatabase a = adminConnection();
    QSqlQuery q(a);
    q.prepare(
        GetParam() == Backend::PostgreSql
            ? QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?")
            : QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?"));
    q.addBindValue(name);
    return q.exec() && q.next();
  }
  void dropServerDatabase(const QString& name) {
    QSqlDatabase a = adminConnection();
    QSqlQuery q(a);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + backendQuoted(GetParam(), name));
  }
  QString log() {
    QMutexLocker lock(&channel.logMutex);
    return channel.logLines.join(QLatin1Char('\n'));
  }

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  QVornaMainWindow::QVornaDoc doc;
  DbThread thread;
  QObject receiver;
  QStringList tasks;
  QStringList sqlTexts;
  int resumeChoice = 2;
  int overwriteAnswer = QMessageBox::Ok;
  std::function<void(const QString&)> onTask;
  QString serverPort;
  QString password;
  QString folder;
  QString databaseName;
  QStringList serverDatabases;
};

} // namespace vornaTest
