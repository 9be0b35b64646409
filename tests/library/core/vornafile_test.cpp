// File access: open modes, positions beyond 2 GiB, line reading and whole-file reads.
#include "core/vornafile.h"

#include "vornafile_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace vornaFileTest;

namespace {

fs::path scratch(const std::string& name) { return vornaTest::scratchFile("vornafile", name); }

// This form fills the narrow half of the path, which text opening needs.
vornaString pathText(const fs::path& path) { return vornaString(path.string()); }

// Runs `check` without root's privileges (as user and group 65534 in a child process when the
// tests run as root) and returns the text it produced. Root passes every permission test, so
// the refusals can only be seen as an ordinary user.
std::string asOrdinaryUser(const std::function<std::string()>& check) {
  // An ordinary user already meets the refusals, so the check runs in this process and needs no
  // child.
  if (geteuid() != 0)
    return check();
  // The child's user must be able to pass through the scratch folder; without this the paths below
  // it could not be reached and each check would see a missing file.
  fs::permissions(vornaTest::scratchDir(), fs::perms::others_exec, fs::perm_options::add);
  int pipeFds[2];
  if (pipe(pipeFds) != 0)
    return "(pipe failed)";
  const pid_t child = fork();
  if (child == 0) {
    // Each side closes the pipe end it does not use. The pipe is needed because changes the child
    // makes to its memory do not reach the parent.
    close(pipeFds[0]);
    // This text comes back if the user cannot be changed, so the caller's comparison fails instead
    // of passing a check that ran as root.
    std::string result = "(could not drop privileges)";
    // The group has to go first: once the user is no longer root, the process may not change its
    // group any more.
    if (setgid(65534) == 0 && setuid(65534) == 0)
      result = check();
    const ssize_t written = write(pipeFds[1], result.data(), result.size());
    // _exit leaves at once, without running the exit handlers or flushing the output buffers that
    // the child inherited from the test program.
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  // While the parent holds a write end open, read would never report the end of the data and the
  // loop below would not finish.
  close(pipeFds[1]);
  std::string result;
  char buffer[256];
  // A read may deliver just a part, so pieces are appended until read returns 0 at the end or a
  // negative value on error.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  // The child is waited for after the pipe is drained; the other way round, a child blocked on a
  // full pipe would never end.
  waitpid(child, &status, 0);
  return result;
}

} // namespace

TEST(vornaFile, OpenResultDependsOnModeAndExistence) {
  const fs::path existing = scratch("open_existing.bin");
  const fs::path missing = scratch("open_missing.bin");
  struct Case {
    const char* name;
    std::ios_base::openmode mode;
    bool fileExists;
    bool opens;
    std::string contentAfter; // "-" when no file must be there
  };
  const Case cases[] = {
      {"read existing", in, true, true, "abc"},
      {"read missing", in, false, false, "-"},
      {"write creates", out, false, true, ""},
      {"write truncates", out, true, true, ""},
      {"read-write keeps content", in | out, true, true, "abc"},
      {"read-write needs the file", in | out, false, false, "-"},
      {"neither in nor out", std::ios_base::app, true, false, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = c.fileExists ? existing : missing;
    // Cases create or truncate these files, so both are put back into their starting state each
    // time.
    fs::remove(missing);
    vornaTest::writeBytes(existing, "abc");
    vornaFile file(pathText(path));
    EXPECT_EQ(file.open(c.mode), c.opens);
    // A refused open sets the fail state if the mode had in or out. "read missing" thus fails
    // visibly, while the mode with app alone returns false and leaves fail() clear.
    EXPECT_EQ(file.fail(), !c.opens && (c.mode & (in | out)));
    file.close();
    if (c.contentAfter == "-")
      EXPECT_FALSE(fs::exists(path));
    else
      EXPECT_EQ(vornaTest::readBytes(path), c.contentAfter);
  }
  vornaFile writer(pathText(missing));
  EXPECT_TRUE(writer.openWrite());
  writer << std::string("xy");
  // Closing brings buffered bytes to the file before it is read back through another handle.
  writer.close();
  EXPECT_EQ(vornaTest::readBytes(missing), "xy");
}

// An empty path is a fatal error, not a false result, and the text form has its own wording. The
// object stays unopened afterwards, so its position is -1.
TEST(vornaFile, EmptyPathThrowsTheOpenCallsText) {
  vornaFile file;
  EXPECT_EQ(vornaTest::fatalText([&] { file.open(in); }),
            "trying to open a file without valid path!");
  EXPECT_EQ(vornaTest::fatalText([&] { file.openWrite(); }),
            "trying to open a file without valid path!");
  EXPECT_EQ(vornaTest::fatalText([&] { file.openTextFile(in); }),
            "trying to open a textfile without valid path!");
  EXPECT_EQ(file.tell(), -1);
}

TEST(vornaFile, BinaryOpenUsesTheWidePathTextOpenOnlyTheNarrow) {
  // The second name holds UTF-8 bytes of letters outside ASCII, so the conversion to 16-bit units
  // has something to convert.
  for (const char* name : {"wide_ascii.bin", "wide_M\xC3\xBCller_\xCE\xA9.bin"}) {
    SCOPED_TRACE(name);
    const fs::path path = scratch(name);
    vornaTest::writeBytes(path, "data");
    vornaFile file(vornaString(QString::fromStdString(path.string()).toStdU16String()));
    EXPECT_TRUE(file.exists());
    ASSERT_TRUE(file.open(in));
    char buffer[4] = {};
    file.readChar(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "data");
    // An open file refuses another open, so it is closed first; the refusal below then comes from
    // the path. A path with just its wide half counts as given, because openTextFile returns false
    // here and does not throw as for an empty path.
    file.close();
    EXPECT_FALSE(file.openTextFile(in));
  }
}

// The position is -1 whenever no file is open: before the first open, after close and after a
// refused open. A seek to a negative position returns false and sets the fail state.
TEST(vornaFile, PositionsFollowTheLastOpenMode) {
  const fs::path path = scratch("positions.bin");
  vornaTest::writeBytes(path, "0123456789");

  vornaFile never(pathText(path));
  EXPECT_EQ(never.tell(), -1);
  EXPECT_FALSE(never.seek(10)); // nothing open to move in

  vornaFile reader(pathText(path));
  ASSERT_TRUE(reader.open(in));
  EXPECT_TRUE(reader.seek(7));
  EXPECT_EQ(reader.tell(), 7);
  char c = 0;
  reader >> c;
  EXPECT_EQ(c, '7');
  EXPECT_EQ(reader.tell(), 8);
  EXPECT_FALSE(reader.seek(-1));
  EXPECT_TRUE(reader.fail());
  reader.close();
  EXPECT_EQ(reader.tell(), -1);

  // A stream has one position: reading and writing files move it through the put position.
  vornaFile both(pathText(path));
  ASSERT_TRUE(both.openTextFile(in | out));
  EXPECT_TRUE(both.seek(3));
  both << 'X';
  EXPECT_EQ(both.tell(), 4);
  // A standard file stream needs a seek between writing and reading, so this step does more than
  // choose the byte to read.
  EXPECT_TRUE(both.seek(0));
  char first = 0;
  both.readChar(&first, 1);
  EXPECT_EQ(first, '0');
  both.close();
  // Opening with in and out does not truncate, so just byte 3 has changed.
  EXPECT_EQ(vornaTest::readBytes(path), "012X456789");

  vornaFile modeless(pathText(path));
  // trunc without in or out is no usable mode, so nothing is opened although the file exists.
  EXPECT_FALSE(modeless.open(std::ios_base::trunc));
  EXPECT_EQ(modeless.tell(), -1);
}

// In text form readChar skips whitespace even between the letters it collects: two characters from
// " \t a b" are "a" and "b". In binary form the same call keeps each byte.
TEST(vornaFile, TextOpenForReadingAndWritingSkipsWhitespace) {
  const fs::path path = scratch("textboth.txt");
  vornaTest::writeBytes(path, " \t a b");
  vornaFile file(pathText(path));
  ASSERT_TRUE(file.openTextFile(in | out));
  char letters[2] = {};
  file.readChar(letters, 2);
  EXPECT_EQ(std::string(letters, 2), "ab");
}

TEST(vornaFile, PositionsBeyondTwoGibibytes) {
  const fs::path path = scratch("sparse_large.bin");
  const int64_t size = (int64_t{5} << 30) + 100; // 5 GiB + 100 bytes, sparse: no disk used
  // The file is created empty and then grown, which leaves a hole that reads as zeros.
  vornaTest::writeBytes(path, "");
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
  // Across the 2 GiB boundary, beyond it, beyond 4 GiB and at the very end.
  const int64_t marks[] = {(int64_t{1} << 31) - 2, (int64_t{1} << 31) + 16, (int64_t{1} << 32) + 5,
                           size - 4};

  vornaFile writer(pathText(path));
  ASSERT_TRUE(writer.open(in | out));
  for (const int64_t at : marks) {
    ASSERT_TRUE(writer.seek(at));
    // The low 31 bits of the position serve as the value, so the marks hold different numbers:
    // 0x7FFFFFFE, 16, 5 and 0x40000060. A write that landed on the wrong mark would be noticed
    // when reading. The first mark starts two bytes before 2 GiB and ends two bytes after it.
    writer << static_cast<int>(at & 0x7FFFFFFF);
    EXPECT_EQ(writer.tell(), at + 4);
  }
  writer.close();
  // The last mark ends exactly at the end of the file, so a changed size means a write went
  // astray.
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), size);

  vornaFile reader(pathText(path));
  ASSERT_TRUE(reader.open(in));
  for (const int64_t at : marks) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(reader.seek(at));
    EXPECT_EQ(reader.tell(), at);
    int value = -1;
    reader >> value;
    EXPECT_FALSE(reader.fail());
    EXPECT_EQ(value, static_cast<int>(at & 0x7FFFFFFF));
  }
  // The last value ended at the file's end, so one more read must find nothing.
  int past = 0;
  reader >> past;
  EXPECT_TRUE(reader.eof());
  fs::remove(path);
}

TEST(vornaFile, GetlineSplitsOnLineFeedOnly) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines; // what successive calls return before the end
  };
  const Case cases[] = {
      {"line feed", "one\ntwo\n", {"one", "two"}},
      {"carriage return and line feed", "one\r\ntwo\r\n", {"one\r", "two\r"}},
      {"carriage return alone", "one\rtwo\r", {"one\rtwo\r"}},
      {"no final line end", "one\ntwo", {"one", "two"}},
      {"empty lines", "\n\nx\n", {"", "", "x"}},
  };
  const fs::path path = scratch("lines.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::writeBytes(path, c.content);
    vornaFile file(pathText(path));
    ASSERT_TRUE(file.open(in));
    std::vector<std::string> lines;
    while (true) {
      // The result is judged after the call: a last line without a line feed is returned without
      // failure, and just the call after it fails. Testing eof() here would lose that "two".
      const vornaString line = file.getline();
      EXPECT_TRUE(line.wide.empty());
      if (file.fail())
        break;
      lines.push_back(line.narrow);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(file.eof());
  }
}

TEST(vornaFile, ReadAllReturnsEveryByteOrReportsAFailure) {
  const fs::path path = scratch("readall.bin");
  // The explicit length keeps the bytes after the embedded zero, which would otherwise end the
  // text.
  const std::string content("a\0b\r\n\xFF", 6);
  vornaTest::writeBytes(path, content);
  vornaFile file(pathText(path));
  ASSERT_TRUE(file.open(in));
  char skip = 0;
  // One byte is consumed first to show that readAll starts at the beginning of the file, not at
  // the current position. It leaves the position at the end, 6.
  file >> skip;
  EXPECT_EQ(file.readAll().narrow, content);
  EXPECT_FALSE(file.fail());
  EXPECT_EQ(file.tell(), 6);
  file.close();

  vornaTest::writeBytes(path, "");
  vornaFile empty(pathText(path));
  ASSERT_TRUE(empty.open(in));
  const vornaString nothing = empty.readAll();
  EXPECT_TRUE(nothing.narrow.empty());
  EXPECT_FALSE(empty.fail());

  // An unopened file also gives empty text, without throwing; fail() is what tells it apart from
  // an empty file.
  vornaFile closed(pathText(path));
  EXPECT_NO_THROW(EXPECT_TRUE(closed.readAll().narrow.empty()));
  EXPECT_TRUE(closed.fail());
}

TEST(vornaFile, ReadCharTakesBytesAsStoredInBinaryForm) {
  const fs::path path = scratch("readchar.bin");
  vornaTest::writeBytes(path, " a\tb\n");
  vornaFile file(pathText(path));
  ASSERT_TRUE(file.open(in));
  char buffer[8] = {'.', '.', '.', '.', '.', '.', '.', '.'};
  // A count of zero or less reads nothing and does not disturb the stream.
  file.readChar(buffer, 0);
  file.readChar(buffer, -3);
  EXPECT_EQ(buffer[0], '.');
  EXPECT_FALSE(file.fail());
  // Five of the eight bytes asked for arrive. They are kept, the other three places still hold
  // their dots, and both eof and fail are set.
  file.readChar(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), std::string(" a\tb\n...", 8));
  EXPECT_TRUE(file.eof());
  EXPECT_TRUE(file.fail());
}

TEST(vornaFile, OpenWhileOpenFailsAndReopenAfterCloseWorks) {
  const fs::path path = scratch("reopen.bin");
  vornaTest::writeBytes(path, "xyz");
  vornaFile file(pathText(path));
  ASSERT_TRUE(file.open(in));
  // The refused second open does not spoil the object: after close it opens again and reads from
  // the first byte.
  EXPECT_FALSE(file.open(in));
  file.close();
  ASSERT_TRUE(file.open(in));
  char c = 0;
  file >> c;
  EXPECT_EQ(c, 'x');
  file.close();
  file.setFilePath(vornaString(scratch("reopen_other.bin").string()));
  EXPECT_TRUE(file.openWrite());
  EXPECT_TRUE(fs::exists(scratch("reopen_other.bin")));
}

TEST(vornaFile, FileSystemQueriesUseThePathOnly) {
  const fs::path path = scratch("fsquery_old.bin");
  const fs::path renamed = scratch("fsquery_new.bin");
  // A file left by an earlier run is removed, so that finding the new name later proves the
  // rename.
  fs::remove(renamed);
  vornaTest::writeBytes(path, "abc");
  vornaFile file(pathText(path));
  EXPECT_TRUE(file.exists());
  EXPECT_TRUE(file.rename(QString::fromStdString(renamed.string())));
  EXPECT_FALSE(file.exists()); // the object still names the old path
  EXPECT_TRUE(fs::exists(renamed));
  EXPECT_FALSE(file.remove());
  vornaFile moved(pathText(renamed));
  EXPECT_TRUE(moved.remove());
  EXPECT_FALSE(moved.exists());
}

TEST(vornaFile, CheckReadMessages) {
  struct Case {
    const char* name;
    const char* content; // nullptr: no file
    fs::perms perms;
    bool ok;
    std::string message;
  };
  // Fewer than three bytes count as empty, and this is decided before the permissions: the two
  // unreadable bytes get the "empty" message, the three unreadable ones the privileges message.
  const Case cases[] = {
      {"missing", nullptr, fs::perms::owner_all, false, "File does not exist!"},
      {"no bytes", "", fs::perms::owner_all, false, "File is empty!"},
      {"two bytes", "ab", fs::perms::owner_all, false, "File is empty!"},
      {"two unreadable bytes", "ab", fs::perms::none, false, "File is empty!"},
      {"three bytes", "abc", fs::perms::owner_read, true, ""},
      {"readable by others only", "abc", fs::perms::others_read, true, ""},
      {"unreadable", "abc", fs::perms::owner_write, false,
       "Insufficient privileges to read this file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = scratch("checkread.bin");
    // The file is removed rather than overwritten, since the previous case may have left it
    // without write permission; the first case needs it gone anyway.
    fs::remove(path);
    if (c.content) {
      vornaTest::writeBytes(path, c.content);
      fs::permissions(path, c.perms);
    }
    // The outcome has to travel through a pipe, so the flag and the message are packed into one
    // text such as "false|File is empty!".
    const std::string result = asOrdinaryUser([&] {
      vornaFile file(pathText(path));
      // The old text shows that success clears the narrow half, while the wide half has to stay as
      // it was.
      vornaString message("stale");
      message.wide = u"kept";
      const bool ok = file.checkRead(&message);
      return std::string(ok ? "true|" : "false|") + message.narrow +
             (message.wide == u"kept" ? "" : "|wide changed");
    });
    EXPECT_EQ(result, std::string(c.ok ? "true|" : "false|") + c.message);
  }
}

TEST(vornaFile, CheckWriteMessages) {
  const fs::path folder = scratch("checkwrite");
  struct Case {
    const char* name;
    bool fileExists;
    fs::perms filePerms;
    fs::perms folderPerms;
    bool folderExists;
    bool ok;
    std::string message;
  };
  const auto rwx = fs::perms::all;
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const auto wx = fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                  fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec;
  // For an existing file its own permissions decide; for a new one the folder is asked, first for
  // existence, then for listing, then for writing.
  const Case cases[] = {
      {"writable file", true, fs::perms::all, rwx, true, true, ""},
      {"read-only file", true, fs::perms::owner_read | fs::perms::others_read, rwx, true, false,
       "Insufficient privileges to write this file!"},
      {"new file in writable folder", false, fs::perms::none, rwx, true, true, ""},
      {"new file in missing folder", false, fs::perms::none, rwx, false, false,
       "Target directory does not exist!"},
      {"new file in read-only folder", false, fs::perms::none, rx, true, false,
       "Insufficient privileges to create this file!"},
      {"new file in unlistable folder", false, fs::perms::none, wx, true, false,
       "Failed to retrieve directory permissions!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left the folder unlistable or read-only, and an ordinary user could
    // not delete its contents then.
    if (fs::exists(folder))
      fs::permissions(folder, fs::perms::all);
    fs::remove_all(folder);
    const fs::path path = folder / "target.bin";
    if (c.folderExists) {
      fs::create_directories(folder);
      // A writable file whose name sorts before "." must not stand in for the folder.
      vornaTest::writeBytes(folder / "!first.bin", "x");
      fs::permissions(folder / "!first.bin", fs::perms::all);
      if (c.fileExists) {
        vornaTest::writeBytes(path, "abc");
        fs::permissions(path, c.filePerms);
      }
      // The folder's permissions come last, because the files above could not be created once
      // writing is taken away.
      fs::permissions(folder, c.folderPerms);
    }
    const std::string result = asOrdinaryUser([&] {
      vornaFile file(pathText(path));
      vornaString message("stale");
      const bool ok = file.checkWrite(&message);
      return std::string(ok ? "true|" : "false|") + message.narrow;
    });
    EXPECT_EQ(result, std::string(c.ok ? "true|" : "false|") + c.message);
  }
  // Full access is given back so that a later run can clear the folder.
  fs::permissions(folder, fs::perms::all);
}
