#pragma once
// The uniform summary of a format header: one entry per signal in channel order.

#include "core/vornastring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vornaFileTypes {

struct vornaSignalList {
  std::vector<vornaIo::vornaString> SignalNames;
  std::vector<double> SamplingRates; // Hz
  std::vector<double> SampleCounts;  // whole numbers held as doubles
  double RecordingLength = 0.0;      // seconds
  vornaIo::vornaString SourceFilePath;
};

// The place of `seconds` in a channel sampled at `rate`, in samples: seconds x rate, except that
// a product within a few rounding steps of a whole number is that number. A length in seconds
// taken from a sample count (the recording's, 123787 x 0.5 ms) gives back that count, not one
// below it that the readers' truncation to whole samples would turn into a lost last sample.
inline double SamplePosition(double seconds, double rate) {
  const double x = seconds * rate;
  if (!std::isfinite(x))
    return x;
  const double whole = std::round(x);
  const double room = 16.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(x));
  return std::abs(x - whole) <= room ? whole : x;
}

} // namespace vornaFileTypes
