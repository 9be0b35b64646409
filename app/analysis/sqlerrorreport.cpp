#include "analysis/sqlerrorreport.h"

#include "analysis/resultsconnection.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>

QString sqlErrorReport(const QString& heading, const QSqlDatabase* database, const QString& error,
                       const QString& statement) {
  const QString name = database ? database->databaseName() : QString();
  const QString host = database ? database->hostName() : QString();
  const int port = database ? database->port() : -1;
  const QString user = database ? database->userName() : QString();
  qCWarning(logCategory).noquote() << heading;
  qCWarning(logCategory) << "Error:" << error;
  if (!statement.isEmpty())
    qCWarning(logCategory) << "SQL Statement:" << statement;
  qCWarning(logCategory) << "Database:" << name;
  qCWarning(logCategory) << "Hostname:" << host;
  qCWarning(logCategory) << "Port:" << port;
  qCWarning(logCategory) << "Username:" << user;
  // A login refused for want of a password: what to do about it, right below the error.
  const QString note =
      database ? QVornaDataProcessing::missingPasswordNote(*database, error) : QString();
  if (!note.isEmpty())
    qCWarning(logCategory).noquote() << note;
  qCWarning(logCategory) << "=================";
  // The error is quoted as a whole; the blank lines callers end it with would leave the closing
  // quote alone on a line, and an empty error would read as a lone pair of quotes.
  const QString said = error.trimmed();
  QString text = said.isEmpty() ? QString() : QLatin1Char('"') + said + QStringLiteral("\"\n\n");
  if (!note.isEmpty())
    text += note + QStringLiteral("\n\n");
  if (!statement.isEmpty())
    text += QStringLiteral("SQL Statement:\n") + statement + QStringLiteral("\n\n");
  text += QStringLiteral("SQL database: ") + name + QLatin1Char('\n') +
          QStringLiteral("SQL hostname: ") + host + QLatin1Char('\n') +
          QStringLiteral("SQL port: ") + QString::number(port) + QLatin1Char('\n') +
          QStringLiteral("SQL username: ") + user + QStringLiteral("\n\n");
  return text;
}
