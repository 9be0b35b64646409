#pragma once
// File-creation masks and modes for tests of the files a request writes: a umask set for one test
// (put back after it), and the permission bits of a file.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <string>

#include <sys/stat.h>

namespace vornaTest {

// The process's umask for the life of the object; the one before comes back at its end. Child
// processes started meanwhile inherit it.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : before(::umask(mask)) {}
  ~ScopedUmask() { ::umask(before); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
  mode_t before;
};

// The file's permission bits in octal ("644"), "missing" when it does not exist.
inline std::string permissionBits(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return "missing";
  return QString::number(info.st_mode & 07777, 8).toStdString();
}

} // namespace vornaTest
