#include "analysis/columnmedians.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The vector types only travel between inlined functions of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace QVornaDataProcessing {

namespace {

// Columns per block: a block of 64 rows stays within the first-level cache.
constexpr arma::uword kWidth = 32;

// Four columns of one row of a block, loaded and stored through the unaligned, aliasing form.
using Columns4 = double __attribute__((vector_size(32)));
using Columns4Ref = double __attribute__((vector_size(32), aligned(8), may_alias));
static_assert(kWidth % 4 == 0);

// Runs the comparators over a block: the lower row of each takes the minima, the upper row the
// maxima. Cloned for AVX2, which the loader picks where the processor has it; the default clone
// runs the same selects on two SSE halves.
__attribute__((target_clones("avx2", "default"))) void
sortBlock(double* block, const std::pair<uint32_t, uint32_t>* comparators, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    auto* lower = reinterpret_cast<Columns4Ref*>(block + comparators[i].first * kWidth);
    auto* upper = reinterpret_cast<Columns4Ref*>(block + comparators[i].second * kWidth);
    for (arma::uword j = 0; j < kWidth / 4; ++j) {
      const Columns4 a = lower[j];
      const Columns4 c = upper[j];
      const auto below = c < a;
      lower[j] = below ? c : a;
      upper[j] = below ? a : c;
    }
  }
}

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
  block.assign(n * kWidth, 0.0);
}

void ColumnMedians::absolute(const arma::Mat<double>& x, std::vector<double>& medians) {
  const arma::uword columns = x.n_cols;
  medians.resize(columns);
  if (n == 0 || x.n_rows != n) {
    std::fill(medians.begin(), medians.end(), std::numeric_limits<double>::quiet_NaN());
    return;
  }
  double* b = block.data();
  for (arma::uword s0 = 0; s0 < columns; s0 += kWidth) {
    const arma::uword w = std::min(kWidth, columns - s0);
    bool nan = false;
    for (arma::uword s = 0; s < w; ++s) {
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
        medians[s0 + s] = medianOf(scratch);
      }
      continue;
    }
    // Lanes past w hold the previous block's values; they are sorted too and never read.
    sortBlock(b, comparators.data(), comparators.size());
    const double* upper = b + (n / 2) * kWidth;
    if (n % 2 == 1) {
      for (arma::uword s = 0; s < w; ++s)
        medians[s0 + s] = upper[s];
    } else {
      const double* lower = upper - kWidth;
      for (arma::uword s = 0; s < w; ++s)
        medians[s0 + s] = (lower[s] + upper[s]) / 2.0;
    }
  }
}

} // namespace QVornaDataProcessing
