// Elliptic filter design: prototypes, order estimates and full designs.
#include "dsp/elliptic/elliptic.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vornaMath;
using cd = std::complex<double>;

namespace {

struct ParameterCase {
  double m, K;
};
struct PrototypeCase {
  int n;
  double rp, rs;
  std::vector<cd> zeros, poles;
  double gain;
};
struct DesignCase {
  int n, type;
  double rp, rs;
  std::vector<double> wn;
  std::vector<cd> zeros, poles; // of the digital reference design
  double gain, tol;
};
struct OrderCase {
  std::vector<double> wp, ws;
  double rp, rs;
  const char* opt;
  int order;
};

#include "elliptic_fixtures.inc"

using vornaTest::kInf;
using vornaTest::kPi;

cd response(const Vector_d& b, const Vector_d& a, double w) {
  // Polynomials in z^-1 at z = exp(i w), w in rad/sample.
  const cd zinv = std::exp(cd(0.0, -w));
  cd num = 0.0, den = 0.0, p = 1.0;
  for (arma::uword i = 0; i < std::max(b.n_elem, a.n_elem); ++i, p *= zinv) {
    if (i < b.n_elem)
      num += b(i) * p;
    if (i < a.n_elem)
      den += a(i) * p;
  }
  return num / den;
}

// The design's response within c.tol * max(1, |H|) of the reference's product form
// k prod(z - zeros) / prod(z - poles) at 257 frequencies from 0 to Nyquist; b and a have one
// coefficient per pole plus one, and a(0) = 1.
void expectReferenceResponse(const Vector_d& b, const Vector_d& a, const DesignCase& c,
                             const std::string& what) {
  ASSERT_EQ(a.n_elem, c.poles.size() + 1) << what;
  ASSERT_EQ(b.n_elem, a.n_elem) << what;
  EXPECT_NEAR(a(0), 1.0, 1e-15) << what;
  double worst = 0.0;
  for (int i = 0; i <= 256; ++i) {
    const double w = kPi * i / 256.0;
    const cd e = std::exp(cd(0.0, w));
    cd ref = c.gain;
    for (const cd& z : c.zeros)
      ref *= e - z;
    for (const cd& p : c.poles)
      ref /= e - p;
    worst = std::max(worst, std::abs(response(b, a, w) - ref) / std::max(1.0, std::abs(ref)));
  }
  EXPECT_LE(worst, c.tol) << what;
}

std::string caseName(const DesignCase& c) {
  return "order " + std::to_string(c.n) + ", type " + std::to_string(c.type) + ", Rp " +
         std::to_string(c.rp) + ", Rs " + std::to_string(c.rs);
}

} // namespace

TEST(EllipticIntegral, MatchesReferenceParameters) {
  // Relative 1e-14; parameter m = k^2.
  for (const ParameterCase& c : kParameterCases) {
    const Vector_d K = EllipticIntegral(Vector_d{c.m});
    ASSERT_EQ(K.n_elem, 1u);
    EXPECT_TRUE(vornaTest::nearRel(K(0), c.K, 1e-14)) << c.m << ": " << K(0) << " vs " << c.K;
  }
}

TEST(EllipticIntegral, UnitParameterIsInfiniteAndEmptyStaysEmpty) {
  const Vector_d K = EllipticIntegral(Vector_d{0.0, 0.5, 1.0});
  ASSERT_EQ(K.n_elem, 3u);
  EXPECT_DOUBLE_EQ(K(0), kPi / 2.0);
  EXPECT_NEAR(K(1), 1.85407467730137, 1e-14);
  EXPECT_EQ(K(2), kInf);
  EXPECT_TRUE(EllipticIntegral(Vector_d()).is_empty());
}

TEST(EllipticIntegral, ParametersOutsideTheUnitIntervalAreRefused) {
  for (const Vector_d& m : {Vector_d{-1e-12}, Vector_d{0.5, 1.0 + 1e-12}, Vector_d{2.0, -1.0}})
    EXPECT_EQ(vornaTest::fatalText([&] { EllipticIntegral(m); }),
              "M must be in the range 0 <= M <= 1.")
        << m.t();
}

TEST(EllipAnProtoType, MatchesReferencePrototypes) {
  // Orders 1 to 6. Zeros and poles within tol * max(1, |value|), the gain (a product over all
  // of them) relative n * tol, with
  // tol = 1e-10 + 0.1 eps / k1^2 for the discrimination k1: the selectivity's sn product runs
  // at sqrt(1 - k1^2) and loses digits as eps / k1^2 (Rs - Rp = 89 dB costs eight digits).
  for (const PrototypeCase& c : kPrototypeCases) {
    const std::string what = "order " + std::to_string(c.n);
    const double k1 =
        std::sqrt(std::pow(10.0, c.rp / 10.0) - 1.0) / std::sqrt(std::pow(10.0, c.rs / 10.0) - 1.0);
    const double tol = 1e-10 + 0.1 * 2.220446049250313e-16 / (k1 * k1);
    Vector_c p;
    double k = 0.0;
    const Vector_c z = EllipAnProtoType(&p, &k, c.n, c.rp, c.rs);
    EXPECT_TRUE(vornaTest::sameRoots(Vector_c(c.zeros), z, tol)) << what << " zeros";
    EXPECT_TRUE(vornaTest::sameRoots(Vector_c(c.poles), p, tol)) << what << " poles";
    EXPECT_TRUE(vornaTest::nearRel(k, c.gain, c.n * tol)) << what << ": " << k << " vs " << c.gain;
  }
}

TEST(EllipAnProtoType, PairsComeFirstAndAnOddOrderEndsWithItsRealPole) {
  // H0 = 10^(-Rp/20) for an even order (DC at the bottom of the ripple), 1 for an odd order.
  for (int n : {2, 3, 4, 5}) {
    Vector_c p;
    double H0 = 0.0;
    const Vector_c z = EllipAnProtoType2(&p, &H0, n, 1.0, 50.0);
    ASSERT_EQ(z.n_elem, static_cast<arma::uword>(n - n % 2)) << n;
    ASSERT_EQ(p.n_elem, static_cast<arma::uword>(n)) << n;
    for (arma::uword i = 0; i + 1 < static_cast<arma::uword>(n - n % 2); i += 2) {
      EXPECT_EQ(z(i + 1), std::conj(z(i))) << n;
      EXPECT_EQ(p(i + 1), std::conj(p(i))) << n;
    }
    if (n % 2 == 1) {
      EXPECT_LT(p(n - 1).real(), 0.0) << n;
      EXPECT_NEAR(p(n - 1).imag(), 0.0, 1e-15) << n;
    }
    EXPECT_DOUBLE_EQ(H0, n % 2 ? 1.0 : std::pow(10.0, -1.0 / 20.0)) << n;
  }
}

TEST(EllipAnProtoType, RefusesZeroRippleAndTooLittleAttenuation) {
  Vector_c p;
  double k = 0.0;
  EXPECT_EQ(vornaTest::fatalText([&] { EllipAnProtoType(&p, &k, 4, 0.0, 40.0); }),
            "Passband ripple cannot be zero. Use CHEBY2 or BUTTER if no passband ripple is "
            "desired.");
  for (double rs : {1.0, 0.5})
    EXPECT_EQ(vornaTest::fatalText([&] { EllipAnProtoType(&p, &k, 4, 1.0, rs); }),
              "Stopband attenuation must be greater than passband ripple.")
        << rs;
}

TEST(Elliptic, MatchesReferenceDesignsOfOrdersOneToTen) {
  // Every type at orders 1 to 10. Tolerance per case: 1e-8, or ten times what the reference's
  // own transfer-function coefficients lose against its product form (high-order band filters).
  for (const DesignCase& c : kDesignCases) {
    Vector_d a;
    const Vector_d b = Elliptic(&a, c.n, c.rp, c.rs, Vector_d(c.wn), c.type);
    expectReferenceResponse(b, a, c, caseName(c));
  }
}

TEST(Elliptic, UnknownTypeDigitisesThePrototype) {
  // Type 0 with no edges: the prototype (pass-band edge 1 rad/s) through the bilinear map at
  // fs = 2.
  const DesignCase& c = kPrototypeDesign;
  Vector_d a;
  const Vector_d b = Elliptic(&a, c.n, c.rp, c.rs, Vector_d(), c.type);
  expectReferenceResponse(b, a, c, "prototype");
}

TEST(Elliptic, MissingEdgesRaiseTheIndexError) {
  Vector_d a;
  for (int type : {1, 2, 3, 4})
    vornaTest::expectIndexOutOfBounds([&] { Elliptic(&a, 4, 1.0, 40.0, Vector_d(), type); });
  for (int type : {2, 4})
    vornaTest::expectIndexOutOfBounds([&] { Elliptic(&a, 4, 1.0, 40.0, Vector_d{0.3}, type); });
}

TEST(Elliptic, OrderZeroRaisesTheIndexError) {
  Vector_d a;
  vornaTest::expectIndexOutOfBounds([&] { Elliptic(&a, 0, 1.0, 40.0, Vector_d{0.3}, 1); });
}

TEST(EllipOrder, MatchesReferenceEstimates) {
  for (const OrderCase& c : kOrderCases) {
    Vector_d wn;
    const int n = EllipOrder(&wn, Vector_d(c.wp), Vector_d(c.ws), c.rp, c.rs, c.opt);
    const Vector_d wp(c.wp);
    EXPECT_EQ(n, c.order) << wp.t() << Vector_d(c.ws).t() << c.opt;
    // The pass-band edges come back as given, also where band-stop edges are converted.
    ASSERT_EQ(wn.n_elem, wp.n_elem);
    EXPECT_TRUE(arma::all(wn == wp)) << wp.t();
  }
}

TEST(EllipOrder, EstimatedOrderMeetsTheRequirements) {
  // Design with the estimate: ripple <= Rp in the pass-band and attenuation >= Rs in the
  // stop-band, 0.01 dB slack, on a grid of 2001 frequencies.
  const double rp = 0.5, rs = 45.0;
  struct Case {
    std::vector<double> wp, ws;
    int type;
  } cases[] = {{{0.2}, {0.3}, 1},
               {{0.4}, {0.3}, 3},
               {{0.3, 0.5}, {0.25, 0.55}, 2},
               {{0.2, 0.6}, {0.3, 0.45}, 4}};
  for (const Case& c : cases) {
    Vector_d wn;
    const int n = EllipOrder(&wn, Vector_d(c.wp), Vector_d(c.ws), rp, rs, "z");
    Vector_d a;
    const Vector_d b = Elliptic(&a, n, rp, rs, wn, c.type);
    for (int i = 0; i <= 2000; ++i) {
      const double f = i / 2000.0;
      const double db = 20.0 * std::log10(std::abs(response(b, a, kPi * f)));
      bool pass = false, stop = false;
      if (c.type == 1) {
        pass = f <= c.wp[0];
        stop = f >= c.ws[0];
      } else if (c.type == 3) {
        pass = f >= c.wp[0];
        stop = f <= c.ws[0];
      } else if (c.type == 2) {
        pass = f >= c.wp[0] && f <= c.wp[1];
        stop = f <= c.ws[0] || f >= c.ws[1];
      } else {
        pass = f <= c.wp[0] || f >= c.wp[1];
        stop = f >= c.ws[0] && f <= c.ws[1];
      }
      if (pass) {
        EXPECT_GE(db, -rp - 0.01) << "type " << c.type << ", f = " << f;
      }
      if (stop) {
        EXPECT_LE(db, -rs + 0.01) << "type " << c.type << ", f = " << f;
      }
    }
  }
}

TEST(EllipOrder, InfiniteOrdersAndBadParametersAreRefused) {
  Vector_d wn;
  struct Case {
    const char* what;
    Vector_d wp, ws;
    double rp, rs;
    const char* text;
  } cases[] = {
      {"equal edges",
       {0.2},
       {0.2},
       0.5,
       40.0,
       "(EllipOrder) band edges too close, estimated order is infinite."},
      {"zero ripple",
       {0.2},
       {0.3},
       0.0,
       40.0,
       "(EllipOrder) attenuation too strenuous, estimated order is infinite."},
      {"zero ripple with equal edges tests the ripple first",
       {0.2},
       {0.2},
       0.0,
       40.0,
       "(EllipOrder) attenuation too strenuous, estimated order is infinite."},
      {"attenuation below the ripple",
       {0.2},
       {0.3},
       3.0,
       1.0,
       "M must be in the range 0 <= M <= 1."},
      {"three edges",
       {0.1, 0.2, 0.3},
       {0.15, 0.25, 0.35},
       0.5,
       40.0,
       "EllipOrder: Wp must hold one edge (low-pass, high-pass) or two (band-pass, band-stop)."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vornaTest::fatalText([&] { EllipOrder(&wn, c.wp, c.ws, c.rp, c.rs, "z"); }), c.text)
        << c.what;
}

TEST(EllipOrder, MissingEdgesRaiseTheIndexError) {
  Vector_d wn;
  vornaTest::expectIndexOutOfBounds([&] { EllipOrder(&wn, {}, {0.3}, 0.5, 40.0, "z"); });
  vornaTest::expectIndexOutOfBounds([&] { EllipOrder(&wn, {0.2}, {}, 0.5, 40.0, "z"); });
  // Band-stop with a single stop edge.
  vornaTest::expectIndexOutOfBounds([&] { EllipOrder(&wn, {0.2, 0.6}, {0.3}, 0.5, 40.0, "z"); });
}

TEST(FindEllipOrder, StopEdgeInsideThePassBandFailsTheParameterCheck) {
  EXPECT_EQ(vornaTest::fatalText([] { FindEllipOrder(Vector_d{0.5}, 0.5, 40.0); }),
            "M must be in the range 0 <= M <= 1.");
  EXPECT_EQ(vornaTest::fatalText([] { FindEllipOrder(Vector_d{1.0}, 0.5, 40.0); }),
            "(EllipOrder) band edges too close, estimated order is infinite.");
  // The smallest |ratio| decides.
  EXPECT_EQ(FindEllipOrder(Vector_d{-3.0, 1.5, 2.0}, 0.5, 40.0),
            FindEllipOrder(Vector_d{1.5}, 0.5, 40.0));
}
