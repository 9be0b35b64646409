// The worker threads' loops: every piece once on any thread count, loops from inside a piece
// and from two threads at once, and a piece's exception reaching the caller.

#include "vornatest.h"

#include "core/workerpool.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using vornaIo::parallelFor;

TEST(WorkerPool, EveryPieceRunsOnceOnAnyThreadCount) {
  for (const int threads : {1, 2, 5, 16, 64})
    for (const int tasks : {0, 1, 3, 1000}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(tasks));
      parallelFor(tasks, threads, [&](int i) { runs[static_cast<std::size_t>(i)]++; });
      for (int i = 0; i < tasks; ++i)
        EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1)
            << tasks << " pieces on " << threads << " threads, piece " << i;
    }
}

TEST(WorkerPool, NestedAndConcurrentLoopsFinish) {
  std::atomic<int> inner{0};
  parallelFor(8, 4, [&](int) { parallelFor(10, 4, [&](int) { inner++; }); });
  EXPECT_EQ(inner.load(), 80);

  std::atomic<long> sum{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 3; ++t)
    callers.emplace_back([&] {
      for (int round = 0; round < 200; ++round)
        parallelFor(16, 4, [&](int i) { sum += i; });
    });
  for (std::thread& t : callers)
    t.join();
  EXPECT_EQ(sum.load(), 3L * 200 * (15 * 16 / 2));
}

TEST(WorkerPool, APiecesExceptionReachesTheCaller) {
  for (const int threads : {1, 4}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(parallelFor(100, threads,
                             [&](int i) {
                               ran++;
                               if (i == 7)
                                 throw std::runtime_error("piece 7");
                             }),
                 std::runtime_error)
        << threads << " threads";
    EXPECT_LE(ran.load(), 100);
    // The pool takes the next loop as before.
    std::atomic<int> after{0};
    parallelFor(50, threads, [&](int) { after++; });
    EXPECT_EQ(after.load(), 50);
  }
}

TEST(WorkerPool, ThreadCountSetting) {
  vornaIo::setWorkerThreads(3);
  EXPECT_EQ(vornaIo::workerThreads(), 3);
  vornaIo::setWorkerThreads(0);
  EXPECT_GE(vornaIo::workerThreads(), 1);
}

} // namespace
