// Construction, decomposition and evaluation of piecewise-polynomial records.
#include "stats/polynomials/piecewisepolynomial.h"

#include "core/vornafatal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vornaMath {

vornaData::vornaPiecewisePolynomial MkPP(const Vector_d& breaks, Matrix_d coefs, int dim) {
  // Counting in double gives -1 for empty breaks, where the unsigned n_elem - 1 would wrap to a
  // huge count.
  const double pieces = static_cast<double>(breaks.n_elem) - 1.0;
  const double total = static_cast<double>(coefs.n_elem);
  const double dimension = static_cast<double>(dim);
  // The small addend absorbs rounding in the division before truncation.
  const double order = std::trunc(total / (dimension * pieces) + 2.220446049250313e-14);
  // The negated test also catches NaN, and multiplying back exposes a remainder: 3 breaks with dim
  // 1 and 8 coefficients give order 4, but 7 give a truncated 3, and 2 * 3 is not 7.
  if (!(order > 0.0) || !std::isfinite(order) || dimension * pieces * order != total ||
      order > std::numeric_limits<int32_t>::max())
    vornaIo::throwText("error making piecewise polynomial.");
  vornaData::vornaPiecewisePolynomial pp;
  pp.form = "pp";
  pp.breaks = breaks;
  pp.coefs = std::move(coefs);
  pp.pieces = static_cast<int32_t>(pieces);
  pp.order = static_cast<int32_t>(order);
  pp.dim = dim;
  return pp;
}

// The order is still derived from the element count, so PPVal refuses such a record unless its
// order is 1.
vornaData::vornaPiecewisePolynomial MkPP(const Vector_d& breaks, Vector_d coefs, int dim) {
  return MkPP(breaks, Matrix_d(std::move(coefs)), dim);
}

Vector_d UnMkPP(Matrix_d* coefs, int* pieces, int* order, int* dim,
                const vornaData::vornaPiecewisePolynomial& pp) {
  *coefs = pp.coefs;
  *pieces = pp.pieces;
  *order = pp.order;
  *dim = pp.dim;
  return pp.breaks;
}

Vector_d PPVal(const vornaData::vornaPiecewisePolynomial& pp, const Vector_d& x) {
  if (x.is_empty())
    return Vector_d();
  const int pieces = pp.pieces;
  // One break per piece is enough here, because evaluation does not read the closing break.
  if (pieces < 1 || pp.breaks.n_elem < static_cast<arma::uword>(pieces))
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  const int order = pp.order;
  if (order < 1 || pp.coefs.n_cols < static_cast<arma::uword>(order))
    throw std::out_of_range("Mat::col(): index out of bounds");

  // Interior breaks b(1) .. b(L-1): the number of them below x is x's piece.
  const double* interiorBegin = pp.breaks.memptr() + 1;
  // The end pointer stops before the last break, so the index found below is at most pieces - 1
  // and sites beyond the range fall to the last piece.
  const double* interiorEnd = pp.breaks.memptr() + pieces;
  const arma::uword rows = pp.coefs.n_rows;
  Vector_d v(x.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    const double site = x(i);
    if (!std::isfinite(site)) {
      v(i) = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    // This finds the first interior break not below the site, which relies on ascending breaks.
    // With breaks 0, 1, 2, 3 the site 1 gives j = 0, 1.5 gives 1 and 5 gives 2.
    const arma::uword j = static_cast<arma::uword>(
        std::lower_bound(interiorBegin, interiorEnd, site) - interiorBegin);
    // A record with fewer coefficient rows than pieces reads the missing rows as 0.
    const double s = site - pp.breaks(j);
    double value = j < rows ? pp.coefs(j, 0) : 0.0;
    // Horner's rule runs in the local coordinate s, so the columns must hold the highest power
    // first.
    for (int k = 1; k < order; ++k)
      value = s * value + (j < rows ? pp.coefs(j, static_cast<arma::uword>(k)) : 0.0);
    v(i) = value;
  }
  return v;
}

} // namespace vornaMath
