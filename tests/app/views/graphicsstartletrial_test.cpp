// Rescoring one startle trial through the graphics view: the trial record of the smoothed EMG
// takes the values its windows give, other trials and a trial beyond the list stay as they were.
#include "analysis/startlescore.h"
#include "graphicsscene.h"
#include "views/qvornagraphicsstartlerescore.h"

#include <gtest/gtest.h>

namespace {

using QVornaDataProcessing::StartleScore;
using vornaTest::GraphicsSceneFixture;

TEST(GraphicsStartleTrial, TheTrialTakesTheValuesOfItsWindows) {
  GraphicsSceneFixture f;
  arma::vec rectified(3000, arma::fill::zeros);
  // The repeating ramp from 0 to 0.6 gives the baseline some spread, so the onset threshold is not
  // that of a flat signal.
  for (arma::uword i = 0; i < rectified.n_elem; ++i)
    rectified(i) = 0.1 * double(i % 7);
  // Both ends of subvec are included, so samples 1210 to 1260 hold the burst. Smoothed, it is 0.5
  // * 5 + 0.2 = 2.7 throughout, and the earliest of these equal maxima gives the latency of 1.21
  // s.
  rectified.subvec(1210, 1260).fill(5.0);
  const arma::vec smoothed = 0.5 * rectified + 0.2;
  // Only trace 3 carries the rectified signal, so reading any other trace in its place would
  // change the thresholds.
  for (int k = 0; k < 5; ++k)
    f.addTrace({QStringLiteral("EMG %1").arg(k), QStringLiteral("mV"), 1000.0,
                k == 3 ? rectified : smoothed});
  f.view->buildScene();
  auto& trials = f.trace(4).StartleTrials;
  trials.resize(2);
  // The baseline ends where the response starts, at 1.2 s, so touching windows are covered too.
  for (auto& t : trials) {
    QVornaDataProcessing::setStartleValue(t, StartleScore::BaselineWindowStart, 1.0);
    QVornaDataProcessing::setStartleValue(t, StartleScore::BaselineWindowEnd, 1.2);
    QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseWindowStart, 1.2);
    QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseWindowEnd, 1.35);
  }
  const auto untouched = trials[1].StartleValues;
  f.view->rescoreStartleTrial(0);
  const auto want =
      QVornaMainWindow::rescoreStartleWindows(rectified, smoothed, 1000.0, 1.0, 1.2, 1.2, 1.35);
  // The lambda reads the trial at each call, so it returns the values after the rescore.
  auto got = [&](StartleScore s) { return QVornaDataProcessing::startleValue(trials[0], s); };
  EXPECT_DOUBLE_EQ(got(StartleScore::BaselineAmplitude), want.baselineAmplitude);
  EXPECT_DOUBLE_EQ(got(StartleScore::ResponseThresholdLevel), want.responseThresholdLevel);
  EXPECT_DOUBLE_EQ(got(StartleScore::OnsetDetectionThresholdLevel),
                   want.onsetDetectionThresholdLevel);
  EXPECT_DOUBLE_EQ(got(StartleScore::ResponseAmplitude), 2.7);
  EXPECT_DOUBLE_EQ(got(StartleScore::ResponseLatency), 1.21);
  EXPECT_DOUBLE_EQ(got(StartleScore::OnsetLatency), want.onsetLatency);
  EXPECT_EQ(trials[1].StartleValues, untouched);
  // With two trials, 2 is the first index past the end and -1 lies before the start; both calls
  // must return without touching the second trial.
  f.view->rescoreStartleTrial(2); // beyond the list: nothing
  f.view->rescoreStartleTrial(-1);
  EXPECT_EQ(trials[1].StartleValues, untouched);
}

} // namespace
