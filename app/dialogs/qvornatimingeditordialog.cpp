// The timing editor: timing entries of the marker table or of the batch's timing files.
#include "dialogs/qvornatimingeditordialog.h"

#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "data/debugprinters.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/resultsconnectionbox.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/recordingheader.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

#include <cmath>
#include <map>
#include <sstream>

namespace QVornaDialogs {

using QVornaDataProcessing::HeldResultsConnection;
using QVornaDataProcessing::ResultsStatement;

namespace {

// Shared by the modal way (exec) and the modeless one (showWithSavedGeometry, accept), so both
// open with the same stored geometry.
const QString timingEditorGeometryKey = QStringLiteral("TimingEditorDialog");
// fillSelector puts this text first in a selector and fillSegmentsTable compares the selector's
// text with it, so both have to use this one constant.
const QString all = QStringLiteral("all");

// Marker rows keep their times as a time of day on 2 January 1970 (UTC wall clock, as the
// analysis stores them) plus milliseconds.
double markerSeconds(const QVariant& stamp, const QVariant& milliseconds) {
  // The fraction of the stamp is dropped because the milliseconds come from their own column: a
  // stamp of 12.5 s with 500 ms gives 12 + 0.5 = 12.5, where adding to the unfloored value would
  // give 13. A stamp that reads as NaN counts as 0 and leaves only the milliseconds.
  const double whole = QVornaDataProcessing::storedSeconds(stamp);
  return (std::isnan(whole) ? 0.0 : std::floor(whole)) + milliseconds.toDouble() / 1000.0;
}

// The select list of the marker columns a segment needs; segmentOf reads them back.
QString segmentItems(const ResultsStatement& names) {
  // The order is a contract with segmentOf, which reads these five columns by position: offsets 0
  // and 1 are the start, 2 and 3 the end, 4 the condition. A column added or moved here has to be
  // changed there too.
  return names.stampItem(QStringLiteral("time_rel")) + QStringLiteral(", ") +
         names.quoted(QStringLiteral("millisecond")) + QStringLiteral(", ") +
         names.stampItem(QStringLiteral("endtime")) + QStringLiteral(", ") +
         names.quoted(QStringLiteral("endtimemillisecond")) + QStringLiteral(", ") +
         names.quoted(QStringLiteral("condition"));
}

// `first` is the position of the time_rel column in the row: 3 where subject, session and tag
// stand before it (collectDatabaseEntries), 0 where the select list holds nothing else
// (readMarkerSegments).
vornaData::vornaNamedIntervalF segmentOf(const QSqlQuery& q, int first) {
  vornaData::vornaNamedIntervalF s;
  s.start = markerSeconds(q.value(first), q.value(first + 1));
  s.end = markerSeconds(q.value(first + 2), q.value(first + 3));
  s.duration = s.end - s.start;
  // A marker row without a condition gets code 0 and is counted together with the rows whose code
  // is 0.
  const QVariant condition = q.value(first + 4);
  s.conditionCode = condition.isNull() ? 0 : condition.toInt();
  return s;
}

// A read-only cell: the flags leave out Qt::ItemIsEditable, so a double click opens no editor. The
// item has no owner until setItem hands it to the table.
QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// Each text once, in the order of its first occurrence, after "all"; the first text current.
void fillSelector(QComboBox* combo, const QStringList& texts) {
  // Clearing and filling a combo box emits currentTextChanged, which is why openDatabaseAndFill
  // holds `filling` around its calls.
  combo->clear();
  combo->addItem(all);
  QStringList seen;
  for (const QString& t : texts)
    if (!seen.contains(t))
      seen << t;
  combo->addItems(seen);
  // Index 0 is "all" and 1 the first real text. Without any text nothing is selected, and the
  // empty current text makes fillSegmentsTable stop early.
  combo->setCurrentIndex(seen.isEmpty() ? -1 : 1);
}

// The form's 60-pixel columns would clip headers such as "SegmentNr", whether rows follow or
// not, and numbers such as a duration of 0.0136719 s (shown as "0...."): each column but the
// last, which stretches, is as wide as its header and its widest cell.
void fitColumnsToHeaders(QTableWidget* table) {
  // The loop ends before the last column and does nothing for a table without columns; 60 pixels
  // stay the least width.
  QHeaderView* header = table->horizontalHeader();
  const QAbstractItemView* cells = table; // the table's own measure of its cells, public here
  for (int c = 0; c + 1 < table->columnCount(); ++c)
    table->setColumnWidth(c,
                          std::max({60, header->sectionSizeHint(c), cells->sizeHintForColumn(c)}));
}

} // namespace

QVornaTimingEditorDialog::QVornaTimingEditorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  fitColumnsToHeaders(timingEditorTable);
  // Connected after setupUi, so the items the form puts into the combo boxes do not open the
  // database while the dialog is being built.
  connect(sourceCombo, &QComboBox::currentTextChanged, this, &QVornaTimingEditorDialog::OnSource);
  connect(subjectCombo, &QComboBox::currentTextChanged, this, &QVornaTimingEditorDialog::OnSubject);
  connect(sessionCombo, &QComboBox::currentTextChanged, this, &QVornaTimingEditorDialog::OnSession);
  connect(tagCombo, &QComboBox::currentTextChanged, this, &QVornaTimingEditorDialog::OnTag);
}

QVornaTimingEditorDialog::~QVornaTimingEditorDialog() = default;

// Maps a recording's path to its timing file by replacing the last extension: "data/run.eeg" gives
// "data/run.t" and "run.01.eeg" gives "run.01.t".
QString QVornaTimingEditorDialog::timingFileOf(const QString& path) {
  const qsizetype n = path.size();
  // A path that already names a timing file is kept, also with one more character after ".t": for
  // "rec.t1" n is 6, and the two characters from position 3 are ".t".
  if (path.endsWith(QLatin1String(".t")) || (n >= 3 && path.mid(n - 3, 2) == QLatin1String(".t")))
    return path;
  // Only a point of the file name starts an extension, not one of a folder.
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // Both kinds of separator count, and lastIndexOf gives -1 for one that does not occur. In
  // "a.b/run" the point is at 1 and the slash at 3, so the point belongs to the folder and the
  // result is "a.b/run.t".
  const qsizetype slash =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  if (dot < 0 || dot < slash)
    return path + QLatin1String(".t");
  return path.left(dot) + QLatin1String(".t");
}

// Reads the numbers by fixed position: characters 3 to 5 are the subject, 6 and 7 the session, so
// "abc01202.t" gives 12 and 2. A name too short for a part yields an empty or partial text there,
// which becomes 0 unless it is a number.
void QVornaTimingEditorDialog::fileNumbers(const QString& fileName, int* subject, int* session) {
  // A part that is no number of the naming, a negative one included, counts as missing: 0.
  const auto number = [](const QString& part) {
    bool ok = false;
    const int v = part.toInt(&ok, 10);
    return ok && v >= 0 ? v : 0;
  };
  *subject = number(fileName.mid(3, 3));
  *session = number(fileName.mid(6, 2));
}

bool QVornaTimingEditorDialog::showWithSavedGeometry() {
  // Set before the filling and taken back when that fails, so accept stores the geometry only for
  // a window that was really shown this way.
  shownNonModally = true;
  if (!openDatabaseAndFill()) {
    shownNonModally = false;
    return false;
  }
  restoreDialogGeometry(*this, timingEditorGeometryKey);
  show();
  return true;
}

// The modal way: execWithStoredGeometry deals with the geometry, and the results connection is
// released once the dialog has ended, whatever its result.
int QVornaTimingEditorDialog::exec() {
  const int result = execWithStoredGeometry(*this, timingEditorGeometryKey);
  database.release();
  return result;
}

void QVornaTimingEditorDialog::accept() {
  // Only accepting stores the geometry of the modeless window; reject leaves the stored one as it
  // was. In the modal case the flag is false and nothing is saved here.
  if (shownNonModally)
    saveDialogGeometry(*this, timingEditorGeometryKey);
  QDialog::accept();
}

void QVornaTimingEditorDialog::reject() { QDialog::reject(); }

// Hands the held connection's handle to the box, so it has to be called before database.release(),
// as the cases of openDatabaseAndFill do.
void QVornaTimingEditorDialog::showConnectionError(const QString& message) {
  showResultsConnectionError(this, QVornaUi::kBoxTitle, database.handle(), message);
}

// The full reload: opens the results connection, collects the entries of the chosen source, fills
// the three selectors from them and then the table. The rows are removed first, so a failed
// opening leaves an empty table and not the rows of the previous source.
bool QVornaTimingEditorDialog::openDatabaseAndFill() {
  timingEditorTable->setRowCount(0);
  if (!links.doc) {
    database.release();
    return false;
  }
  QString error;
  // The connection is needed for the batch source as well, since the source is looked at only
  // later. The "marker" table is not among the required ones; collectDatabaseEntries checks for it
  // itself.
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
    showConnectionError(tr("\"subjects\" or \"sessions\" table could not be found!"));
    database.release();
    return false;
  }
  // While this is set, the slots ignore the selectors' signals. Otherwise the first filled
  // selector would start fillSegmentsTable while the other two still hold old texts; now the table
  // is filled once, at the end.
  filling = true;
  collectTimingEntries();
  fillSelector(subjectCombo, entrySubjects);
  fillSelector(sessionCombo, entrySessions);
  fillSelector(tagCombo, entryTags);
  filling = false;
  fillSegmentsTable();
  return true;
}

// The four lists run in parallel: index i in each of them describes the same entry, so whatever
// appends to one must append to all. The source is matched against the combo box's own first and
// second item, which makes the wording of the items irrelevant but their order binding.
void QVornaTimingEditorDialog::collectTimingEntries() {
  entrySegments.clear();
  entrySubjects.clear();
  entrySessions.clear();
  entryTags.clear();
  const QString source = sourceCombo->currentText();
  if (source == sourceCombo->itemText(0))
    collectDatabaseEntries();
  else if (source == sourceCombo->itemText(1))
    collectBatchEntries();
}

void QVornaTimingEditorDialog::collectDatabaseEntries() {
  // A study without marker rows yet is no error: the entries stay empty and no message appears.
  if (!database.ready() || !database.hasTable(QStringLiteral("marker")))
    return;
  QSqlDatabase& db = *database.handle();
  const ResultsStatement names(db);
  const QString subject = names.quoted(QStringLiteral("subject_marker"));
  const QString session = names.quoted(QStringLiteral("session_marker"));
  const QString tag = names.quoted(QStringLiteral("tag"));
  // One statement for every entry and segment: the rows come grouped by entry, in segment order.
  const QString sql = QStringLiteral("SELECT ") + subject + QStringLiteral(", ") + session +
                      QStringLiteral(", ") + tag + QStringLiteral(", ") + segmentItems(names) +
                      QStringLiteral(" FROM ") + names.table(QStringLiteral("marker")) +
                      QStringLiteral(" ORDER BY ") + subject + QStringLiteral(", ") + session +
                      QStringLiteral(", ") + tag + QStringLiteral(", ") +
                      names.quoted(QStringLiteral("segmentindex")) + QStringLiteral(", ") +
                      names.quoted(QStringLiteral("time_abs")) + QStringLiteral(", ") +
                      names.quoted(QStringLiteral("millisecond")) + QLatin1Char(';');
  QSqlQuery q(db);
  // The rows are read once from first to last, so the driver need not keep them for going back.
  q.setForwardOnly(true);
  if (!QVornaDataProcessing::execBound(q, sql, {})) {
    qCDebug(logCategory) << "Failed to retrieve registered sessions/files from the database:";
    qCDebug(logCategory) << q.lastError().text();
    return;
  }
  // Maps an entry's key to its index in the parallel lists. Entries keep the order of their first
  // row, and each later row of the same key adds its segment to the entry found.
  QHash<QString, qsizetype> entryOf;
  while (q.next()) {
    const QString s = QString::number(q.value(0).toInt());
    const QString n = QString::number(q.value(1).toInt());
    const QString t = q.value(2).toString();
    // The separator keeps the parts apart: without it, subject 1 with session 11 and subject 11
    // with session 1 would both begin with "111" and could fall into one entry.
    const QString key = s + QChar(0x1f) + n + QChar(0x1f) + t;
    auto found = entryOf.constFind(key);
    qsizetype index;
    if (found == entryOf.constEnd()) {
      index = entrySegments.size();
      entryOf.insert(key, index);
      entrySubjects << s;
      entrySessions << n;
      entryTags << t;
      entrySegments.append(std::vector<vornaData::vornaNamedIntervalF>());
    } else {
      index = *found;
    }
    entrySegments[index].push_back(segmentOf(q, 3));
  }
}

// Reads the segments of a single entry straight from the database, past the collected lists.
// Subject and session must be numeric texts, as "all" would turn into 0. A connection that is not
// ready or a failing statement gives an empty result, the latter with a log line.
std::vector<vornaData::vornaNamedIntervalF>
QVornaTimingEditorDialog::readMarkerSegments(const QString& subject, const QString& session,
                                             const QString& tag) {
  std::vector<vornaData::vornaNamedIntervalF> segments;
  if (!database.ready())
    return segments;
  QSqlDatabase& db = *database.handle();
  const ResultsStatement names(db);
  const QString sql = QStringLiteral("SELECT ") + segmentItems(names) + QStringLiteral(" FROM ") +
                      names.table(QStringLiteral("marker")) + QStringLiteral(" WHERE ") +
                      names.quoted(QStringLiteral("subject_marker")) + QStringLiteral(" = ? AND ") +
                      names.quoted(QStringLiteral("session_marker")) + QStringLiteral(" = ? AND ") +
                      names.quoted(QStringLiteral("tag")) + QStringLiteral(" = ? ORDER BY ") +
                      names.quoted(QStringLiteral("segmentindex")) + QLatin1Char(';');
  QSqlQuery q(db);
  // The values are bound in the order of the question marks: subject, session, tag.
  if (!QVornaDataProcessing::execBound(q, sql, {subject.toInt(), session.toInt(), tag})) {
    qCDebug(logCategory) << sql;
    qCDebug(logCategory) << q.lastError().text();
    return segments;
  }
  while (q.next())
    segments.push_back(segmentOf(q, 0));
  return segments;
}

void QVornaTimingEditorDialog::collectBatchEntries() {
  if (!links.batchManager)
    return;
  const int format =
      links.mainWindow ? links.mainWindow->currentDataFormat() : QVorna::UnknownDataFormat;
  // These lists are declared before the guard that refers to them: locals are destroyed in reverse
  // order, so they still exist when the guard reads them.
  QStringList refused;
  QStringList cut;
  QStringList unchecked;
  // What the reading found is told once all files are read, in one box; a refused file's rows
  // are none of the entries.
  const auto tell = qScopeGuard([this, &refused, &cut, &unchecked] {
    QStringList parts;
    const auto part = [&parts](const QString& heading, const QStringList& lines) {
      if (!lines.isEmpty())
        parts << heading + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    };
    part(tr("These timing files are not shown:"), refused);
    part(tr("These segments run past the end of their recording and are shown ending there:"), cut);
    part(tr("These timing files are shown unchecked against the length of their recording:"),
         unchecked);
    // Without any finding no box appears.
    if (!parts.isEmpty())
      QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle,
                            parts.join(QStringLiteral("\n\n")));
  });
  for (const QString& path : links.batchManager->batchList) {
    const QString timingPath = timingFileOf(path);
    vornaFileTypes::vornaTimingSet set;
    // The segments lie in the recording the batch names, as long as its header says (read by
    // the recording's own format): the file is taken as every reader of timing files takes it.
    const QVornaOpening::TimingFileRead read =
        QVornaOpening::readTimingFileOfRecording(timingPath, path, format, &set);
    // An unusable file without a refusal text is passed over silently; with one it is reported.
    // Cut and unchecked files, in contrast, go on and become entries.
    if (!read.usable) {
      if (!read.refusal.isEmpty())
        refused << read.refusal;
      continue;
    }
    cut << read.cut;
    if (!read.unchecked.isEmpty())
      unchecked << timingPath + QStringLiteral(": ") + read.unchecked;
    // One file gives one entry per condition, all with the subject and session numbers from the
    // file's name; its folder plays no part.
    int subject = 0, session = 0;
    fileNumbers(QFileInfo(timingPath).fileName(), &subject, &session);
    // The set's conditions are kept in byte order of their names.
    for (const auto& [name, segments] : set.conditions) {
      entrySubjects << QString::number(subject);
      entrySessions << QString::number(session);
      entryTags << QString::fromStdString(name);
      entrySegments.append(segments);
    }
  }
}

void QVornaTimingEditorDialog::fillSegmentsTable() {
  const QString source = sourceCombo->currentText();
  const QString tag = tagCombo->currentText();
  const QString subject = subjectCombo->currentText();
  const QString session = sessionCombo->currentText();
  // An empty tag does not stop the filling, since a marker row's tag may itself be empty.
  if (source.isEmpty() || subject.isEmpty() || session.isEmpty()) {
    fitColumnsToHeaders(timingEditorTable); // the form's headers, over no entries
    return;
  }
  timingEditorTable->clearContents();
  // Each selector set to "all" adds a column naming the entry, as the rows then come from
  // different ones. With all three set to a value, at most one entry is shown.
  const bool allSubjects = subject == all, allSessions = session == all, allTags = tag == all;
  QStringList headers;
  if (allSubjects)
    headers << tr("Subject");
  if (allSessions)
    headers << tr("Session");
  if (allTags)
    headers << tr("Tag");
  // The position of the first fixed column, 0 to 3. With only the subject on "all" it is 1:
  // Condition stands in column 1, Start in column 2, and the table has 7 columns.
  const int groupColumns = static_cast<int>(headers.size());
  headers << tr("Condition") << tr("Start") << tr("End") << tr("Duration") << tr("SegmentNr")
          << tr("ConditionNr");
  // The columns must exist before the labels are set, because labels beyond the column count are
  // ignored.
  timingEditorTable->setColumnCount(static_cast<int>(headers.size()));
  timingEditorTable->setHorizontalHeaderLabels(headers);
  timingEditorTable->setRowCount(0);

  // Holds indexes into the parallel lists, so that no segments are copied.
  QList<qsizetype> shown;
  for (qsizetype i = 0; i < entrySegments.size(); ++i) {
    if ((allSubjects || entrySubjects[i] == subject) &&
        (allSessions || entrySessions[i] == session) && (allTags || entryTags[i] == tag)) {
      shown << i;
      if (!allSubjects && !allSessions && !allTags)
        break; // one entry per subject, session and tag: the first one
    }
  }
  if (!allSubjects && !allSessions && !allTags && !shown.isEmpty()) {
    std::ostringstream printed;
    for (const auto& s : entrySegments[shown.front()])
      printed << ' ' << s.start << '-' << s.end << ':' << s.conditionCode;
    qDebug().noquote() << "Segments(" + subject + ", " + session + ", " + tag +
                              ")= " + QString::fromStdString(printed.str());
  }

  // Six significant digits, for display only: 1234.5678 is shown as 1234.57. The duration is
  // computed from the unrounded times, so it can differ in the last digit from the difference of
  // the two shown.
  const auto number = [](double v) { return QString::number(v, 'g', 6); };
  // The rows are counted beforehand because setItem needs its row to exist.
  int total = 0;
  for (const qsizetype i : std::as_const(shown))
    total += static_cast<int>(entrySegments[i].size());
  timingEditorTable->setRowCount(total);
  int row = 0;
  for (const qsizetype i : std::as_const(shown)) {
    // Both counters start anew with each entry. Segments with the codes 1, 2, 1 get the SegmentNr
    // 1, 2, 3 and the ConditionNr 1, 1, 2.
    std::map<int32_t, int> perCondition;
    int k = 0;
    for (const vornaData::vornaNamedIntervalF& s : entrySegments[i]) {
      ++k;
      // Runs over the group columns in the order their headers were added and ends at
      // groupColumns, where the fixed columns begin.
      int column = 0;
      if (allSubjects)
        timingEditorTable->setItem(row, column++, cell(entrySubjects[i]));
      if (allSessions)
        timingEditorTable->setItem(row, column++, cell(entrySessions[i]));
      if (allTags)
        timingEditorTable->setItem(row, column++, cell(entryTags[i]));
      timingEditorTable->setItem(row, groupColumns, cell(QString::number(s.conditionCode)));
      timingEditorTable->setItem(row, groupColumns + 1, cell(number(s.start)));
      timingEditorTable->setItem(row, groupColumns + 2, cell(number(s.end)));
      timingEditorTable->setItem(row, groupColumns + 3, cell(number(s.end - s.start)));
      timingEditorTable->setItem(row, groupColumns + 4, cell(QString::number(k)));
      timingEditorTable->setItem(row, groupColumns + 5,
                                 cell(QString::number(++perCondition[s.conditionCode])));
      timingEditorTable->setRowHeight(row, 17);
      ++row;
    }
  }
  // Measured after the cells are in place, because the widths depend on their contents.
  fitColumnsToHeaders(timingEditorTable);
}

// Another source means other entries, so the connection, the selectors and the table are all
// renewed.
void QVornaTimingEditorDialog::OnSource(QString) {
  if (!filling)
    openDatabaseAndFill();
}

// The subject, like the session and the tag, only filters the entries already collected; the
// database and the timing files are not read again.
void QVornaTimingEditorDialog::OnSubject(QString) {
  if (!filling)
    fillSegmentsTable();
}

void QVornaTimingEditorDialog::OnSession(QString) {
  if (!filling)
    fillSegmentsTable();
}

// Choosing "all" here also adds the Tag column, which moves the fixed columns one place to the
// right.
void QVornaTimingEditorDialog::OnTag(QString) {
  if (!filling)
    fillSegmentsTable();
}

} // namespace QVornaDialogs
