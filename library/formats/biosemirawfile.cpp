// POSIX positional reads and writes for the EDF/BDF readers and writers.

#include "formats/biosemirawfile.h"

#include "system/positionalio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornaFileTypes {

namespace {

// The narrow bytes reach open() unchanged; a path is converted through its Qt form, which gives
// UTF-8, only when its narrow half is empty.
std::string localPath(const vornaIo::vornaString& p) {
  return p.narrow.empty() ? p.toQString().toStdString() : p.narrow;
}

} // namespace

BiosemiRawFile::~BiosemiRawFile() { close(); }

bool BiosemiRawFile::openRead(const vornaIo::vornaString& path) {
  // Closing first keeps one object from leaking a descriptor on reopening; the previous file is
  // gone even when the new open fails.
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
  // Resetting to -1 makes a repeated close, such as the destructor's after an explicit one, do
  // nothing instead of closing a number the system may have reused.
  fd_ = -1;
}

int64_t BiosemiRawFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0)
    return -1;
  return static_cast<int64_t>(st.st_size);
}

bool BiosemiRawFile::readAt(int64_t offset, void* buffer, std::size_t n) const {
  return vornaSys::readFullyAt(fd_, buffer, n, offset);
}

bool BiosemiRawFile::writeAt(int64_t offset, const void* buffer, std::size_t n) const {
  return vornaSys::writeFullyAt(fd_, buffer, n, offset);
}

} // namespace vornaFileTypes
