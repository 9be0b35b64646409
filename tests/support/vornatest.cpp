#include "vornatest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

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

std::filesystem::path scratchFile(const std::string& folder, const std::string& name) {
  const std::filesystem::path dir = scratchDir() / folder;
  std::filesystem::create_directories(dir);
  return dir / name;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios_base::binary | std::ios_base::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios_base::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool nearRel(double a, double b, double rel) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  if (a == b)
    return true;
  return std::abs(a - b) <= rel * std::max(std::abs(a), std::abs(b)) + 1e-300;
}

} // namespace vornaTest
