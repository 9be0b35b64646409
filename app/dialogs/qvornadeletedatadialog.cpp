// Deletes data from the results database (stand-in).
#include "dialogs/qvornadeletedatadialog.h"

namespace QVornaDialogs {

QVornaDeleteDataDialog::QVornaDeleteDataDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaDeleteDataDialog"));
  setWindowTitle(tr("Delete data"));
}

} // namespace QVornaDialogs
