// Extremum search, significant peaks and impulse segmentation.
#include "eda/edasegmentation.h"

#include "vornatest.h"

using namespace EdaDecomp;

TEST(EdaGetPeaks, AlternatingMinimaAndMaxima) {
  struct Case {
    std::vector<double> signal;
    std::vector<int> minima, maxima;
  };
  for (const Case& c : {Case{{0, 1, 2, 3}, {3}, {}}, Case{{0, 2, 1, 3, 0}, {0, 2, 4}, {1, 3}},
                        Case{{3, 1, 2}, {1}, {}}, Case{{0, 1, 2, 2, 2, 3}, {0, 3}, {2}},
                        Case{{5, 5, 5}, {}, {}}, Case{{1}, {}, {}},
                        // A leading maximum gets the smallest earlier sample as its minimum.
                        Case{{1, 0.5, 0.5, 2, 1}, {1, 4}, {3}}}) {
    std::vector<int> maxima;
    const std::vector<int> minima = GetPeaks(&maxima, arma::Col<double>(c.signal), 1);
    EXPECT_EQ(minima, c.minima) << ::testing::PrintToString(c.signal);
    EXPECT_EQ(maxima, c.maxima) << ::testing::PrintToString(c.signal);
  }
}

TEST(EdaSignPeak, KeepsPeaksThatStandOutOnEitherSide) {
  // Maximum at 1 rises 0.05 and falls 0.2; maximum at 3 rises 0.05 and falls 0.05.
  const arma::Col<double> x{1.0, 1.05, 0.85, 0.9, 0.85};
  std::vector<int> significant{99};
  const arma::Mat<double> pairs = SignPeak(&significant, x, {0, 2, 4}, {1, 3}, 0.1);
  EXPECT_EQ(significant, std::vector<int>{1});
  ASSERT_EQ(pairs.n_rows, 1u);
  EXPECT_EQ(pairs(0, 0), 0.0);
  EXPECT_EQ(pairs(0, 1), 2.0);

  std::vector<int> untouched{7};
  EXPECT_TRUE(SignPeak(&untouched, x, {4}, {}, 0.1).is_empty());
  EXPECT_EQ(untouched, std::vector<int>{7});
}

TEST(EdaSegmentDriver, SegmentsStartHalfAWidthBeforeTheirMaximum) {
  // Peaks at 100 (minimum before at 97, after at 103) and at 200 (minimum before at 150, after
  // at 202) on a flat level; width 10.
  arma::Col<double> driver(300, arma::fill::value(0.4));
  for (int k = 97; k <= 103; ++k)
    driver(k) = 1.0 - std::abs(k - 100) / 3.0 * 0.9;
  for (int k = 150; k <= 199; ++k)
    driver(k) = 0.02 * (k - 150);
  driver(200) = 2.0;
  driver(201) = 1.0;
  driver(202) = 0.001;
  std::vector<arma::Col<double>> impulses, overshoots;
  arma::Mat<double> pairs;
  std::vector<int> maxima;
  const std::vector<int> onsets =
      SegmentDriver(&impulses, &overshoots, &pairs, &maxima, driver,
                    arma::Col<double>(300, arma::fill::zeros), 1, 0.5, 10);
  ASSERT_EQ(maxima, (std::vector<int>{100, 200}));
  // 100 - 5 would pass its minimum at 97; 200 - 5 = 195 does not reach 150.
  EXPECT_EQ(onsets, (std::vector<int>{97, 195}));
  ASSERT_EQ(pairs.n_rows, 2u);
  vornaTest::expectColumn(arma::Col<double>(arma::vectorise(pairs)), {97, 150, 103, 202}, 0.0,
                          "pairs");
  ASSERT_EQ(impulses.size(), 2u);
  ASSERT_EQ(impulses[0].n_elem, 10u); // 97 .. 106
  EXPECT_EQ(impulses[0](3), 1.0);
  EXPECT_TRUE(arma::all(impulses[0].subvec(6, 9) == 0.0)); // from the minimum at 103 on
  EXPECT_EQ(impulses[1](5), 2.0);                          // 195 .. 204
  EXPECT_TRUE(arma::all(impulses[1].subvec(7, 9) == 0.0)); // from 202 on
  for (const auto& o : overshoots)
    EXPECT_TRUE(arma::all(o == 0.0)); // a zero remainder gives zero overshoots
}

TEST(EdaSegmentDriver, OvershootFollowsTheFirstRemainderPeakAfterTheMaximum) {
  // One driver spike at 20: its minima are 19 and 21, so the segment of width 20 is 19 .. 38.
  arma::Col<double> driver(60, arma::fill::zeros);
  driver(20) = 1.0;
  // A significant remainder peak (0.008 > 0.005), and one that is not, which is then found
  // among all remainder peaks; both lie between the remainder minima 23 and 27.
  for (double peak : {0.008, 0.004}) {
    arma::Col<double> remainder(60, arma::fill::zeros);
    remainder(24) = peak / 2.0;
    remainder(25) = peak;
    remainder(26) = peak / 4.0;
    std::vector<arma::Col<double>> impulses, overshoots;
    arma::Mat<double> pairs;
    std::vector<int> maxima;
    const std::vector<int> onsets =
        SegmentDriver(&impulses, &overshoots, &pairs, &maxima, driver, remainder, 1, 0.5, 20);
    EXPECT_EQ(onsets, std::vector<int>{19});
    ASSERT_EQ(overshoots.size(), 1u);
    arma::Col<double> expected(20, arma::fill::zeros);
    expected.subvec(4, 8) = remainder.subvec(23, 27);
    EXPECT_TRUE(arma::approx_equal(overshoots[0], expected, "absdiff", 0.0)) << peak;
  }

  // A driver without maxima leaves every output empty.
  std::vector<arma::Col<double>> impulses(2, arma::Col<double>{1.0}), overshoots;
  arma::Mat<double> pairs;
  std::vector<int> maxima{3};
  EXPECT_TRUE(SegmentDriver(&impulses, &overshoots, &pairs, &maxima,
                            arma::regspace<arma::Col<double>>(0, 9),
                            arma::Col<double>(10, arma::fill::zeros), 1, 0.5, 4)
                  .empty());
  EXPECT_TRUE(impulses.empty() && overshoots.empty() && maxima.empty() && pairs.is_empty());
}
