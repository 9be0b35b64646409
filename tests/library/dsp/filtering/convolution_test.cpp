// Convolution, deconvolution, moving averages, decimation and interpolation.
#include "dsp/filtering/convolution.h"

#include "dsp/filtering/filtering.h"

#include "filtering_fixtures.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Col = arma::Col<double>;
using filteringFixtures::kConvolveCases;
using filteringFixtures::kDeconvolveCases;

using vornaTest::kNaN;

std::vector<double> toStd(const Col& v) { return arma::conv_to<std::vector<double>>::from(v); }

TEST(Convolute, SmallProductsInEitherArgumentOrder) {
  const struct {
    std::vector<double> u, v, w;
  } cases[] = {
      {{1, 2}, {1, 1, 1}, {1, 3, 3, 2}},
      {{2}, {1, 2, 3}, {2, 4, 6}},
      {{1, -1}, {1, 1}, {1, 0, -1}},
      {{3}, {4}, {12}},
  };
  for (const auto& c : cases) {
    vornaTest::expectColumn(vornaMath::Convolute(Col(c.u), Col(c.v)), c.w, 0.0, "u * v");
    vornaTest::expectColumn(vornaMath::Convolute(Col(c.v), Col(c.u)), c.w, 0.0, "v * u");
  }
}

TEST(Convolute, MatchesNumpyConvolve) {
  for (const auto& c : kConvolveCases)
    vornaTest::expectColumn(vornaMath::Convolute(Col(c.u), Col(c.v)), c.w, 1e-13, c.name);
}

TEST(Convolute, LongInputsAgreeWithTheDirectSumToOnePartIn1e12) {
  // 30000 x 400 and 5000 x 5000 take the FFT route; the reference is the direct FIR sum.
  arma::arma_rng::set_seed(11);
  const struct { arma::uword nu, nv; } sizes[] = {{30000, 400}, {5000, 5000}, {401, 20011}};
  for (const auto& s : sizes) {
    const Col u = arma::randn<Col>(s.nu) + 0.5;
    const Col v = arma::randn<Col>(s.nv);
    const Col& h = s.nu <= s.nv ? u : v;
    const Col& g = s.nu <= s.nv ? v : u;
    Col a(h.n_elem, arma::fill::zeros);
    a(0) = 1;
    Col zf;
    const Col direct = arma::join_cols(vornaMath::FilterM(&zf, h, a, g, -1), zf);
    const Col w = vornaMath::Convolute(u, v);
    ASSERT_EQ(w.n_elem, s.nu + s.nv - 1);
    EXPECT_LE(arma::abs(w - direct).max(), 1e-12 * arma::abs(direct).max())
        << s.nu << " x " << s.nv;
  }
}

TEST(Convolute, NaNInALongInputStaysWhereTheDirectSumPutsIt) {
  Col u = arma::linspace<Col>(0, 1, 20000);
  const Col v(500, arma::fill::ones);
  u(100) = kNaN;
  const Col w = vornaMath::Convolute(u, v);
  ASSERT_EQ(w.n_elem, 20499u);
  for (arma::uword i : {arma::uword(99), arma::uword(600), arma::uword(20000)})
    EXPECT_FALSE(std::isnan(w(i))) << i;
  for (arma::uword i : {arma::uword(100), arma::uword(350), arma::uword(599)})
    EXPECT_TRUE(std::isnan(w(i))) << i;
}

TEST(Convolute, EmptyColumnRaisesTheIndexError) {
  vornaTest::expectIndexOutOfBounds([] { vornaMath::Convolute(Col(), Col{1, 2}); });
  vornaTest::expectIndexOutOfBounds([] { vornaMath::Convolute(Col{1, 2}, Col()); });
}

TEST(Deconvolute, DividesPolynomialsWithRemainder) {
  const struct {
    const char* name;
    std::vector<double> y, a, q, r;
  } cases[] = {
      {"exact", {1, 3, 3, 2}, {1, 2}, {1, 1, 1}, {0, 0, 0, 0}},
      {"with remainder", {1, 3, 4}, {1, 2}, {1, 1}, {0, 0, 2}},
      {"one-element divisor", {2, 4, 6}, {2}, {1, 2, 3}, {0, 0, 0}},
      {"dividend shorter than divisor", {5}, {1, 2}, {0, 0}, {5}},
      {"a(0) not 1", {2, 5, 3}, {2, 1}, {1, 2}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    Col r;
    const Col q = vornaMath::Deconvolute(&r, Col(c.y), Col(c.a));
    vornaTest::expectColumn(q, c.q, 1e-15, c.name);
    vornaTest::expectColumn(r, c.r, 1e-15, std::string(c.name) + " remainder");
  }
}

TEST(Deconvolute, MatchesScipyAndRebuildsTheDividend) {
  // Relative 1e-12 against scipy; y = conv(a, q) + r to 1e-12 of max|y|.
  for (const auto& c : kDeconvolveCases) {
    Col r;
    const Col y(c.y), a(c.a);
    const Col q = vornaMath::Deconvolute(&r, y, a);
    vornaTest::expectColumn(q, c.q, 1e-12, c.name);
    ASSERT_EQ(r.n_elem, c.r.size()) << c.name;
    EXPECT_LE(arma::abs(r - Col(c.r)).max(), 1e-12 * arma::abs(y).max()) << c.name;
    EXPECT_LE(arma::abs(vornaMath::Convolute(a, q) + r - y).max(), 1e-12 * arma::abs(y).max())
        << c.name;
  }
}

TEST(Deconvolute, RejectsAZeroOrMissingLeadingCoefficient) {
  Col r;
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMath::Deconvolute(&r, Col{1, 2, 3}, Col{0, 1});
            }),
            "First coefficient of A must be non-zero.");
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::Deconvolute(&r, Col{1, 2}, Col()); });
}

TEST(Interpolate, LinearStepsAndANaNTail) {
  const struct {
    const char* name;
    std::vector<double> x;
    int k;
    std::vector<double> y;
  } cases[] = {
      {"factor 2", {0, 2, 4}, 2, {0, 1, 2, 3, 4, kNaN}},
      {"factor 3, falling", {3, 0}, 3, {3, 2, 1, 0, kNaN, kNaN}},
      {"factor 1 is the identity", {5, -1, 2}, 1, {5, -1, 2}},
      {"single sample", {7}, 4, {7, kNaN, kNaN, kNaN}},
      {"factor 0 of one sample", {7}, 0, {}},
      {"empty, factor 1", {}, 1, {}},
  };
  for (const auto& c : cases)
    vornaTest::expectColumn(vornaMath::Interpolate(Col(c.x), c.k), c.y, 1e-15, c.name);
}

TEST(Interpolate, InvalidFactorsRaiseArmadillosErrors) {
  vornaTest::expectIndexOutOfBounds([] { vornaMath::Interpolate(Col(), 2); });
  vornaTest::expectIndexOutOfBounds([] { vornaMath::Interpolate(Col{1, 2}, 0); });
  EXPECT_THROW(vornaMath::Interpolate(Col{1, 2}, -2), std::logic_error);
}

TEST(Decimate, StepAndMeanMethods) {
  const Col x{1, 2, 3, 4, 5};
  const struct {
    const char* method;
    int k;
    std::vector<double> y;
  } cases[] = {
      {"step", 2, {1, 3, 5}},
      {"mean", 2, {1.5, 3.5}},
      {"step", 1, {1, 2, 3, 4, 5}},
      {"mean", 1, {1, 2, 3, 4, 5}},
      {"step", 5, {1}},
      {"step", 7, {1}},
      {"mean", 7, {}},
      {"mean", 3, {2}},
      {"Step", 2, {}},
      {"", 2, {}},
  };
  for (const auto& c : cases)
    vornaTest::expectColumn(vornaMath::Decimate(x, c.k, vornaIo::vornaString(c.method)), c.y, 1e-15,
                            std::string(c.method) + " by " + std::to_string(c.k));
}

TEST(Decimate, FactorBelowOneIsAnError) {
  for (int k : {0, -3})
    EXPECT_EQ(vornaTest::fatalText([&] {
                vornaMath::Decimate(Col{1, 2, 3}, k, vornaIo::vornaString("mean"));
              }),
              "Decimate: the factor must be at least 1.")
        << k;
}

TEST(MovingAverage, ConstantStaysAndLinearInteriorIsKept) {
  Col c(12);
  c.fill(4.25);
  for (int n : {2, 3, 5})
    vornaTest::expectColumn(vornaMath::MovingAverage(c, n), std::vector<double>(12, 4.25), 1e-14,
                            "constant, n = " + std::to_string(n));
  // Symmetric weights keep a line wherever the window does not reach the repeated edge values.
  const Col ramp = arma::linspace<Col>(0, 19, 20);
  const Col y = vornaMath::MovingAverage(ramp, 3);
  vornaTest::expectColumn(y.subvec(2, 17), toStd(ramp.subvec(2, 17)), 1e-13, "ramp interior");
  // n = 2: weights (1, 2, 1) / 4 over the repeated first sample.
  EXPECT_NEAR(vornaMath::MovingAverage(ramp, 2)(0), 0.25, 1e-15);
}

TEST(MovingAverage, ShortestSignalAndInvalidWindows) {
  EXPECT_EQ(vornaMath::MovingAverage(Col{1, 2, 3}, 5).n_elem, 3u) << "L = n - 2 is accepted";
  EXPECT_EQ(vornaTest::thrownMessage([] {
              vornaMath::MovingAverage(Col{1, 2, 3}, 1);
            }),
            "Col::subvec(): indices out of bounds or incorrectly used");
  vornaTest::expectIndexOutOfBounds([] { vornaMath::MovingAverage(Col(), 3); });
  EXPECT_THROW(vornaMath::MovingAverage(Col{1, 2}, -1), std::logic_error);
}

} // namespace
