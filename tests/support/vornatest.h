// Shared test helpers: test data and scratch files, value comparers with tolerances, thrown texts.
#pragma once

#include <gtest/gtest.h>

#include <armadillo>

#include <QtCore/QString>

#include <complex>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace vornaTest {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kPi = std::numbers::pi;

// The folder of shared real recordings: $VORNA_TESTDATA, else ../shared/testdata beside the
// source tree. Empty when neither exists; tests then skip with VORNA_REQUIRE_TESTDATA.
std::optional<std::filesystem::path> testDataDir();

// The project's source tree (for fixtures committed beside the tests).
std::filesystem::path sourceDir();

// This build's folder (the programs are in its bin/).
std::filesystem::path buildDir();

// A path below the build folder or the source tree from the relative one the build gives a test
// (the VORNA_*_REL definitions). Only this library's own file holds the absolute folders, so that
// the compiled tests are the same in every checkout and a compiler cache serves them all.
QString buildPath(const char* relative);
QString sourcePath(const char* relative);

// The temporary folder this test run uses as home, settings and data location.
std::filesystem::path scratchDir();

// The fontconfig configuration every test process renders text with: only the fonts
// scripts/setup.sh installs (fonts-dejavu-core). Empty when those fonts were missing and the
// machine's own configuration is in force.
std::filesystem::path pinnedFontConfig();

// `name` inside the sub-folder `folder` of the scratch folder (the sub-folder is created).
std::filesystem::path scratchFile(const std::string& folder, const std::string& name);

// Whole-file bytes, bypassing the code under test.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readBytes(const std::filesystem::path& path);

// NaN equals NaN; otherwise |a - b| <= rel * max(|a|, |b|) + 1e-300.
bool nearRel(double a, double b, double rel);

// How far a computed value may lie from the expected one:
// |got - want| <= abs + rel * max(|want|, relFloor). The default is exact equality.
struct Tolerance {
  double abs = 0.0;
  double rel = 0.0;
  double relFloor = 0.0; // 1 makes `rel` absolute below magnitude 1 and relative above
};
inline Tolerance absTol(double abs) { return {abs, 0.0, 0.0}; }
inline Tolerance relTol(double rel, double abs = 0.0) { return {abs, rel, 0.0}; }
// tol * max(1, |want|): absolute for values below 1, relative above.
inline Tolerance relAboveOne(double tol) { return {0.0, tol, 1.0}; }

// NaN matches only NaN and an infinity only the same infinity; otherwise within `tol`. Complex
// values compare the modulus of their difference (a NaN or infinite part: part by part).
bool within(double got, double want, Tolerance tol);
bool within(std::complex<double> got, std::complex<double> want, Tolerance tol);

// Equal values with the same sign of zero; NaN matches NaN.
bool identical(double got, double want);

// Equal values (-0 equals +0); NaN matches NaN.
inline bool sameValue(double got, double want) { return within(got, want, Tolerance{}); }

// within() as a gtest assertion that shows both values and their difference on failure.
testing::AssertionResult close(double got, double want, Tolerance tol);
testing::AssertionResult close(std::complex<double> got, std::complex<double> want, Tolerance tol);
// |got - want| <= rel * |want| + abs.
inline testing::AssertionResult close(double got, double want, double rel, double abs = 0.0) {
  return close(got, want, relTol(rel, abs));
}

namespace detail {
template <class C> std::size_t count(const C& c) {
  if constexpr (requires { c.n_elem; })
    return static_cast<std::size_t>(c.n_elem);
  else
    return static_cast<std::size_t>(std::size(c));
}
template <class C> constexpr bool hasRowsAndCols = requires(const C& c) {
  c.n_rows;
  c.n_cols;
};
template <class T> constexpr bool isComplex = false;
template <class T> constexpr bool isComplex<std::complex<T>> = true;
// An armadillo expression or view evaluated into a matrix; matrices and containers as they are.
template <class C> decltype(auto) evaluated(const C& c) {
  if constexpr (!arma::is_arma_type<C>::value)
    return (c);
  else if constexpr (std::is_base_of_v<arma::Mat<typename C::elem_type>, C>)
    return (c);
  else
    return arma::Mat<typename C::elem_type>(c);
}
// An element as double or std::complex<double>, whatever its stored type.
template <class T> auto widened(const T& v) {
  if constexpr (isComplex<T>)
    return std::complex<double>(static_cast<double>(v.real()), static_cast<double>(v.imag()));
  else
    return static_cast<double>(v);
}
} // namespace detail

// Shape first (rows x columns where both sides are matrices, else element count), then every
// element in storage order with `same(got, want)`; lists the first few mismatches.
template <class G, class W, class Same>
testing::AssertionResult allMatch(const G& gotIn, const W& wantIn, Same same) {
  const auto& got = detail::evaluated(gotIn);
  const auto& want = detail::evaluated(wantIn);
  using GE = std::decay_t<decltype(got)>;
  using WE = std::decay_t<decltype(want)>;
  if constexpr (detail::hasRowsAndCols<GE> && detail::hasRowsAndCols<WE>) {
    if (got.n_rows != want.n_rows || got.n_cols != want.n_cols)
      return testing::AssertionFailure() << "shape " << got.n_rows << " x " << got.n_cols
                                         << ", expected " << want.n_rows << " x " << want.n_cols;
  }
  const std::size_t n = detail::count(want);
  if (detail::count(got) != n)
    return testing::AssertionFailure() << detail::count(got) << " elements, expected " << n;
  std::ostringstream bad;
  std::size_t failures = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto g = detail::widened(got[i]);
    const auto w = detail::widened(want[i]);
    if (same(g, w))
      continue;
    if (++failures <= 8)
      bad << "\n  [" << i << "]: " << g << " vs " << w;
  }
  if (failures == 0)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << failures << " of " << n << " elements differ" << bad.str();
}

// allMatch with within(): NaN positions must agree.
template <class G, class W>
testing::AssertionResult allClose(const G& got, const W& want, Tolerance tol = {}) {
  return allMatch(got, want, [tol](const auto& g, const auto& w) {
    using E = std::common_type_t<std::decay_t<decltype(g)>, std::decay_t<decltype(w)>>;
    return within(E(g), E(w), tol);
  });
}

// allMatch with identical(): exact values and signs of zero, NaN positions agreeing.
template <class G, class W> testing::AssertionResult allIdentical(const G& got, const W& want) {
  return allMatch(got, want, [](double g, double w) { return identical(g, w); });
}

// Element by element with nearRel; `what` names the case in failure messages.
template <class V>
void expectColumn(const V& actual, const std::vector<double>& expected, double rel,
                  const std::string& what) {
  ASSERT_EQ(static_cast<std::size_t>(actual.n_elem), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(nearRel(actual[i], expected[i], rel))
        << what << " [" << i << "]: " << actual[i] << " vs " << expected[i];
}

// Every expected root has its own computed root within tol * (1 + |root|) (greedy nearest
// matching); both sets have the same size. Root order is not part of any design's contract.
testing::AssertionResult sameRoots(const arma::Col<std::complex<double>>& expected,
                                   const arma::Col<std::complex<double>>& got, double tol);
// The same matching with any tolerance on the distance to each expected root.
testing::AssertionResult sameRoots(const arma::Col<std::complex<double>>& expected,
                                   const arma::Col<std::complex<double>>& got, Tolerance tol);

// A rows x cols matrix from fixture values in column-major order; the complex form reads
// (real, imaginary) pairs. A count that does not fit the shape throws std::invalid_argument.
arma::Mat<double> columnMajor(std::span<const double> elements, arma::uword rows, arma::uword cols);
arma::Mat<std::complex<double>> complexColumnMajor(std::span<const double> pairs, arma::uword rows,
                                                   arma::uword cols);

// The what() text of the E that f throws, or "(nothing thrown)"; other exceptions pass through.
template <class E, class F> std::string thrownText(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

// The what() text of the std::exception f throws, or "(nothing thrown)".
template <class F> std::string thrownMessage(F f) { return thrownText<std::exception>(f); }

// The text of the library's fatal error (a thrown const char*) f raises, or "(nothing thrown)".
template <class F> std::string fatalText(F f) {
  try {
    f();
  } catch (const char* text) {
    return text;
  }
  return "(nothing thrown)";
}

// f must raise armadillo's element-access error.
template <class F> void expectIndexOutOfBounds(F f) {
  EXPECT_EQ(thrownText<std::out_of_range>(f), "Mat::operator(): index out of bounds");
}

} // namespace vornaTest

#define VORNA_REQUIRE_TESTDATA(dirVar)                                                             \
  const auto dirVar##Opt = ::vornaTest::testDataDir();                                             \
  if (!dirVar##Opt)                                                                                \
    GTEST_SKIP() << "test recordings not found: set VORNA_TESTDATA or lay ../shared/testdata";     \
  const std::filesystem::path dirVar = *dirVar##Opt
