#include "matrix/multiarray.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace {

// 2 x 3 x 4, values 0 .. 23 in column-major storage order: a(i, j, k) = i + 2j + 6k.
template <class A> A ramp() {
  A a(boost::extents[2][3][4], boost::fortran_storage_order());
  std::iota(a.data(), a.data() + a.num_elements(), 0);
  return a;
}

template <class V> std::vector<double> values(const V& v) {
  return std::vector<double>(v.begin(), v.end());
}

} // namespace

TEST(MultiArray, ColumnRunsAlongTheDimensionThePairLeavesFree) {
  Matrix3d_d a = ramp<Matrix3d_d>();
  Matrix3d_f f = ramp<Matrix3d_f>();
  struct Case {
    int dimA, idxA, dimB, idxB;
    std::vector<double> line;
  };
  const Case cases[] = {
      {1, 1, 2, 2, {5, 11, 17, 23}}, // a(1, 2, k)
      {1, 0, 3, 3, {18, 20, 22}},    // a(0, k, 3)
      {2, 1, 3, 2, {14, 15}},        // a(k, 1, 2)
      {2, 1, 1, 0, {}},              // reversed pair
      {3, 0, 2, 0, {}},
      {1, 0, 1, 0, {}}, // repeated dimension
      {0, 0, 2, 0, {}},
      {2, 0, 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dimA << "," << c.dimB);
    EXPECT_EQ(values(vornaMatrix::Matrix3dColumn(a, c.dimA, c.idxA, c.dimB, c.idxB)), c.line);
    EXPECT_EQ(values(vornaMatrix::Matrix3dColumn(f, c.dimA, c.idxA, c.dimB, c.idxB)), c.line);
  }
  // The array is only read.
  EXPECT_EQ(a[1][2][3], 23.0);
}

TEST(MultiArray, ColumnHonoursStorageOrderAndRefusesIndicesOutsideTheArray) {
  // A row-major array with the same elements gives the same lines.
  Matrix3d_d c(boost::extents[2][3][4]);
  Matrix3d_d f = ramp<Matrix3d_d>();
  std::copy(f.begin(), f.end(), c.begin());
  EXPECT_EQ(values(vornaMatrix::Matrix3dColumn(c, 1, 1, 2, 2)),
            (std::vector<double>{5, 11, 17, 23}));
  EXPECT_EQ(values(vornaMatrix::Matrix3dColumn(c, 2, 2, 3, 1)), (std::vector<double>{10, 11}));

  // Fixed indices outside their extent are refused in every build: nothing is read outside.
  for (const auto& bad : {std::array<int, 4>{1, 2, 2, 0}, std::array<int, 4>{1, -1, 3, 0},
                          std::array<int, 4>{2, 0, 3, 4}, std::array<int, 4>{1, 0, 2, 3}}) {
    EXPECT_THROW(vornaMatrix::Matrix3dColumn(f, bad[0], bad[1], bad[2], bad[3]), std::out_of_range);
  }
  // An empty free extent gives an empty line.
  Matrix3d_d flat(boost::extents[2][0][1], boost::fortran_storage_order());
  EXPECT_TRUE(vornaMatrix::Matrix3dColumn(flat, 1, 1, 3, 0).is_empty());
}
