// Three- and four-dimensional arrays: columns, planes, stacks, index lists against numpy.
#include "matrix/multiarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <type_traits>
#include <vector>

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

namespace {

#include "multiarray_fixtures.inc"

// The fixture sources as column-major arrays of element type T.
template <class T> boost::multi_array<T, 3> source3() {
  boost::multi_array<T, 3> a(boost::extents[3][4][2], boost::fortran_storage_order());
  std::copy(std::begin(kA3), std::end(kA3), a.data());
  return a;
}

template <class T> boost::multi_array<T, 4> source4() {
  boost::multi_array<T, 4> a(boost::extents[2][3][4][5], boost::fortran_storage_order());
  std::copy(std::begin(kA4), std::end(kA4), a.data());
  return a;
}

template <class A> std::vector<std::size_t> shapeOf(const A& a) {
  return std::vector<std::size_t>(a.shape(), a.shape() + A::dimensionality);
}

// Storage-order contents, exact: these operations only copy elements.
template <class A> std::vector<double> stored(const A& a) {
  return std::vector<double>(a.data(), a.data() + a.num_elements());
}

std::vector<double> reference(const double* ref, std::size_t n, bool asFloat) {
  std::vector<double> out(ref, ref + n);
  if (asFloat)
    for (double& v : out)
      v = static_cast<float>(v);
  return out;
}

template <class T> void expectPlanes3() {
  auto a = source3<T>();
  for (const Plane3Case& c : kPlane3Cases) {
    SCOPED_TRACE(testing::Message() << "dim " << c.dim);
    const auto plane = vornaMatrix::Matrix3dPlane(a, c.dim, c.idx);
    ASSERT_EQ(plane.n_rows, c.shape[0]);
    ASSERT_EQ(plane.n_cols, c.shape[1]);
    EXPECT_EQ(values(plane), reference(c.ref, c.n, std::is_same_v<T, float>));
  }
  for (const int dim : {0, 4, -1})
    EXPECT_TRUE(vornaMatrix::Matrix3dPlane(a, dim, 0).is_empty()) << dim;
  EXPECT_EQ(stored(a), reference(kA3, std::size(kA3), std::is_same_v<T, float>));
}

template <class T> void expectPlanes4() {
  auto a = source4<T>();
  for (const Plane4Case& c : kPlane4Cases) {
    SCOPED_TRACE(testing::Message() << "dims " << c.dimA << "," << c.dimB);
    const auto plane = vornaMatrix::Matrix4dPlane(a, c.dimA, c.idxA, c.dimB, c.idxB);
    ASSERT_EQ(plane.n_rows, c.shape[0]);
    ASSERT_EQ(plane.n_cols, c.shape[1]);
    EXPECT_EQ(values(plane), reference(c.ref, c.n, std::is_same_v<T, float>));
  }
  // Pairs must be named in increasing order within 1..4.
  for (const auto& pair :
       {std::array<int, 2>{2, 1}, std::array<int, 2>{4, 3}, std::array<int, 2>{2, 2},
        std::array<int, 2>{0, 2}, std::array<int, 2>{3, 5}}) {
    EXPECT_TRUE(vornaMatrix::Matrix4dPlane(a, pair[0], 0, pair[1], 0).is_empty())
        << pair[0] << "," << pair[1];
  }
}

} // namespace

TEST(MultiArray, PlanesOfThreeAndFourDimensionalArraysMatchNumpy) {
  expectPlanes3<double>();
  expectPlanes3<float>();
  expectPlanes4<double>();
  expectPlanes4<float>();
}

TEST(MultiArray, PlaneFixedIndicesGoToTheNamedDimensions) {
  // Indices 5 and 7 must land on dimensions 2 and 4: a(i, 5, j, 7), E1 x E3.
  Matrix4d_d a(boost::extents[2][6][3][8], boost::fortran_storage_order());
  std::iota(a.data(), a.data() + a.num_elements(), 0.0);
  const Matrix_d plane = vornaMatrix::Matrix4dPlane(a, 2, 5, 4, 7);
  ASSERT_EQ(plane.n_rows, 2u);
  ASSERT_EQ(plane.n_cols, 3u);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(plane(i, j), a[i][5][j][7]) << i << "," << j;

  // A zero extent among the remaining dimensions gives an empty side, not an error.
  Matrix3d_d flat(boost::extents[2][3][0], boost::fortran_storage_order());
  const Matrix_d side = vornaMatrix::Matrix3dPlane(flat, 1, 1);
  EXPECT_EQ(side.n_rows, 3u);
  EXPECT_EQ(side.n_cols, 0u);

  // A row-major source gives the same planes as its column-major twin.
  Matrix3d_d f = source3<double>();
  Matrix3d_d c(boost::extents[3][4][2]);
  c = f;
  for (const Plane3Case& p : kPlane3Cases)
    EXPECT_EQ(values(vornaMatrix::Matrix3dPlane(c, p.dim, p.idx)),
              values(vornaMatrix::Matrix3dPlane(f, p.dim, p.idx)));
}

TEST(MultiArray, FixedIndicesOutsideTheArrayAreRefusedBeforeAnythingIsWritten) {
  Matrix3d_d a3 = source3<double>();
  Matrix4d_d a4 = source4<double>();
  EXPECT_THROW(vornaMatrix::Matrix3dPlane(a3, 2, 4), std::out_of_range);
  EXPECT_THROW(vornaMatrix::Matrix3dPlane(a3, 3, -1), std::out_of_range);
  EXPECT_THROW(vornaMatrix::Matrix4dPlane(a4, 1, 2, 3, 0), std::out_of_range);
  EXPECT_THROW(vornaMatrix::Matrix4dPlane(a4, 1, 0, 4, 5), std::out_of_range);

  Matrix3d_d stack(boost::extents[1][1][1], boost::fortran_storage_order());
  stack[0][0][0] = 42.0;
  EXPECT_THROW(vornaMatrix::Matrix4dStack(&stack, a4, 4, 5), std::out_of_range);
  Matrix4d_d out(boost::extents[1][1][1][1], boost::fortran_storage_order());
  out[0][0][0][0] = 42.0;
  EXPECT_THROW(vornaMatrix::MIndex4d_d(&out, a4, 2, {0, 3}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndex4d_d(&out, a4, 1, {0}, 3, {-1}), std::out_of_range);
  EXPECT_EQ(shapeOf(stack), (std::vector<std::size_t>{1, 1, 1}));
  EXPECT_EQ(stack[0][0][0], 42.0);
  EXPECT_EQ(shapeOf(out), (std::vector<std::size_t>{1, 1, 1, 1}));
  EXPECT_EQ(out[0][0][0][0], 42.0);
}

TEST(MultiArray, StacksReplaceTheOutputAndMatchNumpy) {
  Matrix4d_d a = source4<double>();
  Matrix4d_f af = source4<float>();
  for (const StackCase& c : kStackCases) {
    SCOPED_TRACE(testing::Message() << "dim " << c.dim);
    // Outputs that held a larger array come back with exactly the block's extents.
    Matrix3d_d out(boost::extents[6][6][6], boost::fortran_storage_order());
    std::fill_n(out.data(), out.num_elements(), -1.0);
    vornaMatrix::Matrix4dStack(&out, a, c.dim, c.idx);
    EXPECT_EQ(shapeOf(out), std::vector<std::size_t>(c.shape.begin(), c.shape.end()));
    EXPECT_EQ(stored(out), reference(c.ref, c.n, false));

    Matrix3d_f outf(boost::extents[0][0][0], boost::fortran_storage_order());
    vornaMatrix::Matrix4dStack(&outf, af, c.dim, c.idx);
    EXPECT_EQ(stored(outf), reference(c.ref, c.n, true));
  }
  // Another dimension leaves the output as it was, extents and content.
  Matrix3d_d kept = source3<double>();
  for (const int dim : {0, 5}) {
    vornaMatrix::Matrix4dStack(&kept, a, dim, 0);
    EXPECT_EQ(shapeOf(kept), (std::vector<std::size_t>{3, 4, 2}));
    EXPECT_EQ(stored(kept), reference(kA3, std::size(kA3), false));
  }
  // A zero remaining extent leaves an empty block.
  Matrix4d_d thin(boost::extents[2][0][3][2], boost::fortran_storage_order());
  vornaMatrix::Matrix4dStack(&kept, thin, 4, 1);
  EXPECT_EQ(shapeOf(kept), (std::vector<std::size_t>{2, 0, 3}));
}

TEST(MultiArray, IndexListsPickSubArraysThatMatchNumpy) {
  Matrix4d_d a = source4<double>();
  Matrix4d_f af = source4<float>();
  for (const Index1Case& c : kIndex1Cases) {
    SCOPED_TRACE(testing::Message() << "dim " << c.dim);
    Matrix4d_d out(boost::extents[7][1][1][1], boost::fortran_storage_order());
    vornaMatrix::MIndex4d_d(&out, a, c.dim, kLists[c.dim - 1]);
    EXPECT_EQ(shapeOf(out), std::vector<std::size_t>(c.shape.begin(), c.shape.end()));
    EXPECT_EQ(stored(out), reference(c.ref, c.n, false));
    Matrix4d_f outf(boost::extents[0][0][0][0], boost::fortran_storage_order());
    vornaMatrix::MIndex4d_f(&outf, af, c.dim, kLists[c.dim - 1]);
    EXPECT_EQ(stored(outf), reference(c.ref, c.n, true));
  }
  for (const Index2Case& c : kIndex2Cases) {
    SCOPED_TRACE(testing::Message() << "dims " << c.dimA << "," << c.dimB);
    Matrix4d_d out(boost::extents[0][0][0][0], boost::fortran_storage_order());
    vornaMatrix::MIndex4d_d(&out, a, c.dimA, kLists[c.dimA - 1], c.dimB, kLists[c.dimB - 1]);
    EXPECT_EQ(shapeOf(out), std::vector<std::size_t>(c.shape.begin(), c.shape.end()));
    EXPECT_EQ(stored(out), reference(c.ref, c.n, false));
    Matrix4d_f outf(boost::extents[0][0][0][0], boost::fortran_storage_order());
    vornaMatrix::MIndex4d_f(&outf, af, c.dimA, kLists[c.dimA - 1], c.dimB, kLists[c.dimB - 1]);
    EXPECT_EQ(stored(outf), reference(c.ref, c.n, true));
  }
}

TEST(MultiArray, IndexListEdgeCases) {
  Matrix4d_d a = source4<double>();

  // Planes 2, 2 and 0 of dimension 3, in that order.
  Matrix4d_d out(boost::extents[0][0][0][0], boost::fortran_storage_order());
  vornaMatrix::MIndex4d_d(&out, a, 3, {2, 2, 0});
  EXPECT_EQ(shapeOf(out), (std::vector<std::size_t>{2, 3, 3, 5}));
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(out[1][2][p][4], a[1][2][p == 2 ? 0 : 2][4]) << p;

  // An empty list gives extent 0 in its dimension.
  vornaMatrix::MIndex4d_d(&out, a, 2, {});
  EXPECT_EQ(shapeOf(out), (std::vector<std::size_t>{2, 0, 4, 5}));

  // Other dimensions or pairs leave the output exactly as it was.
  Matrix4d_d kept = source4<double>();
  vornaMatrix::MIndex4d_d(&kept, a, 5, {0});
  vornaMatrix::MIndex4d_d(&kept, a, 0, {0});
  vornaMatrix::MIndex4d_d(&kept, a, 3, {0}, 2, {0});
  vornaMatrix::MIndex4d_d(&kept, a, 2, {0}, 2, {0});
  vornaMatrix::MIndex4d_d(&kept, a, 4, {0}, 5, {0});
  EXPECT_EQ(shapeOf(kept), shapeOf(a));
  EXPECT_EQ(stored(kept), stored(a));

  // The output may be the source itself.
  vornaMatrix::MIndex4d_d(&kept, kept, 2, kLists[1]);
  EXPECT_EQ(stored(kept), reference(kA4Index2, std::size(kA4Index2), false));
}

TEST(MultiArray, ConstructorsGiveNewExtentsAndFillEveryElement) {
  // Arrays that held data come back with the new extents, every element set, still column-major.
  Matrix3d_d a3 = source3<double>();
  vornaMatrix::ZeroMatrix3d(&a3, {{2, 5, 3}});
  EXPECT_EQ(shapeOf(a3), (std::vector<std::size_t>{2, 5, 3}));
  EXPECT_EQ(stored(a3), std::vector<double>(30, 0.0));
  a3[1][0][0] = 7.0;
  EXPECT_EQ(a3.data()[1], 7.0);

  Matrix4d_d a4 = source4<double>();
  vornaMatrix::ScalarMatrix4d(&a4, {{1, 2, 3, 4}}, -2.5);
  EXPECT_EQ(shapeOf(a4), (std::vector<std::size_t>{1, 2, 3, 4}));
  EXPECT_EQ(stored(a4), std::vector<double>(24, -2.5));
  a4[0][1][0][0] = 7.0;
  EXPECT_EQ(a4.data()[1], 7.0);

  Matrix3d_f f3(boost::extents[1][1][1], boost::fortran_storage_order());
  vornaMatrix::ScalarMatrix3d(&f3, {{3, 1, 2}}, 1.5f);
  EXPECT_EQ(stored(f3), std::vector<double>(6, 1.5));
  vornaMatrix::ZeroMatrix3d(&f3, {{0, 4, 2}});
  EXPECT_EQ(shapeOf(f3), (std::vector<std::size_t>{0, 4, 2}));

  // The float form stores the float nearest to the double value.
  Matrix4d_f f4(boost::extents[1][1][1][1], boost::fortran_storage_order());
  vornaMatrix::ScalarMatrix4d(&f4, {{2, 2, 1, 2}}, 0.1);
  for (std::size_t n = 0; n < f4.num_elements(); ++n)
    EXPECT_EQ(f4.data()[n], 0.1f);
  vornaMatrix::ZeroMatrix4d(&f4, {{2, 1, 1, 1}});
  EXPECT_EQ(stored(f4), std::vector<double>(2, 0.0));

  // A negative extent is refused and the array is left alone.
  EXPECT_THROW(vornaMatrix::ZeroMatrix4d(&f4, {{2, -1, 1, 1}}), std::length_error);
  EXPECT_EQ(shapeOf(f4), (std::vector<std::size_t>{2, 1, 1, 1}));
}
