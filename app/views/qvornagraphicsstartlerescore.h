#pragma once
// Rescoring of one startle trial from its two windows: the baseline level and the two detection
// thresholds from the baseline window, the response peak, its latency and the response onset from
// the response window. A function on the two EMG columns, so that it is tested without a view.

#include <armadillo>

namespace QVornaMainWindow {

struct StartleRescore {
  double baselineAmplitude;
  double responseThresholdLevel;
  double onsetDetectionThresholdLevel;
  double responseLatency; // s from the recording start
  double responseAmplitude;
  double onsetLatency; // s from the recording start
};

// rectified: the filtered and rectified EMG; smoothed: the same smoothed; both at rate (Hz).
// Windows (s) cover the samples ceil(start * rate) to floor(end * rate), cut to the samples both
// columns hold; an empty or all-NaN window leaves its values NaN.
StartleRescore rescoreStartleWindows(const arma::vec& rectified, const arma::vec& smoothed,
                                     double rate, double baselineStart, double baselineEnd,
                                     double responseStart, double responseEnd);

} // namespace QVornaMainWindow
