// Saves that replace a file only once it is complete: a failed write, a save left uncommitted and
// a folder nothing can be created in all leave the old content.
#include "core/vornafile.h"

#include "failingwrites.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using vornaIo::vornaFile;
using vornaIo::vornaString;

namespace {

fs::path freshFolder(const std::string& name) {
  const fs::path folder = vornaTest::scratchFile("vornafile_replacing", name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The names in the folder: a save that failed or was committed leaves no file beside.
std::string listing(const fs::path& folder) {
  std::string names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names += e.path().filename().string() + ";";
  return names;
}

bool writeAndCommit(const fs::path& path, const std::string& content, bool text) {
  vornaFile file{vornaString(path.string())};
  if (!file.openReplacing(text))
    return false;
  file << content;
  return file.commit();
}

} // namespace

// The owner and group stay too where the user may set them: root's save of another user's file
// leaves it theirs.
TEST(vornaFileReplacing, CommittedWritingReplacesTheFileAndKeepsItsPermissionsAndOwner) {
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    const fs::path folder = freshFolder(text ? "commit_text" : "commit_binary");
    const fs::path path = folder / "kept.dat";
    vornaTest::writeBytes(path, "old content that is longer than the new one");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(writeAndCommit(path, "new", text));
    EXPECT_EQ(vornaTest::readBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(listing(folder), "kept.dat;");
    // A file that did not exist is created.
    ASSERT_TRUE(writeAndCommit(folder / "new.dat", "first", text));
    EXPECT_EQ(vornaTest::readBytes(folder / "new.dat"), "first");
  }
}

TEST(vornaFileReplacing, FailedOrUncommittedWritingLeavesTheOldContent) {
  const fs::path folder = freshFolder("failures");
  const fs::path path = folder / "kept.dat";
  const std::string old(100, 'o');
  const std::string replacement(4096, 'n');

  vornaTest::writeBytes(path, old);
  {
    vornaTest::FileSizeLimit full(200);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    EXPECT_FALSE(writeAndCommit(path, replacement, false));
    EXPECT_FALSE(writeAndCommit(path, replacement, true));
  }
  EXPECT_EQ(vornaTest::readBytes(path), old);
  EXPECT_EQ(listing(folder), "kept.dat;");

  // Destroyed or closed before commit (an exception in the writer, say).
  {
    vornaFile file{vornaString(path.string())};
    ASSERT_TRUE(file.openReplacing());
    file << replacement;
  }
  {
    vornaFile file{vornaString(path.string())};
    ASSERT_TRUE(file.openReplacing());
    file << replacement;
    file.close();
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(vornaTest::readBytes(path), old);
  EXPECT_EQ(listing(folder), "kept.dat;");
}

TEST(vornaFileReplacing, LinkKeptDeviceWrittenInPlace) {
  const fs::path folder = freshFolder("special");
  const fs::path target = folder / "target.dat";
  vornaTest::writeBytes(target, "old");
  fs::create_symlink(target, folder / "link.dat");
  ASSERT_TRUE(writeAndCommit(folder / "link.dat", "through the link", false));
  EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
  EXPECT_EQ(vornaTest::readBytes(target), "through the link");
  // Nothing is created beside a device, and the device stays one.
  if (fs::exists("/dev/null")) {
    EXPECT_TRUE(writeAndCommit("/dev/null", "gone", false));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

// Root creates files anywhere: the folder's refusal shows only for an ordinary user.
TEST(vornaFileReplacing, ReadOnlyFolderRefusesAndKeepsTheFile) {
  const fs::path folder = freshFolder("readonly");
  const fs::path path = folder / "kept.dat";
  vornaTest::writeBytes(path, "old");
  fs::permissions(path, fs::perms::all);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  int status = 0;
  if (geteuid() == 0) {
    fs::permissions(vornaTest::scratchDir(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(folder.parent_path(), fs::perms::others_exec, fs::perm_options::add);
    const pid_t child = fork();
    if (child == 0) {
      const bool refused =
          setgid(65534) == 0 && setuid(65534) == 0 && !writeAndCommit(path, "new content", false);
      _exit(refused ? 0 : 1);
    }
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(writeAndCommit(path, "new content", false));
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  }
  EXPECT_EQ(vornaTest::readBytes(path), "old");
  EXPECT_EQ(listing(folder), "kept.dat;");
}
