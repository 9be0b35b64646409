// Sorting with permutations: ties, NaN and extremes against a stable argsort.
#include "matrix/matrixreductions.h"

#include "vornatest.h"

#include "matrix/reductions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace vornaMatrix;

using vornaTest::kInf;
using vornaTest::kNaN;
const float kFNaN = std::numeric_limits<float>::quiet_NaN();
const float kFInf = std::numeric_limits<float>::infinity();

#include "sorting_fixtures.inc"

// Ties between -0 and +0 stay in input order, so the values still match position by position.
using vornaTest::sameValue;

// numpy's argsort(kind='stable'): ties, NaN (last), infinities and the largest finite values,
// which used to stop the sort.
TEST(Sorting, PermutationMatchesStableArgsortWithTiesNaNAndExtremes) {
  const Vector_d x(keys);
  struct Case {
    bool descending;
    const std::vector<int>& expected;
  } cases[] = {{false, keysAscending}, {true, keysDescending}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descending ? "descending" : "ascending");
    // The list starts with stale entries to show that sort_d replaces its contents, unlike sort_f,
    // which appends.
    std::vector<int> perm{42, 43};
    const Vector_d sorted = sort_d(&perm, x, c.descending);
    EXPECT_EQ(perm, c.expected);
    ASSERT_EQ(sorted.n_elem, x.n_elem);
    // The list maps each sorted place to its input position, so sorted[i] must be x[expected[i]].
    // A plain == would fail for the NaN keys.
    for (size_t i = 0; i < perm.size(); ++i)
      EXPECT_TRUE(sameValue(sorted[i], x[c.expected[i]])) << i;
  }
  // The form without a list and direction must sort in ascending order.
  const Vector_d plain = sort_d(x);
  for (size_t i = 0; i < keysAscending.size(); ++i)
    EXPECT_TRUE(sameValue(plain[i], x[keysAscending[i]])) << i;
}

TEST(Sorting, SmallCasesAndEmptyColumns) {
  // Descending order is not the ascending one reversed. For {3, 1, 2, 1} the equal 1s at positions
  // 1 and 3 keep that order both ways, giving {0, 2, 1, 3} rather than {0, 2, 3, 1}. NaN ranks
  // above every number: last when ascending, first when descending.
  struct Case {
    std::vector<double> x;
    bool descending;
    std::vector<double> sorted;
    std::vector<int> perm;
  } cases[] = {
      {{3, 1, 2, 1}, false, {1, 1, 2, 3}, {1, 3, 2, 0}},
      {{3, 1, 2, 1}, true, {3, 2, 1, 1}, {0, 2, 1, 3}},
      {{5, -2, 0}, true, {5, 0, -2}, {0, 2, 1}},
      {{DBL_MAX, 1}, false, {1, DBL_MAX}, {1, 0}},
      {{-DBL_MAX, 1}, true, {1, -DBL_MAX}, {1, 0}},
      {{kNaN, 2, kNaN, 1}, false, {1, 2, kNaN, kNaN}, {3, 1, 0, 2}},
      {{kNaN, 2, kNaN, 1}, true, {kNaN, kNaN, 2, 1}, {0, 2, 1, 3}},
      {{}, false, {}, {}},
  };
  for (const Case& c : cases) {
    // The stale 7 must vanish even for the empty column, whose expected list is empty.
    std::vector<int> perm{7};
    const Vector_d sorted = sort_d(&perm, Vector_d(c.x), c.descending);
    EXPECT_EQ(perm, c.perm);
    ASSERT_EQ(sorted.n_elem, c.sorted.size());
    for (size_t i = 0; i < c.sorted.size(); ++i)
      EXPECT_TRUE(sameValue(sorted[i], c.sorted[i]));
  }
}

TEST(Sorting, FloatSortAppendsItsPermutation) {
  // The 9 already in the list stays in front, and the new positions 1, 0 follow it. They count
  // from the start of the sorted column, not from the start of the list.
  std::vector<int> perm{9};
  const Vector_f two = sort_f(&perm, Vector_f{2, 1});
  EXPECT_EQ(perm, (std::vector<int>{9, 1, 0}));
  EXPECT_EQ(two[0], 1.0f);

  perm.assign(1, -5);
  const Vector_f x(fkeys);
  const Vector_f sorted = sort_f(&perm, x);
  std::vector<int> expected{-5};
  expected.insert(expected.end(), fkeysAscending.begin(), fkeysAscending.end());
  EXPECT_EQ(perm, expected);
  for (size_t i = 0; i < fkeysAscending.size(); ++i)
    EXPECT_TRUE(sameValue(sorted[i], x[fkeysAscending[i]])) << i;
}

TEST(Sorting, ComplexSortOrdersByRealPartStably) {
  // (1, 5) comes first despite having the largest magnitude. (2, 0) and (2, -1) tie on the real
  // part and keep their input order; ordering ties by imaginary part would swap them.
  const Vector_c small = sort_c(Vector_c{{2, 0}, {1, 5}, {2, -1}});
  EXPECT_EQ(small[0], std::complex<double>(1, 5));
  EXPECT_EQ(small[1], std::complex<double>(2, 0));
  EXPECT_EQ(small[2], std::complex<double>(2, -1));

  Vector_c z(cplxSortRe.size());
  for (size_t i = 0; i < z.n_elem; ++i)
    z[i] = {cplxSortRe[i], cplxSortIm[i]};
  const Vector_c sorted = sort_c(z);
  // The imaginary parts are the input positions, so they spell out the permutation.
  for (size_t i = 0; i < cplxSortOrder.size(); ++i)
    EXPECT_EQ(sorted[i].imag(), cplxSortOrder[i]) << i;
  EXPECT_EQ(sort_c(Vector_c()).n_elem, 0u);
}

TEST(Sorting, ColumnWiseMatrixSortKeepsColumnsApart) {
  Matrix_d m{{3, 1}, {1, 2}};
  EXPECT_TRUE(arma::approx_equal(sort_d(m), Matrix_d{{1, 1}, {3, 2}}, "absdiff", 0.0));
  // Each column tests one thing: the largest finite value against infinity, NaNs moving below -1,
  // and zeros of both signs, which are ties and therefore stay where they are.
  Matrix_d extremes{{DBL_MAX, kNaN, 0}, {1, -1, 0}, {kInf, kNaN, -0.0}};
  const Matrix_d sorted = sort_d(extremes);
  const Matrix_d expected{{1, -1, 0}, {DBL_MAX, kNaN, 0}, {kInf, kNaN, -0.0}};
  ASSERT_EQ(sorted.n_rows, 3u);
  ASSERT_EQ(sorted.n_cols, 3u);
  for (arma::uword i = 0; i < expected.n_elem; ++i)
    EXPECT_TRUE(sameValue(sorted[i], expected[i])) << i;
  // A matrix without rows has nothing to sort but must keep its four columns.
  Matrix_d empty(0, 4);
  EXPECT_EQ(sort_d(empty).n_cols, 4u);
}

// A large column with many ties: the result is ordered, the list is a permutation, and equal
// values keep their input order; the median agrees with the full sort.
TEST(Sorting, LargeColumnWithTiesIsAStablePermutation) {
  std::mt19937 gen(7);
  // At most 51 distinct values spread over about 100000 elements guarantee many ties. Halves are
  // exact in binary, so the median can be compared without a tolerance.
  std::uniform_int_distribution<int> small(0, 50);
  // An odd and an even length, because the median takes one middle element or the mean of two.
  for (const int n : {100001, 100000}) {
    Vector_d x(n);
    for (double& v : x)
      v = small(gen) * 0.5;
    std::vector<int> perm;
    const Vector_d sorted = sort_d(&perm, x, false);
    std::vector<int> seen(perm);
    // Once sorted, the list must equal 0 .. n-1, which rules out missing and repeated positions
    // together.
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_EQ(seen, all);
    for (int i = 1; i < n; ++i) {
      ASSERT_LE(sorted[i - 1], sorted[i]);
      if (sorted[i - 1] == sorted[i]) {
        // Among equal values the input positions must rise, which is what makes the sort stable.
        ASSERT_LT(perm[i - 1], perm[i]);
      }
    }
    // For 100001 elements this is sorted[50000]; for 100000 it is the mean of sorted[49999] and
    // sorted[50000].
    const double expectedMedian = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    EXPECT_EQ(median_d(x), expectedMedian);
  }
}

} // namespace
