#pragma once
// An ordinary user for tests of files this user may not write: a process running as root acts,
// while an OrdinaryUser lives, as user and group 65534 ("nobody") with no other group, in every
// thread; it is root again afterwards. Root writes every file and folder whatever their modes,
// so only this shows what the program does for an ordinary user. Run as another user, nothing
// changes: that user is ordinary already.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornaTest {

class OrdinaryUser {
public:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;

  OrdinaryUser() {
    if (::geteuid() != 0)
      return;
    const int n = ::getgroups(0, nullptr);
    groups.resize(n > 0 ? std::size_t(n) : 0);
    if (n > 0 && ::getgroups(n, groups.data()) != n)
      return;
    const gid_t only = kGroup;
    switched = ::setgroups(1, &only) == 0 && ::setegid(kGroup) == 0 && ::seteuid(kUser) == 0;
  }
  ~OrdinaryUser() {
    if (!switched)
      return;
    if (::seteuid(0) == 0) {
      ::setegid(0);
      ::setgroups(groups.size(), groups.data());
    }
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // False when a root process could not become the ordinary user: the test then skips.
  bool isActive() const { return ::geteuid() != 0; }

  // Hands the file or folder at `path`, made by the test, to the user a test acts as (a
  // no-op when the test does not run as root). Call before the user is taken on.
  static void hand(const QString& path) {
    if (::geteuid() == 0)
      (void)::chown(QFile::encodeName(path).constData(), kUser, kGroup);
  }

private:
  std::vector<gid_t> groups;
  bool switched = false;
};

} // namespace vornaTest
