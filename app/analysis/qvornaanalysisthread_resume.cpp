// Loading previous editing: the stored R waves of an ECG recording (events and the RR-interval
// trace of their stored intervals) or the stored raw and edited EDA series at their stored rate,
// read back from the results database when the user resumes a recording.
#include "analysis/edaanalysisrate.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/signallist.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>
#include <limits>
#include <vector>

namespace QVornaDataProcessing {

namespace {

struct EdaRow {
  QDateTime timeAbs;
  double millisecond;
  double raw;
  double edited;
};

} // namespace

QString QVornaAnalysisThread::loadPreviousEditing(int type, QString startText, QString endText,
                                                  QDateTime startDateTime) {
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QString table = resultRowTable(type);
  if (table.isEmpty())
    return tr("no stored results can be loaded for this analysis type.");
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no channel to load stored results into.");
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  const QString channel = trace->Name.toQString();
  // The columns that are read, time stamps in a form every client library hands back whole;
  // the other types read nothing.
  QStringList read;
  if (type == QVorna::EDA)
    read = QStringList{QStringLiteral("time_abs"), QStringLiteral("millisecond"),
                       QStringLiteral("EDA_SCL_R"), QStringLiteral("EDA_SCL_E")};
  else if (type == QVorna::ECG)
    read = QStringList{QStringLiteral("ECG_RMAXTIME"), QStringLiteral("ECG_IBI"),
                       QStringLiteral("time_abs"), QStringLiteral("millisecond")};
  // The key's rows whatever their times (those of earlier versions may count from another
  // start), in time order: the stored rate comes from their times.
  const QString sql = recordingRowsStatement(table, read, names);

  // Reading only: the transaction ends here, so the engine's own save starts a clean one.
  db.transaction();
  QSqlQuery q(db);
  q.setForwardOnly(true);
  qCDebug(logCategory) << "executing SQL query: " << sql;
  bool ok = q.prepare(sql);
  if (ok) {
    for (const QVariant& v : QVariantList{ds->subjectNumber, ds->runNumber, channel})
      q.addBindValue(v);
    ok = q.exec();
  }
  if (!ok) {
    const QString error = q.lastError().text();
    q.finish();
    db.rollback();
    reportSqlError(error, QString());
    return error.isEmpty() ? tr("loading the stored results failed.") : error;
  }

  // Columns by name, looked up once: a lookup per row costs more than the row itself.
  const QSqlRecord record = q.record();
  const auto indexOf = [&](const char* column) {
    return record.indexOf(QString::fromLatin1(column));
  };
  const auto number = [&](int column) {
    if (column < 0)
      return 0.0;
    const QVariant v = q.value(column);
    return v.isNull() ? 0.0 : v.toDouble();
  };

  if (type == QVorna::EDA) {
    std::vector<EdaRow> rows;
    const int abs = indexOf("time_abs");
    const int ms = indexOf("millisecond");
    const int rawColumn = indexOf("EDA_SCL_R");
    const int editedColumn = indexOf("EDA_SCL_E");
    while (q.next())
      rows.push_back(
          {storedTime(q.value(abs)), number(ms), number(rawColumn), number(editedColumn)});
    q.finish();
    db.commit();
    // The rate comes from the rows' times; without two of them nothing can be placed.
    if (rows.size() < 2)
      return tr("the stored eda data hold fewer than two samples: their sampling rate is "
                "unknown.");
    if (!(trace->SampleRate > 0.0) || !std::isfinite(trace->SampleRate))
      return tr("the eda channel has no sampling rate.");
    // A row's time_abs is the start plus whole seconds; counted between whole seconds, a server
    // that keeps whole seconds only (and so cuts off the start's fraction) gives the same count.
    const auto wholeSecond = [](const QDateTime& t) { return t.addMSecs(-t.time().msec()); };
    QDateTime start = wholeSecond(storedTime(startDateTime));
    // Rows stored at another start (earlier versions took the file's modification time) count
    // from their first row, the recording's first sample.
    const QDateTime first = wholeSecond(rows.front().timeAbs);
    const QDateTime from = storedTime(QDateTime::fromString(startText, Qt::ISODate));
    const QDateTime to = storedTime(QDateTime::fromString(endText, Qt::ISODate));
    if (first.isValid() && from.isValid() && to.isValid() && (first < from || first > to))
      start = first;
    // Each row's milliseconds from the start, as the save computed them from its sample.
    std::vector<double> keys;
    keys.reserve(rows.size());
    for (const EdaRow& r : rows)
      keys.push_back(1000.0 * static_cast<double>(start.secsTo(wholeSecond(r.timeAbs))) +
                     r.millisecond);
    // The keys are truncated times: one interval, the second row's millisecond, is 2 ms at
    // 400 Hz (2.5 ms) and would give 500 Hz. The rate is the one whose keys are the stored ones,
    // the study's when it gives them (a rate of 0 keeps the channel's own).
    const int studyRate = studyDefinition.EDA_AnalysisSampleRate;
    const double rate =
        edaStoredRate(keys, studyRate > 0 ? static_cast<double>(studyRate) : trace->SampleRate);
    if (!(rate > 0.0))
      return tr("the times of the %1 stored eda rows (%2 s to %3 s after the recording's start) "
                "fit no sampling rate of up to %4 Hz: their samples cannot be placed.")
          .arg(rows.size())
          .arg(keys.front() / 1000.0, 0, 'f', 3)
          .arg(keys.back() / 1000.0, 0, 'f', 3)
          .arg(kEdaHighestStoredRate);
    appendLog({tr("loading previously edited eda data from database ...")});
    // As many samples as resampling the channel gives (the last one begun included), so the last
    // stored row is not left out.
    const double samples = std::ceil(vornaFileTypes::SamplePosition(
        static_cast<double>(trace->Data.n_elem) / trace->SampleRate, rate));
    const auto length = static_cast<arma::uword>(samples);
    arma::vec raw(length);
    raw.fill(kNaN);
    arma::vec edited(length);
    edited.fill(kNaN);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const qint64 index = edaStoredSample(keys[j], rate);
      if (index < 0 || static_cast<quint64>(index) >= length)
        continue;
      raw(static_cast<arma::uword>(index)) = rows[j].raw;
      edited(static_cast<arma::uword>(index)) = rows[j].edited;
    }
    QMutexLocker lock(&document->documentMutex);
    trace->SampleRate = rate;
    trace->AuxColumnA = raw;
    trace->AuxColumnB = edited;
    trace->Data = edited;
    trace->DataCalc = trace->Data;
    // The count follows the new length, so the recording's duration stays what it was.
    trace->NumberOfSamples = static_cast<double>(length);
    return {};
  }

  if (type == QVorna::ECG) {
    appendLog({tr("loading previous R-wave data from database ... ")});
    std::vector<double> times, intervals;
    const int rTime = indexOf("ECG_RMAXTIME");
    const int ibi = indexOf("ECG_IBI");
    const int abs = indexOf("time_abs");
    const int ms = indexOf("millisecond");
    // Rows saved before the P/Q/S/T stage by earlier versions hold no R time: a row's time stamp
    // is the recording's start plus the beat's whole seconds in the recording, its millisecond
    // column the rest, and the beat counts from the start of the window that was read. A server
    // that keeps whole seconds only gives the same count.
    const auto wholeSecond = [](const QDateTime& t) { return t.addMSecs(-t.time().msec()); };
    const QDateTime start = wholeSecond(storedTime(startDateTime));
    const double windowStart = readWindowStart();
    qsizetype fromStamps = 0, unplaced = 0;
    bool storedIntervals = false;
    while (q.next()) {
      const QVariant stored = rTime < 0 ? QVariant() : q.value(rTime);
      double time = stored.isNull() ? kNaN : stored.toDouble();
      if (std::isnan(time)) {
        const QDateTime stamp = abs < 0 ? QDateTime() : storedTime(q.value(abs));
        const QVariant rest = ms < 0 ? QVariant() : q.value(ms);
        if (!stamp.isValid() || !start.isValid() || rest.isNull()) {
          // Without a time the beat cannot be placed, and two beats at one time cannot be saved.
          ++unplaced;
          continue;
        }
        time = static_cast<double>(start.secsTo(wholeSecond(stamp))) + rest.toDouble() / 1000.0 -
               windowStart;
        ++fromStamps;
      }
      times.push_back(time);
      // NULL: an interval the user set missing, or the last beat's.
      const QVariant v = ibi < 0 ? QVariant() : q.value(ibi);
      intervals.push_back(v.isNull() ? kNaN : v.toDouble());
      storedIntervals = storedIntervals || !v.isNull();
    }
    q.finish();
    db.commit();
    if (times.empty()) {
      appendLog({tr("WARNING: No R-wave data found in database!")});
      return {};
    }
    appendLog({QString::number(times.size()) + tr(" R-waves loaded from database!")});
    if (fromStamps > 0)
      appendLog({tr("%1 of the stored rows hold no R time (ECG_RMAXTIME): their R times are "
                    "taken from their time stamps (time_abs and millisecond).")
                     .arg(fromStamps)});
    if (unplaced > 0)
      appendLog({QStringLiteral("<span style=\"color:#ff0000\">") +
                 tr("%1 of the stored rows hold neither an R time (ECG_RMAXTIME) nor a time "
                    "stamp: they are left out.")
                     .arg(unplaced) +
                 QStringLiteral("</span>")});
    const arma::uword n = times.size();
    arma::vec t(times);
    // The intervals as stored: an interval of beats the user left alone is the difference of
    // their times, one the user set missing stays missing, so its beat keeps its results. Rows
    // that store no interval at all (not the engine's) take the differences of their times.
    arma::vec rr(n);
    for (arma::uword i = 0; i + 1 < n; ++i)
      rr(i) = storedIntervals ? intervals[i] : 1000.0 * (t(i + 1) - t(i));
    rr(n - 1) = kNaN;

    QMutexLocker lock(&document->documentMutex);
    attachRWaves(ds, trace, t, rr);
    return {};
  }

  // The other types keep their stored rows where they are.
  q.finish();
  db.commit();
  return {};
}

} // namespace QVornaDataProcessing
