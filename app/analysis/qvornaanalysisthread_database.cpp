// Results database of the analysis thread: registers and opens the run's connection, sets up the
// session, creates a missing server database, the registration tables and the result tables of
// the analysis type, and adds the invert_ecg column to an older ecg_analysis table.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsschemalock.h"
#include "analysis/resultsstatement.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <optional>

namespace QVornaDataProcessing {

namespace {

// Runs `sql` on `q`, writing it to the debug output first.
bool execLogged(QSqlQuery& q, const QString& sql) {
  qCDebug(logCategory) << "executing SQL query: " << sql;
  return q.exec(sql);
}

QString setUpSession(QSqlDatabase& db) { return setUpResultsSession(db); }

} // namespace

bool QVornaAnalysisThread::overwriteAgreed(bool askInBatchRuns) {
  if (batchRunning() && !askInBatchRuns)
    return batchOptions.overwriteResults != 0;
  int answer = QMessageBox::Cancel;
  postGuiTask(
      QStringLiteral("AskOverWritePreviousData"), [&] { *taskAnswer = QMessageBox::Cancel; },
      [&] { answer = *taskAnswer; });
  overwriteDeclined = answer == QMessageBox::Cancel;
  return !overwriteDeclined;
}

bool QVornaAnalysisThread::keyHoldsResults(const QString& rowTable, const QString& stateTable,
                                           const QVariantList& key, bool* held, QString* statement,
                                           QString* error) {
  *held = false;
  const ResultsStatement names(*database);
  for (const QString& table : {stateTable, rowTable}) {
    const QStringList columns = ResultsStatement::keyColumns(table);
    const QString sql = QStringLiteral("SELECT * FROM ") + names.table(table) +
                        QStringLiteral(" WHERE ") + keyCondition(names, columns) +
                        QStringLiteral(";");
    QSqlQuery q(*database);
    q.setForwardOnly(true);
    if (!execBound(q, sql, key)) {
      qCDebug(logCategory) << "SELECT failed: " << sql;
      *statement = sql;
      *error = q.lastError().text();
      return false;
    }
    if (q.next()) {
      *held = true;
      return true;
    }
  }
  return true;
}

bool QVornaAnalysisThread::removeStoredResults(const QString& rowTable, const QString& stateTable,
                                               const QVariantList& key, QString* statement,
                                               QString* error) {
  const ResultsStatement names(*database);
  for (const QString& table : {rowTable, stateTable}) {
    const QStringList columns = ResultsStatement::keyColumns(table);
    const QString sql = QStringLiteral("DELETE FROM ") + names.table(table) +
                        QStringLiteral(" WHERE ") + keyCondition(names, columns) +
                        QStringLiteral(";");
    QSqlQuery q(*database);
    if (!execBound(q, sql, key)) {
      qCDebug(logCategory) << "DELETE failed: " << sql;
      *statement = sql;
      *error = q.lastError().text();
      return false;
    }
  }
  return true;
}

bool QVornaAnalysisThread::initResultsDatabase(unsigned type) {
  const QVornaData::QVornaDef& def = studyDefinition;
  const QString driverName = def.RESULTS_Sql_Driver;
  const SqlFamily family = ResultsStatement::familyOf(driverName);

  // 1. One connection per run, registered on first use.
  if (!database)
    database = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(driverName, databaseConnectionName()));
  QSqlDatabase& db = *database;

  // 2.-3. The database and the connection values; the password only ever goes to the driver.
  if (const QString refusal = configureResultsConnection(db, def, studyFolder);
      !refusal.isEmpty()) {
    reportSqlError(refusal, QString());
    return false;
  }
  const QString name = db.databaseName();
  // A viewing step of the same run may have opened it read-only.
  db.setConnectOptions();

  // 4. The row table as the connection lists it.
  const QString rowTable = resultRowTable(static_cast<int>(type));
  const QString stateTable = resultStateTable(static_cast<int>(type));

  const auto sessionSetup = [&] {
    const QString error = setUpSession(db);
    if (error.isEmpty())
      return true;
    reportSqlError(error, QString());
    return false;
  };

  // 5. Open; a server database that does not exist yet is created on the other road.
  if (!db.open()) {
    if (family == SqlFamily::Sqlite || family == SqlFamily::None) {
      try {
        const QString text = QStringLiteral("Unable to establish a database connection -  last "
                                            "error is:\n\n") +
                             db.lastError().text() + QStringLiteral("\n\n");
        qCDebug(logCategory) << text;
        reportSqlError(text, QString());
      } catch (...) {
        const QString text =
            QStringLiteral("Unknown exception while opening database connection!\n\n");
        qCDebug(logCategory) << text;
        reportSqlError(text, QString());
      }
      return false;
    }
    // Goes on only with a database that another program instance has made since.
    if (!createServerDatabase(name))
      return false;
  }

  const ResultsStatement names(db);
  // 6. Session set-up.
  if (!sessionSetup())
    return false;

  // 7. The tables the database has.
  QStringList tables = db.tables(QSql::Tables);
  qCDebug(logCategory) << "tables in database: " << tables;

  // Program instances of a study share one server: one that is missing a table makes it under
  // the tables lock, after a second look, so that two never make the same table at once.
  std::optional<ResultsSchemaLock> lock;
  const auto missing = [&](const QString& t) {
    return !t.isEmpty() && !tables.contains(names.listedTable(t));
  };
  if (names.isServer() && (missing(QStringLiteral("subjects")) ||
                           missing(QStringLiteral("sessions")) || missing(rowTable))) {
    lock.emplace(db, ResultsSchemaLock::tablesPurpose(name));
    if (!lock->error().isEmpty()) {
      reportSqlError(lock->error(), QString());
      return false;
    }
    tables = db.tables(QSql::Tables);
    // The instance that made the database may not have made its schema yet.
    if (names.family() == SqlFamily::PostgreSql && missing(QStringLiteral("subjects"))) {
      QSqlQuery q(db);
      const QString sql =
          QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + names.quoted(name) + QLatin1Char(';');
      if (!execLogged(q, sql)) {
        reportSqlError(q.lastError().text(), sql);
        return false;
      }
    }
  }

  // 8. Registration tables; a failure is reported and the steps go on.
  for (const QString& t : {QStringLiteral("subjects"), QStringLiteral("sessions")}) {
    if (tables.contains(names.listedTable(t)))
      continue;
    const QString sql = createTableStatement(t, names);
    QSqlQuery q(db);
    if (!execLogged(q, sql)) {
      qCDebug(logCategory) << "CREATE TABLE failed: " << sql;
      qCDebug(logCategory) << q.lastError().text();
      reportSqlError(q.lastError().text(), QString());
    }
  }

  // 9. Types without result tables are done.
  if (rowTable.isEmpty())
    return true;

  // 10. SQLite checks foreign keys per connection.
  if (names.family() == SqlFamily::Sqlite && !sessionSetup())
    return false;

  // 11. Result tables, or the migration of an existing ECG state table.
  if (!tables.contains(names.listedTable(rowTable))) {
    QSqlQuery q(db);
    const QString rowSql = createTableStatement(rowTable, names);
    if (!execLogged(q, rowSql)) {
      qCDebug(logCategory) << "CREATE TABLE failed: " << rowSql;
      qCDebug(logCategory) << q.lastError().text();
      reportSqlError(q.lastError().text(), QString());
      return false;
    }
    if (stateTable.isEmpty())
      return true;
    const QString stateSql = createTableStatement(stateTable, names);
    if (!execLogged(q, stateSql)) {
      const QString error = q.lastError().text();
      qCDebug(logCategory) << "CREATE TABLE failed: " << stateSql;
      qCDebug(logCategory) << error;
      if (execLogged(q, QStringLiteral("SHOW ENGINE INNODB STATUS;"))) {
        while (q.next())
          for (int c = 0; c < std::min(4, q.record().count()); ++c)
            qCDebug(logCategory) << q.value(c).toString();
      }
      reportSqlError(error, QString());
      return false;
    }
    return true;
  }
  if (type == QVorna::ECG)
    return migrateEcgAnalysisTable();
  // Tables of older versions lack the column that tells completed results from editing under way.
  const QString completion = resultCompletionColumn(static_cast<int>(type));
  if (completion.isEmpty() || !tables.contains(names.listedTable(stateTable)))
    return true;
  return migrateStateColumn(stateTable, completion);
}

QString QVornaAnalysisThread::openResultsToView() {
  const QVornaData::QVornaDef& def = studyDefinition;
  if (!database)
    database = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(def.RESULTS_Sql_Driver, databaseConnectionName()));
  QSqlDatabase& db = *database;
  if (const QString refusal = configureResultsConnection(db, def, studyFolder); !refusal.isEmpty())
    return refusal;
  // Opening a missing SQLite file would make an empty database in its place.
  if (const QString missing = missingResultsFile(db); !missing.isEmpty())
    return missing;
  const SqlFamily family = ResultsStatement::familyOf(def.RESULTS_Sql_Driver);
  db.setConnectOptions(family == SqlFamily::Sqlite ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                                   : QString());
  if (!db.open()) {
    // A server database that is not there is not made: no analysis has stored results in it.
    const QString text = tr("The results database %1 cannot be opened: no analysis has stored "
                            "results there yet, or the study's results settings name another "
                            "database.\n\n%2")
                             .arg(db.databaseName(), db.lastError().text());
    qCDebug(logCategory) << text;
    return text;
  }
  if (const QString error = setUpSession(db); !error.isEmpty()) {
    reportSqlError(error, QString());
    return error;
  }
  return {};
}

bool QVornaAnalysisThread::migrateEcgAnalysisTable() {
  return migrateStateColumn(QStringLiteral("ecg_analysis"), QStringLiteral("invert_ecg"));
}

bool QVornaAnalysisThread::migrateStateColumn(const QString& table, const QString& column) {
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  qCDebug(logCategory).noquote()
      << QStringLiteral("Checking if schema migration needed for %1 table").arg(table);
  const auto hasColumn = [&] {
    bool found = false;
    QSqlQuery q(db);
    if (names.family() == SqlFamily::Sqlite) {
      if (execLogged(q, QStringLiteral("PRAGMA table_info(%1);").arg(table))) {
        while (q.next())
          if (q.value(1).toString() == column)
            found = true;
      } else {
        qCDebug(logCategory).noquote()
            << QStringLiteral("Failed to check %1 columns: ").arg(table) << q.lastError().text();
      }
    } else {
      const QString sql =
          names.family() == SqlFamily::MySql
              ? QStringLiteral(
                    "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                    "? AND TABLE_NAME = ? AND COLUMN_NAME = ?;")
              : QStringLiteral(
                    "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = "
                    "? AND table_name = ? AND column_name = ?;");
      if (execBound(q, sql, {names.databaseName(), table, column}) && q.next())
        found = q.value(0).toLongLong() > 0;
      else
        qCDebug(logCategory).noquote()
            << QStringLiteral("Failed to check %1 columns: ").arg(table) << q.lastError().text();
    }
    return found;
  };
  bool found = hasColumn();
  // Another program instance on the same server may be adding the column now: the second look
  // under the tables lock decides.
  std::optional<ResultsSchemaLock> lock;
  if (!found && names.isServer()) {
    lock.emplace(db, ResultsSchemaLock::tablesPurpose(names.databaseName()));
    if (!lock->error().isEmpty()) {
      reportSqlError(QStringLiteral("Schema migration failed: ") + lock->error(), QString());
      return false;
    }
    found = hasColumn();
  }
  if (found) {
    qCDebug(logCategory).noquote()
        << QStringLiteral("%1 column already exists in %2 table").arg(column, table);
    return true;
  }
  qCDebug(logCategory).noquote()
      << QStringLiteral("Adding %1 column to %2 table").arg(column, table);
  const QString alter =
      names.family() == SqlFamily::Sqlite
          ? QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER;").arg(table, column)
          : QStringLiteral("ALTER TABLE ") + names.table(table) + QStringLiteral(" ADD COLUMN ") +
                names.quoted(column) + QStringLiteral(" INTEGER;");
  QSqlQuery a(db);
  if (execLogged(a, alter)) {
    qCDebug(logCategory).noquote()
        << QStringLiteral("Successfully added %1 column to %2 table").arg(column, table);
    return true;
  }
  qCDebug(logCategory).noquote() << QStringLiteral("Failed to add %1 column: ").arg(column)
                                 << a.lastError().text();
  reportSqlError(QStringLiteral("Schema migration failed: ") + a.lastError().text(), QString());
  return false;
}

bool QVornaAnalysisThread::createServerDatabase(const QString& name) {
  QSqlDatabase& db = *database;
  const QString openError = db.lastError().text();
  const QString lastErrorText = QStringLiteral("Unable to establish a database connection -  last "
                                               "error is:\n\n");
  db.setDatabaseName(name);
  using Step = ResultsDatabaseCreation::Step;
  const ResultsDatabaseCreation created = createResultsDatabase(db);
  switch (created.step) {
  case Step::Created:
    reportSqlError(QStringLiteral("connection to SQL server successful, but corresponding "
                                  "database could not be found!\n\nDatabase has now been "
                                  "initialized - please restart analysis!"),
                   QString());
    return false;
  case Step::ServerUnreachable:
    reportSqlError(tr("Unable to establish a database connection.\n\n") + created.error +
                       QStringLiteral("\n\n"),
                   QString());
    return false;
  case Step::AlreadyExists:
    // The database is there: another program instance made it since the first open (a study's
    // instances share the server), and it is used; or the first open failed for another
    // reason, which is reported.
    db.close();
    db.setDatabaseName(name);
    if (created.error.isEmpty() && db.open())
      return true;
    reportSqlError(lastErrorText + openError + QStringLiteral("\n\n"), QString());
    return false;
  case Step::NotCreated:
    reportSqlError(QStringLiteral("Unable to create database -  last error is:\n\n") +
                       created.error + QStringLiteral("\n\n"),
                   QString());
    return false;
  case Step::NotReopened:
    reportSqlError(lastErrorText + created.error + QStringLiteral("\n\n"), QString());
    return false;
  case Step::SessionFailed:
  case Step::SchemaFailed:
  case Step::TableFailed:
    reportSqlError(created.error, QString());
    return false;
  }
  return false;
}

} // namespace QVornaDataProcessing
