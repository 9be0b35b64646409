// The approximation stage of the artefact editing dialog: weights and edit codes from the
// thresholded criteria, spline approximation errors against numpy.linalg.solve, which trials
// are rated, and the proposed trial threshold in the degenerate cases.
#include "dialogs/editaem/aemapproximation.h"

#include "analysis/splinecache.h"

#include "scalpseries.h"
#include "sensorhemisphere.h"
#include "vornatest.h"

#include <gtest/gtest.h>

namespace aemApproximationTest {

using namespace QVornaDialogs::EditAem;
using vornaTest::kNaN;

struct ApproxCase {
  const double* spline;
  double minimum, maximum, median, deviation, threshold, scale;
  double errors[10];
};

#include "aemapproximation_reference.inc"

arma::Mat<double> capSpline(int n) {
  return splineCache::tableLookup(vornaTest::sensorHemisphere(n).cosines,
                                  scalpSeries::scalpTable(15));
}

TEST(AemApproximation, ErrorsMatchNumpySolveAndRepeatIdentically) {
  const arma::Mat<double> weights = vornaTest::columnMajor(kApproxWeights, 12, 10);
  for (const ApproxCase& c : kApproxCases) {
    const bool symmetric = c.spline == kApproxSpline;
    SCOPED_TRACE(symmetric ? "symmetric" : "asymmetric");
    const arma::Mat<double> g = vornaTest::columnMajor(std::span(c.spline, 144), 12, 12);
    const ApproximationResult r = approximationErrors(weights, g);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const vornaTest::Tolerance tol = vornaTest::relTol(1e-9, 1e-15);
    EXPECT_TRUE(vornaTest::allClose(r.errors, arma::Col<double>(c.errors, 10), tol));
    EXPECT_EQ(r.minimumGoodChannels, 8);
    EXPECT_EQ(r.acceptedCount, 9);
    EXPECT_TRUE(vornaTest::close(r.minimum, c.minimum, tol));
    EXPECT_TRUE(vornaTest::close(r.maximum, c.maximum, tol));
    EXPECT_TRUE(vornaTest::close(r.median, c.median, tol));
    EXPECT_TRUE(vornaTest::close(r.deviation, c.deviation, tol));
    EXPECT_TRUE(vornaTest::close(r.threshold, c.threshold, tol));
    EXPECT_EQ(r.sliderScale, c.scale);
    EXPECT_TRUE(vornaTest::close(r.rangeLow, c.minimum - c.deviation, tol));
    EXPECT_EQ(r.slider.value, int(c.threshold * c.scale));
    EXPECT_DOUBLE_EQ(r.proposedThreshold, std::trunc(c.threshold * c.scale) / c.scale);
    // Every computation starts afresh: on, off and on again gives the same numbers.
    EXPECT_TRUE(vornaTest::allIdentical(approximationErrors(weights, g).errors, r.errors));
  }
}

TEST(AemApproximation, OnlyTrialsWithEnoughButNotAllGoodChannelsAreComputed) {
  struct Case {
    int channels;
    std::vector<int> goodCounts;
    std::vector<int> want; // 0: error 0, 1: computed (> 0), 2: excluded (1e10)
  };
  const Case cases[] = {
      // floor(2 x 129 / 3) = 86.
      {129, {129, 85, 86, 128}, {0, 2, 1, 1}},
      // floor(2 x 3 / 3) = 2: only two good channels are computed.
      {3, {3, 2, 1, 0}, {0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    arma::Mat<double> weights(c.channels, c.goodCounts.size(), arma::fill::zeros);
    for (std::size_t j = 0; j < c.goodCounts.size(); ++j)
      for (int k = 0; k < c.goodCounts[j]; ++k)
        weights((k * 7 + int(j)) % c.channels, j) = 1.0; // spread over the cap
    const ApproximationResult r = approximationErrors(weights, capSpline(c.channels));
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.minimumGoodChannels, c.channels == 129 ? 86 : 2);
    for (std::size_t j = 0; j < c.want.size(); ++j) {
      const double e = r.errors(j);
      if (c.want[j] == 0)
        EXPECT_EQ(e, 0.0) << j;
      else if (c.want[j] == 2)
        EXPECT_EQ(e, kExcludedError) << j;
      else
        EXPECT_TRUE(e > 0.0 && e < 1.0) << j << ": " << e;
    }
  }
}

TEST(AemApproximation, ASingularSystemExcludesItsTrial) {
  // A spline matrix of zeros: every system to solve is singular (LAPACK's INFO > 0).
  arma::Mat<double> weights(6, 3, arma::fill::ones);
  weights(2, 1) = 0.0;
  const ApproximationResult r = approximationErrors(weights, arma::Mat<double>(6, 6).zeros());
  ASSERT_TRUE(r.error.isEmpty());
  EXPECT_EQ(r.errors(0), 0.0);
  EXPECT_EQ(r.errors(1), kExcludedError);
  EXPECT_EQ(r.singularCount, 1);
  EXPECT_EQ(r.acceptedCount, 2);
}

TEST(AemApproximation, ThresholdsStaySoundWhenTheStatisticsAreDegenerate) {
  const arma::Mat<double> g = capSpline(12);
  struct Case {
    const char* name;
    std::vector<int> badPerTrial; // bad channels of each trial
    int accepted;
    bool finite;
  };
  const Case cases[] = {
      // No trial can be rated: threshold 0 on a slider of 0 ... 0.
      {"none accepted", {6, 7, 12}, 0, false},
      // Most trials clean: median 0, which once made the scale loop run forever.
      {"clean majority", {0, 0, 0, 1, 2}, 5, true},
      // One rated trial: no spread, its own error is the threshold.
      {"one accepted", {2, 9}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arma::Mat<double> weights(12, c.badPerTrial.size(), arma::fill::ones);
    for (std::size_t j = 0; j < c.badPerTrial.size(); ++j)
      for (int k = 0; k < c.badPerTrial[j]; ++k)
        weights(k, j) = 0.0;
    const ApproximationResult r = approximationErrors(weights, g);
    EXPECT_EQ(r.acceptedCount, c.accepted);
    EXPECT_TRUE(std::isfinite(r.threshold));
    EXPECT_TRUE(std::isfinite(r.sliderScale));
    EXPECT_LE(r.slider.minimum, r.slider.value);
    EXPECT_LE(r.slider.value, r.slider.maximum);
    if (!c.finite) {
      EXPECT_EQ(r.threshold, 0.0);
      EXPECT_EQ(r.proposedThreshold, 0.0);
      EXPECT_EQ(r.slider.maximum, 0);
      EXPECT_EQ(r.slider.minimum, 0);
    }
  }
  // The clean majority: median 0, threshold 3 x deviation; the scale comes from the range's
  // end, so the slider has steps to move in.
  arma::Mat<double> weights(12, 5, arma::fill::ones);
  weights(0, 3) = weights(1, 4) = weights(2, 4) = 0.0;
  const ApproximationResult r = approximationErrors(weights, g);
  EXPECT_EQ(r.median, 0.0);
  EXPECT_DOUBLE_EQ(r.threshold, 3.0 * r.deviation);
  EXPECT_GE(r.sliderScale * r.rangeHigh, 100.0);
  EXPECT_LE(r.sliderScale * r.rangeHigh, 1000.0);
  EXPECT_GE(r.slider.maximum - r.slider.minimum, 100);
}

// One trial (a recording of one epoch), or trials that all share one error: no spread, yet the
// proposed threshold keeps the trials and the slider moves over a range around it.
TEST(AemApproximation, WithoutASpreadTheThresholdKeepsTheTrialsAndTheSliderMoves) {
  const arma::Mat<double> g = capSpline(12);
  const struct Case {
    const char* name;
    std::vector<int> badPerTrial;
  } cases[] = {
      {"one trial, nothing to interpolate", {0}},
      {"one trial with two bad channels", {2}},
      {"two trials needing no interpolation", {0, 0}},
      {"one rated trial beside an excluded one", {2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arma::Mat<double> weights(12, c.badPerTrial.size(), arma::fill::ones);
    for (std::size_t j = 0; j < c.badPerTrial.size(); ++j)
      for (int k = 0; k < c.badPerTrial[j]; ++k)
        weights(k, j) = 0.0;
    const ApproximationResult r = approximationErrors(weights, g);
    ASSERT_GE(r.acceptedCount, 1);
    EXPECT_GT(r.proposedThreshold, 0.0);
    EXPECT_NE(thresholdText(r.proposedThreshold), QStringLiteral("  0  "));
    // Every rated trial stays good under the threshold the slider carries.
    for (arma::uword j = 0; j < r.errors.n_elem; ++j) {
      if (r.errors(j) < kExcludedError) {
        EXPECT_LE(r.errors(j), r.proposedThreshold) << j;
      }
    }
    EXPECT_GE(r.slider.maximum - r.slider.minimum, 100);
    EXPECT_GT(r.slider.value, r.slider.minimum);
    EXPECT_LT(r.slider.value, r.slider.maximum);
    EXPECT_GE(r.slider.singleStep, 1);
    EXPECT_LE(r.rangeLow, r.proposedThreshold);
    EXPECT_GE(r.rangeHigh, r.proposedThreshold);
  }
}

std::vector<double> repeated(int count, double error) {
  return std::vector<double>(std::size_t(count), error);
}

// Trials whose errors agree up to their last bits, as sums of the same products in another
// order leave them.
std::vector<double> lastBits(int count, double error) {
  std::vector<double> v;
  for (int k = 0; k < count; ++k)
    v.push_back(k % 3 == 0 ? std::nextafter(error, 1.0) : error);
  return v;
}

// Whatever the rated errors, the proposal ends, never falls under every error by its cut to the
// slider's positions (errors that share one value are all kept), and the slider reaches from the
// smallest to the largest error with two positions or more and steps that move it.
TEST(AemApproximation, TheProposalKeepsSharedErrorsAndTheSliderSpansEveryError) {
  const struct Case {
    const char* name;
    std::vector<double> errors;
    bool keepsAll;  // no spread to tell the trials apart: every trial stays good
    bool truncated; // a spread: the threshold is median + 3 x deviation cut to a position
  } cases[] = {
      {"sixty trials sharing one error", repeated(60, 0.0182345678), true, false},
      {"a shared error up to its last bits", lastBits(60, 0.0182345678), true, false},
      {"errors closer than one position",
       {0.0182341, 0.0182342, 0.0182343, 0.0182344},
       true,
       false},
      {"every trial needs no interpolation", repeated(40, 0.0), true, false},
      {"one trial", {0.0371}, true, false},
      {"a tiny shared error", lastBits(30, 3.7e-13), true, false},
      {"a huge shared error", lastBits(30, 4.2e9), true, false},
      {"a subnormal shared error", repeated(5, 4e-320), true, false},
      {"a shared error near the largest double", lastBits(7, 1e307), true, false},
      {"a normal spread",
       {0.011, 0.012, 0.0135, 0.014, 0.015, 0.0162, 0.017, 0.019, 0.021, 0.026},
       false,
       true},
      {"a clean majority and one interpolated trial", {0, 0, 0, 0, 0.02}, false, true},
      {"one outlier above a shared error", {0.0182, 0.0182, 0.0182, 0.0182, 0.0199}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApproximationResult r = trialThreshold(c.errors);
    const double low = *std::min_element(c.errors.begin(), c.errors.end());
    const double high = *std::max_element(c.errors.begin(), c.errors.end());
    const double scale = r.sliderScale;
    ASSERT_EQ(r.acceptedCount, int(c.errors.size()));
    ASSERT_TRUE(std::isfinite(scale) && scale > 0.0) << scale;
    EXPECT_TRUE(std::isfinite(r.threshold));
    // The threshold the dialog shows is the slider's position over the scale.
    EXPECT_GE(r.proposedThreshold, low);
    if (c.keepsAll) {
      EXPECT_EQ(std::count_if(c.errors.begin(), c.errors.end(),
                              [&](double e) { return e <= r.proposedThreshold; }),
                std::ptrdiff_t(c.errors.size()))
          << r.proposedThreshold << " under " << high;
      EXPECT_EQ(r.proposedThreshold, r.slider.value / scale);
    }
    if (c.truncated) {
      EXPECT_EQ(r.proposedThreshold, proposedThreshold(r.threshold, scale));
    }
    EXPECT_LE(r.slider.minimum / scale, low);
    EXPECT_GE(r.slider.maximum / scale, high);
    EXPECT_GE(r.slider.maximum - r.slider.minimum, 1);
    EXPECT_GE(r.slider.singleStep, 1);
    EXPECT_GE(r.slider.pageStep, 1);
    EXPECT_LE(r.slider.minimum, r.slider.value);
    EXPECT_LE(r.slider.value, r.slider.maximum);
    EXPECT_LE(r.rangeLow, r.slider.minimum / scale);
    EXPECT_GE(r.rangeHigh, r.slider.maximum / scale);
  }
}

TEST(AemApproximation, ProposedThresholdIsTheTruncatedOne) {
  EXPECT_DOUBLE_EQ(proposedThreshold(0.123456, 1000), 0.123);
  EXPECT_EQ(sliderPosition(0.123456, 1000), 123);
  EXPECT_EQ(thresholdText(proposedThreshold(0.123456, 1000)), QStringLiteral("  0.123  "));
  EXPECT_EQ(thresholdText(1234 / 100.0), QStringLiteral("  12.34  "));
}

TEST(AemApproximation, RefusesMatricesOfTheWrongSize) {
  EXPECT_FALSE(approximationErrors(arma::Mat<double>(5, 3, arma::fill::ones),
                                   arma::Mat<double>(4, 4, arma::fill::eye))
                   .error.isEmpty());
  EXPECT_FALSE(approximationErrors(arma::Mat<double>(), arma::Mat<double>()).error.isEmpty());
}

// Three channels, two trials; each case checks some criteria and sets one cell beyond its
// channel's trial threshold (10 for every criterion; parameters are 5 elsewhere).
class AemEditMatrices : public ::testing::Test {
protected:
  static constexpr int kN = 3, kTrials = 2;
  AemEditMatrices() : parameters(4 * kN, kTrials, arma::fill::value(5.0)) {
    request.parameterMatrix = &parameters;
    request.channelCount = kN;
    request.trialCount = kTrials;
    for (CriterionEdit& e : request.criteria) {
      e.channelThreshold = 1.0;
      e.channelValues.zeros(kN);
      e.trialThresholds.set_size(kN);
      e.trialThresholds.fill(10.0);
    }
    request.globalElectrodeStatus.ones(kN);
  }
  void check(std::initializer_list<Criterion> criteria) {
    for (Criterion c : criteria)
      request.criteria[std::size_t(c)].checked = true;
  }
  EditMatrices build() {
    EditMatrices m = buildEditMatrices(request);
    EXPECT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    return m;
  }
  arma::Mat<double> parameters;
  EditRequest request;
};

TEST_F(AemEditMatrices, CodesAddUpFlatReplacesAndTheElectrodeStatusOverrides) {
  check({Criterion::Absolute, Criterion::MaxStd, Criterion::Gradient, Criterion::Flat});
  for (int b = 0; b < 3; ++b) {
    parameters(b * kN + 0, 0) = 20.0; // channel 0, trial 0: absolute, std and gradient
    parameters(b * kN + 1, 1) = 20.0; // channel 1, trial 1: the same, and flat below
  }
  parameters(3 * kN + 1, 1) = 0.0;
  parameters(0 * kN + 2, 0) = kNaN; // NaN rejects nothing
  request.criteria[std::size_t(Criterion::Absolute)].channelValues(2) = kNaN;
  EditMatrices m = build();
  EXPECT_TRUE(vornaTest::allIdentical(m.codes, arma::Mat<double>{{9, 0}, {0, 1}, {0, 0}}));
  EXPECT_TRUE(vornaTest::allIdentical(m.weights, arma::Mat<double>{{0, 1}, {1, 0}, {1, 1}}));

  request.globalElectrodeStatus(2) = 0.0; // counts only while its check box is checked
  EXPECT_TRUE(vornaTest::allIdentical(build().codes, m.codes));
  request.useGlobalElectrodeStatus = true;
  m = build();
  EXPECT_TRUE(vornaTest::allIdentical(m.codes, arma::Mat<double>{{9, 0}, {0, 1}, {33, 33}}));
  EXPECT_TRUE(vornaTest::allIdentical(m.weights, arma::Mat<double>{{0, 1}, {1, 0}, {0, 0}}));
}

// A channel a criterion judges bad overall is rejected by it in every trial, as the bad-channel
// count and the maps have it, whichever the criterion's own test: also under the lower bound of
// "Minimum Std" alone and the flag test of "Flat", where its values pass.
TEST_F(AemEditMatrices, AChannelBadOverallIsRejectedInEveryTrial) {
  struct Case {
    const char* name;
    std::vector<Criterion> checked;
    Criterion over; // whose judgement makes channel 1 bad overall
    bool unscored;  // by being unscored (its value stays 0), else by a value above the threshold
    double code;    // of channel 1 in both trials; 0 when never rejected
  };
  const Case cases[] = {
      {"absolute", {Criterion::Absolute}, Criterion::Absolute, false, 2},
      {"gradient", {Criterion::Gradient}, Criterion::Gradient, false, 4},
      {"maximum std", {Criterion::MaxStd}, Criterion::MaxStd, false, 3},
      {"minimum std alone", {Criterion::MinStd}, Criterion::MinStd, false, 3},
      {"flat", {Criterion::Flat}, Criterion::Flat, false, 1},
      {"both std", {Criterion::MaxStd, Criterion::MinStd}, Criterion::MinStd, false, 3},
      {"unscored absolute", {Criterion::Absolute}, Criterion::Absolute, true, 2},
      {"unscored maximum std", {Criterion::MaxStd}, Criterion::MaxStd, true, 3},
      {"unscored minimum std", {Criterion::MinStd}, Criterion::MinStd, true, 3},
      {"unscored gradient", {Criterion::Gradient}, Criterion::Gradient, true, 4},
      // Flat judges by its flags only: unscored is no verdict there.
      {"unscored flat", {Criterion::Flat}, Criterion::Flat, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (CriterionEdit& e : request.criteria) {
      e.checked = false;
      e.channelValues(1) = 0.0;
      e.unscored.clear();
    }
    for (Criterion k : c.checked)
      request.criteria[std::size_t(k)].checked = true;
    CriterionEdit& over = request.criteria[std::size_t(c.over)];
    if (c.unscored)
      over.unscored = {false, true, false};
    else
      over.channelValues(1) = 2.0;
    request.criteria[std::size_t(Criterion::MinStd)].trialThresholds.fill(1.0);
    const EditMatrices m = build();
    EXPECT_TRUE(vornaTest::allIdentical(m.codes.row(1), arma::Row<double>{c.code, c.code}));
    EXPECT_TRUE(vornaTest::allIdentical(m.weights.row(1), arma::Row<double>(2).fill(c.code == 0)));
    EXPECT_EQ(arma::accu(m.codes.rows(arma::uvec{0, 2})), 0.0);
  }
}

TEST_F(AemEditMatrices, RefusesStatesShorterThanTheChannels) {
  check({Criterion::Gradient});
  request.criteria[std::size_t(Criterion::Gradient)].trialThresholds.set_size(2);
  EXPECT_FALSE(buildEditMatrices(request).error.isEmpty());
  request.criteria[std::size_t(Criterion::Gradient)].checked = false;
  EXPECT_TRUE(buildEditMatrices(request).error.isEmpty());
  request.trialCount = 3;
  EXPECT_FALSE(buildEditMatrices(request).error.isEmpty());
}

} // namespace aemApproximationTest
