// Element-wise comparisons giving masks: IEEE rules, sizes, complex and mask logic.
#include "matrix/comparisons.h"
#include "matrix/detail/lessequal.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

using namespace vornaMatrix;

namespace {

using cplx = std::complex<double>;
using Mask = std::vector<unsigned long long>;
using vornaTest::kInf;
using vornaTest::kNaN;
// The float columns and matrices below are built from braced lists of floats, so they take a float
// NaN.
const float kNaNf = std::numeric_limits<float>::quiet_NaN();

// Lists the stored values in column order without reducing them to 0 or 1. A mask holding 7 for
// true would therefore fail against an expected 1. Taking `arma::Mat` lets it serve columns and
// matrices alike.
Mask bits(const arma::Mat<unsigned long long>& m) { return Mask(m.begin(), m.end()); }

} // namespace

// Non-template overloads on the exact container types beat armadillo's relational templates.
TEST(MaskComparisons, OperatorsOnToolkitTypesAreTheLibrarys) {
  // Only the types of these objects matter: the expressions sit inside `decltype` and are not
  // evaluated, so a wrong overload shows up when the test is compiled.
  Vector_d v;
  Matrix_f mf;
  Vector_i vi;
  Vector_c vc;
  Vector_b b;
  Matrix_b mb;
  static_assert(std::is_same_v<decltype(v > v), Vector_b>);
  static_assert(std::is_same_v<decltype(v <= v), Vector_b>);
  static_assert(std::is_same_v<decltype(v != 0.0), Vector_b>);
  static_assert(std::is_same_v<decltype(v > 0), Vector_b>); // int literal: still the scalar form
  static_assert(std::is_same_v<decltype(mf >= 1.0f), Matrix_b>);
  static_assert(std::is_same_v<decltype(mf <= mf), Matrix_b>);
  static_assert(std::is_same_v<decltype(vi < 3), Vector_b>);
  static_assert(std::is_same_v<decltype(vc == vc), Vector_b>);
  // Overloaded `&&` and `||` lose the language's short circuit: both operand expressions are
  // evaluated before the call. Any skipping of reads happens per element, inside the operator.
  static_assert(std::is_same_v<decltype(b && b), Vector_b>);
  static_assert(std::is_same_v<decltype(mb || mb), Matrix_b>);
  static_assert(std::is_same_v<decltype(!b), Vector_b>);
  SUCCEED();
}

TEST(MaskComparisons, ColumnsCompareByIeeeRules) {
  // Positions 2 and 6 involve NaN, position 3 compares equal infinities and position 5 compares 0
  // with -0, which are equal.
  const Vector_d a{1, 2, kNaN, kInf, -kInf, 0.0, 3};
  const Vector_d b{2, 2, kNaN, kInf, -1, -0.0, kNaN};
  EXPECT_EQ(bits(a > b), (Mask{0, 0, 0, 0, 0, 0, 0}));
  // With a NaN both `>=` and `<` are false, so neither may be computed as the negation of the
  // other: positions 2 and 6 are 0 in both masks.
  EXPECT_EQ(bits(a >= b), (Mask{0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(bits(a < b), (Mask{1, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(bits(a <= b), (Mask{1, 1, 0, 1, 1, 1, 0}));
  EXPECT_EQ(bits(a == b), (Mask{0, 1, 0, 1, 0, 1, 0}));
  // `!=` is the one comparison that is true for NaN, which makes it the exact complement of `==`.
  EXPECT_EQ(bits(a != b), (Mask{1, 0, 1, 0, 1, 0, 1}));

  const Vector_f af{1, 2, kNaNf};
  const Vector_f bf{2, 2, 1};
  EXPECT_EQ(bits(af > bf), (Mask{0, 0, 0}));
  EXPECT_EQ(bits(af >= bf), (Mask{0, 1, 0}));
  EXPECT_EQ(bits(af < bf), (Mask{1, 0, 0}));
  EXPECT_EQ(bits(af <= bf), (Mask{1, 1, 0}));
  EXPECT_EQ(bits(af == bf), (Mask{0, 1, 0}));
  EXPECT_EQ(bits(af != bf), (Mask{1, 0, 1}));
}

TEST(MaskComparisons, ScalarComparisonsCoverEveryElementType) {
  const Vector_d v{kNaN, 1, 0, -kInf};
  EXPECT_EQ(bits(v > 0.0), (Mask{0, 1, 0, 0}));
  EXPECT_EQ(bits(v >= 0.0), (Mask{0, 1, 1, 0}));
  EXPECT_EQ(bits(v < 0.0), (Mask{0, 0, 0, 1}));
  EXPECT_EQ(bits(v <= 0.0), (Mask{0, 0, 1, 1}));
  EXPECT_EQ(bits(v == 1.0), (Mask{0, 1, 0, 0}));
  EXPECT_EQ(bits(v != 1.0), (Mask{1, 0, 1, 1}));
  // Looking for NaN with `==` finds nothing, not even the NaN in element 0, and `!=` marks every
  // element.
  EXPECT_EQ(bits(v == kNaN), (Mask{0, 0, 0, 0}));
  EXPECT_EQ(bits(v != kNaN), (Mask{1, 1, 1, 1}));
  EXPECT_EQ(bits(Vector_d{kInf} == kInf), (Mask{1}));

  const Vector_f vf{kNaNf, 1, 0};
  EXPECT_EQ(bits(vf > 0.5f), (Mask{0, 1, 0}));
  EXPECT_EQ(bits(vf >= 1.0f), (Mask{0, 1, 0}));
  EXPECT_EQ(bits(vf < 0.5f), (Mask{0, 0, 1}));
  EXPECT_EQ(bits(vf <= 0.0f), (Mask{0, 0, 1}));
  EXPECT_EQ(bits(vf == 0.0f), (Mask{0, 0, 1}));
  EXPECT_EQ(bits(vf != 0.0f), (Mask{1, 1, 0}));

  const Vector_i vi{-3, 0, 2147483647};
  // The values must be compared directly. Judging by the sign of a difference would fail here, as
  // 2147483647 - (-1) does not fit an int.
  EXPECT_EQ(bits(vi > -1), (Mask{0, 1, 1}));
  EXPECT_EQ(bits(vi < 0), (Mask{1, 0, 0}));

  // Matrices keep their shape.
  const Matrix_d m{{1, kNaN, -2}, {0, 5, 3}};
  // By column `m` is 1, 0, NaN, 5, -2, 3; the expected masks below follow that order.
  const Matrix_b gt = m > 0.5;
  ASSERT_EQ(gt.n_rows, 2u);
  ASSERT_EQ(gt.n_cols, 3u);
  EXPECT_EQ(bits(gt), (Mask{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(bits(m >= 3.0), (Mask{0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(bits(m < 0.5), (Mask{0, 1, 0, 0, 1, 0}));
  // `lt` is the named form of `<` and has to give the same mask, with NaN on either side counting
  // as false.
  EXPECT_EQ(bits(lt(m, 0.5)), bits(m < 0.5));
  EXPECT_EQ(bits(lt(m, kNaN)), (Mask{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bits(m <= 0.0), (Mask{0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(bits(m == 5.0), (Mask{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(bits(m != 5.0), (Mask{1, 1, 1, 0, 1, 1}));
  const Matrix_f mf{{1, 2}, {kNaNf, 4}};
  // By column `mf` is 1, NaN, 2, 4, so element 1 is set in the `!=` mask alone.
  EXPECT_EQ(bits(mf > 1.5f), (Mask{0, 0, 1, 1}));
  EXPECT_EQ(bits(mf >= 2.0f), (Mask{0, 0, 1, 1}));
  EXPECT_EQ(bits(mf < 1.5f), (Mask{1, 0, 0, 0}));
  EXPECT_EQ(bits(mf <= 2.0f), (Mask{1, 0, 1, 0}));
  EXPECT_EQ(bits(mf == 4.0f), (Mask{0, 0, 0, 1}));
  EXPECT_EQ(bits(mf != 4.0f), (Mask{1, 1, 1, 0}));
  // A matrix without rows still passes its column count on to the mask.
  EXPECT_EQ((Matrix_d(0, 4) > 1.0).n_cols, 4u);
}

TEST(MaskComparisons, ComplexEqualityComparesBothParts) {
  const Vector_c a{cplx(1, 2), cplx(kNaN, 0), cplx(0, -0.0), cplx(3, kInf)};
  const Vector_c b{cplx(1, -2), cplx(kNaN, 0), cplx(-0.0, 0), cplx(3, kInf)};
  // 1+2i and 1-2i differ only in the imaginary part, so they are unequal. A NaN in one part makes
  // the whole number unequal, while signed zeros and equal infinities match.
  EXPECT_EQ(bits(a == b), (Mask{0, 0, 1, 1}));
  EXPECT_EQ(bits(a == cplx(1, 2)), (Mask{1, 0, 0, 0}));
  EXPECT_EQ(bits(a != cplx(1, 2)), (Mask{0, 1, 1, 1}));
  // The second element has the very same parts as the scalar, yet counts as different because its
  // real part is NaN.
  EXPECT_EQ(bits(a != cplx(kNaN, 0)), (Mask{1, 1, 1, 1}));
  const Matrix_c m{{cplx(1, 0), cplx(0, 1)}, {cplx(kNaN, 1), cplx(0, 1)}};
  const Matrix_b eq = m == cplx(0, 1);
  ASSERT_EQ(eq.n_rows, 2u);
  EXPECT_EQ(bits(eq), (Mask{0, 0, 1, 1}));
  EXPECT_EQ(bits(m != cplx(0, 1)), (Mask{1, 1, 0, 0}));
  // Even a matrix compared with itself has a 0 where a part is NaN, here at (1, 0), the second
  // element by column.
  EXPECT_EQ(bits(m == m), (Mask{1, 0, 1, 1}));
}

TEST(MaskComparisons, LeftOperandSizesTheMask) {
  // Longer right column: its first n elements.
  EXPECT_EQ(bits(Vector_d{1, 2} > Vector_d{0, 5, 9}), (Mask{1, 0}));
  // Empty left: empty mask whatever the right operand.
  EXPECT_EQ((Vector_d() > Vector_d()).n_elem, 0u);
  // No element on the left means no read on the right, so its two values are ignored.
  EXPECT_EQ((Vector_d() == Vector_d{1, 2}).n_elem, 0u);
  const Matrix_b none = Matrix_d(0, 4) < Matrix_d();
  EXPECT_EQ(none.n_rows, 0u);
  EXPECT_EQ(none.n_cols, 4u);

  // Larger right matrix: compared by position (i, j), its top-left block. By storage position
  // the right elements would be 1, 2, 3, 4 and every element would match.
  const Matrix_d left{{1, 3}, {2, 4}};
  const Matrix_d right{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const Matrix_b eq = left == right;
  ASSERT_EQ(eq.n_rows, 2u);
  ASSERT_EQ(eq.n_cols, 2u);
  EXPECT_EQ(bits(eq), (Mask{1, 0, 0, 0}));
  // By column: 1 < 1, 2 < 4, 3 < 2, 4 < 5.
  EXPECT_EQ(bits(left < right), (Mask{0, 1, 0, 1}));
  // The 1 x 2 left operand meets only the first two elements of the right one's row 0.
  EXPECT_EQ(bits(Matrix_f{{1, 9}} >= Matrix_f{{1, 9, 0}, {0, 0, 0}}), (Mask{1, 1}));
}

TEST(MaskComparisons, ShortRightOperandRaisesBoundsError) {
  const Vector_d three{1, 2, 3};
  const Vector_d two{0, 5};
  // The third element has no partner. The first two pairs, 1 with 0 and 2 with 5, are ordered
  // differently, and the error must come with all six operators.
  vornaTest::expectIndexOutOfBounds([&] { (void)(three > two); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(three >= two); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(three < two); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(three <= two); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(three == two); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(three != two); });
  vornaTest::expectIndexOutOfBounds([] { (void)(Vector_f{1, 2} == Vector_f{1}); });
  vornaTest::expectIndexOutOfBounds([] { (void)(Vector_c{1, 2} == Vector_c{1}); });
  // Too few columns and too few rows.
  const Matrix_d wide(2, 3, arma::fill::zeros);
  const Matrix_d tall(3, 2, arma::fill::zeros);
  // `wide` and `tall` both hold six elements, so the sizes must be checked per dimension: here
  // column 2 is lacking, in the next line row 2.
  vornaTest::expectIndexOutOfBounds([&] { (void)(wide > tall); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(tall > wide); });
  vornaTest::expectIndexOutOfBounds([&] { (void)(wide <= tall); });
  vornaTest::expectIndexOutOfBounds([] { (void)(Matrix_f(2, 3) != Matrix_f(3, 2)); });
  vornaTest::expectIndexOutOfBounds([] { (void)(Matrix_c(3, 2) == Matrix_c(2, 3)); });
}

TEST(MaskComparisons, IndexListEqualityTruncatesTheScalar) {
  struct Case {
    std::vector<int> list;
    // The scalar is cut toward zero before the comparison: 2.9 matches 2, -0.5 matches 0, and -2.9
    // matches -2 rather than -3. The range applies to the integer part, so -2147483648.7 still
    // matches the smallest int.
    double scalar;
    Mask expected;
  };
  // NaN and values whose integer part is beyond the int range match nothing (this library's
  // choice; a conversion to int would be undefined there).
  const Case cases[] = {{{1, 2, 3}, 2.9, {0, 1, 0}},
                        {{0, 1}, -0.5, {1, 0}},
                        {{-2, 2}, -2.9, {1, 0}},
                        {{0, 1}, kNaN, {0, 0}},
                        {{2147483647, -2147483647 - 1}, 3e9, {0, 0}},
                        {{2147483647, -2147483647 - 1}, -2147483648.7, {0, 1}},
                        {{}, 1.0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scalar);
    EXPECT_EQ(bits(c.list == c.scalar), c.expected);
  }
}

TEST(MaskComparisons, MaskLogicReadsAnyNonzeroAsTrue) {
  EXPECT_EQ(bits(!Vector_b{0, 1, 7}), (Mask{1, 0, 0}));
  // 2 and 5 share no set bit, so a bitwise `&` would give 0. Both are nonzero, so the logical
  // result is 1, and it is stored as 1, not as 2 or 5.
  EXPECT_EQ(bits(Vector_b{2, 0} && Vector_b{5, 9}), (Mask{1, 0}));
  EXPECT_EQ(bits(Vector_b{0, 3} || Vector_b{0, 0}), (Mask{0, 1}));
  EXPECT_EQ(bits(Vector_b{0, 0, 4, 4} || Vector_b{0, 8, 0, 1}), (Mask{0, 1, 1, 1}));
  EXPECT_EQ(bits(Vector_b{0, 0, 4, 4} && Vector_b{0, 8, 0, 1}), (Mask{0, 0, 0, 1}));

  Matrix_b m(2, 2);
  m = {{0, 7}, {1, 0}};
  const Matrix_b notM = !m;
  ASSERT_EQ(notM.n_rows, 2u);
  // By column `m` is 0, 1, 7, 0; the 7 negates to 0 just as a 1 does.
  EXPECT_EQ(bits(notM), (Mask{1, 0, 0, 1}));
  Matrix_b n(2, 2);
  n = {{3, 3}, {0, 0}};
  // By column the pairs are (0, 3), (1, 0), (7, 3), (0, 0).
  EXPECT_EQ(bits(m && n), (Mask{0, 0, 1, 0}));
  EXPECT_EQ(bits(m || n), (Mask{1, 1, 1, 0}));
  EXPECT_EQ((!Matrix_b(0, 3)).n_cols, 3u);
}

// The right element is read only where the left one leaves the outcome open, so a short right
// operand fails only if such a position lies beyond its end.
TEST(MaskComparisons, MaskLogicReadsTheRightOperandOnlyWhereNeeded) {
  // The two zeros on the left already settle positions 1 and 2, so only position 0 is read from
  // the one-element operand.
  EXPECT_EQ(bits(Vector_b{1, 0, 0} && Vector_b{1}), (Mask{1, 0, 0}));
  vornaTest::expectIndexOutOfBounds([] { (void)(Vector_b{1, 1} && Vector_b{1}); });
  // With `||` it is the other way round: a nonzero left element settles the outcome, so an
  // all-true left operand needs nothing from the right.
  EXPECT_EQ(bits(Vector_b{1, 1} || Vector_b()), (Mask{1, 1}));
  vornaTest::expectIndexOutOfBounds([] { (void)(Vector_b{1, 0} || Vector_b{0}); });

  Matrix_b left(2, 2);
  left = {{1, 0}, {0, 0}};
  const Matrix_b one(1, 1, arma::fill::ones);
  // The only nonzero element on the left is (0, 0), the one position the 1 x 1 operand has.
  EXPECT_EQ(bits(left && one), (Mask{1, 0, 0, 0}));
  // `||` needs the right value wherever the left is 0, and three such positions lie outside the 1
  // x 1 operand.
  vornaTest::expectIndexOutOfBounds([&] { (void)(left || one); });
  Matrix_b full(2, 2, arma::fill::ones);
  EXPECT_EQ(bits(full || Matrix_b()), (Mask{1, 1, 1, 1}));
  // Row 1 of the left operand needs a right row the 1 x 2 operand lacks.
  left = {{1, 1}, {0, 1}};
  vornaTest::expectIndexOutOfBounds([&] { (void)(left && Matrix_b(1, 2, arma::fill::ones)); });
  // The result has the left operand's 2 x 2 shape and, against all ones, its values.
  EXPECT_EQ(bits(left && Matrix_b(3, 3, arma::fill::ones)), (Mask{1, 0, 1, 1}));
}

TEST(MaskComparisons, SumCountsNonzeroValuesAndRawMaskElements) {
  // This counts elements different from zero instead of adding them up: 0.5, NaN and -1 make 3,
  // and -0.0 equals zero. A true sum would be NaN.
  EXPECT_EQ(sum_b(Vector_d{0, 0.5, kNaN, -1, -0.0}), 3.0);
  EXPECT_EQ(sum_b(Vector_d()), 0.0);
  // 1e-320 is subnormal but not zero, so it counts; a comparison with a tolerance would miss it.
  EXPECT_EQ(sum_b(Vector_d{kInf, 1e-320}), 2.0);

  Matrix_b m(2, 3);
  m = {{1, 0, 1}, {1, 1, 0}};
  // Dimension 1 gives one sum per column: 1 + 1, 0 + 1, 1 + 0.
  const Vector_d columns = sum_b(m, 1);
  EXPECT_EQ(std::vector<double>(columns.begin(), columns.end()), (std::vector<double>{2, 1, 1}));
  // The values other than 1 tried here all give one sum per row, and 0, 7 and -1 raise no error.
  for (const int dim : {2, 0, 7, -1}) {
    SCOPED_TRACE(dim);
    const Vector_d rows = sum_b(m, dim);
    EXPECT_EQ(std::vector<double>(rows.begin(), rows.end()), (std::vector<double>{2, 2}));
  }
  // Raw values, no normalisation to 0/1.
  Matrix_b raw(1, 2);
  raw = {{3, 4}};
  // Unlike the form for real columns, the mask form adds the stored values: 3 + 4 = 7, not a count
  // of 2.
  EXPECT_EQ(sum_b(raw, 2)(0), 7.0);
  EXPECT_EQ(sum_b(raw, 1)(1), 4.0);

  // Summing no rows still gives one 0 for each of the three columns, whereas row sums of the same
  // shape are empty.
  const Vector_d perColumn = sum_b(Matrix_b(0, 3), 1);
  EXPECT_EQ(std::vector<double>(perColumn.begin(), perColumn.end()),
            (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(sum_b(Matrix_b(0, 3), 2).n_elem, 0u);
}
