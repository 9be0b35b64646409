// Database stage of an analysis: registers the recording's subject and session, finds earlier
// results of the recording, and resumes, restarts or cancels as the user (or the batch options)
// decide; also the result-file check of the MATLAB storage and the result-table listing.
#include "analysis/onexit.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultfilepath.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "analysis/resultstorage.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::prepareDatabaseSession(bool* previousEditingUsed, int) {
  *previousEditingUsed = false;
  const bool batch = batchRunning();
  if (!batch)
    postGuiTask(QStringLiteral("InitWaitCursor"));
  OnExit endCursor{[&] {
    if (!batch)
      postGuiTask(QStringLiteral("EndWaitCursor"));
  }};

  // 2. Types that never store results.
  if (analysisType == QVorna::ERPERF || analysisType == QVorna::VIEWRAW ||
      analysisType == QVorna::VIEWEPOCH || analysisType == QVorna::VIEWAVERAGE)
    return {};

  vornaData::vornaDataSet* ds = currentDataSet();
  const bool sqlStorage = studyDefinition.RESULTS_StorageType != QLatin1String("MATLAB");
  if (analysisType == QVorna::VIEWRESULTS && sqlStorage)
    return listResultTables();
  // Said before the user's work, not when its results find nowhere to go.
  if (const QString refusal = resultStorageRefusal(analysisType, studyDefinition);
      !refusal.isEmpty())
    return refusal;
  // Types without a result table have no earlier results to look for.
  if (sqlStorage && resultRowTable(analysisType).isEmpty())
    return {};
  if (analysisType == QVorna::MARKER && markerStoresTimingFile() && sqlStorage)
    return {};
  // The spectral analysis reads no channel of its recording: its recording is keyed by the
  // stored source channel whose series it loads.
  const bool spectral = analysisType == QVorna::SPECTRAL;
  if (!ds || (!spectral && (ds->dataTraces.empty() || !ds->dataTraces.front())))
    return sqlStorage ? tr("the data set holds no channel to store results for.") : QString();
  const int subject = ds->subjectNumber;
  const int session = ds->runNumber;
  const QString channel = spectral ? studyDefinition.SPECTRAL_SourceChannelLabel
                                   : ds->dataTraces.front()->Name.toQString();

  if (!sqlStorage)
    return resultFileBranch(previousEditingUsed, subject, session, channel);

  // The spectral analysis reads what another analysis stored and stores nothing itself: it
  // opens the database as the results view does, making, registering and resuming nothing, so
  // that a run it refuses (no rows of the recording, say) leaves the database as it was. The
  // recording was registered by the analysis that stored its rows.
  if (spectral) {
    appendLog({tr("probing database connection ...")});
    if (const QString refusal = openResultsToView(); !refusal.isEmpty()) {
      closeDatabase();
      return refusal;
    }
    return {};
  }

  // 6. The connection.
  appendLog({tr("probing database connection, registering subject and run ...")});
  if (!initResultsDatabase(static_cast<unsigned>(analysisType))) {
    closeDatabase();
    return tr("error while connecting to database.");
  }

  // The recording's window: the stretch that holds every row its analysis stores.
  QDateTime start;
  const RecordingWindow window = readRecordingWindow(&start);
  const QString startText = window.from.toString(Qt::ISODate);
  const QString endText = window.to.toString(Qt::ISODate);

  // Another recording's results are neither resumed nor replaced: refused before anything
  // is written or deleted.
  const QString fileName = ds->fileName.toQString();
  bool refused = false;
  if (const QString conflict =
          recordingKeyConflict(subject, session, channel, fileName, window, &refused);
      !conflict.isEmpty()) {
    // The run ends here with nothing to resume: the main window is told, and the user is shown
    // the reason, not only a log line.
    if (refused && jobQueue) {
      QMutexLocker lock(&jobQueue->mutex);
      jobQueue->recordingRefused = true;
    }
    if (refused && !batch) {
      refusalShown = true;
      postGuiTask(
          QStringLiteral("RefusalMessage"), [&] { *taskText = conflict; }, [] {});
    }
    return conflict;
  }

  // 7, 8. Subject and session, under the recording's whole path as the import of sessions
  // registers it: one form in the column, and the timing file beside the recording is found
  // from it wherever the recording lies. A path longer than the column holds the name alone,
  // so that no server refuses the registration.
  QString registeredName = fileName;
  if (const QString path = ds->filePath.toQString(); !path.isEmpty()) {
    const QString whole = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (whole.size() <= kSessionFileNameLength)
      registeredName = whole;
  }
  const QString registration = registerRecording(subject, session, registeredName);
  if (!registration.isEmpty())
    return registration;

  // 9, 10. Earlier rows of this recording: every row of its key, whatever its time. The times
  // of rows stored by earlier versions came from the file's modification time, which a copy
  // changes; the save replaces the key's rows whole, so a row the search passed over would
  // stay beside the new ones or collide with them.
  const ResultsStatement names(*database);
  const QString table = resultRowTable(analysisType);
  const QStringList key = ResultsStatement::keyColumns(table);
  const QString search = QStringLiteral("SELECT * FROM ") + names.table(table) +
                         QStringLiteral(" WHERE ") + keyCondition(names, key) + QStringLiteral(";");
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, search, QVariantList{subject, session, channel})) {
    qCDebug(logCategory) << "SELECT failed: " << search;
    const QString error = q.lastError().text();
    reportSqlError(error, QString());
    return error;
  }
  const bool earlier = q.next();
  q.finish();
  if (!earlier)
    return {};

  // Results of a finished analysis are no editing to resume: the run starts from scratch, and
  // the save asks before it replaces them.
  bool completed = false;
  if (const QString error = storedResultsCompleted(subject, session, channel, &completed);
      !error.isEmpty())
    return error;
  if (completed) {
    appendLog({tr("completed results of this recording are stored: they are kept until the new "
                  "results are saved ...")});
    return {};
  }

  // 12. Batch runs ask nothing.
  if (batch) {
    if (analysisType != QVorna::EDA)
      return {};
    if (!batchOptions.loadEditedRawData) {
      appendLog({tr("ignoring previously edited eda data: starting analysis from scratch ...")});
      return {};
    }
    const QString loaded = loadPreviousEditing(analysisType, startText, endText, start);
    if (!loaded.isEmpty())
      return loaded;
    *previousEditingUsed = true;
    return {};
  }

  // 13. The user decides, told what is stored.
  QString stored;
  if (const QString error = storedResultsDescription(subject, session, channel, &stored);
      !error.isEmpty())
    return error;
  int choice = 2;
  postGuiTask(
      QStringLiteral("AskResumePreviousEditing"), [&] { *taskText = stored; },
      [&] { choice = resumeChoice ? *resumeChoice : 2; });
  if (choice == 0) {
    const QString loaded = loadPreviousEditing(analysisType, startText, endText, start);
    if (!loaded.isEmpty())
      return loaded;
    *previousEditingUsed = true;
    if (analysisType == QVorna::ECG)
      restoreEcgPolarity(subject, session, channel);
    return {};
  }
  if (choice == 1) {
    // The stored rows stay until the user agrees to overwrite them when the new ones are saved:
    // a restart that is cancelled later, or whose save is refused, keeps them.
    qCDebug(logCategory) << "Restart chosen - keeping the stored results until the new ones are "
                            "saved: subject"
                         << subject << "session" << session << "channel" << channel;
    appendLog({tr("starting analysis from scratch: the stored results are kept until the new "
                  "results are saved ...")});
    return {};
  }
  return tr("previous editing results exist.");
}

QString QVornaAnalysisThread::registerRecording(int subject, int session, const QString& fileName) {
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QString subjects = names.table(QStringLiteral("subjects"));
  const QString sessions = names.table(QStringLiteral("sessions"));
  const auto id = [&](const char* n) { return names.quoted(QString::fromLatin1(n)); };

  // Whether `sql` finds a row; a failed look is an error, never "not registered".
  const auto found = [&](const QString& sql, const QVariantList& values, bool* exists) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, sql, values)) {
      const QString error = q.lastError().text();
      qCDebug(logCategory) << "SELECT failed: " << sql;
      reportSqlError(error, sql);
      return error.isEmpty() ? tr("the registration of the recording could not be read.") : error;
    }
    *exists = q.next();
    return QString();
  };
  // Inserts a registration row. Program instances of a study share the server: when the insert
  // fails because another one registered the same row meanwhile, the row is there and that is
  // no error.
  const auto insertOnce = [&](const QString& sql, const QVariantList& values, const QString& lookup,
                              const QVariantList& key) {
    QSqlQuery insert(db);
    if (execBound(insert, sql, values))
      return QString();
    const QString error = insert.lastError().text();
    bool exists = false;
    if (found(lookup, key, &exists).isEmpty() && exists) {
      qCDebug(logCategory) << "registered meanwhile by another program instance:" << key;
      return QString();
    }
    qCDebug(logCategory) << "QSqlTableModel::submitAll failed. last error is: ";
    qCDebug(logCategory) << error;
    reportSqlError(error, QString());
    return error.isEmpty() ? tr("the recording could not be registered.") : error;
  };

  const QString subjectLookup = QStringLiteral("SELECT ") + id("subject") +
                                QStringLiteral(" FROM ") + subjects + QStringLiteral(" WHERE ") +
                                id("subject") + QStringLiteral(" = ?;");
  bool known = false;
  if (const QString error = found(subjectLookup, {subject}, &known); !error.isEmpty())
    return error;
  if (!known) {
    qCDebug(logCategory) << "insert record into SQL table model:" << subject;
    const QString error =
        insertOnce(QStringLiteral("INSERT INTO ") + subjects + QStringLiteral(" (") +
                       id("subject") + QStringLiteral(", ") + id("age") + QStringLiteral(", ") +
                       id("sex") + QStringLiteral(") VALUES (?, NULL, NULL);"),
                   {subject}, subjectLookup, {subject});
    if (!error.isEmpty())
      return error;
  }

  const QString sessionLookup = QStringLiteral("SELECT ") + id("sessionnum") +
                                QStringLiteral(" FROM ") + sessions + QStringLiteral(" WHERE ") +
                                id("subject_session") + QStringLiteral(" = ? AND ") +
                                id("sessionnum") + QStringLiteral(" = ?;");
  bool registered = false;
  if (const QString error = found(sessionLookup, {subject, session}, &registered); !error.isEmpty())
    return error;
  if (registered)
    return {};
  qCDebug(logCategory) << "insert record into SQL table model:" << subject << session << fileName;
  return insertOnce(QStringLiteral("INSERT INTO ") + sessions + QStringLiteral(" (") +
                        id("subject_session") + QStringLiteral(", ") + id("sessionnum") +
                        QStringLiteral(", ") + id("filename") +
                        QStringLiteral(") VALUES (?, ?, ?);"),
                    {subject, session, fileName}, sessionLookup, {subject, session});
}

QString QVornaAnalysisThread::recordingKeyConflict(int subject, int session, const QString& channel,
                                                   const QString& fileName,
                                                   const RecordingWindow& window, bool* refused) {
  *refused = false;
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const auto id = [&](const char* n) { return names.quoted(QString::fromLatin1(n)); };
  const auto failed = [&](QSqlQuery& q, const QString& sql) {
    const QString error = q.lastError().text();
    qCDebug(logCategory) << "SELECT failed: " << sql;
    reportSqlError(error, sql);
    return error.isEmpty() ? tr("the registration of the recording could not be read.") : error;
  };

  const QString lookup = QStringLiteral("SELECT ") + id("filename") + QStringLiteral(" FROM ") +
                         names.table(QStringLiteral("sessions")) + QStringLiteral(" WHERE ") +
                         id("subject_session") + QStringLiteral(" = ? AND ") + id("sessionnum") +
                         QStringLiteral(" = ?;");
  QString owner;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, lookup, {subject, session}))
      return failed(q, lookup);
    while (q.next())
      if (const QString stored = q.value(0).toString(); !stored.isEmpty())
        owner = stored;
  }
  // A registration without a name (older versions) names no other recording. Registrations
  // hold whole paths, possibly with either separator (those of older analyses the bare name).
  const QString ownerName =
      QFileInfo(QString(owner).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  if (ownerName.isEmpty() || ownerName == fileName)
    return {};

  // One subject and session may hold several files (one per analysis, or one recording copied
  // under the name of each analysis), and the registration names only the first. The rows of
  // this analysis and channel that lie within this recording's window are its own (a copy under
  // another name is the same recording), whichever run or name wrote them; rows outside it
  // belong to another recording. So the first run, a re-run and a resume get one answer. The
  // other recording's results on other channels or of other analyses are out of reach anyway;
  // state rows carry no time and tell no recording.
  const QString t = resultRowTable(analysisType);
  if (t.isEmpty())
    return {};
  const QStringList key = ResultsStatement::keyColumns(t);
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + names.table(t) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) +
                      QStringLiteral(" AND NOT (") + recordingInterval(names) +
                      QStringLiteral(");");
  bool taken = false;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, sql, QVariantList{subject, session, channel} + intervalValues(names, window)))
      return failed(q, sql);
    taken = q.next() && q.value(0).toLongLong() > 0;
  }
  if (!taken)
    return {};
  // The rows name no file, and the registration names only the session's first one: the text
  // says what is known, not which file wrote the rows.
  *refused = true;
  return tr("The results database holds results of subject %1, session %2, channel \"%3\" that "
            "lie outside the time span of \"%5\": they belong to another recording, or to a "
            "longer part of this one. The session is registered for the recording \"%4\". The "
            "study reads the subject number from the 4th to 6th character of a file name and the "
            "session number from the 7th and 8th (a name that does not follow this gives subject "
            "0, session 0). Rename the recording so that these characters are its own, analyse "
            "its whole length, or analyse it into another results database. Nothing was "
            "changed.")
      .arg(subject)
      .arg(session)
      .arg(channel, ownerName, fileName);
}

QString QVornaAnalysisThread::countStateRows(int subject, int session, const QString& channel,
                                             const QString& column, const QString& done,
                                             const QString& underWay, StateRowCounts* counts) {
  *counts = {};
  const QString table = resultStateTable(analysisType);
  if (column.isEmpty() || table.isEmpty())
    return {};
  const ResultsStatement names(*database);
  const QStringList key = ResultsStatement::keyColumns(table);
  const QString c = names.quoted(column);
  const QString sql = QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN ") + c + done +
                      QStringLiteral(" THEN 1 ELSE 0 END), SUM(CASE WHEN ") + c + underWay +
                      QStringLiteral(" THEN 1 ELSE 0 END) FROM ") + names.table(table) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) + QStringLiteral(";");
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, sql, {subject, session, channel}) || !q.next()) {
    const QString error = q.lastError().text();
    qCDebug(logCategory) << "SELECT failed: " << sql;
    reportSqlError(error, sql);
    return error.isEmpty() ? tr("the state of the stored results could not be read.") : error;
  }
  *counts = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
  return {};
}

QString QVornaAnalysisThread::storedResultsCompleted(int subject, int session,
                                                     const QString& channel, bool* completed) {
  // Every state row of the recording written by a save that ended the analysis; rows of older
  // versions (NULL) count as editing under way, as they always did.
  StateRowCounts counts;
  const QString error =
      countStateRows(subject, session, channel, resultCompletionColumn(analysisType),
                     QStringLiteral(" = 1"), QStringLiteral(" = 0"), &counts);
  *completed = error.isEmpty() && counts.rows > 0 && counts.completed == counts.rows;
  return error;
}

QString QVornaAnalysisThread::storedResultsDescription(int subject, int session,
                                                       const QString& channel,
                                                       QString* description) {
  // What the state rows record of the stored results: EDA and startle their completion flag, the
  // ECG the stage of its last save; the other types record nothing.
  QString column = resultCompletionColumn(analysisType);
  QString done = QStringLiteral(" = 1"), underWay = QStringLiteral(" = 0");
  if (column.isEmpty() && analysisType == QVorna::ECG) {
    // A save at the last stage, or one of edited data once the beats were averaged, holds every
    // value of the rows.
    column = QStringLiteral("lastsaveresumepoint_ecg");
    const QString last = QString::number(lastStageOf(QVorna::ECG, studyDefinition));
    done = QStringLiteral(" >= ") + last;
    underWay = QStringLiteral(" < ") + last;
  }
  StateRowCounts counts;
  if (const QString error =
          countStateRows(subject, session, channel, column, done, underWay, &counts);
      !error.isEmpty())
    return error;
  const qlonglong rows = counts.rows, completed = counts.completed, editing = counts.editing;
  if (rows > 0 && completed == rows)
    *description = tr("Completed results for this subject, file and source channel exist in the "
                      "database.");
  else if (editing > 0)
    *description = tr("Previously unfinished editing data for this subject, file and source "
                      "channel exists in the database.");
  else
    // Rows of older versions, and types without a state, do not say.
    *description = tr("Results for this subject, file and source channel exist in the database; "
                      "whether their analysis was completed is not recorded.");
  return {};
}

void QVornaAnalysisThread::restoreEcgPolarity(int subject, int session, const QString& channel) {
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("ecg_analysis"));
  const QString sql = QStringLiteral("SELECT ") + names.quoted(QStringLiteral("invert_ecg")) +
                      QStringLiteral(" FROM ") + names.table(QStringLiteral("ecg_analysis")) +
                      QStringLiteral(" WHERE ") + keyCondition(names, key) + QStringLiteral(";");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  vornaData::vornaDataSet* ds = currentDataSet();
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  if (!execBound(q, sql, {subject, session, channel}) || !q.next()) {
    qCDebug(logCategory)
        << "Could not load invert_ecg setting from database (might be NULL for older data)";
    QMutexLocker lock(&document->documentMutex);
    trace->Inverted = false;
    return;
  }
  const bool invert = q.value(0).toInt() == 1;
  qCDebug(logCategory) << "Loaded invert_ecg setting from database:" << invert;
  {
    QMutexLocker lock(&document->documentMutex);
    trace->Inverted = invert;
    if (invert) {
      qCDebug(logCategory) << "Applying polarity inversion to ECG data as loaded from database";
      trace->Data *= -1.0;
      trace->DataCalc = trace->Data;
    }
  }
  if (invert)
    appendLog({tr("Applied polarity inversion from previous analysis settings.")});
}

QString QVornaAnalysisThread::resultFileBranch(bool* previousEditingUsed, int subject, int session,
                                               const QString& channel) {
  const QString path =
      resultMatPath(studyFolder, resultRowTable(analysisType), channel, subject, session);
  if (!QFileInfo::exists(path))
    return {};
  if (batchRunning()) {
    if (analysisType == QVorna::EDA) {
      if (batchOptions.loadEditedRawData)
        *previousEditingUsed = true;
      else
        appendLog({tr("ignoring previously edited eda data: starting analysis from scratch ...")});
    }
    return {};
  }
  // A result file records nothing of the analysis that wrote it.
  const QString stored = tr("A result file for this subject, file and source channel exists (%1); "
                            "whether its analysis was completed is not recorded.")
                             .arg(QDir::toNativeSeparators(path));
  int choice = 2;
  postGuiTask(
      QStringLiteral("AskResumePreviousEditing"), [&] { *taskText = stored; },
      [&] { choice = resumeChoice ? *resumeChoice : 2; });
  if (choice == 0)
    *previousEditingUsed = true;
  else if (choice != 1)
    return tr("previous editing results exist.");
  return {};
}

QStringList QVornaAnalysisThread::listedResultTables() {
  QStringList out;
  if (!database)
    return out;
  const ResultsStatement names(*database);
  const QString prefix = names.databaseName() + QLatin1Char('.');
  for (QString t : database->tables(QSql::Tables)) {
    // PostgreSQL lists the database's schema as a prefix; tables of other schemas are not ours.
    if (names.family() == SqlFamily::PostgreSql) {
      if (!t.startsWith(prefix))
        continue;
      t = t.mid(prefix.size());
    }
    if (t == QLatin1String("subjects") || t == QLatin1String("sessions") ||
        t.contains(QLatin1String("_analysis")))
      continue;
    out << t;
  }
  return out;
}

QStringList QVornaAnalysisThread::tableColumns(const QString& table, QString* statement,
                                               QString* error) {
  const ResultsStatement names(*database);
  QString sql;
  QVariantList values;
  int field = 0;
  if (names.family() == SqlFamily::MySql) {
    sql = QStringLiteral("SELECT \"COLUMN_NAME\" FROM \"INFORMATION_SCHEMA\".\"COLUMNS\"  WHERE "
                         "\"TABLE_SCHEMA\"=? AND \"TABLE_NAME\"=?;");
    values = {names.databaseName(), table};
  } else if (names.family() == SqlFamily::PostgreSql) {
    sql = QStringLiteral("SELECT column_name FROM information_schema.columns  WHERE "
                         "table_schema=? AND table_name=? ORDER BY ordinal_position;");
    values = {names.databaseName(), table};
  } else {
    sql = QStringLiteral("PRAGMA table_info(") + names.quoted(table) + QStringLiteral(");");
    field = 1;
  }
  *statement = sql;
  QStringList columns;
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  if (!execBound(q, sql, values)) {
    *error = q.lastError().text();
    return {};
  }
  while (q.next())
    columns << q.value(field).toString();
  return columns;
}

QString QVornaAnalysisThread::listResultTables() {
  appendLog({tr("probing database connection, retrieving table list ...")});
  if (const QString refusal = openResultsToView(); !refusal.isEmpty()) {
    closeDatabase();
    return refusal;
  }
  ResultViewState& v = resultViewState;
  v.resultTables = listedResultTables();
  v.currentResultTable = v.resultTables.value(0);
  // Nothing to choose from: said, and the dock is left as it is.
  if (v.currentResultTable.isEmpty())
    return tr("The results database %1 holds no results yet: no analysis has stored its results "
              "there.")
        .arg(database->databaseName());
  QStringList columns{QStringLiteral("subject"), QStringLiteral("session"),
                      QStringLiteral("sourcechannel")};
  QString statement, error;
  const QStringList found = tableColumns(v.currentResultTable, &statement, &error);
  if (!error.isEmpty()) {
    qCDebug(logCategory) << "An SQL query failed: " << statement;
    qCDebug(logCategory) << error;
    reportSqlError(tr("Retrieving table columns failed: ") + error, QString());
    return tr("An SQL query failed: ") + statement;
  }
  appendLog({statement.toHtmlEscaped()});
  for (const QString& c : found)
    if (!c.contains(QLatin1String("millise")) && !c.contains(QLatin1String("subject")) &&
        !c.contains(QLatin1String("session")) && !c.contains(QLatin1String("sourcechannel")))
      columns << c;
  v.resultColumns = columns;
  bool holds = true;
  if (!tableHoldsRows(v.currentResultTable, &holds, &error)) {
    reportSqlError(error, QString());
    return error;
  }
  if (!holds)
    appendLog({emptyTableText(v.currentResultTable).toHtmlEscaped()});
  postGuiTask(QStringLiteral("VIEWRESULTS_InitDatabaseListControls"));
  return {};
}

bool QVornaAnalysisThread::tableHoldsRows(const QString& table, bool* holds, QString* error) {
  const ResultsStatement names(*database);
  QSqlQuery q(*database);
  q.setForwardOnly(true);
  const QString sql =
      QStringLiteral("SELECT 1 FROM ") + names.table(table) + QStringLiteral(" LIMIT 1;");
  if (!execBound(q, sql, {})) {
    *error = q.lastError().text();
    return false;
  }
  *holds = q.next();
  return true;
}

QString QVornaAnalysisThread::emptyTableText(const QString& table) const {
  return tr("The result table \"%1\" holds no rows: no analysis has stored results in it yet, "
            "so there is nothing to plot from it.")
      .arg(table);
}

} // namespace QVornaDataProcessing
