#pragma once
// Statement pieces for the results database, shared by every reader and writer of it: the driver
// family, identifiers quoted by the connection's own driver, table names qualified by the
// database on a server, and values bound with NaN and infinities as SQL NULL. Identifiers that
// come from settings, the catalogue or the user are refused unless they are plain names, so a
// name can never change what a statement does.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class QSqlDatabase;
class QSqlQuery;

namespace QVornaDataProcessing {

enum class SqlFamily { None, Sqlite, MySql, PostgreSql };

class ResultsStatement {
public:
  // The family of a driver name by case-sensitive search: "SQLITE", else "MYSQL" or "MARIADB"
  // (both MySQL), else "PSQL".
  static SqlFamily familyOf(const QString& driverName);
  // A plain identifier: not empty, at most 64 characters, no quote, backquote, point, backslash,
  // semicolon, bracket or control character. Only such names reach a statement.
  static bool isPlainName(const QString& name);
  // A double as a statement value: NaN and the infinities become a NULL double.
  static QVariant value(double v);
  // The same for a list of values.
  static QVariantList values(const QList<double>& v);

  // The statement that sets up a new session of the family, empty when it needs none. SQLite
  // checks foreign keys per connection. MySQL adds to the server's own modes ANSI quotes (the
  // statements quote names with double quotes) and strictness: a value the server cannot store
  // then fails its statement instead of being kept as a zero date or a clipped number.
  static QString sessionStatement(SqlFamily family);

  // Takes the family, the driver's quoting and the database name of a registered connection;
  // the connection must outlive the helper.
  explicit ResultsStatement(const QSqlDatabase& db);

  SqlFamily family() const { return kind; }
  bool isServer() const { return kind == SqlFamily::MySql || kind == SqlFamily::PostgreSql; }
  // The database name that qualifies table names on a server.
  const QString& databaseName() const { return dbName; }

  // `name` quoted by the driver, or empty when it is not a plain name.
  QString quoted(const QString& name) const;
  // A table as statements name it: quoted, and on a server qualified by the quoted database
  // name. Empty when a name that matters is not plain.
  QString table(const QString& name) const;
  // A table as the connection lists it (QSqlDatabase::tables): PostgreSQL lists the tables of
  // the database's schema as "db.name", the others bare names.
  QString listedTable(const QString& name) const;
  // The key columns of result table T: subject_T, session_T, sourcechannel_T.
  static QStringList keyColumns(const QString& table);
  // "INSERT INTO table (a, b, ...) VALUES (?, ?, ...);" with the names as table() and quoted()
  // give them.
  QString insert(const QString& table, const QStringList& columns) const;
  // A time stamp expression (a column, MIN(...) of one) as its text on a server, so that every
  // read of a stored time takes one way whatever the client library: some MariaDB client
  // libraries (Debian 12's 10.11.18) report a length of 0 for every date and time of a prepared
  // statement's rows, and the Qt driver then returns an invalid date-time, while texts come
  // through whole. SQLite keeps stamps as texts already. storedTime() and storedSeconds() read
  // the texts.
  QString stampExpression(const QString& expression) const;
  // The time stamp column `name` as a select item named `name`, as stampExpression() gives it.
  QString stampItem(const QString& name) const;
  // A recording time text ("yyyy-MM-ddTHH:mm:ss...") as the servers compare it: a blank for
  // the T. SQLite compares the text as it is.
  QString timeText(QString text) const;

private:
  const QSqlDatabase* connection;
  SqlFamily kind;
  QString dbName;
};

// A stored time stamp as the UTC wall-clock time it was written with (the stages bind UTC
// date-times): the drivers hand back local, UTC or zone-less date-times or, for stampItem(),
// texts; the fields are kept as they are. Invalid for NULL and for values that are no time.
QDateTime storedTime(const QVariant& value);
// A stored time stamp as seconds from 2 January 1970 00:00:00 (where time_rel counts from the
// recording's start), its fraction kept; NaN for NULL and for values that are no time.
double storedSeconds(const QVariant& value);

// The stretch of time_abs that holds every row of a recording's analysis, both ends included:
// from the whole second of the recording's start to the first whole second at or after its end.
// A row's time_abs is the start plus whole seconds, so it keeps the start's fraction of a second
// (the rest of the row's time goes to the millisecond column), and the last rows lie up to the
// end's fraction past the start's whole seconds; a server whose timestamps keep whole seconds
// cuts the fraction off (MariaDB) or rounds it (MySQL). Whole seconds around both ends take
// every row on every family.
struct RecordingWindow {
  QDateTime from;
  QDateTime to;
};
// The window of a recording that starts at `start` and lasts `seconds` (none when not finite
// or negative).
RecordingWindow recordingWindow(const QDateTime& start, double seconds);

// The condition "subject, session and source channel are ?" on a table's first three key columns
// (ResultsStatement::keyColumns), with three placeholders in that order.
QString keyCondition(const ResultsStatement& names, const QStringList& key);
// The condition "time_abs within the recording" with two placeholders (start, end texts).
QString recordingInterval(const ResultsStatement& names);
// The window's two values for recordingInterval()'s placeholders, as the family compares them.
QVariantList intervalValues(const ResultsStatement& names, const RecordingWindow& window);

// " ORDER BY ..." that puts marker rows in the order of their segments: the stored segment index
// (rows without one last), then the time. Without it each server returns its own order, and the
// segment numbers would differ from those of the timing file.
QString markerSegmentOrder(const ResultsStatement& names);

// Runs `sql` on `q` (written to the debug output first); with values it is prepared and the
// values are bound in order, never pasted into the text.
bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& values);

} // namespace QVornaDataProcessing
