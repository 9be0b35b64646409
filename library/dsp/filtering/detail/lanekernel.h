#pragma once
// The kernels behind the lane filters (lanefilter.h), shared by the files that instantiate them:
// each instantiates one form and lane count, so that no single file takes minutes to compile.
// Include it only from those files: the settings below hold for the whole including file.

#include "dsp/filtering/detail/lanefilter.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The vector helpers below are always inlined, so no vector value crosses a call: the ABI
// note about passing 32-byte vectors without AVX does not apply (the kernel files are also
// compiled with -Wno-psabi: GCC gives that note after the pragma's reach).
#pragma GCC diagnostic ignored "-Wpsabi"
// The kernels are vectorised by hand. GCC 12's loop vectoriser at -O3 rewrote the state updates
// of the single-sample steps so that the final state of a pass whose length is no multiple of four
// came out wrong (orders 10 to 12, four lanes), while the outputs were right: it stays off here.
#pragma GCC optimize("no-tree-loop-vectorize")

namespace vornaMath::detail {

// One entry per kernel file; the lanes, z and the rest as in lanefilter.h.
void iirLanes4(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n);
void iirLanes8(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n);
void firLanes4(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n);
void firLanes8(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n);
// The section cascades, one file per direction too (the heaviest kernels).
void sectionLanes4(const double* c, int sections, double* z, double* const* lanes, std::size_t n,
                   const double* subtract, const double* add);
void sectionLanes8(const double* c, int sections, double* z, double* const* lanes, std::size_t n,
                   const double* subtract, const double* add);
void reverseSectionLanes4(const double* c, int sections, double* z, double* const* lanes,
                          std::size_t n, const double* subtract, const double* add);
void reverseSectionLanes8(const double* c, int sections, double* z, double* const* lanes,
                          std::size_t n, const double* subtract, const double* add);
// The cascade on one signal, either direction (z with two values per section), from x into y.
void sectionLanes1(const double* c, int sections, bool reverse, double* z, const double* x,
                   double* y, std::size_t n, const double* subtract, const double* add);

namespace {

// Four doubles: one sample of four lanes, or four samples of one lane; loaded and stored
// through the unaligned, aliasing form.
using Lane4 = double __attribute__((vector_size(32)));
using Lane4Ref = double __attribute__((vector_size(32), aligned(8), may_alias));
static_assert(kFilterLanes * sizeof(double) == sizeof(Lane4));
static_assert(kWideFilterLanes == 2 * kFilterLanes);

__attribute__((always_inline)) inline Lane4 loadu(const double* p) {
  return *reinterpret_cast<const Lane4Ref*>(p);
}
__attribute__((always_inline)) inline void storeu(double* p, const Lane4& v) {
  *reinterpret_cast<Lane4Ref*>(p) = v;
}
__attribute__((always_inline)) inline Lane4 broadcast(double v) { return Lane4{v, v, v, v}; }

// Rows to columns of a 4 x 4 block (its own inverse).
__attribute__((always_inline)) inline void transpose(Lane4 r[4]) {
  const Lane4 t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 2, 6);
  const Lane4 t1 = __builtin_shufflevector(r[0], r[1], 1, 5, 3, 7);
  const Lane4 t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 2, 6);
  const Lane4 t3 = __builtin_shufflevector(r[2], r[3], 1, 5, 3, 7);
  r[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  r[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  r[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  r[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// V registers of four lanes each: lane 4g + l is register g's element l.
template <int V> struct Lanes {
  double* p[4 * V];

  // One sample of register g's lanes, and back.
  __attribute__((always_inline)) Lane4 load(int g, std::size_t k) const {
    return Lane4{p[4 * g][k], p[4 * g + 1][k], p[4 * g + 2][k], p[4 * g + 3][k]};
  }
  __attribute__((always_inline)) void store(int g, std::size_t k, const Lane4& v) const {
    for (int l = 0; l < 4; ++l)
      p[4 * g + l][k] = v[l];
  }
  // Samples k .. k+3 of register g's lanes: v[t] holds sample k + t of the four lanes.
  __attribute__((always_inline)) void load4(int g, std::size_t k, Lane4 v[4]) const {
    for (int l = 0; l < 4; ++l)
      v[l] = loadu(p[4 * g + l] + k);
    transpose(v);
  }
  // Lanes naming one signal write equal values, the reads of the block done before.
  __attribute__((always_inline)) void store4(int g, std::size_t k, Lane4 v[4]) const {
    transpose(v);
    for (int l = 0; l < 4; ++l)
      storeu(p[4 * g + l] + k, v[l]);
  }
};

// The platform kernel's recursion, lane-wise: y = b0 x + s0, s_i = (b_{i+1} x + s_{i+1}) -
// a_{i+1} y with s_order = 0 (the added zero is kept: it turns a -0 product into +0, as there).
// Separate multiplies and adds, never fused, so every clone rounds alike.
template <int M, bool Fir>
__attribute__((always_inline)) inline Lane4 step(const Lane4* bb, const Lane4* aa, Lane4* s,
                                                 const Lane4& xk) {
  const Lane4 yk = bb[0] * xk + s[0];
  for (int i = 0; i < M; ++i) {
    if constexpr (Fir)
      s[i] = bb[i + 1] * xk + s[i + 1];
    else
      s[i] = bb[i + 1] * xk + s[i + 1] - aa[i + 1] * yk;
  }
  return yk;
}

// The same with the state in memory, for any order.
template <bool Fir>
__attribute__((always_inline)) inline Lane4 stepGeneral(const double* a, const double* b, int m,
                                                        double* s, const Lane4& xk) {
  const Lane4 yk = broadcast(b[0]) * xk + loadu(s);
  for (int i = 0; i < m; ++i) {
    const double* next = s + (i + 1) * 4;
    if constexpr (Fir)
      storeu(s + i * 4, broadcast(b[i + 1]) * xk + loadu(next));
    else
      storeu(s + i * 4, broadcast(b[i + 1]) * xk + loadu(next) - broadcast(a[i + 1]) * yk);
  }
  return yk;
}

// The walk over n samples shared by both forms: whole blocks of four samples through the
// transposes (forward from sample 0, reverse from the last), the rest one sample at a time.
// stepAt(g, x) advances register g by one sample x and returns its output.
template <int V, bool Reverse, typename Step>
__attribute__((always_inline)) inline void walk(const Lanes<V>& x, std::size_t n, Step&& stepAt) {
  const std::size_t blocks = n / 4;
  const std::size_t rest = n - 4 * blocks;
  // Every register's lanes are read before any is written, here as in the blocks: lanes of two
  // registers may name one signal.
  const auto single = [&](std::size_t k) {
    Lane4 v[V];
    for (int g = 0; g < V; ++g)
      v[g] = x.load(g, k);
    for (int g = 0; g < V; ++g)
      v[g] = stepAt(g, v[g]);
    for (int g = 0; g < V; ++g)
      x.store(g, k, v[g]);
  };
  if constexpr (!Reverse) {
    for (std::size_t c = 0; c < blocks; ++c) {
      const std::size_t k = 4 * c;
      Lane4 v[V][4];
      for (int g = 0; g < V; ++g)
        x.load4(g, k, v[g]);
      for (int t = 0; t < 4; ++t)
        for (int g = 0; g < V; ++g)
          v[g][t] = stepAt(g, v[g][t]);
      for (int g = 0; g < V; ++g)
        x.store4(g, k, v[g]);
    }
    for (std::size_t k = 4 * blocks; k < n; ++k)
      single(k);
  } else {
    for (std::size_t c = 0; c < blocks; ++c) {
      const std::size_t k = n - 4 * (c + 1);
      Lane4 v[V][4];
      for (int g = 0; g < V; ++g)
        x.load4(g, k, v[g]);
      for (int t = 3; t >= 0; --t)
        for (int g = 0; g < V; ++g)
          v[g][t] = stepAt(g, v[g][t]);
      for (int g = 0; g < V; ++g)
        x.store4(g, k, v[g]);
    }
    for (std::size_t k = rest; k-- > 0;)
      single(k);
  }
}

// The order is a template argument for the common orders so that the state stays in registers.
template <int M, bool Fir, bool Reverse, int V>
__attribute__((always_inline)) inline void runFixed(const double* a, const double* b, double* z,
                                                    const Lanes<V>& x, std::size_t n) {
  Lane4 bb[M + 1], aa[M + 1], s[V][M + 1];
  for (int i = 0; i <= M; ++i) {
    bb[i] = broadcast(b[i]);
    aa[i] = broadcast(Fir ? 0.0 : a[i]);
    for (int g = 0; g < V; ++g)
      s[g][i] = i < M ? loadu(z + (i * V + g) * 4) : Lane4{};
  }
  walk<V, Reverse>(x, n, [&](int g, const Lane4& xk) { return step<M, Fir>(bb, aa, s[g], xk); });
  for (int i = 0; i < M; ++i)
    for (int g = 0; g < V; ++g)
      storeu(z + (i * V + g) * 4, s[g][i]);
}

// Any order, with the state in memory: register g's state values s[g] (m + 1 of them, the last a
// fixed zero).
template <bool Fir, bool Reverse, int V>
__attribute__((always_inline)) inline void runGeneral(const double* a, const double* b, int m,
                                                      double* z, const Lanes<V>& x, std::size_t n) {
  const std::size_t each = static_cast<std::size_t>(m + 1) * 4;
  std::vector<double> s(each * V, 0.0);
  for (int i = 0; i < m; ++i)
    for (int g = 0; g < V; ++g)
      std::copy(z + (i * V + g) * 4, z + (i * V + g + 1) * 4, s.begin() + g * each + i * 4);
  double* sp = s.data();
  walk<V, Reverse>(
      x, n, [&](int g, const Lane4& xk) { return stepGeneral<Fir>(a, b, m, sp + g * each, xk); });
  for (int i = 0; i < m; ++i)
    for (int g = 0; g < V; ++g)
      std::copy(s.begin() + g * each + i * 4, s.begin() + g * each + (i + 1) * 4,
                z + (i * V + g) * 4);
}

template <bool Fir, bool Reverse, int V, int... Orders>
__attribute__((always_inline)) inline void dispatch(std::integer_sequence<int, Orders...>,
                                                    const double* a, const double* b, int order,
                                                    double* z, const Lanes<V>& x, std::size_t n) {
  const bool fixed =
      ((order == Orders ? (runFixed<Orders, Fir, Reverse, V>(a, b, z, x, n), true) : false) || ...);
  if (!fixed)
    runGeneral<Fir, Reverse, V>(a, b, order, z, x, n);
}

// Orders 0 .. 12 (Butterworth band-passes up to sixth order) keep their state in registers.
using FixedOrders = std::integer_sequence<int, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>;

// One form (Fir) and direction chosen at run time, for V registers of lanes.
template <bool Fir, int V>
__attribute__((always_inline)) inline void runDirect(const double* a, const double* b, int order,
                                                     bool reverse, double* z, const Lanes<V>& x,
                                                     std::size_t n) {
  if (reverse)
    dispatch<Fir, true>(FixedOrders{}, a, b, order, z, x, n);
  else
    dispatch<Fir, false>(FixedOrders{}, a, b, order, z, x, n);
}

// One sample v of register g through the sections: k their coefficients (five each), s the
// register's state (two per section).
__attribute__((always_inline)) inline Lane4 cascade(const Lane4* k, Lane4* s, int count, Lane4 v) {
  for (int j = 0; j < count; ++j) {
    const Lane4* kj = k + 5 * j;
    const Lane4 y = kj[0] * v + s[2 * j];
    s[2 * j] = kj[1] * v + s[2 * j + 1] - kj[3] * y;
    s[2 * j + 1] = kj[2] * v - kj[4] * y;
    v = y;
  }
  return v;
}

// The offsets of register g's lanes (zero without any).
__attribute__((always_inline)) inline Lane4 offsets(const double* v, int g) {
  return v ? loadu(v + 4 * g) : Lane4{};
}

// S sections with the coefficients and the state in local arrays the compiler keeps in
// registers (S > 0); register g's state of section j, element i, is s[g][2 j + i].
template <int S, bool Reverse, int V>
__attribute__((always_inline)) inline void runSections(const double* c, double* z,
                                                       const Lanes<V>& x, std::size_t n,
                                                       const double* subtract, const double* add) {
  Lane4 k[5 * S], s[V][2 * S], below[V], above[V];
  for (int j = 0; j < 5 * S; ++j)
    k[j] = broadcast(c[j]);
  for (int g = 0; g < V; ++g) {
    for (int i = 0; i < 2 * S; ++i)
      s[g][i] = loadu(z + (i * V + g) * 4);
    below[g] = offsets(subtract, g);
    above[g] = offsets(add, g);
  }
  walk<V, Reverse>(
      x, n, [&](int g, const Lane4& xk) { return cascade(k, s[g], S, xk - below[g]) + above[g]; });
  for (int i = 0; i < 2 * S; ++i)
    for (int g = 0; g < V; ++g)
      storeu(z + (i * V + g) * 4, s[g][i]);
}

// Any number of sections, coefficients and state in memory. A vector of Lane4 would lose the
// type's alignment (attributes do not pass into template arguments): a double buffer is aligned
// by hand.
template <bool Reverse, int V>
__attribute__((always_inline)) inline void
runSectionsGeneral(const double* c, int count, double* z, const Lanes<V>& x, std::size_t n,
                   const double* subtract, const double* add) {
  const std::size_t vectors = static_cast<std::size_t>(count) * (5 + 2 * V);
  std::vector<double> memory(4 * vectors + 4);
  void* start = memory.data();
  std::size_t room = memory.size() * sizeof(double);
  Lane4* k = static_cast<Lane4*>(std::align(sizeof(Lane4), vectors * sizeof(Lane4), start, room));
  Lane4* s = k + 5 * count;
  Lane4 below[V], above[V];
  for (int j = 0; j < 5 * count; ++j)
    k[j] = broadcast(c[j]);
  for (int g = 0; g < V; ++g) {
    for (int i = 0; i < 2 * count; ++i)
      s[2 * count * g + i] = loadu(z + (i * V + g) * 4);
    below[g] = offsets(subtract, g);
    above[g] = offsets(add, g);
  }
  walk<V, Reverse>(x, n, [&](int g, const Lane4& xk) {
    return cascade(k, s + 2 * count * g, count, xk - below[g]) + above[g];
  });
  for (int i = 0; i < 2 * count; ++i)
    for (int g = 0; g < V; ++g)
      storeu(z + (i * V + g) * 4, s[2 * count * g + i]);
}

template <bool Reverse, int V, int... Counts>
__attribute__((always_inline)) inline void
dispatchSections(std::integer_sequence<int, Counts...>, const double* c, int sections, double* z,
                 const Lanes<V>& x, std::size_t n, const double* subtract, const double* add) {
  const bool fixed =
      ((sections == Counts ? (runSections<Counts, Reverse, V>(c, z, x, n, subtract, add), true)
                           : false) ||
       ...);
  if (!fixed)
    runSectionsGeneral<Reverse, V>(c, sections, z, x, n, subtract, add);
}

// Up to ten sections (order 20) keep their state in registers.
using FixedSections = std::integer_sequence<int, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10>;

// The lane pointers of V registers, as a kernel reads them.
template <int V> Lanes<V> lanesOf(double* const* lanes) {
  Lanes<V> x;
  std::copy(lanes, lanes + 4 * V, x.p);
  return x;
}

} // namespace

} // namespace vornaMath::detail
