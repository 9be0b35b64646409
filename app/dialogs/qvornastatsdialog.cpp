// The statistics result dialog's stand-in: keeps the design and counts result loads.
#include "dialogs/qvornastatsdialog.h"

namespace QVornaDialogs {

QVornaStatsDialog::QVornaStatsDialog(QWidget* parent) : QDialog(parent) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaStatsDialog"));
}

void QVornaStatsDialog::setDesign(const FactorialDesign& newDesign) { design = newDesign; }

void QVornaStatsDialog::loadResults() { ++resultsLoaded; }

} // namespace QVornaDialogs
