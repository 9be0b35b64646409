// Histogram counts, quantiles and binned relative frequencies.
#include "stats/descriptive/histograms.h"

#include "core/vornadebug.h"
#include "core/vornafatal.h"
#include "matrix/reductions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vornaMath {
namespace {

constexpr double kHistogramsInf = std::numeric_limits<double>::infinity();

void requireElements(const Vector_d& v) {
  if (v.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
}

// Bin of v over edges e[0..n-1], -1 when v is not counted. For ascending edges a binary search
// finds the same first k with v <= e[k+1] as the scan that other edge orders need.
int binOf(double v, const double* e, arma::uword n, bool ascending) {
  if (!(e[0] < v && v <= e[n - 1]))
    return -1;
  if (ascending)
    return static_cast<int>(std::lower_bound(e + 1, e + n, v) - e) - 1;
  for (arma::uword k = 0; k + 1 < n; ++k)
    if (v <= e[k + 1])
      return static_cast<int>(k);
  return -1;
}

Vector_d countInto(std::vector<int>* bin, const Vector_d& x, const Vector_d& edges) {
  requireElements(edges);
  const arma::uword n = edges.n_elem;
  const double* e = edges.memptr();
  bool ascending = true;
  for (arma::uword k = 0; k + 1 < n && ascending; ++k)
    ascending = e[k] <= e[k + 1];

  Vector_d counts(n, arma::fill::zeros);
  if (bin)
    bin->assign(x.n_elem, -1);
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    const int k = binOf(x[i], e, n, ascending);
    if (k < 0)
      continue;
    counts[k] += 1.0;
    if (bin)
      (*bin)[i] = k;
  }
  return counts;
}

// Counts over (-inf, edges...): everything at or below the first inner edge joins bin 0, and
// the always-empty last count is folded into the last bin.
Vector_d countWithOpenLowerEnd(const Vector_d& x, const Vector_d& edges) {
  Vector_d extended(edges.n_elem + 1);
  extended[0] = -kHistogramsInf;
  extended.tail(edges.n_elem) = edges;
  const Vector_d counts = countInto(nullptr, x, extended);
  const arma::uword bins = edges.n_elem - 1;
  Vector_d result(bins, arma::fill::zeros);
  if (bins == 0)
    return result;
  result = counts.subvec(1, bins);
  result[0] += counts[0];
  result[bins - 1] += counts[bins + 1];
  return result;
}

// Sorted position floor(q * n), clamped to 0 ... n - 1. The product of a q such as 1 - 0.05 and
// n can fall an ulp short of the whole number it stands for; such a product is taken as that
// number, so that 0.95 of 2000 values is position 1900 and not 1899.
arma::uword orderPosition(double q, arma::uword count) {
  const double n = static_cast<double>(count);
  double t = q * n;
  const double whole = std::round(t);
  if (std::abs(t - whole) <= 1e-12 * std::max(1.0, std::abs(t)))
    t = whole;
  t = std::floor(t);
  if (!(t > 0.0))
    return 0;
  return t >= n - 1.0 ? count - 1 : static_cast<arma::uword>(t);
}

} // namespace

Vector_d histc(Vector_d x, Vector_d edges) { return countInto(nullptr, x, edges); }

Vector_d histc(std::vector<int>* bin, Vector_d x, Vector_d edges) {
  return countInto(bin, x, edges);
}

Vector_d hist(double* binWidth, Vector_d* centres, Vector_d x, int n, double lo, double hi) {
  if (n < 0)
    vornaIo::throwText("hist: the number of bins must not be negative");
  if (std::isnan(lo))
    lo = vornaMatrix::min_d(x);
  if (std::isnan(hi))
    hi = vornaMatrix::max_d(x);
  if (lo == hi) {
    lo = lo - std::floor(n / 2.0) - 0.5;
    hi = hi + std::ceil(n / 2.0) - 0.5;
  }
  const double w = (hi - lo) / n;
  *binWidth = w;

  Vector_d edges(n + 1);
  for (int k = 0; k <= n; ++k)
    edges[k] = lo + w * k;
  edges[n] = hi;
  *centres = edges.head(n) + w / 2.0;
  return countWithOpenLowerEnd(x, edges);
}

Vector_d hist(Vector_d x, Vector_d centres) {
  requireElements(centres);
  if (x.is_empty())
    throw std::logic_error("min(): object has no elements");
  const arma::uword m = centres.n_elem;
  Vector_d edges(m + 1);
  for (arma::uword k = 0; k < m; ++k) {
    const double h = k + 1 < m ? centres[k + 1] - centres[k] : 0.0;
    if (k == 0)
      edges[0] = centres[0] - h / 2.0;
    edges[k + 1] = centres[k] + h / 2.0;
  }
  edges[0] = std::min(edges[0], vornaMatrix::min_d(x));
  edges[m] = std::max(edges[m], vornaMatrix::max_d(x));
  return countWithOpenLowerEnd(x, edges);
}

double quantile(Vector_d x, double q) {
  requireElements(x);
  if (std::isnan(q))
    return std::numeric_limits<double>::quiet_NaN();
  const Vector_d s = vornaMatrix::sort_d(x);
  return s[orderPosition(q, s.n_elem)];
}

Vector_d RealProbability(Vector_d* probabilities, Matrix_d& data, int n) {
  const arma::uword count = data.n_elem;
  if (n == -1)
    n = static_cast<int>(count / 5);
  const int bins = std::max(n, 0);

  double lo = std::numeric_limits<double>::max();
  double hi = std::numeric_limits<double>::lowest();
  for (double v : data)
    if (!std::isnan(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  const double range = hi - lo;

  bool failed = false;
  Vector_d counts(bins, arma::fill::zeros);
  for (double& v : data) {
    v = std::floor((v - lo) * (n - 1) / range);
    if (std::isnan(v)) {
      failed = true;
      continue;
    }
    if (v >= 0.0 && v < bins) // a bin count of 0 (or below) leaves nothing to count into
      counts[static_cast<arma::uword>(v)] += 1.0;
  }
  if (failed)
    vornaIo::vornaDebug()
        << "RealProbability: Binning failed - could be due to zeroed out channel!";
  *probabilities = counts / static_cast<double>(count);
  return Vector_d();
}

} // namespace vornaMath
