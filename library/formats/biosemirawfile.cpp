// POSIX positional reads and writes for the EDF/BDF readers and writers.

#include "formats/biosemirawfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornaFileTypes {

namespace {

std::string localPath(const vornaIo::vornaString& p) {
  return p.narrow.empty() ? p.toQString().toStdString() : p.narrow;
}

// Moves n bytes at `offset` through `io(done, rest, position)` (a pread or pwrite of the rest),
// again after an interruption; false on an error, a closed file or the end of the file.
template <class Io> bool moveAll(int fd, int64_t offset, std::size_t n, Io io) {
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

BiosemiRawFile::~BiosemiRawFile() { close(); }

bool BiosemiRawFile::openRead(const vornaIo::vornaString& path) {
  close();
  fd_ = ::open(localPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool BiosemiRawFile::openReadWrite(const vornaIo::vornaString& path) {
  close();
  fd_ = ::open(localPath(path).c_str(), O_RDWR | O_CLOEXEC);
  return fd_ >= 0;
}

bool BiosemiRawFile::create(const vornaIo::vornaString& path) {
  close();
  fd_ = ::open(localPath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void BiosemiRawFile::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

int64_t BiosemiRawFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0)
    return -1;
  return static_cast<int64_t>(st.st_size);
}

bool BiosemiRawFile::readAt(int64_t offset, void* buffer, std::size_t n) const {
  auto* dst = static_cast<char*>(buffer);
  return moveAll(fd_, offset, n, [&](std::size_t done, std::size_t rest, off_t at) {
    return ::pread(fd_, dst + done, rest, at);
  });
}

bool BiosemiRawFile::writeAt(int64_t offset, const void* buffer, std::size_t n) const {
  const auto* src = static_cast<const char*>(buffer);
  return moveAll(fd_, offset, n, [&](std::size_t done, std::size_t rest, off_t at) {
    return ::pwrite(fd_, src + done, rest, at);
  });
}

} // namespace vornaFileTypes
