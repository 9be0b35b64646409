// Which R waves a box deletes and which missed beats under a box are inserted.
#include "views/qvornagraphicsrwaveboxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QVornaMainWindow {

std::vector<int> rWavesInsideBox(const std::vector<double>& rTimes, double tS, double tE) {
  std::vector<int> inside;
  for (size_t i = 0; i < rTimes.size(); ++i)
    if (rTimes[i] > tS && rTimes[i] < tE)
      inside.push_back(int(i));
  return inside;
}

namespace {

// First maximum of the run s..e, leaving out its last two samples when it has three or more
// (the search stays on the rising flank); NaN samples never win.
long long runPeak(const arma::vec& x, long long s, long long e) {
  const long long last = e >= s + 2 ? e - 2 : e;
  long long best = s;
  for (long long j = s + 1; j <= last; ++j)
    if (x(arma::uword(j)) > x(arma::uword(best)))
      best = j;
  return best;
}

} // namespace

std::vector<RWaveBoxGroup> findBoxRWaves(const RWaveBoxSearch& search,
                                         const std::vector<double>& rTimes) {
  std::vector<RWaveBoxGroup> groups;
  if (!search.samples || search.samples->is_empty() || !(search.rate > 0.0))
    return groups;
  const arma::vec& x = *search.samples;
  const long long n = (long long)x.n_elem;

  // Reference times: the visible R waves, or all of them when none is visible.
  int firstVisible = -1;
  std::vector<double> reference;
  for (size_t i = 0; i < rTimes.size(); ++i)
    if (rTimes[i] > search.windowStart && rTimes[i] < search.windowEnd) {
      if (firstVisible < 0)
        firstVisible = int(i);
      reference.push_back(rTimes[i]);
    }
  if (reference.empty())
    reference = rTimes;
  const int base = std::max(firstVisible, 0);

  const double first = std::floor(search.tS * search.rate);
  const double last = std::ceil(search.tE * search.rate) + 1.0;
  const long long j0 = (long long)std::max(0.0, first);
  const long long j1 = (long long)std::min(double(n - 1), last);

  std::vector<std::pair<int, double>> accepted;
  auto consider = [&](long long s, long long e) {
    const double t = double(runPeak(x, s, e)) / search.rate;
    for (double r : reference)
      if (std::abs(r - t) < search.refractory)
        return;
    if (!accepted.empty() && std::abs(accepted.back().second - t) < search.refractory)
      return;
    const auto later = std::upper_bound(reference.begin(), reference.end(), t);
    accepted.emplace_back(base + int(later - reference.begin()), t);
  };

  long long runStart = -1;
  for (long long j = j0; j <= j1; ++j) {
    const double v = x(arma::uword(j));
    const bool in = v > search.vBottom && v < search.vTop; // false for NaN
    if (in && runStart < 0)
      runStart = j;
    if (!in && runStart >= 0) {
      consider(runStart, j - 1);
      runStart = -1;
    }
  }
  // A run cut by the end of the recording ends at its last sample; one cut by the scan window
  // is left, as its peak may lie beyond.
  if (runStart >= 0 && j1 == n - 1 && last >= double(n - 1))
    consider(runStart, j1);

  for (const auto& [key, t] : accepted) {
    if (groups.empty() || groups.back().key != key)
      groups.push_back({key, {}});
    groups.back().times.push_back(t);
  }
  return groups;
}

} // namespace QVornaMainWindow
