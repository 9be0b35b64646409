#pragma once
// The results databases the tests run on: SQLite, and the PostgreSQL and MariaDB servers that
// scripts/db-servers.sh starts (their ports and the password in VORNA_PG_PORT, VORNA_MYSQL_PORT
// and VORNA_DB_PASSWORD), reached as the user "vorna" on 127.0.0.1.

#include <gtest/gtest.h>

#include "vornatest.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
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

// A server of the test's own, for tests that stop it and start it again: the shared servers
// stay up for the tests that run beside. scripts/db-servers.sh --detached starts it (which
// needs what scripts/test.sh needs: root or sudo); the object stops it and removes its folder.
class OwnResultsServer {
public:
  explicit OwnResultsServer(Backend backend) : which(backend == Backend::PostgreSql ? "pg" : "my") {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("server.env"));
    if (!dir.isValid() || !script({QStringLiteral("--detached"), file, which})) {
      failure = QStringLiteral("starting the server failed: ") + output;
      return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
      failure = QStringLiteral("the server's settings cannot be read");
      return;
    }
    while (!f.atEnd()) {
      const QString line = QString::fromUtf8(f.readLine()).trimmed();
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (eq > 0)
        environment.insert(line.left(eq), line.mid(eq + 1));
    }
    started = environment.contains(QStringLiteral("VORNA_DB_DIR"));
    if (!started)
      failure = QStringLiteral("the server's settings are incomplete");
  }
  ~OwnResultsServer() {
    if (started)
      script({QStringLiteral("--stop")});
  }
  OwnResultsServer(const OwnResultsServer&) = delete;
  OwnResultsServer& operator=(const OwnResultsServer&) = delete;

  // Empty once the server runs; else why it does not.
  const QString& error() const { return failure; }
  QString port() const {
    return environment.value(which == QLatin1String("pg") ? QStringLiteral("VORNA_PG_PORT")
                                                          : QStringLiteral("VORNA_MYSQL_PORT"));
  }
  QString password() const { return environment.value(QStringLiteral("VORNA_DB_PASSWORD")); }
  // Stops the server, keeping its data; resume() starts it again on its port.
  bool halt() { return script({QStringLiteral("--halt"), which}); }
  bool resume() { return script({QStringLiteral("--resume"), which}); }
  // What the script said last.
  const QString& scriptOutput() const { return output; }

private:
  bool script(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& k : environment.keys())
      env.insert(k, environment.value(k));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QString::fromStdString(
                                        (sourceDir() / "scripts" / "db-servers.sh").string())} +
                                        arguments);
    const bool done = p.waitForFinished(120000);
    output = QString::fromLocal8Bit(p.readAll());
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  QString which;
  QProcessEnvironment environment;
  bool started = false;
  QString failure;
  QString output;
};

} // namespace vornaTest
