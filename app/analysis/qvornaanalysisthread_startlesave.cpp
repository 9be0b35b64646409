// The save stage of the startle analysis: the trial scores as the user left them, normalised,
// as one `startle` row and one `startle_analysis` row per trial. Earlier rows of the recording
// are replaced after the user agrees, in the transaction of the new rows.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "analysis/startlescore.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <cmath>

namespace QVornaDataProcessing {

namespace {

QString keyCondition(const ResultsStatement& names, const QString& table) {
  const QStringList key = ResultsStatement::keyColumns(table);
  return keyCondition(names, key);
}

} // namespace

QString QVornaAnalysisThread::saveStartleResults() {
  // Only a committed save counts as stored: a declined overwrite or a failure stores nothing.
  setResultsSaved(false);
  const auto endCursor = [this] {
    if (!batchRunning())
      postGuiTask(QStringLiteral("EndWaitCursor"));
  };
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.size() < 5 || !ds->dataTraces.front() || !ds->dataTraces[4])
    return tr("the data set holds no scored startle trials: run the first stage again.");
  vornaData::vornaDataTrace* smoothed = ds->dataTraces[4];

  QString tag;
  std::vector<double> onsets;
  std::vector<int> conditions;
  std::vector<int> indices;
  {
    QMutexLocker lock(&document->documentMutex);
    const auto& map = document->timingSet.conditions;
    tag = startleTrials(document->timingSet).tag;
    const auto it = map.find(tag.toStdString());
    if (it == map.end())
      return startleTagRefusal(shownStartleTag(studyDefinition.STARTLE_MarkerTag),
                               document->timingSet);
    for (const vornaData::vornaNamedIntervalF& segment : it->second) {
      onsets.push_back(segment.start);
      conditions.push_back(segment.conditionCode);
    }
    // Each trial's place in the timing file; a working set that no scoring stage of this
    // document made is the file's probes in order.
    indices = document->startleProbeIndices;
    if (indices.size() != onsets.size()) {
      indices.resize(onsets.size());
      for (std::size_t j = 0; j < indices.size(); ++j)
        indices[j] = static_cast<int>(j);
    }
    // Reading past the scores would store another trial's values, or none at all.
    if (smoothed->StartleTrials.size() < onsets.size())
      return tr("the marker tag (%1) has %2 trials but only %3 are scored: run the first stage "
                "again.")
          .arg(tag)
          .arg(onsets.size())
          .arg(smoothed->StartleTrials.size());
  }

  const int subject = ds->subjectNumber;
  const int session = ds->runNumber;
  const QString channel = ds->dataTraces.front()->Name.toQString();
  // The rows' times count from the recording's start; the earlier rows are the key's, whatever
  // their time.
  QDateTime start;
  readRecordingWindow(&start);

  if (!initResultsDatabase(QVorna::STARTLE)) {
    closeDatabase();
    return tr("error while connecting to database.");
  }
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QString rowTable = QStringLiteral("startle");
  const QString analysisTable = QStringLiteral("startle_analysis");
  // Rows stored at another start (earlier versions took the file's modification time) are the
  // recording's too: left in place, their trials' analysis rows would collide with the new ones.
  const QString rowCondition = keyCondition(names, rowTable);
  const QVariantList keyValues{subject, session, channel};
  const QVariantList& rowValues = keyValues;

  const QString select = QStringLiteral("SELECT * FROM ") + names.table(rowTable) +
                         QStringLiteral(" WHERE ") + rowCondition + QLatin1Char(';');
  bool existing = false;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, select, rowValues)) {
      qCDebug(logCategory) << "SELECT failed: " << select;
      const QString text = q.lastError().text();
      reportSqlError(text, QString());
      endCursor();
      return text;
    }
    existing = q.next();
  }

  // Batch runs ask too: rows of a scored recording are not replaced unseen.
  if (existing && !overwriteAgreed(true)) {
    closeDatabase();
    return QStringLiteral("overwrite canceled.");
  }

  // The old rows go in the transaction of the new ones: a save that fails keeps them.
  if (!db.transaction()) {
    const QString text = db.lastError().text();
    reportSqlError(text, QString());
    endCursor();
    return text.isEmpty() ? tr("the results database could not start a transaction.") : text;
  }
  const auto abandon = [&](const QString& text) {
    db.rollback();
    reportSqlError(text, QString());
    endCursor();
    return text.isEmpty() ? tr("saving the startle results to the database failed.") : text;
  };

  if (existing) {
    const struct {
      QString table;
      QString condition;
      QVariantList values;
    } removals[] = {{rowTable, rowCondition, rowValues},
                    {analysisTable, keyCondition(names, analysisTable), keyValues}};
    for (const auto& r : removals) {
      const QString remove = QStringLiteral("DELETE FROM ") + names.table(r.table) +
                             QStringLiteral(" WHERE ") + r.condition + QLatin1Char(';');
      QSqlQuery q(db);
      if (!execBound(q, remove, r.values)) {
        qCDebug(logCategory) << "DELETE failed: " << remove << "\n";
        return abandon(q.lastError().text());
      }
    }
  }

  {
    QMutexLocker lock(&document->documentMutex);
    normalizeStartleAmplitudes(*smoothed, conditions, studyDefinition);
  }
  const std::vector<vornaData::vornaStartleTrial>& scores = smoothed->StartleTrials;
  const auto value = [&](std::size_t j, StartleScore f) {
    return ResultsStatement::value(startleValue(scores[j], f));
  };
  const auto flag = [&](std::size_t j, StartleScore f) { return startleFlag(scores[j], f); };
  // Both tables take their rows through one prepared INSERT, written to the debug log.
  const auto prepareInsert = [&](QSqlQuery& q, const QString& table, const QStringList& columns) {
    const QString statement = names.insert(table, columns);
    qCDebug(logCategory) << statement;
    return q.prepare(statement);
  };
  const auto execRow = [](QSqlQuery& q, const QVariantList& bound) {
    for (int k = 0; k < bound.size(); ++k)
      q.bindValue(k, bound[k]);
    return q.exec();
  };

  QStringList rowColumns{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                         QStringLiteral("millisecond")};
  rowColumns << ResultsStatement::keyColumns(rowTable)
             << QStringList{QStringLiteral("STARTLE_TRIALINDEX"),
                            QStringLiteral("STARTLE_AMPLITUDE"),
                            QStringLiteral("STARTLE_AMPLITUDE_NORM"),
                            QStringLiteral("STARTLE_LATENCY"),
                            QStringLiteral("STARTLE_ONSETLATENCY"),
                            QStringLiteral("STARTLE_BASELINEAMPLITUDE"),
                            QStringLiteral("STARTLE_CONDITION"),
                            QStringLiteral("STARTLE_ISEDITED")};
  QSqlQuery rows(db);
  if (!prepareInsert(rows, rowTable, rowColumns))
    return abandon(rows.lastError().text());
  const QDateTime dayStart(QDate(1970, 1, 2), QTime(0, 0));
  for (std::size_t j = 0; j < onsets.size(); ++j) {
    const double t = onsets[j];
    // Whole seconds and milliseconds by the same floor, also before the recording's start.
    const double whole = std::floor(t);
    const auto seconds = static_cast<qint64>(whole);
    const qint64 ofDay = ((seconds % 86400) + 86400) % 86400;
    const double onset = startleValue(scores[j], StartleScore::StartleOnset);
    const bool zero = flag(j, StartleScore::IsZero);
    const double amplitude = zero ? 0.0
                                  : startleValue(scores[j], StartleScore::ResponseAmplitude) -
                                        startleValue(scores[j], StartleScore::BaselineAmplitude);
    const QVariantList bound{
        start.addSecs(seconds), dayStart.addSecs(ofDay),
        // Rounded at a nanosecond like the latencies: 12.3456 s keeps 345.6, not 345.6000000000005.
        ResultsStatement::value(std::round((t - whole) * 1e9) / 1e6), subject, session, channel,
        indices[j], ResultsStatement::value(amplitude), value(j, StartleScore::NormalizedAmplitude),
        ResultsStatement::value(
            startleLatencyMs(startleValue(scores[j], StartleScore::ResponseLatency), onset)),
        ResultsStatement::value(
            startleLatencyMs(startleValue(scores[j], StartleScore::OnsetLatency), onset)),
        value(j, StartleScore::BaselineAmplitude), conditions[j], flag(j, StartleScore::IsEdited)};
    if (!execRow(rows, bound)) {
      qCDebug(logCategory).noquote() << QStringLiteral("(%1): INSERT (%2) ").arg(j).arg([&] {
        QStringList texts;
        for (const QVariant& v : bound)
          texts << v.toString();
        return texts.join(QStringLiteral(", "));
      }());
      return abandon(rows.lastError().text());
    }
  }
  rows.finish();

  QStringList analysisColumns = ResultsStatement::keyColumns(analysisTable);
  analysisColumns << QStringList{QStringLiteral("STARTLE_TRIALINDEX"),
                                 QStringLiteral("STARTLE_STARTLEONSET"),
                                 QStringLiteral("STARTLE_BASELINEWINDOWSTART"),
                                 QStringLiteral("STARTLE_BASELINEWINDOWEND"),
                                 QStringLiteral("STARTLE_RESPONSEWINDOWSTART"),
                                 QStringLiteral("STARTLE_RESPONSEWINDOWEND"),
                                 QStringLiteral("STARTLE_RESPONSELATENCY"),
                                 QStringLiteral("STARTLE_ONSETLATENCY"),
                                 QStringLiteral("STARTLE_ISINVALID"),
                                 QStringLiteral("STARTLE_ISZERO"),
                                 QStringLiteral("STARTLE_ISINVALIDONSET"),
                                 QStringLiteral("STARTLE_ISEDITED"),
                                 QStringLiteral("STARTLE_RESPONSEAMPLITUDE"),
                                 QStringLiteral("STARTLE_BASELINEAMPLITUDE"),
                                 QStringLiteral("STARTLE_RESPONSETHRESHOLDLEVEL"),
                                 QStringLiteral("STARTLE_ONSETDETECTIONTHRESHOLDLEVEL"),
                                 QStringLiteral("STARTLE_COMPLETE")};
  QSqlQuery analysis(db);
  if (!prepareInsert(analysis, analysisTable, analysisColumns))
    return abandon(analysis.lastError().text());
  for (std::size_t j = 0; j < onsets.size(); ++j) {
    const QVariantList bound{
        subject, session, channel, indices[j], value(j, StartleScore::StartleOnset),
        value(j, StartleScore::BaselineWindowStart), value(j, StartleScore::BaselineWindowEnd),
        value(j, StartleScore::ResponseWindowStart), value(j, StartleScore::ResponseWindowEnd),
        value(j, StartleScore::ResponseLatency), value(j, StartleScore::OnsetLatency),
        flag(j, StartleScore::IsInvalid), flag(j, StartleScore::IsZero),
        flag(j, StartleScore::IsInvalidOnset), flag(j, StartleScore::IsEdited),
        value(j, StartleScore::ResponseAmplitude), value(j, StartleScore::BaselineAmplitude),
        value(j, StartleScore::ResponseThresholdLevel),
        value(j, StartleScore::OnsetDetectionThresholdLevel),
        // A save of edited scores leaves the analysis under way.
        saveEdited ? 0 : 1};
    if (!execRow(analysis, bound))
      return abandon(analysis.lastError().text());
  }
  analysis.finish();

  qCDebug(logCategory) << "commiting SQL transaction ...";
  if (!db.commit()) {
    // A save that did not reach the database is no success.
    const QString text = db.lastError().text();
    qCDebug(logCategory) << "commiting SQL transaction failed. last error is: " << text;
    return abandon(text);
  }
  setResultsSaved(true);
  if (batchRunning())
    appendLog({tr("Startle results successfully saved in database.")});
  else
    postGuiTask(
        QStringLiteral("SimpleMessage"), [&] { *taskText = tr("Data was successfully saved!"); },
        [] {});
  endCursor();
  return {};
}

} // namespace QVornaDataProcessing
