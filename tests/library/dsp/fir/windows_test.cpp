// Cosine windows, Kaiser windows and the modified Bessel function against scipy.
#include "dsp/fir/windows.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/bessel.hpp>
#include <span>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;

namespace {

#include "windows_fixtures.inc"

void expectNear(const Vector_d& actual, const double* expected, int n, double tol,
                const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(actual, std::span(expected, static_cast<std::size_t>(n)),
                                  vornaTest::absTol(tol)))
      << what;
}

// Against scipy.signal.get_window (fftbins=False symmetric, True periodic); absolute 1e-14 on
// weights of at most 1 (the mirrored half differs from a direct evaluation in the last bits).
TEST(GenCosWin, MatchesReferenceWindowsInBothForms) {
  for (const WindowCase& c : kWindowCases) {
    const std::string what = std::string(c.name) + " " + c.form + " " + std::to_string(c.n);
    expectNear(GenCosWin(c.n, c.name, c.form), c.w, c.n, 1e-14, what);
  }
}

TEST(GenCosWin, SmallWindowsHaveTheirTextbookValues) {
  struct Case {
    const char* name;
    const char* form;
    int n;
    std::vector<double> w;
  } cases[] = {
      {"hamming", "symmetric", 3, {0.08, 1, 0.08}},
      {"hamming", "symmetric", 4, {0.08, 0.77, 0.77, 0.08}},
      {"hann", "periodic", 4, {0, 0.5, 1, 0.5}},
      {"hann", "symmetric", 4, {0, 0.75, 0.75, 0}},
      {"blackman", "symmetric", 5, {0, 0.34, 1, 0.34, 0}},
      {"flattopwin", "periodic", 1, {1}},
      {"nosuchwindow", "symmetric", 1, {1}},
  };
  for (const Case& c : cases) {
    const Vector_d w = GenCosWin(c.n, c.name, c.form);
    ASSERT_EQ(w.n_elem, c.w.size()) << c.name;
    for (size_t i = 0; i < c.w.size(); ++i)
      EXPECT_NEAR(w(i), c.w[i], 1e-15) << c.name << " " << c.form << " [" << i << "]";
  }
  EXPECT_EQ(hamming(4).n_elem, 4u);
  EXPECT_NEAR(hamming(4)(1), 0.77, 1e-15);
  EXPECT_EQ(hamming(1).n_elem, 1u);
  EXPECT_EQ(hamming(1)(0), 1.0);
}

TEST(GenCosWin, UnknownFormsNamesAndNonPositiveLengthsGiveEmptyWindows) {
  struct Case {
    int n;
    const char* name;
    const char* form;
  } cases[] = {
      {3, "hamming", "Symmetric"}, {3, "hamming", ""},          {3, "Hamming", "symmetric"},
      {8, "kaiser", "periodic"},   {0, "hamming", "symmetric"}, {-4, "hann", "periodic"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(GenCosWin(c.n, c.name, c.form).is_empty()) << c.n << " " << c.name << " " << c.form;
  EXPECT_TRUE(hamming(0).is_empty());
}

// The second half is a copy of the first, so the comparison is exact.
TEST(GenCosWin, SymmetricWindowsEqualTheirReversalExactly) {
  for (const char* name : {"hann", "hamming", "blackman", "flattopwin"})
    for (int n : {2, 3, 10, 101, 256}) {
      const Vector_d w = GenCosWinSymmetricWindow(n, name);
      ASSERT_EQ(w.n_elem, static_cast<arma::uword>(n));
      EXPECT_TRUE(arma::all(w == arma::flipud(w))) << name << " " << n;
    }
}

TEST(GenCosWin, SymmetricWindowOfOnePointDividesByZero) {
  const Vector_d w = GenCosWinSymmetricWindow(1, "hann");
  ASSERT_EQ(w.n_elem, 1u);
  EXPECT_TRUE(std::isnan(w(0)));
}

TEST(GenCosWin, CalcWindowGivesTheFirstValuesOfTheFormula) {
  const Vector_d w = GenCosWinCalcWindow(3, 5, "blackman");
  ASSERT_EQ(w.n_elem, 3u);
  EXPECT_NEAR(w(0), 0.0, 1e-16);
  EXPECT_NEAR(w(1), 0.42 - 0.5 * std::cos(M_PI / 2) + 0.08 * std::cos(M_PI), 1e-15);
  EXPECT_NEAR(w(2), 1.0, 1e-15);
}

// Windows far beyond a million points (the double ramp had such a cap) are built whole.
TEST(GenCosWin, LongWindowsAreBuiltWhole) {
  const int n = 2500001;
  const Vector_d w = hamming(n);
  ASSERT_EQ(w.n_elem, static_cast<arma::uword>(n));
  EXPECT_NEAR(w(0), 0.08, 1e-15);
  EXPECT_NEAR(w(n / 2), 1.0, 1e-15);
  EXPECT_EQ(w(1), w(n - 2));
  EXPECT_EQ(GenCosWin(3000000, "hann", "periodic").n_elem, 3000000u);
}

TEST(CheckWindowOrder, TrivialLengthsSetTheWindow) {
  struct Case {
    int n;
    bool trivial;
    std::vector<double> w; // the window afterwards; it starts as (7, 7)
  } cases[] = {{0, true, {}}, {1, true, {1.0}}, {5, false, {7, 7}}, {2, false, {7, 7}}};
  for (const Case& c : cases) {
    Vector_d w{7, 7};
    bool trivial = !c.trivial;
    EXPECT_EQ(CheckWindowOrder(&w, &trivial, c.n), c.n);
    EXPECT_EQ(trivial, c.trivial) << c.n;
    vornaTest::expectColumn(w, c.w, 0.0, "n = " + std::to_string(c.n));
  }
  Vector_d w;
  bool trivial = true;
  EXPECT_EQ(vornaTest::fatalText([&] { CheckWindowOrder(&w, &trivial, -1); }),
            "Order cannot be less than zero.");
}

// Against scipy.signal.windows.kaiser; absolute 1e-14.
TEST(Kaiser, MatchesReferenceWindows) {
  for (const KaiserCase& c : kKaiserCases)
    expectNear(kaiser(c.n, c.beta), c.w, c.n, 1e-14,
               "n " + std::to_string(c.n) + " beta " + std::to_string(c.beta));
}

TEST(Kaiser, ShortLengthsAndDefaultBeta) {
  vornaTest::expectColumn(kaiser(4, 0.5), {0.94031, 0.99328, 0.99328, 0.94031}, 1e-5, "4");
  const double i0 = std::cyl_bessel_i(0.0, 2.0);
  vornaTest::expectColumn(kaiser(3, 2.0), {1 / i0, 1, 1 / i0}, 1e-15, "3");
  EXPECT_TRUE(arma::approx_equal(kaiser(9, -1), kaiser(9, 0.5), "absdiff", 0.0));
  vornaTest::expectColumn(kaiser(1, 7.0), {1.0}, 0.0, "1");
  EXPECT_TRUE(kaiser(0, 7.0).is_empty());
  EXPECT_EQ(vornaTest::fatalText([] { kaiser(-2, 1.0); }), "Order cannot be less than zero.");
}

// The window is normalised by I0(beta). Up to beta of about 713 that is a double; beyond, the
// extended-precision value exists but no double holds it, and it is our own range check that
// must raise (I0(800) is about 1e345). At 1e6 the extended-precision evaluation itself overflows.
TEST(Kaiser, HugeBetaOverflows) {
  const Vector_d w = kaiser(8, 700.0);
  ASSERT_EQ(w.n_elem, 8u);
  EXPECT_TRUE(w.is_finite());
  EXPECT_LE(w.max(), 1.0);
  EXPECT_TRUE(std::isfinite(boost::math::cyl_bessel_i(0.0L, 800.0L))); // within long double
  EXPECT_THROW(kaiser(8, 800.0), std::overflow_error);
  EXPECT_THROW(kaiser(8, 1e6), std::overflow_error);
}

// Against scipy.special.iv; relative 1e-14 (iv itself is good to a few ulp).
TEST(Besseli, MatchesReferenceValues) {
  int code = 12345;
  for (const BesselCase& c : kBesselCases) {
    const std::string what = "nu " + std::to_string(c.nu) + " x " + std::to_string(c.x);
    EXPECT_TRUE(vornaTest::nearRel(besseli(&code, c.nu, c.x, false), c.value, 1e-14)) << what;
    if (std::fabs(c.x) < 300) {
      EXPECT_TRUE(vornaTest::nearRel(besseli(&code, c.nu, c.x, true), c.scaled, 1e-13)) << what;
    }
  }
  EXPECT_EQ(code, 12345);
}

TEST(Besseli, ColumnFormEvaluatesEachElement) {
  int code = 0;
  const Vector_d x{0.0, 1.5, -1.5, 3.0};
  const Vector_d y = besseli(&code, 3, x, false);
  ASSERT_EQ(y.n_elem, 4u);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    EXPECT_EQ(y(i), besseli(&code, 3, x(i), false)) << i;
  EXPECT_EQ(y(2), -y(1)); // odd order: odd function
  EXPECT_EQ(besseli(&code, 0, Vector_d{0.0}, false)(0), 1.0);
  EXPECT_TRUE(besseli(&code, 0, Vector_d(), true).is_empty());
}

TEST(Besseli, ValuesBeyondTheDoubleRangeOverflow) {
  int code = 0;
  EXPECT_THROW(besseli(&code, 0, 800.0, false), std::overflow_error);
  EXPECT_THROW(besseli(&code, 1, Vector_d{1.0, -900.0}, false), std::overflow_error);
}

} // namespace
