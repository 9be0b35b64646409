// Analog frequency transformations and the bilinear transform.
#include "dsp/iir/analogtransforms.h"

#include "iir_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using iirTest::cplx;
using namespace vornaMath;

// State-space form of a filter, analog or digital. The functions under test return the state
// matrix and write the other three through pointers, so each call fills one System in place. All
// sizes follow from A: n states need an n by n A and n entries in both B and C.
struct System {
  arma::Mat<double> A;
  arma::Col<double> B, C;
  double D = 0.0;
};

// Transfer function value at a complex point: s for an analog system, z for a digital one.
// Comparing these values leaves the tests independent of the state coordinates a transform happens
// to choose.
cplx eval(const System& s, cplx x) { return iirTest::evalSs(s.A, s.B, s.C, s.D, x); }

// A third-order low-pass prototype with a zero pair, so the feed-through is non-trivial.
System prototype() {
  System s;
  // The determinant is -1.269, so A is invertible, which the high-pass and band-stop transforms
  // need. The characteristic polynomial x^3 + 1.7 x^2 + 2.17 x + 1.269 has positive coefficients,
  // so no eigenvalue is a positive real number and none can equal 2 fs in the bilinear test.
  s.A = {{-0.6, -1.1, 0.0}, {1.1, -0.2, 0.4}, {0.0, -0.3, -0.9}};
  s.B = {1.0, 0.5, -0.2};
  s.C = {0.3, -0.7, 1.2};
  s.D = 0.4;
  return s;
}

using Transform = std::function<System(const System&)>;

// The documented one-state results for A = (-1), B = (1), C = (1), D = 0; exact to 1e-14.
TEST(AnalogTransforms, MapTheOneStatePrototypeAsDocumented) {
  struct Case {
    const char* what;
    Transform f;
    arma::Mat<double> A;
    std::vector<double> B, C;
    double D;
  };
  const Case cases[] = {
      {"low-pass, Wo = 4",
       [](const System& s) {
         System t;
         // The prototype is H(s) = 1 / (s + 1). Replacing s by s / 4 gives 4 / (s + 4), hence A =
         // -4, B = 4, C = 1.
         t.A = LowPass2LowPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, 4.0);
         return t;
       },
       arma::Mat<double>(1, 1, arma::fill::value(-4.0)),
       {4.0},
       {1.0},
       0.0},
      {"high-pass, Wo = 4",
       [](const System& s) {
         System t;
         // Replacing s by 4 / s gives s / (s + 4) = 1 - 4 / (s + 4), which is where the negative C
         // and the feed-through of 1 come from.
         t.A = LowPass2HighPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, 4.0);
         return t;
       },
       arma::Mat<double>(1, 1, arma::fill::value(-4.0)),
       {4.0},
       {-1.0},
       1.0},
      {"band-pass, Wo = 2, Bw = 1",
       [](const System& s) {
         System t;
         // Replacing s by (s^2 + 4) / s gives s / (s^2 + s + 4), a second-order system, so one
         // state becomes two.
         t.A = LowPass2BandPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, 2.0, 1.0);
         return t;
       },
       arma::Mat<double>("-1 2; -2 0"),
       {1.0, 0.0},
       {1.0, 0.0},
       0.0},
      {"band-stop, Wo = 2, Bw = 1",
       [](const System& s) {
         System t;
         // The band-stop result is (s^2 + 4) / (s^2 + s + 4), which is 1 minus the band-pass
         // above: same A and B, negated C, D = 1.
         t.A = LowPass2BandStop(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, 2.0, 1.0);
         return t;
       },
       arma::Mat<double>("-1 2; -2 0"),
       {1.0, 0.0},
       {-1.0, 0.0},
       1.0},
  };
  System one;
  one.A = arma::Mat<double>(1, 1, arma::fill::value(-1.0));
  one.B = {1.0};
  one.C = {1.0};
  one.D = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const System t = c.f(one);
    // A fatal assertion: a wrong size ends the test before the elements are compared, and later
    // cases do not run.
    ASSERT_EQ(arma::size(t.A), arma::size(c.A));
    EXPECT_TRUE(arma::approx_equal(t.A, c.A, "absdiff", 1e-14)) << t.A;
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.B), t.B, 1e-14));
    EXPECT_TRUE(iirTest::sameVector(iirTest::col(c.C), t.C, 1e-14));
    EXPECT_NEAR(t.D, c.D, 1e-14);
  }
}

// Each transformation is a substitution of the frequency variable in the prototype's
// transfer function; relative 1e-11 at points off the axes.
TEST(AnalogTransforms, SubstituteTheFrequencyVariable) {
  const double wo = 2.5;
  const double bw = 0.8;
  struct Case {
    const char* what;
    Transform f;
    std::function<cplx(cplx)> substitute;
    // Expected state count. The band transforms are quadratic in s, so the three prototype states
    // become six.
    arma::uword states;
  };
  const Case cases[] = {
      {"low-pass: s / Wo",
       [&](const System& s) {
         System t;
         t.A = LowPass2LowPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, wo);
         return t;
       },
       [&](cplx s) { return s / wo; }, 3},
      {"high-pass: Wo / s",
       [&](const System& s) {
         System t;
         t.A = LowPass2HighPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, wo);
         return t;
       },
       [&](cplx s) { return wo / s; }, 3},
      {"band-pass: (s^2 + Wo^2) / (Bw s)",
       [&](const System& s) {
         System t;
         t.A = LowPass2BandPass(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, wo, bw);
         return t;
       },
       [&](cplx s) { return (s * s + wo * wo) / (bw * s); }, 6},
      {"band-stop: Bw s / (s^2 + Wo^2)",
       [&](const System& s) {
         System t;
         t.A = LowPass2BandStop(&t.B, &t.C, &t.D, s.A, s.B, s.C, s.D, wo, bw);
         return t;
       },
       [&](cplx s) { return bw * s / (s * s + wo * wo); }, 6},
  };
  const System proto = prototype();
  // The points must avoid s = 0 and s = +/- 2.5i, where some substitutions divide by zero. The
  // second lies close to the centre frequency, where the band responses change fastest.
  const cplx points[] = {cplx(0.1, 0.9), cplx(-0.3, 2.6), cplx(1.4, -3.0), cplx(0.02, 7.0)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const System t = c.f(proto);
    ASSERT_EQ(t.A.n_rows, c.states);
    for (const cplx& x : points) {
      const cplx want = eval(proto, c.substitute(x));
      // The 1 + |want| factor keeps the bound usable when the expected response is near zero and
      // makes it relative when the response is large.
      EXPECT_LT(std::abs(eval(t, x) - want), 1e-11 * (1.0 + std::abs(want))) << "at s = " << x;
    }
  }
}

// H_d(z) = H(s) at s = 2 fs (z - 1) / (z + 1), for several sampling rates; relative 1e-11.
TEST(TransBilinear, MatchesTheAnalogResponseAtTheMappedFrequency) {
  const System proto = prototype();
  // Two points on the unit circle, one inside it and one outside. z = -1 has to stay out, because
  // the mapping divides by z + 1.
  const cplx points[] = {std::polar(1.0, 0.3), std::polar(1.0, 2.9), cplx(0.4, -0.2),
                         cplx(-1.5, 0.7)};
  for (const double fs : {0.5, 2.0, 1000.0}) {
    SCOPED_TRACE(fs);
    System d;
    d.A = TransBilinear(&d.B, &d.C, &d.D, proto.A, proto.B, proto.C, proto.D, fs);
    for (const cplx& z : points) {
      const cplx want = eval(proto, 2.0 * fs * (z - 1.0) / (z + 1.0));
      EXPECT_LT(std::abs(eval(d, z) - want), 1e-11 * (1.0 + std::abs(want))) << "at z = " << z;
    }
  }
}

// With 2 fs = 4, 4 / (s + 4) becomes (z + 1) / (2z) = 0.5 + 0.5 / z, so A = 0 and D = 0.5. The
// response fixes just the product B C = 0.5; the separate values sqrt(2) and sqrt(0.125) also pin
// how the scaling is split between B and C.
TEST(TransBilinear, DigitisesTheDocumentedFirstOrderLowPass) {
  System d;
  d.A = TransBilinear(&d.B, &d.C, &d.D, arma::Mat<double>(1, 1, arma::fill::value(-4.0)), {4.0},
                      {1.0}, 0.0, 2.0);
  EXPECT_NEAR(d.A(0, 0), 0.0, 1e-15);
  EXPECT_NEAR(d.B(0), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(d.C(0), std::sqrt(0.125), 1e-15);
  EXPECT_NEAR(d.D, 0.5, 1e-15);
}

TEST(AnalogTransforms, PassTheEmptySystemThrough) {
  System t;
  // A start value unlike the 3.0 passed in, so the check below shows that D is written even
  // without states.
  t.D = -1.0;
  t.A = LowPass2LowPass(&t.B, &t.C, &t.D, arma::Mat<double>(), {}, {}, 3.0, 4.0);
  EXPECT_TRUE(t.A.is_empty());
  EXPECT_TRUE(t.B.is_empty());
  EXPECT_TRUE(t.C.is_empty());
  EXPECT_EQ(t.D, 3.0);
  t.A = TransBilinear(&t.B, &t.C, &t.D, arma::Mat<double>(), {}, {}, 3.0, 2.0);
  EXPECT_TRUE(t.A.is_empty());
  EXPECT_EQ(t.D, 3.0);
}

// Failed solves are reported as the library's fatal text; nothing aborts the process.
TEST(AnalogTransforms, ReportFailedSolvesAsErrors) {
  System t;
  // The second row is twice the first. Elimination gives 2 - 0.5 * 4 = 0 without rounding, so the
  // solver meets an exact zero pivot.
  const arma::Mat<double> singular = {{1.0, 2.0}, {2.0, 4.0}};
  // A = 2 fs I makes T2 = I - A / (2 fs) singular.
  EXPECT_EQ(
      vornaTest::fatalText([&] {
        TransBilinear(&t.B, &t.C, &t.D, 4.0 * arma::eye(2, 2), {1.0, 1.0}, {1.0, 1.0}, 0.0, 2.0);
      }),
      "Error in TransBilinear: zgesv call failed!");
  // A singular prototype has a pole at s = 0, which high-pass and band-stop cannot move.
  EXPECT_EQ(vornaTest::fatalText([&] {
              LowPass2BandStop(&t.B, &t.C, &t.D, singular, {1.0, 0.0}, {0.0, 1.0}, 0.0, 2.0, 1.0);
            }),
            "Error in LowPass2BandStop: lapack call dgesv_ failed!");
  EXPECT_EQ(vornaTest::fatalText([&] {
              // High-pass fails through Inverse(), so its text names that function, while
              // band-stop reports its own failed solve.
              LowPass2HighPass(&t.B, &t.C, &t.D, singular, {1.0, 0.0}, {0.0, 1.0}, 0.0, 2.0);
            }),
            "Inverse(): the matrix is singular");
}

// Each call breaks one size rule: a C shorter than the state count, a B shorter than it, then a 2
// by 3 A. EXPECT_THROW also accepts types derived from std::logic_error.
TEST(AnalogTransforms, RejectMismatchedSizes) {
  System t;
  const arma::Mat<double> a2 = {{-1.0, 0.0}, {0.0, -2.0}};
  EXPECT_THROW(LowPass2BandPass(&t.B, &t.C, &t.D, a2, {1.0, 1.0}, {1.0}, 0.0, 2.0, 1.0),
               std::logic_error);
  EXPECT_THROW(TransBilinear(&t.B, &t.C, &t.D, a2, {1.0}, {1.0, 1.0}, 0.0, 2.0), std::logic_error);
  EXPECT_THROW(TransBilinear(&t.B, &t.C, &t.D, arma::Mat<double>(2, 3, arma::fill::zeros),
                             {1.0, 1.0}, {1.0, 1.0}, 0.0, 2.0),
               std::logic_error);
}

} // namespace
