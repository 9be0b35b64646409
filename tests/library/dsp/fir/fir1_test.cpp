// Window-method FIR design: band edges, magnitudes, scaling and designs against scipy.
#include "dsp/fir/fir1.h"

#include "dsp/fir/windows.h"
#include "vornatest.h"

#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

#include "fir1_fixtures.inc"

// Tests window-method design in stages, first the helpers that turn cut-off edges into band pairs,
// desired magnitudes and a gain factor, then whole Fir1 designs. Results are judged by their
// coefficients or by their response, which this function gives as the absolute value of the sum of
// b(k) exp(-i pi f k). Frequencies are relative to Nyquist: f = 0 yields the plain sum and f = 1
// the alternating sum.
double magnitudeAt(const Vector_d& b, double f) {
  std::complex<double> sum = 0.0;
  for (arma::uword k = 0; k < b.n_elem; ++k)
    sum += b(k) * std::exp(std::complex<double>(0.0, -M_PI * f * static_cast<double>(k)));
  return std::abs(sum);
}

// Fir1 reports its band edges on the debug output; the tests keep that out of their log.
class Fir1Design : public testing::Test {
  // googletest builds a new fixture object for each test, so the capture starts before the test
  // body and ends after it.
  vornaSys::DebugCapture quiet_;
};

TEST(Fir1DesiredFreq, BuildsEdgePairsAndRelabelsBandPass) {
  struct Case {
    std::vector<double> Wn;
    const char* type;
    int bands;
    std::vector<double> ff;
    const char* typeAfter;
  } cases[] = {
      {{0.3}, "low", 2, {0, 0.3, 0.3, 1}, "low"},
      {{0.2, 0.5}, "bandpass", 3, {0, 0.2, 0.2, 0.5, 0.5, 1}, "DC-0"},
      {{0.5}, "bandpass", 2, {0, 0.5, 0.5, 1}, "bandpass"},
      {{0.2, 0.5}, "Bandpass", 3, {0, 0.2, 0.2, 0.5, 0.5, 1}, "Bandpass"},
      {{0.1, 0.2, 0.3}, "dc-0", 4, {0, 0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 1}, "dc-0"},
      {{0.4, 0.4}, "bandstop", 3, {0, 0.4, 0.4, 0.4, 0.4, 1}, "bandstop"},
      {{0.0, 1.0}, "bandpass", 3, {0, 0, 0, 1, 1, 1}, "DC-0"},
  };
  for (const Case& c : cases) {
    Vector_d ff;
    vornaIo::vornaString message;
    vornaIo::vornaString type(c.type);
    // Must exist before the call below, whose debug text it collects.
    vornaSys::DebugCapture capture;
    EXPECT_EQ(Fir1DesiredFreq(&ff, &message, Vector_d(c.Wn), type), c.bands) << c.type;
    EXPECT_TRUE(message.narrow.empty()) << c.type;
    EXPECT_EQ(type.narrow, c.typeAfter);
    vornaTest::expectColumn(ff, c.ff, 0.0, c.type);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(capture.text().rfind("ff: ", 0), 0u) << capture.text();
  }
}

TEST(Fir1DesiredFreq, RejectsEdgesOutsideTheRangeOrDecreasing) {
  const char* range = "Frequencies must fall in range between 0 and 1.";
  const char* increasing = "Frequencies must be increasing";
  // The edges 0.6, 0.3, 1.5 break both rules and expect the range message, so the range check
  // takes precedence over the order check.
  struct Case {
    std::vector<double> Wn;
    const char* message;
  } cases[] = {
      {{0.5, 1.2}, range},           {{-0.01}, range},
      {{0.6, 0.3, 1.5}, range},      {{0.5, 0.4}, increasing},
      {{0.1, 0.3, 0.2}, increasing},
  };
  for (const Case& c : cases) {
    // The 9 is a marker: a rejected call has to leave the output column as it was, and the type
    // too, although two edges would otherwise relabel it.
    Vector_d ff{9};
    vornaIo::vornaString message;
    vornaIo::vornaString type("bandpass");
    Fir1DesiredFreq(&ff, &message, Vector_d(c.Wn), type);
    EXPECT_EQ(message.narrow, c.message);
    EXPECT_EQ(type.narrow, "bandpass");
    vornaTest::expectColumn(ff, {9}, 0.0, c.message);
  }
  Vector_d ff;
  vornaIo::vornaString message;
  vornaIo::vornaString type("low");
  // No edges at all ends in an exception, not in a message.
  EXPECT_THROW(Fir1DesiredFreq(&ff, &message, Vector_d(), type), std::out_of_range);
}

// Each band contributes two equal values, and the level flips from band to band. "bandpass" with
// two bands starts at 1 while "DC-0" starts at 0, which is why the relabelling above matters.
TEST(Fir1DesiredMag, AlternatesFromTheFirstBandsLevel) {
  struct Case {
    const char* type;
    int bands;
    bool passes;
    std::vector<double> mag;
  } cases[] = {
      {"low", 2, true, {1, 1, 0, 0}},
      {"high", 2, false, {0, 0, 1, 1}},
      {"High-pass", 2, false, {0, 0, 1, 1}},
      {"DC-0", 3, false, {0, 0, 1, 1, 0, 0}},
      {"dc-0", 4, false, {0, 0, 1, 1, 0, 0, 1, 1}},
      {"bandstop", 3, true, {1, 1, 0, 0, 1, 1}},
      {"bandpass", 2, true, {1, 1, 0, 0}},
      {"", 1, true, {1, 1}},
      {"low", 0, true, {}},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a call that never sets it fails, even with
    // zero bands.
    bool passes = !c.passes;
    vornaTest::expectColumn(Fir1DesiredMag(&passes, c.type, c.bands), c.mag, 0.0, c.type);
    EXPECT_EQ(passes, c.passes) << c.type;
  }
}

TEST(Fir1ScaleFilter, NormalisesAtDcOrAtTheFirstPassBand) {
  // These coefficients sum to 0.3 and have an alternating sum of 1.5, so neither gain is 1
  // beforehand and the branches need different divisors.
  const Vector_d b{0.1, -0.3, 0.7, -0.3, 0.1};
  // First band passes: unit DC gain.
  const Vector_d dc = Fir1ScaleFilter(b, true, Vector_d{0, 0.3, 0.3, 1}, 5);
  EXPECT_NEAR(arma::accu(dc), 1.0, 1e-15);
  // Pass band reaching Nyquist: unit gain there (alternating sum).
  const Vector_d nyq = Fir1ScaleFilter(b, false, Vector_d{0, 0.3, 0.3, 1}, 5);
  EXPECT_NEAR(magnitudeAt(nyq, 1.0), 1.0, 1e-14);
  // 0.7 / 0.1 = 7 survives because scaling multiplies all coefficients by one factor.
  EXPECT_NEAR(nyq(2) / nyq(0), 7.0, 1e-13);
  // Second band (0.2 .. 0.5) passes: unit gain at its centre 0.35.
  const Vector_d mid = Fir1ScaleFilter(b, false, Vector_d{0, 0.2, 0.2, 0.5, 0.5, 1}, 5);
  EXPECT_NEAR(magnitudeAt(mid, 0.35), 1.0, 1e-14);

  // With a stopping first band the second band's upper edge is needed, and three edges lack it. In
  // the next check the length 4 contradicts the five coefficients.
  EXPECT_THROW(Fir1ScaleFilter(b, false, Vector_d{0, 0.3, 0.3}, 5), std::out_of_range);
  EXPECT_THROW(Fir1ScaleFilter(b, false, Vector_d{0, 0.3, 0.3, 1}, 4), std::logic_error);
}

// Against scipy.signal.firwin with the same window and scaling (over bands that tile 0 ..
// Nyquist the least-squares ideal response is firwin's truncated sinc); absolute 1e-13.
TEST_F(Fir1Design, MatchesWindowedIdealFilters) {
  for (const Fir1Case& c : kFir1Cases) {
    const std::string what =
        "order " + std::to_string(c.order) + " type " + std::to_string(c.type) + " " + c.window;
    // Two wrong values to begin with, so the final check proves that the denominator is replaced
    // by the single 1 of an FIR filter.
    Vector_d den{3, 3};
    const Vector_d b =
        Fir1(&den, c.order, Vector_d(c.edges, c.nEdges), c.type, false, c.window, Vector_d(), true);
    // Has to stop the test on a mismatch, because the loop below indexes b up to the reference
    // length.
    ASSERT_EQ(b.n_elem, static_cast<arma::uword>(c.nB)) << what;
    for (int i = 0; i < c.nB; ++i)
      EXPECT_NEAR(b(i), c.b[i], 1e-13) << what << " [" << i << "]";
    vornaTest::expectColumn(den, {1.0}, 0.0, what);
  }
}

TEST_F(Fir1Design, GainIsNormalisedWhereTheFirstPassBandIs) {
  Vector_d den;
  const Vector_d low = Fir1(&den, 250, Vector_d{0.05}, 1, false, "", Vector_d(), true);
  EXPECT_EQ(low.n_elem, 251u);
  EXPECT_NEAR(arma::accu(low), 1.0, 1e-14);
  // The pass band 0.1 .. 0.3 is normalised at its centre, 0.2.
  const Vector_d band = Fir1(&den, 60, Vector_d{0.1, 0.3}, 2, false, "hamming", Vector_d(), true);
  EXPECT_NEAR(magnitudeAt(band, 0.2), 1.0, 1e-14);
  EXPECT_LT(magnitudeAt(band, 0.0), 0.01);
  // Order 3 would give four coefficients, but a symmetric filter of even length is zero at
  // Nyquist, so a high-pass comes back one longer, with five.
  const Vector_d high = Fir1(&den, 3, Vector_d{0.5}, 3, false, "hamming", Vector_d(), true);
  EXPECT_EQ(high.n_elem, 5u);
  EXPECT_NEAR(magnitudeAt(high, 1.0), 1.0, 1e-14);
}

// The band layout each type code gives, seen in the response: pass bands near 1, stop bands
// below 0.05 (order 80 Hamming designs).
TEST_F(Fir1Design, TypeCodesChooseTheBandLayout) {
  // Codes 1 and 4 start with a pass band, 2 and 3 with a stop band, and the edge count sets how
  // often the level alternates; code 4 with one edge is thus a low-pass. Code -1 decides by the
  // edge count: one edge gives a low-pass, two a band-pass, three a stop-pass-stop-pass layout.
  struct Case {
    int type;
    std::vector<double> edges;
    std::vector<double> passAt, stopAt;
  } cases[] = {
      {1, {0.3}, {0.1}, {0.6}},
      {3, {0.3}, {0.6, 1.0}, {0.05}},
      {2, {0.3, 0.6}, {0.45}, {0.05, 0.9}},
      {4, {0.3, 0.6}, {0.05, 0.9}, {0.45}},
      {4, {0.3}, {0.1}, {0.6}},
      {1, {0.3, 0.6}, {0.1, 0.9}, {0.45}},
      {-1, {0.3}, {0.1}, {0.6}},
      {-1, {0.3, 0.6}, {0.45}, {0.05, 0.9}},
      {-1, {0.2, 0.5, 0.8}, {0.35, 0.95}, {0.05, 0.65}},
  };
  for (const Case& c : cases) {
    Vector_d den;
    const Vector_d b = Fir1(&den, 80, Vector_d(c.edges), c.type, false, "", Vector_d(), true);
    for (double f : c.passAt)
      EXPECT_NEAR(magnitudeAt(b, f), 1.0, 0.01) << "type " << c.type << " pass at " << f;
    for (double f : c.stopAt)
      EXPECT_LT(magnitudeAt(b, f), 0.05) << "type " << c.type << " stop at " << f;
  }
}

TEST_F(Fir1Design, WindowChoices) {
  Vector_d den;
  const Vector_d edges{0.3};
  // Scaling is off in this test: it would divide each design by its own gain and break the
  // element-wise relation checked at the end.
  const Vector_d plain = Fir1(&den, 20, edges, 1, false, "hamming", Vector_d(), false);
  EXPECT_TRUE(arma::approx_equal(Fir1(&den, 20, edges, 1, false, "", Vector_d(), false), plain,
                                 "absdiff", 0.0));
  // A user window needs one value per coefficient, hence 21 for order 20.
  EXPECT_TRUE(arma::approx_equal(Fir1(&den, 20, edges, 1, false, "user", hamming(21), false), plain,
                                 "absdiff", 0.0));
  // A rectangular user window leaves the least-squares response itself.
  const Vector_d rect =
      Fir1(&den, 20, edges, 1, false, "user", Vector_d(21, arma::fill::ones), false);
  EXPECT_TRUE(arma::approx_equal(rect % hamming(21), plain, "absdiff", 1e-16));
}

TEST_F(Fir1Design, ErrorsAreThrownAsText) {
  // Window names are case-sensitive. The user window of 4 fits order 3 at first, but the high-pass
  // raises the length to 5, so a different size message results. Equal edges 0.4, 0.4 pass the
  // edge check, being not decreasing, and fail later in FirLS on the empty band.
  struct Case {
    int order;
    std::vector<double> edges;
    int type;
    const char* window;
    int userLength;
    const char* message;
  } cases[] = {
      {20, {1.2}, 1, "", 0, "Frequencies must fall in range between 0 and 1."},
      {20, {0.5, 0.4}, 2, "", 0, "Frequencies must be increasing"},
      {20, {0.3}, 1, "Hamming", 0, "Unknown window type!"},
      {20, {0.3}, 1, "rectangular", 0, "Unknown window type!"},
      {20, {0.3}, 1, "user", 20, "The window length must be the same as the filter length."},
      {3, {0.5}, 3, "user", 4, "User defined window of bad size!"},
      {0, {0.3}, 1, "", 0, "Filter order must be a real, positive integer."},
      {-2, {0.3}, 1, "kaiser", 0, "Order cannot be less than zero."},
      {20, {0.4, 0.4}, 2, "", 0, "FirLS: Each band must have a non-zero width."},
  };
  for (const Case& c : cases) {
    Vector_d den{7};
    EXPECT_EQ(vornaTest::fatalText([&] {
                Fir1(&den, c.order, Vector_d(c.edges), c.type, false, c.window,
                     Vector_d(c.userLength, arma::fill::ones), true);
              }),
              c.message)
        << c.order << " " << c.window;
    // A failed design leaves the caller's denominator untouched.
    vornaTest::expectColumn(den, {7}, 0.0, c.message);
  }
  Vector_d den;
  EXPECT_THROW(Fir1(&den, 20, Vector_d(), 1, false, "", Vector_d(), true), std::out_of_range);
}

TEST_F(Fir1Design, HilbertFlagGivesAnAntisymmetricDesign) {
  Vector_d den;
  const Vector_d b = Fir1(&den, 20, Vector_d{0.3}, 3, true, "", Vector_d(), false);
  ASSERT_EQ(b.n_elem, 21u);
  // Compared exactly, not within a tolerance; the middle coefficient equals its own negative and
  // so must be zero.
  EXPECT_TRUE(arma::all(b == -arma::flipud(b)));
}

} // namespace
