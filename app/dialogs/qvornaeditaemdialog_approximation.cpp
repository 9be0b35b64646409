// The artefact editing dialog's approximation error: "calc Approx." and the trial threshold.
#include "dialogs/editaem/aemapproximation.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "shell/logcategory.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QSignalBlocker>
#include <QtGui/QCursor>
#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

// Only the tab's widgets change here. The stored errors, weights and trial states stay as they
// are, so switching "calc Approx." off keeps the last run's numbers; forgetApproximation is what
// drops them.
void QVornaEditAEMDialog::showNoApproximation() {
  ApproxErrorTabLabel->setData(arma::Col<double>(), 0.0, 1.0, 0.5, 0.6, trialCount);
  ApproxErrorTabLabel->setThreshold(0.0);
  currentThresholdText->setText(QStringLiteral("  "));
  ApproxErrorTab->update();
}

void QVornaEditAEMDialog::forgetApproximation() {
  approximationErrors.reset();
  sortedApproximationErrors.reset();
  weightMatrix.reset();
  editCodeMatrix.reset();
  trialStatus.clear();
  displayTrialStatus.clear();
  approximationSliderScale = 1.0;
  {
    // With its signals blocked, the slider cannot start a judgement of trials while the lists
    // above are empty.
    const QSignalBlocker blocker(approxErrorThresholdSlider);
    approxErrorThresholdSlider->setValue(approxErrorThresholdSlider->minimum());
  }
  showNoApproximation();
}

// Runs in two stages: the thresholded criteria become a weight and a code per channel and trial,
// then the weights and the spline matrix give one error per trial. The returned text is empty on
// every path.
QString QVornaEditAEMDialog::calcApproximationError() {
  if (!calcApproxButton->isChecked()) {
    showNoApproximation();
    updateCriterionPixmaps(false);
    updateBadChannels(false);
    // The maps lost their rejected columns: the trial counters follow them.
    updateBadTrials(false);
    return QString();
  }
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    // Kept before updateBadTrials runs below, so this stage holds the map as it stood before this
    // run judged the trials.
    parts.images->badChannelPixmap = parts.map->pixmap();
  }
  setCursor(Qt::WaitCursor);
  calcApproxProgressBar->setRange(0, trialCount);
  calcApproxProgressBar->show();

  EditAem::EditRequest request;
  // The request only points to the matrix, which must stay unchanged until buildEditMatrices
  // returns.
  request.parameterMatrix = &parameterMatrix;
  request.channelCount = channelCount;
  request.trialCount = trialCount;
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    EditAem::CriterionEdit& edit = request.criteria[static_cast<std::size_t>(c)];
    edit.checked = parts.check->isChecked();
    // Read from the label, not the slider, whose whole-number position loses digits: at a scale of
    // 100, a threshold of 2.345 sits at position 234, which would give back 2.34.
    edit.channelThreshold = parts.pen->threshold();
    edit.channelValues = parts.state->channelValues;
    edit.trialThresholds = parts.state->trialThresholds;
    edit.unscored = parts.state->unscored;
  }
  request.useGlobalElectrodeStatus = globalElectrodeStatusCheck->isChecked();
  request.globalElectrodeStatus = globalElectrodeStatus;
  EditAem::EditMatrices edits = EditAem::buildEditMatrices(request);
  // Leaving before the moves below keeps the previous weights and codes. Each early exit has to
  // hide the bar and restore the cursor itself.
  if (!edits.error.isEmpty()) {
    calcApproxProgressBar->hide();
    setCursor(Qt::ArrowCursor);
    return QString();
  }
  // Stored before the errors are computed: if that step fails, the new weights stand beside the
  // previous errors.
  weightMatrix = std::move(edits.weights);
  editCodeMatrix = std::move(edits.codes);

  const EditAem::ApproximationResult result = EditAem::approximationErrors(
      weightMatrix, splineMatrix, [this](int trial) { calcApproxProgressBar->setValue(trial); });
  calcApproxProgressBar->hide();
  if (!result.error.isEmpty()) {
    // No spline matrix of these channels: the last errors stay and are judged as they are.
    qCDebug(logCategory).noquote() << result.error;
    updateBadChannels(false);
    updateBadTrials(false);
    setCursor(Qt::ArrowCursor);
    return QString();
  }
  approximationErrors = result.errors;
  sortedApproximationErrors = approximationErrors;
  // The curve is drawn in file order: the map columns follow it.
  showTrialsInFileOrder();
  approximationSliderScale = result.sliderScale;
  ApproxErrorTabLabel->setData(approximationErrors, result.rangeLow, result.rangeHigh,
                               result.median, result.threshold, trialCount);
  {
    // Set by the program: no sliderMoved, so threshold and text are set here.
    const QSignalBlocker blocker(approxErrorThresholdSlider);
    // The range goes first because setValue clamps to the range in force.
    approxErrorThresholdSlider->setRange(result.slider.minimum, result.slider.maximum);
    approxErrorThresholdSlider->setSingleStep(result.slider.singleStep);
    approxErrorThresholdSlider->setPageStep(result.slider.pageStep);
    approxErrorThresholdSlider->setValue(result.slider.value);
  }
  ApproxErrorTabLabel->setThreshold(result.proposedThreshold);
  currentThresholdText->setText(EditAem::thresholdText(result.proposedThreshold));
  updateBadChannels(false);
  updateBadTrials(false);
  ApproxErrorTab->update();
  setCursor(Qt::ArrowCursor);
  return QString();
}

void QVornaEditAEMDialog::OnCalcApproxButton() {
  if (busy)
    return;
  // calcApproximationError does not set the flag itself; holding it here makes the slider's slot
  // return at once during the run.
  const BusyScope scope(busy);
  calcApproximationError();
}

void QVornaEditAEMDialog::OnApproxErrorThresholdSlider(int value) {
  if (busy)
    return;
  const BusyScope scope(busy);
  // The scale is a double, so the division keeps fractions: position 1250 at scale 1000 gives
  // 1.25.
  const double threshold = value / approximationSliderScale;
  ApproxErrorTabLabel->setThreshold(threshold);
  currentThresholdText->setText(EditAem::thresholdText(threshold));
  updateBadTrials(false);
}

} // namespace QVornaDialogs
