// The process's worker threads: started on first use, kept until exit, woken per loop by a
// generation count. Between loops that follow each other closely (a training step asks for one
// per data block) a worker spins briefly before it sleeps, so that waking it costs no system
// call.

#include "core/workerpool.h"

#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <immintrin.h>

#ifdef __linux__
#include <sched.h>
#endif

namespace vornaIo {

namespace {

std::atomic<int> configuredThreads{0};
thread_local bool insideLoop = false;

// About 50 microseconds of spinning before a worker or the caller sleeps.
constexpr auto kSpin = std::chrono::microseconds(50);

class Pool {
public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(fields_);
      stopping_ = true;
      generation_.fetch_add(1, std::memory_order_release);
    }
    generation_.notify_all();
    for (std::thread& t : workers_)
      t.join();
  }

  // False when another loop holds the pool: the caller then runs the pieces itself.
  bool run(int tasks, int threads, const std::function<void(int)>& task) {
    std::unique_lock<std::mutex> busy(job_, std::try_to_lock);
    if (!busy.owns_lock())
      return false;
    // Where the system gives fewer threads, the loop runs on those it gave.
    while (static_cast<int>(workers_.size()) < threads - 1) {
      const int index = static_cast<int>(workers_.size());
      try {
        workers_.emplace_back([this, index] { work(index); });
      } catch (const std::system_error&) {
        break;
      }
    }
    const int helpers = std::min(threads - 1, static_cast<int>(workers_.size()));
    {
      std::lock_guard<std::mutex> lock(fields_);
      task_ = &task;
      tasks_ = tasks;
      helpers_ = helpers;
      next_.store(0, std::memory_order_relaxed);
      failed_.store(false, std::memory_order_relaxed);
      error_ = nullptr;
      pending_.store(helpers, std::memory_order_relaxed);
      generation_.fetch_add(1, std::memory_order_release);
    }
    generation_.notify_all();
    pieces();
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int left = pending_.load(std::memory_order_acquire); left != 0;
         left = pending_.load(std::memory_order_acquire)) {
      if (std::chrono::steady_clock::now() < until)
        _mm_pause();
      else
        pending_.wait(left, std::memory_order_acquire);
    }
    {
      std::lock_guard<std::mutex> lock(fields_);
      task_ = nullptr;
    }
    if (error_)
      std::rethrow_exception(error_);
    return true;
  }

private:
  // Takes pieces until none is left; the first exception stops the taking.
  void pieces() {
    insideLoop = true;
    for (int i = next_.fetch_add(1, std::memory_order_relaxed);
         i < tasks_ && !failed_.load(std::memory_order_relaxed);
         i = next_.fetch_add(1, std::memory_order_relaxed)) {
      try {
        (*task_)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(fields_);
        if (!error_)
          error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
    }
    insideLoop = false;
  }

  void work(int index) {
    unsigned seen = 0;
    for (;;) {
      const auto until = std::chrono::steady_clock::now() + kSpin;
      unsigned g = generation_.load(std::memory_order_acquire);
      while (g == seen) {
        if (std::chrono::steady_clock::now() < until)
          _mm_pause();
        else
          generation_.wait(g, std::memory_order_acquire);
        g = generation_.load(std::memory_order_acquire);
      }
      bool mine = false;
      {
        std::lock_guard<std::mutex> lock(fields_);
        if (stopping_)
          return;
        seen = generation_.load(std::memory_order_relaxed);
        mine = index < helpers_ && task_ != nullptr;
      }
      if (!mine)
        continue;
      pieces();
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        pending_.notify_one();
    }
  }

  std::mutex job_;    // one loop at a time
  std::mutex fields_; // the loop's description below, as a waking worker reads it
  std::vector<std::thread> workers_;
  const std::function<void(int)>* task_ = nullptr;
  int tasks_ = 0;
  int helpers_ = 0;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::atomic<unsigned> generation_{0};
  std::atomic<int> next_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> failed_{false};
};

Pool& pool() {
  static Pool p;
  return p;
}

} // namespace

int usableProcessors() {
#ifdef __linux__
  // The mask grows with the machine: a set too small for the kernel's is refused with EINVAL.
  for (std::size_t cpus = CPU_SETSIZE; cpus <= 1u << 16; cpus *= 2) {
    const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
    const auto release = [](cpu_set_t* set) { CPU_FREE(set); };
    std::unique_ptr<cpu_set_t, decltype(release)> set(CPU_ALLOC(cpus), release);
    if (!set)
      break;
    CPU_ZERO_S(bytes, set.get());
    if (sched_getaffinity(0, bytes, set.get()) == 0)
      return std::max(1, CPU_COUNT_S(bytes, set.get()));
    if (errno != EINVAL)
      break;
  }
#endif
  return std::max(1, QThread::idealThreadCount());
}

int workerThreads() {
  const int n = configuredThreads.load(std::memory_order_relaxed);
  return n > 0 ? n : usableProcessors();
}

void setWorkerThreads(int threads) {
  configuredThreads.store(threads > 0 ? threads : 0, std::memory_order_relaxed);
}

void parallelFor(int tasks, int threads, const std::function<void(int)>& task) {
  if (tasks <= 0)
    return;
  threads = std::min(threads, tasks);
  if (threads > 1 && !insideLoop && pool().run(tasks, threads, task))
    return;
  for (int i = 0; i < tasks; ++i)
    task(i);
}

} // namespace vornaIo
