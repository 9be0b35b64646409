// Result viewing: the columns of the result table the dock chose, and per x value the average of
// a y column, one signal per lines value and one panel per plots value, into the document's first
// results-view signal set.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "shell/logcategory.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <cmath>
#include <limits>
#include <vector>

namespace QVornaDataProcessing {

namespace {

// How the x column's values become seconds on the time axis.
enum class XScale {
  Stored,   // time_rel, endtime: counted from the recording's start (as 2 January 1970 00:00:00)
  Earliest, // time_abs: a date-time, counted from the table's earliest
  Number    // any other column: its value
};

XScale xScaleOf(const QString& column) {
  if (column == QLatin1String("time_rel") || column == QLatin1String("endtime"))
    return XScale::Stored;
  return isTimeStampColumn(column) ? XScale::Earliest : XScale::Number;
}

// An x value in seconds: time stamps from 2 January 1970, other columns as numbers.
double secondsOf(const QVariant& value, XScale scale) {
  if (value.isNull())
    return std::numeric_limits<double>::quiet_NaN();
  if (scale != XScale::Number)
    return storedSeconds(value);
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? number : std::numeric_limits<double>::quiet_NaN();
}

bool keepsColumn(const QString& c) {
  return !c.contains(QLatin1String("millise")) && !c.contains(QLatin1String("subject")) &&
         !c.contains(QLatin1String("session")) && !c.contains(QLatin1String("sourcechannel"));
}

// A key column by the name the dock offers it under ("subject" for subject_ecg).
QString shortName(const QString& column, const QString& table) {
  for (const char* key : {"subject", "session", "sourcechannel"})
    if (column == QLatin1String(key) + QLatin1Char('_') + table)
      return QLatin1String(key);
  return column;
}

} // namespace

QString QVornaAnalysisThread::runViewResults(bool*, int, int) {
  ResultViewState& v = resultViewState;
  const bool setTable = v.viewCommand == QLatin1String("VIEWRESULTS_SetSourceTable");
  const bool update = v.viewCommand == QLatin1String("VIEWRESULTS_UpdateData");
  if (!setTable && !update)
    return {};
  if (const QString refusal = openResultsToView(); !refusal.isEmpty()) {
    closeDatabase();
    return refusal;
  }
  const ResultsStatement names(*database);
  // The dock's table must be one the database lists; nothing else reaches a statement.
  const QString table = v.viewSourceTable;
  if (!listedResultTables().contains(table)) {
    const QString error = tr("the result table \"%1\" is not in the results database.").arg(table);
    reportSqlError(error, QString());
    return error;
  }
  QString statement, error;
  const QStringList columns = tableColumns(table, &statement, &error);
  if (!error.isEmpty()) {
    qCDebug(logCategory) << "An SQL query failed: " << statement;
    qCDebug(logCategory) << error;
    if (setTable)
      reportSqlError(tr("Retrieving table columns failed: ") + error, QString());
    else
      reportSqlError(error, QString());
    return tr("An SQL query failed: ") + statement;
  }

  bool holdsRows = true;
  if (!tableHoldsRows(table, &holdsRows, &error)) {
    reportSqlError(error, QString());
    return error;
  }
  if (setTable) {
    appendLog({statement.toHtmlEscaped()});
    if (!holdsRows)
      appendLog({emptyTableText(table).toHtmlEscaped()});
    QStringList offered{QStringLiteral("subject"), QStringLiteral("session"),
                        QStringLiteral("sourcechannel")};
    for (const QString& c : columns)
      if (keepsColumn(c))
        offered << c;
    v.resultColumns = offered;
    postGuiTask(QStringLiteral("VIEWRESULTS_UpdateSignalList"));
    return {};
  }

  // The dock offers the key columns by their short names.
  const auto column = [&](const QString& name) -> QString {
    if (name.isEmpty())
      return {};
    QString actual = name;
    if (name == QLatin1String("subject") || name == QLatin1String("session") ||
        name == QLatin1String("sourcechannel"))
      actual = name + QLatin1Char('_') + table;
    return columns.contains(actual) ? actual : QString();
  };
  const QString x = column(v.viewXColumn);
  const QString y = column(v.viewYColumn);
  const QString lines = column(v.viewLinesColumn);
  const QString plots = column(v.viewPlotsColumn);
  for (const QString* asked :
       {&v.viewXColumn, &v.viewYColumn, &v.viewLinesColumn, &v.viewPlotsColumn}) {
    const QString& name = *asked;
    if (!name.isEmpty() && column(name).isEmpty()) {
      const QString text =
          tr("the column \"%1\" is not in the result table \"%2\".").arg(name, table);
      reportSqlError(text, QString());
      return text;
    }
  }
  if (x.isEmpty() || y.isEmpty()) {
    const QString text = tr("choose an X and a Y column to average.");
    reportSqlError(text, QString());
    return text;
  }
  // An empty plot would say nothing of why; the dock has cleared the last plot's view.
  if (!holdsRows) {
    QMutexLocker lock(&document->documentMutex);
    if (ResultsSignalSet* shown = document->resultsSignalSets.value(0, nullptr))
      shown->clear();
    return emptyTableText(table);
  }
  const QString from = names.table(table);
  // Runs a read; a failure is reported and its text is what the step returns.
  const auto read = [this](QSqlQuery& q, const QString& sql, const QVariantList& bound) {
    q.setForwardOnly(true);
    if (execBound(q, sql, bound))
      return QString();
    qCDebug(logCategory) << q.lastError().text();
    reportSqlError(q.lastError().text(), QString());
    return tr("An SQL query failed: ") + sql;
  };

  // The values of a grouping column, ordered, with their database types; one empty group
  // when the column is not set.
  const auto groups = [&](const QString& c, QVariantList* values) -> QString {
    if (c.isEmpty()) {
      *values = {QVariant()};
      return {};
    }
    const QString sql = QStringLiteral("SELECT DISTINCT ") + names.quoted(c) +
                        QStringLiteral(" FROM ") + from + QStringLiteral(" ORDER BY ") +
                        names.quoted(c) + QLatin1Char(';');
    QSqlQuery q(*database);
    if (const QString failed = read(q, sql, {}); !failed.isEmpty())
      return failed;
    appendLog({sql.toHtmlEscaped()});
    while (q.next())
      *values << q.value(0);
    return {};
  };
  QVariantList lineValues, plotValues;
  QString failed = groups(lines, &lineValues);
  if (failed.isEmpty())
    failed = groups(plots, &plotValues);
  if (!failed.isEmpty())
    return failed;

  ResultsSignalSet* set = nullptr;
  {
    QMutexLocker lock(&document->documentMutex);
    set = document->resultsSignalSets.value(0, nullptr);
    if (set)
      set->clear();
  }
  if (!set)
    return tr("there is no results view to show the averages in.");
  if (lineValues.isEmpty() || plotValues.isEmpty())
    return {};

  // A time stamp x as its text, as every stored time is read.
  QString sql = QStringLiteral("SELECT ") + selectItem(x, names) + QStringLiteral(", AVG(") +
                names.quoted(y) + QStringLiteral(") FROM ") + from;
  QStringList conditions;
  if (!lines.isEmpty())
    conditions << names.quoted(lines) + QStringLiteral(" = ?");
  if (!plots.isEmpty())
    conditions << names.quoted(plots) + QStringLiteral(" = ?");
  if (!conditions.isEmpty())
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  // Grouped rows come in no defined order on every server; the curve needs them along x. The
  // order is the column's own, not that of the select item's text under the same name.
  sql += QStringLiteral(" GROUP BY ") + names.quoted(x) + QStringLiteral(" ORDER BY MIN(") +
         names.quoted(x) + QStringLiteral(");");
  const QString label = QStringLiteral("AVG(\"") + v.viewYColumn + QStringLiteral("\")");

  // The curves stand at their x values: rows are not one per second (a beat every 0.8 s or 3 s),
  // so a curve's position in its list is no time. A relative time is drawn as stored, since it
  // counts from the recording's start already; only absolute date-times count from the earliest.
  const XScale scale = xScaleOf(x);
  double origin = 0.0;
  if (scale == XScale::Earliest) {
    const QString sqlMin =
        QStringLiteral("SELECT ") +
        names.stampExpression(QStringLiteral("MIN(") + names.quoted(x) + QLatin1Char(')')) +
        QStringLiteral(" FROM ") + from + QLatin1Char(';');
    QSqlQuery q(*database);
    if (const QString refused = read(q, sqlMin, {}); !refused.isEmpty())
      return refused;
    if (q.next())
      origin = secondsOf(q.value(0), scale);
    if (std::isnan(origin))
      origin = 0.0;
  }

  // One panel per plots value, opened by the first of its lines that holds rows; the others are
  // drawn into it. A combination without rows gets no record: it would be a panel of nothing
  // or a name without a curve. The log says which were left out.
  const auto nameOf = [&](const QVariant& line, const QVariant& plot) {
    QStringList parts;
    if (!lines.isEmpty())
      parts << line.toString();
    if (!plots.isEmpty())
      parts << plot.toString();
    return parts.join(QLatin1Char('_'));
  };
  // A grouping value in the user's words: "subject 6".
  const auto inWords = [&](const QString& grouping, const QVariant& value) {
    return shortName(grouping, table) + QLatin1Char(' ') +
           (value.isNull() ? QStringLiteral("NULL") : value.toString());
  };
  // A curve's group in those words, for the log: "subject 6, session 2".
  const auto groupOf = [&](const QVariant& line, const QVariant& plot) {
    QStringList parts;
    if (!lines.isEmpty())
      parts << inWords(lines, line);
    if (!plots.isEmpty())
      parts << inWords(plots, plot);
    return parts.join(QStringLiteral(", "));
  };
  // A panel names the averaged value and its unit as the table stores them, and its plots value;
  // a curve is named in the legend by its lines value.
  const QString unit = resultColumnUnit(table.toLower(), y);
  const QString valueName = unit.isEmpty()
                                ? v.viewYColumn
                                : v.viewYColumn + QStringLiteral(" [") + unit + QLatin1Char(']');
  const auto panelOf = [&](const QVariant& plot) {
    return plots.isEmpty() ? valueName : valueName + QStringLiteral(", ") + inWords(plots, plot);
  };
  const auto legendOf = [&](const QVariant& line) {
    return lines.isEmpty() ? QString() : inWords(lines, line);
  };
  QStringList empty;
  for (const QVariant& plotValue : plotValues) {
    int opener = -1; // the position of the panel's first record in the set
    for (qsizetype lineAt = 0; lineAt < lineValues.size(); ++lineAt) {
      const QVariant& lineValue = lineValues.at(lineAt);
      QVariantList bound;
      if (!lines.isEmpty())
        bound << lineValue;
      if (!plots.isEmpty())
        bound << plotValue;
      QSqlQuery q(*database);
      if (const QString refused = read(q, sql, bound); !refused.isEmpty())
        return refused;
      appendLog({sql.toHtmlEscaped()});
      std::vector<double> averages, times;
      while (q.next()) {
        times.push_back(secondsOf(q.value(0), scale) - origin);
        // An x whose rows hold no value (the last beat's heart rate) has no average: a gap, not
        // a zero.
        averages.push_back(q.value(1).isNull() ? std::numeric_limits<double>::quiet_NaN()
                                               : q.value(1).toDouble());
      }
      if (averages.empty()) {
        empty << groupOf(lineValue, plotValue);
        continue;
      }

      auto record = std::make_unique<ResultsSignal>();
      record->samples = arma::vec(averages);
      record->processedSamples = record->samples;
      record->sampleRate = 1.0;
      record->regularlySampled = false;
      record->sampleTimes = arma::vec(times);
      record->sampleCount = static_cast<double>(averages.size());
      record->unit = unit;
      record->sourceExpression = label;
      record->signalName = nameOf(lineValue, plotValue);
      record->legendName = legendOf(lineValue);
      record->lineIndex = static_cast<int32_t>(lineAt);
      QMutexLocker lock(&document->documentMutex);
      const auto at = static_cast<int32_t>(set->signalRecords.size());
      if (opener < 0) {
        opener = at;
        record->ownPanel = true;
        record->valueLabel = label;
        record->panelTitle = panelOf(plotValue);
      } else {
        ResultsSignal& first = *set->signalRecords.at(static_cast<size_t>(opener));
        first.overlays.push_back(at);
        first.overlayFlags.push_back(false);
      }
      set->signalRecords.push_back(std::move(record));
    }
  }
  if (!empty.isEmpty())
    appendLog({tr("Left out of the plot, holding no rows: %1.")
                   .arg(empty.join(QStringLiteral("; ")))
                   .toHtmlEscaped()});
  return {};
}

} // namespace QVornaDataProcessing
