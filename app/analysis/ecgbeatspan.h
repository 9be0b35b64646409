#pragma once
// A beat's span of a fraction of its IBI in samples, shared by the ECG engine and the P/Q/S/T
// detection preview so that both place a beat's search ranges on the same samples.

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

} // namespace QVornaDataProcessing
