// CREATE TABLE texts of the results database, per table and driver family.
#include "analysis/resultsschema.h"

#include "shell/names.h"

#include <vector>

namespace QVornaDataProcessing {

namespace {

// Column kinds; their declarations differ per family.
enum class Kind {
  Stamp,       // time stamp, NOT NULL, family default
  Double,      // DOUBLE PRECISION
  DoubleNN,    // DOUBLE PRECISION NOT NULL
  DoubleShort, // DOUBLE (DOUBLE PRECISION on PostgreSQL)
  DoubleNull,  // DOUBLE DEFAULT NULL (DOUBLE PRECISION DEFAULT NULL on PostgreSQL)
  Int,         // INTEGER
  IntNN,       // INTEGER NOT NULL
  IntUnsigned, // INTEGER NOT NULL, "INTEGER unsigned NOT NULL" on SQLite
  IntNull,     // INTEGER DEFAULT NULL
  Channel,     // VARCHAR(80) NOT NULL
  Text80,      // VARCHAR(80)
  Text200,     // VARCHAR(200)
  Bool         // BOOLEAN
};

// Trailing units may be left out of the braces, so a pair such as {"age", Kind::Int} makes a
// column without a unit. The unit never reaches the database; resultColumnUnit is what hands it
// out.
struct Column {
  QString name;
  Kind kind;
  QString unit = {}; // of the stored values; empty where the column has none (counts, codes)
};

// A value column by its name and unit.
struct Named {
  Named(const char* n, const char* u = "") : name(n), unit(u) {}
  const char* name;
  const char* unit;
};

// A table independent of the driver family: declaration and createTableStatement turn it into SQL
// text. The order of key is the column order of the primary key, and foreignColumns and foreignKey
// belong together by position, so both need the same length. findTable fills this as an aggregate,
// so reordering the members would change what its brace lists mean.
struct Table {
  QString name;
  std::vector<Column> columns;
  QStringList key;
  QStringList foreignColumns; // empty: no foreign key
  QString foreignTable;
  QStringList foreignKey;
};

QString declaration(Kind kind, SqlFamily family) {
  const bool pg = family == SqlFamily::PostgreSql;
  switch (kind) {
  case Kind::Stamp:
    // The zero date is no value for a strict MySQL session (the session set-up makes every one
    // strict); the first whole day that a timestamp holds in every session time zone is.
    return QStringLiteral("timestamp NOT NULL DEFAULT '") +
           (pg                           ? QStringLiteral("1900-01-01 00:00:00")
            : family == SqlFamily::MySql ? QStringLiteral("1970-01-02 00:00:00")
                                         : QStringLiteral("0000-00-00 00:00:00")) +
           QLatin1Char('\'');
  case Kind::Double:
    return QStringLiteral("DOUBLE PRECISION");
  case Kind::DoubleNN:
    return QStringLiteral("DOUBLE PRECISION NOT NULL");
  case Kind::DoubleShort:
    // PostgreSQL has no type named plain DOUBLE, so the short spelling goes to the other families
    // only.
    return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
  case Kind::DoubleNull:
    return pg ? QStringLiteral("DOUBLE PRECISION DEFAULT NULL")
              : QStringLiteral("DOUBLE DEFAULT NULL");
  case Kind::Int:
    return QStringLiteral("INTEGER");
  case Kind::IntNN:
    return QStringLiteral("INTEGER NOT NULL");
  // SQLite derives integer affinity from the INT in the type name, so the extra word changes the
  // declared text there but sets no lower bound on the values.
  case Kind::IntUnsigned:
    return family == SqlFamily::Sqlite ? QStringLiteral("INTEGER unsigned NOT NULL")
                                       : QStringLiteral("INTEGER NOT NULL");
  case Kind::IntNull:
    return QStringLiteral("INTEGER DEFAULT NULL");
  case Kind::Channel:
    return QStringLiteral("VARCHAR(80) NOT NULL");
  case Kind::Text80:
    return QStringLiteral("VARCHAR(80)");
  case Kind::Text200:
    return QStringLiteral("VARCHAR(200)");
  case Kind::Bool:
    return QStringLiteral("BOOLEAN");
  }
  // Reached only by a value without a case above. A kind added to the enum without its case would
  // leave its column with a name and no type in the CREATE TABLE text.
  return {};
}

// A result table keyed by session: its three key columns after `leading`, then `values`.
Table sessionTable(const QString& name, std::vector<Column> leading, std::vector<Column> values,
                   QStringList key, Kind subjectKind = Kind::IntNN) {
  Table t;
  t.name = name;
  t.columns = std::move(leading);
  // The key column names come from ResultsStatement, the same source that recordingRowsStatement
  // uses for its condition, so table and queries agree on them. They have to include subject_ and
  // session_ followed by the table name, because the foreign key below names exactly those two.
  for (const QString& k : ResultsStatement::keyColumns(name)) {
    // The name's prefix picks the kind: for the table ecg, sourcechannel_ecg becomes VARCHAR(80)
    // NOT NULL, subject_ecg takes subjectKind, and any other key column is a plain INTEGER NOT
    // NULL.
    const Kind kind = k.startsWith(QLatin1String("sourcechannel_")) ? Kind::Channel
                      : k.startsWith(QLatin1String("subject_"))     ? subjectKind
                                                                    : Kind::IntNN;
    t.columns.push_back({k, kind});
  }
  for (const Column& c : values)
    t.columns.push_back(c);
  t.key = std::move(key);
  // The pair refers to the whole primary key of sessions, in the same order. Where the database
  // enforces foreign keys, a result row therefore needs its session row first, and that one its
  // subject.
  t.foreignColumns = {QStringLiteral("subject_") + name, QStringLiteral("session_") + name};
  t.foreignTable = QStringLiteral("sessions");
  t.foreignKey = {QStringLiteral("subject_session"), QStringLiteral("sessionnum")};
  return t;
}

// The two stamps carry no unit and precede the key columns in the tables that have them.
// millisecond is a separate column that rowKey and recordingRowsStatement both pair with time_abs,
// so rows sharing one stamp can still be told apart and ordered.
std::vector<Column> stampColumns() {
  return {{"time_abs", Kind::Stamp}, {"time_rel", Kind::Stamp}, {"millisecond", Kind::DoubleNN}};
}

// A bare string in the list converts to Named with an empty unit, which is why that constructor is
// not explicit. Column names are plain ASCII, but units may hold a micro or root sign and so are
// read as UTF-8.
std::vector<Column> doubles(std::initializer_list<Named> names) {
  std::vector<Column> out;
  for (const Named& n : names)
    out.push_back({QString::fromLatin1(n.name), Kind::Double, QString::fromUtf8(n.unit)});
  return out;
}

// One row per subject, session, channel and moment: a second row with the same time_abs and
// millisecond on the same channel violates the key. time_rel takes no part in it.
QStringList rowKey(const QString& t) {
  return {QStringLiteral("subject_") + t, QStringLiteral("session_") + t,
          QStringLiteral("sourcechannel_") + t, QStringLiteral("time_abs"),
          QStringLiteral("millisecond")};
}

// Without a time in the key, a state table holds one row per combination of its key columns;
// startle_analysis widens this by the trial index.
QStringList stateKey(const QString& t) { return ResultsStatement::keyColumns(t); }

// The key starts with session and time, then adds channel, segment and tag, so differently tagged
// entries may share a moment on one channel. Kind::Channel serves for the tag merely because it
// gives the wanted declaration, VARCHAR(80) NOT NULL.
Table markerLike(const QString& name, bool spectral) {
  std::vector<Column> values = {{"tag", Kind::Channel},
                                {"endtime", Kind::Stamp},
                                {"endtimemillisecond", Kind::DoubleNN},
                                {"segmentindex", Kind::IntNull},
                                {"condition", Kind::IntNull}};
  // The three extra columns come last and stay outside the key, so both tables share the same
  // leading columns and key pattern.
  if (spectral) {
    values.push_back({"lnVLF", Kind::DoubleNull});
    values.push_back({"lnLF", Kind::DoubleNull});
    values.push_back({"lnHF", Kind::DoubleNull});
  }
  return sessionTable(name, stampColumns(), values,
                      {QStringLiteral("subject_") + name, QStringLiteral("session_") + name,
                       QStringLiteral("time_abs"), QStringLiteral("millisecond"),
                       QStringLiteral("sourcechannel_") + name, QStringLiteral("segmentindex"),
                       QStringLiteral("tag")});
}

// The one place where the tables are defined; statements, units and the stamp test all read it.
// Names match exactly, including case. A table added here also belongs in resultSchemaTables,
// since isTimeStampColumn looks only through that list and would otherwise miss a stamp column
// found in the new table alone.
bool findTable(const QString& name, Table* out) {
  if (name == QLatin1String("subjects")) {
    *out = {name,
            {{"subject", Kind::IntNN}, {"age", Kind::Int}, {"sex", Kind::Int}},
            {QStringLiteral("subject")},
            {},
            {},
            {}};
  } else if (name == QLatin1String("sessions")) {
    *out = {name,
            {{"subject_session", Kind::IntNN},
             {"sessionnum", Kind::IntNN},
             {"filename", Kind::Text200}},
            {QStringLiteral("subject_session"), QStringLiteral("sessionnum")},
            {QStringLiteral("subject_session")},
            QStringLiteral("subjects"),
            {QStringLiteral("subject")}};
  } else if (name == QLatin1String("ecg")) {
    *out = sessionTable(
        name, stampColumns(),
        // The amplitudes are stored in millivolts whatever the recording's unit
        // (ecgBeatParameters converts them), so rows of several recordings average alike.
        doubles({{"ECG_IBI", "ms"},
                 {"ECG_HR", "1/min"},
                 {"ECG_TWA", "mV"},
                 {"ECG_PQ", "ms"},
                 {"ECG_QT", "ms"},
                 {"ECG_QTC_BAZETT", "ms/\u221As"},
                 {"ECG_RWA", "mV"},
                 {"ECG_PONSETTIME", "s"},
                 {"ECG_QONSETTIME", "s"},
                 {"ECG_RMAXTIME", "s"},
                 {"ECG_SMINTIME", "s"},
                 {"ECG_TMAXTIME", "s"},
                 {"ECG_TOFFTIME", "s"},
                 {"ECG_BASELEVEL", "mV"},
                 {"basestart", "s"},
                 {"baseend", "s"}}),
        rowKey(name));
  } else if (name == QLatin1String("ecg_analysis")) {
    *out =
        sessionTable(name, {}, {{"lastsaveresumepoint_ecg", Kind::Int}, {"invert_ecg", Kind::Int}},
                     stateKey(name));
  } else if (name == QLatin1String("eda")) {
    *out = sessionTable(name, stampColumns(),
                        doubles({{"EDA_SCL_R", "\u00b5S"},
                                 {"EDA_SCL_E", "\u00b5S"},
                                 {"EDA_SCL_EF", "\u00b5S"},
                                 {"EDA_TON", "\u00b5S"},
                                 {"EDA_PHAS", "\u00b5S"}}),
                        rowKey(name));
  } else if (name == QLatin1String("eda_analysis")) {
    *out = sessionTable(name, {},
                        {{"EDA_TAU1", Kind::DoubleShort},
                         {"EDA_TAU2", Kind::DoubleShort},
                         {"EDA_DIST0", Kind::DoubleShort},
                         {"EDA_FITTYPE", Kind::Text80},
                         {"EDA_COMPLETE", Kind::Int}},
                        stateKey(name), Kind::IntUnsigned);
  } else if (name == QLatin1String("startle")) {
    // The trial index is added by hand because doubles makes nothing but Kind::Double columns.
    // Columns are created in the order they are pushed, which is also the order in which a SELECT
    // * returns them.
    std::vector<Column> values = {{"STARTLE_TRIALINDEX", Kind::IntNN}};
    for (const Column& c : doubles({"STARTLE_AMPLITUDE",
                                    "STARTLE_AMPLITUDE_NORM",
                                    {"STARTLE_LATENCY", "ms"},
                                    {"STARTLE_ONSETLATENCY", "ms"},
                                    "STARTLE_BASELINEAMPLITUDE"}))
      values.push_back(c);
    values.push_back({"STARTLE_CONDITION", Kind::Int});
    values.push_back({"STARTLE_ISEDITED", Kind::Bool});
    QStringList key = rowKey(name);
    // The trial joins the key so that two trials on one channel with the same stamp and
    // millisecond remain separate rows.
    key << QStringLiteral("STARTLE_TRIALINDEX");
    *out = sessionTable(name, stampColumns(), values, key);
  } else if (name == QLatin1String("startle_analysis")) {
    std::vector<Column> values = {{"STARTLE_TRIALINDEX", Kind::IntNN}};
    for (const Column& c :
         doubles({"STARTLE_STARTLEONSET", "STARTLE_BASELINEWINDOWSTART",
                  "STARTLE_BASELINEWINDOWEND", "STARTLE_RESPONSEWINDOWSTART",
                  "STARTLE_RESPONSEWINDOWEND", "STARTLE_RESPONSELATENCY", "STARTLE_ONSETLATENCY"}))
      values.push_back(c);
    for (const char* b :
         {"STARTLE_ISINVALID", "STARTLE_ISZERO", "STARTLE_ISINVALIDONSET", "STARTLE_ISEDITED"})
      values.push_back({b, Kind::Bool});
    for (const Column& c :
         doubles({"STARTLE_RESPONSEAMPLITUDE", "STARTLE_BASELINEAMPLITUDE",
                  "STARTLE_RESPONSETHRESHOLDLEVEL", "STARTLE_ONSETDETECTIONTHRESHOLDLEVEL"}))
      values.push_back(c);
    values.push_back({"STARTLE_COMPLETE", Kind::Int});
    QStringList key = stateKey(name);
    // The state is kept per trial: a session's channel has as many rows here as it has trials
    // stored, unlike the other state tables.
    key << QStringLiteral("STARTLE_TRIALINDEX");
    *out = sessionTable(name, {}, values, key, Kind::IntUnsigned);
  } else if (name == QLatin1String("resp")) {
    *out = sessionTable(name, stampColumns(),
                        doubles({"RESP_TV", "RESP_TT", "RESP_TI", "RESP_TE", "RESP_PI", "RESP_PE",
                                 "RESP_RR", "RESP_VMIN", "RESP_RIB"}),
                        rowKey(name));
  } else if (name == QLatin1String("resp_analysis")) {
    *out = sessionTable(name, {}, {{"lastsaveresumepoint_resp", Kind::Int}}, stateKey(name));
  } else if (name == QLatin1String("marker")) {
    *out = markerLike(name, false);
  } else if (name == QLatin1String("spectral")) {
    *out = markerLike(name, true);
  } else {
    // *out is left as it was, so a caller has to test the result before it reads the table.
    return false;
  }
  return true;
}

} // namespace

// The names returned have to match those in findTable. An analysis type not listed gives an empty
// name, which callers have to check before building a statement.
QString resultRowTable(int analysisType) {
  switch (analysisType) {
  case QVorna::ECG:
    return QStringLiteral("ecg");
  case QVorna::EDA:
    return QStringLiteral("eda");
  case QVorna::STARTLE:
    return QStringLiteral("startle");
  case QVorna::MARKER:
    return QStringLiteral("marker");
  case QVorna::RESP:
    return QStringLiteral("resp");
  case QVorna::SPECTRAL:
    return QStringLiteral("spectral");
  default:
    return {};
  }
}

// Appends to the row table's name, so ECG gives ecg_analysis. MARKER and SPECTRAL have rows but no
// state table and get an empty name, as does an unknown type.
QString resultStateTable(int analysisType) {
  switch (analysisType) {
  case QVorna::ECG:
  case QVorna::EDA:
  case QVorna::STARTLE:
  case QVorna::RESP:
    return resultRowTable(analysisType) + QStringLiteral("_analysis");
  default:
    return {};
  }
}

// The column lies in the table that resultStateTable names. ECG and RESP do have a state table,
// but it holds a resume point instead of a completion flag, so they get an empty name too.
QString resultCompletionColumn(int analysisType) {
  switch (analysisType) {
  case QVorna::EDA:
    return QStringLiteral("EDA_COMPLETE");
  case QVorna::STARTLE:
    return QStringLiteral("STARTLE_COMPLETE");
  default:
    return {};
  }
}

// Referenced tables come before those that refer to them: subjects, then sessions, then the result
// tables. Creating in this order lets each foreign key find its target; dropping needs the
// reverse.
QStringList resultSchemaTables() {
  return {QStringLiteral("subjects"), QStringLiteral("sessions"),
          QStringLiteral("ecg"),      QStringLiteral("ecg_analysis"),
          QStringLiteral("eda"),      QStringLiteral("eda_analysis"),
          QStringLiteral("startle"),  QStringLiteral("startle_analysis"),
          QStringLiteral("resp"),     QStringLiteral("resp_analysis"),
          QStringLiteral("marker"),   QStringLiteral("spectral")};
}

// Goes by the column name alone, so a name that is a stamp in one table must not mean something
// else in another. time_abs, time_rel and endtime qualify. The tables are rebuilt on every call:
// time_abs is found in the third, ecg, while a name that is no stamp goes through all twelve.
bool isTimeStampColumn(const QString& column) {
  for (const QString& name : resultSchemaTables()) {
    Table t;
    if (!findTable(name, &t))
      continue;
    for (const Column& c : t.columns)
      if (c.kind == Kind::Stamp && c.name == column)
        return true;
  }
  return false;
}

// The table matters as well as the column: STARTLE_ONSETLATENCY has the unit ms in startle but
// none in startle_analysis. Empty can mean an unknown table, an unknown column or a column without
// a unit, and the caller cannot tell which.
QString resultColumnUnit(const QString& table, const QString& column) {
  Table t;
  if (!findTable(table, &t))
    return {};
  for (const Column& c : t.columns)
    if (c.name == column)
      return c.unit;
  return {};
}

// Stamp columns take the form that ResultsStatement gives them for reading; every other column is
// just its quoted name.
QString selectItem(const QString& column, const ResultsStatement& names) {
  return isTimeStampColumn(column) ? names.stampItem(column) : names.quoted(column);
}

// Suits only tables with time_abs and millisecond, since it sorts by both; the state tables,
// subjects and sessions lack them. The second sort column orders the rows within one stamp. With
// no columns given the statement selects *, and the stamps then come as stored, without passing
// through selectItem.
QString recordingRowsStatement(const QString& table, const QStringList& columns,
                               const ResultsStatement& names) {
  QStringList items;
  for (const QString& c : columns)
    items << selectItem(c, names);
  return QStringLiteral("SELECT ") +
         (items.isEmpty() ? QStringLiteral("*") : items.join(QStringLiteral(", "))) +
         QStringLiteral(" FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
         keyCondition(names, ResultsStatement::keyColumns(table)) + QStringLiteral(" ORDER BY ") +
         names.quoted(QStringLiteral("time_abs")) + QStringLiteral(", ") +
         names.quoted(QStringLiteral("millisecond")) + QLatin1Char(';');
}

// On SQLite, sessions becomes CREATE TABLE sessions (subject_session INTEGER NOT NULL, sessionnum
// INTEGER NOT NULL, filename VARCHAR(200), PRIMARY KEY (subject_session, sessionnum), FOREIGN KEY
// (subject_session) REFERENCES subjects (subject) ON DELETE RESTRICT ON UPDATE RESTRICT); and on a
// server the identifiers are quoted as well. The result is empty for no driver family, an unknown
// table or a table name that cannot be formed, so it must be checked before it is run.
QString createTableStatement(const QString& table, const ResultsStatement& names,
                             bool twoBlanksBeforeCollate) {
  Table t;
  if (names.family() == SqlFamily::None || !findTable(table, &t))
    return {};
  const bool server = names.isServer();
  // SQLite takes the schema's names bare; the servers quote every identifier.
  const auto id = [&](const QString& n) { return server ? names.quoted(n) : n; };
  const QString tableName = server ? names.table(t.name) : t.name;
  if (tableName.isEmpty())
    return {};
  // Columns and constraints are collected in one list and joined by commas at the end. The
  // constraints have to follow all columns, as SQLite's grammar demands.
  QStringList parts;
  for (const Column& c : t.columns)
    parts << id(c.name) + QLatin1Char(' ') + declaration(c.kind, names.family());
  QStringList key;
  for (const QString& k : t.key)
    key << id(k);
  parts << QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
  // Of the tables here only subjects has no foreign key, being the root that the others reach
  // through sessions.
  if (!t.foreignColumns.isEmpty()) {
    QStringList from, to;
    for (const QString& c : t.foreignColumns)
      from << id(c);
    for (const QString& c : t.foreignKey)
      to << id(c);
    // With RESTRICT, a session that still has result rows can be neither deleted nor renumbered
    // where foreign keys are enforced; the dependent rows have to go first.
    parts << QStringLiteral("FOREIGN KEY (") + from.join(QStringLiteral(", ")) +
                 QStringLiteral(") REFERENCES ") +
                 (server ? names.table(t.foreignTable) : t.foreignTable) + QStringLiteral(" (") +
                 to.join(QStringLiteral(", ")) +
                 QStringLiteral(") ON DELETE RESTRICT ON UPDATE RESTRICT");
  }
  QString sql = QStringLiteral("CREATE TABLE ") + tableName + QStringLiteral(" (") +
                parts.join(QStringLiteral(", ")) + QLatin1Char(')');
  // InnoDB is named because it enforces foreign keys, which MyISAM parses and ignores. The binary
  // collation compares text keys by byte, so tags or channels that differ only in case count as
  // different. The flag changes nothing but the number of blanks, which MySQL reads alike.
  if (names.family() == SqlFamily::MySql)
    sql += twoBlanksBeforeCollate
               ? QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin1  COLLATE=latin1_bin")
               : QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin");
  return sql + QLatin1Char(';');
}

} // namespace QVornaDataProcessing
