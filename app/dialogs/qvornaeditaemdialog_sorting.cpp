// The artefact editing dialog's sorting buttons: channels in ascending order of one criterion's
// channel values or in file order, trials in ascending order of their approximation error or in
// file order. Only what is shown changes; thresholds, status lists and saved files stay in file
// order.
#include "dialogs/qvornaeditaemdialog.h"

#include "matrix/reductions.h"
#include "matrix/selection.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>

#include <numeric>

namespace QVornaDialogs {

namespace {

// The icon on the button of the channel order shown.
QIcon aemSortOrderIcon() { return QIcon(QStringLiteral(":/Resource/SortLeftRight_30.png")); }

// Refills a selector with the guard set, so that refilling selects nothing.
void refillAemSelector(QComboBox* combo, bool& guard, const QStringList& texts) {
  guard = true;
  combo->clear();
  combo->insertItems(combo->count(), texts);
  guard = false;
}

} // namespace

void QVornaEditAEMDialog::refillChannelSelector() {
  QStringList names;
  names.reserve(static_cast<qsizetype>(channelOrder.size()));
  for (const int c : channelOrder)
    names << (c >= 0 && static_cast<std::size_t>(c) < sensorConfig.SensorNames.size()
                  ? sensorConfig.SensorNames[static_cast<std::size_t>(c)].toQString()
                  : QString::number(c + 1));
  refillAemSelector(selectChannelCombo, selectionGuard, names);
}

void QVornaEditAEMDialog::refillTrialSelector() {
  QStringList numbers;
  numbers.reserve(static_cast<qsizetype>(trialOrder.size()));
  for (const int t : trialOrder)
    numbers << QString::number(t, 10);
  refillAemSelector(selectTrialCombo, selectionGuard, numbers);
}

void QVornaEditAEMDialog::resetSortingState() {
  trialsSorted = false;
  sortButtonReset->setIcon(aemSortOrderIcon());
  for (int c = 0; c < criterionCount; ++c)
    criterion(c).sortButton->setIcon(QIcon());
}

void QVornaEditAEMDialog::showTrialsInFileOrder() {
  std::vector<int> fileOrder(static_cast<std::size_t>(std::max(trialCount, 0)));
  std::iota(fileOrder.begin(), fileOrder.end(), 0);
  const bool reordered = trialOrder != fileOrder;
  trialOrder = std::move(fileOrder);
  trialsSorted = false;
  refillTrialSelector();
  // The later stages start from the first one: its columns must be in file order too.
  if (reordered)
    updateCriterionPixmaps(true);
}

void QVornaEditAEMDialog::sortChannelsBy(int k) {
  if (busy)
    return;
  const BusyScope scope(busy);
  sortButtonReset->setIcon(QIcon());
  const auto n = static_cast<arma::uword>(std::max(channelCount, 0));
  const CriterionParts sorted = criterion(k);
  CriterionState& key = *sorted.state;
  // Values of another channel count (never computed for this file) give no order: the order
  // stays a permutation of this file's channels.
  if (!key.channelValues.is_empty() && key.channelValues.n_elem == n) {
    std::vector<int> order;
    key.displayValues = vornaMatrix::sort_d(&order, key.channelValues, false);
    channelOrder = std::move(order);
    sorted.pen->setValues(key.displayValues, channelOrder);
  }
  sorted.sortButton->setIcon(aemSortOrderIcon());
  for (int c = 0; c < criterionCount; ++c) {
    if (c == k)
      continue;
    const CriterionParts parts = criterion(c);
    CriterionState& state = *parts.state;
    if (!state.channelValues.is_empty() && state.channelValues.n_elem == channelOrder.size()) {
      state.displayValues = vornaMatrix::VIndex_d(state.channelValues, channelOrder);
      parts.pen->setValues(state.displayValues, channelOrder);
    }
    parts.sortButton->setIcon(QIcon());
  }
  refillChannelSelector();
  updateCriterionPixmaps(true);
  updateBadChannels(false);
}

void QVornaEditAEMDialog::OnSortButtonAbsolute() { sortChannelsBy(Absolute); }
void QVornaEditAEMDialog::OnSortButtonMaxStd() { sortChannelsBy(MaxStd); }
void QVornaEditAEMDialog::OnSortButtonMinStd() { sortChannelsBy(MinStd); }
void QVornaEditAEMDialog::OnSortButtonGradient() { sortChannelsBy(Gradient); }
void QVornaEditAEMDialog::OnSortButtonFlat() { sortChannelsBy(Flat); }

void QVornaEditAEMDialog::OnSortButtonReset() {
  if (busy)
    return;
  const BusyScope scope(busy);
  sortButtonReset->setIcon(aemSortOrderIcon());
  channelOrder.resize(static_cast<std::size_t>(std::max(channelCount, 0)));
  std::iota(channelOrder.begin(), channelOrder.end(), 0);
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    CriterionState& state = *parts.state;
    if (!state.channelValues.is_empty()) {
      state.displayValues = state.channelValues;
      parts.pen->setValues(state.displayValues, channelOrder);
    }
    parts.sortButton->setIcon(QIcon());
  }
  refillChannelSelector();
  updateCriterionPixmaps(true);
  updateBadChannels(false);
  if (calcApproxButton->isChecked())
    updateBadTrials(false);
}

void QVornaEditAEMDialog::OnSortButtonApproxError() {
  {
    if (busy)
      return;
    const BusyScope scope(busy);
    const auto m = static_cast<arma::uword>(std::max(trialCount, 0));
    if (trialsSorted) {
      sortedApproximationErrors = approximationErrors;
      trialsSorted = false;
      trialOrder.resize(m);
      std::iota(trialOrder.begin(), trialOrder.end(), 0);
      ApproxErrorTabLabel->setValues(sortedApproximationErrors);
    } else {
      // Errors of another trial count (left by a failed approximation) give no order.
      if (!approximationErrors.is_empty() && approximationErrors.n_elem == m) {
        std::vector<int> order;
        sortedApproximationErrors = vornaMatrix::sort_d(&order, approximationErrors, false);
        trialOrder = std::move(order);
        ApproxErrorTabLabel->setValues(sortedApproximationErrors);
      }
      trialsSorted = true;
    }
    ApproxErrorTabLabel->update();
    refillTrialSelector();
    updateCriterionPixmaps(true);
    updateBadChannels(true);
    updateBadTrials(false);
    for (QLabel* map : {dispEditAEMLabelAbsolute, dispEditAEMLabelMaxStd, dispEditAEMLabelGradient,
                        dispEditAEMLabelMinStd, dispEditAEMLabelFlat})
      map->update();
    for (int c = 0; c < criterionCount; ++c)
      criterion(c).pen->update();
  }
  // Outside the busy scope: a press or pick waiting here is not lost.
  QCoreApplication::processEvents();
}

} // namespace QVornaDialogs
