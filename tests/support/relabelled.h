#pragma once
// Copies of small recordings in which one channel takes another's label, byte for byte in place:
// the readers must tell channels of one label apart by their place.

#include <gtest/gtest.h>

#include <string>

namespace vornaTest {

// `bytes` with the one occurrence of `from` replaced by `to`, which must be as long; a test
// failure where `from` occurs other than once (the copy would not be the one meant).
inline std::string relabelled(std::string bytes, const std::string& from, const std::string& to) {
  EXPECT_EQ(from.size(), to.size()) << from << " -> " << to;
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos || from.size() != to.size())
    return bytes;
  EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " occurs more than once";
  bytes.replace(at, from.size(), to);
  return bytes;
}

} // namespace vornaTest
