// Spectral source-channel loading: one stored per-beat result series (by default the inter-beat
// intervals of the ECG analysis) of one channel, interpolated onto an even 4 Hz grid over the
// beat times, as the only trace of the document's first data set.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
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

} // namespace

// Linear interpolation of (times, values) at 4 Hz from the first to the last time; values that
// are NaN are left out.
static arma::vec evenGrid(const std::vector<double>& times, const std::vector<double>& values) {
  std::vector<double> t, v;
  for (size_t i = 0; i < times.size(); ++i)
    if (std::isfinite(times[i]) && std::isfinite(values[i])) {
      t.push_back(times[i]);
      v.push_back(values[i]);
    }
  if (t.empty())
    return {};
  if (t.size() == 1)
    return arma::vec{v.front()};
  const double span = t.back() - t.front();
  const auto n = static_cast<arma::uword>(std::floor(span * kGridRate + 1e-9)) + 1;
  arma::vec out(n);
  size_t j = 0;
  for (arma::uword i = 0; i < n; ++i) {
    const double at = t.front() + static_cast<double>(i) / kGridRate;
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
  // The series live in the results database only.
  if (studyDefinition.RESULTS_StorageType == QLatin1String("MATLAB") || !database ||
      !database->isOpen())
    return tr("the spectral analysis loads its signal from the results database: choose a "
              "database as the study's results storage.");

  {
    QMutexLocker lock(&document->documentMutex);
    vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
    if (!first)
      return tr("there is no data set to load the signal into.");
    for (vornaData::vornaDataTrace* t : first->dataTraces)
      delete t;
    first->dataTraces.clear();
    first->traceRoles.clear();
    document->dataSets.append(new vornaData::vornaDataSet);
  }

  const ResultsStatement names(*database);
  const QString signalName = studyDefinition.SPECTRAL_SignalName;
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
  const QString table = listedName(tables, studyDefinition.SPECTRAL_SourceAnalysis);
  QString statement, error;
  const QStringList columns =
      table.isEmpty() ? QStringList() : tableColumns(table, &statement, &error);
  const QString column = listedName(columns, signalName);
  const QString channelColumn = QStringLiteral("sourcechannel_") + table;
  // No table of the source analysis: nothing was stored yet, which no SQL failure explains.
  if (table.isEmpty())
    return tr("SPECTRAL analyses the \"%1\" series that the %2 analysis stores, but the results "
              "database holds no %2 results yet: run the %2 analysis on the recording with its "
              "results stored in this database first.")
        .arg(signalName, studyDefinition.SPECTRAL_SourceAnalysis);
  if (column.isEmpty() || !columns.contains(channelColumn)) {
    const QString text = tr("the results database has no column \"%1\" in a table \"%2\".")
                             .arg(signalName, studyDefinition.SPECTRAL_SourceAnalysis);
    reportSqlError(text, QString());
    return text;
  }
  const QString sql = QStringLiteral("SELECT ") + selectItem(QStringLiteral("time_abs"), names) +
                      QStringLiteral(", ") + names.quoted(QStringLiteral("millisecond")) +
                      QStringLiteral(", ") + names.quoted(column) + QStringLiteral(" FROM ") +
                      names.table(table) + QStringLiteral(" WHERE ") + names.quoted(channelColumn) +
                      QStringLiteral(" = ? ORDER BY ") + names.quoted(QStringLiteral("time_abs")) +
                      QStringLiteral(", ") + names.quoted(QStringLiteral("millisecond")) +
                      QLatin1Char(';');
  qCDebug(logCategory) << "executing SQL query: " << sql;
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  bool ok = q.prepare(sql);
  if (ok) {
    q.addBindValue(studyDefinition.SPECTRAL_SourceChannelLabel);
    ok = q.exec();
  }
  if (!ok) {
    qCDebug(logCategory) << "An SQL query failed: " << sql;
    qCDebug(logCategory) << q.lastError().text();
    reportSqlError(q.lastError().text(), QString());
    return tr("An SQL query failed: ") + sql;
  }
  appendLog({sql.toHtmlEscaped()});
  // Beat times in seconds from the first beat: whole seconds of time_abs plus the milliseconds.
  std::vector<double> times, values;
  QDateTime origin;
  while (q.next()) {
    const QDateTime at = storedTime(q.value(0));
    if (!origin.isValid())
      origin = at;
    times.push_back(static_cast<double>(origin.secsTo(at)) + q.value(1).toDouble() / 1000.0);
    values.push_back(q.value(2).isNull() ? std::nan("") : q.value(2).toDouble());
  }
  const arma::vec samples = evenGrid(times, values);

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
  if (!batch)
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return {};
}

} // namespace QVornaDataProcessing
