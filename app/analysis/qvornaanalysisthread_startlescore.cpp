// Startle scoring: the automatic scores of stage 0 (baseline, response peak, thresholds and the
// onset found by walking back from the peak) and the amplitudes and normalised amplitudes that
// stage 1 stores.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/startlescore.h"
#include "data/datatrace.h"
#include "shell/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDataProcessing {

namespace {

// Sample positions first .. last (both included) of a window; `inside` when every one of them
// is a sample of the recording.
struct Window {
  double first = 0.0;
  double last = -1.0;
  bool inside(arma::uword n) const {
    return first >= 0.0 && last >= first && last <= static_cast<double>(n) - 1.0;
  }
  arma::uword at(arma::uword k) const { return static_cast<arma::uword>(first) + k; }
  arma::uword size() const { return static_cast<arma::uword>(last - first) + 1; }
};

double mean(const arma::vec& x, const Window& w) {
  double sum = 0.0;
  for (arma::uword k = 0; k < w.size(); ++k)
    sum += x(w.at(k));
  return sum / static_cast<double>(w.size());
}

// Sample standard deviation (divisor n - 1: a single sample has none).
double deviation(const arma::vec& x, const Window& w, double m) {
  double sum = 0.0;
  for (arma::uword k = 0; k < w.size(); ++k)
    sum += (x(w.at(k)) - m) * (x(w.at(k)) - m);
  return std::sqrt(sum / (static_cast<double>(w.size()) - 1.0));
}

// Mean and sample standard deviation of the values that are numbers.
void meanAndDeviation(const std::vector<double>& values, double* m, double* sd) {
  double sum = 0.0;
  double n = 0.0;
  for (const double v : values)
    if (!std::isnan(v)) {
      sum += v;
      n += 1.0;
    }
  *m = n > 0.0 ? sum / n : kNaN;
  double squares = 0.0;
  for (const double v : values)
    if (!std::isnan(v))
      squares += (v - *m) * (v - *m);
  *sd = n > 1.0 ? std::sqrt(squares / (n - 1.0)) : kNaN;
}

} // namespace

void QVornaAnalysisThread::scoreStartleTrials(vornaData::vornaDataTrace& smoothed,
                                              const vornaData::vornaDataTrace& rectified,
                                              const arma::vec& onsets, double baselineMs,
                                              double responseMs, std::vector<QString>* invalidWhy) {
  const double fs = smoothed.SampleRate;
  const double dt = 1.0 / fs;
  const arma::vec& s = smoothed.Data;
  const arma::vec& r = rectified.Data;
  const arma::uword n = std::min(s.n_elem, r.n_elem);
  smoothed.StartleTrials.clear();
  smoothed.SpareIndexA = -1;
  smoothed.SpareIndexB = -1;
  if (invalidWhy)
    invalidWhy->clear();
  const QString seconds = sixDigits(static_cast<double>(n) / fs);

  for (const double t : onsets) {
    // Divided by dt (not multiplied by fs) and summed in this order: at 1000 Hz an onset of
    // 10.123 s gives the response window 10143 to 10292, as the scored windows are defined.
    const Window baseline{std::ceil((t - baselineMs / 1000.0) / dt), std::floor(t / dt)};
    const Window response{std::ceil((0.02 + t) / dt),
                          std::floor((responseMs / 1000.0 + (0.02 + t)) / dt)};

    vornaData::vornaStartleTrial trial;
    const auto set = [&](StartleScore f, double v) { setStartleValue(trial, f, v); };
    set(StartleScore::StartleOnset, t);
    set(StartleScore::BaselineWindowStart, t - baselineMs / 1000.0);
    set(StartleScore::BaselineWindowEnd, t);
    set(StartleScore::ResponseWindowStart, t + 0.02);
    set(StartleScore::ResponseWindowEnd, t + 0.02 + responseMs / 1000.0);
    for (const StartleScore f :
         {StartleScore::BaselineAmplitude, StartleScore::ResponseThresholdLevel,
          StartleScore::OnsetDetectionThresholdLevel, StartleScore::ResponseLatency,
          StartleScore::ResponseAmplitude, StartleScore::Amplitude,
          StartleScore::NormalizedAmplitude, StartleScore::OnsetLatency})
      set(f, kNaN);
    setStartleFlag(trial, StartleScore::IsScored, true);

    // A window outside the recording has nothing to measure: the trial is invalid, not scored
    // on made-up zeros.
    bool valid = baseline.inside(n) && response.inside(n);
    double theta = kNaN;
    if (baseline.inside(n)) {
      const double m4 = mean(s, baseline);
      const double m3 = mean(r, baseline);
      theta = m3 + 5.0 * deviation(r, baseline, m3);
      set(StartleScore::BaselineAmplitude, m4);
      set(StartleScore::ResponseThresholdLevel, m4 + 3.0 * deviation(s, baseline, m4));
      set(StartleScore::OnsetDetectionThresholdLevel, theta);
    }
    if (valid) {
      // The largest number in the response window, the earliest of equal ones.
      bool found = false;
      arma::uword k = 0;
      double peak = 0.0;
      for (arma::uword i = 0; i < response.size(); ++i) {
        const double v = s(response.at(i));
        if (!std::isnan(v) && (!found || v > peak)) {
          found = true;
          peak = v;
          k = i;
        }
      }
      if (found) {
        arma::uword onset = k;
        while (onset > 0 && r(response.at(onset)) > theta)
          --onset;
        set(StartleScore::ResponseLatency, static_cast<double>(response.at(k)) / fs);
        set(StartleScore::ResponseAmplitude, peak);
        set(StartleScore::OnsetLatency, static_cast<double>(response.at(onset)) / fs);
      } else {
        valid = false; // no number to take a peak from
      }
    }
    setStartleFlag(trial, StartleScore::IsInvalid, !valid);
    smoothed.StartleTrials.push_back(trial);
    if (!invalidWhy)
      continue;
    // Why a window measures nothing: where it reaches out of the recording, or that it is empty.
    const auto outside = [&](const Window& w, const QString& text) -> QString {
      if (w.first < 0.0)
        return tr("(%1 s) starts before the recording").arg(text);
      if (w.last > static_cast<double>(n) - 1.0)
        return tr("(%1 s) ends after the recording's end at %2 s").arg(text, seconds);
      if (w.last < w.first)
        return tr("(%1 s) holds no sample").arg(text);
      return {};
    };
    QStringList why;
    const QString baselineWhy =
        outside(baseline, sixDigits(t - baselineMs / 1000.0) + tr(" to ") + sixDigits(t));
    const QString responseText =
        sixDigits(t + 0.02) + tr(" to ") + sixDigits(t + 0.02 + responseMs / 1000.0);
    const QString responseWhy = outside(response, responseText);
    if (!baselineWhy.isEmpty())
      why << tr("its baseline window %1").arg(baselineWhy);
    if (!responseWhy.isEmpty())
      why << tr("its response window %1").arg(responseWhy);
    if (!valid && why.isEmpty())
      why << tr("its response window (%1 s) holds no number to take a peak from").arg(responseText);
    invalidWhy->push_back(valid ? QString() : why.join(tr(", and ")));
  }
  smoothed.StartleTrialsOriginal = smoothed.StartleTrials;
}

void QVornaAnalysisThread::normalizeStartleAmplitudes(vornaData::vornaDataTrace& smoothed,
                                                      const std::vector<int>& conditions,
                                                      const QVornaData::QVornaDef& def) {
  std::vector<vornaData::vornaStartleTrial>& scores = smoothed.StartleTrials;
  const std::size_t count = std::min(conditions.size(), scores.size());
  if (!def.STARTLE_NormalizeStatus) {
    for (vornaData::vornaStartleTrial& score : scores)
      setStartleValue(score, StartleScore::NormalizedAmplitude, kNaN);
    return;
  }

  bool ok = false;
  int reference = def.STARTLE_NormalizeSpecificReferenceString.toInt(&ok, 10);
  if (!ok)
    reference = 0;
  std::vector<double> referenceValues;
  for (std::size_t j = 0; j < count; ++j) {
    vornaData::vornaStartleTrial& score = scores[j];
    const bool zero = startleFlag(score, StartleScore::IsZero);
    const double amplitude = zero ? 0.0
                                  : startleValue(score, StartleScore::ResponseAmplitude) -
                                        startleValue(score, StartleScore::BaselineAmplitude);
    setStartleValue(score, StartleScore::Amplitude, amplitude);
    if (def.STARTLE_NormalizeAllTrialsReferenceStatus) {
      if (!zero && amplitude != 0.0)
        referenceValues.push_back(amplitude);
    } else if (def.STARTLE_NormalizeSpecificReferenceStatus && conditions[j] == reference) {
      referenceValues.push_back(amplitude);
    }
  }

  double m = kNaN;
  double sd = kNaN;
  meanAndDeviation(referenceValues, &m, &sd);
  const bool plainZ = def.STARTLE_NormalizeType == QLatin1String("z-value");
  for (std::size_t j = 0; j < count; ++j) {
    const double z = (startleValue(scores[j], StartleScore::Amplitude) - m) / sd;
    setStartleValue(scores[j], StartleScore::NormalizedAmplitude, plainZ ? z : 10.0 * z + 50.0);
  }
}

} // namespace QVornaDataProcessing
