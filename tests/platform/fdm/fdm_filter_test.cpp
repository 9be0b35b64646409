// The platform filter kernels: direct-form filtering with states against scipy.
#include "fdm/fdm.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Reference outputs and final states from scipy.signal.lfilter (make_lfilter_fixtures.py).
// Complex arrays interleave (real, imaginary); `a` is empty for FIR cases.
struct LfilterCase {
  const char* name;
  bool complex;
  bool fir;
  int order;
  std::vector<double> a, b, zi, x, y, zf;
};

// Test names already carry the case name; gtest's default would dump the object's bytes.
void PrintTo(const LfilterCase& c, std::ostream* os) { *os << c.name; }

const std::vector<LfilterCase>& lfilterCases() {
  static const std::vector<LfilterCase> cases = {
#include "lfilter_fixtures.inc"
  };
  return cases;
}

// The eight kernels behind one signature; the FIR ones ignore `a`.
using Kernel = int (*)(const double* x, int n, int inc, const double* a, const double* b, int order,
                       double* z, double* y);

struct KernelInfo {
  const char* name;
  Kernel fn;
  bool complex;
  bool fir;
  bool reverse;
};

const KernelInfo kKernels[] = {
    {"fdm_filterx", fdm_filterx, false, false, false},
    {"fdm_filterxr", fdm_filterxr, false, false, true},
    {"fdm_filterxfir",
     [](const double* x, int n, int inc, const double*, const double* b, int order, double* z,
        double* y) { return fdm_filterxfir(x, n, inc, b, order, z, y, -1); },
     false, true, false},
    {"fdm_filterxrfir",
     [](const double* x, int n, int inc, const double*, const double* b, int order, double* z,
        double* y) { return fdm_filterxrfir(x, n, inc, b, order, z, y, -1); },
     false, true, true},
    {"fdm_cfilterx", fdm_cfilterx, true, false, false},
    {"fdm_cfilterxr", fdm_cfilterxr, true, false, true},
    {"fdm_cfilterxfir",
     [](const double* x, int n, int inc, const double*, const double* b, int order, double* z,
        double* y) { return fdm_cfilterxfir(x, n, inc, b, order, z, y, -1); },
     true, true, false},
    {"fdm_cfilterxrfir",
     [](const double* x, int n, int inc, const double*, const double* b, int order, double* z,
        double* y) { return fdm_cfilterxrfir(x, n, inc, b, order, z, y, -1); },
     true, true, true},
};

const KernelInfo& kernelFor(bool complex, bool fir, bool reverse) {
  for (const KernelInfo& k : kKernels)
    if (k.complex == complex && k.fir == fir && k.reverse == reverse)
      return k;
  std::abort();
}

using vornaTest::kNaN;
constexpr double kSentinel = -12345.5;

// scipy runs the same recursion in a slightly different operation order for complex values, so
// results agree to rounding: |got - want| <= 1e-12 * (1 + |want|).
// Within 1e-12 * (1 + |want|).
void expectClose(const std::vector<double>& got, const std::vector<double>& want,
                 const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(got, want, vornaTest::relTol(1e-12, 1e-12))) << what;
}

// Reverses a signal by element: complex values keep their (real, imaginary) order.
std::vector<double> reversed(const std::vector<double>& v, bool complex) {
  const size_t w = complex ? 2 : 1;
  std::vector<double> r(v.size());
  for (size_t k = 0; k < v.size() / w; ++k)
    for (size_t j = 0; j < w; ++j)
      r[v.size() - (k + 1) * w + j] = v[k * w + j];
  return r;
}

int samples(const LfilterCase& c) { return static_cast<int>(c.x.size() / (c.complex ? 2 : 1)); }

// a[0] is documented as never read: hand the kernels a NaN there to prove it.
std::vector<double> aWithUnreadLead(const LfilterCase& c) {
  std::vector<double> a = c.a;
  if (!a.empty()) {
    a[0] = kNaN;
    if (c.complex)
      a[1] = kNaN;
  }
  return a;
}

template <typename Vec> auto dataOrNull(Vec& v) { return v.empty() ? nullptr : v.data(); }

class fdmLfilter : public testing::TestWithParam<LfilterCase> {};

TEST_P(fdmLfilter, ForwardKernelMatchesOutputAndFinalState) {
  const LfilterCase& c = GetParam();
  const KernelInfo& k = kernelFor(c.complex, c.fir, false);
  const std::vector<double> a = aWithUnreadLead(c);
  std::vector<double> z = c.zi;
  std::vector<double> y(c.y.size(), kSentinel);
  ASSERT_EQ(
      k.fn(c.x.data(), samples(c), 1, dataOrNull(a), c.b.data(), c.order, dataOrNull(z), y.data()),
      0);
  expectClose(y, c.y, "y");
  expectClose(z, c.zf, "zf");
}

// Walking x backwards is lfilter on the reversed signal, with the output reversed back.
TEST_P(fdmLfilter, ReverseKernelMatchesLfilterOnReversedSignal) {
  const LfilterCase& c = GetParam();
  const KernelInfo& k = kernelFor(c.complex, c.fir, true);
  const std::vector<double> a = aWithUnreadLead(c);
  const std::vector<double> x = reversed(c.x, c.complex);
  std::vector<double> z = c.zi;
  std::vector<double> y(c.y.size(), kSentinel);
  ASSERT_EQ(
      k.fn(x.data(), samples(c), 1, dataOrNull(a), c.b.data(), c.order, dataOrNull(z), y.data()),
      0);
  expectClose(y, reversed(c.y, c.complex), "y");
  expectClose(z, c.zf, "zf");
}

// Filtering in two calls with the state carried over must give exactly the single call's output
// and state, wherever the signal is cut.
TEST_P(fdmLfilter, TwoCallsWithCarriedStateEqualOneCall) {
  const LfilterCase& c = GetParam();
  const int w = c.complex ? 2 : 1;
  const int n = samples(c);
  for (bool reverse : {false, true}) {
    const KernelInfo& k = kernelFor(c.complex, c.fir, reverse);
    std::vector<double> zWhole = c.zi;
    std::vector<double> yWhole(c.y.size());
    ASSERT_EQ(k.fn(c.x.data(), n, 1, dataOrNull(c.a), c.b.data(), c.order, dataOrNull(zWhole),
                   yWhole.data()),
              0);
    for (int cut : {0, 1, n / 2, n - 1, n}) {
      SCOPED_TRACE(std::string(k.name) + " cut at " + std::to_string(cut));
      std::vector<double> z = c.zi;
      std::vector<double> y(c.y.size(), kSentinel);
      // The reverse kernels meet the tail of the signal first.
      const int firstStart = reverse ? cut : 0;
      const int firstLen = reverse ? n - cut : cut;
      const int secondStart = reverse ? 0 : cut;
      const int secondLen = n - firstLen;
      ASSERT_EQ(k.fn(c.x.data() + firstStart * w, firstLen, 1, dataOrNull(c.a), c.b.data(), c.order,
                     dataOrNull(z), y.data() + firstStart * w),
                0);
      ASSERT_EQ(k.fn(c.x.data() + secondStart * w, secondLen, 1, dataOrNull(c.a), c.b.data(),
                     c.order, dataOrNull(z), y.data() + secondStart * w),
                0);
      EXPECT_EQ(y, yWhole);
      EXPECT_EQ(z, zWhole);
    }
  }
}

// With inc = 2 the kernels read and write every other element and leave the gaps alone. The
// input gaps hold NaN so that reading one would spoil the output.
TEST_P(fdmLfilter, StrideTwoSkipsTheGaps) {
  const LfilterCase& c = GetParam();
  const int w = c.complex ? 2 : 1;
  const int n = samples(c);
  for (bool reverse : {false, true}) {
    const KernelInfo& k = kernelFor(c.complex, c.fir, reverse);
    SCOPED_TRACE(k.name);
    const std::vector<double> x = reverse ? reversed(c.x, c.complex) : c.x;
    std::vector<double> xs(2 * x.size(), kNaN);
    for (int i = 0; i < n; ++i)
      std::copy_n(x.data() + i * w, w, xs.data() + 2 * i * w);
    std::vector<double> ys(2 * x.size(), kSentinel);
    std::vector<double> z = c.zi;
    ASSERT_EQ(k.fn(xs.data(), n, 2, dataOrNull(c.a), c.b.data(), c.order, dataOrNull(z), ys.data()),
              0);
    std::vector<double> y(x.size());
    for (int i = 0; i < n; ++i) {
      std::copy_n(ys.data() + 2 * i * w, w, y.data() + i * w);
      for (int j = 0; j < w; ++j)
        EXPECT_EQ(ys[(2 * i + 1) * w + j], kSentinel) << "gap after sample " << i;
    }
    expectClose(y, reverse ? reversed(c.y, c.complex) : c.y, "y");
    expectClose(z, c.zf, "zf");
  }
}

INSTANTIATE_TEST_SUITE_P(Scipy, fdmLfilter, testing::ValuesIn(lfilterCases()),
                         [](const testing::TestParamInfo<LfilterCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// The recursion written out exactly as documented; the kernels must agree bit for bit, for the
// register-held small orders and for the general loop above them.
void plainRecursion(const std::vector<double>& x, const std::vector<double>& a,
                    const std::vector<double>& b, int order, std::vector<double>& z,
                    std::vector<double>& y) {
  for (size_t k = 0; k < x.size(); ++k) {
    const double yk = b[0] * x[k] + (order > 0 ? z[0] : 0.0);
    for (int i = 0; i + 1 < order; ++i)
      z[i] = a.empty() ? b[i + 1] * x[k] + z[i + 1] : b[i + 1] * x[k] + z[i + 1] - a[i + 1] * yk;
    if (order > 0)
      z[order - 1] = a.empty() ? b[order] * x[k] : b[order] * x[k] - a[order] * yk;
    y[k] = yk;
  }
}

TEST(fdmFilter, RealKernelsRepeatThePlainRecursionBitForBit) {
  std::mt19937 gen(7);
  std::normal_distribution<double> noise;
  std::vector<double> x(4096);
  for (double& v : x)
    v = noise(gen);
  for (int order = 0; order <= 20; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    // Small feedback coefficients keep every order stable; the values need not form a design.
    std::vector<double> a(order + 1), b(order + 1), zi(order);
    for (int i = 0; i <= order; ++i) {
      a[i] = (i == 0) ? 1.0 : 0.4 * noise(gen) / (order + 1);
      b[i] = noise(gen);
    }
    for (double& v : zi)
      v = noise(gen);
    for (bool fir : {false, true}) {
      const std::vector<double> aUsed = fir ? std::vector<double>{} : a;
      std::vector<double> zWant = zi, yWant(x.size());
      plainRecursion(x, aUsed, b, order, zWant, yWant);
      std::vector<double> z = zi, y(x.size());
      ASSERT_EQ(kernelFor(false, fir, false)
                    .fn(x.data(), static_cast<int>(x.size()), 1, a.data(), b.data(), order,
                        z.data(), y.data()),
                0);
      EXPECT_EQ(y, yWant) << (fir ? "fir" : "iir");
      EXPECT_EQ(z, zWant) << (fir ? "fir" : "iir");
    }
  }
}

struct BadCall {
  const char* what;
  int n;
  int order;
  int inc;
  bool nullX, nullY, nullA, nullB, nullZ;
};

TEST(fdmFilter, InvalidArgumentsReturnMinusOneAndWriteNothing) {
  const BadCall calls[] = {
      {"negative n", -1, 2, 1, false, false, false, false, false},
      {"negative order", 4, -1, 1, false, false, false, false, false},
      {"zero inc", 4, 2, 0, false, false, false, false, false},
      {"negative inc", 4, 2, -1, false, false, false, false, false},
      {"null x", 4, 2, 1, true, false, false, false, false},
      {"null y", 4, 2, 1, false, true, false, false, false},
      {"null b", 4, 2, 1, false, false, false, true, false},
      {"null z with order > 0", 4, 2, 1, false, false, false, false, true},
      {"null a for a recursive kernel", 4, 2, 1, false, false, true, false, false},
  };
  const std::vector<double> x(16, 1.0), a = {1, -0.5, 0.25, 1, -0.5, 0.25},
                                        b = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
  for (const KernelInfo& k : kKernels) {
    for (const BadCall& bad : calls) {
      if (bad.nullA && k.fir)
        continue; // the FIR kernels take no a
      SCOPED_TRACE(std::string(k.name) + ": " + bad.what);
      std::vector<double> z(4, 3.25), y(16, kSentinel);
      EXPECT_EQ(k.fn(bad.nullX ? nullptr : x.data(), bad.n, bad.inc, bad.nullA ? nullptr : a.data(),
                     bad.nullB ? nullptr : b.data(), bad.order, bad.nullZ ? nullptr : z.data(),
                     bad.nullY ? nullptr : y.data()),
                -1);
      EXPECT_EQ(z, std::vector<double>(4, 3.25));
      EXPECT_EQ(y, std::vector<double>(16, kSentinel));
    }
  }
}

TEST(fdmFilter, ZeroLengthLeavesStateAndOutputUntouched) {
  const std::vector<double> x(8, 1.0), a = {1, -0.5, 0.25, 1, -0.5, 0.25},
                                       b = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
  for (const KernelInfo& k : kKernels) {
    SCOPED_TRACE(k.name);
    std::vector<double> z = {1.5, -2.5, 3.5, -4.5}, y(8, kSentinel);
    EXPECT_EQ(k.fn(x.data(), 0, 1, a.data(), b.data(), 2, z.data(), y.data()), 0);
    EXPECT_EQ(z, (std::vector<double>{1.5, -2.5, 3.5, -4.5}));
    EXPECT_EQ(y, std::vector<double>(8, kSentinel));
  }
}

// A pure gain has no state, so a null z is not an array "that would be used".
TEST(fdmFilter, OrderZeroIsAGainAndNeedsNoState) {
  const std::vector<double> x = {1.0, -2.0, 0.5, 4.0};
  const std::vector<double> a = {1.0, 0.0}, b = {-1.5, 0.0};
  for (const KernelInfo& k : kKernels) {
    SCOPED_TRACE(k.name);
    const int n = k.complex ? 2 : 4;
    std::vector<double> y(4, kSentinel);
    ASSERT_EQ(k.fn(x.data(), n, 1, a.data(), b.data(), 0, nullptr, y.data()), 0);
    EXPECT_EQ(y, (std::vector<double>{-1.5, 3.0, -0.75, -6.0}));
  }
}

} // namespace
