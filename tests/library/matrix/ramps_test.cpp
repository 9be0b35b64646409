// Integer, stepped and float ramps and linspace against numpy.
#include "matrix/ramps.h"

#include "system/random15.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

#include "ramps_fixtures.inc"

using vornaTest::kInf;
using vornaTest::kNaN;

std::vector<int> iota(int first, int count) {
  std::vector<int> r(static_cast<std::size_t>(count));
  std::iota(r.begin(), r.end(), first);
  return r;
}

} // namespace

TEST(Ramps, IntegerRampsListEveryValueUpToTheEnd) {
  struct Case {
    int a, b, c;
    std::vector<int> expected;
  };
  // c = 1 cases are also run through the two-argument forms.
  const Case cases[] = {
      {3, 5, 1, {3, 4, 5}},
      {5, 3, 1, {}},
      {4, 4, 1, {4}},
      {-2, 1, 1, {-2, -1, 0, 1}},
      {0, 10, 3, {0, 3, 6, 9}},
      {10, 0, -5, {10, 5, 0}},
      {-7, -1, 2, {-7, -5, -3, -1}},
      {0, 10, 0, {}},
      {0, 10, -1, {}},
      {10, 0, 5, {}},
      {0, 0, -3, {0}},
      {INT_MAX - 2, INT_MAX, 1, {INT_MAX - 2, INT_MAX - 1, INT_MAX}},
      {INT_MIN + 1, INT_MIN, -1, {INT_MIN + 1, INT_MIN}},
      {INT_MAX - 5, INT_MAX, 4, {INT_MAX - 5, INT_MAX - 1}},
      {INT_MIN + 5, INT_MIN, -3, {INT_MIN + 5, INT_MIN + 2}},
      {INT_MIN, INT_MAX, INT_MAX, {INT_MIN, -1, INT_MAX - 1}},
      {0, INT_MAX, INT_MAX, {0, INT_MAX}},
      {INT_MAX, INT_MIN, INT_MIN, {INT_MAX, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b) + ", " + std::to_string(c.c));
    EXPECT_EQ(vornaMatrix::ramp(c.a, c.b, c.c), c.expected);
    const arma::Col<unsigned long long> positions = vornaMatrix::armaramp(c.a, c.b, c.c);
    ASSERT_EQ(positions.n_elem, c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(positions[i],
                static_cast<unsigned long long>(static_cast<long long>(c.expected[i])));
    if (c.c == 1) {
      EXPECT_EQ(vornaMatrix::ramp(c.a, c.b), c.expected);
      EXPECT_EQ(vornaMatrix::armaramp(c.a, c.b).n_elem, c.expected.size());
    }
  }
}

TEST(Ramps, IndexColumnsWidenNegativeValuesWithTheirSign) {
  const arma::Col<unsigned long long> p = vornaMatrix::armaramp(-2, 1);
  const std::vector<unsigned long long> expected{ULLONG_MAX - 1, ULLONG_MAX, 0, 1};
  EXPECT_EQ(std::vector<unsigned long long>(p.begin(), p.end()), expected);
  const arma::Col<unsigned long long> q = vornaMatrix::armaramp(2, 4);
  EXPECT_EQ(std::vector<unsigned long long>(q.begin(), q.end()),
            (std::vector<unsigned long long>{2, 3, 4}));
  EXPECT_TRUE(vornaMatrix::armaramp(4, 2).is_empty());
}

TEST(Ramps, SteppedRampsAreNotCappedAtAMillionElements) {
  const std::vector<int> exact = vornaMatrix::ramp(1, 1000000, 1);
  ASSERT_EQ(exact.size(), 1000000u);
  EXPECT_EQ(exact.back(), 1000000);
  const std::vector<int> longer = vornaMatrix::ramp(1, 1000001, 1);
  ASSERT_EQ(longer.size(), 1000001u);
  EXPECT_EQ(longer.back(), 1000001);
  EXPECT_EQ(vornaMatrix::ramp(1, 1000001), longer);
  const arma::Col<unsigned long long> positions = vornaMatrix::armaramp(3000000, 0, -2);
  ASSERT_EQ(positions.n_elem, 1500001u);
  EXPECT_EQ(positions[1500000], 0u);
  const Vector_d samples = vornaMatrix::ramp(0.0, 1500000.0, 1.0);
  ASSERT_EQ(samples.n_elem, 1500001u);
  EXPECT_EQ(samples[1500000], 1500000.0);
  EXPECT_EQ(vornaMatrix::ramp_c(0.0, -1200000.0, -1.0).n_elem, 1200001u);
}

TEST(Ramps, FloatRampsAreARunningSumThatDoesNotPassTheEnd) {
  // The fixture's values are the same running sum in Python doubles, so they match exactly; a
  // + k*c instead would differ in the last bits (e.g. the fourth value of -0.3 : 0.1 : 0.3).
  for (const FloatRampCase& c : kFloatRampCases) {
    SCOPED_TRACE(std::to_string(c.a) + " : " + std::to_string(c.c) + " : " + std::to_string(c.b));
    const Vector_d r = vornaMatrix::ramp(c.a, c.b, c.c);
    EXPECT_EQ(std::vector<double>(r.begin(), r.end()), c.expected);
    const Vector_c z = vornaMatrix::ramp_c(c.a, c.b, c.c);
    ASSERT_EQ(z.n_elem, c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(z[i], std::complex<double>(c.expected[i], 0.0));
  }
}

TEST(Ramps, FloatRampsWithANaNOperandAreEmpty) {
  const double cases[][3] = {{kNaN, 1, 0.1}, {0, kNaN, 0.1}, {0, 1, kNaN}, {1, 0, kNaN}};
  for (const auto& c : cases) {
    EXPECT_TRUE(vornaMatrix::ramp(c[0], c[1], c[2]).is_empty());
    EXPECT_TRUE(vornaMatrix::ramp_c(c[0], c[1], c[2]).is_empty());
  }
}

TEST(Ramps, FloatRampsThatCouldNeverEndThrowInsteadOfRunningOn) {
  // Without a length cap these would fill memory: an infinite end, or a step lost to rounding.
  const double endless[][3] = {
      {0, kInf, 1}, {0, -kInf, -1}, {1e20, 2e20, 1}, {-kInf, 0, 1}, {1.0, 2.0, 1e-17}};
  for (const auto& c : endless) {
    SCOPED_TRACE(std::to_string(c[0]) + " : " + std::to_string(c[2]) + " : " +
                 std::to_string(c[1]));
    EXPECT_NE(vornaTest::fatalText([&] { vornaMatrix::ramp(c[0], c[1], c[2]); }),
              "(nothing thrown)");
    EXPECT_NE(vornaTest::fatalText([&] { vornaMatrix::ramp_c(c[0], c[1], c[2]); }),
              "(nothing thrown)");
  }
  // An infinite step leaves the range at once; an infinite end pointing away gives nothing.
  const Vector_d once = vornaMatrix::ramp(0.0, 1.0, kInf);
  EXPECT_EQ(std::vector<double>(once.begin(), once.end()), (std::vector<double>{0.0}));
  EXPECT_TRUE(vornaMatrix::ramp(0.0, -kInf, 1.0).is_empty());
}

TEST(Ramps, LinspaceMatchesNumpyButComputesTheLastValueFromTheStep) {
  // Exact except the last value, which numpy pins to b and we keep as step*(n-1) + a.
  for (const LinspaceCase& c : kLinspaceCases) {
    SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b) + " n=" + std::to_string(c.n));
    const Vector_d r = vornaMatrix::linspace(c.a, c.b, c.n);
    ASSERT_EQ(r.n_elem, c.expected.size());
    for (std::size_t i = 0; i + 1 < c.expected.size(); ++i)
      EXPECT_EQ(r[i], c.expected[i]) << i;
    EXPECT_EQ(r[r.n_elem - 1], c.lastByFormula);
    EXPECT_TRUE(vornaTest::nearRel(r[r.n_elem - 1], c.expected.back(), 1e-15));
  }
}

TEST(Ramps, LinspaceRejectsZeroAndNegativeCounts) {
  vornaTest::expectIndexOutOfBounds([] { vornaMatrix::linspace(0, 1, 0); });
  try {
    vornaMatrix::linspace(0, 1, -1);
    ADD_FAILURE() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("requested size is too large"), std::string::npos)
        << e.what();
  }
}

TEST(Ramps, PermutationsHoldEveryValueOnceForAnyLength) {
  // 8190 and 8191 sit on either side of the switch to the xorshift shuffle.
  for (const int n : {-5, 0, 1, 2, 5, 100, 8190, 8191, 40000}) {
    SCOPED_TRACE(n);
    vornaSys::srandom15(static_cast<std::uint32_t>(n + 11));
    std::vector<int> p = vornaMatrix::randperm(n);
    std::vector<int> p0 = vornaMatrix::randperm0(n);
    const int count = std::max(n, 0);
    if (n > 20) {
      EXPECT_NE(p, iota(1, count)) << "not shuffled";
      EXPECT_NE(p0, iota(0, count)) << "not shuffled";
    }
    std::sort(p.begin(), p.end());
    std::sort(p0.begin(), p0.end());
    EXPECT_EQ(p, iota(1, count));
    EXPECT_EQ(p0, iota(0, count));
  }
  EXPECT_TRUE(vornaMatrix::randperm(INT_MIN).empty());
  EXPECT_TRUE(vornaMatrix::randperm0(INT_MIN).empty());
}

TEST(Ramps, PermutationsFollowTheSeededGenerator) {
  for (const int n : {100, 10000}) {
    SCOPED_TRACE(n);
    vornaSys::srandom15(2024);
    const std::vector<int> first = vornaMatrix::randperm(n);
    const std::vector<int> next = vornaMatrix::randperm(n);
    vornaSys::srandom15(2024);
    EXPECT_EQ(vornaMatrix::randperm(n), first);
    EXPECT_NE(next, first) << "the sequence must continue, not restart";
    // The zero-based form makes the same draws, so it is the same order shifted by one.
    vornaSys::srandom15(2024);
    std::vector<int> zeroBased = vornaMatrix::randperm0(n);
    for (int& v : zeroBased)
      ++v;
    EXPECT_EQ(zeroBased, first);
  }
}

TEST(Ramps, ShortPermutationsAreRoughlyUniform) {
  // 12000 draws of the 6 orders of 3 elements: about 2000 each (sd ~ 41); a biased swap rule
  // (j drawn from the whole list) puts half the orders near 1778 and the rest near 2222.
  vornaSys::srandom15(99);
  std::map<std::vector<int>, int> seen;
  for (int k = 0; k < 12000; ++k)
    ++seen[vornaMatrix::randperm0(3)];
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 1850);
    EXPECT_LT(count, 2150);
  }
}
