// The schema lock of a results server.
#include "analysis/resultsschemalock.h"

#include "analysis/resultsstatement.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace QVornaDataProcessing {

namespace {

// MySQL refuses lock names over 64 characters; the prefix keeps them apart from other programs'.
QString schemaLockName(const QString& purpose) {
  return (QStringLiteral("qvorna schema ") + purpose).left(64);
}

// Seconds a MySQL session waits for the lock; making the tables takes well under one.
constexpr int kSchemaLockWaitSeconds = 60;

} // namespace

ResultsSchemaLock::ResultsSchemaLock(QSqlDatabase& db, const QString& purpose)
    : connection(&db), name(schemaLockName(purpose)) {
  const SqlFamily family = ResultsStatement::familyOf(db.driverName());
  QSqlQuery q(db);
  q.setForwardOnly(true);
  switch (family) {
  case SqlFamily::PostgreSql:
    // hashtext gives the 64-bit key the advisory locks take; the key is per database.
    if (!execBound(q, QStringLiteral("SELECT pg_advisory_lock(hashtext(?));"), {name})) {
      failure = q.lastError().text();
      break;
    }
    held = true;
    break;
  case SqlFamily::MySql:
    // 1: taken; 0: the wait ran out; NULL: an error.
    if (!execBound(q, QStringLiteral("SELECT GET_LOCK(?, ?);"), {name, kSchemaLockWaitSeconds}) ||
        !q.next()) {
      failure = q.lastError().text();
      break;
    }
    if (q.value(0).isNull() || q.value(0).toInt() != 1) {
      failure = QStringLiteral("The lock \"%1\" could not be taken within %2 seconds.")
                    .arg(name)
                    .arg(kSchemaLockWaitSeconds);
      break;
    }
    held = true;
    break;
  default:
    return;
  }
  if (!held) {
    if (failure.isEmpty())
      failure = QStringLiteral("The lock \"%1\" could not be taken.").arg(name);
    qCDebug(logCategory) << "taking the schema lock failed:" << failure;
  }
}

ResultsSchemaLock::~ResultsSchemaLock() {
  // A closed connection has released its lock already.
  if (!held || !connection->isOpen())
    return;
  QSqlQuery q(*connection);
  const bool pg = ResultsStatement::familyOf(connection->driverName()) == SqlFamily::PostgreSql;
  if (!execBound(q,
                 pg ? QStringLiteral("SELECT pg_advisory_unlock(hashtext(?));")
                    : QStringLiteral("SELECT RELEASE_LOCK(?);"),
                 {name}))
    qCDebug(logCategory) << "releasing the schema lock failed:" << q.lastError().text();
}

} // namespace QVornaDataProcessing
