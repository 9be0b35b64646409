// FIR checks: FIR detection, symmetry classes, zero trimming and equal lengths.
#include "dsp/analysis/coefficients.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vornaMath::EqTfLength;
using vornaMath::SignalUtilsIsFir;
using vornaMath::SignalUtilsRemoveZeros;
using vornaMath::SignalUtilsSymmetryTest;

using vornaTest::kNaN;

// Equal lengths and elements, NaN matching NaN.
void expectSame(const Vector_d& actual, const std::vector<double>& expected,
                const std::string& what) {
  EXPECT_TRUE(vornaTest::allClose(actual, expected)) << what;
}

// The numerator must not influence the answer, and the first denominator element is never judged,
// so a lone NaN still counts as FIR.
TEST(SignalUtilsIsFir, LooksOnlyAtTheDenominatorBeyondItsFirstElement) {
  const struct {
    std::vector<double> a;
    // Beyond the first element the check is exact: 1e-300 already makes the filter recursive, and
    // NaN counts as non-zero.
    bool fir;
  } cases[] = {{{1}, true},       {{}, true},         {{0, 0, 0}, true}, {{2, 0, 0}, true},
               {{0, 0.5}, false}, {{1, kNaN}, false}, {{kNaN}, true},    {{1, 0, 1e-300}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SignalUtilsIsFir(Vector_d{1, 2, 3}, Vector_d(c.a)), c.fir) << c.a.size();
    EXPECT_EQ(SignalUtilsIsFir(Vector_d(), Vector_d(c.a)), c.fir) << c.a.size();
  }
}

// A column holding only zeros and NaN collapses to a single 0, while a non-zero number elsewhere
// lets an edge NaN stand: {0, NaN, 2} gives {NaN, 2}. A lone NaN and an empty column come back as
// they are.
TEST(SignalUtilsRemoveZeros, TrimsLeadingAndTrailingZerosOnly) {
  const struct {
    std::vector<double> x, expected;
  } cases[] = {{{0, 0, 1, 0, 2, 0}, {1, 0, 2}},
               {{0, 0}, {0}},
               {{0, kNaN, 0}, {0}},
               {{kNaN, 0}, {0}},
               {{kNaN}, {kNaN}},
               {{3, 0, -1}, {3, 0, -1}},
               {{0, kNaN, 2}, {kNaN, 2}},
               {{5}, {5}},
               {{}, {}}};
  for (const auto& c : cases)
    expectSame(SignalUtilsRemoveZeros(Vector_d(c.x)), c.expected,
               "size " + std::to_string(c.x.size()));
}

TEST(SignalUtilsSymmetryTest, ClassifiesCoefficientColumns) {
  const struct {
    std::vector<double> b;
    bool removeZeros;
    // A tolerance of -1 selects the default, which accepts a mismatch of 1e-12 and rejects 1e-10.
    // The bound itself passes (1 against 1.5 at 0.5), and a NaN tolerance matches nothing.
    double tol;
    const char* expected;
  } cases[] = {
      {{1, 2, 1}, false, -1, "symmetric"},
      {{1, 0, -1}, false, -1, "antisymmetric"},
      {{1, 2}, false, -1, "none"},
      {{5}, false, -1, "symmetric"},
      {{0, 0}, false, -1, "symmetric"}, // symmetric is tested first
      {{0, 1, 2, 1}, false, -1, "none"},
      {{0, 1, 2, 1}, true, -1, "symmetric"},
      {{1, 2, 1 + 1e-12}, false, -1, "symmetric"},
      {{1, 2, 1 + 1e-12}, false, 0, "none"},
      {{1, 2, 1 + 1e-10}, false, -1, "none"},
      {{1, 2, 1.5}, false, 0.5, "symmetric"},
      {{1, 2, 1}, false, kNaN, "none"},
      {{}, false, -1, "symmetric"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SignalUtilsSymmetryTest(Vector_d(c.b), c.removeZeros, c.tol).narrow, c.expected)
        << c.b.size() << " remove " << c.removeZeros << " tol " << c.tol;
}

TEST(EqTfLength, PadsAndCutsAfterTheLastNonZeroCoefficient) {
  const struct {
    std::vector<double> b, a, bOut, aOut;
    // Both are one less than the zero-based index of the last non-zero coefficient, and the common
    // length is max(nb, na) + 2. For {1, 2, 3} over {1} that is nb = 1, na = -1 and length 3. An
    // all-zero numerator reports nb = 0.
    int nb, na;
  } cases[] = {
      {{1, 2, 3}, {1}, {1, 2, 3}, {1, 0, 0}, 1, -1},
      {{1, 2, 0, 0}, {1, 0.5, 0, 0, 0}, {1, 2}, {1, 0.5}, 0, 0},
      {{0, 0, 0}, {1, 0, 0}, {0, 0}, {1, 0}, 0, -1},
      {{1}, {1, -0.9, 0.2}, {1, 0, 0}, {1, -0.9, 0.2}, -1, 1},
  };
  for (const auto& c : cases) {
    Vector_d aOut;
    // The start value 99 occurs in no expected result, so an output left unwritten shows up.
    int nb = 99, na = 99;
    const Vector_d bOut = EqTfLength(&aOut, &nb, &na, Vector_d(c.b), Vector_d(c.a));
    expectSame(bOut, c.bOut, "b");
    expectSame(aOut, c.aOut, "a");
    EXPECT_EQ(nb, c.nb);
    EXPECT_EQ(na, c.na);
    // The short form gives the same columns.
    Vector_d aShort;
    expectSame(EqTfLength(&aShort, Vector_d(c.b), Vector_d(c.a)), c.bOut, "short b");
    expectSame(aShort, c.aOut, "short a");
  }
}

TEST(EqTfLength, EdgeCasesOfAllZeroColumns) {
  Vector_d aOut;
  int nb = 0, na = 0;
  try {
    // Here nb = 0 asks for two coefficients, but both columns hold one, so the cut fails inside
    // Armadillo.
    EqTfLength(&aOut, &nb, &na, Vector_d{0}, Vector_d{1});
    ADD_FAILURE() << "expected the sub-vector error";
  } catch (const std::logic_error& e) {
    // The text is Armadillo's own, so a change of its wording breaks this check.
    EXPECT_STREQ(e.what(), "Col::subvec(): indices out of bounds or incorrectly used");
  }
  // An all-zero denominator leaves na as the caller set it.
  na = 0;
  const Vector_d b = EqTfLength(&aOut, &nb, &na, Vector_d{1, 2, 0, 0}, Vector_d{0, 0});
  EXPECT_EQ(na, 0);
  EXPECT_EQ(nb, 0);
  expectSame(b, {1, 2}, "b");
  // The short form keeps both at the common length.
  expectSame(EqTfLength(&aOut, Vector_d{1, 2, 0}, Vector_d{0}), {1, 2, 0}, "short b");
  // The all-zero denominator is padded to the numerator's three elements, and the trailing zero of
  // the numerator is not cut.
  expectSame(aOut, {0, 0, 0}, "short a");
}

} // namespace
