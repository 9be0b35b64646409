// Element-wise comparisons of multi-dimensional arrays.
#include "matrix/multiarraycompare.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

namespace {

using Mask3 = boost::multi_array<bool, 3>;
using Mask4 = boost::multi_array<bool, 4>;

using vornaTest::kInf;
using vornaTest::kNaN;

// Column-major storage-order values: 1, 2, 2, NaN, -inf, +inf, -0.0, 3 (0 = false, 1 = true
// in the expected masks below, in the same order).
const std::vector<double> kValues{1.0, 2.0, 2.0, kNaN, -kInf, kInf, -0.0, 3.0};

// The copy has no length check, so the array must hold at least eight elements; both shapes used
// below, 2x2x2 and 1x2x2x2, hold exactly eight.
template <class A> A filledArray(A a) {
  std::copy(kValues.begin(), kValues.end(), a.data());
  return a;
}

// Reads the mask in memory order, so the result lines up with the expected lists only for
// column-major masks. The bools become 0 and 1.
template <class M> std::vector<int> marks(const M& m) {
  return std::vector<int>(m.data(), m.data() + m.num_elements());
}

struct Case {
  const char* name;
  double x;
  std::vector<int> expected;
};

} // namespace

TEST(MultiArrayCompare, ComparisonsAndMarkersFollowIeeeRulesInThreeAndFourDimensions) {
  const Matrix3d_d a3 =
      filledArray(Matrix3d_d(boost::extents[2][2][2], boost::fortran_storage_order()));
  const Matrix4d_d a4 =
      filledArray(Matrix4d_d(boost::extents[1][2][2][2], boost::fortran_storage_order()));
  using F3 = void (*)(Mask3*, const Matrix3d_d&, const double&);
  using F4 = void (*)(Mask4*, const Matrix4d_d&, const double&);
  // One row runs both ranks: the pointer types of f3 and f4 pick the matching overload when the
  // same function name is given twice.
  struct Op {
    Case c;
    F3 f3;
    F4 f4;
  };
  // With "lt 2", the values 1, -inf and -0.0 are below 2, which marks positions 0, 4 and 6. NaN at
  // position 3 stays 0 in every row, including those that compare against NaN.
  const Op ops[] = {
      {{"eq 2", 2.0, {0, 1, 1, 0, 0, 0, 0, 0}}, eq, eq},
      {{"eq 0 (matches -0.0)", 0.0, {0, 0, 0, 0, 0, 0, 1, 0}}, eq, eq},
      {{"eq +inf", kInf, {0, 0, 0, 0, 0, 1, 0, 0}}, eq, eq},
      {{"eq NaN", kNaN, {0, 0, 0, 0, 0, 0, 0, 0}}, eq, eq},
      {{"lt 2", 2.0, {1, 0, 0, 0, 1, 0, 1, 0}}, lt, lt},
      {{"lt 0", 0.0, {0, 0, 0, 0, 1, 0, 0, 0}}, lt, lt},
      {{"lt lowest", std::numeric_limits<double>::lowest(), {0, 0, 0, 0, 1, 0, 0, 0}}, lt, lt},
      {{"goet 2", 2.0, {0, 1, 1, 0, 0, 1, 0, 1}}, goet, goet},
      {{"goet NaN", kNaN, {0, 0, 0, 0, 0, 0, 0, 0}}, goet, goet},
      {{"gt 2", 2.0, {0, 0, 0, 0, 0, 1, 0, 1}}, gt, gt},
      {{"gt -inf", -kInf, {1, 1, 1, 0, 0, 1, 1, 1}}, gt, gt},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.c.name);
    // Masks start larger than the source and must come back with exactly its extents.
    Mask3 m3(boost::extents[3][3][3], boost::fortran_storage_order());
    op.f3(&m3, a3, op.c.x);
    EXPECT_EQ(m3.shape()[0], 2u);
    EXPECT_EQ(m3.num_elements(), 8u);
    EXPECT_EQ(marks(m3), op.c.expected);
    Mask4 m4(boost::extents[2][2][2][2], boost::fortran_storage_order());
    op.f4(&m4, a4, op.c.x);
    // The first extent has to shrink from 2 to 1 here, while the last one stays 2.
    EXPECT_EQ(m4.shape()[0], 1u);
    EXPECT_EQ(m4.shape()[3], 2u);
    EXPECT_EQ(marks(m4), op.c.expected);
  }

  // These masks start with a single element, so the first call has to grow them. Later calls reuse
  // them and must overwrite the marks left by the call before.
  Mask3 m3(boost::extents[1][1][1], boost::fortran_storage_order());
  Mask4 m4(boost::extents[1][1][1][1], boost::fortran_storage_order());
  vornaMath::vornaIsNan(&m3, a3);
  EXPECT_EQ(marks(m3), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
  vornaMath::vornaIsNan(&m4, a4);
  EXPECT_EQ(marks(m4), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
  // The expected mask has a 1 at position 3 as well: NaN is marked together with the two
  // infinities.
  vornaMath::vornaIsInf(&m3, a3);
  EXPECT_EQ(marks(m3), (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0}));
  vornaMath::vornaIsInf(&m4, a4);
  EXPECT_EQ(marks(m4), (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0}));
}

TEST(MultiArrayCompare, MaskElementsBelongToTheSourceElementsWithTheSameIndices) {
  // Distinct extents catch a mask laid out in the wrong order: only a(1, 2, 3) is negative.
  Matrix3d_d a(boost::extents[2][3][4], boost::fortran_storage_order());
  std::fill_n(a.data(), a.num_elements(), 1.0);
  a[1][2][3] = -1.0;
  // The reversed extents also hold 24 elements, so matching the element count alone would not give
  // the mask the right shape.
  Mask3 m(boost::extents[4][3][2], boost::fortran_storage_order());
  lt(&m, a, 0.0);
  // These stop the test on a wrong shape, because the loops below index the mask with the source's
  // extents.
  ASSERT_EQ(m.shape()[0], 2u);
  ASSERT_EQ(m.shape()[1], 3u);
  ASSERT_EQ(m.shape()[2], 4u);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m[i][j][k], i == 1 && j == 2 && k == 3) << i << j << k;

  // Also when the mask was built row-major.
  Mask3 c(boost::extents[1][1][1]);
  // The result is read by index and not through marks, because the memory order of this mask may
  // differ from the source's.
  lt(&c, a, 0.0);
  EXPECT_TRUE(c[1][2][3]);
  EXPECT_FALSE(c[0][2][3]);

  // A zero extent gives a mask with that extent and no elements.
  Matrix4d_d empty(boost::extents[3][0][2][1], boost::fortran_storage_order());
  Mask4 m4(boost::extents[2][2][2][2], boost::fortran_storage_order());
  vornaMath::vornaIsInf(&m4, empty);
  EXPECT_EQ(m4.shape()[0], 3u);
  EXPECT_EQ(m4.shape()[1], 0u);
  EXPECT_EQ(m4.shape()[2], 2u);
  // The count is 3 * 0 * 2 * 1 = 0, although the other extents are kept.
  EXPECT_EQ(m4.num_elements(), 0u);
}
