// Infomax block updates: natural-gradient steps of the extended or logistic rule on preallocated
// buffers, the online bias, momentum and the kurtosis-based sign estimate.
#include "analysis/infomaxtrainer.h"

#include "core/workerpool.h"
#include "system/random15.h"

#include <algorithm>
#include <bit>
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
constexpr int kUpdateSlice = 16;     // frames or components per piece of a weight update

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

// The columns idx[j0 .. j1-1] of `in` into the same columns of `out`. The next columns are
// prefetched: random columns of a long recording are far apart in memory.
template <class T>
void gatherColumns(arma::Mat<T>& out, const arma::Mat<T>& in, const int* idx, int j0, int j1) {
  constexpr int kAhead = 8;
  const arma::uword rows = in.n_rows;
  const std::size_t bytes = rows * sizeof(T);
  for (int j = j0; j < j1; ++j) {
    if (j + kAhead < j1) {
      const char* next = reinterpret_cast<const char*>(in.colptr(idx[j + kAhead]));
      for (std::size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(next + b);
    }
    std::memcpy(out.colptr(j), in.colptr(idx[j]), bytes);
  }
}

// tanh of n values (u and y may be the same), four at a time: 1 - 2 / (1 + e^2u), e^2u from a
// degree-13 polynomial on the reduced argument and the power of two put into the exponent. Its
// absolute error (a few units in the last place of 1) is all the update can see: tanh enters
// only added to u or summed. Beyond |u| = 20 tanh rounds to +-1, so the argument is clamped
// there; NaN stays NaN. Plain products and sums in a fixed order, the same in every clone.
using Double4 = double __attribute__((vector_size(32)));
using Long4 = long long __attribute__((vector_size(32)));
using Double4Ref = double __attribute__((vector_size(32), aligned(8), may_alias));

__attribute__((always_inline)) inline Double4 tanh4(Double4 u) {
  constexpr double kClamp = 20.0;
  constexpr double kInvLn2 = 1.44269504088896338700e+00;
  constexpr double kLn2Hi = 6.93147180369123816490e-01; // trailing zeros: n * kLn2Hi is exact
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52: rounds to an integer in the low bits
  const Double4 hi = Double4{} + kClamp;
  const Double4 lo = Double4{} - kClamp;
  Double4 t = u > hi ? hi : (u < lo ? lo : u);
  t = t + t;
  const Double4 kd = t * kInvLn2 + kShift;
  const Double4 n = kd - kShift;
  const Double4 r = (t - n * kLn2Hi) - n * kLn2Lo;
  // e^r for |r| <= ln2 / 2: Taylor terms to r^13 / 13!, below 1e-17 after it.
  Double4 p = r * (1.0 / 6227020800.0) + (1.0 / 479001600.0);
  p = p * r + (1.0 / 39916800.0);
  p = p * r + (1.0 / 3628800.0);
  p = p * r + (1.0 / 362880.0);
  p = p * r + (1.0 / 40320.0);
  p = p * r + (1.0 / 5040.0);
  p = p * r + (1.0 / 720.0);
  p = p * r + (1.0 / 120.0);
  p = p * r + (1.0 / 24.0);
  p = p * r + (1.0 / 6.0);
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  const Long4 bits = std::bit_cast<Long4>(kd);
  const Long4 scaleBits = (bits + 1023) << 52;
  const Double4 e = p * std::bit_cast<Double4>(scaleBits);
  return 1.0 - 2.0 / (1.0 + e);
}

__attribute__((target_clones("avx2", "default"))) void tanhValues(double* y, const double* u,
                                                                  std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4)
    *reinterpret_cast<Double4Ref*>(y + i) = tanh4(*reinterpret_cast<const Double4Ref*>(u + i));
  if (i < n) {
    Double4 rest{};
    for (std::size_t k = i; k < n; ++k)
      rest[k - i] = u[k];
    rest = tanh4(rest);
    for (std::size_t k = i; k < n; ++k)
      y[k] = rest[k - i];
  }
}

// C = alpha A B (op: 'N' or 'T' for A', B') through the library's BLAS: pieces of the update
// are products on parts of the buffers, which the matrix classes would copy.
void gemm(char ta, char tb, int m, int n, int k, double alpha, const double* a, int lda,
          const double* b, int ldb, double* c, int ldc) {
  const arma::blas_int bm = m, bn = n, bk = k, blda = lda, bldb = ldb, bldc = ldc;
  const double zero = 0.0;
  arma::blas::gemm(&ta, &tb, &bm, &bn, &bk, &alpha, a, &blda, b, &bldb, &zero, c, &bldc);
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

double secondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

} // namespace

int InfomaxTrainer::FasterWay::threads(int workers) {
  if (workers <= 1) {
    many = false;
    timed = -1;
    return 1;
  }
  if (timed < 0)
    timed = 0;
  const long k = timed++;
  const bool manyFaster = manyThreadsSeconds <= oneThreadSeconds;
  many = k < 4 ? k % 2 == 0 : (k % 16 == 0 ? !manyFaster : manyFaster);
  return many ? workers : 1;
}

void InfomaxTrainer::FasterWay::took(double seconds) {
  if (timed < 0)
    return;
  double& recent = many ? manyThreadsSeconds : oneThreadSeconds;
  recent = timed <= 2 ? seconds : 0.75 * recent + 0.25 * seconds;
}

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
  Y.set_size(ncomps, block);
  Wnext.set_size(ncomps, count);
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
  const int ncomps = static_cast<int>(W.n_rows);
  const int count = static_cast<int>(W.n_cols);
  // Both rules are W += lrate (BI - Z U') W with U = W X + bias and Z = S tanh(U) + U
  // (extended) or Z = 2 sigmoid(U) - 1 (logistic), so one product forms the whole gradient.
  // The work is cut into pieces of a fixed size, whatever the number of threads, so every value
  // is computed the same way on any number of them: first slices of the block's frames (their
  // columns of U and Z), then slices of the components (their rows of the gradient and of the
  // new weights, written beside the weights still read).
  const int frameSlices = (block + kUpdateSlice - 1) / kUpdateSlice;
  const int rowSlices = (ncomps + kUpdateSlice - 1) / kUpdateSlice;
  const int threads = updateWay.threads(vornaIo::workerThreads());
  const auto started = std::chrono::steady_clock::now();
  const double* s = signs.memptr();
  const double* b = bias.memptr();
  vornaIo::parallelFor(frameSlices, threads, [&](int slice) {
    const int j0 = slice * kUpdateSlice;
    const int nf = std::min(block, j0 + kUpdateSlice) - j0;
    gatherColumns(Xb, X, idx, j0, j0 + nf);
    gemm('N', 'N', ncomps, nf, count, 1.0, W.memptr(), ncomps, Xb.colptr(j0), count, U.colptr(j0),
         ncomps);
    for (int j = j0; j < j0 + nf; ++j) {
      double* u = U.colptr(j);
      for (int r = 0; r < ncomps; ++r)
        u[r] += b[r];
    }
    if (rule.extended)
      tanhValues(Y.colptr(j0), U.colptr(j0),
                 static_cast<std::size_t>(ncomps) * static_cast<std::size_t>(nf));
    for (int j = j0; j < j0 + nf; ++j) {
      const double* u = U.colptr(j);
      const double* y = Y.colptr(j);
      double* z = Z.colptr(j);
      if (rule.extended) {
        for (int r = 0; r < ncomps; ++r)
          z[r] = s[r] * y[r] + u[r];
      } else {
        for (int r = 0; r < ncomps; ++r)
          z[r] = 2.0 / (1.0 + std::exp(-u[r])) - 1.0;
      }
    }
  });
  // ysum is the bias gradient: -2 times the row sums of tanh(U), or the row sums of
  // 1 - 2 sigmoid(U), each summed over the frames in order.
  vornaIo::parallelFor(rowSlices, threads, [&](int slice) {
    const int r0 = slice * kUpdateSlice;
    const int nr = std::min(ncomps, r0 + kUpdateSlice) - r0;
    double* ys = ysum.memptr();
    for (int r = r0; r < r0 + nr; ++r)
      ys[r] = 0.0;
    const Matrix_d& summed = rule.extended ? Y : Z;
    for (int j = 0; j < block; ++j) {
      const double* v = summed.colptr(j);
      for (int r = r0; r < r0 + nr; ++r) {
        if (rule.extended)
          ys[r] += v[r];
        else
          ys[r] -= v[r];
      }
    }
    if (rule.extended) {
      for (int r = r0; r < r0 + nr; ++r)
        ys[r] *= -2.0;
    }
    gemm('N', 'T', nr, ncomps, block, -1.0, Z.memptr() + r0, ncomps, U.memptr(), ncomps,
         M.memptr() + r0, ncomps);
    for (int r = r0; r < r0 + nr; ++r)
      M(r, r) += static_cast<double>(block);
    gemm('N', 'N', nr, count, ncomps, 1.0, M.memptr() + r0, ncomps, W.memptr(), ncomps,
         WG.memptr() + r0, ncomps);
    for (int c = 0; c < count; ++c) {
      const double* w = W.colptr(c);
      const double* g = WG.colptr(c);
      double* wn = Wnext.colptr(c);
      for (int r = r0; r < r0 + nr; ++r)
        wn[r] = w[r] + lrate * g[r];
    }
  });
  W.swap(Wnext);
  updateWay.took(secondsSince(started));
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
  const int threads = kurtosisWay.threads(vornaIo::workerThreads());
  const auto started = std::chrono::steady_clock::now();
  projectMoments(m2.memptr(), m4.memptr(), c2, c4, Wf.memptr(), static_cast<int>(Wf.n_rows), count,
                 xfData.get(), subset ? draws.data() : nullptr, n, threads);
  kurtosisWay.took(secondsSince(started));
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
