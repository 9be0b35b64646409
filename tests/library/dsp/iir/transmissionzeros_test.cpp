// Transmission zeros of state-space systems and the reductions behind them.
#include "dsp/iir/statespace.h"
#include "dsp/iir/transmissionzeros.h"

#include "iir_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

namespace {

using namespace iirTest;
#include "iir_reference.inc"

using vornaMath::Housh;
using vornaMath::TZero;
using vornaMath::TZReduce;

const char* const kNotCompressible = "TZReduce: the direct-term block cannot be reduced "
                                     "(negligible direct term, several output rows or no inputs)!";

// The reflection I - beta u u' applied to a real x.
arma::Col<double> reflect(const arma::Col<cplx>& u, double beta, const arma::Col<double>& x) {
  const arma::Col<double> ur = arma::real(u);
  return x - beta * ur * arma::dot(ur, x);
}

TEST(Housh, BuildsTheReflectionOntoThePivot) {
  struct Case {
    const char* what;
    std::vector<double> x;
    int j;
    std::vector<double> u;
    double beta;
    std::vector<double> image; // the reflected x
  } const cases[] = {
      {"positive pivot", {3.0, 4.0}, 0, {8.0, 4.0}, 0.025, {-5.0, 0.0}},
      {"negative pivot", {-3.0, 4.0}, 0, {-8.0, 4.0}, 0.025, {5.0, 0.0}},
      {"zero pivot takes sign +1", {0.0, 3.0}, 0, {3.0, 3.0}, 1.0 / 9.0, {-3.0, 0.0}},
      {"last position", {2.0, -1.0, 2.0}, 2, {2.0, -1.0, 5.0}, 1.0 / 15.0, {0.0, 0.0, -3.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double beta = -1.0;
    double flag = -1.0;
    const arma::Col<cplx> u =
        Housh(&beta, &flag, arma::conv_to<arma::Col<cplx>>::from(col(c.x)), c.j, 0.0);
    EXPECT_EQ(flag, 0.0);
    EXPECT_NEAR(beta, c.beta, 1e-15);
    EXPECT_TRUE(sameVector(col(c.u), arma::real(u), 1e-15));
    EXPECT_TRUE(sameVector(col(c.image), reflect(u, beta, col(c.x)), 1e-14));
  }
}

TEST(Housh, FlagsANegligibleVectorAndReturnsItUnchanged) {
  struct Case {
    std::vector<double> x;
    double zeps;
    double beta;
  } const cases[] = {{{0.0, 0.0, 0.0}, 0.0, 0.0}, {{3e-9, 4e-9}, 5e-9, 25e-18}};
  for (const auto& c : cases) {
    double beta = -1.0;
    double flag = -1.0;
    const arma::Col<cplx> x = arma::conv_to<arma::Col<cplx>>::from(col(c.x));
    const arma::Col<cplx> u = Housh(&beta, &flag, x, 0, c.zeps);
    EXPECT_EQ(flag, 1.0);
    EXPECT_NEAR(beta, c.beta, 1e-30);
    EXPECT_TRUE(arma::all(u == x));
  }
}

TEST(TZReduce, ReturnsTheMatrixWhenThereIsNothingToCompress) {
  const arma::Mat<double> S = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}};
  struct Case {
    const char* what;
    int m, n, p, ro, sigma;
    int mu, nu;
  } const cases[] = {
      {"no outputs", 1, 2, 0, 1, 0, 0, 2},
      {"single-output system with a direct term", 1, 2, 1, 1, 0, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int mu = -1;
    int nu = -1;
    const arma::Mat<double> out = TZReduce(&mu, &nu, S, c.m, c.n, c.p, 1e-12, c.ro, c.sigma);
    EXPECT_TRUE(arma::all(arma::vectorise(out == S)));
    EXPECT_EQ(mu, c.mu);
    EXPECT_EQ(nu, c.nu);
  }
}

// sigma = 2 reflects the leading column's block row first: a one-row reflection negates it.
TEST(TZReduce, TriangulatesTheLeadingInputColumns) {
  // n = 1 state, m = 2 inputs, p = 2 outputs: rows 0 | 1 2, columns 0 1 | 2.
  const arma::Mat<double> S = {{0.5, 0.25, -1.0}, {2.0, 1.0, 3.0}, {0.0, 4.0, 1.0}};
  int mu = -1;
  int nu = -1;
  const arma::Mat<double> out = TZReduce(&mu, &nu, S, 2, 1, 2, 1e-12, 0, 2);
  arma::Mat<double> want = S;
  want.row(1) *= -1.0;
  EXPECT_TRUE(arma::approx_equal(out, want, "absdiff", 1e-15)) << out;
  EXPECT_EQ(mu, 2);
  EXPECT_EQ(nu, 1);
}

// Every pass that does not end in the single-row return is refused with a clear error.
TEST(TZReduce, RefusesBlocksItCannotCompress) {
  const arma::Mat<double> S = {{1.0, -2.0, 0.5}, {1.0, 1.0, 1.0}, {0.0, 3.0, 1.0}};
  struct Case {
    const char* what;
    arma::Mat<double> S;
    int m, n, p, ro, sigma;
  } const cases[] = {
      {"negligible direct term", S, 1, 2, 1, 1, 0},
      {"two output rows", S, 1, 1, 2, 1, 1},
      {"no inputs", S, 0, 2, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int mu = -1;
    int nu = -1;
    EXPECT_EQ(
        vornaTest::fatalText([&] { TZReduce(&mu, &nu, c.S, c.m, c.n, c.p, 1e-12, c.ro, c.sigma); }),
        kNotCompressible);
  }
}

// scipy.signal.ss2zpk on random stable systems of 1-6 states; zeros matched as sets to 1e-8
// (relative to their modulus plus one), the gain is exactly D.
TEST(TZero, MatchesTheReferenceZerosOfRandomSystems) {
  for (const auto& c : kStateSpaceZeros) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    const arma::Mat<double> A(c.a.data(), c.n, c.n);
    double gain = 0.0;
    const arma::Col<cplx> z = TZero(&gain, A, col(c.b), col(c.c), c.d);
    EXPECT_TRUE(sameRoots(ccol(c.zeros), z, 1e-8));
    EXPECT_EQ(gain, c.d);
    EXPECT_NEAR(gain, c.gain, 1e-12);
  }
}

TEST(TZero, FindsTheZeroOfAFirstOrderSystem) {
  struct Case {
    double a, b, c, d;
  } const cases[] = {{-1.0, 1.0, 1.0, 2.0}, {0.5, -3.0, 0.25, -0.1}, {-4.0, 2.0, 5.0, 1e-3}};
  for (const auto& c : cases) {
    double gain = 0.0;
    const arma::Col<cplx> z =
        TZero(&gain, arma::Mat<double>(1, 1, arma::fill::value(c.a)), {c.b}, {c.c}, c.d);
    ASSERT_EQ(z.n_elem, 1u);
    const double want = c.a - c.b * c.c / c.d;
    EXPECT_NEAR(z(0).real(), want, 1e-12 * (1.0 + std::abs(want)));
    EXPECT_NEAR(z(0).imag(), 0.0, 1e-12);
    EXPECT_EQ(gain, c.d);
  }
}

// The realisation of a digital filter whose numerator and denominator share the degree: its
// zeros are the numerator's roots, its gain b(0) / a(0); 1e-10.
TEST(TZero, RecoversTheNumeratorRootsOfAFilterRealisation) {
  const arma::Col<cplx> roots{0.5, -0.8, std::polar(0.95, 1.2), std::polar(0.95, -1.2)};
  // (z - 0.5)(z + 0.8)(z^2 - 1.9 cos(1.2) z + 0.9025), times 2.
  arma::Col<double> b{1.0};
  b = arma::conv(b, arma::Col<double>{1.0, -0.5});
  b = arma::conv(b, arma::Col<double>{1.0, 0.8});
  b = arma::conv(b, arma::Col<double>{1.0, -1.9 * std::cos(1.2), 0.9025});
  b *= 2.0;
  const arma::Col<double> a{4.0, -1.0, 0.3, 0.2, -0.05};
  arma::Col<double> B, C;
  double D = 0.0;
  const arma::Mat<double> A = vornaMath::TransferFcnToStateSpace(&B, &C, &D, b, a);
  double gain = 0.0;
  const arma::Col<cplx> z = TZero(&gain, A, B, C, D);
  EXPECT_TRUE(sameRoots(roots, z, 1e-10));
  EXPECT_NEAR(gain, 0.5, 1e-15);
}

TEST(TZero, HasNoZerosWithoutStatesOrInputs) {
  struct Case {
    const char* what;
    arma::Mat<double> A;
    std::vector<double> B, C;
    double D;
  } const cases[] = {
      {"no states", arma::Mat<double>(), {}, {}, 3.0},
      {"no states, zero direct term", arma::Mat<double>(), {}, {}, 0.0},
      {"no input column", arma::Mat<double>(2, 2, arma::fill::eye), {}, {1.0, 2.0}, -2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double gain = 99.0;
    EXPECT_TRUE(TZero(&gain, c.A, col(c.B), col(c.C), c.D).is_empty());
    EXPECT_EQ(gain, c.D);
  }
}

// A strictly proper system (D = 0) has fewer zeros than states; the single-row compression
// does not cover it and says so instead of returning wrong zeros.
TEST(TZero, RefusesANegligibleDirectTerm) {
  const arma::Mat<double> A = {{-1.0, 0.5}, {0.0, -2.0}};
  double gain = 99.0;
  EXPECT_EQ(vornaTest::fatalText([&] {
              TZero(&gain, A, {1.0, 1.0}, {1.0, 0.0}, 0.0);
            }),
            kNotCompressible);
  EXPECT_EQ(vornaTest::fatalText([&] {
              TZero(&gain, A, {1.0, 1.0}, {1.0, 0.0}, 1e-17);
            }),
            kNotCompressible);
}

TEST(TZero, RejectsMismatchedSizes) {
  double gain = 0.0;
  const arma::Mat<double> A = {{-1.0, 0.0}, {0.0, -2.0}};
  EXPECT_THROW(TZero(&gain, A, {1.0}, {1.0, 1.0}, 1.0), std::logic_error);
  EXPECT_THROW(TZero(&gain, A, {1.0, 1.0}, {1.0}, 1.0), std::logic_error);
}

} // namespace
