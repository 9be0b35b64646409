// The artefact editing dialog's criteria: their check boxes, threshold sliders, the two spin
// boxes with the Update button, the options, and the recompute of one criterion.
#include "dialogs/editaem/aemcriteria.h"
#include "dialogs/qvornaeditaemdialog.h"

#include <QtCore/QSignalBlocker>

#include <QtGui/QCursor>
#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

QString QVornaEditAEMDialog::recomputeCriteria(const QString& key) {
  if (parameterMatrix.n_rows == 0)
    return QString();
  const std::optional<EditAem::Criterion> which = EditAem::criterionFromKey(key);
  if (!which)
    return QString();
  const int c = static_cast<int>(*which);
  EditAem::CriterionOptions options;
  options.stdExponent = stdExponentSpin->value();
  options.stdFactor = stdFactorSpin->value();
  options.levelRangeFactor = levelRangeFactor;
  if (splineWeightingCheck->isChecked())
    options.splineWeights = &splineMatrix;
  options.tick = [this] {
    advanceProgress();
    pause(50);
  };
  const EditAem::CriterionResult result =
      EditAem::computeCriterion(*which, parameterMatrix, channelCount, options);
  if (!result.error.isEmpty())
    return result.error;
  EditAem::debugCriterion(result);

  const CriterionParts parts = criterion(c);
  CriterionState& state = *parts.state;
  state.trialThresholds = result.trialThresholds;
  state.channelValues = result.channelValues;
  state.levelThresholds = result.levelThresholds;
  state.unscored = result.unscored;
  state.displayValues.set_size(result.channelValues.n_elem);
  for (arma::uword row = 0; row < state.displayValues.n_elem; ++row)
    state.displayValues(row) = row < channelOrder.size()
                                   ? result.channelValues(arma::uword(channelOrder[row]))
                                   : result.channelValues(row);
  state.sliderScale = result.sliderScale;
  parts.pen->setData(state.displayValues, result.minPen, result.maxPen, result.median,
                     result.threshold, channelCount, channelOrder);
  {
    // Set by the program: the slider's slot must not take it for a user's move.
    const QSignalBlocker blocker(parts.slider);
    parts.slider->setRange(result.slider.minimum, result.slider.maximum);
    parts.slider->setSingleStep(result.slider.singleStep);
    parts.slider->setPageStep(result.slider.pageStep);
    parts.slider->setValue(result.slider.value);
  }
  parts.tabs->update();
  advanceProgress();
  pause(50);
  update();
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
  const double threshold = position / parts.state->sliderScale;
  parts.pen->setThreshold(threshold);
  // The cells follow the new threshold as the decisions will: a channel no longer above it is
  // judged by its level again, one newly above it in every trial.
  CriterionState& state = *parts.state;
  if (state.levelThresholds.n_elem == state.channelValues.n_elem &&
      state.levelThresholds.n_elem == static_cast<arma::uword>(channelCount)) {
    state.trialThresholds =
        EditAem::trialThresholdsAt(state.levelThresholds, state.channelValues, threshold);
    updateCriterionPixmap(c, true, {});
  }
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

void QVornaEditAEMDialog::showCriterionProgress() {
  // One step per channel and per trial of every checked criterion.
  int checked = 0;
  for (int c = 0; c < criterionCount; ++c)
    checked += criterion(c).check->isChecked();
  calcApproxProgressBar->setRange(0, checked * (channelCount + trialCount));
  calcApproxProgressBar->setValue(0);
  calcApproxProgressBar->show();
}

void QVornaEditAEMDialog::fullRecomputeRun(bool storeExponent, bool storeFactor) {
  if (busy)
    return;
  const BusyScope scope(busy);
  setCursor(Qt::WaitCursor);
  showCriterionProgress();
  pause(100);
  if (storeExponent)
    stdExponent = stdExponentSpin->value();
  if (storeFactor)
    stdFactor = stdFactorSpin->value();
  for (int c = 0; c < criterionCount; ++c)
    if (criterion(c).check->isChecked())
      recomputeCriteria(QLatin1String(criterionKey(c)));
  updateCriterionPixmaps(false);
  // The recompute moved every channel threshold: the bad rows and their count follow it.
  updateBadChannels(false);
  calcApproxProgressBar->hide();
  setCursor(Qt::ArrowCursor);
  pause(100);
}

void QVornaEditAEMDialog::OnStdExponentSpinEditingFinished() {
  if (stdExponentSpin->value() != stdExponent)
    fullRecomputeRun(true, false);
}

void QVornaEditAEMDialog::OnStdFactorSpinEditingFinished() {
  if (stdFactorSpin->value() != stdFactor)
    fullRecomputeRun(true, true);
}

void QVornaEditAEMDialog::OnApplyStdExponentButton() {
  if (stdExponentSpin->value() != stdExponent || stdFactorSpin->value() != stdFactor)
    fullRecomputeRun(true, true);
}

void QVornaEditAEMDialog::OnSplineWeightingCheck(bool) { fullRecomputeRun(true, false); }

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
  // The maps now show the rows alone: while the approximation is on, its rejected columns are
  // drawn again, as the trial counters count them.
  if (calcApproxButton->isChecked())
    updateBadTrials(false);
}

} // namespace QVornaDialogs
