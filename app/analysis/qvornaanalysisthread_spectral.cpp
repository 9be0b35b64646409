// Spectral source-channel loading: one stored per-beat result series (by default the inter-beat
// intervals of the ECG analysis) of one channel of the recording, interpolated onto an even 4 Hz
// grid on the recording's time axis, as the only trace of the document's first data set.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaDataProcessing {

namespace {

constexpr double kGridRate = 4.0; // samples per second of the loaded series

// The name in `listed` equal to `name` without regard to case (the settings' "ECG" names the
// table "ecg"); empty when there is none.
QString listedName(const QStringList& listed, const QString& name) {
  for (const QString& n : listed)
    if (n.compare(name, Qt::CaseInsensitive) == 0)
      return n;
  return {};
}

QString quotedList(const QStringList& names) {
  QStringList quoted;
  for (const QString& n : names)
    quoted << QLatin1Char('"') + n + QLatin1Char('"');
  return quoted.join(QStringLiteral(", "));
}

} // namespace

// Linear interpolation of (times, values) at 4 Hz on the recording's time axis: sample k stands
// at k / 4 s, NaN before the first time, the last sample at or before the last time. Values
// that are NaN are left out.
static arma::vec evenGrid(const std::vector<double>& times, const std::vector<double>& values) {
  std::vector<double> t, v;
  for (size_t i = 0; i < times.size(); ++i)
    if (std::isfinite(times[i]) && std::isfinite(values[i]) && times[i] >= 0.0) {
      t.push_back(times[i]);
      v.push_back(values[i]);
    }
  if (t.empty())
    return {};
  const auto n = static_cast<arma::uword>(std::floor(t.back() * kGridRate + 1e-9)) + 1;
  arma::vec out(n, arma::fill::value(arma::datum::nan));
  if (t.size() == 1) {
    out(n - 1) = v.front();
    return out;
  }
  size_t j = 0;
  for (arma::uword i = 0; i < n; ++i) {
    const double at = static_cast<double>(i) / kGridRate;
    if (at < t.front() - 1e-9)
      continue;
    while (j + 2 < t.size() && t[j + 1] < at)
      ++j;
    const double dt = t[j + 1] - t[j];
    const double w = dt > 0.0 ? (at - t[j]) / dt : 0.0;
    out(i) = v[j] + std::clamp(w, 0.0, 1.0) * (v[j + 1] - v[j]);
  }
  return out;
}

QString QVornaAnalysisThread::runSpectralAnalysis(bool*, int stageIndex, int) {
  const bool batch = batchRunning();
  if (!batch)
    postGuiTask(QStringLiteral("InitWaitCursor"));
  if (stageIndex != 0) {
    if (!batch)
      postGuiTask(QStringLiteral("EndWaitCursor"));
    return {};
  }
  // Loading the series is all this analysis does: its run ends with this stage, and the log
  // says so instead of offering a stage that would do nothing.
  lastStage = 0;
  // The series live in the results database only.
  if (studyDefinition.RESULTS_StorageType == QLatin1String("MATLAB") || !database ||
      !database->isOpen())
    return tr("the spectral analysis loads its signal from the results database: choose a "
              "database as the study's results storage.");

  // The recording whose rows are loaded: the subject and session its name gives (the data
  // reading numbered it as every analysis does) and the source channel.
  int subject = 0, session = 0;
  QString recording;
  {
    QMutexLocker lock(&document->documentMutex);
    vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
    if (!first)
      return tr("there is no data set to load the signal into.");
    subject = first->subjectNumber;
    session = first->runNumber;
    recording = first->fileName.toQString();
    for (vornaData::vornaDataTrace* t : first->dataTraces)
      delete t;
    first->dataTraces.clear();
    first->traceRoles.clear();
    document->dataSets.append(new vornaData::vornaDataSet);
  }

  const ResultsStatement names(*database);
  const QString signalName = studyDefinition.SPECTRAL_SignalName;
  // A label never set is stored as "INVALID", which the study page shows as an empty box: no
  // channel, not one of that name.
  const QString channel = invalidToEmpty(studyDefinition.SPECTRAL_SourceChannelLabel);
  const QString source = studyDefinition.SPECTRAL_SourceAnalysis;
  // Settings name the table and the column; only names the database has reach the statement.
  QStringList tables;
  for (QString t : database->tables(QSql::Tables)) {
    if (names.family() == SqlFamily::PostgreSql) {
      const QString prefix = names.databaseName() + QLatin1Char('.');
      if (!t.startsWith(prefix))
        continue;
      t = t.mid(prefix.size());
    }
    tables << t;
  }
  const QString table = listedName(tables, source);
  QString statement, error;
  const QStringList columns =
      table.isEmpty() ? QStringList() : tableColumns(table, &statement, &error);
  const QString column = listedName(columns, signalName);
  const QStringList key = ResultsStatement::keyColumns(table);
  // No table of the source analysis: nothing was stored yet, which no SQL failure explains.
  if (table.isEmpty())
    return tr("SPECTRAL analyses the \"%1\" series that the %2 analysis stores, but the results "
              "database holds no %2 results yet: run the %2 analysis on the recording with its "
              "results stored in this database first.")
        .arg(signalName, source);
  if (column.isEmpty() || !columns.contains(key[0]) || !columns.contains(key[1]) ||
      !columns.contains(key[2])) {
    const QString text =
        tr("the results database has no column \"%1\" in a table \"%2\".").arg(signalName, source);
    reportSqlError(text, QString());
    return text;
  }
  // The rows of this recording only: another subject's or session's rows of the same channel
  // label are not its beats.
  const QString sql =
      recordingRowsStatement(table,
                             {QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                              QStringLiteral("millisecond"), column},
                             names);
  qCDebug(logCategory) << "executing SQL query: " << sql;
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, sql, QVariantList{subject, session, channel})) {
    qCDebug(logCategory) << "An SQL query failed: " << sql;
    qCDebug(logCategory) << q.lastError().text();
    reportSqlError(q.lastError().text(), QString());
    return tr("An SQL query failed: ") + sql;
  }
  appendLog({sql.toHtmlEscaped()});
  // Beat times in seconds on the recording's time axis. time_rel counts from the recording's
  // start (as a date-time from 2 January 1970 00:00:00) but only within a day; time_abs runs
  // on over days: the first row's time_rel places the series, time_abs the rows after it.
  static const QDateTime relReference(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  std::vector<double> times, values;
  QDateTime firstAbs;
  double firstRel = 0.0;
  int rows = 0;
  while (q.next()) {
    ++rows;
    const QDateTime abs = storedTime(q.value(0));
    const QDateTime rel = storedTime(q.value(1));
    if (!firstAbs.isValid() && abs.isValid() && rel.isValid()) {
      firstAbs = abs;
      firstRel = static_cast<double>(relReference.secsTo(rel));
    }
    const double whole = firstAbs.isValid() && abs.isValid()
                             ? firstRel + static_cast<double>(firstAbs.secsTo(abs))
                             : std::nan("");
    times.push_back(whole + q.value(2).toDouble() / 1000.0);
    values.push_back(q.value(3).isNull() ? std::nan("") : q.value(3).toDouble());
  }
  q.finish();
  const QString place = tr("Settings > Configure study > SPECTRAL, \"Source channel label\"");
  const QString named = channel.isEmpty() ? tr("of no channel (the label is empty)")
                                          : tr("of the channel \"%1\"").arg(channel);
  const QString of = tr("of the recording %1 (subject %2, session %3)")
                         .arg(recording.isEmpty() ? tr("without a name") : recording)
                         .arg(subject)
                         .arg(session);
  if (rows == 0) {
    // The channels the table does hold for this recording: one of them is the label the user
    // is after. Other recordings' channels are no answer.
    QStringList held;
    QSqlQuery c(*database);
    c.setForwardOnly(true);
    const QString list = QStringLiteral("SELECT DISTINCT ") + names.quoted(key[2]) +
                         QStringLiteral(" FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
                         names.quoted(key[0]) + QStringLiteral(" = ? AND ") + names.quoted(key[1]) +
                         QStringLiteral(" = ? ORDER BY ") + names.quoted(key[2]) + QLatin1Char(';');
    if (execBound(c, list, {subject, session}))
      while (c.next())
        held << c.value(0).toString();
    const QString found =
        held.isEmpty()
            ? tr("The table holds no rows of this recording at all: run the %1 analysis on it "
                 "with its results stored in this database first.")
                  .arg(source)
            : tr("For this recording the table holds rows of %1.").arg(quotedList(held));
    return tr("SPECTRAL found no \"%1\" rows %2 %3 in the table \"%4\". %5 The channel is set "
              "under %6.")
        .arg(signalName, named, of, table, found, place);
  }
  const arma::vec samples = evenGrid(times, values);
  const arma::uvec finite = arma::find_finite(samples);
  if (finite.is_empty())
    return tr("SPECTRAL found %1 rows %2 %3 in the table \"%4\", but none holds a \"%5\" value "
              "at a time: there is no series to show.")
        .arg(rows)
        .arg(named, of, table, signalName);

  auto* trace = new vornaData::vornaDataTrace;
  trace->Data = samples;
  trace->DataCalc = samples;
  trace->SampleRate = kGridRate;
  trace->NumberOfSamples = static_cast<double>(samples.n_elem);
  trace->Name = vornaIo::vornaString(signalName);
  trace->Equidistant = true;
  trace->Visible = true;
  trace->Editable = false;
  {
    QMutexLocker lock(&document->documentMutex);
    vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
    first->dataTraces.push_back(trace);
    if (first->traceRoles.size() + 1 == first->dataTraces.size())
      first->traceRoles.push_back(0);
  }
  const auto seconds = [](arma::uword k) {
    return QString::number(static_cast<double>(k) / kGridRate, 'f', 2);
  };
  stageClosingWords =
      tr("done: the \"%1\" series %2 %3, %4 rows of the table \"%5\", is shown as a %6 Hz "
         "signal from %7 s to %8 s of the recording. SPECTRAL stores no results of its own (no "
         "spectrum is computed), so the analysis has ended: start a new workspace for the next "
         "recording.")
          .arg(signalName, named, of)
          .arg(rows)
          .arg(table)
          .arg(kGridRate)
          .arg(seconds(finite.front()), seconds(finite.back()));
  if (!batch)
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return {};
}

} // namespace QVornaDataProcessing
