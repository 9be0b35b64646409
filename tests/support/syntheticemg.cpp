// The synthetic startle EMG: splitmix noise and phases (the stream the other fixtures use), hum
// and Hann-windowed multi-tone bursts.
#include "syntheticemg.h"

#include "icamixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornaTest {

arma::vec makeSyntheticEmg(const SyntheticEmgOptions& o) {
  const double fs = o.sampleRate;
  const auto n = static_cast<arma::uword>(std::llround(o.seconds * fs));
  arma::vec x(n);
  constexpr double twoPi = 2.0 * std::numbers::pi;
  for (arma::uword i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / fs;
    x(i) =
        o.noiseMv * (2.0 * splitmixUniform(o.seed, i) - 1.0) + o.humMv * std::sin(twoPi * 50.0 * t);
  }
  const double tones[] = {80.0, 110.0, 150.0, 190.0};
  for (std::size_t b = 0; b < o.onsets.size() && b < o.burstsMv.size(); ++b) {
    const double start = o.onsets[b] + o.latencyS;
    const double first = std::max(0.0, std::ceil(start * fs));
    const double last =
        std::min(static_cast<double>(n) - 1.0, std::floor((start + o.durationS) * fs));
    for (double i = first; i <= last; i += 1.0) {
      const double t = i / fs;
      const double envelope = 0.5 - 0.5 * std::cos(twoPi * (t - start) / o.durationS);
      double carrier = 0.0;
      for (std::size_t k = 0; k < 4; ++k)
        carrier += std::sin(twoPi * tones[k] * t + twoPi * splitmixUniform(o.seed + 1000 + b, k));
      x(static_cast<arma::uword>(i)) += o.burstsMv[b] * envelope * carrier / 2.0;
    }
  }
  return x;
}

} // namespace vornaTest
