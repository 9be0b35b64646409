// Tests and normalisations of filter coefficient columns (FIR test, zeros, symmetry, lengths).
#include "dsp/analysis/coefficients.h"

#include "matrix/reductions.h"

#include <vector>

namespace vornaMath {

namespace {

// Positions of the elements that are not 0.0 (NaN included), ascending.
std::vector<arma::uword> nonZeroPositions(const Vector_d& x) {
  std::vector<arma::uword> pos;
  for (arma::uword i = 0; i < x.n_elem; ++i)
    if (x(i) != 0.0)
      pos.push_back(i);
  return pos;
}

Vector_d zeroPadded(const Vector_d& x, arma::uword length) {
  Vector_d out(length, arma::fill::zeros);
  out.head(x.n_elem) = x;
  return out;
}

} // namespace

bool SignalUtilsIsFir(Vector_d, Vector_d a) {
  const std::vector<arma::uword> pos = nonZeroPositions(a);
  return pos.empty() || pos.back() == 0;
}

Vector_d SignalUtilsRemoveZeros(Vector_d x) {
  if (x.is_empty())
    return x;
  if (vornaMatrix::max_d(Vector_d(arma::abs(x))) == 0.0)
    return Vector_d{0.0};
  const std::vector<arma::uword> pos = nonZeroPositions(x);
  return x.subvec(pos.front(), pos.back());
}

vornaIo::vornaString SignalUtilsSymmetryTest(Vector_d b, bool removeZeros, double tol) {
  if (tol == -1)
    tol = 3.666852862501036e-11;
  if (removeZeros)
    b = SignalUtilsRemoveZeros(b);
  const Vector_d r = arma::flipud(b);
  if (vornaMatrix::max_d(Vector_d(arma::abs(b - r))) <= tol)
    return "symmetric";
  if (vornaMatrix::max_d(Vector_d(arma::abs(b + r))) <= tol)
    return "antisymmetric";
  return "none";
}

Vector_d EqTfLength(Vector_d* aOut, int* nb, int* na, Vector_d b, Vector_d a) {
  if (b.n_elem > a.n_elem)
    a = zeroPadded(a, b.n_elem);
  if (a.n_elem > b.n_elem)
    b = zeroPadded(b, a.n_elem);
  const std::vector<arma::uword> pb = nonZeroPositions(b);
  const std::vector<arma::uword> pa = nonZeroPositions(a);
  if (!pa.empty())
    *na = static_cast<int>(pa.back()) - 1;
  *nb = pb.empty() ? 0 : static_cast<int>(pb.back()) - 1;
  const int k = std::max(*na, *nb) + 1;
  // subvec rejects k beyond the common length, as for an all-zero b over a one-element a.
  *aOut = a.subvec(0, static_cast<arma::uword>(k));
  return b.subvec(0, static_cast<arma::uword>(k));
}

Vector_d EqTfLength(Vector_d* aOut, Vector_d b, Vector_d a) {
  const arma::uword length = std::max(b.n_elem, a.n_elem);
  if (nonZeroPositions(a).empty()) {
    // No valid denominator gives no last position to cut at.
    *aOut = zeroPadded(a, length);
    return zeroPadded(b, length);
  }
  int nb = 0, na = 0;
  return EqTfLength(aOut, &nb, &na, b, a);
}

} // namespace vornaMath
