// Interval statistics of time-stamped signals against numpy references, the index list cache,
// empty selections and the records they leave on the segment.
#include "stats/intervals/signalintervals.h"

#include "stats/intervals.h"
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

using Member = void (*)(std::vector<int>*, const arma::Col<double>&, const arma::Col<double>&,
                        vornaData::vornaNamedIntervalF&, std::string, std::string, std::string);

// The expected value is a pointer to a data member, read as c.*st.expected, so one loop can
// compare every function with its own field of the fixture. The tag is passed as the last text
// argument and identifies the record afterwards.
struct Statistic {
  const char* tag;
  Member fn;
  double SignalCase::*expected;
};

const std::vector<Statistic> kStatistics = {
    {"avg", vornaMath::CalcIntervalMean, &SignalCase::mean},
    {"sum", vornaMath::CalcIntervalSum, &SignalCase::sum},
    {"median", vornaMath::CalcIntervalMedian, &SignalCase::median},
    {"max", vornaMath::CalcIntervalMax, &SignalCase::max},
    {"min", vornaMath::CalcIntervalMin, &SignalCase::min},
    {"first", vornaMath::CalcIntervalFirst, &SignalCase::first},
    {"std", vornaMath::CalcIntervalStd, &SignalCase::std},
    {"count", vornaMath::CalcIntervalCount, &SignalCase::count},
    {"rmssd", vornaMath::CalcIntervalRmssd, &SignalCase::rmssd},
};

// Condition code 7 is a marker that no statistic should touch; the reference test reads it back
// along with the bounds.
vornaData::vornaNamedIntervalF segment(double start, double end) {
  vornaData::vornaNamedIntervalF s;
  s.start = start;
  s.end = end;
  s.conditionCode = 7;
  return s;
}

} // namespace

TEST(SignalIntervals, EveryStatisticMatchesTheReference) {
  const arma::Col<double> times(kTimes, std::size(kTimes));
  const arma::Col<double> values(kValues, std::size(kValues));
  for (const SignalCase& c : kSignalCases) {
    vornaData::vornaNamedIntervalF s = segment(c.start, c.end);
    // The segment is shared by all statistics of a case, so this counter follows its growth: one
    // record per successful call, none for a call that throws.
    std::size_t appended = 0;
    for (const Statistic& st : kStatistics) {
      const std::string what =
          std::string(st.tag) + " over " + std::to_string(c.start) + ".." + std::to_string(c.end);
      // Each statistic needs a fresh list. A filled one is reused without looking at the interval,
      // and the mean selects by a different rule at the ends than the sum does.
      std::vector<int> index;
      // Only these two functions can fail on a selection, and the fixture says for which intervals
      // they do. The rest must produce a value even when nothing is selected.
      const bool fails = (st.fn == vornaMath::CalcIntervalFirst && !c.hasFirst) ||
                         (st.fn == vornaMath::CalcIntervalRmssd && !c.hasRmssd);
      if (fails) {
        // Empty selections: First is an index error, Rmssd the differences' error; no record.
        if (st.fn == vornaMath::CalcIntervalFirst)
          vornaTest::expectIndexOutOfBounds(
              [&] { st.fn(&index, values, times, s, "HR", "src", st.tag); });
        else
          EXPECT_THROW(st.fn(&index, values, times, s, "HR", "src", st.tag), std::logic_error);
        EXPECT_EQ(s.values.size(), appended) << what;
        continue;
      }
      st.fn(&index, values, times, s, "HR", "src", st.tag);
      // ASSERT rather than EXPECT, because back() on an empty vector in the next statement would
      // be undefined.
      ASSERT_EQ(s.values.size(), ++appended) << what;
      const vornaData::vornaIntervalValue& r = *s.values.back();
      EXPECT_TRUE(vornaTest::nearRel(r.value, c.*st.expected, 1e-12))
          << what << ": " << r.value << " vs " << c.*st.expected;
      EXPECT_EQ(r.text1, "HR");
      EXPECT_EQ(r.text2, "src");
      EXPECT_EQ(r.text3, st.tag);
    }
    EXPECT_EQ(s.start, c.start);
    EXPECT_EQ(s.end, c.end);
    EXPECT_EQ(s.conditionCode, 7);
  }
}

TEST(SignalIntervals, NanOnlySelections) {
  // All four times lie strictly inside 0..1, so each statistic selects every sample whichever way
  // it treats the ends.
  const arma::Col<double> times = {0.1, 0.2, 0.3, 0.4};
  const arma::Col<double> values(4, arma::fill::value(kNaN));
  vornaData::vornaNamedIntervalF s = segment(0.0, 1.0);
  for (const Statistic& st : kStatistics) {
    std::vector<int> index;
    st.fn(&index, values, times, s, "", "", st.tag);
  }
  // Records are looked up by the tag stored in text3, which keeps the checks below independent of
  // the order of kStatistics.
  std::map<std::string, double> got;
  for (const vornaData::vornaIntervalValue* v : s.values)
    got[v->text3] = v->value;
  EXPECT_TRUE(std::isnan(got["avg"]));
  EXPECT_TRUE(std::isnan(got["sum"]));
  EXPECT_TRUE(std::isnan(got["median"]));
  // A comparison with NaN is false, so no sample replaces the extremes and the limits of double
  // come back: lowest() for the maximum, max() for the minimum. A caller cannot recognise an
  // all-NaN selection by testing these two for NaN.
  EXPECT_EQ(got["max"], std::numeric_limits<double>::lowest());
  EXPECT_EQ(got["min"], std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isnan(got["first"]));
  EXPECT_TRUE(std::isnan(got["std"]));
  // The count is the number of selected positions, not of usable values, so NaN samples are
  // included.
  EXPECT_EQ(got["count"], 4.0);
  EXPECT_EQ(got["rmssd"], 0.0) << "every difference skipped, divided by n - 1";
}

TEST(SignalIntervals, IndexListIsBuiltOnceAndReused) {
  const arma::Col<double> times = {0, 1, 2, 3, 4, 5};
  const arma::Col<double> hr = {10, 20, 30, 40, 50, 60};
  const arma::Col<double> shortColumn = {1, 2, 3};
  vornaData::vornaNamedIntervalF s = segment(1.0, 4.0);
  std::vector<int> index;
  vornaMath::CalcIntervalSum(&index, hr, times, s, "HR", "k", "sum");
  // The ends 1 and 4 are left out by the sum, which leaves times 2 and 3 at positions 2 and 3.
  EXPECT_EQ(index, (std::vector<int>{2, 3}));
  // Reused as it stands, even for another interval; positions past a shorter column give 0.
  vornaData::vornaNamedIntervalF other = segment(-10, 10);
  // The interval -10..10 would select all six times, but the list still holds 2 and 3. Position 2
  // of the short column is 3 and position 3 lies past its end, so the sum is 3 + 0 = 3. The count
  // that follows is 2, the length of the list.
  vornaMath::CalcIntervalSum(&index, shortColumn, times, other, "IBI", "k", "sum");
  EXPECT_EQ(other.values.back()->value, 3.0);
  vornaMath::CalcIntervalCount(&index, shortColumn, times, other, "IBI", "k", "count");
  EXPECT_EQ(other.values.back()->value, 2.0);
  EXPECT_EQ(other.values.size(), 2u);
  // The mean counts the interval's ends.
  std::vector<int> inclusive;
  // With both ends included, positions 1 to 4 hold 20, 30, 40 and 50, and 140 / 4 = 35.
  vornaMath::CalcIntervalMean(&inclusive, hr, times, s, "HR", "k", "avg");
  EXPECT_EQ(inclusive, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(s.values.back()->value, 35.0);

  // A position past the end reads as 0, but a negative one throws. The segment keeps its two
  // earlier records, the sum and the mean.
  std::vector<int> negative = {1, -2};
  EXPECT_THROW(vornaMath::CalcIntervalSum(&negative, hr, times, s, "", "", ""), std::out_of_range);
  EXPECT_EQ(s.values.size(), 2u);
}

TEST(SignalIntervals, SegmentsOwnAndCopyTheirRecords) {
  const arma::Col<double> times = {0, 1, 2};
  const arma::Col<double> hr = {1, 2, 3};
  vornaData::vornaNamedIntervalF s = segment(-1, 5);
  for (int k = 0; k < 3; ++k) {
    std::vector<int> index;
    vornaMath::CalcIntervalMax(&index, hr, times, s, "HR", std::to_string(k), "max");
  }
  // The segment stores pointers to its records, so a copy has to duplicate what they point to;
  // otherwise a change made through one segment would show in the other.
  vornaData::vornaNamedIntervalF copy = s;
  ASSERT_EQ(copy.values.size(), 3u);
  EXPECT_NE(copy.values[0], s.values[0]) << "a copy makes its own records";
  EXPECT_EQ(copy.values[2]->text2, "2");
  // Assignment replaces the records of the target instead of adding to them, and the source of the
  // earlier copy keeps its own three.
  copy = segment(0, 1);
  EXPECT_TRUE(copy.values.empty());
  EXPECT_EQ(s.values.size(), 3u);
}
