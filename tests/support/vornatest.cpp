#include "vornatest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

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

std::filesystem::path sourceDir() { return std::filesystem::path(VORNA_SOURCE_DIR); }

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

testing::AssertionResult sameRoots(const arma::Col<std::complex<double>>& expected,
                                   const arma::Col<std::complex<double>>& got, double tol) {
  if (expected.n_elem != got.n_elem)
    return testing::AssertionFailure()
           << "expected " << expected.n_elem << " roots, got " << got.n_elem;
  std::vector<bool> used(got.n_elem, false);
  for (const std::complex<double>& e : expected) {
    double best = std::numeric_limits<double>::infinity();
    arma::uword at = 0;
    for (arma::uword i = 0; i < got.n_elem; ++i)
      if (!used[i] && std::abs(got(i) - e) < best) {
        best = std::abs(got(i) - e);
        at = i;
      }
    if (!(best <= tol * (1.0 + std::abs(e))))
      return testing::AssertionFailure()
             << "no root near " << e << " (nearest off by " << best << ")";
    used[at] = true;
  }
  return testing::AssertionSuccess();
}

} // namespace vornaTest
