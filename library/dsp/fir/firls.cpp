// Least-squares linear-phase FIR design, symmetric and antisymmetric, through a linear solve.
#include "dsp/fir/firls.h"

#include "core/vornafatal.h"
#include "dsp/fir/firorder.h"
#include "fdm/fdm.h"
#include "matrix/complexfunctions.h"
#include "matrix/elementfunctions.h"
#include "matrix/reductions.h"
#include "stats/linalg/conditioning.h"
#include "stats/linalg/detail/lapack.h"

#include <cmath>
#include <complex>
#include <vector>

// Normal equations of the weighted least-squares fit. With the amplitude response
// A(f) = sum_k a_k basis_k(f) (f in cycles per sample, 0 .. 0.5) and the desired straight line
// D(f) = s f + c in each band, G(r, c) = sum_j w_j int basis_r basis_c df and
// b(r) = sum_j w_j int D basis_r df. Symmetric filters use cosines, antisymmetric ones sines.

namespace vornaMath {
namespace {

const double kFirlsTwoPi = 6.283185307179586;
const double kFourPiSquared = 39.47841760435743;

const char kOrderMessage[] = "Filter order must be a real, positive integer.";

struct Band {
  double f1, f2; // edges in cycles per sample
  double s, c;   // desired amplitude s f + c
  double w;      // weight on the right-hand side
  double wG;     // weight on the Gram matrix
};

// Ci(x2) - Ci(x1) element by element, with Ci(x) = -(E1(ix) + E1(-ix)) / 2 for x > 0.
Vector_d cosineIntegralDifference(const Vector_d& x1, const Vector_d& x2) {
  const std::complex<double> i(0.0, 1.0);
  const Vector_c p2 = vornaMatrix::expint_c(Vector_c(i * arma::conv_to<Vector_c>::from(x2)));
  const Vector_c m2 = vornaMatrix::expint_c(Vector_c(-i * arma::conv_to<Vector_c>::from(x2)));
  const Vector_c p1 = vornaMatrix::expint_c(Vector_c(i * arma::conv_to<Vector_c>::from(x1)));
  const Vector_c m1 = vornaMatrix::expint_c(Vector_c(-i * arma::conv_to<Vector_c>::from(x1)));
  return arma::real(Vector_c(-0.5 * (p2 + m2 - p1 - m1)));
}

Matrix_d sinc(const Matrix_d& x) { return vornaMatrix::sinc_d(x); }
Vector_d sinc(const Vector_d& x) { return vornaMatrix::sinc_d(x); }

// G a = b by LU with partial pivoting; a numerically singular G (condition estimate) throws.
Vector_d solve(const Matrix_d& G, const Vector_d& b) {
  return conditioning::luSolve(G, b, "Error in FirLS: lapack call dgesv_ failed!").col(0);
}

// Cosine basis cos(2 pi m f): type I (odd length, m = 0 .. L) and type II (m = 0.5 .. L+0.5).
Vector_d symmetricDesign(const std::vector<Band>& bands, bool oddLength, int L, bool closedForm) {
  Vector_d m(L + 1);
  for (int i = 0; i <= L; ++i)
    m(i) = oddLength ? i : i + 0.5;
  Matrix_d I1, I2, G;
  if (!closedForm) {
    I1 = arma::repmat(m, 1, L + 1) + arma::repmat(m.t(), L + 1, 1);
    I2 = arma::repmat(m, 1, L + 1) - arma::repmat(m.t(), L + 1, 1);
    G.zeros(L + 1, L + 1);
  }
  // The constant basis function (m = 0) has its own right-hand side b0.
  const Vector_d k = oddLength ? Vector_d(m.tail(L)) : m;
  Vector_d b(k.n_elem, arma::fill::zeros);
  double b0 = 0.0;
  for (const Band& band : bands) {
    const double f1 = band.f1, f2 = band.f2, s = band.s, c = band.c;
    if (oddLength)
      b0 += band.w * ((f2 * f2 - f1 * f1) * s / 2.0 + (f2 - f1) * c);
    b += band.w * (s / kFourPiSquared) *
         (arma::cos(kFirlsTwoPi * k * f2) - arma::cos(kFirlsTwoPi * k * f1)) / (k % k);
    b += band.w * (f2 * (s * f2 + c) * sinc(Vector_d(2.0 * k * f2)) -
                   f1 * (s * f1 + c) * sinc(Vector_d(2.0 * k * f1)));
    if (!closedForm)
      G += band.wG * (0.5 * f2 * (sinc(Matrix_d(2.0 * I1 * f2)) + sinc(Matrix_d(2.0 * I2 * f2))) -
                      0.5 * f1 * (sinc(Matrix_d(2.0 * I1 * f1)) + sinc(Matrix_d(2.0 * I2 * f1))));
  }
  if (oddLength)
    b = arma::join_cols(Vector_d{b0}, b);

  Vector_d a;
  if (closedForm) {
    // Bands covering 0 .. 0.5 with one weight w: G is w times the diagonal (1/4, and 1/2 for
    // m = 0), and b carries w once, so a common weight cancels.
    a = 4.0 * b / bands.front().wG;
    if (oddLength)
      a(0) /= 2.0;
  } else {
    a = solve(G, b);
  }

  const arma::uword n = a.n_elem;
  Vector_d h(oddLength ? 2 * n - 1 : 2 * n);
  if (oddLength) {
    for (arma::uword i = 1; i < n; ++i) {
      h(n - 1 - i) = a(i) / 2.0;
      h(n - 1 + i) = a(i) / 2.0;
    }
    h(n - 1) = a(0);
  } else {
    for (arma::uword i = 0; i < n; ++i) {
      h(n - 1 - i) = a(i) / 2.0;
      h(n + i) = a(i) / 2.0;
    }
  }
  return h;
}

// Sine basis sin(2 pi m f): type III (odd length, m = 1 .. L, centre coefficient 0) and type IV
// (even length, m = 0.5 .. L+0.5). With the differentiator flag bands that ask for a non-zero
// amplitude are weighted by 1/f^2, i.e. the relative error is fitted.
Vector_d antisymmetricDesign(const std::vector<Band>& bands, const std::vector<bool>& relative,
                             bool oddLength, int L, bool differentiator) {
  const int count = oddLength ? L : L + 1;
  Vector_d m(count);
  for (int i = 0; i < count; ++i)
    m(i) = oddLength ? i + 1.0 : i + 0.5;
  const Vector_d& k = m;
  const Matrix_d I1 = arma::repmat(k, 1, count) + arma::repmat(m.t(), count, 1);
  const Matrix_d I2 = arma::repmat(k, 1, count) - arma::repmat(m.t(), count, 1);
  Matrix_d G(count, count, arma::fill::zeros);
  Vector_d b(count, arma::fill::zeros);
  for (size_t j = 0; j < bands.size(); ++j) {
    const Band& band = bands[j];
    const double f1 = band.f1, f2 = band.f2, s = band.s, c = band.c;
    if (!relative[j]) {
      b += band.w *
           ((s / kFourPiSquared) *
                (arma::sin(kFirlsTwoPi * k * f2) - arma::sin(kFirlsTwoPi * k * f1)) / (k % k) +
            ((s * f1 + c) * arma::cos(kFirlsTwoPi * k * f1) -
             (s * f2 + c) * arma::cos(kFirlsTwoPi * k * f2)) /
                (kFirlsTwoPi * k));
      G += band.wG * (0.5 * f2 * (sinc(Matrix_d(2.0 * I2 * f2)) - sinc(Matrix_d(2.0 * I1 * f2))) -
                      0.5 * f1 * (sinc(Matrix_d(2.0 * I2 * f1)) - sinc(Matrix_d(2.0 * I1 * f1))));
      continue;
    }
    const Vector_d x1 = kFirlsTwoPi * k * f1;
    const Vector_d x2 = kFirlsTwoPi * k * f2;
    b += band.w * (s * (vornaMatrix::sineint_d(x2) - vornaMatrix::sineint_d(x1)) +
                   kFirlsTwoPi * c * k %
                       (sinc(Vector_d(2.0 * k * f1)) - sinc(Vector_d(2.0 * k * f2)) +
                        cosineIntegralDifference(x1, x2)));
    // int cos(2 pi I f) / f^2 df = -cos(2 pi I f) / f - 2 pi I Si(2 pi I f).
    auto primitive = [&](double f) -> Matrix_d {
      const Matrix_d a2 = kFirlsTwoPi * f * I2;
      const Matrix_d a1 = kFirlsTwoPi * f * I1;
      return -0.5 * (arma::cos(a2) / f + kFirlsTwoPi * I2 % vornaMatrix::sineint_d(a2) -
                     arma::cos(a1) / f - kFirlsTwoPi * I1 % vornaMatrix::sineint_d(a1));
    };
    G += band.wG * (primitive(f2) - primitive(f1));
  }
  const Vector_d a = solve(G, b);

  // H(f) = -i exp(-i pi (M-1) f) A(f): the Hilbert design approximates -i sign(f), the
  // ideal Hilbert transformer; the differentiator is negated to give +i 2 pi f.
  const arma::uword n = a.n_elem;
  Vector_d h(oddLength ? 2 * n + 1 : 2 * n);
  if (oddLength) {
    h(n) = 0.0;
    for (arma::uword i = 0; i < n; ++i) {
      h(n - 1 - i) = -a(i) / 2.0;
      h(n + 1 + i) = a(i) / 2.0;
    }
  } else {
    for (arma::uword i = 0; i < n; ++i) {
      h(n - 1 - i) = -a(i) / 2.0;
      h(n + i) = a(i) / 2.0;
    }
  }
  if (differentiator)
    h = -h;
  return h;
}

} // namespace

Vector_d FirLS(Vector_d* den, int N, Vector_d F, Vector_d A, Vector_d W,
               vornaIo::vornaString option) {
  if (vornaMatrix::max_d(F) > 1.0 || vornaMatrix::min_d(F) < 0.0)
    vornaIo::throwText("FirLS: Frequencies in F must be in range [0,1].");
  if (F.n_elem % 2 != 0)
    vornaIo::throwText("FirLS: F must have even length.");
  if (F.n_elem != A.n_elem)
    vornaIo::throwText("FirLS: F and A must be equal lengths.");
  const arma::uword bandCount = F.n_elem / 2;
  if (W.is_empty())
    W.ones(bandCount);

  bool antisymmetric = false;
  bool differentiator = false;
  if (!option.narrow.empty()) {
    const std::string kind = vornaIo::vornaToLower(option.narrow);
    if (kind == "h" || kind == "hilbert") {
      antisymmetric = true;
    } else if (kind == "d" || kind == "differentiator") {
      antisymmetric = true;
      differentiator = true;
    } else {
      vornaIo::throwText("FirLS: Requires symmetry to be ´Hilbert´ or ´differentiator´.");
    }
  }

  vornaIo::vornaString orderMessage;
  const int order = FirChk(&orderMessage, N, F(F.n_elem - 1), A, antisymmetric ? 1 : 0);
  if (!orderMessage.narrow.empty())
    vornaIo::throwText(kOrderMessage);

  if (W.n_elem != bandCount)
    vornaIo::throwText("FirLS: There should be one weight per band.");
  // A negative weight has no least-squares meaning (its root is not a number).
  if (arma::any(W < 0.0))
    vornaIo::throwText("FirLS: Weights must not be negative.");
  F /= 2.0;
  const Vector_d rootW = arma::sqrt(W);
  for (arma::uword i = 1; i < F.n_elem; ++i)
    if (F(i) - F(i - 1) < 0.0)
      vornaIo::throwText("FirLS: Frequencies in F must be nondecreasing.");
  // The slope of a band of zero width divides by zero.
  for (arma::uword j = 0; j < bandCount; ++j)
    if (F(2 * j + 1) == F(2 * j))
      vornaIo::throwText("FirLS: Each band must have a non-zero width.");

  bool gapless = bandCount >= 2 && F(0) == 0.0 && F(F.n_elem - 1) == 0.5;
  for (arma::uword j = 1; j < bandCount; ++j)
    if (!(F(2 * j) - F(2 * j - 1) == 0.0))
      gapless = false;
  // All weights zero leave nothing to fit: the solver reports the singular system.
  bool equalWeights = rootW(0) > 0.0;
  for (arma::uword j = 1; j < bandCount; ++j)
    if (rootW(j) != rootW(0))
      equalWeights = false;

  const int M = order + 1;
  const int L = order / 2;
  const bool oddLength = M % 2 != 0;

  std::vector<Band> bands(bandCount);
  std::vector<bool> relative(bandCount, false);
  for (arma::uword j = 0; j < bandCount; ++j) {
    Band& band = bands[j];
    band.f1 = F(2 * j);
    band.f2 = F(2 * j + 1);
    relative[j] = differentiator && std::fabs(A(2 * j)) + std::fabs(A(2 * j + 1)) > 0.0;
    // 1/f^2 is not integrable from 0.
    if (relative[j] && band.f1 == 0.0)
      band.f1 = 1e-5;
    band.s = (A(2 * j + 1) - A(2 * j)) / (band.f2 - band.f1);
    band.c = A(2 * j) - band.s * band.f1;
    band.w = std::fabs(fdm_pow(rootW(j), 2.0));
    band.wG = rootW(j) * rootW(j);
  }

  Vector_d h = antisymmetric ? antisymmetricDesign(bands, relative, oddLength, L, differentiator)
                             : symmetricDesign(bands, oddLength, L, gapless && equalWeights);
  *den = Vector_d{1.0};
  return h;
}

} // namespace vornaMath
