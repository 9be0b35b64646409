#pragma once
// Asks where a new study folder goes and its short name. It does not check the name: the main
// window does, before it creates anything.

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace QVornaDialogs {

class QVornaCreateStudyFolderDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaCreateStudyFolderDialog(QWidget* parent = nullptr);

  QLineEdit* rootPathEdit = nullptr; // the folder the study folder is created in
  QToolButton* browseCreateLocationButton = nullptr;
  QLineEdit* nameEdit = nullptr; // at most three characters
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

private:
  void browseLocation();
};

} // namespace QVornaDialogs
