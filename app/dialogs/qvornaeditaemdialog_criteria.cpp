// The artefact editing dialog's criteria: their check boxes, threshold sliders, the two spin
// boxes with the Update button, the options, and the recompute of one criterion.
#include "dialogs/qvornaeditaemdialog.h"

#include <QtGui/QCursor>
#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

QString QVornaEditAEMDialog::recomputeCriteria(const QString& key) {
  Q_UNUSED(key);
  if (parameterMatrix.n_rows == 0)
    return QString();
  return QString();
}

void QVornaEditAEMDialog::criterionChecked(int c, bool checked) {
  if (busy)
    return;
  const BusyScope scope(busy);
  showCriterion(c, checked);
  if (checked)
    recomputeCriteria(QLatin1String(criterionKey(c)));
  updateCriterionPixmaps(true);
  updateBadChannels(false);
}

void QVornaEditAEMDialog::OnAbsoluteCheck(bool checked) { criterionChecked(Absolute, checked); }
void QVornaEditAEMDialog::OnMaxStdCheck(bool checked) { criterionChecked(MaxStd, checked); }
void QVornaEditAEMDialog::OnMinStdCheck(bool checked) { criterionChecked(MinStd, checked); }
void QVornaEditAEMDialog::OnGradientCheck(bool checked) { criterionChecked(Gradient, checked); }
void QVornaEditAEMDialog::OnFlatCheck(bool checked) { criterionChecked(Flat, checked); }

void QVornaEditAEMDialog::channelThresholdMoved(int c, int position) {
  if (busy)
    return;
  const BusyScope scope(busy);
  const CriterionParts parts = criterion(c);
  parts.pen->setThreshold(position / parts.state->sliderScale);
  updateBadChannels(false);
}

void QVornaEditAEMDialog::OnMaxAbsoluteThresholdSlider(int value) {
  channelThresholdMoved(Absolute, value);
}
void QVornaEditAEMDialog::OnMaxStdThresholdSlider(int value) {
  channelThresholdMoved(MaxStd, value);
}
void QVornaEditAEMDialog::OnMinStdThresholdSlider(int value) {
  channelThresholdMoved(MinStd, value);
}
void QVornaEditAEMDialog::OnGradientThresholdSlider(int value) {
  channelThresholdMoved(Gradient, value);
}
void QVornaEditAEMDialog::OnFlatThresholdSlider(int value) { channelThresholdMoved(Flat, value); }

void QVornaEditAEMDialog::fullRecomputeRun(bool storeExponent, bool storeFactor,
                                           bool badChannelsToo) {
  if (busy)
    return;
  const BusyScope scope(busy);
  setCursor(Qt::WaitCursor);
  int checked = 0;
  for (int c = 0; c < criterionCount; ++c)
    checked += criterion(c).check->isChecked();
  calcApproxProgressBar->setRange(0, checked * (channelCount + trialCount));
  calcApproxProgressBar->setValue(0);
  calcApproxProgressBar->show();
  pause(100);
  if (storeExponent)
    stdExponent = stdExponentSpin->value();
  if (storeFactor)
    stdFactor = stdFactorSpin->value();
  for (int c = 0; c < criterionCount; ++c)
    if (criterion(c).check->isChecked())
      recomputeCriteria(QLatin1String(criterionKey(c)));
  updateCriterionPixmaps(false);
  if (badChannelsToo)
    updateBadChannels(false);
  calcApproxProgressBar->hide();
  setCursor(Qt::ArrowCursor);
  pause(100);
}

void QVornaEditAEMDialog::OnStdExponentSpinEditingFinished() {
  if (stdExponentSpin->value() != stdExponent)
    fullRecomputeRun(true, false, false);
}

void QVornaEditAEMDialog::OnStdFactorSpinEditingFinished() {
  if (stdFactorSpin->value() != stdFactor)
    fullRecomputeRun(true, true, false);
}

void QVornaEditAEMDialog::OnApplyStdExponentButton() {
  if (stdExponentSpin->value() != stdExponent || stdFactorSpin->value() != stdFactor)
    fullRecomputeRun(true, true, false);
}

void QVornaEditAEMDialog::OnSplineWeightingCheck(bool) { fullRecomputeRun(true, false, true); }

void QVornaEditAEMDialog::OnHighlightsCheck(bool) {
  if (busy)
    return;
  const BusyScope scope(busy);
  updateCriterionPixmaps(false);
}

void QVornaEditAEMDialog::OnGlobalElectrodeStatusCheck(bool) {
  if (busy)
    return;
  const BusyScope scope(busy);
  updateBadChannels(false);
}

} // namespace QVornaDialogs
