// Least-squares FIR design against scipy and an independent solution.
#include "dsp/fir/firls.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

#include "firls_fixtures.inc"

Vector_d column(const double* values, int n) { return Vector_d(values, n); }

Vector_d design(const LsCase& c, Vector_d* den) {
  return FirLS(den, c.order, column(c.F, c.nF), column(c.A, c.nF),
               c.nW ? column(c.W, c.nW) : Vector_d(), c.option);
}

// Zero-phase amplitude: H(f) exp(+i pi (M-1) f), f normalised to Nyquist = 1.
std::complex<double> centredResponse(const Vector_d& h, double f) {
  std::complex<double> sum = 0.0;
  const double centre = (h.n_elem - 1) / 2.0;
  for (arma::uword n = 0; n < h.n_elem; ++n)
    sum += h(n) * std::exp(std::complex<double>(0.0, -M_PI * f * (n - centre)));
  return sum;
}

// Symmetric designs against scipy.signal.firls (odd lengths) and, like every other case,
// against a quadrature solution of the same least-squares problem (even lengths, Hilbert and
// differentiator designs); absolute 1e-10 on coefficients of order 0.01 .. 1.
TEST(FirLS, MatchesReferenceDesigns) {
  for (const LsCase& c : kLsCases) {
    const std::string what = "order " + std::to_string(c.order) + " option '" + c.option +
                             "' bands " + std::to_string(c.nF / 2);
    Vector_d den{5, 5};
    const Vector_d h = design(c, &den);
    ASSERT_EQ(h.n_elem, static_cast<arma::uword>(c.nH)) << what;
    for (int i = 0; i < c.nH; ++i)
      EXPECT_NEAR(h(i), c.h[i], 1e-10) << what << " [" << i << "]";
    vornaTest::expectColumn(den, {1.0}, 0.0, what + " den");
  }
}

TEST(FirLS, CoefficientsAreExactlySymmetricOrAntisymmetric) {
  for (const LsCase& c : kLsCases) {
    Vector_d den;
    const Vector_d h = design(c, &den);
    const double sign = c.option[0] ? -1.0 : 1.0;
    EXPECT_TRUE(arma::all(h == sign * arma::flipud(h))) << c.order << " '" << c.option << "'";
  }
}

// The sign convention of the antisymmetric designs: the Hilbert design approximates -i in its
// band (the ideal Hilbert transformer), the differentiator +i pi f. Tolerance 0.02 at points
// inside the bands, where these short designs ripple by less.
TEST(FirLS, AntisymmetricDesignsHaveTheTransformersPhase) {
  Vector_d den;
  const Vector_d hilbert = FirLS(&den, 30, Vector_d{0.1, 0.9}, Vector_d{1, 1}, Vector_d(), "h");
  const Vector_d diff = FirLS(&den, 31, Vector_d{0, 0.8}, Vector_d{0, 0.8 * M_PI}, Vector_d(), "d");
  for (double f : {0.2, 0.5, 0.8}) {
    const std::complex<double> H = centredResponse(hilbert, f);
    EXPECT_NEAR(H.real(), 0.0, 1e-12) << f;
    EXPECT_NEAR(H.imag(), -1.0, 0.02) << f;
  }
  for (double f : {0.1, 0.4, 0.7}) {
    const std::complex<double> H = centredResponse(diff, f);
    EXPECT_NEAR(H.real(), 0.0, 1e-12) << f;
    EXPECT_NEAR(H.imag(), M_PI * f, 0.02) << f;
  }
}

// Odd orders come back one longer only when the last band asks for a non-zero amplitude at
// Nyquist: a symmetric filter of even length cannot pass it.
TEST(FirLS, OrderIsRaisedForAPassingNyquistBand) {
  struct Case {
    int N;
    std::vector<double> F, A;
    arma::uword length;
  } cases[] = {
      {21, {0, 0.4, 0.5, 1}, {1, 1, 0, 0}, 22},
      {21, {0, 0.4, 0.5, 1}, {0, 0, 1, 1}, 23},
      {21, {0, 0.4, 0.5, 0.95}, {0, 0, 1, 1}, 22},
      {20, {0, 0.4, 0.5, 1}, {0, 0, 1, 1}, 21},
  };
  for (const Case& c : cases) {
    Vector_d den;
    const Vector_d h = FirLS(&den, c.N, Vector_d(c.F), Vector_d(c.A), Vector_d(), "");
    EXPECT_EQ(h.n_elem, c.length) << c.N << " last amplitude " << c.A.back();
  }
}

// Low-pass over bands that tile 0 .. Nyquist with one weight: the least-squares filter is the
// truncated ideal response, h(n) = 0.4 sinc(0.4 (n - 10)); absolute 1e-15.
TEST(FirLS, TilingBandsGiveTheTruncatedIdealResponse) {
  Vector_d den;
  const Vector_d h =
      FirLS(&den, 20, Vector_d{0, 0.4, 0.4, 1}, Vector_d{1, 1, 0, 0}, Vector_d{3, 3}, "");
  ASSERT_EQ(h.n_elem, 21u);
  for (int n = 0; n <= 20; ++n) {
    const double x = 0.4 * (n - 10);
    const double ideal = n == 10 ? 0.4 : 0.4 * std::sin(M_PI * x) / (M_PI * x);
    EXPECT_NEAR(h(n), ideal, 1e-15) << n;
  }
}

// Orders in the millions (long resampling filters) are designed whole; absolute 1e-12.
TEST(FirLS, VeryLongTilingDesignsAreBuilt) {
  Vector_d den;
  const int order = 2000002; // a basis of 1,000,002 cosines
  const Vector_d h =
      FirLS(&den, order, Vector_d{0, 0.1, 0.1, 1}, Vector_d{1, 1, 0, 0}, Vector_d(), "");
  ASSERT_EQ(h.n_elem, static_cast<arma::uword>(order) + 1);
  EXPECT_NEAR(h(order / 2), 0.1, 1e-12);
  EXPECT_NEAR(h(order / 2 + 5), 0.1 * std::sin(M_PI * 0.5) / (M_PI * 0.5), 1e-12);
  EXPECT_EQ(h(0), h(order));
}

TEST(FirLS, RejectsBadArgumentsInCheckOrder) {
  struct Case {
    int N;
    std::vector<double> F, A, W;
    const char* option;
    const char* message;
  } cases[] = {
      {20, {0, 1.2, 1}, {1, 1, 0}, {}, "", "FirLS: Frequencies in F must be in range [0,1]."},
      {20, {-0.1, 0.5}, {1, 1}, {}, "", "FirLS: Frequencies in F must be in range [0,1]."},
      {20, {0, 0.5, 1}, {1, 1, 0}, {}, "", "FirLS: F must have even length."},
      {20, {0, 0.5, 0.6, 1}, {1, 1, 0}, {}, "", "FirLS: F and A must be equal lengths."},
      {20,
       {0, 0.5, 0.6, 1},
       {1, 1, 0, 0},
       {},
       "x",
       "FirLS: Requires symmetry to be ´Hilbert´ or ´differentiator´."},
      {20,
       {0, 0.5, 0.6, 1},
       {1, 1, 0, 0},
       {},
       "hilb",
       "FirLS: Requires symmetry to be ´Hilbert´ or ´differentiator´."},
      {0,
       {0, 0.5, 0.6, 1},
       {1, 1, 0, 0},
       {1, 2, 3},
       "",
       "Filter order must be a real, positive integer."},
      {-2,
       {0, 0.5, 0.6, 1},
       {1, 1, 0, 0},
       {},
       "d",
       "Filter order must be a real, positive integer."},
      {20,
       {0, 0.5, 0.6, 1},
       {1, 1, 0, 0},
       {1, 2, 3},
       "",
       "FirLS: There should be one weight per band."},
      {20,
       {0, 0.5, 0.4, 1},
       {1, 1, 0, 0},
       {},
       "",
       "FirLS: Frequencies in F must be nondecreasing."},
      {20, {0, 0.5, 0.6, 1}, {1, 1, 0, 0}, {1, -1}, "", "FirLS: Weights must not be negative."},
      {20,
       {0, 0.5, 0.5, 0.5, 0.6, 1},
       {1, 1, 0, 0, 0, 0},
       {},
       "",
       "FirLS: Each band must have a non-zero width."},
      {20,
       {0, 0.5, 0.6, 0.6},
       {1, 1, 0, 0},
       {},
       "h",
       "FirLS: Each band must have a non-zero width."},
  };
  for (const Case& c : cases) {
    Vector_d den{4, 4};
    EXPECT_EQ(vornaTest::fatalText(
                  [&] { FirLS(&den, c.N, Vector_d(c.F), Vector_d(c.A), Vector_d(c.W), c.option); }),
              c.message)
        << c.N << " " << c.option;
    vornaTest::expectColumn(den, {4, 4}, 0.0, std::string("den after ") + c.message);
  }
  Vector_d den;
  EXPECT_THROW(FirLS(&den, 20, Vector_d(), Vector_d(), Vector_d(), ""), std::out_of_range);
}

TEST(FirLS, OptionWordsAreAcceptedInAnyLetterCase) {
  for (const char* option :
       {"h", "H", "hilbert", "HiLbErT", "d", "D", "differentiator", "DIFFERENTIATOR"}) {
    Vector_d den;
    const Vector_d h = FirLS(&den, 12, Vector_d{0.1, 0.9}, Vector_d{0.5, 0.5}, Vector_d(), option);
    EXPECT_EQ(h.n_elem, 13u) << option;
    EXPECT_EQ(h(6), 0.0) << option;
  }
}

// All weights zero leave nothing to fit: the singular system is reported, not returned.
TEST(FirLS, SingularSystemIsAnError) {
  Vector_d den{2};
  EXPECT_EQ(vornaTest::fatalText([&] {
              FirLS(&den, 10, Vector_d{0, 0.3, 0.5, 1}, Vector_d{1, 1, 0, 0}, Vector_d{0, 0}, "");
            }),
            "Error in FirLS: lapack call dgesv_ failed!");
  vornaTest::expectColumn(den, {2}, 0.0, "den");
}

} // namespace
