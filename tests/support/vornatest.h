#pragma once

#include <gtest/gtest.h>

#include <armadillo>

#include <complex>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaTest {

// The folder of shared real recordings: $VORNA_TESTDATA, else ../shared/testdata beside the
// source tree. Empty when neither exists; tests then skip with VORNA_REQUIRE_TESTDATA.
std::optional<std::filesystem::path> testDataDir();

// The project's source tree (for fixtures committed beside the tests).
std::filesystem::path sourceDir();

// The temporary folder this test run uses as home, settings and data location.
std::filesystem::path scratchDir();

// `name` inside the sub-folder `folder` of the scratch folder (the sub-folder is created).
std::filesystem::path scratchFile(const std::string& folder, const std::string& name);

// Whole-file bytes, bypassing the code under test.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readBytes(const std::filesystem::path& path);

// NaN equals NaN; otherwise |a - b| <= rel * max(|a|, |b|) + 1e-300.
bool nearRel(double a, double b, double rel);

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

// The what() text of the std::exception f throws, or "(nothing thrown)".
template <class F> std::string thrownMessage(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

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
  try {
    f();
    ADD_FAILURE() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Mat::operator(): index out of bounds");
  }
}

} // namespace vornaTest

#define VORNA_REQUIRE_TESTDATA(dirVar)                                                          \
  const auto dirVar##Opt = ::vornaTest::testDataDir();                                          \
  if (!dirVar##Opt)                                                                              \
    GTEST_SKIP() << "test recordings not found: set VORNA_TESTDATA or lay ../shared/testdata";  \
  const std::filesystem::path dirVar = *dirVar##Opt
