#pragma once
// The R-wave detection dialog's preview without widgets: a window of the ECG, processed as the
// analysis processes the whole trace (negated, differenced), the R waves the analysis's peak
// search finds in it and the guide lines that show the slope criterion and the refractory period
// at the middle one.

#include <armadillo>

#include <vector>

namespace QVornaDialogs {

struct RWaveSettings {
  bool invert = false;
  bool differentiate = false;
  double slopeWidth = 0.0375;     // s
  double slopeHeight = 0.0;       // ECG units
  double refractoryPeriod = 0.35; // s
  double windowStart = 10.0;      // s
  double windowSize = 6.0;        // s
};

// x and y data of one plot line.
struct PreviewLine {
  arma::vec x;
  arma::vec y;
};

struct RWavePreview {
  arma::vec time;   // s, one per window sample
  arma::vec signal; // the processed window
  double minimum = 0.0;
  double maximum = 0.0;
  double mean = 0.0;
  std::vector<int> positions; // R waves, ascending indices into the window
  // Base level, threshold level, slope box, refractory period; empty without R waves.
  PreviewLine base, threshold, slopeBox, refractory;
};

// The window [start, start + size) of `ecg` at fs Hz: samples trunc(start fs) to
// trunc((start + size) fs) - 1, cut to the trace. An empty window when nothing of it lies inside.
RWavePreview previewRWaves(const arma::vec& ecg, double fs, const RWaveSettings& settings);

// The starting slope height of a processed window: (maximum - mean) / 2.5.
inline double startingSlopeHeight(const RWavePreview& p) { return (p.maximum - p.mean) / 2.5; }

} // namespace QVornaDialogs
