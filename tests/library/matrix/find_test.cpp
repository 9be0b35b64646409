// Finding non-zero elements in columns and matrices, and sign changes.
#include "matrix/find.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace {

using namespace vornaMatrix;
using Positions = std::vector<int>;

using vornaTest::kNaN;

// Unqualified calls on toolkit containers reach these overloads, not armadillo's find.
static_assert(std::is_same_v<decltype(find(std::declval<Vector_b&>(), -1, true)), Positions>);
// The checks on lines like these are settled at compile time: a call that resolved to a function
// with another return type would stop the build instead of failing at run time.
static_assert(std::is_same_v<decltype(find(std::declval<Matrix_b&>())), Positions>);
static_assert(std::is_same_v<decltype(find(std::declval<Matrix_d&>())), Positions>);

// Mask and column are nonzero at the same positions, 1, 2 and 4, so both expected lists agree in
// each case. A count of zero or less means no limit, and a count above the number of hits returns
// all of them. Searching backward lists positions in descending order, so count 2 keeps the last
// two as {4, 2}.
TEST(FindInColumns, CountAndDirectionLimitTheList) {
  const Vector_b mask{0, 1, 1, 0, 1};
  const Vector_d values{0, kNaN, -2, 0, 0.5};
  struct Case {
    int count;
    bool forward;
    Positions maskExpected, valuesExpected;
  } cases[] = {
      {-1, true, {1, 2, 4}, {1, 2, 4}},
      {2, true, {1, 2}, {1, 2}},
      {2, false, {4, 2}, {4, 2}},
      {0, true, {1, 2, 4}, {1, 2, 4}},
      {1, false, {4}, {4}},
      {-7, false, {4, 2, 1}, {4, 2, 1}},
      {10, true, {1, 2, 4}, {1, 2, 4}},
      {3, false, {4, 2, 1}, {4, 2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find(mask, c.count, c.forward), c.maskExpected) << c.count << " " << c.forward;
    EXPECT_EQ(find(values, c.count, c.forward), c.valuesExpected) << c.count << " " << c.forward;
  }
  // Any nonzero mask value counts; NaN counts as nonzero.
  EXPECT_EQ(find(Vector_b{0, 7, 0}, -1, true), Positions{1});
  EXPECT_EQ(find(Vector_d{0, kNaN, -2}, -1, true), (Positions{1, 2}));
  EXPECT_TRUE(find(Vector_b(), -1, true).empty());
  EXPECT_TRUE(find(Vector_d(3, arma::fill::zeros), 2, false).empty());
}

TEST(FindInColumns, FirstLastAndIntegerColumn) {
  // -1 stands for "no nonzero element", whether the column holds only zeros or is empty.
  EXPECT_EQ(findFirst(Vector_b{0, 0}), -1);
  EXPECT_EQ(findLast(Vector_b{1, 0, 1, 0}), 2);
  EXPECT_EQ(findFirst(Vector_b{0, 3, 1}), 1);
  EXPECT_EQ(findLast(Vector_b()), -1);
  EXPECT_EQ(findFirst(Vector_d{0, 0, kNaN}), 2);
  EXPECT_EQ(findLast(Vector_d{-1, 0, 0}), 0);
  EXPECT_EQ(findFirst(Vector_d()), -1);
  // This form returns an integer column instead of a list. The size is asserted first because the
  // element reads below need three entries.
  const Vector_i all = uBlasFind(Vector_b{1, 0, 2, 1});
  ASSERT_EQ(all.n_elem, 3u);
  EXPECT_EQ(all[0], 0);
  EXPECT_EQ(all[1], 2);
  EXPECT_EQ(all[2], 3);
  EXPECT_EQ(uBlasFind(Vector_b()).n_elem, 0u);
}

TEST(FindInMatrices, LinearPositionsAreColumnMajorRowsAndColumnsRowMajor) {
  const Matrix_b mask{{0, 1}, {1, 1}};
  const Matrix_d values{{0, 2.5}, {kNaN, -1}};
  // Stored column by column the mask reads 0, 1, 1, 1, which gives linear positions 1, 2 and 3.
  EXPECT_EQ(find(mask), (Positions{1, 2, 3}));
  EXPECT_EQ(find(values), (Positions{1, 2, 3}));

  // The 7 is already in the list and must survive, since list outputs are appended to. Row by row
  // the hits are (0,1), (1,0) and (1,1), so the rows are 0, 1, 1 and the appended columns 1, 0, 1.
  Positions cols{7};
  EXPECT_EQ(find(&cols, mask), (Positions{0, 1, 1}));
  EXPECT_EQ(cols, (Positions{7, 1, 0, 1}));

  // Cleared because the next call appends to the list again.
  cols.clear();
  // Five old entries against three hits: a column output is replaced and resized, not extended.
  Vector_d found{99, 99, 99, 99, 99};
  EXPECT_EQ(find(&cols, &found, values), (Positions{0, 1, 1}));
  EXPECT_EQ(cols, (Positions{1, 0, 1}));
  ASSERT_EQ(found.n_elem, 3u);
  EXPECT_EQ(found[0], 2.5);
  EXPECT_TRUE(std::isnan(found[1]));
  EXPECT_EQ(found[2], -1);

  Vector_d colsD{5, 5, 5, 5};
  const Vector_d rows = find(&colsD, mask);
  EXPECT_TRUE(arma::approx_equal(rows, Vector_d{0, 1, 1}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(colsD, Vector_d{1, 0, 1}, "absdiff", 0.0));

  // A mask value of 7 is reported as 7.0.
  Vector_d maskValues;
  // colsD still holds three entries from the call above and must shrink to two.
  find(&colsD, &maskValues, Matrix_b{{7, 0}, {0, 1}});
  EXPECT_TRUE(arma::approx_equal(maskValues, Vector_d{7, 1}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(colsD, Vector_d{0, 1}, "absdiff", 0.0));
}

TEST(FindInMatrices, EmptyMatricesReplaceColumnOutputsAndKeepListPrefixes) {
  // The three shapes differ in which dimension is zero; none of them has an element to visit.
  for (const Matrix_d& empty : {Matrix_d(), Matrix_d(0, 3), Matrix_d(4, 0)}) {
    Vector_d cols{1, 2}, values{3};
    EXPECT_EQ(find(&cols, &values, empty).n_elem, 0u);
    EXPECT_EQ(cols.n_elem, 0u);
    EXPECT_EQ(values.n_elem, 0u);
    Positions list{4};
    EXPECT_TRUE(find(&list, empty).empty());
    EXPECT_EQ(list, Positions{4});
    EXPECT_TRUE(find(empty).empty());
  }
}

// Against a plain row-by-row walk on a wide random mask.
TEST(FindInMatrices, RowMajorOrderOnAWideMatrix) {
  // The fixed seed makes the mask repeat from run to run.
  std::mt19937 gen(3);
  std::bernoulli_distribution coin(0.3);
  // With many more columns than rows, a column-by-column walk would give a clearly different
  // order.
  Matrix_b mask(7, 301);
  for (auto& v : mask)
    v = coin(gen) ? 1 : 0;
  Positions rowsRef, colsRef;
  for (arma::uword r = 0; r < mask.n_rows; ++r)
    for (arma::uword c = 0; c < mask.n_cols; ++c)
      if (mask(r, c)) {
        rowsRef.push_back(static_cast<int>(r));
        colsRef.push_back(static_cast<int>(c));
      }
  Positions cols;
  EXPECT_EQ(find(&cols, mask), rowsRef);
  EXPECT_EQ(cols, colsRef);
  // The same mask as doubles goes through the overload with a column output and must give the same
  // positions.
  const Matrix_d asDouble = arma::conv_to<Matrix_d>::from(mask);
  Vector_d colsD;
  const Vector_d rowsD = find(&colsD, asDouble);
  ASSERT_EQ(rowsD.n_elem, rowsRef.size());
  for (size_t i = 0; i < rowsRef.size(); ++i) {
    EXPECT_EQ(rowsD[i], rowsRef[i]);
    EXPECT_EQ(colsD[i], colsRef[i]);
  }
}

TEST(SignChanges, NullsAndLevelCrossings) {
  // A position is listed when its sign differs from that of the element before it, with NaN acting
  // like zero. For {-1, NaN, -1} the signs are -1, 0, -1, so 1 and 2 are listed; {NaN, 0} has no
  // change. A single element has no predecessor and gives an empty list.
  struct Case {
    std::vector<double> x;
    Positions expected;
  } cases[] = {
      {{1, 0, -1}, {1, 2}},     {{2, 3, -1, -4, 5}, {2, 4}},
      {{kNaN, 0}, {}},          {{4}, {}},
      {{-1, kNaN, -1}, {1, 2}}, {{0, 0, 3}, {2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findNull(Vector_d(c.x)), c.expected) << c.x.size();
  // Crossings behave like sign changes of x minus the level: {1, 3, 1} at level 2 becomes -1, 1,
  // -1, so positions 1 and 2 are listed.
  EXPECT_EQ(findCrossings(Vector_d{1, 3, 1}, 2), (Positions{1, 2}));
  EXPECT_EQ(findCrossings(Vector_d{2, 2, 5}, 2), Positions{2});
  EXPECT_THROW(findNull(Vector_d()), std::out_of_range);
  EXPECT_THROW(findCrossings(Vector_d(), 1), std::out_of_range);
}

} // namespace
