// Frequency and phase responses and their frequency grids against scipy.
#include "dsp/analysis/frequencyresponse.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaMath;
using vornaTest::fatalText;

using vornaTest::kNaN;
using vornaTest::kPi;
const std::complex<double> kI(0.0, 1.0);

#include "response_fixtures.inc"

// |actual - expected| <= tol for every element.
void expectComplex(const Vector_c& actual, const std::vector<std::complex<double>>& expected,
                   double tol, const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(tol))) << what;
}

// The fixtures keep real and imaginary parts in separate lists. im must be at least as long as re,
// because only the length of re drives the loop.
std::vector<std::complex<double>> joined(const std::vector<double>& re,
                                         const std::vector<double>& im) {
  std::vector<std::complex<double>> out(re.size());
  for (std::size_t k = 0; k < re.size(); ++k)
    out[k] = {re[k], im[k]};
  return out;
}

TEST(FilterFrequencyVector, SpacesHalfTheSamplingRate) {
  // The step is fs / (2n) = 1000 / 8 = 125, and half the sampling rate itself, 500, is left out.
  const Vector_d f = FilterFrequencyVector(4, 1000);
  EXPECT_TRUE(arma::approx_equal(f, Vector_d{0, 125, 250, 375}, "absdiff", 1e-12));
  EXPECT_TRUE(arma::approx_equal(FilterFrequencyVector(1, 1000), Vector_d{0}, "absdiff", 0));
  vornaTest::expectIndexOutOfBounds([] { FilterFrequencyVector(0, 1000); });
}

// Kind 1 spans the whole circle in steps of fs / n, kind 2 half of it in steps of fs / (2n), and
// kind 3 is centred on zero. Any other number, such as 7 here, gives a column of zeros instead of
// an error.
TEST(FilterFrequencyVectorFreqz, BuildsWholeHalfAndCentredGrids) {
  const struct {
    int n;
    double fs;
    int kind;
    std::vector<double> expected;
  } cases[] = {
      {4, 1000, 1, {0, 250, 500, 750}},   {3, 900, 1, {0, 300, 600}},
      {4, 1000, 3, {-500, -250, 0, 250}}, {3, 900, 3, {-300, 0, 300}},
      {4, 1000, 2, {0, 125, 250, 375}},   {4, 1000, 7, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vector_d f = FilterFrequencyVectorFreqz(c.n, c.fs, c.kind);
    ASSERT_EQ(f.n_elem, c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_NEAR(f(k), c.expected[k], 1e-12) << c.n << "/" << c.kind << " [" << k << "]";
  }
  // The set points are exact.
  EXPECT_EQ(FilterFrequencyVectorFreqz(4, 1000, 1)(2), 500.0);
  // The zero of a centred grid sits at index n / 2 in integer division: 2 for four points, 1 for
  // three. An even count therefore starts at -fs / 2 and never reaches +fs / 2.
  EXPECT_EQ(FilterFrequencyVectorFreqz(4, 1000, 3)(2), 0.0);
  EXPECT_EQ(FilterFrequencyVectorFreqz(3, 900, 3)(1), 0.0);
}

TEST(FilterFrequencyResponse, MatchesTheReferenceResponses) {
  // Tolerance 1e-11 absolute (responses are of order 1 to 10).
  for (const FreqzCase& c : kFreqzCases) {
    const std::vector<std::complex<double>> expected = joined(c.re, c.im);
    // An empty a marks an FIR fixture and an empty w a grid fixture. Listed frequencies are in
    // radians per sample and need fs = -1, whereas a grid response does not depend on fs, so 1000
    // may be passed there.
    const Vector_c h = c.a.empty()
                           ? FilterFrequencyResponseFIR(Vector_d(c.b), c.n, c.w.empty() ? 1000 : -1,
                                                        Vector_d(c.w), c.opt)
                           : FilterFrequencyResponseIIR(Vector_d(c.b), Vector_d(c.a), c.n, -1,
                                                        Vector_d(c.w), c.opt);
    expectComplex(h, expected, 1e-11, c.name);
    // The dispatching form is called with an empty option, which means the one-sided grid, so the
    // other fixtures have no counterpart to compare. FIR fixtures get the denominator {1.0} here
    // because the dispatcher chooses the branch from it.
    if (std::string(c.opt) == "onesided") {
      const Vector_c viaDispatch = FilterFrequencyResponse(
          Vector_d(c.b), c.a.empty() ? Vector_d{1.0} : Vector_d(c.a), c.n, -1, Vector_d(c.w), "");
      expectComplex(viaDispatch, expected, 1e-11, std::string(c.name) + " dispatch");
    }
  }
}

TEST(FilterFrequencyResponse, SmallGridAndListedCases) {
  expectComplex(FilterFrequencyResponseIIR(Vector_d{1}, Vector_d{1}, 5, 1, Vector_d(), "onesided"),
                {1.0, 1.0, 1.0, 1.0, 1.0}, 1e-15, "unit");
  // The two points are w = 0 and pi/2, where 1 + e^(-iw) is 2 and 1 - i.
  expectComplex(
      FilterFrequencyResponseIIR(Vector_d{1, 1}, Vector_d{1}, 2, 1, Vector_d(), "onesided"),
      {2.0, 1.0 - kI}, 1e-15, "two taps");
  // Two-sided grids go round the whole circle: w = 0, pi/2, pi and 3 pi/2. The zero of 1 + z^-1
  // falls on the third point.
  expectComplex(FilterFrequencyResponseFIR(Vector_d{1, 1}, 4, 1, Vector_d(), "twosided"),
                {2.0, 1.0 - kI, 0.0, 1.0 + kI}, 1e-15, "two taps, two-sided");
  // Listed frequencies: fs = -1 reads them in radians per sample, like fs = 2 pi.
  const Vector_d b{0.2, 0.5, 0.3}, a{1, -0.4};
  const Vector_c radians = FilterFrequencyResponseIIR(b, a, -1, -1, Vector_d{0, kPi / 2}, "");
  const Vector_c twoPi = FilterFrequencyResponseIIR(b, a, -1, 2 * kPi, Vector_d{0, kPi / 2}, "");
  // 250 Hz at a sampling rate of 1000 Hz is 2 pi * 250 / 1000 = pi/2, the same point as in the two
  // calls above.
  const Vector_c hertz = FilterFrequencyResponseIIR(b, a, -1, 1000, Vector_d{0, 250}, "");
  // At pi/2, z^-1 is -i and z^-2 is -1. At zero frequency the response is the ratio of the
  // coefficient sums, 1.0 / 0.6.
  const std::complex<double> atQuarter = (0.2 + 0.5 * -kI + 0.3 * -1.0) / (1.0 - 0.4 * -kI);
  expectComplex(radians, {1.0 / 0.6, atQuarter}, 1e-14, "radians");
  expectComplex(twoPi, {1.0 / 0.6, atQuarter}, 1e-14, "2 pi");
  expectComplex(hertz, {1.0 / 0.6, atQuarter}, 1e-14, "hertz");
}

TEST(FilterFrequencyResponse, FirBranchDividesByTheLeadingDenominator) {
  // b = [0.5, 0.5] over a = [2]: the response is that of [0.25, 0.25].
  const Vector_c h =
      FilterFrequencyResponse(Vector_d{0.5, 0.5}, Vector_d{2}, 2, -1, Vector_d(), "");
  expectComplex(h, {0.5, 0.25 - 0.25 * kI}, 1e-15, "grid");
  // The trailing zero in {-2, 0} still leaves an FIR filter, and the division carries the sign: b
  // becomes [-0.25, -0.25], which at pi/2 gives -0.25 + 0.25i.
  const Vector_c listed =
      FilterFrequencyResponse(Vector_d{0.5, 0.5}, Vector_d{-2, 0}, -1, -1, Vector_d{kPi / 2}, "");
  expectComplex(listed, {-0.25 + 0.25 * kI}, 1e-15, "listed");
  // An empty denominator leaves b as it is.
  expectComplex(FilterFrequencyResponse(Vector_d{3}, Vector_d(), 1, -1, Vector_d(), ""), {3.0},
                1e-15, "empty a");
}

// A count of -1 stands for 2048 points, and with fs = -1 the returned grid is in radians per
// sample, k pi / 2048.
TEST(FilterFrequencyResponse, DefaultsOfTheFormWithFrequencies) {
  Vector_d w;
  const Vector_c h =
      FilterFrequencyResponse(&w, Vector_d{1, 2, 1}, Vector_d{1}, -1, -1, Vector_d(), "");
  ASSERT_EQ(h.n_elem, 2048u);
  ASSERT_EQ(w.n_elem, 2048u);
  // The first and last indices are included so that a shifted or rescaled grid cannot pass. The
  // response is recomputed from the returned w, which ties the two outputs together.
  for (arma::uword k : {0u, 1u, 700u, 2047u}) {
    EXPECT_NEAR(w(k), k * kPi / 2048, 1e-13);
    const std::complex<double> z = std::exp(-kI * w(k));
    EXPECT_LT(std::abs(h(k) - (1.0 + 2.0 * z + z * z)), 1e-12);
  }
  const Vector_d listed{10, 20};
  // Listed frequencies come back in the caller's units: 10 and 20 stay in hertz although the
  // response is evaluated in radians.
  FilterFrequencyResponse(&w, Vector_d{1}, Vector_d{1, 0.5}, -1, 100, listed, "");
  EXPECT_TRUE(arma::approx_equal(w, listed, "absdiff", 0));
  FilterFrequencyResponse(&w, Vector_d{1}, Vector_d{1, 0.5}, 4, 1000, Vector_d(), "");
  EXPECT_TRUE(arma::approx_equal(w, Vector_d{0, 125, 250, 375}, "absdiff", 1e-12));
}

// The grid path of the direct forms needs an option it knows, such as "onesided" or "twosided".
// Neither "whole" nor the empty string qualifies, although the dispatcher accepts the empty one
// and so do the direct forms with listed frequencies.
TEST(FilterFrequencyResponse, FailuresOfTheGridPath) {
  EXPECT_EQ(fatalText([] {
              FilterFrequencyResponseFIR(Vector_d{1, 1}, 4, 1, Vector_d(), "whole");
            }),
            "Zero or negative input in datawrap!");
  EXPECT_EQ(fatalText([] {
              FilterFrequencyResponseIIR(Vector_d{1, 1}, Vector_d{1}, 4, 1, Vector_d(), "");
            }),
            "Zero or negative input in datawrap!");
  vornaTest::expectIndexOutOfBounds(
      [] { FilterFrequencyResponseIIR(Vector_d{1}, Vector_d{1}, 0, 1, Vector_d(), "onesided"); });
  EXPECT_THROW(FilterFrequencyResponseFIR(Vector_d(), 4, 1, Vector_d(), "x"), std::logic_error);
}

// Blanking sets both the real and the imaginary part to NaN. 1e-10 survives and 2e-11 does not.
// The largest magnitude here is 1, so this test does not tell an absolute threshold from a
// relative one.
TEST(ModifyFResp, BlanksNegligibleMagnitudes) {
  const Vector_c h = ModifyFResp(Vector_c{1.0, 1e-10, 1e-12, {0, -2e-11}});
  EXPECT_EQ(h(0), 1.0);
  EXPECT_EQ(h(1), 1e-10);
  EXPECT_TRUE(std::isnan(h(2).real()) && std::isnan(h(2).imag()));
  EXPECT_TRUE(std::isnan(h(3).real()));
}

// The factor p is 8192, or 16384 for "whole", divided by the number of points and rounded up. For
// 100 points 81.92 becomes 82, and for three listed values 2730.67 becomes 2731, giving 3 * 2731 =
// 8193 dense points.
TEST(GetInterpFrequencies, AimsAtAboutEightThousandPoints) {
  const struct {
    std::vector<double> g;
    const char* opt;
    int p;
    std::size_t size;
  } cases[] = {{{100}, "", 82, 1},          {{100}, "whole", 164, 1},
               {{10000}, "", 1, 1},         {{10000}, "whole", 2, 1},
               {{0, 1, 2}, "", 2731, 8193}, {{1, 2}, "whole", 8192, 16384}};
  for (const auto& c : cases) {
    int p = 0;
    bool whole = false;
    const Vector_d dense = GetInterpFrequencies(&p, &whole, Vector_d(c.g), c.opt);
    EXPECT_EQ(p, c.p) << c.g.size() << c.opt;
    EXPECT_EQ(whole, std::string(c.opt) == "whole");
    ASSERT_EQ(dense.n_elem, c.size);
    // A single element is read as a number of points, not as a frequency, so the result is again a
    // single count: 100 becomes 100 * 82 = 8200.
    if (c.g.size() == 1) {
      EXPECT_EQ(dense(0), c.g[0] * c.p);
    }
  }
  int p = 0;
  bool whole = false;
  // Each listed value starts a block of p = 2731 points, so the values reappear exactly at indices
  // 0, 2731 and 5462. The last block runs towards an extra knot one step beyond the list, here at
  // 3.
  const Vector_d dense = GetInterpFrequencies(&p, &whole, Vector_d{0, 1, 2}, "");
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(dense(k * 2731), k);
  EXPECT_EQ(dense(8192), 3.0); // the last block ends at the extra knot
  // With 9000 values p is 1, and the list is returned unchanged.
  EXPECT_TRUE(arma::approx_equal(GetInterpFrequencies(&p, &whole, arma::linspace(0, 1, 9000), ""),
                                 Vector_d(arma::linspace(0, 1, 9000)), "absdiff", 0));
  vornaTest::expectIndexOutOfBounds([&] { GetInterpFrequencies(&p, &whole, Vector_d(), ""); });
  // The lone element is a count here, so anything below 1 is refused, including the fraction 0.5
  // and NaN.
  for (double count : {0.0, -3.0, 0.5, kNaN})
    EXPECT_EQ(fatalText([&] { GetInterpFrequencies(&p, &whole, Vector_d{count}, ""); }),
              "GetInterpFrequencies: the number of frequency points must be at least 1.")
        << count;
}

TEST(FindFreqVector, AddsZeroToOneSidedLists) {
  const struct {
    std::vector<double> w;
    // -1 means a zero was put in front of an all-positive list, 1 that it was appended to an
    // all-negative one, and 0 that nothing was added because the list already contains or
    // straddles zero.
    int added;
    double first, last;
  } cases[] = {{{10, 20, 30}, -1, 0, 30},
               {{-3, -2, -1}, 1, -3, 0},
               {{0, 10, 20}, 0, 0, 20},
               {{-5, 5}, 0, -5, 5}};
  for (const auto& c : cases) {
    int p = 0, added = 7;
    bool whole = false;
    const Vector_d g = FindFreqVector(&p, &whole, &added, 16, -1, Vector_d(c.w), "");
    EXPECT_EQ(added, c.added) << c.w[0];
    EXPECT_EQ(g(0), c.first) << c.w[0];
    // n_elem / p is the number of knots, and the last one starts the final block. {10, 20, 30}
    // becomes the four knots 0, 10, 20 and 30, so 30 is found at index 3p; the elements after it
    // already run towards the extra knot.
    EXPECT_EQ(g((g.n_elem / p - 1) * p), c.last) << c.w[0];
  }
  int p = 0, added = 0;
  bool whole = false;
  // A count of -1 means 512 points here, and 8192 / 512 = 16.
  EXPECT_EQ(FindFreqVector(&p, &whole, &added, -1, 1, Vector_d(), "")(0), 512.0 * 16);
  EXPECT_EQ(FindFreqVector(&p, &whole, &added, 100, 1, Vector_d(), "")(0), 100.0 * 82);
  // A single listed frequency is taken as the number of points and overrides n = 100: 8192 / 50 =
  // 163.84 is rounded up to 164.
  EXPECT_EQ(FindFreqVector(&p, &whole, &added, 100, 1, Vector_d{50}, "")(0), 50.0 * 164);
}

TEST(FilterPhaseResponse, MatchesTheReferencePhases) {
  // Tolerance 1e-9 rad.
  for (const PhaseCase& c : kPhaseCases) {
    // Grid frequencies do not depend on fs; listed ones are in radians per sample.
    const double fs = c.w.empty() ? 1000 : -1;
    // The phases are compared directly and not modulo 2 pi, so a jump of a full turn counts as a
    // failure.
    const Vector_d phi =
        FilterPhaseResponse(Vector_d(c.b), Vector_d(c.a), c.n, fs, Vector_d(c.w), "");
    ASSERT_EQ(phi.n_elem, c.phase.size()) << c.name;
    for (std::size_t k = 0; k < c.phase.size(); ++k)
      EXPECT_NEAR(phi(k), c.phase[k], 1e-9) << c.name << " [" << k << "]";
  }
}

TEST(FilterPhaseResponse, CountsGainsAndFirScaling) {
  // The phase defaults to 512 points, unlike the 2048 of the frequency response.
  EXPECT_EQ(FilterPhaseResponse(Vector_d{1, 2, 1}, Vector_d{1}, -1, -1, Vector_d(), "").n_elem,
            512u);
  // A pure gain has a flat phase: exactly pi for a negative gain and exactly 0 for a positive one.
  for (const auto& [gain, expected] : {std::pair{-2.0, kPi}, std::pair{3.0, 0.0}}) {
    const Vector_d phi = FilterPhaseResponse(Vector_d{gain}, Vector_d{1}, 8, -1, Vector_d(), "");
    ASSERT_EQ(phi.n_elem, 8u);
    EXPECT_TRUE(arma::all(phi == expected)) << gain;
  }
  // A negative leading denominator turns the FIR response over: the phase moves by pi.
  const Vector_d pos = FilterPhaseResponse(Vector_d{1, 2, 1}, Vector_d{1}, 8, -1, Vector_d(), "");
  const Vector_d neg = FilterPhaseResponse(Vector_d{1, 2, 1}, Vector_d{-1}, 8, -1, Vector_d(), "");
  for (arma::uword k = 0; k < 8; ++k) {
    // 1 + 2z^-1 + z^-2 equals e^(-iw) (2 + 2 cos w). The second factor is positive below pi, so
    // the phase is -w, that is -k pi / 8.
    EXPECT_NEAR(pos(k), -static_cast<double>(k) * kPi / 8, 1e-12);
    // The remainder folds the difference into [-pi, pi], so a shift by +pi and one by -pi both
    // pass.
    EXPECT_NEAR(std::fabs(std::remainder(neg(k) - pos(k), 2 * kPi)), kPi, 1e-12);
  }
}

} // namespace
