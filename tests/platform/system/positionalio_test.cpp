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
