// The artefact editing dialog's sorting buttons on 257 channels x 5,000 trials, offscreen: a
// press of the trial sort (ascending approximation error, from file order) and of a channel sort,
// each including what the press redraws (the five status maps and their bad lists) and the
// selector it refills. Each figure is the median of several presses; between two timed presses
// an untimed one returns to the previous order, so every timed press really reorders.

#include "benchguiapp.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaempentab.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kChannels = 257, kTrials = 5000, kRuns = 7;

double medianSeconds(const std::function<void()>& timed, const std::function<void()>& between) {
  std::vector<double> times;
  for (int r = 0; r < kRuns; ++r) {
    QElapsedTimer clock;
    clock.start();
    timed();
    times.push_back(double(clock.nsecsElapsed()) / 1e9);
    between();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The dialog as an opening and an approximation leave it: lognormal parameters, every criterion
// computed, the approximation on with one error per trial.
void fill(QVornaDialogs::QVornaEditAEMDialog& d) {
  std::mt19937 random(41);
  std::lognormal_distribution<double> spread(0.0, 0.35);
  std::gamma_distribution<double> error(4.0, 0.05);
  const auto n = arma::uword(kChannels);
  d.channelCount = kChannels;
  d.trialCount = kTrials;
  d.parameterMatrix.set_size(4 * n, kTrials);
  d.parameterMatrix.imbue([&] { return 20.0 * spread(random); });
  d.channelOrder.resize(n);
  std::iota(d.channelOrder.begin(), d.channelOrder.end(), 0);
  d.trialOrder.resize(kTrials);
  std::iota(d.trialOrder.begin(), d.trialOrder.end(), 0);
  d.globalElectrodeStatus.ones(n);
  for (int k = 0; k < QVornaDialogs::QVornaEditAEMDialog::criterionCount; ++k) {
    auto parts = d.criterion(k);
    const bool lower = k == QVornaDialogs::QVornaEditAEMDialog::MinStd;
    parts.state->trialThresholds.set_size(n);
    parts.state->trialThresholds.fill(lower ? 8.0 : 45.0);
    parts.state->channelValues.set_size(n);
    parts.state->channelValues.imbue([&] { return spread(random); });
    parts.state->displayValues = parts.state->channelValues;
    parts.pen->setData(parts.state->displayValues, 0.0, 4.0, 1.0, 2.0, kChannels, d.channelOrder);
    parts.check->setChecked(true);
  }
  d.sensorConfig.SensorNames.clear();
  for (int c = 0; c < kChannels; ++c)
    d.sensorConfig.SensorNames.push_back(vornaIo::vornaString(QStringLiteral("E%1").arg(c + 1)));
  d.approximationErrors.set_size(kTrials);
  d.approximationErrors.imbue([&] { return error(random); });
  d.sortedApproximationErrors = d.approximationErrors;
  d.ApproxErrorTabLabel->setData(d.approximationErrors, 0.0, 1.0, 0.2, 0.4, kTrials);
  d.refillChannelSelector();
  d.refillTrialSelector();
  d.updateCriterionPixmaps(false);
  d.updateBadChannels(false);
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QVornaDialogs::QVornaEditAEMDialog dialog;
  fill(dialog);

  dialog.calcApproxButton->setChecked(true);
  dialog.updateBadTrials(false);
  const double trialSort = medianSeconds([&] { dialog.OnSortButtonApproxError(); },
                                         [&] { dialog.OnSortButtonApproxError(); });
  dialog.calcApproxButton->setChecked(false);
  dialog.updateCriterionPixmaps(false);
  dialog.updateBadChannels(false);
  const double channelSort =
      medianSeconds([&] { dialog.OnSortButtonMaxStd(); }, [&] { dialog.OnSortButtonReset(); });

  std::printf("aemsort: %d channels x %d trials, offscreen, median of %d presses\n", kChannels,
              kTrials, kRuns);
  std::printf("  trial sort by approximation error, maps and selector: %.4f s (target < 0.3 s)\n",
              trialSort);
  std::printf("  channel sort by one criterion, maps and selector: %.4f s\n", channelSort);
  return 0;
}
