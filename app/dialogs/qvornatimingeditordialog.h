#pragma once
// Shows the timing segments registered for a subject, session and tag: from the marker table of
// the results database or from the timing files of the batch's recordings. Every segment of the
// chosen source is read when the source is read; a choice of subject, session or tag only
// rebuilds the table. A batch file's segments are held to the length its recording's header
// gives (the study's data format reads it), as a run holds them: one that starts past the end
// refuses the file, one that runs past it ends there; both are named, and so is a file whose
// recording's header cannot be read. It holds its own connection to the results database, which
// only reads: a study whose SQLite results file does not exist is refused, and no file is made.

#include "analysis/resultsconnection.h"
#include "data/namedinterval.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornatimingeditordialog.h"

#include <QtWidgets/QDialog>

#include <vector>

namespace QVornaDialogs {

class QVornaTimingEditorDialog : public QDialog, public Ui::QVornaTimingEditorDialog {
  Q_OBJECT
public:
  explicit QVornaTimingEditorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaTimingEditorDialog() override;

  // The main window, the document (study definition) and the batch manager (the batch's
  // files), handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // What its inner widget that reaches the main window is handed.
  QVornaMainWindow::ComponentLinks innerWidgetLinks;

  static QString connectionName() { return QStringLiteral("VORNAdbConnectionTimingEditor"); }
  // The timing file of a batch path: paths ending in ".t" or ".t" and one more character are
  // their own, others get ".t" in place of their last extension (or appended).
  static QString timingFileOf(const QString& path);
  // Subject and session number of a timing file name: characters 4 to 6 and 7 to 8, 0 when
  // missing or no number.
  static void fileNumbers(const QString& fileName, int* subject, int* session);

  // Opens the window when the connection and its checks succeed; false otherwise (reported).
  bool showWithSavedGeometry();
  // Reconnects, reads the chosen source, refills the selectors and the table.
  bool openDatabaseAndFill();
  // Replaces the entries by those of the source that sourceCombo shows.
  void collectTimingEntries();
  // The segments of one entry of the marker table (subject and session as decimal texts).
  std::vector<vornaData::vornaNamedIntervalF>
  readMarkerSegments(const QString& subject, const QString& session, const QString& tag);
  // Rebuilds the table from the entries and the selectors.
  void fillSegmentsTable();
  // The connection report box with `message`.
  void showConnectionError(const QString& message);

  int exec() override;
  void accept() override;
  void reject() override;

  const QVornaDataProcessing::HeldResultsConnection& connection() const { return database; }

  // One timing entry per subject, session and tag, in the order the source gave them.
  QList<std::vector<vornaData::vornaNamedIntervalF>> entrySegments;
  QStringList entrySubjects;
  QStringList entrySessions;
  QStringList entryTags;

public Q_SLOTS:
  void OnSource(QString chan);
  void OnSubject(QString chan);
  void OnSession(QString sess);
  void OnTag(QString tag);

private:
  void collectDatabaseEntries();
  void collectBatchEntries();

  QVornaDataProcessing::HeldResultsConnection database{
      connectionName(), 0, QVornaDataProcessing::HeldResultsConnection::Use::LookOnly};
  bool filling = false;
  bool shownNonModally = false;
};

} // namespace QVornaDialogs
