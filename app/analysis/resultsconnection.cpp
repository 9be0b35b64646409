// The results database's connection steps, shared by the analysis thread and the dialogs.
#include "analysis/resultsconnection.h"

#include "analysis/resultsschema.h"
#include "analysis/resultsschemalock.h"
#include "analysis/resultsstatement.h"
#include "shell/logcategory.h"
#include "study/qvornadef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <limits>

namespace QVornaDataProcessing {

namespace {

QString connectionTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::ResultsConnection", text);
}

// Says where the file is chosen: the text reaches the user from every window that opens it.
QString noResultsFileSet() {
  return connectionTr("No results database file is set! Set it under Settings > Configure study > "
                      "RESULTS.");
}

// The unset marker of the study definition's text settings.
bool unset(const QString& setting) {
  return setting.isEmpty() || setting == QLatin1String("INVALID");
}

} // namespace

std::optional<int> resultsPort(const QString& text) {
  bool ok = false;
  const qlonglong port = text.toLongLong(&ok, 10);
  if (!ok || port < std::numeric_limits<int>::min() || port > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(port);
}

QString configureResultsConnection(QSqlDatabase& db, const QVornaData::QVornaDef& def,
                                   const QString& studyFolder) {
  const SqlFamily family = ResultsStatement::familyOf(def.RESULTS_Sql_Driver);
  QString name;
  switch (family) {
  case SqlFamily::Sqlite:
    if (def.RESULTS_Sql_AbsoluteFilePathStatus) {
      if (unset(def.RESULTS_Sql_AbsoluteFilePath))
        return noResultsFileSet();
      name = QDir::cleanPath(def.RESULTS_Sql_AbsoluteFilePath);
      if (!QFileInfo(name).absoluteDir().exists())
        return connectionTr("Database directory could not be found!");
    } else if (def.RESULTS_Sql_FileInStudyFolderStatus) {
      if (unset(def.RESULTS_Sql_FileInStudyFolder))
        return noResultsFileSet();
      QString folder = studyFolder;
      if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
          !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
      name = QDir::cleanPath(folder + def.RESULTS_Sql_FileInStudyFolder);
    } else {
      // Neither flag: the database name setting is the file. Unset, SQLite would open a
      // private in-memory database (empty) or a file named after the marker.
      if (unset(def.RESULTS_Sql_DataBaseName))
        return noResultsFileSet();
      name = def.RESULTS_Sql_DataBaseName;
    }
    break;
  case SqlFamily::MySql:
  case SqlFamily::PostgreSql:
    name = def.RESULTS_Sql_DataBaseName;
    // The name also qualifies every table; one that the quoting cannot keep whole (a point
    // would make it a schema and a table) is refused before anything is sent.
    if (!ResultsStatement::isPlainName(name))
      return connectionTr("The results database name \"%1\" cannot be used: it must not be empty "
                          "or contain quotes, points, backslashes, semicolons or brackets.")
          .arg(name);
    break;
  case SqlFamily::None:
    return connectionTr("Unsupported database driver!");
  }

  // The password only ever goes to the driver.
  db.setDatabaseName(name);
  db.setHostName(def.RESULTS_Sql_ServerAdress);
  db.setPassword(def.RESULTS_Sql_PassWord == QLatin1String("INVALID") ? QString()
                                                                      : def.RESULTS_Sql_PassWord);
  if (const std::optional<int> port = resultsPort(def.RESULTS_Sql_ServerPort))
    db.setPort(*port);
  db.setUserName(def.RESULTS_Sql_UserName);
  return {};
}

QString missingResultsFile(const QSqlDatabase& db) {
  if (ResultsStatement::familyOf(db.driverName()) != SqlFamily::Sqlite)
    return {};
  const QString name = db.databaseName();
  if (name.isEmpty() || name == QLatin1String(":memory:") ||
      name.startsWith(QLatin1String("file:")) || QFileInfo::exists(name))
    return {};
  return connectionTr("The results database %1 is missing: no analysis has stored results there "
                      "yet, or the study's results settings name another file.")
      .arg(QDir::toNativeSeparators(name));
}

QString missingPasswordNote(const QSqlDatabase& db, const QString& error) {
  if (db.userName().isEmpty() || !db.password().isEmpty())
    return {};
  const SqlFamily family = ResultsStatement::familyOf(db.driverName());
  if (family != SqlFamily::MySql && family != SqlFamily::PostgreSql)
    return {};
  // The client libraries' words for a login without a password that the server wanted one for.
  const QString said = error + QLatin1Char('\n') + db.lastError().text();
  const bool asked =
      said.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive) ||
      said.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive) ||
      said.contains(QLatin1String("using password: NO"), Qt::CaseInsensitive);
  if (!asked)
    return {};
  return connectionTr("No password was kept for the results database: where the desktop's "
                      "credential store (Secret Service) cannot be reached, a password is kept "
                      "only for the session in which it was entered, never in the study file, so "
                      "a later session or another instance of the program has none. Enter the "
                      "password under Settings > Configure study > RESULTS (SQL password).");
}

QString setUpResultsSession(QSqlDatabase& db) {
  const SqlFamily family = ResultsStatement::familyOf(db.driverName());
  const QString statement = ResultsStatement::sessionStatement(family);
  if (statement.isEmpty())
    return {};
  QSqlQuery q(db);
  if (execBound(q, statement, {}))
    return {};
  qCDebug(logCategory) << (family == SqlFamily::Sqlite ? "PRAGMA failed: "
                                                       : "Enabling ANSI quotes failed: ")
                       << statement;
  qCDebug(logCategory) << q.lastError().text();
  // A failure without a text still fails the set-up.
  const QString error = q.lastError().text();
  return error.isEmpty() ? statement : error;
}

QString connectionReport(const QSqlDatabase& db, const ConnectionReportLabels& labels) {
  const QChar lf(QLatin1Char('\n'));
  return QString(lf) + lf + labels.database + db.databaseName() + lf + labels.driver +
         db.driverName() + lf + labels.host + db.hostName() + lf + labels.port +
         QString::number(db.port()) + lf + labels.user + db.userName() + lf + labels.password +
         // The password is never shown, but whether one is held is: a missing one is a cause.
         (db.password().isEmpty() ? QCoreApplication::translate("ResultsConnection", "(none)")
                                  : QStringLiteral("********")) +
         lf + lf;
}

ResultsDatabaseCreation createResultsDatabase(QSqlDatabase& db) {
  using Step = ResultsDatabaseCreation::Step;
  ResultsDatabaseCreation out;
  const QString name = db.databaseName();
  // Every report of a failure reads the connection's values: it names the study's database,
  // never the server-level one used on the way.
  const auto fail = [&out, &db, &name](Step step, const QString& error) {
    out.step = step;
    out.error = error;
    db.setDatabaseName(name);
    return out;
  };
  const SqlFamily family = ResultsStatement::familyOf(db.driverName());
  const auto logged = [](QSqlQuery& q, const QString& sql) {
    qCDebug(logCategory) << "executing SQL query: " << sql;
    return q.exec(sql);
  };
  // Reconnect to the server without the database (PostgreSQL: its maintenance database).
  db.close();
  db.setDatabaseName(family == SqlFamily::PostgreSql ? QStringLiteral("postgres") : QString());
  if (!db.open())
    return fail(Step::ServerUnreachable, db.lastError().text());
  if (const QString error = setUpResultsSession(db); !error.isEmpty())
    return fail(Step::SessionFailed, error);
  {
    // The look and the creation are one step for every program instance that may be creating
    // the same database at this moment; the lock goes with the maintenance session.
    const ResultsSchemaLock lock(db, ResultsSchemaLock::databasePurpose(name));
    if (!lock.error().isEmpty())
      return fail(Step::NotCreated, lock.error());
    QSqlQuery q(db);
    const QString sql =
        family == SqlFamily::MySql
            ? QStringLiteral(
                  "SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?;")
            : QStringLiteral("SELECT 1 from pg_database WHERE datname= ?;");
    if (!execBound(q, sql, {name}))
      return fail(Step::AlreadyExists, q.lastError().text());
    if (q.next())
      return fail(Step::AlreadyExists, QString());
    q.finish();
    const ResultsStatement names(db);
    QSqlQuery create(db);
    if (!logged(create, QStringLiteral("CREATE DATABASE ") + names.quoted(name) + QLatin1Char(';')))
      return fail(Step::NotCreated, create.lastError().text());
  }
  db.close();
  db.setDatabaseName(name);
  if (!db.open())
    return fail(Step::NotReopened, db.lastError().text());
  // A new session: its set-up again for the table texts.
  if (const QString error = setUpResultsSession(db); !error.isEmpty())
    return fail(Step::SessionFailed, error);
  const ResultsStatement names(db);
  // Another instance that found the new database may be making its tables now: under the
  // tables lock, only what is still missing is made.
  const ResultsSchemaLock lock(db, ResultsSchemaLock::tablesPurpose(name));
  if (!lock.error().isEmpty())
    return fail(Step::SchemaFailed, lock.error());
  if (family == SqlFamily::PostgreSql) {
    QSqlQuery q(db);
    if (!logged(q, QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + names.quoted(name) +
                       QLatin1Char(';')))
      return fail(Step::SchemaFailed, q.lastError().text());
  }
  const QStringList existing = db.tables(QSql::Tables);
  for (const QString& t : {QStringLiteral("subjects"), QStringLiteral("sessions")}) {
    if (existing.contains(names.listedTable(t)))
      continue;
    QSqlQuery q(db);
    if (!logged(q, createTableStatement(t, names, true))) {
      qCDebug(logCategory) << "executing SQL query failed - last error is: "
                           << q.lastError().text();
      out.table = t;
      return fail(Step::TableFailed, q.lastError().text());
    }
  }
  return out;
}

HeldResultsConnection::HeldResultsConnection(QString registeredName, int connectTimeoutSeconds,
                                             Use purpose)
    : connectionName(std::move(registeredName)), connectTimeout(connectTimeoutSeconds),
      use(purpose) {}

HeldResultsConnection::~HeldResultsConnection() { release(); }

void HeldResultsConnection::release() {
  checked = false;
  tableList.clear();
  if (!db)
    return;
  db.reset();
  QSqlDatabase::removeDatabase(connectionName);
}

bool HeldResultsConnection::ready() const { return db && checked && db->isOpen(); }

bool HeldResultsConnection::hasTable(const QString& table) const {
  return db && tableList.contains(ResultsStatement(*db).listedTable(table));
}

HeldResultsConnection::Outcome HeldResultsConnection::open(const QVornaData::QVornaDef& def,
                                                           const QStringList& requiredTables,
                                                           QString* error) {
  error->clear();
  release();
  db = std::make_unique<QSqlDatabase>(
      QSqlDatabase::addDatabase(def.RESULTS_Sql_Driver, connectionName));
  // The study folder is the study definition's own.
  const QString folder = QFileInfo(def.filePath).path() + QLatin1Char('/');
  if (const QString refusal = configureResultsConnection(*db, def, folder); !refusal.isEmpty()) {
    *error = refusal;
    return Outcome::Refused;
  }
  if (use != Use::ReadWrite && ResultsStatement::familyOf(db->driverName()) == SqlFamily::Sqlite) {
    if (const QString missing = missingResultsFile(*db); !missing.isEmpty()) {
      *error = missing;
      return Outcome::Refused;
    }
    if (use == Use::LookOnly)
      db->setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  if (connectTimeout > 0) {
    const QString seconds = QString::number(connectTimeout);
    switch (ResultsStatement::familyOf(db->driverName())) {
    case SqlFamily::MySql:
      db->setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + seconds);
      break;
    case SqlFamily::PostgreSql:
      db->setConnectOptions(QStringLiteral("connect_timeout=") + seconds);
      break;
    default:
      break;
    }
  }
  if (!db->open())
    return Outcome::NotOpened;
  if (const QString failed = setUpResultsSession(*db); !failed.isEmpty()) {
    *error = failed;
    return Outcome::SessionFailed;
  }
  tableList = db->tables(QSql::Tables);
  qCDebug(logCategory) << "tables in database: " << tableList;
  for (const QString& t : requiredTables) {
    if (!hasTable(t)) {
      *error = t;
      return Outcome::TablesMissing;
    }
  }
  checked = true;
  return Outcome::Ready;
}

} // namespace QVornaDataProcessing
