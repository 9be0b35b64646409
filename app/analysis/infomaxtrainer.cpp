// Infomax block updates: natural-gradient steps of the extended or logistic rule on preallocated
// buffers, the online bias, momentum and the kurtosis-based sign estimate.
#include "analysis/infomaxtrainer.h"

#include "core/workerpool.h"
#include "system/random15.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace QVornaDataProcessing {

namespace {

constexpr double kWeightLimit = 1e8;
constexpr double kKurtosisMomentum = 0.5;
constexpr double kSignBias = 0.02;
constexpr int kSignCountLimit = 24; // a count above this doubles extblocks
constexpr double kSignCountFactor = 2;
constexpr int kKurtosisChunk = 1024; // frames per projection of the kurtosis estimate

// Uniform in [0, 1) from two 15-bit draws of the thread's generator (high, then low): 30 bits,
// so a recording of a million frames still reaches every frame.
double uniform30(int high, int low) {
  return static_cast<double>((static_cast<std::uint32_t>(high) << 15) |
                             static_cast<std::uint32_t>(low)) /
         1073741824.0;
}

double uniform30() {
  const int high = vornaSys::random15();
  return uniform30(high, vornaSys::random15());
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

// The kurtosis projection: 16 components (two vectors of 8) against a group of frames at a time,
// all held in registers, so the projected values are squared and summed without being stored.
// The products and sums are separate operations in a fixed order, the same in every clone.
using Float8 = float __attribute__((vector_size(32)));
constexpr int kRowBlock = 16;
constexpr int kFrameGroup = 6;

// The same vector at any float's address, for loads and stores through a float pointer.
using Float8Ref = float __attribute__((vector_size(32), aligned(4), may_alias));

// Adds the squares and fourth powers of the rows rb0 .. rb1 - 1 of w * x_f (w: rows x count,
// column-major, rows a multiple of kRowBlock) over the frames x[0 .. NF-1] to a2 and a4 (rows
// each), frame by frame.
template <int NF>
__attribute__((always_inline)) inline void projectGroup(float* a2, float* a4, const float* w,
                                                        int rows, int rb0, int rb1, int count,
                                                        const float* const* x) {
  for (int rb = rb0; rb < rb1; rb += kRowBlock) {
    Float8 lo[NF], hi[NF];
    for (int f = 0; f < NF; ++f) {
      lo[f] = Float8{};
      hi[f] = Float8{};
    }
    const float* wc = w + rb;
    for (int c = 0; c < count; ++c, wc += rows) {
      const Float8 w0 = *reinterpret_cast<const Float8Ref*>(wc);
      const Float8 w1 = *reinterpret_cast<const Float8Ref*>(wc + 8);
      for (int f = 0; f < NF; ++f) {
        const float s = x[f][c];
        lo[f] += w0 * s;
        hi[f] += w1 * s;
      }
    }
    Float8 s2lo = *reinterpret_cast<const Float8Ref*>(a2 + rb),
           s2hi = *reinterpret_cast<const Float8Ref*>(a2 + rb + 8);
    Float8 s4lo = *reinterpret_cast<const Float8Ref*>(a4 + rb),
           s4hi = *reinterpret_cast<const Float8Ref*>(a4 + rb + 8);
    for (int f = 0; f < NF; ++f) {
      const Float8 qlo = lo[f] * lo[f];
      const Float8 qhi = hi[f] * hi[f];
      s2lo += qlo;
      s2hi += qhi;
      s4lo += qlo * qlo;
      s4hi += qhi * qhi;
    }
    *reinterpret_cast<Float8Ref*>(a2 + rb) = s2lo;
    *reinterpret_cast<Float8Ref*>(a2 + rb + 8) = s2hi;
    *reinterpret_cast<Float8Ref*>(a4 + rb) = s4lo;
    *reinterpret_cast<Float8Ref*>(a4 + rb + 8) = s4hi;
  }
}

// Sums of squares and fourth powers of the rows rb0 .. rb1 - 1 of w * X(:, idx) over the frames
// j0 .. j1 - 1 of the n (all frames in order when idx is null), in single precision, into a2 and
// a4 (rows each; only those rows are written). w is rows x count, column-major, rows a multiple
// of kRowBlock; X is count x frames. Cloned for AVX2, which the loader picks where the processor
// has it.
__attribute__((target_clones("avx2", "default"))) void
projectChunk(float* a2, float* a4, const float* w, int rows, int rb0, int rb1, int count,
             const float* X, const int* idx, int j0, int j1, int n) {
  constexpr int kAhead = 4 * kFrameGroup; // frames prefetched ahead: random frames miss the cache
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
  auto column = [&](int j) { return X + static_cast<std::ptrdiff_t>(idx ? idx[j] : j) * count; };
  std::fill(a2 + rb0, a2 + rb1, 0.0f);
  std::fill(a4 + rb0, a4 + rb1, 0.0f);
  const int j1Groups = j0 + (j1 - j0) / kFrameGroup * kFrameGroup;
  int j = j0;
  const float* x[kFrameGroup];
  for (; j < j1Groups; j += kFrameGroup) {
    if (idx) {
      for (int f = 0; f < kFrameGroup && j + kAhead + f < n; ++f) {
        const char* next = reinterpret_cast<const char*>(column(j + kAhead + f));
        for (std::size_t b = 0; b < bytes; b += 64)
          __builtin_prefetch(next + b);
        __builtin_prefetch(next + bytes - 1);
      }
    }
    for (int f = 0; f < kFrameGroup; ++f)
      x[f] = column(j + f);
    projectGroup<kFrameGroup>(a2, a4, w, rows, rb0, rb1, count, x);
  }
  for (; j < j1; ++j) {
    x[0] = column(j);
    projectGroup<1>(a2, a4, w, rows, rb0, rb1, count, x);
  }
}

// Sums of squares and fourth powers of each row of w * X(:, idx) over n frames into m2 and m4
// (rows each, double): single-precision sums over up to kKurtosisChunk frames, then added up in
// double, chunk after chunk. Every (chunk, row block) pair is its own piece on `threads` worker
// threads, written into its own part of a2 and a4 (rows x chunks floats each), so the sums are
// the same on any number of threads.
void projectMoments(double* m2, double* m4, arma::fvec& a2, arma::fvec& a4, const float* w,
                    int rows, int count, const float* X, const int* idx, int n, int threads) {
  const int chunks = (n + kKurtosisChunk - 1) / kKurtosisChunk;
  const int rowBlocks = rows / kRowBlock;
  const auto size = static_cast<arma::uword>(rows) * static_cast<arma::uword>(std::max(chunks, 1));
  if (a2.n_elem < size) {
    a2.set_size(size);
    a4.set_size(size);
  }
  // A piece is a whole chunk, which reads its scattered frames once; only where the chunks are
  // fewer than the threads are they split into parts of their row blocks, each reading the
  // frames again (on 5 threads and 6 chunks a row block per piece took 1.3 to 2.5 times as long
  // as whole chunks: the reads of the random frames cost more than the products).
  const int splits =
      std::clamp((threads + chunks - 1) / std::max(chunks, 1), 1, std::max(rowBlocks, 1));
  const int rowsPerPiece = (std::max(rowBlocks, 1) + splits - 1) / splits;
  const int pieces = (rowBlocks + rowsPerPiece - 1) / rowsPerPiece;
  vornaIo::parallelFor(chunks * pieces, threads, [&](int task) {
    const int chunk = task / pieces;
    const int rb0 = (task % pieces) * rowsPerPiece * kRowBlock;
    const int rb1 = std::min(rows, rb0 + rowsPerPiece * kRowBlock);
    const int j0 = chunk * kKurtosisChunk;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(chunk) * rows;
    projectChunk(a2.memptr() + at, a4.memptr() + at, w, rows, rb0, rb1, count, X, idx, j0,
                 std::min(n, j0 + kKurtosisChunk), n);
  });
  std::fill_n(m2, rows, 0.0);
  std::fill_n(m4, rows, 0.0);
  for (int chunk = 0; chunk < chunks; ++chunk) {
    const float* p2 = a2.memptr() + static_cast<std::ptrdiff_t>(chunk) * rows;
    const float* p4 = a4.memptr() + static_cast<std::ptrdiff_t>(chunk) * rows;
    for (int r = 0; r < rows; ++r) {
      m2[r] += p2[r];
      m4[r] += p4[r];
    }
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
    // The estimate reads kurtsize scattered frames: on 2 MiB pages they cost no page walks.
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t bytes = (std::max<std::size_t>(X.n_elem * sizeof(float), 1) + kHugePage - 1) /
                              kHugePage * kHugePage;
    xfData.reset(static_cast<float*>(std::aligned_alloc(kHugePage, bytes)));
    if (!xfData)
      throw std::bad_alloc();
    madvise(xfData.get(), bytes, MADV_HUGEPAGE);
    std::copy(X.begin(), X.end(), xfData.get());
    if (static_cast<int>(X.n_cols) > rule.kurtsize) {
      draws.resize(rule.kurtsize);
      drawBits.resize(2 * static_cast<std::size_t>(rule.kurtsize));
    }
    const arma::uword padded = (ncomps + kRowBlock - 1) / kRowBlock * kRowBlock;
    Wf.set_size(padded, count);
    c2.set_size(padded);
    c4.set_size(padded);
    m2.set_size(padded);
    m4.set_size(padded);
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
    // All 15-bit draws in one call, two per frame, in the order single draws would come.
    vornaSys::random15Fill(drawBits.data(), drawBits.size());
    for (std::size_t i = 0; i < draws.size(); ++i)
      draws[i] = static_cast<int>(frames * uniform30(drawBits[2 * i], drawBits[2 * i + 1]));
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
    // The moments need only the sample, not its order: the frames are read as drawn (sorting
    // them cost more than the gather gained).
  }
  const int count = static_cast<int>(X.n_rows);
  const arma::uword ncomps = W.n_rows;
  // The weights in single precision, padded with zero rows to whole blocks of components.
  Wf.zeros();
  Wf.rows(0, ncomps - 1) = arma::conv_to<arma::fmat>::from(W);
  // The worker threads or this thread alone: each way in turn for the first estimates, then the
  // faster lately, the other again every 16th estimate to follow a change in the machine's load.
  const int workers = vornaIo::workerThreads();
  bool many = workers > 1;
  if (many) {
    const long k = timedEstimates++;
    const bool manyFaster = manyThreadsSeconds <= oneThreadSeconds;
    many = k < 4 ? k % 2 == 0 : (k % 16 == 0 ? !manyFaster : manyFaster);
  }
  const auto started = std::chrono::steady_clock::now();
  projectMoments(m2.memptr(), m4.memptr(), c2, c4, Wf.memptr(), static_cast<int>(Wf.n_rows), count,
                 xfData.get(), subset ? draws.data() : nullptr, n, many ? workers : 1);
  if (workers > 1) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double& recent = many ? manyThreadsSeconds : oneThreadSeconds;
    recent = timedEstimates <= 2 ? seconds : 0.75 * recent + 0.25 * seconds;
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
