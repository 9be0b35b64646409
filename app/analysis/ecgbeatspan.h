#pragma once
// A beat's span of a fraction of its IBI in samples, shared by the ECG engine and the P/Q/S/T
// detection preview so that both place a beat's search ranges on the same samples; and the sample
// a beat moved by hand lands on.

#include <cmath>

namespace QVornaDataProcessing {

// `fraction` of an interval of `ms` milliseconds at `fs` Hz: IBI * fraction * 0.001 per sample
// period, truncated toward zero. A millionth of a sample keeps an interval made from sample
// positions from truncating one sample short (300 ms from R times 120 samples apart at 400 Hz may
// come out as 299.99999999999983). Non-finite or huge spans are not spans: false, *out untouched.
inline bool beatSpan(double ms, double fraction, double fs, int* out) {
  const double v = ms * fraction * 0.001 / (1.0 / fs);
  if (!std::isfinite(v) || std::abs(v) > 1e9)
    return false;
  *out = static_cast<int>(v + (v < 0.0 ? -1e-6 : 1e-6));
  return true;
}

// The time of the sample nearest to `t` s at `fs` Hz, where an R wave moved by hand lands: the
// P/Q/S/T stage puts every beat on the sample its time names (a millionth of a sample above it,
// truncated), so a beat placed here stays where it is shown, and the save stores this time. `t`
// as it is without a rate.
inline double nearestSampleTime(double t, double fs) {
  if (!(fs > 0.0) || !std::isfinite(fs) || !std::isfinite(t))
    return t;
  return std::round(t * fs) / fs;
}

} // namespace QVornaDataProcessing
