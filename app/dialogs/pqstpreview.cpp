// The P/Q/S/T preview. Each mark is searched in a fraction of the beat's IBI around its R wave,
// on the beat's own segment of the window: Q and S at zero crossings of the first difference
// around R, the Q onset at a minimum of the second difference, P and T at the largest samples
// before Q and after R, the T offset where the tangent of the falling T flank (or the signal)
// meets the baseline.
#include "dialogs/pqstpreview.h"
#include "shell/conversions.h"

#include "analysis/ecgbeatspan.h"
#include "matrix/find.h"
#include "matrix/selection.h"

#include <algorithm>
#include <cmath>

namespace QVornaDialogs {

namespace {

constexpr std::array<double, 11> kAveragedIbis{290, 380, 500, 600,  700, 775,
                                               825, 875, 950, 1075, 1200};

// Length-keeping first difference; the last value repeats the one before.
arma::vec difference(const arma::vec& v) {
  arma::vec d(v.n_elem, arma::fill::zeros);
  if (v.n_elem >= 2) {
    d.head(v.n_elem - 1) = arma::diff(v);
    d(v.n_elem - 1) = d(v.n_elem - 2);
  }
  return d;
}

double range(const arma::vec& v) { return v.is_empty() ? 0.0 : v.max() - v.min(); }

// Position of the first largest (smallest) sample of v[first .. last] relative to first.
int extremum(const arma::vec& v, int first, int last, bool largest) {
  int best = first;
  for (int i = first + 1; i <= last; ++i) {
    const double a = v(static_cast<arma::uword>(i)), b = v(static_cast<arma::uword>(best));
    if (largest ? a > b : a < b)
      best = i;
  }
  return best - first;
}

void clearDetection(PqstPreview* p) {
  for (PqstMark* m : {&p->pMax, &p->pOnset, &p->qMin, &p->qOnset, &p->s, &p->tMax, &p->tOffset})
    *m = PqstMark{};
  p->tangentTime = p->tangentIndex = kNaN;
  p->tangentStartTime = p->tangentEndTime = p->tangentStartValue = p->tangentEndValue = kNaN;
  p->baseline = p->baselineStartTime = p->baselineEndTime = kNaN;
  p->baselineStart = p->baselineEnd = 0;
}

// An index truncated from a double, or `fallback` when the double is no usable index.
int truncated(double v, int fallback) {
  return std::isfinite(v) && std::abs(v) < 1e9 ? static_cast<int>(v) : fallback;
}

} // namespace

double averagedBeatIbi(int index) {
  return kAveragedIbis[static_cast<std::size_t>(std::clamp(index, 0, 10))];
}

void previewPqst(const arma::vec& source, const arma::vec& sourceTime, double fs, double w0,
                 double windowSize, double ibiMs, double rTime,
                 const PQSTWaveDetectionReply& params, PqstPreview* p) {
  p->w0 = w0;
  p->rTime = rTime;
  p->ibi = ibiMs;
  const double length = static_cast<double>(std::min(source.n_elem, sourceTime.n_elem));
  // The window never reads outside its source: an averaged beat is shorter than any window the
  // trace allows.
  const double first = std::max(0.0, std::trunc(w0 * fs));
  const double last = std::min(length - 1.0, std::trunc((w0 + windowSize) * fs));
  if (!(fs > 0.0) || !(last >= first)) {
    p->time.reset();
    p->x.reset();
    p->d1.reset();
    p->d2.reset();
    p->zeros.reset();
    p->detectionRan = false;
    clearDetection(p);
    return;
  }
  const auto a = static_cast<arma::uword>(first), b = static_cast<arma::uword>(last);
  p->x = source.subvec(a, b);
  p->time = sourceTime.subvec(a, b);
  const int n = static_cast<int>(p->x.n_elem);
  p->xMin = p->x.min();
  p->xMax = p->x.max();
  p->xMean = arma::mean(p->x);
  p->xRange = p->xMax - p->xMin;

  p->d1 = difference(p->x);
  p->d2 = difference(p->d1);
  p->d1Range = range(p->d1);
  // A flat d2 scales to no finite value: its curve draws nothing and has no minimum.
  p->d2 *= p->d1Range / range(p->d2);
  p->d2Range = range(p->d2);
  p->zeros.zeros(static_cast<arma::uword>(n));

  const auto timeOf = [&](double i) { return i / fs + w0; };
  // R times are sample positions / fs: a millionth of a sample keeps the truncation from landing
  // one sample early, as in the analysis.
  p->r = truncated((rTime - w0) / (1.0 / fs) + 1e-6, -1);
  int k2 = 0, k3 = 0, k5 = 0, k6 = 0, k7 = 0, k8 = 0;
  using QVornaDataProcessing::beatSpan;
  p->detectionRan = beatSpan(ibiMs, 0.2, fs, &k2) && beatSpan(ibiMs, 0.3, fs, &k3) &&
                    beatSpan(ibiMs, 0.5, fs, &k5) && beatSpan(ibiMs, 0.6, fs, &k6) &&
                    beatSpan(ibiMs, 0.7, fs, &k7) && beatSpan(ibiMs, 0.8, fs, &k8);
  const int r = p->r;
  const int o = r - k3;
  if (!p->detectionRan || o < 0 || r + k8 >= n) {
    p->detectionRan = false;
    return;
  }
  const arma::vec xs = p->x.subvec(static_cast<arma::uword>(o), static_cast<arma::uword>(r + k8));
  const arma::vec d1s = p->d1.subvec(static_cast<arma::uword>(o), static_cast<arma::uword>(r + k8));
  const arma::vec d2s = p->d2.subvec(static_cast<arma::uword>(o), static_cast<arma::uword>(r + k8));

  clearDetection(p);
  const std::vector<int> z = vornaMatrix::findNull(d1s);
  const std::vector<int> minima = vornaMatrix::findMinima(d2s);
  if (z.empty() || minima.empty())
    return;
  const int qi = vornaMatrix::FindFirstBefore(z, k3);
  const int si = vornaMatrix::FindFirstAfter(z, k3 + 1);
  if (qi < 0 || si < 0)
    return;
  const int q = z[static_cast<std::size_t>(qi)];
  const int sMark = z[static_cast<std::size_t>(si)];
  // An onset placed at a fixed offset needs no search of its own.
  int qOnset = 0;
  if (params.useQFixed) {
    const double from = params.qFixedReferenceR ? k3 : q;
    qOnset = static_cast<int>(params.qFixedOffset * fs / 1000.0 + from);
  } else {
    const int mi = vornaMatrix::FindFirstBefore(minima, q);
    if (mi < 0)
      return;
    qOnset = minima[static_cast<std::size_t>(mi)];
  }
  const int pMax = extremum(xs, 0, q, true);
  int pOnset = 0;
  if (params.usePFixed) {
    pOnset = static_cast<int>(params.pFixedOffset * fs / 1000.0 + pMax);
  } else {
    const int pi = vornaMatrix::FindFirstBefore(z, pMax);
    if (pi < 0)
      return;
    pOnset = z[static_cast<std::size_t>(pi)];
  }

  // Fixed offsets can reach before the window: a mark is kept on its first sample.
  const auto place = [&](PqstMark& mark, int windowIndex) {
    mark.index = std::clamp(windowIndex, 0, n - 1);
    mark.time = timeOf(mark.index);
  };
  place(p->pMax, pMax + o);
  place(p->pOnset, pOnset + o);
  place(p->qMin, q + o);
  place(p->qOnset, qOnset + o);
  place(p->s, sMark + o);

  // Baseline window; one that leaves the window gives no baseline.
  const double shift = params.baselineShift * fs / 1000.0;
  double from = 0.0, to = 0.0;
  if (params.baselineReferenceTP) {
    from = std::trunc(r + k6 + shift);
    to = std::trunc(r + k7 + shift);
  } else {
    const double pw = p->pMax.index, qw = p->qMin.index;
    from = std::trunc(pw + 0.5 * (qw - pw) + shift);
    to = std::trunc(pw + 0.75 * (qw - pw) + shift);
  }
  if (from >= 0.0 && to <= n - 1.0 && to >= from) {
    p->baselineStart = static_cast<int>(from);
    p->baselineEnd = static_cast<int>(to);
    p->baseline =
        arma::mean(p->x.subvec(static_cast<arma::uword>(from), static_cast<arma::uword>(to)));
    p->baselineStartTime = timeOf(from);
    p->baselineEndTime = timeOf(to);
  }

  const int m = extremum(xs, k3 + k2, k3 + k5, true);
  place(p->tMax, r + k2 + m);
  const auto placeOffset = [&](int windowIndex) {
    p->tOffset.index = std::min(std::max(windowIndex, p->tMax.index), n - 1);
    p->tOffset.time = timeOf(p->tOffset.index);
  };
  if (params.tWaveOffsetTypeTangent) {
    const int g = extremum(d1s, k3 + k2 + m, k3 + k5, false);
    const int gw = r + k2 + m + g;
    const double tG = timeOf(gw);
    const double v = p->d1(static_cast<arma::uword>(gw)) * fs;
    const double intercept = p->x(static_cast<arma::uword>(gw)) - tG * v;
    const double tOff = (p->baseline - intercept) / v;
    const double position = (tOff - w0) * fs;
    if (!std::isfinite(position) || std::abs(position) > 1e9) {
      // A flat flank (or no baseline) has no meeting point: the end of the search range.
      placeOffset(r + k5);
    } else {
      const int index = static_cast<int>(position);
      placeOffset(index);
      // The stroke stands where the tangent meets the baseline unless that lies off the window.
      if (p->tOffset.index == index)
        p->tOffset.time = tOff;
      p->tangentTime = tG;
      p->tangentIndex = gw;
      p->tangentStartTime = tG - 0.02;
      p->tangentEndTime = tOff + 0.02;
      p->tangentStartValue = intercept + v * p->tangentStartTime;
      p->tangentEndValue = intercept + v * p->tangentEndTime;
    }
  } else {
    const arma::vec tail =
        xs.subvec(static_cast<arma::uword>(k3 + k2 + m), static_cast<arma::uword>(k3 + k7));
    const std::vector<int> crossings = vornaMatrix::findCrossings(tail, p->baseline);
    const int c = crossings.empty() ? static_cast<int>(tail.n_elem) - 1 : crossings.front();
    placeOffset(r + k2 + m + c);
  }
}

std::array<PreviewLine, 11> pqstMarkLines(const PqstPreview& p,
                                          const PQSTWaveDetectionReply& params) {
  std::array<PreviewLine, 11> lines;
  const double h = 0.05 * p.xRange;
  const auto n = static_cast<int>(p.x.n_elem);
  const auto stroke = [&](const PqstMark& mark) {
    // A mark stored for an earlier, longer window may lie beyond this one: not drawn.
    if (!mark.defined() || mark.index < 0 || mark.index >= n)
      return PreviewLine{};
    const double y = p.x(static_cast<arma::uword>(mark.index));
    return PreviewLine{arma::vec{mark.time, mark.time}, arma::vec{y - h, y + h}};
  };
  const auto segment = [](double x0, double x1, double y0, double y1) {
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
      return PreviewLine{};
    return PreviewLine{arma::vec{x0, x1}, arma::vec{y0, y1}};
  };
  lines[0] = stroke(p.pMax);
  lines[1] = stroke(p.pOnset);
  lines[2] = stroke(p.qMin);
  lines[3] = stroke(p.qOnset);
  if (n > 0)
    lines[4] = segment(p.rTime, p.rTime, p.xMin, p.xMax);
  lines[5] = stroke(p.s);
  lines[6] = stroke(p.tMax);
  lines[7] = stroke(p.tOffset);
  lines[8] = segment(p.tangentStartTime, p.tangentEndTime, p.tangentStartValue, p.tangentEndValue);
  lines[9] = segment(p.baselineStartTime, p.baselineEndTime, p.baseline, p.baseline);
  const double tOff = p.tOffset.defined() ? p.tOffset.time : kNaN;
  lines[10] = params.baselineReferenceTP
                  ? segment(tOff, p.baselineStartTime, p.baseline, p.baseline)
                  : segment(p.baselineEndTime, tOff, p.baseline, p.baseline);
  return lines;
}

} // namespace QVornaDialogs
