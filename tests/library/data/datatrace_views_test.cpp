// Data traces: baselines and the views over a trace's samples.
#include "data/datatrace.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using vornaData::vornaDataTrace;
using vornaData::vornaInterval;

namespace {

using vornaTest::kNaN;

// Samples 1, 4, 9, ...: (i + 1)^2 at position i, so block means differ everywhere.
arma::Col<double> squares(int n) {
  // The cast turns n into armadillo's unsigned size type, so n must not be negative. Zero is fine
  // and gives the empty column that the "no samples" cases rely on.
  arma::Col<double> x(static_cast<arma::uword>(n));
  for (int i = 0; i < n; ++i)
    x[static_cast<arma::uword>(i)] = (i + 1.0) * (i + 1.0);
  return x;
}

// Mean of samples first .. last, counted from 1.
double meanOfSquares(int first, int last) {
  double sum = 0.0;
  // Both ends belong to the range, so (1, 2) gives (1 + 4) / 2 = 2.5. One factor is widened to
  // double before the product, which keeps large k from overflowing int. The caller must pass
  // first <= last, since last = first - 1 would divide by zero.
  for (int k = first; k <= last; ++k)
    sum += static_cast<double>(k) * k;
  return sum / (last - first + 1);
}

// Sets the raw and the corrected samples to the same values, the state of a trace without a
// baseline. The tests then call the calculations on it directly.
vornaDataTrace traceOf(const arma::Col<double>& data) {
  vornaDataTrace t;
  t.Data = data;
  t.DataCalc = data;
  return t;
}

} // namespace

// Averaging uses the range cut to the samples present, while the stored ends are the arguments put
// in ascending order but not cut. With 100 samples, (1, 1000) averages samples 1 to 100, which
// gives 338350 / 100 = 3383.5, and still stores 1 and 1000.
TEST(DataTraceBaseline, SubtractsTheMeanOfTheClampedRangeAndStoresTheOrderedEnds) {
  const struct {
    const char* what;
    int a, b;
    int meanFirst, meanLast; // samples averaged, from 1
    int storedBegin, storedEnd;
  } cases[] = {
      {"reversed arguments", 20, 10, 10, 20, 10, 20},
      {"end beyond the samples", 1, 1000, 1, 100, 1, 1000},
      {"start at zero", 0, 5, 1, 5, 0, 5},
      {"negative start", -3, 2, 1, 2, -3, 2},
      {"single sample", 100, 100, 100, 100, 100, 100},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = traceOf(squares(100));
    t.calcBaseline(c.a, c.b);
    const double mean = meanOfSquares(c.meanFirst, c.meanLast);
    EXPECT_TRUE(t.BaselineActive) << c.what;
    // The tolerance scales with the mean because the cases run from 2.5 (samples 1 and 2) to 10000
    // (sample 100 alone).
    EXPECT_NEAR(t.Baseline, mean, 1e-12 * mean) << c.what;
    EXPECT_EQ(t.BaselineBegin, c.storedBegin) << c.what;
    EXPECT_EQ(t.BaselineEnd, c.storedEnd) << c.what;
    // Stops here on a wrong size, because element 99 is read below. The first and last samples are
    // 1 and 100 squared; in most cases at least one of them lies outside the averaged range, so
    // the subtraction has to cover the whole trace.
    ASSERT_EQ(t.DataCalc.n_elem, 100u) << c.what;
    EXPECT_NEAR(t.DataCalc[0], 1.0 - mean, 1e-12 * mean) << c.what;
    EXPECT_NEAR(t.DataCalc[99], 10000.0 - mean, 1e-12 * mean) << c.what;
  }
}

// Cutting the range to the samples leaves nothing here: 150 to 200 starts after sample 100, and -5
// to 0 ends before sample 1. Such a call does not keep the earlier baseline but resets it, with -1
// for both ends.
TEST(DataTraceBaseline, EmptyRangeOrNoSamplesClearsTheBaseline) {
  const struct {
    const char* what;
    int samples;
    int a, b;
  } cases[] = {
      {"range after the samples", 100, 150, 200},
      {"range before the samples", 100, -5, 0},
      {"no samples", 0, 1, 10},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = traceOf(squares(c.samples));
    // Plants a leftover baseline and a corrected column of the wrong length and values, so the
    // checks below pass only if calcBaseline resets all of them itself.
    t.BaselineActive = true;
    t.BaselineBegin = 3;
    t.BaselineEnd = 4;
    t.Baseline = 12.0;
    t.DataCalc = arma::Col<double>(7, arma::fill::value(-1.0));
    t.calcBaseline(c.a, c.b);
    EXPECT_FALSE(t.BaselineActive) << c.what;
    EXPECT_EQ(t.BaselineBegin, -1) << c.what;
    EXPECT_EQ(t.BaselineEnd, -1) << c.what;
    EXPECT_EQ(t.Baseline, 0.0) << c.what;
    EXPECT_TRUE(arma::approx_equal(t.DataCalc, t.Data, "absdiff", 0.0)) << c.what;
  }
}

TEST(DataTraceBaseline, ClearBaselineRestoresTheRawSamples) {
  vornaDataTrace t = traceOf(squares(30));
  t.calcBaseline(1, 10);
  t.clearBaseline();
  EXPECT_FALSE(t.BaselineActive);
  EXPECT_EQ(t.Baseline, 0.0);
  // A tolerance of 0 asks for the exact raw values. Adding the baseline back to the corrected
  // samples could miss them by a rounding error; copying Data does not.
  EXPECT_TRUE(arma::approx_equal(t.DataCalc, squares(30), "absdiff", 0.0));
}

// Block i covers samples first + i * step to first + (i + 1) * step - 1. A block that runs past
// the last sample gives NaN even if part of it has data: with 45 samples and step 10, the fifth
// block is 41 to 50 and has no mean.
TEST(DataTraceViews, BlockMeansFromFirstSampleWithNaNForBlocksPastTheEnd) {
  const struct {
    const char* what;
    int samples;
    // Step is the number of samples in a block, and count is the number of blocks asked for. With
    // step 2000000000 the third block starts at 4000000001, beyond a 32-bit int, so block
    // positions need wider arithmetic.
    int first, step, count;
    // NaN entries and an empty view mean different things: blocks past the end keep their row as
    // NaN, but a start past the end, a zero step or count, or a trace without samples gives no
    // rows at all.
    std::vector<double> expected;
  } cases[] = {
      {"four full blocks and one short",
       45,
       1,
       10,
       5,
       {meanOfSquares(1, 10), meanOfSquares(11, 20), meanOfSquares(21, 30), meanOfSquares(31, 40),
        kNaN}},
      {"first sample 0 reads as 1",
       45,
       0,
       10,
       4,
       {meanOfSquares(1, 10), meanOfSquares(11, 20), meanOfSquares(21, 30), meanOfSquares(31, 40)}},
      {"offset start", 45, 6, 20, 3, {meanOfSquares(6, 25), meanOfSquares(26, 45), kNaN}},
      {"block ending on the last sample", 45, 36, 10, 1, {meanOfSquares(36, 45)}},
      {"single samples", 45, 44, 1, 3, {44.0 * 44.0, 45.0 * 45.0, kNaN}},
      {"blocks far beyond the samples do not wrap", 45, 1, 2000000000, 3, {kNaN, kNaN, kNaN}},
      {"start past the end", 45, 46, 1, 3, {}},
      {"step 0", 45, 1, 0, 3, {}},
      {"count 0", 45, 1, 5, 0, {}},
      {"no samples", 0, 1, 5, 3, {}},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = traceOf(squares(c.samples));
    // Old contents of the view; the cases that expect an empty result would show them if
    // calcViewMat returned early without clearing.
    t.ViewMat = {1.0, 2.0};
    t.calcViewMat(c.first, c.step, c.count);
    vornaTest::expectColumn(t.ViewMat, c.expected, 1e-14, c.what);
  }
}

// Intervals are not cut to the samples as a baseline range is: a begin of 0 or an end of n + 1
// makes the whole interval NaN. Both ends count, so {4, 4} is the single sample 16.
TEST(DataTraceViews, IntervalMeansWithNaNForInvalidIntervals) {
  const int n = 20;
  const struct {
    const char* what;
    // Row i of the view belongs to interval i. Intervals are neither sorted nor merged, which is
    // why {4, 4} may come before {2, 6} and overlap it.
    std::vector<vornaInterval> intervals;
    std::vector<double> expected;
  } cases[] = {
      {"reversed, from 0, past the end", {{5, 3}, {0, 3}, {1, n + 1}}, {kNaN, kNaN, kNaN}},
      {"whole trace", {{1, n}}, {meanOfSquares(1, n)}},
      {"in list order",
       {{4, 4}, {2, 6}, {18, 20}},
       {16.0, meanOfSquares(2, 6), meanOfSquares(18, 20)}},
      {"empty list", {}, {}},
  };
  for (const auto& c : cases) {
    vornaDataTrace t = traceOf(squares(n));
    t.calcCustomViewMat(c.intervals);
    vornaTest::expectColumn(t.ViewMat, c.expected, 1e-14, c.what);
  }
  // Without samples the view becomes empty instead of holding one NaN row per interval, and the
  // old value in it is dropped.
  vornaDataTrace empty;
  empty.ViewMat = {1.0};
  empty.calcCustomViewMat({{1, 1}});
  EXPECT_EQ(empty.ViewMat.n_elem, 0u);
}

TEST(DataTraceViews, ViewsReadTheBaselineCorrectedSamples) {
  vornaDataTrace t = traceOf(squares(10));
  t.calcBaseline(1, 2); // baseline 2.5
  // Must follow calcBaseline, because the view reads the corrected samples. Samples 1 to 5 average
  // 55 / 5 = 11 and show as 8.5; samples 6 to 10 average 66 and show as 63.5.
  t.calcViewMat(1, 5, 2);
  vornaTest::expectColumn(t.ViewMat, {meanOfSquares(1, 5) - 2.5, meanOfSquares(6, 10) - 2.5}, 1e-14,
                          "block means");
}

namespace {

// A trace holding data as a float window, as the EEG view holds a long one.
vornaDataTrace floatWindowOf(const arma::Col<double>& data) {
  vornaDataTrace t;
  // Only WindowData is filled. Data and DataCalc stay empty, and expectSameShown checks that such
  // a trace reports a float window.
  t.WindowData = arma::conv_to<arma::Col<float>>::from(data);
  return t;
}

// Samples a float holds exactly, so that both forms must agree to a double's rounding.
arma::Col<double> exactInFloats(int n) {
  arma::Col<double> x(static_cast<arma::uword>(n));
  // The remainder less 50 lies between -50 and 50, and ldexp with -3 divides it by 8. All samples
  // are therefore multiples of 1/8 from -6.25 to 6.25, which a float stores without rounding: i =
  // 0 gives -6.25 and i = 1 gives -1.625.
  for (int i = 0; i < n; ++i)
    x[static_cast<arma::uword>(i)] = std::ldexp(static_cast<double>((i * 37) % 101) - 50.0, -3);
  return x;
}

void expectSameShown(const vornaDataTrace& doubles, const vornaDataTrace& floats,
                     const std::string& where) {
  // A failed ASSERT leaves this helper only; the calling test goes on. The size check comes first
  // so that the columns compared below have equal length.
  ASSERT_TRUE(floats.holdsFloatWindow()) << where;
  ASSERT_EQ(floats.sampleCount(), doubles.sampleCount()) << where;
  // Shown values may differ by float rounding after a correction, hence 1e-5. The recorded samples
  // below must match exactly, as no calculation may alter them.
  EXPECT_TRUE(
      arma::approx_equal(floats.shown().column(), doubles.shown().column(), "absdiff", 1e-5))
      << where;
  EXPECT_TRUE(arma::approx_equal(floats.recorded().column(), doubles.Data, "absdiff", 0.0))
      << where;
  EXPECT_NEAR(floats.Baseline, doubles.Baseline, 1e-12) << where;
}

} // namespace

// Every step of the views over a float window gives what the same samples as doubles give:
// baseline on and off, view matrices, windowed calculations with filters and a difference.
TEST(DataTraceFloatWindow, ShowsWhatTheSameSamplesAsDoublesShow) {
  const arma::Col<double> x = exactInFloats(3000);
  vornaDataTrace d = traceOf(x);
  vornaDataTrace f = floatWindowOf(x);
  // Both traces get the same rate, so a difference in the results can come only from how the
  // samples are held.
  d.SampleRate = f.SampleRate = 500.0;
  expectSameShown(d, f, "as read");
  EXPECT_TRUE(f.Data.is_empty());
  EXPECT_TRUE(f.DataCalc.is_empty());

  d.calcBaseline(1, 250);
  f.calcBaseline(1, 250);
  expectSameShown(d, f, "baseline");
  EXPECT_TRUE(f.BaselineActive);
  // The shown samples already match the corrected doubles while WindowCalc is empty, so the offset
  // is applied on reading and a plain baseline needs no second column.
  EXPECT_TRUE(f.WindowCalc.is_empty()) << "a baseline is only an offset";
  // The first triple shows each sample as its own block. The second starts at sample 11 and ends
  // at 11 + 300 * 7 - 1 = 2110, inside the 3000 samples, so neither view holds NaN.
  for (auto [first, step, count] : {std::tuple{1, 1, 3000}, std::tuple{11, 7, 300}}) {
    d.calcViewMat(first, step, count);
    f.calcViewMat(first, step, count);
    EXPECT_TRUE(arma::approx_equal(f.ViewMat, d.ViewMat, "absdiff", 1e-9)) << step;
  }
  const std::vector<vornaInterval> intervals = {{1, 100}, {250, 2999}, {0, 5}};
  d.calcCustomViewMat(intervals);
  f.calcCustomViewMat(intervals);
  // The elements are checked one by one because {0, 5} is invalid and gives NaN, which never
  // compares equal, not even to itself.
  ASSERT_EQ(f.ViewMat.n_elem, 3u);
  EXPECT_NEAR(f.ViewMat[0], d.ViewMat[0], 1e-9);
  EXPECT_NEAR(f.ViewMat[1], d.ViewMat[1], 1e-9);
  EXPECT_TRUE(std::isnan(f.ViewMat[2]));

  d.clearBaseline();
  f.clearBaseline();
  expectSameShown(d, f, "baseline cleared");

  // Windowed calculations, which correct only the stretch they rebuild: floats of their own.
  d.calcBaseline(1, 100);
  f.calcBaseline(1, 100);
  d.updateCalculations(0.5, 2.0);
  f.updateCalculations(0.5, 2.0);
  expectSameShown(d, f, "windowed baseline");
  // Unlike the plain baseline above, windowed calculations fill WindowCalc, and at the full length
  // of the window.
  EXPECT_EQ(f.WindowCalc.n_elem, f.WindowData.n_elem);
  d.Differentiate = f.Differentiate = true;
  // The new Differentiate setting reaches the shown samples through this second update, so both
  // traces are recalculated before they are compared.
  d.updateCalculations(0.5, 2.0);
  f.updateCalculations(0.5, 2.0);
  expectSameShown(d, f, "windowed difference");
  EXPECT_EQ(f.WindowCalc.n_elem, f.WindowData.n_elem);

  // Copies and moves carry the window; clear drops it.
  vornaDataTrace copied = f;
  expectSameShown(d, copied, "copied");
  // From here on copied is in a moved-from state and is not read again.
  vornaDataTrace moved = std::move(copied);
  expectSameShown(d, moved, "moved");
  moved.clear();
  EXPECT_EQ(moved.sampleCount(), 0u);
  EXPECT_TRUE(moved.shown().empty());
}
