// The transposed direct form II on four signals at once.
#include "dsp/filtering/detail/lanefilter.h"

#include <algorithm>
#include <utility>
#include <vector>

// The vector helpers below are always inlined, so no vector value crosses a call: the ABI
// note about passing 32-byte vectors without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vornaMath::detail {

namespace {

// Four doubles: one sample of each lane; the state is loaded and stored through the unaligned,
// aliasing form.
using Lane4 = double __attribute__((vector_size(32)));
using Lane4Ref = double __attribute__((vector_size(32), aligned(8), may_alias));
static_assert(kFilterLanes * sizeof(double) == sizeof(Lane4));

// One sample of each lane, and back.
struct Lanes {
  double* p[kFilterLanes];

  __attribute__((always_inline)) Lane4 load(std::size_t k) const {
    return Lane4{p[0][k], p[1][k], p[2][k], p[3][k]};
  }
  __attribute__((always_inline)) void store(std::size_t k, const Lane4& v) const {
    p[0][k] = v[0];
    p[1][k] = v[1];
    p[2][k] = v[2];
    p[3][k] = v[3];
  }
};

__attribute__((always_inline)) inline Lane4 loadState(const double* z) {
  return *reinterpret_cast<const Lane4Ref*>(z);
}
__attribute__((always_inline)) inline void storeState(double* z, const Lane4& v) {
  *reinterpret_cast<Lane4Ref*>(z) = v;
}
__attribute__((always_inline)) inline Lane4 broadcast(double v) { return Lane4{v, v, v, v}; }

// The sample indices of a pass: forward or from the end.
template <bool Reverse>
__attribute__((always_inline)) inline std::size_t at(std::size_t k, std::size_t n) {
  return Reverse ? n - 1 - k : k;
}

// The platform kernel's recursion, lane-wise: y = b0 x + s0, s_i = (b_{i+1} x + s_{i+1}) -
// a_{i+1} y with s_order = 0 (the added zero is kept: it turns a -0 product into +0, as there).
// Separate multiplies and adds, never fused, so every clone rounds alike. The order is a
// template argument for the common orders so that the state stays in registers.
template <int M, bool Fir, bool Reverse>
__attribute__((always_inline)) inline void runFixed(const double* a, const double* b, double* z,
                                                    const Lanes& x, std::size_t n) {
  Lane4 bb[M + 1], aa[M + 1], s[M + 1];
  for (int i = 0; i <= M; ++i) {
    bb[i] = broadcast(b[i]);
    aa[i] = broadcast(Fir ? 0.0 : a[i]);
    s[i] = i < M ? loadState(z + i * kFilterLanes) : Lane4{};
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = at<Reverse>(k, n);
    const Lane4 xk = x.load(j);
    const Lane4 yk = bb[0] * xk + s[0];
    for (int i = 0; i < M; ++i) {
      if constexpr (Fir)
        s[i] = bb[i + 1] * xk + s[i + 1];
      else
        s[i] = bb[i + 1] * xk + s[i + 1] - aa[i + 1] * yk;
    }
    x.store(j, yk);
  }
  for (int i = 0; i < M; ++i)
    storeState(z + i * kFilterLanes, s[i]);
}

// Any order, with the state in memory.
template <bool Fir, bool Reverse>
__attribute__((always_inline)) inline void runGeneral(const double* a, const double* b, int m,
                                                      double* z, const Lanes& x, std::size_t n) {
  std::vector<double> s(static_cast<std::size_t>(m + 1) * kFilterLanes, 0.0);
  std::copy(z, z + static_cast<std::size_t>(m) * kFilterLanes, s.begin());
  double* sp = s.data();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = at<Reverse>(k, n);
    const Lane4 xk = x.load(j);
    const Lane4 yk = broadcast(b[0]) * xk + loadState(sp);
    for (int i = 0; i < m; ++i) {
      const double* next = sp + (i + 1) * kFilterLanes;
      if constexpr (Fir)
        storeState(sp + i * kFilterLanes, broadcast(b[i + 1]) * xk + loadState(next));
      else
        storeState(sp + i * kFilterLanes,
                   broadcast(b[i + 1]) * xk + loadState(next) - broadcast(a[i + 1]) * yk);
    }
    x.store(j, yk);
  }
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(m) * kFilterLanes, z);
}

template <bool Fir, bool Reverse, int... Orders>
__attribute__((always_inline)) inline void dispatch(std::integer_sequence<int, Orders...>,
                                                    const double* a, const double* b, int order,
                                                    double* z, const Lanes& x, std::size_t n) {
  const bool fixed =
      ((order == Orders ? (runFixed<Orders, Fir, Reverse>(a, b, z, x, n), true) : false) || ...);
  if (!fixed)
    runGeneral<Fir, Reverse>(a, b, order, z, x, n);
}

// Orders 0 .. 12 (Butterworth band-passes up to sixth order) keep their state in registers.
using FixedOrders = std::integer_sequence<int, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

// Cloned for AVX2, which the loader picks where the processor has it (one register per sample
// of the four lanes); the default clone runs the same operations on two SSE halves.
__attribute__((target_clones("avx2", "default"))) void
laneFilterCloned(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                 const Lanes& x, std::size_t n) {
  if (fir) {
    if (reverse)
      dispatch<true, true>(FixedOrders{}, a, b, order, z, x, n);
    else
      dispatch<true, false>(FixedOrders{}, a, b, order, z, x, n);
  } else {
    if (reverse)
      dispatch<false, true>(FixedOrders{}, a, b, order, z, x, n);
    else
      dispatch<false, false>(FixedOrders{}, a, b, order, z, x, n);
  }
}

} // namespace

void laneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                double* const* lanes, std::size_t n) {
  if (n == 0)
    return;
  Lanes x;
  std::copy(lanes, lanes + kFilterLanes, x.p);
  laneFilterCloned(a, b, order, fir, reverse, z, x, n);
}

} // namespace vornaMath::detail
