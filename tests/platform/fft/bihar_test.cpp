// The platform FFT against a naive DFT, forwards and back.
#include "fft/bihar.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using cplx = std::complex<double>;

// Naive O(n^2) transform in long double: sum_j v[j] * exp(sign * 2*pi*i*j*k/n).
std::vector<cplx> naiveDft(const std::vector<cplx>& v, int sign) {
  const size_t n = v.size();
  std::vector<cplx> out(n);
  const long double pi = std::numbers::pi_v<long double>;
  for (size_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      // Reduce j*k modulo n first so that the angle stays small and exact.
      const long double t = sign * 2 * pi * static_cast<long double>((j * k) % n) / n;
      const long double c = std::cos(t), s = std::sin(t);
      re += v[j].real() * c - v[j].imag() * s;
      im += v[j].real() * s + v[j].imag() * c;
    }
    out[k] = cplx(static_cast<double>(re), static_cast<double>(im));
  }
  return out;
}

std::vector<double> randomVector(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& e : v)
    e = dist(gen);
  return v;
}

struct Spectrum {
  std::vector<double> re, im;
};

Spectrum forward(std::vector<double> x) {
  int n = static_cast<int>(x.size());
  Spectrum s{std::vector<double>(n), std::vector<double>(n)};
  fourier_(x.data(), &n, s.re.data(), s.im.data());
  return s;
}

std::vector<double> inverse(const Spectrum& s) {
  int n = static_cast<int>(s.re.size());
  std::vector<double> out(n);
  invfourier_(s.re.data(), s.im.data(), &n, out.data());
  return out;
}

// Inputs are O(1), so rounding grows roughly with the sum of n terms: absolute 1e-13 * n.
double tolerance(size_t n) { return 1e-13 * static_cast<double>(n); }

void expectForwardMatchesNaive(const std::vector<double>& x, const Spectrum& s) {
  const std::vector<cplx> want = naiveDft(std::vector<cplx>(x.begin(), x.end()), -1);
  std::vector<double> re, im;
  for (const cplx& w : want) {
    re.push_back(w.real());
    im.push_back(w.imag());
  }
  const vornaTest::Tolerance tol = vornaTest::absTol(tolerance(x.size()));
  EXPECT_TRUE(vornaTest::allClose(s.re, re, tol)) << "n=" << x.size() << " real parts";
  EXPECT_TRUE(vornaTest::allClose(s.im, im, tol)) << "n=" << x.size() << " imaginary parts";
}

TEST(fftFourier, UnitImpulsesGiveFlatAndRotatingSpectra) {
  const Spectrum delta0 = forward({1, 0, 0, 0});
  EXPECT_EQ(delta0.re, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(delta0.im, (std::vector<double>{0, 0, 0, 0}));

  // x[1] = 1: X[k] = exp(-2*pi*i*k/4) = 1, -i, -1, i.
  const Spectrum delta1 = forward({0, 1, 0, 0});
  const double want_re[] = {1, 0, -1, 0}, want_im[] = {0, -1, 0, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(delta1.re[k], want_re[k], 1e-15) << "k=" << k;
    EXPECT_NEAR(delta1.im[k], want_im[k], 1e-15) << "k=" << k;
  }
}

TEST(fftFourier, AnyLengthMatchesNaiveTransformInAllBins) {
  for (int n : {1, 2, 3, 5, 6, 7, 12, 15, 17, 30, 64, 97, 100, 210, 243}) {
    const std::vector<double> x = randomVector(n, 100 + n);
    expectForwardMatchesNaive(x, forward(x));
  }
}

TEST(fftFourier, LengthOneIsIdentityBothWays) {
  int n = 1;
  double x = -3.5, re = 0, im = 7, out = 0;
  fourier_(&x, &n, &re, &im);
  EXPECT_EQ(re, -3.5);
  EXPECT_EQ(im, 0.0);
  re = 2.25;
  im = 9.0; // the real part of the inverse ignores it
  invfourier_(&re, &im, &n, &out);
  EXPECT_EQ(out, 2.25);
}

TEST(fftFourier, InverseUndoesForward) {
  for (int n : {2, 3, 8, 9, 31, 100, 128, 1000}) {
    const std::vector<double> x = randomVector(n, 7 * n);
    const std::vector<double> back = inverse(forward(x));
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(back[j], x[j], 1e-14 * n) << "n=" << n << " j=" << j;
  }
}

// An arbitrary spectrum has no real inverse; the routine must return the real part of the true
// complex inverse, not the result of assuming symmetry from the lower half.
TEST(fftFourier, InverseOfNonHermitianSpectrumIsRealPartOfTrueInverse) {
  for (int n : {1, 2, 4, 5, 8, 11, 16, 27, 60}) {
    const Spectrum s{randomVector(n, 300 + n), randomVector(n, 400 + n)};
    std::vector<cplx> spectrum(n);
    for (int k = 0; k < n; ++k)
      spectrum[k] = cplx(s.re[k], s.im[k]);
    const std::vector<cplx> want = naiveDft(spectrum, +1);
    const std::vector<double> got = inverse(s);
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(got[j], want[j].real() / n, tolerance(n)) << "n=" << n << " j=" << j;
  }
}

TEST(fftFourier, NonPositiveLengthWritesNothingAndLengthIsKept) {
  for (int len : {0, -1, -100}) {
    int n = len;
    double x[2] = {1, 2}, re[2] = {5, 5}, im[2] = {6, 6}, out[2] = {7, 7};
    fourier_(x, &n, re, im);
    invfourier_(re, im, &n, out);
    EXPECT_EQ(n, len);
    EXPECT_EQ(re[0], 5);
    EXPECT_EQ(im[0], 6);
    EXPECT_EQ(out[0], 7);
    // Nothing is touched, so null arrays are fine too.
    fourier_(nullptr, &n, nullptr, nullptr);
    invfourier_(nullptr, nullptr, &n, nullptr);
  }
  int n = 12;
  const std::vector<double> x = randomVector(n, 1);
  std::vector<double> re(n), im(n), out(n);
  fourier_(x.data(), &n, re.data(), im.data());
  EXPECT_EQ(n, 12);
  invfourier_(re.data(), im.data(), &n, out.data());
  EXPECT_EQ(n, 12);
}

// Four threads plan and run transforms of differing lengths at once; every result must match
// the one computed alone.
TEST(fftFourier, ConcurrentCallsGiveCorrectResults) {
  const std::vector<int> lengths = {16, 17, 45, 100, 128, 243, 360, 1000};
  std::vector<std::vector<double>> inputs;
  std::vector<Spectrum> wantSpectra;
  for (int n : lengths) {
    inputs.push_back(randomVector(n, 900 + n));
    wantSpectra.push_back(forward(inputs.back()));
    expectForwardMatchesNaive(inputs.back(), wantSpectra.back());
  }
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const size_t i = (t * 3 + round) % lengths.size();
        const Spectrum s = forward(inputs[i]);
        const std::vector<double> back = inverse(s);
        for (size_t k = 0; k < inputs[i].size(); ++k) {
          if (std::abs(s.re[k] - wantSpectra[i].re[k]) > tolerance(lengths[i]) ||
              std::abs(s.im[k] - wantSpectra[i].im[k]) > tolerance(lengths[i]) ||
              std::abs(back[k] - inputs[i][k]) > tolerance(lengths[i]))
            ++failures[t];
        }
      }
    });
  }
  for (std::thread& th : threads)
    th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
