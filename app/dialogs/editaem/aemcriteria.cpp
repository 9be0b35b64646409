// Criterion scores, channel values and thresholds of the artefact editing dialog.
#include "dialogs/editaem/aemcriteria.h"

#include "shell/qdebugprinters.h"

#include "fdm/fdm.h"
#include "matrix/elementfunctions.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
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

// Running (Welford) statistics of the first k sorted values for every k = 0 ... m: the level
// scores take the deviation of the trials below a level, which is always such a prefix (of the
// ascending values for the upper criteria, of the descending ones for "Minimum Std"). Equal
// sets give bit-equal deviations, so equal scores of two levels stay a tie.
void prefixDeviations(const double* sorted, std::size_t m, bool fromTop, std::vector<double>& out) {
  out.assign(m + 1, kNaN);
  double mean = 0.0, m2 = 0.0;
  for (std::size_t k = 1; k <= m; ++k) {
    const double x = fromTop ? sorted[m - k] : sorted[k - 1];
    const double delta = x - mean;
    mean += delta / static_cast<double>(k);
    m2 += delta * (x - mean);
    if (k >= 2)
      out[k] = fdm_sqrt(m2 / static_cast<double>(k - 1));
  }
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
  // medians (marked values counted as 0 there).
  double smallest = kLargest;
  std::vector<double> column(static_cast<std::size_t>(n)), trialMedians(m);
  for (std::size_t t = 0; t < m; ++t) {
    const double* p = parameterMatrix.colptr(t) + first;
    for (int c = 0; c < n; ++c) {
      if (!std::isfinite(p[c])) {
        r.error = QStringLiteral("computeCriterion: the %1 parameter of channel %2 in trial %3 "
                                 "is not finite")
                      .arg(criterionKey(criterion))
                      .arg(c + 1)
                      .arg(t + 1);
        return r;
      }
      smallest = std::min(smallest, p[c]);
      column[std::size_t(c)] = p[c] > kMarkedValue ? 0.0 : p[c];
    }
    trialMedians[t] = valueMedian(column);
  }
  r.lowEnd = m > 0 ? levelLowEnd(smallest) : 0.0;
  r.highEnd = options.levelRangeFactor * valueMedian(std::move(trialMedians));

  double levels[kLevelCount];
  const double from = lower ? r.highEnd : r.lowEnd, to = lower ? r.lowEnd : r.highEnd;
  for (int i = 0; i < kLevelCount; ++i)
    levels[i] = from + i * (to - from) / (kLevelCount - 1);

  // Scores sqrt(k) / s^e of the k trials below each level from the first level beyond the
  // channel's median (above it for "Minimum Std"); the best score and its first level.
  const double e = options.stdExponent;
  // Trials x channels: a channel's trials lie together (in the block they are a row apart).
  const arma::Mat<double> byChannel = parameterMatrix.rows(first, first + arma::uword(n) - 1).t();
  std::vector<double> sorted(m), deviations;
  std::vector<double> bestScore(std::size_t(n), 0.0);
  std::vector<int> bestLevel(std::size_t(n), 0);
  for (int c = 0; c < n; ++c) {
    const double* trialsOfChannel = byChannel.colptr(arma::uword(c));
    std::copy(trialsOfChannel, trialsOfChannel + m, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    const double channelMedian =
        m == 0 ? kNaN : (m % 2 == 1 ? sorted[m / 2] : (sorted[m / 2 - 1] + sorted[m / 2]) / 2.0);
    prefixDeviations(sorted.data(), m, lower, deviations);
    double best = 0.0;
    int at = 0;
    bool started = false;
    for (int i = 0; i < kLevelCount; ++i) {
      const double v = levels[i];
      if (!started && !(lower ? v < channelMedian : v > channelMedian))
        continue;
      started = true;
      const std::size_t k =
          lower
              ? m - std::size_t(std::upper_bound(sorted.begin(), sorted.end(), v) - sorted.begin())
              : std::size_t(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
      double score = fdm_sqrt(double(k)) / fdm_pow(deviations[k], e);
      // No spread (one trial, or equal values) gives no score: an infinite or NaN score would
      // make the channel values, and the medians over them, meaningless.
      if (!std::isfinite(score))
        score = 0.0;
      if (score > best) {
        best = score;
        at = i;
      }
    }
    bestScore[std::size_t(c)] = best;
    bestLevel[std::size_t(c)] = at;
    if (options.tick)
      options.tick();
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
  r.trialThresholds = r.channelValues;
  for (int c : scored) {
    const double level = levels[bestLevel[std::size_t(c)]];
    r.trialThresholds(arma::uword(c)) = lower ? level - r.lowEnd : level + r.lowEnd;
  }
  for (int c = 0; c < n; ++c)
    if (r.channelValues(arma::uword(c)) > r.threshold)
      r.trialThresholds(arma::uword(c)) = 0.0;
  if (options.tick)
    options.tick();

  r.sliderScale = sliderScale(r.median);
  r.slider = sliderSetting(r.sliderScale, r.minPen, r.maxPen, r.threshold);
  return r;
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
