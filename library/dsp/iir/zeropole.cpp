// Conversions between transfer-function and zero-pole-gain forms.
#include "dsp/iir/zeropole.h"

#include "core/vornafatal.h"
#include "stats/polynomials/polynomials.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace vornaMath {

using cplx = std::complex<double>;

// Each row of num is handled independently over one shared denominator, after the delay columns
// common to all rows are removed.
arma::Mat<cplx> TransferFcnToZeroPole(arma::Col<cplx>* poles, arma::Col<double>* gains,
                                      arma::Mat<double> num, arma::Col<double> den) {
  const double lead = den.is_empty() ? 1.0 : den(0);
  if (lead == 0.0)
    vornaIo::throwText("Denominator lead coefficient is zero!");

  // Leading coefficients that are zero in every numerator are a pure delay: dropping them keeps
  // the zeros finite, and the delay reappears as the numerator's shorter length (a filter with
  // b(0) = 0 is an ordinary IIR filter).
  arma::uword first = 0;
  while (first < num.n_cols && arma::all(num.col(first) == 0.0))
    ++first;
  if (first == num.n_cols)
    num.set_size(num.n_rows, 0);
  else if (first > 0)
    num = arma::Mat<double>(num.cols(first, num.n_cols - 1));

  const arma::uword ny = num.n_rows;
  // Guards the unsigned subtraction when every column was dropped.
  const arma::uword rows = num.n_cols > 0 ? num.n_cols - 1 : 0;

  *poles = PolynomialRoots(den);
  arma::Col<double> g(ny, arma::fill::zeros);
  arma::Mat<cplx> zeros(rows, ny);
  // Infinite entries mark absent zeros; ZeroPoleToStateSpace discards them again.
  zeros.fill(cplx(std::numeric_limits<double>::infinity(), 0.0));
  // For rows {0, 2, 4} and {1, 3, 2} with den(0) = 2, the first row has the zero -2, an infinite
  // filler and gain 1; the second has -1 and -2 with gain 0.5.
  for (arma::uword i = 0; i < ny; ++i) {
    const arma::Col<double> row = num.row(i).t();
    const arma::Col<cplx> r = PolynomialRoots(row);
    if (!r.is_empty())
      zeros.submat(0, i, r.n_elem - 1, i) = r;
    for (arma::uword k = 0; k < row.n_elem; ++k)
      if (row(k) != 0.0) {
        g(i) = row(k) / lead;
        break;
      }
  }
  *gains = g;
  return zeros;
}

arma::Col<cplx> TransferFcnToZeroPole(arma::Col<cplx>* poles, double* gain, arma::Col<double> num,
                                      arma::Col<double> den) {
  if (num.is_empty())
    throw std::out_of_range("TransferFcnToZeroPole: the numerator is empty");
  arma::Col<double> gains;
  // The numerator becomes a one-row matrix, so its zeros are column 0 and its gain is entry 0.
  const arma::Mat<cplx> zeros = TransferFcnToZeroPole(poles, &gains, num.t(), std::move(den));
  *gain = gains(0);
  return zeros.col(0);
}

// For the zero -1, poles -2 and -3 and gain 2, d = {1, 5, 6} and b = {0, 2, 2}. Taking real parts
// discards nothing but rounding only if complex roots come in conjugate pairs.
arma::Col<double> ZeroPoleToTransferFcn(arma::Col<double>* den, arma::Col<cplx> zeros,
                                        arma::Col<cplx> poles, double gain) {
  const arma::Col<double> d = arma::real(RootsToPolynomial(poles));
  const arma::uword len = d.n_elem;
  arma::Col<double> b(len, arma::fill::zeros);
  if (zeros.is_empty()) {
    b(len - 1) = gain;
  } else {
    // Without this check len - q.n_elem would wrap around and index outside b.
    if (zeros.n_elem > poles.n_elem)
      throw std::logic_error("ZeroPoleToTransferFcn: more zeros than poles");
    const arma::Col<cplx> q = RootsToPolynomial(zeros);
    for (arma::uword i = 0; i < q.n_elem; ++i)
      b(len - q.n_elem + i) = (gain * q(i)).real();
  }
  *den = d;
  return b;
}

} // namespace vornaMath
