#pragma once
// Asks for the folder in which a new study folder is created and for its short name. Ok takes
// only a name that is one folder of its own inside the chosen one.

#include "ui_qvornacreatestudyfolderdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaCreateStudyFolderDialog : public QDialog, public Ui::QVornaCreateStudyFolderDialog {
  Q_OBJECT
public:
  explicit QVornaCreateStudyFolderDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Whether `name` names a folder inside the chosen one: not empty or blank, not "." or "..",
  // without a path separator.
  static bool isFolderName(const QString& name);

public Q_SLOTS:
  void OnBrowseCreateLocation();
  // Accepts a valid name; refuses any other with a message and stays open.
  void OnOK();
  void OnCancel();
};

} // namespace QVornaDialogs
