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
  if (fd_ < 0 || offset < 0)
    return false;
  auto* dst = static_cast<char*>(buffer);
  while (n > 0) {
    const ssize_t got = ::pread(fd_, dst, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    dst += got;
    offset += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool BiosemiRawFile::writeAt(int64_t offset, const void* buffer, std::size_t n) const {
  if (fd_ < 0 || offset < 0)
    return false;
  const auto* src = static_cast<const char*>(buffer);
  while (n > 0) {
    const ssize_t put = ::pwrite(fd_, src, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    src += put;
    offset += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

} // namespace vornaFileTypes
