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
#include "shell/logcategory.h"
#include "shell/matfileexport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <cmath>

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

QString QVornaAnalysisThread::writeEcgRows(const arma::Mat<double>& parameters,
                                           bool* stopRequested) {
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
