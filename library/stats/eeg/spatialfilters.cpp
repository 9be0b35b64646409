// Gaussian spatial low-pass and high-pass filters over sensors, and the sensor cosine matrix.
#include "stats/eeg/spatialfilters.h"

#include <cmath>

namespace vornaMath {
namespace {

Matrix_d gaussianWeights(const vornaFileTypes::vornaSpatFilterSet& set) {
  const double twoSigmaSquared = (set.width + set.width) * set.width;
  return arma::exp(-arma::square(set.matrix) / twoSigmaSquared);
}

// W in. out receives W first (so a size error leaves W there) unless it is the input itself.
Matrix_d weightedSum(Matrix_d& in, Matrix_d& out, const vornaFileTypes::vornaSpatFilterSet& set) {
  Matrix_d w = gaussianWeights(set);
  if (&out != &in)
    out = w;
  return w * in;
}

double sumOfSquares(const double* a, arma::uword stride, arma::uword n) {
  double s = 0.0;
  for (arma::uword k = 0; k < n; ++k)
    s += a[k * stride] * a[k * stride];
  return s;
}

} // namespace

void SpatFilt(Matrix_d& in, Matrix_d& out, vornaFileTypes::vornaSpatFilterSet set) {
  if (set.type.contains(vornaIo::vornaString("lowpass")))
    LowPassSpatFilt(in, out, set);
  else
    HighPassSpatFilt(in, out, set);
}

void LowPassSpatFilt(Matrix_d& in, Matrix_d& out, vornaFileTypes::vornaSpatFilterSet set) {
  out = weightedSum(in, out, set);
}

void HighPassSpatFilt(Matrix_d& in, Matrix_d& out, vornaFileTypes::vornaSpatFilterSet set) {
  Matrix_d p = weightedSum(in, out, set);
  out = p - in;
}

Matrix_d CalcInvCosPhiMat(Matrix_d& positions) {
  const arma::uword n = positions.n_rows;
  const arma::uword dims = positions.n_cols;
  Matrix_d c(n, n, arma::fill::zeros);
  c.diag().ones();
  const double* p = positions.memptr();
  for (arma::uword l = 0; l < n; ++l) {
    const double sa = sumOfSquares(p + l, n, dims);
    for (arma::uword m = l + 1; m < n; ++m) {
      const double sb = sumOfSquares(p + m, n, dims);
      double sd = 0.0;
      for (arma::uword k = 0; k < dims; ++k) {
        const double d = p[l + k * n] - p[m + k * n];
        sd += d * d;
      }
      // sa + sb - sd = 2 a.b (law of cosines)
      c(l, m) = c(m, l) = (sa + sb - sd) / (2.0 * std::sqrt(sa) * std::sqrt(sb));
    }
  }
  return c;
}

} // namespace vornaMath
