#pragma once
// A synthetic startle EMG: low background noise, 50 Hz mains hum, and after every probe onset a
// burst of high-frequency muscle activity (80 to 190 Hz) under a Hann envelope. The burst starts
// `latencyS` after the onset and is strongest in its middle, so the scored onset lies near
// onset + latencyS and the peak of the smoothed rectified EMG near onset + latencyS +
// durationS / 2. Units: samples in mV, times in seconds.

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaTest {

struct SyntheticEmgOptions {
  double sampleRate = 1000.0;   // Hz
  double seconds = 20.0;        // recording length
  std::vector<double> onsets;   // probe onsets
  std::vector<double> burstsMv; // burst amplitude per onset (0: no response)
  double latencyS = 0.04;       // onset to burst start
  double durationS = 0.06;      // burst length
  double noiseMv = 0.002;       // amplitude of the uniform background noise
  double humMv = 0.01;          // amplitude of the 50 Hz hum
  std::uint64_t seed = 1;       // noise and carrier phases
};

arma::vec makeSyntheticEmg(const SyntheticEmgOptions& options);

} // namespace vornaTest
