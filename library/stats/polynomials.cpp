/*
 * Evaluates a real polynomial at a batch of points, one multiplication and addition per further
 * coefficient: c = (2, 3, 4) at x = 5 runs through 2, 13 and 69.
 */
#include "stats/polynomials.h"

namespace vornaMatrix {

Vector_d polyval_d(const Vector_d& c, const Vector_d& x) {
  Vector_d r(x.n_elem, arma::fill::zeros);
  if (c.is_empty())
    return r;
  const double* coefficients = c.memptr();
  const double* points = x.memptr();
  double* out = r.memptr();
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    double value = coefficients[0];
    for (arma::uword k = 1; k < c.n_elem; ++k)
      value = points[i] * value + coefficients[k];
    out[i] = value;
  }
  return r;
}

} // namespace vornaMatrix
