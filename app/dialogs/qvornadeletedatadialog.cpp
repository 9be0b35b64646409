// Deletes data from the results database (stand-in).
#include "dialogs/qvornadeletedatadialog.h"
#include "shell/applicationsettings.h"

#include <QtCore/QSettings>

namespace QVornaDialogs {

QVornaDeleteDataDialog::QVornaDeleteDataDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaDeleteDataDialog"));
  setWindowTitle(tr("Delete data"));
}

bool QVornaDeleteDataDialog::showWithSavedGeometry() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  restoreGeometry(store.value(QStringLiteral("DeleteDataDialog")).toByteArray());
  show();
  return true;
}

} // namespace QVornaDialogs
