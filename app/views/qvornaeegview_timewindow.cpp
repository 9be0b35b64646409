// The shown points of data the EEG view holds whole (epochs and averages): the navigator's
// MinTime ... MaxTime. The horizontal scroll bar's handle and the time tool bar's boxes show that
// window, and both move or resize it within the data's first and last point. The boxes count in
// seconds as the time axes do: from the trigger, or from a recording's start.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornaeegviewrawhorznavigator.h"

#include "data/dataset.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace QVornaMainWindow {

bool QVornaEEGView::movesShownPoints() const {
  const vornaData::vornaDataSet* ds = firstDataSet(document);
  // The time tool bar is the graphics view's in its modes.
  if (!ds || !navigator || !mainWindow || mainWindow->timeAxisView() != 2 ||
      showingArtefactMatrix || trialModeActive() || navigator->NPoints < 2 ||
      !(firstTraceSampleRate() > 0.0))
    return false;
  // A window of a longer recording moves through the file instead.
  const int held = heldColumns(*ds);
  return held > 0 && int(ds->totalPointCount) <= held;
}

void QVornaEEGView::showShownPoints(int first, int last) {
  if (!movesShownPoints())
    return;
  const int n = navigator->NPoints;
  const int span = std::clamp(last - first, 1, n - 1);
  first = std::clamp(first, 1, n - span);
  if (first == navigator->MinTime && first + span == navigator->MaxTime) {
    showTimeWindowControls();
    return;
  }
  navigator->showTimeWindow(first, first + span);
  // Also where the picture is drawn later (a recording's stacked rows): the boxes show it now.
  showTimeWindowControls();
}

void QVornaEEGView::showTimeWindowControls() {
  if (!movesShownPoints())
    return;
  const QVornaDockWidgets::QVornaNavigator& n = *navigator;
  const int span = n.MaxTime - n.MinTime;
  if (horzNavigator && horzNavigator->FirstVisiblePointScroll) {
    QScrollBar* bar = horzNavigator->FirstVisiblePointScroll;
    const QSignalBlocker quiet(bar);
    bar->setRange(0, std::max(0, n.NPoints - 1 - span));
    bar->setPageStep(span + 1);
    bar->setSingleStep(std::max(1, span / 10));
    bar->setValue(n.MinTime - 1);
  }
  QVornaMain* window = mainWindow;
  if (!window->timeLeftSpin || !window->timeRightSpin || !window->timeSizeSpin)
    return;
  const double rate = firstTraceSampleRate();
  const double first = n.pointTime(1, rate) / 1000.0; // s
  const double last = n.pointTime(n.NPoints, rate) / 1000.0;
  const std::pair<QDoubleSpinBox*, double> boxes[] = {
      {window->timeLeftSpin, n.pointTime(n.MinTime, rate) / 1000.0},
      {window->timeRightSpin, n.pointTime(n.MaxTime, rate) / 1000.0},
      {window->timeSizeSpin, span / rate}};
  for (const auto& [box, value] : boxes) {
    const QSignalBlocker quiet(box);
    // Room to the data's ends, at the boxes' precision.
    const double unit = std::pow(10.0, -box->decimals());
    if (box == window->timeSizeSpin)
      box->setRange(unit, std::ceil((last - first) / unit) * unit);
    else
      box->setRange(std::floor(first / unit) * unit, std::ceil(last / unit) * unit);
    box->setValue(value);
  }
}

int QVornaEEGView::pointAtSeconds(double seconds) const {
  const double rate = firstTraceSampleRate();
  // pointTime is linear in the point: the point of time 0 plus the seconds' points.
  const double zero = 1.0 - navigator->pointTime(1, rate) * rate / 1000.0;
  return int(std::lround(zero + seconds * rate));
}

void QVornaEEGView::OnMinTimeEdited() {
  if (movesShownPoints() && mainWindow && mainWindow->timeLeftSpin)
    showShownPoints(
        std::min(pointAtSeconds(mainWindow->timeLeftSpin->value()), navigator->MaxTime - 1),
        navigator->MaxTime);
}

void QVornaEEGView::OnMaxTimeEdited() {
  if (movesShownPoints() && mainWindow && mainWindow->timeRightSpin)
    showShownPoints(navigator->MinTime, std::max(pointAtSeconds(mainWindow->timeRightSpin->value()),
                                                 navigator->MinTime + 1));
}

void QVornaEEGView::OnWindowSizeEdit() {
  if (!movesShownPoints() || !mainWindow || !mainWindow->timeSizeSpin)
    return;
  // The new size about the old window's centre.
  const int span =
      std::max(1, int(std::lround(mainWindow->timeSizeSpin->value() * firstTraceSampleRate())));
  const int first = (navigator->MinTime + navigator->MaxTime - span) / 2;
  showShownPoints(first, first + span);
}

void QVornaEEGView::OnTotalInterval() {
  if (movesShownPoints())
    showShownPoints(1, navigator->NPoints);
}

} // namespace QVornaMainWindow
