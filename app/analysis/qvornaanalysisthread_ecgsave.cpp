// The save stage of the ECG analysis: the beat parameters of the recording as one `ecg` row per R
// wave and one `ecg_analysis` row in the results database, or as the recording's MAT file.
#include "analysis/analysisjobqueue.h"
#include "analysis/ecgbeatparameters.h"
#include "analysis/onexit.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultfilepath.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/matfileexport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaDataProcessing {

namespace {

constexpr arma::uword kParameterCount = 17;

// "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" for UTC: the text the SQLite driver stores for a
// date-time (QDateTime::toString(Qt::ISODateWithMs)), written without building a date-time per
// row: a local date-time costs a time-zone lookup each, once the larger part of a day's save.
// Empty for years outside 1 to 9999, which keep the date-time.
QString isoText(QDate day, qint64 msOfDay, bool utc) {
  const int year = day.year();
  if (year < 1 || year > 9999 || msOfDay < 0 || msOfDay >= 86400000)
    return {};
  QString text(utc ? 24 : 23, QLatin1Char('0'));
  QChar* c = text.data();
  const auto put = [c](int at, qint64 value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
      c[at + i] = QLatin1Char(static_cast<char>('0' + value % 10));
  };
  put(0, year, 4);
  c[4] = QLatin1Char('-');
  put(5, day.month(), 2);
  c[7] = QLatin1Char('-');
  put(8, day.day(), 2);
  c[10] = QLatin1Char('T');
  put(11, msOfDay / 3600000, 2);
  c[13] = QLatin1Char(':');
  put(14, msOfDay / 60000 % 60, 2);
  c[16] = QLatin1Char(':');
  put(17, msOfDay / 1000 % 60, 2);
  c[19] = QLatin1Char('.');
  put(20, msOfDay % 1000, 3);
  if (utc)
    c[23] = QLatin1Char('Z');
  return text;
}

// The stage of the key's last save; -1 when no state row says.
int storedEcgResumePoint(QSqlDatabase& db, const ResultsStatement& names,
                         const QVariantList& keyValues) {
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("ecg_analysis"));
  const QString sql = QStringLiteral("SELECT ") +
                      names.quoted(QStringLiteral("lastsaveresumepoint_ecg")) +
                      QStringLiteral(" FROM ") + names.table(QStringLiteral("ecg_analysis")) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) + QLatin1Char(';');
  QSqlQuery q(db);
  q.setForwardOnly(true);
  int point = -1;
  if (execBound(q, sql, keyValues))
    while (q.next())
      if (!q.value(0).isNull())
        point = std::max(point, q.value(0).toInt());
  return point;
}

// How many of the key's beat rows hold P/Q/S/T marks.
qlonglong storedMarkedRows(QSqlDatabase& db, const ResultsStatement& names,
                           const QVariantList& keyValues) {
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("ecg"));
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + names.table(QStringLiteral("ecg")) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) +
                      QStringLiteral(" AND ") + names.quoted(QStringLiteral("ECG_TMAXTIME")) +
                      QStringLiteral(" IS NOT NULL;");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  return execBound(q, sql, keyValues) && q.next() ? q.value(0).toLongLong() : 0;
}

QString saveTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::QVornaAnalysisThread", text);
}

// The beats that differ from the stored rows of the key: inserted or moved, with another
// interval, or gone; a log line for each kind, the times in seconds.
QStringList ecgBeatChanges(QSqlDatabase& db, const ResultsStatement& names,
                           const QVariantList& keyValues, const arma::Mat<double>& beats,
                           double fs) {
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("ecg"));
  const QString sql = QStringLiteral("SELECT ") + names.quoted(QStringLiteral("ECG_RMAXTIME")) +
                      QStringLiteral(", ") + names.quoted(QStringLiteral("ECG_IBI")) +
                      QStringLiteral(" FROM ") + names.table(QStringLiteral("ecg")) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) + QLatin1Char(';');
  QSqlQuery q(db);
  q.setForwardOnly(true);
  std::vector<std::pair<double, double>> stored; // R time, IBI (NaN: missing)
  if (execBound(q, sql, keyValues))
    while (q.next())
      if (!q.value(0).isNull())
        stored.emplace_back(q.value(0).toDouble(),
                            q.value(1).isNull() ? kNaN : q.value(1).toDouble());
  q.finish();
  std::sort(stored.begin(), stored.end());
  // Times on one sample are one beat; intervals agree to the nanosecond the rows keep.
  const double slack = fs > 0.0 ? 0.5 / fs : 1e-6;
  std::vector<bool> found(stored.size(), false);
  QStringList added, changed, gone;
  const auto seconds = [](double t) { return QString::number(t, 'f', 4); };
  for (arma::uword i = 0; i < beats.n_rows; ++i) {
    const double t = beats(i, 0), ibi = beats(i, 1);
    const auto it =
        std::lower_bound(stored.begin(), stored.end(), std::make_pair(t - slack, -HUGE_VAL));
    if (it == stored.end() || it->first > t + slack) {
      added << seconds(t);
      continue;
    }
    found[static_cast<std::size_t>(it - stored.begin())] = true;
    const bool same =
        (std::isnan(ibi) && std::isnan(it->second)) || std::abs(ibi - it->second) < 1e-6;
    if (!same || std::abs(it->first - t) > 1e-9)
      changed << seconds(t);
  }
  for (std::size_t j = 0; j < stored.size(); ++j)
    if (!found[j])
      gone << seconds(stored[j].first);
  QStringList lines;
  if (added.isEmpty() && changed.isEmpty() && gone.isEmpty())
    return {saveTr("no beat differs from the stored rows.")};
  if (!added.isEmpty())
    lines << saveTr(
                 "beats inserted or moved (their P-, Q-, S- and T-waves are detected now) at: %1 s")
                 .arg(added.join(QStringLiteral(", ")));
  if (!changed.isEmpty())
    lines << saveTr(
                 "beats with another RR interval (their P-, Q-, S- and T-waves are detected again) "
                 "at: %1 s")
                 .arg(changed.join(QStringLiteral(", ")));
  if (!gone.isEmpty())
    lines << saveTr("stored beats deleted or moved (their rows go) at: %1 s")
                 .arg(gone.join(QStringLiteral(", ")));
  return lines;
}

} // namespace

QString QVornaAnalysisThread::saveEcgResults(bool* stopRequested) {
  const vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no ECG channel.");
  QString error;
  const arma::Mat<double> parameters = ecgBeatParameters(*ds, &error);
  if (!error.isEmpty())
    return error;
  if (parameters.n_cols != kParameterCount)
    return tr("the ECG beat parameters have %1 columns instead of %2.")
        .arg(parameters.n_cols)
        .arg(kParameterCount);
  if (studyDefinition.RESULTS_StorageType == QLatin1String("MATLAB")) {
    const QString result = writeEcgMatFile(parameters);
    closeDatabase();
    return result;
  }
  return writeEcgRows(parameters, stopRequested);
}

QString QVornaAnalysisThread::writeEcgMatFile(const arma::Mat<double>& parameters) {
  setResultsSaved(false);
  const vornaData::vornaDataSet* ds = currentDataSet();
  const QString channel = ds->dataTraces.front()->Name.toQString();
  const QString path =
      resultMatPath(studyFolder, QStringLiteral("ecg"), channel, ds->subjectNumber, ds->runNumber);
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return tr("the folder of the ECG result file %1 cannot be created.").arg(path);
  QList<vornaMatrix::Vector_d> vectors;
  for (arma::uword c = 0; c < parameters.n_cols; ++c)
    vectors.append(parameters.col(c));
  // A file that was not written is no saved result.
  const QString written = writeMatFile(path, ecgBeatParameterNames(), vectors, {}, {});
  if (!written.isEmpty())
    return tr("the ECG results could not be written to %1: %2").arg(path, written);
  setResultsSaved(true);
  return {};
}

QString QVornaAnalysisThread::writeEcgRows(const arma::Mat<double>& given, bool* stopRequested) {
  setResultsSaved(false);
  appendLog({tr("Saving ECG analysis results to DATABASE ...")});
  // Whatever happens below, the connection is not left open for the next file.
  OnExit close{[this] { closeDatabase(); }};
  if (!initResultsDatabase(QVorna::ECG))
    return tr("error while connecting to database.");
  // The results count as saved only once their transaction committed: a failed statement, a
  // refused overwrite and a stop leave the flag clear, and the user is asked before closing.
  bool saveEnd = false;
  OnExit markSaved{[&] {
    if (saveEnd)
      setResultsSaved(true);
  }};

  const vornaData::vornaDataSet* ds = currentDataSet();
  const vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  const int subject = ds->subjectNumber;
  const int session = ds->runNumber;
  const QString channel = trace->Name.toQString();
  QDateTime start, end;
  QString startText, endText;
  readRecordingDateTime(start, end, startText, endText);

  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QString stateTable = names.table(QStringLiteral("ecg_analysis"));
  const QVariantList keyValues{subject, session, channel};
  const auto failure = [this](const QString& text) {
    return text.isEmpty() ? tr("saving the ECG results to the database failed.") : text;
  };

  // An overwrite replaces both tables' rows of the key: it is asked for when either holds one
  // (beat rows whose state row is gone would otherwise stay beside the new ones).
  bool existing = false;
  {
    QString statement, text;
    if (!keyHoldsResults(QStringLiteral("ecg"), QStringLiteral("ecg_analysis"), keyValues,
                         &existing, &statement, &text)) {
      reportSqlError(text, statement);
      return failure(text);
    }
  }
  qCDebug(logCategory) << "Final AskOverWrite value:" << existing;

  // A resumed session reloads the R waves alone. Saved so, rows that held the P/Q/S/T results
  // would lose them for every beat and the resume point would fall back: the beats as they are
  // now are measured first. The beats the user left alone come out as stored (the same signal,
  // the same settings); the log names the changed ones.
  arma::Mat<double> parameters = given;
  const int storedPoint = existing ? storedEcgResumePoint(db, names, keyValues) : -1;
  constexpr int marksStage = 2;
  // The rows to save carry no mark of any beat (the R time aside).
  const auto rMaxColumn =
      static_cast<arma::uword>(ecgBeatParameterNames().indexOf(QStringLiteral("ECG_RMAXTIME")));
  bool unmarked = !ecgBeatsMarked(*ds);
  for (arma::uword c = 3; unmarked && c < given.n_cols; ++c) // after ECG_RT, ECG_IBI, ECG_HR
    unmarked = c == rMaxColumn || arma::uvec(arma::find_finite(given.col(c))).is_empty();
  const qlonglong markedRows = unmarked && existing ? storedMarkedRows(db, names, keyValues) : 0;
  if (markedRows > 0) {
    appendLog(
        {tr("the stored results of %1 hold the P-, Q-, S- and T-waves of %2 beats: they are "
            "detected for the beats as they are now before the save, so that no stored value "
            "is lost ...")
             .arg(tr("Subject %1, Session %2, Channel %3").arg(subject).arg(session).arg(channel))
             .arg(markedRows)});
    appendLog(ecgBeatChanges(db, names, keyValues, given, trace->SampleRate));
    const QString detected = detectPqstWaves(stopRequested);
    if (*stopRequested)
      return {};
    if (!detected.isEmpty() || pqstDetectionCanceled || !ecgBeatsMarked(*ds))
      return tr("the results were not saved: the stored P-, Q-, S- and T-wave results would be "
                "lost, and their detection for the beats as they are now did not end%1")
          .arg(detected.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + detected);
    QString error;
    parameters = ecgBeatParameters(*ds, &error);
    if (!error.isEmpty())
      return error;
  }

  if (existing && !overwriteAgreed(false)) {
    saveEnd = false;
    return tr("overwrite canceled.");
  }

  // The old rows go inside the transaction of the new ones: a save that fails keeps them.
  if (!db.transaction()) {
    const QString text = db.lastError().text();
    reportSqlError(text, QString());
    return failure(text);
  }
  // The reply names the statement that failed, so that the log says which it was.
  const auto abandon = [&](const QString& text, const QString& statement) {
    db.rollback();
    reportSqlError(text, statement);
    if (statement.isEmpty())
      return tr("the results were not saved: committing their transaction failed: %1")
          .arg(failure(text));
    return tr("the results were not saved: the statement %1 failed: %2")
        .arg(statement, failure(text));
  };

  // Every beat row of the key goes, whatever its time: the state row is one per key.
  if (existing) {
    QString statement, text;
    if (!removeStoredResults(QStringLiteral("ecg"), QStringLiteral("ecg_analysis"), keyValues,
                             &statement, &text))
      return abandon(text, statement);
    qCDebug(logCategory) << "Data deleted successfully, will INSERT into ecg_analysis (not UPDATE)";
  }

  QStringList columns{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                      QStringLiteral("millisecond")};
  columns << ResultsStatement::keyColumns(QStringLiteral("ecg"));
  const QStringList parameterNames = ecgBeatParameterNames();
  for (int c = 1; c < parameterNames.size(); ++c) // ECG_RT is the row's time, not a column
    columns << parameterNames[c];
  const QString insertRow = names.insert(QStringLiteral("ecg"), columns);
  qCDebug(logCategory) << "executing SQL query: " << insertRow;
  // One prepared statement for all rows: a day of ECG holds about 100,000 beats. The key stays
  // bound from row to row; only the time stamps and the values change.
  QSqlQuery insert(db);
  if (!insert.prepare(insertRow))
    return abandon(insert.lastError().text(), insertRow);
  insert.bindValue(3, subject);
  insert.bindValue(4, session);
  insert.bindValue(5, channel);
  const QDateTime dayStart(QDate(1970, 1, 2), QTime(0, 0));
  // On SQLite the time stamps go as the texts the driver would store for them.
  const bool sqlite = names.family() == SqlFamily::Sqlite;
  const bool absTexts = sqlite && start.isValid() && start.timeSpec() == Qt::UTC;
  const QDate startDay = start.date();
  const qint64 startMs = start.time().msecsSinceStartOfDay();
  constexpr qint64 msPerDay = 86400000;
  // The beat times count from the start of the window that was read, not of the recording.
  const double windowStart = readWindowStart();
  for (arma::uword i = 0; i < parameters.n_rows; ++i) {
    EcgRowSeconds time;
    if (!ecgRowSeconds(parameters(i, 0), &time, windowStart)) {
      // A beat without a time has no time stamps either.
      insert.bindValue(0, QVariant(QMetaType::fromType<QDateTime>()));
      insert.bindValue(1, QVariant(QMetaType::fromType<QDateTime>()));
      insert.bindValue(2, QVariant(QMetaType::fromType<double>()));
    } else {
      QString absText, relText;
      if (absTexts) {
        const qint64 ms = startMs + time.whole * 1000;
        const qint64 days = ms >= 0 ? ms / msPerDay : -((-ms + msPerDay - 1) / msPerDay);
        absText = isoText(startDay.addDays(days), ms - days * msPerDay, true);
      }
      if (sqlite)
        relText = isoText(dayStart.date(), time.ofDay * 1000, false);
      if (!absText.isEmpty())
        insert.bindValue(0, absText);
      else
        insert.bindValue(0, start.addSecs(time.whole));
      if (!relText.isEmpty())
        insert.bindValue(1, relText);
      else
        insert.bindValue(1, dayStart.addSecs(time.ofDay));
      insert.bindValue(2, ResultsStatement::value(time.millisecond));
    }
    int k = 6;
    for (arma::uword c = 1; c < parameters.n_cols; ++c)
      insert.bindValue(k++, ResultsStatement::value(parameters(i, c)));
    if (!insert.exec()) {
      QStringList bound;
      for (int b = 0; b < k; ++b)
        bound << insert.boundValue(b).toString();
      qCDebug(logCategory) << "inserting failed: " << insertRow;
      qCDebug(logCategory).noquote()
          << QStringLiteral("(%1): INSERT (%2) ").arg(i).arg(bound.join(QStringLiteral(", ")));
      return abandon(insert.lastError().text(), insertRow);
    }
  }
  insert.finish();

  int resumePoint = stage;
  if (jobQueue) {
    QMutexLocker lock(&jobQueue->mutex);
    resumePoint = jobQueue->currentStage;
  }
  // A save of the edits after the save stage failed (its stage counted back) is that stage's
  // save once more: it stores what that stage would have, and a later session starts anew.
  if (saveEdited && undoneStage >= lastStage)
    resumePoint = std::max(resumePoint, undoneStage);
  // Rows that hold the marks were saved past the stage that made them.
  if (ecgBeatsMarked(*ds) && resumePoint < marksStage && storedPoint >= marksStage)
    resumePoint = storedPoint;
  // Beats saved from the first stage were resumed from the database, which took them on to their
  // editing: the rows stand where the R-wave stage leaves them.
  constexpr int rWaveStage = 1;
  if (resumePoint < rWaveStage && parameters.n_rows > 0)
    resumePoint = rWaveStage;
  if (storedPoint > resumePoint)
    appendLog({tr("the resume point of the stored results goes back from stage %1 to stage %2: "
                  "a resumed session goes on from there.")
                   .arg(storedPoint + 1)
                   .arg(resumePoint + 1)});
  const QStringList stateKey = ResultsStatement::keyColumns(QStringLiteral("ecg_analysis"));
  const QString insertState = QStringLiteral("INSERT INTO ") + stateTable + QStringLiteral(" (") +
                              names.quoted(QStringLiteral("lastsaveresumepoint_ecg")) +
                              QStringLiteral(", ") + names.quoted(QStringLiteral("invert_ecg")) +
                              QStringLiteral(", ") + names.quoted(stateKey[0]) +
                              QStringLiteral(", ") + names.quoted(stateKey[1]) +
                              QStringLiteral(", ") + names.quoted(stateKey[2]) +
                              QStringLiteral(") VALUES (?, ?, ?, ?, ?);");
  const QVariantList stateValues{resumePoint, trace->Inverted ? 1 : 0, subject, session, channel};
  {
    QSqlQuery q(db);
    if (!execBound(q, insertState, stateValues)) {
      qCDebug(logCategory) << "inserting failed: " << insertState << stateValues;
      saveEnd = false;
      return abandon(q.lastError().text(), insertState);
    }
  }

  if (engineStopPoint(stopRequested)) {
    saveEnd = false;
    db.rollback();
    return {};
  }
  if (!db.commit()) {
    const QString text = db.lastError().text();
    qCDebug(logCategory) << "commiting SQL transaction failed. last error is: " << text;
    return abandon(text, QString());
  }
  saveEnd = true;
  appendLog(
      {tr("ECG analysis results successfully saved to DATABASE (%1)")
           .arg(tr("Subject %1, Session %2, Channel %3").arg(subject).arg(session).arg(channel))});
  if (!batchRunning())
    postGuiTask(
        QStringLiteral("SimpleMessage"),
        [&] { *taskText = tr("ECG analysis results successfully saved to DATABASE!"); }, [] {});
  return {};
}

} // namespace QVornaDataProcessing
