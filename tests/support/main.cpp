// Test main: every test process runs with home, settings, data and cache folders inside a
// fresh temporary folder, so no test reads or writes the user's own files.
#include "system/allocationpolicy.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path g_scratch;

void isolateEnvironment() {
  namespace fs = std::filesystem;
  std::string templ = (fs::temp_directory_path() / "vorna-test-XXXXXX").string();
  if (!mkdtemp(templ.data()))
    std::abort();
  g_scratch = templ;
  for (const char* sub : {"home", "config", "data", "cache", "runtime"})
    fs::create_directories(g_scratch / sub);
  fs::permissions(g_scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (g_scratch / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_scratch / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_scratch / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_scratch / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_scratch / "runtime").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

} // namespace

std::filesystem::path vornaTest::scratchDir() { return g_scratch; }

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy(); // as the program runs
  isolateEnvironment();
  testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(g_scratch, ec);
  return rc;
}
