// The installation-error dialog.
#include "dialogs/qvornainstallationerrordialog.h"

#include "shell/dialogfont.h"
#include "shell/resourcefolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace QVornaDialogs {

QVornaInstallationErrorDialog::QVornaInstallationErrorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  okButton->setDefault(true);
  setCheckedFolder(QCoreApplication::applicationDirPath());
}

void QVornaInstallationErrorDialog::setCheckedFolder(const QString& folder) {
  checked = folder;
  // The form's size holds the fixed texts; a long folder widens the window instead of being cut.
  checkedFolderLabel->setText(
      tr("Not found: %1\nLooked for them in:  %2")
          .arg(resourceFolderNames().join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)));
  adjustSize();
}

QString QVornaInstallationErrorDialog::checkedFolder() const { return checked; }

} // namespace QVornaDialogs
