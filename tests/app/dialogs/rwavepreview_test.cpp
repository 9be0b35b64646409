// The R-wave preview on the synthetic ECG: the window, its processing, the peaks and guide lines.
#include "dialogs/rwavepreview.h"

#include "syntheticecg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

#include "rwavepreview_reference.inc"

using QVornaDialogs::previewRWaves;
using QVornaDialogs::RWaveSettings;

// 30 beats 1 s apart at 500 Hz, R peaks at 1, 2, ... 30 s.
const vornaTest::SyntheticEcg& ecg() {
  static const vornaTest::SyntheticEcg e = [] {
    vornaTest::SyntheticEcgOptions o;
    o.sampleRate = 500.0;
    o.ibisMs.assign(29, 1000.0);
    return vornaTest::makeSyntheticEcg(o);
  }();
  return e;
}

RWaveSettings startingSettings() {
  RWaveSettings s;
  const auto window = previewRWaves(ecg().samples, 500.0, s);
  s.slopeHeight = QVornaDialogs::startingSlopeHeight(window);
  return s;
}

TEST(RWavePreview, FindsTheSyntheticRPeaksWhereTheReferenceSearchDoes) {
  const RWaveSettings s = startingSettings();
  EXPECT_NEAR(s.slopeHeight, kReferenceHeight, 1e-12);
  const auto p = previewRWaves(ecg().samples, 500.0, s);
  ASSERT_EQ(p.signal.n_elem, 3000u);
  EXPECT_DOUBLE_EQ(p.time(0), 10.0);
  EXPECT_NEAR(p.time(2999), 10.0 + 2999.0 / 500.0, 1e-12);
  ASSERT_EQ(p.positions.size(), std::size(kReferencePeaks));
  for (std::size_t i = 0; i < p.positions.size(); ++i) {
    EXPECT_EQ(p.positions[i], kReferencePeaks[i]) << i;
    // Every peak is an R wave of the recording (the last one the rise of the R at 16 s, just
    // past the window), never a P or T wave.
    const double t = p.time(static_cast<arma::uword>(p.positions[i]));
    EXPECT_LT(std::abs(t - std::round(t)), 0.005) << t;
  }
  // The guides stand at the middle R wave: its slope box spans the slope width before it.
  const int m = p.positions[p.positions.size() / 2];
  const int w = static_cast<int>(s.slopeWidth * 500.0);
  ASSERT_EQ(p.slopeBox.x.n_elem, 5u);
  EXPECT_DOUBLE_EQ(p.slopeBox.x(0), p.time(static_cast<arma::uword>(m - w)));
  EXPECT_DOUBLE_EQ(p.slopeBox.x(2), p.time(static_cast<arma::uword>(m)));
  EXPECT_DOUBLE_EQ(p.base.y(0), p.signal(static_cast<arma::uword>(m - w)));
  EXPECT_DOUBLE_EQ(p.threshold.y(0), p.base.y(0) + s.slopeHeight);
  EXPECT_NEAR(p.refractory.x(1) - p.refractory.x(0), s.refractoryPeriod, 1e-12);
}

TEST(RWavePreview, DifferencedWindowRepeatsItsLastDifference) {
  RWaveSettings s = startingSettings();
  s.differentiate = true;
  const auto p = previewRWaves(ecg().samples, 500.0, s);
  const arma::vec& x = ecg().samples;
  ASSERT_EQ(p.signal.n_elem, 3000u);
  EXPECT_DOUBLE_EQ(p.signal(0), x(5001) - x(5000));
  EXPECT_DOUBLE_EQ(p.signal(2998), x(7999) - x(7998));
  EXPECT_DOUBLE_EQ(p.signal(2999), p.signal(2998));
}

TEST(RWavePreview, InvertNegatesTheWindowAndItsStatistics) {
  RWaveSettings s = startingSettings();
  const auto plain = previewRWaves(ecg().samples, 500.0, s);
  s.invert = true;
  const auto inverted = previewRWaves(ecg().samples, 500.0, s);
  EXPECT_TRUE(arma::approx_equal(inverted.signal, -plain.signal, "absdiff", 0.0));
  EXPECT_DOUBLE_EQ(inverted.maximum, -plain.minimum);
  EXPECT_DOUBLE_EQ(inverted.mean, -plain.mean);
  // The starting height a reset derives from the negated window.
  EXPECT_DOUBLE_EQ(QVornaDialogs::startingSlopeHeight(inverted),
                   (-plain.minimum + plain.mean) / 2.5);
}

TEST(RWavePreview, AHeightAboveEveryRiseFindsNothingAndDrawsNoGuides) {
  RWaveSettings s = startingSettings();
  s.slopeHeight = 10.0;
  const auto p = previewRWaves(ecg().samples, 500.0, s);
  EXPECT_TRUE(p.positions.empty());
  EXPECT_TRUE(p.base.x.is_empty());
  EXPECT_TRUE(p.threshold.x.is_empty());
  EXPECT_TRUE(p.slopeBox.x.is_empty());
  EXPECT_TRUE(p.refractory.x.is_empty());
  EXPECT_EQ(p.signal.n_elem, 3000u);
}

TEST(RWavePreview, WindowIsCutToTheTrace) {
  RWaveSettings s = startingSettings();
  s.windowStart = 29.0;
  s.windowSize = 6.0; // 3 s past the 31 s recording
  const auto p = previewRWaves(ecg().samples, 500.0, s);
  EXPECT_EQ(p.signal.n_elem, ecg().samples.n_elem - 29 * 500);
  s.windowStart = 40.0;
  EXPECT_TRUE(previewRWaves(ecg().samples, 500.0, s).signal.is_empty());
}

} // namespace
