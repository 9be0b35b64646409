// The sample of a results record nearest to a time: regular and irregular sampling, against a
// brute-force search on an uneven irregular record.
#include "document/resultssignal.h"
#include "views/qvornagraphicsview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using QVornaMainWindow::nearestSampleIndex;

TEST(GraphicsNearestSample, IrregularAndRegularRecords) {
  ResultsSignal irregular;
  irregular.regularlySampled = false;
  EXPECT_EQ(nearestSampleIndex(irregular, 1.0), -1);
  irregular.sampleTimes = {0, 1, 2, 3};
  irregular.samples = {5, 6, 7, 8};
  const std::pair<double, int> cases[] = {{1.5, 1}, {1.6, 2}, {7.0, 3}, {-4.0, 0}, {0.4, 0}};
  for (const auto& [t, index] : cases)
    EXPECT_EQ(nearestSampleIndex(irregular, t), index) << t;
  irregular.sampleTimes = {2.0};
  EXPECT_EQ(nearestSampleIndex(irregular, 9.0), 0);

  ResultsSignal regular;
  regular.sampleRate = 10.0;
  EXPECT_EQ(nearestSampleIndex(regular, 1.0), -1);
  regular.samples = arma::vec(20, arma::fill::zeros);
  EXPECT_EQ(nearestSampleIndex(regular, 0.15), 1); // tie: the earlier
  EXPECT_EQ(nearestSampleIndex(regular, 0.16), 2);
  EXPECT_EQ(nearestSampleIndex(regular, 50.0), 19);
  EXPECT_EQ(nearestSampleIndex(regular, -3.0), 0);
}

TEST(GraphicsNearestSample, UnevenIrregularRecordMatchesBruteForce) {
  // 3000 samples crowded at the start and sparse later (spacing up to tens of seconds), so that
  // a quarter-based start guess would fall past the nearest sample or before the column.
  std::mt19937 random(7);
  std::exponential_distribution<double> gap(0.5);
  ResultsSignal record;
  record.regularlySampled = false;
  record.sampleTimes.set_size(3000);
  double t = 0.0;
  for (arma::uword i = 0; i < 3000; ++i) {
    t += i < 2000 ? 0.01 * gap(random) : 20.0 * gap(random);
    record.sampleTimes(i) = t;
  }
  record.samples = arma::vec(3000, arma::fill::zeros);
  std::uniform_real_distribution<double> when(-1.0, t + 10.0);
  for (int k = 0; k < 2000; ++k) {
    const double q = when(random);
    int best = 0;
    for (int i = 1; i < 3000; ++i)
      if (std::abs(record.sampleTimes(arma::uword(i)) - q) <
          std::abs(record.sampleTimes(arma::uword(best)) - q))
        best = i;
    ASSERT_EQ(nearestSampleIndex(record, q), best) << q;
  }
}

} // namespace
