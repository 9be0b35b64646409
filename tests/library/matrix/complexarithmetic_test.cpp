// Complex products and quotients with special values against reference values.
#include "matrix/complexarithmetic.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using namespace vornaMatrix;

namespace {

using cplx = std::complex<double>;
using vornaTest::kInf;
using vornaTest::kNaN;

// One reference row holds the operands together with both expected results, so a single loop over
// kComplexCases can check multiplication and division.
struct ComplexCase {
  cplx a, b, product, quotient;
};
#include "complexarithmetic_fixtures.inc"

// A part matches when both are NaN, both are the same infinity, or they agree to a relative
// tolerance of 4e-16 of the larger part of the expected value (a few rounding steps).
void expectComplex(const cplx& actual, const cplx& expected, double relTol = 4e-16) {
  // Both parts share one absolute tolerance scaled by the larger part. An expected 3 + 4i allows 4
  // * 4e-16 = 1.6e-15 on either part, so rounding noise in a small part is judged on the scale of
  // the large one. An expected 0 + 0i leaves a tolerance of 0.
  const vornaTest::Tolerance tol =
      vornaTest::absTol(relTol * std::max(std::fabs(expected.real()), std::fabs(expected.imag())));
  EXPECT_TRUE(vornaTest::close(actual.real(), expected.real(), tol)) << "real part";
  EXPECT_TRUE(vornaTest::close(actual.imag(), expected.imag(), tol)) << "imaginary part";
}

} // namespace

TEST(ComplexArithmetic, ProductsAndQuotientsMatchReferenceValues) {
  // b can take its length from a because declarators in one declaration are initialised from left
  // to right.
  Vector_c a(std::size(kComplexCases)), b(a.n_elem);
  for (std::size_t i = 0; i < std::size(kComplexCases); ++i) {
    a(i) = kComplexCases[i].a;
    b(i) = kComplexCases[i].b;
  }
  const Vector_c p = times_c(a, b);
  const Vector_c q = scalardivide_c(a, b);
  for (std::size_t i = 0; i < std::size(kComplexCases); ++i) {
    SCOPED_TRACE(testing::Message() << kComplexCases[i].a << " and " << kComplexCases[i].b);
    expectComplex(p(i), kComplexCases[i].product);
    expectComplex(q(i), kComplexCases[i].quotient);
    // The scalar forms give the same values in either operand order.
    expectComplex(times_c(Vector_c{a(i)}, b(i))(0), kComplexCases[i].product);
    // Swapping the operands leaves a product unchanged, so the same reference value applies.
    // Division has no such symmetry: a stays the dividend below, and only the role of container
    // moves from dividend to divisor.
    expectComplex(times_c(b(i), Vector_c{a(i)})(0), kComplexCases[i].product);
    expectComplex(scalardivide_c(Vector_c{a(i)}, b(i))(0), kComplexCases[i].quotient);
    expectComplex(scalardivide_c(a(i), Vector_c{b(i)})(0), kComplexCases[i].quotient);
  }
  // Squaring 1e300 gives 1e600, beyond the range of double, so an unscaled denominator would be
  // infinite. Exactly 1 + 0i therefore requires the quotient to be formed without that overflow.
  const cplx q1 = scalardivide_c(Vector_c{cplx(1e300, 1e300)}, cplx(1e300, 1e300))(0);
  EXPECT_EQ(q1, cplx(1, 0));
  EXPECT_EQ(times_c(Vector_c{cplx(1, 2), 3}, Vector_c{cplx(2, -1), cplx(1, 1)})(1), cplx(3, 3));
}

// Infinities survive where the plain formulas give NaN in both parts.
TEST(ComplexArithmetic, InfinitiesAndZeroDivisorsFollowTheRecoveryRules) {
  struct Case {
    const char* name;
    cplx a, b, expected;
  };
  // Recovery applies only when both parts come out NaN. For (inf + inf i) * i, the real part is
  // inf * 0 - inf * 1 and the imaginary part inf * 1 + inf * 0, both NaN, so the infinities are
  // restored. For (inf + 0i) * i only the real part is NaN, and the result stays NaN + inf i.
  const Case products[] = {
      {"(inf + inf i) * i", cplx(kInf, kInf), cplx(0, 1), cplx(-kInf, kInf)},
      {"only one NaN part stands", cplx(kInf, 0), cplx(0, 1), cplx(kNaN, kInf)},
      {"inf * finite", cplx(kInf, kNaN), cplx(2, 0), cplx(kInf, kNaN)},
      {"(inf + NaN i) * (1 + i)", cplx(kInf, kNaN), cplx(1, 1), cplx(kInf, kInf)},
      {"NaN without infinities", cplx(kNaN, kNaN), cplx(1, 0), cplx(kNaN, kNaN)},
      {"overflowing partial product", cplx(1e300, kNaN), cplx(1e300, 0), cplx(kInf, kNaN)},
  };
  for (const Case& c : products) {
    SCOPED_TRACE(c.name);
    expectComplex(times_c(Vector_c{c.a}, Vector_c{c.b})(0), c.expected);
    expectComplex(times_c(c.b, Vector_c{c.a})(0), c.expected);
    expectComplex(times_c(Matrix_c{c.a}, c.b)(0, 0), c.expected);
  }
  // Over a zero divisor each part of the dividend is in effect multiplied by infinity. The -1 of
  // -1 + 0i becomes -inf, while its zero part becomes inf * 0 = NaN. A finite value over an
  // infinite divisor gives zero.
  const Case quotients[] = {
      {"(1 + i) / 0", cplx(1, 1), cplx(0, 0), cplx(kInf, kInf)},
      {"(-1 + 0i) / 0", cplx(-1, 0), cplx(0, 0), cplx(-kInf, kNaN)},
      {"0 / 0", cplx(0, 0), cplx(0, 0), cplx(kNaN, kNaN)},
      {"1 / inf", cplx(1, 0), cplx(kInf, 0), cplx(0, 0)},
      {"(1 + i) / (inf + inf i)", cplx(1, 1), cplx(kInf, kInf), cplx(0, 0)},
      {"(inf + inf i) / (2 + 0i)", cplx(kInf, kInf), cplx(2, 0), cplx(kInf, kInf)},
      {"(inf + 0i) / (1 + i)", cplx(kInf, 0), cplx(1, 1), cplx(kInf, -kInf)},
      {"2 / (1 + i)", cplx(2, 0), cplx(1, 1), cplx(1, -1)},
  };
  for (const Case& c : quotients) {
    SCOPED_TRACE(c.name);
    expectComplex(scalardivide_c(Vector_c{c.a}, Vector_c{c.b})(0), c.expected);
    expectComplex(scalardivide_c(Vector_c{c.a}, c.b)(0), c.expected);
    expectComplex(scalardivide_c(c.a, Matrix_c{c.b})(0, 0), c.expected);
  }
  const cplx zeroQuotient = scalardivide_c(Vector_c{cplx(1, 0)}, cplx(kInf, 0))(0);
  // The sum of absolute values is 0 only if both parts are zero, and a NaN in either would fail.
  // The sign of a zero does not matter here.
  EXPECT_EQ(std::fabs(zeroQuotient.real()) + std::fabs(zeroQuotient.imag()), 0.0);
}

TEST(ComplexArithmetic, FirstContainerSizesTheResult) {
  const Vector_c three{cplx(1, 1), cplx(2, 0), cplx(0, -1)};
  const Vector_c two{cplx(2, 0), cplx(0, 1)};
  // The third element of the first operand has no partner in the second, which must raise an error
  // rather than shorten the result. With the operands swapped, the surplus element is ignored.
  vornaTest::expectIndexOutOfBounds([&] { times_c(three, two); });
  vornaTest::expectIndexOutOfBounds([&] { scalardivide_c(three, two); });
  const Vector_c shorter = times_c(two, three);
  ASSERT_EQ(shorter.n_elem, 2u);
  EXPECT_EQ(shorter(1), cplx(0, 2));

  const Matrix_c a{{cplx(1, 0), cplx(0, 1)}, {cplx(2, 0), cplx(0, 2)}};
  // The 9 + 9i entries lie outside the 2 x 2 corner that a covers and must not reach the result.
  // They also expose pairing by linear index: in column order, element 2 of a is (0, 1) but
  // element 2 of big is (2, 0), a 9 + 9i.
  const Matrix_c big{{cplx(1, 0), cplx(2, 0), cplx(9, 9)},
                     {cplx(3, 0), cplx(4, 0), cplx(9, 9)},
                     {cplx(9, 9), cplx(9, 9), cplx(9, 9)}};
  const Matrix_c p = times_c(a, big);
  ASSERT_EQ(p.n_rows, 2u);
  ASSERT_EQ(p.n_cols, 2u);
  EXPECT_EQ(p(1, 0), cplx(6, 0));
  EXPECT_EQ(p(0, 1), cplx(0, 2));
  EXPECT_EQ(scalardivide_c(a, big)(1, 1), cplx(0, 0.5));
  // Both operands hold six elements, so matching counts are not enough. Each dimension of the
  // first must fit within the second.
  vornaTest::expectIndexOutOfBounds(
      [&] { times_c(Matrix_c(2, 3, arma::fill::ones), Matrix_c(3, 2)); });
  vornaTest::expectIndexOutOfBounds(
      [&] { scalardivide_c(Matrix_c(3, 2, arma::fill::ones), Matrix_c(2, 3)); });
  // With no elements in the first operand nothing is read from the second, so its smaller shape
  // causes no error and the 0 x 3 shape survives.
  EXPECT_EQ(times_c(Matrix_c(0, 3), Matrix_c()).n_cols, 3u);
  EXPECT_EQ(times_c(Vector_c(), Vector_c()).n_elem, 0u);

  const Matrix_c scaled = times_c(cplx(0, 1), a);
  ASSERT_EQ(scaled.n_rows, 2u);
  EXPECT_EQ(scaled(1, 1), cplx(-2, 0));
  EXPECT_EQ(scalardivide_c(a, cplx(2, 0))(1, 0), cplx(1, 0));
}

TEST(ComplexArithmetic, SumsAndDifferencesKeepTheScalarsSide) {
  // The operators must yield a Vector_c itself and not one of Armadillo's delayed expression
  // types.
  static_assert(std::is_same_v<decltype(Vector_c() + cplx()), Vector_c>);
  static_assert(std::is_same_v<decltype(cplx() - Vector_c()), Vector_c>);
  const Vector_c v{cplx(1, 0), cplx(0, 1)};
  const cplx s(1, 1);
  const std::vector<cplx> sum{cplx(2, 1), cplx(1, 2)};
  // The two differences are negatives of each other, so an operator that swapped its operands
  // would fail: (1 + i) - 1 = i, but 1 - (1 + i) = -i.
  const std::vector<cplx> sMinusV{cplx(0, 1), cplx(1, 0)};
  const std::vector<cplx> vMinusS{cplx(0, -1), cplx(-1, 0)};
  // Comparing Armadillo columns with == gives an elementwise result, not one bool. Standard
  // vectors compare length and values at once.
  auto elements = [](const Vector_c& r) { return std::vector<cplx>(r.begin(), r.end()); };
  EXPECT_EQ(elements(plus_c(v, s)), sum);
  EXPECT_EQ(elements(plus_c(s, v)), sum);
  EXPECT_EQ(elements(v + s), sum);
  EXPECT_EQ(elements(s + v), sum);
  EXPECT_EQ(elements(minus_c(s, v)), sMinusV);
  EXPECT_EQ(elements(s - v), sMinusV);
  EXPECT_EQ(elements(minus_c(v, s)), vMinusS);
  EXPECT_EQ(elements(v - s), vMinusS);
  EXPECT_EQ(plus_c(Vector_c(), s).n_elem, 0u);
}

TEST(ComplexArithmetic, SquaredModulusIsUnscaled) {
  EXPECT_EQ(timesconj_c(cplx(3, 4)), 25.0);
  // The modulus 1e200 is representable but its square 1e400 is not, so infinity is the expected
  // result.
  EXPECT_EQ(timesconj_c(cplx(1e200, 0)), kInf);
  EXPECT_TRUE(std::isnan(timesconj_c(cplx(kNaN, 0))));
  EXPECT_EQ(timesconj_c(cplx(0, -kInf)), kInf);
  const Vector_d v = timesconj_c(Vector_c{cplx(3, 4), cplx(-1, 1), cplx(0, 0)});
  EXPECT_EQ(std::vector<double>(v.begin(), v.end()), (std::vector<double>{25, 2, 0}));
  const Matrix_d m = timesconj_c(Matrix_c{{cplx(1, 2), cplx(0, 3)}});
  ASSERT_EQ(m.n_rows, 1u);
  ASSERT_EQ(m.n_cols, 2u);
  EXPECT_EQ(m(0, 1), 9.0);
  EXPECT_EQ(m(0, 0), 5.0);
  EXPECT_EQ(timesconj_c(Matrix_c(0, 2)).n_cols, 2u);
}
