// The artefact editing dialog's criterion maps and bad lists: the parameter maps, then the bad
// channels' rows, then the bad trials' columns, each stage drawn on the image of the one before.
#include "dialogs/editaem/aemcriteria.h"
#include "dialogs/editaem/aemimages.h"
#include "dialogs/qvornaeditaemdialog.h"

#include <QtWidgets/QProgressBar>

namespace QVornaDialogs {

namespace {

// Puts an image on a map label: stretched to the label, at most 900 pixels wide.
void showMap(QLabel* label, const QPixmap& pixmap) {
  label->setPixmap(pixmap);
  label->setScaledContents(true);
  label->setMaximumWidth(900);
}

} // namespace

std::vector<bool> QVornaEditAEMDialog::channelsBadOverall(int c) {
  const CriterionParts parts = criterion(c);
  return EditAem::channelsBadOverall(static_cast<EditAem::Criterion>(c), parts.state->channelValues,
                                     parts.state->unscored, parts.pen->threshold());
}

void QVornaEditAEMDialog::updateCriterionPixmap(int c, bool toPixmap,
                                                const std::function<void()>& beforeColumn) {
  const CriterionParts parts = criterion(c);
  const std::vector<bool> bad = channelsBadOverall(c);
  EditAem::ParameterMapInput input;
  input.parameterMatrix = &parameterMatrix;
  input.block = criterionBlock(c);
  input.channelCount = channelCount;
  input.trialThresholds = &parts.state->trialThresholds;
  input.channelOrder = &channelOrder;
  input.trialOrder = &trialOrder;
  input.lowerBound = c == MinStd;
  // Drawn by the test the decisions apply: a flat channel-in-trial threshold decides nothing.
  input.zeroBound = c == Flat;
  // Before a first recompute there are no channel values to judge by.
  input.badChannels = bad.size() == static_cast<std::size_t>(channelCount) ? &bad : nullptr;
  input.highlight = highlightsCheck->isChecked();
  input.color = parts.images->color;
  const QImage image = EditAem::parameterMap(input, beforeColumn);
  // A criterion whose sizes do not fit the file (never computed for it) keeps its old map.
  if (!image.isNull() || (channelCount == 0 || trialCount == 0)) {
    parts.images->parameterPixmap = QPixmap::fromImage(image);
    if (!toPixmap)
      showMap(parts.map, parts.images->parameterPixmap);
  }
}

void QVornaEditAEMDialog::updateCriterionPixmaps(bool toPixmap) {
  if (parameterMatrix.n_rows == 0)
    return;
  advanceProgress();
  pause(20);
  for (int c = 0; c < criterionCount; ++c) {
    updateCriterionPixmap(c, toPixmap, [this] {
      advanceProgress();
      pause(20);
    });
    if (c != Flat)
      advanceProgress();
  }
  update();
}

void QVornaEditAEMDialog::updateBadChannels(bool toPixmap) {
  const bool highlight = highlightsCheck->isChecked();
  badChannelFlags.assign(static_cast<std::size_t>(std::max(channelCount, 0)), 1);
  // The order of this step: absolute, maximum std, gradient, minimum std, flat.
  for (const int c : {Absolute, MaxStd, Gradient, MinStd, Flat}) {
    const CriterionParts parts = criterion(c);
    if (!parts.check->isChecked())
      continue;
    const std::vector<bool> bad =
        EditAem::badChannelRows(channelsBadOverall(c), globalElectrodeStatusCheck->isChecked(),
                                globalElectrodeStatus, channelOrder);
    for (std::size_t y = 0; y < bad.size() && y < badChannelFlags.size(); ++y)
      if (bad[y])
        badChannelFlags[y] = 0;
    QImage image = parts.images->parameterPixmap.toImage();
    if (highlight)
      image = EditAem::paintRows(image, bad, parts.images->color);
    parts.images->badChannelPixmap = QPixmap::fromImage(image);
    if (!toPixmap)
      showMap(parts.map, parts.images->badChannelPixmap);
  }
  const auto bad = std::count(badChannelFlags.begin(), badChannelFlags.end(), int16_t{0});
  badChannelsText->setText(EditAem::badChannelsCounterText(static_cast<int>(bad)));
  for (int c = 0; c < criterionCount; ++c) {
    criterion(c).map->update();
    criterion(c).pen->update();
  }
}

void QVornaEditAEMDialog::updateBadTrials(bool toPixmap) {
  const bool highlight = highlightsCheck->isChecked();
  // Without an approximation no trial is judged: the maps show no rejected column, and the
  // counters count none, whatever errors an approximation switched off has left.
  const bool approximated = calcApproxButton->isChecked();
  EditAem::TrialStatusLists lists =
      EditAem::trialStatusLists(approximated ? approximationErrors : arma::Col<double>(),
                                trialOrder, ApproxErrorTabLabel->threshold());
  trialStatus = std::move(lists.trialStatus);
  displayTrialStatus = std::move(lists.displayTrialStatus);
  goodTrialsText->setText(EditAem::trialCounterText(trialCount - lists.badCount));
  badTrialsText->setText(EditAem::trialCounterText(lists.badCount));
  if (approximated)
    for (int c = 0; c < criterionCount; ++c) {
      const CriterionParts parts = criterion(c);
      if (!parts.check->isChecked())
        continue;
      QImage image = parts.images->badChannelPixmap.toImage();
      if (highlight)
        image = EditAem::paintColumns(image, displayTrialStatus, parts.images->color);
      parts.images->badTrialPixmap = QPixmap::fromImage(image);
      if (!toPixmap)
        showMap(parts.map, parts.images->badTrialPixmap);
    }
  for (int c = 0; c < criterionCount; ++c) {
    criterion(c).map->update();
    criterion(c).pen->update();
  }
  ApproxErrorTabLabel->update();
}

} // namespace QVornaDialogs
