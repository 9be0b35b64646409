// The import-sessions dialog: its form, the file list's checks and its geometry.
#include "dialogs/qvornaimportsessionsdialog.h"

#include "dialogs/dialoggeometry.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/filenaming.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QListWidgetItem>

namespace QVornaDialogs {

namespace {

const QString importSessionsGeometryKey = QStringLiteral("ImportSessionsGeometry");

} // namespace

QVornaImportSessionsDialog::QVornaImportSessionsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  connect(clearButton, &QPushButton::clicked, this, &QVornaImportSessionsDialog::OnClearButton);
  // Return stays Ok's, disabled or not: a focused Clear or Cancel taking it over as the default
  // button (as buttons do when Ok cannot take the focus) would empty the list or close.
  clearButton->setAutoDefault(false);
  cancelButton->setAutoDefault(false);
  // Ok registers the listed files: with none listed there is nothing to confirm.
  QAbstractItemModel* files = importSessionsList->model();
  connect(files, &QAbstractItemModel::rowsInserted, this,
          &QVornaImportSessionsDialog::updateOkButton);
  connect(files, &QAbstractItemModel::rowsRemoved, this,
          &QVornaImportSessionsDialog::updateOkButton);
  connect(files, &QAbstractItemModel::modelReset, this,
          &QVornaImportSessionsDialog::updateOkButton);
  updateOkButton();
}

void QVornaImportSessionsDialog::updateOkButton() {
  const bool listed = importSessionsList->count() > 0;
  okButton->setEnabled(listed);
  okButton->setToolTip(listed ? QString() : tr("Drop the recordings to import on the list first."));
}

QVornaImportSessionsDialog::~QVornaImportSessionsDialog() = default;

QString QVornaImportSessionsDialog::extensionOf(int dataFormat) {
  switch (dataFormat) {
  case QVorna::EGI:
    return QStringLiteral(".raw");
  case QVorna::VIV:
    return QStringLiteral(".viv");
  case QVorna::BDF:
    return QStringLiteral(".bdf");
  case QVorna::CNT:
    return QStringLiteral(".cnt");
  case QVorna::DRIMS:
    return QStringLiteral(".at");
  case QVorna::TXT:
    return QStringLiteral(".txt");
  case QVorna::VPD:
    return QStringLiteral(".vpd");
  default:
    // ACQ, g.tec HDF5 and no format chosen test only the name's numbers.
    return {};
  }
}

bool QVornaImportSessionsDialog::fileNumbers(const QString& fileName, int* subject, int* session) {
  return QVornaNaming::namingNumbers(fileName, subject, session);
}

QStringList QVornaImportSessionsDialog::listedFiles() const {
  QStringList out;
  for (int i = 0; i < importSessionsList->count(); ++i)
    out << importSessionsList->item(i)->text();
  return out;
}

bool QVornaImportSessionsDialog::addFiles(const QStringList& paths) {
  const QString extension =
      extensionOf(links.mainWindow ? links.mainWindow->currentDataFormat() : -1);
  const QStringList listed = listedFiles();
  QStringList rejected;
  for (const QString& path : paths) {
    if (listed.contains(path))
      continue;
    QString folder;
    QString rest = path;
    const QString name = splitFilePath(folder, rest);
    int subject = 0;
    int session = 0;
    if (fileNumbers(name, &subject, &session) && name.toLower().contains(extension))
      importSessionsList->addItem(path);
    else
      rejected << path;
  }
  if (rejected.isEmpty())
    return true;
  QString details = tr("File names seem not to comply with the VORNA file naming convention (see "
                       "the help files for details) or files have an unknown format. The files "
                       "with errors are:\n\n");
  for (const QString& path : rejected)
    details += path + QLatin1Char('\n');
  QVornaUi::askWithButtons(
      this, QMessageBox::Information, tr("VORNA (Qt version)"),
      tr("Some or all of the files could not be added!"), details,
      QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")}},
      QMessageBox::Ok);
  return false;
}

void QVornaImportSessionsDialog::OnClearButton() { importSessionsList->clear(); }

int QVornaImportSessionsDialog::exec() {
  return execWithStoredGeometry(*this, importSessionsGeometryKey);
}

void QVornaImportSessionsDialog::accept() {
  // Nothing listed, nothing to register (Ok is disabled then): the dialog stays for the files.
  if (importSessionsList->count() == 0)
    return;
  QDialog::accept();
  registerFiles();
}

void QVornaImportSessionsDialog::reject() { QDialog::reject(); }

} // namespace QVornaDialogs
