#include "vornatest.h"

#include <cstdlib>

namespace vornaTest {

std::optional<std::filesystem::path> testDataDir() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("VORNA_TESTDATA"); env && *env && fs::is_directory(env))
    return fs::path(env);
  const fs::path beside = fs::path(VORNA_SOURCE_DIR) / ".." / "shared" / "testdata";
  if (fs::is_directory(beside))
    return fs::weakly_canonical(beside);
  return std::nullopt;
}

} // namespace vornaTest
