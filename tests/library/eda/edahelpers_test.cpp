// Time lookups, rate divisors and the error measures of the decomposition.
#include "eda/edadecompdataset.h"
#include "eda/edahelpers.h"

#include "vornatest.h"

#include <cmath>

using namespace EdaDecomp;

TEST(EdaTimeIdx, NearestSampleWithTiesToTheLater) {
  const arma::Col<double> t{0.0, 1.0, 2.0, 3.0};
  // A time outside the axis is clamped to its nearer end, so -5.0 gives index 0 and 9.0 gives
  // index 3. 1.5 lies equally far from 1.0 and 2.0 and must give index 2.
  struct Case {
    double time;
    int index;
    double out;
  };
  for (const Case& c : {Case{1.4, 1, 1.0}, Case{1.5, 2, 2.0}, Case{1.6, 2, 2.0}, Case{-5.0, 0, 0.0},
                        Case{9.0, 3, 3.0}, Case{2.0, 2, 2.0}}) {
    // -1.0 is not on the axis, so a match shows that the call wrote the sample's time.
    double out = -1.0;
    EXPECT_EQ(TimeIdx(&out, t, c.time), c.index) << c.time;
    EXPECT_EQ(out, c.out) << c.time;
  }
}

TEST(EdaTimeIdx, RejectsUnusableAxesAndTimes) {
  double out = 0.0;
  EXPECT_EQ(vornaTest::fatalText([&] {
              TimeIdx(&out, arma::Col<double>{0.0, 1.0}, std::nan(""));
            }),
            "Bad time vector in TimeIdx!");
  EXPECT_EQ(vornaTest::fatalText([&] { TimeIdx(&out, arma::Col<double>(), 1.0); }),
            "Bad time vector in TimeIdx!");
  const arma::Col<double> nans(3, arma::fill::value(std::nan("")));
  EXPECT_EQ(vornaTest::fatalText([&] { TimeIdx(&out, nans, 1.0); }), "Bad time vector in TimeIdx!");
}

TEST(EdaSubrangeIdx, RunsFromStartToEndPosition) {
  const arma::Col<double> t = arma::regspace<arma::Col<double>>(0, 9) / 10.0;
  // Both ends are included and found by nearest sample: with 0.1 spacing, 0.21 falls to position 2
  // and 0.48 to position 5.
  vornaTest::expectColumn(SubrangeIdx(t, 0.21, 0.48), {2.0, 3.0, 4.0, 5.0}, 0.0, "forward");
  // A start position after the end position (7 and 2) gives an empty column, not a descending one.
  EXPECT_TRUE(SubrangeIdx(t, 0.7, 0.2).is_empty());
  vornaTest::expectColumn(SubrangeIdx(t, 0.31, 0.33), {3.0}, 0.0, "one position");
}

TEST(EdaSubrangeIdx, NoLengthLimitForAnHourAtOneKilohertz) {
  const arma::Col<double> t = arma::regspace<arma::Col<double>>(0, 3599999) / 1000.0;
  const arma::Col<double> r = SubrangeIdx(t, 0.0, 3599.999);
  ASSERT_EQ(r.n_elem, 3600000u);
  EXPECT_EQ(r(r.n_elem - 1), 3599999.0);
}

TEST(EdaSuccNZ, RunDurationsPerSecond) {
  // The runs last 2 and 1 samples at rate 1; with exponent 2 that makes (4 + 1) / 5 s = 1.
  EXPECT_DOUBLE_EQ(SuccNZ(arma::Col<double>{0.0, 2.0, 2.0, 0.0, 2.0}, 1.0, 2.0, 1.0), 1.0);
  // Runs of 0.2 s and 0.1 s in 0.5 s of signal, exponent 1; negative samples count by size.
  EXPECT_DOUBLE_EQ(SuccNZ(arma::Col<double>{0.0, -2.0, 2.0, 0.0, 2.0}, 1.0, 1.0, 10.0), 0.6);
  // A sample must exceed the threshold in size: 1.0 and -1.0 only equal it, so there is no run.
  EXPECT_EQ(SuccNZ(arma::Col<double>{0.5, 1.0, -1.0}, 1.0, 2.0, 1.0), 0.0);
  EXPECT_EQ(SuccNZ(arma::Col<double>(), 1.0, 2.0, 1.0), 0.0);
}

TEST(EdaDivisors, DivisorsStrictlyBetweenOneAndTheNumber) {
  vornaTest::expectColumn(divisors(1000.0),
                          {2, 4, 5, 8, 10, 20, 25, 40, 50, 100, 125, 200, 250, 500}, 0.0, "1000");
  vornaTest::expectColumn(divisors(12.0), {2, 3, 4, 6}, 0.0, "12");
  // The root of a square is listed once.
  vornaTest::expectColumn(divisors(4.0), {2}, 0.0, "4");
  // Primes and numbers below 4 have none: the drivers then find no downsampling factor.
  EXPECT_TRUE(divisors(7.0).is_empty());
  EXPECT_TRUE(divisors(3.0).is_empty());
  EXPECT_TRUE(divisors(1.0).is_empty());
}

TEST(EdaPowerset, SinglesThenPairsInPositionOrder) {
  const std::vector<arma::Col<double>> p = powerset(arma::Col<double>{2.0, 3.0, 5.0});
  const std::vector<std::vector<double>> expected{{2}, {3}, {5}, {2, 3}, {2, 5}, {3, 5}, {2, 3, 5}};
  ASSERT_EQ(p.size(), expected.size());
  for (std::size_t i = 0; i < p.size(); ++i)
    vornaTest::expectColumn(p[i], expected[i], 0.0, "subset " + std::to_string(i));
  // Two singles and one pair: subsets are formed by position, not by value.
  EXPECT_EQ(powerset(arma::Col<double>{2.0, 2.0}).size(), 3u); // equal values all kept
  EXPECT_TRUE(powerset(arma::Col<double>()).empty());
}

TEST(EdaFitError, ErrorMeasures) {
  EdaDecompDataset ds;
  ds.measurementError = 0.5;
  const arma::Col<double> data{1.0, 2.0, 4.0, 7.0, 11.0};
  const arma::Col<double> fit{1.5, 2.0, 3.0, 7.5, 10.0};
  const double sse = 0.25 + 0.0 + 1.0 + 0.25 + 1.0;
  // The squared residuals add up to 2.5, so the MSE over five samples is 0.5.
  EXPECT_DOUBLE_EQ(FitError(&ds, data, fit, 0, "MSE"), sse / 5.0);
  EXPECT_DOUBLE_EQ(FitError(&ds, data, fit, 0, "RMSE"), std::sqrt(sse / 5.0));
  // Chi2 divides the sum, not the mean, by the measurement error: 2.5 / 0.5 = 5.
  EXPECT_DOUBLE_EQ(FitError(&ds, data, fit, 0, "Chi2"), sse / 0.5);
  EXPECT_EQ(FitError(&ds, data, data, 0, "MSE"), 0.0);
  // Adjusted R^2 against the total sum of squares about the mean (n times the variance).
  const double mean = arma::mean(data);
  const double sst = arma::accu(arma::square(data - mean));
  // With n = 5 and 2 parameters the factor is (n - 1) / (n - 2) = 4 / 3; sst is 66, so the result
  // is about 0.9495.
  EXPECT_NEAR(FitError(&ds, data, fit, 2, "adjR2"), 1.0 - (1.0 - (1.0 - sse / sst)) * 4.0 / 3.0,
              1e-12);
  // Error names are case-sensitive.
  EXPECT_EQ(vornaTest::fatalText([&] { FitError(&ds, data, fit, 0, "mse"); }),
            "FitError: unknown error type.");
  EXPECT_ANY_THROW(FitError(&ds, data, arma::Col<double>{1.0}, 0, "MSE"));
}

TEST(EdaDevError, CostRisesToOneAtTheBounds) {
  // Cost is measured from zero, not from the middle of the range: 0.1 costs 0.1 / 0.2 = 0.5, while
  // 0.0 sits on the lower bound and costs 1, as do the two values outside.
  EXPECT_DOUBLE_EQ(DevError(arma::Col<double>{-1.0, 0.0, 0.1, 0.3}, arma::Col<double>{0.0, 0.2}),
                   3.5 / 4.0);
  // Symmetric bounds: zero costs nothing, half-way costs one half.
  EXPECT_DOUBLE_EQ(DevError(arma::Col<double>{-0.1, 0.0, 0.1, 0.5}, arma::Col<double>{-0.2, 0.2}),
                   (0.5 + 0.0 + 0.5 + 1.0) / 4.0);
  // The bounds need both a lower and an upper element.
  EXPECT_THROW(DevError(arma::Col<double>{1.0}, arma::Col<double>{0.0}), std::out_of_range);
}
