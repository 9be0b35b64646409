#pragma once
// One way to reach the results database for everything that opens it (the analysis thread, the
// results-database dialogs): which file or server the study definition names, the connection
// values set on a registered connection, the session set-up after opening, and the report of a
// connection's values in which the password never appears. Each step returns an error text
// (empty on success); the caller reports it in its own way.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class QSqlDatabase;

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDataProcessing {

// The port of a port setting: a decimal 32-bit integer, else none (the client library's own
// default then applies; PostgreSQL's client refuses port 0).
std::optional<int> resultsPort(const QString& text);

// Sets database name, host, password, port and user of the registered connection `db` from the
// study definition `def` (`studyFolder` holds the study definition, for a file in it). The error
// text when the settings name nothing that can be opened: an unsupported driver, an SQLite file
// whose folder is missing or whose setting is unset, a server database name that is not plain.
QString configureResultsConnection(QSqlDatabase& db, const QVornaData::QVornaDef& def,
                                   const QString& studyFolder);

// For a registered SQLite connection whose file does not exist, the text that says so; empty
// otherwise (a server, an in-memory or URI name, a file that is there). Whatever only reads the
// results asks first: opening a missing file would create an empty database in its place and
// report its emptiness instead of its absence.
QString missingResultsFile(const QSqlDatabase& db);

// The note for a connection that a server refused for want of a password, empty for any other
// failure: `db` names a user but holds no password, and the driver's text (`error`, or the
// connection's last error) says that the server asked for one. Without a credential store a
// password entered earlier was kept for that session only; the note says so and where to enter
// it.
QString missingPasswordNote(const QSqlDatabase& db, const QString& error = QString());

// The statement that sets up a session just opened on `db` (ResultsStatement::sessionStatement),
// logged before it runs; the error text, empty on success or when the family needs none.
QString setUpResultsSession(QSqlDatabase& db);

// The values of a connection for an error box: two line feeds, then database, driver, host,
// port, user and eight asterisks for the password, one line each, and one more line feed. The
// labels come translated from the caller's context.
struct ConnectionReportLabels {
  QString database, driver, host, port, user, password;
};
QString connectionReport(const QSqlDatabase& db, const ConnectionReportLabels& labels);

// Creates the server database that the registered connection `db` (a MySQL or PostgreSQL
// connection configured for it) could not open, and in it the registration tables "subjects"
// and "sessions"; on PostgreSQL also the schema of the same name that the statements qualify
// tables with. A database that exists already is left alone: the failed open had another cause,
// or another program instance made it meanwhile. The look and the creation run under the
// server's schema locks (ResultsSchemaLock), so instances that start together make it once.
// The connection ends open on the new database when it was created. After a failure it names
// the study's database again, so that a report of its values names the database the study
// configures; it may still be open on the server level, and only the next open, which closes it
// first, reaches the study's database.
struct ResultsDatabaseCreation {
  enum class Step {
    Created,           // database and both tables made
    ServerUnreachable, // the server refused a connection without a database
    SessionFailed,     // the session set-up failed (error holds its text)
    AlreadyExists,     // the database exists: not created, the first open failed otherwise
    NotCreated,        // CREATE DATABASE failed
    NotReopened,       // created, but the connection to it failed
    SchemaFailed,      // PostgreSQL: CREATE SCHEMA failed
    TableFailed        // CREATE TABLE of `table` failed
  };
  Step step = Step::Created;
  QString error; // the driver's text of the failing step
  QString table; // the table whose creation failed
};
ResultsDatabaseCreation createResultsDatabase(QSqlDatabase& db);

// A connection that a window holds under its own name while it shows data from it: opened anew
// from the study definition, checked for the registration tables, released on demand or with
// the holder. GUI thread only.
class HeldResultsConnection {
public:
  enum class Outcome { Ready, Refused, NotOpened, SessionFailed, TablesMissing };
  // A window that only looks into the results never makes an SQLite file: opening one that does
  // not exist is refused (missingResultsFile), and the file is opened read-only. One that changes
  // only what is stored (deleting rows) is refused a missing file too, but may write.
  enum class Use { ReadWrite, LookOnly, ChangeExisting };

  // A positive connectTimeoutSeconds bounds how long opening waits for a server.
  explicit HeldResultsConnection(QString registeredName, int connectTimeoutSeconds = 0,
                                 Use use = Use::ReadWrite);
  ~HeldResultsConnection();
  HeldResultsConnection(const HeldResultsConnection&) = delete;
  HeldResultsConnection& operator=(const HeldResultsConnection&) = delete;

  // Releases a held connection, registers a new one under the name and opens it with the
  // values of `def`. `error` gets the text to report: the refusal (for a look, also an SQLite
  // file that does not exist), the session set-up's error,
  // or the name of the first of `requiredTables` that the database lacks. The connection stays
  // held in every case, so that a report can read its values; after a failure to open or a
  // missing table the caller releases it.
  Outcome open(const QVornaData::QVornaDef& def, const QStringList& requiredTables, QString* error);
  // Deletes the handle and removes the connection name; nothing without a handle.
  void release();

  // The handle while one is held (registered, maybe not open), else null.
  QSqlDatabase* handle() const { return db.get(); }
  // Open and checked: the only state in which statements may run.
  bool ready() const;
  const QString& name() const { return connectionName; }
  // The database's tables as the connection lists them.
  const QStringList& tables() const { return tableList; }
  // Whether the database has `table` (PostgreSQL lists it with its schema).
  bool hasTable(const QString& table) const;

private:
  QString connectionName;
  std::unique_ptr<QSqlDatabase> db;
  QStringList tableList;
  bool checked = false;
  int connectTimeout = 0;
  Use use = Use::ReadWrite;
};

} // namespace QVornaDataProcessing
