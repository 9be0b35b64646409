#pragma once
// Lowest and highest finite sample of every aligned block of a trace, in levels of blocks of
// 16, 32, 64, ... samples. A page of a long recording puts hundreds of samples into each device
// column; with these levels a column's lowest and highest value take a few entries instead of a
// walk over its samples, so a repaint costs about the same whatever the page length.

#include "data/datatrace.h"

#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QMutex;
class QObject;

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QVornaMainWindow {

// A trace's samples as the levels read them: doubles, or a long window's floats less an offset.
using EegSamples = vornaData::vornaSampleView;
inline EegSamples eegSamples(const double* values, long long count) {
  EegSamples s;
  s.doubles = values;
  s.size = values && count > 0 ? static_cast<arma::uword>(count) : 0;
  return s;
}

class EegTracePyramid {
public:
  // Blocks of the first level hold 1 << kBaseShift samples.
  static constexpr int kBaseShift = 4;
  // Traces shorter than this are walked sample by sample: the levels would not pay.
  static constexpr long long kMinSamples = 4096;

  // Builds the levels of values[0 .. count - 1], spreading the blocks over pool's threads (and
  // the calling one); without a pool on the calling thread alone.
  void build(const EegSamples& values, QThreadPool* pool);
  void build(const double* values, long long n, QThreadPool* pool) {
    build(eegSamples(values, n), pool);
  }
  // Builds pyramids[i] from values[i], all in one go over pool's threads.
  static void buildAll(const std::vector<EegTracePyramid*>& pyramids,
                       const std::vector<EegSamples>& values, QThreadPool* pool);
  void clear();

  long long sampleCount() const { return count; }
  int levelCount() const { return static_cast<int>(blocks.size()); }
  // Bytes the levels take.
  std::size_t bytes() const;

  // The lowest and highest finite sample of values[begin .. end - 1] (values the samples the
  // levels were built from); false when none is finite.
  bool range(const EegSamples& values, long long begin, long long end, double& lo,
             double& hi) const;
  bool range(const double* values, long long begin, long long end, double& lo, double& hi) const {
    return range(eegSamples(values, count), begin, end, lo, hi);
  }
  // Samples per block of level k.
  static long long blockSize(int level) { return 1LL << (kBaseShift + level); }
  // The highest level whose blocks hold at most `samples` samples, -1 when none does.
  int levelWithBlocksOf(long long samples) const;
  // The lowest and highest finite sample of blocks first .. end - 1 of level k (their samples
  // first * blockSize(k) .. end * blockSize(k) - 1, cut at the trace's end); false when none is.
  // Inline: a long page calls it once per device column.
  bool foldBlocks(int level, long long first, long long end, double& lo, double& hi) const {
    // Kept in locals: through the references every step is stored, as they may alias entries.
    double l = std::numeric_limits<double>::infinity();
    double h = -l;
    if (level >= 0 && level < levelCount()) {
      const double* entries = levels[static_cast<std::size_t>(level)].get();
      first = std::max(first, 0LL);
      end = std::min(end, blocks[static_cast<std::size_t>(level)]);
      long long b = first;
#if defined(__SSE2__)
      // Both entries of a block in one load; even and odd blocks fold apart, so that the steps
      // of a column's few blocks do not wait for each other. The entries are never NaN, so the
      // order does not change the result (a zero's sign at most, the same device row).
      if (end - b >= 2) {
        __m128d lows[2] = {_mm_set1_pd(l), _mm_set1_pd(l)};
        __m128d highs[2] = {_mm_set1_pd(h), _mm_set1_pd(h)};
        for (; b + 2 <= end; b += 2)
          for (int k = 0; k < 2; ++k) {
            const __m128d pair = _mm_loadu_pd(entries + 2 * (b + k));
            lows[k] = _mm_min_pd(pair, lows[k]);
            highs[k] = _mm_max_pd(pair, highs[k]);
          }
        l = _mm_cvtsd_f64(_mm_min_pd(lows[1], lows[0]));
        h = _mm_cvtsd_f64(_mm_unpackhi_pd(_mm_max_pd(highs[1], highs[0]), highs[0]));
      }
#endif
      for (; b < end; ++b) {
        l = std::min(l, entries[static_cast<std::size_t>(2 * b)]);
        h = std::max(h, entries[static_cast<std::size_t>(2 * b + 1)]);
      }
    }
    lo = l;
    hi = h;
    return l <= h;
  }
  // The first and the last finite sample of values[begin .. end - 1], -1 when none is.
  long long firstFinite(const EegSamples& values, long long begin, long long end) const;
  long long lastFinite(const EegSamples& values, long long begin, long long end) const;
  long long firstFinite(const double* values, long long begin, long long end) const {
    return firstFinite(eegSamples(values, count), begin, end);
  }
  long long lastFinite(const double* values, long long begin, long long end) const {
    return lastFinite(eegSamples(values, count), begin, end);
  }

private:
  friend class EegTracePyramids; // builds pieces on its background thread
  // Sizes the levels for values[0 .. n - 1]; the number of pieces buildPiece builds them in.
  long long prepare(const EegSamples& values);
  void buildPiece(long long piece);

  // Level k: blocks[k] blocks of 1 << (kBaseShift + k) samples, two entries (lowest, highest)
  // each; a block without a finite sample holds (+inf, -inf).
  std::vector<std::unique_ptr<double[]>> levels;
  std::vector<long long> blocks;
  EegSamples source; // while building
  long long count = 0;
};

// The levels of the traces an EEG view draws, found by the address of their samples. A trace's
// entry also keeps a few of its samples: when they differ from the trace's samples now, the
// samples were changed in place and the levels are built again.
// The levels of a newly opened recording are built on a thread of their own (buildInBackground):
// until a trace's are done its pages are drawn from its samples, so that the first picture does
// not wait for them.
class EegTracePyramids {
public:
  // How a background build reads samples that other threads may free: `mutex` is held while a
  // piece of them is read, and `stillThere` (called with it held) tells whether values is still
  // the address of a trace's count samples; when not, that trace's build ends.
  struct SampleGuard {
    QMutex* mutex = nullptr;
    std::function<bool(const void* values, long long count)> stillThere;
  };

  EegTracePyramids();
  ~EegTracePyramids();
  EegTracePyramids(const EegTracePyramids&) = delete;
  EegTracePyramids& operator=(const EegTracePyramids&) = delete;

  // The current levels of values[0 .. count - 1], built (on every core) when missing or stale;
  // null for traces too short to need them. GUI thread.
  const EegTracePyramid* of(const EegSamples& values);
  const EegTracePyramid* of(const double* values, long long count) {
    return of(eegSamples(values, count));
  }
  // Builds the levels of every trace listed (values[i][0 .. counts[i] - 1]) that has none or
  // stale ones, all in one go on every core.
  void update(const std::vector<EegSamples>& values);
  void update(const std::vector<const double*>& values, const std::vector<long long>& counts) {
    update(samplesOf(values, counts));
  }
  // A repaint: from begin to end, traces update found current are not probed again by of(),
  // as nothing changes samples while the view paints.
  void beginRepaint() {
    ++repaint;
    painting = true;
  }
  void endRepaint() {
    ++repaint;
    painting = false;
  }
  // Starts building, on the background thread, the levels of every trace listed that has none
  // or stale ones (and of those a build still running has not finished), and returns at once.
  // Until a trace's levels are done, of() gives null for it and update() leaves it alone.
  // `ready` runs on context's thread when the build has ended without a cancel. GUI thread.
  void buildInBackground(const std::vector<EegSamples>& values, SampleGuard guard, QObject* context,
                         std::function<void()> ready);
  void buildInBackground(const std::vector<const double*>& values,
                         const std::vector<long long>& counts, SampleGuard guard, QObject* context,
                         std::function<void()> ready) {
    buildInBackground(samplesOf(values, counts), std::move(guard), context, std::move(ready));
  }
  // Ends a background build, from any thread: waits only for the piece being built (a fraction
  // of a millisecond). The traces it finished keep their levels.
  void cancel();
  // While held, a background build waits before its next piece (to see what is drawn
  // meanwhile); a cancel still ends it.
  void holdBackground(bool hold) { held.store(hold); }
  // A held background build has got as far as the hold and waits there. GUI thread.
  bool waitsOnHold();
  // A background build runs with traces left to build. GUI thread.
  bool building();
  // values' levels are being built in the background. GUI thread.
  bool inBackground(const void* values);
  // Keeps only the levels of the sample arrays listed; the others' memory is returned.
  void keepOnly(const std::vector<const void*>& current);
  void clear();

  std::size_t bytes() const;
  std::size_t size() const { return entries.size(); }
  int builds() const { return buildCount; }
  // Traces whose levels came from the background thread.
  int backgroundBuilds() const { return backgroundCount; }

private:
  static std::vector<EegSamples> samplesOf(const std::vector<const double*>& values,
                                           const std::vector<long long>& counts) {
    std::vector<EegSamples> out;
    for (size_t i = 0; i < values.size() && i < counts.size(); ++i)
      out.push_back(eegSamples(values[i], counts[i]));
    return out;
  }
  // One background build: its traces, each built whole or not at all.
  struct Job {
    struct Item {
      EegSamples values;
      long long count = 0;
      std::vector<double> probes; // taken before the build read a sample
      EegTracePyramid pyramid;
      std::atomic<bool> done{false}; // set by the worker, which then leaves the item alone
      bool taken = false;            // GUI thread: moved into the entries, or not wanted
    };
    std::vector<std::unique_ptr<Item>> items;
    std::unordered_map<const void*, Item*> byValues; // fixed before the worker starts
    SampleGuard guard;
    const std::atomic<bool>* held = nullptr;
    std::uint64_t rebuildsAtStart = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> waitsOnHold{false};
    std::mutex mutex; // with ended
    std::condition_variable endedChanged;
    bool ended = false;
  };
  static void runJob(Job& job);
  static bool lockGuard(Job& job);
  // Moves the levels the background build finished into the entries; drops the build once it
  // has ended and nothing of it is left to take. GUI thread.
  // Once the worker has ended, the traces it did not finish go to `unfinished` when given.
  void takeFinished(std::vector<std::unique_ptr<Job::Item>>* unfinished = nullptr);

  static constexpr int kProbes = 64;
  struct Entry {
    EegTracePyramid pyramid;
    std::vector<double> probes;
    std::uint64_t currentIn = 0; // the repaint whose update found the levels current
  };
  static void probe(const EegSamples& values, std::vector<double>& out);
  static bool sameSamples(const std::vector<double>& a, const std::vector<double>& b);
  // The entry of values when it is current; otherwise the entry to build, its probes taken.
  Entry& entryFor(const EegSamples& values, bool& current);

  // Drops every entry once a trace's samples were rebuilt in a window: such an edit can miss
  // all probes.
  void forgetAfterWindowedRebuilds();

  std::unordered_map<const void*, Entry> entries;
  std::uint64_t seenRebuilds = 0;
  std::uint64_t repaint = 1;
  bool painting = false;
  QThreadPool pool;
  int buildCount = 0;
  int backgroundCount = 0;
  // The background build; its pointer is read by cancel() on other threads too.
  std::mutex jobMutex;
  std::shared_ptr<Job> job;
  std::atomic<bool> held{false};
  QThreadPool background; // one thread
};

} // namespace QVornaMainWindow
