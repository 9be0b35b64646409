// The delete data and segments dialog: lists, confirmation and deletion.
#include "dialogs/qvornadeletedatadialog.h"

#include "analysis/resultsstatement.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/resultsconnectionbox.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/recordingheader.h"
#include "shell/dataextensions.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

namespace QVornaDialogs {

using QVornaDataProcessing::HeldResultsConnection;
using QVornaDataProcessing::ResultsStatement;

namespace {

// One key for the modal and the non-modal way of showing the dialog, so both share the same stored
// geometry.
const QString deleteDataGeometryKey = QStringLiteral("DeleteDataDialog");

} // namespace

// The combo slots are connected before the lists are first filled. They therefore also fire while
// fillFromDatabase writes the combos, and `updating` makes them do nothing then.
QVornaDeleteDataDialog::QVornaDeleteDataDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  // Needs the widgets that setupUi has just made, as it is handed the dialog's children.
  applyDialogFont(this, children());
  // The check column is 20 pixels wide after a fill; the style's minimum would widen it.
  deleteDataTable->horizontalHeader()->setMinimumSectionSize(20);
  connect(channelCombo, &QComboBox::currentTextChanged, this, &QVornaDeleteDataDialog::OnChannel);
  connect(sessionCombo, &QComboBox::currentTextChanged, this, &QVornaDeleteDataDialog::OnSession);
  connect(tagCombo, &QComboBox::currentTextChanged, this, &QVornaDeleteDataDialog::OnTag);
  connect(selectAllButton, &QPushButton::clicked, this, &QVornaDeleteDataDialog::OnSelectAll);
  connect(deselectAllButton, &QPushButton::clicked, this, &QVornaDeleteDataDialog::OnDeselectAll);
  connect(deleteButton, &QPushButton::clicked, this, &QVornaDeleteDataDialog::OnDelete);
  // itemChanged is emitted for changes made by code as well as by the user; appendRow sets
  // `fillingTable` to keep its own changes apart.
  connect(deleteDataTable, &QTableWidget::itemChanged, this,
          &QVornaDeleteDataDialog::OnTableItemChanged);
}

QVornaDeleteDataDialog::~QVornaDeleteDataDialog() = default;

// An empty result makes batchTimingFile append ".t" to the whole file name instead of replacing an
// extension.
QString QVornaDeleteDataDialog::dataFormatExtension(int format) {
  // The timing files of g.tec recordings are not matched by extension here.
  return format == QVorna::GTEC ? QString() : QVorna::dataFileExtension(format);
}

// Derives the timing file's path from a batch entry, or gives an empty string when there is none
// to derive. With extension ".vhdr", "s01.vhdr" becomes "s01.t"; "s01.t" is returned as it is;
// with no extension "s01.hdf5" becomes "s01.hdf5.t".
QString QVornaDeleteDataDialog::batchTimingFile(const QString& path, const QString& extension) {
  const QString t = QStringLiteral(".t");
  if (path.endsWith(t))
    return path;
  // A ".t" that is not at the end, as in "notes.txt", gives no timing file, and the entry is left
  // out of the list.
  if (path.contains(t))
    return {};
  if (extension.isEmpty())
    return path + t;
  // The path is lowered for this test but the extension is not, so the extension has to be given
  // in lower case to match.
  if (!path.toLower().contains(extension))
    return {};
  // The cut is made at the last occurrence and is case-sensitive. "S01.VHDR" passes the test above
  // but is not found here, so ".t" is appended: "S01.VHDR.t".
  const qsizetype at = path.lastIndexOf(extension);
  return at >= 0 ? path.left(at) + t : path + t;
}

// Removes one tag from one timing file. Returns an empty string on success, otherwise the line for
// the user's list of skipped files: the reader's refusal if it gave one, else the path.
QString QVornaDeleteDataDialog::deleteTimingList(const QString& path, const QString& recording,
                                                 int format, const QString& tag) {
  vornaFileTypes::vornaTimingSet set;
  // A file that cannot be read now is not written: its segments are kept.
  const QVornaOpening::TimingFileRead read =
      path.isEmpty()
          ? QVornaOpening::TimingFileRead()
          : QVornaOpening::readTimingFileOfRecording(
                path, recording, QVornaOpening::recordingFormat(recording, format), &set);
  if (!read.usable)
    return read.refusal.isEmpty() ? path : read.refusal;
  // The tag's block goes; every other byte of the file stays (segments cut to the recording
  // above are cut in the set only).
  set.conditions.erase(tag.toStdString());
  // Stays false when saving throws. The text is caught here so that one failing file does not end
  // the loop in OnDelete over the others; only exceptions of type const char* are caught.
  bool written = false;
  try {
    written = set.saveCondition(tag.toStdString());
  } catch (const char* text) {
    qCDebug(logCategory) << text;
  }
  return written ? QString() : path;
}

// The format the main window has chosen. It is handed to recordingFormat along with the
// recording's path, and is UnknownDataFormat without a main window.
int QVornaDeleteDataDialog::dataFormat() const {
  return links.mainWindow ? links.mainWindow->currentDataFormat() : QVorna::UnknownDataFormat;
}

// Fills the lists before showing, so a database that cannot be used gives its message and no
// dialog. True means the dialog is on screen, not that every list could be read.
bool QVornaDeleteDataDialog::showWithSavedGeometry() {
  // accept() uses this flag to tell the non-modal showing from exec(), which deals with the
  // geometry itself.
  shownNonModally = true;
  if (!fillFromDatabase()) {
    shownNonModally = false;
    return false;
  }
  restoreDialogGeometry(*this, deleteDataGeometryKey);
  show();
  return true;
}

// Does not fill the lists: they hold what the last fillFromDatabase left. The connection is kept
// while the dialog runs, because each change of channel, session or tag may query it, and is
// released afterwards.
int QVornaDeleteDataDialog::exec() {
  const int result = execWithStoredGeometry(*this, deleteDataGeometryKey);
  database.release();
  return result;
}

void QVornaDeleteDataDialog::accept() {
  // Saved before the base class hides the dialog, and only when exec() is not there to do it.
  if (shownNonModally)
    saveDialogGeometry(*this, deleteDataGeometryKey);
  QDialog::accept();
}

void QVornaDeleteDataDialog::reject() { QDialog::reject(); }

void QVornaDeleteDataDialog::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// Hands over the held connection's handle, so fillFromDatabase calls this before it releases the
// connection.
void QVornaDeleteDataDialog::showConnectionError(const QString& message) {
  showResultsConnectionError(this, QVornaUi::kBoxTitle, database.handle(), message);
}

// The statement goes to the log only; the user sees the driver's error text. The caller passes
// that text in because it belongs to its own query object.
void QVornaDeleteDataDialog::reportStatementError(const char* what, const QString& sql,
                                                  const QString& error) {
  qCDebug(logCategory) << what << sql;
  qCDebug(logCategory) << error;
  showConnectionError(error);
}

// Rebuilds `batchTimings` from the batch manager's list and returns the refusals for the caller to
// show. The tags offered, the file rows and the path-to-recording look-up in OnDelete all work on
// this copy, so it has to be read again after files change.
QStringList QVornaDeleteDataDialog::readBatchTimingFiles() {
  batchTimings.clear();
  QStringList refused;
  if (!links.batchManager)
    return refused;
  for (const QString& path : links.batchManager->batchList) {
    // Each recording by its own format, whatever the study has chosen.
    const int format = QVornaOpening::recordingFormat(path, dataFormat());
    BatchTiming timing;
    timing.recording = path;
    timing.path = batchTimingFile(path, dataFormatExtension(format));
    // No timing file can be derived from this entry, so it is left out without a message.
    if (timing.path.isEmpty())
      continue;
    vornaFileTypes::vornaTimingSet set;
    // Held to the length of the recording the entry names, as every reader of timing files does.
    const QVornaOpening::TimingFileRead read =
        QVornaOpening::readTimingFileOfRecording(timing.path, path, format, &set);
    timing.readable = read.usable;
    if (!read.refusal.isEmpty())
      refused << read.refusal;
    for (const auto& [name, segments] : set.conditions)
      timing.tags << QString::fromStdString(name);
    batchTimings << timing;
  }
  return refused;
}

// Opens the connection and fills the combos, then the table. False means there is no document or
// no usable connection, and the dialog should not be shown. A failed query for sessions or tags is
// reported but still returns true.
bool QVornaDeleteDataDialog::fillFromDatabase() {
  // Cleared before anything can fail, so rows of an earlier showing never remain.
  deleteDataTable->setRowCount(0);
  // A new showing starts from the rows' first checks.
  userChecks.clear();
  if (!links.doc) {
    database.release();
    return false;
  }
  QString error;
  // Ready is the one outcome that goes on; it also means that the subjects and sessions tables,
  // which later statements name, were found.
  switch (database.open(links.doc->studyDefinition,
                        {QStringLiteral("subjects"), QStringLiteral("sessions")}, &error)) {
  case HeldResultsConnection::Outcome::Ready:
    break;
  case HeldResultsConnection::Outcome::Refused:
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle, error);
    return false;
  case HeldResultsConnection::Outcome::NotOpened:
    showConnectionError(tr("Database could not be opened!"));
    database.release();
    return false;
  case HeldResultsConnection::Outcome::SessionFailed:
    showConnectionError(error);
    return false;
  case HeldResultsConnection::Outcome::TablesMissing:
    // For this outcome `error` holds the name of the missing table, not a sentence.
    showConnectionError(tr("\"%1\" table could not be found!").arg(error));
    database.release();
    return false;
  }

  QSqlDatabase& db = *database.handle();
  const ResultsStatement names(db);
  // Clearing and filling a combo emits currentTextChanged several times. With this set the slots
  // ignore it, so no query runs on a half-filled set of choices.
  updating = true;

  channelCombo->clear();
  channelCombo->addItems({timingFilesChannel(), timingDatabaseChannel()});
  // PostgreSQL lists the tables of the database's schema as "db.name" (and others' tables too).
  const QString schemaPrefix = names.databaseName() + QLatin1Char('.');
  QStringList resultTables;
  for (QString table : database.tables()) {
    // With a database named "lab", "lab.eda" becomes "eda" and "public.eda" is dropped.
    if (names.family() == QVornaDataProcessing::SqlFamily::PostgreSql) {
      if (!table.startsWith(schemaPrefix))
        continue;
      table = table.mid(schemaPrefix.size());
    }
    // The first two are registers of subjects and sessions, and marker is reached through the
    // timing database entry above.
    if (table == QLatin1String("subjects") || table == QLatin1String("sessions") ||
        table == QLatin1String("marker") || table.contains(QLatin1String("_analysis")))
      continue;
    // A name the quoting cannot keep whole never reaches a statement.
    if (!ResultsStatement::isPlainName(table))
      continue;
    resultTables << table;
  }
  // The servers list their tables in an order of their own: sorted, the list reads the same
  // on every driver.
  resultTables.sort(Qt::CaseSensitive);
  channelCombo->addItems(resultTables);
  // The first two entries are the fixed timing choices, so index 2 is the first results table in
  // sorted order. With no results table the count is 2, nothing is current, and updateLists stops
  // at the empty channel.
  channelCombo->setCurrentIndex(channelCombo->count() > 2 ? 2 : -1);

  const QString sessionNumber = names.quoted(QStringLiteral("sessionnum"));
  const QString sessions = QStringLiteral("SELECT DISTINCT ") + sessionNumber +
                           QStringLiteral(" FROM ") + names.table(QStringLiteral("sessions")) +
                           QStringLiteral(" ORDER BY ") + sessionNumber + QLatin1Char(';');
  {
    // The block ends the query object before the next statement uses the same connection.
    QSqlQuery q(db);
    if (!QVornaDataProcessing::execBound(q, sessions, {})) {
      reportStatementError("Finding available sessions failed: ", sessions, q.lastError().text());
      return true;
    }
    sessionCombo->clear();
    while (q.next())
      sessionCombo->addItem(QString::number(q.value(0).toInt()));
    sessionCombo->setCurrentIndex(sessionCombo->count() > 0 ? 0 : -1);
  }

  tagCombo->clear();
  // A refused file offers none of its tags, and the user learns why.
  if (const QStringList refused = readBatchTimingFiles(); !refused.isEmpty())
    QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle,
                          tr("These timing files are not listed:") + QStringLiteral("\n\n") +
                              refused.join(QLatin1Char('\n')));
  // Tags of the batch files come first, then those of the marker table that are not there yet. The
  // comparison is case-sensitive, so "Default" and "default" are two entries.
  for (const BatchTiming& timing : std::as_const(batchTimings))
    for (const QString& tag : timing.tags)
      if (tagCombo->findText(tag, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        tagCombo->addItem(tag);
  // The marker table is optional: without it only the tags from timing files are offered.
  if (database.hasTable(QStringLiteral("marker"))) {
    const QString tag = names.quoted(QStringLiteral("tag"));
    const QString tags = QStringLiteral("SELECT DISTINCT ") + tag + QStringLiteral(" FROM ") +
                         names.table(QStringLiteral("marker")) + QStringLiteral(" ORDER BY ") +
                         tag + QLatin1Char(';');
    QSqlQuery q(db);
    if (!QVornaDataProcessing::execBound(q, tags, {})) {
      reportStatementError("Finding available tags failed: ", tags, q.lastError().text());
      return true;
    }
    while (q.next()) {
      const QString text = q.value(0).toString();
      if (tagCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        tagCombo->addItem(text);
    }
  }
  tagCombo->setCurrentIndex(tagCombo->count() > 0 ? 0 : -1);
  // From here on the slots react again. The table is filled once, with all three combos at their
  // final values.
  updating = false;
  updateLists();
  return true;
}

// Only the two timing choices are narrowed by a tag. For a results table the combo is greyed but
// keeps its text.
void QVornaDeleteDataDialog::updateTagControls() {
  const QString channel = channelCombo->currentText();
  const bool timing = channel == timingFilesChannel() || channel == timingDatabaseChannel();
  tagLabel->setEnabled(timing);
  tagCombo->setEnabled(timing);
}

// Adds a row of three cells: the check, the name, and whether there is data. A row that was not
// found is greyed, unticked and cannot be ticked. For a timing file the name cell also carries the
// full path, since its text is only the file name.
void QVornaDeleteDataDialog::appendRow(const QString& text, bool found, const QString& path) {
  const int row = deleteDataTable->rowCount();
  deleteDataTable->insertRow(row);
  const Qt::ItemFlags shown =
      found ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemFlags(Qt::ItemIsSelectable);
  // Without this the row's first tick would be recorded by OnTableItemChanged as a choice of the
  // user.
  fillingTable = true;
  auto* name = new QTableWidgetItem(text);
  name->setFlags(shown);
  if (!path.isEmpty())
    name->setData(Qt::UserRole, path);
  // The name cell has to be in place before the check is made, because rowKey reads it to look up
  // an earlier choice.
  deleteDataTable->setItem(row, 1, name);
  auto* check = new QTableWidgetItem(QString());
  check->setFlags(found ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                        : Qt::ItemFlags(Qt::ItemIsSelectable));
  // Rows with data start ticked unless the user changed them. After unticking subject 12,
  // "subject:12" is stored as unchecked and the row comes back unticked when the list is filled
  // again.
  check->setCheckState(found ? userChecks.value(rowKey(row), Qt::Checked) : Qt::Unchecked);
  deleteDataTable->setItem(row, 0, check);
  auto* state = new QTableWidgetItem(found ? QStringLiteral("true") : QStringLiteral("false"));
  state->setFlags(shown);
  deleteDataTable->setItem(row, 2, state);
  deleteDataTable->setRowHeight(row, 17);
  fillingTable = false;
}

// Identifies a row across refills, when row numbers change: "subject:12" or "file:" and the path.
// The channel and the session are not part of it, so a choice for a subject carries over to other
// tables and sessions.
QString QVornaDeleteDataDialog::rowKey(int row) const {
  const QTableWidgetItem* name = deleteDataTable->item(row, 1);
  if (!name)
    return {};
  const QString path = name->data(Qt::UserRole).toString();
  return path.isEmpty() ? QStringLiteral("subject:") + name->text()
                        : QStringLiteral("file:") + path;
}

// Records ticks in rows that can be ticked. The select and deselect buttons arrive here too, since
// setCheckState emits the same signal.
void QVornaDeleteDataDialog::OnTableItemChanged(QTableWidgetItem* item) {
  if (fillingTable || !item || item->column() != 0 ||
      !item->flags().testFlag(Qt::ItemIsUserCheckable))
    return;
  const QString key = rowKey(item->row());
  if (!key.isEmpty())
    userChecks.insert(key, item->checkState());
}

// Fills the table for the current channel, session and tag. Timing files come from `batchTimings`
// and need no database; everything else is queried by fillDatabaseRows.
void QVornaDeleteDataDialog::updateLists() {
  updateTagControls();
  const QString channel = channelCombo->currentText();
  const QString session = sessionCombo->currentText();
  const QString tag = tagCombo->currentText();
  if (channel.isEmpty() || session.isEmpty())
    return;
  // The session has to be chosen but does not narrow this list: each batch file that holds the tag
  // is shown.
  if (channel == timingFilesChannel()) {
    deleteDataTable->setRowCount(0);
    if (tag.isEmpty())
      return;
    for (const BatchTiming& timing : std::as_const(batchTimings))
      if (timing.tags.contains(tag))
        appendRow(QFileInfo(timing.path).fileName(), true, timing.path);
    return;
  }
  // Without an open, checked connection nothing is queried: the list would show stale rows.
  if (!database.ready() || (channel == timingDatabaseChannel() && tag.isEmpty())) {
    deleteDataTable->setRowCount(0);
    return;
  }
  fillDatabaseRows(channel == timingDatabaseChannel() ? QStringLiteral("marker") : channel, session,
                   tag);
}

// Lists the subjects that have rows in the table for this session, then those registered for the
// session without any. The connection must be ready, as the handle is dereferenced at once.
void QVornaDeleteDataDialog::fillDatabaseRows(const QString& table, const QString& session,
                                              const QString& tag) {
  QSqlDatabase& db = *database.handle();
  const ResultsStatement names(db);
  const bool marker = table == QLatin1String("marker");
  // Each table names its columns after itself: for "eda" these are subject_eda and session_eda.
  const QString subject = names.quoted(QStringLiteral("subject_") + table);
  const QString sessionColumn = names.quoted(QStringLiteral("session_") + table);
  const QString from = names.table(table);
  if (subject.isEmpty() || sessionColumn.isEmpty() || from.isEmpty()) {
    deleteDataTable->setRowCount(0);
    return;
  }
  // Values are bound, not written into the text, and must be added in the order of the question
  // marks: session first, then the tag for marker.
  QVariantList values{session.toInt()};
  QString sql = QStringLiteral("SELECT DISTINCT ") + subject + QStringLiteral(" FROM ") + from +
                QStringLiteral(" WHERE ") + sessionColumn + QStringLiteral(" = ?");
  if (marker) {
    sql += QStringLiteral(" AND ") + names.quoted(QStringLiteral("tag")) + QStringLiteral(" = ?");
    values << tag;
  }
  sql += QStringLiteral(" ORDER BY ") + subject + QLatin1Char(';');
  QSqlQuery q(db);
  if (!QVornaDataProcessing::execBound(q, sql, values)) {
    reportStatementError("Searching for available data failed: ", sql, q.lastError().text());
    return;
  }
  deleteDataTable->setRowCount(0);
  // Holds the numbers as the rows show them, so the second query can leave them out.
  QSet<QString> found;
  while (q.next()) {
    const QString number = QString::number(q.value(0).toInt());
    found.insert(number);
    appendRow(number, true);
  }

  const QString registeredSubject = names.quoted(QStringLiteral("subject_session"));
  const QString registered =
      QStringLiteral("SELECT DISTINCT ") + registeredSubject + QStringLiteral(" FROM ") +
      names.table(QStringLiteral("sessions")) + QStringLiteral(" WHERE ") +
      names.quoted(QStringLiteral("sessionnum")) + QStringLiteral(" = ? ORDER BY ") +
      registeredSubject + QLatin1Char(';');
  QSqlQuery r(db);
  if (!QVornaDataProcessing::execBound(r, registered, {session.toInt()})) {
    reportStatementError("Searching for available sessions failed: ", registered,
                         r.lastError().text());
    return;
  }
  // With subjects 1, 2 and 3 registered and data for 1 and 3, the table reads 1, 3, 2, the last
  // one greyed.
  while (r.next()) {
    const QString number = QString::number(r.value(0).toInt());
    if (!found.contains(number))
      appendRow(number, false);
  }
  deleteDataTable->setColumnWidth(0, 20);
  deleteDataTable->setColumnWidth(1, 80);
}

// The text passed in is not used: updateLists reads all three combos itself. The same holds for
// the two slots below.
void QVornaDeleteDataDialog::OnChannel(QString) {
  if (!updating)
    updateLists();
}

void QVornaDeleteDataDialog::OnSession(QString) {
  if (!updating)
    updateLists();
}

void QVornaDeleteDataDialog::OnTag(QString) {
  if (!updating)
    updateLists();
}

// Only rows with data are ticked. OnDelete looks at the check state alone, so a tick on a greyed
// row would add its subject to the deletion.
void QVornaDeleteDataDialog::OnSelectAll() {
  for (int row = 0; row < deleteDataTable->rowCount(); ++row) {
    QTableWidgetItem* check = deleteDataTable->item(row, 0);
    const QTableWidgetItem* state = deleteDataTable->item(row, 2);
    if (check && state && state->text() == QLatin1String("true"))
      check->setCheckState(Qt::Checked);
  }
}

// Needs no test for data, as rows without it are unticked anyway.
void QVornaDeleteDataDialog::OnDeselectAll() {
  for (int row = 0; row < deleteDataTable->rowCount(); ++row)
    if (QTableWidgetItem* check = deleteDataTable->item(row, 0))
      check->setCheckState(Qt::Unchecked);
}

// Collects the ticked rows, asks, then takes one of two ways: the tag is removed from each chosen
// timing file, or one DELETE statement covers all chosen subjects.
void QVornaDeleteDataDialog::OnDelete() {
  const QString tag = tagCombo->currentText();
  const QString channel = channelCombo->currentText();
  const QString session = sessionCombo->currentText();
  QList<int> checkedRows;
  for (int row = 0; row < deleteDataTable->rowCount(); ++row) {
    const QTableWidgetItem* check = deleteDataTable->item(row, 0);
    if (check && check->checkState() == Qt::Checked && deleteDataTable->item(row, 1))
      checkedRows << row;
  }
  // Nothing chosen: nothing to confirm or delete, and a silent button would look broken.
  if (channel.isEmpty() || session.isEmpty() || checkedRows.isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Information, tr("Delete data & segments"),
                          tr("Nothing is deleted: no row is selected. Choose the results or "
                             "timing files and the session, then tick the rows to delete."));
    return;
  }

  if (channel == timingFilesChannel()) {
    if (tag.isEmpty())
      return;
    if (QVornaUi::askWithButtons(
            this, QMessageBox::Warning, QVornaUi::kBoxTitle,
            tr("Deleting tags in timing files cannot be undone! "),
            tr("Are you sure you wish to delete the segments tagged ") + QLatin1Char('"') + tag +
                QLatin1String("\"?"),
            QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")},
                                                               {QMessageBox::Cancel, tr("Cancel")}},
            QMessageBox::Ok) != QMessageBox::Ok)
      return;
    QStringList paths;
    for (const int row : std::as_const(checkedRows))
      paths << deleteDataTable->item(row, 1)->data(Qt::UserRole).toString();
    QStringList skipped;
    // The row knows only the timing file, while reading it needs the recording it belongs to. That
    // is looked up in `batchTimings`; if several entries share one timing file, the last one is
    // taken.
    for (const QString& path : std::as_const(paths)) {
      QString entry;
      for (const BatchTiming& timing : std::as_const(batchTimings))
        if (timing.path == path)
          entry = timing.recording;
      // A file that fails is noted and the loop goes on, so the others are still changed.
      if (const QString why = deleteTimingList(path, entry, dataFormat(), tag); !why.isEmpty())
        skipped << why;
    }
    if (!skipped.isEmpty())
      QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle,
                            tr("These timing files could not be read or written and were left "
                               "unchanged:\n\n") +
                                skipped.join(QLatin1Char('\n')));
    // updateLists shows the tags held in `batchTimings`, so the files have to be read again first
    // or the old rows would come back.
    readBatchTimingFiles();
    updateLists();
    return;
  }

  // No statement runs without an open, checked connection.
  if (!database.ready())
    return;
  QList<int> subjects;
  for (const int row : std::as_const(checkedRows)) {
    bool ok = false;
    int number = deleteDataTable->item(row, 1)->text().toInt(&ok, 10);
    if (!ok)
      number = 0;
    // Each subject counts once, which keeps both the number in the question and the list of bound
    // values right.
    if (!subjects.contains(number))
      subjects << number;
  }
  const bool marker = channel == timingDatabaseChannel();
  const QString table = marker ? QStringLiteral("marker") : channel;
  QString question = tr("Are you sure you wish to delete the selected data (channel=") + table +
                     tr(", session=") + session;
  if (marker)
    question += tr(", tag=") + tag;
  // For table eda, session 2 and three subjects the question ends "(channel=eda, session=2) from 3
  // subjects?".
  question += tr(") from ") + QString::number(subjects.size()) + tr(" subjects?");
  const QMessageBox::StandardButton answer = QVornaUi::askWithButtons(
      this, QMessageBox::Warning, QVornaUi::kBoxTitle,
      tr("Deleting data from the database cannot be undone! "), question,
      QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")},
                                                         {QMessageBox::Cancel, tr("Cancel")}},
      QMessageBox::Ok);
  // Other events can run while the question is open, so the connection is checked again before its
  // handle is used.
  if (answer != QMessageBox::Ok || !database.ready())
    return;

  QSqlDatabase& db = *database.handle();
  const ResultsStatement names(db);
  const QString from = names.table(table);
  const QString subject = names.quoted(QStringLiteral("subject_") + table);
  const QString sessionColumn = names.quoted(QStringLiteral("session_") + table);
  if (from.isEmpty() || subject.isEmpty() || sessionColumn.isEmpty())
    return;
  // Bound values follow the question marks: session, the tag for marker, then the subjects. For
  // marker, session 2, tag "default" and subjects 4 and 7 the condition is session = ? AND tag = ?
  // AND subject IN (?, ?) with 2, "default", 4, 7.
  QVariantList values{session.toInt()};
  QString sql = QStringLiteral("DELETE FROM ") + from + QStringLiteral(" WHERE ") + sessionColumn +
                QStringLiteral(" = ?");
  if (marker) {
    sql += QStringLiteral(" AND ") + names.quoted(QStringLiteral("tag")) + QStringLiteral(" = ?");
    values << tag;
  }
  // One question mark per subject. At least one row was ticked, so the IN list is never empty,
  // which SQL servers would reject.
  QStringList marks;
  for (const int s : std::as_const(subjects)) {
    marks << QStringLiteral("?");
    values << s;
  }
  sql += QStringLiteral(" AND ") + subject + QStringLiteral(" IN (") +
         marks.join(QStringLiteral(", ")) + QStringLiteral(");");
  setCursor(Qt::WaitCursor);
  // Lets pending events run so that the wait cursor can appear before the statement blocks the
  // interface.
  QApplication::processEvents();
  QSqlQuery q(db);
  const bool done = QVornaDataProcessing::execBound(q, sql, values);
  // Set back before the result is looked at, so an error box does not open under the wait cursor.
  setCursor(Qt::ArrowCursor);
  if (!done) {
    reportStatementError("Deleting data failed: ", sql, q.lastError().text());
    return;
  }
  // Queries again rather than removing rows: a subject whose data is gone but who is registered
  // for the session comes back greyed and unticked.
  updateLists();
}

} // namespace QVornaDialogs
