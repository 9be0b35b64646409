#pragma once
// The column arithmetic of the R-wave box edits: which R waves a box deletes, and which missed
// beats under a box become new R waves, grouped by the gap of the R list they fall into.

#include <armadillo>

#include <vector>

namespace QVornaMainWindow {

// Ascending indices of the R waves strictly inside (tS, tE).
std::vector<int> rWavesInsideBox(const std::vector<double>& rTimes, double tS, double tE);

// The signal and box a search for missed beats runs on.
struct RWaveBoxSearch {
  const arma::vec* samples = nullptr; // the ECG
  double rate = 1.0;                  // samples per second
  double tS = 0.0;                    // box time range (s)
  double tE = 0.0;
  double vBottom = 0.0; // amplitude band, both ends excluded
  double vTop = 0.0;
  double windowStart = 0.0; // visible window (s): its R waves are the reference times
  double windowEnd = 0.0;
  double refractory = 0.2; // s; a peak this close to an R wave or to an accepted peak is dropped
};

// New R waves that belong before R-list position `key` (counted in the list before any
// insertion), in ascending time.
struct RWaveBoxGroup {
  int key = 0;
  std::vector<double> times;
};

// Runs of samples inside the band between floor(tS r) and ceil(tE r) + 1 (cut to the samples;
// a run reaching the last sample of the recording ends there); the peak of each run is its
// first maximum, leaving out the run's last two samples when it has three or more; peaks
// within the refractory time of a reference R wave or of the previous accepted peak are
// dropped. Groups in ascending key order.
std::vector<RWaveBoxGroup> findBoxRWaves(const RWaveBoxSearch& search,
                                         const std::vector<double>& rTimes);

} // namespace QVornaMainWindow
