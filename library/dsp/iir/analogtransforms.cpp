// Low-pass to low-, high-, band-pass and band-stop transforms and the bilinear transform.
#include "dsp/iir/analogtransforms.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"
#include "stats/linalg/conditioning.h"
#include "stats/linalg/detail/lapack.h"
#include "stats/linalg/linearsystems.h"

#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

// X with A X = R by LU with row interchanges. A singular A (by its condition estimate) throws
// `failure`.
arma::Mat<double> luSolve(arma::Mat<double> a, arma::Mat<double> r, const char* failure) {
  // Both shape checks read the matrices before they are moved into the solver.
  if (a.n_rows != a.n_cols)
    throw std::logic_error("solve(): matrix must be square sized");
  if (r.n_rows != a.n_rows)
    throw std::logic_error("solve(): number of rows in given matrices must be the same");
  return conditioning::luSolve(std::move(a), std::move(r), failure);
}

// [tl, tr; bl, 0] from m x m blocks.
arma::Mat<double> blocks(const arma::Mat<double>& tl, const arma::Mat<double>& tr,
                         const arma::Mat<double>& bl, arma::uword m) {
  arma::Mat<double> at(2 * m, 2 * m, arma::fill::zeros);
  // The indices are unsigned, so m - 1 would wrap around for m = 0.
  if (m == 0)
    return at;
  at.submat(0, 0, m - 1, m - 1) = tl;
  at.submat(0, m, m - 1, 2 * m - 1) = tr;
  at.submat(m, 0, 2 * m - 1, m - 1) = bl;
  return at;
}

} // namespace

// Substitutes s / Wo for s, which moves a prototype edge of 1 rad/s to Wo. Scaling A and B is
// enough; C and D stay as they are.
arma::Mat<double> LowPass2LowPass(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                                  arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                                  double D, double Wo) {
  *Bt = Wo * B;
  *Ct = C;
  *Dt = D;
  return Wo * A;
}

// Substitutes (s^2 + Wo^2) / (Bw s) for s, which doubles the number of states. The length of C
// sets m, so A must be m x m and B must have m entries.
arma::Mat<double> LowPass2BandPass(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                                   arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                                   double D, double Wo, double Bw) {
  const arma::uword m = C.n_elem;
  const double q = Wo / Bw;
  const arma::Mat<double> I = arma::eye(m, m);
  const arma::Mat<double> at = Wo * blocks(A / q, I, -I, m);
  *Bt = Wo * arma::Col<double>(arma::join_cols(B / q, arma::Col<double>(m, arma::fill::zeros)));
  *Ct = arma::join_cols(C, arma::Col<double>(m, arma::fill::zeros));
  *Dt = D;
  return at;
}

// Substitutes Wo / s for s, which swaps zero and infinite frequency and therefore needs the
// inverse of A. With A = -1, B = C = 1 and D = 0 the result is s / (s + Wo).
arma::Mat<double> LowPass2HighPass(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                                   arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                                   double D, double Wo) {
  const arma::Mat<double> at = Wo * Inverse(A);
  // Without states the system is just its feed-through D, so the solves are skipped.
  if (A.n_rows == 0) {
    *Bt = arma::Col<double>();
    *Ct = arma::Col<double>();
    *Dt = D;
    return at;
  }
  const arma::Mat<double> x = GaussianElimination(A, arma::Mat<double>(B));
  // C is stored as a column, so solving with the transpose of A gives y with y.t() = C.t() *
  // inverse(A). The same y serves both *Ct and *Dt.
  const arma::Mat<double> y = GaussianElimination(A.t(), arma::Mat<double>(C));
  *Bt = x.col(0) * Wo * (-1.0);
  *Ct = y.col(0);
  *Dt = D - arma::as_scalar(y.t() * arma::Mat<double>(B));
  return at;
}

// Substitutes Bw s / (s^2 + Wo^2) for s. With A = -1, B = C = 1, D = 0, Wo = 10 and Bw = 2 the
// result is (s^2 + 100) / (s^2 + 2 s + 100), which is zero at the centre frequency of 10 rad/s.
arma::Mat<double> LowPass2BandStop(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                                   arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                                   double D, double Wo, double Bw) {
  static const char* failure = "Error in LowPass2BandStop: lapack call dgesv_ failed!";
  const arma::uword m = C.n_elem;
  const double q = Wo / Bw;
  // Apart from rounding, g is the bandwidth Bw again.
  const double g = Wo / q;
  // The solves go first so that a singular A is reported under this routine's name.
  const arma::Mat<double> x = luSolve(A, arma::Mat<double>(B), failure);
  const arma::Mat<double> y = luSolve(A.t(), arma::Mat<double>(C), failure);
  const arma::Mat<double> I = arma::eye(m, m);
  const arma::Mat<double> at = blocks(g * Inverse(A), Wo * I, -Wo * I, m);
  const arma::Col<double> pad(m, arma::fill::zeros);
  *Bt = -arma::Col<double>(arma::join_cols(arma::Col<double>(g * x.col(0)), pad));
  *Ct = arma::join_cols(arma::Col<double>(y.col(0)), pad);
  *Dt = D - (m == 0 ? 0.0 : arma::as_scalar(y.t() * arma::Mat<double>(B)));
  return at;
}

// A pole p moves to (2 fs + p) / (2 fs - p), so poles with a negative real part land inside the
// unit circle. With A = -2 and fs = 2, h is 0.25 and the new pole is 0.5 / 1.5 = 1/3.
arma::Mat<double> TransBilinear(arma::Col<double>* Bd, arma::Col<double>* Cd, double* Dd,
                                arma::Mat<double> A, arma::Col<double> B, arma::Col<double> C,
                                double D, double fs) {
  static const char* failure = "Error in TransBilinear: zgesv call failed!";
  const double t = 1.0 / fs;
  // The factor 1 / fs of the input-output path is split evenly: *Bd and *Cd each carry its square
  // root. *Dd uses the unscaled y and takes h instead.
  const double r = fdm_sqrt(t);
  const double h = 0.5 * t;
  const arma::Mat<double> I = arma::eye(A.n_rows, A.n_rows);
  const arma::Mat<double> t1 = I + h * A;
  const arma::Mat<double> t2 = I - h * A;
  const arma::Mat<double> ad = luSolve(t2, t1, failure);
  const arma::Mat<double> x = luSolve(t2, arma::Mat<double>(B), failure);
  const arma::Mat<double> y = luSolve(t2.t(), arma::Mat<double>(C), failure);
  *Bd = x.col(0) * ((1.0 / fs) / r);
  *Cd = r * y.col(0);
  *Dd = h * arma::dot(y.col(0), B) + D;
  return ad;
}

arma::Mat<double> LowPass2Type(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                               const arma::Mat<double>& A, const arma::Col<double>& B,
                               const arma::Col<double>& C, double D, int type, double Wo,
                               double Bw) {
  // These codes differ from the BandClass numbers in the Butterworth order estimate, so the two
  // must not be mixed. Bw matters only for types 2 and 4.
  switch (type) {
  case 1:
    return LowPass2LowPass(Bt, Ct, Dt, A, B, C, D, Wo);
  case 2:
    return LowPass2BandPass(Bt, Ct, Dt, A, B, C, D, Wo, Bw);
  case 3:
    return LowPass2HighPass(Bt, Ct, Dt, A, B, C, D, Wo);
  case 4:
    return LowPass2BandStop(Bt, Ct, Dt, A, B, C, D, Wo, Bw);
  default:
    *Bt = B;
    *Ct = C;
    *Dt = D;
    return A;
  }
}

} // namespace vornaMath
