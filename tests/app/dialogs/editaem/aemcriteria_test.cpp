// Criterion scores, channel values and thresholds of the artefact editing dialog against the
// numpy reference, the level and slider rules, and the degenerate blocks that must neither
// throw nor hang.
#include "dialogs/editaem/aemcriteria.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace aemCriteriaTest {

using namespace QVornaDialogs::EditAem;
using vornaTest::kInf;
using vornaTest::kNaN;

// One row of the reference table: the settings a criterion is computed with, from criterion to
// factor, and beside them the results expected of computeCriterion. The parameters and the spline
// matrix are shared by the rows and come from separate arrays.
struct CriteriaCase {
  Criterion criterion;
  bool weighting;
  double exponent, factor, lowEnd, highEnd;
  int scored;
  double median, deviation, threshold, minPen, maxPen, scale;
  // Read by position in the test below: minimum, maximum, single step, page step, value.
  int slider[5];
  // Eight entries, like the thresholds, because the test hands both arrays as bare pointers with
  // kChannels as their length; a larger kChannels would read past their end.
  double values[8];
  double thresholds[8];
};

#include "aemcriteria_reference.inc"

constexpr int kChannels = 8;
// The smallest and largest penalty start from plus and minus this value, so finding it in a result
// means that no channel was scored.
constexpr double kLargest = std::numeric_limits<double>::max();

// Four parameter blocks stacked by rows, one column per trial: channel c of block b is row b * 8 +
// c, 32 rows by 20 trials. Each call returns a matrix of its own, so a test may spoil a cell
// without touching the others.
arma::Mat<double> referenceParameters() {
  return vornaTest::columnMajor(kCriteriaParameters, 4 * kChannels, 20);
}

TEST(AemCriteria, MatchesTheNumpyReferenceForEveryCriterionWithAndWithoutSplineWeighting) {
  const arma::Mat<double> parameters = referenceParameters();
  const arma::Mat<double> spline = vornaTest::columnMajor(kCriteriaSpline, kChannels, kChannels);
  // Sums and powers may differ from numpy in their last bits, hence a tolerance. The low end, the
  // slider scale and the slider's integers are compared exactly: the first is rounded to two
  // decimals, the others are steps of ten or truncated.
  const vornaTest::Tolerance tol = vornaTest::relTol(1e-12, 1e-13);
  for (const CriteriaCase& c : kCriteriaCases) {
    SCOPED_TRACE(criterionKey(c.criterion).toStdString() + (c.weighting ? " weighted" : "") +
                 " e=" + std::to_string(c.exponent) + " f=" + std::to_string(c.factor));
    CriterionOptions options;
    options.stdExponent = c.exponent;
    options.stdFactor = c.factor;
    // A null pointer means no weighting. The options hold just the address, so the matrix has to
    // outlive the call.
    options.splineWeights = c.weighting ? &spline : nullptr;
    const CriterionResult r = computeCriterion(c.criterion, parameters, kChannels, options);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.lowEnd, c.lowEnd);
    EXPECT_TRUE(vornaTest::close(r.highEnd, c.highEnd, tol));
    EXPECT_EQ(r.scoredCount, c.scored);
    EXPECT_TRUE(vornaTest::close(r.median, c.median, tol));
    EXPECT_TRUE(vornaTest::close(r.deviation, c.deviation, tol));
    EXPECT_TRUE(vornaTest::close(r.threshold, c.threshold, tol));
    EXPECT_TRUE(vornaTest::close(r.minPen, c.minPen, tol));
    EXPECT_TRUE(vornaTest::close(r.maxPen, c.maxPen, tol));
    EXPECT_EQ(r.sliderScale, c.scale);
    EXPECT_EQ(r.slider.minimum, c.slider[0]);
    EXPECT_EQ(r.slider.maximum, c.slider[1]);
    EXPECT_EQ(r.slider.singleStep, c.slider[2]);
    EXPECT_EQ(r.slider.pageStep, c.slider[3]);
    EXPECT_EQ(r.slider.value, c.slider[4]);
    EXPECT_TRUE(vornaTest::allClose(r.channelValues, arma::Col<double>(c.values, kChannels), tol));
    EXPECT_TRUE(
        vornaTest::allClose(r.trialThresholds, arma::Col<double>(c.thresholds, kChannels), tol));
  }
}

// A half goes towards plus infinity, not away from zero: 0.125 is 12.5 hundredths and becomes 13,
// while -0.125 is -12.5 and becomes -12. std::round would give -0.13 for the latter.
TEST(AemCriteria, LevelLowEndRoundsHalfUpToTwoDecimals) {
  const double cases[][2] = {{0.125, 0.13}, {0.0449, 0.04}, {-0.125, -0.12}, {3.8, 3.8}, {0, 0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(levelLowEnd(c[0]), c[1]) << c[0];
}

// The scale is a power of ten: 0.037 x 10000 = 370, and 2500 x 0.1 = 250. Both ends belong to the
// band, so 100 and 1000 keep the scale 1. The smallest subnormal would need a factor above 1e325,
// which no double can hold.
TEST(AemCriteria, SliderScaleBringsTheMedianBetween100And1000AndNeverRunsAway) {
  const double cases[][2] = {
      {0.037, 10000},
      {99.99, 10},
      {150, 1},
      {2500, 0.1},
      {0.05, 10000},
      {250, 1},
      {100, 1},
      {1000, 1},
      {5000, 0.1},
      // No positive finite median (a clean majority, a single scored channel, no channel):
      // the loop would multiply forever; the scale stays 1.
      {0, 1},
      {-3, 1},
      {kNaN, 1},
      {kInf, 1},
      // No double scale reaches the band.
      {5e-324, 1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(sliderScale(c[0]), c[1]) << c[0];
  // Magnitudes that take many steps of ten. 1e-300 and 1e300 land on an edge of the band, where
  // accumulated rounding can leave the product a hair outside, so the bounds carry a small
  // relative slack.
  for (double median : {1e-300, 3e-7, 123456.0, 1e300}) {
    const double product = sliderScale(median) * median;
    EXPECT_GE(product, 100.0 * (1 - 1e-12)) << median;
    EXPECT_LE(product, 1000.0 * (1 + 1e-12)) << median;
  }
}

// Positions are cut towards zero and the steps are a hundredth and a tenth of the scaled range. In
// the first case 12.34 becomes 12 and 567.8 becomes 567; the range of about 555 gives steps 5 and
// 55, and 205.5 becomes 205.
TEST(AemCriteria, SliderSettingTruncatesScaledValuesAndKeepsNonFiniteRangesAtZero) {
  struct Case {
    double scale, low, high, value;
    SliderSetting want;
  };
  // In the second case a range of 42.5 is too short for a hundredth, so the single step is 0. In
  // the last one the steps saturate too, as they come from the range before it is cut to int: 2e12
  // / 100 = 2e10, above the largest int.
  const Case cases[] = {
      {10, 1.234, 56.78, 20.55, {12, 567, 5, 55, 205}},
      {10, -1.25, 3.0, 1.0, {-12, 30, 0, 4, 10}},
      // A threshold above the range: the slider holds it at its maximum.
      {1000, 0.0, 0.4, 0.47, {0, 400, 4, 40, 400}},
      // Nothing at or below the threshold, a NaN threshold, ends that overflow.
      {1, kLargest, -kLargest, kNaN, {}},
      {10, kLargest, -kLargest, 1.0, {}},
      {1, kNaN, 2.0, 1.0, {}},
      // Ends beyond the int range saturate.
      {1,
       -1e12,
       1e12,
       5e11,
       {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
        std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
        std::numeric_limits<int>::max()}},
  };
  for (const Case& c : cases) {
    const SliderSetting s = sliderSetting(c.scale, c.low, c.high, c.value);
    SCOPED_TRACE(c.low);
    EXPECT_EQ(s.minimum, c.want.minimum);
    EXPECT_EQ(s.maximum, c.want.maximum);
    EXPECT_EQ(s.singleStep, c.want.singleStep);
    EXPECT_EQ(s.pageStep, c.want.pageStep);
    EXPECT_EQ(s.value, c.want.value);
  }
  EXPECT_EQ(sliderPosition(kNaN, 10), 0);
  // -27.9 is cut to -27; rounding down would give -28.
  EXPECT_EQ(sliderPosition(-2.79, 10), -27);
}

// With zeros everywhere both ends of the level range are 0, so no level lies beyond a channel's
// median and nothing gets a score. This is a valid result, not an error: the statistics are NaN,
// while the values and thresholds stay at 0 for the dialog to use.
TEST(AemCriteria, AllZeroBlockScoresNoChannel) {
  for (Criterion criterion : kCriteria) {
    SCOPED_TRACE(criterionKey(criterion).toStdString());
    const CriterionResult r =
        computeCriterion(criterion, arma::Mat<double>(4 * 5, 7, arma::fill::zeros), 5, {});
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.scoredCount, 0);
    EXPECT_TRUE(vornaTest::allIdentical(r.channelValues, arma::Col<double>(5, arma::fill::zeros)));
    EXPECT_TRUE(
        vornaTest::allIdentical(r.trialThresholds, arma::Col<double>(5, arma::fill::zeros)));
    EXPECT_TRUE(std::isnan(r.median));
    EXPECT_TRUE(std::isnan(r.deviation));
    EXPECT_TRUE(std::isnan(r.threshold));
    // The untouched starting values of the search. The slider still has to come out as 0 ... 0
    // from these reversed ends.
    EXPECT_EQ(r.minPen, kLargest);
    EXPECT_EQ(r.maxPen, -kLargest);
    EXPECT_EQ(r.sliderScale, 1.0);
    EXPECT_EQ(r.slider.minimum, 0);
    EXPECT_EQ(r.slider.maximum, 0);
    EXPECT_EQ(r.slider.value, 0);
  }
}

// One channel with spread among constant ones: a constant channel has deviation 0 below every
// level, so its scores are infinite (for "Minimum Std" too) and count as none; the one scored
// channel gives the median 0, which once made the slider-scale loop run forever.
TEST(AemCriteria, ConstantChannelsAreUnscoredAndASingleScoredChannelKeepsTheScaleAtOne) {
  const int n = 4, m = 30;
  arma::Mat<double> parameters(4 * n, m);
  // The four blocks get the same numbers, so each criterion meets the same situation. Channel 0
  // runs through 5.0 to 10.0 in steps of 0.5 (trials 0, 1, 2 hold 5.0, 8.5, 6.5), the other
  // channels stay at 6.0.
  for (int b = 0; b < 4; ++b)
    for (int t = 0; t < m; ++t) {
      parameters(b * n, t) = 5.0 + (t * 7 % 11) * 0.5;
      for (int c = 1; c < n; ++c)
        parameters(b * n + c, t) = 6.0;
    }
  for (Criterion criterion : kCriteria) {
    SCOPED_TRACE(criterionKey(criterion).toStdString());
    // Equal weights have no spread and must act like no weights, so both passes of the inner loop
    // expect the same results.
    const arma::Mat<double> equal(n, n, arma::fill::value(2.0));
    for (bool weighted : {false, true}) {
      CriterionOptions options;
      options.splineWeights = weighted ? &equal : nullptr;
      const CriterionResult r = computeCriterion(criterion, parameters, n, options);
      ASSERT_TRUE(r.error.isEmpty());
      EXPECT_EQ(r.scoredCount, 1);
      EXPECT_TRUE(r.channelValues.is_finite());
      EXPECT_TRUE(r.trialThresholds.is_finite());
      EXPECT_EQ(r.median, 0.0);
      EXPECT_EQ(r.sliderScale, 1.0);
      EXPECT_GT(r.trialThresholds(0), 0.0);
      // The flags tell a channel without a score from one whose value is truly 0: here channel 0
      // also has the value 0, being the median itself, yet it is scored.
      EXPECT_EQ(r.unscored, (std::vector<bool>{false, true, true, true}));
      // The two differ where a channel lies above the channel threshold and its trial threshold is
      // set to 0; the single scored channel does not.
      EXPECT_TRUE(vornaTest::allIdentical(r.levelThresholds, r.trialThresholds));
    }
  }
}

// The level scores straight from their definition: for every level from the first beyond the
// channel's median, the trials below it (above it for "Minimum Std") picked out of the trials in
// file order and their two-pass deviation; the best score's level gives the trial threshold.
struct DirectScores {
  // Upper end of the level range: the median over the trials of each trial's median over the
  // channels, times kLevelRangeFactor.
  double highEnd = 0.0;
  std::vector<double> thresholds; // 0 for unscored channels
};

// Takes a copy, since sorting the caller's vector would lose the file order the deviations are
// summed in. The vector must not be empty. An even count averages the middle two: 1, 2, 4, 9 gives
// 3.
double directMedian(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A slow restatement of the level search for unweighted criteria, compared bit for bit with
// computeCriterion. The order of the sums and the form of the level formula are therefore part of
// the result; an algebraically equal rewrite can break the comparison.
DirectScores directScores(Criterion criterion, const arma::Mat<double>& p, int n, double e) {
  const bool lower = usesLowerBound(criterion);
  const arma::Mat<double> block =
      p.rows(parameterBlock(criterion) * n, (parameterBlock(criterion) + 1) * n - 1);
  std::vector<double> trialMedians;
  // Replacement marks (above 999999) count as 0 here, so they do not stretch the level range. They
  // stay as they are in the channel rows scored below.
  for (arma::uword t = 0; t < block.n_cols; ++t) {
    std::vector<double> column;
    for (int c = 0; c < n; ++c)
      column.push_back(block(c, t) > 999999.0 ? 0.0 : block(c, t));
    trialMedians.push_back(directMedian(column));
  }
  DirectScores d;
  d.highEnd = kLevelRangeFactor * directMedian(trialMedians);
  const double lowEnd = levelLowEnd(block.min());
  // Levels are walked away from the end where the search starts: upwards for most criteria,
  // downwards from the high end for a lower bound.
  const double from = lower ? d.highEnd : lowEnd, to = lower ? lowEnd : d.highEnd;
  for (int c = 0; c < n; ++c) {
    const std::vector<double> trials = arma::conv_to<std::vector<double>>::from(block.row(c));
    const double median = directMedian(trials);
    double best = 0.0;
    int at = 0;
    bool started = false;
    for (int i = 0; i < kLevelCount; ++i) {
      const double v = from + i * (to - from) / (kLevelCount - 1);
      // The flag latches: once a level has passed the median, the following ones are scored
      // without asking again.
      started = started || (lower ? v < median : v > median);
      if (!started)
        continue;
      std::vector<double> picked;
      // Strict on both sides, so a trial equal to the level is left out. This is what the blocks
      // with ties exercise.
      for (double x : trials)
        if (lower ? x > v : x < v)
          picked.push_back(x);
      // The deviation divides by the count less one, so a single trial has none.
      if (picked.size() < 2)
        continue;
      const double mean = std::accumulate(picked.begin(), picked.end(), 0.0) / picked.size();
      double squares = 0.0;
      for (double x : picked)
        squares += (x - mean) * (x - mean);
      // More trials raise the score and more spread lowers it: 16 trials with deviation 16 and
      // exponent 0.25 give 4 / 2 = 2.
      const double score =
          std::sqrt(double(picked.size())) / std::pow(std::sqrt(squares / (picked.size() - 1)), e);
      // Equal picked trials have deviation 0 and an infinite score, which is dropped. Of levels
      // with the same score the first one walked stays, so the direction of the walk decides ties.
      if (std::isfinite(score) && score > best) {
        best = score;
        at = i;
      }
    }
    // Must be the same expression as in the loop, so that the level comes back with identical
    // bits.
    const double level = from + at * (to - from) / (kLevelCount - 1);
    // The low end is added to the level, or subtracted for a lower bound: level 10 with low end 2
    // gives 12 or 8. A best score of 0 means that no level could be scored.
    d.thresholds.push_back(best == 0.0 ? 0.0 : lower ? level - lowEnd : level + lowEnd);
  }
  return d;
}

// Blocks whose values tie, change sign, hold both zeros or replacement marks, and channel and
// trial counts that leave channels over from groups of four and trials odd or even: the chosen
// levels are those of the definition.
TEST(AemCriteria, LevelsChosenAsTheirDefinitionOnTiesSignsMarksAndOddSizes) {
  struct Case {
    const char* name;
    int channels, trials;
    std::function<double(std::mt19937&)> value;
  };
  // The generators below share these distributions and one engine by reference, so adding or
  // reordering cases changes the data of the later ones.
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::lognormal_distribution<double> spread(2.5, 0.5);
  const Case cases[] = {
      {"single precision", 9, 41, [&](std::mt19937& r) { return double(float(spread(r))); }},
      {"ties", 6, 30, [&](std::mt19937& r) { return double(int(uniform(r) * 6.0)); }},
      {"signs and zeros", 5, 25,
       [&](std::mt19937& r) {
         // One draw decides the kind and the value: a fifth each of -0.0 and 0.0, and the rest
         // spread from -12 to 12.
         const double u = uniform(r);
         return u < 0.2 ? -0.0 : u < 0.4 ? 0.0 : (u - 0.7) * 40.0;
       }},
      {"marks", 7, 20, [&](std::mt19937& r) { return uniform(r) < 0.15 ? 1e7 : spread(r); }},
      {"negative", 4, 16, [&](std::mt19937& r) { return -spread(r); }},
      {"two trials", 3, 2, [&](std::mt19937& r) { return spread(r); }},
  };
  // The seed fixes the engine's numbers, but the distributions may turn them into other values
  // with another standard library. The test holds regardless, as both sides compute from the same
  // block.
  std::mt19937 random(124);
  for (const Case& c : cases) {
    arma::Mat<double> p(4 * c.channels, c.trials);
    for (double& x : p)
      x = c.value(random);
    for (Criterion criterion : kCriteria) {
      SCOPED_TRACE(std::string(c.name) + " " + criterionKey(criterion).toStdString());
      CriterionOptions options;
      options.stdFactor = 100.0; // no bad channels: every scored channel keeps its threshold
      const CriterionResult r = computeCriterion(criterion, p, c.channels, options);
      ASSERT_TRUE(r.error.isEmpty());
      const DirectScores d = directScores(criterion, p, c.channels, options.stdExponent);
      // Exact on purpose: a tolerance could hide a neighbouring level having been chosen.
      EXPECT_EQ(r.highEnd, d.highEnd);
      for (int ch = 0; ch < c.channels; ++ch)
        EXPECT_EQ(r.trialThresholds(ch), d.thresholds[std::size_t(ch)]) << "channel " << ch + 1;
    }
  }
}

TEST(AemCriteria, SplineWeightsWithoutSpreadCountAsOnes) {
  const arma::Mat<double> parameters = referenceParameters();
  // The size of the common weight must not matter, so 0.7 has to give results identical to those
  // without a matrix, not merely close ones.
  const arma::Mat<double> equal(kChannels, kChannels, arma::fill::value(0.7));
  for (Criterion criterion : kCriteria) {
    CriterionOptions weighted;
    weighted.splineWeights = &equal;
    const CriterionResult a = computeCriterion(criterion, parameters, kChannels, weighted);
    const CriterionResult b = computeCriterion(criterion, parameters, kChannels, {});
    EXPECT_TRUE(vornaTest::allIdentical(a.channelValues, b.channelValues));
    EXPECT_TRUE(vornaTest::allIdentical(a.trialThresholds, b.trialThresholds));
  }
}

TEST(AemCriteria, RefusesMisshapenOrNonFiniteInputs) {
  arma::Mat<double> parameters = referenceParameters();
  const arma::Mat<double> small(3, 3, arma::fill::ones);
  CriterionOptions withSmall;
  withSmall.splineWeights = &small;
  // The 32 rows do not match four blocks of 7 channels, which would be 28.
  EXPECT_FALSE(computeCriterion(Criterion::Absolute, parameters, 7, {}).error.isEmpty());
  EXPECT_FALSE(computeCriterion(Criterion::Absolute, arma::Mat<double>(), 8, {}).error.isEmpty());
  EXPECT_FALSE(computeCriterion(Criterion::Absolute, parameters, 8, withSmall).error.isEmpty());
  // Row 10 is channel index 2 of block 1. Absolute reads block 0 and still succeeds; Minimum Std
  // refuses and names the cell counted from one, channel 3 in trial 5. A refused result carries no
  // channel values.
  parameters(kChannels + 2, 4) = kInf; // block 1: the std criteria only
  EXPECT_TRUE(computeCriterion(Criterion::Absolute, parameters, 8, {}).error.isEmpty());
  const CriterionResult r = computeCriterion(Criterion::MinStd, parameters, 8, {});
  EXPECT_EQ(r.error.toStdString(),
            "computeCriterion: the Minimum Std parameter of channel 3 in trial 5 is not finite");
  EXPECT_TRUE(r.channelValues.is_empty());
}

TEST(AemCriteria, TicksOncePerChannelAndAfterBothThresholdSteps) {
  int ticks = 0;
  CriterionOptions options;
  options.tick = [&] { ++ticks; };
  computeCriterion(Criterion::Gradient, referenceParameters(), kChannels, options);
  // Eight channels and two threshold steps make ten ticks. A caller that sizes its progress by
  // this count depends on it.
  EXPECT_EQ(ticks, kChannels + 2);
}

// The trial thresholds at a moved channel threshold: the level thresholds, 0 above it.
TEST(AemCriteria, TrialThresholdsFollowTheChannelThreshold) {
  // At threshold 2.0 channel 1 (value 3.0) loses its level threshold, while channel 3 with exactly
  // 2.0 keeps its 8.0; at 1.5 both lose it. A comparison with NaN is false, so a NaN threshold
  // removes nothing.
  const arma::Col<double> levels{4.0, 6.0, 0.0, 8.0};
  const arma::Col<double> values{1.0, 3.0, 0.0, 2.0};
  const struct {
    double threshold;
    arma::Col<double> want;
  } cases[] = {
      {2.0, {4.0, 0.0, 0.0, 8.0}}, // equal is not above
      {1.5, {4.0, 0.0, 0.0, 0.0}},
      {3.0, {4.0, 6.0, 0.0, 8.0}}, // nothing above: the unscored channel keeps its 0
      {kNaN, {4.0, 6.0, 0.0, 8.0}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(vornaTest::allIdentical(trialThresholdsAt(levels, values, c.threshold), c.want))
        << c.threshold;
  // A recompute gives the same as its level thresholds at its own threshold.
  const CriterionResult r = computeCriterion(Criterion::Absolute, referenceParameters(), 8, {});
  ASSERT_TRUE(r.error.isEmpty());
  EXPECT_TRUE(vornaTest::allIdentical(
      trialThresholdsAt(r.levelThresholds, r.channelValues, r.threshold), r.trialThresholds));
  // An unscored channel has the value 0 and passes a positive channel threshold, so its rejection
  // needs this separate rule.
  EXPECT_FALSE(rejectsUnscored(Criterion::Flat));
  for (Criterion c :
       {Criterion::Absolute, Criterion::MaxStd, Criterion::MinStd, Criterion::Gradient})
    EXPECT_TRUE(rejectsUnscored(c));
}

TEST(AemCriteria, KeysBlocksAndBounds) {
  const char* keys[] = {"Absolute", "Maximum Std", "Minimum Std", "Gradient", "Flat"};
  // Maximum Std and Minimum Std read the same block and differ in the direction of their bound,
  // which is why the block alone does not identify a criterion.
  const int blocks[] = {0, 1, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(criterionKey(kCriteria[i]), QString::fromLatin1(keys[i]));
    EXPECT_EQ(criterionFromKey(QString::fromLatin1(keys[i])), kCriteria[i]);
    EXPECT_EQ(parameterBlock(kCriteria[i]), blocks[i]);
    EXPECT_EQ(usesLowerBound(kCriteria[i]), i == 2);
  }
  // Keys are case-sensitive, and an unknown one gives an empty optional, not a default criterion.
  EXPECT_FALSE(criterionFromKey(QStringLiteral("absolute")).has_value());
}

TEST(AemCriteria, UnchangedSpinValuesRecomputeNothing) {
  struct Case {
    CriterionControl control;
    double exponent, factor; // spin values; stored are 0.25 and 3.0
    FullRunDecision want;
  };
  // Finishing an edit looks at its own spin box: a changed factor does not count when the exponent
  // was edited, nor the reverse. The comparison is exact, so 3.0000000001 against 3.0 already
  // recomputes. Switching the spline weighting recomputes even with both values unchanged.
  const Case cases[] = {
      {CriterionControl::StdExponentFinished, 0.25, 2.0, {false, false, false, false}},
      {CriterionControl::StdExponentFinished, 0.3, 3.0, {true, true, false, false}},
      {CriterionControl::StdFactorFinished, 0.3, 3.0, {false, false, false, false}},
      {CriterionControl::StdFactorFinished, 0.25, 2.5, {true, true, true, false}},
      {CriterionControl::ApplyButton, 0.25, 3.0, {false, false, false, false}},
      {CriterionControl::ApplyButton, 0.25, 3.0000000001, {true, true, true, false}},
      {CriterionControl::SplineWeighting, 0.25, 3.0, {true, true, false, true}},
  };
  for (const Case& c : cases) {
    const FullRunDecision d = fullRunDecision(c.control, c.exponent, c.factor, 0.25, 3.0);
    SCOPED_TRACE(int(c.control));
    EXPECT_EQ(d.run, c.want.run);
    EXPECT_EQ(d.storeExponent, c.want.storeExponent);
    EXPECT_EQ(d.storeFactor, c.want.storeFactor);
    EXPECT_EQ(d.updateBadChannels, c.want.updateBadChannels);
  }
}

} // namespace aemCriteriaTest
