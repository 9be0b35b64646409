#include "views/eegtracepyramid.h"

#include "data/datatrace.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QThread>

#if defined(__linux__)
#include <sys/resource.h>
#endif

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

// Where an infinity won the fast pass: the extremes again over the finite values alone
// (+inf, -inf when none is).
template <typename T> inline void finiteExtremes(const T* x, long long n, T& l, T& h) {
  constexpr T inf = std::numeric_limits<T>::infinity();
  if (l != -inf && h != inf)
    return;
  l = inf;
  h = -inf;
  for (long long m = 0; m < n; ++m)
    if (std::isfinite(x[m])) {
      l = std::min(l, x[m]);
      h = std::max(h, x[m]);
    }
}

// Lowest and highest finite value of x[0 .. n - 1] into lo, hi (+inf, -inf when none is).
inline void foldBlock(const double* x, long long n, double& lo, double& hi) {
  double l = kInf;
  double h = -kInf;
  // NaN never wins a comparison; an infinity would, and is left out on a second pass. Four
  // lanes, which the compiler packs into vector minimum and maximum steps.
  long long i = 0;
  if (n >= 4) {
    double la[4] = {kInf, kInf, kInf, kInf};
    double ha[4] = {-kInf, -kInf, -kInf, -kInf};
    for (; i + 4 <= n; i += 4)
      for (int q = 0; q < 4; ++q) {
        const double v = x[i + q];
        la[q] = v < la[q] ? v : la[q];
        ha[q] = v > ha[q] ? v : ha[q];
      }
    for (int q = 0; q < 4; ++q) {
      l = la[q] < l ? la[q] : l;
      h = ha[q] > h ? ha[q] : h;
    }
  }
  for (; i < n; ++i) {
    const double v = x[i];
    l = v < l ? v : l;
    h = v > h ? v : h;
  }
  finiteExtremes(x, n, l, h);
  lo = std::min(lo, l);
  hi = std::max(hi, h);
}

// The same over floats less an offset: the extremes of the floats, then the offset.
inline void foldBlock(const float* x, double offset, long long n, double& lo, double& hi) {
  constexpr float kInfF = std::numeric_limits<float>::infinity();
  float l = kInfF;
  float h = -kInfF;
  for (long long i = 0; i < n; ++i) {
    const float v = x[i];
    l = v < l ? v : l;
    h = v > h ? v : h;
  }
  finiteExtremes(x, n, l, h);
  if (l <= h) {
    lo = std::min(lo, static_cast<double>(l) - offset);
    hi = std::max(hi, static_cast<double>(h) - offset);
  }
}

inline void foldBlock(const EegSamples& x, long long begin, long long n, double& lo, double& hi) {
  if (n <= 0)
    return;
  if (x.doubles)
    foldBlock(x.doubles + begin, n, lo, hi);
  else
    foldBlock(x.floats + begin, x.offset, n, lo, hi);
}

} // namespace tracelevels

void EegTracePyramid::clear() {
  levels.clear();
  blocks.clear();
  source = EegSamples();
  count = 0;
}

std::size_t EegTracePyramid::bytes() const {
  std::size_t total = 0;
  for (const long long b : blocks)
    total += static_cast<std::size_t>(2 * b) * sizeof(double);
  return total;
}

long long EegTracePyramid::prepare(const EegSamples& values) {
  clear();
  const auto n = static_cast<long long>(values.size);
  if (!values.address() || n <= 0)
    return 0;
  source = values;
  count = n;
  blocks.push_back((n + tracelevels::kBlock - 1) / tracelevels::kBlock);
  while ((blocks.back() + 1) / 2 >= tracelevels::kTopBlocks)
    blocks.push_back((blocks.back() + 1) / 2);
  // Left unwritten here: the pieces write (and so first touch) their own parts, in parallel.
  for (const long long b : blocks)
    levels.emplace_back(new double[static_cast<std::size_t>(2 * b)]);
  return blocks.back();
}

void EegTracePyramid::buildPiece(long long piece) {
  // A piece is one block of the top level: it builds every level below it on its own.
  const int top = levelCount() - 1;
  for (int k = 0; k <= top; ++k) {
    const long long span = 1LL << (top - k); // blocks of level k per piece
    const long long from = piece * span;
    const long long to = std::min(from + span, blocks[static_cast<size_t>(k)]);
    double* out = levels[static_cast<size_t>(k)].get();
    for (long long b = from; b < to; ++b) {
      double lo = tracelevels::kInf;
      double hi = -tracelevels::kInf;
      if (k == 0) {
        const long long s = b * tracelevels::kBlock;
        tracelevels::foldBlock(source, s, std::min(tracelevels::kBlock, count - s), lo, hi);
      } else {
        const double* below = levels[static_cast<size_t>(k - 1)].get();
        lo = below[4 * b];
        hi = below[4 * b + 1];
        if (2 * b + 1 < blocks[static_cast<size_t>(k - 1)]) {
          lo = std::min(lo, below[4 * b + 2]);
          hi = std::max(hi, below[4 * b + 3]);
        }
      }
      out[2 * b] = lo;
      out[2 * b + 1] = hi;
    }
  }
}

void EegTracePyramid::buildAll(const std::vector<EegTracePyramid*>& pyramids,
                               const std::vector<EegSamples>& values, QThreadPool* pool) {
  // One queue of the pieces of every trace, so that the threads wait for each other once.
  std::vector<std::pair<EegTracePyramid*, long long>> pieces;
  for (size_t i = 0; i < pyramids.size(); ++i) {
    const long long n = pyramids[i]->prepare(values[i]);
    for (long long p = 0; p < n; ++p)
      pieces.emplace_back(pyramids[i], p);
  }
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t p = next.fetch_add(1); p < pieces.size(); p = next.fetch_add(1))
      pieces[p].first->buildPiece(pieces[p].second);
  };
  const int helpers = pool && !pieces.empty()
                          ? static_cast<int>(std::min<size_t>(
                                static_cast<size_t>(pool->maxThreadCount()), pieces.size() - 1))
                          : 0;
  for (int h = 0; h < helpers; ++h)
    pool->start(work);
  work();
  if (helpers > 0)
    pool->waitForDone();
}

void EegTracePyramid::build(const EegSamples& values, QThreadPool* pool) {
  EegTracePyramid* self = this;
  buildAll({self}, {values}, pool);
}

bool EegTracePyramid::range(const EegSamples& values, long long begin, long long end, double& lo,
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
    tracelevels::foldBlock(values, begin, end - begin, lo, hi);
    return lo <= hi;
  }
  tracelevels::foldBlock(values, begin, a * tracelevels::kBlock - begin, lo, hi);
  tracelevels::foldBlock(values, z * tracelevels::kBlock, end - z * tracelevels::kBlock, lo, hi);
  const int top = static_cast<int>(levels.size()) - 1;
  for (int k = 0; a < z; ++k) {
    const double* level = levels[static_cast<size_t>(k)].get();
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

long long EegTracePyramid::firstFinite(const EegSamples& values, long long begin,
                                       long long end) const {
  begin = std::max(begin, 0LL);
  end = std::min(end, count);
  long long i = begin;
  // Sample by sample up to a block boundary, then block by block past blocks without one.
  for (; i < end && (i % tracelevels::kBlock != 0 || levels.empty()); ++i)
    if (std::isfinite(values[i]))
      return i;
  const double* base = levels.empty() ? nullptr : levels.front().get();
  while (base && i + tracelevels::kBlock <= end &&
         base[2 * (i / tracelevels::kBlock)] > base[2 * (i / tracelevels::kBlock) + 1])
    i += tracelevels::kBlock;
  for (; i < end; ++i)
    if (std::isfinite(values[i]))
      return i;
  return -1;
}

long long EegTracePyramid::lastFinite(const EegSamples& values, long long begin,
                                      long long end) const {
  begin = std::max(begin, 0LL);
  end = std::min(end, count);
  long long i = end; // the samples before i are left
  for (; i > begin && (i % tracelevels::kBlock != 0 || levels.empty()); --i)
    if (std::isfinite(values[i - 1]))
      return i - 1;
  const double* base = levels.empty() ? nullptr : levels.front().get();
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
  // One thread: it holds the samples' mutex piece by piece, which several would only queue for.
  background.setMaxThreadCount(1);
}

EegTracePyramids::~EegTracePyramids() {
  cancel();
  background.waitForDone();
  pool.waitForDone();
}

void EegTracePyramids::probe(const EegSamples& values, std::vector<double>& out) {
  const auto count = static_cast<long long>(values.size);
  out.clear();
  out.push_back(static_cast<double>(count));
  for (int i = 0; i < kProbes; ++i)
    out.push_back(values[static_cast<arma::uword>((count - 1) * i / (kProbes - 1))]);
}

bool EegTracePyramids::sameSamples(const std::vector<double>& a, const std::vector<double>& b) {
  // Bit for bit: NaN probes compare equal to themselves.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

EegTracePyramids::Entry& EegTracePyramids::entryFor(const EegSamples& values, bool& current) {
  thread_local std::vector<double> now;
  probe(values, now);
  Entry& entry = entries[values.address()];
  current = entry.pyramid.sampleCount() == static_cast<long long>(values.size) &&
            sameSamples(entry.probes, now);
  if (!current)
    entry.probes = now;
  return entry;
}

void EegTracePyramids::forgetAfterWindowedRebuilds() {
  const std::uint64_t rebuilds = vornaData::vornaDataTrace::windowedRebuilds();
  if (rebuilds == seenRebuilds)
    return;
  entries.clear();
  seenRebuilds = rebuilds;
}

const EegTracePyramid* EegTracePyramids::of(const EegSamples& values) {
  const auto count = static_cast<long long>(values.size);
  if (!values.address() || count < EegTracePyramid::kMinSamples)
    return nullptr;
  forgetAfterWindowedRebuilds();
  // Being built in the background: drawn from the samples meanwhile, without a wait.
  if (job && inBackground(values.address()))
    return nullptr;
  if (painting)
    if (const auto it = entries.find(values.address()); it != entries.end() &&
                                                        it->second.currentIn == repaint &&
                                                        it->second.pyramid.sampleCount() == count)
      return &it->second.pyramid;
  bool current = false;
  Entry& entry = entryFor(values, current);
  if (!current) {
    entry.pyramid.build(values, &pool);
    ++buildCount;
  }
  return &entry.pyramid;
}

void EegTracePyramids::update(const std::vector<EegSamples>& values) {
  forgetAfterWindowedRebuilds();
  takeFinished();
  std::vector<EegTracePyramid*> stale;
  std::vector<EegSamples> from;
  std::vector<const void*> addresses;
  for (const EegSamples& v : values) {
    if (!v.address() || static_cast<long long>(v.size) < EegTracePyramid::kMinSamples)
      continue;
    if (job && inBackground(v.address()))
      continue;
    bool current = false;
    Entry& entry = entryFor(v, current);
    // Built below when stale: current from then on in this repaint.
    entry.currentIn = painting ? repaint : 0;
    if (current || std::find(addresses.begin(), addresses.end(), v.address()) != addresses.end())
      continue;
    stale.push_back(&entry.pyramid);
    from.push_back(v);
    addresses.push_back(v.address());
  }
  EegTracePyramid::buildAll(stale, from, &pool);
  buildCount += static_cast<int>(stale.size());
}

void EegTracePyramids::keepOnly(const std::vector<const void*>& current) {
  const auto listed = [&](const void* values) {
    return std::find(current.begin(), current.end(), values) != current.end();
  };
  for (auto it = entries.begin(); it != entries.end();) {
    if (!listed(it->first))
      it = entries.erase(it);
    else
      ++it;
  }
  // A background build's other traces are never taken in.
  if (job)
    for (const auto& item : job->items)
      if (!listed(item->values.address()))
        item->taken = true;
}

void EegTracePyramids::clear() {
  cancel();
  {
    const std::lock_guard<std::mutex> lock(jobMutex);
    job.reset();
  }
  entries.clear();
}

bool EegTracePyramids::lockGuard(Job& job) {
  while (job.held && job.held->load()) {
    job.waitsOnHold.store(true);
    if (job.stop.load())
      return false;
    QThread::msleep(1);
  }
  job.waitsOnHold.store(false);
  QMutex* mutex = job.guard.mutex;
  if (!mutex)
    return !job.stop.load();
  // In short waits: a cancel is seen while another thread holds the mutex, perhaps waiting for
  // this one to end.
  while (!mutex->tryLock(2))
    if (job.stop.load())
      return false;
  if (job.stop.load()) {
    mutex->unlock();
    return false;
  }
  return true;
}

void EegTracePyramids::runJob(Job& job) {
  for (const auto& item : job.items) {
    if (job.stop.load())
      break;
    EegTracePyramid& levels = item->pyramid;
    // Sizes and allocates the levels; reads no sample yet.
    const long long pieces = levels.prepare(item->values);
    long long p = 0;
    for (; p < pieces; ++p) {
      if (!lockGuard(job))
        break;
      const bool there =
          !job.guard.stillThere || job.guard.stillThere(item->values.address(), item->count);
      if (there)
        levels.buildPiece(p);
      if (job.guard.mutex)
        job.guard.mutex->unlock();
      if (!there)
        break;
    }
    if (p == pieces)
      item->done.store(true, std::memory_order_release);
    else
      levels.clear(); // cancelled, or the samples are gone: never taken in
  }
}

void EegTracePyramids::cancel() {
  std::shared_ptr<Job> running;
  {
    const std::lock_guard<std::mutex> lock(jobMutex);
    running = job;
  }
  if (!running)
    return;
  running->stop.store(true);
  std::unique_lock<std::mutex> lock(running->mutex);
  running->endedChanged.wait(lock, [&] { return running->ended; });
}

void EegTracePyramids::takeFinished(std::vector<std::unique_ptr<Job::Item>>* unfinished) {
  if (!job)
    return;
  bool ended = false;
  {
    const std::lock_guard<std::mutex> lock(job->mutex);
    ended = job->ended;
  }
  // Samples rebuilt in a window since the build began: what it built may miss the edit.
  if (vornaData::vornaDataTrace::windowedRebuilds() != job->rebuildsAtStart) {
    cancel();
    const std::lock_guard<std::mutex> lock(jobMutex);
    job.reset();
    return;
  }
  for (const auto& item : job->items)
    if (!item->taken && item->done.load(std::memory_order_acquire)) {
      Entry& entry = entries[item->values.address()];
      entry.pyramid = std::move(item->pyramid);
      entry.probes = std::move(item->probes);
      entry.currentIn = 0;
      item->taken = true;
      ++buildCount;
      ++backgroundCount;
    }
  // Kept until the worker has ended: cancel() waits for it through the job.
  if (!ended)
    return;
  if (unfinished)
    for (auto& item : job->items)
      if (!item->taken)
        unfinished->push_back(std::move(item));
  const std::lock_guard<std::mutex> lock(jobMutex);
  job.reset();
}

bool EegTracePyramids::inBackground(const void* values) {
  takeFinished();
  if (!job)
    return false;
  const auto it = job->byValues.find(values);
  if (it == job->byValues.end() || it->second->taken)
    return false;
  const std::lock_guard<std::mutex> lock(job->mutex);
  return !job->ended;
}

bool EegTracePyramids::waitsOnHold() {
  const std::lock_guard<std::mutex> lock(jobMutex);
  return job && job->waitsOnHold.load();
}

bool EegTracePyramids::building() {
  takeFinished();
  if (!job)
    return false;
  {
    const std::lock_guard<std::mutex> lock(job->mutex);
    if (job->ended)
      return false;
  }
  return std::any_of(job->items.begin(), job->items.end(),
                     [](const auto& item) { return !item->taken; });
}

void EegTracePyramids::buildInBackground(const std::vector<EegSamples>& values, SampleGuard guard,
                                         QObject* context, std::function<void()> ready) {
  forgetAfterWindowedRebuilds();
  takeFinished();
  std::vector<std::unique_ptr<Job::Item>> stale;
  std::vector<double> now;
  for (const EegSamples& v : values) {
    const auto count = static_cast<long long>(v.size);
    if (!v.address() || count < EegTracePyramid::kMinSamples)
      continue;
    probe(v, now);
    if (const auto it = entries.find(v.address()); it != entries.end() &&
                                                   it->second.pyramid.sampleCount() == count &&
                                                   sameSamples(it->second.probes, now))
      continue; // current
    auto item = std::make_unique<Job::Item>();
    item->values = v;
    item->count = count;
    item->probes = now;
    stale.push_back(std::move(item));
  }
  // A running build that has all of them, their samples as when it took them, goes on.
  if (building() && std::all_of(stale.begin(), stale.end(), [&](const auto& item) {
        const auto it = job->byValues.find(item->values.address());
        return it != job->byValues.end() && !it->second->taken &&
               it->second->count == item->count && sameSamples(it->second->probes, item->probes);
      }))
    return;
  // What a running build has not finished joins the new one.
  std::vector<std::unique_ptr<Job::Item>> carried;
  if (job) {
    cancel();
    takeFinished(&carried);
  }
  auto next = std::make_shared<Job>();
  const auto add = [&](std::unique_ptr<Job::Item> item) {
    if (next->byValues.count(item->values.address()))
      return;
    next->byValues[item->values.address()] = item.get();
    next->items.push_back(std::move(item));
  };
  for (auto& item : stale)
    add(std::move(item));
  for (auto& item : carried) {
    item->pyramid.clear();
    add(std::move(item));
  }
  if (next->items.empty())
    return;
  next->guard = std::move(guard);
  next->held = &held;
  next->rebuildsAtStart = seenRebuilds;
  {
    const std::lock_guard<std::mutex> lock(jobMutex);
    job = next;
  }
  background.start([next, context, ready = std::move(ready)] {
#if defined(__linux__)
    // Behind the GUI thread where they share a core: the first pictures come before the levels.
    // (On Linux the nice value is the calling thread's; this pool's thread builds levels only.)
    setpriority(PRIO_PROCESS, 0, 10);
#endif
    runJob(*next);
    // Posted before the end is told: until then the owner, cancelling, waits, and context lives.
    if (!next->stop.load() && context && ready)
      QMetaObject::invokeMethod(context, ready, Qt::QueuedConnection);
    {
      const std::lock_guard<std::mutex> lock(next->mutex);
      next->ended = true;
    }
    next->endedChanged.notify_all();
  });
}

std::size_t EegTracePyramids::bytes() const {
  std::size_t total = 0;
  for (const auto& [values, entry] : entries)
    total += entry.pyramid.bytes();
  return total;
}

} // namespace QVornaMainWindow
