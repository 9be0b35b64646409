// Decomposition (ICA/PCA) parameters (stand-in).
#include "dialogs/qvornadecompositiondialog.h"

namespace QVornaDialogs {

QVornaDecompositionDialog::QVornaDecompositionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaDecompositionDialog"));
  setWindowTitle(tr("Decomposition"));
}

} // namespace QVornaDialogs
