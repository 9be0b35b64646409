#include "dialogs/ocularalgorithmchoice.h"

#include "analysis/ocularsensors.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

namespace QVornaDialogs {

void offerRegressionOnly(QComboBox& algorithms, QWidget& label) {
  // Only the regression reaches the correction: a greyed ICA entry with its reason keeps anyone
  // from taking a regression run for an ICA one.
  const QString why = QVornaOcular::regressionOnlyReason();
  if (auto* model = qobject_cast<QStandardItemModel*>(algorithms.model()))
    for (int i = 1; i < model->rowCount(); ++i) {
      model->item(i)->setEnabled(false);
      model->item(i)->setToolTip(why);
    }
  algorithms.setToolTip(why);
  label.setToolTip(why);
}

int shownOcularAlgorithm(int) { return 0; }

QString computedCoefficientsReason() {
  return QCoreApplication::translate(
      "QVornaOcular", "This version reads no coefficients from a database: the correction "
                      "computes them from all trials or from the averaged calibration trials of "
                      "the current data file. Choose one of those.");
}

void offerComputedCoefficientsOnly(QAbstractButton& fromDatabase) {
  fromDatabase.setEnabled(false);
  fromDatabase.setToolTip(computedCoefficientsReason());
}

} // namespace QVornaDialogs
