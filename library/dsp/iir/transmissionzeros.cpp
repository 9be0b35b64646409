// Transmission zeros and gain of a state-space system from a generalised eigenproblem.
#include "dsp/iir/transmissionzeros.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"
#include "stats/linalg/eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornaMath {

using cplx = std::complex<double>;

// For real x = (3, 4) and j = 0: s = 25, a = 5, u = (8, 4) and beta = 1/40, which is 2/||u||^2;
// the reflection sends x to (-5, 0).
arma::Col<cplx> Housh(double* beta, double* negligible, arma::Col<cplx> x, int j, double zeps) {
  double s = 0.0;
  for (const cplx& v : x)
    s += std::norm(v);
  *beta = s;
  const double a = std::sqrt(s);
  // This exit also catches a zero vector, for which the beta formula below would divide by zero.
  if (a <= zeps) {
    *negligible = 1.0;
    return x;
  }
  *negligible = 0.0;
  const cplx xj = x(static_cast<arma::uword>(j));
  const double m = fdm_sqrt(xj.real() * xj.real() + xj.imag() * xj.imag());
  // t takes the phase of the pivot so that xj + t adds magnitudes and cannot cancel; a zero pivot
  // has no phase, so 1 is used.
  const cplx g = m == 0.0 ? cplx(1.0, 0.0) : xj / m;
  const cplx t = a * g;
  *beta = 1.0 / (s + (xj * t).real());
  x(static_cast<arma::uword>(j)) = xj + t;
  return x;
}

// Columns of S are the m inputs followed by the n states; rows are the n states followed by the p
// outputs. TZero calls with m = p = ro = 1 and sigma = 0, which makes the block the single entry
// D: S then comes back unchanged, or the call throws if D is negligible.
arma::Mat<double> TZReduce(int* mu, int* nu, arma::Mat<double> S, int m, int n, int p, double zeps,
                           int ro, int sigma) {
  *mu = p;
  *nu = n;
  arma::Col<double> sum(static_cast<arma::uword>(std::max(std::max(p, m), 0)), arma::fill::zeros);
  if (p == 0)
    return S;

  int ro1 = ro + 1;
  int irow = n;
  const int mnu = m + n;
  double beta = 0.0;
  double flag = 0.0;

  // Rows irow .. irow + ro1 - 1 of column c.
  const auto block = [&](int c) {
    return arma::Col<cplx>(arma::conv_to<arma::Col<cplx>>::from(
        arma::Col<double>(S.submat(irow, c, irow + ro1 - 1, c))));
  };

  if (sigma >= 2) {
    for (int c = 0; c <= sigma - 2; ++c) {
      const arma::Col<cplx> u = Housh(&beta, &flag, block(c), 0, zeps);
      const arma::Mat<cplx> X = arma::conv_to<arma::Mat<cplx>>::from(
          arma::Mat<double>(S.submat(irow, c, irow + ro1 - 1, mnu - 1)));
      // The reflection is applied from column c rightwards only, and the block then slides down
      // one row for the next column.
      S.submat(irow, c, irow + ro1 - 1, mnu - 1) = arma::real(X - (beta * u) * (u.t() * X));
      ++irow;
    }
  }
  if (sigma == 0) {
    sigma = 1;
    ro1 = ro;
  }
  // Squared column norms are needed only for choosing a pivot, which cannot happen when a single
  // column is left.
  if (sigma != m)
    for (int c = sigma - 1; c <= m - 1; ++c)
      sum(c) = arma::accu(arma::square(S.submat(irow, c, irow + ro1 - 1, c)));

  for (int c = sigma - 1; c <= m - 1; ++c) {
    if (c != m - 1) {
      int k = -1;
      // Starting from the lowest double lets a column of norm 0 be chosen; if every norm is NaN, k
      // stays -1 and no swap is made.
      double best = -std::numeric_limits<double>::max();
      for (int i = c; i <= m - 1; ++i)
        if (sum(i) > best) {
          best = sum(i);
          k = i;
        }
      if (k >= 0 && k != c) {
        std::swap(sum(k), sum(c));
        S.swap_cols(k, c);
      }
    }
    // Only the negligible flag matters here; the returned vector is dropped because a one-row
    // block is already compressed.
    Housh(&beta, &flag, block(c), 0, zeps);
    if (flag != 0.0)
      break;
    if (ro1 == 1)
      return S;
  }
  // Only a single non-negligible direct-term row is compressed; anything else (a negligible
  // direct term, several output rows, no inputs) would need a further reduction step.
  vornaIo::throwText("TZReduce: the direct-term block cannot be reduced (negligible direct term, "
                     "several output rows or no inputs)!");
}

// The pencil is flipped, the input column is compressed away with one reflection, and the
// remaining n x n pencil goes to the eigenvalue solver. For A = -2, B = 1, C = -1, D = 1, that is
// (s+1)/(s+2), the reduced pair is 0.707 and -0.707, giving the zero -1.
arma::Col<cplx> TZero(double* gain, arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                      double D) {
  if (B.is_empty() && !C.is_empty()) {
    *gain = D;
    return arma::Col<cplx>();
  }
  const int n = static_cast<int>(A.n_rows);
  // Without states there are no zeros, whatever D is.
  if (n == 0 && B.is_empty() && C.is_empty()) {
    *gain = D;
    return arma::Col<cplx>();
  }
  // The threshold scales with A, so for A = 0 it is 0 and any non-zero D passes.
  const double zeps = 10.0 * std::numeric_limits<double>::epsilon() * arma::norm(A, "fro");

  arma::Mat<double> S = arma::join_cols(arma::join_rows(arma::Mat<double>(B), A),
                                        arma::join_rows(arma::Mat<double>{D}, C.t()));
  int mu = 0;
  int nu = 0;
  S = TZReduce(&mu, &nu, S, 1, n, 1, zeps, 1, 0);
  if (nu == 0) {
    *gain = S(0, 0);
    return arma::Col<cplx>();
  }

  // AF is S mirrored about its anti-diagonal, which turns the input column (B over D) into the
  // last row, with D first. The shifted identity of BF is its own mirror image.
  const arma::uword un = static_cast<arma::uword>(n);
  arma::Mat<double> AF(un + 1, un + 1);
  for (arma::uword a = 0; a <= un; ++a)
    for (arma::uword b = 0; b <= un; ++b)
      AF(a, b) = S(un - b, un - a);
  arma::Mat<double> BF(un + 1, un + 1, arma::fill::zeros);
  for (arma::uword r = 0; r < un; ++r)
    BF(r, r + 1) = 1.0;
  BF.row(un) = S.row(un);

  double beta = 0.0;
  double flag = 0.0;
  const arma::Col<cplx> x = arma::conv_to<arma::Col<cplx>>::from(arma::Col<double>(AF.row(un).t()));
  // D is in this row and TZReduce has already required |D| > zeps, so the vector cannot be
  // negligible and beta is a true reflection factor.
  const arma::Col<cplx> u = Housh(&beta, &flag, x, n, zeps);
  const arma::Mat<cplx> af = arma::conv_to<arma::Mat<cplx>>::from(AF);
  AF = arma::real(af - beta * (af * u) * u.t());
  const arma::Mat<cplx> bf =
      arma::conv_to<arma::Mat<cplx>>::from(arma::Mat<double>(BF.rows(0, un - 1)));
  // Both matrices must get the same column reflection to keep the eigenvalues. The last row of BF
  // is left out, so BF(un, 0) still holds D when the gain is read.
  BF.rows(0, un - 1) = arma::real(bf - beta * (bf * u) * u.t());

  const arma::Col<cplx> zeros =
      vornaMatrix::eig_d(AF.submat(0, 0, un - 1, un - 1), BF.submat(0, 0, un - 1, un - 1));
  *gain = BF(un, 0);
  return zeros;
}

} // namespace vornaMath
