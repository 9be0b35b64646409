// Sensor positions: Cartesian to spherical conversion against numpy.
#include "data/sensorpositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using vornaMath::Sphere2CartD;
using vornaMath::Sphere2CartF;

namespace {

#include "sensorpositions_fixture.inc"

// Taken from the table itself, so rows can be added to the fixture without a count to keep in
// step.
constexpr arma::uword kCount = sizeof kPositions / sizeof kPositions[0];

// Copies three neighbouring columns of the table, starting at the given one. The test below uses 0
// for the spherical input, 3 for the expected Cartesian values and 6 for the expected way back.
arma::Mat<double> fixtureColumns(int from) {
  arma::Mat<double> m(kCount, 3);
  for (arma::uword i = 0; i < kCount; ++i)
    for (arma::uword j = 0; j < 3; ++j)
      m(i, j) = kPositions[i][from + static_cast<int>(j)];
  return m;
}

} // namespace

// Reference: numpy's sin/cos/arccos/arctan2 on the same values; 1e-12 absolute (unit: rho).
TEST(SensorPositions, SphericalToCartesianAndBackMatchTheReference) {
  const arma::Mat<double> spher = fixtureColumns(0);
  const arma::Mat<double> cart = Sphere2CartD(spher, 1.0, 1);
  EXPECT_TRUE(arma::approx_equal(cart, fixtureColumns(3), "absdiff", 1e-12)) << cart;
  const arma::Mat<double> back = Sphere2CartD(cart, 1.0, -1);
  EXPECT_TRUE(arma::approx_equal(back, fixtureColumns(6), "absdiff", 1e-12)) << back;
  // Returning to the input works only for angles in the range the inverse gives, so new fixture
  // rows must keep to it. Phi runs from 0 up to 2 pi: the negative y axis gives 3 pi / 2, not -pi
  // / 2.
  EXPECT_TRUE(arma::approx_equal(back, spher, "absdiff", 1e-12)) << back;
}

TEST(SensorPositions, SingleRowConversions) {
  const double pi = M_PI;
  const struct {
    const char* what;
    arma::rowvec in;
    int direction;
    arma::rowvec out;
  } cases[] = {
      {"equator at phi 0", {pi / 2, 0.0, 1.0}, 1, {1.0, 0.0, 0.0}},
      {"north pole, any phi", {0.0, 2.2, 3.0}, 1, {0.0, 0.0, 3.0}},
      {"negative y", {0.0, -1.0, 0.0}, -1, {pi / 2, 3 * pi / 2, 1.0}},
      {"on the z axis", {0.0, 0.0, 2.0}, -1, {0.0, 0.0, 2.0}},
      {"negative x on the equator", {-4.0, 0.0, 0.0}, -1, {pi / 2, pi, 4.0}},
  };
  for (const auto& c : cases) {
    // The radius 5 must have no effect: the input has three columns and brings its own. No
    // expected row contains a 5, so a conversion that used the argument would fail.
    const arma::Mat<double> out = Sphere2CartD(arma::Mat<double>(c.in), 5.0, c.direction);
    ASSERT_EQ(out.n_rows, 1u) << c.what;
    EXPECT_TRUE(arma::approx_equal(out, arma::Mat<double>(c.out), "absdiff", 1e-15))
        << c.what << ": " << out;
  }
}

TEST(SensorPositions, OriginGivesZeroRadiusUndefinedThetaAndZeroPhi) {
  const arma::Mat<double> out = Sphere2CartD(arma::Mat<double>(1, 3, arma::fill::zeros), 1.0, -1);
  // NaN is unequal to everything, itself included, so an EXPECT_EQ could not check it. Callers
  // have to expect NaN for a sensor at the origin.
  EXPECT_TRUE(std::isnan(out(0, 0)));
  EXPECT_EQ(out(0, 1), 0.0);
  EXPECT_EQ(out(0, 2), 0.0);
}

TEST(SensorPositions, TwoColumnsPutEverySensorOnTheGivenRadius) {
  // The third column holds 5 and 7 as decoys: with two columns requested, both sensors must land
  // at 9, one on the x axis and one on the y axis.
  const arma::Mat<double> spher = {{M_PI / 2, 0.0, 5.0}, {M_PI / 2, M_PI / 2, 7.0}};
  arma::Mat<double> expected(2, 3, arma::fill::zeros);
  expected(0, 0) = 9.0;
  expected(1, 1) = 9.0;
  EXPECT_TRUE(arma::approx_equal(Sphere2CartD(spher, 2, 2, 9.0, 1), expected, "absdiff", 1e-14));
  // A two-column matrix through the short form is completed with the radius too.
  EXPECT_TRUE(arma::approx_equal(Sphere2CartD(arma::Mat<double>(spher.cols(0, 1)), 9.0, 1),
                                 expected, "absdiff", 1e-14));
  // Otherwise the third column is the radius.
  EXPECT_NEAR(Sphere2CartD(spher, 2, 3, 9.0, 1)(1, 1), 7.0, 1e-14);
}

TEST(SensorPositions, OtherDirectionsAndTheSinglePrecisionFormGiveEmptyMatrices) {
  const arma::Mat<double> spher(4, 3, arma::fill::ones);
  // Only 1 and -1 select a conversion. Other values give an empty matrix and no exception, so a
  // caller has to check the size.
  for (int direction : {0, 2, -2})
    EXPECT_EQ(Sphere2CartD(spher, 1.0, direction).n_elem, 0u) << direction;
  // The float form gives an empty matrix even for a valid shape and direction 1, where the double
  // form converts.
  EXPECT_EQ(Sphere2CartF(arma::Mat<float>(4, 3, arma::fill::ones), 4, 3, 1.0f, 1).n_elem, 0u);
}

TEST(SensorPositions, ShapeErrorsAreArmadillosOwn) {
  const arma::Mat<double> one(3, 1, arma::fill::ones);
  const arma::Mat<double> two(3, 2, arma::fill::ones);
  const arma::Mat<double> three(3, 3, arma::fill::ones);
  // Two kinds of error: asking for a column the matrix lacks, and passing a row count that differs
  // from the matrix, such as 4 for 3 rows.
  const struct {
    const char* what;
    std::function<void()> call;
    bool outOfRange; // else std::logic_error for a size mismatch
  } cases[] = {
      {"one column", [&] { Sphere2CartD(one, 1.0, 1); }, true},
      {"two columns, columns 3", [&] { Sphere2CartD(two, 3, 3, 1.0, 1); }, true},
      {"rows differ", [&] { Sphere2CartD(three, 4, 3, 1.0, 1); }, false},
      {"rows differ, columns 2", [&] { Sphere2CartD(two, 2, 2, 1.0, -1); }, false},
  };
  for (const auto& c : cases) {
    // std::out_of_range derives from std::logic_error, so it has to be caught first; in the other
    // order the general handler would take both kinds.
    try {
      c.call();
      ADD_FAILURE() << c.what << ": nothing thrown";
    } catch (const std::out_of_range& e) {
      EXPECT_TRUE(c.outOfRange) << c.what;
      EXPECT_STREQ(e.what(), "Mat::col(): index out of bounds") << c.what;
    } catch (const std::logic_error& e) {
      EXPECT_FALSE(c.outOfRange) << c.what;
      EXPECT_NE(std::string(e.what()).find("copy into submatrix"), std::string::npos) << c.what;
    }
  }
}
