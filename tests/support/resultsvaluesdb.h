#pragma once
// A results database filled with analysis rows for the value-export tests: a new database per
// use on SQLite (in a scratch study folder) or on the PostgreSQL or MariaDB server of
// scripts/db-servers.sh (skipped without one), its tables made by the program's own schema, and
// the rows of a committed reference file ("row", "session", "analysis" and "marker" lines).

#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "resultsservers.h"
#include "study/qvornadef.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <cmath>
#include <map>

namespace vornaTest {

class ResultsValuesDb {
public:
  // False (with the reason in `error`) when the backend cannot be used here.
  bool create(Backend which) {
    backend = which;
    if (!serverLoginFromEnvironment(backend, port, password)) {
      error = QStringLiteral("no database server: these tests run through scripts/test.sh");
      return false;
    }
    static int counter = 0;
    const QString unique =
        QStringLiteral("vx%1y%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    folder = QString::fromStdString(
                 scratchFile("valuesdb-" + unique.toStdString(), "x").parent_path().string()) +
             QStringLiteral("/Study/");
    QDir().mkpath(folder);
    def.filePath = folder + QStringLiteral("study.def");
    def.RESULTS_Sql_Driver = backendDriver(backend);
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_AbsoluteFilePathStatus = false;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    if (backend != Backend::Sqlite) {
      def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
      def.RESULTS_Sql_ServerPort = port;
      def.RESULTS_Sql_UserName = QStringLiteral("vorna");
      def.RESULTS_Sql_PassWord = password;
      def.RESULTS_Sql_DataBaseName = unique;
      serverDatabase = unique;
    }
    db = QSqlDatabase::addDatabase(def.RESULTS_Sql_Driver, connectionName());
    if (const QString refusal = QVornaDataProcessing::configureResultsConnection(db, def, folder);
        !refusal.isEmpty()) {
      error = refusal;
      return false;
    }
    QStringList tables = QVornaDataProcessing::resultSchemaTables();
    if (backend == Backend::Sqlite) {
      if (!db.open()) {
        error = db.lastError().text();
        return false;
      }
    } else {
      // Creates the database with its registration tables and opens it.
      const auto made = QVornaDataProcessing::createResultsDatabase(db);
      if (made.step != QVornaDataProcessing::ResultsDatabaseCreation::Step::Created) {
        error = made.error;
        return false;
      }
      tables.removeAll(QStringLiteral("subjects"));
      tables.removeAll(QStringLiteral("sessions"));
    }
    QVornaDataProcessing::setUpResultsSession(db);
    for (const QString& t : tables)
      if (!run(QVornaDataProcessing::createTableStatement(t, names())).isEmpty())
        return false;
    return true;
  }

  ~ResultsValuesDb() {
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName());
    if (!serverDatabase.isEmpty()) {
      QSqlDatabase a = serverAdminConnection(
          backend, QStringLiteral("vorna-values-admin-") + backendDriver(backend), port, password);
      QSqlQuery q(a);
      q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + backendQuoted(backend, serverDatabase));
    }
  }

  static QString connectionName() { return QStringLiteral("vorna-test-values"); }
  QVornaDataProcessing::ResultsStatement names() const {
    return QVornaDataProcessing::ResultsStatement(db);
  }

  // The error text of `sql` with `values`, empty on success (also kept in `error`).
  QString run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    const bool ok =
        values.isEmpty() ? q.exec(sql) : QVornaDataProcessing::execBound(q, sql, values);
    error = ok ? QString() : q.lastError().text() + QStringLiteral(" in ") + sql;
    return error;
  }
  // The error text of removing every row of `table` whose `column` holds `subject`.
  QString removeSubject(const QString& table, const QString& column, int subject) {
    return run(QStringLiteral("DELETE FROM ") + names().table(table) + QStringLiteral(" WHERE ") +
               names().quoted(column) + QStringLiteral(" = ") + QString::number(subject) +
               QLatin1Char(';'));
  }
  QString insert(const QString& table, const std::map<QString, QVariant>& values) {
    QStringList columns;
    QVariantList bound;
    for (const auto& [k, v] : values) {
      columns << k;
      bound << v;
    }
    return run(names().insert(table, columns), bound);
  }

  // Stamps as the analyses write them: time_rel and endtime count from 2 January 1970 UTC,
  // time_abs from the recording start; the fraction goes to the millisecond column.
  static std::map<QString, QVariant> stamps(double seconds, const char* stamp = "time_rel",
                                            const char* ms = "millisecond") {
    const double whole = std::floor(seconds);
    const QDateTime base(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
    return {{QString::fromLatin1(stamp), base.addSecs(static_cast<qint64>(whole))},
            {QString::fromLatin1(ms), (seconds - whole) * 1000.0}};
  }
  static QVariant number(const QString& text) {
    return text == QLatin1String("NULL") ? QVariant(QMetaType(QMetaType::Double))
                                         : QVariant(text.toDouble());
  }

  // Registers a subject and session (the foreign keys need them).
  QString registerSession(int subject, int session, const QString& file) {
    QSqlQuery q(db);
    if (QVornaDataProcessing::execBound(
            q,
            QStringLiteral("SELECT 1 FROM ") + names().table(QStringLiteral("subjects")) +
                QStringLiteral(" WHERE ") + names().quoted(QStringLiteral("subject")) +
                QStringLiteral(" = ?;"),
            {subject}) &&
        !q.next())
      if (const QString e =
              insert(QStringLiteral("subjects"), {{QStringLiteral("subject"), subject}});
          !e.isEmpty())
        return e;
    return insert(QStringLiteral("sessions"), {{QStringLiteral("subject_session"), subject},
                                               {QStringLiteral("sessionnum"), session},
                                               {QStringLiteral("filename"), file}});
  }

  // Loads the rows of a reference file; the error of the first failing line, else empty.
  QString load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      return QStringLiteral("cannot read ") + path;
    QTextStream in(&file);
    int stampCounter = 0;
    while (!in.atEnd()) {
      const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (f.isEmpty())
        continue;
      QString e;
      if (f[0] == QLatin1String("session")) {
        e = registerSession(f[1].toInt(), f[2].toInt(), f[3]);
      } else if (f[0] == QLatin1String("row")) {
        const QString table = f[1];
        std::map<QString, QVariant> v = stamps(f[5].toDouble());
        v[QStringLiteral("time_abs")] = recordingTime(f[5].toDouble());
        v[QStringLiteral("subject_") + table] = f[2].toInt();
        v[QStringLiteral("session_") + table] = f[3].toInt();
        v[QStringLiteral("sourcechannel_") + table] = f[4];
        if (table == QLatin1String("startle"))
          v[QStringLiteral("STARTLE_TRIALINDEX")] = ++stampCounter;
        for (qsizetype i = 6; i < f.size(); ++i) {
          const QStringList kv = f[i].split(QLatin1Char('='));
          v[kv[0]] = number(kv[1]);
        }
        e = insert(table, v);
      } else if (f[0] == QLatin1String("analysis")) {
        e = insert(QStringLiteral("eda_analysis"),
                   {{QStringLiteral("subject_eda_analysis"), f[1].toInt()},
                    {QStringLiteral("session_eda_analysis"), f[2].toInt()},
                    {QStringLiteral("sourcechannel_eda_analysis"), f[3]},
                    {QStringLiteral("EDA_TAU1"), f[4].toDouble()},
                    {QStringLiteral("EDA_TAU2"), f[5].toDouble()},
                    {QStringLiteral("EDA_DIST0"), f[6].toDouble()},
                    {QStringLiteral("EDA_FITTYPE"), f[7]}});
      } else if (f[0] == QLatin1String("marker")) {
        e = insertMarker(f[1].toInt(), f[2].toInt(), f[3], f[4].toDouble(), f[5].toDouble(),
                         f[6] == QLatin1String("NULL") ? QVariant(QMetaType(QMetaType::Int))
                                                       : QVariant(f[6].toInt()));
      }
      if (!e.isEmpty())
        return e;
    }
    return {};
  }

  QString insertMarker(int subject, int session, const QString& tag, double start, double end,
                       const QVariant& condition) {
    std::map<QString, QVariant> v = stamps(start);
    for (const auto& [k, value] : stamps(end, "endtime", "endtimemillisecond"))
      v[k] = value;
    v[QStringLiteral("time_abs")] = recordingTime(start);
    v[QStringLiteral("subject_marker")] = subject;
    v[QStringLiteral("session_marker")] = session;
    v[QStringLiteral("sourcechannel_marker")] = QStringLiteral("MARKER");
    v[QStringLiteral("tag")] = tag;
    v[QStringLiteral("segmentindex")] = ++segmentCounter;
    v[QStringLiteral("condition")] = condition;
    return insert(QStringLiteral("marker"), v);
  }

  // Closes the test's connection so the code under test works on its own.
  void close() { db.close(); }

  Backend backend = Backend::Sqlite;
  QVornaData::QVornaDef def; // the results settings of the database
  QString folder;            // the study folder, with a trailing separator
  QSqlDatabase db;
  QString error;

private:
  static QDateTime recordingTime(double seconds) {
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
        .addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
  }
  QString port;
  QString password;
  QString serverDatabase;
  int segmentCounter = 0;
};

} // namespace vornaTest
