// Forward-backward (zero-phase) filtering against scipy, with edge padding and limits.
#include "dsp/filtering/zerophasefilter.h"

#include "dsp/filtering/filtering.h"

#include "filtering_fixtures.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Col = arma::Col<double>;
using filteringFixtures::kFiltfiltCases;

double maxAbs(const Col& v) { return arma::abs(v).max(); }

// Tolerance relative to max|y| for each case: the reference is the exact result for the double
// coefficients (50 digits), so what is left is the rounding of double-precision filtering.
double filtfiltTolerance(const std::string& name) {
  // Eighth order in transfer-function form with four poles within 0.003 of z = 1: the recursion
  // itself loses about 11 digits, whatever computes it (scipy's filtfilt is 7e-6 off the exact
  // result, this one 1e-5, and the figures move with the machine's kernels). A wrong edge
  // extension or steady state is off by the signal's own size, so 1e-4 still catches both.
  if (name == "butter4_bandpass_eeg")
    return 1e-4;
  return 1e-10;
}

TEST(ZeroPhaseFilter, MatchesScipyFiltfiltWithOddPaddingOfThreeTimesTheOrder) {
  // |difference| <= tolerance x max|y| (sample by sample) against filtfilt in exact arithmetic.
  for (const auto& c : kFiltfiltCases) {
    Col x(c.x);
    const Col y = vornaMath::FBFilterM(Col(c.b), Col(c.a), x);
    const Col expected(c.y);
    ASSERT_EQ(y.n_elem, expected.n_elem) << c.name;
    EXPECT_LE(maxAbs(y - expected), filtfiltTolerance(c.name) * maxAbs(expected)) << c.name;
    EXPECT_TRUE(arma::approx_equal(x, Col(c.x), "absdiff", 0.0)) << c.name << ": x changed";
  }
}

TEST(ZeroPhaseFilter, EqualsTwoPlainPassesOverTheExplicitlyExtendedSignal) {
  // The result is the middle of: forward over (s, x, e) from zi s(0), backward over that output
  // from zi times its last value; zi is the steady state for a constant input of 1.
  const Col b{0.0675, 0.1349, 0.0675};
  const Col a{1.0, -1.143, 0.4128};
  arma::arma_rng::set_seed(7);
  Col x = arma::randn<Col>(60) + 2.0;
  const arma::uword n = 2, nfact = 6, len = x.n_elem;
  Col ext(len + 2 * nfact);
  for (arma::uword j = 0; j < nfact; ++j) {
    ext(j) = 2 * x(0) - x(nfact - j);
    ext(nfact + len + j) = 2 * x(len - 1) - x(len - 2 - j);
  }
  ext.subvec(nfact, nfact + len - 1) = x;
  // Steady state from the definition: run a constant 1 until the state settles.
  Col zi(n, arma::fill::zeros);
  vornaMath::FilterM(&zi, b, a, Col(4000, arma::fill::ones), zi, -1);
  const Col forward = vornaMath::FilterM(b, a, ext, Col(zi * ext(0)), -1);
  const Col backward =
      vornaMath::FilterMR(b, a, forward, Col(zi * forward(forward.n_elem - 1)), -1);
  const Col expected = backward.subvec(nfact, nfact + len - 1);
  const Col y = vornaMath::FBFilterM(b, a, x);
  EXPECT_LE(maxAbs(y - expected), 1e-12 * maxAbs(expected));
}

TEST(ZeroPhaseFilter, ConstantThroughUnitDcGainStaysConstantAtBothEnds) {
  // Relative 1e-14: the steady-state start leaves no transient.
  const struct {
    const char* name;
    std::vector<double> b, a;
  } cases[] = {
      {"two-tap mean", {0.5, 0.5}, {1}},
      {"first order, a(0) = 4", {1, 1}, {4, -2}},
      {"second order low-pass", {0.25, 0.5, 0.25}, {1, -0.2, 0.2}},
  };
  for (const auto& c : cases) {
    Col x(25);
    x.fill(-3.5);
    const Col y = vornaMath::FBFilterM(Col(c.b), Col(c.a), x);
    vornaTest::expectColumn(y, std::vector<double>(25, -3.5), 1e-14, c.name);
  }
}

TEST(ZeroPhaseFilter, ShortestAcceptedSignalHasThreeTimesOrderPlusOneSamples) {
  const Col b{0.2, 0.3, 0.1}, a{1, -0.4, 0.1};
  Col accepted = arma::linspace<Col>(1, 2, 7);
  EXPECT_EQ(vornaMath::FBFilterM(b, a, accepted).n_elem, 7u);
  Col rejected = arma::linspace<Col>(1, 2, 6);
  EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterM(b, a, rejected); }),
            "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
            "samples!");
}

TEST(ZeroPhaseFilter, RejectsInvalidFiltersAndSignals) {
  Col x = arma::linspace<Col>(0, 1, 40);
  const struct {
    const char* name;
    std::vector<double> b, a;
    const char* text;
  } cases[] = {
      // A pole at z = 1 has no steady state: M = (0).
      {"singular steady state", {1, 0}, {1, -1}, "Error in FBFilterM: lapack call dgesv_ failed!"},
      {"singular, second order",
       {1, 0, 0},
       {1, -1.5, 0.5},
       "Error in FBFilterM: lapack call dgesv_ failed!"},
      // Poles 1 and 0.1; the rounded coefficients sum to -8e-17 instead of 0, and an LU solve of
      // the steady-state system would return a state of 1e16 instead of failing.
      {"pole at z = 1 up to rounding",
       {1, 0, 0},
       {1, -1.1, 0.1},
       "Error in FBFilterM: lapack call dgesv_ failed!"},
      {"a(0) = 0", {1, 1}, {0, 1}, "First coefficient of A must be non-zero."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterM(Col(c.b), Col(c.a), x); }), c.text)
        << c.name;

  EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMath::FBFilterM(Col{2}, Col{1}, x); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
  EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMath::FBFilterM(Col(), Col(), x); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
  Col empty;
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FBFilterM(Col{1, 1}, Col{1}, empty); });
}

TEST(ZeroPhaseFilter, OlderFormFiltersFromRestAndReplacesTheSignal) {
  // A 3-tap FIR of unit DC gain settles within the 6-sample extension: the middle is exact.
  Col b{0.25, 0.5, 0.25}, a{1};
  Col x(10);
  x.fill(2.0);
  const Col y = vornaMath::FBFilter(b, a, x);
  vornaTest::expectColumn(y, std::vector<double>(10, 2.0), 1e-15, "constant");
  EXPECT_EQ(x.n_elem, 10u + 2 * 6);
  vornaTest::expectColumn(b, {0.25, 0.5, 0.25}, 0.0, "b unchanged");

  // The edge samples are repeated in the extension, so a ramp bends at its first and last two
  // samples (the two passes act as a 5-tap triangle) and keeps its line in between.
  Col ramp = arma::linspace<Col>(0, 11, 12);
  const Col r = vornaMath::FBFilter(b, a, ramp);
  vornaTest::expectColumn(r.subvec(2, 9), {2, 3, 4, 5, 6, 7, 8, 9}, 1e-14, "ramp interior");
  EXPECT_NEAR(r(0), 0.3125, 1e-15) << "weights (1, 4, 6, 4, 1) / 16 over -1, 0, 0, 1, 2";
}

TEST(ZeroPhaseFilter, OlderFormLengthLimitsAndFailuresLeaveTheSignal) {
  Col b{1, 1, 1}, a{1}; // nfact = 6
  Col exact = arma::linspace<Col>(1, 6, 6);
  EXPECT_NO_THROW(vornaMath::FBFilter(b, a, exact));
  EXPECT_EQ(exact.n_elem, 18u);
  Col tooShort = arma::linspace<Col>(1, 5, 5);
  EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilter(b, a, tooShort); }),
            "Input data too short in FBFilter!");
  EXPECT_EQ(tooShort.n_elem, 5u);

  Col zeroLead{0, 1};
  Col x = arma::linspace<Col>(1, 8, 8);
  EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilter(b, zeroLead, x); }),
            "First coefficient of A must be non-zero.");
  EXPECT_EQ(x.n_elem, 8u) << "a failed call leaves x as it was";

  Col gain{2}, one{1};
  EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMath::FBFilter(gain, one, x); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
}

// A stable denominator of the given order from real poles 0.9, 0.8, ... (a(0) = scale).
Col realPoles(int order, double scale) {
  Col a{scale};
  for (int k = 0; k < order; ++k)
    a = arma::conv(a, Col{1.0, -(0.9 - 0.1 * k)});
  return a;
}

// Samples x columns of noise around different levels, so the edges and steady states differ
// between columns.
// A filter without feedback forgets where its state started after `order` samples, so the
// forward pass over the start extension and the backward pass over the end extension are cut
// short. The result must stay the full passes' bit for bit: forward from rest over the whole
// extended signal, backward from rest over that output, the middle kept (the start states do
// not reach it). Orders around the eight chains of the shortcut, signal lengths from the
// shortest accepted to odd and long ones; zeros (signed) and a NaN in the signal.
TEST(ZeroPhaseFilter, LongFirEdgesShortenedGiveTheFullPassesBitForBit) {
  for (const int order : {1, 7, 8, 63, 64, 65, 300}) {
    std::mt19937_64 gen(static_cast<unsigned>(order));
    std::normal_distribution<double> dist;
    Col b(static_cast<arma::uword>(order) + 1);
    for (double& v : b)
      v = dist(gen) / (order + 1);
    for (const Col& a : {Col{1.0}, Col{1.0, 0.0, 0.0}}) {
      const arma::uword nfact = 3 * (std::max(a.n_elem, b.n_elem) - 1);
      for (const arma::uword len : {nfact + 1, nfact + 2, arma::uword{1001}, arma::uword{4099}}) {
        Col x(len);
        for (double& v : x)
          v = 5.0 + dist(gen);
        for (const int kind : {0, 1, 2}) {
          if (kind == 1)
            x.zeros();
          if (kind == 2)
            x(len / 2) = std::numeric_limits<double>::quiet_NaN();
          Col ext(len + 2 * nfact);
          for (arma::uword j = 0; j < nfact; ++j) {
            ext(j) = 2.0 * x(0) - x(nfact - j);
            ext(nfact + len + j) = 2.0 * x(len - 1) - x(len - 2 - j);
          }
          ext.subvec(nfact, nfact + len - 1) = x;
          const Col forward = vornaMath::FilterM(b, a, ext, -1);
          const Col backward = vornaMath::FilterMR(b, a, forward, -1);
          const Col y = vornaMath::FBFilterM(b, a, x);
          ASSERT_EQ(y.n_elem, len);
          EXPECT_EQ(std::memcmp(y.memptr(), backward.memptr() + nfact, len * sizeof(double)), 0)
              << "order " << order << ", a of " << a.n_elem << ", " << len << " samples, signal "
              << kind;
        }
      }
    }
  }
}

arma::Mat<double> noiseColumns(arma::uword len, arma::uword cols, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> dist;
  arma::Mat<double> x(len, cols);
  for (arma::uword c = 0; c < cols; ++c)
    for (arma::uword k = 0; k < len; ++k)
      x(k, c) = 3.0 * static_cast<double>(c) - 7.0 + dist(gen);
  return x;
}

bool sameBits(const double* p, const double* q, arma::uword n) {
  return std::memcmp(p, q, n * sizeof(double)) == 0;
}

// Each column of the result is FBFilterM of that column, bit for bit (signed zeros and NaN
// included): filters with state in registers and in memory, FIR and recursive, a(0) != 1; the
// shortest accepted length, lengths around the interleaving piece of 2048 samples and of every
// remainder after blocks of four samples; 1 to 9, 12, 16, 17 and 63 to 65 columns (whole and
// partial groups of four and of eight, and a group of four after groups of eight).
TEST(ZeroPhaseFilterColumns, EachColumnEqualsFBFilterMBitForBit) {
  const struct {
    const char* name;
    Col b, a;
  } filters[] = {
      {"first order", {0.3, 0.2}, realPoles(1, 1.0)},
      {"butter2 high-pass 0.1 Hz at 2048 Hz",
       {0.999783085885804, -1.999566171771608, 0.999783085885804},
       {1.0, -1.9995661247198746, 0.9995662188233416}},
      {"butter4 low-pass 30 Hz at 2048 Hz",
       {3.9878988040122835e-06, 1.5951595216049134e-05, 2.39273928240737e-05,
        1.5951595216049134e-05, 3.9878988040122835e-06},
       {1.0, -3.7595319550626707, 5.307087234397925, -3.3336407075345176, 0.7861492345801273}},
      {"order 5, a(0) = 2, short b", {0.5, -0.25, 0.125}, realPoles(5, 2.0)},
      {"order 12 in registers", arma::linspace<Col>(0.1, 1.2, 13), realPoles(12, 1.0)},
      {"order 13 in memory", arma::linspace<Col>(1.3, 0.1, 14), realPoles(13, 1.0)},
      {"FIR, a = 1", {0.25, 0.5, 0.25}, {1.0}},
      {"FIR order 14, a = 1 0 0", arma::linspace<Col>(-1, 1, 15), {1.0, 0.0, 0.0}},
  };
  for (const auto& f : filters) {
    const arma::uword nfact = 3 * (std::max(f.a.n_elem, f.b.n_elem) - 1);
    for (arma::uword len : {nfact + 1, nfact + 2, arma::uword{2047}, arma::uword{2049},
                            arma::uword{4096 + 333}, arma::uword{4096 + 334}}) {
      for (arma::uword cols : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 63, 64, 65}) {
        arma::Mat<double> x = noiseColumns(len, cols, 100 * len + cols);
        if (cols >= 3) {
          x.col(1).zeros(); // zero output: the signs of zeros must match too
          x(len / 2, 2) = std::numeric_limits<double>::quiet_NaN();
        }
        const arma::Mat<double> original = x;
        const arma::Mat<double> y = vornaMath::FBFilterMColumns(f.b, f.a, x);
        ASSERT_EQ(y.n_rows, len);
        ASSERT_EQ(y.n_cols, cols);
        EXPECT_TRUE(sameBits(x.memptr(), original.memptr(), x.n_elem)) << "x changed";
        arma::Mat<double> inPlace = x;
        vornaMath::FBFilterMColumnsInPlace(f.b, f.a, inPlace);
        EXPECT_TRUE(sameBits(inPlace.memptr(), y.memptr(), y.n_elem)) << f.name << " in place";
        for (arma::uword c = 0; c < cols; ++c) {
          Col xc = x.col(c);
          const Col want = vornaMath::FBFilterM(f.b, f.a, xc);
          EXPECT_TRUE(sameBits(y.colptr(c), want.memptr(), len))
              << f.name << ", " << len << " samples, column " << c << " of " << cols;
        }
      }
    }
  }
}

// The same checks and texts as FBFilterM, before anything is computed; a failed in-place call
// leaves the matrix as it was. Zero columns are accepted once the filter itself is valid.
TEST(ZeroPhaseFilterColumns, RejectsWhatFBFilterMRejectsAndLeavesTheData) {
  const Col b{0.2, 0.3, 0.1}, a{1, -0.4, 0.1};
  const arma::Mat<double> shortest = noiseColumns(7, 3, 1);
  EXPECT_EQ(vornaMath::FBFilterMColumns(b, a, shortest).n_rows, 7u);

  const struct {
    const char* name;
    Col b, a;
    arma::uword len;
    const char* text;
  } cases[] = {
      {"too short", b, a, 6,
       "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
       "samples!"},
      {"pole at z = 1", {1, 0}, {1, -1}, 40, "Error in FBFilterM: lapack call dgesv_ failed!"},
      {"unstable",
       {1, 0},
       {1, -1.5},
       40,
       "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!"},
      {"a(0) = 0", {1, 1}, {0, 1}, 40, "First coefficient of A must be non-zero."},
  };
  for (const auto& c : cases) {
    arma::Mat<double> x = noiseColumns(c.len, 5, 2);
    const arma::Mat<double> original = x;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterMColumns(c.b, c.a, x); }), c.text)
        << c.name;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterMColumnsInPlace(c.b, c.a, x); }),
              c.text)
        << c.name;
    EXPECT_TRUE(sameBits(x.memptr(), original.memptr(), x.n_elem)) << c.name;
  }

  arma::Mat<double> none(100, 0);
  EXPECT_EQ(vornaMath::FBFilterMColumns(b, a, none).n_cols, 0u);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMath::FBFilterMColumnsInPlace({1, 1}, {0, 1}, none);
            }),
            "First coefficient of A must be non-zero.");
  EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMath::FBFilterMColumns({2}, {1}, shortest); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
  arma::Mat<double> empty(0, 2);
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FBFilterMColumns(b, a, empty); });
}

// Sensors x samples, as a calculation holds its data: noise around a level and a slope of its
// own per row, so the start and end extensions (reflected through the first and the last
// sample) and the steady states differ between rows.
arma::Mat<double> noiseRows(arma::uword rows, arma::uword len, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> dist;
  arma::Mat<double> x(rows, len);
  for (arma::uword r = 0; r < rows; ++r)
    for (arma::uword k = 0; k < len; ++k)
      x(r, k) =
          2.0 * static_cast<double>(r) - 9.0 + 0.01 * static_cast<double>((r % 5) * k) + dist(gen);
  return x;
}

// Each row of the result is FBFilterM of that row, bit for bit (signed zeros and NaN included),
// on odd sensor counts and counts that take every path: groups of sixteen, of four, and the one
// to three rows left over; the value export's filters, a(0) != 1 with a short b, state in memory,
// FIR; the shortest accepted length (both edge extensions reach across the whole row), lengths
// with every remainder after blocks of four, and one that spans many chunks of a pass.
TEST(ZeroPhaseFilterRows, EachRowEqualsFBFilterMBitForBit) {
  const struct {
    const char* name;
    Col b, a;
  } filters[] = {
      {"butter4 low-pass 40 Hz at 500 Hz",
       {0.0022348916980823243, 0.008939566792329297, 0.013409350188493947, 0.008939566792329297,
        0.0022348916980823243},
       {1.0, -2.6926109870174355, 2.86739910911139, -1.4034846713681417, 0.26445481644350444}},
      {"butter2 high-pass 0.5 Hz at 500 Hz",
       {0.9955669720176472, -1.9911339440352944, 0.9955669720176472},
       {1.0, -1.9911142922016536, 0.9911535958689355}},
      {"order 5, a(0) = 2, short b", {0.5, -0.25, 0.125}, realPoles(5, 2.0)},
      {"order 13 in memory", arma::linspace<Col>(1.3, 0.1, 14), realPoles(13, 1.0)},
      {"FIR, a = 1", {0.25, 0.5, 0.25}, {1.0}},
  };
  for (const auto& f : filters) {
    const arma::uword nfact = 3 * (std::max(f.a.n_elem, f.b.n_elem) - 1);
    for (arma::uword len :
         {nfact + 1, nfact + 2, nfact + 3, nfact + 4, arma::uword{1000}, arma::uword{1003}}) {
      for (arma::uword rows : {1, 2, 3, 4, 7, 9, 13, 16, 17, 29, 128}) {
        arma::Mat<double> x = noiseRows(rows, len, static_cast<unsigned>(100 * len + rows));
        if (rows >= 3) {
          x.row(1).zeros(); // zero output: the signs of zeros must match too
          x(2, len / 2) = std::numeric_limits<double>::quiet_NaN();
        }
        arma::Mat<double> y = x;
        vornaMath::FBFilterMRowsInPlace(f.b, f.a, y);
        ASSERT_EQ(y.n_rows, rows);
        ASSERT_EQ(y.n_cols, len);
        for (arma::uword r = 0; r < rows; ++r) {
          Col xr = x.row(r).t();
          const Col want = vornaMath::FBFilterM(f.b, f.a, xr);
          const Col got = y.row(r).t();
          EXPECT_TRUE(sameBits(got.memptr(), want.memptr(), len))
              << f.name << ", " << len << " samples, row " << r << " of " << rows;
        }
      }
    }
  }
}

// The checks and texts of FBFilterMColumnsInPlace for rows, before any value changes: a row of
// 3 x order samples is too short and the matrix stays as it was. Zero rows pass once the filter
// is valid; rows without samples raise the index error.
TEST(ZeroPhaseFilterRows, RejectsWhatFBFilterMRejectsAndLeavesTheData) {
  const Col b{0.2, 0.3, 0.1}, a{1, -0.4, 0.1};
  const struct {
    const char* name;
    Col b, a;
    arma::uword len;
    const char* text;
  } cases[] = {
      {"too short", b, a, 6,
       "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
       "samples!"},
      {"pole at z = 1", {1, 0}, {1, -1}, 40, "Error in FBFilterM: lapack call dgesv_ failed!"},
      {"unstable",
       {1, 0},
       {1, -1.5},
       40,
       "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!"},
      {"a(0) = 0", {1, 1}, {0, 1}, 40, "First coefficient of A must be non-zero."},
  };
  for (const auto& c : cases) {
    arma::Mat<double> x = noiseRows(21, c.len, 3);
    const arma::Mat<double> original = x;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterMRowsInPlace(c.b, c.a, x); }), c.text)
        << c.name;
    EXPECT_TRUE(sameBits(x.memptr(), original.memptr(), x.n_elem)) << c.name;
  }

  arma::Mat<double> none(0, 100);
  vornaMath::FBFilterMRowsInPlace(b, a, none);
  EXPECT_EQ(none.n_cols, 100u);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMath::FBFilterMRowsInPlace({1, 1}, {0, 1}, none);
            }),
            "First coefficient of A must be non-zero.");
  arma::Mat<double> shortest = noiseRows(3, 7, 1);
  EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMath::FBFilterMRowsInPlace({2}, {1}, shortest); }),
            "Col::subvec(): indices out of bounds or incorrectly used");
  arma::Mat<double> empty(2, 0);
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FBFilterMRowsInPlace(b, a, empty); });
}

} // namespace
