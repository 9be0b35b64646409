#pragma once
// The uniform summary of a format header: one entry per signal in channel order.

#include "core/vornastring.h"

#include <vector>

namespace vornaFileTypes {

struct vornaSignalList {
  std::vector<vornaIo::vornaString> SignalNames;
  std::vector<double> SamplingRates; // Hz
  std::vector<double> SampleCounts;  // whole numbers held as doubles
  double RecordingLength = 0.0;      // seconds
  vornaIo::vornaString SourceFilePath;
};

} // namespace vornaFileTypes
