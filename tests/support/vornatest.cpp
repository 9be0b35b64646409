// Shared test helpers: test-data lookup, whole-file bytes and the value comparers.
#include "vornatest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace vornaTest {

// Tests get their paths and their verdicts on numbers from these functions. Lookup starts from
// folders fixed at build time, with an environment variable able to override the one for
// recordings, and text fixtures go to and from disk as raw bytes. The scalar and complex `within`
// hold the tolerance rule: `close` wraps their answer in a message, while root matching applies
// the same bound to distances it has already measured. No state is kept between calls.
std::optional<std::filesystem::path> testDataDir() {
  namespace fs = std::filesystem;
  // A variable that is unset, empty or names no directory is passed over, so the lookup goes on to
  // the folder beside the source tree.
  if (const char* env = std::getenv("VORNA_TESTDATA"); env && *env && fs::is_directory(env))
    return fs::path(env);
  const fs::path beside = fs::path(VORNA_SOURCE_DIR) / ".." / "shared" / "testdata";
  if (fs::is_directory(beside))
    return fs::weakly_canonical(beside);
  return std::nullopt;
}

std::filesystem::path sourceDir() { return std::filesystem::path(VORNA_SOURCE_DIR); }

std::filesystem::path buildDir() { return std::filesystem::path(VORNA_BUILD_DIR); }

QString buildPath(const char* relative) {
  return QString::fromStdString((buildDir() / relative).string());
}

QString sourcePath(const char* relative) {
  return QString::fromStdString((sourceDir() / relative).string());
}

std::filesystem::path scratchFile(const std::string& folder, const std::string& name) {
  const std::filesystem::path dir = scratchDir() / folder;
  // A folder that already exists is no error, so several files can share one; the file itself is
  // neither created nor emptied here.
  std::filesystem::create_directories(dir);
  return dir / name;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios_base::binary | std::ios_base::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios_base::binary);
  // A file that cannot be opened reads as an empty string, the same result as an empty file.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool nearRel(double a, double b, double rel) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  if (a == b)
    return true;
  return std::abs(a - b) <= rel * std::max(std::abs(a), std::abs(b)) + 1e-300;
}

arma::Mat<double> columnMajor(std::span<const double> elements, arma::uword rows,
                              arma::uword cols) {
  // The matrix constructor copies rows * cols values from a bare pointer and cannot see the span's
  // length, so a short fixture must be stopped here.
  if (elements.size() != rows * cols)
    throw std::invalid_argument("fixture holds " + std::to_string(elements.size()) +
                                " values, not " + std::to_string(rows * cols));
  return arma::Mat<double>(elements.data(), rows, cols);
}

arma::Mat<std::complex<double>> complexColumnMajor(std::span<const double> pairs, arma::uword rows,
                                                   arma::uword cols) {
  if (pairs.size() != 2 * rows * cols)
    throw std::invalid_argument("fixture holds " + std::to_string(pairs.size()) + " values, not " +
                                std::to_string(2 * rows * cols));
  arma::Mat<std::complex<double>> m(rows, cols);
  // The single index runs down the columns: in a 2 x 2 matrix, i = 2 is row 0 of column 1 and
  // takes pairs[4] and pairs[5].
  for (arma::uword i = 0; i < m.n_elem; ++i)
    m(i) = {pairs[2 * i], pairs[2 * i + 1]};
  return m;
}

bool within(double got, double want, Tolerance tol) {
  if (std::isnan(got) || std::isnan(want))
    return std::isnan(got) && std::isnan(want);
  if (got == want)
    return true;
  // Without this an infinite `want` with a nonzero `rel` would make the bound infinite and accept
  // any finite value.
  if (std::isinf(got) || std::isinf(want))
    return false;
  // With rel 1e-6 and want 0.01, a relFloor of 1 allows 1e-6, while a relFloor of 0 allows 1e-8.
  return std::abs(got - want) <= tol.abs + tol.rel * std::max(std::abs(want), tol.relFloor);
}

bool within(std::complex<double> got, std::complex<double> want, Tolerance tol) {
  const auto finite = [](std::complex<double> z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
  };
  // The modulus of a difference with a NaN or infinite part is no usable distance, so (inf, 1)
  // could not even match itself.
  if (!finite(got) || !finite(want))
    return within(got.real(), want.real(), tol) && within(got.imag(), want.imag(), tol);
  return std::abs(got - want) <= tol.abs + tol.rel * std::max(std::abs(want), tol.relFloor);
}

bool identical(double got, double want) {
  if (std::isnan(got) || std::isnan(want))
    return std::isnan(got) && std::isnan(want);
  // 0.0 == -0.0 holds, so the sign bits have to be compared as well.
  return got == want && std::signbit(got) == std::signbit(want);
}

testing::AssertionResult close(double got, double want, Tolerance tol) {
  if (within(got, want, tol))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << got << " vs " << want << " (diff " << (got - want) << ")";
}

testing::AssertionResult close(std::complex<double> got, std::complex<double> want, Tolerance tol) {
  if (within(got, want, tol))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << got << " vs " << want << " (|diff| " << std::abs(got - want) << ")";
}

testing::AssertionResult sameRoots(const arma::Col<std::complex<double>>& expected,
                                   const arma::Col<std::complex<double>>& got, double tol) {
  // With both parts set to `tol` the bound is tol * (1 + |root|): for 1e-6 and a root of modulus
  // 3, 4e-6.
  return sameRoots(expected, got, relTol(tol, tol));
}

testing::AssertionResult sameRoots(const arma::Col<std::complex<double>>& expected,
                                   const arma::Col<std::complex<double>>& got, Tolerance tol) {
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
    // Written as a negated <= so that a NaN bound, from a NaN expected root, fails too. NaN
    // computed roots never become `best`, which then stays infinite.
    if (!(best <= tol.abs + tol.rel * std::max(std::abs(e), tol.relFloor)))
      return testing::AssertionFailure()
             << "no root near " << e << " (nearest off by " << best << ")";
    // Each computed root serves once: expected {1, 1} against {1, 2} fails at small tolerances,
    // because the second 1 is left with only 2.
    used[at] = true;
  }
  return testing::AssertionSuccess();
}

} // namespace vornaTest
