// Signal buffering and wrapping, epoch means, maxima search and column matching.
#include "matrix/buffers.h"

#include "syntheticecg.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;

Vector_d col(const std::vector<double>& v) { return Vector_d(v); }

std::vector<int> bits(const Vector_b& m) { return {m.begin(), m.end()}; }

// The text of a thrown const char*, or "(nothing thrown)".
} // namespace

TEST(Buffers, BufferCutsEqualSegmentsAndDatawrapFoldsThem) {
  struct Case {
    std::vector<double> x;
    int n;
    arma::uword columns;
    std::vector<double> buffered; // column-major
    std::vector<double> wrapped;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, 3, 3, {1, 2, 3, 4, 5, 6, 7, 0, 0}, {12, 7, 9}},
      {{1, 2, 3, 4, 5, 6}, 2, 3, {1, 2, 3, 4, 5, 6}, {9, 12}}, // a whole number of segments
      {{1, 2, 3}, 5, 1, {1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}},     // n beyond the data
      {{4, -1, 2}, 1, 3, {4, -1, 2}, {5}},
      {{kNaN, 1, 2}, 2, 2, {kNaN, 1, 2, 0}, {kNaN, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", length " << c.x.size());
    const Matrix_d b = vornaMatrix::buffer(col(c.x), c.n);
    EXPECT_EQ(b.n_rows, static_cast<arma::uword>(c.n));
    EXPECT_EQ(b.n_cols, c.columns);
    vornaTest::expectColumn(Vector_d(arma::vectorise(b)), c.buffered, 0.0, "buffer");
    vornaTest::expectColumn(vornaMatrix::datawrap(col(c.x), c.n), c.wrapped, 1e-15, "datawrap");
  }
}

TEST(Buffers, BufferAndDatawrapRefuseNonPositiveLengthsAndEmptyInput) {
  for (const int n : {0, -3}) {
    EXPECT_EQ(vornaTest::fatalText([&] {
                vornaMatrix::buffer(col({1, 2}), n);
              }),
              "Zero or negative input in datawrap!");
    EXPECT_EQ(vornaTest::fatalText([&] {
                vornaMatrix::datawrap(col({1, 2}), n);
              }),
              "Zero or negative input in datawrap!");
  }
  for (const auto& f : {+[] { vornaMatrix::buffer(Vector_d(), 4); },
                        +[] { vornaMatrix::datawrap(Vector_d(), 4); }}) {
    try {
      f();
      ADD_FAILURE() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "Col::subvec(): indices out of bounds or incorrectly used");
    }
  }
}

TEST(Buffers, EpochMeansOfTheSampleAndHoldSignal) {
  struct Case {
    const char* name;
    std::vector<double> times, values;
    double rate, divisor;
    std::vector<double> means;
  };
  const Case cases[] = {
      // Indices 0, 2, 4; step signal 10 10 20 20 20 0 in epochs of 2.
      {"worked example", {0, 1, 2}, {10, 20, 30}, 2, 1, {10, 20, 10}},
      // n - 1 values suffice; the last index keeps the last but one value.
      {"values for the intervals only", {0, 1, 2}, {10, 20}, 2, 1, {10, 20, 10}},
      // Indices 0, 2 (1.5 rounds up), 3; 1.5 samples per epoch gives epochs of 1 sample.
      {"fractional epoch length", {0, 0.5, 1}, {1, 2}, 3, 2, {1, 1, 2}},
      {"NaN held values are skipped", {0, 1, 2}, {kNaN, 4}, 2, 1, {kNaN, 4, 2}},
      {"non-finite time is sample 0", {kInf, 1}, {3}, 2, 1, {3, 1.5}},
      {"a backward step sets nothing", {0, 2, 1}, {1, 9}, 1, 1, {1, 1, 1}},
      {"one time gives zeros", {1}, {}, 2, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    vornaTest::expectColumn(vornaMatrix::epoch(col(c.times), col(c.values), c.rate, c.divisor),
                            c.means, 1e-15, c.name);
  }
}

TEST(Buffers, EpochRefusesMissingTimesValuesAndSamplesOutsideTheSignal) {
  try {
    vornaMatrix::epoch(Vector_d(), col({1}), 2, 1);
    ADD_FAILURE() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "max(): object has no elements");
  }
  vornaTest::expectIndexOutOfBounds([] { vornaMatrix::epoch(col({0, 1, 2}), col({1}), 2, 1); });
  vornaTest::expectIndexOutOfBounds([] { vornaMatrix::epoch(col({-1, 1}), col({1}), 2, 1); });
  // A length that no int holds is refused rather than converted.
  EXPECT_THROW(vornaMatrix::epoch(col({1e12, 2e12}), col({1}), 1, 1), std::out_of_range);
  EXPECT_THROW(vornaMatrix::epoch(col({0, 1}), col({1}), 2, 0), std::out_of_range);
}

TEST(Buffers, FindMaximaKeepsRisingBlockPeaksApartFromHigherNeighbours) {
  struct Case {
    const char* name;
    std::vector<double> x;
    int blockLength, lag;
    double threshold;
    int minDistance;
    std::vector<int> peaks;
  };
  const Case cases[] = {
      {"empty", {}, 3, 0, 0, 1, {}},
      {"one sample", {5}, 3, 0, 0, 1, {}},
      {"last sample never counts", {0, 1, 2, 9}, 10, 1, 0, 1, {2}},
      {"first of equal largest", {1, 2, 2, 0}, 3, 1, 0, 1, {1}},
      // Candidates 1, 4, 7 are 3 apart: 4 is marked by both pairs and removed once.
      {"middle of three close candidates", {0, 5, 0, 0, 3, 0, 0, 4, 0, 0}, 3, 1, 0, 4, {1, 7}},
      {"far enough apart", {0, 5, 0, 0, 3, 0, 0, 4, 0, 0}, 3, 1, 0, 3, {1, 4, 7}},
      // Blocks of one: candidates 0..3. With threshold 0 a rise must be strict.
      {"threshold 0 is strict", {1, 1, 2, 2.5, 0}, 1, 1, 0, 1, {2, 3}},
      {"threshold", {1, 1, 2, 2.5, 0}, 1, 1, 0.5, 1, {2}},
      {"lag beyond the start", {0, 9, 0, 0}, 1, 2, 0, 1, {}},
      // Candidates -1 (a NaN never becomes a block's best) and 1, whose earlier sample is NaN:
      // a rise over a NaN is no rise.
      {"NaN fails the rise test", {kNaN, 1, 0}, 1, 1, 0.6, 1, {}},
      {"NaN threshold passes nothing", {0, 5, 0, 0, 3, 0, 0}, 3, 1, kNaN, 1, {}},
      {"rise below the threshold", {0.5, 1, 0}, 1, 1, 0.6, 1, {}},
      {"the later goes on a tie", {0, 5, 0, 5, 0}, 2, 1, 0, 3, {1}},
      {"block length 0 is one block", {1, 5, 2, 7, 0}, 0, 1, 0, 1, {3}},
      {"negative block length is one block", {1, 5, 2, 7, 0}, -2, 1, 0, 1, {3}},
      // A block without a number names no candidate: no repeat of the previous one, not even
      // without a minimum distance, and no shield between a peak and its higher neighbour.
      {"all-NaN block", {1, 4, kNaN, kNaN, 0}, 2, 1, 0, 1, {1}},
      {"all-NaN block, no minimum distance", {1, 4, kNaN, kNaN, 0}, 2, 1, 0, 0, {1}},
      {"all-NaN block between close peaks", {0, 5, kNaN, kNaN, 0, 9, 0, 0}, 2, 1, 0, 5, {5}},
      // After a leading NaN run a peak must rise over a number, not over the gap.
      {"all-NaN first block", {kNaN, kNaN, 3, 1, 0}, 2, 1, 0, 1, {}},
      {"all-NaN first block, rise over a number", {kNaN, kNaN, 0, 3, 1, 0}, 2, 1, 0, 1, {3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vornaMatrix::FindMaxima(col(c.x), c.blockLength, c.lag, c.threshold, c.minDistance),
              c.peaks)
        << c.name;
  }
}

TEST(Buffers, FindMaximaFindsSpikesOnAWanderingBaseline) {
  // Spikes of 10 every 50 samples on a +-0.5 baseline, with the detector's usual settings:
  // blocks and minimum distance of 35 samples, lag 3, threshold (max - mean) / 2.5.
  Vector_d x(200);
  for (arma::uword k = 0; k < x.n_elem; ++k)
    x[k] = 0.5 * std::sin(0.21 * static_cast<double>(k));
  for (const int at : {20, 70, 120, 170})
    x[static_cast<arma::uword>(at)] += 10.0;
  const double threshold = (x.max() - arma::mean(x)) / 2.5;
  EXPECT_EQ(vornaMatrix::FindMaxima(x, 35, 3, threshold, 35), (std::vector<int>{20, 70, 120, 170}));
}

// A dropout in an ECG channel: 2 s of NaN from the falling T wave of one beat to that of the
// second beat after it, with the R-wave detector's usual settings at 400 Hz (blocks and minimum
// distance 0.35 s, lag 0.0375 s, threshold (max - mean) / 2.5). The gap hides its two beats and
// changes nothing else; the T wave that resumes right after it is no beat.
TEST(Buffers, FindMaximaFindsNoBeatInADropoutAndTheSameBeatsAroundIt) {
  vornaTest::SyntheticEcgOptions options;
  options.ibisMs = vornaTest::randomIbis(30, 950.0, 1050.0, 40.0, 11);
  options.noiseMv = 0.005;
  options.wanderMv = 0.05;
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  const double fs = ecg.sampleRate;
  const int block = static_cast<int>(0.35 * fs);
  const int lag = static_cast<int>(0.0375 * fs);
  const double threshold = (ecg.samples.max() - arma::mean(ecg.samples)) / 2.5;

  const std::vector<int> clean = vornaMatrix::FindMaxima(ecg.samples, block, lag, threshold, block);
  const std::vector<int> truth = ecg.rSamples();
  ASSERT_EQ(clean.size(), truth.size());
  for (std::size_t i = 0; i < truth.size(); ++i)
    EXPECT_LE(std::abs(clean[i] - truth[i]), 1) << "beat " << i;

  // From one standard deviation past the T peak of beat 12 to the same point of beat 14.
  const auto fallingT = [&](std::size_t beat) {
    const double sigmaT = 0.045 * options.ibisMs[beat];
    return static_cast<int>(std::lround((ecg.tPeak[beat] + sigmaT / 1000.0) * fs));
  };
  const int gapStart = fallingT(12);
  const int gapEnd = fallingT(14); // first sample after the gap
  ASSERT_NEAR((gapEnd - gapStart) / fs, 2.0, 0.1);
  arma::vec dropout = ecg.samples;
  dropout.subvec(static_cast<arma::uword>(gapStart), static_cast<arma::uword>(gapEnd - 1))
      .fill(kNaN);

  std::vector<int> expected = clean;
  std::erase_if(expected, [&](int at) { return at >= gapStart && at < gapEnd; });
  ASSERT_EQ(expected.size(), clean.size() - 2);
  EXPECT_EQ(vornaMatrix::FindMaxima(dropout, block, lag, threshold, block), expected);
}

TEST(Buffers, FindMaximaWithANegativeLagOutsideTheColumnThrows) {
  vornaTest::expectIndexOutOfBounds([] {
    vornaMatrix::FindMaxima(col({1, 2, 3, 4}), 1, -5, 0, 1);
  });
  // Block length 0 yields the candidate -1, which a lag of -1 makes read at -1.
  vornaTest::expectIndexOutOfBounds([] { vornaMatrix::FindMaxima(col({1, 2, 3}), 0, -1, 0, 1); });
  // Inside the column a negative lag compares with a later sample.
  EXPECT_EQ(vornaMatrix::FindMaxima(col({5, 1, 0, 0}), 1, -1, 0, 1), (std::vector<int>{0, 1}));
}

TEST(Buffers, VeqMatchesColumnsWhenRowsFitElseRows) {
  struct Case {
    const char* name;
    Matrix_d m;
    std::vector<double> v;
    std::vector<int> mask;
  };
  const Case cases[] = {
      // Square: columns are compared, never rows (row 0 and column 2 both equal v).
      {"square", Matrix_d{{1, 2, 1}, {0, 0, 2}, {0, 0, 1}}, {1, 2, 1}, {0, 0, 1}},
      {"rows of a 2 x 3", Matrix_d{{1, 2, 3}, {1, 2, 4}}, {1, 2, 3}, {1, 0}},
      {"longer vector: first elements", Matrix_d{{1, 2, 3}, {1, 2, 4}}, {1, 2, 4, 9}, {0, 1}},
      {"NaN never equals", Matrix_d{{kNaN, 1}, {2, 2}}, {kNaN, 2}, {0, 0}},
      {"-0 equals 0", Matrix_d{{-0.0, 3}, {1, 1}}, {0, 1}, {1, 0}},
      {"no columns", Matrix_d(2, 0), {1, 2}, {}},
      {"no rows", Matrix_d(0, 3), {1, 2}, {}},
  };
  for (const Case& c : cases) {
    Matrix_d m = c.m;
    EXPECT_EQ(bits(vornaMatrix::veq(m, col(c.v))), c.mask) << c.name;
  }
  // Three rows against two elements: rows are compared, and a row is longer than v.
  Matrix_d m{{1, 2, 3}, {1, 2, 4}, {0, 0, 0}};
  vornaTest::expectIndexOutOfBounds([&] { vornaMatrix::veq(m, col({1, 2})); });
}
