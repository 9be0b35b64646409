#include "analysis/columnmedians.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The vector types only travel between inlined functions of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace QVornaDataProcessing {

namespace {

// Columns per block: a block of 64 rows stays within the first-level cache.
constexpr arma::uword kWidth = 32;
// Doubles per cache line.
constexpr arma::uword kLine = 8;

// Columns of one row of a block: 8, 4 or 2 doubles, moved through memcpy (unaligned, aliasing).
using Columns8 = double __attribute__((vector_size(64)));
using Columns4 = double __attribute__((vector_size(32)));
using Columns2 = double __attribute__((vector_size(16)));
static_assert(kWidth % 8 == 0);

// Runs the comparators over a block: the lower row of each takes the minima, the upper row the
// maxima, a vector V of columns at a time. The selects have the processor's min and max form;
// the values are absolute and free of NaN, so the form never shows.
template <class V>
__attribute__((always_inline)) inline void
sortBlockOf(double* block, const std::pair<uint32_t, uint32_t>* comparators, std::size_t count) {
  constexpr arma::uword w = sizeof(V) / sizeof(double);
  for (std::size_t i = 0; i < count; ++i) {
    double* lower = block + comparators[i].first * kWidth;
    double* upper = block + comparators[i].second * kWidth;
    for (arma::uword j = 0; j < kWidth; j += w) {
      V a, c;
      std::memcpy(&a, lower + j, sizeof(V));
      std::memcpy(&c, upper + j, sizeof(V));
      const V low = c < a ? c : a;
      const V high = a > c ? a : c;
      std::memcpy(lower + j, &low, sizeof(V));
      std::memcpy(upper + j, &high, sizeof(V));
    }
  }
}

using SortBlock = void (*)(double*, const std::pair<uint32_t, uint32_t>*, std::size_t);

// Eight columns a vector where the processor has 512-bit registers, four with AVX2, else two.
__attribute__((target("avx512f"))) void
sortBlockAvx512(double* block, const std::pair<uint32_t, uint32_t>* comparators,
                std::size_t count) {
  sortBlockOf<Columns8>(block, comparators, count);
}
__attribute__((target("avx2"))) void
sortBlockAvx2(double* block, const std::pair<uint32_t, uint32_t>* comparators, std::size_t count) {
  sortBlockOf<Columns4>(block, comparators, count);
}
void sortBlockPlain(double* block, const std::pair<uint32_t, uint32_t>* comparators,
                    std::size_t count) {
  sortBlockOf<Columns2>(block, comparators, count);
}

SortBlock pickSortBlock() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f"))
    return sortBlockAvx512;
  if (__builtin_cpu_supports("avx2"))
    return sortBlockAvx2;
  return sortBlockPlain;
}

const SortBlock sortBlock = pickSortBlock();

// |x| of rows 0 .. n-1 of columns s0 .. s0+3 into the block (row k's columns at k * kWidth),
// four rows at a time through a 4 x 4 transpose; true when a value is NaN.
using Double4 = double __attribute__((vector_size(32)));
using Double4Ref = double __attribute__((vector_size(32), aligned(8), may_alias));
using Bits4 = long __attribute__((vector_size(32)));

__attribute__((always_inline)) inline bool absoluteColumns4(const double* const* p, arma::uword n,
                                                            double* b) {
  const Bits4 magnitude = {0x7fffffffffffffffL, 0x7fffffffffffffffL, 0x7fffffffffffffffL,
                           0x7fffffffffffffffL};
  Bits4 nan = {};
  arma::uword k = 0;
  for (; k + 4 <= n; k += 4) {
    Double4 r[4];
    for (int j = 0; j < 4; ++j)
      r[j] = *reinterpret_cast<const Double4Ref*>(p[j] + k);
    const Double4 t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 2, 6);
    const Double4 t1 = __builtin_shufflevector(r[0], r[1], 1, 5, 3, 7);
    const Double4 t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 2, 6);
    const Double4 t3 = __builtin_shufflevector(r[2], r[3], 1, 5, 3, 7);
    const Double4 rows[4] = {
        __builtin_shufflevector(t0, t2, 0, 1, 4, 5), __builtin_shufflevector(t1, t3, 0, 1, 4, 5),
        __builtin_shufflevector(t0, t2, 2, 3, 6, 7), __builtin_shufflevector(t1, t3, 2, 3, 6, 7)};
    for (int i = 0; i < 4; ++i) {
      const Double4 a = __builtin_bit_cast(Double4, __builtin_bit_cast(Bits4, rows[i]) & magnitude);
      nan |= a != a;
      *reinterpret_cast<Double4Ref*>(b + (k + static_cast<arma::uword>(i)) * kWidth) = a;
    }
  }
  bool any = (nan[0] | nan[1] | nan[2] | nan[3]) != 0;
  for (; k < n; ++k)
    for (int j = 0; j < 4; ++j) {
      const double a = std::abs(p[j][k]);
      any |= std::isnan(a);
      b[k * kWidth + static_cast<arma::uword>(j)] = a;
    }
  return any;
}

__attribute__((target("avx2"))) bool absoluteColumns4Avx2(const double* const* p, arma::uword n,
                                                          double* b) {
  return absoluteColumns4(p, n, b);
}
bool absoluteColumns4Plain(const double* const* p, arma::uword n, double* b) {
  return absoluteColumns4(p, n, b);
}
using AbsoluteColumns = bool (*)(const double* const*, arma::uword, double*);
AbsoluteColumns pickAbsoluteColumns() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? absoluteColumns4Avx2 : absoluteColumns4Plain;
}
const AbsoluteColumns absoluteColumns = pickAbsoluteColumns();

} // namespace

double medianOf(std::vector<double>& v) {
  if (v.empty() || std::any_of(v.begin(), v.end(), [](double a) { return std::isnan(a); }))
    return std::numeric_limits<double>::quiet_NaN();
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1)
    return *mid;
  return (*std::max_element(v.begin(), mid) + *mid) / 2.0;
}

ColumnMedians::ColumnMedians(arma::uword rows) : n(rows) {
  // The network sorts n rows as the power-of-two network would with +inf rows below them: a
  // comparator reaching past row n would leave its upper row's value in place, so it is dropped.
  std::vector<std::pair<uint32_t, uint32_t>> all;
  for (arma::uword p = 1; p < n; p *= 2)
    for (arma::uword k = p; k >= 1; k /= 2)
      for (arma::uword j = k % p; j + k < n; j += 2 * k)
        for (arma::uword i = 0; i < k && i + j + k < n; ++i)
          if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
            all.emplace_back(static_cast<uint32_t>(i + j), static_cast<uint32_t>(i + j + k));
  // Only what reaches the middle rows matters: walk back from them.
  std::vector<char> needed(n, 0);
  if (n > 0) {
    needed[n / 2] = 1;
    if (n % 2 == 0)
      needed[n / 2 - 1] = 1;
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (needed[it->first] || needed[it->second]) {
      needed[it->first] = needed[it->second] = 1;
      comparators.push_back(*it);
    }
  std::reverse(comparators.begin(), comparators.end());
  // Room to start the rows on a cache line: a vector of a row then never straddles two.
  block.assign(n * kWidth + kLine, 0.0);
}

void ColumnMedians::absolute(const arma::Mat<double>& x, std::vector<double>& medians) {
  medians.resize(x.n_cols);
  absolute(x, 0, x.n_cols, medians.data());
}

void ColumnMedians::absolute(const arma::Mat<double>& x, arma::uword first, arma::uword count,
                             double* medians) {
  if (n == 0 || x.n_rows != n) {
    std::fill(medians, medians + count, std::numeric_limits<double>::quiet_NaN());
    return;
  }
  double* b = block.data();
  b += (kLine - reinterpret_cast<std::uintptr_t>(b) / sizeof(double) % kLine) % kLine;
  const arma::uword columns = first + count;
  for (arma::uword s0 = first; s0 < columns; s0 += kWidth) {
    const arma::uword w = std::min(kWidth, columns - s0);
    bool nan = false;
    arma::uword four = 0;
    for (; four + 4 <= w; four += 4) {
      const double* p[4] = {x.colptr(s0 + four), x.colptr(s0 + four + 1), x.colptr(s0 + four + 2),
                            x.colptr(s0 + four + 3)};
      nan |= absoluteColumns(p, n, b + four);
    }
    for (arma::uword s = four; s < w; ++s) {
      const double* p = x.colptr(s0 + s);
      for (arma::uword k = 0; k < n; ++k) {
        const double a = std::abs(p[k]);
        nan |= std::isnan(a);
        b[k * kWidth + s] = a;
      }
    }
    if (nan) {
      // Min and max do not order NaN: the plain selection, which reports it.
      for (arma::uword s = 0; s < w; ++s) {
        scratch.resize(n);
        for (arma::uword k = 0; k < n; ++k)
          scratch[k] = b[k * kWidth + s];
        medians[s0 - first + s] = medianOf(scratch);
      }
      continue;
    }
    // Lanes past w hold the previous block's values; they are sorted too and never read.
    sortBlock(b, comparators.data(), comparators.size());
    const double* upper = b + (n / 2) * kWidth;
    if (n % 2 == 1) {
      for (arma::uword s = 0; s < w; ++s)
        medians[s0 - first + s] = upper[s];
    } else {
      const double* lower = upper - kWidth;
      for (arma::uword s = 0; s < w; ++s)
        medians[s0 - first + s] = (lower[s] + upper[s]) / 2.0;
    }
  }
}

} // namespace QVornaDataProcessing
