// The dialogs' remembered window geometry.
#include "dialogs/dialoggeometry.h"

#include "shell/applicationsettings.h"

#include <QtCore/QSettings>
#include <QtWidgets/QDialog>

namespace QVornaDialogs {

QString dialogGeometryOrganisation() { return QStringLiteral("VORNA"); }

namespace {
QSettings geometryStore() {
  return QSettings(dialogGeometryOrganisation(), QString::fromLatin1(kSettingsApplication));
}
} // namespace

void restoreDialogGeometry(QWidget& dialog, const QString& key) {
  const QByteArray geometry = geometryStore().value(key).toByteArray();
  if (!geometry.isEmpty())
    dialog.restoreGeometry(geometry);
}

void saveDialogGeometry(const QWidget& dialog, const QString& key) {
  QSettings store = geometryStore();
  store.setValue(key, dialog.saveGeometry());
  store.sync();
}

int execWithStoredGeometry(QDialog& dialog, const QString& key) {
  restoreDialogGeometry(dialog, key);
  const int result = dialog.QDialog::exec();
  saveDialogGeometry(dialog, key);
  return result;
}

} // namespace QVornaDialogs
