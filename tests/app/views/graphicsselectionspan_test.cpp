// The selection geometry shared by the graphics view's edits: a scene rectangle over a plot turned
// into a time window, an amplitude band and the samples or series points inside the window.
#include "data/datatrace.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsselectionspan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using QVornaMainWindow::SelectionClip;
using QVornaMainWindow::SelectionSpan;
using QVornaMainWindow::selectionSpan;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A plot 8000 x 2000 scene units at (-4000, -1000) showing 2.0 s onward at 1 ms per unit and the
// amplitudes 0 (bottom) to 1000 (top), 0.5 per unit.
class SelectionSpanTest : public ::testing::Test {
protected:
  QVornaPlot::QVornaGraphicsScales scales;
  QVornaPlot::QVornaGraphicsAxesSettings settings{nullptr, nullptr};
  vornaData::vornaDataTrace trace;

  void SetUp() override {
    scales.tMin = 2.0;
    scales.timePerUnit = 0.001;
    settings.plotRect = QRectF(-4000.0, -1000.0, 8000.0, 2000.0);
    settings.yMin = 0.0;
    settings.yMax = 1000.0;
    settings.amplitudePerUnit = 0.5;
  }
  double x(double t) const { return (t - scales.tMin) / scales.timePerUnit - 4000.0; }
  double y(double v) const { return 1000.0 - v / 0.5; }
  // The scene rectangle from t0..t1 s and the amplitudes vLow..vHigh.
  QRectF rect(double t0, double t1, double vLow, double vHigh) const {
    return QRectF(QPointF(x(t0), y(vHigh)), QPointF(x(t1), y(vLow)));
  }
  void sampled(double rate, arma::uword n) {
    trace.Equidistant = true;
    trace.SampleRate = rate;
    trace.Data = arma::linspace(0.0, 1.0, n);
  }
  void series(const arma::vec& times, const arma::vec& values) {
    trace.Equidistant = false;
    trace.Time = times;
    trace.Data = values;
  }
};

TEST_F(SelectionSpanTest, SampledStretchTruncatesTheWindowEdges) {
  sampled(1000.0, 5000);
  const SelectionSpan s = selectionSpan(rect(2.0004, 2.0109, 100, 200), settings, scales, trace,
                                        SelectionClip::Intersect);
  ASSERT_TRUE(s.valid);
  EXPECT_NEAR(s.tStart, 2.0004, 1e-9);
  EXPECT_NEAR(s.tEnd, 2.0109, 1e-9);
  EXPECT_NEAR(s.vTop, 200.0, 1e-9);
  EXPECT_NEAR(s.vBottom, 100.0, 1e-9);
  EXPECT_TRUE(s.sampled);
  EXPECT_EQ(s.first, 2000);
  EXPECT_EQ(s.last, 2010);
  EXPECT_EQ(s.count(), 11);
  EXPECT_TRUE(s.withinSamples);
  EXPECT_EQ(s.indices().front(), 2000);
  EXPECT_EQ(s.indices().back(), 2010);
}

TEST_F(SelectionSpanTest, SampledStretchMustLieWithinTheSamples) {
  struct Case {
    double t0, t1, tMin;
    arma::uword n;
    int first, last;
    bool within;
  } cases[] = {
      {2.5, 2.9, 2.0, 3000, 250, 290, true},      // 100 Hz
      {2.5, 2.9, 2.0, 290, 250, 290, false},      // the last sample is 289
      {2.5, 2.9, 2.0, 291, 250, 290, true},       // exactly up to the last one
      {-0.5, 0.2, -1.0, 100, -50, 20, false},     // before the first sample
      {-0.005, 0.2, -1.0, 100, 0, 20, true},      // trunc goes toward zero: -0.5 -> 0
      {2.0001, 2.0002, 2.0, 300, 200, 200, true}, // narrower than a sample: one sample
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1 << " of " << c.n);
    scales.tMin = c.tMin;
    sampled(100.0, c.n);
    const SelectionSpan s =
        selectionSpan(rect(c.t0, c.t1, 0, 10), settings, scales, trace, SelectionClip::Horizontal);
    EXPECT_EQ(s.first, c.first);
    EXPECT_EQ(s.last, c.last);
    EXPECT_EQ(s.withinSamples, c.within);
  }
}

TEST_F(SelectionSpanTest, HorizontalClipCutsOnlyTheTimeWindow) {
  sampled(100.0, 3000);
  // From 1 s left of the plot to 1 s past its right edge (10 s), amplitudes past both edges.
  const SelectionSpan s = selectionSpan(rect(1.0, 11.0, -500, 1500), settings, scales, trace,
                                        SelectionClip::Horizontal);
  EXPECT_TRUE(s.valid);
  EXPECT_DOUBLE_EQ(s.tStart, 2.0); // the window's start
  EXPECT_NEAR(s.tEnd, 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(s.rect.left(), -4000.0);
  EXPECT_DOUBLE_EQ(s.rect.right(), 4000.0);
  EXPECT_NEAR(s.vTop, 1500.0, 1e-9); // not clipped vertically
  EXPECT_NEAR(s.vBottom, -500.0, 1e-9);
  EXPECT_EQ(s.first, 200);
  EXPECT_EQ(s.last, 1000);
}

TEST_F(SelectionSpanTest, IntersectClipsBothWaysAndVoidsAnEmptySelection) {
  sampled(100.0, 3000);
  SelectionSpan s =
      selectionSpan(rect(1.0, 3.0, -500, 1500), settings, scales, trace, SelectionClip::Intersect);
  EXPECT_TRUE(s.valid);
  EXPECT_DOUBLE_EQ(s.tStart, 2.0);
  EXPECT_NEAR(s.vTop, 1000.0, 1e-9);
  EXPECT_NEAR(s.vBottom, 0.0, 1e-9);
  // Given as bottom-right to top-left: normalised first.
  const QRectF flipped(rect(2.5, 3.0, 100, 200).bottomRight(), rect(2.5, 3.0, 100, 200).topLeft());
  s = selectionSpan(flipped, settings, scales, trace, SelectionClip::Intersect);
  EXPECT_TRUE(s.valid);
  EXPECT_NEAR(s.tStart, 2.5, 1e-9);
  EXPECT_NEAR(s.vTop, 200.0, 1e-9);
  // Entirely above the plot, and a zero-height line.
  EXPECT_FALSE(
      selectionSpan(rect(2.5, 3.0, 1100, 1200), settings, scales, trace, SelectionClip::Intersect)
          .valid);
  EXPECT_FALSE(
      selectionSpan(rect(2.5, 3.0, 100, 100), settings, scales, trace, SelectionClip::Intersect)
          .valid);
}

TEST_F(SelectionSpanTest, SeriesRangeTakesPointsAfterTheStartUpToTheEnd) {
  series({1, 2, 3, 4, 5}, {800, 1500, 820, 300, 790});
  struct Case {
    double t0, t1;
    int first, last, afterStart, afterEnd;
  } cases[] = {
      {2.0, 4.0, 2, 3, 2, 4},    // 2 s itself is not after the start; 4 s is in
      {2.0, 4.5, 2, 3, 2, 4},    //
      {0.5, 9.0, 0, 4, 0, -1},   // nothing after the end: up to the last point
      {5.0, 9.0, 0, -1, -1, -1}, // nothing after the start: empty
      {3.2, 3.8, 3, 2, 3, 3},    // between two points: empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1);
    scales.tMin = 0.0;
    scales.timePerUnit = 1.0 / 1024.0; // exact: the window's edges fall on the points' times
    const SelectionSpan s =
        selectionSpan(rect(c.t0, c.t1, 0, 10), settings, scales, trace, SelectionClip::Intersect);
    EXPECT_FALSE(s.sampled);
    EXPECT_EQ(s.afterStart, c.afterStart);
    EXPECT_EQ(s.afterEnd, c.afterEnd);
    if (c.last >= c.first) {
      EXPECT_EQ(s.first, c.first);
      EXPECT_EQ(s.last, c.last);
    } else {
      EXPECT_TRUE(s.empty());
      EXPECT_EQ(s.count(), 0);
    }
  }
}

TEST_F(SelectionSpanTest, OutOfBandPointsLeaveNaNAlone) {
  scales.tMin = 0.0;
  series({1, 2, 3, 4, 5, 6}, {800, 1500, 820, 300, 790, kNaN});
  const SelectionSpan s =
      selectionSpan(rect(0.5, 9.0, 700, 900), settings, scales, trace, SelectionClip::Intersect);
  EXPECT_EQ(s.outOfBandIndices(trace.Data), std::vector<int32_t>({1, 3}));
  EXPECT_FALSE(s.outOfBand(kNaN));
  EXPECT_FALSE(s.outOfBand(900.0 - 1e-9)); // the band's edges are in the band
  EXPECT_TRUE(s.outOfBand(900.0 + 1e-6));
}

} // namespace
