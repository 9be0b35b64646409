// Weights, edit codes and spline approximation errors of the artefact editing dialog.
#include "dialogs/editaem/aemapproximation.h"

#include "shell/logcategory.h"

#include "fdm/fdm.h"
#include "widgets/numberentry.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace QVornaDialogs::EditAem {

namespace {

bool coversChannels(const arma::Col<double>& v, int n) { return v.n_elem >= arma::uword(n); }

QString sizeError(const char* what, arma::uword have, int need) {
  return QStringLiteral("buildEditMatrices: %1 holds %2 values for %3 channels")
      .arg(QLatin1String(what))
      .arg(have)
      .arg(need);
}

} // namespace

EditMatrices buildEditMatrices(const EditRequest& request) {
  EditMatrices out;
  const int n = request.channelCount, trials = request.trialCount;
  const arma::Mat<double>* p = request.parameterMatrix;
  if (n <= 0 || trials < 0 || !p || p->n_rows != 4 * arma::uword(n) ||
      p->n_cols != arma::uword(trials)) {
    out.error = QStringLiteral("buildEditMatrices: the parameter matrix is %1 x %2, not 4 x %3 "
                               "by %4")
                    .arg(p ? p->n_rows : 0)
                    .arg(p ? p->n_cols : 0)
                    .arg(n)
                    .arg(trials);
    return out;
  }
  for (Criterion c : kCriteria) {
    const CriterionEdit& e = request.criteria[std::size_t(c)];
    if (!e.checked)
      continue;
    if (!coversChannels(e.channelValues, n))
      out.error = sizeError("the channel values", e.channelValues.n_elem, n);
    else if (c != Criterion::Flat && !coversChannels(e.trialThresholds, n))
      out.error = sizeError("the trial thresholds", e.trialThresholds.n_elem, n);
    if (!out.error.isEmpty())
      return out;
  }
  if (request.useGlobalElectrodeStatus && !coversChannels(request.globalElectrodeStatus, n)) {
    out.error = sizeError("the electrode status", request.globalElectrodeStatus.n_elem, n);
    return out;
  }

  out.weights.ones(arma::uword(n), arma::uword(trials));
  out.codes.zeros(arma::uword(n), arma::uword(trials));
  const auto& crit = request.criteria;
  const auto state = [&](Criterion c) -> const CriterionEdit& { return crit[std::size_t(c)]; };
  // One test per criterion over its block; `badOverall` marks the channels the criterion
  // rejects in every trial, as the bad-channel count and the maps have them: a lower bound or
  // the flat test would let their cells pass.
  const auto apply = [&](int block, const std::vector<bool>& badOverall, auto&& rejects,
                         auto&& mark) {
    const arma::uword first = arma::uword(block) * arma::uword(n);
    for (int t = 0; t < trials; ++t) {
      const double* column = p->colptr(arma::uword(t)) + first;
      for (int c = 0; c < n; ++c) {
        if (badOverall[std::size_t(c)] || rejects(c, column[c])) {
          out.weights(arma::uword(c), arma::uword(t)) = 0.0;
          mark(out.codes(arma::uword(c), arma::uword(t)));
        }
      }
    }
  };
  const auto over = [&](Criterion c) {
    const CriterionEdit& e = state(c);
    std::vector<bool> bad = channelsBadOverall(c, e.channelValues, e.unscored, e.channelThreshold);
    bad.resize(std::size_t(n));
    return bad;
  };
  const auto above = [](const CriterionEdit& e) {
    return [&e](int c, double w) { return w > e.trialThresholds(arma::uword(c)); };
  };

  if (state(Criterion::Absolute).checked) {
    const CriterionEdit& e = state(Criterion::Absolute);
    apply(0, over(Criterion::Absolute), above(e), [](double& code) { code += kCodeAbsolute; });
  }
  const CriterionEdit& maxStd = state(Criterion::MaxStd);
  const CriterionEdit& minStd = state(Criterion::MinStd);
  if (maxStd.checked || minStd.checked) {
    std::vector<bool> bad(std::size_t(n), false);
    const std::vector<bool> badMax = maxStd.checked ? over(Criterion::MaxStd) : bad;
    const std::vector<bool> badMin = minStd.checked ? over(Criterion::MinStd) : bad;
    for (std::size_t c = 0; c < bad.size(); ++c)
      bad[c] = badMax[c] || badMin[c];
    apply(
        1, bad,
        [&](int c, double w) {
          const arma::uword i = arma::uword(c);
          return (maxStd.checked && w > maxStd.trialThresholds(i)) ||
                 (minStd.checked && w < minStd.trialThresholds(i));
        },
        [](double& code) { code += kCodeStd; });
  }
  if (state(Criterion::Gradient).checked) {
    const CriterionEdit& e = state(Criterion::Gradient);
    apply(2, over(Criterion::Gradient), above(e), [](double& code) { code += kCodeGradient; });
  }
  if (state(Criterion::Flat).checked) {
    apply(
        3, over(Criterion::Flat), [](int, double w) { return w == 0.0; },
        [](double& code) { code = kCodeFlat; });
  }
  if (request.useGlobalElectrodeStatus) {
    for (int c = 0; c < n; ++c) {
      if (request.globalElectrodeStatus(arma::uword(c)) != 0.0)
        continue;
      out.weights.row(arma::uword(c)).zeros();
      out.codes.row(arma::uword(c)).fill(kCodeGlobalStatus);
    }
  }
  return out;
}

ApproximationResult approximationErrors(const arma::Mat<double>& weights,
                                        const arma::Mat<double>& splineMatrix,
                                        const std::function<void(int)>& progress) {
  ApproximationResult r;
  const int n = int(weights.n_rows), trials = int(weights.n_cols);
  if (n <= 0 || splineMatrix.n_rows != arma::uword(n) || splineMatrix.n_cols != arma::uword(n)) {
    r.error = QStringLiteral("approximationErrors: the spline matrix is %1 x %2 for %3 channels")
                  .arg(splineMatrix.n_rows)
                  .arg(splineMatrix.n_cols)
                  .arg(n);
    return r;
  }
  qCDebug(logCategory) << "Calculate standard deviation of spherical spline approximation";
  qCDebug(logCategory) << "for all given trials based on given sensor thresholds with lambda="
                       << kSplineLambda << " .";

  const int f = int(std::floor(2.0 * n / 3.0));
  r.minimumGoodChannels = f;
  // T is the spline matrix's transpose: column c holds spline function c at every channel.
  const arma::Mat<double> t = splineMatrix.t();
  const double ridge = kSplineLambda * splineMatrix(0, 0);
  const double normT = arma::norm(t, "fro");
  // For a symmetric matrix the interpolation at a good channel is known without a product:
  // there T(good, c) = K x(c) - ridge x(c), so P - T = -ridge X on the good rows, and only the
  // bad rows need T(S, bad)' X. Otherwise every row is multiplied.
  const bool symmetric = splineMatrix.is_symmetric();

  r.errors.zeros(arma::uword(trials));
  std::vector<char> excluded(std::size_t(trials), 0);
  std::vector<int> good, other;
  std::vector<double> k, x, aOther, c;
  std::vector<double> mean(static_cast<std::size_t>(n));
  std::vector<arma::blas_int> pivots;
  for (int j = 0; j < trials; ++j) {
    if (progress)
      progress(j);
    good.clear();
    other.clear();
    for (int ch = 0; ch < n; ++ch)
      (weights(arma::uword(ch), arma::uword(j)) == 1.0 ? good : other).push_back(ch);
    const int s = int(good.size());
    if (s < f || s == 0) {
      excluded[std::size_t(j)] = 1;
      continue;
    }
    if (s == n)
      continue; // nothing to interpolate: error 0
    if (!symmetric) {
      other.resize(std::size_t(n));
      for (int ch = 0; ch < n; ++ch)
        other[std::size_t(ch)] = ch;
    }
    const int b = int(other.size());
    // K = R(S, S), X = A - mean (s x n, A = T(S, :)), T(S, other) for the product.
    k.resize(std::size_t(s) * s);
    for (int q = 0; q < s; ++q)
      for (int p = 0; p < s; ++p)
        k[std::size_t(q) * s + p] =
            splineMatrix(arma::uword(good[std::size_t(p)]), arma::uword(good[std::size_t(q)])) +
            (p == q ? ridge : 0.0);
    x.resize(std::size_t(s) * n);
    for (int col = 0; col < n; ++col) {
      const double* tc = t.colptr(arma::uword(col));
      double* xc = x.data() + std::size_t(col) * s;
      double sum = 0.0;
      for (int p = 0; p < s; ++p)
        sum += xc[p] = tc[good[std::size_t(p)]];
      const double m = sum / s;
      mean[std::size_t(col)] = m;
      for (int p = 0; p < s; ++p)
        xc[p] -= m;
    }
    aOther.resize(std::size_t(s) * b);
    for (int q = 0; q < b; ++q) {
      const double* tc = t.colptr(arma::uword(other[std::size_t(q)]));
      for (int p = 0; p < s; ++p)
        aOther[std::size_t(q) * s + p] = tc[good[std::size_t(p)]];
    }

    arma::blas_int dim = s, rhs = n, lda = s, info = 0;
    pivots.resize(std::size_t(s));
    arma::lapack::gesv(&dim, &rhs, k.data(), &lda, pivots.data(), x.data(), &lda, &info);
    if (info != 0) {
      // A singular system leaves no solution to rate the trial by.
      if (info > 0)
        qCDebug(logCategory) << "error during  dgesv_ calculation.";
      else
        qCDebug(logCategory) << "error during dgesv_ calculation: invalid input arguments!";
      excluded[std::size_t(j)] = 1;
      ++r.singularCount;
      continue;
    }

    double sum = 0.0;
    if (symmetric)
      for (double v : x)
        sum += ridge * ridge * v * v;
    // C = T(S, other)' X (b x n), then P - T on those rows.
    c.resize(std::size_t(b) * n);
    const char tr = 'T', nt = 'N';
    const double one = 1.0, zero = 0.0;
    arma::blas_int mb = b, nn = n, ks = s, ldc = b;
    arma::blas::gemm(&tr, &nt, &mb, &nn, &ks, &one, aOther.data(), &ks, x.data(), &ks, &zero,
                     c.data(), &ldc);
    for (int col = 0; col < n; ++col) {
      const double* tc = t.colptr(arma::uword(col));
      const double* cc = c.data() + std::size_t(col) * b;
      const double m = mean[std::size_t(col)];
      for (int q = 0; q < b; ++q) {
        const double d = cc[q] + m - tc[other[std::size_t(q)]];
        sum += d * d;
      }
    }
    r.errors(arma::uword(j)) = fdm_sqrt(sum) / normT;
  }

  std::vector<double> accepted;
  for (int j = 0; j < trials; ++j) {
    if (excluded[std::size_t(j)])
      r.errors(arma::uword(j)) = kExcludedError;
    else
      accepted.push_back(r.errors(arma::uword(j)));
  }
  ApproximationResult stats = trialThreshold(accepted);
  stats.errors = std::move(r.errors);
  stats.minimumGoodChannels = r.minimumGoodChannels;
  stats.singularCount = r.singularCount;
  return stats;
}

namespace {

// The first slider position at or above value x scale, saturated like the truncated ones.
int positionAtOrAbove(double value, double scale) {
  int p = sliderPosition(std::ceil(value * scale), 1.0);
  if (p < std::numeric_limits<int>::max() && double(p) / scale < value)
    ++p; // the product rounded down
  return p;
}

} // namespace

ApproximationResult trialThreshold(const std::vector<double>& accepted) {
  ApproximationResult r;
  r.acceptedCount = int(accepted.size());
  if (accepted.empty()) {
    // Nothing to propose: the threshold stands at 0 on a slider of range 0 ... 0.
    r.minimum = r.maximum = r.median = r.deviation = std::numeric_limits<double>::quiet_NaN();
    r.rangeLow = r.rangeHigh = 0.0;
    return r;
  }
  r.minimum = *std::min_element(accepted.begin(), accepted.end());
  r.maximum = *std::max_element(accepted.begin(), accepted.end());
  r.median = valueMedian(accepted);
  r.deviation = valueDeviation(accepted);
  bool spread = std::isfinite(r.deviation) && r.deviation > 0.0;
  if (spread && r.median > 0.0) {
    // Errors that lie within one slider position (trials that share one error, up to the last
    // bits of its sum) are no spread either: their range would pin the slider to one position,
    // and the threshold one position under them would leave out every trial.
    const double scale = sliderScale(r.median);
    spread = (r.maximum - r.minimum + 2.0 * r.deviation) * scale >= 1.0;
  }
  if (spread) {
    r.threshold = r.median + kTrialThresholdFactor * r.deviation;
    r.rangeLow = r.minimum - r.deviation;
    r.rangeHigh = r.maximum + r.deviation;
  } else {
    // One rated trial, or rated trials that share one error: no spread to propose from, and a
    // range of a single point would pin the slider. The threshold keeps those trials with room
    // to spare (twice their error; 1, the error of no interpolation at all, when they need none)
    // and the slider runs from 0 to twice the threshold.
    r.threshold = r.median > 0.0 ? 2.0 * r.median : 1.0;
    r.rangeLow = 0.0;
    r.rangeHigh = 2.0 * r.threshold;
  }
  // The slider's steps follow the errors' size; a median of 0 (most trials need no
  // interpolation) says nothing about it, and the range's end does.
  const double scale =
      sliderScale(r.median > 0.0 ? r.median : std::max(std::fabs(r.rangeLow), r.rangeHigh));
  r.sliderScale = scale;
  SliderSetting& s = r.slider;
  s = sliderSetting(scale, r.rangeLow, r.rangeHigh, r.threshold);
  // The threshold the slider carries is truncated to a position; a threshold at or above the
  // smallest error never falls under every error by that cut: it takes the next position.
  int position = sliderPosition(r.threshold, scale);
  if (r.threshold >= r.minimum && double(position) / scale < r.minimum)
    position = positionAtOrAbove(r.minimum, scale);
  // The slider reaches every error and has at least two positions to move between, by drag and
  // by key.
  if (double(s.minimum) / scale > r.minimum)
    s.minimum = sliderPosition(std::floor(r.minimum * scale), 1.0);
  if (double(s.maximum) / scale < r.maximum)
    s.maximum = positionAtOrAbove(r.maximum, scale);
  if (s.maximum <= s.minimum) {
    if (s.maximum < std::numeric_limits<int>::max())
      ++s.maximum;
    else
      --s.minimum;
  }
  s.singleStep = std::max(s.singleStep, 1);
  s.pageStep = std::max(s.pageStep, 1);
  // A threshold beyond the range: the slider holds it at its end.
  s.value = std::clamp(position, s.minimum, s.maximum);
  r.proposedThreshold = double(position) / scale;
  // The curve's value range shows the whole slider.
  r.rangeLow = std::min(r.rangeLow, double(s.minimum) / scale);
  r.rangeHigh = std::max(r.rangeHigh, double(s.maximum) / scale);
  return r;
}

double proposedThreshold(double threshold, double scale) {
  return std::trunc(threshold * scale) / scale;
}

QString thresholdText(double threshold) {
  return QStringLiteral("  ") + QVornaWidgets::shownNumber(threshold) + QStringLiteral("  ");
}

} // namespace QVornaDialogs::EditAem
