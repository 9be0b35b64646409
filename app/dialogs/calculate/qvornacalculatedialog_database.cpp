// The calculate dialog's results-database reads for a value export: its own connection for one
// read at a time, the sessions to work on (registered in the database or named by the batch),
// the source channels of a modality, a session's marker segments, the interval tags, and the
// twelve modality buttons that open the export list.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"
#include "study/qvornadef.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <exception>
#include <set>

namespace QVornaDialogs {

namespace {

using QVornaDataProcessing::ResultsStatement;

// Text that is not wholly a decimal integer gives 0, so "012" gives 12 while "1a" and an empty
// text both give 0. A caller cannot tell such a failure from a real 0.
int sessionNumberOf(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

// Both parts go through toInt, so a number column holding 12 and a list entry "12" build the same
// key. The slash keeps subject 1, session 12 ("1/12") apart from subject 11, session 2 ("11/2").
QString sessionKey(const QVariant& subject, const QVariant& session) {
  return QString::number(subject.toInt()) + QLatin1Char('/') + QString::number(session.toInt());
}

// The timing file of a session's data file: a name ending in ".t" or ".t" and one more
// character is one already; any other gets its extension replaced by "t".
QString dialogTimingFile(const QString& file) {
  // With "s01.t1" the match is at 3 and the size is 6, so 3 >= 3 keeps the name; with "s01.txt" 3
  // >= 4 fails and the extension is replaced. The test for at >= 0 matters for two-character
  // names, where a failed search (-1) would otherwise equal size - 3.
  const qsizetype at = file.lastIndexOf(QStringLiteral(".t"));
  if (at >= 0 && at >= file.size() - 3)
    return file;
  return QVornaDataProcessing::QVornaCalculatorThread::timingFilePath(file);
}

// Returns a reference, not a copy: to the open document's own definition, or without a document to
// a static default one that outlives every call.
const QVornaData::QVornaDef& definitionOf(const QVornaMainWindow::ComponentLinks& links) {
  static const QVornaData::QVornaDef defaults;
  return links.doc ? links.doc->studyDefinition : defaults;
}

} // namespace

// Creates the held connection on first use and keeps it until closeResultsDatabase drops it. An
// empty table name requires no particular table. Callers pair each call with closeResultsDatabase,
// after a false result too.
bool QVornaCalculateDialog::openResultsDatabase(const QString& table) {
  if (!heldResultsConnection)
    // Every read here only looks: a study without a results file gets none made by it.
    heldResultsConnection = std::make_shared<QVornaDataProcessing::HeldResultsConnection>(
        databaseConnectionName(), 0, QVornaDataProcessing::HeldResultsConnection::Use::LookOnly);
  QString error;
  const QStringList required = table.isEmpty() ? QStringList() : QStringList{table};
  const auto outcome = heldResultsConnection->open(definitionOf(links), required, &error);
  // Taken whatever the outcome, so a false result does not imply a null resultsDatabase; the close
  // on the callers' failure paths clears it.
  resultsDatabase = heldResultsConnection->handle();
  if (outcome != QVornaDataProcessing::HeldResultsConnection::Outcome::Ready)
    qCDebug(logCategory) << "results database not usable:" << error;
  return outcome == QVornaDataProcessing::HeldResultsConnection::Outcome::Ready;
}

// The raw handle is cleared before the connection it came from is released, so it never points at
// a dropped one. Calling this with nothing open does no harm. Queries on the handle must have
// ended before.
void QVornaCalculateDialog::closeResultsDatabase() {
  resultsDatabase = nullptr;
  if (heldResultsConnection)
    heldResultsConnection->release();
  heldResultsConnection.reset();
}

// Returns the subjects and fills numbers and files in step with them: index i means the same
// session in all three lists. The lists are emptied first, so an early return leaves no entries of
// an earlier read. For registered sessions the caller must have opened the database; a batch needs
// none.
QStringList QVornaCalculateDialog::readRegisteredSessions(QStringList& numbers,
                                                          QStringList& files) {
  numbers.clear();
  files.clear();
  QStringList subjects;
  if (filesInDataBaseRadio->isChecked()) {
    if (!resultsDatabase || !resultsDatabase->isOpen())
      return subjects;
    const ResultsStatement names(*resultsDatabase);
    const QString sql = QStringLiteral("SELECT ") +
                        names.quoted(QStringLiteral("subject_session")) + QStringLiteral(", ") +
                        names.quoted(QStringLiteral("sessionnum")) + QStringLiteral(", ") +
                        names.quoted(QStringLiteral("filename")) + QStringLiteral(" FROM ") +
                        names.table(QStringLiteral("sessions")) + QLatin1Char(';');
    QSqlQuery q(*resultsDatabase);
    // The rows are walked once from first to last, so the driver need not keep them for going
    // back.
    q.setForwardOnly(true);
    if (!QVornaDataProcessing::execBound(q, sql, {})) {
      qCDebug(logCategory) << "Failed to retrieve registered sessions/files from the database:"
                           << sql;
      return subjects;
    }
    while (q.next()) {
      // Going through int drops leading zeros, so subjects and sessions have the same form here as
      // those taken from batch file names.
      subjects << QString::number(q.value(0).toInt());
      numbers << QString::number(q.value(1).toInt());
      files << q.value(2).toString();
    }
  } else if (filesInBatchRadio->isChecked() && links.batchManager) {
    for (const QString& path : links.batchManager->batchList) {
      if (path.trimmed().isEmpty())
        continue; // an emptied batch row names no session
      const QString name = QFileInfo(path).fileName();
      // The name is read by position: three characters after the first three are the subject, the
      // next two the session. "abc01203.dat" gives 12 and 3. A short name or one with letters
      // there gives 0, and its file still stays in the list.
      subjects << QString::number(sessionNumberOf(name.mid(3, 3)));
      numbers << QString::number(sessionNumberOf(name.mid(6, 2)));
      files << path;
    }
  }
  return subjects;
}

// Offers the channels of the listed sessions first, in session order, and the rest of the table's
// channels after them, each once. A modality without a table here returns an empty list before any
// connection is opened. On success the member session lists are replaced; if the open fails they
// keep their earlier content.
QStringList QVornaCalculateDialog::readSourceChannels(QVorna::Analysis modality) {
  const QString table = modality == QVorna::ECG       ? QStringLiteral("ecg")
                        : modality == QVorna::EDA     ? QStringLiteral("eda")
                        : modality == QVorna::STARTLE ? QStringLiteral("startle")
                                                      : QString();
  QStringList channels;
  if (table.isEmpty())
    return channels;
  if (!openResultsDatabase(table)) {
    closeResultsDatabase();
    return channels;
  }
  // The open above required only the modality's table. If the registered sessions cannot be read,
  // these lists come back empty and the channels are then taken from the sorted remainder alone.
  sessionSubjects = readRegisteredSessions(sessionNumbers, sessionFiles);
  // One statement for all sessions; the channels of each session in the order returned.
  const ResultsStatement names(*resultsDatabase);
  // The first three key columns are used, in this order, as subject, session and channel; the
  // value indices below rely on it.
  const QStringList keys = ResultsStatement::keyColumns(table);
  const QString sql = QStringLiteral("SELECT DISTINCT ") + names.quoted(keys[0]) +
                      QStringLiteral(", ") + names.quoted(keys[1]) + QStringLiteral(", ") +
                      names.quoted(keys[2]) + QStringLiteral(" FROM ") + names.table(table) +
                      QLatin1Char(';');
  QHash<QString, QStringList> perSession;
  QStringList others;
  {
    // The enclosing block ends the query before closeResultsDatabase drops the connection it runs
    // on.
    QSqlQuery q(*resultsDatabase);
    q.setForwardOnly(true);
    if (QVornaDataProcessing::execBound(q, sql, {}))
      while (q.next()) {
        const QString channel = q.value(2).toString();
        perSession[sessionKey(q.value(0), q.value(1))] << channel;
        if (!others.contains(channel))
          others << channel;
      }
  }
  for (qsizetype i = 0; i < sessionFiles.size(); ++i)
    for (const QString& channel :
         perSession.value(sessionKey(sessionSubjects.value(i), sessionNumbers.value(i))))
      if (!channels.contains(channel))
        channels << channel;
  // Then every other channel the table holds: a batch that is still empty, or whose names give
  // no stored session, would otherwise leave nothing to choose from.
  others.sort();
  for (const QString& channel : std::as_const(others))
    if (!channels.contains(channel))
      channels << channel;
  closeResultsDatabase();
  return channels;
}

// Works on the connection the caller has opened and leaves it open. The set is empty when there is
// no open connection or the tags cannot be read. Otherwise each tag with rows maps to its segments
// in the order the database returns them.
vornaFileTypes::vornaTimingSet QVornaCalculateDialog::readMarkerTimingSet(const QString& subject,
                                                                          const QString& session) {
  vornaFileTypes::vornaTimingSet set;
  if (!resultsDatabase || !resultsDatabase->isOpen())
    return set;
  const ResultsStatement names(*resultsDatabase);
  const QString table = names.table(QStringLiteral("marker"));
  // The two placeholders are bound as integers, so a subject text "012" finds a stored 12, and
  // text that is no number looks for 0.
  const QString where = QStringLiteral(" WHERE ") + names.quoted(QStringLiteral("subject_marker")) +
                        QStringLiteral(" = ? AND ") +
                        names.quoted(QStringLiteral("session_marker")) + QStringLiteral(" = ?");
  QStringList tags;
  {
    // The tags are gathered in full within this block, so this query is finished before the
    // per-tag queries start on the same connection.
    QSqlQuery q(*resultsDatabase);
    if (!QVornaDataProcessing::execBound(
            q,
            QStringLiteral("SELECT DISTINCT ") + names.quoted(QStringLiteral("tag")) +
                QStringLiteral(" FROM ") + table + where + QLatin1Char(';'),
            {sessionNumberOf(subject), sessionNumberOf(session)}))
      return set;
    while (q.next())
      tags << q.value(0).toString();
  }
  // The order of these names fixes the value indices read below: 0 and 1 are the start and its
  // milliseconds, 2 and 3 the end and its milliseconds, 4 the condition.
  QStringList items;
  for (const char* c : {"time_rel", "millisecond", "endtime", "endtimemillisecond", "condition"})
    items << QVornaDataProcessing::selectItem(QString::fromLatin1(c), names);
  const QString rowSql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM ") + table + where + QStringLiteral(" AND ") +
                         names.quoted(QStringLiteral("tag")) + QStringLiteral(" = ?;");
  // Times are counted in seconds from this instant. A stamp of 00:01:05 UTC on that day with 250
  // in the millisecond column gives 65 + 0.25 = 65.25; an earlier stamp gives a negative count. An
  // invalid stamp counts as 0, leaving just the milliseconds.
  const QDateTime reference(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  const auto seconds = [&reference](const QVariant& stamp, const QVariant& ms) {
    const QDateTime t = QVornaDataProcessing::storedTime(stamp);
    return static_cast<double>(t.isValid() ? reference.secsTo(t) : 0) + ms.toDouble() / 1000.0;
  };
  for (const QString& tag : tags) {
    QSqlQuery q(*resultsDatabase);
    q.setForwardOnly(true);
    // A tag whose rows cannot be read is left out, and the remaining tags are still tried.
    if (!QVornaDataProcessing::execBound(q, rowSql,
                                         {sessionNumberOf(subject), sessionNumberOf(session), tag}))
      continue;
    while (q.next()) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(seconds(q.value(0), q.value(1)));
      segment.setEnd(seconds(q.value(2), q.value(3)));
      segment.conditionCode = q.value(4).toInt();
      set.conditions[tag.toStdString()].push_back(std::move(segment));
    }
  }
  return set;
}

// Collects each tag once, in the order the sessions first bring it: sessions with {stim, base} and
// {rest, base} give base, stim, rest. Marker tables take precedence over timing files; with
// neither chosen the session lists are still refreshed but no tags result.
QStringList QVornaCalculateDialog::readIntervalTags() {
  QStringList tags;
  const bool fromMarkers = markerTablesRadio->isChecked();
  const bool fromTimingFiles = !fromMarkers && timingFilesRadio->isChecked();
  // The marker table only where the tags come from it; registered sessions need no more than
  // the sessions table.
  const bool needsDatabase = fromMarkers || filesInDataBaseRadio->isChecked();
  // Batch sessions combined with timing files skip this step and open no connection at all. If the
  // open fails, the member session lists stay as they were.
  if (needsDatabase &&
      !openResultsDatabase(fromMarkers ? QStringLiteral("marker") : QStringLiteral("sessions"))) {
    closeResultsDatabase();
    return tags;
  }
  sessionSubjects = readRegisteredSessions(sessionNumbers, sessionFiles);
  // Takes its list by value because it sorts it; the caller's names stay untouched unless moved
  // in.
  const auto add = [&tags](std::vector<std::string> names) {
    // Within a session in byte order, as a timing set keeps them.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const QString tag = QString::fromStdString(name);
      if (!tags.contains(tag))
        tags << tag;
    }
  };
  if (fromMarkers) {
    // One grouped statement for all sessions.
    const ResultsStatement names(*resultsDatabase);
    const QString s = names.quoted(QStringLiteral("subject_marker"));
    const QString n = names.quoted(QStringLiteral("session_marker"));
    const QString t = names.quoted(QStringLiteral("tag"));
    const QString sql = QStringLiteral("SELECT ") + s + QStringLiteral(", ") + n +
                        QStringLiteral(", ") + t + QStringLiteral(" FROM ") +
                        names.table(QStringLiteral("marker")) + QStringLiteral(" GROUP BY ") + s +
                        QStringLiteral(", ") + n + QStringLiteral(", ") + t + QLatin1Char(';');
    QHash<QString, std::vector<std::string>> perSession;
    QSqlQuery q(*resultsDatabase);
    q.setForwardOnly(true);
    if (QVornaDataProcessing::execBound(q, sql, {}))
      while (q.next())
        perSession[sessionKey(q.value(0), q.value(1))].push_back(
            q.value(2).toString().toStdString());
    // Unlike the channels in readSourceChannels, tags of sessions outside the list are not
    // offered. A batch whose file names give no stored subject and session therefore yields no
    // tags from the marker table.
    for (qsizetype i = 0; i < sessionFiles.size(); ++i)
      add(perSession.value(sessionKey(sessionSubjects.value(i), sessionNumbers.value(i))));
  } else if (fromTimingFiles) {
    for (const QString& file : sessionFiles) {
      if (file.isEmpty())
        continue; // names no timing file
      vornaFileTypes::vornaTimingSet set;
      set.setFilePath(vornaIo::vornaString(dialogTimingFile(file)));
      // A timing file whose read throws costs only its own tags; the loop goes on with the next
      // session.
      try {
        set.read(vornaIo::vornaString());
      } catch (const std::exception&) {
        continue;
      }
      std::vector<std::string> names;
      for (const auto& condition : set.conditions)
        names.push_back(condition.first);
      add(std::move(names));
    }
  }
  if (resultsDatabase)
    closeResultsDatabase();
  return tags;
}

// The button slots differ only in the modality they pass on. The summary labels are updated after
// fillExportList has returned.
void QVornaCalculateDialog::OnDataBaseEcgDataButton() {
  exportListDialog->fillExportList(QVorna::ECG);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseEdaDataButton() {
  exportListDialog->fillExportList(QVorna::EDA);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseStartleDataButton() {
  exportListDialog->fillExportList(QVorna::STARTLE);
  updateSummaryLabels();
}
// For this modality and those of the slots below, readSourceChannels has no table and returns an
// empty list; only ECG, EDA and STARTLE have one.
void QVornaCalculateDialog::OnDataBaseEmgDataButton() {
  exportListDialog->fillExportList(QVorna::EMG);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseIcgDataButton() {
  exportListDialog->fillExportList(QVorna::ICG);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseRespDataButton() {
  exportListDialog->fillExportList(QVorna::RESP);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBasePulseDataButton() {
  exportListDialog->fillExportList(QVorna::PULSE);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseBpDataButton() {
  exportListDialog->fillExportList(QVorna::BP);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseAccelDataButton() {
  exportListDialog->fillExportList(QVorna::ACCEL);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseSpectralDataButton() {
  exportListDialog->fillExportList(QVorna::SPECTRAL);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseCrossspectralDataButton() {
  exportListDialog->fillExportList(QVorna::CROSSSPECTRAL);
  updateSummaryLabels();
}
void QVornaCalculateDialog::OnDataBaseTempDataButton() {
  exportListDialog->fillExportList(QVorna::TEMP);
  updateSummaryLabels();
}

} // namespace QVornaDialogs
