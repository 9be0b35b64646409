// Direct-form filtering with initial and final states against scipy.
#include "dsp/filtering/filtering.h"

#include "filtering_fixtures.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <string>
#include <vector>

namespace {

using Col = arma::Col<double>;

using filteringFixtures::kLfilterCases;
using filteringFixtures::LfilterCase;

enum class Family { OwnLoop, Kernel, ReverseKernel };

const char* familyName(Family f) {
  switch (f) {
  case Family::OwnLoop:
    return "Filter";
  case Family::Kernel:
    return "FilterM";
  case Family::ReverseKernel:
    return "FilterMR";
  }
  return "";
}

// The zf/zi overload of each family.
Col run(Family f, Col* zf, const Col& b, const Col& a, const Col& x, const Col& zi) {
  switch (f) {
  case Family::OwnLoop:
    return vornaMath::Filter(zf, b, a, x, zi);
  case Family::Kernel:
    return vornaMath::FilterM(zf, b, a, x, zi, -1);
  case Family::ReverseKernel:
    return vornaMath::FilterMR(zf, b, a, x, zi, -1);
  }
  return Col();
}

// The zero-state overload with a final state of each family.
Col runFromRest(Family f, Col* zf, const Col& b, const Col& a, const Col& x) {
  switch (f) {
  case Family::OwnLoop:
    return vornaMath::Filter(zf, b, a, x);
  case Family::Kernel:
    return vornaMath::FilterM(zf, b, a, x, -1);
  case Family::ReverseKernel:
    return vornaMath::FilterMR(zf, b, a, x, -1);
  }
  return Col();
}

const Family kAllFamilies[] = {Family::OwnLoop, Family::Kernel, Family::ReverseKernel};
const Family kForwardFamilies[] = {Family::OwnLoop, Family::Kernel};

struct SmallCase {
  const char* name;
  std::vector<double> b, a, x, y, zf;
};

// Hand-checked forward results from a zero state.
const SmallCase kSmallCases[] = {
    {"identity", {1}, {1}, {1, -2, 3}, {1, -2, 3}, {}},
    {"gain_b0_over_a0", {2}, {4}, {1, -2, 6}, {0.5, -1, 3}, {}},
    {"two_tap_sum", {1, 1}, {1}, {1, 2, 3}, {1, 3, 5}, {3}},
    {"one_pole", {1}, {1, -0.5}, {1, 0, 0}, {1, 0.5, 0.25}, {0.125}},
    // a = (2, 1), b = (2) become a = (1, 0.5), b = (1, 0): order 1.
    {"normalised_by_a0", {2}, {2, 1}, {1, 0, 0}, {1, -0.5, 0.25}, {-0.125}},
    {"fir_with_a0_not_1", {1, 2, 3}, {2}, {2, 0, 0, 0}, {1, 2, 3, 0}, {0, 0}},
};

TEST(DirectFormFilter, SmallCasesFromRestInForwardFamilies) {
  for (Family f : kForwardFamilies)
    for (const SmallCase& c : kSmallCases) {
      const std::string what = std::string(familyName(f)) + " " + c.name;
      Col zf;
      const Col y = runFromRest(f, &zf, Col(c.b), Col(c.a), Col(c.x));
      vornaTest::expectColumn(y, c.y, 1e-15, what);
      vornaTest::expectColumn(zf, c.zf, 1e-15, what + " final state");
    }
}

TEST(DirectFormFilter, ForwardFamiliesMatchScipyLfilterWithInitialState) {
  // Relative 1e-12 per sample (the order-8 band-pass carries some rounding in its poles).
  for (Family f : kForwardFamilies)
    for (const LfilterCase& c : kLfilterCases) {
      const std::string what = std::string(familyName(f)) + " " + c.name;
      Col zf;
      const Col y = run(f, &zf, Col(c.b), Col(c.a), Col(c.x), Col(c.zi));
      vornaTest::expectColumn(y, c.y, 1e-12, what);
      vornaTest::expectColumn(zf, c.zf, 1e-12, what + " final state");
    }
}

TEST(DirectFormFilter, OverloadsWithoutFinalStateGiveTheSameOutput) {
  const LfilterCase& c = kLfilterCases[0];
  const Col b(c.b), a(c.a), zi(c.zi);
  Col x(c.x);
  Col zf;
  const Col zero(zi.n_elem, arma::fill::zeros);
  const struct {
    const char* name;
    Col withState, plain;
  } pairs[] = {
      {"Filter zi", vornaMath::Filter(&zf, b, a, x, zi), vornaMath::Filter(b, a, x, zi)},
      {"Filter rest", vornaMath::Filter(&zf, b, a, x, zero), vornaMath::Filter(b, a, x)},
      {"FilterM zi", vornaMath::FilterM(&zf, b, a, x, zi, -1), vornaMath::FilterM(b, a, x, zi, -1)},
      {"FilterM rest", vornaMath::FilterM(&zf, b, a, x, zero, -1), vornaMath::FilterM(b, a, x, -1)},
      {"FilterMR zi", vornaMath::FilterMR(&zf, b, a, x, zi, -1),
       vornaMath::FilterMR(b, a, x, zi, -1)},
      {"FilterMR rest", vornaMath::FilterMR(&zf, b, a, x, zero, -1),
       vornaMath::FilterMR(b, a, x, -1)},
  };
  for (const auto& p : pairs)
    EXPECT_TRUE(arma::approx_equal(p.withState, p.plain, "absdiff", 0.0)) << p.name;
  EXPECT_TRUE(arma::approx_equal(x, Col(c.x), "absdiff", 0.0)) << "x must not change";
}

TEST(DirectFormFilter, ChunkedFilteringEqualsOneCallInEveryFamily) {
  // Splitting at 40 of 97 samples and carrying the state: equal to 1e-13 relative.
  for (Family f : kAllFamilies)
    for (const LfilterCase& c : kLfilterCases) {
      const std::string what = std::string(familyName(f)) + " " + c.name;
      const Col b(c.b), a(c.a), x(c.x), zi(c.zi);
      Col zWhole;
      const Col whole = run(f, &zWhole, b, a, x, zi);
      // The reverse kernels run from the end, so their first piece is the tail.
      const bool reverse = f == Family::ReverseKernel;
      const Col first = reverse ? Col(x.tail(57)) : Col(x.head(40));
      const Col second = reverse ? Col(x.head(40)) : Col(x.tail(57));
      Col z1, z2;
      const Col y1 = run(f, &z1, b, a, first, zi);
      const Col y2 = run(f, &z2, b, a, second, z1);
      const Col joined = reverse ? Col(arma::join_cols(y2, y1)) : Col(arma::join_cols(y1, y2));
      vornaTest::expectColumn(joined, arma::conv_to<std::vector<double>>::from(whole), 1e-13, what);
      vornaTest::expectColumn(z2, arma::conv_to<std::vector<double>>::from(zWhole), 1e-13,
                              what + " final state");
    }
}

TEST(DirectFormFilter, ReverseKernelsEqualForwardOnTheReversedSignal) {
  for (const LfilterCase& c : kLfilterCases) {
    const Col b(c.b), a(c.a), x(c.x), zi(c.zi);
    Col zForward, zReverse;
    const Col forward = vornaMath::FilterM(&zForward, b, a, arma::flipud(x), zi, -1);
    const Col reverse = vornaMath::FilterMR(&zReverse, b, a, x, zi, -1);
    vornaTest::expectColumn(
        reverse, arma::conv_to<std::vector<double>>::from(arma::flipud(forward)), 0.0, c.name);
    vornaTest::expectColumn(zReverse, arma::conv_to<std::vector<double>>::from(zForward), 0.0,
                            std::string(c.name) + " final state");
  }
}

TEST(DirectFormFilter, StateChainsBetweenFamilies) {
  // A state left by the own loop starts the kernels and the other way round: equal to 1e-13.
  const LfilterCase& c = kLfilterCases[1];
  const Col b(c.b), a(c.a), x(c.x), zi(c.zi);
  Col zOwn, zKernel;
  vornaMath::Filter(&zOwn, b, a, Col(x.head(50)), zi);
  vornaMath::FilterM(&zKernel, b, a, Col(x.head(50)), zi, -1);
  const Col tailOwnThenKernel = vornaMath::FilterM(b, a, Col(x.tail(47)), zOwn, -1);
  const Col tailKernelThenOwn = vornaMath::Filter(b, a, Col(x.tail(47)), zKernel);
  const std::vector<double> expected(c.y.end() - 47, c.y.end());
  vornaTest::expectColumn(tailOwnThenKernel, expected, 1e-12, "own loop then kernel");
  vornaTest::expectColumn(tailKernelThenOwn, expected, 1e-12, "kernel then own loop");
}

TEST(DirectFormFilter, EmptySignalGivesEmptyOutputAndKeepsTheState) {
  for (Family f : kAllFamilies) {
    Col zf;
    const Col y = run(f, &zf, Col{1, 2, 3}, Col{1, 0.5}, Col(), Col{0.25, -1.5});
    EXPECT_EQ(y.n_elem, 0u) << familyName(f);
    vornaTest::expectColumn(zf, {0.25, -1.5}, 0.0, familyName(f));
  }
}

TEST(DirectFormFilter, ZeroStateOverloadResizesTheFinalState) {
  Col zf(7, arma::fill::ones);
  vornaMath::FilterM(&zf, Col{1, 1, 1}, Col{1}, Col{1, 2}, -1);
  vornaTest::expectColumn(zf, {3, 2}, 0.0, "FilterM");
  zf.ones(7);
  vornaMath::FilterMR(&zf, Col{1, 1, 1}, Col{1}, Col{1, 2}, -1);
  vornaTest::expectColumn(zf, {3, 1}, 0.0, "FilterMR");
}

TEST(DirectFormFilter, RejectsZeroLeadingDenominatorAndWrongStateLength) {
  const char* const kA0 = "First coefficient of A must be non-zero.";
  const struct {
    const char* what;
    std::vector<double> b, a, zi;
    std::string own, kernel, reverse;
  } cases[] = {
      {"a(0) = 0", {1, 1}, {0, 1}, {0}, kA0, kA0, kA0},
      {"a(0) = 0, gain only", {1}, {0}, {}, kA0, kA0, kA0},
      {"state too long",
       {1, 1},
       {1, 0.5},
       {0, 0},
       "Filter: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterM: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterMR: the state must hold max(length(b), length(a)) - 1 values."},
      {"state too short",
       {1, 1, 1},
       {1},
       {0},
       "Filter: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterM: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterMR: the state must hold max(length(b), length(a)) - 1 values."},
      {"state given to a gain",
       {2},
       {1},
       {5},
       "Filter: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterM: the state must hold max(length(b), length(a)) - 1 values.",
       "FilterMR: the state must hold max(length(b), length(a)) - 1 values."},
  };
  const Col x{1, 2, 3};
  for (const auto& c : cases) {
    const Col b(c.b), a(c.a), zi(c.zi);
    Col zf{42};
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::Filter(&zf, b, a, x, zi); }), c.own) << c.what;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FilterM(&zf, b, a, x, zi, -1); }), c.kernel)
        << c.what;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FilterMR(&zf, b, a, x, zi, -1); }), c.reverse)
        << c.what;
    vornaTest::expectColumn(zf, {42}, 0.0, std::string(c.what) + ": final state untouched");
  }
  // The zero-state overloads reject a(0) = 0 the same way.
  EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::Filter(Col{1, 1}, Col{0, 1}, x); }), kA0);
}

TEST(DirectFormFilter, EmptyCoefficientsRaiseArmadillosErrors) {
  const Col x{1, 2}, none;
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::Filter(none, none, x, none); });
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FilterM(none, none, x, none, -1); });
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FilterMR(none, none, x, none, -1); });
  // The zero-state overloads fail building a state of -1 values.
  EXPECT_THROW(vornaMath::Filter(none, none, x), std::logic_error);
  EXPECT_THROW(vornaMath::FilterMR(none, none, x, -1), std::logic_error);
}

TEST(DirectFormFilter, FirOutputStaysFiniteAfterAnInfiniteSampleInTheOwnLoop) {
  // Without feedback the state never forms 0 * inf: the infinity passes and is gone again.
  const double inf = vornaTest::kInf;
  const Col y = vornaMath::Filter(Col{1, 1}, Col{1}, Col{inf, 0, 0, 1});
  EXPECT_EQ(y(0), inf);
  EXPECT_EQ(y(1), inf);
  EXPECT_EQ(y(2), 0.0);
  EXPECT_EQ(y(3), 1.0);
  const Col yk = vornaMath::FilterM(Col{1, 1}, Col{1}, Col{inf, 0, 0, 1}, Col{0}, -1);
  EXPECT_EQ(yk(2), 0.0);
  EXPECT_EQ(yk(3), 1.0);
}

} // namespace
