// Welch spectral estimates, their frequency grids and segment counts.
#include "dsp/spectral/welch.h"

#include "dsp/fir/windows.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vornaMath::Welch;
using vornaTest::fatalText;

using vornaTest::kPi;

#include "spectral_cases.h"

// Two tones at 0.21 and 1.3 rad/sample on a slow ramp. It has no random part, so every call with
// the same n returns the same samples and the expected counts and spectra are repeatable.
Vector_d signal(int n) {
  Vector_d x(n);
  for (int j = 0; j < n; ++j)
    x(j) = std::sin(0.21 * j) + 0.5 * std::cos(1.3 * j + 0.2) + 0.01 * j;
  return x;
}

// Element-wise |a - b| <= rel * max|b| over the column.
void expectClose(const Vector_d& actual, const std::vector<double>& expected, double rel,
                 const std::string& what) {
  // The largest expected magnitude sets one absolute tolerance for the whole column, so bins near
  // zero are not held to their own tiny relative error. If all expected values are 0, the
  // tolerance is 0 too.
  double scale = 0.0;
  for (double v : expected)
    scale = std::max(scale, std::fabs(v));
  EXPECT_TRUE(vornaTest::allClose(actual, expected, vornaTest::absTol(rel * scale))) << what;
}

TEST(Welch, MatchesTheReferenceEstimates) {
  // Tolerance: 1e-10 of the largest value of each estimate.
  const Vector_d x(kWelchX), y(kWelchY);
  for (const WelchCase& c : kWelchCases) {
    Vector_d F;
    Vector_c Pc;
    const std::string est = c.esttype;
    // Every estimator except "psd" and "ms" relates two signals. The auto forms get an empty y,
    // because a y that is passed is length-checked even when they do not need it.
    const bool cross = est != "psd" && est != "ms";
    const Vector_d P = Welch(&F, &Pc, x, Vector_d(c.window), c.noverlap, c.nfft, c.fs, c.range, est,
                             cross ? y : Vector_d());
    expectClose(F, c.F, 1e-12, std::string(c.name) + " frequencies");
    // These two estimates are complex and arrive through Pc, so both reference parts are compared.
    // The others, "mscohere" included, are real and come back as the return value, with their
    // reference in re.
    if (est == "cpsd" || est == "tfe") {
      expectClose(arma::real(Pc), c.re, 1e-10, std::string(c.name) + " real");
      expectClose(arma::imag(Pc), c.im, 1e-10, std::string(c.name) + " imag");
    } else {
      expectClose(P, c.re, 1e-10, c.name);
    }
    // For "cpsd" the return value carries nothing; the result is in Pc alone.
    if (est == "cpsd") {
      EXPECT_TRUE(P.is_empty()) << c.name;
    }
  }
}

TEST(Welch, CrossFormsReduceToTheAutoSpectrumOnIdenticalSignals) {
  // Tolerance 1e-12 relative to the largest density.
  const Vector_d x = signal(700);
  Vector_d F, G;
  // A marker value: a real estimate must leave the complex output alone.
  Vector_c untouched{std::complex<double>(9, 9)};
  const Vector_d psd =
      Welch(&F, &untouched, x, Vector_d(), -1, -1, -1.0, "onesided", "psd", Vector_d());
  ASSERT_EQ(untouched.n_elem, 1u); // left as it was
  const double scale = arma::max(psd);
  // With y equal to x the cross product in each bin is |X|^2, so the real part must equal the
  // density and the imaginary part must vanish.
  const Vector_c cpsd = vornaMath::CrossPowerSpectralDensity(&G, x, x, Vector_d(), -1, -1, -1.0);
  EXPECT_LT(arma::max(arma::abs(arma::real(cpsd) - psd)), 1e-12 * scale);
  EXPECT_LT(arma::max(arma::abs(arma::imag(cpsd))), 1e-12 * scale);
  EXPECT_TRUE(arma::approx_equal(F, G, "absdiff", 0.0));
  // Coherence of a signal with itself is |Pxx|^2 / (Pxx Pxx) = 1 in every bin. It has no unit, so
  // the tolerance is not scaled.
  const Vector_d coh = vornaMath::Coherence(&G, x, x, Vector_d(), -1, -1, -1.0);
  EXPECT_LT(arma::max(arma::abs(coh - 1.0)), 1e-12);
  // The second signal is twice the first, so the ratio of cross to auto spectrum is 2 + 0i at
  // every frequency.
  const Vector_c tfe =
      vornaMath::TransferFunctionEstimate(&G, x, Vector_d(2 * x), Vector_d(), -1, -1, -1.0);
  EXPECT_LT(arma::max(arma::abs(tfe - std::complex<double>(2, 0))), 1e-12);
}

TEST(Welch, PowerSpectrumUsesTheSquaredWindowSumAndNoRateDivision) {
  // A rectangular window of L ones: U = L^2 for "ms", L for "psd" (then divided by 2 pi).
  const Vector_d x = signal(400);
  const Vector_d rect(100, arma::fill::ones);
  Vector_d F;
  Vector_c Pc;
  const Vector_d ms = Welch(&F, &Pc, x, rect, 50, -1, -1.0, "onesided", "ms", Vector_d());
  const Vector_d psd = Welch(&F, &Pc, x, rect, 50, -1, -1.0, "onesided", "psd", Vector_d());
  // Both estimates average the same segments and differ only in the divisor: L^2 = 10000 for "ms",
  // L * 2 pi = 100 * 2 pi for "psd". Multiplying "ms" by 100 / (2 pi) therefore gives "psd".
  EXPECT_LT(arma::max(arma::abs(ms * 100.0 / (2 * kPi) - psd)), 1e-12 * arma::max(psd));
}

TEST(Welch, ParseFixesSegmentGeometryAndOptions) {
  // By default L = fix(1000 / 4.5) = 222, the overlap is half of that, and k = fix((1000 - 111) /
  // 111) = 8. With a given overlap of 50, L = fix((1000 + 7 * 50) / 8) = 168, which again yields 8
  // segments. The default nfft is the next power of two from L but at least 256, so 300 gives 512
  // and 10 gives 256.
  const struct {
    int nx;
    int windowLength;
    int noverlap;
    int nfft;
    int L, nov, k, nfftOut;
  } cases[] = {
      {1000, 0, -1, -1, 222, 111, 8, 256}, // defaults: 8 half-overlapping segments
      {1000, 0, 50, -1, 168, 50, 8, 256},  // given overlap
      {1000, 100, -1, -1, 100, 50, 19, 256},    {1000, 300, 10, -1, 300, 10, 3, 512},
      {1000, 256, -1, -1, 256, 128, 6, 256},    {50, 10, -1, -1, 10, 5, 9, 256},
      {1000, 100, -1, 1000, 100, 50, 19, 1000}, // a given nfft is kept
  };
  for (const auto& c : cases) {
    // The outputs start at values that differ from the expected ones where possible; ny starts at
    // -1 so that the 0 for an absent y must have been written.
    int nx = 0, ny = -1, nov = c.noverlap, k = 0, L = 0;
    bool oneSided = false;
    Vector_d yOut, win;
    std::string name, kind;
    vornaData::vornaWelchOptions opt;
    // A windowLength of 0 in the table stands for an empty window, which makes the parser choose
    // the segment length and build the window itself.
    const Vector_d window = c.windowLength ? vornaMath::hamming(c.windowLength) : Vector_d();
    const Vector_d x = signal(c.nx);
    const Vector_d copy =
        vornaMath::WelchParse(&nx, &oneSided, &yOut, &ny, &win, &name, &kind, &nov, &k, &L, &opt, x,
                              window, c.noverlap, c.nfft, 500.0, "onesided", "psd", Vector_d());
    EXPECT_EQ(copy.n_elem, x.n_elem);
    EXPECT_EQ(nx, c.nx);
    EXPECT_EQ(ny, 0);
    EXPECT_EQ(L, c.L) << c.nx << "/" << c.windowLength;
    EXPECT_EQ(nov, c.nov) << c.nx << "/" << c.windowLength;
    EXPECT_EQ(k, c.k) << c.nx << "/" << c.windowLength;
    EXPECT_EQ(opt.nfft, c.nfftOut) << c.nx << "/" << c.windowLength;
    EXPECT_EQ(opt.fs, 500.0);
    EXPECT_EQ(opt.range, "onesided");
    EXPECT_TRUE(oneSided);
    EXPECT_EQ(win.n_elem, static_cast<arma::uword>(c.L));
    // A window passed in is reported as "userDefined" with no kind, even though it was made by
    // hamming here; the name tells who supplied it, not its shape.
    EXPECT_EQ(name, c.windowLength ? "userDefined" : "hamming");
    EXPECT_EQ(kind, c.windowLength ? "" : "symmetric");
  }
  // Default options keep fs at -1, the mark for no sample rate, and nfft is filled in with its
  // minimum of 256.
  const vornaData::vornaWelchOptions twoSided =
      vornaMath::WelchOptions(false, 10, vornaData::vornaWelchOptions{});
  EXPECT_EQ(twoSided.range, "twosided");
  EXPECT_EQ(twoSided.nfft, 256);
  EXPECT_EQ(twoSided.fs, -1.0);
}

TEST(Welch, RejectsInvalidInput) {
  const Vector_d x = signal(1000);
  const Vector_d shortY = signal(999);
  // Returns the text of the fatal error, so each check below pins the exact message. Other
  // exceptions pass through, as the last check of this test needs. The rate stays at -1 because no
  // case here depends on it.
  const auto run = [&](const Vector_d& sig, const Vector_d& window, int noverlap, int nfft,
                       const std::string& range, const std::string& est, const Vector_d& y) {
    return fatalText([&] {
      Vector_d F;
      Vector_c Pc;
      Welch(&F, &Pc, sig, window, noverlap, nfft, -1.0, range, est, y);
    });
  };
  const std::string lengths = "The length of the two input vectors must be equal to calculate "
                              "the cross spectral density.";
  // The length check also applies to "psd", which has no use for y: 999 samples against 1000 are
  // refused for both estimators.
  EXPECT_EQ(run(x, Vector_d(), -1, -1, "onesided", "psd", shortY), lengths);
  EXPECT_EQ(run(x, Vector_d(), -1, -1, "onesided", "mscohere", shortY), lengths);
  EXPECT_EQ(run(signal(50), Vector_d(60, arma::fill::ones), -1, -1, "onesided", "psd", {}),
            "The length of the segments cannot be greater than the length of the input signal.");
  // An overlap equal to the segment length of 100 would advance by 0 samples from one segment to
  // the next, so the limit itself is refused too.
  EXPECT_EQ(run(x, Vector_d(100, arma::fill::ones), 100, -1, "onesided", "psd", {}),
            "The number of samples to overlap must be less than the length of the segments.");
  // Estimator names are case-sensitive.
  EXPECT_EQ(run(x, Vector_d(), -1, -1, "onesided", "PSD", {}),
            "Welch: unknown estimator; use \"psd\", \"ms\", \"cpsd\", \"tfe\" or \"mscohere\".");
  EXPECT_EQ(run(x, Vector_d(), -1, -1, "whole", "psd", {}),
            "Welch: the range must be \"onesided\" or \"twosided\".");
  // The default segment length is fix(n / 4.5), which is 0 for up to four samples; five is the
  // first length that works.
  for (int n : {0, 1, 4}) {
    EXPECT_EQ(run(signal(n), Vector_d(), -1, -1, "onesided", "psd", {}),
              "Welch: the signal is too short for one segment.")
        << n;
  }
  EXPECT_EQ(run(x, Vector_d(100, arma::fill::ones), -1, 64, "onesided", "psd", {}),
            "Welch: nfft must not be smaller than the segment length.");
  // A cross estimate without y fails on the first y segment.
  EXPECT_THROW(run(x, Vector_d(), -1, -1, "onesided", "cpsd", {}), std::logic_error);
}

TEST(Welch, FiveSamplesGiveOneSampleSegments) {
  // Five samples: L = fix(5/4.5) = 1, no overlap, five one-sample segments.
  Vector_d F;
  Vector_c Pc;
  const Vector_d x{1, -1, 2, 0, 1};
  const Vector_d P = Welch(&F, &Pc, x, Vector_d(), -1, -1, -1.0, "onesided", "psd", Vector_d());
  // The default nfft is 256 even for one-sample segments, which leaves 256 / 2 + 1 = 129 one-sided
  // points.
  ASSERT_EQ(P.n_elem, 129u);
  // A one-point Hamming window is 1; each periodogram is flat at x^2: mean 7/5, doubled inside.
  EXPECT_NEAR(P(0), 1.4 / (2 * kPi), 1e-14);
  // Bin 0 has no mirror image and keeps 1.4, while bin 5 also takes the power of its negative
  // frequency, giving 2.8.
  EXPECT_NEAR(P(5), 2.8 / (2 * kPi), 1e-14);
}

TEST(CalcPsd, FoldsScalesAndCutsTheGrid) {
  // The input is 1, 2, ..., nfft, so each result shows which bins it came from. For 8 points, bins
  // 1 to 3 double to 4, 6, 8, while 1 at zero frequency and 5 at the Nyquist bin stay single. For
  // 7 points there is no Nyquist bin, so the last kept value, 4, doubles as well. "undef" acts
  // like "onesided".
  const struct {
    int nfft;
    std::string range;
    double fs;
    std::string est;
    std::vector<double> expected;
    std::string units;
  } cases[] = {
      {8, "onesided", -1, "psd", {1, 4, 6, 8, 5}, "rad/sample"},
      {7, "onesided", -1, "psd", {1, 4, 6, 8}, "rad/sample"},
      {8, "undef", -1, "psd", {1, 4, 6, 8, 5}, "rad/sample"},
      {8, "twosided", -1, "psd", {1, 2, 3, 4, 5, 6, 7, 8}, "rad/sample"},
      {8, "onesided", 1000, "psd", {1, 4, 6, 8, 5}, "Hz"},
      {8, "onesided", 1000, "ms", {1, 4, 6, 8, 5}, "Hz"},
  };
  for (const auto& c : cases) {
    const Vector_d S = arma::regspace(1.0, 1.0 * c.nfft);
    // CalcPsd shortens F in place to match the kept bins, hence the copy of the full grid for
    // comparison.
    Vector_d F = vornaMath::FrequencyGrid("whole", c.nfft, c.fs, false);
    const Vector_d fullGrid = F;
    std::string units;
    const Vector_d P = vornaMath::CalcPsd(&F, &units, S, Vector_d(), c.range, c.nfft, c.fs, c.est);
    // Densities are divided by the rate, or by 2 pi when fs is -1; "ms" is not divided at all.
    const double divisor = c.est == "ms" ? 1.0 : (c.fs == -1 ? 2 * kPi : c.fs);
    ASSERT_EQ(P.n_elem, c.expected.size()) << c.nfft << c.range;
    for (std::size_t j = 0; j < c.expected.size(); ++j) {
      EXPECT_DOUBLE_EQ(P(j), c.expected[j] / divisor) << c.nfft << c.range << " " << j;
      EXPECT_EQ(F(j), fullGrid(j));
    }
    EXPECT_EQ(F.n_elem, c.expected.size());
    EXPECT_EQ(units, c.units);
  }
  // The complex twin doubles with (2, 0).
  Vector_d F = vornaMath::FrequencyGrid("whole", 4, -1, false);
  std::string units;
  // "ms" skips the division whatever fs is, so exact comparison works. Bin 1 doubles in both
  // parts, bin 2 is the Nyquist bin and stays, and bin 3 is dropped.
  const Vector_c Pc = vornaMath::CalcPsd(&F, &units, Vector_c{{1, 1}, {1, -2}, {3, 3}, {0, 1}},
                                         Vector_d(), "onesided", 4, 2 * kPi, "ms");
  ASSERT_EQ(Pc.n_elem, 3u);
  EXPECT_EQ(Pc(1), std::complex<double>(2, -4));
  EXPECT_EQ(Pc(2), std::complex<double>(3, 3));
}

TEST(FrequencyGrid, BuildsWholeHalfAndCentredGrids) {
  const double p = kPi;
  // The spacing is fs / n, with 2 pi in place of fs when it is -1. A centred even grid keeps the
  // positive end: 8 points run from -3 pi / 4 to pi. Half of 5 points is 3, ending below the
  // Nyquist frequency of 5.
  const struct {
    std::string range;
    int n;
    double fs;
    bool centred;
    std::vector<double> expected;
  } cases[] = {
      {"whole", 8, -1, false, {0, p / 4, p / 2, 3 * p / 4, p, 5 * p / 4, 3 * p / 2, 7 * p / 4}},
      {"whole", 8, -1, true, {-3 * p / 4, -p / 2, -p / 4, 0, p / 4, p / 2, 3 * p / 4, p}},
      {"half", 8, -1, false, {0, p / 4, p / 2, 3 * p / 4, p}},
      {"half", 8, -1, true, {-p / 2, -p / 4, 0, p / 4, p / 2}},
      {"whole", 5, 10, false, {0, 2, 4, 6, 8}},
      {"half", 5, 10, false, {0, 2, 4}},
      {"whole", 5, 10, true, {-4, -2, 0, 2, 4}},
  };
  for (const auto& c : cases) {
    const Vector_d w = vornaMath::FrequencyGrid(c.range, c.n, c.fs, c.centred);
    ASSERT_EQ(w.n_elem, c.expected.size()) << c.range << c.n << c.centred;
    for (std::size_t j = 0; j < c.expected.size(); ++j)
      EXPECT_NEAR(w(j), c.expected[j], 1e-15) << c.range << c.n << c.centred << " " << j;
  }
  EXPECT_EQ(vornaMath::FrequencyGrid("half", 8, -1, false)(4), kPi); // exactly pi
  // PsdFreqVec takes the same values in another order: count, rate, range, centring.
  EXPECT_TRUE(arma::approx_equal(vornaMath::PsdFreqVec(8, 100, "whole", false),
                                 vornaMath::FrequencyGrid("whole", 8, 100, false), "absdiff", 0));
  EXPECT_EQ(fatalText([] { vornaMath::FrequencyGrid("both", 8, -1, false); }),
            "InvalidRange in frequency vector calculation!");
  // A grid of one point fails with an index error and not with the fatal message used for an
  // unknown range.
  vornaTest::expectIndexOutOfBounds([] { vornaMath::FrequencyGrid("whole", 1, -1, false); });
}

TEST(NPtsInfo, CountsTheOneSidedPoints) {
  // nPts is fix(nfft / 2) + 1, and nHalf is half of that rounded up: 8 gives 5 and 3, 7 gives 4
  // and 2. nPtsOdd is the parity of nPts, while the return value is the parity of nfft, so the two
  // can differ: 7 is odd but has 4 points.
  const struct {
    int nfft, nPts;
    bool nPtsOdd;
    int nHalf;
    bool odd;
  } cases[] = {{8, 5, true, 3, false}, {7, 4, false, 2, true}, {256, 129, true, 65, false}};
  for (const auto& c : cases) {
    int nPts = 0, nHalf = 0;
    bool nPtsOdd = false;
    EXPECT_EQ(vornaMath::NPtsInfo(&nPts, &nPtsOdd, &nHalf, c.nfft), c.odd);
    EXPECT_EQ(nPts, c.nPts);
    EXPECT_EQ(nPtsOdd, c.nPtsOdd);
    EXPECT_EQ(nHalf, c.nHalf);
  }
}

} // namespace
