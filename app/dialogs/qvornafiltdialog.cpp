// The preprocessing filter (stand-in).
#include "dialogs/qvornafiltdialog.h"

namespace QVornaDialogs {

QVornaFiltDialog::QVornaFiltDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaFiltDialog"));
  setWindowTitle(tr("Filter"));
}

} // namespace QVornaDialogs
