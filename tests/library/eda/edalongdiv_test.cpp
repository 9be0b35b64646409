// The windowed non-negative long division against the direct one: equal quotients and
// remainders on a table of sizes, divisors and dividends (fragile samples far past the window,
// stretches at or below zero, divisors outside (0, 1]) and on real skin-conductance recordings.
#include "eda/edakernels.h"
#include "formats/biopacheader.h"

#include "vornatest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace EdaDecomp;

namespace {

arma::Col<double> expDecay(arma::uword n, double tau) {
  arma::Col<double> b = arma::exp(-arma::regspace<arma::Col<double>>(0, n - 1) / tau);
  return b / arma::accu(b);
}

// The kernel as the discrete analysis builds it: normalised response, zeros lifted.
arma::Col<double> analysisKernel(arma::uword n, double rate, double tau1, double tau2) {
  const arma::Col<double> t = arma::regspace<arma::Col<double>>(1, n) / rate;
  arma::Col<double> k = BatemanGauss(t, 0.0, 0.0, tau1, tau2, 0.0);
  k /= arma::accu(k);
  k.elem(arma::find(k == 0.0)).fill(2.220446049250313e-15);
  return k;
}

// A skin-conductance-like dividend: a low level, responses every few seconds, noise.
arma::Col<double> responses(arma::uword n, double rate, double level, unsigned seed) {
  arma::arma_rng::set_seed(seed);
  const arma::Col<double> t = arma::regspace<arma::Col<double>>(0, n - 1) / rate;
  arma::Col<double> x(n);
  x.fill(level);
  for (double on = 0.5; on < t(n - 1); on += 3.0 + 4.0 * arma::randu())
    x += Bateman(t, on, 0.05 + 0.5 * arma::randu(), 0.7, 2.5);
  return x + 0.002 * arma::randn<arma::Col<double>>(n);
}

void expectSameDivision(const arma::Col<double>& a, const arma::Col<double>& b,
                        const std::string& what) {
  arma::Col<double> r, rd;
  const arma::Col<double> q = LongDiv(&r, a, b);
  const arma::Col<double> qd = detail::LongDivDirect(&rd, a, b);
  ASSERT_EQ(q.n_elem, qd.n_elem) << what;
  ASSERT_EQ(r.n_elem, rd.n_elem) << what;
  arma::uword differ = 0;
  for (arma::uword k = 0; k < q.n_elem; ++k)
    differ += (q(k) != qd(k) && !(std::isnan(q(k)) && std::isnan(qd(k)))) +
              (r(k) != rd(k) && !(std::isnan(r(k)) && std::isnan(rd(k))));
  EXPECT_EQ(differ, 0u) << what << ": " << arma::accu(qd > 0.0) << " positive quotients";
}

} // namespace

TEST(EdaLongDivWindowed, EqualsTheDirectDivisionOnATableOfSizes) {
  for (const arma::uword n : {1u, 7u, 8u, 63u, 64u, 65u, 1001u, 4097u, 6001u}) {
    const std::string size = "n = " + std::to_string(n);
    // Window of about 1330 samples for the decay over 30: the longer sizes have far samples.
    const arma::Col<double> b = expDecay(n + 3, 30.0);
    arma::arma_rng::set_seed(n);
    expectSameDivision(1.0 + arma::randu<arma::Col<double>>(n), b, size + ", random");
    expectSameDivision(responses(n, 50.0, 0.01, 3), b, size + ", responses");
    // Samples a hair above zero far ahead: subtractions too small to matter elsewhere change
    // them, and the minimum ratio sits at them.
    arma::Col<double> dips = responses(n, 50.0, 0.2, 4);
    for (arma::uword k = 37; k < n; k += 1013)
      dips(k) = 1e-14 * static_cast<double>(1 + k % 3);
    expectSameDivision(dips, b, size + ", dips to zero");
    // Stretches below zero: no positive quotient before their end.
    arma::Col<double> negative = responses(n, 50.0, 0.05, 5);
    negative.head(n / 3) -= 0.3;
    expectSameDivision(negative, b, size + ", negative start");
  }
  // The analysis kernel at 50 Hz (window about 4400 samples) on a 4-minute signal.
  const arma::uword n = 12001;
  expectSameDivision(responses(n, 50.0, 0.01, 6), analysisKernel(n, 50.0, 0.5, 2.0),
                     "analysis kernel");
  expectSameDivision(responses(n, 50.0, 0.3, 7), analysisKernel(n, 50.0, 0.5, 2.0),
                     "analysis kernel, higher level");
}

TEST(EdaLongDivWindowed, DivisorsOutsideTheWindowedRangeGoTheDirectWay) {
  arma::arma_rng::set_seed(2);
  const arma::Col<double> a = responses(400, 50.0, 0.1, 8);
  expectSameDivision(a, 3.0 * expDecay(400, 20.0) * 400.0, "divisor above one");
  arma::Col<double> zeros = expDecay(400, 20.0);
  zeros.tail(100).zeros();
  expectSameDivision(a, zeros, "divisor with zeros");
  arma::Col<double> withNan = a;
  withNan(200) = std::nan("");
  expectSameDivision(withNan, expDecay(400, 20.0), "dividend with NaN");
  EXPECT_THROW(LongDiv(nullptr, a, expDecay(399, 20.0)), std::out_of_range);
}

TEST(EdaLongDivWindowed, EqualsTheDirectDivisionOnRealRecordings) {
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* file : {"acq/physio-4.1.0.acq", "acq/nojournal-3.8.1.acq"}) {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaBiopacHeader h = vornaFileTypes::ReadBiopacHeader(
        &error, &message, vornaIo::vornaString((dir / file).string()));
    ASSERT_FALSE(error) << message.narrow;
    const arma::Col<double> eda =
        vornaFileTypes::ReadBiopacData(&error, &message, h, "EDA - GSR100C", 0, INFINITY);
    ASSERT_FALSE(error) << message.narrow;
    ASSERT_GT(eda.n_elem, 100000u);
    // 2000 Hz taken to 500 Hz, lowered to a floor just above zero as the tonic-free signal is.
    arma::Col<double> x(eda.n_elem / 4);
    for (arma::uword k = 0; k < x.n_elem; ++k)
      x(k) = eda(4 * k);
    x -= x.min() - 0.005;
    // Window about 22,000 samples: most of the recording lies past it.
    expectSameDivision(x, analysisKernel(x.n_elem, 500.0, 0.3, 1.0), file);
  }
}
