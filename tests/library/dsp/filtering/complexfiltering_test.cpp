// Complex-coefficient filtering forwards, backwards and with states against scipy.
#include "dsp/filtering/complexfiltering.h"

#include "dsp/fir/filtersets.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>
#include <vector>

using namespace vornaMath;
using cd = std::complex<double>;

namespace {

struct PassCase {
  const char* what;
  std::vector<cd> b, a, x, zi, y, zf, yReverse, zfReverse;
};
struct ZeroPhaseCase {
  const char* what;
  std::vector<cd> b, a, x, y;
};

#include "complexfiltering_fixtures.inc"

// Element by element within tol * max(1, |expected|).
void expectClose(const Vector_c& got, const Vector_c& want, double tol, const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(got, want, vornaTest::relAboveOne(tol))) << what;
}

Vector_c ramp(int n, cd step, cd start) {
  Vector_c v(n);
  for (int i = 0; i < n; ++i)
    v(i) = start + step * static_cast<double>(i) + cd(0.1 * std::sin(1.7 * i), 0.0);
  return v;
}

const Vector_c kB = {cd(0.4, 0.1), cd(0.2, -0.3), cd(0.1, 0.05)};
const Vector_c kA = {cd(1.0, 0.0), cd(-0.6, 0.2), cd(0.25, -0.1)};

} // namespace

namespace {

// Every pass case through one direction's filter, against that direction's expected output and
// final state; relative 1e-12.
using Pass = Vector_c (*)(Vector_c*, Vector_c, Vector_c, const Vector_c&, Vector_c, int);
void expectPasses(Pass filter, std::vector<cd> PassCase::*y, std::vector<cd> PassCase::*zf) {
  for (const PassCase& c : kPassCases) {
    Vector_c finalState;
    const Vector_c out =
        filter(&finalState, Vector_c(c.b), Vector_c(c.a), Vector_c(c.x), Vector_c(c.zi), -1);
    expectClose(out, Vector_c(c.*y), 1e-12, std::string(c.what) + " output");
    expectClose(finalState, Vector_c(c.*zf), 1e-12, std::string(c.what) + " final state");
  }
}

} // namespace

TEST(CFilterM, MatchesReferenceWithInitialAndFinalState) {
  // Order 1 to 4, padded coefficients, a(0) != 1.
  expectPasses(CFilterM, &PassCase::y, &PassCase::zf);
}

TEST(CFilterMR, MatchesReferenceRunBackwards) {
  // The reference filters the reversed signal forwards and reverses its output.
  expectPasses(CFilterMR, &PassCase::yReverse, &PassCase::zfReverse);
}

TEST(CFilterM, OverloadsDifferOnlyInTheirStates) {
  const Vector_c x = ramp(25, cd(0.3, -0.1), cd(1.0, 2.0));
  const Vector_c zeros(2, arma::fill::zeros);
  for (bool reverse : {false, true}) {
    const std::string what = reverse ? "reverse" : "forward";
    auto core = [&](Vector_c* zf, const Vector_c& zi) {
      return reverse ? CFilterMR(zf, kB, kA, x, zi, -1) : CFilterM(zf, kB, kA, x, zi, -1);
    };
    Vector_c zfCore;
    const Vector_c fromZero = core(&zfCore, zeros);

    // A zero state: the same output, and the zf-only form sizes its zf first.
    const Vector_c noState = reverse ? CFilterMR(kB, kA, x, -1) : CFilterM(kB, kA, x, -1);
    expectClose(noState, fromZero, 0.0, what + " without state");
    Vector_c zf(7, arma::fill::value(cd(9.0, 9.0)));
    const Vector_c zfOnly = reverse ? CFilterMR(&zf, kB, kA, x, -1) : CFilterM(&zf, kB, kA, x, -1);
    expectClose(zfOnly, fromZero, 0.0, what + " zf only");
    expectClose(zf, zfCore, 0.0, what + " zf only, final state");

    // A given state by reference is used and left as it was.
    Vector_c zi = {cd(0.5, -1.0), cd(-0.25, 0.75)};
    const Vector_c ziCopy = zi;
    Vector_c zfGiven;
    const Vector_c withState = core(&zfGiven, zi);
    const Vector_c byRef = reverse ? CFilterMR(kB, kA, x, zi, -1) : CFilterM(kB, kA, x, zi, -1);
    expectClose(byRef, withState, 0.0, what + " state by reference");
    EXPECT_TRUE(arma::all(zi == ziCopy)) << what;
  }
}

// The final-state pointer is optional, as for the real filters: null filters from rest and
// returns what the form without a state returns.
TEST(CFilterM, FromRestTakesANullFinalStatePointer) {
  const Vector_c x = ramp(12, cd(0.2, -0.1), cd(1.0, 0.5));
  const Vector_c forward = CFilterM(kB, kA, x, -1);
  const Vector_c backward = CFilterMR(kB, kA, x, -1);
  EXPECT_TRUE(arma::approx_equal(CFilterM(nullptr, kB, kA, x, -1), forward, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(CFilterMR(nullptr, kB, kA, x, -1), backward, "absdiff", 0.0));
}

TEST(CFilterM, SplitSignalContinuesFromTheFinalState) {
  // Relative 1e-13. Backwards, the later half runs first and its state starts the earlier one.
  const Vector_c x = ramp(31, cd(-0.2, 0.15), cd(0.5, -1.0));
  const Vector_c zi(2, arma::fill::zeros);
  const arma::uword h = 13;
  Vector_c zf;
  const Vector_c whole = CFilterM(&zf, kB, kA, x, zi, -1);
  Vector_c z1, z2;
  const Vector_c first = CFilterM(&z1, kB, kA, Vector_c(x.head(h)), zi, -1);
  const Vector_c second = CFilterM(&z2, kB, kA, Vector_c(x.tail(x.n_elem - h)), z1, -1);
  expectClose(arma::join_cols(first, second), whole, 1e-13, "forward");
  expectClose(z2, zf, 1e-13, "forward final state");

  const Vector_c wholeR = CFilterMR(&zf, kB, kA, x, zi, -1);
  const Vector_c later = CFilterMR(&z1, kB, kA, Vector_c(x.tail(x.n_elem - h)), zi, -1);
  const Vector_c earlier = CFilterMR(&z2, kB, kA, Vector_c(x.head(h)), z1, -1);
  expectClose(arma::join_cols(earlier, later), wholeR, 1e-13, "reverse");
  expectClose(z2, zf, 1e-13, "reverse final state");
}

TEST(CFilterM, SingleCoefficientIsAGainAndLeavesTheStateAlone) {
  const Vector_c x = {cd(1.0, 2.0), cd(-4.0, 0.5), cd(0.0, -8.0)};
  for (bool reverse : {false, true}) {
    Vector_c zf = {cd(3.0, 3.0)};
    const Vector_c y = reverse ? CFilterMR(&zf, {cd(2.0, 0.0)}, {cd(4.0, 0.0)}, x, Vector_c(), -1)
                               : CFilterM(&zf, {cd(2.0, 0.0)}, {cd(4.0, 0.0)}, x, Vector_c(), -1);
    expectClose(y, x * 0.5, 0.0, reverse ? "reverse" : "forward");
    ASSERT_EQ(zf.n_elem, 1u);
    EXPECT_EQ(zf(0), cd(3.0, 3.0));
    // The zf-only form sizes zf to the empty state.
    reverse ? CFilterMR(&zf, {cd(2.0, 0.0)}, {cd(4.0, 0.0)}, x, -1)
            : CFilterM(&zf, {cd(2.0, 0.0)}, {cd(4.0, 0.0)}, x, -1);
    EXPECT_TRUE(zf.is_empty());
  }
  // Complex gain b(0)/a(0).
  const Vector_c y = CFilterM({cd(1.0, 1.0)}, {cd(0.0, 2.0)}, x, -1);
  expectClose(y, x * cd(0.5, -0.5), 1e-15, "complex gain");
}

TEST(CFilterM, TrivialDenominatorGivesTheSameOutputAsItsScaledForm) {
  // a = (2, 0, 0) runs the recursive kernel on b/2; a = (1, 0, 0) the FIR kernel: equal outputs.
  const Vector_c x = ramp(20, cd(0.1, 0.4), cd(-1.0, 0.0));
  const Vector_c b = {cd(1.0, 0.0), cd(2.0, 1.0), cd(1.0, 0.0)};
  const Vector_c fir = CFilterM(Vector_c(b / 2.0), {cd(1.0, 0.0), 0.0, 0.0}, x, -1);
  const Vector_c iir = CFilterM(b, {cd(2.0, 0.0), 0.0, 0.0}, x, -1);
  expectClose(iir, fir, 1e-15, "scaled denominator");
  // y[k] = (x[k] + (2 + i) x[k-1] + x[k-2]) / 2 from rest.
  EXPECT_LE(std::abs(fir(2) - (x(2) + cd(2.0, 1.0) * x(1) + x(0)) / 2.0), 1e-15);
}

TEST(CFilterM, EmptySignalKeepsTheState) {
  const Vector_c zi = {cd(1.0, -1.0), cd(2.0, 0.5)};
  Vector_c zf;
  const Vector_c y = CFilterMR(&zf, kB, kA, Vector_c(), zi, -1);
  EXPECT_TRUE(y.is_empty());
  EXPECT_TRUE(arma::all(zf == zi));
}

TEST(CFilterM, RefusesZeroLeadingDenominatorAndMisfitStates) {
  const Vector_c x = {cd(1.0, 0.0), cd(2.0, 0.0)};
  const Vector_c zeroLead = {cd(0.0, 0.0), cd(1.0, 0.0)};
  Vector_c zf;
  const Vector_c shortState = {cd(1.0, 0.0)};
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"a(0) = 0", [&] { CFilterM(kB, zeroLead, x, -1); },
       "First coefficient of A must be non-zero."},
      {"a(0) = 0 backwards", [&] { CFilterMR(&zf, kB, zeroLead, x, -1); },
       "First coefficient of A must be non-zero."},
      {"empty a with a numerator", [&] { CFilterM(kB, Vector_c(), x, -1); },
       "First coefficient of A must be non-zero."},
      {"short state", [&] { CFilterM(&zf, kB, kA, x, shortState, -1); },
       "CFilterM: the state must hold max(length(b), length(a)) - 1 values."},
      {"long state backwards",
       [&] { CFilterMR(&zf, kB, kA, x, Vector_c(3, arma::fill::zeros), -1); },
       "CFilterMR: the state must hold max(length(b), length(a)) - 1 values."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vornaTest::fatalText(c.call), c.text) << c.what;
  vornaTest::expectIndexOutOfBounds([&] { CFilterM(Vector_c(), Vector_c(), x, -1); });
}

TEST(CFBFilterM, MatchesReferenceZeroPhaseFilter) {
  // Odd padding of 3 x order samples, steady-state starts; relative 1e-11.
  for (const ZeroPhaseCase& c : kZeroPhaseCases) {
    Vector_c x(c.x);
    const Vector_c before = x;
    const Vector_c y = CFBFilterM(Vector_c(c.b), Vector_c(c.a), x);
    expectClose(y, Vector_c(c.y), 1e-11, c.what);
    EXPECT_TRUE(arma::all(x == before)) << c.what;
  }
}

TEST(CFBFilterM, ConstantThroughUnitGainStaysConstantToTheEnds) {
  // Every pass starts in its steady state: no transient at either end (absolute 1e-13).
  // b = (0.5 + 0.1i) against a = (1, -0.5 + 0.1i): gain 1 at zero frequency, m = 1.
  const cd level(2.0, -3.0);
  Vector_c x(20, arma::fill::value(level));
  const Vector_c y = CFBFilterM({cd(0.5, 0.1)}, {cd(1.0, 0.0), cd(-0.5, 0.1)}, x);
  expectClose(y, Vector_c(20, arma::fill::value(level)), 1e-13, "first order");
  const Vector_c fir = CFBFilterM({cd(0.25, 0.5), cd(0.5, 0.0), cd(0.25, -0.5)}, {cd(1.0, 0.0)}, x);
  expectClose(fir, Vector_c(20, arma::fill::value(level)), 1e-13, "FIR");
}

TEST(CFBFilterM, RefusesShortSignalsSingularStatesAndZeroLeadingDenominator) {
  const Vector_c b = {cd(0.3, 0.0), cd(0.3, 0.1), cd(0.2, 0.0)};
  const Vector_c a = {cd(1.0, 0.0), cd(-0.4, 0.0)}; // order 2: more than 6 samples needed
  Vector_c six(6, arma::fill::ones);
  Vector_c seven(7, arma::fill::ones);
  Vector_c empty;
  const char* tooShort =
      "Input data too short in CFBFilterM: the signal needs more than 3 x (filter order) samples!";
  EXPECT_EQ(vornaTest::fatalText([&] { CFBFilterM(b, a, six); }), tooShort);
  EXPECT_EQ(vornaTest::fatalText([&] { CFBFilterM(b, a, empty); }), tooShort);
  EXPECT_EQ(CFBFilterM(b, a, seven).n_elem, 7u);
  // a = (1, -1): a pole at z = 1 has no steady state (M = 1 + a(1) = 0).
  Vector_c x(10, arma::fill::ones);
  EXPECT_EQ(vornaTest::fatalText([&] {
              CFBFilterM({cd(1.0, 0.0), 0.0}, {cd(1.0, 0.0), cd(-1.0, 0.0)}, x);
            }),
            "Error in FBFilterM: lapack call dgesv_ failed!");
  // Poles 1 and 0.1 with rounded coefficients: a(1) = -8e-17 + 0i, still no steady state.
  EXPECT_EQ(vornaTest::fatalText([&] {
              CFBFilterM({cd(1.0, 0.0), 0.0, 0.0}, {cd(1.0, 0.0), cd(-1.1, 0.0), cd(0.1, 0.0)}, x);
            }),
            "Error in FBFilterM: lapack call dgesv_ failed!");
  EXPECT_EQ(vornaTest::fatalText([&] {
              CFBFilterM(b, {cd(0.0, 0.0), cd(1.0, 0.0)}, x);
            }),
            "First coefficient of A must be non-zero.");
}

TEST(CFBFilterM, NormalisesByTheLeadingDenominatorCoefficient) {
  // Scaling b and a together leaves the filter unchanged; relative 1e-13.
  const Vector_c x = ramp(30, cd(0.2, -0.05), cd(0.0, 1.0));
  Vector_c xx = x;
  const cd s(0.5, -2.0);
  const Vector_c y = CFBFilterM(kB, kA, xx);
  const Vector_c scaled = CFBFilterM(Vector_c(kB * s), Vector_c(kA * s), xx);
  expectClose(scaled, y, 1e-13, "scaled coefficients");
}

TEST(CFBFilterM, OrderZeroRaisesTheSubvecError) {
  Vector_c x(10, arma::fill::ones);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [&] { CFBFilterM({cd(2.0, 0.0)}, {cd(1.0, 0.0)}, x); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
}

TEST(TempFilt, LeavesBothMatricesAsTheyAre) {
  arma::Mat<double> data = {{1.0, 2.0}, {3.0, 4.0}};
  arma::Mat<double> result(1, 1, arma::fill::value(5.0));
  const arma::Mat<double> dataBefore = data, resultBefore = result;
  TempFilt(data, result, vornaFileTypes::vornaFilterSet({1.0, 1.0}, {1.0}, "lowpass", "label"));
  EXPECT_TRUE(arma::approx_equal(data, dataBefore, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(result, resultBefore, "absdiff", 0.0));
}
