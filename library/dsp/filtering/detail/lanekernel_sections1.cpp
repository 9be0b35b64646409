// Cascades of second-order sections on one signal, either direction. One sample through all
// sections waits on each section in turn, and a lane group would spend three of its four lanes
// on copies. Here the sections run as a wavefront instead: two sections per 128-bit register,
// section j on sample t - j at step t, so every section advances each step and a step costs one
// section's own recursion. Each section does the operations of the lane kernels' cascade in
// their order, so the output and the final state equal any lane of them bit for bit.
#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

namespace {

using Lane2 = double __attribute__((vector_size(16)));

// Sections of five coefficients and two state values each, one sample through them; below is
// taken from the input first and above added to the output, as the lane kernels do.
struct Scalar {
  const double* c;
  double* s;

  __attribute__((always_inline)) double section(int j, double v) const {
    const double* kj = c + 5 * j;
    const double y = kj[0] * v + s[2 * j];
    s[2 * j] = kj[1] * v + s[2 * j + 1] - kj[3] * y;
    s[2 * j + 1] = kj[2] * v - kj[4] * y;
    return y;
  }
};

// The plain cascade over n samples: k-th sample read at x[k * step], written at y[k * step].
__attribute__((always_inline)) inline void cascadeAll(const Scalar& q, int sections,
                                                      const double* x, double* y,
                                                      std::ptrdiff_t step, std::size_t n,
                                                      double below, double above) {
  for (std::size_t k = 0; k < n; ++k) {
    const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(k) * step;
    double v = x[i] - below;
    for (int j = 0; j < sections; ++j)
      v = q.section(j, v);
    y[i] = v + above;
  }
}

// The wavefront over S sections in P = (S + 1) / 2 registers (an odd S leaves the last lane a
// section of zeros, never read), from the state in z; needs n >= S. in[j] is the input waiting
// for section j: the output section j - 1 gave at the step before. Sample k is read at x[k *
// step] and written at dst[k * step] once x[k + S - 1] is read (so dst may be x).
template <int S>
__attribute__((always_inline)) inline void wavefront(const double* c, double* z, const double* x,
                                                     double* dst, std::ptrdiff_t step,
                                                     std::size_t n, double below, double above) {
  constexpr int P = (S + 1) / 2;
  constexpr std::size_t first = S - 1;
  const auto at = [&](std::size_t k) { return x + static_cast<std::ptrdiff_t>(k) * step; };
  const auto to = [&](std::size_t k) { return dst + static_cast<std::ptrdiff_t>(k) * step; };
  double in[2 * P + 1] = {};
  // Steps 0 .. S - 2: sections 0 .. t busy, the last one not yet (no output). From the last
  // section down, so that each reads its input before its predecessor replaces it.
  const Scalar head{c, z};
  for (std::size_t t = 0; t < first; ++t)
    for (int j = static_cast<int>(t); j >= 0; --j)
      in[j + 1] = head.section(j, j == 0 ? *at(t) - below : in[j]);
  // Steps S - 1 .. n - 1: every section busy; y holds the step's outputs, which the shuffles
  // pass on to the next section.
  Lane2 k0[P], k1[P], k2[P], k3[P], k4[P], s0[P], s1[P], y[P];
  for (int r = 0; r < P; ++r) {
    const int j0 = 2 * r, j1 = 2 * r + 1;
    const bool real = j1 < S;
    const auto pair = [&](int i) { return Lane2{c[5 * j0 + i], real ? c[5 * j1 + i] : 0.0}; };
    k0[r] = pair(0);
    k1[r] = pair(1);
    k2[r] = pair(2);
    k3[r] = pair(3);
    k4[r] = pair(4);
    s0[r] = Lane2{z[2 * j0], real ? z[2 * j1] : 0.0};
    s1[r] = Lane2{z[2 * j0 + 1], real ? z[2 * j1 + 1] : 0.0};
    y[r] = Lane2{in[j0 + 1], in[j1 + 1]};
  }
  for (std::size_t t = first; t < n; ++t) {
    const double xt = *at(t) - below;
    Lane2 v[P];
    v[0] = __builtin_shufflevector(Lane2{xt, xt}, y[0], 0, 2);
    for (int r = 1; r < P; ++r)
      v[r] = __builtin_shufflevector(y[r - 1], y[r], 1, 2);
    for (int r = 0; r < P; ++r) {
      const Lane2 out = k0[r] * v[r] + s0[r];
      s0[r] = k1[r] * v[r] + s1[r] - k3[r] * out;
      s1[r] = k2[r] * v[r] - k4[r] * out;
      y[r] = out;
    }
    *to(t - first) = y[(S - 1) / 2][(S - 1) % 2] + above;
  }
  for (int r = 0; r < P; ++r) {
    for (int i = 0; i < 2 && 2 * r + i < S; ++i) {
      z[2 * (2 * r + i)] = s0[r][i];
      z[2 * (2 * r + i) + 1] = s1[r][i];
    }
    in[2 * r + 1] = y[r][0];
    in[2 * r + 2] = y[r][1];
  }
  // Steps n .. n + S - 2: sections d .. S - 1 still busy at step n - 1 + d.
  const Scalar tail{c, z};
  for (std::size_t d = 1; d < static_cast<std::size_t>(S); ++d)
    for (int j = S - 1; j >= static_cast<int>(d); --j) {
      const double out = tail.section(j, in[j]);
      if (j == S - 1)
        *to(n - 1 + d - first) = out + above;
      else
        in[j + 1] = out;
    }
}

template <int... Counts>
__attribute__((always_inline)) inline bool
dispatchWavefront(std::integer_sequence<int, Counts...>, int sections, const double* c, double* z,
                  const double* x, double* y, std::ptrdiff_t step, std::size_t n, double below,
                  double above) {
  return ((sections == Counts && n >= static_cast<std::size_t>(Counts)
               ? (wavefront<Counts>(c, z, x, y, step, n, below, above), true)
               : false) ||
          ...);
}

__attribute__((target_clones("avx2", "default"))) void
sectionLanes1Cloned(const double* c, int sections, bool reverse, double* z, const double* x,
                    double* y, std::size_t n, const double* subtract, const double* add) {
  const double below = subtract ? *subtract : 0.0;
  const double above = add ? *add : 0.0;
  const std::size_t start = reverse ? n - 1 : 0;
  const std::ptrdiff_t step = reverse ? -1 : 1;
  if (!dispatchWavefront(FixedSections{}, sections, c, z, x + start, y + start, step, n, below,
                         above))
    cascadeAll(Scalar{c, z}, sections, x + start, y + start, step, n, below, above);
}

} // namespace

void sectionLanes1(const double* c, int sections, bool reverse, double* z, const double* x,
                   double* y, std::size_t n, const double* subtract, const double* add) {
  sectionLanes1Cloned(c, sections, reverse, z, x, y, n, subtract, add);
}

} // namespace vornaMath::detail
