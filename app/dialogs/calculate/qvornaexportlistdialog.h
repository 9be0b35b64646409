#pragma once
// The small modal window in which the user picks, for one results-database modality, the source
// channel and the derived signals a value export takes. The calculate dialog keeps one for its
// whole life and refills it before every showing; it opens at the size and place it was last
// closed at on this machine.

#include "mainwindow/componentlinks.h"
#include "shell/names.h"
#include "ui_qvornaexportlistdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaCalculateDialog;

class QVornaExportListDialog : public QDialog, public Ui::QVornaExportListDialog {
  Q_OBJECT
public:
  // `parent` is the calculate dialog, which deletes it; the dialog is nevertheless a window of
  // its own without a Qt parent, so it can open over the calculate dialog wherever that is.
  explicit QVornaExportListDialog(QWidget* parent);
  ~QVornaExportListDialog() override;

  static QString geometryKey() { return QStringLiteral("ExportListDialogGeometry"); }

  // Modal, at the remembered geometry; stores the geometry however it ends. 1 accepted, 0 not.
  int exec() override;
  void accept() override;
  void reject() override;

  QVornaMainWindow::QVornaMain* mainWindow = nullptr; // not owned; set by the main window
  QVornaMainWindow::QVornaDoc* document = nullptr;    // not owned; set by the main window

  // Fills the list with the modality's values and the combo with its source channels, shows
  // the dialog and stores in the study definition the choice OK applied or, closed any other
  // way, the one it opened with; a modality without a value list is refused in a box.
  void fillExportList(QVorna::Analysis modality);

private:
  // The owner, whose connection and session lists the channel read uses.
  QVornaCalculateDialog* calculateDialog = nullptr;
};

} // namespace QVornaDialogs
