// Optimisation parameters of the preprocessing (stand-in).
#include "dialogs/qvornaoptimizationdialog.h"

namespace QVornaDialogs {

QVornaOptimizationDialog::QVornaOptimizationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaOptimizationDialog"));
  setWindowTitle(tr("Optimization"));
}

} // namespace QVornaDialogs
