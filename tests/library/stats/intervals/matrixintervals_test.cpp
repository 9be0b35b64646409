// Interval statistics of channels x samples matrices and channel-group statistics against numpy
// references, with NaN-only intervals, empty lists and rejected intervals and channels.
#include "stats/intervals/groupstatistics.h"
#include "stats/intervals/matrixintervals.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
#include "interval_fixtures.inc"

using MatrixMember = arma::Mat<double> (*)(arma::Mat<double>,
                                           std::vector<vornaData::vornaInterval>);

// The target type MatrixMember picks the overload that takes a matrix and an interval list,
// because the bare name can stand for several functions. The key is also the lookup into
// kMatrixExpected, where at() throws if a statistic has no reference, so a new entry here needs
// one there too.
const std::map<std::string, MatrixMember> kMembers = {
    {"sum", vornaMath::CalcIntervalSum},       {"mean", vornaMath::CalcIntervalMean},
    {"median", vornaMath::CalcIntervalMedian}, {"max", vornaMath::CalcIntervalMax},
    {"min", vornaMath::CalcIntervalMin},       {"first", vornaMath::CalcIntervalFirst},
    {"std", vornaMath::CalcIntervalStd},       {"count", vornaMath::CalcIntervalCount},
    {"rmssd", vornaMath::CalcIntervalRmssd},
};

// The constructor copies the column-major array, so every call hands out an independent matrix and
// no statistic can disturb the data of the next.
arma::Mat<double> fixture() { return arma::Mat<double>(kData, kRows, kCols); }

// vectorise() walks down one column after another, so expected has to be column-major. The shape
// is checked first because a 2 x 6 and a 3 x 4 result would flatten to the same length. A failed
// ASSERT leaves only this helper; the calling loop goes on with the next statistic.
void expectMatrix(const arma::Mat<double>& got, const std::vector<double>& expected,
                  arma::uword rows, arma::uword cols, const std::string& what) {
  ASSERT_EQ(got.n_rows, rows) << what;
  ASSERT_EQ(got.n_cols, cols) << what;
  vornaTest::expectColumn(arma::Col<double>(arma::vectorise(got)), expected, 1e-12, what);
}

} // namespace

TEST(MatrixIntervals, EveryStatisticMatchesTheReference) {
  for (const auto& [name, fn] : kMembers)
    expectMatrix(fn(fixture(), kIntervals), kMatrixExpected.at(name), kRows, kIntervals.size(),
                 name);
}

TEST(MatrixIntervals, EmptyListsAndMatrices) {
  const arma::Mat<double> x = fixture();
  for (const auto& [name, fn] : kMembers) {
    // An empty interval list returns the input, NaN samples included.
    expectMatrix(fn(x, {}), std::vector<double>(x.begin(), x.end()), kRows, kCols, name);
    // The interval 0..99 does not fit 5 samples, yet it passes here because there is no channel to
    // cut it from. The result still has one column per interval.
    const arma::Mat<double> none = fn(arma::Mat<double>(0, 5), {{1, 2}, {0, 99}});
    EXPECT_EQ(none.n_rows, 0u) << name;
    EXPECT_EQ(none.n_cols, 2u) << name;
  }
}

TEST(MatrixIntervals, IntervalsOutsideTheSamplesAreRejected) {
  // Samples count from 1 and both ends belong to the interval, so 1..kCols is the valid range. The
  // four entries start too early, run backwards, end one past the last sample and lie wholly below
  // the range.
  const std::vector<vornaData::vornaInterval> bad = {{0, 3}, {5, 4}, {3, kCols + 1}, {-2, -1}};
  for (const vornaData::vornaInterval& iv : bad) {
    for (const auto& [name, fn] : kMembers) {
      if (name == "count")
        continue;
      // The valid interval 1..2 comes first, so the bad one has to be caught in a later position
      // as well.
      EXPECT_EQ(vornaTest::thrownMessage([&] {
                  fn(fixture(), {{1, 2}, iv});
                }),
                "Col::subvec(): indices out of bounds or incorrectly used")
          << name << " " << iv.begin << ".." << iv.end;
    }
    // Count takes any interval as it stands.
    const arma::Mat<double> n = vornaMath::CalcIntervalCount(fixture(), {iv});
    // Pure arithmetic on the bounds: 0..3 gives 4, the reversed 5..4 gives 0 and -2..-1 gives 2,
    // whatever the matrix holds.
    EXPECT_EQ(n(0, 0), iv.end - iv.begin + 1);
  }
}

TEST(GroupStatistics, MeansRmsAndIntervalMeansMatchTheReference) {
  const arma::Mat<double> x = fixture();
  expectMatrix(vornaMath::CalcGroupMean(x, kGroups), kGroupMean, kGroups.size(), kCols, "mean");
  expectMatrix(vornaMath::CalcGroupRMS(x, kGroups), kGroupRms, kGroups.size(), kCols, "rms");
  // Power has no reference table of its own; it is tied to the RMS, whose square it must equal
  // element by element.
  const arma::Mat<double> power = vornaMath::CalcGroupGP(x, kGroups);
  const arma::Mat<double> rms = vornaMath::CalcGroupRMS(x, kGroups);
  for (arma::uword k = 0; k < power.n_elem; ++k)
    EXPECT_TRUE(vornaTest::nearRel(power(k), rms(k) * rms(k), 1e-12)) << k;
  expectMatrix(vornaMath::CalcGroupIntervalMean(x, kGroups, kIntervals), kGroupIntervalMean,
               kGroups.size(), kIntervals.size(), "interval mean");
  // The same as the interval mean of the group matrix.
  const arma::Mat<double> viaMatrix =
      vornaMath::CalcIntervalMean(vornaMath::CalcGroupMean(x, kGroups), kIntervals);
  expectMatrix(viaMatrix, kGroupIntervalMean, kGroups.size(), kIntervals.size(), "via matrix");
}

TEST(GroupStatistics, EmptyListsAndBadChannels) {
  const arma::Mat<double> x = fixture();
  // With no groups the result has no rows but keeps its sample columns, so code that reads n_cols
  // still sees the right width.
  EXPECT_EQ(vornaMath::CalcGroupMean(x, {}).n_rows, 0u);
  EXPECT_EQ(vornaMath::CalcGroupMean(x, {}).n_cols, static_cast<arma::uword>(kCols));
  const arma::Mat<double> noIntervals = vornaMath::CalcGroupIntervalMean(x, kGroups, {});
  EXPECT_EQ(noIntervals.n_rows, kGroups.size());
  EXPECT_EQ(noIntervals.n_cols, 0u);
  EXPECT_EQ(vornaMath::CalcGroupIntervalMean(x, {}, kIntervals).n_cols, kIntervals.size());

  using GroupFn = arma::Mat<double> (*)(arma::Mat<double>, std::vector<std::vector<int>>);
  for (GroupFn fn : {GroupFn(vornaMath::CalcGroupMean), GroupFn(vornaMath::CalcGroupRMS),
                     GroupFn(vornaMath::CalcGroupGP)}) {
    // Channel numbers count from 0, unlike the interval samples, so -1 and kRows are the nearest
    // invalid values on either side. The bad channel sits second in the second group, behind valid
    // ones.
    for (int bad : {-1, kRows})
      EXPECT_EQ(vornaTest::thrownMessage([&] {
                  fn(x, {{0}, {1, bad}});
                }),
                "Mat::row(): index out of bounds");
    // A group without channels has nothing to average and is an error, whereas an empty list of
    // groups is accepted.
    EXPECT_THROW(fn(x, {{0}, {}}), std::invalid_argument);
  }
  // Groups are checked before the intervals.
  EXPECT_EQ(vornaTest::thrownMessage([&] {
              // Both arguments are wrong here, channel kRows and an interval starting at 0, so the
              // message reveals which check runs first. The next call keeps the interval and
              // repairs the group, and the interval's error appears.
              vornaMath::CalcGroupIntervalMean(x, {{kRows}}, {{0, 1}});
            }),
            "Mat::row(): index out of bounds");
  EXPECT_EQ(vornaTest::thrownMessage([&] {
              vornaMath::CalcGroupIntervalMean(x, {{0}}, {{0, 1}});
            }),
            "Col::subvec(): indices out of bounds or incorrectly used");
}
