// Singular values, rank and pseudo-inverse against numpy.linalg.
#include "stats/linalg/svd.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

using cx = std::complex<double>;
// Spacing of doubles just above 1, about 2.2e-16. The pseudo-inverse bound below is a multiple of
// it.
constexpr double kEps = std::numeric_limits<double>::epsilon();
using vornaTest::kInf;
using vornaTest::kNaN;

// One real fixture. The tests read singularValues[0] as the largest value and singularValues[rank
// - 1] as the smallest nonzero one, so the list must be in descending order and rank must be at
// least 1.
struct SvdCase {
  const char* name;
  arma::uword rows, cols;
  std::vector<double> elements; // column-major
  std::vector<double> singularValues;
  int rank;                 // numpy's matrix_rank, default tolerance
  std::vector<double> pinv; // cols x rows, column-major, numpy's pinv with rcond 1e-10
};

// Complex fixture, with two doubles per matrix element, so a 2 x 3 case lists 12 numbers. It
// carries no rank or pseudo-inverse because the complex test compares singular values only.
struct ComplexSvdCase {
  const char* name;
  arma::uword rows, cols;
  std::vector<double> elements; // (real, imaginary) pairs, column-major
  std::vector<double> singularValues;
};

#include "svd_fixtures.inc"

arma::Mat<double> matrixOf(const SvdCase& c) {
  return vornaTest::columnMajor(c.elements, c.rows, c.cols);
}
arma::Mat<cx> matrixOf(const ComplexSvdCase& c) {
  return vornaTest::complexColumnMajor(c.elements, c.rows, c.cols);
}

// Singular values are perfectly conditioned in the absolute sense: |error| <= 1e-13 * sigma_max.
void expectValues(const arma::Col<double>& actual, const std::vector<double>& expected,
                  const std::string& what) {
  // Absolute 1e-13 of the largest singular value, and in non-increasing order.
  const double scale = expected.empty() ? 0.0 : expected[0];
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(1e-13 * scale))) << what;
  // Starts at 1 because each value is compared with the one before it, so lists of zero or one
  // value pass untouched. Equal neighbours are allowed, as repeated singular values are
  // legitimate.
  for (std::size_t i = 1; i < actual.n_elem; ++i)
    EXPECT_GE(actual(i - 1), actual(i)) << what << ": not non-increasing at " << i;
}

// Checks that q is size x size and that q'q is the identity to 1e-13 per element. For a square
// matrix that makes the rows orthonormal too, so the same helper serves U, V and VT. The shape is
// asserted first because subtracting matrices of different sizes throws in Armadillo. A failed
// ASSERT leaves only this helper, and the calling test carries on. The size must be at least 1,
// since max() has no element to return otherwise.
void expectOrthogonal(const arma::Mat<double>& q, arma::uword size, const std::string& what) {
  ASSERT_EQ(q.n_rows, size) << what;
  ASSERT_EQ(q.n_cols, size) << what;
  EXPECT_LE(arma::abs(q.t() * q - arma::eye(size, size)).max(), 1e-13) << what;
}

// Values, rank and pseudo-inverse against numpy.linalg, for tall, wide, vector-shaped,
// rank-deficient, badly scaled and graded matrices.
TEST(Svd, ValuesRankAndPseudoInverseMatchNumpy) {
  for (const SvdCase& c : kSvdCases) {
    const arma::Mat<double> a = matrixOf(c);
    expectValues(SingularValueDecomposition(a), c.singularValues, c.name);
    expectValues(vornaMatrix::svd_d(a), c.singularValues, std::string(c.name) + " (svd_d)");
    // A tolerance of -1 asks MatrixRank for its default, which has to agree with numpy's default
    // for the fixture ranks to match.
    EXPECT_EQ(MatrixRank(a, -1), c.rank) << c.name;

    // The pseudo-inverse is accurate to about cond * eps relative to its largest element.
    const arma::Mat<double> expected(c.pinv.data(), c.cols, c.rows);
    const arma::Mat<double> p = PseudoInverse(a);
    // The shape has to be right before the subtraction below, which throws on mismatched sizes. A
    // pseudo-inverse has the transposed shape: a 4 x 2 input gives 2 x 4.
    ASSERT_EQ(p.n_rows, c.cols) << c.name;
    ASSERT_EQ(p.n_cols, c.rows) << c.name;
    // Ratio of the largest to the smallest singular value that counts towards the rank. Indexing
    // by rank - 1 rather than taking the last value keeps rank-deficient cases finite: values 4,
    // 2, 0 with rank 2 give 4 / 2 = 2, not 4 / 0.
    const double condition = c.singularValues[0] / c.singularValues[c.rank - 1];
    // With a condition of 2 the allowed error is 1e3 * 2.2e-16 * 2, about 4.4e-13 of the largest
    // expected element. Badly conditioned matrices get proportionally more room.
    EXPECT_LE(arma::abs(p - expected).max(), 1e3 * kEps * condition * arma::abs(expected).max())
        << c.name;
  }
}

TEST(Svd, ComplexValuesMatchNumpy) {
  for (const ComplexSvdCase& c : kComplexSvdCases) {
    const arma::Mat<cx> a = matrixOf(c);
    expectValues(SingularValueDecomposition(a), c.singularValues, c.name);
    // The column overload returns a plain double instead of a list, because a single nonzero
    // column has just one nonzero singular value, its Euclidean length. It must agree with the
    // matrix overload on the same data.
    if (c.cols == 1) {
      EXPECT_NEAR(SingularValueDecomposition(arma::Col<cx>(a)), c.singularValues[0],
                  1e-13 * c.singularValues[0])
          << c.name;
    }
  }
}

// Each factor form hands back its factors in its own shape and place; all three rebuild A to
// 1e-13 * sigma_max with orthogonal factors.
TEST(Svd, FactorFormsRebuildTheMatrix) {
  for (const SvdCase& c : kSvdCases) {
    const arma::Mat<double> a = matrixOf(c);
    const arma::uword m = c.rows, n = c.cols, k = std::min(m, n);
    const double tol = 1e-13 * c.singularValues[0];
    // Both outputs enter each form with old contents, first these ones and later the factors of
    // the preceding call. The checks therefore rely on every call replacing shape and elements
    // alike.
    arma::Mat<double> first = arma::ones(1, 1), second = arma::ones(7, 7);

    // The full form writes VT (n x n) to the first argument and U (m x m) to the second, so the
    // product below uses first without a transpose.
    const arma::Col<double> s = SingularValueDecomposition(&first, &second, a);
    expectValues(s, c.singularValues, std::string(c.name) + " full");
    expectOrthogonal(first, n, std::string(c.name) + " full VT");
    expectOrthogonal(second, m, std::string(c.name) + " full U");
    // The values go on the diagonal of an m x n zero matrix so that it fits between the square
    // factors. For a 4 x 2 input, s holds 2 values and the lower two rows of sigma stay zero.
    arma::Mat<double> sigma(m, n, arma::fill::zeros);
    sigma.diag() = s;
    EXPECT_LE(arma::abs(second * sigma * first - a).max(), tol) << c.name << " full";

    // Here the first argument receives V itself, not VT, which is why the rebuild transposes it.
    // Both factors keep only k = min(m, n) columns.
    const arma::Col<double> se = SingularValueDecompositionEcon(&first, &second, a);
    expectValues(se, c.singularValues, std::string(c.name) + " econ");
    ASSERT_EQ(first.n_rows, n);
    ASSERT_EQ(first.n_cols, k);
    ASSERT_EQ(second.n_rows, m);
    ASSERT_EQ(second.n_cols, k);
    // Only V'V is compared with the identity. V is n x k, and for k < n the product VV' is a
    // projection, not the identity.
    EXPECT_LE(arma::abs(first.t() * first - arma::eye(k, k)).max(), 1e-13) << c.name << " econ V";
    EXPECT_LE(arma::abs(second * arma::diagmat(se) * first.t() - a).max(), tol) << c.name;

    // svd_d takes its outputs the other way round, U first and V second, and returns the singular
    // values as an m x n diagonal matrix. Swapping the two arguments would fail the size checks
    // for any non-square input.
    const arma::Mat<double> sd = vornaMatrix::svd_d(&first, &second, a);
    ASSERT_EQ(sd.n_rows, m);
    ASSERT_EQ(sd.n_cols, n);
    expectValues(sd.diag(), c.singularValues, std::string(c.name) + " svd_d");
    // Equal counts of nonzeros in the whole matrix and on its diagonal mean that nothing nonzero
    // lies off the diagonal.
    EXPECT_EQ(arma::accu(sd != 0.0), arma::accu(sd.diag() != 0.0)) << c.name << ": off-diagonal";
    expectOrthogonal(first, m, std::string(c.name) + " svd_d U");
    expectOrthogonal(second, n, std::string(c.name) + " svd_d V");
    EXPECT_LE(arma::abs(first * sd * second.t() - a).max(), tol) << c.name << " svd_d";
  }
}

TEST(Svd, EuclideanNormOfVectors) {
  // The moduli of 3i and 4 are 3 and 4, so the complex column has the same length as the real one,
  // sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(SingularValueDecomposition(arma::Col<double>{3.0, 4.0}), 5.0);
  EXPECT_DOUBLE_EQ(SingularValueDecomposition(arma::Col<cx>{cx(0.0, 3.0), cx(4.0, 0.0)}), 5.0);
  EXPECT_EQ(SingularValueDecomposition(arma::Col<double>()), 0.0);
  EXPECT_EQ(SingularValueDecomposition(arma::Col<cx>()), 0.0);
}

TEST(Svd, EmptyMatrixHasNoValuesAndIdentityFactors) {
  // With m = 0 and n = 3, k is 0. The full form still owes a 3 x 3 VT, for which the identity is a
  // valid orthogonal factor, and an empty U. The economy form gives a V of 3 x 0, and svd_d keeps
  // the 0 x 3 shape of its input.
  const arma::Mat<double> empty(0, 3);
  EXPECT_TRUE(SingularValueDecomposition(empty).is_empty());
  EXPECT_TRUE(vornaMatrix::svd_d(empty).is_empty());
  arma::Mat<double> first, second;
  EXPECT_TRUE(SingularValueDecomposition(&first, &second, empty).is_empty());
  EXPECT_TRUE(arma::approx_equal(first, arma::eye(3, 3), "absdiff", 0.0));
  EXPECT_EQ(second.n_elem, 0u);
  EXPECT_TRUE(SingularValueDecompositionEcon(&first, &second, empty).is_empty());
  EXPECT_EQ(first.n_rows, 3u);
  EXPECT_EQ(first.n_cols, 0u);
  const arma::Mat<double> s = vornaMatrix::svd_d(&first, &second, empty);
  EXPECT_EQ(s.n_rows, 0u);
  EXPECT_EQ(s.n_cols, 3u);
  EXPECT_EQ(MatrixRank(empty, -1), 0);
  const arma::Mat<double> p = PseudoInverse(empty);
  EXPECT_EQ(p.n_rows, 3u);
  EXPECT_EQ(p.n_cols, 0u);
}

TEST(MatrixRank, CountsValuesStrictlyAboveTheTolerance) {
  // A 50 x 50 diagonal matrix of 48 ones, 2e-14 and 1e-14. The default tolerance of 1.1e-14 keeps
  // the first small value and drops the second, so the rank is 48 + 1 = 49.
  const arma::Mat<double> big = arma::diagmat(
      arma::join_cols(arma::Col<double>(48, arma::fill::ones), arma::Col<double>{2e-14, 1e-14}));
  struct Case {
    const char* what;
    arma::Mat<double> a;
    double tol;
    int rank;
  } cases[] = {
      {"identity, default", arma::eye(3, 3), -1, 3},
      {"diag(1, 2, 3), 1.5", arma::diagmat(arma::Col<double>{1, 2, 3}), 1.5, 2},
      {"a value equal to tol is not counted", arma::diagmat(arma::Col<double>{1, 2, 3}), 2.0, 1},
      {"other negative tol used as given", arma::diagmat(arma::Col<double>{1, 0}), -0.5, 2},
      {"the whole 2 x 1 matrix is ranked", arma::Mat<double>(arma::Col<double>{0.0, 1.0}), -1, 1},
      {"the whole 1 x 3 matrix is ranked", arma::Mat<double>{{0.0, 0.0, 5.0}}, -1, 1},
      {"default tolerance is relative", arma::diagmat(arma::Col<double>{1e-20, 1e-20}), -1, 2},
      // 50 * eps * 1 = 1.1e-14 lies between the two small values.
      {"default tolerance scales with the size", big, -1, 49},
      {"zero matrix", arma::zeros(3, 2), -1, 0},
  };
  // Only -1 selects the default tolerance. With -0.5 the comparison is taken literally, so for
  // diag(1, 0) both 1 and 0 exceed it and the rank is 2.
  for (const Case& c : cases)
    EXPECT_EQ(MatrixRank(c.a, c.tol), c.rank) << c.what;
}

TEST(PseudoInverse, SmallCasesAndCutOff) {
  struct Case {
    const char* what;
    arma::Mat<double> a, expected;
  } cases[] = {
      {"rank one", {{1, 2}, {2, 4}}, {{0.04, 0.08}, {0.08, 0.16}}},
      {"diagonal", {{2, 0}, {0, 4}}, {{0.5, 0}, {0, 0.25}}},
      {"value below the cut-off dropped", {{1, 0}, {0, 1e-12}}, {{1, 0}, {0, 0}}},
      {"value equal to the cut-off dropped", {{1, 0}, {0, 1e-10}}, {{1, 0}, {0, 0}}},
      {"zero 2 x 3", arma::zeros(2, 3), arma::zeros(3, 2)},
      {"wide full rank", {{1, 0, 0}, {0, 2, 0}}, {{1, 0}, {0, 0.5}, {0, 0}}},
  };
  // In the rank-one case the single nonzero singular value is 5, so the result is the transpose
  // divided by 25: 2 / 25 = 0.08 and 4 / 25 = 0.16. In the cut-off cases a small value that was
  // kept would show up as its reciprocal, 1e12 or 1e10, instead of 0.
  for (const Case& c : cases) {
    const arma::Mat<double> p = PseudoInverse(c.a);
    ASSERT_EQ(p.n_rows, c.expected.n_rows) << c.what;
    ASSERT_EQ(p.n_cols, c.expected.n_cols) << c.what;
    EXPECT_LE(arma::abs(p - c.expected).max(), 1e-15) << c.what;
  }
}

// A failed or meaningless decomposition is never returned as a result.
TEST(Svd, NonFiniteInputThrows) {
  const arma::Mat<double> withNaN{{1, kNaN}, {0, 1}};
  const arma::Mat<double> withInf{{1, 0}, {kInf, 1}};
  // The same calls must fail for NaN and for infinity, and each message names the function that
  // did the decomposition.
  for (const arma::Mat<double>& a : {withNaN, withInf}) {
    const std::string text =
        "SingularValueDecomposition(): the matrix holds NaN or infinite values";
    arma::Mat<double> first, second;
    EXPECT_EQ(vornaTest::fatalText([&] { SingularValueDecomposition(a); }), text);
    // Builds a complex matrix whose real and imaginary parts are both a, so the bad element is bad
    // in both parts.
    EXPECT_EQ(vornaTest::fatalText([&] { SingularValueDecomposition(arma::Mat<cx>(a, a)); }), text);
    EXPECT_EQ(
        vornaTest::fatalText([&] { SingularValueDecomposition(arma::Col<double>(a.as_col())); }),
        text);
    EXPECT_EQ(vornaTest::fatalText([&] { SingularValueDecomposition(&first, &second, a); }), text);
    // MatrixRank reports the message of SingularValueDecomposition, because the failure comes from
    // the decomposition it relies on.
    EXPECT_EQ(vornaTest::fatalText([&] { MatrixRank(a, -1); }), text);
    EXPECT_EQ(vornaTest::fatalText([&] { SingularValueDecompositionEcon(&first, &second, a); }),
              "SingularValueDecompositionEcon(): the matrix holds NaN or infinite values");
    // PseudoInverse likewise passes on the economy form's message, so renaming that function's
    // text affects this check too.
    EXPECT_EQ(vornaTest::fatalText([&] { PseudoInverse(a); }),
              "SingularValueDecompositionEcon(): the matrix holds NaN or infinite values");
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMatrix::svd_d(a); }),
              "svd_d(): the matrix holds NaN or infinite values");
  }
}

} // namespace
