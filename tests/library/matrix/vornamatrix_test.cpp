// The theme headers must live together in one translation unit: no overload of one theme may
// make a call of another ambiguous.
#include "matrix/vornamatrix.h"

#include <gtest/gtest.h>

using namespace vornaMatrix;

TEST(MatrixToolkit, ThemesComposeInOneTranslationUnit) {
  const Vector_d v{3, 1, 2};
  const Vector_d doubled = v * 2.0;
  const Vector_b big = doubled > 3.0;
  const std::vector<int> at = find(big, -1, true);
  const Vector_d picked = VIndex_d(doubled, at);
  EXPECT_EQ(at, (std::vector<int>{0, 2}));
  EXPECT_DOUBLE_EQ(nansum_d(picked), 10.0);
  EXPECT_DOUBLE_EQ(median_d(sqrt_d(pow_d(v, 2.0))), 2.0);
  EXPECT_EQ(sort_d(v)(0), 1.0);
}
