// Why a file could not be written, as the file system shows it after the failure, and the
// remedy: a folder in the file's place, a missing folder, a folder or file that takes no write,
// else the system's own reason.
#include "shell/writefailure.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <filesystem>
#include <functional>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(WriteFailure, TheFileSystemsObstacleOrTheSystemsReasonWithItsRemedy) {
  const fs::path dir = vornaTest::scratchFile("writefailure", "cases");
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A user other than root is refused by the permission bits; root is not.
  const bool root = ::geteuid() == 0;
  const struct {
    const char* what;
    std::function<fs::path()> make;
    const char* reason;
    const char* why;
    const char* remedy;
    bool asRoot;
  } cases[] = {
      {"a folder in its place",
       [&] {
         fs::create_directories(dir / "s.WE");
         return dir / "s.WE";
       },
       "", "A folder of that name stands in its place.", "Rename or remove the folder.", true},
      {"no folder", [&] { return dir / "gone" / "s.WE"; }, "", "Its folder does not exist.",
       "Make the folder again.", true},
      {"a folder that takes no new file",
       [&] {
         fs::create_directories(dir / "closed");
         fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "closed" / "s.WE";
       },
       "", "Its folder takes no new file.", "Allow writing to the folder.", false},
      {"a write-protected file",
       [&] {
         vornaTest::writeBytes(dir / "kept.WE", "x");
         fs::permissions(dir / "kept.WE", fs::perms::owner_read);
         return dir / "kept.WE";
       },
       "", "The file is write-protected.", "Allow writing to the file (or remove it).", false},
      {"nothing in the way, the system's reason", [&] { return dir / "free.WE"; },
       "No space left on device",
       "It could not be written whole (No space left on device; is "
       "the disk full?).",
       "Free space on the disk.", true},
      {"nothing in the way, no reason", [&] { return dir / "free.WE"; }, "",
       "It could not be written whole (is the disk full?).", "Free space on the disk.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (root && !c.asRoot)
      continue;
    const fs::path path = c.make();
    const QVornaShell::WriteFailure failure = QVornaShell::writeFailure(
        QString::fromStdString(path.string()), QString::fromLatin1(c.reason));
    EXPECT_EQ(failure.why.toStdString(), c.why);
    EXPECT_EQ(failure.remedy.toStdString(), c.remedy);
  }
  std::error_code ignored;
  fs::permissions(dir / "closed", fs::perms::owner_all, ignored);
  fs::permissions(dir / "kept.WE", fs::perms::owner_all, ignored);
}

} // namespace
