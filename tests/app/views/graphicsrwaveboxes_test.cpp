// The column arithmetic of the R-wave boxes: which R waves a box deletes, and which runs of
// samples inside a box's band become new R waves in which gap of the R list.
#include "syntheticecg.h"
#include "views/qvornagraphicsrwaveboxes.h"

#include <gtest/gtest.h>

namespace {

using QVornaMainWindow::findBoxRWaves;
using QVornaMainWindow::RWaveBoxGroup;
using QVornaMainWindow::RWaveBoxSearch;
using QVornaMainWindow::rWavesInsideBox;

TEST(GraphicsRWaveBoxes, DeletionTakesTheRWavesStrictlyInside) {
  const std::vector<double> r = {1, 2, 3, 4, 5};
  EXPECT_EQ(rWavesInsideBox(r, 2.0, 4.0), std::vector<int>({2}));
  EXPECT_EQ(rWavesInsideBox(r, 1.5, 4.5), std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(rWavesInsideBox(r, 5.0, 9.0).empty());
}

// A flat signal at 100 Hz with rectangular bumps [first, last] of the given heights.
arma::vec bumps(std::initializer_list<std::tuple<int, int, double>> runs, int n = 2000) {
  arma::vec x(arma::uword(n), arma::fill::zeros);
  for (const auto& [first, last, height] : runs)
    for (int j = first; j <= last; ++j)
      x(arma::uword(j)) = height + 0.01 * (j - first); // rising: the peak search sees the slope
  return x;
}

RWaveBoxSearch box(const arma::vec& x, double tS, double tE) {
  RWaveBoxSearch s;
  s.samples = &x;
  s.rate = 100.0;
  s.tS = tS;
  s.tE = tE;
  s.vBottom = 0.5;
  s.vTop = 2.0;
  s.windowStart = 0.0;
  s.windowEnd = 20.0;
  return s;
}

TEST(GraphicsRWaveBoxes, RunPeaksAndTheirGaps) {
  const std::vector<double> r = {2.0, 3.0, 4.0, 6.0, 7.0};
  // One-sample run, two-sample run and a long run (peak before its last two samples).
  const arma::vec x = bumps({{250, 250, 1.0}, {450, 451, 1.0}, {520, 529, 1.0}});
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(box(x, 0.0, 10.0), r);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].key, 1);
  EXPECT_EQ(groups[0].times, std::vector<double>({2.5}));
  EXPECT_EQ(groups[1].key, 3);
  ASSERT_EQ(groups[1].times.size(), 2u);
  EXPECT_DOUBLE_EQ(groups[1].times[0], 4.51);
  EXPECT_DOUBLE_EQ(groups[1].times[1], 5.27); // samples 520..527 searched
}

TEST(GraphicsRWaveBoxes, RefractoryTimeAgainstRWavesAndAcceptedPeaks) {
  const std::vector<double> r = {2.0, 6.0};
  // 2.15 s is within 0.2 s of the R wave at 2 s; 4.0 and 4.1 s are 0.1 s apart.
  const arma::vec x = bumps({{215, 215, 1.0}, {400, 400, 1.0}, {410, 410, 1.0}, {425, 425, 1.0}});
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(box(x, 0.0, 10.0), r);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].key, 1);
  ASSERT_EQ(groups[0].times.size(), 2u);
  EXPECT_DOUBLE_EQ(groups[0].times[0], 4.0);
  EXPECT_DOUBLE_EQ(groups[0].times[1], 4.25);
}

TEST(GraphicsRWaveBoxes, PeaksBeforeTheFirstAndAfterTheLastRWave) {
  const std::vector<double> r = {5.0, 6.0};
  const arma::vec x = bumps({{100, 100, 1.0}, {1500, 1500, 1.0}});
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(box(x, 0.0, 19.0), r);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].key, 0);
  EXPECT_EQ(groups[1].key, 2);
}

TEST(GraphicsRWaveBoxes, ScanStopsAtTheLastSample) {
  const std::vector<double> r = {5.0, 6.0};
  // A run reaching the recording's last sample ends there; the box reaches past the data.
  const arma::vec x = bumps({{1990, 1999, 1.0}});
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(box(x, 19.0, 25.0), r);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].key, 2);
  EXPECT_DOUBLE_EQ(groups[0].times[0], 19.97);
  // A run cut by the box's own edge is left out.
  EXPECT_TRUE(findBoxRWaves(box(bumps({{1500, 1520, 1.0}}), 14.0, 15.1), r).empty());
  // NaN samples are never inside the band.
  arma::vec nan(100);
  nan.fill(arma::datum::nan);
  EXPECT_TRUE(findBoxRWaves(box(nan, 0.0, 1.0), r).empty());
}

TEST(GraphicsRWaveBoxes, OnlyVisibleRWavesAreReferences) {
  // The R wave at 1.9 s lies outside the window 2..10 s: a peak at 2.05 s is still inserted, at
  // the position of the first visible R wave.
  const std::vector<double> r = {1.9, 3.0, 4.0};
  const arma::vec x = bumps({{205, 205, 1.0}});
  RWaveBoxSearch s = box(x, 2.0, 2.5);
  s.windowStart = 2.0;
  s.windowEnd = 10.0;
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(s, r);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].key, 1);
}

TEST(GraphicsRWaveBoxes, MissedBeatsOfASyntheticEcg) {
  vornaTest::SyntheticEcgOptions options;
  options.sampleRate = 400.0;
  options.ibisMs = std::vector<double>(14, 800.0);
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  // Beats 4 and 9 were missed by the detection.
  std::vector<double> r;
  for (size_t k = 0; k < ecg.rPeak.size(); ++k)
    if (k != 4 && k != 9)
      r.push_back(ecg.rPeak[k]);
  const double top = arma::max(ecg.samples);
  RWaveBoxSearch s;
  s.samples = &ecg.samples;
  s.rate = ecg.sampleRate;
  s.tS = 0.0;
  s.tE = double(ecg.samples.n_elem) / ecg.sampleRate;
  s.vBottom = 0.5 * top;
  s.vTop = 2.0 * top;
  s.windowStart = 0.0;
  s.windowEnd = s.tE;
  const std::vector<RWaveBoxGroup> groups = findBoxRWaves(s, r);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].key, 4);
  EXPECT_EQ(groups[1].key, 8);
  EXPECT_NEAR(groups[0].times[0], ecg.rPeak[4], 0.02);
  EXPECT_NEAR(groups[1].times[0], ecg.rPeak[9], 0.02);
}

} // namespace
