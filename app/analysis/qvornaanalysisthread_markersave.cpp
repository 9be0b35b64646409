// The marker engine's save stage: the document's segments into the recording's timing file, or
// as `marker` rows of the results database (one prepared insert, old rows deleted inside the
// same transaction).
#include "analysis/markerlogsummary.h"
#include "analysis/onexit.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"
#include "shell/logcategory.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cmath>

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::markerTimingFilePath(const QString& recordingPath) {
  const qsizetype slash = std::max(recordingPath.lastIndexOf(QLatin1Char('/')),
                                   recordingPath.lastIndexOf(QLatin1Char('\\')));
  const qsizetype dot = recordingPath.lastIndexOf(QLatin1Char('.'));
  // A point in a folder name is no suffix of the file.
  if (dot <= slash + 1)
    return recordingPath + QStringLiteral(".t");
  return recordingPath.left(dot) + QStringLiteral(".t");
}

QString QVornaAnalysisThread::saveMarkerTimingFile(const vornaFileTypes::vornaTimingSet& working) {
  const QVornaData::QVornaDef& def = studyDefinition;
  const bool modify = def.MARKER_AnalysisMode == QLatin1String("modify");
  const QString tag = def.MARKER_SegmentsTag;
  const QString in = def.MARKER_ModifyInputTag;
  const QString out = def.MARKER_ModifyOutputTag;
  QString failure;
  QString path;
  if (modify) {
    if (working.conditions.count(in.toStdString()) == 0) {
      // Nothing was modified, so nothing is saved: said as what it is, and no result counts as
      // stored.
      setResultsSaved(false);
      QMutexLocker lock(&document->documentMutex);
      const QString file = document->timingSet.filePath.toQString();
      return tr("tag ") + in + tr(" not found: timing file has not been altered!") +
             QLatin1Char(' ') +
             (file.isEmpty() ? tr("No modified segments were saved.")
                             : tr("No modified segments were saved in %1.").arg(file));
    }
    vornaFileTypes::vornaTimingSet segments;
    {
      QMutexLocker lock(&document->documentMutex);
      segments = document->timingSet;
    }
    path = segments.filePath.toQString();
    // Segments that came from no file have no file to go back to.
    if (path.isEmpty())
      return tr("the modified segments have no timing file to be saved in.");
    // Only the output list is written: the input list (cut to the recording where it ran past
    // its end) and every other list of the file stay as the user's file has them.
    failure = writeTimingList(segments, out, true);
  } else {
    const vornaData::vornaDataSet* ds = currentDataSet();
    if (!ds)
      return tr("the data set holds no marker channel.");
    path = markerTimingFilePath(ds->filePath.toQString());
    vornaFileTypes::vornaTimingSet segments;
    {
      QMutexLocker lock(&document->documentMutex);
      document->timingSet.setFilePath(vornaIo::vornaString(path));
      segments = document->timingSet;
    }
    // The extracted list alone: the file's other lists are other writers' (the modification's,
    // the user's), and the document's copies of them may have been cut to the recording.
    failure = writeTimingList(segments, tag);
  }
  // A file that was not written is no saved result.
  if (!failure.isEmpty())
    return failure;

  const auto countOf = [this](const QString& name) {
    return QString::number(document->segmentCount(document->timingSet, name.toStdString()));
  };
  QStringList lines;
  QString message;
  if (!modify) {
    const QString n = countOf(tag);
    lines << n + tr(" segments found.")
          << tr("saving segments (tag=") + tag + tr(") in timingfile:") << path;
    // One sentence a line, as the log has them.
    message = n + tr(" segments found.") + QLatin1Char('\n') + tr("Segments (tag=") + tag +
              tr(") have been saved in the timingfile:\n\n") + path;
  } else {
    const QString n = countOf(in);
    const QString m = countOf(out);
    lines << n + tr(" input segments (tag=") + in + tr(") processed ...")
          << tr("saving ") + m + tr(" segments (tag=") + out + tr(") in timingfile:") << path;
    message = n + tr(" input segments (tag=") + in + tr(") have been processed.") +
              QLatin1Char('\n') + m + tr(" segments (tag=") + out +
              tr(") have been saved in the timingfile:\n\n") + path;
  }
  setResultsSaved(true);
  if (batchRunning())
    appendLog(lines);
  else
    postGuiTask(
        QStringLiteral("SimpleMessage"), [&] { *taskText = message; }, [] {});
  return {};
}

QString QVornaAnalysisThread::writeMarkerRows(bool* stopRequested) {
  setResultsSaved(false);
  // Whatever happens below, the connection is not left open for the next file.
  OnExit close{[this] { closeDatabase(); }};
  const vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no marker channel.");
  QDateTime start;
  readRecordingWindow(&start);
  if (!initResultsDatabase(QVorna::MARKER))
    return tr("error while connecting to database.");

  const QVornaData::QVornaDef& def = studyDefinition;
  // Modify mode stores what it made: the list under the output tag.
  const QString tag = def.MARKER_AnalysisMode == QLatin1String("modify")
                          ? def.MARKER_ModifyOutputTag
                          : def.MARKER_SegmentsTag;
  const int subject = ds->subjectNumber;
  const int session = ds->runNumber;
  const QString channel = ds->dataTraces.front()->Name.toQString();
  std::vector<vornaData::vornaNamedIntervalF> segments;
  {
    QMutexLocker lock(&document->documentMutex);
    segments = document->timingSet.conditions[tag.toStdString()];
  }

  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QString table = names.table(QStringLiteral("marker"));
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("marker"));
  // The tag's earlier rows of the recording, whatever their time: rows stored at another start
  // (earlier versions took the file's modification time) would otherwise stay beside the new
  // ones as a second list of the same segments.
  const QString condition = keyCondition(names, key) + QStringLiteral(" AND ") +
                            names.quoted(QStringLiteral("tag")) + QStringLiteral(" = ?");
  const QVariantList keyValues{subject, session, channel, tag};

  // Earlier rows are looked for on every driver: SQLite reports no row count, so the first row
  // decides.
  const QString select = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                         condition + QLatin1Char(';');
  bool existing = false;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, select, keyValues)) {
      const QString text = q.lastError().text();
      qCDebug(logCategory) << "SELECT failed: " << text;
      reportSqlError(text, QString());
      return text;
    }
    existing = q.next();
  }
  // Asked in batch runs too.
  if (existing && !overwriteAgreed(true))
    return QStringLiteral("overwrite canceled.");

  // The old rows go inside the transaction of the new ones: a save that fails keeps them.
  if (!db.transaction()) {
    const QString text = db.lastError().text();
    reportSqlError(text, QString());
    return text.isEmpty() ? tr("the marker rows could not be saved: no transaction.") : text;
  }
  const auto abandon = [&](const QString& text) {
    db.rollback();
    reportSqlError(text, QString());
    return text.isEmpty() ? tr("the marker rows could not be saved.") : text;
  };
  if (existing) {
    const QString remove = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                           condition + QLatin1Char(';');
    QSqlQuery q(db);
    if (!execBound(q, remove, keyValues)) {
      qCDebug(logCategory) << "DELETE failed: " << q.lastError().text();
      return abandon(q.lastError().text());
    }
  }

  const QStringList columns{QStringLiteral("time_abs"),
                            QStringLiteral("time_rel"),
                            QStringLiteral("millisecond"),
                            key[0],
                            key[1],
                            key[2],
                            QStringLiteral("endtime"),
                            QStringLiteral("endtimemillisecond"),
                            QStringLiteral("segmentindex"),
                            QStringLiteral("condition"),
                            QStringLiteral("tag")};
  const QString insertRow = names.insert(QStringLiteral("marker"), columns);
  QSqlQuery insert(db);
  if (!insert.prepare(insertRow))
    return abandon(insert.lastError().text());
  // Times before the recording start split by the same floor: -2.5 s is -3 s and 500 ms.
  const QDateTime dayStart(QDate(1970, 1, 2), QTime(0, 0));
  const auto wholeSeconds = [](double t) { return static_cast<qint64>(std::floor(t)); };
  const auto ofDay = [&](double t) {
    return dayStart.addSecs(((wholeSeconds(t) % 86400) + 86400) % 86400);
  };
  const auto milliseconds = [](double t) { return (t - std::floor(t)) * 1000.0; };
  for (size_t i = 0; i < segments.size(); ++i) {
    const vornaData::vornaNamedIntervalF& s = segments[i];
    const QVariantList values{start.addSecs(wholeSeconds(s.start)),
                              ofDay(s.start),
                              ResultsStatement::value(milliseconds(s.start)),
                              subject,
                              session,
                              channel,
                              ofDay(s.end),
                              ResultsStatement::value(milliseconds(s.end)),
                              static_cast<int>(i),
                              s.conditionCode,
                              tag};
    for (int b = 0; b < values.size(); ++b)
      insert.bindValue(b, values[b]);
    if (static_cast<qsizetype>(i) < kLoggedSegmentLines && logCategory().isDebugEnabled()) {
      QStringList bound;
      for (const QVariant& v : values)
        bound << v.toString();
      qCDebug(logCategory).noquote()
          << QStringLiteral("(%1): INSERT (%2)").arg(i).arg(bound.join(QStringLiteral(", ")));
    }
    if (!insert.exec())
      return abandon(insert.lastError().text());
  }
  insert.finish();
  if (static_cast<qsizetype>(segments.size()) > kLoggedSegmentLines)
    qCDebug(logCategory).noquote()
        << moreSegmentsLine(static_cast<qsizetype>(segments.size()) - kLoggedSegmentLines);

  if (engineStopPoint(stopRequested)) {
    db.rollback();
    return {};
  }
  qCDebug(logCategory) << "commiting SQL transaction ...";
  if (!db.commit()) {
    const QString text = db.lastError().text();
    qCDebug(logCategory) << "commiting SQL transaction failed. last error is: " << text;
    return abandon(text);
  }
  setResultsSaved(true);
  if (batchRunning())
    appendLog({QString::number(segments.size()) + tr(" segments found."),
               tr("Segments successfully saved in database.")});
  else
    postGuiTask(
        QStringLiteral("SimpleMessage"), [&] { *taskText = tr("Data was successfully saved!"); },
        [] {});
  return {};
}

} // namespace QVornaDataProcessing
