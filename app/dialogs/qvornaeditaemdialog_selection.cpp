// The artefact editing dialog's selection of a trial and a channel: a double click on a map or a
// selector picks them, the map carries a crosshair, and the EEG view shows the trial with the
// channels each criterion rejects. The selectors are filled with the dialog's selection guard
// set, so filling them selects nothing.
#include "dialogs/editaem/aemimages.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "views/qvornaeegview.h"

#include <QtCore/QBitArray>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <cmath>

namespace QVornaDialogs {

namespace {

// Marks a selection handler as running for a scope: the dialog is busy meanwhile, so that no
// opening or redraw starts inside it, while the other selection handler still may.
class AemSelectionScope {
public:
  AemSelectionScope(bool& busyFlag, bool& runningFlag)
      : busy(busyFlag), running(runningFlag), wasBusy(busyFlag), wasRunning(runningFlag) {
    busy = true;
    running = true;
  }
  ~AemSelectionScope() {
    busy = wasBusy;
    running = wasRunning;
  }
  AemSelectionScope(const AemSelectionScope&) = delete;
  AemSelectionScope& operator=(const AemSelectionScope&) = delete;

private:
  bool& busy;
  bool& running;
  bool wasBusy;
  bool wasRunning;
};

// Puts an image on a map label as the maps' own drawing does: stretched to the label.
void showAemSelectionMap(QLabel* label, const QPixmap& pixmap) {
  label->setPixmap(pixmap);
  label->setScaledContents(true);
  label->setMaximumWidth(900);
}

// A copy of `clean` with the crosshair through column x and row y; the lines also cover
// `halfColumns` columns and `halfRows` rows on each side. Pixels outside the image are skipped.
QPixmap aemWithCrosshair(const QPixmap& clean, int x, int y, int halfColumns, int halfRows,
                         QRgb color) {
  QImage image = clean.toImage().convertToFormat(QImage::Format_ARGB32);
  const int w = image.width();
  const int h = image.height();
  for (int column = x - halfColumns; column <= x + halfColumns; ++column)
    if (column >= 0 && column < w)
      for (int row = 0; row < h; ++row)
        image.setPixel(column, row, color);
  for (int row = y - halfRows; row <= y + halfRows; ++row)
    if (row >= 0 && row < h)
      for (int column = 0; column < w; ++column)
        image.setPixel(column, row, color);
  return QPixmap::fromImage(image);
}

// The file index a display position stands for: the position itself is reset to 0 when it lies
// outside the image (extent) or the order; -1 when the order is empty.
int aemResolvePosition(int* position, int extent, const std::vector<int>& order) {
  const int n = std::min(extent, static_cast<int>(order.size()));
  if (*position >= 0 && *position < n)
    return order[static_cast<std::size_t>(*position)];
  *position = 0;
  return order.empty() ? -1 : order.front();
}

} // namespace

QPixmap QVornaEditAEMDialog::cleanImage(int c) {
  const CriterionImages& images = *criterion(c).images;
  return calcApproxButton->isChecked() ? images.badTrialPixmap : images.badChannelPixmap;
}

void QVornaEditAEMDialog::selectPosition(bool trial, int index) {
  if (selectionGuard)
    return;
  // An opening or redraw may be half-way through replacing the members.
  if (busy && !selectionRunning)
    return;
  const AemSelectionScope scope(busy, selectionRunning);
  // The clean images as the criteria stand now, stored only.
  updateCriterionPixmaps(true);
  updateBadChannels(true);
  if (calcApproxButton->isChecked())
    updateBadTrials(true);
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    if (!parts.check->isChecked())
      continue;
    const QPixmap clean = cleanImage(c);
    if (c + 1 != selectedCriterionImage) {
      showAemSelectionMap(parts.map, clean);
      continue;
    }
    if (trial)
      selectedTrialPosition = index;
    else
      selectedChannelPosition = index;
    showAemSelectionMap(parts.map, aemWithCrosshair(clean, selectedTrialPosition,
                                                    selectedChannelPosition, 0, 0, selectionColor));
    selectedTrial = aemResolvePosition(&selectedTrialPosition, clean.width(), trialOrder);
    selectedChannel = aemResolvePosition(&selectedChannelPosition, clean.height(), channelOrder);
    // Without the guard: a selector standing elsewhere runs its own handler once, inside this.
    selectChannelCombo->setCurrentIndex(selectedChannelPosition);
    selectTrialCombo->setCurrentIndex(selectedTrialPosition);
  }
  showTrialInEegView(selectedTrial);
}

void QVornaEditAEMDialog::OnSelectTrial(int index) { selectPosition(true, index); }

void QVornaEditAEMDialog::OnSelectChan(int index) { selectPosition(false, index); }

void QVornaEditAEMDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  if (busy && !selectionRunning)
    return;
  const AemSelectionScope scope(busy, selectionRunning);
  updateCriterionPixmaps(true);
  updateBadChannels(true);
  if (calcApproxButton->isChecked())
    updateBadTrials(true);
  const QPointF at = event->position();
  const QPoint p(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    if (!parts.check->isChecked())
      continue;
    QLabel* map = parts.map;
    const QWidget* holder = map->parentWidget();
    const QRect hit(holder->mapTo(this, map->geometry().topLeft()),
                    holder->mapTo(this, map->geometry().bottomRight()));
    const QPixmap clean = cleanImage(c);
    if (!hit.contains(p)) {
      showAemSelectionMap(map, clean);
      continue;
    }
    selectedCriterionImage = c + 1;
    const int w = clean.width();
    const int h = clean.height();
    const double labelWidth = map->width();
    const double labelHeight = map->height();
    const QPoint inLabel = map->mapFrom(this, p);
    selectedTrialPosition = static_cast<int>(inLabel.x() / labelWidth * w);
    selectedChannelPosition = static_cast<int>(inLabel.y() / labelHeight * h);
    // Where one label pixel covers two or more cells the line is widened to stay visible.
    const double columnsPerPixel = w / labelWidth;
    const double rowsPerPixel = h / labelHeight;
    const int halfColumns = columnsPerPixel >= 2.0 ? static_cast<int>(0.5 * columnsPerPixel) : 0;
    const int halfRows = rowsPerPixel >= 2.0 ? static_cast<int>(0.5 * rowsPerPixel) : 0;
    showAemSelectionMap(map, aemWithCrosshair(clean, selectedTrialPosition, selectedChannelPosition,
                                              halfColumns, halfRows, selectionColor));
    selectedTrial = aemResolvePosition(&selectedTrialPosition, w, trialOrder);
    selectedChannel = aemResolvePosition(&selectedChannelPosition, h, channelOrder);
    selectionGuard = true;
    selectChannelCombo->setCurrentIndex(selectedChannelPosition);
    selectTrialCombo->setCurrentIndex(selectedTrialPosition);
    selectionGuard = false;
  }
  showTrialInEegView(selectedTrial);
  for (int c = 0; c < criterionCount; ++c) {
    criterion(c).map->update();
    criterion(c).pen->update();
  }
}

void QVornaEditAEMDialog::showTrialInEegView(int trial) {
  if (trial < 0)
    return;
  const auto n = static_cast<std::size_t>(std::max(channelCount, 0));
  const auto t = static_cast<arma::uword>(trial);
  // Every read is checked first: a trial or channel the matrices do not hold ends the call and
  // the view is left as it was.
  if (t >= parameterMatrix.n_cols || parameterMatrix.n_rows < 4 * n)
    return;
  const bool approximation = calcApproxButton->isChecked();
  const bool trialRejected = approximation && t < approximationErrors.n_elem &&
                             approximationErrors(t) > ApproxErrorTabLabel->threshold();
  if (approximation && t >= approximationErrors.n_elem)
    return;
  const bool useStatus = globalElectrodeStatusCheck->isChecked();
  if (useStatus && globalElectrodeStatus.n_elem < n)
    return;
  for (int c = 0; c < criterionCount && !trialRejected; ++c) {
    const CriterionParts parts = criterion(c);
    if (parts.check->isChecked() &&
        (parts.state->trialThresholds.n_elem < n || parts.state->channelValues.n_elem < n))
      return;
  }

  std::vector<bool>* const passSets[criterionCount] = {&absoluteChannelPass, &maxStdChannelPass,
                                                       &minStdChannelPass, &gradientChannelPass,
                                                       &flatChannelPass};
  for (int c = 0; c < criterionCount; ++c) {
    const CriterionParts parts = criterion(c);
    std::vector<bool>& pass = *passSets[c];
    pass.assign(n, true);
    if (!parts.check->isChecked())
      continue;
    if (trialRejected) {
      pass.assign(n, false);
      continue;
    }
    const CriterionState& state = *parts.state;
    const std::vector<bool> bad = channelsBadOverall(c);
    const arma::uword first = static_cast<arma::uword>(criterionBlock(c)) * n;
    for (std::size_t ch = 0; ch < n; ++ch) {
      const double value = parameterMatrix(first + ch, t);
      const double limit = state.trialThresholds(ch);
      // The maps' test: a value at its threshold passes, a non-number never fails, and a
      // channel bad overall fails in every trial.
      pass[ch] = !EditAem::cellRejected(value, limit, bad[ch], c == MinStd, c == Flat);
    }
  }
  electrodeStatusChannelPass.assign(n, true);
  if (useStatus)
    for (std::size_t ch = 0; ch < n; ++ch)
      electrodeStatusChannelPass[ch] = globalElectrodeStatus(ch) == 1.0;

  if (!links.eegView)
    return;
  // The view's order: flat, minimum std, gradient, maximum std, absolute, electrode status.
  const std::vector<bool>* const viewOrder[6] = {&flatChannelPass,     &minStdChannelPass,
                                                 &gradientChannelPass, &maxStdChannelPass,
                                                 &absoluteChannelPass, &electrodeStatusChannelPass};
  std::array<QBitArray, 6> sets;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const std::vector<bool>& pass = *viewOrder[k];
    sets[k] = QBitArray(static_cast<qsizetype>(pass.size()));
    for (std::size_t ch = 0; ch < pass.size(); ++ch)
      sets[k].setBit(static_cast<qsizetype>(ch), pass[ch]);
  }
  links.eegView->setTrialArtefactFlags(trial, sets);
}

} // namespace QVornaDialogs
