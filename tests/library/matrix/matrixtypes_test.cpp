// The toolkit's matrix types: fixed element widths.
#include "matrix/matrixtypes.h"

#include <gtest/gtest.h>

#include <type_traits>

// Masks and ints have fixed widths: stored mask files and the 32-bit index arithmetic rely on it.
TEST(MatrixTypes, ElementWidthsAreFixed) {
  static_assert(sizeof(Vector_b::elem_type) == 8);
  static_assert(sizeof(Matrix_b::elem_type) == 8);
  static_assert(sizeof(Vector_i::elem_type) == 4);
  static_assert(std::is_same_v<Matrix3d_d::element, double>);
  static_assert(Matrix4d_f::dimensionality == 4);
  SUCCEED();
}
