// Data sets: channel views, groups and global power built from the traces.
#include "data/dataset.h"

#include "vornatest.h"

#include "data/datatrace.h"
#include "dataset_test_helpers.h"
#include "formats/waveletheader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using vornaData::vornaDataSet;
using vornaData::vornaDataTrace;
using vornaData::vornaInterval;

namespace {

using vornaDataTest::traceWith;

using vornaTest::kNaN;

// NaN matches NaN; everything else exactly or within `tol` (absolute).
void expectRow(const arma::Mat<double>& m, arma::uword row, const std::vector<double>& expected,
               const std::string& what, double tol = 0.0) {
  // A failed ASSERT returns from this helper only, so m.row(row) is not reached with a bad index
  // while the calling test carries on.
  ASSERT_LT(row, m.n_rows) << what;
  EXPECT_TRUE(vornaTest::allClose(arma::Row<double>(m.row(row)), expected, vornaTest::absTol(tol)))
      << what << " row " << row;
}
// The tolerance here is absolute and comes last, after the text, unlike the
// vornaTest::expectColumn used for the trace curves.
void expectColumn(const arma::Col<double>& v, const std::vector<double>& expected,
                  const std::string& what, double tol = 0.0) {
  EXPECT_TRUE(vornaTest::allClose(v, expected, vornaTest::absTol(tol))) << what;
}

// Two traces 1..25 and 2 x (1..25) with baselineMat holding their samples.
void twoRamps(vornaDataSet& d) {
  // Each sample equals its position counted from 1, so the mean over samples a to b is (a + b) / 2
  // and a window shifted by one shows up at once.
  const arma::Col<double> ramp = arma::regspace<arma::Col<double>>(1, 25);
  d.dataTraces = {traceWith(ramp), traceWith(2.0 * ramp)};
  // One row per trace and one column per sample, hence the transposes. The global power is
  // computed from this matrix, not from the traces' own samples.
  d.baselineMat = arma::join_cols(ramp.t(), 2.0 * ramp.t());
}

// A block view holds one mean per block of samples for each trace. A block that runs past the last
// sample becomes NaN rather than the mean of what is left.
TEST(DataSetViews, BlockViewsOfTracesAndGlobalPower) {
  vornaDataSet d;
  twoRamps(d);
  // Arguments are the first sample counted from 1, the block length and the number of blocks. With
  // 25 samples the blocks are 1..10 with mean 5.5, 11..20 with mean 15.5, and 21..30, which is
  // incomplete.
  d.calcViewMat(1, 10, 3);
  ASSERT_EQ(d.viewMat.n_rows, 2u);
  expectRow(d.viewMat, 0, {5.5, 15.5, kNaN}, "trace 0");
  expectRow(d.viewMat, 1, {11.0, 31.0, kNaN}, "trace 1");
  expectRow(d.viewMatCopy, 1, {11.0, 31.0, kNaN}, "copy");
  // globalPower(j) = (j^2 + 4 j^2) / 2; its block means over 1..10 and 11..20.
  expectColumn(d.globalPower.head(3), {2.5, 10.0, 22.5}, "global power");
  // The squares of 1..10 sum to 385, so the first mean is 2.5 x 38.5 = 96.25. Those of 11..20 sum
  // to 2485, giving 621.25.
  expectColumn(d.globalPowerView, {96.25, 621.25, kNaN}, "global power view", 1e-12);

  // Sample 0 counts as sample 1.
  vornaDataSet e;
  twoRamps(e);
  e.calcViewMat(0, 10, 3);
  expectRow(e.viewMat, 0, {5.5, 15.5, kNaN}, "first 0");
}

// The two kinds of view mark a missing trace differently, so a caller can't recognise one by
// looking for NaN alone. In both, the null entry keeps its row and the traces after it stay at
// their own index.
TEST(DataSetViews, NullEntryGivesZerosInBlockViewsAndNaNInIntervalViews) {
  vornaDataSet d;
  const arma::Col<double> x = {1, 2, 3, 4};
  d.dataTraces = {traceWith(x), nullptr, traceWith(x + 10)};
  d.baselineMat = arma::join_cols(x.t(), arma::Row<double>(4, arma::fill::zeros), x.t() + 10);
  d.calcViewMat(1, 2, 2);
  expectRow(d.viewMat, 0, {1.5, 3.5}, "block");
  expectRow(d.viewMat, 1, {0.0, 0.0}, "block null");
  expectRow(d.viewMat, 2, {11.5, 13.5}, "block");

  // Intervals count from 1 and include both ends. {1, 4} averages all four samples and {3, 3} is
  // sample 3 alone. {5, 3} runs backwards, {0, 3} starts before the first sample and {2, 5} ends
  // after the last, so these three give NaN. Unlike in the block view, a start of 0 isn't raised
  // to 1.
  d.calcCustomViewMat({{1, 4}, {5, 3}, {0, 3}, {2, 5}, {3, 3}});
  expectRow(d.viewMat, 0, {2.5, kNaN, kNaN, kNaN, 3.0}, "interval");
  expectRow(d.viewMat, 1, {kNaN, kNaN, kNaN, kNaN, kNaN}, "interval null");
  // The third trace holds 11..14, so the whole interval has mean 12.5 and its third sample is 13.
  expectRow(d.viewMatCopy, 2, {12.5, kNaN, kNaN, kNaN, 13.0}, "interval copy");
  // Global power of the non-null traces: (x^2 + (x + 10)^2) / 2.
  expectColumn(d.globalPowerView, {(30.0 + 630.0) / 8.0, kNaN, kNaN, kNaN, (9.0 + 169.0) / 2.0},
               "interval global power", 1e-12);
}

// A request that can't produce a view clears the old results instead of leaving them, so a caller
// never draws a stale view in these cases.
TEST(DataSetViews, DegenerateViewRequestsEmptyTheViews) {
  struct Case {
    const char* what;
    int step, count;
    bool allNull, emptyData;
  } const cases[] = {
      {"block length 0", 0, 3, false, false},
      {"no view points", 10, 0, false, false},
      {"negative count", 10, -2, false, false},
      {"all traces null", 10, 3, true, false},
      {"first trace without samples", 10, 3, false, true},
  };
  for (const Case& c : cases) {
    vornaDataSet d;
    twoRamps(d);
    if (c.allNull)
      for (vornaDataTrace*& t : d.dataTraces) {
        // The loop variable is a reference to the stored pointer, so setting it to null changes
        // the data set's entry. Without that the entry would still point at the deleted trace.
        delete t;
        t = nullptr;
      }
    // The second trace still has its 25 samples, yet the whole view is expected to be empty: one
    // empty first trace is enough.
    if (c.emptyData)
      d.dataTraces[0]->Data.reset();
    // Filled beforehand, so that an empty result proves the call cleared them and not that they
    // were never set.
    d.viewMat.ones(2, 2);
    d.viewMatCopy.ones(2, 2);
    d.globalPowerView.ones(2);
    d.calcViewMat(1, c.step, c.count);
    EXPECT_TRUE(d.viewMat.is_empty()) << c.what;
    EXPECT_TRUE(d.viewMatCopy.is_empty()) << c.what;
    EXPECT_TRUE(d.globalPowerView.is_empty()) << c.what;
  }
  vornaDataSet d;
  twoRamps(d);
  d.viewMat.ones(2, 2);
  // An empty interval list clears the view in the same way.
  d.calcCustomViewMat({});
  EXPECT_TRUE(d.viewMat.is_empty());
}

// The global power is refreshed only when its length no longer matches the traces.
TEST(DataSetViews, BlockViewKeepsAGlobalPowerOfMatchingLength) {
  // Callers that change samples without changing their number can't count on calcViewMat to
  // refresh the global power; calcGlobalPower does that.
  vornaDataSet d;
  twoRamps(d);
  // The traces would give 2.5 j^2, so a view of plain 3.0 shows that the stored column was used
  // untouched.
  d.globalPower = arma::Col<double>(25, arma::fill::value(3.0));
  d.calcViewMat(1, 5, 2);
  expectColumn(d.globalPowerView, {3.0, 3.0}, "kept");
  // 24 values against 25 samples force the recomputation. The squares of 1..5 have mean 55 / 5 =
  // 11, hence 2.5 x 11.
  d.globalPower = arma::Col<double>(24, arma::fill::value(3.0));
  d.calcViewMat(1, 5, 1);
  expectColumn(d.globalPowerView, {2.5 * 11.0}, "recomputed", 1e-12);
}

// Rows of baselineMat are those of the non-null traces, wherever the null entries stand.
TEST(DataSetViews, GlobalPowerSumsTheRowsOfItsTraces) {
  // The row number is the trace's position in dataTraces, so a null entry still takes up a row,
  // which is skipped. The divisor is the number of non-null traces: with a leading null, rows 1
  // and 2 give (3^2 + 100^2) / 2.
  struct Case {
    const char* what;
    std::vector<bool> present;
    std::vector<double> expected;
  } const cases[] = {
      {"two traces", {true, true, false}, {5.0, 10.0}},
      {"leading null", {false, true, true}, {(9.0 + 10000.0) / 2.0, (16.0 + 10000.0) / 2.0}},
      {"null between", {true, false, true}, {(1.0 + 10000.0) / 2.0, (4.0 + 10000.0) / 2.0}},
      {"only the last", {false, false, true}, {10000.0, 10000.0}},
  };
  for (const Case& c : cases) {
    vornaDataSet d;
    // The row of 100s adds 10000 to a sum, so counting it by mistake, or leaving it out, can't go
    // unnoticed.
    d.baselineMat = {{1, 2}, {3, 4}, {100, 100}};
    // The traces hold zeros: they supply their presence and a length of two, while the values come
    // from baselineMat.
    for (std::size_t i = 0; i < c.present.size(); ++i)
      d.dataTraces.push_back(c.present[i] ? traceWith({0, 0}) : nullptr);
    d.calcGlobalPower();
    expectColumn(d.globalPower, c.expected, c.what); // a mean square: no root taken
  }
}

// The traces set the length of the result, and a matrix that doesn't cover them raises Armadillo's
// bounds error, whose text is compared as well.
TEST(DataSetViews, GlobalPowerReportsAShortBaselineMatrix) {
  const char* const text = "Mat::operator(): indices out of bounds or incorrectly used";
  vornaDataSet d;
  d.dataTraces = {traceWith({1, 1, 1}), traceWith({1, 1, 1})};
  d.baselineMat = {{1, 2}, {3, 4}}; // one column short
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { d.calcGlobalPower(); }), text);
  ASSERT_EQ(d.globalPower.n_elem, 3u);
  // The value is (2^2 + 4^2) / 2 = 10. It is complete because the work runs sample by sample
  // across the traces, so after the exception globalPower has its full length but is only partly
  // computed.
  EXPECT_EQ(d.globalPower[1], 10.0); // computed before the failure

  d.baselineMat = {{1, 2, 3}}; // the second trace has no row
  EXPECT_THROW(d.calcGlobalPower(), std::out_of_range);

  // With no trace left to sum, the old column is dropped rather than kept or filled with zeros.
  vornaDataSet none;
  none.dataTraces = {nullptr};
  none.globalPower.ones(4);
  none.calcGlobalPower();
  EXPECT_TRUE(none.globalPower.is_empty());
}

// The rows are taken from the ViewMat each trace already holds; nothing is averaged here. All of
// them must have the same length.
TEST(DataSetViews, UpdateViewMatCopiesTheTraceViews) {
  vornaDataSet d;
  d.dataTraces = {traceWith({1}), traceWith({2})};
  d.dataTraces[0]->ViewMat = {1, 2, 3};
  d.dataTraces[1]->ViewMat = {4, 5, 6};
  d.updateViewMat();
  expectRow(d.viewMat, 1, {4, 5, 6}, "row 1");
  expectRow(d.viewMatCopy, 0, {1, 2, 3}, "copy row 0");

  // Nothing consistent to copy: an error, members unchanged.
  d.dataTraces[1]->ViewMat = {4, 5};
  EXPECT_THROW(d.updateViewMat(), std::runtime_error);
  d.dataTraces.push_back(nullptr);
  EXPECT_THROW(d.updateViewMat(), std::runtime_error);
  // A set without traces is an error here, whereas calcViewMat answers an unusable request with
  // empty views.
  vornaDataSet e;
  EXPECT_THROW(e.updateViewMat(), std::runtime_error);
  // The rows from the first, successful call are still there, so the checks come before anything
  // is written.
  expectRow(d.viewMat, 1, {4, 5, 6}, "unchanged");
}

// Ten traces; trace i has baseline row (i, i + 1); trace 7 is null.
void tenTraces(vornaDataSet& d) {
  // set_size leaves the elements unset, so the loop has to write every one, the row of the null
  // trace included.
  d.baselineMat.set_size(10, 2);
  for (int i = 0; i < 10; ++i) {
    // Row 7 gets the ordinary values 7 and 8 although its trace is null. A group that read the
    // matrix without checking the trace would show them instead of NaN.
    d.dataTraces.push_back(i == 7 ? nullptr : traceWith({double(i), i + 1.0}));
    d.baselineMat(i, 0) = i;
    d.baselineMat(i, 1) = i + 1.0;
  }
}

// Groups list positions in dataTraces counted from 0. Positions that are out of range or null are
// dropped and the rest averaged; a group with none left gives a row of NaN.
TEST(DataSetViews, GroupMatricesAverageTheGroupsChannels) {
  vornaDataSet d;
  tenTraces(d);
  d.calcGroupMat({{1, 3}, {0, 0}, {-1, 99}, {}, {7}, {7, 5, 10}, {2, 4, 6}});
  // Unusable groups keep their row, so row numbers and group numbers stay the same.
  ASSERT_EQ(d.groupMat.n_rows, 7u);
  // Rows (1, 2) and (3, 4): mean (2, 3), mean square (5, 10), rms (sqrt 5, sqrt 10).
  expectRow(d.groupMat, 0, {2, 3}, "mean");
  expectRow(d.groupPowerMat, 0, {5, 10}, "power");
  expectRow(d.groupRmsMat, 0, {std::sqrt(5.0), std::sqrt(10.0)}, "rms");
  expectRow(d.groupMat, 1, {0, 1}, "trace 0 with itself");
  expectRow(d.groupPowerMat, 1, {0, 1}, "trace 0 with itself");
  for (const arma::uword row : {2u, 3u, 4u}) {
    expectRow(d.groupMat, row, {kNaN, kNaN}, "no usable channel");
    expectRow(d.groupRmsMat, row, {kNaN, kNaN}, "no usable channel");
  }
  expectRow(d.groupMat, 5, {5, 6}, "null and out-of-range positions dropped");
  // Rows 2, 4 and 6 start with 2, 4 and 6: (4 + 16 + 36) / 3 = 56 / 3. The second column gives (9
  // + 25 + 49) / 3 = 83 / 3.
  expectRow(d.groupPowerMat, 6, {56.0 / 3.0, 83.0 / 3.0}, "three channels", 1e-12);
}

// Without baseline columns the channels are the traces' DataCalc: a shorter channel makes
// the tail NaN, a longer one's surplus is ignored.
TEST(DataSetViews, GroupMatricesFromTracesOfUnequalLength) {
  vornaDataSet d;
  d.dataTraces = {traceWith({1, 2, 3}), traceWith({3, 4}), traceWith({5, 6, 7, 8})};
  // Three rows make the positions usable, while zero columns make the traces' samples the source.
  d.baselineMat.set_size(3, 0);
  d.calcGroupMat({{0, 2}, {0, 1}});
  // The width is the 3 samples of trace 0, not the 4 of the longest trace.
  ASSERT_EQ(d.groupMat.n_cols, 3u);
  expectRow(d.groupMat, 0, {3, 4, 5}, "longer channel");
  // (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3. The third sample exists in one channel only and becomes
  // NaN; the mean isn't taken over fewer channels.
  expectRow(d.groupMat, 1, {2, 3, kNaN}, "shorter channel");
  expectRow(d.groupPowerMat, 1, {5, 10, kNaN}, "shorter channel");
  // A group whose first channel is shorter than the width does not fit its row.
  EXPECT_THROW(d.calcGroupMat({{1}}), std::logic_error);

  d.baselineMat.reset(); // no rows: no position is usable
  d.calcGroupMat({{0}});
  expectRow(d.groupMat, 0, {kNaN, kNaN, kNaN}, "no baseline rows");

  d.baselineMat.set_size(3, 0);
  // No groups gives no rows but keeps the width, whereas a set without traces, as below, gives a
  // fully empty matrix.
  d.calcGroupMat({});
  EXPECT_EQ(d.groupMat.n_rows, 0u);
  EXPECT_EQ(d.groupMat.n_cols, 3u);
  vornaDataSet empty;
  empty.groupMat.ones(2, 2);
  empty.calcGroupMat({{0}});
  EXPECT_TRUE(empty.groupMat.is_empty());
}

// The set has no traces, so the block views are taken from the group matrices as they stand, and
// these must be computed first.
TEST(DataSetViews, GroupBlockViewsStorePowerInSinglePrecision) {
  vornaDataSet d;
  // Blocks of two give 0.1 and 0.4. The 9 stands alone in the third block, which is incomplete and
  // therefore NaN.
  d.groupMat = {{0.1, 0.1, 0.3, 0.5, 9}};
  d.groupPowerMat = d.groupMat;
  d.groupRmsMat = d.groupMat;
  d.calcGroupViewMat({{0}}, 1, 2, 3);
  expectRow(d.groupViewMat, 0, {0.1, 0.4, kNaN}, "mean view keeps doubles", 1e-16);
  // The comparison is exact: the power and rms means pass through float before they are stored as
  // double, so the expected values are rounded the same way.
  expectRow(d.groupPowerViewMat, 0, {double(0.1f), double(float(0.4)), kNaN}, "power view");
  expectRow(d.groupRmsViewMat, 0, {double(0.1f), double(float(0.4)), kNaN}, "rms view");
  // 0.1 differs between float and double, which makes the loss of precision visible.
  EXPECT_NE(d.groupPowerViewMat(0, 0), 0.1);

  for (const int step : {0, -1}) {
    d.calcGroupViewMat({{0}}, 1, step, 3);
    EXPECT_TRUE(d.groupViewMat.is_empty());
  }
  d.calcGroupViewMat({}, 1, 1, 3);
  EXPECT_TRUE(d.groupPowerViewMat.is_empty());
  // More groups than group rows: the group matrices do not belong to these groups.
  EXPECT_THROW(d.calcGroupViewMat({{0}, {1}}, 1, 1, 2), std::out_of_range);
}

TEST(DataSetViews, GroupIntervalViewsRebuildOnlyWhenTheGroupCountDiffers) {
  vornaDataSet d;
  tenTraces(d);
  // Counts agree: the matrices are used as they are.
  d.groupMat = {{10, 20, 30}};
  // Trace 1 would give the row (1, 2), so seeing 15 and 25 proves that these values were not
  // recomputed. Equal row and group counts are the whole test: a change in the members of a group
  // isn't noticed.
  d.groupPowerMat = d.groupMat;
  d.groupRmsMat = d.groupMat;
  // Same interval rules as for the channel views: {1, 2} gives 15 and {2, 3} gives 25. The others
  // run backwards, start at 0 or end past the third column.
  const std::vector<vornaInterval> intervals = {{1, 2}, {2, 1}, {0, 1}, {3, 4}, {2, 3}};
  d.calcCustomGroupViewMat({{1}}, intervals);
  expectRow(d.groupViewMat, 0, {15, kNaN, kNaN, kNaN, 25}, "as they are");
  expectRow(d.groupPowerViewMat, 0, {15, kNaN, kNaN, kNaN, 25}, "as they are");

  // Two groups against one row: calcGroupMat first.
  d.calcCustomGroupViewMat({{1}, {2, 3}}, {{1, 2}});
  ASSERT_EQ(d.groupMat.n_rows, 2u);
  expectRow(d.groupViewMat, 0, {1.5}, "rebuilt");
  // Rows (2, 3) and (3, 4) average to (2.5, 3.5), whose interval mean is 3.
  expectRow(d.groupViewMat, 1, {3.0}, "rebuilt");
  expectRow(d.groupPowerViewMat, 1, {double(float((4.0 + 9.0 + 9.0 + 16.0) / 4.0))}, "rebuilt");

  d.calcCustomGroupViewMat({{1}}, {});
  EXPECT_TRUE(d.groupViewMat.is_empty());
}

// Two frequencies of 2 channels x 4 samples; the header says 2 x 4 x 2.
struct WaveletViews {
  vornaDataSet d;
  WaveletViews() {
    d.fileFormat = vornaFileTypes::vornaFormatWaveletPhase;
    d.waveletHeader = new vornaFileTypes::vornaWaveletHeader();
    // The header stores its counts as floats. 2.9 has to be cut to 2 channels; rounding to 3 would
    // ask for a row the matrices don't have.
    d.waveletHeader->NChan = 2.9f;
    d.waveletHeader->NPoints = 4.0f;
    d.waveletHeader->NFrequ = 2.0f;
    d.waveletMats = {arma::Mat<double>{{1, 2, 3, 4}, {5, 6, 7, 8}},
                     arma::Mat<double>{{-1, -3, 0, 2}, {10, 10, 10, 10}}};
  }
};

// Each frequency has its own matrix with a row per channel. A block length of 1 over all four
// points copies the matrices, and longer blocks are averaged as for traces.
TEST(DataSetViews, WaveletViewsCopyOrAverageBlocks) {
  WaveletViews w;
  for (const int first : {1, 5}) { // the first sample is not consulted on the copy path
    w.d.calcViewWaveMat(first, 1, 4);
    // The three counts are set from the header during this call.
    EXPECT_EQ(w.d.channelCount, 2);
    EXPECT_EQ(w.d.pointCount, 4);
    EXPECT_EQ(w.d.frequencyCount, 2);
    ASSERT_EQ(w.d.viewWaveMats.size(), 2u);
    for (int f = 0; f < 2; ++f) {
      EXPECT_TRUE(arma::approx_equal(w.d.viewWaveMats[f], w.d.waveletMats[f], "absdiff", 0.0));
      EXPECT_TRUE(arma::approx_equal(w.d.viewWaveMatsCopy[f], w.d.waveletMats[f], "absdiff", 0.0));
    }
  }
  // Starting at sample 2, the first block is (2 + 3) / 2 = 2.5. The second would need sample 5 and
  // is NaN.
  w.d.calcViewWaveMat(2, 2, 2);
  expectRow(w.d.viewWaveMats[0], 0, {2.5, kNaN}, "block");
  expectRow(w.d.viewWaveMats[1], 0, {-1.5, kNaN}, "block");
  w.d.calcViewWaveMat(1, 2, 2);
  expectRow(w.d.viewWaveMats[0], 1, {5.5, 7.5}, "block");
  expectRow(w.d.viewWaveMatsCopy[1], 1, {10, 10}, "copy");
}

TEST(DataSetViews, WaveletViewsNeedAHeaderAndEnoughRows) {
  WaveletViews w;
  // Three leftover matrices, so that an empty vector shows the call cleared it.
  w.d.viewWaveMats.resize(3);
  w.d.calcViewWaveMat(1, 0, 4);
  EXPECT_TRUE(w.d.viewWaveMats.empty());
  delete w.d.waveletHeader;
  // The pointer must be null, not just deleted, for the call to see that there is no header.
  w.d.waveletHeader = nullptr;
  w.d.viewWaveMatsCopy.resize(3);
  w.d.calcViewWaveMat(1, 1, 4);
  EXPECT_TRUE(w.d.viewWaveMatsCopy.empty());

  WaveletViews tall;
  // The header now promises one channel more than the matrices have rows. The block path trusts
  // the count and fails on the row access.
  tall.d.waveletHeader->NChan = 3.0f;
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { tall.d.calcViewWaveMat(1, 2, 2); }),
            "Mat::row(): index out of bounds");
  // Header counts that are not numbers give no view instead of undefined conversions.
  WaveletViews bad;
  bad.d.waveletHeader->NPoints = std::numeric_limits<float>::quiet_NaN();
  bad.d.calcViewWaveMat(1, 1, 4);
  EXPECT_EQ(bad.d.pointCount, 0);
  EXPECT_TRUE(bad.d.viewWaveMats.empty());
}

TEST(DataSetViews, WaveletGlobalPowerSquaresTheProcessedMatrices) {
  WaveletViews w;
  // calcGlobalPower works from these members, which calcViewWaveMat normally sets, so a test that
  // skips that call has to fill them in.
  w.d.frequencyCount = 2;
  w.d.channelCount = 2;
  w.d.pointCount = 4;
  // Enough processed matrices: used as they are.
  w.d.waveletCalcMats = {arma::Mat<double>(2, 4, arma::fill::value(2.0)),
                         arma::Mat<double>{{1, 1, 1, 1}, {3, 3, 3, 3}}};
  w.d.calcGlobalPower();
  ASSERT_EQ(w.d.globalWavePower.size(), 2u);
  // Mean squares over the channels: (4 + 4) / 2 = 4 for the first frequency and (1 + 9) / 2 = 5
  // for the second.
  expectColumn(w.d.globalWavePower[0], {4, 4, 4, 4}, "calc 0");
  expectColumn(w.d.globalWavePower[1], {5, 5, 5, 5}, "calc 1");
  // The squaring must not be written back, or a second call would square the values again.
  EXPECT_EQ(w.d.waveletCalcMats[0](0, 0), 2.0);

  // Too few: all are replaced by copies of the wavelet matrices.
  w.d.waveletCalcMats.resize(1);
  w.d.calcGlobalPower();
  ASSERT_EQ(w.d.waveletCalcMats.size(), 2u);
  // The first column is (1 + 25) / 2 = 13. The remaining processed matrix of 2.0s would have given
  // 4, so it was replaced too.
  expectColumn(w.d.globalWavePower[0], {13, 20, 29, 40}, "copies 0");
  expectColumn(w.d.globalWavePower[1], {50.5, 54.5, 50, 52}, "copies 1");

  w.d.channelCount = 0;
  w.d.calcGlobalPower();
  EXPECT_TRUE(w.d.globalWavePower.empty());

  w.d.channelCount = 3; // more channels than rows
  EXPECT_THROW(w.d.calcGlobalPower(), std::out_of_range);
}

} // namespace
