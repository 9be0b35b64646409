// Statement pieces for the results database: driver family, quoting, qualified names, values.
#include "analysis/resultsstatement.h"

#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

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

QString ResultsStatement::stampExpression(const QString& expression) const {
  switch (kind) {
  case SqlFamily::MySql:
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS CHAR)");
  case SqlFamily::PostgreSql:
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS TEXT)");
  default:
    return expression;
  }
}

QString ResultsStatement::stampItem(const QString& name) const {
  const QString q = quoted(name);
  if (!isServer() || q.isEmpty())
    return q;
  return stampExpression(q) + QStringLiteral(" AS ") + q;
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

namespace {

// The fields of a stamp text: "yyyy-MM-dd HH:mm:ss" with a T or a blank, maybe a fraction of a
// second of any length (the servers' texts: MariaDB none, PostgreSQL up to microseconds) and
// SQLite's Z. Read field by field: as a local time, a stamp inside a daylight-saving gap would
// not exist, and the drivers' parsers differ.
struct StampFields {
  QDate day;
  int hour = 0, minute = 0, second = 0;
  qint64 microseconds = 0;
};

bool stampFields(QStringView text, StampFields* fields) {
  text = text.trimmed();
  if (text.endsWith(u'Z'))
    text.chop(1);
  const auto digits = [&](qsizetype from, qsizetype count, int* out) {
    int v = 0;
    for (qsizetype k = from; k < from + count; ++k) {
      const char16_t u = text[k].unicode();
      if (u < u'0' || u > u'9')
        return false;
      v = v * 10 + (u - u'0');
    }
    *out = v;
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' ||
      (text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':' ||
      !digits(0, 4, &year) || !digits(5, 2, &month) || !digits(8, 2, &day) ||
      !digits(11, 2, &fields->hour) || !digits(14, 2, &fields->minute) ||
      !digits(17, 2, &fields->second))
    return false;
  fields->day = QDate(year, month, day);
  if (!fields->day.isValid() || fields->hour > 23 || fields->minute > 59 || fields->second > 59)
    return false;
  fields->microseconds = 0;
  if (text.size() == 19)
    return true;
  if ((text[19] != u'.' && text[19] != u',') || text.size() == 20)
    return false;
  // Digits past the sixth only round the microseconds.
  qint64 scale = 100000;
  for (qsizetype k = 20; k < text.size(); ++k) {
    const char16_t u = text[k].unicode();
    if (u < u'0' || u > u'9')
      return false;
    if (scale > 0) {
      fields->microseconds += (u - u'0') * scale;
      scale /= 10;
    } else if (k == 26 && u >= u'5') {
      ++fields->microseconds;
    }
  }
  // A fraction that rounds up to the next second stays within this one.
  fields->microseconds = std::min<qint64>(fields->microseconds, 999999);
  return true;
}

} // namespace

QDateTime storedTime(const QVariant& value) {
  if (value.isNull())
    return {};
  if (value.typeId() == QMetaType::QString) {
    StampFields f;
    if (stampFields(value.toString(), &f))
      return QDateTime(f.day,
                       QTime(f.hour, f.minute, f.second, static_cast<int>(f.microseconds / 1000)),
                       Qt::UTC);
  }
  // A local date-time inside a daylight-saving gap is invalid but keeps its fields.
  const QDateTime t = value.toDateTime();
  if (!t.date().isValid() || !t.time().isValid())
    return {};
  return QDateTime(t.date(), t.time(), Qt::UTC);
}

double storedSeconds(const QVariant& value) {
  static const qint64 referenceDay = QDate(1970, 1, 2).toJulianDay();
  if (value.isNull())
    return std::numeric_limits<double>::quiet_NaN();
  // Texts are counted field by field: the viewer and the value export read many thousands.
  StampFields f;
  if (value.typeId() == QMetaType::QString && stampFields(value.toString(), &f))
    return static_cast<double>((f.day.toJulianDay() - referenceDay) * 86400 + f.hour * 3600 +
                               f.minute * 60 + f.second) +
           static_cast<double>(f.microseconds) / 1e6;
  const QDateTime t = storedTime(value);
  if (!t.isValid())
    return std::numeric_limits<double>::quiet_NaN();
  static const QDateTime reference(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  return static_cast<double>(reference.msecsTo(t)) / 1000.0;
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
