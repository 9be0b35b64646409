#pragma once
// Gathers recording files dropped from the desktop and registers them as subjects and sessions
// in the results database. The main window creates it once; its list keeps its files from one
// showing to the next until the user clears it.

#include "analysis/resultsconnection.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaimportsessionsdialog.h"

#include <QtWidgets/QDialog>

class QSqlTableModel;

namespace QVornaDialogs {

class QVornaImportSessionsDialog : public QDialog, public Ui::QVornaImportSessionsDialog {
  Q_OBJECT
public:
  explicit QVornaImportSessionsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaImportSessionsDialog() override;

  // The main window (study definition, data format) and the document, handed over once.
  QVornaMainWindow::ComponentLinks links;
  // What its inner widget that reaches the main window is handed.
  QVornaMainWindow::ComponentLinks innerWidgetLinks;

  // Its own connection name: the analysis and calculator threads hold theirs meanwhile.
  static QString connectionName() { return QStringLiteral("VORNAdbConnectionImportSessions"); }
  // The extension text a file name must contain for a data format (QVorna::DataFormat, -1 for
  // none chosen); empty when every name passes.
  static QString extensionOf(int dataFormat);
  // Subject (characters 3 to 5 of the file name) and session (6 and 7); false unless both are
  // decimal numbers.
  static bool fileNumbers(const QString& fileName, int* subject, int* session);

  // Lists the complying paths that are not listed yet; tells the user about the others and
  // then returns false.
  Q_INVOKABLE bool addFiles(const QStringList& paths);
  // The listed paths in list order.
  QStringList listedFiles() const;

  int exec() override;
  // Hides the dialog and registers the listed files; with none listed it does nothing.
  void accept() override;
  void reject() override;

public Q_SLOTS:
  void OnClearButton();

private:
  // Ok is enabled while files are listed.
  void updateOkButton();
  // The registration of the listed files; every outcome ends in a message box.
  void registerFiles();
  bool createMissingTables(QSqlDatabase& db);
  // One entry through the run's models of "subjects" and "sessions".
  bool registerEntry(QSqlTableModel& subjects, QSqlTableModel& sessions, const QString& path,
                     QString* error);
  void critical(const QString& text);

  QVornaDataProcessing::HeldResultsConnection database{connectionName()};
};

} // namespace QVornaDialogs
