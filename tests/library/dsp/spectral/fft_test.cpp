// FFT against a reference DFT, next powers of two, angles and phase unwrapping.
#include "dsp/spectral/fft.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using vornaMath::fft;
using vornaMath::ifft;
using vornaMath::unwrap;

using vornaTest::kInf;
using vornaTest::kNaN;
using vornaTest::kPi;

#include "spectral_cases.h"

// The fixtures and case tables hold std::vector, while the functions under test take Vector_d. An
// empty vector must give an empty column, which the empty unwrap case relies on.
Vector_d column(const std::vector<double>& v) { return Vector_d(v); }

// The exponent comes from the magnitude, so -8 gives 3 like 8 does. Fractions give negative
// exponents: 0.3 lies below 2^-1 = 0.5 and above 2^-2, hence -1. Zero gives 0, and infinities and
// NaN give INT_MIN.
TEST(Nextpow2, GivesTheExponentOfTheNextPowerOfTwo) {
  const struct {
    double x;
    int expected;
  } cases[] = {{1, 0},    {8, 3},     {9, 4},          {0.3, -1},        {-8, 3},        {0, 0},
               {0.5, -1}, {1025, 11}, {kInf, INT_MIN}, {-kInf, INT_MIN}, {kNaN, INT_MIN}};
  for (const auto& c : cases)
    EXPECT_EQ(vornaMath::nextpow2(c.x), c.expected) << c.x;
}

TEST(Fft, MatchesTheReferenceDftForEveryLength) {
  // Tolerance: 1e-12 absolute plus 1e-12 relative, scaled by the input's magnitude sum.
  for (const FftCase& c : kFftCases) {
    // A start value that no case can produce, so the check on n proves that fft wrote it.
    int n = -7;
    const Vector_c X = fft(&n, column(c.x), c.nfft, true);
    const std::string what =
        "length " + std::to_string(c.x.size()) + " nfft " + std::to_string(c.nfft);
    // Stops the test on a wrong length, because the loop below indexes X by the size of the
    // reference.
    ASSERT_EQ(X.n_elem, c.re.size()) << what;
    EXPECT_EQ(n, static_cast<int>(c.re.size())) << what;
    // Starting at 1 keeps the tolerance above zero for an all-zero input, where the strict
    // comparison with the second routine would otherwise fail even at a difference of 0.
    double scale = 1.0;
    for (double v : c.x)
      scale += std::fabs(v);
    for (std::size_t k = 0; k < c.re.size(); ++k) {
      EXPECT_TRUE(vornaTest::close(X(k).real(), c.re[k], 1e-12, 1e-13 * scale))
          << what << " bin " << k;
      EXPECT_TRUE(vornaTest::close(X(k).imag(), c.im[k], 1e-12, 1e-13 * scale))
          << what << " bin " << k;
    }
    // The outside routine computes the same transform.
    int m = 0;
    const Vector_c Y = fft(&m, column(c.x), c.nfft, false);
    EXPECT_EQ(m, n) << what;
    EXPECT_LT(arma::max(arma::abs(X - Y)), 1e-12 * scale) << what;
  }
}

TEST(Fft, HandlesSmallKnownSpectraAndLengthRules) {
  const std::complex<double> i(0.0, 1.0);
  // The impulse at index 1 fixes the sign of the exponent: bin k is exp(-i pi k / 2), so bin 1 is
  // -i and not i. For {1, 2, 3}, bin 1 is 1 + 2w + 3w^2 with w = -0.5 - 0.866i, which gives -1.5 +
  // 0.866i.
  const struct {
    std::vector<double> x;
    std::vector<std::complex<double>> expected;
  } cases[] = {{{1, 0, 0, 0}, {1.0, 1.0, 1.0, 1.0}},
               {{0, 1, 0, 0}, {1.0, -i, -1.0, i}},
               {{1, 1, 1, 1}, {4.0, 0.0, 0.0, 0.0}},
               {{2.5}, {2.5}},
               {{1, 2, 3}, {6.0, -1.5 + 0.8660254037844386 * i, -1.5 - 0.8660254037844386 * i}}};
  for (const auto& c : cases) {
    const Vector_c X = fft(column(c.x), static_cast<int>(c.x.size()));
    ASSERT_EQ(X.n_elem, c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_LT(std::abs(X(k) - c.expected[k]), 1e-15) << c.x.size() << " bin " << k;
  }
  // With -1 the length is the next power of two; for an empty signal that is 2^0 = 1, so one zero
  // bin comes back. A length of 0 gives an empty result, and so does -5, yet n still reports the
  // -5 that was passed in.
  int n = 0;
  EXPECT_EQ(fft(&n, Vector_d(), -1).n_elem, 1u);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(fft(&n, Vector_d(), -1)(0), std::complex<double>(0.0, 0.0));
  EXPECT_EQ(fft(&n, Vector_d(), 0).n_elem, 0u);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(fft(&n, Vector_d{1, 2, 3}, -5).n_elem, 0u);
  EXPECT_EQ(n, -5);
  EXPECT_ANY_THROW(fft(&n, Vector_d{1, 2, 3}, -5, false)); // armadillo's size check
}

TEST(Fft, InverseRestoresTheSignalForAnyLength) {
  // Tolerance 1e-13 absolute on inputs of unit scale.
  for (int len : {1, 2, 7, 8, 30, 64, 243}) {
    Vector_d x(len);
    for (int j = 0; j < len; ++j)
      x(j) = std::sin(0.37 * j * j) + 0.1 * j;
    // The forward and inverse transforms use the same routine in each pass, so each routine must
    // undo its own scaling.
    for (bool own : {true, false}) {
      int n = 0;
      const Vector_d back = ifft(&n, fft(x, len, own), len, own);
      EXPECT_EQ(n, len);
      EXPECT_LT(arma::max(arma::abs(back - x)), 1e-13) << len << " own " << own;
    }
  }
  // -1 pads 5 bins to 8 before the inverse: a spectrum of ones gives a unit impulse over 8.
  int n = 0;
  const Vector_d impulse = ifft(&n, Vector_c(5, arma::fill::ones), -1);
  EXPECT_EQ(n, 8);
  // Sample 0 of the inverse is the sum of the bins divided by the padded length: five ones and
  // three zeros over 8, or 0.625.
  EXPECT_NEAR(impulse(0), 5.0 / 8, 1e-15);
  // The real part of a complex in-place round trip, imaginary parts included.
  std::valarray<std::complex<double>> v{{1, 2}, {-3, 0.5}, {0, -1}, {4, 4}, {2, -2}};
  // The transform overwrites its argument, so the input is copied first for the comparison after
  // the round trip.
  const std::valarray<std::complex<double>> original = v;
  vornaMath::vorna_fft(v);
  // Bin 0 is the plain sum of the elements: the real parts add up to 4 and the imaginary parts to
  // 3.5.
  EXPECT_LT(std::abs(v[0] - std::complex<double>(4, 3.5)), 1e-14);
  vornaMath::vorna_ifft(v);
  for (std::size_t k = 0; k < v.size(); ++k)
    EXPECT_LT(std::abs(v[k] - original[k]), 1e-14) << k;
}

TEST(Fft, ComplexInPlaceTransformMatchesTheDefiningSum) {
  // Direct O(n^2) sums as reference; tolerance 1e-12 on inputs of unit scale.
  for (int n : {2, 4, 8, 16, 64, 6, 12, 15}) {
    std::valarray<std::complex<double>> v(n);
    for (int j = 0; j < n; ++j)
      v[j] = {std::cos(1.7 * j + 0.3), std::sin(0.9 * j * j)};
    const std::valarray<std::complex<double>> x = v;
    vornaMath::vorna_fft(v);
    for (int k = 0; k < n; ++k) {
      std::complex<double> sum = 0.0;
      // The product starts with the double -2 * kPi, so the division by n is not an integer
      // division that would truncate j * k / n.
      for (int j = 0; j < n; ++j)
        sum += x[j] * std::polar(1.0, -2 * kPi * j * k / n);
      EXPECT_LT(std::abs(v[k] - sum), 1e-12) << n << " bin " << k;
    }
  }
}

TEST(Fft, ConcurrentTransformsOfSeveralLengthsAgree) {
  // Threads share the per-length factor tables.
  const std::vector<int> lengths{256, 1024, 4096, 1000};
  // Reference spectra computed on this thread before any other starts. The threads compare with !=
  // and no tolerance, so a concurrent transform must reproduce them bit for bit.
  std::vector<Vector_c> serial;
  Vector_d x(4096);
  for (arma::uword j = 0; j < x.n_elem; ++j)
    x(j) = std::sin(0.01 * j * j);
  for (int n : lengths)
    serial.push_back(fft(x, n));
  // Each thread increments only its own element, so the counters need no lock; they are read after
  // all the joins.
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Thread t starts at length index t modulo 4, so different lengths are requested at the same
      // time: thread 0 begins with 256, thread 1 with 1024.
      for (int rep = 0; rep < 20; ++rep)
        for (std::size_t i = 0; i < lengths.size(); ++i)
          if (arma::any(fft(x, lengths[(i + t) % lengths.size()]) !=
                        serial[(i + t) % lengths.size()]))
            ++mismatches[t];
    });
  for (auto& th : threads)
    th.join();
  for (int m : mismatches)
    EXPECT_EQ(m, 0);
}

TEST(Angle, GivesAtan2OfEveryElementAndKeepsShape) {
  const std::complex<double> i(0.0, 1.0);
  EXPECT_EQ(vornaMath::angle(std::complex<double>(1, 0)), 0.0);
  EXPECT_DOUBLE_EQ(vornaMath::angle(i), kPi / 2);
  EXPECT_DOUBLE_EQ(vornaMath::angle(-i), -kPi / 2);
  // The imaginary part is +0, which puts the result on the +pi side of the branch cut.
  EXPECT_DOUBLE_EQ(vornaMath::angle(std::complex<double>(-1, 0)), kPi);
  const Vector_d col = vornaMath::angle(Vector_c{1.0 + i, -1.0 - i});
  EXPECT_DOUBLE_EQ(col(0), kPi / 4);
  EXPECT_DOUBLE_EQ(col(1), -3 * kPi / 4);
  // Unequal row and column counts expose a transposed result, and the one differing element sits
  // in the last position.
  Matrix_c m(2, 3);
  m.fill(i);
  m(1, 2) = -1.0;
  const Matrix_d a = vornaMath::angle(m);
  EXPECT_EQ(a.n_rows, 2u);
  EXPECT_EQ(a.n_cols, 3u);
  EXPECT_DOUBLE_EQ(a(0, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(a(1, 2), kPi);
}

TEST(Unwrap, MatchesTheReferenceUnwrapping) {
  for (const UnwrapCase& c : kUnwrapCases) {
    const Vector_d u = unwrap(column(c.wrapped), c.tol);
    ASSERT_EQ(u.n_elem, c.unwrapped.size());
    for (std::size_t k = 0; k < u.n_elem; ++k)
      EXPECT_NEAR(u(k), c.unwrapped[k], 1e-12) << "tol " << c.tol << " [" << k << "]";
  }
}

TEST(Unwrap, CorrectsOnlyStepsAtLeastTheTolerance) {
  const double tp = 2 * kPi;
  // Corrections accumulate: in {0, 4, 8} both steps of 4 exceed pi, so the second value loses 2 pi
  // and the third 4 pi. A tolerance of 5 leaves the same steps alone. With tolerance 0 a step of
  // exactly pi in either direction still gets no correction.
  const struct {
    std::vector<double> p;
    double tol;
    std::vector<double> expected;
  } cases[] = {
      {{0, 3, 6}, kPi, {0, 3, 6}}, {{0, 4, 8}, kPi, {0, 4 - tp, 8 - 2 * tp}},
      {{0, 4, 8}, 5, {0, 4, 8}},   {{3, -3}, kPi, {3, -3 + tp}},
      {{0, kPi}, 0, {0, kPi}},   // +pi exactly is left
      {{0, -kPi}, 0, {0, -kPi}}, // -pi exactly is left
      {{1.5}, kPi, {1.5}},         {{}, kPi, {}},
  };
  for (const auto& c : cases) {
    const Vector_d u = unwrap(column(c.p), c.tol);
    ASSERT_EQ(u.n_elem, c.expected.size());
    for (std::size_t k = 0; k < u.n_elem; ++k)
      EXPECT_NEAR(u(k), c.expected[k], 1e-14) << k;
  }
  EXPECT_EQ(unwrap(7.5, kPi), 7.5);
  // A NaN makes every later correction unknown.
  const Vector_d withNan = unwrap(Vector_d{0, kNaN, 4, 8}, kPi);
  EXPECT_EQ(withNan(0), 0.0);
  // Element 3 is 8 in the input and not next to the NaN, so it can only become NaN through the
  // running sum of corrections.
  EXPECT_TRUE(std::isnan(withNan(3)));
}

TEST(Unwrap, MatrixFormUnwrapsEachColumnOnItsOwn) {
  // Column 0 loses 2 pi at each step, ending at 8 - 4 pi. Column 1 gains 2 pi at its first step
  // and loses it at the second, so its last value is 3 again.
  Matrix_d P = {{0, 3}, {4, -3}, {8, 3}};
  const Matrix_d U = unwrap(P, kPi);
  EXPECT_NEAR(U(2, 0), 8 - 4 * kPi, 1e-14);
  EXPECT_NEAR(U(1, 1), -3 + 2 * kPi, 1e-14);
  EXPECT_NEAR(U(2, 1), 3, 1e-14);
  // Each column of a single row has one element and hence no step to correct, although the same
  // values as a vector would be unwrapped.
  const Matrix_d row = {{0, 4, 8}};
  EXPECT_TRUE(arma::approx_equal(unwrap(row, kPi), row, "absdiff", 0.0));
}

TEST(UnwrapPhase, UnwrapsOutwardsFromZeroFrequency) {
  // Angles 3, -3 (a wrap) on both sides of 0; each side unwraps away from 0 on its own.
  const Vector_c h = arma::exp(std::complex<double>(0, 1) * Vector_c{-3.0, 3.0, 3.0, -3.0});
  // The elements at -2 and -1 are unwrapped from -1 backwards: 3, then -3 + 2 pi. The elements at
  // 0 and 1 form a separate forward run with the same values. A single forward pass would have
  // kept -3 at index 0.
  const Vector_d split = vornaMath::UnwrapPhase(h, Vector_d{-2, -1, 0, 1});
  EXPECT_NEAR(split(0), 2 * kPi - 3, 1e-12);
  EXPECT_NEAR(split(1), 3, 1e-12);
  EXPECT_NEAR(split(2), 3, 1e-12);
  EXPECT_NEAR(split(3), 2 * kPi - 3, 1e-12);
  // Without negative frequencies: plain unwrapping of the angles.
  const Vector_d plain = vornaMath::UnwrapPhase(h, Vector_d{0, 1, 2, 3});
  EXPECT_TRUE(arma::approx_equal(plain, unwrap(vornaMath::angle(h), kPi), "absdiff", 0.0));
  // All negative: one run from the last element backwards.
  const Vector_d back = vornaMath::UnwrapPhase(h, Vector_d{-4, -3, -2, -1});
  EXPECT_NEAR(back(3), -3, 1e-12);
  EXPECT_NEAR(back(2), 3 - 2 * kPi, 1e-12);
  EXPECT_NEAR(back(1), 3 - 2 * kPi, 1e-12);
  EXPECT_NEAR(back(0), -3, 1e-12);
}

} // namespace
