// Logical masks: any, all and not on matrices and multi-dimensional arrays.
#include "matrix/masks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mask = unsigned long long;

std::string show(const std::vector<Mask>& v) {
  std::string s = "(";
  for (std::size_t i = 0; i < v.size(); ++i)
    s += (i ? ", " : "") + std::to_string(v[i]);
  return s + ")";
}

std::vector<Mask> storage(const Matrix_b& m) { return std::vector<Mask>(m.begin(), m.end()); }

} // namespace

// `any` looks for the value 1 exactly while `all` only rejects 0, so a mask holding 2 is
// "all set" but not "any set".
TEST(Masks, AnyLooksForOneAllLooksForZero) {
  struct Case {
    std::vector<Mask> mask;
    bool any, all;
  };
  const Case cases[] = {
      {{}, false, true},     {{0, 2}, false, false},    {{2, 1}, true, true},
      {{2, 2}, false, true}, {{0, 0, 0}, false, false}, {{0, 1, 0}, true, false},
      {{1}, true, true},     {{7, 0}, false, false},
  };
  for (const Case& c : cases) {
    const Vector_b v(c.mask);
    EXPECT_EQ(vornaMatrix::any(v), c.any) << show(c.mask);
    EXPECT_EQ(vornaMatrix::all(v), c.all) << show(c.mask);
    // The same elements as one matrix row, and stacked as one matrix column.
    const Matrix_b row = Matrix_b(v).t();
    const Matrix_b col(v);
    EXPECT_EQ(vornaMatrix::any(row), c.any) << show(c.mask);
    EXPECT_EQ(vornaMatrix::all(row), c.all) << show(c.mask);
    EXPECT_EQ(vornaMatrix::any(col), c.any) << show(c.mask);
    EXPECT_EQ(vornaMatrix::all(col), c.all) << show(c.mask);
  }
  // Every element of a matrix is visited, not only its first column.
  EXPECT_TRUE(vornaMatrix::any(Matrix_b{{0, 0, 0}, {0, 0, 1}}));
  EXPECT_FALSE(vornaMatrix::all(Matrix_b{{1, 1, 1}, {1, 1, 0}}));
  EXPECT_FALSE(vornaMatrix::any(Matrix_b(0, 3)));
  EXPECT_TRUE(vornaMatrix::all(Matrix_b(4, 0)));
}

TEST(Masks, MultiArrayAnyAndAllVisitEveryElement) {
  boost::multi_array<bool, 3> a3(boost::extents[2][3][2], boost::fortran_storage_order());
  std::fill(a3.data(), a3.data() + a3.num_elements(), false);
  EXPECT_FALSE(vornaMatrix::any(a3));
  EXPECT_FALSE(vornaMatrix::all(a3));
  a3[1][2][1] = true; // last in storage order
  EXPECT_TRUE(vornaMatrix::any(a3));
  EXPECT_FALSE(vornaMatrix::all(a3));
  std::fill(a3.data(), a3.data() + a3.num_elements(), true);
  a3[0][0][0] = false; // first in storage order
  EXPECT_FALSE(vornaMatrix::all(a3));
  a3[0][0][0] = true;
  EXPECT_TRUE(vornaMatrix::all(a3));

  boost::multi_array<bool, 4> a4(boost::extents[2][2][3][2], boost::fortran_storage_order());
  std::fill(a4.data(), a4.data() + a4.num_elements(), true);
  EXPECT_TRUE(vornaMatrix::any(a4));
  EXPECT_TRUE(vornaMatrix::all(a4));
  a4[1][0][2][1] = false;
  EXPECT_TRUE(vornaMatrix::any(a4));
  EXPECT_FALSE(vornaMatrix::all(a4));
  std::fill(a4.data(), a4.data() + a4.num_elements(), false);
  a4[0][1][1][0] = true;
  EXPECT_TRUE(vornaMatrix::any(a4));

  // Empty arrays, one empty dimension at a time: nothing is set, and nothing contradicts "all".
  for (std::size_t empty = 0; empty < 4; ++empty) {
    boost::array<std::size_t, 4> shape{2, 3, 1, 2};
    shape[empty] = 0;
    boost::multi_array<bool, 4> e4(shape);
    EXPECT_FALSE(vornaMatrix::any(e4)) << "empty dimension " << empty;
    EXPECT_TRUE(vornaMatrix::all(e4)) << "empty dimension " << empty;
    if (empty < 3) {
      boost::multi_array<bool, 3> e3(
          boost::array<std::size_t, 3>{shape[0], shape[1], shape[2] * shape[3]});
      EXPECT_FALSE(vornaMatrix::any(e3)) << "empty dimension " << empty;
      EXPECT_TRUE(vornaMatrix::all(e3)) << "empty dimension " << empty;
    }
  }
}

TEST(Masks, NotGivesExactlyZeroOrOneInTheSameShape) {
  EXPECT_EQ(storage(vornaMatrix::Not(Vector_b{0, 1, 2, 0})), (std::vector<Mask>{1, 0, 0, 1}));
  EXPECT_EQ(vornaMatrix::Not(Vector_b()).n_elem, 0u);

  const Matrix_b m{{0, 5, 1}, {1, 0, 0}};
  const Matrix_b n = vornaMatrix::Not(m);
  ASSERT_EQ(n.n_rows, 2u);
  ASSERT_EQ(n.n_cols, 3u);
  EXPECT_EQ(storage(n), (std::vector<Mask>{1, 0, 0, 1, 0, 1}));
  // Twice gives the 0/1 form of the original.
  EXPECT_EQ(storage(vornaMatrix::Not(n)), (std::vector<Mask>{0, 1, 1, 0, 1, 0}));
  const Matrix_b empty = vornaMatrix::Not(Matrix_b(0, 4));
  EXPECT_EQ(empty.n_rows, 0u);
  EXPECT_EQ(empty.n_cols, 4u);
}
