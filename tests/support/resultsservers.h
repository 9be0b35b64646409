#pragma once
// The results databases the tests run on: SQLite, and the PostgreSQL and MariaDB servers that
// scripts/db-servers.sh starts (their ports and the password in VORNA_PG_PORT, VORNA_MYSQL_PORT
// and VORNA_DB_PASSWORD), reached as the user "vorna" on 127.0.0.1.

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include <cstdlib>
#include <string>

namespace vornaTest {

enum class Backend { Sqlite, PostgreSql, MariaDb };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
  switch (info.param) {
  case Backend::Sqlite:
    return "SQLite";
  case Backend::PostgreSql:
    return "PostgreSQL";
  case Backend::MariaDb:
    return "MariaDB";
  }
  return "unknown";
}

// The Qt SQL driver of backend.
inline QString backendDriver(Backend backend) {
  switch (backend) {
  case Backend::PostgreSql:
    return QStringLiteral("QPSQL");
  case Backend::MariaDb:
    return QStringLiteral("QMYSQL");
  default:
    return QStringLiteral("QSQLITE");
  }
}

// A database name quoted for the server's statements.
inline QString backendQuoted(Backend backend, const QString& name) {
  return backend == Backend::PostgreSql ? QLatin1Char('"') + name + QLatin1Char('"')
                                        : QLatin1Char('`') + name + QLatin1Char('`');
}

// The port and the password of backend's server from the environment; false when it gives none
// (a file database needs neither and leaves both as they are).
inline bool serverLoginFromEnvironment(Backend backend, QString& port, QString& password) {
  if (backend == Backend::Sqlite)
    return true;
  const char* given =
      std::getenv(backend == Backend::PostgreSql ? "VORNA_PG_PORT" : "VORNA_MYSQL_PORT");
  const char* secret = std::getenv("VORNA_DB_PASSWORD");
  if (!given || !secret)
    return false;
  port = QString::fromLocal8Bit(given);
  password = QString::fromLocal8Bit(secret);
  return true;
}

// The connection `name` to the server without a database (PostgreSQL: its maintenance one),
// opened unless it is open already; see isOpen() and lastError() for the outcome.
inline QSqlDatabase serverAdminConnection(Backend backend, const QString& name, const QString& port,
                                          const QString& password) {
  QSqlDatabase a = QSqlDatabase::contains(name)
                       ? QSqlDatabase::database(name, false)
                       : QSqlDatabase::addDatabase(backendDriver(backend), name);
  a.setHostName(QStringLiteral("127.0.0.1"));
  a.setPort(port.toInt());
  a.setUserName(QStringLiteral("vorna"));
  a.setPassword(password);
  a.setDatabaseName(backend == Backend::PostgreSql ? QStringLiteral("postgres") : QString());
  if (!a.isOpen())
    a.open();
  return a;
}

} // namespace vornaTest
