// Sorting complex values into conjugate pairs.
#include "stats/polynomials/cplxpair.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

using vornaMath::Cplxpair;
using cd = std::complex<double>;

namespace {

// Every pairing failure gives this one text, whatever the cause and for vectors and matrices
// alike.
const char* const kCannotPair = "Cplxpair: complex values cannot be paired!";

// Results are compared exactly: pairs are rebuilt as exact conjugates and real values get an
// imaginary part of exactly 0.
TEST(Cplxpair, PairsFirstThenRealsAscending) {
  const double eps = 2.220446049250313e-16;
  // The tolerance governs both pairing and the test for realness. Real parts 1 and 1.0000000001
  // differ by 1e-10, within 1e-9, so they pair and the second value becomes the exact conjugate of
  // the first. An imaginary part of 1e-20 is below 1e-16 and is dropped. Within a pair the
  // positive imaginary part comes first.
  struct {
    const char* what;
    Vector_c x;
    double tol;
    std::vector<cd> want;
  } const cases[] = {
      {"one pair among reals", {3.0, cd(1, -2), 2.0, cd(1, 2)}, 0, {cd(1, 2), cd(1, -2), 2, 3}},
      {"one group, descending imaginary parts",
       {cd(1, 2), cd(1, -2), cd(1, 3), cd(1, -3)},
       1e-12,
       {cd(1, 3), cd(1, -3), cd(1, 2), cd(1, -2)}},
      {"groups by ascending real part",
       {cd(2, 1), cd(2, -1), cd(-1, 5), cd(-1, -5)},
       0,
       {cd(-1, 5), cd(-1, -5), cd(2, 1), cd(2, -1)}},
      {"partner replaced by the exact conjugate",
       {cd(1, 2), cd(1.0000000001, -2)},
       1e-9,
       {cd(1, 2), cd(1, -2)}},
      {"tiny imaginary part counts as real", {cd(1, 1e-20)}, 1e-16, {cd(1, 0)}},
      {"reals only, sorted", {cd(4, 0), cd(-2, 0), cd(0, 0)}, 0, {-2, 0, 4}},
      {"negative lead of a pair comes second",
       {cd(-0.5, -0.25), cd(-0.5, 0.25), cd(7, 0)},
       eps,
       {cd(-0.5, 0.25), cd(-0.5, -0.25), 7}},
      {"empty", {}, 0, {}},
  };
  for (const auto& c : cases) {
    const Vector_c got = Cplxpair(c.x, c.tol);
    // Stops on a wrong length before the loop indexes both lists.
    ASSERT_EQ(got.n_elem, c.want.size()) << c.what;
    for (arma::uword i = 0; i < got.n_elem; ++i)
      EXPECT_EQ(got(i), c.want[i]) << c.what << " [" << i << "]";
  }
}

TEST(Cplxpair, UnpairableValuesThrow) {
  // Each row breaks one condition of a pair: opposite imaginary parts, an even count, equal real
  // parts, opposite signs, or comparable numbers. At tolerance 0 even a gap of 1e-7 between 2 and
  // 2.0000001 is refused.
  struct {
    const char* what;
    Vector_c x;
    double tol;
  } const cases[] = {
      {"imaginary parts not opposite", {cd(1, 2), cd(1, -2.0000001)}, 0},
      {"odd count of non-real values", {cd(1, 2)}, 0},
      {"neighbours differ in real part", {cd(1, 2), cd(3, -2)}, 0},
      {"two values of the same sign", {cd(1, 2), cd(1, 3)}, 1e-12},
      {"a NaN value", {cd(1, 2), cd(std::nan(""), -2)}, 1e-12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vornaTest::fatalText([&] { Cplxpair(c.x, c.tol); }), kCannotPair) << c.what;
}

TEST(Cplxpair, ComplexMatrixPairsEachColumnOnItsOwn) {
  // Column 0 holds a pair and column 1 two reals. Sorted separately, the reals become 4, 5 and the
  // pair stays in its own column.
  Matrix_c x(2, 2);
  x.col(0) = Vector_c{cd(1, 1), cd(1, -1)};
  x.col(1) = Vector_c{5.0, 4.0};
  const Matrix_c got = Cplxpair(x, 0);
  ASSERT_EQ(got.n_rows, 2u);
  ASSERT_EQ(got.n_cols, 2u);
  EXPECT_EQ(got(0, 0), cd(1, 1));
  EXPECT_EQ(got(1, 0), cd(1, -1));
  EXPECT_EQ(got(0, 1), cd(4, 0));
  EXPECT_EQ(got(1, 1), cd(5, 0));

  // A matrix without rows has nothing to pair, but its column count must survive.
  const Matrix_c empty = Cplxpair(Matrix_c(0, 4), 0);
  EXPECT_EQ(empty.n_rows, 0u);
  EXPECT_EQ(empty.n_cols, 4u);

  // Column 0 now holds 1+i and 1-1.5i, which do not match at tolerance 0. One such column makes
  // the whole call fail, even though column 1 is still valid.
  x(1, 0) = cd(1, -1.5);
  EXPECT_EQ(vornaTest::fatalText([&] { Cplxpair(x, 0); }), kCannotPair);
}

TEST(Cplxpair, RealFormsSortAscendingWhateverTheTolerance) {
  // A tolerance of 1.0 is as large as the gaps between 1, 2 and 3, yet the values must neither
  // merge nor change order.
  for (const double tol : {0.0, 1e-12, 1.0}) {
    const Vector_d got = Cplxpair(Vector_d{3, 1, 2}, tol);
    EXPECT_TRUE(arma::all(got == Vector_d{1, 2, 3})) << tol;
  }
  // Columns are sorted independently, so rows do not stay together: 3 and -1 share a row in the
  // input, while 3 ends up beside 0.
  const Matrix_d m = {{3, -1}, {1, -5}, {2, 0}};
  const Matrix_d want = {{1, -5}, {2, -1}, {3, 0}};
  EXPECT_TRUE(arma::all(arma::vectorise(Cplxpair(m, 0.0) == want)));
  EXPECT_EQ(Cplxpair(Vector_d(), 0.0).n_elem, 0u);
}

} // namespace
