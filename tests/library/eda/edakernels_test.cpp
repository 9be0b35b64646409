// Bateman responses, smoothing windows, non-negative long division and the fast polynomial
// division against the library's direct one.
#include "dsp/filtering/convolution.h"
#include "eda/edakernels.h"

#include "vornatest.h"

#include <cmath>
#include <limits>

using namespace EdaDecomp;

namespace {

#include "eda_fixtures.inc"

template <std::size_t N> arma::Col<double> col(const double (&a)[N]) {
  return arma::Col<double>(std::vector<double>(a, a + N));
}

arma::Col<double> axis(double rate, double seconds) {
  const double n = std::round(rate * seconds);
  return arma::regspace<arma::Col<double>>(0, n - 1) / rate;
}

} // namespace

TEST(EdaBateman, ZeroUpToTheOnsetAndPeakAtTheAmplitude) {
  const arma::Col<double> t = axis(1000.0, 30.0);
  const arma::Col<double> r = Bateman(t, 2.0, 0.7, 1.0, 3.75);
  EXPECT_EQ(r(2000), 0.0); // exactly at the onset
  EXPECT_EQ(arma::accu(arma::abs(r.head(2001))), 0.0);
  // Peak time tau1 tau2 ln(tau1/tau2) / (tau1 - tau2) after the onset.
  const double tmax = 1.0 * 3.75 * std::log(1.0 / 3.75) / (1.0 - 3.75);
  EXPECT_NEAR(r.max(), 0.7, 1e-6);
  EXPECT_NEAR(t(r.index_max()), 2.0 + tmax, 1e-3);
  EXPECT_TRUE(arma::all(Bateman(t, 40.0, 0.7, 1.0, 3.75) == 0.0)); // no sample after the onset
}

TEST(EdaBateman, NormalisedFormHasUnitSampleSum) {
  const arma::Col<double> t = axis(100.0, 200.0);
  const arma::Col<double> r = Bateman(t, 0.0, 0.0, 0.5, 3.0);
  EXPECT_NEAR(arma::accu(r), 1.0, 1e-3); // area of one sample period
  // Amplitude 0 or below: the normalised form, whatever the value.
  EXPECT_TRUE(arma::approx_equal(Bateman(t, 0.0, -2.0, 0.5, 3.0), r, "absdiff", 0.0));
  // tau1 = 0: a single exponential exp(-x / tau2) / (tau2 sr).
  const arma::Col<double> single = Bateman(t, 0.0, 0.0, 0.0, 3.0);
  EXPECT_NEAR(single(100), std::exp(-1.0 / 3.0) / (3.0 * 100.0), 1e-15);
  EXPECT_EQ(single(0), 0.0);
}

TEST(EdaBateman, SingleExponentialWithAnAmplitudePeaksAtIt) {
  // The peak-time formula has no value for tau1 = 0; the response starts at its peak.
  const arma::Col<double> r = Bateman(axis(10.0, 10.0), 0.0, 2.0, 0.0, 3.0);
  EXPECT_TRUE(r.is_finite());
  EXPECT_NEAR(r(1), 2.0 * std::exp(-0.1 / 3.0), 1e-12);
}

TEST(EdaBateman, RejectsBadTimeConstants) {
  const arma::Col<double> t = axis(10.0, 1.0);
  struct Case {
    double tau1, tau2;
    const char* message;
  };
  for (const Case& c : {Case{-1.0, 2.0, "tau1 or tau2 < 0!"}, Case{-1.0, -1.0, "tau1 or tau2 < 0!"},
                        Case{1.0, -0.5, "tau1 or tau2 < 0!"}, Case{3.0, 3.0, "tau1 == tau2!"}}) {
    EXPECT_EQ(vornaTest::fatalText([&] { Bateman(t, 0.0, 1.0, c.tau1, c.tau2); }), c.message);
    EXPECT_EQ(vornaTest::fatalText([&] { BatemanGauss(t, 0.0, 1.0, c.tau1, c.tau2, 0.4); }),
              c.message);
  }
}

TEST(EdaBatemanGauss, WithoutWidthIsTheNormalisedResponse) {
  const arma::Col<double> t = axis(50.0, 40.0);
  const arma::Col<double> expected = Bateman(t, 3.0, 0.0, 1.0, 3.75);
  for (double amplitude : {0.0, 1.0, 5.0})
    EXPECT_TRUE(arma::approx_equal(BatemanGauss(t, 3.0, amplitude, 1.0, 3.75, 0.0), expected,
                                   "absdiff", 0.0));
  // One sample has no spacing to take a rate from: the unblurred response.
  const arma::Col<double> one{0.5};
  EXPECT_TRUE(arma::approx_equal(BatemanGauss(one, 1.0, 1.0, 1.0, 3.75, 0.4),
                                 Bateman(one, 1.0, 0.0, 1.0, 3.75), "absdiff", 0.0));
}

TEST(EdaBatemanGauss, BlursWithAGaussianOfPeakAmplitude) {
  // 1 kHz and sigma 0.4 s: a Gaussian of 3201 samples whose sum is amplitude sqrt(2 pi) 400.
  const arma::Col<double> t = axis(1000.0, 60.0);
  const arma::Col<double> plain = Bateman(t, 5.0, 0.0, 2.0, 40.0);
  const arma::Col<double> blurred = BatemanGauss(t, 5.0, 1.0, 2.0, 40.0, 0.4);
  ASSERT_EQ(blurred.n_elem, t.n_elem);
  const double gain = std::sqrt(2.0 * arma::datum::pi) * 400.0;
  // Far from the onset the response is smooth on the Gaussian's scale.
  for (arma::uword k : {20000u, 40000u, 55000u})
    EXPECT_NEAR(blurred(k) / (gain * plain(k)), 1.0, 2e-3) << k;
  EXPECT_NEAR(BatemanGauss(t, 5.0, 2.0, 2.0, 40.0, 0.4)(30000) / blurred(30000), 2.0, 1e-12);
}

TEST(EdaKernels, MatchTheNumpyReference) {
  // 10 Hz, sigma 0.4 s: a Gaussian of 33 samples; "gauss" smoothing of width 7 (window of 7);
  // long division of a noisy sum of shifted divisors. See make_eda_fixtures.py.
  std::vector<double> bg(std::begin(kFixBatemanGauss), std::end(kFixBatemanGauss));
  vornaTest::expectColumn(BatemanGauss(col(kFixBgTime), 1.3, 1.7, 0.8, 3.0, 0.4), bg, 1e-12,
                          "BatemanGauss");
  std::vector<double> sm(std::begin(kFixSmoothGauss7), std::end(kFixSmoothGauss7));
  vornaTest::expectColumn(Smooth(col(kFixSignal), 7, "gauss"), sm, 1e-12, "Smooth gauss 7");
  arma::Col<double> r;
  const arma::Col<double> q = LongDiv(&r, col(kFixDividend), col(kFixDivisor));
  for (arma::uword i = 0; i < q.n_elem; ++i) {
    EXPECT_NEAR(q(i), kFixQuotient[i], 1e-12) << "quotient " << i;
    EXPECT_NEAR(r(i), kFixRemainder[i], 1e-12) << "remainder " << i;
  }
}

TEST(EdaSmooth, WindowsCentredOnEachSample) {
  arma::Col<double> impulse(41, arma::fill::zeros);
  impulse(20) = 1.0;
  const double e2 = std::exp(-2.0), e4 = std::exp(-4.0);
  struct Case {
    const char* type;
    std::vector<double> around; // output at 18 .. 22
  };
  for (const Case& c :
       {Case{"mean", {0.2, 0.2, 0.2, 0.2, 0.2}}, Case{"hamming", {0.0, 0.25, 0.5, 0.25, 0.0}},
        Case{"expl", {0.0, 0.0, 1.0 / (1 + e2 + e4), e2 / (1 + e2 + e4), e4 / (1 + e2 + e4)}}}) {
    // Widths 4 and 5 give the same window of five samples.
    for (int width : {4, 5}) {
      const arma::Col<double> s = Smooth(impulse, width, c.type);
      ASSERT_EQ(s.n_elem, impulse.n_elem);
      vornaTest::expectColumn(arma::Col<double>(s.subvec(18, 22)), c.around, 1e-12, c.type);
      EXPECT_NEAR(arma::accu(s), 1.0, 1e-12) << c.type;
    }
  }
  // The Gaussian window is symmetric: a straight line stays straight away from the ends.
  const arma::Col<double> line = arma::regspace<arma::Col<double>>(0, 199) * 0.5;
  const arma::Col<double> g = Smooth(line, 40, "gauss");
  EXPECT_TRUE(arma::approx_equal(g.subvec(30, 169), line.subvec(30, 169), "absdiff", 1e-9));
}

TEST(EdaSmooth, WindowsHaveAnOddNumberOfPointsForEveryWidth) {
  // Stepping 1/W (or 2/W) by repeated addition passes 1 before the last point for widths such as
  // 18 and 20; every window keeps W + 1 points, so the output keeps the signal's length and the
  // centre.
  arma::Col<double> impulse(101, arma::fill::zeros);
  impulse(50) = 1.0;
  for (int width : {18, 20, 36, 40, 50})
    for (const char* type : {"hamming", "expl"}) {
      const arma::Col<double> s = Smooth(impulse, width, type);
      ASSERT_EQ(s.n_elem, impulse.n_elem) << type << " " << width;
      EXPECT_NEAR(arma::accu(s), 1.0, 1e-12) << type << " " << width;
    }
  const arma::Col<double> h = Smooth(impulse, 20, "hamming");
  EXPECT_EQ(h.index_max(), 50u);
  EXPECT_NEAR(h(45), h(55), 1e-15);
  EXPECT_EQ(Smooth(impulse, 20, "expl").index_max(), 50u);
}

TEST(EdaSmooth, EdgesRepeatTheEndValues) {
  const arma::Col<double> flat(30, arma::fill::value(3.5));
  for (const char* type : {"mean", "gauss", "hamming"})
    EXPECT_TRUE(arma::approx_equal(Smooth(flat, 4, type), flat, "absdiff", 1e-12)) << type;
}

TEST(EdaSmooth, OneSampleWindowsReturnTheSignal) {
  const arma::Col<double> x{1.0, -2.0, 4.0, 0.5};
  for (int width : {-3, 0, 1})
    for (const char* type : {"hamming", "mean", "gauss", "expl"})
      EXPECT_TRUE(arma::approx_equal(Smooth(x, width, type), x, "absdiff", 0.0))
          << type << " width " << width;
}

TEST(EdaSmooth, UnknownWindowFails) {
  const arma::Col<double> x{1.0, 2.0, 3.0};
  EXPECT_EQ(vornaTest::fatalText([&] { Smooth(x, 4, "Gauss"); }), "Unknown type");
  EXPECT_EQ(vornaTest::fatalText([&] { Smooth(x, 4, "hanning"); }), "Unknown type");
}

TEST(EdaLongDiv, DividesNonNegatively) {
  const arma::Col<double> a{2.0, 1.0, 0.5, 0.25};
  arma::Col<double> r;
  vornaTest::expectColumn(LongDiv(&r, a, a), {1.0, 0.0, 0.0, 0.0}, 0.0, "a / a");
  EXPECT_TRUE(arma::all(r == 0.0));

  // A random positive dividend by a decaying divisor: a = (q * b)(0 .. na-1) + r, q >= 0.
  arma::arma_rng::set_seed(11);
  const arma::Col<double> b = arma::exp(-arma::regspace<arma::Col<double>>(0, 199) / 30.0);
  const arma::Col<double> x = 1.0 + arma::randu<arma::Col<double>>(200);
  const arma::Col<double> q = LongDiv(&r, x, b);
  EXPECT_TRUE(arma::all(q >= 0.0));
  const arma::Col<double> rebuilt = vornaMath::Convolute(q, b).head(200) + r;
  EXPECT_TRUE(arma::approx_equal(rebuilt, x, "absdiff", 1e-12));
  EXPECT_GE(r.min(), -1e-12);
}

TEST(EdaLongDiv, NegativeRatioGivesZeroAndKeepsTheRemainder) {
  const arma::Col<double> a{-1.0, 4.0};
  const arma::Col<double> b{1.0, 2.0};
  arma::Col<double> r;
  const arma::Col<double> q = LongDiv(&r, a, b);
  vornaTest::expectColumn(q, {0.0, 4.0}, 0.0, "quotient");
  vornaTest::expectColumn(r, {-1.0, 0.0}, 0.0, "remainder");
  // A step with no ratio that is a number takes the largest double.
  const arma::Col<double> nan{std::nan(""), std::nan("")};
  EXPECT_EQ(LongDiv(&r, nan, b)(0), std::numeric_limits<double>::max());
  EXPECT_THROW(LongDiv(&r, a, arma::Col<double>{1.0}), std::out_of_range);
}

TEST(EdaFastDeconvolute, AgreesWithTheDirectDivision) {
  // The kernels of both analyses at 200 Hz: a normalised response cut where its tail falls below
  // a tenth of its first sample (continuous) and one as long as the padded signal (discrete),
  // dividing a synthetic signal with noise.
  arma::arma_rng::set_seed(5);
  const arma::Col<double> t = axis(200.0, 120.0);
  const arma::Col<double> b = Bateman(t + 0.005, 0.0, 0.0, 1.0, 3.75);
  arma::uword nCut = b.index_max();
  while (b(nCut + 1) > 0.1 * b(0))
    ++nCut;
  const arma::Col<double> cut = b.head(nCut + 1) / arma::accu(b.head(nCut + 1));
  ASSERT_GT(cut.n_elem, 1000u);
  const arma::Col<double> signal = 2.0 + 0.3 * arma::sin(t / 3.0) +
                                   Bateman(t, 4.0, 0.8, 1.0, 3.75) +
                                   0.001 * arma::randn<arma::Col<double>>(t.n_elem);
  arma::Col<double> full = Bateman(t + 0.005, 0.0, 0.0, 0.5, 30.0);
  full /= arma::accu(full);
  const arma::Col<double> padded = arma::join_cols(
      signal, arma::Col<double>(cut.n_elem - 1, arma::fill::value(signal(signal.n_elem - 1))));
  const arma::Col<double> ones =
      arma::join_cols(signal, arma::Col<double>(full.n_elem - 1, arma::fill::ones));
  struct Case {
    const arma::Col<double>& y;
    const arma::Col<double>& a;
  };
  for (const Case& c : {Case{padded, cut}, Case{ones, full}}) {
    arma::Col<double> rDirect, rFast;
    const arma::Col<double> direct = vornaMath::Deconvolute(&rDirect, c.y, c.a);
    const arma::Col<double> fast = detail::FastDeconvolute(&rFast, c.y, c.a);
    ASSERT_EQ(fast.n_elem, direct.n_elem);
    ASSERT_EQ(rFast.n_elem, rDirect.n_elem);
    EXPECT_LT(arma::abs(fast - direct).max(), 1e-10 * arma::abs(direct).max());
    EXPECT_LT(arma::abs(rFast - rDirect).max(), 1e-10 * arma::abs(rDirect).max());
  }
  // A first coefficient of zero is refused as the direct division refuses it.
  arma::Col<double> zeroFirst = cut;
  zeroFirst(0) = 0.0;
  EXPECT_EQ(vornaTest::fatalText([&] { detail::FastDeconvolute(nullptr, padded, zeroFirst); }),
            "First coefficient of A must be non-zero.");
}
