// Non-negative long division: the direct form and the windowed form that skips subtractions too
// small to change a sample, with the same results bit for bit.
#include "eda/edakernels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace EdaDecomp {

namespace {

// Steps start .. na - 1 of the direct division on the quotient q and the remainder rp.
void divideFrom(double* q, double* rp, const double* d, int na, int start, bool finiteDivisor) {
  for (int i = start; i < na; ++i) {
    const int len = na - i;
    double e = std::numeric_limits<double>::max();
    bool nonPositive = false;
    for (int j = 0; j < len; ++j) {
      const double ratio = rp[i + j] / d[j];
      if (ratio < e)
        e = ratio;
      // With a finite divisor a zero step leaves the remainder exactly as it is, so the search
      // may stop at the first ratio that is not positive.
      if (finiteDivisor && ratio <= 0.0) {
        nonPositive = true;
        break;
      }
    }
    if (nonPositive || !(e > 0.0)) {
      if (finiteDivisor)
        continue;
      e = 0.0;
    }
    q[i] = e;
    for (int j = 0; j < len; ++j)
      rp[i + j] -= e * d[j];
  }
}

// The smallest r[k] / d[k], k < count, starting from `least`. Four running minima: one would
// wait on each comparison, and with no ratio a NaN the order does not change the value.
double minRatio(const double* r, const double* d, int count, double least) {
  double m0 = least, m1 = least, m2 = least, m3 = least;
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const double r0 = r[k] / d[k], r1 = r[k + 1] / d[k + 1];
    const double r2 = r[k + 2] / d[k + 2], r3 = r[k + 3] / d[k + 3];
    m0 = r0 < m0 ? r0 : m0;
    m1 = r1 < m1 ? r1 : m1;
    m2 = r2 < m2 ? r2 : m2;
    m3 = r3 < m3 ? r3 : m3;
  }
  for (; k < count; ++k) {
    const double v = r[k] / d[k];
    m0 = v < m0 ? v : m0;
  }
  return std::min(std::min(m0, m1), std::min(m2, m3));
}

// r[k] -= e * d[k] for k < count, and the next step's ratios r[k] / d[k - 1] over 1 <= k < count
// folded into *nextMin while each sample is at hand: one pass over the remainder per step instead
// of two, which is what the division's time goes to once the remainder outgrows the caches.
// Returns the last k left at or below zero, or -1.
int subtractScaled(double* r, const double* d, int count, double e, double* nextMin) {
  double least = std::numeric_limits<double>::max();
  double m0 = *nextMin, m1 = *nextMin;
  if (count > 0) {
    r[0] -= e * d[0];
    least = r[0];
  }
  int k = 1;
  for (; k + 2 <= count; k += 2) {
    r[k] -= e * d[k];
    r[k + 1] -= e * d[k + 1];
    least = r[k] < least ? r[k] : least;
    least = r[k + 1] < least ? r[k + 1] : least;
    const double v0 = r[k] / d[k - 1], v1 = r[k + 1] / d[k];
    m0 = v0 < m0 ? v0 : m0;
    m1 = v1 < m1 ? v1 : m1;
  }
  for (; k < count; ++k) {
    r[k] -= e * d[k];
    least = r[k] < least ? r[k] : least;
    const double v = r[k] / d[k - 1];
    m0 = v < m0 ? v : m0;
  }
  *nextMin = std::min(m0, m1);
  if (least > 0.0)
    return -1;
  for (k = count - 1; k >= 0; --k)
    if (r[k] <= 0.0)
      return k;
  return -1;
}

// Why the windowed form gives the direct form's bits:
// - With 0 < d <= 1 a ratio r / d is not positive exactly when r is not (r / d >= r for r > 0,
//   so no positive ratio rounds to zero). A step's quotient is therefore positive only when every
//   remaining sample is, and a sample once at or below zero stays there (each subtraction takes
//   away x >= 0, and r - x never rounds above r). All steps up to the last sample at or below
//   zero have quotient zero and change nothing.
// - Subtracting x from r gives r back when 0 <= x < 2^-54 |r| (x is below half the spacing of
//   the doubles next to r). Past the window W the divisor is at most `tail`; with every quotient
//   so far at most emax, a sample with |r| > thr = 2^55 emax tail can only have received such
//   subtractions: it holds its exact value without them. Samples past the window at or below thr
//   ("fragile") get every subtraction, in step order as in the direct form, and so do the samples
//   inside the window; when a quotient exceeds emax, emax at least doubles and the fragile set is
//   gathered again.
// - A step's minimum ratio is taken over the window and the fragile samples; every other sample
//   has r > thr and d <= tail, a ratio of at least 2^55 emax, far above the minimum.
void divideWindowed(double* q, double* rp, const double* d, int na) {
  // The divisor's largest value from each position on.
  std::vector<double> suffixMax(static_cast<std::size_t>(na) + 1, 0.0);
  for (int j = na - 1; j >= 0; --j)
    suffixMax[j] = std::max(suffixMax[j + 1], d[j]);
  const double floorValue = std::ldexp(suffixMax[0], -64);
  int window = 1;
  while (window < na && suffixMax[window] > floorValue)
    ++window;
  const double tail = suffixMax[window];
  const double scale = std::ldexp(1.0, 55);

  int lastNonPositive = -1;
  for (int m = 0; m < na; ++m)
    if (rp[m] <= 0.0)
      lastNonPositive = m;

  double emax = 0.0;
  std::vector<int> fragile;
  std::size_t firstFragile = 0;
  int i = lastNonPositive + 1;
  // The step's minimum ratio over samples i .. covered - 1, found by the step before.
  int covered = i;
  double partial = std::numeric_limits<double>::max();
  while (i < na) {
    const int end = std::min(na, i + window);
    while (firstFragile < fragile.size() && fragile[firstFragile] < end)
      ++firstFragile;
    double e = minRatio(rp + covered, d + (covered - i), end - covered, partial);
    for (std::size_t f = firstFragile; f < fragile.size(); ++f) {
      const int m = fragile[f];
      const double ratio = rp[m] / d[m - i];
      if (ratio < e)
        e = ratio;
    }
    if (e > emax && end < na) {
      emax = std::max(2.0 * emax, e);
      // Kept clear of the subnormal range, where a product's rounding is no longer relative.
      const double thr = std::max(scale * emax * tail, std::ldexp(1.0, -900));
      fragile.clear();
      firstFragile = 0;
      for (int m = end; m < na; ++m)
        if (rp[m] <= thr)
          fragile.push_back(m);
      for (const int m : fragile) {
        const double ratio = rp[m] / d[m - i];
        if (ratio < e)
          e = ratio;
      }
    }
    // Every remaining sample is positive, so the quotient is; a minimum at the largest double
    // means no ratio was finite, which the direct form handles.
    if (!(e > 0.0) || !(e < std::numeric_limits<double>::max())) {
      divideFrom(q, rp, d, na, i, true);
      return;
    }
    q[i] = e;
    double nextMin = std::numeric_limits<double>::max();
    const int last = subtractScaled(rp + i, d, end - i, e, &nextMin);
    if (last >= 0)
      lastNonPositive = std::max(lastNonPositive, i + last);
    for (std::size_t f = firstFragile; f < fragile.size(); ++f) {
      const int m = fragile[f];
      rp[m] -= e * d[m - i];
      if (rp[m] <= 0.0)
        lastNonPositive = std::max(lastNonPositive, m);
    }
    const int next = std::max(i + 1, lastNonPositive + 1);
    covered = next == i + 1 ? end : next;
    partial = next == i + 1 ? nextMin : std::numeric_limits<double>::max();
    i = next;
  }
}

} // namespace

namespace detail {

arma::Col<double> LongDivDirect(arma::Col<double>* remainder, const arma::Col<double>& a,
                                const arma::Col<double>& b) {
  if (b.n_elem < a.n_elem)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  arma::Col<double> q(a.n_elem, arma::fill::zeros);
  arma::Col<double> r = a;
  divideFrom(q.memptr(), r.memptr(), b.memptr(), static_cast<int>(a.n_elem), 0, b.is_finite());
  if (remainder)
    *remainder = std::move(r);
  return q;
}

} // namespace detail

arma::Col<double> LongDiv(arma::Col<double>* remainder, const arma::Col<double>& a,
                          const arma::Col<double>& b) {
  if (b.n_elem < a.n_elem)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const int na = static_cast<int>(a.n_elem);
  arma::Col<double> q(a.n_elem, arma::fill::zeros);
  arma::Col<double> r = a;
  const double* d = b.memptr();
  bool windowed = a.is_finite() && b.is_finite();
  for (int j = 0; windowed && j < na; ++j)
    windowed = d[j] > 0.0 && d[j] <= 1.0;
  if (windowed)
    divideWindowed(q.memptr(), r.memptr(), d, na);
  else
    divideFrom(q.memptr(), r.memptr(), d, na, 0, b.is_finite());
  if (remainder)
    *remainder = std::move(r);
  return q;
}

} // namespace EdaDecomp
