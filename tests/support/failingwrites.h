// A failing device for save tests: while a FileSizeLimit lives, every write of this process that
// would make a file longer than the limit fails (EFBIG), as on a full disk, also for root, whom
// a read-only folder does not stop. The signal such a write raises is ignored meanwhile.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace vornaTest {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set; the test then skips.
  bool isActive() const { return active; }

private:
  rlimit previous{};
  void (*previousHandler)(int) = SIG_DFL;
  bool active = false;
};

} // namespace vornaTest
