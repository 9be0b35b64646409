#pragma once
// Deletes stored results: rows of a results table for chosen subjects of one session, the marker
// rows of one tag, or one tag with its segments from the timing files of the batch. It lists
// every subject (or timing file) with whether data was found; the user checks rows and deletes
// after a confirmation. It holds its own connection to the results database, under a name of
// its own so that an analysis running meanwhile keeps its connection.

#include "analysis/resultsconnection.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornadeletedatadialog.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaDeleteDataDialog : public QDialog, public Ui::QVornaDeleteDataDialog {
  Q_OBJECT
public:
  explicit QVornaDeleteDataDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaDeleteDataDialog() override;

  // The main window (data format), the document (study definition) and the batch manager (the
  // batch's files), handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // What its inner widget that reaches the main window is handed.
  QVornaMainWindow::ComponentLinks innerWidgetLinks;

  // The two channel entries that stand for timing segments rather than a results table.
  static QString timingFilesChannel() { return QStringLiteral("timing (files in batch)"); }
  static QString timingDatabaseChannel() { return QStringLiteral("timing (database)"); }
  static QString connectionName() { return QStringLiteral("VORNAdbConnectionDeleteData"); }

  // The extension of recordings of a data format (QVorna::DataFormat); empty for formats
  // whose files have none to cut (DRIMS, g.tec HDF5, none).
  static QString dataFormatExtension(int format);
  // The timing file of batch path `path` for recordings ending in `extension`; empty when the
  // path has none.
  static QString batchTimingFile(const QString& path, const QString& extension);
  // Deletes the list `tag` from the timing file `path` of the recording `recording` (read by
  // `format`, or by its name's): the file's other lines stay byte for byte. A file that cannot
  // be read now is not written. Empty on success, else the file and why it was left unchanged.
  static QString deleteTimingList(const QString& path, const QString& recording, int format,
                                  const QString& tag);

  // Fills and shows without blocking; true when shown. A database that cannot be opened has
  // been reported and the dialog, which would be empty, is not shown.
  bool showWithSavedGeometry();
  // Opens the connection and fills the channel, session and tag lists and the table; false
  // when the connection could not be opened (reported).
  bool fillFromDatabase();
  // Refills the table for the chosen channel, session and tag.
  void updateLists();
  // The tag controls are enabled for the two timing channels only.
  void updateTagControls();
  // The connection report box with `message`.
  void showConnectionError(const QString& message);

  int exec() override;
  void accept() override;
  void reject() override;

  // The connection while one is held.
  const QVornaDataProcessing::HeldResultsConnection& connection() const { return database; }

protected:
  void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
  void OnChannel(QString chan);
  void OnSession(QString sess);
  void OnTag(QString tag);
  void OnSelectAll();
  void OnDeselectAll();
  void OnDelete();

private:
  struct BatchTiming {
    QString path;         // the timing file
    QString recording;    // the batch entry it belongs to
    QStringList tags;     // its condition names, in the set's order
    bool readable = true; // false: the file could not be read
  };
  // Reads the timing files of the batch once: their tags for the lists and the table. Gives the
  // refusal of each file that is refused (naming its line), whose tags are not listed.
  QStringList readBatchTimingFiles();
  void fillDatabaseRows(const QString& table, const QString& session, const QString& tag);
  void deleteFromTimingFiles(const QString& tag);
  void deleteFromDatabase(const QString& table, const QString& session, const QString& tag);
  // Logs `what` with `sql` and the error, and shows the error in the report box.
  void reportStatementError(const char* what, const QString& sql, const QString& error);
  void appendRow(const QString& text, bool found, const QString& path = QString());
  // What a row's check stands for: its timing file, or its subject number.
  QString rowKey(int row) const;
  // Keeps the user's check of a row for the next refill.
  void OnTableItemChanged(QTableWidgetItem* item);
  int dataFormat() const;

  // Deleting changes only what is stored: a study without a results file gets none made here.
  QVornaDataProcessing::HeldResultsConnection database{
      connectionName(), 0, QVornaDataProcessing::HeldResultsConnection::Use::ChangeExisting};
  bool updating = false;
  bool shownNonModally = false;
  // The user's checks by row key, kept over refills (channel, session and tag changes, and the
  // refill after a deletion) so that a refill never checks again what the user unchecked. Rows
  // with data the user has not touched come checked; a new showing forgets them all.
  QHash<QString, Qt::CheckState> userChecks;
  bool fillingTable = false;
  QList<BatchTiming> batchTimings;
};

} // namespace QVornaDialogs
