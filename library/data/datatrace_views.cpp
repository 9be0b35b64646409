// A data trace's baseline and its view matrices (block means per view point or interval).
#include "data/datatrace.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vornaData {

namespace {

// Mean of x[first .. last] (positions from 0, both included, first <= last inside x).
template <class Samples>
double datatraceViewsBlockMean(const Samples& x, arma::uword first, arma::uword last) {
  double sum = 0.0;
  for (arma::uword i = first; i <= last; ++i)
    sum += x[i];
  return sum / static_cast<double>(last - first + 1);
}

} // namespace

void vornaDataTrace::calcBaseline(int a, int b) {
  const arma::uword n = sampleCount();
  if (n == 0) {
    clearBaseline();
    return;
  }
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  const int64_t first = std::max(static_cast<int64_t>(lo) - 1, int64_t{0});
  const int64_t last = static_cast<int64_t>(hi) < static_cast<int64_t>(n)
                           ? static_cast<int64_t>(hi) - 1
                           : static_cast<int64_t>(n) - 1;
  if (last < first) {
    clearBaseline();
    return;
  }
  if (holdsFloatWindow()) {
    // A float window keeps its baseline as the offset of its shown samples.
    Baseline = datatraceViewsBlockMean(recorded(), static_cast<arma::uword>(first),
                                       static_cast<arma::uword>(last));
    WindowOffset = Baseline;
    WindowCalc.reset();
    BaselineActive = true;
    BaselineBegin = lo;
    BaselineEnd = hi;
    return;
  }
  Baseline = datatraceViewsBlockMean(Data.memptr(), static_cast<arma::uword>(first),
                                     static_cast<arma::uword>(last));
  DataCalc.set_size(n);
  const double* src = Data.memptr();
  double* dst = DataCalc.memptr();
  for (arma::uword i = 0; i < n; ++i)
    dst[i] = src[i] - Baseline;
  BaselineActive = true;
  BaselineBegin = lo;
  BaselineEnd = hi;
}

void vornaDataTrace::clearBaseline() {
  BaselineActive = false;
  BaselineBegin = -1;
  BaselineEnd = -1;
  Baseline = 0.0;
  if (holdsFloatWindow()) {
    WindowOffset = 0.0;
    WindowCalc.reset();
    return;
  }
  DataCalc = Data;
}

void vornaDataTrace::calcViewMat(int first, int step, int count) {
  const vornaSampleView x = shown();
  const arma::uword n = x.size;
  if (count <= 0 || step <= 0 || n == 0) {
    ViewMat.reset();
    return;
  }
  const int64_t s0 = std::max(static_cast<int64_t>(first) - 1, int64_t{0});
  if (s0 >= static_cast<int64_t>(n)) {
    ViewMat.reset();
    return;
  }
  ViewMat.set_size(static_cast<arma::uword>(count));
  ViewMat.fill(std::numeric_limits<double>::quiet_NaN());
  if (step == 1) {
    // One sample per view point (the raw view of a whole window): a copy.
    const arma::uword taken = std::min(static_cast<arma::uword>(count), n - s0);
    x.copy(static_cast<arma::uword>(s0), static_cast<arma::uword>(s0) + taken, ViewMat.memptr());
    return;
  }
  // Block ends in 64 bits: a 32-bit product could wrap and land back inside the samples.
  for (int k = 0; k < count; ++k) {
    const int64_t i = s0 + static_cast<int64_t>(k) * step;
    const int64_t end = i + step - 1;
    if (end >= static_cast<int64_t>(n))
      break; // every later block starts further on
    ViewMat[k] =
        datatraceViewsBlockMean(x, static_cast<arma::uword>(i), static_cast<arma::uword>(end));
  }
}

void vornaDataTrace::calcCustomViewMat(std::vector<vornaInterval> intervals) {
  const vornaSampleView x = shown();
  const arma::uword n = x.size;
  if (n == 0 || intervals.empty()) {
    ViewMat.reset();
    return;
  }
  ViewMat.set_size(intervals.size());
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    const int32_t f = intervals[k].begin;
    const int32_t g = intervals[k].end;
    if (g < f || f < 1 || static_cast<arma::uword>(g) > n)
      ViewMat[k] = std::numeric_limits<double>::quiet_NaN();
    else
      ViewMat[k] = datatraceViewsBlockMean(x, static_cast<arma::uword>(f - 1),
                                           static_cast<arma::uword>(g - 1));
  }
}

} // namespace vornaData
