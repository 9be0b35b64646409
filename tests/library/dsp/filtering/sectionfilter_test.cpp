// Zero-phase filtering through second-order sections: the study defaults' IIR designs and high
// orders against a long double run of the design's own zeros and poles, on a real channel with
// its electrode offset and on a synthetic one; agreement with FBFilterM where b / a holds; the
// lanes, the texts and the responses of the cascade.
#include "dsp/filtering/sectionfilter.h"

#include "dsp/analysis/frequencyresponse.h"
#include "dsp/analysis/groupdelay.h"
#include "dsp/analysis/impulseresponse.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/zerophasefilter.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using Col = arma::Col<double>;
using ld = long double;
using cld = std::complex<long double>;
constexpr ld kPiL = std::numbers::pi_v<long double>;

// ---- The long double reference: zeros and poles, sections, forward-backward filtering ----

struct ZpkL {
  std::vector<cld> z, p;
  ld k = 1;
};

ZpkL fromDouble(const Vector_c& z, const Vector_c& p, double k) {
  ZpkL r;
  for (const auto& v : z)
    r.z.emplace_back(v.real(), v.imag());
  for (const auto& v : p)
    r.p.emplace_back(v.real(), v.imag());
  r.k = k;
  return r;
}

cld productL(const std::vector<cld>& v, const cld& shift) {
  cld r = 1;
  for (const cld& x : v)
    r *= shift - x;
  return r;
}

// A digital Butterworth design computed in long double throughout: prototype poles, the
// frequency transformation and the bilinear map at fs = 2.
ZpkL butterworthL(int n, const Col& wn, int type) {
  std::vector<ld> u;
  for (double w : wn)
    u.push_back(4 * std::tan(kPiL * static_cast<ld>(w) / 2));
  const bool band = type == 2 || type == 4;
  const ld wo = band ? std::sqrt(u[0] * u[1]) : u[0];
  const ld bw = band ? u[1] - u[0] : 0;
  std::vector<cld> p;
  for (int m = 0; m < n; ++m)
    p.push_back(std::polar(ld(1), kPiL * (2 * m + 1 + n) / (2 * n)));
  ZpkL a;
  a.k = 1;
  const auto bandRoots = [&](const cld& r, bool invert) {
    const cld c = invert ? (bw / 2) / r : r * (bw / 2);
    const cld s = std::sqrt(c * c - wo * wo);
    return std::array<cld, 2>{c + s, c - s};
  };
  for (const cld& r : p) {
    switch (type) {
    case 1:
      a.p.push_back(r * wo);
      break;
    case 3:
      a.p.push_back(wo / r);
      break;
    default:
      for (const cld& q : bandRoots(r, type == 4))
        a.p.push_back(q);
    }
  }
  if (type == 1)
    a.k = std::pow(wo, ld(n));
  if (type == 2) {
    a.k = std::pow(bw, ld(n));
    a.z.assign(n, cld(0));
  }
  if (type == 3) {
    a.k = (ld(1) / productL(p, 0)).real();
    a.z.assign(n, cld(0));
  }
  if (type == 4) {
    a.k = (ld(1) / productL(p, 0)).real();
    for (int i = 0; i < n; ++i) {
      a.z.emplace_back(0, wo);
      a.z.emplace_back(0, -wo);
    }
  }
  ZpkL d;
  const auto map = [](const cld& s) { return (ld(4) + s) / (ld(4) - s); };
  d.k = a.k * (productL(a.z, 4) / productL(a.p, 4)).real();
  for (const cld& s : a.z)
    d.z.push_back(map(s));
  for (const cld& s : a.p)
    d.p.push_back(map(s));
  while (d.z.size() < d.p.size())
    d.z.emplace_back(-1, 0);
  return d;
}

// Roots grouped in twos: conjugate pairs, then the real ones in ascending order.
std::vector<std::vector<cld>> groupsOf(std::vector<cld> r) {
  std::vector<std::vector<cld>> out;
  std::vector<ld> reals;
  std::vector<bool> used(r.size(), false);
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (used[i])
      continue;
    if (std::abs(r[i].imag()) <= 1e-15L * std::abs(r[i])) {
      reals.push_back(r[i].real());
      used[i] = true;
      continue;
    }
    used[i] = true;
    std::size_t best = i;
    ld distance = INFINITY;
    for (std::size_t j = 0; j < r.size(); ++j)
      if (!used[j] && std::abs(r[j] - std::conj(r[i])) < distance) {
        distance = std::abs(r[j] - std::conj(r[i]));
        best = j;
      }
    used[best] = true;
    out.push_back({r[i], std::conj(r[i])});
  }
  std::sort(reals.begin(), reals.end());
  for (std::size_t i = 0; i < reals.size(); i += 2) {
    if (i + 1 < reals.size())
      out.push_back({cld(reals[i]), cld(reals[i + 1])});
    else
      out.push_back({cld(reals[i])});
  }
  return out;
}

// b0 b1 b2 a1 a2 of one section (a0 = 1).
using SectionL = std::array<ld, 5>;

std::array<ld, 3> polynomialL(const std::vector<cld>& r) {
  if (r.empty())
    return {1, 0, 0};
  if (r.size() == 1)
    return {1, -r[0].real(), 0};
  return {1, -(r[0] + r[1]).real(), (r[0] * r[1]).real()};
}

// Sections of the design, each scaled to unit gain at w0 (the pass band's reference frequency)
// so that no section's output outgrows the signal; the rest of the gain goes into the first.
std::vector<SectionL> sectionsL(const ZpkL& d, ld w0) {
  const auto zg = groupsOf(d.z);
  const auto pg = groupsOf(d.p);
  std::vector<SectionL> s;
  ld k = d.k;
  const cld e1 = std::polar(ld(1), -w0), e2 = std::polar(ld(1), -2 * w0);
  for (std::size_t j = 0; j < pg.size(); ++j) {
    const auto b = polynomialL(j < zg.size() ? zg[j] : std::vector<cld>());
    const auto a = polynomialL(pg[j]);
    const ld g = std::abs((b[0] + b[1] * e1 + b[2] * e2) / (a[0] + a[1] * e1 + a[2] * e2));
    s.push_back({b[0] / g, b[1] / g, b[2] / g, a[1], a[2]});
    k *= g;
  }
  for (int i = 0; i < 3; ++i)
    s[0][i] *= k;
  return s;
}

int orderL(const std::vector<SectionL>& s) {
  int n = 0;
  for (const auto& c : s)
    n += c[2] != 0 || c[4] != 0 ? 2 : 1;
  return n;
}

// FBFilterM's algorithm in long double, section by section: point-reflected edges of 3 x order
// samples, each pass from the cascade's steady state of its first sample.
std::vector<ld> filtfiltL(const std::vector<SectionL>& s, const Col& xd) {
  const std::size_t len = xd.n_elem;
  const std::size_t nfact = 3 * static_cast<std::size_t>(orderL(s));
  std::vector<ld> x(xd.begin(), xd.end());
  std::vector<std::array<ld, 2>> zi(s.size());
  ld level = 1;
  for (std::size_t j = 0; j < s.size(); ++j) {
    const auto& c = s[j];
    const ld g = (c[0] + c[1] + c[2]) / (1 + c[3] + c[4]);
    zi[j][1] = (c[2] - c[4] * g) * level;
    zi[j][0] = (c[1] - c[3] * g) * level + zi[j][1];
    level *= g;
  }
  std::vector<std::array<ld, 2>> z(s.size());
  const auto start = [&](ld v) {
    for (std::size_t j = 0; j < s.size(); ++j)
      z[j] = {zi[j][0] * v, zi[j][1] * v};
  };
  const auto step = [&](ld v) {
    for (std::size_t j = 0; j < s.size(); ++j) {
      const auto& c = s[j];
      const ld y = c[0] * v + z[j][0];
      z[j][0] = c[1] * v + z[j][1] - c[3] * y;
      z[j][1] = c[2] * v - c[4] * y;
      v = y;
    }
    return v;
  };
  std::vector<ld> edge(nfact);
  for (std::size_t j = 0; j < nfact; ++j)
    edge[j] = 2 * x[0] - x[nfact - j];
  start(edge[0]);
  for (ld& v : edge)
    v = step(v);
  for (std::size_t j = 0; j < nfact; ++j)
    edge[j] = 2 * x[len - 1] - x[len - 2 - j];
  for (ld& v : x)
    v = step(v);
  for (ld& v : edge)
    v = step(v);
  start(edge[nfact - 1]);
  for (std::size_t j = nfact; j-- > 0;)
    edge[j] = step(edge[j]);
  for (std::size_t j = len; j-- > 0;)
    x[j] = step(x[j]);
  return x;
}

// max |y - reference| over the signal's range.
double errorOfRange(const Col& y, const std::vector<ld>& ref, const Col& x) {
  ld worst = 0;
  for (std::size_t i = 0; i < ref.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<ld>(y(i)) - ref[i]));
  return static_cast<double>(worst) / (x.max() - x.min());
}

// ---- Signals ----

// EXG5 of the shared BDF recording: 2048 samples in microvolts riding on its electrode offset
// of about 252 mV.
std::optional<Col> realChannel() {
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    return std::nullopt;
  bool error = true;
  vornaIo::vornaString message;
  vornaFileTypes::vornaBiosemiHeader h = vornaFileTypes::ReadBiosemiHeader(
      &error, &message, vornaIo::vornaString((*dir / "bdf/test.bdf").string()));
  if (error)
    return std::nullopt;
  Col x = vornaFileTypes::ReadBdfSegment(&message, h, vornaIo::vornaString("EXG5"), 0, 2048);
  if (!message.narrow.empty() || x.n_elem != 2048)
    return std::nullopt;
  return x;
}

// An offset of 250 mV with a slow drift, alpha, line noise and white noise (microvolts).
Col syntheticChannel(arma::uword n, double rate) {
  arma::arma_rng::set_seed(17);
  const Col t = arma::regspace<Col>(0, n - 1) / rate;
  return 2.5e5 + 400.0 * t + 30.0 * arma::sin(2 * std::numbers::pi * 10.0 * t) +
         8.0 * arma::sin(2 * std::numbers::pi * 50.0 * t) + 5.0 * arma::randn<Col>(n);
}

// ---- Designs ----

struct Requirement {
  const char* name;
  int type; // 1 low-pass, 3 high-pass, 4 band-stop
  std::vector<double> fPass, fStop;
  double rPass, rStop;
};

// The IIR defaults of the ERP/ERF, ECG and EDA analyses (all Butterworth).
const Requirement kDefaults[] = {
    {"ERP/ERF low-pass 40/50", 1, {40}, {50}, 3, 45},
    {"ERP/ERF high-pass 1/0.5", 3, {1}, {0.5}, 3, 45},
    {"ERP/ERF band-stop 49-51", 4, {49, 51}, {49.5, 50.5}, 3, 45},
    {"ECG low-pass 40/50", 1, {40}, {50}, 3, 45},
    {"ECG high-pass 0.5/0.1", 3, {0.5}, {0.1}, 3, 25},
    {"ECG band-stop 49-51", 4, {49, 51}, {49.5, 50.5}, 3, 37},
    {"EDA low-pass 1/2", 1, {1}, {2}, 3, 45},
};

// The pass band's reference frequency (rad per sample) of a design.
ld referenceFrequency(int type, const Col& wn) {
  if (type == 3)
    return kPiL;
  if (type == 2) {
    const ld u0 = 4 * std::tan(kPiL * static_cast<ld>(wn(0)) / 2);
    const ld u1 = 4 * std::tan(kPiL * static_cast<ld>(wn(1)) / 2);
    return 2 * std::atan(std::sqrt(u0 * u1) / 4);
  }
  return 0;
}

struct Design {
  int order = 0;
  Col wn;
  ZpkL zpk; // the design's own zeros, poles and gain
  Matrix_d sos;
  Col b, a;
};

Design butterworthDesign(const Requirement& r, double rate) {
  Design d;
  const Col wp = Col(r.fPass) / (rate / 2);
  const Col ws = Col(r.fStop) / (rate / 2);
  d.order = vornaMath::ButterOrder(&d.wn, wp, ws, r.rPass, r.rStop);
  Vector_c p;
  double k = 0.0;
  const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, d.order, d.wn, r.type);
  d.sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  d.zpk = fromDouble(z, p, k);
  d.b = vornaMath::Butterworth(&d.a, d.order, d.wn, r.type);
  return d;
}

// Each default at each rate, through the sections, agrees with the long double run of the
// design's zeros, poles and gain to 1e-9 of the signal's range (EXG5: 9 uV on -259 mV); one more
// check shows that b / a through FBFilterM did not (the high-pass at 2048 Hz: 150 % of the range).
void checkDefaults(const Col& x, const std::string& signal) {
  for (const double rate : {250.0, 500.0, 1000.0, 2048.0}) {
    for (const Requirement& r : kDefaults) {
      const std::string what = signal + ", " + r.name + " at " + std::to_string(int(rate)) + " Hz";
      const Design d = butterworthDesign(r, rate);
      ASSERT_EQ(vornaMath::SectionsOrder(d.sos), static_cast<int>(d.a.n_elem) - 1) << what;
      const auto reference = filtfiltL(sectionsL(d.zpk, referenceFrequency(r.type, d.wn)), x);
      const Col y = vornaMath::FBFilterSections(d.sos, x);
      EXPECT_LT(errorOfRange(y, reference, x), 1e-9) << what << " (order " << d.order << ")";
      if (rate == 2048.0 && r.type == 3 && r.fPass[0] == 1.0) {
        // b / a either lost its poles to rounding (refused as unstable) or the signal.
        Col in = x;
        double old = INFINITY;
        try {
          old = errorOfRange(vornaMath::FBFilterM(d.b, d.a, in), reference, x);
        } catch (const char*) {
        }
        EXPECT_GT(old, 1e-3) << what << ": b / a held after all";
      }
    }
  }
}

TEST(SectionFilter, StudyDefaultsAgreeWithLongDoubleOnARealChannelWithItsOffset) {
  VORNA_REQUIRE_TESTDATA(dir);
  const std::optional<Col> x = realChannel();
  ASSERT_TRUE(x) << "EXG5 of bdf/test.bdf could not be read";
  ASSERT_GT(std::abs(arma::mean(*x)), 2e5) << "the channel's offset is the point of the test";
  checkDefaults(*x, "EXG5");
}

TEST(SectionFilter, StudyDefaultsAgreeWithLongDoubleOnASyntheticChannelWithAnOffset) {
  checkDefaults(syntheticChannel(6000, 1000.0), "synthetic");
}

// Orders b / a cannot carry (13 to 20) at 2048 Hz: the cascade filters as the long double run
// of the long double design does, and its response is the Butterworth magnitude.
TEST(SectionFilter, HighButterworthOrdersAt2048HzDesignAndFilter) {
  const Col x = syntheticChannel(4096, 2048.0);
  const struct {
    const char* name;
    int type;
    Col wn;
  } shapes[] = {{"low-pass 40 Hz", 1, Col{40.0 / 1024}},
                {"high-pass 1 Hz", 3, Col{1.0 / 1024}},
                {"band-stop 49-51 Hz", 4, Col{49.0 / 1024, 51.0 / 1024}}};
  for (const auto& s : shapes) {
    for (int n = 13; n <= 20; ++n) {
      const std::string what = std::string(s.name) + " order " + std::to_string(n);
      Vector_c p;
      double k = 0.0;
      const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, n, s.wn, s.type);
      const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
      ASSERT_TRUE(vornaMath::SectionsStable(sos)) << what;
      const auto reference =
          filtfiltL(sectionsL(butterworthL(n, s.wn, s.type), referenceFrequency(s.type, s.wn)), x);
      EXPECT_LT(errorOfRange(vornaMath::FBFilterSections(sos, x), reference, x), 1e-9) << what;
      if (s.type == 4)
        continue;
      // |H|^2 = 1 / (1 + (tan(w/2) / tan(wc/2))^(+-2n)) on a grid of the half circle.
      const Col f = arma::linspace<Col>(0.0005, 0.999, 400);
      const Col h = arma::abs(vornaMath::SectionsFrequencyResponse(sos, -1, 2.0, f));
      double worst = 0.0;
      for (arma::uword i = 0; i < f.n_elem; ++i) {
        const double ratio =
            std::tan(std::numbers::pi * f(i) / 2) / std::tan(std::numbers::pi * s.wn(0) / 2);
        const double want = 1.0 / std::sqrt(1.0 + std::pow(ratio, s.type == 1 ? 2 * n : -2 * n));
        worst = std::max(worst, std::abs(h(i) - want));
      }
      EXPECT_LT(worst, 1e-9) << what;
    }
  }
}

// The ERP/ERF low-pass default as an elliptic design at 2048 Hz (what the dialog offered only
// up to its b / a breaking): it meets its ripple and attenuation, and filters as the long double
// run of its zeros and poles does.
TEST(SectionFilter, EllipticDefaultLowPassAt2048HzDesignsAndFilters) {
  const Col x = syntheticChannel(4096, 2048.0);
  for (const double rPass : {3.0, 1.5, 0.5}) {
    const std::string what = "ripple " + std::to_string(rPass);
    Col wn;
    const int n = vornaMath::EllipOrder(&wn, Col{40.0 / 1024}, Col{50.0 / 1024}, rPass, 45.0, "z");
    Vector_c p;
    double k = 0.0;
    const Vector_c z = vornaMath::EllipticZeroPole(&p, &k, n, rPass, 45.0, wn, 1);
    const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
    ASSERT_TRUE(vornaMath::SectionsStable(sos)) << what;
    ASSERT_EQ(vornaMath::SectionsOrder(sos), n) << what;
    const Col f = arma::linspace<Col>(0.0, 1.0, 4097);
    const Col h = arma::abs(vornaMath::SectionsFrequencyResponse(sos, -1, 2048.0, f * 1024));
    const double floor = std::pow(10.0, -rPass / 20.0);
    for (arma::uword i = 0; i < f.n_elem; ++i) {
      if (f(i) * 1024 <= 40.0) {
        EXPECT_GE(h(i), floor - 1e-9) << what << " at " << f(i) * 1024 << " Hz";
        EXPECT_LE(h(i), 1.0 + 1e-9) << what << " at " << f(i) * 1024 << " Hz";
      } else if (f(i) * 1024 >= 50.0) {
        EXPECT_LE(h(i), std::pow(10.0, -45.0 / 20.0) + 1e-9) << what << " at " << f(i) * 1024;
      }
    }
    const auto reference = filtfiltL(sectionsL(fromDouble(z, p, k), 0), x);
    EXPECT_LT(errorOfRange(vornaMath::FBFilterSections(sos, x), reference, x), 1e-9) << what;
    // The transfer function of the same design at this order still matches the sections.
    Col a;
    const Col b = vornaMath::Elliptic(&a, n, rPass, 45.0, wn, 1);
    const Col ht =
        arma::abs(vornaMath::FilterFrequencyResponse(b, a, -1, 2048.0, Col(f * 1024), "onesided"));
    EXPECT_LT(arma::abs(ht - h).max(), 1e-6) << what;
  }
}

// Where b / a holds (a low order away from z = 1), the sections give FBFilterM's result: the
// same edges and steady states.
TEST(SectionFilter, EqualsFBFilterMWhereTheTransferFunctionHolds) {
  const Col x = syntheticChannel(3000, 500.0) - 2.5e5;
  const struct {
    const char* name;
    int type;
    int n;
    Col wn;
  } cases[] = {{"low-pass order 4", 1, 4, Col{0.3}},
               {"high-pass order 3", 3, 3, Col{0.2}},
               {"band-pass order 2", 2, 2, Col{0.1, 0.4}},
               {"band-stop order 3", 4, 3, Col{0.15, 0.35}}};
  for (const auto& c : cases) {
    Vector_c p;
    double k = 0.0;
    const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, c.n, c.wn, c.type);
    Col a;
    const Col b = vornaMath::Butterworth(&a, c.n, c.wn, c.type);
    Col in = x;
    const Col want = vornaMath::FBFilterM(b, a, in);
    const double scale = arma::abs(want).max();
    EXPECT_LT(
        arma::abs(vornaMath::FBFilterSections(vornaMath::ZeroPoleGainToSections(z, p, k), x) - want)
            .max(),
        1e-11 * scale)
        << c.name;
    // Stored coefficients without their design go through their own roots.
    EXPECT_LT(arma::abs(vornaMath::FBFilterDesign(b, a, Matrix_d(), x) - want).max(), 1e-11 * scale)
        << c.name;
  }
  // A design without feedback is FBFilterM's own.
  const Col fir{0.25, 0.5, 0.25};
  Col in = x;
  EXPECT_TRUE(arma::all(vornaMath::FBFilterDesign(fir, Col{1.0}, Matrix_d(), x) ==
                        vornaMath::FBFilterM(fir, Col{1.0}, in)));
}

// Every column filtered side by side equals the single column, bit for bit, for the column
// counts that fill eight lanes, four lanes and leave lanes empty, and for section counts with
// the state in registers and in memory.
TEST(SectionFilter, ColumnsEqualSingleColumnsBitForBit) {
  arma::arma_rng::set_seed(3);
  for (const int n : {3, 6, 23}) {
    Vector_c p;
    double k = 0.0;
    const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, n, Col{0.05, 0.3}, 2);
    const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
    for (const arma::uword cols : {1u, 3u, 4u, 5u, 8u, 13u}) {
      const arma::Mat<double> x = arma::randn<arma::Mat<double>>(701, cols) + 100.0;
      arma::Mat<double> y = x;
      vornaMath::FBFilterSectionsColumnsInPlace(sos, y);
      for (arma::uword c = 0; c < cols; ++c) {
        const Col want = vornaMath::FBFilterSections(sos, x.col(c));
        EXPECT_EQ(std::memcmp(want.memptr(), y.colptr(c), want.n_elem * sizeof(double)), 0)
            << "order " << n << ", " << cols << " columns, column " << c;
      }
    }
  }
}

// A column filtered alone runs the sections one sample apart in a register pair; it equals the
// same column filtered among others in a lane group, bit for bit: every section count the pairs
// hold (odd ones leave a lane empty), one beyond them, lengths just over the edge extension
// (shorter than the sections' pipeline in the edge passes) and longer, with a large offset, and
// in the pieces handed on.
TEST(SectionFilter, OneColumnEqualsItsLaneForEverySectionCount) {
  arma::arma_rng::set_seed(11);
  for (int sections = 1; sections <= 11; ++sections) {
    Vector_c p;
    double k = 0.0;
    const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, sections, Col{0.02, 0.3}, 2);
    const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
    ASSERT_EQ(sos.n_rows, static_cast<arma::uword>(sections));
    const arma::uword order = 2 * static_cast<arma::uword>(sections);
    for (const arma::uword rows : {3 * order + 1, 3 * order + 2, 1001 + order, 8192 + 5 + order}) {
      const arma::Mat<double> x = arma::randn<arma::Mat<double>>(rows, 5) * 20.0 - 3.0e5;
      arma::Mat<double> lanes = x;
      vornaMath::FBFilterSectionsColumnsInPlace(sos, lanes);
      const std::string where =
          std::to_string(sections) + " sections, " + std::to_string(rows) + " rows";
      for (arma::uword c = 0; c < x.n_cols; c += 2) {
        const Col alone = vornaMath::FBFilterSections(sos, x.col(c));
        EXPECT_EQ(std::memcmp(alone.memptr(), lanes.colptr(c), rows * sizeof(double)), 0)
            << where << ", column " << c;
      }
      arma::Mat<double> pieces = x.col(1);
      vornaMath::FBFilterSectionsColumnsInPlace(sos, pieces,
                                                [](double*, arma::uword, arma::uword) {});
      EXPECT_EQ(std::memcmp(pieces.memptr(), lanes.colptr(1), rows * sizeof(double)), 0) << where;
    }
  }
  // A section of the lowest order: a first-order low-pass among second-order ones.
  Vector_c p;
  double k = 0.0;
  const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, 5, Col{0.1}, 1);
  const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  const arma::Mat<double> x = arma::randn<arma::Mat<double>>(300, 4) + 7.0;
  arma::Mat<double> lanes = x;
  vornaMath::FBFilterSectionsColumnsInPlace(sos, lanes);
  const Col alone = vornaMath::FBFilterSections(sos, x.col(3));
  EXPECT_EQ(std::memcmp(alone.memptr(), lanes.colptr(3), x.n_rows * sizeof(double)), 0);
}

// Pieces handed on as they are final: every row of every column exactly once, the last rows
// first, the matrix as without them; a FIR design hands on its columns whole. Lengths of several
// pieces with a remainder, of one piece and shorter; narrow and wide column batches.
TEST(SectionFilter, FilteredRowsCoverEveryRowOnceAndLeaveTheValues) {
  Col a;
  const Col b = vornaMath::Butterworth(&a, 4, Col{30.0 / 1024.0}, 1);
  const Col fir = {0.25, 0.5, 0.25};
  const struct {
    const char* name;
    Col b, a;
  } designs[] = {{"sections", b, a}, {"fir", fir, Col{1.0}}};
  for (const auto& d : designs)
    for (const arma::uword rows : {40u, 8192u, 8195u, 2u * 8192u + 3u})
      for (const arma::uword cols : {1u, 4u, 5u, 9u}) {
        const arma::Mat<double> x = arma::randn<arma::Mat<double>>(rows, cols) + 50.0;
        arma::Mat<double> want = x;
        vornaMath::FBFilterDesignColumnsInPlace(d.b, d.a, Matrix_d(), want);
        arma::Mat<double> got = x;
        std::vector<std::vector<int>> seen(cols, std::vector<int>(rows, 0));
        std::vector<arma::uword> lastFirst(cols, rows);
        bool ordered = true;
        vornaMath::FBFilterDesignColumnsInPlace(
            d.b, d.a, Matrix_d(), got, [&](double* column, arma::uword first, arma::uword count) {
              const auto c = static_cast<arma::uword>(column - got.memptr()) / rows;
              ASSERT_LT(c, cols);
              ordered = ordered && first + count == lastFirst[c];
              lastFirst[c] = first;
              for (arma::uword r = first; r < first + count; ++r)
                ++seen[c][r];
              // The rows are final when handed on: equal to the plain result already.
              EXPECT_EQ(std::memcmp(column + first, want.colptr(c) + first, count * sizeof(double)),
                        0)
                  << d.name << ", " << rows << " rows, column " << c << " from " << first;
            });
        const std::string where =
            std::string(d.name) + ", " + std::to_string(rows) + " x " + std::to_string(cols);
        EXPECT_TRUE(ordered) << where;
        for (arma::uword c = 0; c < cols; ++c) {
          EXPECT_EQ(lastFirst[c], 0u) << where;
          EXPECT_EQ(std::count(seen[c].begin(), seen[c].end(), 1), static_cast<long>(rows))
              << where;
        }
        EXPECT_EQ(std::memcmp(got.memptr(), want.memptr(), want.n_elem * sizeof(double)), 0)
            << where;
      }
}

TEST(SectionFilter, RefusesWhatFBFilterMRefusesAndLeavesTheData) {
  const Matrix_d sos{{1.0, 2.0, 1.0, 1.0, -0.5, 0.1}, {1.0, -1.0, 0.0, 1.0, -0.9, 0.0}};
  ASSERT_EQ(vornaMath::SectionsOrder(sos), 3);
  const Col shortest(10, arma::fill::ones);
  EXPECT_EQ(vornaMath::FBFilterSections(sos, shortest).n_elem, 10u);
  const struct {
    const char* name;
    Matrix_d sos;
    arma::uword rows;
    const char* text;
  } cases[] = {
      {"too short", sos, 9,
       "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
       "samples!"},
      {"pole outside", Matrix_d{{1.0, 0.0, 0.0, 1.0, -1.2, 0.0}}, 40,
       "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!"},
      {"pole at z = 1", Matrix_d{{1.0, 0.0, 0.0, 1.0, -1.0, 0.0}}, 40,
       "Error in FBFilterM: lapack call dgesv_ failed!"},
      {"a0 = 0", Matrix_d{{1.0, 0.0, 0.0, 0.0, 1.0, 0.0}}, 40,
       "First coefficient of A must be non-zero."},
  };
  for (const auto& c : cases) {
    const Col x(c.rows, arma::fill::randn);
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterSections(c.sos, x); }), c.text)
        << c.name;
    arma::Mat<double> m(c.rows, 3, arma::fill::randn);
    const arma::Mat<double> before = m;
    EXPECT_EQ(vornaTest::fatalText([&] { vornaMath::FBFilterSectionsColumnsInPlace(c.sos, m); }),
              c.text)
        << c.name;
    EXPECT_TRUE(arma::all(arma::vectorise(m == before))) << c.name;
  }
  EXPECT_THROW(vornaMath::FBFilterSections(Matrix_d(), shortest), std::out_of_range);
  EXPECT_THROW(vornaMath::FBFilterSections(Matrix_d(1, 5, arma::fill::ones), shortest),
               std::out_of_range);
  vornaTest::expectIndexOutOfBounds([&] { vornaMath::FBFilterSections(sos, Col()); });
}

// The cascade's responses are the transfer function's where that holds.
TEST(SectionFilter, ResponsesOfTheCascadeMatchTheTransferFunction) {
  Vector_c p;
  double k = 0.0;
  const Vector_c z = vornaMath::ButterworthZeroPole(&p, &k, 3, Col{0.1, 0.3}, 2);
  const Matrix_d sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  Col a;
  const Col b = vornaMath::Butterworth(&a, 3, Col{0.1, 0.3}, 2);
  const Col h = arma::abs(vornaMath::SectionsFrequencyResponse(sos, 512, 500.0, Col()));
  const Col ht = arma::abs(vornaMath::FilterFrequencyResponse(b, a, 512, 500.0, Col(), "onesided"));
  EXPECT_LT(arma::abs(h - ht).max(), 1e-12);
  // The zeros on the circle at 0 and Nyquist leave the ends to each method's own convention.
  const Col gd = vornaMath::SectionsGroupDelay(sos, 512, 500.0);
  const Col gdt = vornaMath::FilterGroupDelay(b, a, 512, 500.0, Col(), "default");
  EXPECT_LT(arma::abs(gd.subvec(1, 510) - gdt.subvec(1, 510)).max(), 1e-8 * arma::abs(gdt).max());
  Col t, tt;
  const Col impulse = vornaMath::SectionsImpulseResponse(&t, sos);
  const Col want =
      vornaMath::FilterImpulseResponse(&tt, b, a, static_cast<int>(impulse.n_elem), -1.0);
  EXPECT_LT(arma::abs(impulse - want).max(), 1e-12);
  EXPECT_EQ(t(1), 1.0);
  EXPECT_GT(impulse.n_elem, 60u);
}

} // namespace
