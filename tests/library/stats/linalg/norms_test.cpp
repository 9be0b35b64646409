// Vector and matrix 2-norms against numpy, with extreme scales.
#include "stats/linalg/norms.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <vector>

using namespace vornaMath;

namespace {

using cx = std::complex<double>;
using vornaTest::kInf;
using vornaTest::kNaN;

struct NormCase {
  const char* name;
  arma::uword rows, cols;
  std::vector<double> elements;
  double norm;
};

#include "norms_fixtures.inc"

arma::Mat<double> realMatrix(const NormCase& c) {
  return vornaTest::columnMajor(c.elements, c.rows, c.cols);
}
arma::Mat<cx> complexMatrix(const NormCase& c) {
  return vornaTest::complexColumnMajor(c.elements, c.rows, c.cols);
}

// Against numpy.linalg.norm to 1e-14 relative, including columns whose squares overflow or
// underflow a double.
TEST(Norms, MatchNumpy) {
  for (const NormCase& c : kRealNormCases) {
    const arma::Mat<double> m = realMatrix(c);
    const double got = c.cols == 1 ? VectorNorm(arma::Col<double>(m)) : MatrixNorm(m);
    EXPECT_NEAR(got, c.norm, 1e-14 * c.norm) << c.name;
    if (c.cols == 1) { // a column is also an n x 1 matrix
      EXPECT_NEAR(MatrixNorm(m), c.norm, 1e-14 * c.norm) << c.name << " as a matrix";
    }
  }
  for (const NormCase& c : kComplexNormCases) {
    const arma::Mat<cx> m = complexMatrix(c);
    const double got = c.cols == 1 ? VectorNorm(arma::Col<cx>(m)) : MatrixNorm(m);
    EXPECT_NEAR(got, c.norm, 1e-14 * c.norm) << c.name;
  }
}

TEST(Norms, SmallExactCases) {
  EXPECT_EQ(VectorNorm(arma::Col<double>{3, 4}), 5.0);
  EXPECT_EQ(VectorNorm(arma::Col<cx>{cx(0, 3), cx(4, 0)}), 5.0);
  EXPECT_EQ(VectorNorm(arma::Col<double>{-0.0, 0.0}), 0.0);
  EXPECT_NEAR(MatrixNorm(arma::Mat<double>{{1, 0}, {0, -2}}), 2.0, 1e-15);
  EXPECT_NEAR(MatrixNorm(arma::Mat<cx>{{cx(0, 3), 0}, {0, 1}}), 3.0, 1e-15);
}

// No singular value at all gives the lowest finite double; non-finite elements give the norm's
// own limit instead of whatever a failed decomposition would leave.
TEST(Norms, EmptyAndNonFiniteArguments) {
  EXPECT_EQ(VectorNorm(arma::Col<double>()), 0.0);
  EXPECT_EQ(VectorNorm(arma::Col<cx>()), 0.0);
  EXPECT_EQ(MatrixNorm(arma::Mat<double>()), -1.7976931348623157e308);
  EXPECT_EQ(MatrixNorm(arma::Mat<double>(0, 3)), -1.7976931348623157e308);
  EXPECT_EQ(MatrixNorm(arma::Mat<cx>(2, 0)), -1.7976931348623157e308);

  EXPECT_EQ(VectorNorm(arma::Col<double>{1, -kInf}), kInf);
  EXPECT_TRUE(std::isnan(VectorNorm(arma::Col<double>{kInf, kNaN})));
  EXPECT_TRUE(std::isnan(VectorNorm(arma::Col<cx>{cx(1, kNaN)})));
  EXPECT_EQ(VectorNorm(arma::Col<cx>{cx(kInf, 0), cx(1, 1)}), kInf);
  EXPECT_EQ(MatrixNorm(arma::Mat<double>{{1, kInf}, {0, 1}}), kInf);
  EXPECT_TRUE(std::isnan(MatrixNorm(arma::Mat<double>{{1, kNaN}, {kInf, 1}})));
  EXPECT_TRUE(std::isnan(MatrixNorm(arma::Mat<cx>(1, 1, arma::fill::value(cx(kNaN, 0))))));
}

} // namespace
