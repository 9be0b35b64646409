// State-space realisations from zeros and poles and from transfer functions.
#include "dsp/iir/statespace.h"

#include "iir_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using iirTest::cplx;
using vornaMath::TransferFcnToStateSpace;
using vornaMath::ZeroPoleToStateSpace;

using vornaTest::kInf;
using vornaTest::kNaN;

// One state-space system as the tests hold it. A is the matrix the conversion returns, while B, C
// and D are filled through pointers.
struct Realisation {
  arma::Mat<double> A;
  arma::Col<double> B, C;
  // No case expects -99, so a conversion that never writes D fails the comparison instead of
  // passing on a leftover zero.
  double D = -99.0;
};

Realisation fromZpk(const std::vector<cplx>& z, const std::vector<cplx>& p, double k) {
  Realisation r;
  r.A = ZeroPoleToStateSpace(&r.B, &r.C, &r.D, iirTest::ccol(z), iirTest::ccol(p), k);
  return r;
}

// An n x n matrix from its n * n values listed row by row.
arma::Mat<double> square(const std::vector<double>& rows) {
  // The count must be a perfect square, because n * n values are then read through the raw
  // pointer. Rounding keeps a root such as 2.9999 from being cut to 2.
  const arma::uword n = static_cast<arma::uword>(std::lround(std::sqrt(rows.size())));
  // Armadillo fills column by column, so the listed rows first land in the columns and the
  // transpose puts them back. {-5, -2, 2, 0} is read as columns (-5, -2) and (2, 0) and comes out
  // as rows (-5, -2) and (2, 0).
  return arma::Mat<double>(rows.data(), n, n).t();
}

// Compares element by element with an absolute tolerance. A failure is reported at the line below,
// so callers set a SCOPED_TRACE to tell which case it came from.
void expectMatrix(const arma::Mat<double>& got, const std::vector<double>& rows, double tol) {
  EXPECT_TRUE(vornaTest::allClose(got, square(rows), vornaTest::absTol(tol)));
}

// The documented realisations, to 1e-6 (the listed values have six decimals).
TEST(ZeroPoleToStateSpace, BuildsTheDocumentedSectionMatrices) {
  // The pair -r +- jr has modulus 1 and sum -2r, so its section is s^2 + 1.414214 s + 1.
  const double r = std::sqrt(0.5);
  // The expected values follow from the transfer function. For 3 (s - 0.5) / (s + 2), D is 3 and
  // the remainder is 3 (-2 - 0.5) = -7.5, which becomes C. For poles -1 and -4 the product 4 gives
  // wn = 2: the off-diagonal entries become -2 and 2 instead of -4 and 1, and C = 0.5 cancels the
  // factor 2 that the second state gains.
  struct Case {
    const char* what;
    std::vector<cplx> z, p;
    double k;
    std::vector<double> A, B, C;
    double D;
  } const cases[] = {
      {"one real pole", {}, {-1.0}, 1.0, {-1.0}, {1.0}, {1.0}, 0.0},
      {"complex pair",
       {},
       {cplx(-r, r), cplx(-r, -r)},
       1.0,
       {-1.414214, -1.0, 1.0, 0.0},
       {1.0, 0.0},
       {0.0, 1.0},
       0.0},
      {"real zero over real pole", {0.5}, {-2.0}, 3.0, {-2.0}, {1.0}, {-7.5}, 3.0},
      {"two real poles balanced by wn = 2",
       {},
       {-1.0, -4.0},
       1.0,
       {-5.0, -2.0, 2.0, 0.0},
       {1.0, 0.0},
       {0.0, 0.5},
       0.0},
      {"pole at infinity dropped", {}, {-1.0, cplx(kInf, 0.0)}, 1.0, {-1.0}, {1.0}, {1.0}, 0.0},
      {"pole with NaN part dropped", {}, {cplx(0.0, kNaN), -1.0}, 1.0, {-1.0}, {1.0}, {1.0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Realisation s = fromZpk(c.z, c.p, c.k);
    // A needs the wide tolerance: the listed -1.414214 is about 4e-7 away from -sqrt(2).
    expectMatrix(s.A, c.A, 1e-6);
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.B), s.B, 1e-12));
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.C), s.C, 1e-6));
    EXPECT_NEAR(s.D, c.D, 1e-12);
  }
}

// Whatever the section layout, the realisation must have the transfer function
// k prod(s - z) / prod(s - p): checked at points off the axes, relative 1e-11.
TEST(ZeroPoleToStateSpace, RealisesTheZeroPoleGainTransferFunction) {
  // The cases vary the parity of the zero and pole counts, the order within conjugate pairs and
  // the empty lists, since these decide how roots can be grouped into first- and second-order
  // sections.
  struct Case {
    const char* what;
    std::vector<cplx> z, p;
    double k;
  } const cases[] = {
      {"no zeros, odd poles", {}, {cplx(-0.5, 2.0), cplx(-0.5, -2.0), -3.0}, 2.0},
      {"odd zeros, odd poles", {-1.0}, {-2.0, -3.0, cplx(-1.0, 1.0), cplx(-1.0, -1.0)}, 0.5},
      {"odd zeros, even poles",
       {0.3, cplx(0.0, 2.0), cplx(0.0, -2.0)},
       {cplx(-0.2, 1.0), cplx(-0.2, -1.0), -1.0, -5.0},
       -1.5},
      {"as many zeros as poles",
       {cplx(0.0, 3.0), cplx(0.0, -3.0), 1.0},
       {cplx(-1.0, 2.0), cplx(-1.0, -2.0), -0.1},
       4.0},
      {"pairs in scrambled order",
       {cplx(0.0, -1.0), cplx(0.0, 1.0)},
       {-2.0, cplx(-0.3, -0.9), -7.0, cplx(-0.3, 0.9)},
       1.0},
      {"pole at the origin", {}, {0.0, -1.0}, 1.0},
      {"no zeros and no poles", {}, {}, 2.5},
  };
  // No point coincides with a pole of any case. At a pole evalZpk would divide by zero and sI - A
  // would be singular.
  const cplx points[] = {cplx(0.3, 0.7), cplx(-0.4, 2.5), cplx(1.7, -0.2), cplx(0.05, 11.0)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Realisation s = fromZpk(c.z, c.p, c.k);
    // One state per pole is required, so a realisation with surplus states fails even if its
    // response is right. With no poles A is empty, evalSs returns D alone, and D must equal the
    // gain 2.5.
    ASSERT_EQ(s.A.n_rows, c.p.size());
    for (const cplx& x : points) {
      const cplx want = iirTest::evalZpk(iirTest::ccol(c.z), iirTest::ccol(c.p), c.k, x);
      const cplx got = iirTest::evalSs(s.A, s.B, s.C, s.D, x);
      // The added 1 keeps the bound from vanishing for small responses. For 1 / (s (s + 1)) at s =
      // 0.05 + 11j the magnitude is about 0.008, so the bound is in effect an absolute 1e-11.
      EXPECT_LT(std::abs(got - want), 1e-11 * (1.0 + std::abs(want))) << "at s = " << x;
    }
  }
}

// Rounding leaves conjugates a few ulps apart: exact pairing fails and the wider retry pairs
// them.
TEST(ZeroPoleToStateSpace, PairsNearConjugatesOnTheWiderRetry) {
  const cplx p1(-0.5, 1.0);
  // 1 + 4e-16 rounds to two ulps above 1, which puts this real part about 2.2e-16 away from that
  // of p1.
  const cplx p2(-0.5 * (1.0 + 4e-16), -1.0);
  const Realisation s = fromZpk({}, {p1, p2}, 1.0);
  ASSERT_EQ(s.A.n_rows, 2u);
  const cplx x(0.2, 0.4);
  // The reference uses the exact conjugate of p1. Replacing p2 by it changes the response by far
  // less than the 1e-12 allowed below.
  const cplx want = 1.0 / ((x - p1) * (x - std::conj(p1)));
  EXPECT_LT(std::abs(iirTest::evalSs(s.A, s.B, s.C, s.D, x) - want), 1e-12);
}

// With two zeros over one pole the response grows with s, whereas C (sI - A)^-1 B + D tends to D,
// so no realisation exists.
TEST(ZeroPoleToStateSpace, RejectsMoreZerosThanPoles) {
  arma::Col<double> B, C;
  double D = 0.0;
  const std::string text = vornaTest::fatalText([&] {
    ZeroPoleToStateSpace(&B, &C, &D, arma::Col<cplx>{1.0, 2.0}, arma::Col<cplx>{-1.0}, 1.0);
  });
  EXPECT_EQ(text, "ZeroPoleToStateSpace: more zeros than poles (improper system)!");
}

// After division by den(0), the first row of A holds the negated denominator coefficients, ones
// below the diagonal shift the states, and B feeds the first state.
TEST(TransferFcnToStateSpace, BuildsTheControllerCanonicalForm) {
  // D is num(0) and C(k) is num(k) - num(0) den(k), both normalised. In the third-order case D = 1
  // and C = (0 - 6, 0 - 11, 4 - 6). For {2, 4} over {2, 1} the normalised rows are {1, 2} and {1,
  // 0.5}, so C = 2 - 0.5 = 1.5.
  struct Case {
    const char* what;
    std::vector<double> num, den;
    std::vector<double> A, B, C;
    double D;
  } const cases[] = {
      {"strictly proper",
       {1.0},
       {1.0, 3.0, 2.0},
       {-3.0, -2.0, 1.0, 0.0},
       {1.0, 0.0},
       {0.0, 1.0},
       0.0},
      {"normalised by den(0)", {2.0, 4.0}, {2.0, 1.0}, {-0.5}, {1.0}, {1.5}, 1.0},
      {"leading zero of den dropped",
       {1.0},
       {0.0, 1.0, 3.0, 2.0},
       {-3.0, -2.0, 1.0, 0.0},
       {1.0, 0.0},
       {0.0, 1.0},
       0.0},
      {"leading zeros of a long num dropped",
       {0.0, 0.0, 1.0, 1.0},
       {1.0, 2.0},
       {-2.0},
       {1.0},
       {-1.0},
       1.0},
      {"third order",
       {1.0, 0.0, 0.0, 4.0},
       {1.0, 6.0, 11.0, 6.0},
       {-6.0, -11.0, -6.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0},
       {1.0, 0.0, 0.0},
       {-6.0, -11.0, -2.0},
       1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    arma::Col<double> B, C;
    double D = -99.0;
    const arma::Mat<double> A =
        TransferFcnToStateSpace(&B, &C, &D, iirTest::col(c.num), iirTest::col(c.den));
    expectMatrix(A, c.A, 1e-15);
    // B is a unit vector whatever the coefficients are, so no rounding is allowed for.
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.B), B, 0.0));
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.C), C, 1e-15));
    EXPECT_EQ(D, c.D);
  }
}

// A denominator of order zero has no states: the result is empty and D carries the ratio 10 / 5.
// The 7 and 8 reveal any write to B or C.
TEST(TransferFcnToStateSpace, StaticGainAndEmptyInputLeaveTheOutputsAlone) {
  arma::Col<double> B{7.0}, C{8.0};
  double D = -99.0;
  EXPECT_TRUE(TransferFcnToStateSpace(&B, &C, &D, {10.0}, {5.0}).is_empty());
  EXPECT_EQ(D, 2.0);
  EXPECT_EQ(B(0), 7.0);
  EXPECT_EQ(C(0), 8.0);

  // The first call set D to 2. It is reset because two empty inputs must not write even D.
  D = -99.0;
  EXPECT_TRUE(TransferFcnToStateSpace(&B, &C, &D, {}, {}).is_empty());
  EXPECT_EQ(D, -99.0);
}

TEST(TransferFcnToStateSpace, RejectsImproperAndDegenerateInput) {
  arma::Col<double> B, C;
  double D = 0.0;
  // Orders are compared after leading zeros are dropped: {0, 0, 1, 1} over {1, 2} is accepted
  // above, while three significant coefficients over two are refused here.
  EXPECT_EQ(vornaTest::fatalText([&] {
              TransferFcnToStateSpace(&B, &C, &D, {1, 2, 3}, {1, 2});
            }),
            "TransferFcnToStateSpace: Order of denominator must be greater than or equal to "
            "order of numerator.");
  // Empty or all-zero denominators and an all-zero long numerator: armadillo's own errors.
  EXPECT_THROW(TransferFcnToStateSpace(&B, &C, &D, {1.0}, {}), std::logic_error);
  // Once leading zeros are dropped nothing is left to divide by. These expectations need
  // armadillo's run-time checks enabled in the build.
  EXPECT_THROW(TransferFcnToStateSpace(&B, &C, &D, {1.0}, {0.0, 0.0}), std::logic_error);
  EXPECT_THROW(TransferFcnToStateSpace(&B, &C, &D, {0.0, 0.0, 0.0}, {1.0, 2.0}), std::logic_error);
}

} // namespace
