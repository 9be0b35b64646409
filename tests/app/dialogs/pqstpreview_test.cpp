// The P/Q/S/T preview on synthetic beats: where each mark lands, how the parameters move the
// marks and the baseline, and the windows and signals that leave nothing to detect.
#include "dialogs/pqstpreview.h"

#include "syntheticecg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVornaDialogs::PqstPreview;
using QVornaDialogs::previewPqst;

PQSTWaveDetectionReply startingParameters() {
  PQSTWaveDetectionReply r;
  r.qFixedReferenceQMin = true;
  r.qFixedOffset = -20.0;
  r.baselineReferencePQ = true;
  r.usePFixed = true;
  r.pFixedOffset = -40.0;
  r.tWaveOffsetTypeTangent = true;
  return r;
}

// Synthetic beats 800 ms apart; the R peaks fall exactly on samples.
struct Beats {
  explicit Beats(double fs = 500.0) {
    vornaTest::SyntheticEcgOptions o;
    o.sampleRate = fs;
    o.ibisMs.assign(30, 800.0);
    ecg = vornaTest::makeSyntheticEcg(o);
    time = arma::regspace(0.0, ecg.samples.n_elem - 1.0) / fs;
  }
  // Beat k in the dialog's window: from half the mean IBI before R, 1.7 IBI long.
  PqstPreview preview(int k, const PQSTWaveDetectionReply& params, double w0Before = 0.4,
                      double size = 1.36) const {
    PqstPreview p;
    const double r = ecg.rPeak[static_cast<std::size_t>(k)];
    previewPqst(ecg.samples, time, ecg.sampleRate, r - w0Before, size, 800.0, r, params, &p);
    return p;
  }
  // Sample distance of a mark from a synthetic time.
  double samplesFrom(const QVornaDialogs::PqstMark& mark, double t) const {
    return std::abs(mark.time - t) * ecg.sampleRate;
  }
  vornaTest::SyntheticEcg ecg;
  arma::vec time;
};

TEST(PqstPreview, MarksLandOnTheSyntheticWaves) {
  const Beats b;
  const PQSTWaveDetectionReply params = startingParameters();
  const int k = 20;
  const PqstPreview p = b.preview(k, params);
  ASSERT_TRUE(p.detectionRan);
  const auto at = [&](const std::vector<double>& marks) { return marks[k]; };
  EXPECT_LE(b.samplesFrom(p.pMax, at(b.ecg.pPeak)), 1.0);
  EXPECT_LE(b.samplesFrom(p.qMin, at(b.ecg.qTrough)), 1.0);
  EXPECT_LE(b.samplesFrom(p.s, at(b.ecg.sTrough)), 1.0);
  EXPECT_LE(b.samplesFrom(p.tMax, at(b.ecg.tPeak)), 1.0);
  EXPECT_LE(b.samplesFrom(p.tOffset, at(b.ecg.tOffset)), 1.0);
  // The tangent starts at the steepest point of the falling T flank (one sigma past the peak).
  EXPECT_NEAR(p.tangentTime, at(b.ecg.tPeak) + 0.045 * 0.8, 1.5 / 500.0);
  EXPECT_NEAR(p.tangentStartTime, p.tangentTime - 0.02, 1e-12);
  EXPECT_NEAR(p.tangentEndTime, p.tOffset.time + 0.02, 1e-12);
  // The P onset at the fixed 40 ms before the P maximum; the window's marks all lie inside it.
  EXPECT_EQ(p.pMax.index - p.pOnset.index, 20);
  EXPECT_EQ(p.r, 200);
  // Lines: a stroke per mark centred on the signal, the R line over the window's range.
  const auto lines = QVornaDialogs::pqstMarkLines(p, params);
  EXPECT_DOUBLE_EQ(lines[0].x(0), p.pMax.time);
  EXPECT_NEAR(lines[0].y(1) - lines[0].y(0), 0.1 * p.xRange, 1e-12);
  EXPECT_DOUBLE_EQ(lines[4].y(0), p.xMin);
  EXPECT_DOUBLE_EQ(lines[4].y(1), p.xMax);
  // Baseline for the P-Q segment: its line runs from the window's end to the T offset.
  EXPECT_DOUBLE_EQ(lines[10].x(0), p.baselineEndTime);
  EXPECT_DOUBLE_EQ(lines[10].x(1), p.tOffset.time);
}

TEST(PqstPreview, BaselineWindowFollowsReferenceAndShift) {
  const Beats b;
  PQSTWaveDetectionReply params = startingParameters();
  const PqstPreview pq = b.preview(20, params);
  const int pIndex = pq.pMax.index, qIndex = pq.qMin.index;
  EXPECT_EQ(pq.baselineStart, static_cast<int>(pIndex + 0.5 * (qIndex - pIndex)));
  EXPECT_EQ(pq.baselineEnd, static_cast<int>(pIndex + 0.75 * (qIndex - pIndex)));

  params.baselineReferencePQ = false;
  params.baselineReferenceTP = true;
  const PqstPreview tp = b.preview(20, params);
  // 0.6 and 0.7 of the 800 ms IBI after R: 240 and 280 samples at 500 Hz.
  EXPECT_EQ(tp.baselineStart, tp.r + 240);
  EXPECT_EQ(tp.baselineEnd, tp.r + 280);
  EXPECT_NEAR(tp.baseline,
              arma::mean(tp.x.subvec(static_cast<arma::uword>(tp.baselineStart),
                                     static_cast<arma::uword>(tp.baselineEnd))),
              1e-15);
  const auto lines = QVornaDialogs::pqstMarkLines(tp, params);
  EXPECT_DOUBLE_EQ(lines[10].x(0), tp.tOffset.time);
  EXPECT_DOUBLE_EQ(lines[10].x(1), tp.baselineStartTime);

  params.baselineShift = 20.0;
  const PqstPreview shifted = b.preview(20, params);
  EXPECT_EQ(shifted.baselineStart, tp.baselineStart + 10);
  EXPECT_EQ(shifted.baselineEnd, tp.baselineEnd + 10);
}

TEST(PqstPreview, FixedQAndPOffsets) {
  const Beats b;
  PQSTWaveDetectionReply params = startingParameters();
  params.useQFixed = true;
  params.qFixedReferenceQMin = false;
  params.qFixedReferenceR = true;
  PqstPreview p = b.preview(20, params);
  EXPECT_EQ(p.qOnset.index, p.r - 10);
  params.qFixedReferenceQMin = true;
  params.qFixedReferenceR = false;
  p = b.preview(20, params);
  EXPECT_EQ(p.qOnset.index, p.qMin.index - 10);

  const Beats slow(250.0);
  const PqstPreview at250 = slow.preview(20, startingParameters());
  ASSERT_TRUE(at250.detectionRan);
  EXPECT_EQ(at250.pMax.index - at250.pOnset.index, 10);
}

TEST(PqstPreview, SignalCrossingPutsTheOffsetWhereTheSignalStopsBeingAboveTheBaseline) {
  const Beats b;
  PQSTWaveDetectionReply params = startingParameters();
  params.tWaveOffsetTypeTangent = false;
  params.tWaveOffsetTypeSignal = true;
  const PqstPreview p = b.preview(20, params);
  const int i = p.tOffset.index;
  ASSERT_GT(i, p.tMax.index);
  EXPECT_FALSE(p.x(static_cast<arma::uword>(i)) > p.baseline);
  for (int j = p.tMax.index; j < i; ++j)
    EXPECT_GT(p.x(static_cast<arma::uword>(j)), p.baseline) << j;
  EXPECT_FALSE(std::isfinite(p.tangentStartTime));
  EXPECT_TRUE(QVornaDialogs::pqstMarkLines(p, params)[8].x.is_empty());
}

TEST(PqstPreview, FlatWindowHasNoMarksButKeepsRAndTheCurves) {
  const Beats b;
  const arma::vec flat(b.ecg.samples.n_elem, arma::fill::value(0.3));
  PqstPreview p;
  const PQSTWaveDetectionReply params = startingParameters();
  previewPqst(flat, b.time, 500.0, 9.6, 1.36, 800.0, 10.0, params, &p);
  EXPECT_FALSE(p.pMax.defined());
  EXPECT_FALSE(p.tOffset.defined());
  EXPECT_FALSE(std::isfinite(p.baseline));
  const auto lines = QVornaDialogs::pqstMarkLines(p, params);
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10})
    EXPECT_TRUE(lines[static_cast<std::size_t>(i)].x.is_empty()) << i;
  EXPECT_EQ(lines[4].x.n_elem, 2u);
  EXPECT_EQ(p.x.n_elem, p.d1.n_elem);
  EXPECT_EQ(p.zeros.n_elem, p.x.n_elem);
}

TEST(PqstPreview, WindowTooShortForTheBeatKeepsTheLastMarks) {
  const Beats b;
  const PQSTWaveDetectionReply params = startingParameters();
  PqstPreview p = b.preview(20, params);
  const int sIndex = p.s.index;
  const double sTime = p.s.time;
  // 1 s: 0.4 s before R leaves 0.6 s after it, short of the 0.8 IBI the segment needs.
  const double r = b.ecg.rPeak[20];
  previewPqst(b.ecg.samples, b.time, 500.0, r - 0.4, 0.6, 800.0, r, params, &p);
  EXPECT_FALSE(p.detectionRan);
  EXPECT_EQ(p.s.index, sIndex);
  EXPECT_EQ(p.s.time, sTime);
  // A kept mark beyond the shorter window is not drawn.
  const auto lines = QVornaDialogs::pqstMarkLines(p, params);
  EXPECT_EQ(lines[5].x.n_elem, 2u);                                 // S is inside
  EXPECT_EQ(p.tOffset.index >= static_cast<int>(p.x.n_elem), true); // T offset is not
  EXPECT_TRUE(lines[7].x.is_empty());
}

TEST(PqstPreview, AveragedBeatsUseTheirRangesNominalIbi) {
  EXPECT_EQ(QVornaDialogs::averagedBeatIbi(0), 290.0);
  EXPECT_EQ(QVornaDialogs::averagedBeatIbi(4), 700.0);
  EXPECT_EQ(QVornaDialogs::averagedBeatIbi(10), 1200.0);
  EXPECT_EQ(QVornaDialogs::averagedBeatIbi(25), 1200.0);
}

// A flat falling flank: the tangent has no slope and meets no baseline.
TEST(PqstPreview, FlatTFlankPutsTheOffsetAtTheEndOfItsRange) {
  Beats b;
  const int r = b.ecg.rSamples()[20];
  // From 0.2 IBI after R on, the ECG holds still.
  b.ecg.samples.subvec(static_cast<arma::uword>(r + 80), b.ecg.samples.n_elem - 1)
      .fill(b.ecg.samples(static_cast<arma::uword>(r + 80)));
  const PQSTWaveDetectionReply params = startingParameters();
  PqstPreview p;
  ASSERT_NO_THROW(p = b.preview(20, params));
  ASSERT_TRUE(p.detectionRan);
  EXPECT_EQ(p.tOffset.index, p.r + 200); // r + k(0.5)
  EXPECT_FALSE(std::isfinite(p.tangentStartTime));
  EXPECT_TRUE(QVornaDialogs::pqstMarkLines(p, params)[8].x.is_empty());
}

// Offsets of 100 ms on a window that starts just where the beat's segment may start.
TEST(PqstPreview, MarksAndBaselineBeyondTheWindowAreClampedOrDropped) {
  const Beats b;
  PQSTWaveDetectionReply params = startingParameters();
  params.pFixedOffset = -100.0;
  params.useQFixed = true;
  params.qFixedReferenceR = true;
  params.qFixedReferenceQMin = false;
  params.qFixedOffset = -100.0;
  params.baselineReferencePQ = false;
  params.baselineReferenceTP = true;
  params.baselineShift = 100.0;
  PqstPreview p;
  // 0.24 s before R (k(0.3)) and 0.64 s after it (k(0.8)): the segment just fits.
  ASSERT_NO_THROW(p = b.preview(20, params, 0.24, 0.88));
  ASSERT_TRUE(p.detectionRan);
  const int n = static_cast<int>(p.x.n_elem);
  for (const auto* m : {&p.pMax, &p.pOnset, &p.qMin, &p.qOnset, &p.s, &p.tMax, &p.tOffset}) {
    EXPECT_GE(m->index, 0);
    EXPECT_LT(m->index, n);
  }
  EXPECT_EQ(p.pOnset.index, 0); // 50 samples before a P maximum 40 samples in
  EXPECT_FALSE(std::isfinite(p.baseline));
  std::array<QVornaDialogs::PreviewLine, 11> lines;
  ASSERT_NO_THROW(lines = QVornaDialogs::pqstMarkLines(p, params));
  EXPECT_EQ(lines[1].x.n_elem, 2u);
  EXPECT_TRUE(lines[9].x.is_empty());
  EXPECT_TRUE(lines[10].x.is_empty());

  // Shifted back into the window, the baseline is there again.
  params.baselineShift = 0.0;
  p = b.preview(20, params, 0.24, 0.88);
  EXPECT_TRUE(std::isfinite(p.baseline));
}

// An averaged beat is 3 s and one sample long; a window reaching past it reads only the beat.
TEST(PqstPreview, WindowPastAnAveragedBeatStaysInsideIt) {
  const Beats b;
  const arma::uword length = 1501;
  const arma::vec beat =
      b.ecg.samples.subvec(b.ecg.rSamples()[20] - 500, b.ecg.rSamples()[20] - 500 + length - 1);
  const arma::vec time = arma::linspace(0.0, 1501.0 / 500.0, length);
  PqstPreview p;
  ASSERT_NO_THROW(previewPqst(beat, time, 500.0, 0.6, 10.0, 775.0, 1.0, startingParameters(), &p));
  EXPECT_EQ(p.x.n_elem, length - 300);
  EXPECT_TRUE(p.detectionRan);
}

} // namespace
