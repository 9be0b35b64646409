// The direct-form, zero-phase and complex filters refuse denominators with a pole outside the
// unit circle and leave every other filter exactly as it was.
#include "dsp/analysis/impulseresponse.h"
#include "dsp/filtering/complexfiltering.h"
#include "dsp/filtering/filtering.h"
#include "dsp/filtering/zerophasefilter.h"
#include "fdm/fdm.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <complex>
#include <functional>
#include <string>

namespace {

using Col = arma::Col<double>;
using CCol = arma::Col<std::complex<double>>;

// scipy.signal.butter(4, [0.1 / 500, 30 / 500], "bandpass"): the rounded coefficients put a
// pole at |z| = 1.0018, and filtering 600 s of noise through it ends near 1e110.
const Col kUnstableB{6.160525156299345e-05, 0.0, -0.0002464210062519738, 0.0,
                     0.0003696315093779607, 0.0, -0.0002464210062519738, 0.0,
                     6.160525156299345e-05};
const Col kUnstableA{1.0,
                     -7.508978639880461,
                     24.68023178797457,
                     -46.37701190109906,
                     54.49684745565088,
                     -41.00765253119198,
                     19.29706648987738,
                     -5.1920459519705755,
                     0.6115432906392472};
// The same design at 0.5-40 Hz: stable (largest pole 0.999).
const Col kStableB{0.00017485663937861115, 0.0, -0.0006994265575144446, 0.0,
                   0.0010491398362716669,  0.0, -0.0006994265575144446, 0.0,
                   0.00017485663937861115};
const Col kStableA{1.0,
                   -7.349330047992712,
                   23.651252156136334,
                   -43.53501306276869,
                   50.13593938083426,
                   -36.9920938969407,
                   17.077924798238243,
                   -4.510462715780443,
                   0.5217833882740053};

std::string unstableText(const std::string& function) {
  return "Error in " + function + ": the filter is unstable (a pole lies outside the unit circle)!";
}

Col signal(arma::uword n) {
  arma::arma_rng::set_seed(27);
  return arma::randn<Col>(n);
}

TEST(UnstableFilters, EveryEntryPointRefusesAPoleOutsideTheUnitCircle) {
  Col x = signal(200);
  const Col xBefore = x;
  const CCol cb = arma::conv_to<CCol>::from(kUnstableB);
  const CCol ca = arma::conv_to<CCol>::from(kUnstableA);
  CCol cx = arma::conv_to<CCol>::from(x);
  Col b = kUnstableB, a = kUnstableA;
  const struct {
    const char* function;
    std::function<void()> call;
  } cases[] = {
      {"FBFilterM", [&] { vornaMath::FBFilterM(kUnstableB, kUnstableA, x); }},
      {"FBFilter", [&] { vornaMath::FBFilter(b, a, x); }},
      {"Filter", [&] { vornaMath::Filter(kUnstableB, kUnstableA, x); }},
      {"FilterM", [&] { vornaMath::FilterM(kUnstableB, kUnstableA, x, -1); }},
      {"FilterMR", [&] { vornaMath::FilterMR(kUnstableB, kUnstableA, x, -1); }},
      {"CFilterM", [&] { vornaMath::CFilterM(cb, ca, cx, -1); }},
      {"CFilterMR", [&] { vornaMath::CFilterMR(cb, ca, cx, -1); }},
      {"CFBFilterM", [&] { vornaMath::CFBFilterM(cb, ca, cx); }},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vornaTest::fatalText(c.call), unstableText(c.function)) << c.function;
  // Refused before the signal is touched (FBFilter replaces x only on success).
  EXPECT_TRUE(arma::approx_equal(x, xBefore, "absdiff", 0.0));
}

TEST(UnstableFilters, PolesOnTheCircleAndAtTheOriginStayAllowed) {
  const Col x = signal(50);
  // The integrator a = [1, -1] is a running sum.
  const Col sum = vornaMath::FilterM(Col{1.0}, Col{1.0, -1.0}, x, Col{0.0}, -1);
  EXPECT_LE(arma::abs(sum - arma::cumsum(x)).max(), 1e-12);
  // A resonator with its pole pair on the circle, a denominator with trailing zeros, and a
  // scaled denominator whose pole is just inside.
  const double c = 2.0 * std::cos(0.3);
  EXPECT_NO_THROW(vornaMath::FilterM(Col{1.0}, Col{1.0, -c, 1.0}, x, Col{0.0, 0.0}, -1));
  EXPECT_NO_THROW(
      vornaMath::FilterM(Col{1.0}, Col{2.0, -1.0, 0.0, 0.0}, x, Col(3, arma::fill::zeros), -1));
  EXPECT_NO_THROW(vornaMath::FilterM(Col{1.0}, Col{-4.0, 3.999}, x, Col{0.0}, -1));
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMath::FilterM(Col{1.0}, Col{-4.0, 4.001}, x, Col{0.0}, -1);
            }),
            unstableText("FilterM"));
  // Complex pole e^(0.3i) on the circle, and one of modulus 1.01 outside.
  const std::complex<double> onCircle = std::polar(1.0, 0.3);
  const CCol cx = arma::conv_to<CCol>::from(x);
  EXPECT_NO_THROW(vornaMath::CFilterM(CCol{1.0}, CCol{1.0, -onCircle}, cx, -1));
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMath::CFilterM(CCol{1.0}, CCol{1.0, -1.01 * onCircle}, cx, -1);
            }),
            unstableText("CFilterM"));
}

TEST(UnstableFilters, ThePoleTestIsTheFiltersOwnAndTakesAStrictRadius) {
  // With the filters' allowance (1e-9) the answer is whether FilterM runs; with 0 a pole on the
  // circle counts as unstable, as a design meant to be stable needs.
  const double c = 2.0 * std::cos(0.3);
  const struct {
    Col a;
    bool withAllowance;
    bool strict;
  } cases[] = {
      {kUnstableA, false, false},
      {kStableA, true, true},
      {Col{1.0, -1.0}, true, false},          // integrator
      {Col{1.0, -c, 1.0}, true, false},       // resonator on the circle
      {Col{-4.0, 3.999}, true, true},         // scaled, pole 0.99975
      {Col{-4.0, 4.001}, false, false},       // pole 1.00025
      {Col{2.0, -1.0, 0.0, 0.0}, true, true}, // trailing zeros: poles at the origin
  };
  const Col x = signal(50);
  for (const auto& t : cases) {
    EXPECT_EQ(vornaMath::PolesWithinUnitCircle(t.a, 1e-9), t.withAllowance) << t.a.t();
    EXPECT_EQ(vornaMath::PolesWithinUnitCircle(t.a, 0.0), t.strict) << t.a.t();
    const std::string thrown = vornaTest::fatalText(
        [&] { vornaMath::FilterM(Col{1.0}, t.a, x, Col(t.a.n_elem - 1, arma::fill::zeros), -1); });
    EXPECT_EQ(thrown, t.withAllowance ? "(nothing thrown)" : unstableText("FilterM")) << t.a.t();
  }
}

TEST(UnstableFilters, StableFiltersGiveTheKernelsOwnOutputBitForBit) {
  const Col x = signal(5000);
  Col z(8, arma::fill::zeros);
  Col expected(x.n_elem);
  fdm_filterx(x.memptr(), static_cast<int>(x.n_elem), 1, kStableA.memptr(), kStableB.memptr(), 8,
              z.memptr(), expected.memptr());
  const Col y = vornaMath::FilterM(kStableB, kStableA, x, Col(8, arma::fill::zeros), -1);
  EXPECT_TRUE(arma::approx_equal(y, expected, "absdiff", 0.0));
}

TEST(UnstableFilters, ImpulseResponsesOfUnstableDesignsAreStillComputed) {
  // The impulse response of the unstable design is shown, not refused. The growing mode starts
  // near 1e-17 (the zeros at z = 1 almost cancel it) and passes 1e4 within 100 s at 1 kHz.
  Col t;
  const Col h = vornaMath::FilterImpulseResponse(&t, kUnstableB, kUnstableA, 100000, 1000.0);
  ASSERT_EQ(h.n_elem, 100000u);
  EXPECT_GT(std::fabs(h(h.n_elem - 1)), 1e3);
}

} // namespace
