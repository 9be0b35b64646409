// Rescoring a startle trial from its baseline and response windows, against the numpy reference
// of make_startle_rescore_fixtures.py, on one rectified and smoothed EMG with a response burst,
// two equal maxima and an excluded (NaN) stretch.
#include "views/qvornagraphicsstartlerescore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Both constants stand ahead of the include because its text is expanded inside this namespace and
// can use them.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
#include "startle_rescore_fixtures.inc"

// NaN compares unequal to everything, so an expected NaN needs its own branch. The tolerance is
// relative above 1 and absolute below: 50 allows 5e-11, 0.01 allows 1e-12.
void expectSame(double got, double want, const char* what) {
  if (std::isnan(want))
    EXPECT_TRUE(std::isnan(got)) << what << " " << got;
  else
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

TEST(GraphicsStartleRescore, MatchesTheReferenceForEveryWindowCase) {
  (void)kInf;
  const arma::vec rectified(kFixRectified);
  const arma::vec smoothed(kFixSmoothed);
  for (const FixCase& c : kFixCases) {
    SCOPED_TRACE(c.name);
    const QVornaMainWindow::StartleRescore r = QVornaMainWindow::rescoreStartleWindows(
        rectified, smoothed, kFixRate, c.bs, c.be, c.rs, c.re);
    // The positions in expected are fixed by these six calls, so the fixtures must list their
    // values in this order.
    expectSame(r.baselineAmplitude, c.expected[0], "baseline level");
    expectSame(r.responseThresholdLevel, c.expected[1], "response threshold");
    expectSame(r.onsetDetectionThresholdLevel, c.expected[2], "onset threshold");
    expectSame(r.responseLatency, c.expected[3], "response latency");
    expectSame(r.responseAmplitude, c.expected[4], "response amplitude");
    expectSame(r.onsetLatency, c.expected[5], "onset latency");
  }
}

TEST(GraphicsStartleRescore, EqualMaximaTakeTheEarlierAndNoSamplesGiveNothing) {
  // At 10 Hz the samples are 0.1 s apart, so the response window covers samples 3 to 7. The
  // smoothed 7 occurs at samples 4 and 6, and the earlier gives 0.4 s. The baseline samples are
  // all 0, so the rectified signal is above the threshold from sample 3, or 0.3 s.
  const arma::vec rectified = {0, 0, 0, 5, 9, 5, 9, 0};
  const arma::vec smoothed = {1, 1, 1, 4, 7, 4, 7, 1};
  const auto r =
      QVornaMainWindow::rescoreStartleWindows(rectified, smoothed, 10.0, 0.0, 0.2, 0.3, 0.7);
  EXPECT_DOUBLE_EQ(r.responseAmplitude, 7.0);
  EXPECT_DOUBLE_EQ(r.responseLatency, 0.4);
  EXPECT_DOUBLE_EQ(r.onsetDetectionThresholdLevel, 0.0) << "a flat baseline";
  EXPECT_DOUBLE_EQ(r.onsetLatency, 0.3) << "above the threshold back to the window start";
  const auto none = QVornaMainWindow::rescoreStartleWindows({}, {}, 10.0, 0.0, 0.2, 0.3, 0.7);
  EXPECT_TRUE(std::isnan(none.baselineAmplitude));
  EXPECT_TRUE(std::isnan(none.responseLatency));
}

} // namespace
