// Statement pieces for the results database: driver family, quoting, qualified names, values.
#include "analysis/resultsstatement.h"

#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>

#include <cmath>

namespace QVornaDataProcessing {

SqlFamily ResultsStatement::familyOf(const QString& driverName) {
  if (driverName.contains(QLatin1String("SQLITE")))
    return SqlFamily::Sqlite;
  // Qt's MariaDB driver is its MySQL driver under a second name: the same client library, the
  // same SQL.
  if (driverName.contains(QLatin1String("MYSQL")) || driverName.contains(QLatin1String("MARIADB")))
    return SqlFamily::MySql;
  if (driverName.contains(QLatin1String("PSQL")))
    return SqlFamily::PostgreSql;
  return SqlFamily::None;
}

bool ResultsStatement::isPlainName(const QString& name) {
  // The drivers' quoting passes a name that already looks quoted unchanged and splits names at
  // points, so such names are refused rather than quoted.
  if (name.isEmpty() || name.size() > 64)
    return false;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"') ||
        c == QLatin1Char('`') || c == QLatin1Char('.') || c == QLatin1Char('\\') ||
        c == QLatin1Char(';') || c == QLatin1Char('[') || c == QLatin1Char(']'))
      return false;
  }
  return true;
}

QVariant ResultsStatement::value(double v) {
  if (!std::isfinite(v))
    return QVariant(QMetaType::fromType<double>());
  return QVariant(v);
}

QVariantList ResultsStatement::values(const QList<double>& v) {
  QVariantList out;
  out.reserve(v.size());
  for (const double x : v)
    out << value(x);
  return out;
}

QString ResultsStatement::sessionStatement(SqlFamily family) {
  switch (family) {
  case SqlFamily::Sqlite:
    return QStringLiteral("PRAGMA foreign_keys = ON;");
  case SqlFamily::MySql:
    // CONCAT_WS skips the NULL of an empty server mode, which would leave a leading comma.
    return QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                          "'ANSI_QUOTES', 'STRICT_ALL_TABLES', 'NO_ZERO_DATE', "
                          "'NO_ZERO_IN_DATE');");
  default:
    return {};
  }
}

ResultsStatement::ResultsStatement(const QSqlDatabase& db)
    : connection(&db), kind(familyOf(db.driverName())), dbName(db.databaseName()) {}

QString ResultsStatement::quoted(const QString& name) const {
  if (!isPlainName(name))
    return {};
  const QSqlDriver* driver = connection->driver();
  if (!driver || kind == SqlFamily::None)
    return QLatin1Char('"') + name + QLatin1Char('"');
  return driver->escapeIdentifier(name, QSqlDriver::TableName);
}

QString ResultsStatement::table(const QString& name) const {
  const QString t = quoted(name);
  if (t.isEmpty() || !isServer())
    return t;
  const QString db = quoted(dbName);
  if (db.isEmpty())
    return {};
  return db + QLatin1Char('.') + t;
}

QString ResultsStatement::insert(const QString& table, const QStringList& columns) const {
  QStringList names, marks;
  for (const QString& c : columns) {
    names << quoted(c);
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO ") + this->table(table) + QStringLiteral(" (") +
         names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
         marks.join(QStringLiteral(", ")) + QStringLiteral(");");
}

QString ResultsStatement::stampItem(const QString& name) const {
  const QString q = quoted(name);
  if (kind != SqlFamily::MySql || q.isEmpty())
    return q;
  return QStringLiteral("CAST(") + q + QStringLiteral(" AS CHAR) AS ") + q;
}

QString ResultsStatement::timeText(QString text) const {
  if (isServer() && text.size() > 10)
    text[10] = QLatin1Char(' ');
  return text;
}

QString ResultsStatement::listedTable(const QString& name) const {
  if (kind == SqlFamily::PostgreSql)
    return dbName + QLatin1Char('.') + name;
  return name;
}

QStringList ResultsStatement::keyColumns(const QString& table) {
  return {QStringLiteral("subject_") + table, QStringLiteral("session_") + table,
          QStringLiteral("sourcechannel_") + table};
}

QDateTime storedTime(const QVariant& value) {
  if (value.isNull())
    return {};
  if (value.typeId() == QMetaType::QString) {
    // "yyyy-MM-dd HH:mm:ss" with a T or a blank, maybe a fraction and SQLite's Z. Read field by
    // field: as a local time, a stamp inside a daylight-saving gap would not exist.
    QString text = value.toString().trimmed();
    if (text.endsWith(QLatin1Char('Z')))
      text.chop(1);
    if (text.size() >= 19 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T'))) {
      const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
      const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
      if (day.isValid() && time.isValid())
        return QDateTime(day, time, Qt::UTC);
    }
  }
  // A local date-time inside a daylight-saving gap is invalid but keeps its fields.
  const QDateTime t = value.toDateTime();
  if (!t.date().isValid() || !t.time().isValid())
    return {};
  return QDateTime(t.date(), t.time(), Qt::UTC);
}

QString keyCondition(const ResultsStatement& names, const QStringList& key) {
  return names.quoted(key[0]) + QStringLiteral(" = ? AND ") + names.quoted(key[1]) +
         QStringLiteral(" = ? AND ") + names.quoted(key[2]) + QStringLiteral(" = ?");
}

QString recordingInterval(const ResultsStatement& names) {
  const QString t = names.quoted(QStringLiteral("time_abs"));
  // SQLite keeps time stamps as texts whose form depends on how they were bound ("...00.000Z",
  // "...00.000", "...00Z"); comparing them as times keeps the recording's first and last
  // second inside the interval.
  if (names.family() == SqlFamily::Sqlite)
    return QStringLiteral("julianday(") + t + QStringLiteral(") >= julianday(?) AND julianday(") +
           t + QStringLiteral(") <= julianday(?)");
  return t + QStringLiteral(" >= ? AND ") + t + QStringLiteral(" <= ?");
}

RecordingWindow recordingWindow(const QDateTime& start, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0)
    seconds = 0.0;
  const auto wholeSecond = [](const QDateTime& t) { return t.addMSecs(-t.time().msec()); };
  // Microseconds first: a duration made of sample counts carries noise in its last digits.
  const QDateTime end =
      start.addMSecs(static_cast<qint64>(std::ceil(std::round(seconds * 1e6) / 1000.0)));
  const QDateTime endSecond = wholeSecond(end);
  return {wholeSecond(start), endSecond < end ? endSecond.addSecs(1) : endSecond};
}

QVariantList intervalValues(const ResultsStatement& names, const RecordingWindow& window) {
  return {names.timeText(window.from.toString(Qt::ISODate)),
          names.timeText(window.to.toString(Qt::ISODate))};
}

QString markerSegmentOrder(const ResultsStatement& names) {
  const QString index = names.quoted(QStringLiteral("segmentindex"));
  QString time = names.quoted(QStringLiteral("time_abs"));
  // SQLite compares its stamp texts as texts, whose forms differ by how they were bound.
  if (names.family() == SqlFamily::Sqlite)
    time = QStringLiteral("julianday(") + time + QLatin1Char(')');
  // The servers disagree where NULL sorts; an explicit first key makes them agree.
  return QStringLiteral(" ORDER BY CASE WHEN ") + index +
         QStringLiteral(" IS NULL THEN 1 ELSE 0 END, ") + index + QStringLiteral(", ") + time +
         QStringLiteral(", ") + names.quoted(QStringLiteral("millisecond"));
}

bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& values) {
  qCDebug(logCategory) << "executing SQL query: " << sql;
  if (values.isEmpty())
    return q.exec(sql);
  if (!q.prepare(sql))
    return false;
  for (const QVariant& v : values)
    q.addBindValue(v);
  return q.exec();
}

} // namespace QVornaDataProcessing
