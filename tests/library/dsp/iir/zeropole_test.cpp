// Conversions between transfer functions and zero-pole-gain form.
#include "dsp/iir/zeropole.h"

#include "iir_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace iirTest;
#include "iir_reference.inc"

using vornaMath::TransferFcnToZeroPole;
using vornaMath::ZeroPoleToTransferFcn;

using vornaTest::kInf;

// scipy.signal.tf2zpk, numerators with 0-2 leading zeros included (scipy strips them too);
// roots matched as sets to 1e-9, gain to 1e-14 relative.
TEST(TransferFcnToZeroPole, MatchesTheReferenceConversions) {
  for (const auto& c : kTfToZpk) {
    // The reference records carry no names, so the coefficient counts identify a failing one.
    SCOPED_TRACE("len(b) = " + std::to_string(c.b.size()) +
                 ", len(a) = " + std::to_string(c.a.size()));
    arma::Col<cplx> poles;
    double gain = 0.0;
    const arma::Col<cplx> zeros = TransferFcnToZeroPole(&poles, &gain, col(c.b), col(c.a));
    EXPECT_TRUE(sameRoots(ccol(c.zeros), zeros, 1e-9));
    EXPECT_TRUE(sameRoots(ccol(c.poles), poles, 1e-9));
    // The bound scales with the gain, so a reference gain of zero would have to be met exactly.
    EXPECT_NEAR(gain, c.gain, 1e-14 * std::abs(c.gain));
  }
}

TEST(TransferFcnToZeroPole, ConvertsTheDocumentedSingleNumerators) {
  // Roots are those of the polynomial in z: {1, -0.3, 0} is z^2 - 0.3 z = z (z - 0.3), hence the
  // zeros 0 and 0.3. In the second case zero and pole are both -0.5 and both are kept, so common
  // roots are not cancelled.
  struct Case {
    const char* what;
    std::vector<double> b, a;
    std::vector<cplx> zeros, poles;
    double gain;
  } const cases[] = {
      {"first order", {2.0, -2.0}, {1.0, -0.5}, {1.0}, {0.5}, 2.0},
      {"gain over den(0)", {4.0, 2.0}, {2.0, 1.0}, {-0.5}, {-0.5}, 2.0},
      {"trailing zero gives a zero at the origin",
       {1.0, -0.3, 0.0},
       {1.0, 0.0, -0.25},
       {0.0, 0.3},
       {0.5, -0.5},
       1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    arma::Col<cplx> poles;
    double gain = 0.0;
    const arma::Col<cplx> zeros = TransferFcnToZeroPole(&poles, &gain, col(c.b), col(c.a));
    EXPECT_TRUE(sameRoots(ccol(c.zeros), zeros, 1e-14));
    EXPECT_TRUE(sameRoots(ccol(c.poles), poles, 1e-14));
    // The gains are quotients that doubles hold exactly, such as 4 / 2, so equality is required.
    EXPECT_EQ(gain, c.gain);
  }
}

// b(0) = 0 is an ordinary IIR filter (a delay): the leading zeros are dropped, the zeros stay
// finite and rebuilding the filter restores the delay. This is what the group delay of such
// filters goes through.
TEST(TransferFcnToZeroPole, KeepsTheDelayOfLeadingNumeratorZeros) {
  // The gain is the first nonzero numerator coefficient over a(0): 0.5 / 2 = 0.25 in the second
  // case, which has no zeros left. The number of poles beyond the number of zeros then records the
  // delay, two samples there.
  struct Case {
    std::vector<double> b, a;
    std::vector<cplx> zeros;
    double gain;
  } const cases[] = {
      {{0.0, 0.2, 0.1}, {1.0, -0.5, 0.06}, {-0.5}, 0.2},
      {{0.0, 0.0, 0.5}, {2.0, -0.5, 0.1}, {}, 0.25},
      {{0.0, 1.0, 0.0, -0.81}, {1.0, 0.0, 0.0, 0.125}, {0.9, -0.9}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.b.size());
    arma::Col<cplx> poles;
    double gain = 0.0;
    const arma::Col<cplx> zeros = TransferFcnToZeroPole(&poles, &gain, col(c.b), col(c.a));
    EXPECT_TRUE(sameRoots(ccol(c.zeros), zeros, 1e-14));
    // Guards against dropped coefficients coming back as roots at infinity, the filler used when
    // several numerators share one matrix.
    EXPECT_TRUE(arma::all(arma::abs(zeros) < kInf));
    EXPECT_EQ(gain, c.gain);

    arma::Col<double> den;
    // The way back sees just roots and gain, so the leading zeros of num must come from padding it
    // to the length of den.
    const arma::Col<double> num = ZeroPoleToTransferFcn(&den, zeros, poles, gain);
    // A denominator built from its roots starts with 1, so the original coefficients are divided
    // by a(0) before comparing: {2, -0.5, 0.1} becomes {1, -0.25, 0.05}. The numerator needs the
    // same division because the gain already contains it.
    EXPECT_TRUE(sameVector(col(c.a) / c.a[0], den, 1e-14));
    EXPECT_TRUE(sameVector(col(c.b) / c.a[0], num, 1e-14));
  }
}

// Each row of num is one numerator over the shared denominator, and each column of the result
// holds that row's zeros. Row 0 is z^2 - z with zeros 1 and 0. Row 1 is z - 2, which has one zero,
// so its second place is filled.
TEST(TransferFcnToZeroPole, FillsShortRowsOfSeveralNumeratorsWithInfinity) {
  const arma::Mat<double> num = {{1.0, -1.0, 0.0}, {0.0, 1.0, -2.0}};
  arma::Col<cplx> poles;
  arma::Col<double> gains;
  const arma::Mat<cplx> zeros = TransferFcnToZeroPole(&poles, &gains, num, {1.0, -0.5, 0.0});
  // Must stop the test on failure, since the checks below index into the second row and column.
  ASSERT_EQ(arma::size(zeros), arma::size(2, 2));
  EXPECT_TRUE(sameRoots(arma::Col<cplx>{0.0, 0.5}, poles, 1e-15));
  EXPECT_TRUE(sameRoots(arma::Col<cplx>{1.0, 0.0}, zeros.col(0), 1e-15));
  // The finite zero comes first and the filler after it, so a consumer can read a column from the
  // top until it meets infinity.
  EXPECT_NEAR(std::abs(zeros(0, 1) - 2.0), 0.0, 1e-15);
  EXPECT_EQ(zeros(1, 1), cplx(kInf, 0.0));
  EXPECT_TRUE(sameVector({1.0, 1.0}, gains, 0.0));

  // A leading column that is zero in every row is a common delay and is dropped.
  const arma::Mat<cplx> delayed =
      TransferFcnToZeroPole(&poles, &gains, arma::join_rows(arma::zeros(2, 1), num), {1, 0.2});
  // Three columns remain after the drop, giving two rows of zeros; four would give three. The
  // two-coefficient denominator also shows that more zeros than poles are accepted in this
  // direction.
  ASSERT_EQ(arma::size(delayed), arma::size(2, 2));
  EXPECT_EQ(delayed(1, 1), cplx(kInf, 0.0));
}

// There is no leading coefficient to take a gain from, so zero is written over the 99. The
// denominator is still factored and yields its single pole.
TEST(TransferFcnToZeroPole, GivesNoZerosAndGainZeroForAnAllZeroNumerator) {
  arma::Col<cplx> poles;
  double gain = 99.0;
  const arma::Col<cplx> zeros = TransferFcnToZeroPole(&poles, &gain, {0.0, 0.0, 0.0}, {1, 0.5});
  EXPECT_TRUE(zeros.is_empty());
  EXPECT_EQ(gain, 0.0);
  EXPECT_EQ(poles.n_elem, 1u);
}

// Unlike TransferFcnToStateSpace, which drops leading zeros of the denominator, this conversion
// refuses them.
TEST(TransferFcnToZeroPole, RejectsAZeroLeadingDenominatorAndAnEmptyNumerator) {
  arma::Col<cplx> poles{7.0};
  double gain = 99.0;
  EXPECT_EQ(vornaTest::fatalText([&] {
              TransferFcnToZeroPole(&poles, &gain, {1.0}, {0.0, 1.0});
            }),
            "Denominator lead coefficient is zero!");
  // The refusal comes before the outputs are written: the gain keeps its 99 and poles its one
  // entry.
  EXPECT_EQ(gain, 99.0);
  EXPECT_EQ(poles.n_elem, 1u);
  EXPECT_THROW(TransferFcnToZeroPole(&poles, &gain, arma::Col<double>(), {1.0}), std::out_of_range);
}

// scipy.signal.zpk2tf, the numerator padded in front to the denominator's length; 1e-14.
TEST(ZeroPoleToTransferFcn, MatchesTheReferenceConversions) {
  for (const auto& c : kZpkToTf) {
    // The reference records have no names, so the zero count serves as the label.
    SCOPED_TRACE(std::to_string(c.zeros.size()) + " zeros");
    arma::Col<double> den;
    const arma::Col<double> num = ZeroPoleToTransferFcn(&den, ccol(c.zeros), ccol(c.poles), c.gain);
    EXPECT_TRUE(sameVector(col(c.a), den, 1e-14));
    EXPECT_TRUE(sameVector(col(c.b), num, 1e-14));
  }
}

TEST(ZeroPoleToTransferFcn, BuildsTheDocumentedPolynomials) {
  // The numerator is the gain times the product over the zeros, padded in front to the
  // denominator's length. 2 (z - 1) over (z - 0.5)(z - 0.25) gives {0, 2, -2} and {1, -0.75,
  // 0.125}. Without roots both products are 1, leaving the gain over 1.
  struct Case {
    std::vector<cplx> zeros, poles;
    double gain;
    std::vector<double> num, den;
  } const cases[] = {
      {{}, {0.5, -0.5}, 3.0, {0.0, 0.0, 3.0}, {1.0, 0.0, -0.25}},
      {{1.0}, {0.5, 0.25}, 2.0, {0.0, 2.0, -2.0}, {1.0, -0.75, 0.125}},
      {{}, {}, 1.5, {1.5}, {1.0}},
  };
  for (const auto& c : cases) {
    arma::Col<double> den;
    const arma::Col<double> num = ZeroPoleToTransferFcn(&den, ccol(c.zeros), ccol(c.poles), c.gain);
    EXPECT_TRUE(sameVector(col(c.num), num, 1e-15));
    EXPECT_TRUE(sameVector(col(c.den), den, 1e-15));
  }
  arma::Col<double> den;
  // Two zeros make three coefficients and one pole makes two, so no padding can bring the
  // numerator to the denominator's length.
  EXPECT_THROW(ZeroPoleToTransferFcn(&den, {1.0, 2.0}, {0.5}, 1.0), std::logic_error);
}

} // namespace
