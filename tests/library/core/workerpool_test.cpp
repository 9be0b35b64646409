// The worker threads' loops: every piece once on any thread count, loops from inside a piece
// and from two threads at once, a piece's exception reaching the caller; the processor count
// under a restricted CPU affinity.

#include "vornatest.h"

#include "core/workerpool.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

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

#ifdef __linux__
// The kernel's own account of a thread's processors: "Cpus_allowed_list:\t2-5,8" summed up.
int allowedInStatus(const char* statusFile) {
  std::ifstream in(statusFile);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Cpus_allowed_list:", 0) == 0) {
      int count = 0;
      std::istringstream ranges(line.substr(line.find(':') + 1));
      std::string range;
      while (std::getline(ranges, range, ',')) {
        const size_t dash = range.find('-');
        const int first = std::stoi(range);
        count += dash == std::string::npos ? 1 : std::stoi(range.substr(dash + 1)) - first + 1;
      }
      return count;
    }
  return -1;
}

// Started under taskset (or in a cpuset), the count is the affinity's, not the machine's: a
// thread restricted to one or two of the test's processors sees one or two.
TEST(WorkerPool, UsableProcessorsFollowTheAffinity) {
  EXPECT_EQ(vornaIo::usableProcessors(), allowedInStatus("/proc/thread-self/status"));
  cpu_set_t own;
  CPU_ZERO(&own);
  ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &own))
      cpus.push_back(c);
  vornaIo::setWorkerThreads(0);
  for (const size_t keep : {size_t{1}, size_t{2}}) {
    if (cpus.size() < keep)
      continue;
    int usable = 0, workers = 0, status = 0;
    std::thread restricted([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (size_t i = 0; i < keep; ++i)
        CPU_SET(cpus[i], &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0)
        return;
      usable = vornaIo::usableProcessors();
      workers = vornaIo::workerThreads();
      status = allowedInStatus("/proc/thread-self/status");
    });
    restricted.join();
    EXPECT_EQ(status, static_cast<int>(keep));
    EXPECT_EQ(usable, static_cast<int>(keep));
    EXPECT_EQ(workers, static_cast<int>(keep));
  }
}
#endif

} // namespace
