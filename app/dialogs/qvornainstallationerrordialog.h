#pragma once
// Tells the user that the installed resource folders were not found and where they must be; it
// also names the folders and the folder that was searched. OK only; it changes nothing.

#include "ui_qvornainstallationerrordialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaInstallationErrorDialog : public QDialog, public Ui::QVornaInstallationErrorDialog {
  Q_OBJECT
public:
  explicit QVornaInstallationErrorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // The folder that was searched for the installed resource folders (the program's folder
  // unless set otherwise); the text names it.
  void setCheckedFolder(const QString& folder);
  QString checkedFolder() const;

private:
  QString checked;
};

} // namespace QVornaDialogs
