// Infomax block updates: natural-gradient steps of the extended or logistic rule on preallocated
// buffers, the online bias, momentum and the kurtosis-based sign estimate.
#include "analysis/infomaxtrainer.h"

#include "system/random15.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QVornaDataProcessing {

namespace {

constexpr double kWeightLimit = 1e8;
constexpr double kKurtosisMomentum = 0.5;
constexpr double kSignBias = 0.02;
constexpr int kSignCountLimit = 24; // a count above this doubles extblocks
constexpr double kSignCountFactor = 2;
constexpr int kKurtosisChunk = 1024; // frames per projection of the kurtosis estimate

// Uniform in [0, 1) from two 15-bit draws of the thread's generator: 30 bits, so a recording of
// a million frames still reaches every frame.
double uniform30() {
  const auto high = static_cast<std::uint32_t>(vornaSys::random15());
  const auto low = static_cast<std::uint32_t>(vornaSys::random15());
  return static_cast<double>((high << 15) | low) / 1073741824.0;
}

// Ascending order by bytes (least significant first), only as many passes as the largest value
// needs; `scratch` has the size of `v`.
void radixSort(std::vector<int>& v, std::vector<int>& scratch, int largest) {
  for (int shift = 0; shift < 31 && (largest >> shift) > 0; shift += 8) {
    std::size_t counts[257] = {};
    for (int x : v)
      ++counts[((x >> shift) & 0xff) + 1];
    for (int b = 0; b < 256; ++b)
      counts[b + 1] += counts[b];
    for (int x : v)
      scratch[counts[(x >> shift) & 0xff]++] = x;
    v.swap(scratch);
  }
}

// Sums of squares and fourth powers of each row of p (rows x len, column-major). Cloned for
// AVX2, which the loader picks where the processor has it.
__attribute__((target_clones("avx2", "default"))) void
chunkMoments(float* a2, float* a4, const float* p, int rows, int len) {
  std::fill_n(a2, rows, 0.0f);
  std::fill_n(a4, rows, 0.0f);
  for (int j = 0; j < len; ++j) {
    const float* pj = p + static_cast<std::ptrdiff_t>(j) * rows;
    for (int r = 0; r < rows; ++r) {
      const float sq = pj[r] * pj[r];
      a2[r] += sq;
      a4[r] += sq * sq;
    }
  }
}

// The columns idx[0 .. n-1] of `in` side by side into `out`. The next columns are prefetched:
// random columns of a long recording are far apart in memory.
template <class T>
void gatherColumns(arma::Mat<T>& out, const arma::Mat<T>& in, const int* idx, int n) {
  constexpr int kAhead = 8;
  const arma::uword rows = in.n_rows;
  const std::size_t bytes = rows * sizeof(T);
  for (int j = 0; j < n; ++j) {
    if (j + kAhead < n) {
      const char* next = reinterpret_cast<const char*>(in.colptr(idx[j + kAhead]));
      for (std::size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(next + b);
    }
    std::memcpy(out.colptr(j), in.colptr(idx[j]), bytes);
  }
}

} // namespace

InfomaxTrainer::InfomaxTrainer(const Matrix_d& data, const Matrix_d& startWeights, int blockSize,
                               const Rule& r)
    : X(data), startweights(startWeights), rule(r), block(blockSize), extBlocks(r.extblocks) {
  const arma::uword ncomps = startweights.n_rows;
  const arma::uword count = startweights.n_cols;
  W = startweights;
  bias.zeros(ncomps);
  initialSigns();
  oldsigns.zeros(ncomps);
  oldkk.zeros(ncomps);
  prevweights = W;
  prevwtchange.zeros(ncomps, count);
  Xb.set_size(count, block);
  U.set_size(ncomps, block);
  Z.set_size(ncomps, block);
  M.set_size(ncomps, ncomps);
  WG.set_size(ncomps, count);
  ysum.set_size(ncomps);
  if (rule.extended && rule.extblocks > 0) {
    // Single precision halves the memory traffic and doubles the product's speed; its rounding
    // is far below the sampling error of a kurtosis from kurtsize frames.
    Xf = arma::conv_to<arma::fmat>::from(X);
    if (static_cast<int>(X.n_cols) > rule.kurtsize) {
      Xk.set_size(count, kKurtosisChunk);
      draws.resize(rule.kurtsize);
      drawScratch.resize(rule.kurtsize);
    }
    P.set_size(ncomps, kKurtosisChunk);
    c2.set_size(ncomps);
    c4.set_size(ncomps);
    m2.set_size(ncomps);
    m4.set_size(ncomps);
  }
}

void InfomaxTrainer::initialSigns() {
  signs.ones(W.n_rows);
  for (int k = 0; k < rule.nsub && k < static_cast<int>(signs.n_elem); ++k)
    signs(k) = -1;
}

void InfomaxTrainer::restart() {
  W = startweights;
  prevweights = startweights;
  prevwtchange.zeros();
  bias.zeros();
  initialSigns();
  oldsigns.zeros();
  resetBlockCount();
}

bool InfomaxTrainer::trainBlock(const int* idx, double lrate) {
  const arma::uword ncomps = W.n_rows;
  gatherColumns(Xb, X, idx, block);
  U = W * Xb;
  for (int j = 0; j < block; ++j) {
    double* u = U.colptr(j);
    for (arma::uword r = 0; r < ncomps; ++r)
      u[r] += bias(r);
  }
  // Both rules are W += lrate (BI - Z U') W with Z = S tanh(U) + U (extended) or
  // Z = 2 sigmoid(U) - 1 (logistic), so one product forms the whole gradient.
  // ysum collects the bias gradient: -2 times the row sums of tanh(U), or the row sums of
  // 1 - 2 sigmoid(U).
  ysum.zeros();
  const double* s = signs.memptr();
  double* ys = ysum.memptr();
  if (rule.extended) {
    for (int j = 0; j < block; ++j) {
      const double* u = U.colptr(j);
      double* z = Z.colptr(j);
      for (arma::uword r = 0; r < ncomps; ++r) {
        const double y = std::tanh(u[r]);
        ys[r] += y;
        z[r] = s[r] * y + u[r];
      }
    }
    ysum *= -2.0;
  } else {
    for (int j = 0; j < block; ++j) {
      const double* u = U.colptr(j);
      double* z = Z.colptr(j);
      for (arma::uword r = 0; r < ncomps; ++r) {
        z[r] = 2.0 / (1.0 + std::exp(-u[r])) - 1.0;
        ys[r] -= z[r];
      }
    }
  }
  M = Z * U.t();
  M *= -1.0;
  M.diag() += static_cast<double>(block);
  WG = M * W;
  W += lrate * WG;
  if (rule.bias)
    bias += lrate * ysum;
  if (rule.momentum > 0) {
    W += rule.momentum * prevwtchange;
    prevwtchange = W - prevweights;
    prevweights = W;
  }
  const double* w = W.memptr();
  for (arma::uword i = 0; i < W.n_elem; ++i) {
    if (!(std::abs(w[i]) <= kWeightLimit))
      return false;
  }
  if (rule.extended && extBlocks > 0 && blockNo % extBlocks == 0)
    estimateSigns();
  ++blockNo;
  return true;
}

void InfomaxTrainer::estimateSigns() {
  const int frames = static_cast<int>(X.n_cols);
  const bool subset = frames > rule.kurtsize;
  const int n = subset ? rule.kurtsize : frames;
  if (subset) {
    for (int& d : draws)
      d = static_cast<int>(frames * uniform30());
    // Frame 0 is never used for the estimate: its draws are made again.
    bool again = true;
    while (again) {
      again = false;
      for (int& d : draws) {
        if (d == 0) {
          d = static_cast<int>(frames * uniform30());
          again = again || d == 0;
        }
      }
    }
    // The moments do not depend on the order of the frames; in ascending order the gather walks
    // the recording front to back instead of jumping across it.
    radixSort(draws, drawScratch, frames - 1);
  }
  // Chunks of frames small enough for the cache: gathered, projected and reduced while hot.
  const arma::uword count = X.n_rows;
  const arma::uword ncomps = W.n_rows;
  Wf = arma::conv_to<arma::fmat>::from(W);
  double* s2 = m2.memptr();
  double* s4 = m4.memptr();
  std::fill_n(s2, ncomps, 0.0);
  std::fill_n(s4, ncomps, 0.0);
  for (int c0 = 0; c0 < n; c0 += kKurtosisChunk) {
    const int len = std::min(kKurtosisChunk, n - c0);
    float* source;
    if (subset) {
      gatherColumns(Xk, Xf, draws.data() + c0, len);
      source = Xk.memptr();
    } else {
      source = Xf.colptr(c0);
    }
    const arma::fmat xk(source, count, len, false, true);
    arma::fmat p(P.memptr(), ncomps, len, false, true);
    p = Wf * xk;
    // Single-precision sums over one chunk lose nothing that matters and let the loop run in
    // vector registers; the chunks add up in double.
    float* a2 = c2.memptr();
    float* a4 = c4.memptr();
    chunkMoments(a2, a4, p.memptr(), static_cast<int>(ncomps), len);
    for (arma::uword r = 0; r < ncomps; ++r) {
      s2[r] += a2[r];
      s4[r] += a4[r];
    }
  }
  bool same = true;
  for (arma::uword r = 0; r < ncomps; ++r) {
    const double mean2 = m2(r) / static_cast<double>(n);
    const double kk = m4(r) / static_cast<double>(n) / (mean2 * mean2) - 3.0;
    const double smoothed = kKurtosisMomentum * kk + (1.0 - kKurtosisMomentum) * oldkk(r);
    oldkk(r) = smoothed;
    const double v = smoothed + kSignBias;
    const double s = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
    signs(r) = s;
    same = same && s == oldsigns(r);
    oldsigns(r) = s;
  }
  signCount = same ? signCount + 1 : 0;
  if (signCount > kSignCountLimit) {
    extBlocks = static_cast<int>(kSignCountFactor * extBlocks);
    signCount = 0;
  }
  ++estimates;
}

} // namespace QVornaDataProcessing
