#pragma once
// The results database of a road job on SQLite, PostgreSQL or MariaDB: SQLite in the study
// folder, or a new database on the server that scripts/db-servers.sh starts, made as a user's
// first run makes it (the first connection creates it and asks for a restart) and dropped
// afterwards; and a reader of the stored rows through the job's own connection settings.

#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "resultsservers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace vornaTest {

class RoadResults {
public:
  RoadResults() = default;
  RoadResults(const RoadResults&) = delete;
  RoadResults& operator=(const RoadResults&) = delete;
  ~RoadResults() {
    if (serverDatabase.isEmpty())
      return;
    {
      QSqlDatabase a =
          serverAdminConnection(backend, QStringLiteral("road-results-admin"), port, password);
      QSqlQuery q(a);
      q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + backendQuoted(backend, serverDatabase));
      a.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("road-results-admin"));
  }

  // Points the study of `thread` at a fresh database of `which`; empty when it is ready, else
  // why the backend cannot be had (the test skips).
  std::string use(Backend which, QVornaDataProcessing::QVornaAnalysisThread& thread) {
    backend = which;
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = backendDriver(which);
    if (which == Backend::Sqlite)
      return {};
    if (!serverLoginFromEnvironment(which, port, password))
      return "no database server: these tests run through scripts/db-servers.sh, which starts "
             "PostgreSQL and MariaDB";
    static int counter = 0;
    serverDatabase =
        QStringLiteral("road%1x%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = port;
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = password;
    def.RESULTS_Sql_DataBaseName = serverDatabase;
    EXPECT_FALSE(thread.initResultsDatabase(QVorna::VIEWRESULTS)) << "the database was there";
    close(thread);
    return {};
  }

  // `column` of `table`'s rows of subject and session in `order` (time stamps as the program
  // reads them: QVornaDataProcessing::storedTime takes them), through the job's settings.
  QVariantList values(QVornaDataProcessing::QVornaAnalysisThread& thread, int analysisType,
                      const QString& table, const QString& column, int subject, int session,
                      const QStringList& order = {QStringLiteral("time_abs"),
                                                  QStringLiteral("millisecond")}) {
    QVariantList out;
    EXPECT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(analysisType)));
    if (thread.database && thread.database->isOpen()) {
      const QVornaDataProcessing::ResultsStatement names(*thread.database);
      const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(table);
      QStringList sorted;
      for (const QString& c : order)
        sorted << names.quoted(c);
      const QString sql =
          QStringLiteral("SELECT ") + QVornaDataProcessing::selectItem(column, names) +
          QStringLiteral(" FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
          names.quoted(key[0]) + QStringLiteral(" = ? AND ") + names.quoted(key[1]) +
          QStringLiteral(" = ? ORDER BY ") + sorted.join(QStringLiteral(", "));
      QSqlQuery q(*thread.database);
      EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
      q.addBindValue(subject);
      q.addBindValue(session);
      EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
      while (q.next())
        out << q.value(0);
    }
    close(thread);
    return out;
  }

  static void close(QVornaDataProcessing::QVornaAnalysisThread& thread) {
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
  }

  Backend backend = Backend::Sqlite;

private:
  QString port, password, serverDatabase;
};

} // namespace vornaTest
