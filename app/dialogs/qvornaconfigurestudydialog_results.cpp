// The results-database page's actions: the connection test (which creates the registration
// tables and, on a server, offers to create a missing database), the reset (every other table
// dropped, the registration tables emptied), the error box both share, and the page's reaction
// to the chosen driver. Both actions work on what the controls show, applied or not, over a
// connection of their own that lives for one action.
#include "analysis/resultsconnection.h"
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/resultsconnectionbox.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <memory>

namespace QVornaDialogs {

using QVornaDataProcessing::ResultsStatement;
using QVornaDataProcessing::SqlFamily;

namespace {

// A connection registered for one action and removed on every way out. The name is the page's
// own: registering "VORNAdbConnection" would replace a running analysis's connection.
class ResultsPageConnection {
public:
  explicit ResultsPageConnection(const QString& driver)
      : db(std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(
            driver, QVornaConfigureStudyDialog::resultsActionConnectionName()))) {}
  ~ResultsPageConnection() { release(); }
  ResultsPageConnection(const ResultsPageConnection&) = delete;
  ResultsPageConnection& operator=(const ResultsPageConnection&) = delete;
  QSqlDatabase& handle() { return *db; }
  void release() {
    if (!db)
      return;
    db->close();
    // Every handle must be gone before the name is removed.
    db.reset();
    QSqlDatabase::removeDatabase(QVornaConfigureStudyDialog::resultsActionConnectionName());
  }

private:
  std::unique_ptr<QSqlDatabase> db;
};

// Runs `sql` logged, without values; the driver's error text on failure (the statement when the
// driver gives none), empty on success.
QString runResultsPageStatement(QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (QVornaDataProcessing::execBound(q, sql, {}))
    return {};
  const QString error = q.lastError().text();
  return error.isEmpty() ? sql : error;
}

// The set-up after the first open of an action: the session statement of the family, on
// PostgreSQL the study's schema unless it exists. *statement gets what ran.
QString setUpResultsPageSession(QSqlDatabase& db, QString* statement) {
  const SqlFamily family = ResultsStatement::familyOf(db.driverName());
  if (family != SqlFamily::PostgreSql) {
    *statement = ResultsStatement::sessionStatement(family);
    return QVornaDataProcessing::setUpResultsSession(db);
  }
  const ResultsStatement names(db);
  *statement =
      QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + names.quoted(db.databaseName()) + u';';
  const QString error = runResultsPageStatement(db, *statement);
  if (!error.isEmpty()) {
    qCDebug(logCategory) << *statement << "  failed - last error is: ";
    qCDebug(logCategory) << error;
  }
  return error;
}

// The question whether a server database exists, as a bound value: not logged.
QString resultsDatabaseExistsQuery(SqlFamily family) {
  return family == SqlFamily::MySql
             ? QStringLiteral(
                   "SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?;")
             : QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?;");
}

QString studyDialogTr(const char* text) { return QVornaConfigureStudyDialog::tr(text); }

// The error-summary box: the error, the statement that caused it (when there is one) and the
// connection's values with the password masked.
void showSqlErrorSummary(QWidget* parent, const QSqlDatabase& db, const QString& error,
                         const QString& statement) {
  showResultsConnectionError(parent, QVornaUi::kBoxTitle, &db,
                             statement.isEmpty() ? error
                                                 : error + QStringLiteral("\n\n") +
                                                       studyDialogTr("SQL Query: ") + statement);
}

// An action's connection after its first open: registered, configured from the controls and
// tried, or refused before anything was opened (the refusal shown).
struct ResultsPageOpening {
  SqlFamily family = SqlFamily::None;
  std::unique_ptr<ResultsPageConnection> connection;
  bool opened = false;
  // An SQLite file that was not there before the open, which the driver then created.
  bool fileCreated = false;
};

bool openResultsPageConnection(QVornaConfigureStudyDialog& dialog, ResultsPageOpening& action) {
  const QVornaData::QVornaDef settings = dialog.resultsSettingsFromControls();
  action.family = ResultsStatement::familyOf(settings.RESULTS_Sql_Driver);
  if (action.family == SqlFamily::None) {
    showResultsConnectionError(&dialog, QVornaUi::kBoxTitle, nullptr,
                               studyDialogTr("Unsupported database driver!"));
    return false;
  }
  action.connection = std::make_unique<ResultsPageConnection>(settings.RESULTS_Sql_Driver);
  QSqlDatabase& db = action.connection->handle();
  if (const QString refusal = QVornaDataProcessing::configureResultsConnection(
          db, settings, QFileInfo(settings.filePath).path() + u'/');
      !refusal.isEmpty()) {
    showResultsConnectionError(&dialog, QVornaUi::kBoxTitle, nullptr, refusal);
    return false;
  }
  // A server that does not answer would otherwise hold the dialog until the client gives up.
  const QString seconds =
      QString::number(QVornaConfigureStudyDialog::kResultsConnectTimeoutSeconds);
  if (action.family == SqlFamily::MySql)
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + seconds);
  else if (action.family == SqlFamily::PostgreSql)
    db.setConnectOptions(QStringLiteral("connect_timeout=") + seconds);
  const bool fileBefore =
      action.family != SqlFamily::Sqlite || QFileInfo::exists(db.databaseName());
  action.opened = db.open();
  action.fileCreated = action.opened && !fileBefore;
  return true;
}

// The connection test's registration tables: each one the database lacks is created (and
// named in *created); false after a failure (shown).
bool createMissingResultsPageTables(QWidget* parent, QSqlDatabase& db, QStringList* created) {
  const ResultsStatement names(db);
  const QStringList tables = db.tables(QSql::Tables);
  qCDebug(logCategory) << "tables in database: " << tables;
  for (const QString& table : {QStringLiteral("subjects"), QStringLiteral("sessions")}) {
    if (tables.contains(names.listedTable(table)))
      continue;
    const QString sql = QVornaDataProcessing::createTableStatement(table, names);
    if (const QString error = runResultsPageStatement(db, sql); !error.isEmpty()) {
      qCDebug(logCategory) << "executing SQL query failed. last error is: ";
      qCDebug(logCategory) << error;
      showSqlErrorSummary(parent, db, error, sql);
      return false;
    }
    created->append(table);
  }
  return true;
}

} // namespace

QString QVornaConfigureStudyDialog::resultsActionConnectionName() {
  return QStringLiteral("VORNAdbConnectionStudyDialogTest");
}

QVornaData::QVornaDef QVornaConfigureStudyDialog::resultsSettingsFromControls() const {
  QVornaData::QVornaDef d;
  d.RESULTS_Sql_Driver = SQLDriverCombo->currentText();
  d.RESULTS_Sql_ServerAdress = SQLServerAdressEdit->text();
  d.RESULTS_Sql_ServerPort = SQLServerPortEdit->text();
  d.RESULTS_Sql_UserName = SQLUserNameEdit->text();
  d.RESULTS_Sql_PassWord = SQLPasswordEdit->text();
  d.RESULTS_Sql_DataBaseNameStatus = SQLDataBaseNameRadio->isChecked();
  d.RESULTS_Sql_DataBaseName = SQLDataBaseNameEdit->text();
  d.RESULTS_Sql_AbsoluteFilePathStatus = SQLiteAbsoluteFilePathRadio->isChecked();
  d.RESULTS_Sql_AbsoluteFilePath = SQLDatabaseNameEditAbsoluteFilePath->text();
  d.RESULTS_Sql_FileInStudyFolderStatus = SQLiteFileInStudyFolderRadio->isChecked();
  d.RESULTS_Sql_FileInStudyFolder = SQLDatabaseNameEditStudyFolder->text();
  // The study folder is the one that holds the working definition's file.
  d.filePath = workingDefinition.filePath.isEmpty()
                   ? workingStudyFolder + QStringLiteral("/qvornadef.ini")
                   : workingDefinition.filePath;
  return d;
}

void QVornaConfigureStudyDialog::OnRESULTSSqlTestSQLConnection() {
  ResultsPageOpening action;
  if (!openResultsPageConnection(*this, action))
    return;
  QSqlDatabase& db = action.connection->handle();
  const QString title = QVornaUi::kBoxTitle;

  if (action.opened) {
    QString statement;
    if (const QString error = setUpResultsPageSession(db, &statement); !error.isEmpty()) {
      showSqlErrorSummary(this, db, error, statement);
      return;
    }
    QStringList created;
    if (!createMissingResultsPageTables(this, db, &created))
      return;
    // Says what the test found and what it made, not "found" for what it created.
    const QString tables = created.join(QStringLiteral(", "));
    QString text = tr("Connection successful: database found!");
    if (action.fileCreated)
      text = tr("Connection successful: database file created, with the registration tables "
                "%1.")
                 .arg(tables);
    else if (!created.isEmpty())
      text =
          tr("Connection successful: database found, registration tables created: %1.").arg(tables);
    QVornaUi::showMessage(this, QMessageBox::Information, title, text);
    return;
  }

  const QString openError = db.lastError().text();
  if (action.family == SqlFamily::Sqlite) {
    showResultsConnectionError(
        this, title, &db,
        tr("Unable to establish a database connection -  last error is:\n\n") + openError);
    return;
  }

  // A server: reach it without the study's database and ask whether that one exists.
  const QString name = db.databaseName();
  db.setDatabaseName(action.family == SqlFamily::PostgreSql ? QStringLiteral("postgres")
                                                            : QString());
  const bool serverOpened = db.open();
  // The boxes name the study's database, not the server-level one.
  const QString serverError = db.lastError().text();
  db.setDatabaseName(name);
  if (!serverOpened) {
    showResultsConnectionError(this, title, &db,
                               tr("Unable to establish a database connection.\n\n") + serverError);
    return;
  }
  if (action.family == SqlFamily::MySql) {
    if (const QString error = QVornaDataProcessing::setUpResultsSession(db); !error.isEmpty()) {
      showSqlErrorSummary(this, db, error, ResultsStatement::sessionStatement(action.family));
      return;
    }
  }
  {
    const QString sql = resultsDatabaseExistsQuery(action.family);
    QSqlQuery q(db);
    bool asked = q.prepare(sql);
    if (asked) {
      q.addBindValue(name);
      asked = q.exec();
    }
    if (!asked) {
      showSqlErrorSummary(this, db, q.lastError().text(), sql);
      return;
    }
    if (q.next()) {
      // The open failed for another reason, which is the only clue there is.
      showResultsConnectionError(
          this, title, &db,
          tr("Connection to SQL server unsuccessful using the given database name,\nalthough "
             "specified database exists - no clue.") +
              QStringLiteral("\n\n") + openError);
      return;
    }
  }
  if (QVornaUi::showMessage(this, QMessageBox::Question, title,
                            tr("Connection to MySQL server successful,\nbut specified database "
                               "does not exist. Create now?"),
                            QString(), QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok) != QMessageBox::Ok)
    return;

  using Step = QVornaDataProcessing::ResultsDatabaseCreation::Step;
  const QVornaDataProcessing::ResultsDatabaseCreation created =
      QVornaDataProcessing::createResultsDatabase(db);
  const ResultsStatement names(db);
  switch (created.step) {
  case Step::Created:
    QVornaUi::showMessage(this, QMessageBox::Information, title,
                          tr("Database successfully created and initialized!"));
    return;
  case Step::ServerUnreachable:
    showResultsConnectionError(
        this, title, &db, tr("Unable to establish a database connection.\n\n") + created.error);
    return;
  case Step::SessionFailed:
    showSqlErrorSummary(this, db, created.error, ResultsStatement::sessionStatement(action.family));
    return;
  case Step::AlreadyExists:
    // Created meanwhile by someone else, or the question could not be asked again.
    if (created.error.isEmpty())
      showResultsConnectionError(
          this, title, &db,
          tr("Connection to SQL server unsuccessful using the given database name,\nalthough "
             "specified database exists - no clue.") +
              QStringLiteral("\n\n") + openError);
    else
      showSqlErrorSummary(this, db, created.error, resultsDatabaseExistsQuery(action.family));
    return;
  case Step::NotCreated:
    showResultsConnectionError(this, title, &db,
                               tr("Unable to create database.\n\n") + created.error);
    return;
  case Step::NotReopened:
    showResultsConnectionError(
        this, title, &db,
        tr("Database successfully created, but unable to connect to it -  last error is:\n\n") +
            created.error);
    return;
  case Step::SchemaFailed:
    showSqlErrorSummary(this, db, created.error,
                        QStringLiteral("CREATE SCHEMA ") + names.quoted(name) + u';');
    return;
  case Step::TableFailed:
    showSqlErrorSummary(this, db, created.error,
                        QVornaDataProcessing::createTableStatement(created.table, names, true));
    return;
  }
}

void QVornaConfigureStudyDialog::OnRESULTSSqlResetDatabaseButton() {
  const QString title = QVornaUi::kBoxTitle;
  const QString question = QStringLiteral("Do you really whish to continue?");
  if (QVornaUi::showMessage(
          this, QMessageBox::Warning, title,
          tr("Warning: if you reset the database, all edited data will be erased. "), question,
          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  if (QVornaUi::showMessage(this, QMessageBox::Critical, title,
                            tr("Make sure you have a backup of any previous editing, because "
                               "this is not a joke ;-), everything will be erased !"),
                            question, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Cancel) != QMessageBox::Ok)
    return;

  ResultsPageOpening action;
  if (!openResultsPageConnection(*this, action))
    return;
  QSqlDatabase& db = action.connection->handle();
  if (!action.opened) {
    showResultsConnectionError(this, title, &db,
                               tr("Unable to establish a database connection -  last error "
                                  "is:\n\n") +
                                   db.lastError().text());
    return;
  }
  const auto failedStatement = [&](const QString& sql, const QString& error) {
    qCDebug(logCategory) << sql << "  failed - last error is: ";
    qCDebug(logCategory) << error;
    showResultsConnectionError(this, title, &db,
                               QStringLiteral(">> ") + sql +
                                   QStringLiteral(" << failed!\n\nThe error message was:\n\n\"") +
                                   error + u'"');
  };

  QString statement;
  if (const QString error = setUpResultsPageSession(db, &statement); !error.isEmpty()) {
    failedStatement(statement, error);
    return;
  }
  const ResultsStatement names(db);
  const QStringList tables = db.tables(QSql::Tables);
  qCDebug(logCategory) << "tables in database: " << tables;

  // On PostgreSQL only the study's schema is reset; tables of other schemas stay.
  const QString schemaPrefix =
      action.family == SqlFamily::PostgreSql ? db.databaseName() + u'.' : QString();
  for (const QString& listed : tables) {
    if (!listed.startsWith(schemaPrefix))
      continue;
    const QString table = listed.mid(schemaPrefix.size());
    // SQLite keeps its own bookkeeping in tables whose names it reserves.
    if (table == QLatin1String("sessions") || table == QLatin1String("subjects") ||
        (action.family == SqlFamily::Sqlite && table.startsWith(QLatin1String("sqlite_"))))
      continue;
    const QString target = names.table(table);
    if (target.isEmpty()) {
      showResultsConnectionError(
          this, title, &db,
          tr("The table \"%1\" cannot be dropped here: its name contains quotes, points, "
             "backslashes, semicolons or brackets.")
              .arg(table));
      return;
    }
    const QString sql = QStringLiteral("DROP TABLE ") + target + u';';
    if (const QString error = runResultsPageStatement(db, sql); !error.isEmpty()) {
      failedStatement(sql, error);
      return;
    }
  }

  // Rows that reference a subject go before the subject.
  for (const QString& table : {QStringLiteral("sessions"), QStringLiteral("subjects")}) {
    if (!tables.contains(names.listedTable(table))) {
      const QString sql = QVornaDataProcessing::createTableStatement(table, names);
      if (const QString error = runResultsPageStatement(db, sql); !error.isEmpty()) {
        qCDebug(logCategory) << "executing SQL query failed. last error is: ";
        qCDebug(logCategory) << error;
        const QStringList now = db.tables(QSql::Tables);
        QString message = tr("An SQL query failed!\n\nThe error message was:\n\n") + u'"' + error +
                          QStringLiteral("\"\n\n") + QString::number(now.size()) +
                          QStringLiteral(" tables available:\n\n");
        for (const QString& t : now)
          message += t + u'\n';
        showResultsConnectionError(this, title, &db, message);
        return;
      }
      continue;
    }
    const QString sql = QStringLiteral("DELETE FROM ") + names.table(table) + QStringLiteral("; ");
    if (const QString error = runResultsPageStatement(db, sql); !error.isEmpty()) {
      qCDebug(logCategory) << ">>DELETE FROM " + table + ";<<  failed - last error is: ";
      qCDebug(logCategory) << error;
      showResultsConnectionError(this, title, &db,
                                 tr(">> DELETE FROM %1; <<  failed!\n\nThe error message "
                                    "was:\n\n")
                                         .arg(table) +
                                     u'"' + error + u'"');
      return;
    }
  }
  action.connection->release();
  QVornaUi::showMessage(this, QMessageBox::Information, title,
                        tr("Database has been successfully reset."));
}

void QVornaConfigureStudyDialog::OnRESULTSSqlDataBaseDriverChanged(const QString& drv) {
  setApplyEnabled(true);
  if (drv.isEmpty()) {
    // A checked button of an exclusive set cannot be unchecked while it is exclusive.
    for (QRadioButton* radio :
         {SQLDataBaseNameRadio, SQLiteAbsoluteFilePathRadio, SQLiteFileInStudyFolderRadio}) {
      radio->setEnabled(false);
      radio->setAutoExclusive(false);
      radio->setChecked(false);
      radio->setAutoExclusive(true);
    }
    return;
  }
  const bool fileBased = drv == QLatin1String("QSQLITE");
  SQLiteAbsoluteFilePathRadio->setEnabled(fileBased);
  SQLiteFileInStudyFolderRadio->setEnabled(fileBased);
  SQLDataBaseNameRadio->setEnabled(!fileBased);
  if (!fileBased)
    SQLDataBaseNameRadio->setChecked(true);
  else if (SQLDataBaseNameRadio->isChecked())
    SQLiteFileInStudyFolderRadio->setChecked(true);
}

} // namespace QVornaDialogs
