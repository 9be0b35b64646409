#include "system/positionalio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace vornaSys {

namespace {

// Moves n bytes through io(done, rest, position), a pread or pwrite of the rest.
template <class Io> bool moveAll(int fd, std::int64_t offset, std::size_t n, Io io) {
  if (fd < 0 || offset < 0)
    return false;
  std::size_t done = 0;
  while (done < n) {
    const ssize_t moved = io(done, n - done, static_cast<off_t>(offset));
    if (moved < 0 && errno == EINTR)
      continue;
    if (moved <= 0)
      return false;
    done += static_cast<std::size_t>(moved);
    offset += moved;
  }
  return true;
}

} // namespace

bool readFullyAt(int fd, void* buffer, std::size_t n, std::int64_t offset) {
  auto* dst = static_cast<char*>(buffer);
  return moveAll(fd, offset, n, [&](std::size_t done, std::size_t rest, off_t at) {
    return ::pread(fd, dst + done, rest, at);
  });
}

bool writeFullyAt(int fd, const void* buffer, std::size_t n, std::int64_t offset) {
  const auto* src = static_cast<const char*>(buffer);
  return moveAll(fd, offset, n, [&](std::size_t done, std::size_t rest, off_t at) {
    return ::pwrite(fd, src + done, rest, at);
  });
}

bool reserveFileSize(int fd, std::int64_t n) {
  if (fd < 0 || n < 0) {
    errno = fd < 0 ? EBADF : EINVAL;
    return false;
  }
  if (n > 0) {
    int result;
    do
      result = ::fallocate(fd, 0, 0, static_cast<off_t>(n));
    while (result != 0 && errno == EINTR);
    // Without the call on this file system the size alone, as before.
    if (result != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
      return false;
  }
  // fallocate only grows a file: a longer one is cut to n here.
  return ::ftruncate(fd, static_cast<off_t>(n)) == 0;
}

} // namespace vornaSys
