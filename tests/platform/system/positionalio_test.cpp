// Whole positional reads and writes: blocks land where asked, and every way a whole block cannot
// be moved is a false, never a partial success.
#include "system/positionalio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using vornaSys::readFullyAt;
using vornaSys::writeFullyAt;

namespace {

struct TempFile {
  std::FILE* file = std::tmpfile();
  ~TempFile() {
    if (file)
      std::fclose(file);
  }
  int fd() const { return file ? fileno(file) : -1; }
};

} // namespace

TEST(PositionalIo, BlocksWrittenOutOfOrderReadBackInPlaceWithoutMovingThePosition) {
  TempFile tmp;
  ASSERT_GE(tmp.fd(), 0);
  ASSERT_TRUE(writeFullyAt(tmp.fd(), "world", 5, 6));
  ASSERT_TRUE(writeFullyAt(tmp.fd(), "hello ", 6, 0));
  EXPECT_EQ(::lseek(tmp.fd(), 0, SEEK_CUR), 0);
  std::string back(11, '\0');
  ASSERT_TRUE(readFullyAt(tmp.fd(), back.data(), back.size(), 0));
  EXPECT_EQ(back, "hello world");
  char middle[3] = {};
  ASSERT_TRUE(readFullyAt(tmp.fd(), middle, 3, 4));
  EXPECT_EQ(std::string(middle, 3), "o w");
  EXPECT_TRUE(readFullyAt(tmp.fd(), middle, 0, 11)) << "nothing asked, nothing to fail";
}

TEST(PositionalIo, WhatCannotBeMovedWholeIsFalse) {
  TempFile tmp;
  ASSERT_TRUE(writeFullyAt(tmp.fd(), "0123456789", 10, 0));
  char buffer[8] = {};
  EXPECT_FALSE(readFullyAt(tmp.fd(), buffer, 8, 5)) << "the file ends after 5 of them";
  EXPECT_FALSE(readFullyAt(tmp.fd(), buffer, 1, 10)) << "at the end";
  EXPECT_FALSE(readFullyAt(tmp.fd(), buffer, 1, -1));
  EXPECT_FALSE(writeFullyAt(tmp.fd(), buffer, 1, -1));
  EXPECT_FALSE(readFullyAt(-1, buffer, 1, 0));
  EXPECT_FALSE(writeFullyAt(-1, buffer, 1, 0));
  int ends[2] = {-1, -1};
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_FALSE(writeFullyAt(ends[1], "x", 1, 0)) << "a pipe has no positions";
  EXPECT_FALSE(readFullyAt(ends[0], buffer, 1, 0));
  ::close(ends[0]);
  ::close(ends[1]);
}

// A reserved file has exactly the size asked, zeros where nothing was written, and keeps what
// was; a longer file is cut; a read-only descriptor, a negative size or no descriptor is false.
TEST(PositionalIo, AReservedFileHasTheSizeAskedAndZerosWhereNothingWasWritten) {
  TempFile tmp;
  ASSERT_GE(tmp.fd(), 0);
  ASSERT_TRUE(writeFullyAt(tmp.fd(), "head", 4, 0));
  ASSERT_TRUE(vornaSys::reserveFileSize(tmp.fd(), 1 << 20));
  EXPECT_EQ(::lseek(tmp.fd(), 0, SEEK_END), 1 << 20);
  std::string start(4, '\0');
  ASSERT_TRUE(readFullyAt(tmp.fd(), start.data(), 4, 0));
  EXPECT_EQ(start, "head");
  std::string rest(1000, 'x');
  ASSERT_TRUE(readFullyAt(tmp.fd(), rest.data(), rest.size(), (1 << 20) - 1000));
  EXPECT_EQ(rest, std::string(1000, '\0'));

  ASSERT_TRUE(vornaSys::reserveFileSize(tmp.fd(), 3));
  EXPECT_EQ(::lseek(tmp.fd(), 0, SEEK_END), 3);
  ASSERT_TRUE(vornaSys::reserveFileSize(tmp.fd(), 0));
  EXPECT_EQ(::lseek(tmp.fd(), 0, SEEK_END), 0);

  EXPECT_FALSE(vornaSys::reserveFileSize(tmp.fd(), -1));
  EXPECT_FALSE(vornaSys::reserveFileSize(-1, 10));
  std::FILE* readOnly = std::fopen("/proc/self/cmdline", "r");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(vornaSys::reserveFileSize(fileno(readOnly), 10));
  std::fclose(readOnly);
}
