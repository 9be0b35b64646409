// Calculator input from the results database: the run's connection, the registered sessions,
// the marker segments of a session and, per session and selected modality, one record of the
// result rows of its source channel. Columns are named, never taken by position, and every
// value is bound.
#include "statistics/qvornacalculatorthread.h"

#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "document/qvornadoc.h"
#include "mainwindow/recordingheader.h"
#include "shell/logcategory.h"
#include "study/qvornadef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QVornaDataProcessing {

namespace {

// Whole seconds from 2 January 1970 to a stored stamp, read as every stored time is
// (storedSeconds), plus its milliseconds; an unreadable stamp counts as 0 seconds.
double dbRowSeconds(const QVariant& stamp, const QVariant& milliseconds) {
  const double seconds = storedSeconds(stamp);
  return (std::isnan(seconds) ? 0.0 : std::floor(seconds)) + milliseconds.toDouble() / 1000.0;
}

// A stored value; NULL is no value, not a zero that would enter the statistics.
double dbValue(const QVariant& v) {
  if (v.isNull())
    return std::numeric_limits<double>::quiet_NaN();
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

int32_t dbNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

QString calculatorTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::QVornaCalculatorThread", text);
}

// "SELECT a, b ... FROM table WHERE k1 = ? AND k2 = ? ...;" with quoted names; time stamps as
// every client library returns them whole.
QString dbSelect(const ResultsStatement& names, const QString& table, const QStringList& columns,
                 const QStringList& keys, bool distinct = false) {
  QStringList items;
  for (const QString& c : columns)
    items << selectItem(c, names);
  QStringList conditions;
  for (const QString& k : keys)
    conditions << names.quoted(k) + QStringLiteral(" = ?");
  return QStringLiteral("SELECT ") + (distinct ? QStringLiteral("DISTINCT ") : QString()) +
         items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + names.table(table) +
         QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(';');
}

[[noreturn]] void dbFail(const char* head, const QString& statement, const QString& error) {
  qCDebug(logCategory) << head << statement;
  throw std::runtime_error(
      (calculatorTr(head) + statement + QStringLiteral("\n\n") + error).toStdString());
}

// Reads the rows of `table` for one session and source channel: the time of each row, the
// first non-empty source channel and one column per entry of `columns`.
struct DbRows {
  QString sourceChannel;
  std::vector<double> time;
  std::vector<std::vector<double>> values;
};

// Only the columns whose flag is set are read (`wanted`); the others are filled with NaN to the
// same length, so every column of a record stays as long as its time column.
DbRows readDbRows(QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const std::vector<bool>& wanted, const QString& subject, const QString& session,
                  const QString& channel, const char* failureHead) {
  const ResultsStatement names(db);
  QStringList selected{QStringLiteral("time_rel"), QStringLiteral("millisecond"),
                       QStringLiteral("sourcechannel_") + table};
  std::vector<int> at(static_cast<std::size_t>(columns.size()), -1);
  for (qsizetype c = 0; c < columns.size(); ++c)
    if (wanted[static_cast<std::size_t>(c)]) {
      at[static_cast<std::size_t>(c)] = static_cast<int>(selected.size());
      selected << columns[c];
    }
  const QString sql = dbSelect(names, table, selected, ResultsStatement::keyColumns(table));
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!execBound(q, sql, {dbNumber(subject), dbNumber(session), channel}))
    dbFail(failureHead, sql, q.lastError().text());
  DbRows rows;
  rows.values.resize(static_cast<std::size_t>(columns.size()));
  while (q.next()) {
    rows.time.push_back(dbRowSeconds(q.value(0), q.value(1)));
    if (rows.sourceChannel.isEmpty())
      rows.sourceChannel = q.value(2).toString();
    for (std::size_t c = 0; c < at.size(); ++c)
      if (at[c] >= 0)
        rows.values[c].push_back(dbValue(q.value(at[c])));
  }
  for (std::size_t c = 0; c < at.size(); ++c)
    if (at[c] < 0)
      rows.values[c].assign(rows.time.size(), std::numeric_limits<double>::quiet_NaN());
  return rows;
}

arma::Col<double> dbColumn(const std::vector<double>& v) { return arma::Col<double>(v); }

// Per part, the sessions in which a column asked for holds no value in any of their rows: a
// column its analysis never fills (or one that happens to be empty) would otherwise go out as
// "nan" in every row without a word.
struct EmptyColumnsOfPart {
  EmptyColumnsOfPart(const QStringList& partColumns, const std::vector<bool>& partWanted)
      : columns(partColumns), wanted(partWanted) {}
  const QStringList& columns;
  const std::vector<bool>& wanted;
  qsizetype withRows = 0;
  // Per column, each such session's index and its number of rows.
  std::vector<std::vector<std::pair<qsizetype, std::size_t>>> emptyIn;

  void add(const DbRows& rows, qsizetype session) {
    // A session without rows is told as one without the part.
    if (rows.time.empty())
      return;
    ++withRows;
    emptyIn.resize(static_cast<std::size_t>(columns.size()));
    for (std::size_t c = 0; c < emptyIn.size(); ++c)
      if (wanted[c] && std::all_of(rows.values[c].begin(), rows.values[c].end(),
                                   [](double v) { return std::isnan(v); }))
        emptyIn[c].emplace_back(session, rows.time.size());
  }
};

// The segments of one tag in their stored order, so that segment numbers are those of the
// timing file whatever order the server would return the rows in.
QString markerRowsStatement(const ResultsStatement& names, const QString& table,
                            const QStringList& keys) {
  QString sql = dbSelect(names, table,
                         {QStringLiteral("time_rel"), QStringLiteral("millisecond"),
                          QStringLiteral("endtime"), QStringLiteral("endtimemillisecond"),
                          QStringLiteral("condition")},
                         keys);
  sql.chop(1); // the closing semicolon
  return sql + markerSegmentOrder(names) + QLatin1Char(';');
}

} // namespace

QString QVornaCalculatorThread::timingFilePath(const QString& sessionFile) {
  const qsizetype separator = std::max(sessionFile.lastIndexOf(QLatin1Char('/')),
                                       sessionFile.lastIndexOf(QLatin1Char('\\')));
  const qsizetype point = sessionFile.lastIndexOf(QLatin1Char('.'));
  const QString stem = point > separator ? sessionFile.left(point) : sessionFile;
  return stem + QStringLiteral(".t");
}

QString QVornaCalculatorThread::sessionTimingFile(const QString& sessionFile,
                                                  const QString& studyFolder) {
  const QString timing = timingFilePath(sessionFile);
  // Sessions registered by an analysis hold the bare file name of the recording; they belong
  // to the study, not to whatever folder the program was started in.
  if (timing.isEmpty() || QDir::isAbsolutePath(timing) || studyFolder.isEmpty())
    return timing;
  return QDir::cleanPath(QDir(studyFolder).filePath(timing));
}

QString QVornaCalculatorThread::sessionTimingFile(const QString& sessionFile) const {
  QString folder = job ? job->studyFolder : QString();
  if (folder.isEmpty() && !settings().filePath.isEmpty())
    folder = QFileInfo(settings().filePath).path();
  return sessionTimingFile(sessionFile, folder);
}

bool QVornaCalculatorThread::openResultsDatabase() {
  databaseOpenError.clear();
  const QVornaData::QVornaDef& d = settings();
  if (!database)
    database = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(d.RESULTS_Sql_Driver, databaseConnectionName()));
  if (database->isOpen())
    return true;
  QString folder = job->studyFolder;
  if (folder.isEmpty() && !d.filePath.isEmpty())
    folder = QFileInfo(d.filePath).path();
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  // The helper refuses settings that would open something other than the results database
  // (an unset SQLite file would become a new file named after the placeholder).
  if (const QString refusal = configureResultsConnection(*database, d, folder);
      !refusal.isEmpty()) {
    databaseOpenError = refusal;
    return false;
  }
  if (const QString missing = missingResultsFile(*database); !missing.isEmpty()) {
    databaseOpenError = missing;
    return false;
  }
  if (!database->open()) {
    databaseOpenError =
        tr("The results database could not be opened: ") + database->lastError().text();
    // A login refused for want of a password says where to enter it.
    if (const QString note = missingPasswordNote(*database); !note.isEmpty())
      databaseOpenError += QStringLiteral("\n\n") + note;
    return false;
  }
  if (const QString failed = setUpResultsSession(*database); !failed.isEmpty()) {
    reportSqlError(failed, QString());
    databaseOpenError = failed;
    database->close();
    return false;
  }
  qCDebug(logCategory) << "tables in database: " << database->tables(QSql::Tables);
  return true;
}

QStringList QVornaCalculatorThread::readRegisteredSessions(QStringList* sessionNumbers,
                                                           QStringList* files) {
  sessionNumbers->clear();
  files->clear();
  QStringList subjectNumbers;
  const QVornaData::QVornaDef& d = settings();
  if (d.CALCULATE_DataInDatabaseSessionsInDatabase) {
    const ResultsStatement names(*database);
    const QString sql = QStringLiteral("SELECT ") +
                        names.quoted(QStringLiteral("subject_session")) + QStringLiteral(", ") +
                        names.quoted(QStringLiteral("sessionnum")) + QStringLiteral(", ") +
                        names.quoted(QStringLiteral("filename")) + QStringLiteral(" FROM ") +
                        names.table(QStringLiteral("sessions")) + QLatin1Char(';');
    QSqlQuery q(*database);
    q.setForwardOnly(true);
    if (!execBound(q, sql, {})) {
      qCDebug(logCategory) << "Failed to retrieve registered sessions/files from the database:"
                           << sql;
      throw std::runtime_error(
          (tr("Failed to retrieve registered sessions/files from the database (") + sql +
           QStringLiteral(")."))
              .toStdString());
    }
    while (q.next()) {
      subjectNumbers << QString::number(q.value(0).toInt());
      *sessionNumbers << QString::number(q.value(1).toInt());
      *files << q.value(2).toString();
    }
  } else if (d.CALCULATE_DataInDatabaseFilesInBatchRadio) {
    for (const QString& path : job->batchFiles) {
      // A row emptied in the batch names no recording: it would become subject 0, session 0.
      if (path.trimmed().isEmpty())
        continue;
      const QString name = QFileInfo(path).fileName();
      subjectNumbers << QString::number(dbNumber(name.mid(3, 3)));
      *sessionNumbers << QString::number(dbNumber(name.mid(6, 2)));
      *files << path;
    }
  }
  return subjectNumbers;
}

vornaFileTypes::vornaTimingSet QVornaCalculatorThread::readMarkerTable(bool* found,
                                                                       const QString& subject,
                                                                       const QString& session) {
  *found = false;
  vornaFileTypes::vornaTimingSet set;
  const ResultsStatement names(*database);
  const QString table = QStringLiteral("marker");
  const QStringList keys{QStringLiteral("subject_marker"), QStringLiteral("session_marker")};
  const QString tagSql = dbSelect(names, table, {QStringLiteral("tag")}, keys, true);
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, tagSql, {dbNumber(subject), dbNumber(session)}))
    dbFail("Failed to retrieve marker data:", tagSql, q.lastError().text());
  QStringList tags;
  while (q.next())
    tags << q.value(0).toString();
  *found = !tags.isEmpty();

  const QString rowSql =
      markerRowsStatement(names, table, QStringList(keys) << QStringLiteral("tag"));
  for (const QString& tag : tags) {
    QSqlQuery rows(*database);
    rows.setForwardOnly(true);
    if (!execBound(rows, rowSql, {dbNumber(subject), dbNumber(session), tag}))
      dbFail("Failed to retrieve marker table:", rowSql, rows.lastError().text());
    while (rows.next()) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(dbRowSeconds(rows.value(0), rows.value(1)));
      segment.setEnd(dbRowSeconds(rows.value(2), rows.value(3)));
      segment.conditionCode = rows.value(4).toInt();
      set.conditions[tag.toStdString()].push_back(std::move(segment));
    }
  }
  return set;
}

void QVornaCalculatorThread::readDatabaseInput() {
  const QVornaData::QVornaDef& d = settings();
  // A database that does not open would otherwise end the job as done, with no values.
  if (!openResultsDatabase())
    throw std::runtime_error(databaseOpenError.toStdString());
  subjects = readRegisteredSessions(&sessions, &sessionFiles);
  if (sessionFiles.isEmpty())
    throw std::runtime_error(tr("No relevant sessions found!").toStdString());

  static const QStringList ecgColumns{
      QStringLiteral("ECG_IBI"),        QStringLiteral("ECG_HR"),
      QStringLiteral("ECG_TWA"),        QStringLiteral("ECG_PQ"),
      QStringLiteral("ECG_QT"),         QStringLiteral("ECG_QTC_BAZETT"),
      QStringLiteral("ECG_RWA"),        QStringLiteral("ECG_PONSETTIME"),
      QStringLiteral("ECG_QONSETTIME"), QStringLiteral("ECG_RMAXTIME"),
      QStringLiteral("ECG_SMINTIME"),   QStringLiteral("ECG_TMAXTIME"),
      QStringLiteral("ECG_TOFFTIME"),   QStringLiteral("ECG_BASELEVEL")};
  static const QStringList edaColumns{QStringLiteral("EDA_SCL_R"), QStringLiteral("EDA_SCL_E"),
                                      QStringLiteral("EDA_SCL_EF"), QStringLiteral("EDA_TON"),
                                      QStringLiteral("EDA_PHAS")};
  static const QStringList startleColumns{
      QStringLiteral("STARTLE_AMPLITUDE"),         QStringLiteral("STARTLE_AMPLITUDE_NORM"),
      QStringLiteral("STARTLE_LATENCY"),           QStringLiteral("STARTLE_ONSETLATENCY"),
      QStringLiteral("STARTLE_BASELINEAMPLITUDE"), QStringLiteral("STARTLE_CONDITION")};

  const std::vector<bool> ecgWanted{
      d.CALCULATE_DataInValuesEcgIBI_Status,        d.CALCULATE_DataInValuesEcgHR_Status,
      d.CALCULATE_DataInValuesEcgTWA_Status,        d.CALCULATE_DataInValuesEcgPQ_Status,
      d.CALCULATE_DataInValuesEcgQT_Status,         d.CALCULATE_DataInValuesEcgQTC_BAZETT_Status,
      d.CALCULATE_DataInValuesEcgRWA_Status,        d.CALCULATE_DataInValuesEcgPONSETTIME_Status,
      d.CALCULATE_DataInValuesEcgQONSETTIME_Status, d.CALCULATE_DataInValuesEcgRMAXTIME_Status,
      d.CALCULATE_DataInValuesEcgSMINTIME_Status,   d.CALCULATE_DataInValuesEcgTMAXTIME_Status,
      d.CALCULATE_DataInValuesEcgTOFFTIME_Status,   d.CALCULATE_DataInValuesEcgBASELEVEL_Status};
  const std::vector<bool> edaWanted{
      d.CALCULATE_DataInValuesEdaSCL_R_Status, d.CALCULATE_DataInValuesEdaSCL_E_Status,
      d.CALCULATE_DataInValuesEdaSCL_EF_Status, d.CALCULATE_DataInValuesEdaTON_Status,
      d.CALCULATE_DataInValuesEdaPHAS_Status};
  const std::vector<bool> startleWanted{d.CALCULATE_DataInValuesStartleAMPLITUDE_Status,
                                        d.CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status,
                                        d.CALCULATE_DataInValuesStartleLATENCY_Status,
                                        d.CALCULATE_DataInValuesStartleONSETLATENCY_Status,
                                        d.CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status,
                                        d.CALCULATE_DataInValuesStartleCONDITION_Status};
  // Intervals from nowhere would give a file of headers that looks like a result.
  SessionTiming timing;
  // A part that finds nothing in any session (its channel named otherwise in this study) is left
  // out with its reason and the channels the database holds for it, and the others are still
  // exported.
  skippedParts.clear();
  QString edaNone;
  // Whether any session has the EDA analysis of the chosen channel decides how its absence is
  // told: per session when some have it, else for the EDA part.
  std::vector<std::optional<EdaFit>> fits(static_cast<std::size_t>(sessionFiles.size()));
  bool edaRead = d.CALCULATE_DataInValuesEdaStatus;
  if (edaRead) {
    for (qsizetype i = 0; i < sessionFiles.size(); ++i) {
      EdaFit fit;
      if (readEdaFit(subjects.value(i), sessions.value(i), d.CALCULATE_DataInEdaSourceChannel,
                     &fit))
        fits[static_cast<std::size_t>(i)] = fit;
    }
    if (std::none_of(fits.begin(), fits.end(), [](const auto& f) { return f.has_value(); })) {
      edaRead = false;
      edaNone =
          tr("None of the %1 sessions has an EDA analysis of source channel \"%2\"")
              .arg(sessionFiles.size())
              .arg(d.CALCULATE_DataInEdaSourceChannel) +
          heldChannelsNote(QStringLiteral("eda_analysis"), QStringLiteral("EDA"), tr("analyses"));
    }
  }
  // Every session keeps its place in the record lists and the timing sets (the steps and the
  // export pair them by position); a session without the EDA analysis of the chosen channel gets
  // an empty EDA record, as a session without ECG or startle rows gets empty ones, and each part
  // exports the sessions that have it.
  partsMissingInSessions.clear();
  EmptyColumnsOfPart ecgEmpty{ecgColumns, ecgWanted};
  EmptyColumnsOfPart edaEmpty{edaColumns, edaWanted};
  EmptyColumnsOfPart startleEmpty{startleColumns, startleWanted};
  for (qsizetype i = 0; i < sessionFiles.size(); ++i) {
    const QString subject = subjects.value(i);
    const QString session = sessions.value(i);
    appendLog(
        {tr("get data (subject ") + subject + tr(", session ") + session + QStringLiteral("):")});
    const EdaFit fit = fits[static_cast<std::size_t>(i)].value_or(EdaFit());
    timingSets.append(vornaFileTypes::vornaTimingSet());
    if (d.CALCULATE_CalcIntervals) {
      if (d.CALCULATE_IntervalsSourceTimingFiles) {
        vornaFileTypes::vornaTimingSet& set = timingSets.last();
        const QString path = sessionTimingFile(sessionFiles[i]);
        // The recording beside its timing file gives the length the segments are held to.
        const QString recording =
            path.isEmpty() ? QString()
                           : QFileInfo(path).dir().filePath(QFileInfo(sessionFiles[i]).fileName());
        const QVornaOpening::TimingFileRead read = QVornaOpening::readTimingFileOfRecording(
            path, recording, QVorna::UnknownDataFormat, &set);
        const auto red = [this](const QString& text) {
          appendLog({QStringLiteral("<span style=\"color:#ff0000\">") + text.toHtmlEscaped() +
                     QStringLiteral(" <br></span>")});
        };
        // A file refused is no file not found: the end of the job counts each kind apart.
        const bool segments = std::any_of(set.conditions.begin(), set.conditions.end(),
                                          [](const auto& c) { return !c.second.empty(); });
        if (read.usable && segments)
          ++timing.usable;
        else if (!read.refusal.isEmpty())
          ++timing.refused;
        else if (!path.isEmpty() && QFileInfo::exists(path))
          ++timing.empty;
        else if (timing.missing++ == 0)
          timing.firstMissing = path;
        if (!read.refusal.isEmpty())
          red(tr(" warning: ") + read.refusal);
        else if (!read.usable)
          appendLog({tr("<span style=\"color:#ff0000\"> warning: timing file not found or "
                        "empty tag! <br></span>")});
        for (const QString& line : read.cut)
          red(QStringLiteral("## ") + line);
        if (!read.unchecked.isEmpty())
          red(tr(" warning: timing file %1 is used unchecked against the length of its "
                 "recording: %2")
                  .arg(path, read.unchecked));
      } else if (d.CALCULATE_IntervalsSourceDatabase) {
        bool found = false;
        timingSets.last() = readMarkerTable(&found, subject, session);
        if (found)
          ++timing.usable;
        if (!found)
          appendLog({tr("<span style=\"color:#ff0000\"> warning: timing data or timing tag not "
                        "found! <br></span>")});
      }
    }

    if (d.CALCULATE_DataInValuesEcgStatus) {
      const DbRows rows =
          readDbRows(*database, QStringLiteral("ecg"), ecgColumns, ecgWanted, subject, session,
                     d.CALCULATE_DataInEcgSourceChannel, "Failed to retrieve ecg data:");
      ecgEmpty.add(rows, i);
      EcgSessionRecord r;
      r.subject = dbNumber(subject);
      r.session = dbNumber(session);
      r.sourceChannel = rows.sourceChannel;
      r.time = dbColumn(rows.time);
      arma::Col<double>* fields[] = {&r.ibi,        &r.hr,        &r.twa,      &r.pq,
                                     &r.qt,         &r.qtcBazett, &r.rwa,      &r.pOnsetTime,
                                     &r.qOnsetTime, &r.rMaxTime,  &r.sMinTime, &r.tMaxTime,
                                     &r.tOffTime,   &r.baseLevel};
      for (std::size_t c = 0; c < std::size(fields); ++c)
        *fields[c] = dbColumn(rows.values[c]);
      ecgRecords.append(std::move(r));
    }
    if (edaRead && !fits[static_cast<std::size_t>(i)]) {
      EdaSessionRecord r;
      r.subject = dbNumber(subject);
      r.session = dbNumber(session);
      edaRecords.append(std::move(r));
    } else if (edaRead) {
      const DbRows rows =
          readDbRows(*database, QStringLiteral("eda"), edaColumns, edaWanted, subject, session,
                     d.CALCULATE_DataInEdaSourceChannel, "Failed to retrieve eda data:");
      edaEmpty.add(rows, i);
      EdaSessionRecord r;
      r.subject = dbNumber(subject);
      r.session = dbNumber(session);
      r.sourceChannel = rows.sourceChannel;
      r.time = dbColumn(rows.time);
      arma::Col<double>* fields[] = {&r.sclR, &r.sclE, &r.sclEF, &r.ton, &r.phas};
      for (std::size_t c = 0; c < std::size(fields); ++c)
        *fields[c] = dbColumn(rows.values[c]);
      r.tau1 = fit.tau1;
      r.tau2 = fit.tau2;
      r.dist0 = fit.dist0;
      r.fitType = fit.fitType;
      edaRecords.append(std::move(r));
    }
    if (d.CALCULATE_DataInValuesStartleStatus) {
      const DbRows rows = readDbRows(
          *database, QStringLiteral("startle"), startleColumns, startleWanted, subject, session,
          d.CALCULATE_DataInStartleSourceChannel, "Failed to retrieve startle data:");
      startleEmpty.add(rows, i);
      StartleSessionRecord r;
      r.subject = dbNumber(subject);
      r.session = dbNumber(session);
      r.sourceChannel = rows.sourceChannel;
      r.time = dbColumn(rows.time);
      arma::Col<double>* fields[] = {&r.amplitude,    &r.amplitudeNorm,     &r.latency,
                                     &r.onsetLatency, &r.baselineAmplitude, &r.condition};
      for (std::size_t c = 0; c < std::size(fields); ++c)
        *fields[c] = dbColumn(rows.values[c]);
      startleRecords.append(std::move(r));
    }
  }
  // A part that some sessions have names each session without it, ECG, EDA and startle alike.
  const auto noteSessionsWithout = [&](const char* name, const QString& channel,
                                       qsizetype recordCount, const auto& has,
                                       const QString& lacking) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < recordCount; ++i)
      count += has(i) ? 0 : 1;
    if (count == recordCount)
      return; // the part as a whole found nothing: its own reason tells
    for (qsizetype i = 0; i < recordCount; ++i)
      if (!has(i))
        appendLog(
            {tr("<span style=\"color:#ff0000\"> subject %1, session %2 (%3) has no %4 of "
                "source channel \"%5\": its %6 values are not exported <br></span>")
                 .arg(subjects.value(i), sessions.value(i), sessionFiles.value(i).toHtmlEscaped(),
                      lacking, channel.toHtmlEscaped(), QString::fromLatin1(name))});
    if (count > 0)
      partsMissingInSessions.append({QString::fromLatin1(name), channel, lacking, count});
  };
  if (d.CALCULATE_DataInValuesEcgStatus)
    noteSessionsWithout(
        "ECG", d.CALCULATE_DataInEcgSourceChannel, ecgRecords.size(),
        [this](qsizetype i) { return !ecgRecords[i].time.is_empty(); }, tr("ECG rows"));
  // Sessions without the analysis are named for it.
  if (edaRead)
    noteSessionsWithout(
        "EDA", d.CALCULATE_DataInEdaSourceChannel, edaRecords.size(),
        [&fits](qsizetype i) { return fits[static_cast<std::size_t>(i)].has_value(); },
        tr("EDA analysis"));
  if (d.CALCULATE_DataInValuesStartleStatus)
    noteSessionsWithout(
        "startle", d.CALCULATE_DataInStartleSourceChannel, startleRecords.size(),
        [this](qsizetype i) { return !startleRecords[i].time.is_empty(); }, tr("startle rows"));
  // A part whose records hold no row in any session read has found nothing either.
  int asked = 0;
  const auto checkPart = [&](bool isAsked, const char* name, const QString& channel, QString reason,
                             auto& records) {
    if (!isAsked)
      return;
    ++asked;
    if (reason.isEmpty() && std::all_of(records.begin(), records.end(),
                                        [](const auto& r) { return r.time.is_empty(); }))
      reason = tr("None of the %1 sessions has %2 rows of source channel \"%3\"")
                   .arg(sessionFiles.size())
                   .arg(QString::fromLatin1(name), channel) +
               heldChannelsNote(QString::fromLatin1(name).toLower(), QString::fromLatin1(name),
                                tr("rows"));
    if (reason.isEmpty())
      return;
    // The steps and the export go over the record lists: an empty one leaves its part out.
    records.clear();
    skippedParts.append({QString::fromLatin1(name), reason});
    appendLog({QStringLiteral("<span style=\"color:#ff0000\"> ") +
               tr("%1: the %2 values are not exported.")
                   .arg(reason, QString::fromLatin1(name))
                   .toHtmlEscaped() +
               QStringLiteral(" <br></span>")});
  };
  checkPart(d.CALCULATE_DataInValuesEcgStatus, "ECG", d.CALCULATE_DataInEcgSourceChannel, {},
            ecgRecords);
  checkPart(d.CALCULATE_DataInValuesEdaStatus, "EDA", d.CALCULATE_DataInEdaSourceChannel, edaNone,
            edaRecords);
  checkPart(d.CALCULATE_DataInValuesStartleStatus, "startle",
            d.CALCULATE_DataInStartleSourceChannel, {}, startleRecords);
  // Columns asked for that hold no value in the sessions with rows of their part; where only
  // some sessions have one empty, each is named, as sessions without a part are.
  emptyColumns.clear();
  const auto noteEmptyColumns = [&](const char* name, const QString& channel,
                                    const EmptyColumnsOfPart& part, bool exported) {
    if (!exported)
      return;
    for (std::size_t c = 0; c < part.emptyIn.size(); ++c) {
      const auto& in = part.emptyIn[c];
      if (in.empty())
        continue;
      const QString column = part.columns[static_cast<qsizetype>(c)];
      if (static_cast<qsizetype>(in.size()) < part.withRows)
        for (const auto& [i, rowCount] : in)
          appendLog({QStringLiteral("<span style=\"color:#ff0000\"> ") +
                     tr("subject %1, session %2 (%3): %4 holds no value in any of its %5 %6 rows "
                        "of source channel \"%7\"")
                         .arg(subjects.value(i), sessions.value(i), sessionFiles.value(i), column)
                         .arg(rowCount)
                         .arg(QString::fromLatin1(name), channel)
                         .toHtmlEscaped() +
                     QStringLiteral(" <br></span>")});
      emptyColumns.append({QString::fromLatin1(name), column, channel,
                           static_cast<qsizetype>(in.size()), part.withRows});
    }
  };
  noteEmptyColumns("ECG", d.CALCULATE_DataInEcgSourceChannel, ecgEmpty, !ecgRecords.isEmpty());
  noteEmptyColumns("EDA", d.CALCULATE_DataInEdaSourceChannel, edaEmpty, !edaRecords.isEmpty());
  noteEmptyColumns("startle", d.CALCULATE_DataInStartleSourceChannel, startleEmpty,
                   !startleRecords.isEmpty());
  if (asked > 0 && skippedParts.size() == asked) {
    QStringList reasons;
    for (const SkippedPart& part : std::as_const(skippedParts))
      reasons << part.reason;
    throw std::runtime_error((reasons.join(QStringLiteral("; ")) + tr(": nothing was exported.") +
                              QLatin1Char('\n') + sourceChannelChoiceNote())
                                 .toStdString());
  }
  requireSessionTiming(timing);
}

QString QVornaCalculatorThread::sourceChannelChoiceNote() {
  return tr("The source channel of each part is chosen with the \"...\" button beside its box "
            "(ecg, eda, startle) under \"Database data\" in the calculate dialog.");
}

QString QVornaCalculatorThread::unfilledColumnNote(const QString& column) {
  // The EDA analysis stores its signal raw and edited; its edited-filtered column stays NULL.
  if (column == QLatin1String("EDA_SCL_EF"))
    return tr("The EDA analysis stores no values in EDA_SCL_EF; the EDA signal is in EDA_SCL_R "
              "(raw) and EDA_SCL_E (edited).");
  return QString();
}

QString QVornaCalculatorThread::emptyColumnNote(const EmptyColumn& column) {
  QString note =
      column.sessions == column.withRows
          ? tr("%1 holds no value in any row of the %2 session(s) with %3 rows of source "
               "channel \"%4\": it is exported as \"nan\".")
                .arg(column.column)
                .arg(column.withRows)
                .arg(column.part, column.channel)
          : tr("%1 holds no value in any row of %2 of the %3 session(s) with %4 rows of source "
               "channel \"%5\": their %1 is exported as \"nan\".")
                .arg(column.column)
                .arg(column.sessions)
                .arg(column.withRows)
                .arg(column.part, column.channel);
  if (const QString unfilled = unfilledColumnNote(column.column); !unfilled.isEmpty())
    note += QLatin1Char(' ') + unfilled;
  return note;
}

QString QVornaCalculatorThread::heldChannelsNote(const QString& table, const QString& part,
                                                 const QString& what) {
  const ResultsStatement names(*database);
  const QString column = QStringLiteral("sourcechannel_") + table;
  const QString sql = QStringLiteral("SELECT DISTINCT ") + names.quoted(column) +
                      QStringLiteral(" FROM ") + names.table(table) + QLatin1Char(';');
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, sql, {}))
    dbFail("Failed to retrieve the source channels:", sql, q.lastError().text());
  QStringList held;
  while (q.next())
    held << QLatin1Char('"') + q.value(0).toString() + QLatin1Char('"');
  if (held.isEmpty())
    return tr(" (the results database holds no %1 %2)").arg(part, what);
  held.sort();
  return tr(" (the results database holds %1 %2 of %3)")
      .arg(part, what, held.join(QStringLiteral(", ")));
}

bool QVornaCalculatorThread::readEdaFit(const QString& subject, const QString& session,
                                        const QString& channel, EdaFit* fit) {
  const ResultsStatement names(*database);
  const QString table = QStringLiteral("eda_analysis");
  const QString sql = dbSelect(names, table,
                               {QStringLiteral("EDA_TAU1"), QStringLiteral("EDA_TAU2"),
                                QStringLiteral("EDA_DIST0"), QStringLiteral("EDA_FITTYPE")},
                               ResultsStatement::keyColumns(table));
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  // A statement that fails is a fault of the database; a missing row is a session to skip.
  if (!execBound(q, sql, {dbNumber(subject), dbNumber(session), channel}))
    dbFail("Failed to retrieve eda_analysis data:", sql, q.lastError().text());
  if (!q.next())
    return false;
  fit->tau1 = q.value(0).toDouble();
  fit->tau2 = q.value(1).toDouble();
  fit->dist0 = q.value(2).toDouble();
  fit->fitType = q.value(3).toString();
  return true;
}

void QVornaCalculatorThread::requireSessionTiming(const SessionTiming& timing) {
  const QVornaData::QVornaDef& d = settings();
  if (!d.CALCULATE_CalcIntervals || timing.usable > 0)
    return;
  if (d.CALCULATE_IntervalsSourceTimingFiles) {
    if (timing.refused == 0 && timing.empty == 0)
      throw std::runtime_error(
          tr("No timing file was found for any session (the first one looked for: %1)!")
              .arg(timing.firstMissing)
              .toStdString());
    // Files found and refused: their reasons (file and line) are in the log above.
    QStringList what;
    if (timing.refused == 1)
      what << tr("1 timing file was refused (its reason is logged above)");
    else if (timing.refused > 1)
      what << tr("%1 timing files were refused (their reasons are logged above)")
                  .arg(timing.refused);
    if (timing.empty == 1)
      what << tr("1 timing file holds no segment");
    else if (timing.empty > 1)
      what << tr("%1 timing files hold no segment").arg(timing.empty);
    if (timing.missing == 1)
      what << tr("1 timing file was not found (%1)").arg(timing.firstMissing);
    else if (timing.missing > 1)
      what << tr("%1 timing files were not found (the first one looked for: %2)")
                  .arg(timing.missing)
                  .arg(timing.firstMissing);
    throw std::runtime_error((tr("No session's timing file can be used: ") +
                              what.join(QStringLiteral(", ")) + QLatin1Char('!'))
                                 .toStdString());
  }
  if (d.CALCULATE_IntervalsSourceDatabase)
    throw std::runtime_error(
        tr("No session has marker rows in the results database!").toStdString());
}

} // namespace QVornaDataProcessing
