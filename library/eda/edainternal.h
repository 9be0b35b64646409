#pragma once
// Small helpers shared by the decomposition's source files; not part of the library's interface.

#include <armadillo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace EdaDecomp::internal {

// The largest non-NaN element and its first position; the lowest double and -1 when there is
// none.
inline double maxWithIndex(int* index, const arma::Col<double>& x) {
  double best = std::numeric_limits<double>::lowest();
  int pos = -1;
  for (arma::uword k = 0; k < x.n_elem; ++k)
    if (x(k) > best) {
      best = x(k);
      pos = static_cast<int>(k);
    }
  if (index)
    *index = pos;
  return best;
}

// Rounding to the nearest integer with halves away from zero, as an int.
inline int roundToInt(double x) { return static_cast<int>(std::lround(x)); }

// The elements different from 0.0 (a NaN counts as non-zero), in order.
inline arma::Col<double> nonzeros(const arma::Col<double>& x) {
  arma::Col<double> out(x.n_elem);
  arma::uword m = 0;
  for (double v : x)
    if (v != 0.0)
      out(m++) = v;
  out.resize(m);
  return out;
}

// The fade-in put in front of a signal: curve(0 .. k) scaled so that curve(k) meets `first`,
// zeros dropped.
inline arma::Col<double> fadeIn(const arma::Col<double>& curve, int k, double first) {
  if (k < 0 || static_cast<arma::uword>(k) >= curve.n_elem)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::Col<double> head = curve.head(static_cast<arma::uword>(k) + 1);
  return nonzeros(head / curve(static_cast<arma::uword>(k)) * first);
}

inline void needElements(const arma::Col<double>& x, arma::uword count) {
  if (x.n_elem < count)
    throw std::out_of_range("Mat::operator(): index out of bounds");
}

} // namespace EdaDecomp::internal

namespace EdaDecomp::internal {

// The elements of `values` at the positions where `axis` lies in the window (lo, hi), each end
// open or closed. On a rising axis the window is found by bisection (the fits ask for one
// window per grid point on axes of a whole recording); otherwise by a scan.
inline arma::Col<double> selectWindow(const arma::Col<double>& axis,
                                      const arma::Col<double>& values, bool sorted, double lo,
                                      bool loClosed, double hi, bool hiClosed) {
  auto lowOk = [&](double v) { return loClosed ? v >= lo : v > lo; };
  auto highOk = [&](double v) { return hiClosed ? v <= hi : v < hi; };
  if (sorted) {
    const double* b = axis.memptr();
    const double* e = b + axis.n_elem;
    const double* first = std::partition_point(b, e, [&](double v) { return !lowOk(v); });
    const double* last = std::partition_point(first, e, [&](double v) { return highOk(v); });
    const arma::uword i0 = static_cast<arma::uword>(first - b);
    const arma::uword i1 = static_cast<arma::uword>(last - b);
    if (i1 <= i0)
      return arma::Col<double>();
    return values.subvec(i0, i1 - 1);
  }
  arma::Col<double> out(axis.n_elem);
  arma::uword m = 0;
  for (arma::uword k = 0; k < axis.n_elem; ++k)
    if (lowOk(axis(k)) && highOk(axis(k)))
      out(m++) = values(k);
  out.resize(m);
  return out;
}

// Decimation factor of the drivers for a signal of `samples` samples at `sampleRate` Hz: the
// first divisor of the rounded rate that keeps at least 4 Hz and leaves fewer than 3000
// samples, else the largest that keeps 4 Hz; 1 for 3000 samples or fewer or when no divisor
// keeps 4 Hz.
int decimationFactor(double sampleRate, arma::uword samples);

// TimeIdx and SubrangeIdx on an axis passed by reference; `rising` (a finite ascending axis,
// see risingAxis) allows bisection with the same results as the scan.
int timeIdx(double* out, const arma::Col<double>& t, double time, bool rising);
arma::Col<double> subrangeIdx(const arma::Col<double>& t, double t1, double t2, bool rising);

inline bool risingAxis(const arma::Col<double>& axis) {
  return axis.is_finite() && axis.is_sorted("ascend");
}

// The parameter vector an analysis works on and hands back: `x` copied into *parameters (unless
// it is that vector), which must hold at least `count` elements.
inline arma::Col<double>& adoptParameters(arma::Col<double>* parameters, const arma::Col<double>& x,
                                          arma::uword count) {
  if (parameters != &x)
    *parameters = x;
  needElements(*parameters, count);
  return *parameters;
}

// Clamps the two time constants p(0), p(1) (s) to [minimumTau, limit], puts them in rising
// order and moves the second away from the first by the minimum gap where they are closer.
inline void limitTimeConstants(arma::Col<double>& p, double minimumTau, double limit1,
                               double limit2, double minimumGap) {
  p(0) = minimumTau > p(0) ? minimumTau : std::min(limit1, p(0));
  p(1) = minimumTau > p(1) ? minimumTau : std::min(limit2, p(1));
  if (p(0) > p(1))
    std::swap(p(0), p(1));
  if (minimumGap > std::fabs(p(0) - p(1)))
    p(1) += minimumGap;
}

// Times and driver values at the inter-impulse sample positions (truncated to whole samples).
void gatherAt(arma::Col<double>* times, arma::Col<double>* values,
              const std::vector<double>& positions, const arma::Col<double>& axis,
              const arma::Col<double>& driver);

// The tonic grid (s): every `width` from 0 up to the second-last time, then the last time.
arma::Col<double> tonicGrid(const arma::Col<double>& time, double width);

// The window (lo, hi] of `width` around grid point i whose level is the median of the
// inter-impulse values in it: the first reaches from 1 s to grid(0) + width, the last from
// grid(i) - width up to (open) endTime - 1 s.
void gridWindow(double* lo, double* hi, bool* hiClosed, const arma::Col<double>& grid,
                arma::uword i, double width, double endTime);

} // namespace EdaDecomp::internal

namespace EdaDecomp {
struct EdaDecompDataset;
} // namespace EdaDecomp

namespace EdaDecomp::internal {

// Keeps the full-rate signal in the input fields, then decimates data, time and rate by
// decimationFactor for the analysis.
void decimateForAnalysis(EdaDecompDataset* dataset);

// Puts the full-rate signal kept by decimateForAnalysis back.
void restoreFullRate(EdaDecompDataset* dataset);

// Records what both tonic fits share: the grid (s), the levels before correction and the
// inter-impulse samples (times in s, driver values).
void storeTonicFit(EdaDecompDataset* dataset, const arma::Col<double>& grid,
                   const arma::Col<double>& initialLevels, const arma::Col<double>& times,
                   const arma::Col<double>& values);

// Width in samples of the Gaussian that smooths the drivers: 8 smoothing widths, at most 3 s.
int smoothingSamples(const EdaDecompDataset& ds);

} // namespace EdaDecomp::internal
