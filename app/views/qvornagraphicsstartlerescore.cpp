// Startle trial rescoring on the EMG columns.
#include "views/qvornagraphicsstartlerescore.h"
#include "shell/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace QVornaMainWindow {

namespace {

// Sample positions of a window, cut to [0, count).
std::vector<arma::uword> windowSamples(double start, double end, double rate, arma::uword count) {
  std::vector<arma::uword> out;
  // Written as a negation so that a NaN rate is turned away as well.
  if (!(rate > 0.0) || count == 0 || !std::isfinite(start) || !std::isfinite(end))
    return out;
  const double period = 1.0 / rate;
  // At 4 Hz, a window from 0.3 s to 1.1 s gives ceil(1.2) = 2 and floor(4.4) = 4, so samples 2, 3
  // and 4.
  const double first = std::max(0.0, std::ceil(start / period));
  const double last = std::min(double(count) - 1.0, std::floor(end / period));
  // Counting in double lets last be below first or negative, as for a window that ends before 0,
  // and then nothing is added.
  for (double i = first; i <= last; i += 1.0)
    out.push_back(arma::uword(i));
  return out;
}

double mean(const arma::vec& v) { return v.is_empty() ? kNaN : arma::accu(v) / double(v.n_elem); }

// Sample standard deviation; undefined (NaN) for fewer than two values.
double sampleStddev(const arma::vec& v) {
  if (v.n_elem < 2)
    return kNaN;
  const double m = mean(v);
  return std::sqrt(arma::accu(arma::square(v - m)) / double(v.n_elem - 1));
}

} // namespace

StartleRescore rescoreStartleWindows(const arma::vec& rectified, const arma::vec& smoothed,
                                     double rate, double baselineStart, double baselineEnd,
                                     double responseStart, double responseEnd) {
  StartleRescore r{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  const arma::uword count = std::min(rectified.n_elem, smoothed.n_elem);
  const auto b = windowSamples(baselineStart, baselineEnd, rate, count);
  const auto p = windowSamples(responseStart, responseEnd, rate, count);
  if (!b.empty()) {
    const arma::uvec at(b);
    const arma::vec bm = smoothed.elem(at);
    const arma::vec br = rectified.elem(at);
    r.baselineAmplitude = mean(bm);
    // A baseline of one sample still has an amplitude, but its deviation is NaN, and so are both
    // thresholds. With mean 2 and deviation 0.5 this level is 3.5.
    r.responseThresholdLevel = mean(bm) + 3.0 * sampleStddev(bm);
    r.onsetDetectionThresholdLevel = mean(br) + 5.0 * sampleStddev(br);
  }
  if (p.empty())
    return r;
  // The first maximum, NaN samples skipped; a window of NaN only has none.
  std::ptrdiff_t k = -1;
  for (size_t i = 0; i < p.size(); ++i) {
    const double v = smoothed(p[i]);
    if (!std::isnan(v) && (k < 0 || v > smoothed(p[size_t(k)])))
      k = std::ptrdiff_t(i);
  }
  if (k < 0)
    return r;
  r.responseAmplitude = smoothed(p[size_t(k)]);
  r.responseLatency = double(p[size_t(k)]) / rate;
  const double threshold = r.onsetDetectionThresholdLevel;
  // Comparing with NaN is false, so the walk below would stop at once and report the peak as the
  // onset.
  if (std::isnan(threshold))
    return r;
  std::ptrdiff_t j = k;
  // Walks back from the peak to the nearest sample not above the threshold: for 1, 5, 6, 9 with
  // the peak last and a threshold of 4, the onset is the first sample. It stops at the window's
  // first sample if none qualifies, and at the peak if that is not above the threshold.
  while (j > 0 && rectified(p[size_t(j)]) > threshold)
    --j;
  r.onsetLatency = double(p[size_t(j)]) / rate;
  return r;
}

} // namespace QVornaMainWindow
