// Butterworth design: prototype, order estimate, zeros, numerator and full designs.
#include "dsp/iir/butterworth.h"

#include "iir_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace iirTest;
#include "iir_reference.inc"

using vornaMath::ButterAnProtoType;
using vornaMath::ButterNumerator;
using vornaMath::ButterOrder;
using vornaMath::Butterworth;
using vornaMath::ButterZeros;

using vornaTest::kPi;

// |H| in dB at the normalised frequency w (1 = Nyquist).
double gainDb(const arma::Col<double>& b, const arma::Col<double>& a, double w) {
  return 20.0 * std::log10(std::abs(evalTf(b, a, std::polar(1.0, kPi * w))));
}

// Condition number of evaluating a at the design's unit-gain frequency: the numerator's scale
// comes from that value, so rounding in a's coefficients reaches b amplified by it (narrow
// bands and high orders put the poles next to that frequency).
double gainConditioning(const ButterDesign& c) {
  double w = 0.0;
  if (c.type == 3) {
    w = kPi;
  } else if (c.type == 2) {
    const double u0 = 4.0 * std::tan(kPi * c.wn[0] / 2.0);
    const double u1 = 4.0 * std::tan(kPi * c.wn[1] / 2.0);
    w = 2.0 * std::atan2(std::sqrt(u0 * u1), 4.0);
  }
  cplx value = 0.0;
  double magnitude = 0.0;
  for (std::size_t k = 0; k < c.a.size(); ++k) {
    value += std::polar(1.0, -w * static_cast<double>(k)) * c.a[k];
    magnitude += std::abs(c.a[k]);
  }
  return magnitude / std::abs(value);
}

// scipy.signal.butter for orders 1-12 of all four types and a few narrow or extreme bands.
// Relative to the column's largest coefficient: a to 1e-13, b to 1e-10 plus 1e-14 times the
// conditioning above (it reaches 3e14 for the order-8 band-pass over 0.1-0.15, where both
// numerators carry that rounding).
TEST(Butterworth, MatchesTheReferenceDesigns) {
  for (const auto& c : kButterDesigns) {
    SCOPED_TRACE("order " + std::to_string(c.n) + " type " + std::to_string(c.type) + " wn " +
                 std::to_string(c.wn[0]));
    arma::Col<double> a;
    const arma::Col<double> b = Butterworth(&a, c.n, col(c.wn), c.type);
    EXPECT_TRUE(sameVector(col(c.a), a, 1e-13 * arma::max(arma::abs(col(c.a)))));
    const double tol = 1e-10 + 1e-14 * gainConditioning(c);
    EXPECT_TRUE(sameVector(col(c.b), b, tol * arma::max(arma::abs(col(c.b)))));
  }
}

TEST(Butterworth, GivesTheDocumentedLowOrderDesigns) {
  struct Case {
    int n;
    std::vector<double> wn;
    int type;
    std::vector<double> b, a;
  } const cases[] = {
      {1, {0.5}, 1, {0.5, 0.5}, {1.0, 0.0}},
      {1, {0.5}, 3, {0.5, -0.5}, {1.0, 0.0}},
      {2, {0.5}, 1, {0.292893, 0.585786, 0.292893}, {1.0, 0.0, 0.171573}},
      {2, {0.5}, 3, {0.292893, -0.585786, 0.292893}, {1.0, 0.0, 0.171573}},
      {2, {0.2}, 1, {0.067455, 0.134911, 0.067455}, {1.0, -1.142981, 0.412802}},
      {1, {0.25, 0.75}, 2, {0.5, 0.0, -0.5}, {1.0, 0.0, 0.0}},
      {1, {0.25, 0.75}, 4, {0.5, 0.0, 0.5}, {1.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("order " + std::to_string(c.n) + " type " + std::to_string(c.type));
    arma::Col<double> a;
    const arma::Col<double> b = Butterworth(&a, c.n, col(c.wn), c.type);
    EXPECT_TRUE(sameVector(col(c.b), b, 1e-6));
    EXPECT_TRUE(sameVector(col(c.a), a, 1e-6));
  }
}

TEST(Butterworth, RejectsInvalidArguments) {
  arma::Col<double> a{42.0};
  EXPECT_EQ(vornaTest::fatalText([&] { Butterworth(&a, 2, {0.3}, 7); }),
            "Butterworth: the filter type must be 1 (low-pass), 2 (band-pass), 3 (high-pass) or "
            "4 (band-stop)!");
  EXPECT_THROW(Butterworth(&a, 0, {0.3}, 1), std::out_of_range);
  EXPECT_THROW(Butterworth(&a, -3, {0.3}, 1), std::out_of_range);
  EXPECT_THROW(Butterworth(&a, 2, {0.3}, 2), std::logic_error);
  EXPECT_THROW(Butterworth(&a, 2, {}, 1), std::logic_error);
  ASSERT_EQ(a.n_elem, 1u);
  EXPECT_EQ(a(0), 42.0);
}

TEST(ButterAnProtoType, PlacesThePolesOnTheLeftUnitHalfCircle) {
  const double s = std::sqrt(0.5);
  struct Case {
    int n;
    std::vector<cplx> poles;
  } const cases[] = {
      {1, {-1.0}},
      {2, {cplx(-s, s), cplx(-s, -s)}},
      {3, {cplx(-0.5, 0.8660254037844386), cplx(-0.5, -0.8660254037844386), -1.0}},
      {4,
       {cplx(-0.3826834323650898, 0.9238795325112867),
        cplx(-0.3826834323650898, -0.9238795325112867),
        cplx(-0.9238795325112867, 0.3826834323650898),
        cplx(-0.9238795325112867, -0.3826834323650898)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    arma::Col<cplx> p;
    double k = 0.0;
    EXPECT_TRUE(ButterAnProtoType(&p, &k, c.n).is_empty());
    ASSERT_EQ(p.n_elem, c.poles.size());
    for (arma::uword i = 0; i < p.n_elem; ++i)
      EXPECT_LT(std::abs(p(i) - c.poles[i]), 1e-15) << i;
    EXPECT_NEAR(k, 1.0, 1e-14);
  }
  for (int n = 5; n <= 12; ++n) {
    arma::Col<cplx> p;
    double k = 0.0;
    ButterAnProtoType(&p, &k, n);
    EXPECT_NEAR(k, 1.0, 1e-13) << n;
    EXPECT_TRUE(arma::all(arma::real(p) < 0.0)) << n;
    EXPECT_TRUE(arma::approx_equal(arma::abs(p), arma::ones(n), "absdiff", 1e-15)) << n;
  }
  arma::Col<cplx> p;
  double k = 0.0;
  EXPECT_THROW(ButterAnProtoType(&p, &k, 0), std::out_of_range);
}

TEST(ButterZeros, FollowTheTypeTable) {
  const double wn = 4.0 * std::tan(kPi * 0.3 / 2.0); // prewarped 0.3, so w0 = 0.3 pi
  const cplx e = std::polar(1.0, 0.3 * kPi);
  struct Case {
    int type;
    std::vector<cplx> zeros;
  } const cases[] = {
      {1, {-1.0, -1.0}}, {2, {1.0, 1.0, -1.0, -1.0}},
      {3, {1.0, 1.0}},   {4, {e, std::conj(e), e, std::conj(e)}},
      {7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const arma::Col<cplx> z = ButterZeros(c.type, 2, wn);
    ASSERT_EQ(z.n_elem, c.zeros.size());
    for (arma::uword i = 0; i < z.n_elem; ++i)
      EXPECT_LT(std::abs(z(i) - c.zeros[i]), 1e-15) << i;
  }
}

// Unit gain at the reference frequency (DC or Nyquist) against any denominator; to 1e-13. The
// band-pass centre needs a real response there, which only a designed denominator gives (see
// the next test).
TEST(ButterNumerator, ScalesToUnitGainAtTheReferenceFrequency) {
  const arma::Col<double> den{1.0, -0.9, 0.5, -0.1, 0.02};
  const double wn = 4.0 * std::tan(kPi * 0.35 / 2.0);
  struct Case {
    int type;
    int n;
    double reference; // normalised
  } const cases[] = {{1, 4, 0.0}, {3, 4, 1.0}, {4, 2, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const arma::Col<cplx> b = ButterNumerator(c.type, c.n, wn, den);
    ASSERT_EQ(b.n_elem, den.n_elem);
    EXPECT_TRUE(arma::all(arma::imag(b) == 0.0));
    const cplx h = evalTf(arma::real(b), den, std::polar(1.0, kPi * c.reference));
    EXPECT_NEAR(std::abs(h), 1.0, 1e-13);
  }
  EXPECT_THROW(ButterNumerator(1, 4, wn, {1.0, 0.5}), std::logic_error);
}

// The designs' gain at the reference frequency is 1: DC, band centre, Nyquist; to 1e-10 (the
// band-pass of order 7 is a 14th-order polynomial evaluated near its poles).
TEST(Butterworth, HasUnitGainAtTheReferenceFrequency) {
  struct Case {
    int type;
    std::vector<double> wn;
    double reference; // normalised
  } const cases[] = {
      {1, {0.3}, 0.0},
      {2,
       {0.2, 0.45},
       2.0 / kPi * std::atan(std::sqrt(std::tan(0.1 * kPi) * std::tan(0.225 * kPi)))},
      {3, {0.3}, 1.0},
      {4, {0.2, 0.45}, 0.0},
      {4, {0.2, 0.45}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    for (const int n : {1, 4, 7}) {
      arma::Col<double> a;
      const arma::Col<double> b = Butterworth(&a, n, col(c.wn), c.type);
      EXPECT_NEAR(std::abs(evalTf(b, a, std::polar(1.0, kPi * c.reference))), 1.0, 1e-10) << n;
    }
  }
}

// Orders against scipy.signal.buttord (low-pass, high-pass, band-pass); natural frequencies
// and the band-stop order from the closed-form estimate; 1e-12.
TEST(ButterOrder, MatchesTheReferenceEstimates) {
  for (const auto& c : kButterOrders) {
    SCOPED_TRACE("wp " + std::to_string(c.wp[0]) + " ws " + std::to_string(c.ws[0]));
    arma::Col<double> wn;
    EXPECT_EQ(ButterOrder(&wn, col(c.wp), col(c.ws), c.rp, c.rs), c.order);
    EXPECT_TRUE(sameVector(col(c.wn), wn, 1e-12));
    arma::Col<double> wnSigned;
    EXPECT_EQ(ButterOrder(&wnSigned, col(c.wp), col(c.ws), -c.rp, -c.rs), c.order);
    EXPECT_TRUE(sameVector(wn, wnSigned, 0.0));
  }
}

// One table pins the mapping from the estimate's band classes to the design type codes:
// designing with the mapped code and the returned order and frequencies meets the
// requirements (pass edges within rp, stop edges at least rs down, 1e-6 dB slack for the
// rounding of orders up to 20 in coefficient form).
TEST(ButterOrder, DesignWithTheMappedTypeCodeMeetsTheRequirements) {
  struct Case {
    const char* band;
    int estimateClass; // 1 low, 2 high, 3 band-stop, 4 band-pass
    int designType;
    std::vector<double> wp, ws;
  } const cases[] = {
      {"low-pass", 1, 1, {0.2}, {0.3}},
      {"high-pass", 2, 3, {0.3}, {0.2}},
      {"band-stop", 3, 4, {0.1, 0.5}, {0.2, 0.4}},
      {"band-pass", 4, 2, {0.2, 0.4}, {0.1, 0.5}},
  };
  const double rp = 1.0, rs = 40.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    // The estimate never returns its class; the reference estimate of the same edges names it.
    const auto ref =
        std::find_if(std::begin(kButterOrders), std::end(kButterOrders),
                     [&](const ButterOrderCase& r) { return r.wp == c.wp && r.ws == c.ws; });
    ASSERT_NE(ref, std::end(kButterOrders));
    EXPECT_EQ(ref->cls, c.estimateClass);

    arma::Col<double> wn;
    const int n = ButterOrder(&wn, col(c.wp), col(c.ws), rp, rs);
    EXPECT_EQ(wn.n_elem, c.wp.size());
    arma::Col<double> a;
    const arma::Col<double> b = Butterworth(&a, n, wn, c.designType);
    for (const double w : c.wp)
      EXPECT_GE(gainDb(b, a, w), -rp - 1e-6) << "pass edge " << w;
    for (const double w : c.ws)
      EXPECT_LE(gainDb(b, a, w), -rs + 1e-6) << "stop edge " << w;
    // The natural frequencies are the -3 dB points.
    for (const double w : wn)
      EXPECT_NEAR(gainDb(b, a, w), -10.0 * std::log10(2.0), 1e-5) << "natural frequency " << w;
  }
}

// An equal pass and stop edge needs an infinite order: a clear error, nothing written.
TEST(ButterOrder, RejectsRequirementsWithoutAFiniteOrder) {
  struct Case {
    const char* what;
    std::vector<double> wp, ws;
    double rp, rs;
  } const cases[] = {
      {"low-pass edge on the stop edge", {0.3}, {0.3}, 3.0, 40.0},
      {"band-pass edge on a stop edge", {0.2, 0.4}, {0.2, 0.5}, 3.0, 40.0},
      {"zero ripple", {0.2}, {0.3}, 0.0, 40.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    arma::Col<double> wn{7.0};
    EXPECT_EQ(vornaTest::fatalText([&] { ButterOrder(&wn, col(c.wp), col(c.ws), c.rp, c.rs); }),
              "ButterOrder: no finite order meets the requirements (a pass-band edge equals a "
              "stop-band edge, or the ripple is zero)!");
    ASSERT_EQ(wn.n_elem, 1u);
    EXPECT_EQ(wn(0), 7.0);
  }
}

TEST(ButterOrder, RejectsMissingOrSurplusEdges) {
  arma::Col<double> wn{7.0};
  EXPECT_THROW(ButterOrder(&wn, {}, {0.3}, 3, 40), std::logic_error);
  EXPECT_THROW(ButterOrder(&wn, {0.2}, {}, 3, 40), std::logic_error);
  EXPECT_THROW(ButterOrder(&wn, {0.2, 0.4}, {0.1}, 3, 40), std::logic_error);
  EXPECT_EQ(wn.n_elem, 1u);
  EXPECT_THROW(ButterOrder(&wn, {0.1, 0.2, 0.3}, {0.05, 0.25, 0.4}, 3, 40), std::logic_error);
  EXPECT_TRUE(wn.is_empty());
}

} // namespace
