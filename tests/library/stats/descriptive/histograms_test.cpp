// Histograms, bin counts around edges and centres, quantiles and probabilities.
#include "stats/descriptive/histograms.h"

#include "lcg64.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;

// Bin k is (edges[k], edges[k+1]]; the last count is always 0. Counts are exact.
TEST(Histc, CountsHalfOpenBinsWithIncludedUpperEdge) {
  struct Case {
    const char* name;
    Vector_d x, edges;
    std::vector<double> counts;
    std::vector<int> bins;
  } cases[] = {
      {"values on the edges", {1, 2, 3}, {1, 2, 3}, {1, 1, 0}, {-1, 0, 1}},
      {"outside and NaN",
       {-5, 0.5, 10, kNaN, 2.5, -kInf, kInf},
       {0, 1, 2, 3},
       {1, 0, 1, 0},
       {-1, 0, -1, -1, 2, -1, -1}},
      {"repeated edge", {1, 2, 2.5}, {0, 2, 2, 3}, {2, 0, 1, 0}, {0, 0, 2}},
      {"one edge counts nothing", {0, 1}, {0}, {0}, {-1, -1}},
      {"no values", Vector_d(), {0, 1}, {0, 0}, {}},
      {"infinite outer edges", {-1e300, 0, 1e300}, {-kInf, 0, kInf}, {2, 1, 0}, {0, 0, 1}},
      // Edges out of order are scanned for the first upper edge at or above the value.
      {"descending inner edge", {1.5, 2.5}, {0, 3, 1, 4}, {2, 0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    vornaTest::expectColumn(histc(c.x, c.edges), c.counts, 0.0, c.name);
    std::vector<int> bins{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    vornaTest::expectColumn(histc(&bins, c.x, c.edges), c.counts, 0.0, c.name);
    EXPECT_EQ(bins, c.bins) << c.name;
  }
}

// A long sample against the bin numbers of an independent search: numpy.searchsorted(edges, v,
// "left") - 1 gives the k with edges[k] < v <= edges[k+1].
TEST(Histc, BinsOfALongSampleFollowTheSortedSearch) {
  Vector_d edges = arma::linspace(-3.0, 3.0, 13);
  Vector_d x(2000);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    x[i] = 3.5 * std::sin(0.37 * static_cast<double>(i) * static_cast<double>(i)); // also beyond
  x[5] = 0.5;  // on an inner edge
  x[6] = -3.0; // on the first edge
  std::vector<int> bins;
  const Vector_d counts = histc(&bins, x, edges);
  Vector_d expected(edges.n_elem, arma::fill::zeros);
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    const auto first = std::lower_bound(edges.begin(), edges.end(), x[i]);
    int k = static_cast<int>(first - edges.begin()) - 1;
    if (k < 0 || first == edges.end())
      k = -1;
    ASSERT_EQ(bins[i], k) << "value " << x[i];
    if (k >= 0)
      expected[k] += 1;
  }
  EXPECT_TRUE(arma::all(counts == expected));
  EXPECT_EQ(bins[5], 6);
  EXPECT_EQ(bins[6], -1);
}

TEST(Hist, EqualBinsOverGivenOrDataLimits) {
  struct Case {
    const char* name;
    Vector_d x;
    int n;
    double lo, hi;
    double width;
    std::vector<double> centres, counts;
  } cases[] = {
      // The minimum sits on the first edge and still counts in bin 0.
      {"data limits", {-3, -1, 0, 2}, 2, kNaN, kNaN, 2.5, {-1.75, 0.75}, {2, 2}},
      // Equal limits widen around the value so that it sits in a middle bin.
      {"constant data, even n", {5, 5, 5}, 4, kNaN, kNaN, 1.0, {3, 4, 5, 6}, {0, 0, 3, 0}},
      {"constant data, odd n", {5, 5}, 3, kNaN, kNaN, 1.0, {4, 5, 6}, {0, 2, 0}},
      // Values below lo join bin 0, values above hi are not counted.
      {"given limits",
       {-10, 0, 0.25, 0.5, 0.75, 1, 1.5},
       4,
       0,
       1,
       0.25,
       {0.125, 0.375, 0.625, 0.875},
       {3, 1, 1, 1}},
      {"one limit given", {1, 2, 3, 4}, 2, 0, kNaN, 2.0, {1, 3}, {2, 2}},
      {"NaN values skipped", {kNaN, 1, 3}, 2, kNaN, kNaN, 1.0, {1.5, 2.5}, {1, 1}},
  };
  for (const Case& c : cases) {
    double width = 0;
    Vector_d centres;
    const Vector_d counts = hist(&width, &centres, c.x, c.n, c.lo, c.hi);
    EXPECT_NEAR(width, c.width, 1e-15) << c.name;
    vornaTest::expectColumn(centres, c.centres, 1e-15, c.name);
    vornaTest::expectColumn(counts, c.counts, 0.0, c.name);
  }
}

TEST(Hist, ZeroAndNegativeBinCounts) {
  double width = 0;
  Vector_d centres{1, 2};
  EXPECT_TRUE(hist(&width, &centres, Vector_d{1, 2}, 0, 0, 1).is_empty());
  EXPECT_TRUE(centres.is_empty());
  EXPECT_EQ(vornaTest::fatalText([&] {
              hist(&width, &centres, Vector_d{1, 2}, -2, 0, 1);
            }),
            "hist: the number of bins must not be negative");
}

TEST(Hist, CountsAroundCentres) {
  struct Case {
    const char* name;
    Vector_d x, centres;
    std::vector<double> counts;
  } cases[] = {
      // Edges 0.5, 1.5, 2 widen to 0.4 and 2.6 to take in every value.
      {"outer edges widened", {0.4, 1, 2.6}, {1, 2}, {2, 1}},
      {"uneven centres", {0, 1, 2, 3, 4, 5, 6}, {0, 1, 4}, {1, 2, 4}},
      {"one centre takes everything", {-7, 0, 9, kNaN}, {3}, {3}},
      {"values inside", {1.2, 1.4, 1.6, 3}, {1, 2, 3}, {2, 1, 1}},
  };
  for (const Case& c : cases)
    vornaTest::expectColumn(hist(c.x, c.centres), c.counts, 0.0, c.name);
}

TEST(HistogramErrors, EmptyEdgesCentresAndValues) {
  vornaTest::expectIndexOutOfBounds([] { histc(Vector_d{1, 2}, Vector_d()); });
  vornaTest::expectIndexOutOfBounds([] { hist(Vector_d{1, 2}, Vector_d()); });
  EXPECT_EQ(vornaTest::thrownMessage([] {
              hist(Vector_d(), Vector_d{1, 2});
            }),
            "min(): object has no elements");
}

// The sorted value at position floor(q * n): on samples of 10, 100, 1000 ... values the
// decimal points 0.95, 0.5 ... fall on whole positions; elsewhere the position is rounded down
// to a sample value, never interpolated between two.
TEST(Quantile, TakesTheSortedValueAtFloorQTimesN) {
  const Vector_d thousand = arma::regspace(1.0, 1000.0);
  const Vector_d ten{9, 3, 7, 1, 5, 2, 10, 8, 4, 6}; // 1 ... 10 shuffled
  struct Case {
    const char* name;
    Vector_d x;
    double q, expected;
  } cases[] = {
      {"n 1000, q 0.95", thousand, 0.95, 951},
      {"n 1000, q 0.5", thousand, 0.5, 501},
      {"n 1000, q 0.0001", thousand, 0.0001, 1},
      {"n 1000, q 0.0005", thousand, 0.0005, 1},
      {"n 1000, q 0.9996", thousand, 0.9996, 1000},
      {"n 1000, q 0.9998 (finer than the sample: its maximum)", thousand, 0.9998, 1000},
      {"n 1000, q 0", thousand, 0.0, 1},
      {"n 1000, q 1", thousand, 1.0, 1000},
      {"n 10 unsorted, q 0.3", ten, 0.3, 4},
      {"n 10, q 0.99", ten, 0.99, 10},
      {"n 10, q 0", ten, 0.0, 1},
      {"n 10, q 1", ten, 1.0, 10},
      {"n 5, q 0.5: the middle value", {5, 1, 4, 2, 3}, 0.5, 3},
      {"n 5, q 0.2", {5, 1, 4, 2, 3}, 0.2, 2},
      {"n 4, q 0.5: the upper middle value", {4, 1, 3, 2}, 0.5, 3},
      {"q below 0", ten, -0.5, 1},
      {"q above 1", ten, 1.5, 10},
      {"ties", {2, 7, 7, 7, 1}, 0.5, 7},
      {"one value", {42}, 0.3, 42},
      {"NaN q", ten, kNaN, kNaN},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(vornaTest::nearRel(quantile(c.x, c.q), c.expected, 1e-12))
        << c.name << ": " << quantile(c.x, c.q);
  vornaTest::expectIndexOutOfBounds([] { quantile(Vector_d(), 0.5); });
}

// On the values 0 ... n-1 in shuffled order the q-quantile is the smallest value above which
// fewer than (1 - q) * n values lie, counted here in whole numbers with q = 1 - alpha as the
// cluster test forms it: per-mille fractions, so that no rounding of q * n enters the reference.
// The permutation counts are those of permutation series that are not powers of ten.
TEST(Quantile, IsTheOrderStatisticForEverySampleSize) {
  struct Level {
    double q;
    long perMille; // q * 1000
  } levels[] = {
      {0.5, 500},         {1.0 - 0.05, 950},  {1.0 - 0.01, 990}, {1.0 - 0.1, 900},
      {1.0 - 0.001, 999}, {1.0 - 0.025, 975}, {0.0, 0},          {1.0, 1000},
  };
  vornaTest::Lcg64 random{119ULL};
  for (const long n : {1L, 2L, 19L, 20L, 199L, 200L, 500L, 1000L, 2000L, 5000L, 10000L}) {
    Vector_d x = arma::regspace(0.0, static_cast<double>(n - 1));
    for (long i = n - 1; i > 0; --i) // Fisher-Yates
      std::swap(x[static_cast<arma::uword>(i)],
                x[static_cast<arma::uword>(random.next() * static_cast<double>(i + 1))]);
    for (const Level& l : levels) {
      long expected = 0; // values above v: n - 1 - v; fewer than (1000 - perMille) * n / 1000
      while ((n - 1 - expected) * 1000 >= (1000 - l.perMille) * n && expected < n - 1)
        ++expected;
      EXPECT_EQ(quantile(x, l.q), static_cast<double>(expected))
          << "n " << n << ", q " << l.perMille << "/1000";
    }
  }
  // The positions the issue names for q = 0.95: 190 of 200, 475 of 500, 1900 of 2000, 4750 of
  // 5000, 189 of 199 (189 values below it, 9 above: fewer than 9.95).
  const std::pair<long, double> named[] = {{200, 190}, {500, 475},    {2000, 1900}, {5000, 4750},
                                           {199, 189}, {10000, 9500}, {1000, 950}};
  for (const auto& [n, value] : named)
    EXPECT_EQ(quantile(arma::regspace(0.0, static_cast<double>(n - 1)), 0.95), value) << n;
}

TEST(RealProbability, BinsBetweenExtremesAndRelativeFrequencies) {
  struct Case {
    const char* name;
    Matrix_d data;
    int n;
    std::vector<double> probabilities;
    Matrix_d bins;
  } cases[] = {
      {"2 x 2 in four bins", {{0, 1}, {2, 3}}, 4, {0.25, 0.25, 0.25, 0.25}, {{0, 1}, {2, 3}}},
      // Only the maximum reaches the last bin.
      {"fifth of the count",
       {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}},
       -1,
       {0.9, 0.1},
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}}},
      {"uneven", {{0, 10, 2, 3}}, 3, {0.75, 0, 0.25}, {{0, 2, 0, 0}}},
      // Bin count 0 (fewer than five elements): nothing to count into.
      {"no bins", {{1, 2, 3}}, -1, {}, {{0, -1, -1}}},
  };
  for (Case& c : cases) {
    Vector_d probabilities{7, 7};
    vornaSys::DebugCapture capture;
    const Vector_d result = RealProbability(&probabilities, c.data, c.n);
    EXPECT_TRUE(result.is_empty()) << c.name;
    vornaTest::expectColumn(probabilities, c.probabilities, 1e-15, c.name);
    EXPECT_TRUE(arma::approx_equal(c.data, c.bins, "absdiff", 0.0)) << c.name;
    EXPECT_EQ(capture.text(), "") << c.name;
  }
}

// A channel without range (or with NaN) cannot be binned: reported on the debug stream, such
// elements stay out of the counts, and the call carries on.
TEST(RealProbability, FailedBinningIsReportedAndNotCounted) {
  struct Case {
    const char* name;
    Matrix_d data;
    std::vector<double> probabilities;
  } cases[] = {
      {"zeroed channel", Matrix_d(1, 6, arma::fill::zeros), {0, 0, 0}},
      {"one NaN", {{0, kNaN, 1, 2}}, {0.25, 0.25, 0.25}},
  };
  for (Case& c : cases) {
    Vector_d probabilities;
    vornaSys::DebugCapture capture;
    RealProbability(&probabilities, c.data, 3);
    vornaTest::expectColumn(probabilities, c.probabilities, 1e-15, c.name);
    EXPECT_EQ(capture.text(),
              "RealProbability: Binning failed - could be due to zeroed out channel!")
        << c.name;
  }
}

} // namespace
