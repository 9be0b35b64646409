#pragma once
// Tells the user that the installed resource folders were not found: which folders are missing
// and the folder where they were looked for. OK only; it changes nothing.

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace QVornaDialogs {

class QVornaInstallationErrorDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaInstallationErrorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // The folder that was searched for the installed resource folders (the program's folder
  // unless set otherwise); the text names it.
  void setCheckedFolder(const QString& folder);
  QString checkedFolder() const;

  QLabel* label_5 = nullptr;             // the warning pictogram
  QLabel* label = nullptr;               // the headline
  QLabel* label_2 = nullptr;             // what is missing
  QLabel* missingFoldersLabel = nullptr; // the resource folders' names
  QLabel* checkedFolderLabel = nullptr;  // the folder that was searched (selectable)
  QLabel* adviceLabel = nullptr;         // what the user can do
  QPushButton* okButton = nullptr;

private:
  QString checked;
};

} // namespace QVornaDialogs
