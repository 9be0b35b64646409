// The create-study-folder dialog.
#include "dialogs/qvornacreatestudyfolderdialog.h"

#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

namespace QVornaDialogs {

QVornaCreateStudyFolderDialog::QVornaCreateStudyFolderDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // The form's size is what it needs under its own fonts; other fonts may need more.
  growToLayout(*this);
  connect(browseCreateLocationButton, &QPushButton::clicked, this,
          &QVornaCreateStudyFolderDialog::OnBrowseCreateLocation);
  connect(okButton, &QPushButton::clicked, this, &QVornaCreateStudyFolderDialog::OnOK);
  connect(cancelButton, &QPushButton::clicked, this, &QVornaCreateStudyFolderDialog::OnCancel);
}

bool QVornaCreateStudyFolderDialog::isFolderName(const QString& name) {
  return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void QVornaCreateStudyFolderDialog::OnBrowseCreateLocation() {
  const QString folder = QVornaUi::chooseDirectory(
      this, tr("Select the location for new study folder:"), rootPathEdit->text());
  if (!folder.isEmpty())
    rootPathEdit->setText(folder);
}

void QVornaCreateStudyFolderDialog::OnOK() {
  const QString name = nameEdit->text();
  // An empty name, "." or ".." would put the new definition into the chosen folder or above it,
  // over the definition of the study there.
  if (!isFolderName(name)) {
    // Settings > New study opens this dialog.
    QVornaUi::showMessage(this, QMessageBox::Warning, tr("New study"),
                          tr("\"%1\" cannot name a study folder: give one to three characters "
                             "without a path separator.")
                              .arg(name));
    nameEdit->setFocus();
    return;
  }
  accept();
}

void QVornaCreateStudyFolderDialog::OnCancel() { reject(); }

} // namespace QVornaDialogs
