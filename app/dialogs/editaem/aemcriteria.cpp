// Criterion scores, channel values and thresholds of the artefact editing dialog.
#include "dialogs/editaem/aemcriteria.h"

#include "shell/qdebugprinters.h"

#include "fdm/fdm.h"
#include "matrix/elementfunctions.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace QVornaDialogs::EditAem {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargest = std::numeric_limits<double>::max();
// Values above this are taken for the replacement marks of earlier edits, not for data: they
// stay out of the reference median.
constexpr double kMarkedValue = 999999.0;

int saturatedInt(double x) {
  if (std::isnan(x))
    return 0;
  const double t = std::trunc(x);
  if (t >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

// Channels handled side by side in the level scores: their running statistics are independent
// chains of divisions, which the processor then overlaps (and the compiler may vectorise).
constexpr std::size_t kScoreLanes = 4;

// Unsigned keys in the order of the finite doubles they stand for (negative values flipped
// whole, the others with the sign bit set), so that an integer sort orders the values.
inline std::uint64_t orderedKey(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return (u >> 63) != 0 ? ~u : u | (std::uint64_t(1) << 63);
}

inline double keyValue(std::uint64_t key) {
  const std::uint64_t u = (key >> 63) != 0 ? key & ~(std::uint64_t(1) << 63) : ~key;
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// Least significant byte first radix sort of kScoreLanes arrays of m keys each (lane l at
// keys + l x m), their passes interleaved so that the chains of counter increments of the lanes
// overlap. Bytes in which no two keys of the lanes differ are skipped (values read from single
// precision leave the lowest three bytes zero). counts holds kScoreLanes x 8 x 256 counters.
// Returns the buffer holding the sorted lanes: keys or scratch. Equal values are equal keys, except
// that -0 comes before +0, which the statistics below cannot tell apart.
std::uint64_t* sortKeyLanes(std::uint64_t* keys, std::uint64_t* scratch, std::size_t m,
                            std::uint32_t* counts) {
  constexpr std::size_t L = kScoreLanes;
  if (m < 2)
    return keys;
  // The bytes in which some keys differ; only those are counted and sorted by.
  std::uint64_t any = 0, all = ~std::uint64_t(0);
  for (std::size_t i = 0; i < L * m; ++i) {
    any |= keys[i];
    all &= keys[i];
  }
  int bytes[8], byteCount = 0;
  for (int b = 0; b < 8; ++b)
    if ((((any ^ all) >> (8 * b)) & 0xff) != 0)
      bytes[byteCount++] = b;
  std::fill(counts, counts + L * 8 * 256, 0u);
  for (std::size_t l = 0; l < L; ++l) {
    std::uint32_t* count = counts + l * 8 * 256;
    const std::uint64_t* lane = keys + l * m;
    for (std::size_t i = 0; i < m; ++i) {
      const std::uint64_t k = lane[i];
      for (int j = 0; j < byteCount; ++j)
        ++count[bytes[j] * 256 + ((k >> (8 * bytes[j])) & 0xff)];
    }
  }
  std::uint64_t *from = keys, *to = scratch;
  for (int j = 0; j < byteCount; ++j) {
    const int b = bytes[j];
    std::uint32_t* count[L];
    for (std::size_t l = 0; l < L; ++l) {
      count[l] = counts + (l * 8 + b) * 256;
      std::uint32_t offset = 0;
      for (int d = 0; d < 256; ++d) {
        const std::uint32_t c = count[l][d];
        count[l][d] = offset;
        offset += c;
      }
    }
    for (std::size_t i = 0; i < m; ++i)
      for (std::size_t l = 0; l < L; ++l) {
        const std::uint64_t k = from[l * m + i];
        to[l * m + count[l][(k >> (8 * b)) & 0xff]++] = k;
      }
    std::swap(from, to);
  }
  return from;
}

// The median of a[0 ... n) as valueMedian takes it (the mean of the two middle values for an
// even n; NaN when empty), a permuted. The partitions move values by conditional moves rather
// than branches on the data, which beats the library's selection on a trial's few hundred
// values; after a few unlucky pivots the library finishes the range.
double selectMedian(double* a, std::size_t n) {
  if (n == 0)
    return kNaN;
  const std::size_t k = n / 2;
  std::size_t lo = 0, hi = n;
  for (int round = 0; hi - lo > 16; ++round) {
    if (round == 40) {
      std::nth_element(a + lo, a + k, a + hi);
      lo = k;
      hi = k + 1;
      break;
    }
    const double x = a[lo], y = a[lo + (hi - lo) / 2], z = a[hi - 1];
    const double pivot = std::max(std::min(x, y), std::min(std::max(x, y), z));
    std::size_t j = lo;
    for (std::size_t i = lo; i < hi; ++i) {
      const double v = a[i];
      const bool below = v < pivot;
      a[i] = a[j];
      a[j] = v;
      j += below;
    }
    if (j == lo) {
      // Nothing below the pivot: it is the smallest value; its copies go first.
      for (std::size_t i = lo; i < hi; ++i) {
        const double v = a[i];
        const bool same = !(pivot < v);
        a[i] = a[j];
        a[j] = v;
        j += same;
      }
      if (k < j) {
        lo = k;
        hi = k + 1;
        break;
      }
    }
    (k < j ? hi : lo) = j;
  }
  // Insertion sort of the last range; everything before lo is at or below it.
  for (std::size_t i = lo + 1; i < hi; ++i) {
    const double v = a[i];
    std::size_t j = i;
    for (; j > lo && v < a[j - 1]; --j)
      a[j] = a[j - 1];
    a[j] = v;
  }
  if (n % 2 == 1)
    return a[k];
  return (*std::max_element(a, a + k) + a[k]) / 2.0;
}

} // namespace

QString criterionKey(Criterion criterion) {
  switch (criterion) {
  case Criterion::Absolute:
    return QStringLiteral("Absolute");
  case Criterion::MaxStd:
    return QStringLiteral("Maximum Std");
  case Criterion::MinStd:
    return QStringLiteral("Minimum Std");
  case Criterion::Gradient:
    return QStringLiteral("Gradient");
  case Criterion::Flat:
    return QStringLiteral("Flat");
  }
  return {};
}

std::optional<Criterion> criterionFromKey(const QString& key) {
  for (Criterion c : kCriteria)
    if (criterionKey(c) == key)
      return c;
  return std::nullopt;
}

int parameterBlock(Criterion criterion) {
  switch (criterion) {
  case Criterion::Absolute:
    return 0;
  case Criterion::MaxStd:
  case Criterion::MinStd:
    return 1;
  case Criterion::Gradient:
    return 2;
  case Criterion::Flat:
    return 3;
  }
  return 0;
}

bool usesLowerBound(Criterion criterion) { return criterion == Criterion::MinStd; }

double valueMedian(std::vector<double> values) {
  const std::size_t n = values.size();
  if (n == 0)
    return kNaN;
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(values.begin(), mid, values.end());
  if (n % 2 == 1)
    return *mid;
  const double below = *std::max_element(values.begin(), mid);
  return (below + *mid) / 2.0;
}

double valueDeviation(const std::vector<double>& values) {
  const std::size_t n = values.size();
  if (n < 2)
    return kNaN;
  double mean = 0.0;
  for (double x : values)
    mean += x;
  mean /= static_cast<double>(n);
  double sum = 0.0;
  for (double x : values)
    sum += (x - mean) * (x - mean);
  return fdm_sqrt(sum / static_cast<double>(n - 1));
}

double levelLowEnd(double smallest) { return vornaMatrix::round_d(100.0 * smallest) / 100.0; }

double sliderScale(double median) {
  if (!(median > 0.0) || !std::isfinite(median))
    return 1.0;
  double scale = 1.0;
  // Each pass moves scale x median by a factor of ten, so both loops end within about 330
  // passes; a scale that overflows on the way (a subnormal median) falls back to 1.
  if (median > 1000.0) {
    do
      scale *= 0.1;
    while (scale * median > 1000.0 && scale > 0.0);
  } else if (median < 100.0) {
    do
      scale *= 10.0;
    while (scale * median < 100.0 && std::isfinite(scale));
  }
  if (!(scale > 0.0) || !std::isfinite(scale))
    return 1.0;
  return scale;
}

int sliderPosition(double value, double scale) { return saturatedInt(value * scale); }

SliderSetting sliderSetting(double scale, double low, double high, double value) {
  const double a = scale * low, b = scale * high;
  if (!std::isfinite(a) || !std::isfinite(b) || a > b)
    return {};
  SliderSetting s;
  s.minimum = saturatedInt(a);
  s.maximum = saturatedInt(b);
  s.singleStep = saturatedInt((b - a) / 100.0);
  s.pageStep = saturatedInt((b - a) / 10.0);
  s.value = std::clamp(sliderPosition(value, scale), s.minimum, s.maximum);
  return s;
}

CriterionResult computeCriterion(Criterion criterion, const arma::Mat<double>& parameterMatrix,
                                 int channelCount, const CriterionOptions& options) {
  CriterionResult r;
  const int n = channelCount;
  if (n <= 0 || parameterMatrix.n_rows != 4 * static_cast<arma::uword>(n)) {
    r.error = QStringLiteral("computeCriterion: the parameter matrix holds %1 rows, not 4 x %2")
                  .arg(parameterMatrix.n_rows)
                  .arg(n);
    return r;
  }
  const arma::Mat<double>* weights = options.splineWeights;
  if (weights && (weights->n_rows != arma::uword(n) || weights->n_cols != arma::uword(n))) {
    r.error = QStringLiteral("computeCriterion: the spline matrix is %1 x %2, not %3 x %3")
                  .arg(weights->n_rows)
                  .arg(weights->n_cols)
                  .arg(n);
    return r;
  }
  const std::size_t m = parameterMatrix.n_cols;
  const bool lower = usesLowerBound(criterion);
  const arma::uword first = arma::uword(parameterBlock(criterion)) * arma::uword(n);

  // Level range: the rounded smallest value up to a multiple of the median of the trial
  // medians (marked values counted as 0 there). The same pass lays out the sort keys: a
  // channel's keys lie together (in the block its trials are a row apart), in lane groups;
  // the spare lanes of the last group hold zeros and their results are not read.
  const std::size_t groups = (std::size_t(n) + kScoreLanes - 1) / kScoreLanes;
  std::vector<std::uint64_t> keys(m * groups * kScoreLanes, orderedKey(0.0));
  double smallest = kLargest;
  std::vector<double> column(static_cast<std::size_t>(n)), selection(column.size()),
      trialMedians(m);
  for (std::size_t t = 0; t < m; ++t) {
    const double* p = parameterMatrix.colptr(t) + first;
    bool finite = true;
    for (int c = 0; c < n; ++c) {
      const double x = p[c];
      finite &= std::isfinite(x);
      smallest = std::min(smallest, x);
      column[std::size_t(c)] = x > kMarkedValue ? 0.0 : x;
      keys[std::size_t(c) * m + t] = orderedKey(x);
    }
    if (!finite) {
      const int c = int(std::find_if(p, p + n, [](double x) { return !std::isfinite(x); }) - p);
      r.error = QStringLiteral("computeCriterion: the %1 parameter of channel %2 in trial %3 "
                               "is not finite")
                    .arg(criterionKey(criterion))
                    .arg(c + 1)
                    .arg(t + 1);
      return r;
    }
    selection = column;
    trialMedians[t] = selectMedian(selection.data(), selection.size());
    // Which zero the library's selection returns depends on how it permutes the values: a zero
    // median takes its sign from that selection.
    if (trialMedians[t] == 0.0)
      trialMedians[t] = valueMedian(column);
  }
  r.lowEnd = m > 0 ? levelLowEnd(smallest) : 0.0;
  r.highEnd = options.levelRangeFactor * valueMedian(std::move(trialMedians));

  double levels[kLevelCount];
  const double from = lower ? r.highEnd : r.lowEnd, to = lower ? r.lowEnd : r.highEnd;
  for (int i = 0; i < kLevelCount; ++i)
    levels[i] = from + i * (to - from) / (kLevelCount - 1);

  // Scores sqrt(k) / s^e of the k trials below each level from the first level beyond the
  // channel's median (above it for "Minimum Std"); the best score and its first level. The
  // trials below a level are always a prefix of the channel's values in order (ascending, or
  // descending for "Minimum Std"): s is the running (Welford) deviation of that prefix, so equal
  // sets give bit-equal deviations and equal scores of two levels stay a tie.
  const double e = options.stdExponent;
  std::vector<std::uint64_t> scratch(m * kScoreLanes);
  // Per lane group: the values in order and the running sums of squared deviations m2 of every
  // prefix, interleaved lane by lane.
  std::vector<double> ordered(m * kScoreLanes), prefixM2((m + 1) * kScoreLanes);
  std::vector<std::uint32_t> counts(kScoreLanes * 8 * 256);
  std::vector<double> bestScore(std::size_t(n), 0.0);
  std::vector<int> bestLevel(std::size_t(n), 0);
  for (int group = 0; group < n; group += int(kScoreLanes)) {
    const std::size_t lanes = std::min(kScoreLanes, std::size_t(n - group));
    const std::uint64_t* sorted =
        sortKeyLanes(keys.data() + std::size_t(group) * m, scratch.data(), m, counts.data());
    for (std::size_t l = 0; l < kScoreLanes; ++l)
      for (std::size_t i = 0; i < m; ++i)
        ordered[i * kScoreLanes + l] = keyValue(sorted[l * m + (lower ? m - 1 - i : i)]);
    double mean[kScoreLanes] = {}, m2[kScoreLanes] = {};
    for (std::size_t k = 1; k <= m; ++k) {
      const double count = static_cast<double>(k);
      const double* x = ordered.data() + (k - 1) * kScoreLanes;
      double* out = prefixM2.data() + k * kScoreLanes;
      for (std::size_t l = 0; l < kScoreLanes; ++l) {
        const double delta = x[l] - mean[l];
        mean[l] += delta / count;
        m2[l] += delta * (x[l] - mean[l]);
        out[l] = m2[l];
      }
    }
    for (std::size_t l = 0; l < lanes; ++l) {
      const double* o = ordered.data() + l;
      const double* sums = prefixM2.data() + l;
      const auto below = [&](std::size_t i, double v) {
        return lower ? o[i * kScoreLanes] > v : o[i * kScoreLanes] < v;
      };
      const double channelMedian =
          m == 0 ? kNaN
                 : (m % 2 == 1 ? o[(m / 2) * kScoreLanes]
                               : (o[(m / 2 - 1) * kScoreLanes] + o[(m / 2) * kScoreLanes]) / 2.0);
      double best = 0.0;
      int at = 0;
      bool started = false;
      std::size_t k = 0, scoredK = std::size_t(-1);
      for (int i = 0; i < kLevelCount; ++i) {
        const double v = levels[i];
        if (!started && !(lower ? v < channelMedian : v > channelMedian))
          continue;
        started = true;
        // The levels mostly run one way, so the prefix moves a little from level to level.
        while (k < m && below(k, v))
          ++k;
        while (k > 0 && !below(k - 1, v))
          --k;
        // The same trials score the same, and a score equal to the best never replaces it.
        if (k == scoredK)
          continue;
        scoredK = k;
        const double deviation =
            k >= 2 ? fdm_sqrt(sums[k * kScoreLanes] / static_cast<double>(k - 1)) : kNaN;
        double score = fdm_sqrt(double(k)) / fdm_pow(deviation, e);
        // No spread (one trial, or equal values) gives no score: an infinite or NaN score would
        // make the channel values, and the medians over them, meaningless.
        if (!std::isfinite(score))
          score = 0.0;
        if (score > best) {
          best = score;
          at = i;
        }
      }
      bestScore[std::size_t(group) + l] = best;
      bestLevel[std::size_t(group) + l] = at;
      if (options.tick)
        options.tick();
    }
  }

  std::vector<int> scored;
  for (int c = 0; c < n; ++c)
    if (bestScore[std::size_t(c)] != 0.0)
      scored.push_back(c);
  r.scoredCount = int(scored.size());
  const std::size_t s = scored.size();

  // Channel values: the weighted mean distance of a channel's best score from those of the
  // other scored channels. Spline weights are rescaled to 0 ... 1; weights without spread (one
  // scored channel, equal spline values) carry no information and count as ones, as without
  // weighting (the divisor is then the channel count).
  arma::Mat<double> w;
  if (weights && s > 0) {
    w.set_size(s, s);
    for (std::size_t k = 0; k < s; ++k)
      for (std::size_t j = 0; j < s; ++j)
        w(j, k) = (*weights)(arma::uword(scored[j]), arma::uword(scored[k]));
    const double low = w.min();
    w -= low;
    const double high = w.max();
    if (high > 0.0 && std::isfinite(high) && std::isfinite(low))
      w /= high;
    else
      w.reset();
  }
  r.channelValues.zeros(arma::uword(n));
  for (std::size_t k = 0; k < s; ++k) {
    const double b = bestScore[std::size_t(scored[k])];
    double sum = 0.0, weight = 0.0;
    for (std::size_t j = 0; j < s; ++j) {
      const double d = std::abs(b - bestScore[std::size_t(scored[j])]);
      if (w.is_empty()) {
        sum += d;
      } else {
        sum += d * w(j, k);
        weight += w(j, k);
      }
    }
    if (w.is_empty())
      weight = n;
    r.channelValues(arma::uword(scored[k])) = weight > 0.0 ? sum / weight : 0.0;
  }

  // Channel threshold over the scored channels.
  std::vector<double> scoredValues(s);
  for (std::size_t k = 0; k < s; ++k)
    scoredValues[k] = r.channelValues(arma::uword(scored[k]));
  r.deviation = valueDeviation(scoredValues);
  r.median = valueMedian(std::move(scoredValues));
  const double f = options.stdFactor;
  r.threshold = r.median + f * r.deviation;
  double minPen = kLargest, maxNotBad = -kLargest;
  for (int c = 0; c < n; ++c) {
    const double v = r.channelValues(arma::uword(c));
    if (v <= r.threshold) {
      minPen = std::min(minPen, v);
      maxNotBad = std::max(maxNotBad, v);
    }
  }
  r.minPen = minPen;
  const double wide = r.median + r.deviation * (1.0 + f);
  if (lower)
    r.maxPen = minPen > r.median - f * r.deviation ? wide : maxNotBad;
  else
    r.maxPen = r.threshold > maxNotBad ? wide : maxNotBad;
  if (options.tick)
    options.tick();

  // Channel-in-trial thresholds from the best levels; 0 for bad channels (and unscored ones).
  r.levelThresholds.zeros(arma::uword(n));
  r.unscored.assign(std::size_t(n), true);
  for (int c : scored) {
    const double level = levels[bestLevel[std::size_t(c)]];
    r.levelThresholds(arma::uword(c)) = lower ? level - r.lowEnd : level + r.lowEnd;
    r.unscored[std::size_t(c)] = false;
  }
  r.trialThresholds = trialThresholdsAt(r.levelThresholds, r.channelValues, r.threshold);
  if (options.tick)
    options.tick();

  r.sliderScale = sliderScale(r.median);
  r.slider = sliderSetting(r.sliderScale, r.minPen, r.maxPen, r.threshold);
  return r;
}

bool rejectsUnscored(Criterion criterion) { return criterion != Criterion::Flat; }

std::vector<bool> channelsBadOverall(Criterion criterion, const arma::Col<double>& channelValues,
                                     const std::vector<bool>& unscored, double channelThreshold) {
  const bool byScoring = rejectsUnscored(criterion);
  std::vector<bool> bad(channelValues.n_elem, false);
  for (std::size_t c = 0; c < bad.size(); ++c)
    bad[c] = channelValues(arma::uword(c)) > channelThreshold ||
             (byScoring && c < unscored.size() && unscored[c]);
  return bad;
}

arma::Col<double> trialThresholdsAt(const arma::Col<double>& levelThresholds,
                                    const arma::Col<double>& channelValues,
                                    double channelThreshold) {
  arma::Col<double> thresholds = levelThresholds;
  for (arma::uword c = 0; c < thresholds.n_elem && c < channelValues.n_elem; ++c)
    if (channelValues(c) > channelThreshold)
      thresholds(c) = 0.0;
  return thresholds;
}

void debugCriterion(const CriterionResult& result) {
  qDebug() << "PenVec = " << result.channelValues;
  qDebug() << "MinPen = " << result.minPen;
  qDebug() << "MaxPen = " << result.maxPen;
}

FullRunDecision fullRunDecision(CriterionControl control, double exponentSpin, double factorSpin,
                                double storedExponent, double storedFactor) {
  FullRunDecision d;
  switch (control) {
  case CriterionControl::StdExponentFinished:
    d.run = exponentSpin != storedExponent;
    d.storeExponent = d.run;
    break;
  case CriterionControl::StdFactorFinished:
    d.run = factorSpin != storedFactor;
    d.storeExponent = d.storeFactor = d.run;
    break;
  case CriterionControl::ApplyButton:
    d.run = exponentSpin != storedExponent || factorSpin != storedFactor;
    d.storeExponent = d.storeFactor = d.run;
    break;
  case CriterionControl::SplineWeighting:
    d.run = true;
    d.storeExponent = true;
    d.updateBadChannels = true;
    break;
  }
  return d;
}

} // namespace QVornaDialogs::EditAem
