#include "views/eegtracepyramid.h"

#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace QVornaMainWindow {

// Named: the program is compiled in batches of files, whose unnamed namespaces merge.
namespace tracelevels {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long long kBlock = 1LL << EegTracePyramid::kBaseShift;
// Levels are added while the next one keeps at least this many blocks: the top levels of a
// long trace would cost more memory than they save reads.
constexpr long long kTopBlocks = 32;

// Lowest and highest finite value of x[0 .. n - 1] into lo, hi (+inf, -inf when none is).
inline void foldBlock(const double* x, long long n, double& lo, double& hi) {
  double l = kInf;
  double h = -kInf;
  // NaN never wins a comparison; an infinity would, and is left out on a second pass.
  for (long long i = 0; i < n; ++i) {
    const double v = x[i];
    l = v < l ? v : l;
    h = v > h ? v : h;
  }
  if (l == -kInf || h == kInf) {
    l = kInf;
    h = -kInf;
    for (long long i = 0; i < n; ++i)
      if (std::isfinite(x[i])) {
        l = std::min(l, x[i]);
        h = std::max(h, x[i]);
      }
  }
  lo = std::min(lo, l);
  hi = std::max(hi, h);
}

} // namespace tracelevels

void EegTracePyramid::clear() {
  levels.clear();
  count = 0;
}

std::size_t EegTracePyramid::bytes() const {
  std::size_t total = 0;
  for (const std::vector<double>& level : levels)
    total += level.size() * sizeof(double);
  return total;
}

void EegTracePyramid::build(const double* values, long long n, QThreadPool* pool) {
  clear();
  if (!values || n <= 0)
    return;
  count = n;
  std::vector<long long> blocks{(n + tracelevels::kBlock - 1) / tracelevels::kBlock};
  while ((blocks.back() + 1) / 2 >= tracelevels::kTopBlocks)
    blocks.push_back((blocks.back() + 1) / 2);
  levels.resize(blocks.size());
  for (size_t k = 0; k < blocks.size(); ++k)
    levels[k].resize(static_cast<size_t>(2 * blocks[k]));

  // One piece per block of the top level: each builds every level below it on its own.
  const int top = static_cast<int>(blocks.size()) - 1;
  const long long pieces = blocks.back();
  const auto buildPiece = [&](long long piece) {
    for (int k = 0; k <= top; ++k) {
      const long long span = 1LL << (top - k); // blocks of level k per piece
      const long long from = piece * span;
      const long long to = std::min(from + span, blocks[static_cast<size_t>(k)]);
      double* out = levels[static_cast<size_t>(k)].data();
      for (long long b = from; b < to; ++b) {
        double lo = tracelevels::kInf;
        double hi = -tracelevels::kInf;
        if (k == 0) {
          const long long s = b * tracelevels::kBlock;
          tracelevels::foldBlock(values + s, std::min(tracelevels::kBlock, n - s), lo, hi);
        } else {
          const double* below = levels[static_cast<size_t>(k - 1)].data();
          const long long belowCount = blocks[static_cast<size_t>(k - 1)];
          lo = below[4 * b];
          hi = below[4 * b + 1];
          if (2 * b + 1 < belowCount) {
            lo = std::min(lo, below[4 * b + 2]);
            hi = std::max(hi, below[4 * b + 3]);
          }
        }
        out[2 * b] = lo;
        out[2 * b + 1] = hi;
      }
    }
  };

  std::atomic<long long> next{0};
  const auto work = [&] {
    for (long long p = next.fetch_add(1); p < pieces; p = next.fetch_add(1))
      buildPiece(p);
  };
  const int helpers =
      pool ? static_cast<int>(std::min<long long>(pool->maxThreadCount(), pieces - 1)) : 0;
  for (int h = 0; h < helpers; ++h)
    pool->start(work);
  work();
  if (helpers > 0)
    pool->waitForDone();
}

bool EegTracePyramid::range(const double* values, long long begin, long long end, double& lo,
                            double& hi) const {
  lo = tracelevels::kInf;
  hi = -tracelevels::kInf;
  begin = std::max(begin, 0LL);
  end = std::min(end, count);
  if (begin >= end)
    return false;
  long long a =
      (begin + tracelevels::kBlock - 1) / tracelevels::kBlock; // whole blocks a .. z - 1 lie inside
  long long z = end / tracelevels::kBlock;
  if (a >= z || levels.empty()) {
    tracelevels::foldBlock(values + begin, end - begin, lo, hi);
    return lo <= hi;
  }
  tracelevels::foldBlock(values + begin, a * tracelevels::kBlock - begin, lo, hi);
  tracelevels::foldBlock(values + z * tracelevels::kBlock, end - z * tracelevels::kBlock, lo, hi);
  const int top = static_cast<int>(levels.size()) - 1;
  for (int k = 0; a < z; ++k) {
    const double* level = levels[static_cast<size_t>(k)].data();
    const auto take = [&](long long b) {
      lo = std::min(lo, level[2 * b]);
      hi = std::max(hi, level[2 * b + 1]);
    };
    if (k == top) {
      for (long long b = a; b < z; ++b)
        take(b);
      break;
    }
    if (a & 1)
      take(a++);
    if (z & 1)
      take(--z);
    a >>= 1;
    z >>= 1;
  }
  return lo <= hi;
}

int EegTracePyramid::levelWithBlocksOf(long long samples) const {
  int level = -1;
  while (level + 1 < levelCount() && blockSize(level + 1) <= samples)
    ++level;
  return level;
}

bool EegTracePyramid::foldBlocks(int level, long long first, long long end, double& lo,
                                 double& hi) const {
  lo = tracelevels::kInf;
  hi = -tracelevels::kInf;
  if (level < 0 || level >= levelCount())
    return false;
  const std::vector<double>& entries = levels[static_cast<size_t>(level)];
  first = std::max(first, 0LL);
  end = std::min(end, static_cast<long long>(entries.size() / 2));
  for (long long b = first; b < end; ++b) {
    lo = std::min(lo, entries[static_cast<size_t>(2 * b)]);
    hi = std::max(hi, entries[static_cast<size_t>(2 * b + 1)]);
  }
  return lo <= hi;
}

long long EegTracePyramid::firstFinite(const double* values, long long begin, long long end) const {
  begin = std::max(begin, 0LL);
  end = std::min(end, count);
  long long i = begin;
  // Sample by sample up to a block boundary, then block by block past blocks without one.
  for (; i < end && (i % tracelevels::kBlock != 0 || levels.empty()); ++i)
    if (std::isfinite(values[i]))
      return i;
  const double* base = levels.empty() ? nullptr : levels.front().data();
  while (base && i + tracelevels::kBlock <= end &&
         base[2 * (i / tracelevels::kBlock)] > base[2 * (i / tracelevels::kBlock) + 1])
    i += tracelevels::kBlock;
  for (; i < end; ++i)
    if (std::isfinite(values[i]))
      return i;
  return -1;
}

long long EegTracePyramid::lastFinite(const double* values, long long begin, long long end) const {
  begin = std::max(begin, 0LL);
  end = std::min(end, count);
  long long i = end; // the samples before i are left
  for (; i > begin && (i % tracelevels::kBlock != 0 || levels.empty()); --i)
    if (std::isfinite(values[i - 1]))
      return i - 1;
  const double* base = levels.empty() ? nullptr : levels.front().data();
  while (base && i - tracelevels::kBlock >= begin &&
         base[2 * (i / tracelevels::kBlock - 1)] > base[2 * (i / tracelevels::kBlock - 1) + 1])
    i -= tracelevels::kBlock;
  for (; i > begin; --i)
    if (std::isfinite(values[i - 1]))
      return i - 1;
  return -1;
}

EegTracePyramids::EegTracePyramids() {
  // The calling thread builds too.
  pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

EegTracePyramids::~EegTracePyramids() { pool.waitForDone(); }

void EegTracePyramids::probe(const double* values, long long count, std::vector<double>& out) {
  out.clear();
  out.push_back(static_cast<double>(count));
  for (int i = 0; i < kProbes; ++i)
    out.push_back(values[(count - 1) * i / (kProbes - 1)]);
}

bool EegTracePyramids::sameSamples(const std::vector<double>& a, const std::vector<double>& b) {
  // Bit for bit: NaN probes compare equal to themselves.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

const EegTracePyramid* EegTracePyramids::of(const double* values, long long count) {
  if (!values || count < EegTracePyramid::kMinSamples)
    return nullptr;
  thread_local std::vector<double> now;
  probe(values, count, now);
  Entry& entry = entries[values];
  if (entry.pyramid.sampleCount() != count || !sameSamples(entry.probes, now)) {
    entry.pyramid.build(values, count, &pool);
    entry.probes = now;
    ++buildCount;
  }
  return &entry.pyramid;
}

void EegTracePyramids::keepOnly(const std::vector<const double*>& current) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (std::find(current.begin(), current.end(), it->first) == current.end())
      it = entries.erase(it);
    else
      ++it;
  }
}

std::size_t EegTracePyramids::bytes() const {
  std::size_t total = 0;
  for (const auto& [values, entry] : entries)
    total += entry.pyramid.bytes();
  return total;
}

} // namespace QVornaMainWindow
