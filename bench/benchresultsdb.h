#pragma once
// The frame of the results-database benchmarks: an analysis thread in batch mode on a SQL
// results database of the given driver, the subject and session rows of the benchmarks'
// recording (subject 7, session 2), the removal of a server's database afterwards, and the run
// on SQLite and on the servers that scripts/db-servers.sh has started (VORNA_PG_PORT,
// VORNA_MYSQL_PORT, VORNA_DB_PASSWORD).

#include "analysis/analysisjobqueue.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "document/qvornadoc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <chrono>
#include <cstdio>

namespace benchResultsDb {

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class BenchThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  // The shared-server bench registers each recording as the database stage does.
  using QVornaAnalysisThread::registerRecording;
  void close() {
    database.reset();
    QSqlDatabase::removeDatabase(databaseConnectionName());
  }
};

// The thread and what it points to; no GUI answers tasks here, so the queue runs as a batch.
struct BenchRun {
  QMutex logMutex;
  QStringList logLines;
  AnalysisJobQueue queue;
  BenchThread thread;

  // The thread on data set 0 of `doc`, storing in the database `name` of `driver` (SQLite: a
  // file in `folder`); an empty port or password stays unset.
  BenchRun(QVornaMainWindow::QVornaDoc& doc, const QString& driver, const QString& port,
           const QString& password, const QString& folder, const QString& name) {
    queue.batchRunning = true;
    thread.jobQueue = &queue;
    thread.logMutex = &logMutex;
    thread.logLines = &logLines;
    thread.document = &doc;
    thread.selection.dataSetIndex = 0;
    thread.studyFolder = folder;
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = driver;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("bench.sqlite");
    def.RESULTS_Sql_DataBaseName = name;
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = port.isEmpty() ? QStringLiteral("INVALID") : port;
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = password.isEmpty() ? QStringLiteral("INVALID") : password;
  }

  // Opens the EDA results database; a server creates it on the first call and asks for a
  // restart. On failure the line for `label` is printed and the connection closed.
  bool open(const char* label) {
    if (thread.initResultsDatabase(QVorna::EDA) || thread.initResultsDatabase(QVorna::EDA))
      return true;
    std::printf("%-12s could not open the database\n", label);
    thread.close();
    return false;
  }
};

// The subject and session rows the stored results refer to.
inline bool registerRecording(QSqlDatabase& db) {
  const QVornaDataProcessing::ResultsStatement names(db);
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("subjects")) +
             QStringLiteral(" (") + names.quoted(QStringLiteral("subject")) +
             QStringLiteral(") VALUES (7)")) &&
      q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("sessions")) +
             QStringLiteral(" (") + names.quoted(QStringLiteral("subject_session")) +
             QStringLiteral(", ") + names.quoted(QStringLiteral("sessionnum")) +
             QStringLiteral(") VALUES (7, 2)")))
    return true;
  std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
  return false;
}

// Runs `sql` on the server of `driver` without a database (PostgreSQL: its maintenance one);
// false when it cannot connect or the statement fails.
inline bool runOnServer(const QString& driver, const QString& port, const QString& password,
                        const QString& sql) {
  bool ok = false;
  {
    QSqlDatabase admin = QSqlDatabase::addDatabase(driver, QStringLiteral("bench-admin"));
    admin.setHostName(QStringLiteral("127.0.0.1"));
    admin.setPort(port.toInt());
    admin.setUserName(QStringLiteral("vorna"));
    admin.setPassword(password);
    admin.setDatabaseName(driver == QLatin1String("QPSQL") ? QStringLiteral("postgres")
                                                           : QString());
    ok = admin.open() && QSqlQuery(admin).exec(sql);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
  return ok;
}

// The database `name` on the server of `driver`, quoted for its statements.
inline QString quotedServerDatabase(const QString& driver, const QString& name) {
  return driver == QLatin1String("QPSQL") ? QLatin1Char('"') + name + QLatin1Char('"')
                                          : QLatin1Char('`') + name + QLatin1Char('`');
}

// A server keeps the benchmark's database otherwise.
inline void dropServerDatabase(const QString& driver, const QString& port, const QString& password,
                               const QString& name) {
  runOnServer(driver, port, password,
              QStringLiteral("DROP DATABASE ") + quotedServerDatabase(driver, name));
}

// `bench(label, driver, port, password, folder)` on SQLite, then on each server that runs.
template <typename Bench> int runOnDrivers(int argc, char** argv, Bench bench) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  bench("SQLite", QStringLiteral("QSQLITE"), QString(), QString(),
        folder.path() + QLatin1Char('/'));
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const QString pg = QString::fromLocal8Bit(qgetenv("VORNA_PG_PORT"));
  const QString my = QString::fromLocal8Bit(qgetenv("VORNA_MYSQL_PORT"));
  if (!pg.isEmpty() && !password.isEmpty())
    bench("PostgreSQL", QStringLiteral("QPSQL"), pg, password, folder.path());
  else
    std::printf("PostgreSQL   skipped: run through scripts/db-servers.sh\n");
  if (!my.isEmpty() && !password.isEmpty())
    bench("MariaDB", QStringLiteral("QMYSQL"), my, password, folder.path());
  else
    std::printf("MariaDB      skipped: run through scripts/db-servers.sh\n");
  return 0;
}

} // namespace benchResultsDb
