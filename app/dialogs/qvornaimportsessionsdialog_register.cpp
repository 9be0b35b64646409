// The import-sessions dialog's registration: the listed files become rows of the results
// database's "subjects" and "sessions" tables in one transaction, over a connection of its own.
// Missing tables are created first; a server database that does not exist is created with them
// and the user starts the import again.
#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "study/qvornadef.h"

#include <QtCore/QDebug>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtSql/QSqlTableModel>

namespace QVornaDialogs {

using QVornaDataProcessing::HeldResultsConnection;
using QVornaDataProcessing::ResultsDatabaseCreation;
using QVornaDataProcessing::ResultsStatement;
using QVornaDataProcessing::SqlFamily;

namespace {

// Shared heading for two failures: a refused CREATE TABLE and a run that was rolled back. The
// caller appends the driver's text or the longer details.
QString queryFailed() {
  return QStringLiteral("An SQL query failed!\n\nThe error message was:\n\n");
}

// Every row of a selected model, also where the driver does not report the size.
void fetchAll(QSqlTableModel& model) {
  // Such a driver hands rows over in batches, and rowCount() counts just those fetched so far.
  // Without this loop, registerEntry could overlook a session in a later batch and insert it a
  // second time.
  while (model.canFetchMore())
    model.fetchMore();
}

} // namespace

void QVornaImportSessionsDialog::critical(const QString& text) {
  QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle, text);
}

// Runs the whole registration: open the connection, create missing tables, start a transaction,
// write one entry per listed file, commit. From the opening of the connection on, each way out
// releases it before a message box appears, so it is not held while the user reads.
void QVornaImportSessionsDialog::registerFiles() {
  if (!links.mainWindow || !links.doc)
    return;
  // The study definition as it is on disk now; ReadDef has told the user what is wrong with it.
  if (!links.mainWindow->ReadDef(QString(), false, true))
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  const SqlFamily family = ResultsStatement::familyOf(def.RESULTS_Sql_Driver);

  // Filled by open() for the outcomes shown as they are, and later reused by registerEntry for the
  // text shown after a rollback.
  QString error;
  // Ready is the one outcome that goes on past this switch; the others report and return.
  switch (database.open(def, {}, &error)) {
  case HeldResultsConnection::Outcome::Ready:
    break;
  case HeldResultsConnection::Outcome::Refused:
  case HeldResultsConnection::Outcome::SessionFailed:
  case HeldResultsConnection::Outcome::TablesMissing:
    database.release();
    critical(error);
    return;
  case HeldResultsConnection::Outcome::NotOpened: {
    // Copied before createResultsDatabase works on the same handle, since a later operation there
    // may replace the last error.
    const QString openError = database.handle()->lastError().text();
    QString text;
    // Creation is tried for the two server families; with another family the opening error is
    // reported directly.
    if (family == SqlFamily::MySql || family == SqlFamily::PostgreSql) {
      using Step = ResultsDatabaseCreation::Step;
      const ResultsDatabaseCreation created =
          QVornaDataProcessing::createResultsDatabase(*database.handle());
      const QString end = QStringLiteral("\n\n");
      switch (created.step) {
      case Step::Created:
        text = tr("connection to SQL server successful, but corresponding database could not be "
                  "found!\n\nDatabase has now been initialized - please restart file import!");
        break;
      case Step::ServerUnreachable:
        text = tr("Unable to establish a database connection.\n\n") + created.error + end;
        break;
      // The database exists, so creation explains nothing: the error of the first opening is the
      // one to show.
      case Step::AlreadyExists:
        text =
            tr("Unable to establish a database connection -  last error is:\n\n") + openError + end;
        break;
      case Step::NotCreated:
        text = tr("Unable to create database.\n\n") + created.error + end;
        break;
      case Step::NotReopened:
        text = tr("Database successfully created, but unable to connect to it -  last error "
                  "is:\n\n") +
               created.error + end;
        break;
      case Step::SessionFailed:
      case Step::SchemaFailed:
        text = created.error;
        break;
      case Step::TableFailed:
        qCDebug(logCategory) << "CREATE TABLE failed: " << created.table;
        qCDebug(logCategory) << created.error;
        text = tr("'%1'-table could not be created - last error is:\n\n").arg(created.table) +
               created.error + end;
        break;
      }
    } else {
      text = tr("Unable to establish a database connection -  last error is:\n\n") + openError +
             QStringLiteral("\n\n");
    }
    // A login refused for want of a password says where to enter it.
    if (const QString note =
            QVornaDataProcessing::missingPasswordNote(*database.handle(), openError);
        !note.isEmpty())
      text += note;
    qCDebug(logCategory) << text;
    // Comes after missingPasswordNote, which still reads the handle.
    database.release();
    critical(text);
    return;
  }
  }

  QSqlDatabase& db = *database.handle();
  // Done before the transaction starts, because some servers, MySQL among them, commit implicitly
  // on CREATE TABLE. Tables made here therefore stay even if the registration is rolled back
  // later. On false, the helper has already released the connection and told the user.
  if (!createMissingTables(db))
    return;

  if (!db.transaction()) {
    // The text is composed first because it reads db, which belongs to the connection released
    // next.
    const QString text =
        tr("Initializing an SQL transaction failed - last error is: ") + db.lastError().text();
    database.release();
    critical(text);
    return;
  }
  // Declared outside the block so that the result outlives the two models, which must be gone
  // before the rollback, commit and release below.
  bool registered = true;
  {
    // One model per table for the run: setting a table reads its columns and key from the
    // catalogue, which on a server costs more than the entry's own statements. They go before
    // the connection does.
    const ResultsStatement names(db);
    QSqlTableModel subjects(nullptr, db);
    // Manual submit keeps changes in the model until submitAll(), so registerEntry decides when a
    // row is written and sees whether it failed.
    subjects.setEditStrategy(QSqlTableModel::OnManualSubmit);
    subjects.setTable(names.listedTable(QStringLiteral("subjects")));
    QSqlTableModel sessions(nullptr, db);
    sessions.setEditStrategy(QSqlTableModel::OnManualSubmit);
    sessions.setTable(names.listedTable(QStringLiteral("sessions")));
    // The first failing entry ends the loop, since its failure undoes the whole run anyway. With
    // an empty list nothing is written and the commit still follows.
    for (const QString& path : listedFiles()) {
      registered = registerEntry(subjects, sessions, path, &error);
      if (!registered)
        break;
    }
  }
  if (!registered) {
    // Nothing of this run stays: the rows written so far go with the transaction.
    db.rollback();
    database.release();
    critical(queryFailed() + error);
    return;
  }
  qCDebug(logCategory) << "commiting SQL transaction ...";
  if (!db.commit()) {
    // Saved before rollback(), which may set an error of its own on the connection.
    const QString commitError = db.lastError().text();
    qCDebug(logCategory) << "commiting SQL transaction failed. last error is: " << commitError;
    db.rollback();
    database.release();
    critical(tr("commiting SQL transaction failed. last error is: ") + commitError);
    return;
  }
  database.release();
  QVornaUi::showMessage(
      this, QMessageBox::Information, QVornaUi::kBoxTitle,
      tr("Files, subjects and sessions have been successfully registered in the database!"));
}

// Returns true when both tables exist, with the connection still open. On false it has already
// released the connection and shown the error, so the caller must not use db again.
bool QVornaImportSessionsDialog::createMissingTables(QSqlDatabase& db) {
  const ResultsStatement names(db);
  for (const QString& table : {QStringLiteral("subjects"), QStringLiteral("sessions")}) {
    if (database.hasTable(table))
      continue;
    const QString sql = QVornaDataProcessing::createTableStatement(table, names);
    qCDebug(logCategory) << "executing SQL query: " << sql;
    QSqlQuery q(db);
    // An empty statement counts as a failure and is not executed.
    if (!sql.isEmpty() && q.exec(sql))
      continue;
    const QString queryError = q.lastError().text();
    qCDebug(logCategory) << "executing SQL query failed. last error is: ";
    qCDebug(logCategory) << queryError;
    // The connection's values for the user, never its password.
    const QStringList tables = db.tables(QSql::Tables);
    const QChar lf(QLatin1Char('\n'));
    QString details = QLatin1Char('"') + queryError + QStringLiteral("\"\n\n");
    details += tr("SQL database: ") + db.databaseName() + lf;
    details += tr("SQL hostname: ") + db.hostName() + lf;
    details += tr("SQL port: ") + QString::number(db.port()) + lf;
    details += tr("SQL username: ") + db.userName() + lf;
    // The mask has a fixed length, so it does not give away the password's; an empty password
    // shows as nothing, which tells the user that none is set.
    details += tr("SQL password: ") +
               (db.password().isEmpty() ? QString() : QStringLiteral("********")) + lf;
    details += lf;
    details += QString::number(tables.size()) + tr(" tables available:\n\n");
    for (const QString& t : tables)
      details += t + lf;
    // q is still in scope here, so it is replaced by an empty query to let go of the connection
    // before the release.
    q = QSqlQuery();
    database.release();
    critical(queryFailed() + details);
    return false;
  }
  return true;
}

// Writes one file's subject and session through the models shared by the run. On false, *error
// holds the model's message and the caller rolls back; nothing is undone here.
bool QVornaImportSessionsDialog::registerEntry(QSqlTableModel& model, QSqlTableModel& sessionModel,
                                               const QString& path, QString* error) {
  QString folder;
  QString rest = path;
  // Works on the copy in rest, because the full path is still needed for the "filename" column.
  const QString fileName = splitFilePath(folder, rest);
  int subject = 0;
  int session = 0;
  fileNumbers(fileName, &subject, &session);
  // Filters are built from integers only.
  const QString subjectNumber = QString::number(subject);

  // For subject 12 the filter reads "subject=12". The explicit select() is needed for the first
  // entry, when the model holds no rows yet, and gives the success flag.
  model.setFilter(QStringLiteral("subject=") + subjectNumber);
  const bool subjectSelected = model.select();
  fetchAll(model);
  // A subject already present is left as it is, so its age and sex survive a repeated import. A
  // failed select is treated like no rows: the insert is tried, and its error is the one reported.
  if (subjectSelected && model.rowCount() > 0) {
    for (int row = 0; row < model.rowCount(); ++row)
      qDebug() << "subject in subjects table: "
               << model.record(row).value(QStringLiteral("subject"));
  } else {
    // An empty record with the table's columns. Age and sex are set to NULL, as the file name
    // supplies just the subject and session numbers.
    QSqlRecord record = model.record();
    record.setValue(QStringLiteral("subject"), subject);
    record.setNull(QStringLiteral("age"));
    record.setNull(QStringLiteral("sex"));
    qCDebug(logCategory) << "insert record into SQL table model:" << record;
    if (!model.insertRecord(-1, record)) {
      *error = model.lastError().text();
      qCDebug(logCategory) << "inserting failed!" << *error;
      return false;
    }
    // insertRecord() merely queued the row; this sends it to the database, inside the open
    // transaction.
    if (!model.submitAll()) {
      *error = model.lastError().text();
      qCDebug(logCategory) << "QSqlTableModel::submitAll failed. last error is: " << *error;
      return false;
    }
  }

  // Selects all sessions of the subject; the session number is compared in the loop below.
  sessionModel.setFilter(QStringLiteral("subject_session=") + subjectNumber);
  const bool sessionSelected = sessionModel.select();
  fetchAll(sessionModel);
  QSqlRecord record = sessionModel.record();
  record.setValue(QStringLiteral("subject_session"), subject);
  record.setValue(QStringLiteral("sessionnum"), session);
  record.setValue(QStringLiteral("filename"), path);
  // -1 means not registered yet. If several rows carry the number, the last one wins: with
  // sessions 1, 2, 2 and session 2 wanted, match ends as 2, the third row.
  int match = -1;
  if (sessionSelected)
    for (int row = 0; row < sessionModel.rowCount(); ++row)
      if (sessionModel.record(row).value(QStringLiteral("sessionnum")).toInt() == session)
        match = row;
  if (match >= 0) {
    // A registration the analysis wrote holds the bare file name: it keeps that form, so the
    // column does not mix the analysis's names with paths for the same recordings.
    const QString stored = sessionModel.record(match).value(QStringLiteral("filename")).toString();
    // A stored "rec.raw" stays "rec.raw", while a stored "/old/rec.raw" or an empty value is
    // replaced by the full path of this import.
    if (!stored.isEmpty() && !stored.contains(QLatin1Char('/')) &&
        !stored.contains(QLatin1Char('\\')))
      record.setValue(QStringLiteral("filename"), fileName);
    qCDebug(logCategory) << "updating record into SQL table model:" << record;
    if (!sessionModel.setRecord(match, record)) {
      *error = sessionModel.lastError().text();
      qCDebug(logCategory) << "updating failed!" << *error;
      return false;
    }
  } else {
    qCDebug(logCategory) << "insert record into SQL table model:" << record;
    // Row -1 appends at the end.
    if (!sessionModel.insertRecord(-1, record)) {
      *error = sessionModel.lastError().text();
      qCDebug(logCategory) << (sessionSelected ? "inserting failed!"
                                               : "QSqlTableModel::insertRecord failed: ")
                           << *error;
      return false;
    }
  }
  // Sends the queued update or insert, whichever branch ran.
  if (!sessionModel.submitAll()) {
    *error = sessionModel.lastError().text();
    qCDebug(logCategory) << "QSqlTableModel::submitAll failed : " << *error;
    return false;
  }
  return true;
}

} // namespace QVornaDialogs
