// The shared test comparers: a comparer that passed everything would silently weaken every test.
#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <span>
#include <vector>

using vornaTest::kInf;
using vornaTest::kNaN;

namespace {

using cx = std::complex<double>;

// The table pins the tolerance forms and the special values that plain subtraction gets wrong.
// Infinity minus itself is NaN, so equal infinities need their own check; a relative tolerance of
// 1.0 on a wanted infinity is itself infinite and would let 1e308 or the opposite infinity pass.
TEST(Comparers, WithinHonoursEachToleranceAndTheSpecialValues) {
  // An empty tolerance `{}` asks for equality. In "absolute plus relative" the allowance is 10 *
  // 1e-10 + 1.1e-9 = 2.1e-9, just over the difference of 2e-9, so neither share alone would do.
  // relAboveOne(1e-12) allows 1e-12 at 1e-3 but 1e-9 at 1e3.
  const struct {
    const char* what;
    double got, want;
    vornaTest::Tolerance tol;
    bool same;
  } cases[] = {
      {"exact", 1.5, 1.5, {}, true},
      {"one ulp off, exact wanted", 1.0, 1.0 + 0x1p-52, {}, false},
      {"inside absolute", 1.0, 1.0 + 1e-10, vornaTest::absTol(2e-10), true},
      {"outside absolute", 1.0, 1.0 + 3e-10, vornaTest::absTol(2e-10), false},
      {"relative scales with the wanted value", 1e6, 1e6 + 0.5, vornaTest::relTol(1e-6), true},
      {"relative is not absolute", 1e-6, 2e-6, vornaTest::relTol(1e-3), false},
      {"absolute plus relative", 10.0, 10.0 + 2e-9, vornaTest::relTol(1e-10, 1.1e-9), true},
      {"absolute below one", 1e-3, 1e-3 + 5e-13, vornaTest::relAboveOne(1e-12), true},
      {"relative above one", 1e3, 1e3 + 5e-10, vornaTest::relAboveOne(1e-12), true},
      {"relative above one, outside", 1e3, 1e3 + 2e-9, vornaTest::relAboveOne(1e-12), false},
      {"NaN matches NaN", kNaN, kNaN, {}, true},
      {"NaN does not match a number", kNaN, 0.0, vornaTest::absTol(1e300), false},
      {"a number does not match NaN", 0.0, kNaN, vornaTest::absTol(1e300), false},
      {"same infinity", -kInf, -kInf, {}, true},
      {"other infinity", kInf, -kInf, vornaTest::relTol(1.0), false},
      {"finite for infinite", 1e308, kInf, vornaTest::relTol(1.0), false},
      {"signed zeros are one value", -0.0, 0.0, {}, true},
  };
  // EXPECT lets the remaining rows run after a mismatch, and `what` names the row that failed.
  for (const auto& c : cases)
    EXPECT_EQ(vornaTest::within(c.got, c.want, c.tol), c.same) << c.what;
}

TEST(Comparers, ComplexValuesCompareTheModulusOfTheDifference) {
  EXPECT_TRUE(vornaTest::within(cx(3, 4), cx(3, 4 + 1e-9), vornaTest::absTol(1.1e-9)));
  // Each part is within 0.8e-9 but the modulus of the difference is 1.13e-9.
  EXPECT_FALSE(vornaTest::within(cx(0.8e-9, 0.8e-9), cx(0, 0), vornaTest::absTol(1e-9)));
  // NaN has to stand in the same part on both sides; swapped between the real and imaginary parts
  // it fails even with a tolerance of 10.
  EXPECT_TRUE(vornaTest::within(cx(kNaN, 1), cx(kNaN, 1), {}));
  EXPECT_FALSE(vornaTest::within(cx(kNaN, 1), cx(1, kNaN), vornaTest::absTol(10)));
  // Equal infinite real parts must not turn the modulus into NaN: the imaginary parts, 1e-12
  // apart, still decide.
  EXPECT_TRUE(vornaTest::within(cx(kInf, 2), cx(kInf, 2 + 1e-12), vornaTest::absTol(1e-11)));
}

// `identical` takes no tolerance and tells -0.0 from 0.0, while `sameValue` treats the two zeros
// as equal; both belong here so that neither drifts into the other.
TEST(Comparers, IdenticalAlsoTellsTheSignOfZero) {
  EXPECT_TRUE(vornaTest::identical(-0.0, -0.0));
  EXPECT_FALSE(vornaTest::identical(-0.0, 0.0));
  EXPECT_TRUE(vornaTest::identical(kNaN, kNaN));
  EXPECT_FALSE(vornaTest::identical(1.0, 1.0 + 0x1p-52));
  EXPECT_TRUE(vornaTest::sameValue(-0.0, 0.0));
}

TEST(Comparers, AllCloseChecksTheShapeBeforeTheElements) {
  const arma::Mat<double> m{{1, 2, 3}, {4, 5, 6}};
  EXPECT_TRUE(vornaTest::allClose(m, m));
  EXPECT_FALSE(vornaTest::allClose(m, arma::Mat<double>(m.t()))); // same elements, 3 x 2
  EXPECT_FALSE(vornaTest::allClose(arma::Col<double>{1, 2}, std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(vornaTest::allClose(m, std::vector<double>{1, 4, 2, 5, 3, 6})); // column-major
  // Just the last element differs, so a comparison that stops early would pass here.
  EXPECT_FALSE(vornaTest::allClose(m, std::vector<double>{1, 4, 2, 5, 3, 7}));
  EXPECT_TRUE(vornaTest::allClose(std::vector<double>{kNaN, 1}, arma::Col<double>{kNaN, 1}));
  EXPECT_FALSE(vornaTest::allClose(std::vector<double>{kNaN, 1}, arma::Col<double>{1, kNaN}));
  const double raw[] = {1.0, 2.0};
  EXPECT_TRUE(vornaTest::allClose(std::span(raw), arma::Col<double>{1.0, 2.0 + 1e-13},
                                  vornaTest::absTol(1e-12)));
  // The left side is an Armadillo expression that has not been evaluated into a vector, which the
  // comparer must accept too.
  EXPECT_TRUE(vornaTest::allClose(arma::Col<cx>{cx(1, 1)} * 2.0, std::vector<cx>{cx(2, 2)}));
  EXPECT_FALSE(vornaTest::allIdentical(arma::Col<double>{0.0}, arma::Col<double>{-0.0}));
  const testing::AssertionResult r =
      vornaTest::allClose(std::vector<double>{1, 2, 3}, std::vector<double>{1, 0, 3});
  // The message must give the index and both values, the first argument's before the second's:
  // element 1 is 2 on the left and 0 on the right.
  EXPECT_NE(std::string(r.message()).find("[1]: 2 vs 0"), std::string::npos) << r.message();
}

} // namespace
