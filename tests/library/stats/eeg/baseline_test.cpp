// Baseline correction of samples and of wavelet matrices in double and single precision.
#include "stats/eeg/baseline.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

#include "baseline_fixtures.inc"

using vornaTest::kNaN;
const char* const kSubvecError = "Col::subvec(): indices out of bounds or incorrectly used";

arma::Mat<double> fixtureMatrix() { return arma::Mat<double>(kFixData, kFixRows, kFixCols); }
arma::Mat<float> fixtureMatrix32() { return arma::Mat<float>(kFixData32, kFixRows, kFixCols); }

template <class F> void expectSubvecError(F f, const std::string& what) {
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(f), kSubvecError) << what;
}

// Column form on 1..5: clamping of both ends, single-sample baselines, reversed ends.
TEST(CalcBaseline, ColumnSubtractsTheClampedIntervalMean) {
  struct Case {
    int first, last;
    double baseline;
  } const cases[] = {
      {1, 5, 3.0},  // whole signal
      {0, 2, 1.5},  // first 0 behaves as 1
      {-7, 1, 1.0}, // negative first too
      {4, 99, 4.5}, // last beyond the end behaves as n
      {3, 3, 3.0},  // one sample: it becomes exactly 0
      {2, 4, 3.0},
  };
  const arma::Col<double> x = {1, 2, 3, 4, 5};
  for (const Case& c : cases) {
    const arma::Col<double> r = CalcBaseline(x, c.first, c.last, true);
    ASSERT_EQ(r.n_elem, x.n_elem);
    for (arma::uword i = 0; i < x.n_elem; ++i)
      EXPECT_DOUBLE_EQ(r[i], x[i] - c.baseline) << c.first << ".." << c.last << " [" << i << "]";
  }
}

TEST(CalcBaseline, EmptyIntervalsRaiseTheSubvecError) {
  const arma::Col<double> x = {1, 2, 3};
  const struct { int first, last; } cases[] = {{3, 2}, {5, 9}, {-3, 0}, {4, 4}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.first) + ".." + std::to_string(c.last);
    expectSubvecError([&] { CalcBaseline(x, c.first, c.last, true); }, "column " + what);
    expectSubvecError(
        [&] { CalcBaseline(arma::Mat<double>(2, 3, arma::fill::ones), c.first, c.last, true); },
        "matrix " + what);
    expectSubvecError(
        [&] { CalcBaseline(arma::Mat<float>(2, 3, arma::fill::ones), c.first, c.last, true); },
        "float matrix " + what);
  }
  expectSubvecError([] { CalcBaseline(arma::Col<double>(), 1, 1, true); }, "empty column");
}

// With subtract off nothing is examined, not even a nonsensical interval.
TEST(CalcBaseline, SubtractOffReturnsTheDataUnchanged) {
  const arma::Col<double> x = {4, -1, kNaN};
  const arma::Col<double> r = CalcBaseline(x, 9, -9, false);
  ASSERT_EQ(r.n_elem, 3u);
  EXPECT_EQ(r[0], 4.0);
  EXPECT_EQ(r[1], -1.0);
  EXPECT_TRUE(std::isnan(r[2]));
  const arma::Mat<double> m = fixtureMatrix();
  EXPECT_TRUE(arma::approx_equal(CalcBaseline(m, 5, 2, false), m, "absdiff", 0.0));
  const arma::Mat<float> m32 = fixtureMatrix32();
  EXPECT_TRUE(arma::approx_equal(CalcBaseline(m32, 5, 2, false), m32, "absdiff", 0.0f));
}

TEST(CalcBaseline, MatrixWithoutRowsIsReturnedUnchanged) {
  EXPECT_EQ(CalcBaseline(arma::Mat<double>(0, 4), 3, 1, true).n_cols, 4u);
  EXPECT_EQ(CalcBaseline(arma::Mat<float>(0, 0), 1, 1, true).n_elem, 0u);
}

// A NaN inside the interval poisons its row only; one outside stays where it is.
TEST(CalcBaseline, NaNSpreadsOnlyFromInsideTheInterval) {
  arma::Mat<double> m = {{1, kNaN, 3, 4}, {1, 2, 3, kNaN}};
  const arma::Mat<double> r = CalcBaseline(m, 1, 3, true);
  for (arma::uword c = 0; c < 4; ++c)
    EXPECT_TRUE(std::isnan(r(0, c))) << c;
  EXPECT_DOUBLE_EQ(r(1, 0), -1.0);
  EXPECT_DOUBLE_EQ(r(1, 1), 0.0);
  EXPECT_DOUBLE_EQ(r(1, 2), 1.0);
  EXPECT_TRUE(std::isnan(r(1, 3)));
}

// Reference: numpy, row by row from the definition (make_baseline_fixtures.py). Doubles agree
// to 1e-14 relative to the row scale; the float form reproduces its single-precision sum,
// double division and float subtraction exactly.
TEST(CalcBaseline, MatrixRowsMatchTheReference) {
  const arma::Mat<double> m = fixtureMatrix();
  const arma::Mat<float> m32 = fixtureMatrix32();
  for (const FixCase& c : kFixCases) {
    const arma::Mat<double> r = CalcBaseline(m, c.first, c.last, true);
    const arma::Mat<float> r32 = CalcBaseline(m32, c.first, c.last, true);
    ASSERT_EQ(r.n_rows, arma::uword(kFixRows));
    ASSERT_EQ(r32.n_cols, arma::uword(kFixCols));
    for (int i = 0; i < kFixRows * kFixCols; ++i) {
      EXPECT_NEAR(r[i], c.expected[i], 1e-13) << c.first << ".." << c.last << " [" << i << "]";
      EXPECT_EQ(r32[i], c.expected32[i]) << c.first << ".." << c.last << " [" << i << "]";
    }
  }
  // The input is a copy: the caller's matrix is untouched.
  EXPECT_EQ(m[0], kFixData[0]);
}

TEST(CalcBaseline, ConstantRowsBecomeZero) {
  arma::Mat<double> m(3, 6);
  for (arma::uword r = 0; r < 3; ++r)
    m.row(r).fill(1.5 * (r + 1) - 7.0);
  EXPECT_TRUE(arma::all(arma::vectorise(CalcBaseline(m, 2, 5, true)) == 0.0));
}

TEST(CalcWaveBaseline, ScalesEachLayerByItsFrequencyThenCorrects) {
  std::vector<arma::Mat<float>> layers = {fixtureMatrix32(), fixtureMatrix32() * 2.0f};
  // The end frequency (here nonsense) has no influence.
  CalcWaveBaseline(layers, 2, 4, true, 2.0, -1234.0, 0.5);
  for (int l = 0; l < 2; ++l)
    for (int i = 0; i < kFixRows * kFixCols; ++i)
      EXPECT_EQ(layers[l][i], kFixWave[l][i]) << "layer " << l << " [" << i << "]";
}

TEST(CalcWaveBaseline, WithoutScalingOnlyCorrects) {
  std::vector<arma::Mat<float>> layers = {fixtureMatrix32()};
  CalcWaveBaseline(layers, -3, 200, false, 0.0, 0.0, 0.0);
  const arma::Mat<float> expected = CalcBaseline(fixtureMatrix32(), 1, kFixCols, true);
  EXPECT_TRUE(arma::approx_equal(layers[0], expected, "absdiff", 0.0f));
}

TEST(CalcWaveBaseline, EmptyListAndZeroFrequency) {
  std::vector<arma::Mat<float>> none;
  CalcWaveBaseline(none, 1, 1, true, 1.0, 2.0, 1.0);
  EXPECT_TRUE(none.empty());
  // f = 0 gives r = inf: finite values become 0 before the baseline step.
  std::vector<arma::Mat<float>> layers = {arma::Mat<float>{{3.0f, -2.0f, 8.0f}}};
  CalcWaveBaseline(layers, 1, 3, true, 0.0, 5.0, 1.0);
  for (arma::uword i = 0; i < 3; ++i)
    EXPECT_EQ(layers[0][i], 0.0f) << i;
}

// Layers are replaced one at a time: earlier ones stay corrected, the failing one keeps its
// scaling, later ones are untouched.
TEST(CalcWaveBaseline, FailingLayerKeepsWhatWasDoneBefore) {
  std::vector<arma::Mat<float>> layers = {arma::Mat<float>{{1.0f, 3.0f}},
                                          arma::Mat<float>(1, 1, arma::fill::value(2.0f)),
                                          arma::Mat<float>{{5.0f, 6.0f}}};
  expectSubvecError([&] { CalcWaveBaseline(layers, 2, 2, true, 1.0, 0.0, 1.0); }, "layer 1");
  EXPECT_EQ(layers[0][0], -2.0f);
  EXPECT_EQ(layers[0][1], 0.0f);
  EXPECT_EQ(layers[1][0], 4.0f); // scaled by f = 2, not corrected
  EXPECT_EQ(layers[2][0], 5.0f);
  EXPECT_EQ(layers[2][1], 6.0f);
}

} // namespace
