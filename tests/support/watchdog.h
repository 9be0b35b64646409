#pragma once
// Ends the test process with a failure when a step that should return at once does not return in
// time: a GUI thread spinning in a loop runs no timer and no event, so the watch runs on a thread
// of its own. CI then reports the stuck step instead of waiting for its own time-out.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vornaTest {

class Watchdog {
public:
  Watchdog(std::string step, std::chrono::seconds limit) : what(std::move(step)) {
    watcher = std::thread([this, limit] {
      std::unique_lock lock(mutex);
      if (wake.wait_for(lock, limit, [this] { return done; }))
        return;
      std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what.c_str(),
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    wake.notify_all();
    watcher.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  std::string what;
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread watcher;
};

} // namespace vornaTest
