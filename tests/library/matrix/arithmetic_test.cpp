// Element-wise real arithmetic of the toolkit's matrix types against numpy.
#include "matrix/arithmetic.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

using namespace vornaMatrix;

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;
// `expectValues<float>` takes its expected values as `std::vector<float>`, so the special values
// are float constants here.
const float kInfF = std::numeric_limits<float>::infinity();
const float kNaNF = std::numeric_limits<float>::quiet_NaN();

// Each row is evaluated twice by the remainder test, once with the column as dividend and once
// with it as divisor, so that both overloads meet the same `expected`.
struct RemainderCase {
  double x, y, expected;
};
// The fields are float so that `Vector_f{c.x} % c.y` picks the float overload.
struct RemainderCaseF {
  float x, y, expected;
};
#include "arithmetic_fixtures.inc"

// Equal element by element, NaN matching NaN; exact unless a tolerance is given.
template <typename eT>
void expectValues(const arma::Mat<eT>& actual, const std::vector<eT>& expected, eT tol = 0) {
  // `expected` is flat and in column order: {{1, 2}, {3, 4}} is listed as 1, 3, 2, 4. A flat list
  // carries no shape, so tests that care about it assert `n_rows` or `n_cols` separately.
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(static_cast<double>(tol))));
}

} // namespace

// Non-template overloads on the exact container types beat armadillo's expression templates:
// each call below yields an evaluated container, not an armadillo expression.
TEST(RealArithmetic, OperatorsOnToolkitTypesAreTheLibrarys) {
  // These objects only supply types. `decltype` does not evaluate its operand, so no operator runs
  // and their being empty does not matter; a wrong result type stops the build.
  Vector_d v;
  Matrix_d m;
  Vector_f vf;
  Vector_i vi;
  std::vector<int> list;
  static_assert(std::is_same_v<decltype(2.0 * v), Vector_d>);
  static_assert(std::is_same_v<decltype(2.0 * m), Matrix_d>);
  static_assert(std::is_same_v<decltype(2.0 / v), Vector_d>);
  static_assert(std::is_same_v<decltype(v + 1.0), Vector_d>);
  static_assert(std::is_same_v<decltype(1.0 - v), Vector_d>);
  static_assert(std::is_same_v<decltype(m - 1.0), Matrix_d>);
  // Between two matrices armadillo's own `%` is the element-wise product. With a scalar on one
  // side it is the remainder here.
  static_assert(std::is_same_v<decltype(v % 3.0), Vector_d>);
  static_assert(std::is_same_v<decltype(2.0f * vf), Vector_f>);
  static_assert(std::is_same_v<decltype(vf - 1.0f), Vector_f>);
  static_assert(std::is_same_v<decltype(vf % 2.0f), Vector_f>);
  static_assert(std::is_same_v<decltype(vi + 1), Vector_i>);
  // `std::vector<int>` has no arithmetic of its own, so the result type has to be a plain list
  // again, not a column.
  static_assert(std::is_same_v<decltype(1 - list), std::vector<int>>);
  SUCCEED();
}

TEST(RealArithmetic, FirstOperandSizesTwoContainerResults) {
  // Longer second operand: only its first elements are read.
  expectValues<double>(times_d(Vector_d{1, 2}, Vector_d{3, 4, 5}), {3, 8});
  // 1/4 = 0.25 and 2/0 = inf; the trailing 9 has no partner and leaves no third element.
  expectValues<double>(scalardivide_d(Vector_d{1, 2}, Vector_d{4, 0, 9}), {0.25, kInf});
  expectValues<float>(times_f(Vector_f{1, 2}, Vector_f{3, 4, 5}), {3, 8});
  // Covers the three outcomes of IEEE division: 3/2 is finite, -1/0 is -inf and 0/0 is NaN.
  expectValues<float>(scalardivide_f(Vector_f{3, -1, 0}, Vector_f{2, 0, 0}), {1.5f, -kInfF, kNaNF});

  // Larger second matrix: its top-left block, by position (i, j), not by storage position.
  const Matrix_d a{{1, 2}, {3, 4}};
  const Matrix_d b{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  // The block used is {{10, 20}, {40, 50}}. Pairing by storage position would take 10, 40, 70, 20
  // from `b` and give 10, 120, 140, 80 instead.
  const Matrix_d p = times_d(a, b);
  ASSERT_EQ(p.n_rows, 2u);
  ASSERT_EQ(p.n_cols, 2u);
  expectValues<double>(p, {10, 120, 40, 200});
  // By column: 1/10, 3/40, 2/20, 4/50. Exact comparison works because IEEE division rounds
  // correctly, so each quotient is the same double as the literal.
  expectValues<double>(scalardivide_d(a, b), {0.1, 3.0 / 40, 0.1, 0.08});
  const Matrix_f pf = times_f(Matrix_f{{1, 2}, {3, 4}}, Matrix_f{{2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  // The rows of the second matrix differ, so a mix-up of rows and columns changes the values: 1*2,
  // 3*3, 2*2, 4*3.
  expectValues<float>(pf, {2, 9, 4, 12});

  // Empty first operand: empty result of its shape, the second is not read.
  EXPECT_EQ(times_d(Vector_d(), Vector_d()).n_elem, 0u);
  // A 0 x 3 operand has no elements to visit, so even a 0 x 0 partner raises no bounds error.
  const Matrix_d empty = times_d(Matrix_d(0, 3), Matrix_d());
  EXPECT_EQ(empty.n_rows, 0u);
  EXPECT_EQ(empty.n_cols, 3u);
  EXPECT_EQ(scalardivide_d(Matrix_d(4, 0), Matrix_d(1, 1)).n_rows, 4u);
}

TEST(RealArithmetic, ShortSecondOperandRaisesBoundsError) {
  vornaTest::expectIndexOutOfBounds([] { times_d(Vector_d{1, 2, 3}, Vector_d{4, 5}); });
  vornaTest::expectIndexOutOfBounds([] { times_d(Vector_d{1}, Vector_d()); });
  vornaTest::expectIndexOutOfBounds([] { scalardivide_d(Vector_d{1, 2}, Vector_d{1}); });
  vornaTest::expectIndexOutOfBounds([] { times_f(Vector_f{1, 2}, Vector_f{1}); });
  vornaTest::expectIndexOutOfBounds([] { scalardivide_f(Vector_f{1, 2}, Vector_f{1}); });
  // Too few columns, too few rows.
  vornaTest::expectIndexOutOfBounds(
      [] { scalardivide_d(Matrix_d(2, 3, arma::fill::ones), Matrix_d(3, 2)); });
  // Both matrices hold six elements, so comparing element counts would not catch this. Row 2 of
  // the first has no counterpart in the second.
  vornaTest::expectIndexOutOfBounds(
      [] { times_d(Matrix_d(3, 2, arma::fill::ones), Matrix_d(2, 3)); });
  vornaTest::expectIndexOutOfBounds(
      [] { times_f(Matrix_f(3, 2, arma::fill::ones), Matrix_f(2, 3)); });
}

TEST(RealArithmetic, ScalarFormsFollowOperandOrderAndIeeeDivision) {
  const Vector_d v{1, -1, 0};
  expectValues<double>(scalardivide_d(v, 0.0), {kInf, -kInf, kNaN});
  expectValues<double>(scalardivide_d(2.0, Vector_d{4, 0}), {0.5, kInf});
  // The scalar is the dividend: 2/4, 2/0, 2/-8.
  expectValues<double>(2.0 / Vector_d{4, 0, -8}, {0.5, kInf, -0.25});
  expectValues<double>(times_d(v, 3.0), {3, -3, 0});
  expectValues<double>(times_d(3.0, v), {3, -3, 0});
  // inf * 0 is NaN, so a zero factor must not be turned into a column of zeros.
  expectValues<double>(times_d(Vector_d{kInf}, 0.0), {kNaN});
  expectValues<double>(-2.0 * Vector_d{1, kNaN}, {-2, kNaN});

  const Matrix_d m{{1, 2, 4}, {-8, 0, 0.5}};
  // All three spellings must agree. By column `m` is 1, -8, 2, 0, 4, 0.5, and the expected list is
  // that doubled.
  for (const Matrix_d& r : {times_d(m, 2.0), times_d(2.0, m), Matrix_d(2.0 * m)}) {
    ASSERT_EQ(r.n_rows, 2u);
    expectValues<double>(r, {2, -16, 4, 0, 8, 1});
  }
  expectValues<double>(scalardivide_d(m, 2.0), {0.5, -4, 1, 0, 2, 0.25});
  // By column: 8/1, 8/-8, 8/2, 8/0, 8/4, 8/0.5.
  expectValues<double>(scalardivide_d(8.0, m), {8, -1, 4, kInf, 2, 16});
  expectValues<double>(8.0 / m, {8, -1, 4, kInf, 2, 16});
  expectValues<float>(scalardivide_f(Vector_f{3, 0}, 2.0f), {1.5f, 0});
  expectValues<float>(scalardivide_f(Matrix_f{{1, 2}, {3, 4}}, 4.0f), {0.25f, 0.75f, 0.5f, 1});
  expectValues<float>(2.0f * Vector_f{1.5f, -3}, {3, -6});
  expectValues<float>(1.0f / Vector_f{4, 0}, {0.25f, kInfF});
}

TEST(RealArithmetic, ScalarSumsAndDifferencesKeepTheScalarsSide) {
  const Vector_d v{1, 2};
  expectValues<double>(v + 10.0, {11, 12});
  expectValues<double>(10.0 + v, {11, 12});
  // Subtraction shows which side the scalar is on: 10 - 1 = 9 here, 1 - 10 = -9 in the next check.
  expectValues<double>(10.0 - v, {9, 8});
  expectValues<double>(v - 10.0, {-9, -8});
  const Matrix_d m{{1, 2}, {3, 4}};
  const Matrix_d sum = m + 0.5;
  ASSERT_EQ(sum.n_cols, 2u);
  expectValues<double>(sum, {1.5, 3.5, 2.5, 4.5});
  expectValues<double>(m - 1.0, {0, 2, 1, 3});

  const Vector_f vf{1, 2};
  expectValues<float>(vf + 0.5f, {1.5f, 2.5f});
  expectValues<float>(0.5f + vf, {1.5f, 2.5f});
  expectValues<float>(vf - 3.0f, {-2, -1});
  expectValues<float>(3.0f - vf, {2, 1});
  // A scalar is not stretched into an element of its own; an empty column stays empty.
  EXPECT_EQ((Vector_d() + 1.0).n_elem, 0u);
}

TEST(RealArithmetic, RemainderIsFlooredAndSignFollowsDivisor) {
  // The remainder is x - floor(x/y) * y. For -1 % 3 the floor is -1, so the result is -1 + 3 = 2,
  // where C's `fmod` gives -1. For -7 it is -7 + 9 = 2.
  expectValues<double>(Vector_d{5, -1, 7.5, -7} % 3.0, {2, 2, 1.5, 2});
  // floor(5 / -3) is -2, so the result is 5 - 6 = -1, with the divisor's sign.
  expectValues<double>(Vector_d{5} % -3.0, {-1});
  expectValues<double>(7.0 % Vector_d{2, -2}, {1, -1});
  // Zero divisor, infinite dividend or infinite divisor: NaN.
  expectValues<double>(Vector_d{5, 0, -2} % 0.0, {kNaN, kNaN, kNaN});
  expectValues<double>(Vector_d{kInf, -kInf, kNaN} % 3.0, {kNaN, kNaN, kNaN});
  // The floored formula multiplies a quotient of 0 by inf, which is NaN; `fmod(5, inf)` would be
  // 5.
  expectValues<double>(Vector_d{5} % kInf, {kNaN});
  expectValues<double>(0.0 % Vector_d{0, kInf}, {kNaN, kNaN});
  expectValues<float>(Vector_f{5, -1} % 3.0f, {2, 2});
  expectValues<float>(7.0f % Vector_f{2, -2, 0}, {1, -1, kNaNF});

  // numpy's mod is computed differently (fmod, then corrected); the two agree to rounding of
  // the quotient: absolute tolerance 1e-12 relative to the dividend's magnitude.
  for (const RemainderCase& c : kRemainderCases) {
    SCOPED_TRACE(testing::Message() << c.x << " % " << c.y);
    // The error grows with the dividend, not with the remainder, which may be tiny. For |x| = 1e6
    // the bound is 1e-6; below |x| = 1 it stays at 1e-12.
    EXPECT_NEAR((Vector_d{c.x} % c.y)(0), c.expected, 1e-12 * std::max(1.0, std::fabs(c.x)));
    EXPECT_NEAR((c.x % Vector_d{c.y})(0), c.expected, 1e-12 * std::max(1.0, std::fabs(c.x)));
  }
  for (const RemainderCaseF& c : kRemainderCasesF) {
    SCOPED_TRACE(testing::Message() << c.x << " % " << c.y);
    // The float bound, 1e-6, is about eight times float's machine epsilon.
    EXPECT_NEAR((Vector_f{c.x} % c.y)(0), c.expected, 1e-6f * std::max(1.0f, std::fabs(c.x)));
    EXPECT_NEAR((c.x % Vector_f{c.y})(0), c.expected, 1e-6f * std::max(1.0f, std::fabs(c.x)));
  }
}

// The shift operators on integer columns return a new column and leave their operand as it was
// (a sum must not overwrite the caller's positions).
TEST(RealArithmetic, IntegerColumnShiftsLeaveTheOperandUnchanged) {
  struct Case {
    const char* name;
    // The operand is passed by non-const reference, so an operator that wrote into it would change
    // the caller's `a` and be caught below. Lambdas without captures convert to this pointer type.
    Vector_i (*op)(Vector_i&, int);
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"a + 1", [](Vector_i& a, int s) { return a + s; }, {2, 3}},
      {"1 + a", [](Vector_i& a, int s) { return s + a; }, {2, 3}},
      {"a - 1", [](Vector_i& a, int s) { return a - s; }, {0, 1}},
      {"1 - a", [](Vector_i& a, int s) { return s - a; }, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case, so that one operator's side effect could not reach the next.
    Vector_i a{1, 2};
    const Vector_i r = c.op(a, 1);
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()), c.expected);
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2}));
  }
  Vector_i five{5};
  // Leaving the int range wraps instead of overflowing.
  Vector_i big{INT_MAX};
  EXPECT_EQ((big + 1)(0), INT_MIN);
  // 5 - INT_MIN is 2147483653, which less 2^32 is INT_MIN + 5. Negating INT_MIN first would itself
  // leave the int range.
  EXPECT_EQ((five - INT_MIN)(0), INT_MIN + 5);
}

TEST(RealArithmetic, IndexListShiftsReturnNewLists) {
  std::vector<int> v{3, 4};
  EXPECT_EQ(v - 1, (std::vector<int>{2, 3}));
  EXPECT_EQ(1 - v, (std::vector<int>{-2, -3}));
  EXPECT_EQ(v + 2, (std::vector<int>{5, 6}));
  EXPECT_EQ(2 + v, (std::vector<int>{5, 6}));
  // Checked after four shifts: none of them may have written to `v`.
  EXPECT_EQ(v, (std::vector<int>{3, 4}));
  // `cppspplus` adds its second argument, so a negative one shifts down: 3 - 3 = 0.
  EXPECT_EQ(cppspplus(v, -3), (std::vector<int>{0, 1}));
  EXPECT_EQ(cppspplus(v, 7), v + 7);
  EXPECT_TRUE(cppspplus({}, 5).empty());
  // The empty list needs a name here, because bare braces cannot be an operand of an operator as
  // they can be a function argument.
  std::vector<int> empty;
  EXPECT_TRUE((empty - 1).empty());
}
