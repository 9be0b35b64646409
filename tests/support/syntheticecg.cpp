// The synthetic ECG: Gaussian P, Q, R, S and T waves per beat on a zero baseline, plus optional
// wander and noise from the splitmix stream the other synthetic fixtures use.
#include "syntheticecg.h"

#include "icamixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornaTest {

namespace {

// Adds a * exp(-(t - centre)^2 / (2 sigma^2)) over +-6 sigma (the rest is below 2e-8 a).
void addWave(arma::vec& x, double fs, double centre, double sigma, double a) {
  const double n = static_cast<double>(x.n_elem);
  const double first = std::max(0.0, std::ceil((centre - 6.0 * sigma) * fs));
  const double last = std::min(n - 1.0, std::floor((centre + 6.0 * sigma) * fs));
  for (double i = first; i <= last; i += 1.0) {
    const double u = (i / fs - centre) / sigma;
    x(static_cast<arma::uword>(i)) += a * std::exp(-0.5 * u * u);
  }
}

} // namespace

std::vector<int> SyntheticEcg::rSamples() const {
  std::vector<int> out;
  out.reserve(rPeak.size());
  for (double t : rPeak)
    out.push_back(static_cast<int>(std::lround(t * sampleRate)));
  return out;
}

SyntheticEcg makeSyntheticEcg(const SyntheticEcgOptions& o) {
  SyntheticEcg e;
  e.sampleRate = o.sampleRate;
  const std::size_t beats = o.ibisMs.size() + 1;
  double duration = o.leadInS + o.tailS;
  for (double ibi : o.ibisMs)
    duration += ibi / 1000.0;
  e.samples.zeros(static_cast<arma::uword>(std::ceil(duration * o.sampleRate)));

  const double sigmaP = 0.020, sigmaQ = 0.008, sigmaR = 0.010, sigmaS = 0.008;
  double r = o.leadInS;
  for (std::size_t k = 0; k < beats; ++k) {
    // The last beat has no following IBI: it takes the one before it.
    const double ibi =
        (k < o.ibisMs.size() ? o.ibisMs[k] : (k > 0 ? o.ibisMs[k - 1] : 1000.0)) / 1000.0;
    const double pr = std::min(0.16, 0.25 * ibi);
    const double q = r - 0.030, s = r + 0.030;
    const double t = r + 0.30 * ibi, sigmaT = 0.045 * ibi;
    addWave(e.samples, o.sampleRate, r - pr, sigmaP, 0.15 * o.gain);
    addWave(e.samples, o.sampleRate, q, sigmaQ, -0.12 * o.gain);
    addWave(e.samples, o.sampleRate, r, sigmaR, 1.2 * o.gain);
    addWave(e.samples, o.sampleRate, s, sigmaS, -0.25 * o.gain);
    addWave(e.samples, o.sampleRate, t, sigmaT, 0.30 * o.gain);
    e.rPeak.push_back(r);
    e.pPeak.push_back(r - pr);
    e.pOnset.push_back(r - pr - 2.0 * sigmaP);
    e.qOnset.push_back(q - std::sqrt(3.0) * sigmaQ);
    e.qTrough.push_back(q);
    e.sTrough.push_back(s);
    e.tPeak.push_back(t);
    e.tOffset.push_back(t + 2.0 * sigmaT);
    if (k < o.ibisMs.size())
      r += o.ibisMs[k] / 1000.0;
  }

  for (arma::uword i = 0; i < e.samples.n_elem; ++i) {
    const double ti = static_cast<double>(i) / o.sampleRate;
    double v = o.wanderMv * std::sin(2.0 * std::numbers::pi * 0.25 * ti);
    if (o.noiseMv > 0.0) {
      // Box-Muller on two draws of the stream.
      const double u1 = splitmixUniform(o.seed, 2 * i), u2 = splitmixUniform(o.seed, 2 * i + 1);
      v += o.noiseMv * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }
    e.samples(i) += v;
  }
  return e;
}

std::vector<double> randomIbis(int count, double loMs, double hiMs, double maxStepMs,
                               std::uint64_t seed) {
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  double last = 0.5 * (loMs + hiMs);
  for (int i = 0; i < count; ++i) {
    const double u = splitmixUniform(seed, static_cast<std::uint64_t>(i));
    const double lo = std::max(loMs, last - maxStepMs), hi = std::min(hiMs, last + maxStepMs);
    last = lo + u * (hi - lo);
    out.push_back(last);
  }
  return out;
}

std::vector<double> randomIbisFilling(double seconds, const SyntheticEcgOptions& options,
                                      double loMs, double hiMs, double maxStepMs,
                                      std::uint64_t seed) {
  // The shortest IBI bounds the count; the draws are the first ones of randomIbis's stream.
  const double room = seconds - options.leadInS - options.tailS;
  const int most = room > 0.0 && loMs > 0.0 ? static_cast<int>(room * 1000.0 / loMs) + 1 : 0;
  std::vector<double> out = randomIbis(most, loMs, hiMs, maxStepMs, seed);
  double total = 0.0;
  std::size_t count = 0;
  while (count < out.size() && total + out[count] / 1000.0 <= room)
    total += out[count++] / 1000.0;
  out.resize(count);
  return out;
}

} // namespace vornaTest
