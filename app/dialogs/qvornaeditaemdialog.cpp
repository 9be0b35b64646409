// Artefact editing dialog stand-in: opening the editing file, showing itself, OK and Cancel.
#include "dialogs/qvornaeditaemdialog.h"

#include "dialogs/dialoggeometry.h"

#include <QtCore/QFile>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDialogs {

QVornaEditAEMDialog::QVornaEditAEMDialog(QWidget* parent) : QDialog(parent) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaEditAEMDialog"));
  setWindowTitle(tr("Artefact editing"));
  setModal(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buttons);
}

QString QVornaEditAEMDialog::startEditing(const QString& path, bool automatic, bool configOnly) {
  Q_UNUSED(configOnly); // the stand-in checks no configuration
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return tr("AEM file could not be opened for reading!");
  editedFile = path;
  if (automatic)
    return QString();
  restoreDialogGeometry(*this, geometryKey());
  show();
  return QString();
}

} // namespace QVornaDialogs
