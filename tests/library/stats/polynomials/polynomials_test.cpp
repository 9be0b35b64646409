// Polynomial evaluation, fitting, roots and polynomials from roots.
#include "stats/polynomials/polynomials.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

using namespace vornaMatrix;
using vornaMath::EvalPolynom;
using vornaMath::PolynomialRoots;
using vornaMath::RootsToPolynomial;
using cd = std::complex<double>;

namespace {

struct PolyfitCase {
  const char* what;
  std::vector<double> x, y;
  int n;
  std::vector<double> p;
};
struct RootsCase {
  const char* what;
  std::vector<double> c;
  std::vector<cd> roots;
};
struct ExpansionCase {
  const char* what;
  std::vector<cd> roots, c;
};
struct CharacteristicCase {
  const char* what;
  int n;
  std::vector<double> a; // column-major
  std::vector<cd> c;
};

#include "polynomials_fixtures.inc"

using vornaTest::kNaN;

// The text f throws as const char*, or "(nothing thrown)".

// Within tol * max(1, largest |coefficient|) of the expected coefficients.
void expectComplexColumn(const Vector_c& got, const std::vector<cd>& want, double tol,
                         const std::string& what) {
  double scale = 1.0;
  for (const cd& w : want)
    scale = std::max(scale, std::abs(w));
  EXPECT_TRUE(vornaTest::allClose(got, want, vornaTest::absTol(tol * scale))) << what;
}

TEST(Polyval, EvaluatesHighestPowerFirstAtEveryPoint) {
  struct {
    const char* what;
    Vector_d c, x, want;
  } const cases[] = {
      {"x^2 - 3x + 2", {1, -3, 2}, {0, 1, 2, 3}, {2, 0, 0, 2}},
      {"constant", {5}, {-1, 0, 1e300}, {5, 5, 5}},
      {"linear", {2, -1}, {0.5, -4}, {0, -9}},
      {"no coefficients", {}, {1, 2, 3}, {0, 0, 0}},
      {"no points", {1, 2}, {}, {}},
      {"leading zeros", {0, 0, 1, 1}, {2, -1}, {3, 0}},
      // Horner's order: ((c0 x + c1) x + c2); the powers form would lose the 1 here.
      {"rounding order", {1, -1e16, 1}, {1e16}, {1}},
      {"NaN point", {1, 0}, {vornaTest::kNaN}, {vornaTest::kNaN}},
  };
  for (const auto& c : cases) {
    const Vector_d got = polyval_d(c.c, c.x);
    ASSERT_EQ(got.n_elem, c.want.n_elem) << c.what;
    for (arma::uword i = 0; i < got.n_elem; ++i) {
      if (std::isnan(c.want(i)))
        EXPECT_TRUE(std::isnan(got(i))) << c.what;
      else
        EXPECT_EQ(got(i), c.want(i)) << c.what << ", point " << i;
    }
  }
}

// The region polynomial of the complex exponential integral, against numpy.polyval (the same
// Horner steps), to 1e-15 relative.
TEST(Polyval, NinthOrderCoefficientsMatchNumpy) {
  const Vector_d c = {-3.602693626336023e-09, -4.81953845214096e-07,  -2.569498322115933e-05,
                      -6.97379085953419e-04,  -1.019573529845792e-02, -7.811863559248197e-02,
                      -0.3012432892762715,    -0.7773807325735529,    8.267661952366478};
  const Vector_d x = {-40, -20, 0, 1, 10};
  const double want[] = {-26.44387963693193, 8.755511816501809, 8.267661952366478, 7.1,
                         -310.31916250933307};
  const Vector_d got = polyval_d(c, x);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    EXPECT_NEAR(got(i), want[i], 1e-15 * std::fabs(want[i])) << x(i);
}

TEST(EvalPolynom, PowersFormEvaluatesEveryPointInOrder) {
  struct {
    const char* what;
    std::vector<double> c, x, want;
  } const cases[] = {
      {"constant", {5}, {-2, 0, 7}, {5, 5, 5}},
      {"2x^2 + 1", {2, 0, 1}, {-1, 3}, {3, 19}},
      {"cubic with negative points", {1, -2, 0, 4}, {-2, 0.5}, {-12, 3.625}},
      {"no coefficients", {}, {1, 2}, {0, 0}},
      {"no points", {1, 2, 3}, {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> got = EvalPolynom(c.c, c.x);
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_DOUBLE_EQ(got[i], c.want[i]) << c.what << ", point " << i;
  }
}

TEST(EvalPolynom, ComplexFormIsHornerAtComplexPoints) {
  struct {
    const char* what;
    Vector_d c;
    Vector_c z, want;
  } const cases[] = {
      {"x^2 + 1 vanishes at i", {1, 0, 1}, {cd(0, 1), cd(0, -1)}, {cd(0, 0), cd(0, 0)}},
      {"x^2 + 1 at 1 + i", {1, 0, 1}, {cd(1, 1)}, {cd(1, 2)}},
      {"unit circle point", {2, -1, 0.5}, {cd(0, 1)}, {cd(-1.5, -1)}},
      {"no coefficients", {}, {cd(1, 1), cd(2, 0)}, {cd(0, 0), cd(0, 0)}},
      {"no points", {1, 2}, {}, {}},
  };
  for (const auto& c : cases) {
    const Vector_c got = EvalPolynom(c.c, c.z);
    ASSERT_EQ(got.n_elem, c.want.n_elem) << c.what;
    for (arma::uword i = 0; i < got.n_elem; ++i)
      EXPECT_EQ(got(i), c.want(i)) << c.what << ", point " << i;
  }
}

// numpy.polyfit scales its columns; the unscaled QR here agrees on the coefficients to 1e-9
// relative or 20 x cond(V) x eps, whichever is larger (the uncentred abscissae give a Vandermonde
// matrix V of condition 1.4e7, so the last digits of the coefficients follow the rounding of the
// machine's kernels), and on the fitted values to 1e-12 of the data's scale.
TEST(Polyfit, MatchesNumpyLeastSquares) {
  for (const auto& c : kPolyfitCases) {
    const Vector_d x(c.x), y(c.y);
    const Vector_d p = polyfit_d(x, y, c.n);
    Matrix_d vandermonde(x.n_elem, static_cast<arma::uword>(c.n) + 1);
    for (int k = 0; k <= c.n; ++k)
      vandermonde.col(static_cast<arma::uword>(k)) = arma::pow(x, c.n - k);
    const double tolerance =
        std::max(1e-9, 20.0 * arma::cond(vandermonde) * std::numeric_limits<double>::epsilon());
    vornaTest::expectColumn(p, c.p, tolerance, c.what);
    const Vector_d fitted = polyval_d(p, x), wanted = polyval_d(Vector_d(c.p), x);
    EXPECT_LE(arma::abs(fitted - wanted).max(), 1e-12 * arma::abs(y).max()) << c.what;
  }
}

TEST(Polyfit, ReadsOnlyAsManyValuesAsThereAreSites) {
  const Vector_d p = polyfit_d({0, 1, 2}, {1, 3, 7, 1e6, -1e6}, 2);
  vornaTest::expectColumn(p, {1, 1, 1}, 1e-13, "extra values ignored");
}

TEST(Polyfit, RefusesFitsWithoutEnoughDistinctPoints) {
  // Too few points for the degree: the triangular factor has no rows to copy.
  vornaTest::expectIndexOutOfBounds([] { polyfit_d({0, 1}, {1, 2}, 2); });
  EXPECT_EQ(vornaTest::thrownMessage([] {
              polyfit_d({0, 1}, {1, 2}, -1);
            }),
            "Mat::col(): index out of bounds");

  struct {
    const char* what;
    Vector_d x, y;
    int n;
    const char* message;
  } const cases[] = {
      {"all sites zero",
       {0, 0, 0, 0},
       {1, 2, 3, 4},
       2,
       "Error in polyfit_d: lapack call dgesv_ failed!"},
      // Two distinct sites for three coefficients; R's last pivot is 7e-16, not zero.
      {"fewer distinct sites than coefficients",
       {0.1, 0.3, 0.1, 0.3, 0.1},
       {1, 2, 3, 4, 5},
       2,
       "Error in polyfit_d: lapack call dgesv_ failed!"},
      {"no sites", {}, {}, 1, "Error in polyfit_d: lapack call dgeqrf failed!"},
      {"fewer values than sites",
       {0, 1, 2},
       {1, 2},
       1,
       "Error in polyfit_d: y holds fewer values than x!"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(vornaTest::fatalText([&] { polyfit_d(c.x, c.y, c.n); }), c.message) << c.what;
    // The failure is logged as well as thrown.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.what;
  }
}

TEST(PolynomialRoots, ZeroRootsComeFirstAndDegenerateLeadsAreDropped) {
  struct {
    const char* what;
    Vector_d c;
    int zeroRoots;
    std::vector<cd> others;
  } const cases[] = {
      {"inner zero coefficient takes part", {1, 0, -1}, 0, {1.0, -1.0}},
      {"leading and trailing zeros", {0, 0, 1, -3, 2, 0, 0}, 2, {2.0, 1.0}},
      {"constant", {5}, 0, {}},
      {"constant times x^2", {5, 0, 0}, 2, {}},
      {"all zeros", {0, 0, 0}, 0, {}},
      {"empty", {}, 0, {}},
      {"tiny lead overflows its ratios", {1e-320, 1, -2}, 0, {2.0}},
      {"NaN lead drops with the one before it", {1, kNaN, 2, 3}, 0, {-1.5}},
      {"linear", {4, 2}, 0, {-0.5}},
  };
  for (const auto& c : cases) {
    const Vector_c r = PolynomialRoots(c.c);
    ASSERT_EQ(r.n_elem, c.zeroRoots + c.others.size()) << c.what;
    for (int i = 0; i < c.zeroRoots; ++i)
      EXPECT_EQ(r(i), cd(0, 0)) << c.what;
    EXPECT_TRUE(vornaTest::sameRoots(Vector_c(c.others), r.tail(c.others.size()), 1e-14)) << c.what;
  }
}

// Against numpy.roots (the same companion matrix), as sets: to 1e-12 relative.
TEST(PolynomialRoots, MatchesNumpyRoots) {
  for (const auto& c : kRootsCases)
    EXPECT_TRUE(vornaTest::sameRoots(Vector_c(c.roots), PolynomialRoots(Vector_d(c.c)), 1e-12))
        << c.what;
}

TEST(RootsToPolynomial, ExpandsVectorsAndSquareMatrices) {
  const cd i(0, 1);
  struct {
    const char* what;
    Matrix_c a;
    std::vector<cd> want;
  } const cases[] = {
      {"column of real roots", Matrix_c(Vector_c{1.0, 2.0}), {1.0, -3.0, 2.0}},
      {"row of roots", Matrix_c(Vector_c{1.0, 2.0, 3.0}.st()), {1.0, -6.0, 11.0, -6.0}},
      {"conjugate pair", Matrix_c(Vector_c{i, -i}), {1.0, 0.0, 1.0}},
      {"lone imaginary root keeps its imaginary part", Matrix_c(Vector_c{i}), {1.0, -i}},
      {"no roots", Matrix_c(0, 1), {1.0}},
      {"diagonal matrix", Matrix_c(arma::diagmat(Vector_c{2.0, 3.0})), {1.0, -5.0, 6.0}},
  };
  for (const auto& c : cases)
    expectComplexColumn(RootsToPolynomial(c.a), c.want, 1e-14, c.what);

  expectComplexColumn(RootsToPolynomial(Vector_c{1.0, 2.0}), {1.0, -3.0, 2.0}, 0, "column form");
  expectComplexColumn(RootsToPolynomial(cd(2, -3)), {1.0, cd(-2, 3)}, 0, "scalar form");
}

// Imaginary parts are cleared only when the positive and the conjugated negative roots agree
// in their order by real part; rounding residue stays otherwise.
TEST(RootsToPolynomial, ClearsImaginaryPartsOnlyForMatchingConjugatePairs) {
  const Vector_c paired = {cd(1.1, 0.3), cd(1.1, -0.3), cd(1.1, 0.7), cd(1.1, -0.7)};
  const Vector_c crossed = {cd(1.1, 0.3), cd(1.1, 0.7), cd(1.1, -0.7), cd(1.1, -0.3)};
  const Vector_c a = RootsToPolynomial(paired), b = RootsToPolynomial(crossed);
  EXPECT_TRUE(arma::all(arma::imag(a) == 0.0));
  EXPECT_TRUE(arma::any(arma::imag(b) != 0.0));
  EXPECT_LE(arma::abs(arma::real(a) - arma::real(b)).max(), 1e-14 * 20);
}

TEST(RootsToPolynomial, RefusesOtherShapes) {
  EXPECT_EQ(vornaTest::fatalText([] { RootsToPolynomial(Matrix_c(2, 3, arma::fill::ones)); }),
            "poly:InputSize: Argument must be a vector or a square matrix.");
  EXPECT_EQ(vornaTest::fatalText([] { RootsToPolynomial(Matrix_c(0, 0)); }),
            "lapack::geev failed in RootsToPolynomial!");
}

// Against numpy.poly: roots to 1e-13 relative to the largest coefficient, characteristic
// polynomials (through the eigenvalues) to 1e-12.
TEST(RootsToPolynomial, MatchesNumpyPoly) {
  for (const auto& c : kExpansionCases)
    expectComplexColumn(RootsToPolynomial(Vector_c(c.roots)), c.c, 1e-13, c.what);
  for (const auto& c : kCharacteristicCases) {
    const Matrix_d a(c.a.data(), static_cast<arma::uword>(c.n), static_cast<arma::uword>(c.n));
    expectComplexColumn(RootsToPolynomial(Matrix_c(a, Matrix_d(arma::size(a), arma::fill::zeros))),
                        c.c, 1e-12, c.what);
  }
}

TEST(PolynomialRoots, ExpandingTheRootsGivesTheMonicPolynomialBack) {
  const Vector_d c = {2, -3, 0.5, 4, -1};
  const Vector_c back = RootsToPolynomial(PolynomialRoots(c));
  ASSERT_EQ(back.n_elem, c.n_elem);
  for (arma::uword k = 0; k < c.n_elem; ++k)
    EXPECT_NEAR(back(k).real(), c(k) / c(0), 1e-13) << k;
  EXPECT_TRUE(arma::all(arma::imag(back) == 0.0));
}

} // namespace
