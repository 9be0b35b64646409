// Unique values, set differences and combinations against numpy.
#include "matrix/sets.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vornaMatrix;

using vornaTest::kInf;
using vornaTest::kNaN;

// The three case types must be declared ahead of the fixture include, which builds its tables from
// them.
struct UniqueCase {
  const char* name;
  std::vector<double> x, unique;
};
struct SetdiffCase {
  const char* name;
  std::vector<double> a, b, difference;
};
// rowMajor holds the expected rows one after another, k values each. The row count is stored
// separately because the values are empty when no combination exists.
struct CombinationCase {
  std::vector<double> v;
  int k;
  int rows;
  std::vector<double> rowMajor;
};

#include "sets_fixtures.inc"

// Exact comparison (values are only moved, never computed); NaN matches NaN.
void expectExactly(const Vector_d& actual, const std::vector<double>& expected,
                   const std::string& what) {
  vornaTest::expectColumn(actual, expected, 0.0, what);
}

// Armadillo fills matrices column by column, so the row-major values are loaded with one expected
// row per column and then transposed. Six values and three rows give a 2 x 3 matrix, then 3 x 2.
// Zero rows are handled first, since the width comes from dividing by the row count.
void expectRows(const Matrix_d& actual, int rows, const std::vector<double>& rowMajor,
                const std::string& what) {
  const arma::uword n = static_cast<arma::uword>(rows);
  const Matrix_d expected =
      n == 0 ? Matrix_d() : Matrix_d(rowMajor.data(), rowMajor.size() / n, n).t();
  EXPECT_TRUE(vornaTest::allClose(actual, expected)) << what;
}

TEST(UniqueValues, MatchNumpyForColumnsAndWholeMatrices) {
  for (const UniqueCase& c : kUniqueCases) {
    const Vector_d x(c.x);
    expectExactly(unique_d(x), c.unique, c.name);
    // A matrix gives the distinct values of all its elements, not distinct rows.
    if (x.n_elem % 2 == 0)
      expectExactly(unique_d(Matrix_d(arma::reshape(x, 2, x.n_elem / 2))), c.unique, c.name);
    // A one-row matrix works for every length, so odd lengths, which the two-row reshape leaves
    // out, get a matrix check too.
    expectExactly(unique_d(Matrix_d(x.t())), c.unique, c.name);
  }
}

TEST(UniqueValues, SmallAndSignedZeroCases) {
  // NaN is unequal to itself, so {NaN, 1, NaN, 1} merges the ones but keeps both NaNs, placed
  // after the numbers. Infinities equal themselves and merge like ordinary values.
  struct Case {
    const char* name;
    std::vector<double> x, expected;
  } const cases[] = {
      {"mixed repeats", {3, 1, 3, 2, 1}, {1, 2, 3}},
      {"one element", {5}, {5}},
      {"empty", {}, {}},
      {"pair of equals", {2, 2}, {2}},
      {"repeated minus infinity", {-kInf, -kInf, 1}, {-kInf, 1}},
      {"repeated plus infinity", {kInf, 1, kInf}, {1, kInf}},
      {"single NaN", {kNaN}, {kNaN}},
      {"NaNs are never merged", {kNaN, 1, kNaN, 1}, {1, kNaN, kNaN}},
      {"signed zeros are one value", {-0.0, 0.0}, {0.0}},
  };
  for (const Case& c : cases)
    expectExactly(unique_d(Vector_d(c.x)), c.expected, c.name);

  // Of equal values the last in stable sorted order stays: it decides the zero's sign.
  EXPECT_FALSE(std::signbit(unique_d(Vector_d{-0.0, 0.0})[0]));
  // The sign bit has to be read directly because -0.0 == 0.0 holds. Here -0.0 comes last among the
  // equals, so it is the one that stays.
  EXPECT_TRUE(std::signbit(unique_d(Vector_d{0.0, -0.0})[0]));

  // The repeated 4s lie in different columns, so merging has to work across the whole matrix.
  expectExactly(unique_d(Matrix_d{{4, 4}, {1, 2}}), {1, 2, 4}, "2 x 2 matrix");
  expectExactly(unique_d(Matrix_d(1, 1, arma::fill::value(7.5))), {7.5}, "1 x 1 matrix");
  expectExactly(unique_d(Matrix_d(3, 0)), {}, "matrix without columns");
}

TEST(SetDifference, MatchesNumpyAndKeepsNaN) {
  for (const SetdiffCase& c : kSetdiffCases)
    expectExactly(setdiff_d(Vector_d(c.a), Vector_d(c.b)), c.difference, c.name);

  // The result is sorted and free of repeats even when nothing is removed. In the worked case {5,
  // 1, 3, 1, 7} reduces to 1, 3, 5, 7; then 3 is removed, and 9 matches nothing. A NaN in b equals
  // no element and so removes none, while an infinity does remove its equal.
  struct Case {
    const char* name;
    std::vector<double> a, b, expected;
  } const cases[] = {
      {"worked case", {5, 1, 3, 1, 7}, {3, 9}, {1, 5, 7}},
      {"nothing removed", {2, 1, 2}, {}, {1, 2}},
      {"empty minuend", {}, {1, 2}, {}},
      {"everything removed", {4, 4, 1}, {1, 4, 4, 8}, {}},
      {"minus zero removes plus zero", {0.0, 1}, {-0.0}, {1}},
      {"NaN in both stays", {kNaN, 2}, {kNaN}, {2, kNaN}},
      {"infinities", {-kInf, 0, kInf}, {kInf, kNaN}, {-kInf, 0}},
  };
  for (const Case& c : cases)
    expectExactly(setdiff_d(Vector_d(c.a), Vector_d(c.b)), c.expected, c.name);
}

TEST(Combinations, MatchItertoolsInLexicographicOrderOfPositions) {
  // Both functions must produce the same rows for the fixture cases; the degenerate shapes where
  // they differ are checked separately below.
  for (const CombinationCase& c : kCombinationCases) {
    const std::string what = "n = " + std::to_string(c.v.size()) + ", k = " + std::to_string(c.k);
    expectRows(combs(Vector_d(c.v), c.k), c.rows, c.rowMajor, "combs " + what);
    expectRows(nchoosek(Vector_d(c.v), c.k), c.rows, c.rowMajor, "nchoosek " + what);
  }
}

TEST(Combinations, WorkedCasesAndShapesOfDegenerateChoices) {
  const Vector_d v{1, 2, 3, 4};
  expectRows(nchoosek(v, 2), 6, {1, 2, 1, 3, 1, 4, 2, 3, 2, 4, 3, 4}, "4 choose 2");
  expectRows(nchoosek(v, 3), 4, {1, 2, 3, 1, 2, 4, 1, 3, 4, 2, 3, 4}, "4 choose 3");
  expectRows(combs(v, 3), 4, {1, 2, 3, 1, 2, 4, 1, 3, 4, 2, 3, 4}, "combs 4 choose 3");
  // Equal values are not merged.
  expectRows(nchoosek(Vector_d{1, 1, 2}, 2), 3, {1, 1, 1, 2, 1, 2}, "with repeats");

  struct Shape {
    std::vector<double> v;
    int k;
    // The two functions have separate sizes because they differ for one element and k = 0: combs
    // gives 0 x 0 and nchoosek 1 x 0. Three elements and k = 0 give 0 x 0 from both, but an empty
    // column and k = 0 gives 1 x 0 from both.
    arma::uword combsRows, combsCols, nchoosekRows, nchoosekCols;
  } const shapes[] = {
      {{1, 2, 3}, 3, 1, 3, 1, 3}, // the row itself
      {{1, 2, 3}, 1, 3, 1, 3, 1}, // the column as a matrix
      {{1, 2, 3}, 0, 0, 0, 0, 0}, {{1, 2, 3}, 4, 0, 0, 0, 0}, {{1, 2, 3}, -1, 0, 0, 0, 0},
      {{5}, 0, 0, 0, 1, 0}, // one element: nchoosek leaves it out, combs has nothing
      {{5}, 1, 1, 1, 1, 1},       {{}, 0, 1, 0, 1, 0},        {{}, -1, 0, 0, 0, 0},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE("n = " + std::to_string(s.v.size()) + ", k = " + std::to_string(s.k));
    const Matrix_d c = combs(Vector_d(s.v), s.k);
    const Matrix_d n = nchoosek(Vector_d(s.v), s.k);
    // Matrices of 0 x 0 and 1 x 0 both hold no elements, so just their dimensions can tell them
    // apart.
    EXPECT_EQ(c.n_rows, s.combsRows);
    EXPECT_EQ(c.n_cols, s.combsCols);
    EXPECT_EQ(n.n_rows, s.nchoosekRows);
    EXPECT_EQ(n.n_cols, s.nchoosekCols);
  }
  const Matrix_d row = nchoosek(v, 4);
  expectRows(row, 1, {1, 2, 3, 4}, "k = n");
}

} // namespace

namespace {

// Two long columns: comparing every value against every other would take minutes here.
TEST(SetDifference, LongColumnsTakeOneSortEach) {
  const int n = 400000;
  Vector_d a(n), b(n);
  // The counter is long long because i * 104729 reaches about 4.2e10, beyond a 32-bit int. Both
  // multipliers share no factor with n, whose prime factors are 2 and 5, so the remainders visit
  // each value equally often.
  for (long long i = 0; i < n; ++i) {
    a[i] = static_cast<double>((i * 7919) % n);               // a permutation of 0 .. n-1
    b[i] = static_cast<double>(2 * ((i * 104729) % (n / 2))); // even values, each twice
  }
  const Vector_d odds = setdiff_d(a, b);
  // This has to stop the test on a wrong length, because the loop below indexes n / 2 elements.
  // Removing the even numbers from 0 .. n-1 leaves 1, 3, 5 and so on, hence 2i + 1 at index i.
  ASSERT_EQ(odds.n_elem, static_cast<arma::uword>(n / 2));
  for (int i = 0; i < n / 2; ++i)
    ASSERT_EQ(odds[i], 2.0 * i + 1.0);
  EXPECT_EQ(unique_d(b).n_elem, static_cast<arma::uword>(n / 2));
}

} // namespace
