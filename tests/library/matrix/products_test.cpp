// Matrix products and powers against naive products.
#include "matrix/products.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

using namespace vornaMatrix;

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;
using cx = std::complex<double>;

using vornaTest::identical;

// The expected tables contain NaN, which ordinary equality would never accept, so the comparison
// goes through the shared helper.
template <class M> void expectSame(const M& got, const M& want, const std::string& what) {
  EXPECT_TRUE(vornaTest::allIdentical(got, want)) << what;
}

// Needs a.n_cols equal to b.n_rows, because k runs over the former and indexes the latter.
Matrix_d naiveProduct(const Matrix_d& a, const Matrix_d& b) {
  // The zero fill is required: the loop adds to each entry, and with no inner elements the zeros
  // are the result.
  Matrix_d r(a.n_rows, b.n_cols, arma::fill::zeros);
  for (arma::uword i = 0; i < a.n_rows; ++i)
    for (arma::uword j = 0; j < b.n_cols; ++j)
      for (arma::uword k = 0; k < a.n_cols; ++k)
        r(i, j) += a(i, k) * b(k, j);
  return r;
}

Matrix_d ramp(arma::uword rows, arma::uword cols, double start, double step) {
  Matrix_d m(rows, cols);
  // The single index runs down the columns, so ramp(2, 2, 1, 1) has 1, 2 in its first column and
  // 3, 4 in its second.
  for (arma::uword i = 0; i < m.n_elem; ++i)
    m(i) = start + step * static_cast<double>(i);
  return m;
}

TEST(MatrixProducts, ProductsMatchTheDefinitionForSmallAndBlasSizedOperands) {
  Matrix_d a = {{1, 2, 3}, {4, 5, 6}};
  Matrix_d b = Matrix_d{{1, 0, -1}}.t();
  // Both entries are small integer sums, 1 - 3 and 4 - 6, so the comparison can be exact.
  expectSame(mtimes_d(a, b), Matrix_d(Vector_d{-2, -2}), "2x3 * 3x1");
  expectSame(mtimescpy_d(a, b), Matrix_d(Vector_d{-2, -2}), "copy form");

  Matrix_d c = {{1, 4}, {2, 5}, {3, 6}};
  Matrix_d ones(3, 1, arma::fill::ones);
  // Multiplying the transpose by ones adds up the columns of c: 1 + 2 + 3 = 6 and 4 + 5 + 6 = 15.
  expectSame(mtimestransa_d(c, ones), Matrix_d(Vector_d{6, 15}), "3x2' * 3x1");

  // Large enough to leave armadillo's tiny-matrix path for the BLAS call.
  Matrix_d p = ramp(7, 5, -3.0, 0.37);
  Matrix_d q = ramp(5, 6, 2.0, -0.11);
  Matrix_d pq = mtimes_d(p, q);
  Matrix_d want = naiveProduct(p, q);
  ASSERT_EQ(pq.n_rows, 7u);
  ASSERT_EQ(pq.n_cols, 6u);
  EXPECT_LT(arma::abs(pq - want).max(), 1e-12); // sums of five products of size < 10

  Matrix_d s = ramp(5, 7, 1.0, 0.5);
  Matrix_d sq = mtimestransa_d(s, q);
  // The reference transposes explicitly: 7x5 times 5x6, which must agree with the product formed
  // straight from s.
  Matrix_d st = s.t();
  EXPECT_LT(arma::abs(sq - naiveProduct(st, q)).max(), 1e-12);
}

TEST(MatrixProducts, EmptyFactorsGiveResultsOfTheStatedShape) {
  // The rows cover an inner dimension of 0, no result rows, no result columns and nothing at all.
  // In the first, 3x0 times 0x4 gives a 3x4 matrix of zeros, because every entry is an empty sum.
  struct {
    arma::uword ar, ac, br, bc;
  } const cases[] = {{3, 0, 0, 4}, {0, 3, 3, 2}, {3, 2, 2, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    Matrix_d a(c.ar, c.ac, arma::fill::ones);
    Matrix_d b(c.br, c.bc, arma::fill::ones);
    expectSame(mtimes_d(a, b), Matrix_d(c.ar, c.bc, arma::fill::zeros),
               std::to_string(c.ar) + "x" + std::to_string(c.ac) + " * " + std::to_string(c.br) +
                   "x" + std::to_string(c.bc));
  }
  Matrix_d a(0, 3);
  Matrix_d b(0, 2);
  // Transposed, the first factor is 3x0, so the result is 3x2 and zero throughout.
  expectSame(mtimestransa_d(a, b), Matrix_d(3, 2, arma::fill::zeros), "0x3' * 0x2");
}

// A mismatch used to come back as a zero matrix (fewer rows) or a product over the leading rows
// of the second factor (more rows); both are caller errors and now throw.
TEST(MatrixProducts, MismatchedInnerDimensionsThrowWithBothSizes) {
  Matrix_d a23(2, 3, arma::fill::ones);
  Matrix_d b21(2, 1, arma::fill::ones);
  Matrix_d b41(4, 1, arma::fill::ones);
  Matrix_d a32(3, 2, arma::fill::ones);
  // Each call is wrapped so that it runs inside the try block of the loop. For mtimestransa_d the
  // message gives the first factor as it enters the product: the 3x2 operand is reported as 2x3.
  struct {
    const char* what;
    std::function<Matrix_d()> call;
    const char* message;
  } const cases[] = {
      {"mtimes_d, second factor short", [&] { return mtimes_d(a23, b21); },
       "matrix multiplication: incompatible matrix dimensions: 2x3 and 2x1"},
      {"mtimes_d, second factor long", [&] { return mtimes_d(a23, b41); },
       "matrix multiplication: incompatible matrix dimensions: 2x3 and 4x1"},
      {"mtimescpy_d", [&] { return mtimescpy_d(a23, b21); },
       "matrix multiplication: incompatible matrix dimensions: 2x3 and 2x1"},
      {"mtimestransa_d", [&] { return mtimestransa_d(a32, b21); },
       "matrix multiplication: incompatible matrix dimensions: 2x3 and 2x1"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << c.what << " did not throw";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
  // The failed calls must not have changed their operands; six ones still add up to 6.
  EXPECT_EQ(arma::accu(a23), 6.0);
  EXPECT_EQ(b21.n_rows, 2u);
}

TEST(MatrixPowers, SpecialExponentsAreExactProductsOthersUseThePowerFunction) {
  // The values cover a negative number, zero, a square, negative infinity, NaN and a fraction, so
  // each exponent meets its edge cases.
  const Vector_d v = {-2, 0, 4, -kInf, kNaN, 0.5};
  // For 0.5 the entry for -inf is +inf, as the power function gives, whereas a square root would
  // give NaN. For -1, zero gives +inf and -inf gives -0.0.
  struct {
    double p;
    Vector_d want;
  } const cases[] = {
      {1.0, v},
      {2.0, {4, 0, 16, kInf, kNaN, 0.25}},
      {3.0, {-8, 0, 64, -kInf, kNaN, 0.125}},
      {0.5, {kNaN, 0, 2, kInf, kNaN, std::pow(0.5, 0.5)}},
      {-1.0, {-0.5, kInf, 0.25, -0.0, kNaN, 2}},
      {kNaN, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
  };
  // The column and the matrix hold the same elements in the same storage order, so a single
  // expected list serves both forms.
  for (const auto& c : cases) {
    const std::string what = "p = " + std::to_string(c.p);
    expectSame(pow_d(v, c.p), c.want, "column, " + what);
    // The matrix form: same values, the 2x3 shape kept.
    const Matrix_d m = arma::reshape(Matrix_d(v), 2, 3);
    expectSame(pow_d(m, c.p), Matrix_d(arma::reshape(Matrix_d(c.want), 2, 3)), "matrix, " + what);
  }
  EXPECT_TRUE(identical(pow_d(Vector_d{9.0}, 0.5)(0), 3.0));
}

TEST(MatrixPowers, ScalarBaseRaisedToEveryExponent) {
  // The exponents now vary while the base is fixed; -1 gives 0.5.
  expectSame(pow_d(2.0, Vector_d{0, 1, 10, -1}), Vector_d{1, 2, 1024, 0.5}, "2^column");
  // A negative base works with the whole exponents 1, 2 and 3, but the real power with exponent
  // 1/3 is NaN, not -2.
  expectSame(pow_d(-8.0, Matrix_d{{1, 3}, {2, 1.0 / 3}}), Matrix_d{{-8, -512}, {64, kNaN}},
             "(-8)^matrix");
  expectSame(pow_d(2.0, Vector_d()), Vector_d(), "empty exponents");
}

TEST(MatrixPowers, FloatPowersStayInSinglePrecision) {
  const Vector_f v = {2.0f, -3.0f, 10.0f};
  const Vector_f half = pow_f(v, 0.5f);
  // With two float arguments std::pow also returns float, so the reference is computed in the same
  // precision and can be compared exactly.
  EXPECT_EQ(half(0), std::pow(2.0f, 0.5f));
  EXPECT_TRUE(std::isnan(half(1)));
  EXPECT_EQ(pow_f(v, 3.0f)(1), -27.0f);
  const Matrix_f m = {{1.5f, 2.5f}};
  const Matrix_f sq = pow_f(m, 2.0f);
  // 2.5 squared is 6.25, which a float holds exactly.
  EXPECT_EQ(sq(0, 1), 6.25f);
  EXPECT_EQ(pow_f(m, 1.7f)(0, 0), std::pow(1.5f, 1.7f));
}

// The tolerance also selects the kind of comparison, so a row with a NaN or infinite part has to
// use 0.
struct ComplexPowerCase {
  const char* what;
  cx z;
  double p;
  cx want;
  double tol; // absolute per part; 0 asks for the exact value (NaN matching NaN)
};

TEST(MatrixPowers, ComplexScalarPowerUsesThePrincipalLogarithm) {
  // The results come from exp(p * log z). For -8 the logarithm has angle pi, a third of which
  // gives 2 * (cos 60 + i sin 60) = 1 + 1.732i and not the real root -2. For (-1)^2 the rounded
  // value of 2 pi leaves a tiny imaginary part.
  const ComplexPowerCase cases[] = {
      {"positive real base: real branch", {4, 0}, 0.5, {2, 0}, 0},
      {"cube root of -8", {-8, 0}, 1.0 / 3, {1, 1.7320508075688772}, 1e-15},
      {"(1 + i)^2", {1, 1}, 2, {0, 2}, 1e-15},
      {"i^0.5", {0, 1}, 0.5, {0.7071067811865476, 0.7071067811865476}, 2e-16},
      {"0^2", {0, 0}, 2, {0, 0}, 0},
      {"0^0: log 0 times 0", {0, 0}, 0, {kNaN, kNaN}, 0},
      {"0^-1", {0, 0}, -1, {kInf, kNaN}, 0},
      {"(-1)^2 through exp/log", {-1, 0}, 2, {1, -2.4492935982947064e-16}, 1e-30},
  };
  for (const auto& c : cases) {
    const cx got = pow_c(c.z, c.p);
    // Distances to NaN or infinity are meaningless, so those rows compare each part for identity.
    if (c.tol == 0) {
      EXPECT_TRUE(identical(got.real(), c.want.real())) << c.what << ": " << got;
      EXPECT_TRUE(identical(got.imag(), c.want.imag())) << c.what << ": " << got;
    } else {
      EXPECT_NEAR(got.real(), c.want.real(), c.tol) << c.what;
      EXPECT_NEAR(got.imag(), c.want.imag(), c.tol) << c.what;
    }
  }
}

TEST(MatrixPowers, ComplexContainerPowersMultiplyForTwoAndThree) {
  // The first element can be followed by hand: (1 + i)^2 = 2i, and 2i * (1 + i) = -2 + 2i.
  const Vector_c v = {cx(1, 1), cx(-1, 0), cx(0.5, -2)};
  const Vector_c sq = pow_c(v, 2);
  const Vector_c cube = pow_c(v, 3);
  EXPECT_EQ(sq(0), cx(0, 2));
  EXPECT_EQ(cube(0), cx(-2, 2));
  // (-1 + 0i)^2 is exactly 1 - 0i here, where the scalar form leaves ~1e-16 in the imaginary
  // part.
  EXPECT_EQ(sq(1).real(), 1.0);
  // The imaginary part is (-1 * 0) + (0 * -1), a sum of two negative zeros. Ordinary equality
  // treats -0.0 and 0.0 as the same, so the sign needs the stricter check.
  EXPECT_TRUE(identical(sq(1).imag(), -0.0));
  EXPECT_EQ(sq(2), v(2) * v(2));
  EXPECT_EQ(pow_c(v, 1)(2), v(2));
  // Any other exponent goes element by element through the same result as the scalar form, hence
  // the exact comparison.
  const Vector_c other = pow_c(v, 0.25);
  for (arma::uword i = 0; i < v.n_elem; ++i)
    EXPECT_EQ(other(i), pow_c(v(i), 0.25)) << i;

  const Matrix_c m = {{cx(1, 1), cx(2, 0)}, {cx(0, -1), cx(-3, 1)}};
  const Matrix_c m3 = pow_c(m, 3);
  ASSERT_EQ(m3.n_rows, 2u);
  ASSERT_EQ(m3.n_cols, 2u);
  // The grouping matters: the square is formed first and then multiplied by the element, and
  // another order could round differently.
  for (arma::uword i = 0; i < m.n_elem; ++i)
    EXPECT_EQ(m3(i), (m(i) * m(i)) * m(i)) << i;
}

TEST(MatrixPowers, EmptyOperandsGiveEmptyResultsForEveryExponent) {
  // The exponents 1, 2, 3 and 0.5 are checked separately because an empty operand has to keep its
  // shape in each: 0x3 stays 0x3 and 4x0 stays 4x0.
  for (double p : {1.0, 2.0, 3.0, 0.5}) {
    EXPECT_EQ(pow_d(Vector_d(), p).n_elem, 0u);
    const Matrix_d m = pow_d(Matrix_d(0, 3), p);
    EXPECT_EQ(m.n_rows, 0u);
    EXPECT_EQ(m.n_cols, 3u);
    EXPECT_EQ(pow_f(Matrix_f(4, 0), static_cast<float>(p)).n_cols, 0u);
    EXPECT_EQ(pow_f(Matrix_f(4, 0), static_cast<float>(p)).n_rows, 4u);
    EXPECT_EQ(pow_c(Vector_c(), p).n_elem, 0u);
    EXPECT_EQ(pow_c(Matrix_c(0, 2), p).n_cols, 2u);
  }
}

} // namespace
