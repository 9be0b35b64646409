// Real element functions against numpy and the random value generators.
#include "matrix/elementfunctions.h"

#include "vornatest.h"

#include "system/random15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

using namespace vornaMatrix;

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;
using vornaTest::kPi;

struct ScalarCase {
  double x;
  double want;
};

struct WrappedCase {
  const char* name;
  double want[4];
};

#include "elementfunctions_fixtures.inc"

using vornaTest::identical;

// Every routine-backed function, as its column and matrix form, against numpy on the same
// points (log, log10 and sqrt take |x|): double forms within 4e-16 (absolute below 1, relative
// above), float forms within 1e-6, which covers rounding the points to float.
TEST(RealElementFunctions, EachFunctionComputesItsOwnRoutine) {
  using VF = std::function<Vector_d(const Vector_d&)>;
  using MF = std::function<Matrix_d(const Matrix_d&)>;
  using VFf = std::function<Vector_f(const Vector_f&)>;
  struct Forms {
    VF column;
    MF matrix;
    VFf floatColumn;
    bool absoluteInput;
  };
  const std::map<std::string, Forms> forms = {
      {"log",
       {[](auto& a) { return log_d(a); }, [](auto& a) { return log_d(a); },
        [](auto& a) { return log_f(a); }, true}},
      {"log10",
       {[](auto& a) { return log10_d(a); }, [](auto& a) { return log10_d(a); },
        [](auto& a) { return log10_f(a); }, true}},
      {"exp",
       {[](auto& a) { return exp_d(a); }, [](auto& a) { return exp_d(a); },
        [](auto& a) { return exp_f(a); }, false}},
      {"sqrt",
       {[](auto& a) { return sqrt_d(a); }, [](auto& a) { return sqrt_d(a); },
        [](auto& a) { return sqrt_f(a); }, true}},
      {"sin",
       {[](auto& a) { return sin_d(a); }, [](auto& a) { return sin_d(a); },
        [](auto& a) { return sin_f(a); }, false}},
      {"cos",
       {[](auto& a) { return cos_d(a); }, [](auto& a) { return cos_d(a); },
        [](auto& a) { return cos_f(a); }, false}},
      {"tan",
       {[](auto& a) { return tan_d(a); }, [](auto& a) { return tan_d(a); },
        [](auto& a) { return tan_f(a); }, false}},
      {"tanh", {nullptr, [](auto& a) { return tanh_d(a); }, nullptr, false}},
      {"asin",
       {[](auto& a) { return asin_d(a); }, [](auto& a) { return asin_d(a); },
        [](auto& a) { return asin_f(a); }, false}},
      {"acos",
       {[](auto& a) { return acos_d(a); }, [](auto& a) { return acos_d(a); },
        [](auto& a) { return acos_f(a); }, false}},
      {"atan",
       {[](auto& a) { return atan_d(a); }, [](auto& a) { return atan_d(a); },
        [](auto& a) { return atan_f(a); }, false}},
  };
  for (const WrappedCase& c : kWrappedCases) {
    const Forms& f = forms.at(c.name);
    Vector_d x(4);
    for (int i = 0; i < 4; ++i)
      x(i) = f.absoluteInput ? std::fabs(kWrappedPoints[i]) : kWrappedPoints[i];
    const Matrix_d m = arma::reshape(Matrix_d(x), 2, 2);
    const Matrix_d gotMatrix = f.matrix(m);
    ASSERT_EQ(gotMatrix.n_rows, 2u) << c.name;
    ASSERT_EQ(gotMatrix.n_cols, 2u) << c.name;
    for (int i = 0; i < 4; ++i) {
      const double tol = 4e-16 * std::max(1.0, std::fabs(c.want[i]));
      EXPECT_NEAR(gotMatrix(i), c.want[i], tol) << c.name << " matrix, point " << i;
      if (f.column) {
        EXPECT_NEAR(f.column(x)(i), c.want[i], tol) << c.name << " column, point " << i;
      }
      if (f.floatColumn) {
        const float got = f.floatColumn(arma::conv_to<Vector_f>::from(x))(i);
        EXPECT_NEAR(got, c.want[i], 1e-6 * std::max(1.0, std::fabs(c.want[i])))
            << c.name << " float, point " << i;
      }
    }
  }
}

TEST(RealElementFunctions, OutsideTheDomainGivesNaNOrTheLimitNeverAnError) {
  struct {
    const char* what;
    double got;
    double want;
  } const cases[] = {
      {"log 0", log_d(Vector_d{0.0})(0), -kInf},
      {"log -1", log_d(Vector_d{-1.0})(0), kNaN},
      {"log10 -0.0", log10_d(Matrix_d{-0.0})(0), -kInf},
      {"sqrt -1", sqrt_d(Vector_d{-1.0})(0), kNaN},
      {"sqrt float -4", sqrt_f(Vector_f{-4.0f})(0), kNaN},
      {"asin 2", asin_d(Vector_d{2.0})(0), kNaN},
      {"acos float -1.5", acos_f(Matrix_f{-1.5f})(0), kNaN},
      {"exp -inf", exp_d(Vector_d{-kInf})(0), 0.0},
      {"exp float 100 overflows", exp_f(Vector_f{100.0f})(0), kInf},
      {"abs -0.0", abs_d(Vector_d{-0.0})(0), 0.0},
      {"abs -inf", abs_d(Matrix_d{-kInf})(0), kInf},
      {"abs NaN", abs_f(Vector_f{std::numeric_limits<float>::quiet_NaN()})(0), kNaN},
      {"atan inf", atan_d(Vector_d{kInf})(0), kPi / 2},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(identical(c.got, c.want)) << c.what << " gave " << c.got;
}

TEST(RealElementFunctions, EmptyContainersKeepTheirShape) {
  EXPECT_EQ(sin_d(Vector_d()).n_elem, 0u);
  const Matrix_d m = exp_d(Matrix_d(0, 3));
  EXPECT_EQ(m.n_rows, 0u);
  EXPECT_EQ(m.n_cols, 3u);
  EXPECT_EQ(round_d(Matrix_d(2, 0)).n_rows, 2u);
  EXPECT_EQ(sineint_d(Matrix_d(0, 3)).n_cols, 3u);
  EXPECT_EQ(log_f(Matrix_f(0, 5)).n_cols, 5u);
}

TEST(RealElementFunctions, RoundingsFollowTheirDirectionAndKeepTheSignOfZero) {
  const double big = 4503599627370497.0; // 2^52 + 1, returned as it is
  struct {
    double x, floor, ceil, fix, round;
  } const cases[] = {
      {0.49999999999999994, 0, 1, 0, 0},
      {1.5, 1, 2, 1, 2},
      {-1.5, -2, -1, -1, -1},
      {2.5, 2, 3, 2, 3},
      {-2.5, -3, -2, -2, -2},
      {-0.5, -1, -0.0, -0.0, -0.0},
      {-0.3, -1, -0.0, -0.0, -0.0},
      {-0.7, -1, -0.0, -0.0, -1},
      {-0.0, -0.0, -0.0, -0.0, -0.0},
      {2.9, 2, 3, 2, 3},
      {-2.9, -3, -2, -2, -3},
      {big, big, big, big, big},
      {-1e300, -1e300, -1e300, -1e300, -1e300},
      {kInf, kInf, kInf, kInf, kInf},
      {-kInf, -kInf, -kInf, -kInf, -kInf},
      {kNaN, kNaN, kNaN, kNaN, kNaN},
  };
  Vector_d column(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    column(i) = c.x;
    EXPECT_TRUE(identical(floor_d(c.x), c.floor)) << "floor " << c.x;
    EXPECT_TRUE(identical(ceil_d(c.x), c.ceil)) << "ceil " << c.x;
    EXPECT_TRUE(identical(fix_d(c.x), c.fix)) << "fix " << c.x;
    EXPECT_TRUE(identical(round_d(c.x), c.round)) << "round " << c.x;
  }
  // The container forms apply the same rules to every element.
  const Vector_d rounded = round_d(column);
  const Matrix_d fixedMatrix = fix_d(Matrix_d(arma::reshape(Matrix_d(column), 4, 4)));
  const Vector_d floored = floor_d(column);
  const Vector_d ceiled = ceil_d(column);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(identical(rounded(i), cases[i].round)) << "round column " << i;
    EXPECT_TRUE(identical(fixedMatrix(i), cases[i].fix)) << "fix matrix " << i;
    EXPECT_TRUE(identical(floored(i), cases[i].floor)) << "floor column " << i;
    EXPECT_TRUE(identical(ceiled(i), cases[i].ceil)) << "ceil column " << i;
  }
}

TEST(RealElementFunctions, SignIsZeroForBothZerosAndNaN) {
  const Vector_d x = {3.5, -1e-300, 0.0, -0.0, kNaN, kInf, -kInf};
  const Vector_d want = {1, -1, 0.0, 0.0, 0.0, 1, -1};
  const Vector_d got = sign_d(x);
  const Matrix_d gotMatrix = sign_d(Matrix_d(x));
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    EXPECT_TRUE(identical(got(i), want(i))) << x(i);
    EXPECT_TRUE(identical(gotMatrix(i), want(i))) << x(i);
    EXPECT_TRUE(identical(sign_d(x(i)), want(i))) << x(i);
  }
}

TEST(RealElementFunctions, RemainderTakesTheDividendsSignModulusTheDivisors) {
  struct {
    double a, b, rem, mod;
  } const cases[] = {
      {-1, 3, -1, 2},
      {5, -3, 2, -1},
      {5, 3, 2, 2},
      {-5, -3, -2, -2},
      {7.5, 2, 1.5, 1.5},
      {-7.5, 2, -1.5, 0.5},
      {6, 3, 0, 0},
      // The floored quotient keeps full double precision.
      {16777217, 1, 0, 0},
      {10000000003.0, 2, 1, 1},
      {1, 0, kNaN, kNaN},
      {0, 0, kNaN, kNaN},
      {kInf, 2, kNaN, kNaN},
      {2, kInf, kNaN, kNaN},
      {kNaN, 2, kNaN, kNaN},
      {2, kNaN, kNaN, kNaN},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(identical(rem(c.a, c.b), c.rem)) << "rem(" << c.a << ", " << c.b << ")";
    EXPECT_TRUE(identical(mod(c.a, c.b), c.mod)) << "mod(" << c.a << ", " << c.b << ")";
  }
  // Column by scalar divides each element; scalar by column divides the scalar by each.
  const Vector_d v = {-1, 5, 7.5};
  const Vector_d remBy3 = rem(v, 3.0);
  const Vector_d modBy3 = mod(v, 3.0);
  const Vector_d want[] = {{-1, 2, 1.5}, {2, 2, 1.5}};
  for (arma::uword i = 0; i < 3; ++i) {
    EXPECT_EQ(remBy3(i), want[0](i)) << i;
    EXPECT_EQ(modBy3(i), want[1](i)) << i;
  }
  const Vector_d divisors = {3, -3, 0};
  const Vector_d r = rem(-5.0, divisors);
  const Vector_d m = mod(-5.0, divisors);
  EXPECT_EQ(r(0), -2.0);
  EXPECT_EQ(r(1), -2.0);
  EXPECT_TRUE(std::isnan(r(2)));
  EXPECT_EQ(m(0), 1.0);
  EXPECT_EQ(m(1), -2.0);
  EXPECT_TRUE(std::isnan(m(2)));
}

TEST(RealElementFunctions, SincMatchesNumpy) {
  Vector_d x(std::size(kSincCases));
  for (size_t i = 0; i < std::size(kSincCases); ++i) {
    x(i) = kSincCases[i].x;
    EXPECT_NEAR(sinc_d(kSincCases[i].x), kSincCases[i].want, 1e-15) << kSincCases[i].x;
  }
  const Vector_d column = sinc_d(x);
  const Matrix_d matrix = sinc_d(Matrix_d(x.t()));
  for (size_t i = 0; i < std::size(kSincCases); ++i) {
    EXPECT_EQ(column(i), sinc_d(x(i)));
    EXPECT_EQ(matrix(i), sinc_d(x(i)));
  }
  EXPECT_EQ(sinc_d(0.0), 1.0);
  EXPECT_EQ(sinc_d(-0.0), 1.0);
  EXPECT_EQ(sinc_d(0.5), 2.0 / kPi);
  // sin(pi) is not exactly 0 in double.
  EXPECT_NE(sinc_d(1.0), 0.0);
  EXPECT_LT(std::fabs(sinc_d(1.0)), 1e-16);
  EXPECT_TRUE(std::isnan(sinc_d(kNaN)));
}

// The true sine integral, against scipy.special.sici: series below 2, continued fraction above.
TEST(RealElementFunctions, SineIntegralMatchesScipy) {
  Vector_d x(std::size(kSineIntegralCases));
  for (size_t i = 0; i < std::size(kSineIntegralCases); ++i) {
    const ScalarCase& c = kSineIntegralCases[i];
    x(i) = c.x;
    EXPECT_NEAR(sineint_d(c.x), c.want, 4e-16 * std::max(1.0, std::fabs(c.want))) << c.x;
  }
  // Every element of the container forms is computed, the last included.
  const Vector_d column = sineint_d(x);
  const Matrix_d matrix = sineint_d(Matrix_d(arma::reshape(Matrix_d(x), 3, 6)));
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    EXPECT_EQ(column(i), sineint_d(x(i))) << i;
    EXPECT_EQ(matrix(i), sineint_d(x(i))) << i;
  }
  EXPECT_EQ(sineint_d(Vector_d{3.0})(0), sineint_d(3.0));
  EXPECT_TRUE(identical(sineint_d(0.0), 0.0));
  EXPECT_EQ(sineint_d(kInf), kPi / 2);
  EXPECT_EQ(sineint_d(-kInf), -kPi / 2);
  EXPECT_TRUE(std::isnan(sineint_d(kNaN)));
}

bool onGrid(double v) {
  const double k = v * vornaSys::kRandom15Max;
  return v >= 0.0 && v <= 1.0 && std::fabs(k - std::round(k)) < 1e-9;
}

TEST(RandomValues, ValuesAreFifteenBitStepsInTheUnitInterval) {
  const Vector_d v = rand(20000);
  ASSERT_EQ(v.n_elem, 20000u);
  for (double x : v)
    ASSERT_TRUE(onGrid(x)) << x;
  EXPECT_NEAR(arma::mean(v), 0.5, 0.01); // sd of the mean ~0.002
  EXPECT_LT(v.min(), 0.001);
  EXPECT_GT(v.max(), 0.999);

  const Matrix_d m = rand(2, 3);
  EXPECT_EQ(m.n_rows, 2u);
  EXPECT_EQ(m.n_cols, 3u);
  for (double x : m)
    EXPECT_TRUE(onGrid(x)) << x;

  const Vector_f f = randf(500);
  const Matrix_f fm = randf(3, 4);
  EXPECT_EQ(f.n_elem, 500u);
  EXPECT_EQ(fm.n_rows, 3u);
  EXPECT_EQ(fm.n_cols, 4u);
  for (float x : f)
    EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << x;
}

// Reseeding from the clock alone gave equal vectors for every call within one second.
TEST(RandomValues, CallsWithinOneSecondDiffer) {
  std::set<std::vector<double>> seen;
  for (int i = 0; i < 50; ++i)
    seen.insert(arma::conv_to<std::vector<double>>::from(rand(8)));
  EXPECT_EQ(seen.size(), 50u);

  const Matrix_d a = rand(4, 4);
  const Matrix_d b = rand(4, 4);
  EXPECT_GT(arma::accu(a != b), 0u);
  const Vector_f fa = randf(16);
  const Vector_f fb = randf(16);
  EXPECT_GT(arma::accu(fa != fb), 0u);

  // A thread's fixed seed does not make the toolkit's vectors repeat.
  vornaSys::srandom15(99);
  const Vector_d first = rand(8);
  vornaSys::srandom15(99);
  const Vector_d second = rand(8);
  EXPECT_GT(arma::accu(first != second), 0u);

  Vector_d other;
  std::thread worker([&] { other = rand(8); });
  worker.join();
  EXPECT_GT(arma::accu(other != rand(8)), 0u);
}

TEST(RandomValues, EmptyAndNegativeSizes) {
  EXPECT_EQ(rand(0).n_elem, 0u);
  const Matrix_d m = rand(0, 3);
  EXPECT_EQ(m.n_rows, 0u);
  EXPECT_EQ(m.n_cols, 3u);
  EXPECT_EQ(randf(5, 0).n_rows, 5u);
  struct {
    const char* what;
    std::function<void()> call;
  } const cases[] = {
      {"rand(-1)", [] { (void)rand(-1); }},       {"randf(-3)", [] { (void)randf(-3); }},
      {"rand(-1, 2)", [] { (void)rand(-1, 2); }}, {"rand(2, -1)", [] { (void)rand(2, -1); }},
      {"rand(-1, 0)", [] { (void)rand(-1, 0); }}, {"randf(0, -2)", [] { (void)randf(0, -2); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << " did not throw";
    } catch (const std::logic_error& e) {
      const std::string text = e.what();
      EXPECT_TRUE(text == "arma::memory::acquire(): requested size is too large" ||
                  text == "Mat::init(): requested size is too large")
          << c.what << ": " << text;
    }
  }
}

} // namespace
