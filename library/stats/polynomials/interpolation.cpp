// The not-a-knot cubic spline and the shape-preserving cubic Hermite interpolant.
#include "stats/polynomials/interpolation.h"

#include "core/vornafatal.h"
#include "matrix/reductions.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaMath {

namespace {

[[noreturn]] void tooFewPoints() {
  vornaIo::throwText("error in spline-function: there must be at least two data points!");
}

double sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

// The length test comes first because n_elem is unsigned: for an empty vector n_elem - 1 would
// wrap around.
Vector_d differences(const Vector_d& v) {
  return v.n_elem < 2 ? Vector_d() : Vector_d(v.tail(v.n_elem - 1) - v.head(v.n_elem - 1));
}

} // namespace

Vector_d chckxy(Vector_d* yOut, int* dim, const Vector_d& x, const Vector_d& y) {
  // One value per site; a mismatch is refused before points are dropped or reordered.
  if (y.n_elem != x.n_elem)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  std::vector<double> sites, values;
  for (arma::uword i = 0; i < x.n_elem; ++i)
    if (!std::isnan(x(i))) {
      sites.push_back(x(i));
      values.push_back(y(i));
    }
  if (sites.size() < 2)
    tooFewPoints();

  Vector_d xs(sites), ys(values);
  // Sorting is skipped for sites that already ascend. Otherwise perm(i) is the old position of the
  // i-th sorted site, and ys is refilled from the untouched values vector.
  if (arma::any(differences(xs) < 0.0)) {
    std::vector<int> perm;
    xs = vornaMatrix::sort_d(&perm, xs, false);
    for (size_t i = 0; i < perm.size(); ++i)
      ys(i) = values[static_cast<size_t>(perm[i])];
  }
  // Only neighbours are compared, so this must follow the sort. It also precedes the removal of
  // NaN values, so a repeated site is refused even when one of its values is NaN.
  if (arma::any(differences(xs) == 0.0))
    vornaIo::throwText("error in spline-function: the data sites should be distinct.");
  *dim = 1;

  std::vector<arma::uword> kept;
  for (arma::uword i = 0; i < ys.n_elem; ++i)
    if (!std::isnan(ys(i)))
      kept.push_back(i);
  if (kept.size() <= 1)
    tooFewPoints();
  const arma::uvec index(kept);
  *yOut = ys.elem(index);
  return xs.elem(index);
}

Vector_d pchipslopes(Vector_d x, Vector_d y, Vector_d delta) {
  const int n = static_cast<int>(x.n_elem);
  Vector_d d(y.n_elem, arma::fill::zeros);
  if (n - 2 < 1 || delta.n_elem < static_cast<arma::uword>(n - 1) ||
      y.n_elem < static_cast<arma::uword>(n))
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  const Vector_d h = differences(x);

  for (int i = 1; i <= n - 2; ++i) {
    // Where the neighbouring differences change sign or one is zero, the slope stays at the 0 it
    // was filled with, so the curve does not overshoot a turn or a flat stretch.
    if (sign(delta(i - 1)) * sign(delta(i)) <= 0.0)
      continue;
    const double hs = h(i - 1) + h(i);
    const double w1 = (h(i - 1) + hs) / (3.0 * hs);
    const double w2 = (hs + h(i)) / (3.0 * hs);
    const double dmax = std::max(std::fabs(delta(i - 1)), std::fabs(delta(i)));
    const double dmin = std::min(std::fabs(delta(i - 1)), std::fabs(delta(i)));
    // Both differences have the same sign here, so the denominator is non-zero and gives d its
    // sign. For h = 1, 1 and delta = 1, 3 both weights are 0.5 and d = 1 / (0.5/3 + 1.5/3) = 1.5,
    // below the plain average of 2.
    d(i) = dmin / (w1 * delta(i - 1) / dmax + w2 * delta(i) / dmax);
  }

  // One-sided three-point slope at an end, kept from overshooting the data's shape.
  auto endSlope = [](double h0, double h1, double del0, double del1) {
    // With h0 = h1 = 1, del0 = 1 and del1 = -5 the formula gives 4, which is capped at 3 * del0 =
    // 3. With del1 = 3 it gives 0.
    double slope = ((2.0 * h0 + h1) * del0 - h0 * del1) / (h0 + h1);
    if (sign(slope) != sign(del0))
      slope = 0.0;
    else if (sign(del0) != sign(del1) && std::fabs(slope) > std::fabs(3.0 * del0))
      slope = 3.0 * del0;
    return slope;
  };
  d(0) = endSlope(h(0), h(1), delta(0), delta(1));
  // The right end reuses the formula mirrored: the last interval comes first, then the one before
  // it.
  d(n - 1) = endSlope(h(n - 2), h(n - 3), delta(n - 2), delta(n - 3));
  return d;
}

vornaData::vornaPiecewisePolynomial PwCH(const Vector_d& x, const Vector_d& y, const Vector_d& s,
                                         const Vector_d& dx, const Vector_d& delta) {
  const int n = static_cast<int>(x.n_elem);
  if (n < 1 || delta.n_elem != static_cast<arma::uword>(n - 1))
    throw std::logic_error("PwCH: " + std::to_string(delta.n_elem) + " divided differences for " +
                           std::to_string(n) + " sites");
  Matrix_d coefs(static_cast<arma::uword>(n - 1), 4);
  for (int j = 0; j + 1 < n; ++j) {
    // a and b measure how far the end slopes differ from the chord, per unit of length. A step
    // from 0 to 1 over dx = 1 with zero slopes has a = 1 and b = -1, giving -2s^3 + 3s^2, which
    // reaches 1 with slope 0 at s = 1.
    const double a = (delta(j) - s(j)) / dx(j);
    const double b = (s(j + 1) - delta(j)) / dx(j);
    coefs(j, 0) = (b - a) / dx(j);
    coefs(j, 1) = 2.0 * a - b;
    coefs(j, 2) = s(j);
    coefs(j, 3) = y(j);
  }
  return MkPP(x, coefs, 1);
}

vornaData::vornaPiecewisePolynomial Spline(const Vector_d& xIn, const Vector_d& yIn) {
  Vector_d y;
  int dim = 1;
  const Vector_d x = chckxy(&y, &dim, xIn, yIn);
  const arma::uword n = x.n_elem;
  const Vector_d dx = differences(x);
  // chckxy leaves the sites strictly ascending, so no element of dx is zero in this division.
  const Vector_d delta = differences(y) / dx;

  if (n == 2)
    return MkPP(Vector_d{x(0), x(1)}, Matrix_d{{delta(0), y(0)}}, dim);
  if (n == 3) {
    // c2 is the second divided difference. Sites 0, 1, 3 with values 0, 1, 9 give delta = 1, 4, so
    // c2 = 1 and c1 = 0, that is s^2. The middle site is no break, as a single piece spans all
    // three.
    const double c2 = (delta(1) - delta(0)) / (x(2) - x(0));
    const double c1 = delta(0) - c2 * dx(0);
    return MkPP(Vector_d{x(0), x(2)}, Matrix_d{{c2, c1, y(0)}}, dim);
  }

  // Not-a-knot: the third derivative is continuous across the second and the last-but-one site.
  const double x31 = x(2) - x(0);
  const double xn = x(n - 1) - x(n - 3);
  Vector_d r(n);
  r(0) = ((dx(0) + 2.0 * x31) * dx(1) * delta(0) + dx(0) * dx(0) * delta(1)) / x31;
  // The unknowns are the slopes at the sites. Each interior equation makes the second derivative
  // agree on both sides of site i, and its right-hand side must keep the same scaling by dx as row
  // i of A below.
  for (arma::uword i = 1; i + 1 < n; ++i)
    r(i) = 3.0 * (dx(i) * delta(i - 1) + dx(i - 1) * delta(i));
  r(n - 1) =
      (dx(n - 2) * dx(n - 2) * delta(n - 3) + (2.0 * xn + dx(n - 2)) * dx(n - 3) * delta(n - 2)) /
      xn;

  Matrix_d A(n, n, arma::fill::zeros);
  A(0, 0) = dx(1);
  A(0, 1) = x31;
  for (arma::uword i = 1; i + 1 < n; ++i) {
    A(i, i - 1) = dx(i);
    A(i, i) = 2.0 * (dx(i) + dx(i - 1));
    A(i, i + 1) = dx(i - 1);
  }
  A(n - 1, n - 2) = xn;
  A(n - 1, n - 1) = dx(n - 3);
  Vector_d slopes;
  // no_approx makes a singular system return false instead of an approximate solution, so the
  // failure reaches the caller.
  if (!arma::solve(slopes, A, r, arma::solve_opts::no_approx))
    vornaIo::throwText("error in spline-function: the slope system could not be solved!");
  return PwCH(x, y, slopes, dx, delta);
}

Vector_d Spline(const Vector_d& x, const Vector_d& y, const Vector_d& xi) {
  return PPVal(Spline(x, y), xi);
}

vornaData::vornaPiecewisePolynomial pchip(const Vector_d& xIn, const Vector_d& yIn) {
  Vector_d y;
  int dim = 1;
  const Vector_d x = chckxy(&y, &dim, xIn, yIn);
  const Vector_d h = differences(x);
  const Vector_d delta = differences(y) / h;
  // Two points pass chckxy but are refused here, since the end formulas need two intervals.
  const Vector_d slopes = pchipslopes(x, y, delta);
  vornaData::vornaPiecewisePolynomial pp = PwCH(x, y, slopes, h, delta);
  pp.dim = dim;
  return pp;
}

Vector_d pchip(const Vector_d& x, const Vector_d& y, const Vector_d& xi) {
  return PPVal(pchip(x, y), xi);
}

} // namespace vornaMath
