// Extremum search, significant peaks and impulse segmentation of the decomposition's driver.
#include "eda/edasegmentation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace EdaDecomp {

namespace {

// NaN fails both comparisons and gives 0, so in the sign comparisons it counts like a zero
// difference.
int signOf(double x) { return x > 0.0 ? 1 : (x < 0.0 ? -1 : 0); }

// First position of the smallest non-NaN sample of x(a .. b); -1 when there is none.
int firstMinimum(const arma::Col<double>& x, int a, int b) {
  int pos = -1;
  double best = std::numeric_limits<double>::max();
  for (int k = a; k <= b; ++k)
    if (x(k) < best) {
      best = x(k);
      pos = k;
    }
  return pos;
}

} // namespace

// All extrema are gathered in one list e, whose even entries are minima and odd entries maxima.
// Each step below keeps that parity, and the last loop splits the list by it. A signal of fewer
// than two samples, or one without any change, gives no extrema.
std::vector<int> GetPeaks(std::vector<int>* maxima, arma::Col<double> signal, int option) {
  const int n = static_cast<int>(signal.n_elem);
  std::vector<int> minima;
  if (n < 2)
    return minima;
  std::vector<double> d(static_cast<std::size_t>(n - 1));
  for (int k = 0; k + 1 < n; ++k)
    d[k] = signal(k + 1) - signal(k);
  // A flat start is skipped, so its zero differences are not taken for sign changes.
  int k0 = -1;
  for (int k = 0; k + 1 < n; ++k)
    if (d[k] != 0.0) { // a NaN difference counts as a change
      k0 = k;
      break;
    }
  if (k0 < 0)
    return minima;
  std::vector<int> e;
  int c = signOf(d[k0]);
  for (int k = k0; k + 1 <= n - 2; ++k) {
    const int s = signOf(d[k + 1]);
    if (s != c) {
      // When the signal starts by rising, its first extremum is a maximum, so the lowest sample
      // before it goes in first to keep entry 0 a minimum.
      if (e.empty() && c == 1)
        e.push_back(firstMinimum(signal, k0, k));
      e.push_back(k + 1);
      // Flipping c instead of copying s keeps minima and maxima alternating across zeros. For the
      // signal 0, 1, 1, 2 the differences 1, 0, 1 give e = 0, 1, 2: minima at 0 and 2, a maximum
      // at 1.
      c = -c;
    }
  }
  // An even count means that e ends with a maximum or is empty. The last sample then closes it as
  // a minimum, so a steadily rising signal gives one minimum and no maxima.
  if (e.size() % 2 == 0)
    e.push_back(n - 1);
  if (option > 1 && n >= 3) {
    int c2 = signOf(d[1] - d[0]);
    for (int k = 0; k + 2 < n; ++k) {
      const int s = signOf(d[k + 1] - d[k]);
      if (s != c2 && d[k] > 0.0 && c2 < 0) {
        // Adding k twice keeps the parity after sorting: 0, 5, 9 with k = 2 becomes 0, 2, 2, 5, 9,
        // that is minima 0, 2, 9 and maxima 2, 5.
        e.push_back(k);
        e.push_back(k);
        // From here c2 is positive while the test needs it negative, so at most one pair is added.
        c2 = -c2;
      }
    }
  }
  std::stable_sort(e.begin(), e.end());
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (i % 2 == 0)
      minima.push_back(e[i]);
    else
      maxima->push_back(e[i]);
  }
  return minima;
}

arma::Mat<double> SignPeak(std::vector<int>* significant, arma::Col<double> signal,
                           std::vector<int> minima, std::vector<int> maxima, double threshold) {
  if (maxima.empty())
    return arma::Mat<double>();
  // The loop below reads minima[j + 1] for each maximum, which needs the one extra minimum that
  // GetPeaks delivers.
  if (minima.size() != maxima.size() + 1)
    throw std::logic_error("SignPeak: " + std::to_string(maxima.size()) + " maxima need " +
                           std::to_string(maxima.size() + 1) + " minima, not " +
                           std::to_string(minima.size()));
  std::vector<int> kept;
  for (std::size_t j = 0; j < maxima.size(); ++j) {
    const double rise = signal(maxima[j]) - signal(minima[j]);
    const double fall = signal(maxima[j]) - signal(minima[j + 1]);
    if (std::max(rise, fall) > threshold)
      kept.push_back(maxima[j]);
  }
  *significant = kept;
  arma::Mat<double> pairs(kept.size(), 2);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // The last minimum before the maximum and the one after it.
    const auto below = std::lower_bound(minima.begin(), minima.end(), kept[i]);
    // Stepping back from the first minimum at or above the maximum finds the one strictly below
    // it. With minima 0, 2, 9 a maximum at 5 gives the row 2, 9, and one at 2 gives 0, 2.
    const std::size_t k =
        below == minima.begin() ? 0 : static_cast<std::size_t>(below - minima.begin()) - 1;
    pairs(i, 0) = minima.at(k);
    pairs(i, 1) = minima.at(k + 1);
  }
  return pairs;
}

std::vector<int> SegmentDriver(std::vector<arma::Col<double>>* impulses,
                               std::vector<arma::Col<double>>* overshoots, arma::Mat<double>* pairs,
                               std::vector<int>* significantMaxima, arma::Col<double> driver,
                               arma::Col<double> remainder, int option, double threshold,
                               int width) {
  impulses->clear();
  overshoots->clear();
  pairs->reset();
  significantMaxima->clear();
  std::vector<int> onsets;
  std::vector<int> dmax;
  const std::vector<int> dmin = GetPeaks(&dmax, driver, option);
  if (dmax.empty())
    return onsets;
  std::vector<int> S;
  const arma::Mat<double> P = SignPeak(&S, driver, dmin, dmax, threshold);
  std::vector<int> rmax;
  const std::vector<int> rmin = GetPeaks(&rmax, remainder, option);
  std::vector<int> RS;
  // The remainder's peaks are judged by a fixed 0.005, not by the caller's threshold. Row j of RP
  // belongs to RS[j].
  arma::Mat<double> RP = SignPeak(&RS, remainder, rmin, rmax, 0.005);
  const int half = static_cast<int>(std::round(width / 2.0));
  const int n = static_cast<int>(driver.n_elem);
  bool switched = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const int m = S[i];
    // With width 7, half is 4: a maximum at 10 whose preceding minimum is at 3 gives samples 6 to
    // 12. Near the end of the driver the segment is shorter.
    const int start = std::max(m - half, static_cast<int>(P(i, 0)));
    const int end = std::min(start + width - 1, n - 1);
    const int len = std::max(end - start + 1, 0);
    arma::Col<double> impulse(len);
    const double next = P(i, 1);
    for (int k = 0; k < len; ++k)
      impulse(k) = start + k >= next ? 0.0 : driver(start + k);
    onsets.push_back(start);
    impulses->push_back(impulse);

    arma::Col<double> overshoot(len, arma::fill::zeros);
    // The result is an index into the given list, not a sample position, because it also selects
    // the row of RP.
    auto firstCandidate = [&](const std::vector<int>& peaks) {
      for (std::size_t j = 0; j < peaks.size(); ++j) {
        const bool after = peaks[j] > m;
        const bool before = i + 1 < S.size() ? peaks[j] < S[i + 1] : true;
        if (after && before)
          return static_cast<int>(j);
      }
      return -1;
    };
    int j = firstCandidate(RS);
    if (j < 0) {
      j = firstCandidate(rmax);
      if (!switched) {
        // From here on every remainder peak counts, paired with its neighbouring minima.
        switched = true;
        // RS and RP change together so that j stays valid for both: row k of the new RP encloses
        // rmax[k].
        RS = rmax;
        RP.reset();
        if (rmin.size() >= 2) {
          RP.set_size(rmin.size() - 1, 2);
          for (std::size_t k = 0; k + 1 < rmin.size(); ++k) {
            RP(k, 0) = rmin[k];
            RP(k, 1) = rmin[k + 1];
          }
        }
      }
    }
    if (j >= 0) {
      // Clipping to the segment keeps k - start inside overshoot; a peak whose span lies outside
      // leaves it all zero.
      const int os = std::max(start, static_cast<int>(RP(j, 0)));
      const int oe = std::min(end, static_cast<int>(RP(j, 1)));
      for (int k = os; k <= oe; ++k)
        overshoot(k - start) = remainder(k);
    }
    overshoots->push_back(overshoot);
  }
  *pairs = P;
  *significantMaxima = S;
  return onsets;
}

} // namespace EdaDecomp
