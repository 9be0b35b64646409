// Second-order sections from zeros, poles and gain or from coefficients.
#include "dsp/analysis/secondordersections.h"

#include "dsp/analysis/stability.h"
#include "dsp/filtering/convolution.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornaMath;
using vornaTest::fatalText;
using cd = std::complex<double>;

namespace {

// Filter given by zeros z, poles p and gain k. The expected h has one value per entry of
// kResponseFrequencies and includes k, so the test multiplies the cascade response by the returned
// gain before comparing.
struct ZpkCase {
  const char* what;
  std::vector<cd> z, p;
  double k;
  std::vector<cd> h;
  // Flat list of six numbers per section. Its length must be a multiple of six, because the
  // pairing test slices it in steps of six without checking the end.
  std::vector<double> scipyRows; // reversed, numerators without gain; empty: not comparable
};
// TransferFcnToSecondOrderSection has no gain output, so the gain is stored here and multiplied
// back in before the comparison with h.
struct TfCase {
  const char* what;
  std::vector<double> b, a;
  double gain;
  std::vector<cd> h;
};

#include "secondordersections_fixtures.inc"

// Response of the cascade at w (rad/sample): product of (b0 + b1 z^-1 + b2 z^-2) / (a0 + ...).
cd cascadeResponse(const Matrix_d& sos, double w) {
  const cd z1 = std::exp(cd(0.0, -w));
  cd h = 1.0;
  // The row order changes the product by no more than rounding, and a matrix without rows gives 1.
  // The overall gain is left to the caller.
  for (arma::uword r = 0; r < sos.n_rows; ++r)
    h *= (sos(r, 0) + sos(r, 1) * z1 + sos(r, 2) * z1 * z1) /
         (sos(r, 3) + sos(r, 4) * z1 + sos(r, 5) * z1 * z1);
  return h;
}

// The tolerance is absolute because many expected coefficients are exactly 0. Each inner list must
// hold six numbers, as Armadillo rejects a row of another width.
void expectRows(const Matrix_d& sos, const std::vector<std::vector<double>>& rows, double tol,
                const std::string& what) {
  Matrix_d expected(rows.size(), 6);
  for (arma::uword r = 0; r < expected.n_rows; ++r)
    expected.row(r) = arma::Row<double>(rows[r]);
  EXPECT_TRUE(vornaTest::allClose(sos, expected, vornaTest::absTol(tol))) << what;
}

// Rows hold b0 b1 b2 a0 a1 a2 in powers of z^-1, so missing zeros appear as leading zeros of the
// numerator. A lone pole 0.9 is 1 / (z - 0.9) = z^-1 / (1 - 0.9 z^-1), hence {0, 1, 0, 1, -0.9,
// 0}; poles 0.5 and -0.5 give z^-2 / (1 - 0.25 z^-2).
TEST(ZeroPoleGainToSecondOrderSections, SmallCasesGiveTheDocumentedRows) {
  const cd j(0.0, 1.0);
  const struct {
    const char* what;
    std::vector<cd> z, p;
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {"double zero at -1, pole pair",
       {-1.0, -1.0},
       {0.5 + 0.5 * j, 0.5 - 0.5 * j},
       {{1, 2, 1, 1, -1, 0.5}}},
      {"nothing", {}, {}, {{1, 0, 0, 1, 0, 0}}},
      {"one zero, one pole", {0.5}, {0.9}, {{1, -0.5, 0, 1, -0.9, 0}}},
      {"one pole", {}, {0.9}, {{0, 1, 0, 1, -0.9, 0}}},
      {"two real poles", {}, {0.5, -0.5}, {{0, 0, 1, 1, 0, -0.25}}},
      {"pole at the origin", {}, {0.5, 0.0}, {{0, 0, 1, 1, -0.5, 0}}},
      {"complex poles before real ones",
       {-1.0, -1.0},
       {0.2, 0.5 + 0.5 * j, -0.2, 0.5 - 0.5 * j},
       {{1, 2, 1, 1, -1, 0.5}, {0, 0, 1, 1, 0, -0.04}}},
      {"nearest the unit circle first",
       {},
       {0.5 * std::exp(1.2 * j), 0.9 * std::exp(0.5 * j), 0.5 * std::exp(-1.2 * j),
        0.9 * std::exp(-0.5 * j)},
       {{0, 0, 1, 1, -1.8 * std::cos(0.5), 0.81}, {0, 0, 1, 1, -std::cos(1.2), 0.25}}},
      {"real poles by distance from the circle",
       {0.1, 0.2},
       {0.3, -0.95, 0.0, 0.6, 0.1},
       // keys 0.7, 0.05, 1, 0.4, 0.9: poles -0.95, 0.6 | 0.3, 0.1 | 0; zeros nearest in turn
       {{1, -0.3, 0.02, 1, 0.35, -0.57}, {0, 0, 1, 1, -0.4, 0.03}, {0, 1, 0, 1, 0, 0}}},
  };
  for (const auto& c : cases) {
    double g = 0.0;
    const Matrix_d sos = ZeroPoleGainToSecondOrderSections(&g, Vector_c(c.z), Vector_c(c.p), 0.2);
    expectRows(sos, c.rows, 1e-14, c.what);
    EXPECT_EQ(g, 0.2) << c.what;
  }
}

TEST(ZeroPoleGainToSecondOrderSections, RefusesMoreZerosThanPoles) {
  double g = 0.0;
  EXPECT_EQ(
      fatalText([&] {
        ZeroPoleGainToSecondOrderSections(&g, Vector_c{1.0, 2.0, 3.0}, Vector_c{0.5, 0.6}, 1.0);
      }),
      "Error in ZeroPolGainToSecondOrderSections: too many zeros!");
  // The ordering step is also called directly, since its counts are outputs that the outer
  // function does not expose.
  Vector_c poles;
  int nz = 0, np = 0, nsecs = 0;
  EXPECT_EQ(
      fatalText([&] {
        ZPGTSOS_OrderZP(&poles, &nz, &np, &nsecs, Vector_c{1.0, 2.0, 3.0}, Vector_c{0.5, 0.6});
      }),
      "Error in ZeroPolGainToSecondOrderSections: too many zeros!");
  // The counts are written before the failure is raised: two poles give (2 + 1) / 2 = 1 section.
  EXPECT_EQ(nz, 3);
  EXPECT_EQ(np, 2);
  EXPECT_EQ(nsecs, 1);
}

TEST(ZeroPoleGainToSecondOrderSections, CascadeReproducesTheFilterResponse) {
  // tolerance: 1e-9 relative to the peak response
  for (const ZpkCase& c : kZpkCases) {
    double g = 0.0;
    const Matrix_d sos = ZeroPoleGainToSecondOrderSections(&g, Vector_c(c.z), Vector_c(c.p), c.k);
    EXPECT_EQ(g, c.k) << c.what;
    // An odd pole count rounds up, so 3 poles need 2 sections. The formula needs at least one
    // pole: it gives 0 for none, while the "nothing" case above still returns one neutral row.
    EXPECT_EQ(sos.n_rows, (c.p.size() + 1) / 2) << c.what;
    // Errors are scaled by the peak, not by each sample, because near a zero on the unit circle
    // the response itself vanishes and a relative error there would mean nothing.
    double peak = 0.0;
    for (const cd& h : c.h)
      peak = std::max(peak, std::abs(h));
    for (size_t i = 0; i < c.h.size(); ++i)
      EXPECT_LT(std::abs(g * cascadeResponse(sos, kResponseFrequencies[i]) - c.h[i]), 1e-9 * peak)
          << c.what << " at w = " << kResponseFrequencies[i];
  }
}

TEST(ZeroPoleGainToSecondOrderSections, PairsLikeNearestPairingInReverseOrder) {
  // tolerance: 1e-9 absolute on the coefficients
  int compared = 0;
  for (const ZpkCase& c : kZpkCases) {
    if (c.scipyRows.empty())
      continue;
    double g = 0.0;
    const Matrix_d sos = ZeroPoleGainToSecondOrderSections(&g, Vector_c(c.z), Vector_c(c.p), c.k);
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < c.scipyRows.size(); i += 6)
      rows.emplace_back(c.scipyRows.begin() + i, c.scipyRows.begin() + i + 6);
    expectRows(sos, rows, 1e-9, c.what);
    ++compared;
  }
  // Cases without rows are skipped, so this keeps the test from passing with next to nothing
  // compared.
  EXPECT_GE(compared, 3);
}

TEST(TransferFcnToSecondOrderSection, SectionsCarryTheFilterWithoutItsGain) {
  // tolerance: 1e-9 relative to the peak response
  for (const TfCase& c : kTfCases) {
    const Matrix_d sos = TransferFcnToSecondOrderSection(Vector_d(c.b), Vector_d(c.a));
    double peak = 0.0;
    for (const cd& h : c.h)
      peak = std::max(peak, std::abs(h));
    for (size_t i = 0; i < c.h.size(); ++i)
      EXPECT_LT(std::abs(c.gain * cascadeResponse(sos, kResponseFrequencies[i]) - c.h[i]),
                1e-9 * peak)
          << c.what << " at w = " << kResponseFrequencies[i];
  }
  // The numerator is 0.2 * [1, 2, 1] and the poles are 0.5 +- 0.5j, so the row equals that of the
  // first small case and the factor 0.2 is dropped.
  expectRows(TransferFcnToSecondOrderSection(Vector_d{0.2, 0.4, 0.2}, Vector_d{1, -1, 0.5}),
             {{1, 2, 1, 1, -1, 0.5}}, 1e-12, "gain 0.2 left out");
}

TEST(ZPGTSOS_BreakConjRealZP, SplitsByExactlyZeroImaginaryParts) {
  const cd j(0.0, 1.0);
  Vector_c realZeros, complexPoles, realPoles;
  // The counts 4 and 3 are shorter than the lists, so the trailing 9.0 and 0.7 must be ignored. An
  // imaginary part of 1e-300 still makes a pole complex, as no tolerance is applied.
  const Vector_c complexZeros = ZPGTSOS_BreakConjRealZP(
      &realZeros, &complexPoles, &realPoles, Vector_c{1.0 + j, 1.0 - j, 2.0, -3.0, 9.0}, 4,
      Vector_c{0.5, 0.1 + 1e-300 * j, 0.1 - 1e-300 * j, 0.7}, 3);
  EXPECT_EQ(complexZeros.n_elem, 2u);
  vornaTest::expectColumn(Vector_d(arma::real(realZeros)), {2.0, -3.0}, 0.0, "real zeros");
  EXPECT_EQ(complexPoles.n_elem, 2u);
  vornaTest::expectColumn(Vector_d(arma::real(realPoles)), {0.5}, 0.0, "real poles");
}

TEST(ZPGTSOS_OrderZ, MirrorPairsStayTogetherWithoutAPole) {
  const Vector_c zr{0.3, -0.3, 0.7};
  const Vector_c mirrored = ZPGTSOS_OrderZ(Vector_c(), Vector_c(), zr, Vector_c{0.1}, true);
  vornaTest::expectColumn(Vector_d(arma::real(mirrored)), {0.3, -0.3, 0.7}, 0.0, "mirrored");
  // Without the flag every real zero goes to the nearest pole in turn; the rest follow.
  const Vector_c plain = ZPGTSOS_OrderZ(Vector_c(), Vector_c(), zr, Vector_c{0.8, -0.2}, false);
  // Pole 0.8 takes 0.7 first, then -0.2 takes -0.3 (distance 0.1 against 0.5 for 0.3), and the
  // unclaimed 0.3 comes last.
  vornaTest::expectColumn(Vector_d(arma::real(plain)), {0.7, -0.3, 0.3}, 0.0, "nearest");
}

TEST(ZPGTSOS_Scaling, NoneKeepsTheMatrixAndTheGain) {
  const Matrix_d sos{{5, 6, 7, 8, 9, 10}};
  double g = 0.0;
  // The section count 17 does not match the single row, which shows that "none" returns the matrix
  // without stepping through its sections.
  EXPECT_TRUE(arma::approx_equal(ZPGTSOS_Scaling(&g, sos, 3.5, 17, "none"), sos, "absdiff", 0.0));
  EXPECT_EQ(g, 3.5);
  EXPECT_TRUE(ZPGTSOS_Scaling(&g, Matrix_d(), 2.0, 0, "none").is_empty());
}

TEST(ZPGTSOS_Scaling, NormScalingGivesUnitNormPartialCascadesAndKeepsTheGain) {
  // tolerance: 1e-9 relative
  const cd j(0.0, 1.0);
  double g0 = 0.0;
  const double k = 0.37;
  const Matrix_d sos = ZeroPoleGainToSecondOrderSections(
      &g0, Vector_c{-1.0, -1.0, 0.5, -0.5 + 0.8 * j, -0.5 - 0.8 * j},
      Vector_c{0.8 * std::exp(0.3 * j), 0.8 * std::exp(-0.3 * j), 0.6 * std::exp(1.1 * j),
               0.6 * std::exp(-1.1 * j), -0.4},
      k);
  const int nsecs = static_cast<int>(sos.n_rows);
  for (const char* kind : {"L2", "inf"}) {
    double g = 0.0;
    const Matrix_d scaled = ZPGTSOS_Scaling(&g, sos, k, nsecs, kind);
    // Scaling may move factors between the sections and the gain, but gain times cascade has to
    // stay the same at every frequency tried.
    for (double w : {0.1, 1.0, 2.5})
      EXPECT_LT(std::abs(g * cascadeResponse(scaled, w) - k * cascadeResponse(sos, w)),
                1e-9 * std::abs(k * cascadeResponse(sos, w)))
          << kind << " at " << w;
    // Input up to the poles of section i: numerators 0 .. i-1, denominators 0 .. i.
    Vector_d num{1.0};
    Vector_d den{1.0};
    for (int i = 0; i < nsecs; ++i) {
      // The denominator is extended before the norm is taken and the numerator after it. Swapping
      // the two would include the section's own zeros and measure a different point of the
      // cascade. In the first pass num is still 1, so the norm is that of 1 / den of section 0.
      den = Convolute(den, Vector_d(scaled.row(i).cols(3, 5).t()));
      EXPECT_NEAR(g * FilterNorm(num, den, kind, 1e-10), 1.0, 1e-7) << kind << " section " << i;
      num = Convolute(num, Vector_d(scaled.row(i).cols(0, 2).t()));
    }
  }
}

TEST(ZPGTSOS_Scaling, UnknownScalesAndEmptyMatricesFail) {
  double g = 0.0;
  const Matrix_d sos{{1, 2, 1, 1, -1, 0.5}};
  // The section is stable (pole modulus about 0.707), so the failure comes from the spelling
  // "Inf": norm names are case-sensitive and are rejected by FilterNorm.
  EXPECT_EQ(fatalText([&] { ZPGTSOS_Scaling(&g, sos, 1.0, 1, "Inf"); }),
            "Error in FilterNorm: unknown norm kind!");
  // Unlike "none", a norm has to read the first section, so an empty matrix with a count of 1 is
  // out of range.
  EXPECT_THROW(ZPGTSOS_Scaling(&g, Matrix_d(), 1.0, 1, "L2"), std::out_of_range);
  // The denominator 1 - 2 z^-1 has its pole at 2, outside the unit circle, where no finite L2 norm
  // exists.
  EXPECT_EQ(fatalText([&] {
              ZPGTSOS_Scaling(&g, Matrix_d{{1, 0, 0, 1, -2, 0}}, 1.0, 1, "L2");
            }),
            "Error in FilterNorm: filter is unstable!");
}

} // namespace
