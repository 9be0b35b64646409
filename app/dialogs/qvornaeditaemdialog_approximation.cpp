// The artefact editing dialog's approximation error: "calc Approx." and the trial threshold.
#include "dialogs/qvornaeditaemdialog.h"

namespace QVornaDialogs {

QString QVornaEditAEMDialog::calcApproximationError() { return QString(); }

void QVornaEditAEMDialog::OnCalcApproxButton() {
  if (busy)
    return;
  const BusyScope scope(busy);
  if (calcApproxButton->isChecked()) {
    calcApproximationError();
    updateBadChannels(false);
    updateBadTrials(false);
  } else {
    updateCriterionPixmaps(false);
    updateBadChannels(false);
  }
}

void QVornaEditAEMDialog::OnApproxErrorThresholdSlider(int value) {
  if (busy)
    return;
  const BusyScope scope(busy);
  ApproxErrorTabLabel->setThreshold(value / approximationSliderScale);
  updateBadTrials(false);
}

} // namespace QVornaDialogs
