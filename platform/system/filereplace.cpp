#include "system/filereplace.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vornaSys {

namespace {

// The access of `original` given through `chownTo` and `chmodTo` (on a descriptor or a path).
template <class Chown, class Chmod>
int giveAccess(const std::string& original, Chown chownTo, Chmod chmodTo) {
  struct stat old {};
  if (::stat(original.c_str(), &old) != 0)
    return errno == ENOENT ? 0 : errno;
  // The owner first: a change of owner clears the set-user and set-group bits the mode gives.
  if (chownTo(old.st_uid, old.st_gid) != 0 && errno == EPERM)
    chownTo(static_cast<uid_t>(-1), old.st_gid); // a group of the user's own, if it is one
  return chmodTo(old.st_mode & 07777) == 0 ? 0 : errno;
}

} // namespace

std::string besideName(const std::string& target) {
  thread_local std::mt19937 generator{std::random_device{}()};
  char hex[9] = {};
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(generator()));
  return target + ".saving-" + hex;
}

int writeRefusal(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int takeAccessOf(int fd, const std::string& original) {
  if (fd < 0)
    return EBADF;
  return giveAccess(
      original, [fd](uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); },
      [fd](mode_t mode) { return ::fchmod(fd, mode); });
}

int replaceKeepingAccess(const std::string& path, const std::string& original) {
  const int failed = giveAccess(
      original, [&](uid_t uid, gid_t gid) { return ::chown(path.c_str(), uid, gid); },
      [&](mode_t mode) { return ::chmod(path.c_str(), mode); });
  if (failed != 0)
    return failed;
  return ::rename(path.c_str(), original.c_str()) == 0 ? 0 : errno;
}

} // namespace vornaSys
