// Sensor cosine matrices and Gaussian spatial low-pass and high-pass filters.
#include "stats/eeg/spatialfilters.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace vornaMath;
using vornaFileTypes::vornaSpatFilterSet;

namespace {

#include "spatialfilters_fixtures.inc"

void expectMatrixNear(const Matrix_d& actual, const Matrix_d& expected, double tol,
                      const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(tol))) << what;
}

const double kExpMinusHalf = std::exp(-0.5);

// Two sensors one unit apart, sigma 1, only the first one active: the second sees exp(-1/2).
TEST(SpatialFilter, KindTextSelectsTheFilterCaseSensitively) {
  const Matrix_d distances{{0, 1}, {1, 0}};
  struct Case {
    const char* kind;
    double first; // output of the active sensor
  } cases[] = {
      {"lowpass", 1.0}, {"spatial lowpass 30 deg", 1.0}, {"LowPass", 0.0}, {"highpass", 0.0},
      {"", 0.0},
  };
  for (const Case& c : cases) {
    Matrix_d in = Vector_d{1, 0};
    Matrix_d out;
    SpatFilt(in, out, vornaSpatFilterSet(distances, 1.0, c.kind, "label"));
    expectMatrixNear(out, Vector_d{c.first, kExpMinusHalf}, 1e-15, c.kind);
    expectMatrixNear(in, Vector_d{1, 0}, 0.0, std::string(c.kind) + " input untouched");
  }
}

// Against numpy on a 7-sensor block, angles from unit vectors: W is not row-normalised, so the
// low-pass output is a weighted sum, and the high-pass output is that sum minus the data.
// Tolerance 1e-12 absolute on values of about 20 uV.
TEST(SpatialFilter, MatchesWeightedSumsOnASensorBlock) {
  const Matrix_d angles = vornaTest::columnMajor(kAngles, kSensors, kSensors);
  Matrix_d block = vornaTest::columnMajor(kBlock, kSensors, kSamples);
  Matrix_d low, high;
  LowPassSpatFilt(block, low, vornaSpatFilterSet(angles, kWidth, "lowpass", ""));
  HighPassSpatFilt(block, high, vornaSpatFilterSet(angles, kWidth, "highpass", ""));
  expectMatrixNear(low, vornaTest::columnMajor(kLowPass, kSensors, kSamples), 1e-12, "low-pass");
  expectMatrixNear(high, vornaTest::columnMajor(kHighPass, kSensors, kSamples), 1e-12, "high-pass");

  // In place, as a block is filtered and written back.
  Matrix_d inPlace = block;
  SpatFilt(inPlace, inPlace, vornaSpatFilterSet(angles, kWidth, "lowpass", ""));
  expectMatrixNear(inPlace, low, 0.0, "low-pass in place");
  inPlace = block;
  SpatFilt(inPlace, inPlace, vornaSpatFilterSet(angles, kWidth, "", ""));
  expectMatrixNear(inPlace, high, 0.0, "high-pass in place");
}

TEST(SpatialFilter, CoincidentSensorsSumRatherThanAverage) {
  Matrix_d in{{1, 2}, {3, 4}, {5, 6}};
  Matrix_d out;
  LowPassSpatFilt(in, out, vornaSpatFilterSet(Matrix_d(3, 3, arma::fill::zeros), 0.5, "", ""));
  expectMatrixNear(out, Matrix_d{{9, 12}, {9, 12}, {9, 12}}, 0.0, "sum over sensors");
}

// A filter matrix that does not fit the data raises armadillo's size error; the output then
// holds the weights, which were stored before the product.
TEST(SpatialFilter, MismatchedSizesRaiseTheMatrixLibraryError) {
  Matrix_d in(3, 4, arma::fill::ones);
  Matrix_d out;
  const vornaSpatFilterSet set(Matrix_d{{0, 1}, {1, 0}}, 1.0, "lowpass", "");
  const std::string low = vornaTest::thrownMessage([&] { LowPassSpatFilt(in, out, set); });
  EXPECT_NE(low.find("matrix multiplication"), std::string::npos) << low;
  expectMatrixNear(out, Matrix_d{{1, kExpMinusHalf}, {kExpMinusHalf, 1}}, 1e-15, "weights");

  // Square in the product's sense but not in the subtraction's: 2 x 3 weights on 3 sensors.
  Matrix_d three(3, 2, arma::fill::ones);
  const vornaSpatFilterSet wide(Matrix_d(2, 3, arma::fill::zeros), 1.0, "highpass", "");
  const std::string highMessage =
      vornaTest::thrownMessage([&] { HighPassSpatFilt(three, out, wide); });
  EXPECT_NE(highMessage.find("subtraction"), std::string::npos) << highMessage;
}

TEST(SensorCosines, MatchNormalisedDotProducts) {
  Matrix_d positions = vornaTest::columnMajor(kPositions, kSensors, 3);
  const Matrix_d c = CalcInvCosPhiMat(positions);
  expectMatrixNear(c, vornaTest::columnMajor(kCosines, kSensors, kSensors), 1e-14, "cosines");
  EXPECT_TRUE(c.is_symmetric());
}

TEST(SensorCosines, SmallConfigurations) {
  const double r = std::sqrt(0.5);
  struct Case {
    const char* name;
    Matrix_d positions;
    Matrix_d cosines;
  } cases[] = {
      {"axes and diagonal", Matrix_d{{1, 0, 0}, {0, 2, 0}, {3, 3, 0}},
       Matrix_d{{1, 0, r}, {0, 1, r}, {r, r, 1}}},
      {"opposite", Matrix_d{{1, 0, 0}, {-2, 0, 0}}, Matrix_d{{1, -1}, {-1, 1}}},
      {"one sensor", Matrix_d{{0.3, 0.1, 0.2}}, Matrix_d(1, 1, arma::fill::ones)},
      {"no sensors", Matrix_d(0, 3), Matrix_d(0, 0)},
      {"two coordinates", Matrix_d{{1, 1}, {1, -1}}, Matrix_d{{1, 0}, {0, 1}}},
  };
  for (Case& c : cases)
    expectMatrixNear(CalcInvCosPhiMat(c.positions), c.cosines, 1e-15, c.name);
}

TEST(SensorCosines, PositionAtTheOriginGivesNonFiniteEntries) {
  Matrix_d positions{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  const Matrix_d c = CalcInvCosPhiMat(positions);
  EXPECT_FALSE(std::isfinite(c(0, 1)));
  EXPECT_FALSE(std::isfinite(c(2, 1)));
  EXPECT_FALSE(std::isfinite(c(1, 0)));
  EXPECT_EQ(c(1, 1), 1.0);
  EXPECT_NEAR(c(0, 2), 0.0, 1e-15);
}

} // namespace
