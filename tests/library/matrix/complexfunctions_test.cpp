// Complex element functions on and off their branch cuts against numpy.
#include "matrix/complexfunctions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <map>
#include <string>

using namespace vornaMatrix;

namespace {

using cx = std::complex<double>;
using vornaTest::kInf;
using vornaTest::kNaN;
using vornaTest::kPi;

struct ComplexCase {
  const char* family;
  cx z;
  cx want;
};

#include "complexfunctions_fixtures.inc"

using vornaTest::identical;

// Within tol * max(1, |want|): absolute below 1, relative above.
void expectNear(const cx& got, const cx& want, double tol, const std::string& what) {
  EXPECT_TRUE(vornaTest::close(got, want, vornaTest::relAboveOne(tol))) << what;
}

struct Family {
  std::function<cx(const cx&)> scalar; // empty where no scalar form exists
  std::function<Vector_c(const Vector_c&)> column;
  std::function<Matrix_c(const Matrix_c&)> matrix;
};

const std::map<std::string, Family>& families() {
  static const std::map<std::string, Family> table = {
      {"log",
       {[](auto& z) { return log_c(z); }, [](auto& a) { return log_c(a); },
        [](auto& a) { return log_c(a); }}},
      {"log10",
       {[](auto& z) { return log10_c(z); }, [](auto& a) { return log10_c(a); },
        [](auto& a) { return log10_c(a); }}},
      {"exp",
       {[](auto& z) { return exp_c(z); }, [](auto& a) { return exp_c(a); },
        [](auto& a) { return exp_c(a); }}},
      {"sqrt", {nullptr, [](auto& a) { return sqrt_c(a); }, [](auto& a) { return sqrt_c(a); }}},
      {"sin",
       {[](auto& z) { return sin_c(z); }, [](auto& a) { return sin_c(a); },
        [](auto& a) { return sin_c(a); }}},
      {"cos", {nullptr, [](auto& a) { return cos_c(a); }, [](auto& a) { return cos_c(a); }}},
      {"sign",
       {[](auto& z) { return sign_c(z); }, [](auto& a) { return sign_c(a); },
        [](auto& a) { return sign_c(a); }}},
      {"asin",
       {[](auto& z) { return asin_c(z); }, [](auto& a) { return asin_c(a); },
        [](auto& a) { return asin_c(a); }}},
      {"acos",
       {[](auto& z) { return acos_c(z); }, [](auto& a) { return acos_c(a); },
        [](auto& a) { return acos_c(a); }}},
      {"atan",
       {[](auto& z) { return atan_c(z); }, [](auto& a) { return atan_c(a); },
        [](auto& a) { return atan_c(a); }}},
      {"expint",
       {[](auto& z) { return expint_c(z); }, [](auto& a) { return expint_c(a); },
        [](auto& a) { return expint_c(a); }}},
  };
  return table;
}

// Scalar, column and matrix forms against numpy, the signed-zero sides of the cuts of log,
// log10 and sqrt included; parts within 1e-15 of the modulus (log10 of a huge or tiny modulus
// included: the modulus never overflows or underflows).
TEST(ComplexElementFunctions, FamiliesMatchNumpyOnAndOffTheBranchCuts) {
  std::map<std::string, std::vector<const ComplexCase*>> byFamily;
  for (const ComplexCase& c : kComplexCases)
    byFamily[c.family].push_back(&c);
  for (const auto& [name, cases] : byFamily) {
    const Family& f = families().at(name);
    Vector_c column(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
      column(i) = cases[i]->z;
    const Vector_c gotColumn = f.column(column);
    const Matrix_c gotMatrix = f.matrix(Matrix_c(column.st()));
    ASSERT_EQ(gotColumn.n_elem, cases.size()) << name;
    ASSERT_EQ(gotMatrix.n_rows, 1u) << name;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string what = name + " at (" + std::to_string(cases[i]->z.real()) + ", " +
                               std::to_string(cases[i]->z.imag()) + ")";
      expectNear(gotColumn(i), cases[i]->want, 1e-15, what + " column");
      expectNear(gotMatrix(i), cases[i]->want, 1e-15, what + " matrix");
      if (f.scalar)
        expectNear(f.scalar(cases[i]->z), cases[i]->want, 1e-15, what + " scalar");
    }
  }
}

// log10 divides the angle by ln 10 as well (it used to keep the angle in radians), and the
// scalar log no longer overflows its modulus.
TEST(ComplexElementFunctions, LogarithmsSpecialValues) {
  const cx logZero = log_c(cx(0, 0));
  EXPECT_EQ(logZero.real(), -kInf);
  EXPECT_TRUE(identical(logZero.imag(), 0.0));
  EXPECT_TRUE(identical(log_c(cx(-0.0, -0.0)).imag(), -kPi));
  expectNear(log_c(cx(0, 2)), cx(std::log(2.0), kPi / 2), 1e-16, "log 2i");
  expectNear(log10_c(cx(0, 10)), cx(1, kPi / 2 / std::log(10.0)), 1e-16, "log10 10i");
  const cx big(1e200, 0);
  EXPECT_NEAR(log_c(big).real(), 460.51701859880916, 1e-13);
  EXPECT_EQ(log_c(big), log_c(Vector_c{big})(0));
  EXPECT_EQ(log_c(big), log_c(Matrix_c{big})(0));
  EXPECT_NEAR(log10_c(big).real(), 200.0, 1e-13);
}

TEST(ComplexElementFunctions, ModulusSignAndExponentialSpecialValues) {
  EXPECT_EQ(abs_c(cx(3, 4)), 5.0);
  const Vector_d absColumn = abs_c(Vector_c{cx(3, 4), cx(-5, 12)});
  EXPECT_EQ(absColumn(0), 5.0);
  EXPECT_EQ(absColumn(1), 13.0);
  const Matrix_d absMatrix = abs_c(Matrix_c{{cx(0, -2), cx(kInf, 1)}});
  EXPECT_EQ(absMatrix(0, 0), 2.0);
  EXPECT_EQ(absMatrix(0, 1), kInf);
  // Parts beyond 1e154 or below 1e-162 no longer overflow or vanish in the modulus.
  EXPECT_NEAR(abs_c(cx(3e200, 4e200)), 5e200, 5e200 * 1e-15);
  EXPECT_NEAR(abs_c(cx(3e-170, -4e-170)), 5e-170, 5e-170 * 1e-15);
  EXPECT_TRUE(std::isnan(abs_c(cx(kNaN, 1))));

  const cx s = sign_c(cx(3, 4));
  EXPECT_NEAR(s.real(), 0.6, 1e-16);
  EXPECT_NEAR(s.imag(), 0.8, 1e-16);
  const cx s0 = sign_c(cx(0, 0));
  EXPECT_TRUE(std::isnan(s0.real()) && std::isnan(s0.imag()));
  expectNear(sign_c(cx(1e-200, 0)), cx(1, 0), 0, "sign of a tiny value");

  const cx e = exp_c(cx(0, kPi));
  EXPECT_EQ(e.real(), -1.0);
  EXPECT_EQ(e.imag(), 1.2246467991473532e-16);
  const cx eInf = exp_c(cx(kInf, 0));
  EXPECT_EQ(eInf.real(), kInf);
  EXPECT_TRUE(std::isnan(eInf.imag()));
}

// On their cuts the inverse functions take the side their formulas give, not necessarily the
// C library's: acos(2) has a positive imaginary part here.
TEST(ComplexElementFunctions, InverseTrigonometryOnTheCuts) {
  expectNear(asin_c(cx(2, 0)), cx(kPi / 2, -1.3169578969248166), 1e-15, "asin 2");
  expectNear(acos_c(cx(2, 0)), cx(0, 1.3169578969248166), 1e-15, "acos 2");
  expectNear(asin_c(cx(0.5, 0.5)), cx(0.452278447151191, 0.530637530952518), 1e-15,
             "asin 0.5+0.5i");
  const cx a = atan_c(cx(0.5, 0));
  EXPECT_NEAR(a.real(), 0.4636476090008061, 1e-15);
  EXPECT_NEAR(a.imag(), 0.0, 1e-16);
  expectNear(atan_c(cx(0.5, 0.5)), cx(0.553574358897045, 0.402359478108525), 1e-15,
             "atan 0.5+0.5i");
}

// E1 against scipy.special.exp1 in both the series and the continued-fraction regions, to
// 2e-12 relative (the two expansions meet at ~1e-13).
TEST(ComplexElementFunctions, ExponentialIntegralMatchesScipy) {
  Vector_c column(std::size(kExpintCases));
  for (size_t i = 0; i < std::size(kExpintCases); ++i) {
    const ComplexCase& c = kExpintCases[i];
    column(i) = c.z;
    const cx got = expint_c(c.z);
    const double tol = 2e-12 * std::abs(c.want);
    EXPECT_NEAR(got.real(), c.want.real(), tol) << c.z;
    EXPECT_NEAR(got.imag(), c.want.imag(), tol) << c.z;
  }
  // Every element of a column is computed, the last included, and a one-element column too.
  const Vector_c all = expint_c(column);
  for (arma::uword i = 0; i < column.n_elem; ++i)
    EXPECT_EQ(all(i), expint_c(column(i))) << i;
  EXPECT_EQ(expint_c(Vector_c{cx(0.1, 0)})(0), expint_c(cx(0.1, 0)));
  const Matrix_c m = expint_c(Matrix_c(arma::reshape(Matrix_c(column.head(18)), 3, 6)));
  for (arma::uword i = 0; i < 18; ++i)
    EXPECT_EQ(m(i), expint_c(column(i))) << i;
}

// A NaN part used to come back as 0 + 0i, a valid-looking value; infinities and extreme
// arguments must end the iteration instead of looping.
TEST(ComplexElementFunctions, ExponentialIntegralAtZeroNaNAndExtremes) {
  EXPECT_EQ(expint_c(cx(0, 0)).real(), kInf);
  for (const cx& z : {cx(kNaN, 0), cx(1, kNaN), cx(kNaN, kNaN)}) {
    const cx got = expint_c(z);
    EXPECT_TRUE(std::isnan(got.real()) && std::isnan(got.imag())) << z << " gave " << got;
  }
  const cx extremes[] = {cx(kInf, 0),      cx(-kInf, 0),  cx(0, kInf),        cx(kInf, kInf),
                         cx(1e300, 1e300), cx(-1e300, 0), cx(1e-300, 1e-300), cx(-700, 1e-3)};
  for (const cx& z : extremes)
    (void)expint_c(z); // returns at all
  EXPECT_EQ(expint_c(cx(1e300, 0)), cx(0, 0));
}

TEST(ComplexElementFunctions, PartsAndConjugates) {
  const Vector_c v = {cx(1, -2), cx(-0.0, 3), cx(kNaN, kInf)};
  const Vector_d re = real(v);
  const Vector_d im = imag(v);
  const Vector_c cj = conj(v);
  for (arma::uword i = 0; i < v.n_elem; ++i) {
    EXPECT_TRUE(identical(re(i), v(i).real())) << i;
    EXPECT_TRUE(identical(im(i), v(i).imag())) << i;
    EXPECT_TRUE(identical(cj(i).real(), v(i).real())) << i;
    EXPECT_TRUE(identical(cj(i).imag(), -v(i).imag())) << i;
  }
  const Matrix_c m = {{cx(1, 2), cx(3, 4)}, {cx(5, 6), cx(7, 8)}};
  EXPECT_EQ(real(m)(1, 0), 5.0);
  EXPECT_EQ(imag(m)(0, 1), 4.0);
  EXPECT_EQ(conj(m)(1, 1), cx(7, -8));
  EXPECT_EQ(conj(m).n_rows, 2u); // conjugated, not transposed
  EXPECT_EQ(real(cx(2, 3)), 2.0);
  EXPECT_EQ(imag(cx(2, 3)), 3.0);
  EXPECT_EQ(trans_c(cx(2, 3)), cx(2, -3));
}

TEST(ComplexElementFunctions, EmptyContainersKeepTheirShape) {
  EXPECT_EQ(real(Vector_c()).n_elem, 0u);
  EXPECT_EQ(imag(Vector_c()).n_elem, 0u);
  const Matrix_c c = conj(Matrix_c(0, 4));
  EXPECT_EQ(c.n_rows, 0u);
  EXPECT_EQ(c.n_cols, 4u);
  for (const auto& [name, f] : families()) {
    const Matrix_c m = f.matrix(Matrix_c(3, 0));
    EXPECT_EQ(m.n_rows, 3u) << name;
    EXPECT_EQ(m.n_cols, 0u) << name;
    EXPECT_EQ(f.column(Vector_c()).n_elem, 0u) << name;
  }
  EXPECT_EQ(abs_c(Matrix_c(0, 2)).n_cols, 2u);
}

} // namespace
