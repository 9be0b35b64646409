#pragma once
// The artefact editing dialog. For now a stand-in with what the analysis tasks drive: it opens
// the editing file, shows itself without being modal for interactive editing, and ends with its
// OK (accepted) or Cancel (rejected) button. The editing itself comes with its own area.

#include "mainwindow/componentlinks.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaEditAEMDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaEditAEMDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // The store and key of the dialog's geometry (the dialogs' store, not the application's).
  static QString geometryOrganisation() { return QStringLiteral("VORNA"); }
  static QString geometryKey() { return QStringLiteral("EditAEMDialogGeometry"); }

  // Starts editing the editing file `path`: interactive (automatic false) shows the dialog with
  // its stored geometry; automatic works without showing it; configOnly only looks at the file.
  // Returns an error text, empty on success.
  QString startEditing(const QString& path, bool automatic, bool configOnly);

  QString editedFile; // of the last start that succeeded
};

} // namespace QVornaDialogs
