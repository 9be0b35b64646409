// Edits timing files (stand-in).
#include "dialogs/qvornatimingeditordialog.h"
#include "shell/applicationsettings.h"

#include <QtCore/QSettings>

namespace QVornaDialogs {

QVornaTimingEditorDialog::QVornaTimingEditorDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaTimingEditorDialog"));
  setWindowTitle(tr("Timing editor"));
}

bool QVornaTimingEditorDialog::showWithSavedGeometry() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  restoreGeometry(store.value(QStringLiteral("TimingEditorDialog")).toByteArray());
  show();
  return true;
}

} // namespace QVornaDialogs
