// Piecewise polynomials, cubic splines and shape-preserving interpolation against scipy.
#include "stats/polynomials/interpolation.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vornaMath;
using vornaData::vornaPiecewisePolynomial;

namespace {

// One data set with its sites xi and the expected results. spline and pchip hold one value per
// entry of xi, while the coefficient lists hold one row per piece.
struct InterpolationCase {
  const char* what;
  std::vector<double> x, y, xi;
  std::vector<double> spline, splineCoefs; // coefficients row by row, highest power first
  std::vector<double> pchip, pchipCoefs;
};

#include "interpolation_fixtures.inc"

using vornaTest::kInf;
using vornaTest::kNaN;
// Spline and pchip share this text, so pchip's failures also speak of the spline-function.
const char* const kTwoPoints = "error in spline-function: there must be at least two data points!";

// Flattens a matrix row by row to match the fixtures. Armadillo stores by column, so {{1, 2}, {3,
// 4}} lies in memory as 1, 3, 2, 4 while this returns 1, 2, 3, 4.
std::vector<double> rowMajor(const Matrix_d& m) {
  std::vector<double> out;
  for (arma::uword r = 0; r < m.n_rows; ++r)
    for (arma::uword c = 0; c < m.n_cols; ++c)
      out.push_back(m(r, c));
  return out;
}

TEST(MkPP, OrderFollowsFromCoefficientCountAndPieces) {
  // Four breaks bound 3 pieces, and the order is the coefficient count divided by pieces times
  // dim: 12 / (3 * 1) = 4, a cubic.
  const Vector_d breaks = {0, 1, 2, 3};
  const vornaPiecewisePolynomial pp = MkPP(breaks, Matrix_d(3, 4, arma::fill::ones), 1);
  EXPECT_EQ(pp.form, "pp");
  EXPECT_EQ(pp.pieces, 3);
  EXPECT_EQ(pp.order, 4);
  EXPECT_EQ(pp.dim, 1);

  Matrix_d coefs;
  int pieces = 0, order = 0, dim = 0;
  // UnMkPP undoes MkPP: it returns the breaks and writes the other parts through the pointers. The
  // counters start at 0 so that the expected values can only come from the call.
  const Vector_d back = UnMkPP(&coefs, &pieces, &order, &dim, pp);
  EXPECT_TRUE(arma::approx_equal(back, breaks, "absdiff", 0));
  EXPECT_TRUE(arma::approx_equal(coefs, pp.coefs, "absdiff", 0));
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(order, 4);
  EXPECT_EQ(dim, 1);

  // With dim 2 the same rule gives 6 / (3 * 2) = 1, a constant per piece. The vector form keeps
  // its coefficients as a single column.
  const vornaPiecewisePolynomial column = MkPP(breaks, Vector_d(6, arma::fill::ones), 2);
  EXPECT_EQ(column.order, 1);
  EXPECT_EQ(column.coefs.n_cols, 1u);

  // Each row leaves no whole, positive order. 10 coefficients do not divide by 3 pieces, fewer
  // than two breaks make no piece, and dim must be at least 1.
  struct {
    const char* what;
    Vector_d breaks;
    arma::uword count;
    int dim;
  } const bad[] = {
      {"10 coefficients for 3 pieces", breaks, 10, 1},
      {"single break", {0}, 4, 1},
      {"no breaks", {}, 4, 1},
      {"dim 0", breaks, 12, 0},
      {"negative dim", breaks, 12, -1},
      {"no coefficients", breaks, 0, 1},
  };
  for (const auto& c : bad)
    EXPECT_EQ(
        vornaTest::fatalText([&] { MkPP(c.breaks, Vector_d(c.count, arma::fill::ones), c.dim); }),
        "error making piecewise polynomial.")
        << c.what;
}

// Three linear pieces with distinct lines tell which piece a site used.
TEST(PPVal, PicksTheLeftPieceOnBreaksAndExtrapolatesOutside) {
  // Coefficients are highest power first and apply to the distance from the piece's left break. At
  // x = 2 the second piece gives -2 * (2 - 1) + 10 = 8, whereas the third would give 20, so the
  // result shows which side was used. Outside the breaks the end pieces continue: x = 4 gives 3 *
  // (4 - 2) + 20 = 26.
  const vornaPiecewisePolynomial pp =
      MkPP(Vector_d{0, 1, 2, 3}, Matrix_d{{1, 0}, {-2, 10}, {3, 20}}, 1);
  struct {
    double x, want;
  } const cases[] = {
      {0.5, 0.5},   {1.0, 1.0},  {1.5, 9.0},   {2.0, 8.0},   {2.5, 21.5},   {3.0, 23.0},
      {-1.0, -1.0}, {4.0, 26.0}, {kNaN, kNaN}, {kInf, kNaN}, {-kInf, kNaN},
  };
  Vector_d x(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    x(i) = cases[i].x;
  // All sites go through one call, so a NaN or infinite site must not disturb the results of its
  // neighbours.
  const Vector_d v = PPVal(pp, x);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(vornaTest::nearRel(v(i), cases[i].want, 0)) << "x = " << cases[i].x << ": " << v(i);

  EXPECT_EQ(PPVal(pp, Vector_d()).n_elem, 0u);
  // One piece: every site uses it.
  const Vector_d one = PPVal(MkPP(Vector_d{1, 2}, Matrix_d{{2, 1, 0}}, 1), Vector_d{0, 1, 3});
  // The piece is 2t^2 + t with t = x - 1, so x = 0, 1, 3 give 2 - 1 = 1, 0 and 8 + 2 = 10. The
  // first and last sites lie outside the breaks.
  vornaTest::expectColumn(one, {1, 0, 10}, 0, "single quadratic piece");
}

TEST(PPVal, RefusesInconsistentRecords) {
  // The record is valid when MkPP builds it and is altered afterwards, so the error arises during
  // evaluation. It is Armadillo's own bounds exception, hence thrownMessage rather than fatalText.
  vornaPiecewisePolynomial noPieces = MkPP(Vector_d{0, 1}, Matrix_d{{1, 2}}, 1);
  noPieces.pieces = 0;
  EXPECT_EQ(vornaTest::thrownMessage([&] { PPVal(noPieces, Vector_d{0.5}); }),
            "Col::subvec(): indices out of bounds or incorrectly used");

  // The column form keeps one coefficient column; an order of 2 cannot be evaluated.
  const vornaPiecewisePolynomial column = MkPP(Vector_d{0, 1, 2}, Vector_d{1, 2, 3, 4}, 1);
  // Four coefficients over two pieces count as order 2, but they sit in a 4 x 1 matrix, so
  // evaluation asks for a second column that does not exist.
  ASSERT_EQ(column.order, 2);
  EXPECT_EQ(vornaTest::thrownMessage([&] { PPVal(column, Vector_d{0.5}); }),
            "Mat::col(): index out of bounds");
}

TEST(Spline, FewPointsGiveTheLineOrTheParabola) {
  // Two points give one piece of order 2, the line with slope (6 - 2) / (3 - 1) = 2. It extends
  // beyond the data: x = 10 gives 2 * 9 + 2 = 20.
  const vornaPiecewisePolynomial line = Spline(Vector_d{1, 3}, Vector_d{2, 6});
  EXPECT_EQ(line.pieces, 1);
  EXPECT_EQ(line.order, 2);
  vornaTest::expectColumn(PPVal(line, Vector_d{-1, 1, 2, 3, 10}), {-2, 2, 4, 6, 20}, 1e-15, "line");

  // Three points determine one parabola, here (x - 1)^2. A single piece covers the whole range, so
  // the middle site 1 does not appear among the breaks.
  const vornaPiecewisePolynomial parabola = Spline(Vector_d{0, 1, 3}, Vector_d{1, 0, 4});
  EXPECT_EQ(parabola.pieces, 1);
  EXPECT_EQ(parabola.order, 3);
  EXPECT_TRUE(arma::approx_equal(parabola.breaks, Vector_d{0, 3}, "absdiff", 0));
  vornaTest::expectColumn(PPVal(parabola, Vector_d{0, 1, 3}), {1, 0, 4}, 1e-15, "parabola");
}

// The not-a-knot spline is exact for cubics, to 1e-12 relative, inside and outside the sites.
TEST(Spline, ReproducesCubicPolynomials) {
  // The explicit Vector_d forces evaluation inside the lambda. Returning the bare Armadillo
  // expression would hand back an object that refers to temporaries already destroyed. The %
  // operator multiplies element by element.
  auto cubic = [](const Vector_d& x) {
    return Vector_d(0.5 * arma::pow(x, 3) - 2 * x % x + x - 3);
  };
  // The sites reach from -2 to 8, past both data ranges, so extrapolation by the end pieces is
  // covered as well.
  const Vector_d xi = arma::linspace(-2, 8, 57);
  for (const Vector_d& x : {Vector_d{0, 1, 2, 4}, Vector_d{-1, 0.5, 1, 2.5, 3, 5.5, 7}}) {
    const Vector_d got = Spline(x, cubic(x), xi), want = cubic(xi);
    for (arma::uword i = 0; i < xi.n_elem; ++i)
      EXPECT_TRUE(vornaTest::nearRel(got(i), want(i), 1e-12)) << x.n_elem << " sites, " << xi(i);
  }
}

// Against scipy's CubicSpline (not-a-knot) and PchipInterpolator: values to 1e-12 relative
// (1e-13 absolute near zero), coefficients to 1e-11 relative.
TEST(Interpolation, MatchesScipyInterpolants) {
  for (const auto& c : kInterpolationCases) {
    const Vector_d x(c.x), y(c.y), xi(c.xi);
    // The forms with xi return values at those sites. The two-argument forms further down return
    // the piecewise polynomial, whose coefficients are compared separately.
    const Vector_d spline = Spline(x, y, xi), hermite = pchip(x, y, xi);
    for (size_t i = 0; i < c.xi.size(); ++i) {
      EXPECT_NEAR(spline(i), c.spline[i], 1e-13 + 1e-12 * std::fabs(c.spline[i]))
          << c.what << ", spline at " << c.xi[i];
      EXPECT_NEAR(hermite(i), c.pchip[i], 1e-13 + 1e-12 * std::fabs(c.pchip[i]))
          << c.what << ", pchip at " << c.xi[i];
    }
    const std::vector<double> splineCoefs = rowMajor(Spline(x, y).coefs);
    const std::vector<double> pchipCoefs = rowMajor(pchip(x, y).coefs);
    ASSERT_EQ(splineCoefs.size(), c.splineCoefs.size()) << c.what;
    ASSERT_EQ(pchipCoefs.size(), c.pchipCoefs.size()) << c.what;
    // One index runs over both lists and its limit comes from the spline list, so a fixture needs
    // spline and pchip coefficient lists of the same length.
    for (size_t i = 0; i < splineCoefs.size(); ++i) {
      EXPECT_NEAR(splineCoefs[i], c.splineCoefs[i], 1e-12 + 1e-11 * std::fabs(c.splineCoefs[i]))
          << c.what << ", spline coefficient " << i;
      EXPECT_NEAR(pchipCoefs[i], c.pchipCoefs[i], 1e-12 + 1e-11 * std::fabs(c.pchipCoefs[i]))
          << c.what << ", pchip coefficient " << i;
    }
  }
}

TEST(Interpolation, DataCheckSortsAndDropsNaNPoints) {
  const Vector_d x = {3, 0, 2, 1, 5}, y = {9, 0, 4, 1, 25};
  const Vector_d xs = {0, 1, 2, 3, 5}, ys = {0, 1, 4, 9, 25};
  Vector_d yOut;
  int dim = 0;
  // chckxy returns the sorted sites and moves each value along with its site. Every value here is
  // the square of its site, so a lost pairing would show at once.
  const Vector_d xOut = chckxy(&yOut, &dim, x, y);
  EXPECT_TRUE(arma::approx_equal(xOut, xs, "absdiff", 0));
  EXPECT_TRUE(arma::approx_equal(yOut, ys, "absdiff", 0));
  EXPECT_EQ(dim, 1);

  const Vector_d xi = arma::linspace(-1, 6, 29);
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and a braced list in a range-for needs one common element type.
  for (auto interpolate :
       {+[](const Vector_d&a, const Vector_d&b, const Vector_d&c) { return Spline(a, b, c); },
        +[](const Vector_d&a, const Vector_d&b, const Vector_d&c) { return pchip(a, b, c); }}) {
    // The tolerance is 0 because sorting and dropping points leaves exactly the same data, so both
    // calls must do identical arithmetic.
    EXPECT_TRUE(arma::approx_equal(interpolate(x, y, xi), interpolate(xs, ys, xi), "absdiff", 0));
    // A NaN site or a NaN value takes its point out.
    EXPECT_TRUE(
        arma::approx_equal(interpolate({3, 0, kNaN, 2, 1, 4, 5}, {9, 0, 7, 4, 1, kNaN, 25}, xi),
                           interpolate(xs, ys, xi), "absdiff", 0));
  }
}

TEST(Interpolation, RefusesTooFewOrRepeatedSites) {
  // NaN points are dropped before the points are counted: values NaN, 3, NaN at three sites leave
  // one usable point. Repeats are found even when they are not adjacent in the input, as with the
  // two zeros in 2, 0, 1, 0.
  struct {
    const char* what;
    Vector_d x, y;
    const char* message;
  } const cases[] = {
      {"one point", {1}, {2}, kTwoPoints},
      {"no points", {}, {}, kTwoPoints},
      {"NaN site leaves one point", {1, kNaN}, {2, 3}, kTwoPoints},
      {"NaN value leaves one point", {1, 2, 3}, {kNaN, 3, kNaN}, kTwoPoints},
      {"repeated site",
       {0, 1, 1, 2},
       {0, 1, 2, 3},
       "error in spline-function: the data sites should be distinct."},
      {"repeated site after sorting",
       {2, 0, 1, 0},
       {0, 1, 2, 3},
       "error in spline-function: the data sites should be distinct."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vornaTest::fatalText([&] { Spline(c.x, c.y); }), c.message) << c.what;
    EXPECT_EQ(vornaTest::fatalText([&] { pchip(c.x, c.y); }), c.message) << c.what;
  }
  // Values must pair with sites one to one.
  vornaTest::expectIndexOutOfBounds([] { Spline(Vector_d{0, 1, 2, 3}, Vector_d{0, 1, 2, 3, 4}); });
  vornaTest::expectIndexOutOfBounds([] { pchip(Vector_d{0, 1, 2, 3}, Vector_d{0, 1, 2}); });
  // The shape-preserving slopes need three points.
  EXPECT_EQ(vornaTest::thrownMessage([] {
              // Two distinct points pass the data check, and Spline would return a line for them.
              // pchip fails later, in an Armadillo bounds exception instead of a message of its
              // own.
              pchip(Vector_d{0, 1}, Vector_d{0, 1});
            }),
            "Col::subvec(): indices out of bounds or incorrectly used");
}

TEST(Pchip, KeepsMonotoneDataMonotoneAndFlattensTurns) {
  const Vector_d x = {0, 1, 1.5, 4, 5, 9}, rising = {0, 0.1, 3, 3.2, 8, 8.05};
  // 901 samples over [0, 9] are 0.01 apart, fine enough to reveal an overshoot between the
  // unevenly spaced data points.
  const Vector_d xi = arma::linspace(0, 9, 901);
  const Vector_d v = pchip(x, rising, xi);
  // Rounding allowance 1e-12.
  EXPECT_TRUE(arma::all(arma::diff(v) >= -1e-12));
  EXPECT_LE(v.max(), 8.05 + 1e-12);
  EXPECT_GE(v.min(), -1e-12);

  // The slope (coefficient column 2) is 0 at a local maximum and minimum and where data are flat.
  const Vector_d turning = {0, 2, 1, 1, 3, 0};
  // The divided differences are 2, -2, 0, 2 and -0.75. At points 1 and 4 the neighbouring
  // differences have opposite signs, and points 2 and 3 touch the zero difference, so all four
  // slopes must be exactly 0.
  const Matrix_d coefs = pchip(x, turning).coefs;
  for (const arma::uword j : {1u, 2u, 3u, 4u})
    EXPECT_EQ(coefs(j, 2), 0.0) << "point " << j;
  // pchipslopes takes one divided difference per interval and returns one slope per site, so 5
  // differences give 6 slopes.
  const Vector_d slopes = pchipslopes(x, turning, arma::diff(turning) / arma::diff(x));
  EXPECT_EQ(slopes.n_elem, x.n_elem);
  EXPECT_EQ(slopes(1), 0.0);
}

TEST(PwCH, BuildsHermiteCubicsFromValuesAndSlopes) {
  // p(x) = x^3 on [0, 1, 3]: values 0, 1, 27 and slopes 0, 3, 27 give back x^3 exactly.
  const Vector_d x = {0, 1, 3}, y = {0, 1, 27}, s = {0, 3, 27}, dx = {1, 2};
  // The divided differences of the values: (1 - 0) / 1 = 1 and (27 - 1) / 2 = 13. They must agree
  // with y and dx, which PwCH receives separately.
  const Vector_d delta = {1, 13};
  const vornaPiecewisePolynomial pp = PwCH(x, y, s, dx, delta);
  EXPECT_EQ(pp.pieces, 2);
  EXPECT_EQ(pp.order, 4);
  const Vector_d xi = {-1, 0.5, 1, 2, 3.5};
  vornaTest::expectColumn(PPVal(pp, xi), {-1, 0.125, 1, 8, 42.875}, 1e-14, "x^3");
  // Three sites leave two intervals, so a third difference does not fit and Armadillo's size check
  // throws.
  EXPECT_THROW(PwCH(x, y, s, dx, Vector_d{1, 13, 5}), std::logic_error);
}

} // namespace
