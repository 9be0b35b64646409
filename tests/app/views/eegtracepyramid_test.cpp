// Min/max levels of the EEG view's traces: every answer against a plain walk over the samples
// (NaN and infinite samples left out, odd lengths, one thread or many), their memory, when the
// view's cache builds them again, that a long page drawn from them gives the same pixels, and
// their build on a thread of its own (the same bits; cancelled, samples gone, owner destroyed).
#include "views/eegtracepyramid.h"

#include "eegpanelfixture.h"
#include "pixelcover.h"
#include "views/qvornaeegaxesdatapainter.h"

#include "data/datatrace.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using QVornaMainWindow::EegTracePyramid;
using QVornaMainWindow::EegTracePyramids;
using QVornaMainWindow::QVornaEEGAxesDataPainter;
using QVornaMainWindow::QVornaEEGViewAxes;
using vornaTest::CanvasImage;
using vornaTest::coveredWithinOnePixel;
using vornaTest::EegPanelSettings;

// Named: this test is compiled in a batch with others, whose unnamed namespaces merge.
namespace tracelevelstest {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Noise with runs of NaN (one sample to several blocks long), single infinities and spikes.
std::vector<double> gappySamples(long long n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 10.0);
  std::uniform_int_distribution<long long> where(0, std::max(0LL, n - 1));
  std::uniform_int_distribution<int> runLength(1, 70);
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x)
    v = noise(random);
  for (long long r = 0; r < n / 200 + 2; ++r) {
    const long long at = where(random);
    const long long to = std::min(n, at + runLength(random));
    std::fill(x.begin() + at, x.begin() + to, kNaN);
  }
  for (long long r = 0; r < n / 500 + 1; ++r) {
    x[static_cast<size_t>(where(random))] = (r % 2) ? kInf : -kInf;
    x[static_cast<size_t>(where(random))] = (r % 2) ? 500.0 : -500.0;
  }
  return x;
}

struct Walked {
  bool any = false;
  double lo = kInf, hi = -kInf;
  long long first = -1, last = -1;
};

Walked walk(const std::vector<double>& x, long long begin, long long end) {
  Walked w;
  for (long long i = begin; i < end; ++i) {
    const double v = x[static_cast<size_t>(i)];
    if (!std::isfinite(v))
      continue;
    w.any = true;
    w.lo = std::min(w.lo, v);
    w.hi = std::max(w.hi, v);
    if (w.first < 0)
      w.first = i;
    w.last = i;
  }
  return w;
}

TEST(EegTracePyramid, EveryRangeMatchesAWalkOverTheSamples) {
  QThreadPool pool;
  pool.setMaxThreadCount(4);
  struct Case {
    long long length;
    unsigned seed;
    bool allNaN;
  };
  for (const Case c : {Case{1, 1, false}, Case{15, 2, false}, Case{17, 3, false},
                       Case{1023, 4, false}, Case{4097, 5, false}, Case{100003, 6, false},
                       Case{262144, 7, false}, Case{5000, 8, true}}) {
    std::vector<double> x = gappySamples(c.length, c.seed);
    if (c.allNaN)
      std::fill(x.begin(), x.end(), kNaN);
    for (QThreadPool* threads : {static_cast<QThreadPool*>(nullptr), &pool}) {
      EegTracePyramid levels;
      levels.build(x.data(), c.length, threads);
      const std::string label =
          std::to_string(c.length) + (threads ? " on threads" : " on one thread");
      ASSERT_EQ(levels.sampleCount(), c.length) << label;
      std::mt19937 random(c.seed * 31);
      std::uniform_int_distribution<long long> at(0, c.length);
      std::uniform_int_distribution<long long> shortSpan(0, 40);
      for (int q = 0; q < 2000; ++q) {
        long long begin = at(random);
        long long end = (q % 3 == 0) ? std::min(c.length, begin + shortSpan(random)) : at(random);
        if (begin > end)
          std::swap(begin, end);
        if (q == 0) {
          begin = 0;
          end = c.length;
        }
        const Walked expected = walk(x, begin, end);
        double lo = 0.0;
        double hi = 0.0;
        const std::string where =
            label + " [" + std::to_string(begin) + ", " + std::to_string(end) + ")";
        ASSERT_EQ(levels.range(x.data(), begin, end, lo, hi), expected.any) << where;
        if (expected.any) {
          ASSERT_EQ(lo, expected.lo) << where;
          ASSERT_EQ(hi, expected.hi) << where;
        }
        ASSERT_EQ(levels.firstFinite(x.data(), begin, end), expected.first) << where;
        ASSERT_EQ(levels.lastFinite(x.data(), begin, end), expected.last) << where;
      }
      // Whole blocks of each level, the last one cut at the trace's end.
      for (int k = 0; k < levels.levelCount(); ++k) {
        const long long size = EegTracePyramid::blockSize(k);
        const long long blocks = (c.length + size - 1) / size;
        std::uniform_int_distribution<long long> block(0, blocks);
        for (int q = 0; q < 200; ++q) {
          long long first = block(random);
          long long end = block(random);
          if (first > end)
            std::swap(first, end);
          const Walked expected = walk(x, first * size, std::min(c.length, end * size));
          double lo = 0.0;
          double hi = 0.0;
          const std::string where = label + " level " + std::to_string(k) + " blocks [" +
                                    std::to_string(first) + ", " + std::to_string(end) + ")";
          ASSERT_EQ(levels.foldBlocks(k, first, end, lo, hi), expected.any) << where;
          if (expected.any) {
            ASSERT_EQ(lo, expected.lo) << where;
            ASSERT_EQ(hi, expected.hi) << where;
          }
        }
      }
    }
  }
}

TEST(EegTracePyramid, TakesAtMostAQuarterOfTheSamplesMemory) {
  for (const long long n : {EegTracePyramid::kMinSamples, 4097LL, 65537LL, 1228800LL, 7372811LL}) {
    const std::vector<double> x(static_cast<size_t>(n), 1.0);
    EegTracePyramid levels;
    levels.build(x.data(), n, nullptr);
    EXPECT_LE(levels.bytes(), static_cast<size_t>(n) * sizeof(double) / 4) << n;
    EXPECT_GT(levels.levelCount(), 1) << n;
  }
}

TEST(EegTracePyramids, BuiltOnceAndAgainWhenTheSamplesChange) {
  arma::vec samples(50000, arma::fill::randn);
  EegTracePyramids cache;
  const double* values = samples.memptr();
  const auto n = static_cast<long long>(samples.n_elem);
  const EegTracePyramid* levels = cache.of(values, n);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(cache.builds(), 1);
  EXPECT_EQ(cache.of(values, n), levels);
  EXPECT_EQ(cache.builds(), 1); // unchanged samples: the same levels
  // A baseline taken off in place, as the view's baseline correction does.
  samples -= 3.0;
  levels = cache.of(values, n);
  EXPECT_EQ(cache.builds(), 2);
  double lo = 0.0;
  double hi = 0.0;
  ASSERT_TRUE(levels->range(values, 0, n, lo, hi));
  EXPECT_EQ(lo, samples.min());
  EXPECT_EQ(hi, samples.max());
  // Fewer samples at the same address.
  EXPECT_EQ(cache.of(values, n - 1)->sampleCount(), n - 1);
  EXPECT_EQ(cache.builds(), 3);
  // Short traces are walked; arrays no longer shown lose their levels.
  EXPECT_EQ(cache.of(values, EegTracePyramid::kMinSamples - 1), nullptr);
  EXPECT_EQ(cache.of(nullptr, n), nullptr);
  arma::vec other(8000, arma::fill::randn);
  ASSERT_NE(cache.of(other.memptr(), 8000), nullptr);
  EXPECT_EQ(cache.size(), 2U);
  cache.keepOnly({other.memptr()});
  EXPECT_EQ(cache.size(), 1U);
  EXPECT_LE(cache.bytes(), other.n_elem * sizeof(double) / 4);
}

// Within a repaint the levels its update found current are taken without probing again; an
// in-place change is still found by the next repaint and outside one.
TEST(EegTracePyramids, TrustedOnlyWithinTheRepaintThatUpdatedThem) {
  arma::vec samples(50000, arma::fill::randn);
  EegTracePyramids cache;
  const double* values = samples.memptr();
  const auto n = static_cast<long long>(samples.n_elem);
  const auto highest = [&](const EegTracePyramid* levels) {
    double lo = 0.0;
    double hi = 0.0;
    EXPECT_TRUE(levels && levels->range(values, 0, n, lo, hi));
    return hi;
  };
  cache.beginRepaint();
  cache.update({values}, {n});
  const EegTracePyramid* levels = cache.of(values, n);
  EXPECT_EQ(cache.builds(), 1);
  EXPECT_EQ(cache.of(values, n - 1)->sampleCount(), n - 1); // another length: built anew
  EXPECT_EQ(cache.builds(), 2);
  cache.update({values}, {n});
  cache.endRepaint();

  samples(0) = 70.0; // changed in place between two repaints
  cache.beginRepaint();
  levels = cache.of(values, n);
  cache.endRepaint();
  EXPECT_EQ(highest(levels), 70.0);

  cache.beginRepaint();
  cache.update({values}, {n});
  cache.endRepaint();
  samples(0) = 80.0; // and after a repaint, outside the next one
  EXPECT_EQ(highest(cache.of(values, n)), 80.0);
}

// An edit of a short window between the probes (a trace rebuilt over its edited window, as the
// graphics and properties views do): the levels are built again and show the new spike.
TEST(EegTracePyramids, AWindowedRebuildBetweenTheProbesIsNotMissed) {
  vornaData::vornaDataTrace trace;
  trace.SampleRate = 1000.0;
  trace.Data = arma::vec(50000, arma::fill::zeros);
  trace.updateCalculations(-1.0, -1.0);
  EegTracePyramids cache;
  const auto n = static_cast<long long>(trace.DataCalc.n_elem);
  const double* values = trace.DataCalc.memptr();
  ASSERT_NE(cache.of(values, n), nullptr);
  const int built = cache.builds();
  // Sample 1001 lies between two of the 64 probes (every 793rd sample).
  trace.Data(1001) = 7.0;
  trace.updateCalculations(1.0, 1.002);
  ASSERT_EQ(trace.DataCalc.memptr(), values); // changed in place
  const EegTracePyramid* levels = cache.of(values, n);
  EXPECT_EQ(cache.builds(), built + 1);
  double lo = 0.0;
  double hi = 0.0;
  ASSERT_TRUE(levels->range(values, 0, n, lo, hi));
  EXPECT_EQ(hi, 7.0);
}

// A channel panel 500 units wide showing a long trace: hundreds of samples per pixel column.
// Drawn from the levels, each column's samples start up to a quarter column later than its own:
// the same picture as every sample drawn, to within a pixel.
TEST(EegTracePyramids, LongPagesDrawnFromTheLevelsMatchEverySampleWithinAPixel) {
  vornaTest::application();
  QVornaDockWidgets::QVornaNavigator navigator;
  QPen pen(QColor(25, 25, 112), 0);
  navigator.dataSetPens.append(&pen);
  EegPanelSettings settings;
  settings.navigator = &navigator;
  constexpr int kSamples = 300001;
  vornaData::vornaDataTrace& trace = *settings.addDataSet(1, kSamples).dataTraces[0];
  settings.timeEnd = kSamples;
  const std::vector<double> x = gappySamples(kSamples, 11);
  std::copy(x.begin(), x.end(), trace.DataCalc.begin());
  trace.DataCalc /= 40.0;
  trace.DataCalc += 5.0; // within the panel's -10 .. 20 with some spikes beyond
  trace.DataCalc.subvec(100000, 104000).fill(kNaN); // several columns without a sample
  QVornaEEGViewAxes axes = settings.panel(QVornaEEGViewAxes::Channel);

  struct Case {
    int timeStart;   // the page's first sample
    int windowWidth; // canvas units on the 600-pixel image
  };
  for (const Case c : {Case{1, 600}, Case{777, 600}, Case{1, 1200}, Case{50001, 300}}) {
    settings.timeStart = c.timeStart;
    const auto paint = [&](CanvasImage& canvas) {
      canvas.painter.setWindow(-c.windowWidth / 2, c.windowWidth / 2, c.windowWidth,
                               -c.windowWidth);
      axes.paintData(&canvas.painter, 0, -1);
      canvas.end();
    };
    EegTracePyramids cache;
    axes.tracePyramids = &cache;
    CanvasImage fromLevels;
    paint(fromLevels);
    axes.tracePyramids = nullptr;
    CanvasImage walked;
    paint(walked);
    QVornaEEGAxesDataPainter::setDecimationEnabled(false);
    CanvasImage every;
    paint(every);
    QVornaEEGAxesDataPainter::setDecimationEnabled(true);
    const std::string label = std::to_string(c.timeStart) + " " + std::to_string(c.windowWidth);
    EXPECT_EQ(cache.builds(), 1) << label; // the repaint drew from them
    EXPECT_FALSE(fromLevels.blank()) << label;
    for (const QImage* other : {&walked.image, &every.image}) {
      EXPECT_TRUE(coveredWithinOnePixel(fromLevels.image, *other)) << label;
      EXPECT_TRUE(coveredWithinOnePixel(*other, fromLevels.image)) << label;
    }
  }
  navigator.dataSetPens.clear();
}

// Every entry of every level of a against b, bit for bit.
::testing::AssertionResult sameLevels(const EegTracePyramid& a, const EegTracePyramid& b) {
  if (a.levelCount() != b.levelCount() || a.sampleCount() != b.sampleCount())
    return ::testing::AssertionFailure() << "levels " << a.levelCount() << " vs " << b.levelCount();
  for (int k = 0; k < a.levelCount(); ++k) {
    const long long size = EegTracePyramid::blockSize(k);
    for (long long block = 0; block < (a.sampleCount() + size - 1) / size; ++block) {
      double lo[2] = {0.0, 0.0};
      double hi[2] = {0.0, 0.0};
      const bool found = a.foldBlocks(k, block, block + 1, lo[0], hi[0]);
      if (found != b.foldBlocks(k, block, block + 1, lo[1], hi[1]) ||
          std::memcmp(&lo[0], &lo[1], sizeof(double)) != 0 ||
          std::memcmp(&hi[0], &hi[1], sizeof(double)) != 0)
        return ::testing::AssertionFailure() << "level " << k << " block " << block;
    }
  }
  return ::testing::AssertionSuccess();
}

// Delivers what the background build posted to context before it ended (the build has ended:
// cancel() returned, or the cache is gone): a call queued to context now comes after all of it.
bool deliverPosted(QObject& context) {
  bool reached = false;
  QMetaObject::invokeMethod(
      &context, [&reached] { reached = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&reached] { return reached; }, 30000);
}

// Held, a background build hands out no levels (the pages are drawn from the samples) and
// update() leaves its traces alone; released, its levels are those of a build on the calling
// thread, bit for bit, and `ready` comes once.
TEST(EegTracePyramids, BuiltInTheBackgroundTheSameAsOnTheCallingThread) {
  vornaTest::application();
  std::vector<std::vector<double>> traces;
  for (unsigned t = 0; t < 3; ++t)
    traces.push_back(gappySamples(100003 + 977 * t, 20 + t));
  traces.emplace_back(100, 1.0); // too short for levels
  std::vector<const double*> values;
  std::vector<long long> counts;
  for (const std::vector<double>& t : traces) {
    values.push_back(t.data());
    counts.push_back(static_cast<long long>(t.size()));
  }
  QMutex mutex;
  QObject context;
  int readies = 0;
  EegTracePyramids cache;
  cache.holdBackground(true);
  cache.buildInBackground(values, counts, {&mutex, nullptr}, &context, [&] { ++readies; });
  // The worker has reached the hold: had it gone past, it would have built levels.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cache.waitsOnHold(); }, 30000));
  EXPECT_TRUE(cache.building());
  for (size_t t = 0; t < 3; ++t) {
    EXPECT_TRUE(cache.inBackground(values[t])) << t;
    EXPECT_EQ(cache.of(values[t], counts[t]), nullptr) << t;
  }
  EXPECT_FALSE(cache.inBackground(values[3]));
  cache.update(values, counts);
  EXPECT_EQ(cache.builds(), 0);

  cache.holdBackground(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return readies == 1; }, 20000));
  EXPECT_FALSE(cache.building());
  for (size_t t = 0; t < 3; ++t) {
    const EegTracePyramid* levels = cache.of(values[t], counts[t]);
    ASSERT_NE(levels, nullptr) << t;
    EegTracePyramid expected;
    expected.build(values[t], counts[t], nullptr);
    EXPECT_TRUE(sameLevels(*levels, expected)) << t;
  }
  EXPECT_EQ(cache.backgroundBuilds(), 3);
  EXPECT_EQ(cache.builds(), 3); // none built again on this thread
  // No second `ready`: the worker has ended and all it posted is delivered.
  cache.cancel();
  ASSERT_TRUE(deliverPosted(context));
  EXPECT_EQ(readies, 1);
}

// A background build ended early: cancelled while another thread holds the samples' mutex,
// cancelled from another thread, its first trace's samples freed, its owner destroyed. Nothing
// waits long, nothing of an unfinished trace is handed out, `ready` comes only when the build
// ran to its end, and a later request builds on the calling thread as before.
TEST(EegTracePyramids, ABackgroundBuildEndsCleanlyWhenCancelledOrItsSamplesGo) {
  vornaTest::application();
  enum class End { CancelWhileLocked, CancelFromAnotherThread, SamplesGone, OwnerDestroyed };
  for (const End end : {End::CancelWhileLocked, End::CancelFromAnotherThread, End::SamplesGone,
                        End::OwnerDestroyed}) {
    const std::string label = std::to_string(static_cast<int>(end));
    std::vector<std::vector<double>> traces = {gappySamples(100003, 31), gappySamples(90001, 32)};
    const std::vector<const double*> values = {traces[0].data(), traces[1].data()};
    const std::vector<long long> counts = {100003, 90001};
    QMutex mutex;
    bool gone = false; // written with mutex held
    EegTracePyramids::SampleGuard guard{
        &mutex, [&](const void* v, long long) { return !(gone && v == values[0]); }};
    QObject context;
    int readies = 0;
    auto cache = std::make_unique<EegTracePyramids>();
    cache->holdBackground(true);
    cache->buildInBackground(values, counts, guard, &context, [&] { ++readies; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->waitsOnHold(); }, 30000)) << label;
    ASSERT_TRUE(cache->building()) << label;
    QElapsedTimer clock;
    clock.start();
    switch (end) {
    case End::CancelWhileLocked:
      mutex.lock();
      cache->holdBackground(false); // the build now waits for the mutex
      // Past the hold: the worker now tries for the mutex this thread holds.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !cache->waitsOnHold(); }, 30000)) << label;
      cache->cancel();
      mutex.unlock();
      break;
    case End::CancelFromAnotherThread:
      std::thread([&] { cache->cancel(); }).join();
      break;
    case End::SamplesGone: {
      {
        const QMutexLocker lock(&mutex);
        gone = true;
        std::vector<double>().swap(traces[0]); // the memory is returned
      }
      cache->holdBackground(false);
      ASSERT_TRUE(QTest::qWaitFor([&] { return readies == 1; }, 20000)) << label;
      break;
    }
    case End::OwnerDestroyed:
      cache.reset();
      break;
    }
    EXPECT_LT(clock.elapsed(), 3000) << label;
    // Whatever `ready` the worker posted is delivered: cancel() returns once it has ended (a
    // build that ran to its end keeps what it built), and a call queued now comes after them.
    if (cache)
      cache->cancel();
    ASSERT_TRUE(deliverPosted(context)) << label;
    EXPECT_EQ(readies, end == End::SamplesGone ? 1 : 0) << label;
    if (!cache)
      continue;
    EXPECT_FALSE(cache->building()) << label;
    if (end == End::SamplesGone) {
      EXPECT_EQ(cache->backgroundBuilds(), 1) << label;
      EXPECT_FALSE(cache->inBackground(values[0])) << label;
      EXPECT_NE(cache->of(values[1], counts[1]), nullptr) << label;
      EXPECT_EQ(cache->builds(), 1) << label;
      continue;
    }
    EXPECT_EQ(cache->backgroundBuilds(), 0) << label;
    for (size_t t = 0; t < 2; ++t)
      EXPECT_FALSE(cache->inBackground(values[t])) << label;
    const EegTracePyramid* levels = cache->of(values[0], counts[0]);
    ASSERT_NE(levels, nullptr) << label;
    EXPECT_EQ(cache->builds(), 1) << label;
    EegTracePyramid expected;
    expected.build(values[0], counts[0], nullptr);
    EXPECT_TRUE(sameLevels(*levels, expected)) << label;
  }
}

} // namespace tracelevelstest
