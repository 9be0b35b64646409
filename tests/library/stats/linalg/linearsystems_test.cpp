// Linear solves, inverses, eigenvalues, Schur forms, square roots and banded storage.
#include "stats/linalg/linearsystems.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;
using vornaMatrix::eig_d;

namespace {

using cx = std::complex<double>;
using vornaTest::kNaN;

// One set of cases serves the inverse, the linear solve and the Schur form. The inverse doubles as
// the source of the condition estimate that scales the tolerances.
struct SquareCase {
  const char* name;
  arma::uword n;
  std::vector<double> a, inverse; // n x n, column-major
  std::vector<double> b, x;       // n x 3 right-hand sides and numpy's solutions
};

// An empty b makes the test call the one-argument eig_d, otherwise the two-argument one. The
// expected values 2 and 3, for example, are written 2, 0, 3, 0.
struct EigenCase {
  const char* name;
  arma::uword n;
  std::vector<double> a, b;     // b empty: the standard problem
  std::vector<double> expected; // (real, imaginary) pairs, any order
};

struct SqrtCase {
  const char* name;
  arma::uword n;
  std::vector<double> a, root; // symmetric positive semi-definite A, its principal root
};

#include "linearsystems_fixtures.inc"

// Serves as the matrix norm in the tolerances below. max() raises an error on a matrix without
// elements, so callers that may hold an empty one have to test for that first.
double maxAbs(const arma::Mat<double>& m) { return arma::abs(m).max(); }

// Single-column and 1 x 1 matrices, which braced lists cannot spell unambiguously.
arma::Mat<double> column(std::initializer_list<double> values) {
  return arma::Mat<double>(arma::Col<double>(values));
}
arma::Mat<double> scalar(double value) { return arma::Mat<double>(1, 1, arma::fill::value(value)); }

// Each expected eigenvalue is matched to a distinct computed one within tol (LAPACK's order and
// numpy's need not agree).
void expectSameEigenvalues(const arma::Col<cx>& actual, const std::vector<double>& pairs,
                           double tol, const std::string& what) {
  // Two numbers make one eigenvalue, so the list is twice as long as the vector. Both parts must
  // be given, even for real eigenvalues.
  arma::Col<cx> expected(pairs.size() / 2);
  for (arma::uword e = 0; e < expected.n_elem; ++e)
    expected(e) = cx(pairs[2 * e], pairs[2 * e + 1]);
  EXPECT_TRUE(vornaTest::sameRoots(expected, actual, vornaTest::absTol(tol))) << what;
}

// Against numpy.linalg.inv to cond * 1e-14 relative to the inverse's largest element.
TEST(Inverse, MatchesNumpy) {
  for (const SquareCase& c : kSquareCases) {
    const arma::Mat<double> a = vornaTest::columnMajor(c.a, c.n, c.n),
                            expected = vornaTest::columnMajor(c.inverse, c.n, c.n);
    // A rough condition number: largest element of A times largest element of its inverse times n.
    // For the 2 x 2 matrix checked after the loop it would be 7 * 0.7 * 2 = 9.8. The tolerance
    // grows with it, since rounding errors in an inverse do too.
    const double condition = maxAbs(a) * maxAbs(expected) * static_cast<double>(c.n);
    EXPECT_LE(maxAbs(Inverse(a) - expected), 1e-14 * condition * maxAbs(expected)) << c.name;
  }
  // By hand: the determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {6, -7; -2, 4} / 10.
  const arma::Mat<double> expected{{0.6, -0.7}, {-0.2, 0.4}};
  EXPECT_LE(maxAbs(Inverse(arma::Mat<double>{{4, 7}, {2, 6}}) - expected), 1e-15);
}

TEST(Inverse, RejectsSingularAndNonSquareMatrices) {
  struct Case {
    const char* what;
    arma::Mat<double> a;
    const char* text;
  } cases[] = {
      {"rank one", {{1, 2}, {2, 4}}, "Inverse(): the matrix is singular"},
      {"zero", arma::zeros(3, 3), "Inverse(): the matrix is singular"},
      {"zero last column", {{1, 0}, {2, 0}}, "Inverse(): the matrix is singular"},
      // Singular in exact arithmetic; LU leaves a last pivot of 1e-16, not zero, so only the
      // condition estimate can tell (whatever the machine's kernels round it to).
      {"rank two after rounding",
       {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}},
       "Inverse(): the matrix is singular"},
      {"2 x 3", arma::ones(2, 3), "Inverse(): the matrix is not square"},
      {"3 x 2", arma::ones(3, 2), "Inverse(): the matrix is not square"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vornaTest::fatalText([&] { Inverse(c.a); }), c.text) << c.what;
  // An empty matrix counts as square and regular; the result is empty and no error is raised.
  EXPECT_TRUE(Inverse(arma::Mat<double>()).is_empty());
}

// Against numpy.linalg.solve with three right-hand sides at once; two cases need row exchanges.
TEST(GaussianElimination, MatchesNumpy) {
  for (const SquareCase& c : kSquareCases) {
    const arma::Mat<double> a = vornaTest::columnMajor(c.a, c.n, c.n),
                            b = vornaTest::columnMajor(c.b, c.n, 3);
    const arma::Mat<double> expected = vornaTest::columnMajor(c.x, c.n, 3);
    // The same estimate as for the inverse, since an error in the right-hand side is magnified by
    // the same factor in the solution.
    const double condition =
        maxAbs(a) * maxAbs(vornaTest::columnMajor(c.inverse, c.n, c.n)) * static_cast<double>(c.n);
    const arma::Mat<double> x = GaussianElimination(a, b);
    // The shape is asserted before the subtraction, because armadillo raises its own error when
    // sizes differ and the case name would be lost.
    ASSERT_EQ(x.n_rows, c.n);
    ASSERT_EQ(x.n_cols, 3u);
    EXPECT_LE(maxAbs(x - expected), 1e-14 * condition * maxAbs(expected)) << c.name;
  }
}

TEST(GaussianElimination, SmallSystems) {
  // The rows of A set the size n, and surplus columns of A or rows of B are not read: the 99s must
  // not influence the result. In the zero pivot case the first equation gives the second unknown
  // as 1 and the second equation gives the first as 2, which elimination can only reach by
  // exchanging rows.
  struct Case {
    const char* what;
    arma::Mat<double> a, b, x;
  } cases[] = {
      {"no exchange needed", {{2, 1}, {4, 3}}, column({3, 7}), column({1, 1})},
      {"zero leading pivot", {{0, 1}, {1, 0}}, column({1, 2}), column({2, 1})},
      {"one unknown", scalar(4), {{2, -8, 1}}, {{0.5, -2, 0.25}}},
      {"columns of A beyond n ignored", {{2, 1, 99}, {4, 3, 99}}, column({3, 7}), column({1, 1})},
      {"rows of B beyond n ignored", scalar(2), column({4, 99}), scalar(2)},
  };
  for (const Case& c : cases) {
    const arma::Mat<double> x = GaussianElimination(c.a, c.b);
    ASSERT_EQ(x.n_rows, c.x.n_rows) << c.what;
    ASSERT_EQ(x.n_cols, c.x.n_cols) << c.what;
    EXPECT_LE(maxAbs(x - c.x), 1e-15) << c.what;
  }
}

TEST(GaussianElimination, RejectsSingularAndMisshapenSystems) {
  EXPECT_EQ(vornaTest::fatalText([] {
              GaussianElimination({{1, 2}, {2, 4}}, column({1, 2}));
            }),
            "GaussianElimination(): the matrix is singular");
  EXPECT_EQ(vornaTest::fatalText([] { GaussianElimination(arma::zeros(3, 3), arma::ones(3, 1)); }),
            "GaussianElimination(): the matrix is singular");
  // Rank two in exact arithmetic, with a last LU pivot of 1e-16 rather than zero.
  EXPECT_EQ(
      vornaTest::fatalText([] {
        GaussianElimination({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}}, arma::ones(3, 1));
      }),
      "GaussianElimination(): the matrix is singular");
  // Three misfits end in this same text: A with fewer columns than rows, B with fewer rows than A,
  // and B without any columns. They surface as std::out_of_range from armadillo and not as the
  // fatal error used for singular matrices.
  const std::string submat = "Mat::submat(): indices out of bounds or incorrectly used";
  // An empty A fails earlier, on access to a single element, hence the different message.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { GaussianElimination(arma::Mat<double>(), arma::ones(1, 1)); }),
            "Mat::operator(): index out of bounds");
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { GaussianElimination(arma::ones(3, 2), arma::ones(3, 1)); }),
            submat);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { GaussianElimination(arma::eye(3, 3), arma::ones(2, 1)); }),
            submat);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { GaussianElimination(arma::eye(3, 3), arma::ones(3, 0)); }),
            submat);
}

// Z orthogonal, Z T Z' = A and the eigenvalues' real parts ascending along T's diagonal.
TEST(SchurFactorization, FactorsAndSortsByRealPart) {
  for (const SquareCase& c : kSquareCases) {
    const arma::Mat<double> a = vornaTest::columnMajor(c.a, c.n, c.n);
    bool failed = false;
    // The preset text shows that a successful call leaves the message alone, so callers must read
    // the flag and not the text.
    vornaIo::vornaString message("untouched");
    arma::Mat<double> t;
    const arma::Mat<double> z = SchurFactorization(&failed, &message, &t, a);
    EXPECT_FALSE(failed) << c.name;
    EXPECT_EQ(message.narrow, "untouched") << c.name;
    // The columns of Z are fixed only up to sign, so Z is not compared with a reference. Its
    // orthogonality and the rebuilt product Z T Z' are checked instead, and both hold for either
    // sign.
    EXPECT_LE(maxAbs(z.t() * z - arma::eye(c.n, c.n)), 1e-13) << c.name;
    EXPECT_LE(maxAbs(z * t * z.t() - a), 1e-13 * c.n * maxAbs(a)) << c.name;
    // The eigenvalues come from a separate call and are sorted here, so they check both the values
    // on T's diagonal and their ascending order.
    const arma::Col<cx> eigenvalues = eig_d(a);
    const arma::Col<double> realParts = arma::sort(arma::real(eigenvalues));
    // Both diagonal entries of a 2 x 2 block of a conjugate pair hold its real part.
    EXPECT_LE(maxAbs(t.diag() - realParts), 1e-10 * maxAbs(a)) << c.name;
  }

  bool failed = false;
  vornaIo::vornaString message;
  arma::Mat<double> t;
  // Sorting 3, 1, 2 moves the second axis to the front, then the third, then the first, so Z is a
  // permutation matrix. Its entries are compared as absolute values because each column may carry
  // either sign.
  const arma::Mat<double> z =
      SchurFactorization(&failed, &message, &t, arma::diagmat(arma::Col<double>{3, 1, 2}));
  EXPECT_FALSE(failed);
  EXPECT_TRUE(arma::approx_equal(t, arma::diagmat(arma::Col<double>{1, 2, 3}), "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(arma::abs(z), arma::Mat<double>{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                 "absdiff", 0.0));
}

// The flag is only ever set, the message replaced (wide half emptied) and T left alone.
TEST(SchurFactorization, ReportsIllegalInput) {
  const char* illegal = "SchurFactorization(): the INFO argument had an illegal value.";
  // Empty, not square, and square but holding NaN: all three must end in the same message.
  const arma::Mat<double> inputs[] = {arma::Mat<double>(), arma::ones(2, 3),
                                      arma::Mat<double>{{1, kNaN}, {0, 1}}};
  for (const arma::Mat<double>& a : inputs) {
    bool failed = false;
    // Both halves of the string start as "old", so that replacing the narrow one and clearing the
    // wide one can each be seen.
    vornaIo::vornaString message(std::u16string(u"old"));
    message.narrow = "old";
    // A 1 x 1 matrix has the wrong size for all three inputs, so a T that was written to or
    // cleared would show in n_elem.
    arma::Mat<double> t = scalar(7);
    SchurFactorization(&failed, &message, &t, a);
    EXPECT_TRUE(failed) << a.n_rows << " x " << a.n_cols;
    EXPECT_EQ(message.narrow, illegal);
    EXPECT_TRUE(message.wide.empty());
    EXPECT_EQ(t.n_elem, 1u);
  }
}

// Real roots of symmetric positive (semi-)definite matrices against the eigen-decomposition's
// root, to 1e-7 of its largest element (zero eigenvalues make the root sensitive to rounding);
// the root squared gives A back to 1e-12.
TEST(MatrixSquareRoot, RealRootOfSemiDefiniteMatrices) {
  for (const SqrtCase& c : kSqrtCases) {
    const arma::Mat<double> a = vornaTest::columnMajor(c.a, c.n, c.n),
                            expected = vornaTest::columnMajor(c.root, c.n, c.n);
    // Starts false, so the value true can only have been written by the call.
    bool isReal = false;
    arma::Mat<double> root;
    const arma::Mat<cx> x = MatrixSquareRoot(&isReal, &root, a);
    ASSERT_TRUE(isReal) << c.name;
    // The complex result must have imaginary parts of exactly zero, not merely small ones, and the
    // real copy must be symmetric to the last bit.
    EXPECT_EQ(arma::accu(arma::imag(x) != 0.0), 0u) << c.name;
    EXPECT_TRUE(root.is_symmetric()) << c.name;
    EXPECT_LE(maxAbs(root - expected), 1e-7 * maxAbs(expected)) << c.name;
    EXPECT_LE(maxAbs(root * root - a), 1e-12 * maxAbs(a)) << c.name;
  }
}

TEST(MatrixSquareRoot, SmallCases) {
  // The matrix {2, 1; 1, 2} has eigenvalues 3 and 1 along (1, 1) and (1, -1). Its root therefore
  // has half the sum of sqrt(3) and 1 on the diagonal, about 1.366, and half their difference
  // beside it, about 0.366.
  const double s = 0.5 * (std::sqrt(3.0) + 1), o = 0.5 * (std::sqrt(3.0) - 1);
  // The triangular case is already in Schur form with 1, 1 on its diagonal, so its root is the
  // identity and the 1 above the diagonal is dropped. Root times root therefore gives A back only
  // if T is diagonal, as it is for symmetric matrices.
  struct Case {
    const char* what;
    arma::Mat<double> a;
    arma::Mat<double> root;
  } cases[] = {
      {"diagonal", {{4, 0}, {0, 9}}, {{2, 0}, {0, 3}}},
      {"symmetric", {{2, 1}, {1, 2}}, {{s, o}, {o, s}}},
      {"only the Schur diagonal enters", {{1, 1}, {0, 1}}, arma::eye(2, 2)},
      // Eigenvalues 0 and 2: the zero comes back a few ulps negative or positive.
      {"singular", {{1, 1}, {1, 1}}, {{M_SQRT1_2, M_SQRT1_2}, {M_SQRT1_2, M_SQRT1_2}}},
      {"empty", arma::Mat<double>(), arma::Mat<double>()},
  };
  for (const Case& c : cases) {
    bool isReal = false;
    // The preset 1 x 1 matrix means that the empty case must really shrink the output to zero
    // rows.
    arma::Mat<double> root = scalar(-1);
    MatrixSquareRoot(&isReal, &root, c.a);
    EXPECT_TRUE(isReal) << c.what;
    ASSERT_EQ(root.n_rows, c.root.n_rows) << c.what;
    // maxAbs() cannot take the empty case, so a difference of 0 stands in for it once the row
    // count has been checked.
    EXPECT_LE(c.root.is_empty() ? 0.0 : maxAbs(root - c.root), 1e-7) << c.what;
  }
}

// A truly negative eigenvalue gives a complex root; neither the flag nor R is written.
TEST(MatrixSquareRoot, NegativeEigenvalueGivesComplexRoot) {
  bool isReal = false;
  // The -1 is a value that no principal root would contain, so finding it afterwards shows that
  // the output was left alone.
  arma::Mat<double> root = scalar(-1);
  // The root of diag(-4, 1) is diag(2i, 1), which only the returned complex matrix can hold. A
  // caller has to test the flag before using the real output.
  const arma::Mat<cx> x = MatrixSquareRoot(&isReal, &root, {{-4, 0}, {0, 1}});
  EXPECT_FALSE(isReal);
  EXPECT_EQ(root(0, 0), -1.0);
  const arma::Mat<cx> expected{{cx(0, 2), cx(0)}, {cx(0), cx(1)}};
  EXPECT_LE(arma::abs(x - expected).max(), 1e-15);

  EXPECT_EQ(vornaTest::fatalText([&] {
              MatrixSquareRoot(&isReal, &root, {{1, kNaN}, {kNaN, 1}});
            }),
            "MatrixSquareRoot(): the Schur factorisation failed");
  // The flag also stays false when the factorisation fails, so a value set before the call
  // survives the error.
  EXPECT_FALSE(isReal);
}

// Standard and generalised eigenvalues against numpy.linalg.eigvals / scipy.linalg.eigvals,
// to 1e-10 of the largest magnitude.
TEST(Eig, MatchesNumpyAndScipy) {
  for (const EigenCase& c : kEigenCases) {
    const arma::Mat<double> a = vornaTest::columnMajor(c.a, c.n, c.n);
    const arma::Col<cx> w =
        c.b.empty() ? eig_d(a) : eig_d(a, vornaTest::columnMajor(c.b, c.n, c.n));
    // The tolerance is relative to the largest modulus among the expected eigenvalues and not to
    // each one, so small eigenvalues beside large ones are checked less strictly.
    double scale = 0;
    for (std::size_t i = 0; i < c.expected.size(); i += 2)
      scale = std::max(scale, std::abs(cx(c.expected[i], c.expected[i + 1])));
    expectSameEigenvalues(w, c.expected, 1e-10 * scale, c.name);
  }
}

TEST(Eig, OrderAndInfiniteValues) {
  // A quarter turn has the eigenvalues i and -i. They are compared by position here, which fixes
  // the order within a conjugate pair: positive imaginary part first.
  const arma::Col<cx> rotation = eig_d(arma::Mat<double>{{0, -1}, {1, 0}});
  ASSERT_EQ(rotation.n_elem, 2u);
  EXPECT_LE(std::abs(rotation(0) - cx(0, 1)), 1e-15);
  EXPECT_LE(std::abs(rotation(1) - cx(0, -1)), 1e-15);

  // The generalised problem A v = w B v with diagonal matrices gives the ratios of the diagonals,
  // 2 / 1 = 2 and 6 / 2 = 3.
  const arma::Col<cx> pair =
      eig_d(arma::diagmat(arma::Col<double>{2, 6}), arma::diagmat(arma::Col<double>{1, 2}));
  expectSameEigenvalues(pair, {2, 0, 3, 0}, 1e-15, "diagonal pair");
  EXPECT_EQ(arma::accu(arma::imag(pair) != 0.0), 0u);

  // The zero on B's diagonal makes the second ratio 1 / 0. This is a legitimate result and not an
  // error, so callers must be ready for values that are not finite.
  const arma::Col<cx> infinite = eig_d(arma::eye(2, 2), arma::diagmat(arma::Col<double>{1, 0}));
  ASSERT_EQ(infinite.n_elem, 2u);
  // The position of the infinite value is left open, so the finite one is located first and the
  // remaining one is taken as the other.
  const bool firstFinite = std::isfinite(infinite(0).real()) && std::isfinite(infinite(0).imag());
  const cx finite = firstFinite ? infinite(0) : infinite(1);
  const cx other = firstFinite ? infinite(1) : infinite(0);
  EXPECT_LE(std::abs(finite - cx(1)), 1e-15);
  // One part that is not finite is enough; the test does not ask whether it is infinity or NaN.
  EXPECT_FALSE(std::isfinite(other.real()) && std::isfinite(other.imag()));

  EXPECT_TRUE(eig_d(arma::Mat<double>()).is_empty());
  EXPECT_TRUE(eig_d(arma::Mat<double>(), arma::Mat<double>()).is_empty());
}

TEST(Eig, RejectsBadInput) {
  EXPECT_EQ(vornaTest::fatalText([] { eig_d(arma::ones(2, 3)); }),
            "eig_d(): the matrix is not square");
  EXPECT_EQ(vornaTest::fatalText([] {
              eig_d(arma::Mat<double>{{1, kNaN}, {0, 1}});
            }),
            "eig_d(): the matrix holds NaN or infinite values");
  // One message covers two faults: square matrices of different sizes, and matrices of equal size
  // that are not square.
  const std::string shapes = "eig_d(): the matrices are not square and of one size";
  EXPECT_EQ(vornaTest::fatalText([] { eig_d(arma::eye(2, 2), arma::eye(3, 3)); }), shapes);
  EXPECT_EQ(vornaTest::fatalText([] { eig_d(arma::ones(2, 3), arma::ones(2, 3)); }), shapes);
  EXPECT_EQ(vornaTest::fatalText([] {
              eig_d(arma::eye(2, 2), arma::Mat<double>{{1, 0}, {0, kNaN}});
            }),
            "eig_d(): the matrices hold NaN or infinite values");
}

TEST(Spdiags, PlacesColumnsOnDiagonals) {
  // Column t of b feeds the diagonal numbered d(t). The tens digit of an element tells its column
  // and the units digit its row plus one, so each expected entry shows where it came from.
  const arma::Mat<double> b{{1, 11, 21}, {2, 12, 22}, {3, 13, 23}};
  // For square and tall results the row of b equals the column of the target: entry (0, 1) on
  // diagonal 1 takes b(1, 2) = 22. For wide results it equals the target's row, so entry (0, 1)
  // takes b(0, 1) = 11. Where two columns name the same diagonal, the later one replaces the
  // earlier: 11, not 1 + 11.
  struct Case {
    const char* what;
    arma::Col<double> d;
    int m, n;
    arma::Mat<double> expected;
  } cases[] = {
      {"tridiagonal 3 x 3", {-1, 0, 1}, 3, 3, {{11, 22, 0}, {1, 12, 23}, {0, 2, 13}}},
      {"wide takes rows from the top", {0, 1}, 2, 3, {{1, 11, 0}, {0, 2, 12}}},
      {"tall takes row i + t", {0, -1}, 3, 2, {{1, 0}, {11, 2}, {0, 12}}},
      {"later column wins", {0, 0}, 2, 2, {{11, 0}, {0, 12}}},
      {"offset beyond the matrix is empty", {5, -7}, 2, 2, arma::zeros(2, 2)},
      {"empty size", {0}, 0, 3, arma::zeros(0, 3)},
  };
  for (const Case& c : cases) {
    const arma::Mat<double> s = spdiags(b, c.d, c.m, c.n);
    ASSERT_EQ(s.n_rows, c.expected.n_rows) << c.what;
    ASSERT_EQ(s.n_cols, c.expected.n_cols) << c.what;
    EXPECT_TRUE(arma::approx_equal(s, c.expected, "absdiff", 0.0)) << c.what;
  }
}

TEST(Spdiags, RejectsBadArguments) {
  // With 3 rows and 2 columns, b is too narrow for three diagonals and too short for a main
  // diagonal of length 4. Each shortage is reported by the armadillo access that runs into it.
  const arma::Mat<double> b = arma::ones(3, 2);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] {
              spdiags(b, {0, 1, 2}, 3, 3);
            }),
            "Mat::col(): index out of bounds");
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { spdiags(b, {0}, 4, 4); }),
            "Mat::operator(): index out of bounds");
  // Diagonal numbers arrive as doubles, so fractions are possible; they are refused instead of
  // rounded, and NaN falls under the same message.
  EXPECT_EQ(vornaTest::fatalText([&] { spdiags(b, {0.5}, 3, 3); }),
            "spdiags(): a diagonal number is not a whole number");
  EXPECT_EQ(vornaTest::fatalText([&] { spdiags(b, {kNaN}, 3, 3); }),
            "spdiags(): a diagonal number is not a whole number");
  // A negative size is an error, while a size of zero gives an empty matrix.
  EXPECT_EQ(vornaTest::fatalText([&] { spdiags(b, {0}, -1, 3); }),
            "spdiags(): the matrix size is negative");
}

TEST(LapackBandedStorage, GeneralBandLayoutWithFillInRows) {
  // kl = 1, ku = 2 in a 5 x 5 matrix: band rows 0 (fill-in), 1-2 (super), 3 (main), 4 (sub).
  arma::Mat<double> a(5, 5, arma::fill::zeros);
  // Each element encodes its own place, for example 23 in the second row and third column. All
  // values in the band are distinct and nonzero, so a misplaced one is noticed.
  for (int i = 0; i < 5; ++i)
    for (int j = std::max(0, i - 1); j <= std::min(4, i + 2); ++j)
      a(i, j) = 10 * (i + 1) + (j + 1);
  const arma::Mat<double> band = lapackBandedStorage(a);
  ASSERT_EQ(band.n_rows, 5u);
  ASSERT_EQ(band.n_cols, 5u);
  // Element (i, j) moves to band row kl + ku + i - j, here 3 + i - j, and keeps its column. So
  // a(0, 2) lands in row 1 and a(4, 3) in row 4.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (j - 2 <= i && i <= j + 1) {
        EXPECT_EQ(band(3 + i - j, j), a(i, j)) << i << ", " << j;
      }
  // The top row is room for fill-in during a later factorisation and has to start as zeros. Equal
  // counts of nonzero elements then show that nothing was written outside the mapped places.
  EXPECT_EQ(arma::accu(band.row(0) != 0.0), 0u);
  EXPECT_EQ(arma::accu(band != 0.0), arma::accu(a != 0.0));

  // With one diagonal on either side the layout needs 2 * 1 + 1 + 1 = 4 rows. The superdiagonal 2,
  // 5, 8 starts in the second column and the subdiagonal 3, 6, 9 ends in the third, which leaves a
  // zero at one end of each.
  const arma::Mat<double> tri{{1, 2, 0, 0}, {3, 4, 5, 0}, {0, 6, 7, 8}, {0, 0, 9, 10}};
  const arma::Mat<double> expected{{0, 0, 0, 0}, {0, 2, 5, 8}, {1, 4, 7, 10}, {3, 6, 9, 0}};
  EXPECT_TRUE(arma::approx_equal(lapackBandedStorage(tri), expected, "absdiff", 0.0));

  // A zero first row reads as no superdiagonals.
  const arma::Mat<double> lower{{0, 0, 0}, {3, 4, 0}, {0, 5, 6}};
  EXPECT_TRUE(arma::approx_equal(lapackBandedStorage(lower),
                                 arma::Mat<double>{{0, 0, 0}, {0, 4, 6}, {3, 5, 0}}, "absdiff",
                                 0.0));
}

TEST(LapackBandedStorage, RejectsBandsThatDoNotFit) {
  // The result has the size of A, so 2 * kl + ku + 1 must not exceed n. With one diagonal on
  // either side that is 4 rows against 3, and the copy fails; the 5 x 5 matrix above needs exactly
  // its 5.
  const arma::Mat<double> tri3{{1, 2, 0}, {3, 4, 5}, {0, 6, 7}};
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { lapackBandedStorage(tri3); }),
            "Mat::submat(): indices out of bounds or incorrectly used");
  EXPECT_EQ(
      vornaTest::thrownText<std::out_of_range>([] { lapackBandedStorage(arma::Mat<double>()); }),
      "Mat::row(): index out of bounds");
  // Two rows without columns get past the look at the first row and fail at the first column,
  // whereas the fully empty matrix already fails at the row.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { lapackBandedStorage(arma::Mat<double>(2, 0)); }),
            "Mat::col(): index out of bounds");
}

} // namespace
