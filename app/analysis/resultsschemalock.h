#pragma once
// A lock on a results server that every program instance writing to it takes before it makes
// tables (or the database itself): studies share one server, and two instances that find the same
// table missing at the same moment would otherwise both create it, and the second would fail.
// PostgreSQL's advisory locks and MySQL's named locks belong to the session, so a connection
// that goes away releases its lock too. Files (SQLite) need none: their own locking serialises.

#include <QtCore/QString>

class QSqlDatabase;

namespace QVornaDataProcessing {

class ResultsSchemaLock {
public:
  // Waits for the lock `purpose` (a short text naming what it guards, e.g. the database name)
  // on the open connection `db`; error() tells why it was not taken.
  ResultsSchemaLock(QSqlDatabase& db, const QString& purpose);
  ~ResultsSchemaLock();
  ResultsSchemaLock(const ResultsSchemaLock&) = delete;
  ResultsSchemaLock& operator=(const ResultsSchemaLock&) = delete;

  // Empty when the lock is held (or the connection needs none).
  const QString& error() const { return failure; }

  // The purposes of the two locks: making the server database `name`, and making tables in it.
  static QString databasePurpose(const QString& name) { return QStringLiteral("database ") + name; }
  static QString tablesPurpose(const QString& name) { return QStringLiteral("tables ") + name; }

private:
  QSqlDatabase* connection;
  QString name;
  bool held = false;
  QString failure;
};

} // namespace QVornaDataProcessing
