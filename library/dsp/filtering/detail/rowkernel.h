#pragma once
// The kernels behind rowLaneFilter and wideRowLaneFilter (lanefilter.h): the transposed direct
// form II on lanes that lie side by side in memory, sample k of lane l at x[k * stride + l]. One
// sample of W lanes is one contiguous vector load, so the kernels need none of the transposes of
// the pointer-lane kernels (lanekernel.h) and the vector width is free: W = 8 where the
// processor has 512-bit registers, else 4. Each lane runs the operations of the platform's
// one-signal kernel in its order, so every lane's output equals a one-signal pass bit for bit.
// Include it only from lanefilter.cpp and the files that instantiate it; those are compiled
// without contraction (-ffp-contract=off), since the 512-bit instruction set brings fused
// multiply-adds.

#include "dsp/filtering/detail/lanefilter.h"

#include <cstddef>
#include <utility>
#include <vector>

// The vector helpers are always inlined: no vector crosses a real call (see lanekernel.h).
#pragma GCC diagnostic ignored "-Wpsabi"
// As in lanekernel.h: the loop vectoriser stays off in hand-vectorised kernels.
#pragma GCC optimize("no-tree-loop-vectorize")

namespace vornaMath::detail {

// One entry per kernel file; the arguments as rowLaneFilter's.
void iirRows4(const double* a, const double* b, int order, bool reverse, double* z, double* x,
              std::size_t stride, std::size_t n);
void firRows4(const double* a, const double* b, int order, bool reverse, double* z, double* x,
              std::size_t stride, std::size_t n);
void iirRows16(const double* a, const double* b, int order, bool reverse, double* z, double* x,
               std::size_t stride, std::size_t n);
void firRows16(const double* a, const double* b, int order, bool reverse, double* z, double* x,
               std::size_t stride, std::size_t n);

namespace {

// W doubles: one sample of W adjacent lanes, loaded and stored through the unaligned, aliasing
// form. Spelled out per width: vector attributes do not reach through a dependent alias.
template <int W> struct RowVecOf;
template <> struct RowVecOf<4> {
  using type = double __attribute__((vector_size(32)));
  using ref = double __attribute__((vector_size(32), aligned(8), may_alias));
};
template <> struct RowVecOf<8> {
  using type = double __attribute__((vector_size(64)));
  using ref = double __attribute__((vector_size(64), aligned(8), may_alias));
};
template <int W> using RowVec = typename RowVecOf<W>::type;
template <int W> using RowVecRef = typename RowVecOf<W>::ref;
static_assert(sizeof(RowVec<4>) == 4 * sizeof(double) && sizeof(RowVec<8>) == 8 * sizeof(double));

template <int W> __attribute__((always_inline)) inline RowVec<W> rowLoad(const double* p) {
  return *reinterpret_cast<const RowVecRef<W>*>(p);
}
template <int W>
__attribute__((always_inline)) inline void rowStore(double* p, const RowVec<W>& v) {
  *reinterpret_cast<RowVecRef<W>*>(p) = v;
}
template <int W> __attribute__((always_inline)) inline RowVec<W> rowBroadcast(double v) {
  RowVec<W> r;
  for (int l = 0; l < W; ++l)
    r[l] = v;
  return r;
}

// V registers of W lanes over x: register g holds lanes W g .. W g + W - 1.
template <int W, int V> struct RowLanes {
  double* p;
  std::size_t stride;

  __attribute__((always_inline)) RowVec<W> load(int g, std::size_t k) const {
    return rowLoad<W>(p + k * stride + W * g);
  }
  __attribute__((always_inline)) void store(int g, std::size_t k, const RowVec<W>& v) const {
    rowStore<W>(p + k * stride + W * g, v);
  }
};

// The recursion of lanekernel.h's step: y = b0 x + s0, s_i = (b_{i+1} x + s_{i+1}) - a_{i+1} y
// with s_order = 0 (the added zero is kept: it turns a -0 product into +0, as in the platform
// kernel). Separate multiplies and adds, never fused.
template <int M, bool Fir, typename L>
__attribute__((always_inline)) inline L rowStep(const L* bb, const L* aa, L* s, const L& xk) {
  const L yk = bb[0] * xk + s[0];
  for (int i = 0; i < M; ++i) {
    if constexpr (Fir)
      s[i] = bb[i + 1] * xk + s[i + 1];
    else
      s[i] = bb[i + 1] * xk + s[i + 1] - aa[i + 1] * yk;
  }
  return yk;
}

// The same with the state in memory (s: m + 1 vectors of W, the last a fixed zero), any order.
template <int W, bool Fir>
__attribute__((always_inline)) inline RowVec<W>
rowStepGeneral(const double* a, const double* b, int m, double* s, const RowVec<W>& xk) {
  const RowVec<W> yk = rowBroadcast<W>(b[0]) * xk + rowLoad<W>(s);
  for (int i = 0; i < m; ++i) {
    const RowVec<W> next = rowLoad<W>(s + (i + 1) * W);
    if constexpr (Fir)
      rowStore<W>(s + i * W, rowBroadcast<W>(b[i + 1]) * xk + next);
    else
      rowStore<W>(s + i * W,
                  rowBroadcast<W>(b[i + 1]) * xk + next - rowBroadcast<W>(a[i + 1]) * yk);
  }
  return yk;
}

// The walk over n samples: blocks of four samples, all of a block's loads before its steps
// (forward from sample 0, reverse from the last), the rest one sample at a time. stepAt(g, v)
// advances register g by one sample and returns its output.
template <int W, int V, bool Reverse, typename Step>
__attribute__((always_inline)) inline void rowWalk(const RowLanes<W, V>& x, std::size_t n,
                                                   Step&& stepAt) {
  const std::size_t blocks = n / 4;
  const std::size_t rest = n - 4 * blocks;
  const auto block = [&](std::size_t k) __attribute__((always_inline)) {
    RowVec<W> v[4][V];
    for (int t = 0; t < 4; ++t)
      for (int g = 0; g < V; ++g)
        v[t][g] = x.load(g, k + t);
    if constexpr (!Reverse) {
      for (int t = 0; t < 4; ++t)
        for (int g = 0; g < V; ++g)
          v[t][g] = stepAt(g, v[t][g]);
    } else {
      for (int t = 3; t >= 0; --t)
        for (int g = 0; g < V; ++g)
          v[t][g] = stepAt(g, v[t][g]);
    }
    for (int t = 0; t < 4; ++t)
      for (int g = 0; g < V; ++g)
        x.store(g, k + t, v[t][g]);
  };
  const auto single = [&](std::size_t k) __attribute__((always_inline)) {
    for (int g = 0; g < V; ++g)
      x.store(g, k, stepAt(g, x.load(g, k)));
  };
  if constexpr (!Reverse) {
    for (std::size_t c = 0; c < blocks; ++c)
      block(4 * c);
    for (std::size_t k = 4 * blocks; k < n; ++k)
      single(k);
  } else {
    for (std::size_t c = 0; c < blocks; ++c)
      block(n - 4 * (c + 1));
    for (std::size_t k = rest; k-- > 0;)
      single(k);
  }
}

// Orders with the state in registers; z[i * W V + W g + l] is state i of register g's lane l.
template <int M, bool Fir, bool Reverse, int W, int V>
__attribute__((always_inline)) inline void rowsFixed(const double* a, const double* b, double* z,
                                                     const RowLanes<W, V>& x, std::size_t n) {
  RowVec<W> bb[M + 1], aa[M + 1], s[V][M + 1];
  for (int i = 0; i <= M; ++i) {
    bb[i] = rowBroadcast<W>(b[i]);
    aa[i] = rowBroadcast<W>(Fir ? 0.0 : a[i]);
    for (int g = 0; g < V; ++g)
      s[g][i] = i < M ? rowLoad<W>(z + (i * V + g) * W) : RowVec<W>{};
  }
  rowWalk<W, V, Reverse>(
      x, n, [&](int g, const RowVec<W>& xk) __attribute__((always_inline)) {
        return rowStep<M, Fir>(bb, aa, s[g], xk);
      });
  for (int i = 0; i < M; ++i)
    for (int g = 0; g < V; ++g)
      rowStore<W>(z + (i * V + g) * W, s[g][i]);
}

template <bool Fir, bool Reverse, int W, int V>
__attribute__((always_inline)) inline void rowsGeneral(const double* a, const double* b, int m,
                                                       double* z, const RowLanes<W, V>& x,
                                                       std::size_t n) {
  const std::size_t each = static_cast<std::size_t>(m + 1) * W;
  std::vector<double> s(each * V, 0.0);
  for (int i = 0; i < m; ++i)
    for (int g = 0; g < V; ++g)
      for (int l = 0; l < W; ++l)
        s[g * each + i * W + l] = z[(i * V + g) * W + l];
  double* sp = s.data();
  rowWalk<W, V, Reverse>(
      x, n, [&](int g, const RowVec<W>& xk) __attribute__((always_inline)) {
        return rowStepGeneral<W, Fir>(a, b, m, sp + g * each, xk);
      });
  for (int i = 0; i < m; ++i)
    for (int g = 0; g < V; ++g)
      for (int l = 0; l < W; ++l)
        z[(i * V + g) * W + l] = s[g * each + i * W + l];
}

template <bool Fir, bool Reverse, int W, int V, int... Orders>
__attribute__((always_inline)) inline void
rowsDispatch(std::integer_sequence<int, Orders...>, const double* a, const double* b, int order,
             double* z, const RowLanes<W, V>& x, std::size_t n) {
  const bool fixed =
      ((order == Orders ? (rowsFixed<Orders, Fir, Reverse>(a, b, z, x, n), true) : false) || ...);
  if (!fixed)
    rowsGeneral<Fir, Reverse>(a, b, order, z, x, n);
}

// Orders 0 .. 12 keep their state in registers, as in the pointer-lane kernels.
using RowFixedOrders = std::integer_sequence<int, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

// W V lanes of x (form Fir), the direction chosen at run time.
template <bool Fir, int W, int V>
__attribute__((always_inline)) inline void rowsDirect(const double* a, const double* b, int order,
                                                      bool reverse, double* z, double* x,
                                                      std::size_t stride, std::size_t n) {
  const RowLanes<W, V> lanes{x, stride};
  if (reverse)
    rowsDispatch<Fir, true>(RowFixedOrders{}, a, b, order, z, lanes, n);
  else
    rowsDispatch<Fir, false>(RowFixedOrders{}, a, b, order, z, lanes, n);
}

using RowKernel = void (*)(const double*, const double*, int, bool, double*, double*, std::size_t,
                           std::size_t);

// Sixteen lanes: two 512-bit registers where the processor (and the system) has them, else four
// of 256 bits (AVX2) or their SSE halves; the same operations on every lane either way.
template <bool Fir>
__attribute__((target("avx512f"))) void rows16Avx512(const double* a, const double* b, int order,
                                                     bool reverse, double* z, double* x,
                                                     std::size_t stride, std::size_t n) {
  rowsDirect<Fir, 8, 2>(a, b, order, reverse, z, x, stride, n);
}
template <bool Fir>
__attribute__((target("avx2"))) void rows16Avx2(const double* a, const double* b, int order,
                                                bool reverse, double* z, double* x,
                                                std::size_t stride, std::size_t n) {
  rowsDirect<Fir, 4, 4>(a, b, order, reverse, z, x, stride, n);
}
template <bool Fir>
void rows16Plain(const double* a, const double* b, int order, bool reverse, double* z, double* x,
                 std::size_t stride, std::size_t n) {
  rowsDirect<Fir, 4, 4>(a, b, order, reverse, z, x, stride, n);
}
template <bool Fir> RowKernel pickRows16() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f"))
    return rows16Avx512<Fir>;
  if (__builtin_cpu_supports("avx2"))
    return rows16Avx2<Fir>;
  return rows16Plain<Fir>;
}

// Four lanes: one 256-bit register, or two SSE halves.
template <bool Fir>
__attribute__((target("avx2"))) void rows4Avx2(const double* a, const double* b, int order,
                                               bool reverse, double* z, double* x,
                                               std::size_t stride, std::size_t n) {
  rowsDirect<Fir, 4, 1>(a, b, order, reverse, z, x, stride, n);
}
template <bool Fir>
void rows4Plain(const double* a, const double* b, int order, bool reverse, double* z, double* x,
                std::size_t stride, std::size_t n) {
  rowsDirect<Fir, 4, 1>(a, b, order, reverse, z, x, stride, n);
}
template <bool Fir> RowKernel pickRows4() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2"))
    return rows4Avx2<Fir>;
  return rows4Plain<Fir>;
}

} // namespace

} // namespace vornaMath::detail
