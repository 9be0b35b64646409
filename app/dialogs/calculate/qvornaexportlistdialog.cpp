// The export list dialog: its form, the shared dialog font and the remembered geometry.
#include "dialogs/calculate/qvornaexportlistdialog.h"

#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaExportListDialog::QVornaExportListDialog(QWidget* parent) : QDialog(nullptr, {}) {
  // Only the calculate dialog's destructor ends it; a Qt parent would make it a child window.
  Q_UNUSED(parent);
  setupUi(this);
  applyDialogFont(this, children());
}

QVornaExportListDialog::~QVornaExportListDialog() = default;

int QVornaExportListDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaExportListDialog::accept() { QDialog::accept(); }

void QVornaExportListDialog::reject() { QDialog::reject(); }

} // namespace QVornaDialogs
