// The artefact editing dialog's maps and bad lists on a 3-channel, 4-trial fixture: grey levels,
// out-of-range cells, the inverted minimum-std map, display orders, painted rows and columns,
// and the trial lists with the counters' texts.
#include "dialogs/editaem/aemcriteria.h"
#include "dialogs/editaem/aemimages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace QVornaDialogs::EditAem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;

// Block 2 of a 3-channel matrix (rows 6 to 8); the other blocks hold values that would show if
// the block were missed. Channel rows, trial columns.
arma::Mat<double> aemImagesFixture() {
  arma::Mat<double> m(12, 4, arma::fill::value(1000.0));
  m.row(6) = arma::rowvec{0.0, 5.0, 10.0, 20.0};
  m.row(7) = arma::rowvec{2.5, kNaN, 15.0, 40.0};
  m.row(8) = arma::rowvec{10.0, 10.0, 0.0, 30.0};
  return m;
}

struct AemImagesMap {
  arma::Mat<double> matrix = aemImagesFixture();
  arma::Col<double> thresholds{10.0, 30.0, 10.0}; // largest 30
  std::vector<int> channels{0, 1, 2};
  std::vector<int> trials{0, 1, 2, 3};
  const std::vector<bool>* bad = nullptr;
  ParameterMapInput input(bool lowerBound, bool highlight, bool zeroBound = false) const {
    ParameterMapInput in;
    in.badChannels = bad;
    in.parameterMatrix = &matrix;
    in.block = 2;
    in.channelCount = 3;
    in.trialThresholds = &thresholds;
    in.channelOrder = &channels;
    in.trialOrder = &trials;
    in.lowerBound = lowerBound;
    in.zeroBound = zeroBound;
    in.highlight = highlight;
    in.color = kRed;
    return in;
  }
};

QRgb aemGrey(int g) { return qRgb(g, g, g); }

TEST(AemImages, GreyLevelScalesTruncatesAndLimits) {
  const struct {
    double value, largest;
    int grey;
  } cases[] = {
      {0.0, 30.0, 0},
      {30.0, 30.0, 255},
      {60.0, 30.0, 255},
      {15.0, 30.0, 127},
      {-5.0, 30.0, 0},
      {kNaN, 30.0, 0},
      {0.0, 0.0, 0},
      {1.0, 0.0, 255},
      {2.5, 30.0, 21},
      // A threshold still at the largest double draws everything black.
      {1e6, std::numeric_limits<double>::max(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(greyLevel(c.value, c.largest), c.grey) << c.value << " / " << c.largest;
  EXPECT_EQ(largestThreshold(arma::Col<double>{1.0, kNaN, 3.0}), 3.0);
  EXPECT_EQ(largestThreshold(arma::Col<double>{kNaN}), std::numeric_limits<double>::lowest());
}

TEST(AemImages, ParameterMapPixelsForUpperLowerAndFlatBounds) {
  const AemImagesMap f;
  const QRgb R = 0xFF000000u | kRed;
  // Upper bound: value > threshold is red (a value equal to it is not); NaN is black.
  const QRgb upper[3][4] = {
      {aemGrey(0), aemGrey(42), aemGrey(85), R},
      {aemGrey(21), aemGrey(0), aemGrey(127), R},
      {aemGrey(85), aemGrey(85), aemGrey(0), R},
  };
  // Lower bound: value < threshold is red; grey inverted, so NaN is white.
  const QRgb lower[3][4] = {
      {R, R, aemGrey(170), aemGrey(85)},
      {R, aemGrey(255), R, aemGrey(0)},
      {aemGrey(170), aemGrey(170), R, aemGrey(0)},
  };
  // Flat: a value of 0 is red, whatever the threshold; the grey as for an upper bound.
  const QRgb flat[3][4] = {
      {R, aemGrey(42), aemGrey(85), aemGrey(170)},
      {aemGrey(21), aemGrey(0), aemGrey(127), aemGrey(255)},
      {aemGrey(85), aemGrey(85), R, aemGrey(255)},
  };
  const struct {
    const char* what;
    bool lowerBound, zeroBound;
    const QRgb (*expected)[4];
  } cases[] = {
      {"upper", false, false, upper}, {"lower", true, false, lower}, {"flat", false, true, flat}};
  for (const auto& c : cases) {
    const QImage image = parameterMap(f.input(c.lowerBound, true, c.zeroBound));
    ASSERT_EQ(image.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, y), c.expected[y][x]) << c.what << " x " << x << " y " << y;
  }
  // A channel bad overall is rejected in every trial, under every bound: all its cells are red,
  // the other rows as before.
  const std::vector<bool> bad{false, true, false};
  for (const auto& c : cases) {
    ParameterMapInput in = f.input(c.lowerBound, true, c.zeroBound);
    in.badChannels = &bad;
    const QImage image = parameterMap(in);
    ASSERT_EQ(image.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, y), y == 1 ? R : c.expected[y][x])
            << c.what << " bad channel, x " << x << " y " << y;
  }
  // Without highlighting every cell is grey.
  const QImage plain = parameterMap(f.input(false, false));
  EXPECT_EQ(plain.pixel(3, 0), aemGrey(170));
  EXPECT_EQ(plain.pixel(3, 1), aemGrey(255));
  EXPECT_EQ(plain.pixel(3, 2), aemGrey(255));
}

TEST(AemImages, ParameterMapFollowsTheDisplayOrdersAndPausesPerColumn) {
  AemImagesMap f;
  f.channels = {2, 0, 1};
  f.trials = {3, 2, 1, 0};
  int columns = 0;
  const QImage image = parameterMap(f.input(false, false), [&] { ++columns; });
  EXPECT_EQ(columns, 4);
  const QImage fileOrder = parameterMap(AemImagesMap().input(false, false));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(image.pixel(x, y), fileOrder.pixel(f.trials[x], f.channels[y])) << x << " " << y;
}

TEST(AemImages, InputsThatDoNotFitGiveNoImage) {
  const struct {
    const char* what;
    void (*spoil)(AemImagesMap&);
  } cases[] = {
      {"thresholds short",
       [](AemImagesMap& f) {
         f.thresholds = {1.0, 2.0};
       }},
      {"channel order short",
       [](AemImagesMap& f) {
         f.channels = {0, 1};
       }},
      {"channel outside",
       [](AemImagesMap& f) {
         f.channels = {0, 1, 3};
       }},
      {"trial outside",
       [](AemImagesMap& f) {
         f.trials = {0, 1, 2, 4};
       }},
      {"negative trial",
       [](AemImagesMap& f) {
         f.trials = {0, -1, 2, 3};
       }},
      {"trials short",
       [](AemImagesMap& f) {
         f.trials = {0, 1, 2};
       }},
      {"block past the matrix", [](AemImagesMap& f) { f.matrix.resize(8, 4); }},
      {"bad channels short",
       [](AemImagesMap& f) {
         static const std::vector<bool> two(2, true);
         f.bad = &two;
       }},
  };
  for (const auto& c : cases) {
    AemImagesMap f;
    c.spoil(f);
    EXPECT_FALSE(fits(f.input(false, true))) << c.what;
    EXPECT_TRUE(parameterMap(f.input(false, true)).isNull()) << c.what;
  }
  // No trials: fits, and the image is empty.
  AemImagesMap none;
  none.matrix.set_size(12, 0);
  none.trials.clear();
  EXPECT_TRUE(fits(none.input(false, true)));
}

// The rows a criterion rejects: the channels it judges bad overall (a value above the channel
// threshold, or unscored by the level scoring where it judges by levels) and bad electrodes,
// found through the display order.
TEST(AemImages, BadChannelRowsByValueScoringAndGlobalStatusPaintWholeRows) {
  const arma::Col<double> status{1.0, 0.0, 1.0}; // channel 1 is a bad electrode
  const struct {
    const char* what;
    Criterion criterion;
    arma::Col<double> values; // file order
    std::vector<bool> unscored;
    std::vector<int> order;
    double threshold;
    bool useStatus;
    std::vector<bool> bad;
  } cases[] = {
      {"value above",
       Criterion::Absolute,
       {1.0, 2.0, 5.0},
       {},
       {0, 1, 2},
       2.0,
       false,
       {false, false, true}},
      {"equal is good",
       Criterion::Absolute,
       {2.0, 2.0, 2.0},
       {},
       {0, 1, 2},
       2.0,
       false,
       {false, false, false}},
      {"value above, sorted",
       Criterion::Absolute,
       {1.0, 2.0, 5.0},
       {},
       {2, 0, 1},
       2.0,
       false,
       {true, false, false}},
      {"status in use",
       Criterion::Absolute,
       {1.0, 1.0, 1.0},
       {},
       {0, 1, 2},
       2.0,
       true,
       {false, true, false}},
      {"status after sorting",
       Criterion::Absolute,
       {1.0, 1.0, 1.0},
       {},
       {1, 2, 0},
       2.0,
       true,
       {true, false, false}},
      {"NaN is good",
       Criterion::Absolute,
       {kNaN, 1.0, 1.0},
       {},
       {0, 1, 2},
       2.0,
       false,
       {false, false, false}},
      {"no values yet", Criterion::Absolute, {}, {}, {0, 1, 2}, 2.0, true, {false, true, false}},
      // An unscored channel's value of 0 lies below any threshold: it is bad all the same.
      {"unscored",
       Criterion::Absolute,
       {0.0, 1.0, 1.0},
       {true, false, false},
       {0, 1, 2},
       2.0,
       false,
       {true, false, false}},
      {"unscored, lower bound",
       Criterion::MinStd,
       {1.0, 0.0, 1.0},
       {false, true, false},
       {2, 1, 0},
       2.0,
       false,
       {false, true, false}},
      // The flat criterion judges its cells by the flag alone: an unscored channel passes.
      {"unscored flat",
       Criterion::Flat,
       {0.0, 0.0, 3.0},
       {true, true, false},
       {0, 1, 2},
       2.0,
       false,
       {false, false, true}},
  };
  for (const auto& c : cases) {
    const std::vector<bool> overall =
        channelsBadOverall(c.criterion, c.values, c.unscored, c.threshold);
    EXPECT_EQ(badChannelRows(overall, c.useStatus, status, c.order), c.bad) << c.what;
  }

  const QImage map = parameterMap(AemImagesMap().input(false, false));
  const QImage rows = paintRows(map, {false, true, false}, kGreen);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(rows.pixel(x, 1), 0xFF00FF00u) << x;
    EXPECT_EQ(rows.pixel(x, 0), map.pixel(x, 0)) << x;
    EXPECT_EQ(rows.pixel(x, 2), map.pixel(x, 2)) << x;
  }
  const QImage columns = paintColumns(map, {1, 0, 1, 0}, kGreen);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(columns.pixel(1, y), 0xFF00FF00u) << y;
    EXPECT_EQ(columns.pixel(3, y), 0xFF00FF00u) << y;
    EXPECT_EQ(columns.pixel(0, y), map.pixel(0, y)) << y;
  }
  // Marks past the image are ignored.
  EXPECT_EQ(paintRows(map, std::vector<bool>(9, true), kGreen).size(), map.size());
}

TEST(AemImages, TrialListsInFileAndDisplayOrderAndTheCounters) {
  // Ten trials, three of them above 1.0; one equal to it is good.
  const arma::Col<double> errors{0.5, 2.0, 1.0, 0.1, 3.0, 0.2, 0.3, 5.0, 0.4, 0.0};
  const std::vector<int> sorted{9, 3, 5, 6, 8, 0, 2, 1, 4, 7};
  const TrialStatusLists lists = trialStatusLists(errors, sorted, 1.0);
  EXPECT_EQ(lists.badCount, 3);
  EXPECT_EQ(lists.trialStatus, (std::vector<int16_t>{1, 0, 1, 1, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(lists.displayTrialStatus, (std::vector<int16_t>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(trialCounterText(10 - lists.badCount), QStringLiteral("  7  "));
  EXPECT_EQ(trialCounterText(lists.badCount), QStringLiteral("  3  "));
  EXPECT_EQ(badChannelsCounterText(2), QStringLiteral("  2"));
  // Trials without an error yet are good.
  const TrialStatusLists none = trialStatusLists({}, {0, 1}, 0.0);
  EXPECT_EQ(none.trialStatus, (std::vector<int16_t>{1, 1}));
  EXPECT_EQ(none.badCount, 0);
}

} // namespace
