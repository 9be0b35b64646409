#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vornaTest {

// The folder of shared real recordings: $VORNA_TESTDATA, else ../shared/testdata beside the
// source tree. Empty when neither exists; tests then skip with VORNA_REQUIRE_TESTDATA.
std::optional<std::filesystem::path> testDataDir();

// The temporary folder this test run uses as home, settings and data location.
std::filesystem::path scratchDir();

} // namespace vornaTest

#define VORNA_REQUIRE_TESTDATA(dirVar)                                                          \
  const auto dirVar##Opt = ::vornaTest::testDataDir();                                          \
  if (!dirVar##Opt)                                                                              \
    GTEST_SKIP() << "test recordings not found: set VORNA_TESTDATA or lay ../shared/testdata";  \
  const std::filesystem::path dirVar = *dirVar##Opt
